#pragma once

#include "core/tbTypes.h"
#include "framework/gkEnvTargetPractice.h"

/// The manager of a target match: the players' scores, the combo that multiplies what a broken
/// target is worth and the bonuses the players earned. While one exists it is the game's
/// `g_targetPracticeManager`.
class BattleTargetManager : public gkEnvTargetPractice {
public:
    static constexpr int32 kComboLevelMax = 5;
    static constexpr f32 kMeterFull = 100.0f;
    static constexpr f32 kBonusShake = 4.0f, kBonusShakeTime = 0.4f;

    BattleTargetManager();
    ~BattleTargetManager() override;

    /// The combo multiplier (1.0 to 5.0 by combo level) and how full the meter toward the next
    /// level is (0 to 100).
    void GetComboState(f32* multiplier, f32* meter) const;
    /// The combo level (clamped to 1 to 5) and its meter (clamped to 0 to 100); the score factor
    /// follows the level.
    void SetComboState(int32 level, f32 meter);
    /// A player earned a target bonus (a player index outside the match's slots earns nothing).
    void RegisterBonus(int32 playerIndex);
    int32 GetBonusCount(int32 playerIndex) const;
    /// Whether the set-up plays a target match.
    static bool IsTargetMatch();
    /// The high-score table entry of the set-up: the fighter of the only playing slot, or
    /// kSeveralPlayers.
    static constexpr int32 kSeveralPlayers = 20;
    static int32 GetTargetIndex();

private:
    int32 m_comboLevel = 1;
    f32 m_meter = 0.0f;
    int32 m_bonuses[kMaxPlayers] = {};
};
