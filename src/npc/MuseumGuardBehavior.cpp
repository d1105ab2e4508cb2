#include "npc/MuseumGuardBehavior.h"

#include "app/tbGameFlow.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnvPlayer.h"
#include "player/Player.h"
#include "scene/tbActor.h"
#include "scene/tbSpawnPoint.h"
#include "system/tbAchievements.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"

namespace {

constexpr const char* kMuseumGuardSwapLayers[] = {"PF",        "PF_BG",   "PF_ROOM_6", "PF_BG_6",
                                                  "PF_ROOM_5", "PF_BG_5", "PF_ROOM_4", "PF_BG_4"};
constexpr uint32 kMuseumGuardClearedSwap = 1;

void MuseumGuardUnlock(int32 achievement) {
    if (tbAchievements::Exists()) tbAchievements::GetInstance()->Unlock(achievement, 0.0f, false);
}

}  // namespace

MuseumGuardBehavior::MuseumGuardBehavior(const Context& context) : NPCBehavior(context) {
    m_sawHaunted = (g_saveSlot.uDialogueFlags & kDialogue_Haunted) ? 1 : 0;
    m_wall.Bind(context.env);
    if (tbLayerManager* layers = context.env ? context.env->GetLayerManager(0) : nullptr) {
        const int32 doors = layers->GetLayerIndex("ghostDoors");
        if (doors >= 0) layers->SetLayerVisible(doors, false);
    }
    m_wasCleared = (g_saveSlot.uProgressFlags & kProgress_Cleared) ? 1 : 0;
    m_wall.PrepareBodies((m_sawHaunted && GetDropValue() < 1.0f) || m_wasCleared);
    if (m_wasCleared) {
        ShowCleared();
        PlayMusic(kMusic_Cleared);
        return;
    }
    gkEnvPlayer* first = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr;
    if (first && GetSpawnX() < first->GetActor()->GetPosition().x) PlayMusic(kMusic_Haunted);
}

MuseumGuardBehavior::~MuseumGuardBehavior() {
    // Leaving before the achievement's delay ran out still earns it.
    if (m_achievementTimer > 0.0f) MuseumGuardUnlock(kAchievement);
}

bool MuseumGuardBehavior::IsTrapSpent() {
    // The alchemist's small rooms or the five ghost rooms of the other heroes.
    return g_saveSlot.AreFirstGhostRoomsCleared();
}

f32 MuseumGuardBehavior::GetDropValue() const {
    return m_context.spawnPoint ? m_context.spawnPoint->GetKeptValue(0) : 0.0f;
}

void MuseumGuardBehavior::ShowCleared() const {
    tbLayerManager* layers = m_context.env ? m_context.env->GetLayerManager(0) : nullptr;
    if (!layers) return;
    for (const char* name : kMuseumGuardSwapLayers) {
        const int32 index = layers->GetLayerIndex(name);
        if (index >= 0) layers->SetLayerPaletteSwap(index, kMuseumGuardClearedSwap);
    }
    const int32 background = layers->GetLayerIndex("BG");
    if (background >= 0 && PaletteManager::Exists())
        layers->SetLayerPalette(background, PaletteManager::GetInstance()->GetPalette(kClearedPalette, true));
}

void MuseumGuardBehavior::WalkPlayersOn() const {
    const f32 until = GetSpawnX() + kWalkOnDistance;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (!player) continue;
        if (player->GetActor()->GetPosition().x < until) {
            player->SetScriptedInput(PlayerUtil::kButtonRight, true);
        } else {
            player->ClearScriptedInput();
        }
    }
}

void MuseumGuardBehavior::FinishDrop() const {
    PlaySound(kSound_WallLanded);
    if (gkEnvPlayer* first = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr) {
        CheckpointRecord record = g_sessionManager.GetCheckpoint();
        record.m_position = first->GetActor()->GetPosition() - tbVector3(0.0f, kCheckpointDrop, 0.0f);
        record.m_levelId = tbGameFlow::GetState();
        record.m_order = -1;
        record.m_valid = true;
        record.m_word = -1;
        g_sessionManager.SetCheckpoint(record);
    }
    PlayerUtil::SetInputEnabledAllActive(true);
    PlayMusic(kMusic_Haunted);
}

void MuseumGuardBehavior::PayThanks() {
    PlayerUtil::SetInputEnabledAllActive(true);
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        if (auto* player = dynamic_cast<Player*>(PlayerUtil::GetPlayerActive(i))) player->AddMoney(kThankGold, true);
    }
    PlaySound(kSound_Paid);
    m_waitThankDialogue = 0;
    m_achievementTimer = kAchievementDelay;
}

void MuseumGuardBehavior::Update(float dt) {
    const bool haunted = (g_saveSlot.uDialogueFlags & kDialogue_Haunted) != 0;
    if (haunted && !m_sawHaunted) {
        m_sawHaunted = 1;
        ShakeCamera(kShakeMagnitude, kShakeTime);
        m_wall.BeginRaise();
        PlaySound(kSound_WallRise);
    }
    if (haunted && !IsTrapSpent() && GetDropValue() < 1.0f &&
        PlayerUtil::FindActivePlayerRightOfX(tbVector3(GetSpawnX() + kTrapDistance, 0.0f, 0.0f))) {
        PlayerUtil::SetInputEnabledAllActive(false);
        m_wall.BeginLower();
        PlaySound(kSound_WallDrop);
        if (m_context.spawnPoint) m_context.spawnPoint->SetKeptValue(0, 1.0f);
        ShakeCamera(kShakeMagnitude, kShakeTime);
    }
    if (m_wall.IsLowering()) WalkPlayersOn();
    if (m_wall.Step(dt) == MuseumWall::kFinished_Lower) FinishDrop();

    const bool cleared = (g_saveSlot.uProgressFlags & kProgress_Cleared) != 0;
    if (cleared && !m_wasCleared) {
        m_wall.RaiseAtOnce();
        m_thankTimer = kThankDelay;
    }
    if (m_thankTimer > 0.0f) {
        m_thankTimer -= dt;
        if (m_thankTimer <= 0.0f) {
            m_thankTimer = 0.0f;
            ShowDialogue(kThankDialogue);
            m_waitThankDialogue = 1;
        }
    }
    if (m_waitThankDialogue && IsDialogueFinished()) PayThanks();
    if (m_achievementTimer > 0.0f) {
        m_achievementTimer -= dt;
        if (m_achievementTimer <= 0.0f) {
            m_achievementTimer = 0.0f;
            MuseumGuardUnlock(kAchievement);
        }
    }
    m_wasCleared = cleared ? 1 : 0;
}
