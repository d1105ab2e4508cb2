#include "versus/BattleTargetManager.h"

#include "framework/gkEnv.h"
#include "world/tbGameCamera.h"
#include "versus/BattleSettings.h"

BattleTargetManager::BattleTargetManager() { g_targetPracticeManager = this; }

BattleTargetManager::~BattleTargetManager() {
    if (g_targetPracticeManager == this) g_targetPracticeManager = nullptr;
}

bool BattleTargetManager::IsTargetMatch() {
    return BattleSettings::GetBattleMode() == BattleSettings::kGameMode_Targets ||
           BattleSettings::GetMode() == BattleSettings::kKind_Targets;
}

void BattleTargetManager::GetComboState(f32* multiplier, f32* meter) const {
    if (multiplier) *multiplier = f32(m_comboLevel);
    if (meter) *meter = m_meter;
}

void BattleTargetManager::SetComboState(int32 level, f32 meter) {
    m_comboLevel = level < 1 ? 1 : (level > kComboLevelMax ? kComboLevelMax : level);
    m_meter = meter < 0.0f ? 0.0f : (meter > kMeterFull ? kMeterFull : meter);
    SetScoreFactor(m_comboLevel);
}

void BattleTargetManager::RegisterBonus(int32 playerIndex) {
    if (playerIndex < 0 || playerIndex >= kMaxPlayers) return;
    ++m_bonuses[playerIndex];
    if (tbGameCamera* camera = g_currentEnv ? g_currentEnv->GetGameCamera() : nullptr)
        camera->AddShake(kBonusShake, kBonusShakeTime);
}

int32 BattleTargetManager::GetBonusCount(int32 playerIndex) const {
    return (playerIndex < 0 || playerIndex >= kMaxPlayers) ? 0 : m_bonuses[playerIndex];
}

int32 BattleTargetManager::GetTargetIndex() {
    int32 playing = 0, character = 0;
    for (int32 slot = 0; slot < BattleSettings::kSlotCount; ++slot) {
        if (!BattleSettings::IsSlotPlaying(slot, true)) continue;
        if (playing++ == 0) character = BattleSettings::GetSlot(slot)->character;
    }
    return playing == 1 && character >= 0 && character < kSeveralPlayers ? character : kSeveralPlayers;
}
