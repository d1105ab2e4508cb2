#pragma once

#include "core/tbTypes.h"

/// What the residents of the reaper campaign's tower share: the stage table that tells which
/// stage a resident belongs to, the tower boss table, the bits of the slot's `uTowerFlags` in
/// which the tower remembers what was said and paid, and the achievement for hearing them all.
class TowerFlags {
public:
    /// A stage a resident appears for: its "appearOn" text, the `uProgressFlags` mask that shows
    /// the stage cleared and the `uTowerFlags` bit its minion sets once heard.
    struct StageRow {
        const char* appearOn;
        uint64 progressMask;
        uint32 minionBit;
    };
    /// A boss that eats in the tower: the body-swap record of its bundle (-1: the skeleton's own
    /// bundle), its `uTowerFlags` bit and its dialogue key.
    struct BossRow {
        int32 bodySwapRecord;
        uint32 towerBit;
        const char* dialogLine;
    };
    static constexpr int32 kStageCount = 9;
    static constexpr int32 kBossCount = 8;
    /// The boss whose bundle is the eating super skeleton.
    static constexpr int32 kBoss_Skeleton = 7;
    static constexpr int32 kNoBodySwapRecord = -1;

    // Bits of `uTowerFlags` beyond the minions' and bosses' rows.
    static constexpr uint32 kTower_FireRed = 0x20000;
    static constexpr uint32 kTower_FirePurple = 0x40000;
    static constexpr uint32 kTower_FireGreen = 0x80000;
    static constexpr uint32 kTower_FireSilver = 0x100000;
    static constexpr uint32 kTower_FireDragon = 0x200000;
    static constexpr uint32 kTower_KissFirst = 0x800000;
    static constexpr uint32 kTower_KissSecond = 0x1000000;
    static constexpr uint32 kTower_KissKills = 0x2000000;
    static constexpr uint32 kTower_FarmerSlash = 0x4000000;
    static constexpr uint32 kTower_FarmerPose = 0x8000000;
    static constexpr uint32 kTower_KissReward = 0x10000000;
    /// Bits 0-16 but 1, 3 and 5 (the sky galleon, brass narwhal and gearwork spire minions).
    static constexpr uint32 kAchievementMask = 0x1FFFFu & ~(0x2u | 0x8u | 0x20u);
    static constexpr int32 kAchievement_TowerHeard = 77;
    /// The stages of the campaign that count as cleared stages (bits 1 to 8).
    static constexpr uint64 kCampaignStages = 0x1FE;

    static const StageRow& GetStage(int32 index);
    /// The first row whose text equals `appearOn`; null for none (or a null text).
    static const StageRow* FindStage(const char* appearOn);
    static bool IsCleared(const StageRow& row);
    /// Null for an index outside the table.
    static const BossRow* GetBoss(int32 index);

    static bool Has(uint32 bits);
    /// Sets the bits; true when one of them was not yet set.
    static bool Set(uint32 bits);
    /// Sets the bits and saves when that changed the slot.
    static void SetAndSave(uint32 bits);
    /// Unlocks the tower achievement once every counted bit is set; true when it asked.
    static bool RunAchievementTest();
    /// Cleared stages of the campaign.
    static uint32 CountClearedStages();
};
