#include "npc/MirrorNPC.h"

#include <cmath>
#include <cstring>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbLogOnce.h"
#include "framework/DialogueManager.h"
#include "framework/FairyObjectLists.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkWorld.h"
#include "maps/MirrorMenu.h"
#include "player/Player.h"
#include "npc/NPCComponent.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "towns/TowerHubScene.h"
#include "towns/TowerHubUnlockTile.h"
#include "world/tbEnv.h"

namespace {

constexpr const char* kMirrorKeyRival = "ririrMirrorDark_01";
constexpr const char* kMirrorKeyAllStages = "accolyteMirror_02";
constexpr const char* kMirrorKeyAcolyte = "accolyteMirror_01";
constexpr const char* kMirrorKeyIntro = "accolyteMirror_intro_01";
constexpr const char* kMirrorKeyDemo = "accolyteMirror_intro_noq_01";
constexpr const char* kMirrorCallOut = "acolyteTalk_01";
/// The spawn point's kept values: the rival holds the acolyte, the acolyte has called out.
constexpr uint32 kMirrorKeptRival = 0;
constexpr uint32 kMirrorKeptCallOut = 1;
constexpr f32 kMirrorKeptSet = 1.0f;
constexpr int32 kMirrorMaxTiles = 128;

}  // namespace

MirrorNPC* MirrorNPC::s_instance = nullptr;

MirrorNPC::BossHooks& MirrorNPC::Bosses() {
    static BossHooks s_hooks;
    return s_hooks;
}

namespace {

void MirrorSpawnBoss(void (*spawn)(const tbVector3&), const tbVector3& at, const char* name) {
    if (spawn) {
        spawn(at);
        return;
    }
    static bool s_told = false;
    tbLogOnce(s_told, "MirrorNPC: no maker of the hub's bosses is installed; the %s does not come\n", name);
}

}  // namespace

tbActorRef& MirrorNPC::SharedAcolyte() {
    static tbActorRef s_acolyte;
    return s_acolyte;
}

int32 MirrorNPC::ChooseMode(uint64 progressFlags, uint32 dialogueFlags) {
    if ((progressFlags & kStageMask) == kStageMask) return kMode_AllStages;
    return (dialogueFlags & kDialogue_RivalFought) ? kMode_DarkRirir : kMode_Acolyte;
}

MirrorNPC::MirrorNPC(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : NPCEntity(env, spawnPoint, position, tbVector3(1.0f, 1.0f, 1.0f), 0, kBundle) {
    s_instance = this;
    SetTypeKey(kTypeKey);
    PlaySequence("idle", -1);
    m_home = GetPosition();
    if (IsDestroyPending()) return;

    SaveData& slot = SaveManager::GetSaveSlot();
    const bool allStages = (slot.uProgressFlags & kStageMask) == kStageMask;
    if (allStages) m_mode = kMode_AllStages;

    NPCComponent& talk = GetNPCComponent();
    const bool rivalHolds = spawnPoint && spawnPoint->GetKeptValue(kMirrorKeptRival) == kMirrorKeptSet;
    switch (TowerHubScene::ChooseBossScene(rivalHolds, tbGameFlow::GetState(), g_sessionManager.GetDevSceneSelector(),
                                           slot.uProgressFlags, slot.uDialogueFlags)) {
        case TowerHubScene::kBoss_Rival:
            if (rivalHolds || tbGameFlow::GetState() == GAMESTATE_CHALLENGE_DARKRIRIRDDVK) {
                if (tbAnimComponent* anim = GetAnim()) anim->SetVisible(false);
                talk.m_locked = true;
                MirrorSpawnBoss(Bosses().spawnRival, GetPosition(), "dark rival");
            } else {
                MirrorSpawnBoss(Bosses().spawnRival, tbVector3(), "dark rival");
            }
            break;
        case TowerHubScene::kBoss_Radar: MirrorSpawnBoss(Bosses().spawnRadar, tbVector3(), "radar boss"); break;
        case TowerHubScene::kBoss_Knight:
            if (tbAnimComponent* anim = GetAnim()) anim->SetVisible(false);
            slot.uDialogueFlags |= kDialogue_KnightScene;
            MirrorSpawnBoss(Bosses().spawnKnight, GetPosition(), "rival knight");
            m_mode = kMode_AllStages;
            slot.uPreviousMapNode = kKnightMapNode;
            break;
        default: break;
    }

    const bool demo = g_sessionManager.IsFlagSet(kDemoFlag);
    if (demo) {
        PlayerUtil::SetInputEnabledAllActive(false);
        m_entryState = kEntry_AutoTalk;
    }
    if (!allStages && (slot.uDialogueFlags & kDialogue_RivalFought)) m_mode = kMode_DarkRirir;
    switch (m_mode) {
        case kMode_DarkRirir:
            if (tbAnimComponent* anim = GetAnim()) {
                anim->SetAnimResource(kRivalBundle);
                anim->PlaySequence("idle", -1, 1.0f, true);
            }
            SetKey(kMirrorKeyRival);
            break;
        case kMode_AllStages: {
            SetKey(kMirrorKeyAllStages);
            SetPosition(GetPosition() + tbVector3(kAllStagesShift, 0.0f, 0.0f));
            const tbAnimComponent* anim = GetAnim();
            if (anim && anim->IsVisible()) FairyObjectLists::s_fairyNpcTarget.Set(this);
            break;
        }
        default:
            if (!(slot.uDialogueFlags & kDialogue_AcolyteMet)) SetKey(kMirrorKeyIntro);
            break;
    }
    if (demo) SetKey(kMirrorKeyDemo);
    if (m_mode == kMode_Acolyte) FairyObjectLists::s_fairyNpcTarget.Set(this);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_home = GetPosition();
}

MirrorNPC::~MirrorNPC() {
    if (s_instance == this) s_instance = nullptr;
    delete m_menu;
    m_menu = nullptr;
}

void MirrorNPC::SetKey(const char* key) { GetNPCComponent().SetDialogueKey(key); }

const char* MirrorNPC::ModeKey() const {
    switch (m_mode) {
        case kMode_DarkRirir: return kMirrorKeyRival;
        case kMode_AllStages: return kMirrorKeyAllStages;
        default: return kMirrorKeyAcolyte;
    }
}

void MirrorNPC::RestartLevelMusic() {
    if (!gkWorld::Exists()) return;
    gkWorld::GetInstance()->StopMusic();
    gkWorld::GetInstance()->PlayLevelMusic();
}

// --- Update ----------------------------------------------------------------------------------------

void MirrorNPC::Update(float dt) {
    if (IsDestroyPending()) {
        NPCEntity::Update(dt);
        return;
    }
    m_timer += dt;
    NPCComponent& talk = GetNPCComponent();
    if (m_entryState == kEntry_AutoTalk && m_timer > kAutoTalkDelay && !m_autoTalkStarted) {
        talk.SetTalkRequested(true);
        m_autoTalkStarted = true;
        m_entryState = 0;
    }
    if (m_entryState == 0) {
        if (talk.IsTalking()) {
            UpdateTalk(dt);
        } else {
            m_callOut = false;
            UpdateCallOut();
        }
    }
    NPCEntity::Update(dt);
}

void MirrorNPC::UpdateTalk(f32 dt) {
    NPCComponent& talk = GetNPCComponent();
    SaveData& slot = SaveManager::GetSaveSlot();
    if (!m_callOut && !(slot.uDialogueFlags & kDialogue_AcolyteMet)) {
        slot.uDialogueFlags |= kDialogue_AcolyteMet;
        SetKey(ModeKey());
    }
    DialogueManager& dialogue = DialogueManager::GetInstance();
    const char* trigger = dialogue.GetCurrentEntry();
    if (trigger && dialogue.IsFinished() && std::strcmp(trigger, kLevelSelectTrigger) == 0) {
        delete m_menu;
        dialogue.ClearCurrentEntry();
        m_menu = new (std::nothrow) MirrorMenu();
        if (m_menu) {
            m_menu->Update(0.0f);
            m_menu->Open(m_mode);
        }
        talk.m_busy = true;
    }
    if (!m_menu) return;
    m_menu->Update(dt);
    talk.m_approachEnabled = !m_menu->IsBusy();
    if (m_menu->IsClosed()) {
        // A chosen level loads next: the heroes stay held until it does.
        if (m_menu->HasChosenLevel()) talk.m_endTalkReleasesInput = false;
        talk.m_busy = false;
        delete m_menu;
        m_menu = nullptr;
    }
}

void MirrorNPC::UpdateCallOut() {
    NPCComponent& talk = GetNPCComponent();
    tbSpawnPoint* point = GetSpawnPoint();
    if (m_mode != kMode_Acolyte || talk.m_locked || (SaveManager::GetSaveSlot().uDialogueFlags & kDialogue_AcolyteMet))
        return;
    // No call while a scene holds the heroes or speaks, nor from behind broken glass.
    if (m_broken || DialogueManager::GetInstance().IsRunning()) return;
    if (point && point->GetKeptValue(kMirrorKeptCallOut) == kMirrorKeptSet) return;
    if (PlayerUtil::GetPlayerActiveCount() <= 0) return;
    const auto* first = dynamic_cast<const Player*>(PlayerUtil::GetPlayerActiveEntity(0));
    if (first && !first->IsInputEnabled()) return;
    tbVector3 p;
    PlayerUtil::GetLeftmostActivePlayerPosition(&p);
    const f32 d = std::fabs(GetPosition().x - p.x);
    if (!m_heroNear) {
        if (d <= kNearDistance) m_heroNear = true;
    } else if (d >= kCallOutDistance) {
        talk.TalkNow(kMirrorCallOut);
        if (point) point->SetKeptValue(kMirrorKeptCallOut, kMirrorKeptSet);
        m_callOut = true;
    }
}

// --- What the bosses call ------------------------------------------------------------------------

void MirrorNPC::LockTalk() { GetNPCComponent().m_locked = true; }

void MirrorNPC::ResumeAfterFight() {
    NPCComponent& talk = GetNPCComponent();
    talk.m_locked = false;
    talk.m_endTalkReleasesInput = true;
    g_saveManager.Save(true);
    PlayerUtil::SetInputEnabledAllActive(true);
    RestartLevelMusic();
}

void MirrorNPC::BecomeDarkRirir() {
    m_mode = kMode_DarkRirir;
    if (tbAnimComponent* anim = GetAnim()) {
        anim->SetAnimResource(kRivalBundle);
        anim->PlaySequence("idle", -1, 1.0f, true);
        anim->Update(0.0f);
        anim->SetVisible(true);
    }
    NPCComponent& talk = GetNPCComponent();
    SetKey(kMirrorKeyRival);
    talk.m_locked = false;
    talk.m_endTalkReleasesInput = true;
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(kMirrorKeptRival, 0.0f);
    FaceLeft();
    g_saveManager.Save(true);
    RestartLevelMusic();
    SetPosition(m_home);
    SetCullMode(kCull_OutsideActive);
}

void MirrorNPC::Vanish() {
    if (tbAnimComponent* anim = GetAnim()) anim->SetVisible(false);
    GetNPCComponent().m_locked = true;
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(kMirrorKeptRival, kMirrorKeptSet);
    SetCullMode(kCull_Never);
    FairyObjectLists::s_fairyNpcTarget.Set(nullptr);
}

void MirrorNPC::Reappear() {
    if (tbAnimComponent* anim = GetAnim()) anim->SetVisible(true);
    GetNPCComponent().m_locked = false;
    PlayerUtil::SetInputEnabledAllActive(true);
    FairyObjectLists::s_fairyNpcTarget.Set(this);
}

void MirrorNPC::OpenUnlockTiles() {
    tbActor* tiles[kMirrorMaxTiles];
    const uint32 count =
        GetEnv() ? GetEnv()->FindActorsByType(kMirrorMaxTiles, tiles, TowerHubUnlockTile::kTypeKey) : 0;
    for (uint32 i = 0; i < count; ++i) {
        auto* tile = static_cast<TowerHubUnlockTile*>(tiles[i]);
        if (tbAnimComponent* anim = tile->GetAnim()) anim->PlaySequence("open", -1, 1.0f, false);
    }
}

void MirrorNPC::Break() {
    m_broken = true;
    if (tbAnimComponent* anim = GetAnim()) anim->SetVisible(false);
}

void MirrorNPC::Restore() {
    m_broken = false;
    Reappear();
    tbActorRef& shared = SharedAcolyte();
    if (shared.Get()) {
        m_acolyte.Set(shared.Get());
        shared.Set(nullptr);
    }
}
