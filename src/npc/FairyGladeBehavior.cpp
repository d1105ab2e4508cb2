#include "npc/FairyGladeBehavior.h"

#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "core/tbLogOnce.h"
#include "framework/DialogueManager.h"
#include "framework/FairyObjectLists.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "heroes/DoroDoduzu.h"
#include "heroes/FairyFollower.h"
#include "math/tbRandom.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

namespace {

constexpr int32 kFairyGladeMusic = 648;
constexpr int32 kFairyGladeChime = 163;
constexpr f32 kFairyGladeChimeDelay = 0.3f;
constexpr uint32 kFairyGladePodiumCurve = 1;
bool s_fairyGladeNoNameTold = false;

DoroDoduzu* FairyGladeKing() { return dynamic_cast<DoroDoduzu*>(PlayerUtil::GetPlayerActiveEntity(0)); }

}  // namespace

/// Whether the fairies were called to her this frame; read and cleared every frame.
static uint8 s_fairiesGathered = 0;

FairyGladeBehavior::FairyGladeBehavior(const Context& context) : ShipCrewBehavior(context) {
    if (m_npc) m_npc->SetCullMode(0);
    // The glade always starts without a chosen fairy, whatever an earlier visit left.
    g_saveSlot.uFavoriteFairy = 0;
    g_fairyAttention = 0;
    s_fairiesGathered = 0;
    m_hoorayTimer = 0.3f;
    ChooseKey();
    m_state.SetState(kState_Waiting);
}

FairyGladeBehavior::~FairyGladeBehavior() = default;

f32 FairyGladeBehavior::Value() const {
    const tbSpawnPoint* point = m_npc ? m_npc->GetSpawnPoint() : nullptr;
    return point ? point->GetKeptValue(0) : 0.0f;
}

void FairyGladeBehavior::SetValue(f32 value) {
    if (tbSpawnPoint* point = m_npc ? m_npc->GetSpawnPoint() : nullptr) point->SetKeptValue(0, value);
}

const char* FairyGladeBehavior::GetKey() const { return m_key; }

void FairyGladeBehavior::ChooseKey() {
    const f32 value = Value();
    const char* key = nullptr;
    if (value == 0.0f) {
        key = "GladeFairyGodmotherIntro_01";
    } else if (g_saveSlot.uFavoriteFairy != 0) {
        const char* name = FairyFollower::GetKindName(int32(g_saveSlot.uFavoriteFairy));
        if (name) {
            std::snprintf(m_keyBuffer, sizeof(m_keyBuffer), "GladeFairyGodmotherCaught_%s", name);
            key = m_keyBuffer;
        } else {
            tbLogOnce(s_fairyGladeNoNameTold,
                      "FairyGladeBehavior: the chosen fairy %u has no name; she keeps her intro\n",
                      g_saveSlot.uFavoriteFairy);
            if (value == kIntroHeard) key = "GladeFairyGodmotherIntro_02";
        }
    } else if (value == kIntroHeard) {
        key = "GladeFairyGodmotherIntro_02";
    }
    if (!key) return;
    m_key = key;
    SetKey(key);
}

int32 FairyGladeBehavior::CollectFairies(FairyFollower** out) const {
    tbActor* found[kMaxFairies] = {};
    const uint32 count = m_env ? m_env->FindActorsByType(kMaxFairies, found, FairyFollower::kTypeKey) : 0;
    int32 fairies = 0;
    for (uint32 i = 0; i < count; ++i) {
        if (auto* fairy = dynamic_cast<FairyFollower*>(found[i])) out[fairies++] = fairy;
    }
    return fairies;
}

void FairyGladeBehavior::StartShow() {
    if (m_showStarted || !m_npc) return;
    m_showStarted = true;
    if (DoroDoduzu* king = FairyGladeKing()) {
        king->SetCatchesFairies(false);
        king->RequestPlayerState(Player::kPlayerState_Idle);
        king->GetState().Update(0.0f);
    }
    if (m_anim) m_anim->PlaySequence("magic", -1, 1.0f, true);
    if (gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr) {
        world->StopMusic();
        world->PlayMusic(kFairyGladeMusic);
    }
    FairyFollower* fairies[kMaxFairies] = {};
    const int32 count = CollectFairies(fairies);
    const tbVector3 at = m_npc->GetPosition();
    int32 slot = 0;
    m_lineUpCount = 0;
    for (int32 i = 0; i < count; ++i) {
        const int32 mine = fairies[i]->IsBusy() ? -1 : slot++;
        m_lineUpSlots[m_lineUpCount++] = mine;
        fairies[i]->StartLineUp(at.x, at.y, at.z, mine);
    }
    tbLayerManager* layers = m_env ? m_env->GetLayerManager(0) : nullptr;
    for (int32 i = 0; i < 2; ++i) {
        Podium& podium = m_podiums[i];
        podium.layer = layers ? layers->GetLayerIndex(kPodiumLayers[i]) : -1;
        podium.start = tbVector3();
        podium.end = tbVector3(0.0f, kPodiumRise, 0.0f);
        podium.offset = podium.start;
        podium.tween.Start(kFairyGladePodiumCurve, kPodiumSeconds);
        podium.active = true;
    }
}

void FairyGladeBehavior::UpdatePodiums(f32 dt) {
    tbLayerManager* layers = m_env ? m_env->GetLayerManager(0) : nullptr;
    for (Podium& podium : m_podiums) {
        if (!podium.active) continue;
        podium.tween.Update(dt);
        podium.offset = podium.start + (podium.end - podium.start) * podium.tween.m_value;
        if (layers && podium.layer >= 0)
            layers->SetLayerOffset(podium.layer, podium.offset.x, podium.offset.y, podium.offset.z);
    }
}

void FairyGladeBehavior::Update(float dt) {
    RegisterListener();
    // The fairies look to her while her trigger is current, and no longer after it.
    const bool attention = IsTrigger("TriggerFairyAttention");
    if (attention) {
        StartShow();
        g_fairyAttention = 1;
        m_attentionRaised = true;
    } else if (m_attentionRaised) {
        g_fairyAttention = 0;
        m_attentionRaised = false;
    }
    UpdatePodiums(dt);
    if (m_chimeTimer > 0.0f) {
        m_chimeTimer -= dt;
        if (m_chimeTimer <= 0.0f) PlaySound(kFairyGladeChime);
    }
    ChooseKey();
    if (m_npcComponent && m_npcComponent->m_talking) {
        if (m_npc) m_npc->FaceLeft();
        m_talked = true;
    } else if (m_talked) {
        SetValue(kIntroHeard);
        m_talked = false;
    }
    m_state.Update(dt);
    m_sound.Update(dt);
}

void FairyGladeBehavior::OnEvent(int32 code) {
    if (code == 1) {
        const bool first = Value() == 0.0f;
        SetValue(kIntroHeard);
        if (first && g_saveSlot.uFavoriteFairy != 0) {
            ChooseKey();
            if (m_npcComponent && m_key) m_npcComponent->TalkNow(m_key);
        }
    } else if (code == 5 && IsTrigger("TriggerChoice")) {
        if (DoroDoduzu* king = FairyGladeKing()) king->SetChoosingFairy(true);
    } else if (code == 5 && IsTrigger("TriggerFairyNo")) {
        if (DoroDoduzu* king = FairyGladeKing()) {
            king->SetChoosingFairy(false);
            king->RequestPlayerState(Player::kPlayerState_Idle);
        }
    } else if (code == 6 && IsTrigger("TriggerChosen")) {
        m_state.SetState(kState_Chosen);
    }
    if (m_npc) m_npc->OnEvent(code);
}

void FairyGladeBehavior::OnEnterState() {
    if (m_state.GetState() != kState_Chosen) return;
    StartShow();
    if (m_anim) m_anim->PlaySequence("celebrate", -1, 1.0f, true);
    m_hoorayTimer = 0.3f;
    PlaySound(456);
    PlaySound(416);
}

void FairyGladeBehavior::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    if (!m_npc) return;
    if (m_state.GetState() == kState_Chosen) {
        if (m_state.PassedTime(kExitSeconds)) {
            if (auto* level = dynamic_cast<gkEnv*>(m_env)) level->ExitToZovaScene(false);
        }
        PlayerUtil::SetInputEnabledAllActive(false);
        if (DialogueManager::GetInstance().IsFinished()) {
            m_hoorayTimer -= dt;
            if (m_hoorayTimer <= 0.0f) {
                m_hoorayTimer = 0.3f + tbRandom::Range(0.0f, 0.5f);
                DialogueManager::GetInstance().ShowDialogue("GladeFairyGodmotherChosen_Hooray", true, false);
            }
        }
        return;
    }
    // Waiting for the king to bring a fairy.
    const bool gathered = s_fairiesGathered != 0;
    s_fairiesGathered = 0;
    if (m_talked && Value() == 0.0f) {
        s_fairiesGathered = 1;
        if (!m_attentionCalled) {
            m_attentionCalled = true;
            FairyFollower* fairies[kMaxFairies] = {};
            const int32 count = CollectFairies(fairies);
            const tbVector3 at = m_npc->GetPosition();
            // Each fairy flies in on an arc of its own round her.
            for (int32 i = 0; i < count; ++i) fairies[i]->Launch(at.x, at.y, at.z, i + 1);
            m_gatheredCount = count;
            m_chimeTimer = kFairyGladeChimeDelay;
        }
    } else if (gathered) {
        PlaySound(kFairyGladeChime);
    }
    if (!m_anim) return;
    if (m_npcComponent && m_npcComponent->m_talking) {
        if (!m_anim->IsPlaying("magic") && !m_anim->IsPlaying("idle")) m_anim->PlaySequence("idle", -1, 1.0f, true);
    } else {
        if (m_anim->IsPlaying("idle")) {
            if (tbActor* king = FirstPlayer()) {
                if (m_npc->IsFacingActor(*king) == false) m_npc->FlipFacing();
            }
        }
        // Out of the camera's sight she sits down to wait.
        const tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
        const tbVector3 at = m_npc->GetPosition();
        if (camera && !camera->IsPointOnScreen(at.x, at.y, at.z, 0.0f, true) && !m_anim->IsPlaying("sit"))
            m_anim->PlaySequence("sit", -1, 1.0f, true);
    }
}
