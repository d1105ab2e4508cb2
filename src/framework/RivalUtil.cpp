#include "framework/RivalUtil.h"

#include <cstdint>
#include <cstring>

#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkLevelHooks.h"
#include "scene/tbSpawnPoint.h"

namespace {

constexpr int32 kTorchValues[RivalUtil::kTorchValueCount] = {210, 250, 350, 500, 750, 1000};
constexpr uint16 kGemValues[RivalUtil::kGemValueCount] = {1, 5, 10, 20, 50, 200};

/// Fixed values: each row gives its value to the type ids it lists (0 ends a list).
struct FixedValueRow {
    int32 value;
    int32 types[21];
};

constexpr FixedValueRow kFixedValues[] = {
    {5, {6, 7, 8, 10, 15, 33, 37, 59, 81, 84, 95, 96, 108, 119, 148, 235, 239, 258, 284, 346, 375}},
    {10, {5, 35, 48, 54, 58, 83, 125, 131, 147, 350}},
    {15, {56, 57, 60, 86, 88, 93, 94, 116, 145, 240, 322}},
    {30, {106, 340}},
    {40, {17, 348}},
    {50, {11, 393}},
    {80, {296}},
    {100, {91, 115, 120, 156}},
    {120, {241, 384}},
    {130, {327}},
    {150, {45, 374}},
    {200, {12, 38, 55, 75, 121, 128, 161, 285}},
    {500, {72, 391}},
    {1000, {270}},
    {1500, {158}},
    {2000, {197, 206}},
    {2500, {194, 286}},
    {3000, {245, 357}},
    {4000, {378}},
    {5000, {130}},
};

/// Values by the hero of the slot: the reaper, the king, every other hero.
struct HeroValueRow {
    int32 types[2];
    int32 reaper;
    int32 king;
    int32 other;
};

constexpr HeroValueRow kHeroValues[] = {
    {{28, 0}, 1000, 1500, 1500},  {{49, 122}, 3000, 2500, 3500}, {{79, 0}, 2000, 2000, 2500},
    {{87, 0}, 0, 15, 15},         {{107, 0}, 200, 500, 0},       {{109, 0}, 2000, 2500, 2500},
    {{123, 0}, 1000, 2000, 2500}, {{129, 0}, 1000, 2500, 3500},  {{153, 0}, 2000, 1500, 2000},
    {{157, 0}, 2000, 1500, 3000}, {{160, 0}, 5000, 3500, 5000},  {{176, 0}, 6000, 1500, 6000},
};

// Entity types whose value comes from their spawn keys.
enum : int32 {
    kRivalUtilType_DigPile = 13,
    kRivalUtilType_Ruzeze = 18,
    kRivalUtilType_Chest = 20,
    kRivalUtilType_Torch = 25,
    kRivalUtilType_NoValue = 39,
    kRivalUtilType_FishingPoint = 104,
    kRivalUtilType_DigClod = 112,
    kRivalUtilType_ReaperBoss = 124,
    kRivalUtilType_Gem = 137,
    kRivalUtilType_DireWolf = 142,
    kRivalUtilType_DoderUvedirBoss = 150,
    kRivalUtilType_MimicChest = 256,
    kRivalUtilType_ReaperBossAlt = 329,
    kRivalUtilType_ChestAlt = 331,
    kRivalUtilType_VevavuzuFish = 351,
    kRivalUtilType_WallGem = 373,
    kRivalUtilType_DigPileBig = 445,
    // The types whose plain value a fishing catch is worth.
    kRivalUtilType_Diamond = 12,
    kRivalUtilType_SongScroll = 72,
    kRivalUtilType_DevoveCoin = 196,
};

// The catch kinds of a fishing point that are worth money.
enum : int32 {
    kCatch_Golden = 3,
    kCatch_Diamond = 7,
    kCatch_SongScroll = 8,
    kCatch_DevoveCoin = 14,
    kCatch_None = 16,
};
constexpr int32 kGoldenFishValue = 350;
/// A chest that gives a decree or a merit medal keeps the 200 of its last gem back.
constexpr int32 kDecreeDeduction = 200;

constexpr int32 kMultiplierFlagCount = 5;
constexpr int32 kFlagMultipliers[kMultiplierFlagCount] = {2, 3, 4, 5, 10};
constexpr int32 kDreamMultiplier = 5;

int32 Saturate(int64 value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return int32(value);
}

int32 FixedValue(int32 type) {
    for (const FixedValueRow& row : kFixedValues) {
        for (int32 id : row.types) {
            if (id == 0) break;
            if (id == type) return row.value;
        }
    }
    return 0;
}

bool HeroValue(int32 type, uint32 hero, int32* value) {
    for (const HeroValueRow& row : kHeroValues) {
        if (row.types[0] != type && row.types[1] != type) continue;
        *value = hero == kPlayerType_Devedid ? row.reaper : (hero == kPlayerType_Zova ? row.king : row.other);
        return true;
    }
    return false;
}

bool TextIs(const tbSpawnPoint* point, const char* key, const char* text) {
    const char* value = point ? point->GetProperty(key) : nullptr;
    return value && std::strcmp(value, text) == 0;
}

int32 ChestValue(const tbSpawnPoint* point) {
    if (!point) return 0;
    bool decree = false;
    if (const char* loot = point->HasProperty("LOOTDROP") ? point->GetProperty("LOOTDROP") : nullptr) {
        static const uint32 kDecrees[] = {tbHash::HashString("decreeAttack"), tbHash::HashString("decreeHeal"),
                                          tbHash::HashString("decreeFly")};
        const uint32 hash = tbHash::HashString(loot);
        for (uint32 decreeHash : kDecrees) decree = decree || hash == decreeHash;
        // Any other loot makes the chest give no money at all.
        if (!decree) return 0;
    }
    int32 value = point->GetPropertyInt("MONEYDROP", 0);
    if ((decree || point->HasProperty("MERIT")) && value > kDecreeDeduction) value -= kDecreeDeduction;
    return value;
}

int32 TableValue(int32 value, int32 count, const int32* table) {
    return (value >= 0 && value < count) ? table[value] : 0;
}

int32 Multiply(int32 base) {
    int64 value = base;
    const SessionManager& session = g_sessionManager;
    if (session.GetMoneyDoubling() != 0) value = Saturate(value * 2);
    if (tbGameFlow::GetState() == GAMESTATE_DREAM_SEQUENCE) value = Saturate(value * kDreamMultiplier);
    for (int32 i = 0; i < kMultiplierFlagCount; ++i) {
        if (session.IsFlagSet(RivalUtil::kFirstMultiplierFlag + i)) value = Saturate(value * kFlagMultipliers[i]);
    }
    return Saturate(value);
}

int32 BaseValue(int32 type, const tbSpawnPoint* point) {
    const uint32 hero = g_saveSlot.uPlayerType;
    int32 heroValue = 0;
    if (HeroValue(type, hero, &heroValue)) return heroValue;
    switch (type) {
        case kRivalUtilType_NoValue: return 0;
        case kRivalUtilType_DigPile: return (point && point->HasProperty("DIGTHROUGHFLOOR")) ? 0 : 150;
        case kRivalUtilType_Ruzeze:
            if (TextIs(point, "type", "dasher")) return 120;
            if (TextIs(point, "type", "leaper")) return 140;
            if (TextIs(point, "type", "tosser")) return 160;
            if (TextIs(point, "type", "master")) return 200;
            return 100;
        case kRivalUtilType_Chest:
        case kRivalUtilType_MimicChest:
        case kRivalUtilType_ChestAlt: return ChestValue(point);
        case kRivalUtilType_Torch:
            if (!point || point->GetPropertyBool("UNBREAKABLE")) return 0;
            return TableValue(point->GetPropertyInt("VALUE", 0), RivalUtil::kTorchValueCount, kTorchValues);
        case kRivalUtilType_FishingPoint: {
            if (!point) return 0;
            const gkLevelHooks& hooks = gkLevelHooks::Get();
            const int32 kind = hooks.getFishingCatchKind ? hooks.getFishingCatchKind(point) : kCatch_None;
            switch (kind) {
                case kCatch_Golden: return kGoldenFishValue;
                case kCatch_Diamond: return RivalUtil::GetMoneyValue(kRivalUtilType_Diamond, nullptr);
                case kCatch_SongScroll: return RivalUtil::GetMoneyValue(kRivalUtilType_SongScroll, nullptr);
                case kCatch_DevoveCoin: return RivalUtil::GetMoneyValue(kRivalUtilType_DevoveCoin, nullptr);
                default: return 0;
            }
        }
        case kRivalUtilType_DigClod:
            return (point && point->HasProperty("MONEYDROP")) ? point->GetPropertyInt("MONEYDROP", 0) : 45;
        case kRivalUtilType_DigPileBig:
            return (point && point->HasProperty("MONEYDROP")) ? point->GetPropertyInt("MONEYDROP", 0) : 150;
        case kRivalUtilType_ReaperBoss:
        case kRivalUtilType_ReaperBossAlt:
            return (hero == kPlayerType_Zova && point && point->GetPropertyInt("bossType", 0) == 1) ? 2500 : 1500;
        case kRivalUtilType_Gem:
        case kRivalUtilType_WallGem: {
            if (!point) return 0;
            const int32 kind = point->GetPropertyInt("TYPE", 0);
            return (kind >= 0 && kind < RivalUtil::kGemValueCount) ? int32(kGemValues[kind]) : 0;
        }
        case kRivalUtilType_DireWolf: return (point && point->HasProperty("FIRE")) ? 15 : 10;
        case kRivalUtilType_DoderUvedirBoss: {
            if (!point) return 1000;
            const int32 bossType = point->GetPropertyInt("bossType", 0);
            if (bossType == 1) return 1500;
            if (bossType == 2) return hero == kPlayerType_Devedid ? 3000 : 2500;
            return 1000;
        }
        case kRivalUtilType_VevavuzuFish:
            if (!point) return 0;
            if (point->HasProperty("RESPAWN")) return 5;
            return point->HasProperty("SPIT") ? 0 : 5;
        default: return FixedValue(type);
    }
}

}  // namespace

namespace RivalUtil {

int32 GetMoneyValue(int32 type, const tbSpawnPoint* spawnPoint) {
    // A fishing catch worth another type's value carries that type's multipliers already,
    // and gets them once more as the fishing point's own value.
    return Multiply(BaseValue(type, spawnPoint));
}

}  // namespace RivalUtil
