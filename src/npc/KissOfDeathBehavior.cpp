#include "npc/KissOfDeathBehavior.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbLogOnce.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "npc/TowerFlags.h"
#include "player/Player.h"
#include "sound/tbSoundManager.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr int32 kKissCullMode = 2;
constexpr int32 kKissHeroDeathOrder = -2, kKissHeroDeathWord = -3;
constexpr int32 kKissRespawnOrder = 1, kKissRespawnWord = 0;
constexpr f32 kKissControlBack = 0.2f, kKissDeathSounds = 0.8f;

enum KissOfDeathSound : int32 {
    kKissSound_Death = 405,
    kKissSound_FallA = 407,
    kKissSound_FallB = 192,
    kKissSound_Rest = 246,
};

bool s_kissNoMarkerTold = false;

}  // namespace

KissOfDeathBehavior::KissOfDeathBehavior(const Context& context) : NPCBehavior(context), m_state(this) {
    NPCEntity* npc = context.npc;
    NPCComponent* component = context.component;
    if (npc) {
        npc->SetCullMode(kKissCullMode);
        m_home = npc->GetPosition();
    }
    if (component) {
        component->m_interactX = kInteractX;
        component->m_approachInner = kApproach;
        component->m_approachOuter = kApproach;
    }
    m_triggered = false;
    int32 first = kState_Waiting;
    if (tbGameFlow::GetPreviousState() == kGameState_DeathTally && npc) {
        CheckpointRecord checkpoint;
        g_sessionManager.CopyCheckpoint(&checkpoint);
        const tbVector3 at = npc->GetPosition();
        if (std::fabs(checkpoint.m_position.x - at.x) <= kRespawnNear &&
            std::fabs(checkpoint.m_position.y - at.y) <= kRespawnNear)
            first = kState_AfterRespawn;
    }
    m_state.ForceState(first);
    if (TowerFlags::CountClearedStages() < kMinStages) {
        if (context.anim) context.anim->SetVisible(false);
        if (component) component->m_interactEnabled = false;
        if (npc) npc->SetFlag(tbActor::kFlag_DestroyPending);
    }
}

KissOfDeathBehavior::~KissOfDeathBehavior() = default;

bool KissOfDeathBehavior::CueHeld(const char* cue, f32 seconds) {
    const DialogueManager& dialogue = DialogueManager::GetInstance();
    return dialogue.HasEntry(cue) && dialogue.GetLineTime() > seconds;
}

void KissOfDeathBehavior::PlaySceneSound(int32 event) {
    if (tbSoundManager::GetInstance().GetSceneCount() > 0) tbSoundManager::GetInstance().PlayOnFirstScene(event);
}

void KissOfDeathBehavior::SetCheckpoint(const tbVector3& at, int32 order, int32 word) const {
    CheckpointRecord record = {};
    record.m_position = at;
    record.m_levelId = tbGameFlow::GetState();
    record.m_order = order;
    record.m_word = word;
    record.m_valid = true;
    g_sessionManager.SetCheckpoint(record);
}

void KissOfDeathBehavior::Update(float dt) {
    m_state.Update(dt);
    m_sound.Update(dt);
}

void KissOfDeathBehavior::OnEnterState() {
    NPCEntity* npc = m_context.npc;
    NPCComponent* component = m_context.component;
    tbAnimComponent* anim = m_context.anim;
    if (!npc || !component) return;
    DialogueManager& dialogue = DialogueManager::GetInstance();
    switch (m_state.GetState()) {
        case kState_Waiting:
            m_triggered = false;
            component->m_endTalkReleasesInput = false;
            break;
        case kState_Kiss: EnterKiss(npc, dialogue); break;
        case kState_AfterKiss: EnterAfterKiss(component); break;
        case kState_SheDies: EnterSheDies(npc, component, dialogue); break;
        case kState_Dead:
            component->m_interactEnabled = true;
            component->m_endTalkReleasesInput = true;
            SetKey("KOD_PostDie_1");
            npc->PlaySequence("deathIdle", -1);
            break;
        case kState_HeroDies: EnterHeroDies(npc, dialogue); break;
        case kState_AfterRespawn: EnterAfterRespawn(component); break;
        default: break;
    }
    if (anim) anim->Update(0.0f);
}

void KissOfDeathBehavior::EnterKiss(NPCEntity* npc, DialogueManager& dialogue) {
    dialogue.CloseNow();
    if (auto* hero = dynamic_cast<Player*>(PlayerUtil::GetPlayerActiveEntity(0))) {
        hero->RequestPlayerState(kPlayerState_Kissed);
        hero->GetState().Update(0.0f);
    }
    npc->PlaySequence("kiss", 1);
    npc->Translate(tbVector3(kKissStep, 0.0f, 0.0f));
    PlayerUtil::SetInputEnabledAllActive(false);
}

void KissOfDeathBehavior::EnterAfterKiss(NPCComponent* component) {
    SetKey("KOD_Post_1");
    component->m_autoTalk = true;
    PlayerUtil::SetAllActiveIdle(false);
    if (TowerFlags::Has(TowerFlags::kTower_KissSecond)) {
        TowerFlags::Set(TowerFlags::kTower_KissKills);
        m_heroDies = true;
    } else if (TowerFlags::Has(TowerFlags::kTower_KissKills)) {
        m_heroDies = (tbRandom::Next() % 2u) == 0;
    } else {
        m_heroDies = false;
    }
}

void KissOfDeathBehavior::EnterSheDies(NPCEntity* npc, NPCComponent* component, DialogueManager& dialogue) {
    PlaySceneSound(kKissSound_Death);
    component->m_interactEnabled = false;
    dialogue.CloseNow();
    PlayerUtil::SetAllActiveIdle(false);
    if (TowerFlags::Has(TowerFlags::kTower_KissFirst)) TowerFlags::Set(TowerFlags::kTower_KissSecond);
    TowerFlags::Set(TowerFlags::kTower_KissFirst);
    npc->PlaySequence("death", 1);
}

void KissOfDeathBehavior::EnterHeroDies(NPCEntity* npc, DialogueManager& dialogue) {
    tbActor* first = PlayerUtil::GetPlayerActiveEntity(0);
    const tbVector3 at = first ? first->GetPosition() : npc->GetPosition();
    SetCheckpoint(at - tbVector3(0.0f, kCheckpointDrop, 0.0f), kKissHeroDeathOrder, kKissHeroDeathWord);
    dialogue.CloseNow();
    if (AssetManager::Exists()) AssetManager::GetInstance()->SetKeepTowerBoss(true);
    // The ending's cinematic screens keep their heroes alive.
    const gkEnv* screen = GetScreen();
    const int32 count = screen && screen->IsModeCinematic() ? 0 : PlayerUtil::GetPlayerActiveCount();
    for (int32 i = 0; i < count; ++i) {
        auto* player = dynamic_cast<Player*>(PlayerUtil::GetPlayerActiveEntity(i));
        if (!player || player->IsInDeathState()) continue;
        player->Kill();
        player->Update(0.0f);
    }
}

// The hero comes back at the level's respawn marker, or at her place in a level without one.
void KissOfDeathBehavior::EnterAfterRespawn(NPCComponent* component) {
    const gkEnv* screen = GetScreen();
    const tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    tbVector3 at = m_home;
    if (spawns && spawns->FindMarker(kRespawnMarker)) {
        at = spawns->GetMarkerPosition(kRespawnMarker);
    } else {
        tbLogOnce(s_kissNoMarkerTold,
                  "KissOfDeathBehavior: the level has no \"%s\" marker; the hero respawns at her place\n",
                  kRespawnMarker);
    }
    SetCheckpoint(at, kKissRespawnOrder, kKissRespawnWord);
    component->m_interactEnabled = true;
    SetKey("KOD_PostSDie_1");
    component->m_autoTalk = true;
    if (TowerFlags::Set(TowerFlags::kTower_KissReward)) component->m_tipAmount = kRespawnReward;
}

void KissOfDeathBehavior::UpdateState() {
    NPCEntity* npc = m_context.npc;
    NPCComponent* component = m_context.component;
    tbAnimComponent* anim = m_context.anim;
    if (!npc || !component) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 time = m_state.GetTimeInState();
    // The talk latch, its value before this update kept.
    const bool wasTalking = m_wasTalking;
    bool talkEnded = false;
    if (component->m_talking) {
        m_wasTalking = true;
    } else if (m_wasTalking) {
        m_wasTalking = false;
        talkEnded = true;
    }
    switch (m_state.GetState()) {
        case kState_Waiting:
            if (wasTalking) PlayerUtil::SetInputEnabledAllActive(false);
            if (talkEnded || CueHeld("interrupt", kCueSeconds)) m_triggered = true;
            if (!m_triggered) break;
            PlayerUtil::SetInputEnabledAllActive(false);
            if (!component->ApproachPlayer(m_home.x, dt, true)) break;
            PlayerUtil::FaceAllActiveTowardX(npc->GetPosition().x);
            PlayerUtil::RequestStateAllActive(kPlayerState_Hold);
            m_state.SetState(kState_Kiss);
            break;
        case kState_Kiss:
            PlayerUtil::SetInputEnabledAllActive(false);
            if (anim && anim->GetFrame() == kKissReturnFrame) npc->SetPosition(m_home);
            if (anim && anim->GetLoopsRemaining() == 0 && !npc->IsPlaying("idle")) npc->PlaySequence("idle", -1);
            if (time > kKissSeconds) m_state.SetState(kState_AfterKiss);
            break;
        case kState_AfterKiss:
            PlayerUtil::SetInputEnabledAllActive(false);
            if (talkEnded || CueHeld("interrupt2", m_heroDies ? kHeroDiesCue : kSheDiesCue))
                m_state.SetState(m_heroDies ? kState_HeroDies : kState_SheDies);
            break;
        case kState_SheDies:
            if (m_state.PassedTime(kKissDeathSounds)) {
                PlaySceneSound(kKissSound_FallA);
                PlaySceneSound(kKissSound_FallB);
            }
            if (m_state.PassedTime(kKissControlBack)) PlayerUtil::SetInputEnabledAllActive(true);
            if (anim && anim->GetLoopsRemaining() == 0 && time > kKissControlBack) {
                PlaySceneSound(kKissSound_Rest);
                m_state.SetState(kState_Dead);
            }
            break;
        default: break;
    }
}

void KissOfDeathBehavior::OnExitState() {
    NPCEntity* npc = m_context.npc;
    if (!npc) return;
    // The machine has switched already when it tells the listener of the exit.
    const int32 state = m_state.GetPreviousState();
    if (state == kState_Kiss) npc->SetPosition(m_home);
    if (state == kState_AfterRespawn) {
        PlayerUtil::SetInputEnabledAllActive(true);
        SetKey("KOD_1");
    }
}
