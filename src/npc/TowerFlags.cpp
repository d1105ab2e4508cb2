#include "npc/TowerFlags.h"

#include <cstring>

#include "system/tbAchievements.h"
#include "framework/SaveManager.h"

namespace {

constexpr TowerFlags::StageRow kTowerStages[TowerFlags::kStageCount] = {
    {"vuvavaruvkeepClear", 0x2, 0x1}, {"ossuaryClear", 0x80, 0x40},          {"cindercitadelClear", 0x8, 0x4},
    {"brassnarwhalClear", 0x10, 0x8}, {"blastworksClear", 0x20, 0x10},       {"gearworkspireClear", 0x40, 0x20},
    {"skygalleonClear", 0x4, 0x2},    {"derelictfrigateClear", 0x100, 0x80}, {"plainsClear", 0x1, 0x100},
};

constexpr TowerFlags::BossRow kTowerBosses[TowerFlags::kBossCount] = {
    {41, 0x200, "vuvavaruvBoss_01"},        {77, 0x800, "cindercitadelBoss_01"},
    {87, 0x1000, "brassnarwhalBoss_01"},    {25, 0x2000, "blastworksBoss_01"},
    {72, 0x4000, "gearworkspireBoss_01"},   {83, 0x400, "skygalleonBoss_01"},
    {66, 0x8000, "derelictfrigateBoss_01"}, {TowerFlags::kNoBodySwapRecord, 0x10000, "ossuaryBoss_01"},
};

}  // namespace

const TowerFlags::StageRow& TowerFlags::GetStage(int32 index) { return kTowerStages[index]; }

const TowerFlags::StageRow* TowerFlags::FindStage(const char* appearOn) {
    if (!appearOn) return nullptr;
    for (const StageRow& row : kTowerStages) {
        if (std::strcmp(row.appearOn, appearOn) == 0) return &row;
    }
    return nullptr;
}

bool TowerFlags::IsCleared(const StageRow& row) {
    return (g_saveSlot.uProgressFlags & row.progressMask) == row.progressMask;
}

const TowerFlags::BossRow* TowerFlags::GetBoss(int32 index) {
    return index >= 0 && index < kBossCount ? &kTowerBosses[index] : nullptr;
}

bool TowerFlags::Has(uint32 bits) { return (g_saveSlot.uTowerFlags & bits) == bits; }

bool TowerFlags::Set(uint32 bits) {
    const bool changed = (g_saveSlot.uTowerFlags & bits) != bits;
    g_saveSlot.uTowerFlags |= bits;
    return changed;
}

void TowerFlags::SetAndSave(uint32 bits) {
    if (Set(bits)) g_saveManager.Save(true);
}

bool TowerFlags::RunAchievementTest() {
    if (!Has(kAchievementMask)) return false;
    if (tbAchievements::Exists()) tbAchievements::GetInstance()->Unlock(kAchievement_TowerHeard, 0.0f, false);
    return true;
}

uint32 TowerFlags::CountClearedStages() { return g_saveSlot.CountProgressFlags(kCampaignStages, 0); }
