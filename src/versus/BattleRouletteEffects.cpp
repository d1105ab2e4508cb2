#include "versus/BattleRouletteEffects.h"

#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "versus/BattleItemTable.h"
#include "versus/BattleRouletteRules.h"
#include "versus/BattleSettings.h"

namespace {

using SetupChange = BattleRouletteEffects::SetupChange;
using MatchChange = BattleRouletteEffects::MatchChange;

// The items a rule keeps, by row of the battle item table.
using ItemRow = BattleItemTable::Row;
constexpr uint32 RowBit(ItemRow row) { return 1u << uint32(row); }
constexpr uint32 kBombRows = RowBit(BattleItemTable::kRow_BombPlatter) | RowBit(BattleItemTable::kRow_BombBubble) |
                             RowBit(BattleItemTable::kRow_Superbomb) | RowBit(BattleItemTable::kRow_BombBasket);
constexpr uint32 kBubbleRows = RowBit(BattleItemTable::kRow_Bubble);
constexpr uint32 kFairyRows = RowBit(BattleItemTable::kRow_FairyFollow) | RowBit(BattleItemTable::kRow_Fairy);
constexpr uint32 kMagnetRows = RowBit(BattleItemTable::kRow_Magnet);
constexpr uint32 kLaserRows = RowBit(BattleItemTable::kRow_Laser);
constexpr uint32 kBasketRows = RowBit(BattleItemTable::kRow_BombBasket);
constexpr uint32 kHawfelRows = RowBit(BattleItemTable::kRow_Hawfel);
// The creatures that hatch: the griffin, the following fairy and the hawfel.
constexpr uint32 kEggRows = RowBit(BattleItemTable::kRow_Griffin) | RowBit(BattleItemTable::kRow_FairyFollow) |
                            RowBit(BattleItemTable::kRow_Hawfel);
constexpr uint32 kMirrorRows = RowBit(BattleItemTable::kRow_Mirror);
constexpr uint32 kEveryRow = (1u << uint32(BattleItemTable::kRowCount)) - 1u;
constexpr int32 kGemsHalfAgain = 31, kGemsDouble = 32;

// Each rule changes only a few fields; these name the few and leave the rest at "leave alone".
SetupChange RouletteStock(int32 stock, f32 time = 0.0f, int32 sudden = -1) {
    SetupChange c;
    c.stock = stock;
    c.timeLimit = time;
    c.suddenDeath = sudden;
    return c;
}
SetupChange RouletteGems(int32 gems, bool noItems) {
    SetupChange c;
    c.gems = gems;
    c.noItems = noItems;
    return c;
}
SetupChange RouletteItems(uint32 rows) {
    SetupChange c;
    c.itemRows = rows;
    return c;
}
SetupChange RouletteBareArena() {
    SetupChange c;
    c.noItems = true;
    c.noHazards = true;
    return c;
}
MatchChange RouletteMatch(int32 flag, f32 pace = 1.0f, bool hide = false, bool quick = false) {
    MatchChange c;
    c.sessionFlag = flag;
    c.pace = pace;
    c.hideDisplays = hide;
    c.quickRespawn = quick;
    return c;
}

// One row per rule of the roulette table, in its order.
const SetupChange kRouletteSetup[BattleRouletteRules::kRuleCount] = {
    SetupChange(),                       // 0 no rule
    RouletteStock(1, 2.0f, 1),           // suddendeath: one stock, two minutes, sudden death
    SetupChange(),                       // giant
    SetupChange(),                       // speed
    RouletteBareArena(),                 // omega: no items, no hazards
    RouletteStock(1),                    // onestock
    RouletteItems(kBombRows),            // bombsaway
    RouletteGems(kGemsDouble, false),    // rirozudo: a treasure match to twice the gems
    RouletteStock(3),                    // clashmoor: a survival match on three stocks
    RouletteStock(0, -1.0f),             // unending_show: no clock, no stock limit
    RouletteGems(kGemsHalfAgain, true),  // justgems: no items, half as many gems again
    RouletteItems(kBubbleRows),          // justbubbles
    RouletteItems(kFairyRows),           // justfairy
    RouletteItems(kMagnetRows),          // justmagnet
    SetupChange(),                       // knockout
    SetupChange(),                       // hurricane
    RouletteItems(kEveryRow),            // bumkel: every item at once
    SetupChange(),                       // winnertakes
    RouletteStock(1),                    // onehit: one stock, every hit heavy
    RouletteItems(kLaserRows),           // laser
    RouletteItems(kBasketRows),          // basket
    RouletteItems(kHawfelRows),          // hawfel
    RouletteItems(kEggRows),             // egg
    RouletteItems(kMirrorRows),          // mirror
    SetupChange(),                       // hud
};

const MatchChange kRouletteMatch[BattleRouletteRules::kRuleCount] = {
    MatchChange(),                                              // 0 no rule
    MatchChange(),                                              // suddendeath
    RouletteMatch(BattleRouletteEffects::kFlag_Giant),          // giant
    RouletteMatch(-1, 1.5f),                                    // speed
    MatchChange(),                                              // omega
    MatchChange(),                                              // onestock
    MatchChange(),                                              // bombsaway
    MatchChange(),                                              // rirozudo
    MatchChange(),                                              // clashmoor
    RouletteMatch(-1, 1.0f, false, true),                       // unending_show: back at once after a knock-out
    MatchChange(),                                              // justgems
    MatchChange(),                                              // justbubbles
    MatchChange(),                                              // justfairy
    MatchChange(),                                              // justmagnet
    RouletteMatch(BattleRouletteEffects::kFlag_WildKnockback),  // knockout
    RouletteMatch(BattleRouletteEffects::kFlag_Wind),           // hurricane
    MatchChange(),                                              // bumkel
    RouletteMatch(BattleRouletteEffects::kFlag_DropAllGems),    // winnertakes
    RouletteMatch(BattleRouletteEffects::kFlag_HeavyDamage),    // onehit
    MatchChange(),                                              // laser
    MatchChange(),                                              // basket
    MatchChange(),                                              // hawfel
    MatchChange(),                                              // egg
    MatchChange(),                                              // mirror
    RouletteMatch(-1, 1.0f, true),                              // hud
};

constexpr int32 kItemFrequencyHigh = 3;

/// What the set-up held before the last applied rule, and what that rule left in it.
struct RouletteKept {
    bool valid = false;
    BattleSettings::Options before;
    BattleSettings::Options after;
    int32 hazardsBefore = BattleSettings::kHazards_On;
    int32 hazardsAfter = BattleSettings::kHazards_On;
};
RouletteKept s_rouletteKept;

template <typename T>
void PutBackUnchanged(T& field, const T& before, const T& after) {
    if (field == after) field = before;
}

}  // namespace

const BattleRouletteEffects::SetupChange& BattleRouletteEffects::GetSetupChange(int32 rule) {
    return kRouletteSetup[BattleRouletteRules::IsRule(rule) ? rule : BattleRouletteRules::kNoRule];
}

const BattleRouletteEffects::MatchChange& BattleRouletteEffects::GetMatchChange(int32 rule) {
    return kRouletteMatch[BattleRouletteRules::IsRule(rule) ? rule : BattleRouletteRules::kNoRule];
}

int32 BattleRouletteEffects::GetDecidingMode(int32 rule) {
    // The gem rules and the endless show count treasure; every other rule counts stocks.
    constexpr int32 kTreasureRules[] = {BattleRouletteRules::kRule_Rirozudo, BattleRouletteRules::kRule_UnendingShow,
                                        BattleRouletteRules::kRule_JustGems, BattleRouletteRules::kRule_WinnerTakes};
    for (int32 r : kTreasureRules)
        if (r == rule) return BattleSettings::kGameMode_Treasure;
    return BattleSettings::kGameMode_Survival;
}

BattleSettings::Options BattleRouletteEffects::WithoutRule(const BattleSettings::Options& options, int32* hazards) {
    BattleSettings::Options o = options;
    if (!s_rouletteKept.valid) return o;
    const BattleSettings::Options& before = s_rouletteKept.before;
    const BattleSettings::Options& after = s_rouletteKept.after;
    PutBackUnchanged(o.stock, before.stock, after.stock);
    PutBackUnchanged(o.timeLimit, before.timeLimit, after.timeLimit);
    PutBackUnchanged(o.suddenDeath, before.suddenDeath, after.suddenDeath);
    PutBackUnchanged(o.gems, before.gems, after.gems);
    PutBackUnchanged(o.itemFrequency, before.itemFrequency, after.itemFrequency);
    PutBackUnchanged(o.itemsOn, before.itemsOn, after.itemsOn);
    PutBackUnchanged(o.itemEnableMask, before.itemEnableMask, after.itemEnableMask);
    if (hazards) PutBackUnchanged(*hazards, s_rouletteKept.hazardsBefore, s_rouletteKept.hazardsAfter);
    return o;
}

void BattleRouletteEffects::RestoreSetup() {
    if (!s_rouletteKept.valid) return;
    int32 hazards = BattleSettings::GetHazardOption();
    BattleSettings::GetOptions() = WithoutRule(BattleSettings::GetOptions(), &hazards);
    BattleSettings::SetHazardOption(hazards);
    s_rouletteKept.valid = false;
}

void BattleRouletteEffects::ApplySetup(int32 rule) {
    RestoreSetup();
    if (!BattleRouletteRules::IsRule(rule)) return;
    BattleSettings::Options& o = BattleSettings::GetOptions();
    s_rouletteKept.before = o;
    s_rouletteKept.hazardsBefore = BattleSettings::GetHazardOption();
    const SetupChange& c = GetSetupChange(rule);
    if (c.stock >= 0) o.stock = c.stock;
    if (c.timeLimit != 0.0f) o.timeLimit = c.timeLimit;
    if (c.suddenDeath >= 0) o.suddenDeath = c.suddenDeath;
    if (c.gems >= 0) o.gems = c.gems;
    if (c.noItems) o.itemsOn = false;
    if (c.itemRows != 0) {
        // The rows name table rows; the masks are by item id.
        uint32 mask = 0;
        for (int32 row = 0; row < BattleItemTable::kItemCount; ++row) {
            const BattleItem* item = BattleItemTable::Get(row);
            if (item && (c.itemRows & (1u << uint32(row))) && item->itemId < 32) mask |= 1u << uint32(item->itemId);
        }
        o.itemEnableMask = mask;
        o.itemsOn = true;
        o.itemFrequency = kItemFrequencyHigh;
    }
    if (c.noHazards) BattleSettings::SetHazardOption(BattleSettings::kHazards_Off);
    s_rouletteKept.after = o;
    s_rouletteKept.hazardsAfter = BattleSettings::GetHazardOption();
    s_rouletteKept.valid = true;
}

void BattleRouletteEffects::Start(gkEnv* env, int32 rule) {
    End(env);
    if (!BattleRouletteRules::IsRule(rule)) return;
    m_rule = rule;
    const MatchChange& c = GetMatchChange(rule);
    if (c.sessionFlag >= 0) {
        m_flagWasSet = g_sessionManager.IsFlagSet(c.sessionFlag);
        g_sessionManager.SetFlag(c.sessionFlag, true);
    }
    if (c.hideDisplays) {
        m_displayWasOn = BattleSettings::IsDisplayOn();
        BattleSettings::SetDisplayOn(false);
    }
    Update(env);
}

void BattleRouletteEffects::Update(gkEnv* env) {
    const MatchChange& c = GetMatchChange(m_rule);
    if (!env || c.pace == 1.0f) return;
    // The time slow and the final blow's slow-down run the scale themselves; the pace waits.
    if (env->GetSlowMotionTimer() > 0.0f || env->GetFreezeTimer() > 0.0f) return;
    env->SetTimeScale(c.pace);
    env->SetUseTimeScale(true);
    m_paceSet = true;
}

void BattleRouletteEffects::End(gkEnv* env) {
    if (m_rule == 0) return;
    const MatchChange& c = GetMatchChange(m_rule);
    if (c.sessionFlag >= 0 && !m_flagWasSet) g_sessionManager.SetFlag(c.sessionFlag, false);
    if (c.hideDisplays) BattleSettings::SetDisplayOn(m_displayWasOn);
    if (m_paceSet && env) {
        env->SetTimeScale(1.0f);
        env->SetUseTimeScale(false);
    }
    m_paceSet = false;
    m_flagWasSet = false;
    m_rule = 0;
}
