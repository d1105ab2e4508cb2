#include "versus/BattleRouletteEffects.h"

#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "versus/BattleItemTable.h"
#include "versus/BattleRouletteRules.h"
#include "versus/BattleSettings.h"

namespace {

using SetupChange = BattleRouletteEffects::SetupChange;
using MatchChange = BattleRouletteEffects::MatchChange;

// Battle item rows (the battle item table's order).
constexpr uint32 Row(int32 row) { return 1u << uint32(row); }
constexpr uint32 kBombRows = Row(3) | Row(5) | Row(6) | Row(18);
constexpr uint32 kBubbleRows = Row(4);
constexpr uint32 kFairyRows = Row(11) | Row(13);
constexpr uint32 kMagnetRows = Row(8);
constexpr uint32 kLaserRows = Row(17);
constexpr uint32 kBasketRows = Row(18);
constexpr uint32 kHawfelRows = Row(12);
constexpr uint32 kEggRows = Row(10) | Row(11) | Row(12);
constexpr uint32 kMirrorRows = Row(16);
constexpr uint32 kEveryRow = (1u << 23) - 1u;
constexpr int32 kGemsHalfAgain = 31, kGemsDouble = 32;

SetupChange Setup(int32 stock, f32 time, int32 sudden, int32 gems, uint32 rows, bool noItems, bool noHazards) {
    SetupChange c;
    c.stock = stock;
    c.timeLimit = time;
    c.suddenDeath = sudden;
    c.gems = gems;
    c.itemRows = rows;
    c.noItems = noItems;
    c.noHazards = noHazards;
    return c;
}
SetupChange Items(uint32 rows) { return Setup(-1, 0.0f, -1, -1, rows, false, false); }
MatchChange Match(int32 flag, f32 pace = 1.0f, bool hide = false, bool quick = false) {
    MatchChange c;
    c.sessionFlag = flag;
    c.pace = pace;
    c.hideDisplays = hide;
    c.quickRespawn = quick;
    return c;
}

// One row per rule of the roulette table, in its order.
const SetupChange kSetup[BattleRouletteRules::kRuleCount] = {
    SetupChange(),                                       // 0 no rule
    Setup(1, 2.0f, 1, -1, 0, false, false),              // suddendeath: one stock, two minutes, sudden death
    SetupChange(),                                       // giant
    SetupChange(),                                       // speed
    Setup(-1, 0.0f, -1, -1, 0, true, true),              // omega: no items, no hazards
    Setup(1, 0.0f, -1, -1, 0, false, false),             // onestock
    Items(kBombRows),                                    // bombsaway
    Setup(-1, 0.0f, -1, kGemsDouble, 0, false, false),   // rirozudo: a treasure match to twice the gems
    Setup(3, 0.0f, -1, -1, 0, false, false),             // clashmoor: a survival match on three stocks
    Setup(0, -1.0f, -1, -1, 0, false, false),            // unending_show: no clock, no stock limit
    Setup(-1, 0.0f, -1, kGemsHalfAgain, 0, true, false), // justgems: no items, half as many gems again
    Items(kBubbleRows),                                  // justbubbles
    Items(kFairyRows),                                   // justfairy
    Items(kMagnetRows),                                  // justmagnet
    SetupChange(),                                       // knockout
    SetupChange(),                                       // hurricane
    Items(kEveryRow),                                    // bumkel: every item at once
    SetupChange(),                                       // winnertakes
    Setup(1, 0.0f, -1, -1, 0, false, false),             // onehit: one stock, every hit heavy
    Items(kLaserRows),                                   // laser
    Items(kBasketRows),                                  // basket
    Items(kHawfelRows),                                  // hawfel
    Items(kEggRows),                                     // egg
    Items(kMirrorRows),                                  // mirror
    SetupChange(),                                       // hud
};

const MatchChange kMatch[BattleRouletteRules::kRuleCount] = {
    MatchChange(),                                       // 0 no rule
    MatchChange(),                                       // suddendeath
    Match(BattleRouletteEffects::kFlag_Giant),           // giant
    Match(-1, 1.5f),                                     // speed
    MatchChange(),                                       // omega
    MatchChange(),                                       // onestock
    MatchChange(),                                       // bombsaway
    MatchChange(),                                       // rirozudo
    MatchChange(),                                       // clashmoor
    Match(-1, 1.0f, false, true),                        // unending_show: back at once after a knock-out
    MatchChange(),                                       // justgems
    MatchChange(),                                       // justbubbles
    MatchChange(),                                       // justfairy
    MatchChange(),                                       // justmagnet
    Match(BattleRouletteEffects::kFlag_WildKnockback),   // knockout
    Match(BattleRouletteEffects::kFlag_Wind),            // hurricane
    MatchChange(),                                       // bumkel
    Match(BattleRouletteEffects::kFlag_DropAllGems),     // winnertakes
    Match(BattleRouletteEffects::kFlag_HeavyDamage),     // onehit
    MatchChange(),                                       // laser
    MatchChange(),                                       // basket
    MatchChange(),                                       // hawfel
    MatchChange(),                                       // egg
    MatchChange(),                                       // mirror
    Match(-1, 1.0f, true),                               // hud
};

constexpr int32 kItemFrequencyHigh = 3;

/// What the set-up held before the last applied rule, and what that rule left in it.
struct Kept {
    bool valid = false;
    BattleSettings::Options before;
    BattleSettings::Options after;
    int32 hazardsBefore = BattleSettings::kHazards_On;
    int32 hazardsAfter = BattleSettings::kHazards_On;
};
Kept s_kept;

template <typename T>
void PutBack(T& field, const T& before, const T& after) {
    if (field == after) field = before;
}

}  // namespace

const BattleRouletteEffects::SetupChange& BattleRouletteEffects::GetSetupChange(int32 rule) {
    return kSetup[BattleRouletteRules::IsRule(rule) ? rule : BattleRouletteRules::kNoRule];
}

const BattleRouletteEffects::MatchChange& BattleRouletteEffects::GetMatchChange(int32 rule) {
    return kMatch[BattleRouletteRules::IsRule(rule) ? rule : BattleRouletteRules::kNoRule];
}

int32 BattleRouletteEffects::GetDecidingMode(int32 rule) {
    // The gem rules and the endless show count treasure; every other rule counts stocks.
    constexpr int32 kTreasureRules[] = {7, 9, 10, 17};
    for (int32 r : kTreasureRules)
        if (r == rule) return BattleSettings::kGameMode_Treasure;
    return BattleSettings::kGameMode_Survival;
}

void BattleRouletteEffects::RestoreSetup() {
    if (!s_kept.valid) return;
    s_kept.valid = false;
    BattleSettings::Options& o = BattleSettings::GetOptions();
    PutBack(o.stock, s_kept.before.stock, s_kept.after.stock);
    PutBack(o.timeLimit, s_kept.before.timeLimit, s_kept.after.timeLimit);
    PutBack(o.suddenDeath, s_kept.before.suddenDeath, s_kept.after.suddenDeath);
    PutBack(o.gems, s_kept.before.gems, s_kept.after.gems);
    PutBack(o.itemFrequency, s_kept.before.itemFrequency, s_kept.after.itemFrequency);
    PutBack(o.itemsOn, s_kept.before.itemsOn, s_kept.after.itemsOn);
    PutBack(o.itemEnableMask, s_kept.before.itemEnableMask, s_kept.after.itemEnableMask);
    if (BattleSettings::GetHazardOption() == s_kept.hazardsAfter) BattleSettings::SetHazardOption(s_kept.hazardsBefore);
}

void BattleRouletteEffects::ApplySetup(int32 rule) {
    RestoreSetup();
    if (!BattleRouletteRules::IsRule(rule)) return;
    BattleSettings::Options& o = BattleSettings::GetOptions();
    s_kept.before = o;
    s_kept.hazardsBefore = BattleSettings::GetHazardOption();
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
    s_kept.after = o;
    s_kept.hazardsAfter = BattleSettings::GetHazardOption();
    s_kept.valid = true;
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
