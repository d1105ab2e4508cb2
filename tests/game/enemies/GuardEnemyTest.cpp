// The sword guard: its variants from the factory and the "type" key, the decision state's
// choices by distance, abilities, cooldowns and the hop readiness, the dodge against a wall that
// turns into a hop over the hero, the entrance leaps by "enter" text (and the wait without a
// player in control), the hall-of-laurels absence, the hit answers by state and variant, the
// jump attacks (the hop after a wall bump, the plunge from above, the spin dash), and the death
// that throws the sword and hands a wave spawner's slot back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "combat/AttackData.h"
#include "anim/tbAnimComponent.h"
#include "effects/AnimTrailComponent.h"
#include "effects/DebrisEffect.h"
#include "enemies/EnemyClasses.h"
#include "enemies/GuardEnemy.h"
#include "framework/MuseumStage.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "minigames/BattleBar.h"
#include "minigames/BattleBarSpawnDef.h"
#include "minigames/BattleBarSpawner.h"
#include "minigames/BattleBarWaveDef.h"
#include "minigames/BattleSpawnerEntry.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "versus/BattleSettings.h"

namespace GuardEnemyTests {

namespace {

using G = GuardEnemy;

class GuardEnemyTest : public ::testing::Test {
protected:
    G* Guard(const EnemyTestKit::Properties& keys, int32 variant = 0, f32 x = 0.0f, f32 facing = 1.0f, f32 y = 0.0f) {
        G* guard = m_kit.Spawn<G>(keys, tbVector3(x, y, 0.0f), tbVector3(facing, 1, 1), variant);
        m_watch.emplace_back(new tbActorWatch(guard));
        return guard;
    }
    /// Puts the guard in `state` (its entry and one update run).
    void Enter(G* guard, int32 state) {
        guard->GetStateComponent().SetState(state, true);
        m_kit.Frames(1);
    }
    EnemyTestKit m_kit;
    std::vector<std::unique_ptr<tbActorWatch>> m_watch;
};

TEST_F(GuardEnemyTest, VariantsFromTheFactoryAndTheTypeKey) {
    const struct {
        int32 variant;
        EnemyTestKit::Properties keys;
        int32 expected;
        f32 health;
        uint32 abilities;
        f32 spinCooldown;
        int32 palette;
    } cases[] = {
        {0, {}, 0, 2.0f, G::kGuardAbility_Hop, 0.0f, 204},
        {1, {}, 1, 3.0f, G::kGuardAbility_HighJump, 0.0f, 208},
        {2, {}, 2, 5.0f, 0x7, 3.0f, 209},
        {1, {{"type", "gold"}}, 2, 5.0f, 0x7, 3.0f, 209},
        {2, {{"type", "normal"}}, 0, 2.0f, G::kGuardAbility_Hop, 0.0f, 204},
        {0, {{"type", "purple"}}, 0, 2.0f, G::kGuardAbility_Hop, 0.0f, 204},
        {2, {{"lowhealth", ""}}, 2, 1.0f, 0x7, 3.0f, 209},
    };
    for (const auto& c : cases) {
        G* guard = Guard(c.keys, c.variant);
        EXPECT_EQ(guard->GetVariant(), c.expected) << c.variant;
        EXPECT_FLOAT_EQ(guard->GetCombat().GetHealth(), c.health) << c.variant;
        EXPECT_EQ(guard->GetAbilities(), c.abilities) << c.variant;
        EXPECT_FLOAT_EQ(guard->GetSpinDashCooldown(), c.spinCooldown) << c.variant;
        EXPECT_EQ(guard->GetPaletteIndex(), c.palette) << c.variant;
        EXPECT_EQ(guard->GetEnemyFlags(), 0x103u);
    }
    EXPECT_EQ(Guard({{"player", ""}})->GetCombat().GetDefenseMask(), 1u);
    // The battle village's guard exists only while the match has its hazards on.
    const int32 hazards = g_battleHazards;
    g_battleHazards = 0;
    EXPECT_TRUE(Guard({{"type", "battleVillage"}})->IsDestroyPending());
    g_battleHazards = 1;
    G* village = Guard({{"type", "battleVillage"}});
    EXPECT_FALSE(village->IsDestroyPending());
    EXPECT_EQ(village->GetEnemyFlags(), 0x183u);
    EXPECT_FLOAT_EQ(village->GetSpinDashCooldown(), 10.0f);
    g_battleHazards = hazards;
}

/// The first state the decision state picks with the hero `heroX` away, and the seconds spent
/// deciding (a short fall onto the floor first does not count).
struct Decision {
    int32 state;
    f32 seconds;
};

Decision Decide(int32 variant, f32 heroX, f32 dodgeCooldown, f32 spinCooldown) {
    EnemyTestKit kit;
    kit.AddHero(tbVector3(heroX, 0.0f, 0.0f));
    G* guard = kit.Spawn<G>({}, tbVector3(), tbVector3(1, 1, 1), variant);
    tbActorWatch watch(guard);
    guard->SetDodgeCooldown(dodgeCooldown);
    guard->SetSpinDashCooldown(spinCooldown);
    int32 frames = 0;
    for (int32 i = 0; i < 6 * 60; ++i) {
        kit.Frames(1);
        const int32 state = guard->GetState();
        if (state == G::kGuardState_Fall) {
            frames = 0;
            continue;
        }
        if (state != G::kGuardState_Ready) return {state, frames * EnemyTestKit::kFrame};
        ++frames;
    }
    return {G::kGuardState_Ready, frames * EnemyTestKit::kFrame};
}

TEST(GuardEnemyDecisionTest, ChoosesByDistanceAbilitiesAndCooldowns) {
    constexpr f32 kLong = 100.0f;
    const struct {
        const char* what;
        int32 variant;
        f32 heroX, dodge, spin;
        int32 state;
        f32 earliest, latest;
    } cases[] = {
        {"dodges a near hero", 0, 3.0f, 0.0f, kLong, G::kGuardState_Dodge, 0.0f, 0.05f},
        {"hops once ready", 0, 9.6f, kLong, kLong, G::kGuardState_Hop, 0.68f, 0.72f},
        {"spins up at once", 2, 10.0f, kLong, -1.0f, G::kGuardState_SpinWindup, 0.0f, 0.05f},
        {"the gold guard hops before it high-jumps", 2, 10.0f, kLong, kLong, G::kGuardState_Hop, 0.68f, 0.72f},
        {"the red guard high-jumps", 1, 10.0f, kLong, kLong, G::kGuardState_HighJump, 0.78f, 0.82f},
        {"backs away inside 8.8", 1, 6.0f, kLong, kLong, G::kGuardState_Retreat, 0.48f, 0.52f},
        {"walks up from afar", 0, 18.0f, kLong, kLong, G::kGuardState_Advance, 0.48f, 0.52f},
        {"a normal guard never jumps from 14", 0, 14.0f, kLong, kLong, -1, 1.98f, 4.02f},
    };
    for (const auto& c : cases) {
        const Decision d = Decide(c.variant, c.heroX, c.dodge, c.spin);
        if (c.state >= 0) {
            EXPECT_EQ(d.state, c.state) << c.what;
        } else {
            EXPECT_TRUE(d.state == G::kGuardState_StepForward || d.state == G::kGuardState_StepBack)
                << c.what << " " << d.state;
        }
        EXPECT_GE(d.seconds, c.earliest) << c.what;
        EXPECT_LE(d.seconds, c.latest) << c.what;
    }
}

TEST_F(GuardEnemyTest, AfterAnAdvanceItHopsAtOnce) {
    // Within hop range but not so near that the walk decides at once.
    m_kit.AddHero(tbVector3(9.6f, 0.0f, 0.0f));
    G* guard = Guard({});
    guard->SetDodgeCooldown(100.0f);
    m_kit.Frames(20);
    Enter(guard, G::kGuardState_Advance);
    ASSERT_EQ(guard->GetState(), G::kGuardState_Advance);
    Enter(guard, G::kGuardState_Ready);
    // One decision update later it is in the air.
    EXPECT_EQ(guard->GetState(), G::kGuardState_Hop);
}

TEST_F(GuardEnemyTest, DodgesAgainstAWallHighThenHopsOverTheHero) {
    m_kit.AddSolid(-7.0f, -5.0f, 0.0f, 10.0f);
    m_kit.AddHero(tbVector3(-1.6f, 0.0f, 0.0f));
    G* guard = Guard({}, 0, -4.1f);
    struct Entry {
        uint8 wallState;
        bool facingLeft;
        f32 rise;
    };
    std::vector<Entry> entries;
    for (int32 i = 0; i < 4 * 60 && entries.size() < 3; ++i) {
        m_kit.Frames(1);
        const int32 state = guard->GetState();
        // Entered in this frame's update (a forced dodge again re-enters it).
        const bool fresh = state == G::kGuardState_Dodge && guard->GetStateComponent().GetUpdateCount() == 0;
        if (fresh) entries.push_back({guard->GetDodgeWallState(), guard->IsFacingLeft(), guard->GetVelocity().y});
    }
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].wallState, 0);
    EXPECT_FALSE(entries[0].facingLeft) << "faces the hero and hops back";
    EXPECT_NEAR(entries[0].rise, 22.0f, 2.0f);
    EXPECT_EQ(entries[1].wallState, 2) << "landed against the wall";
    EXPECT_NEAR(entries[1].rise, 36.0f, 2.0f) << "the next dodge is high";
    EXPECT_EQ(entries[2].wallState, 0);
    EXPECT_TRUE(entries[2].facingLeft) << "twice against the wall: it turns and hops over the hero";
}

TEST_F(GuardEnemyTest, TheDodgeCooldownHoldsAfterItsAttackLands) {
    G* guard = Guard({});
    guard->OnAttackLanded(nullptr, 0);
    EXPECT_FLOAT_EQ(guard->GetDodgeCooldown(), 1.0f);
}

TEST(GuardEnemyEntranceTest, LeapsInFromEachSideToItsSpawnPoint) {
    const struct {
        const char* enter;
        f32 startX, startY;  ///< start minus home; NAN where the start is drawn
        f32 signX;           ///< the leap's horizontal direction, 0 where either
    } cases[] = {
        {"right", 9.6f, 9.6f, -1.0f},
        {"left", -9.6f, 9.6f, 1.0f},
        {"bottom", NAN, -9.6f, 0.0f},
        {"top", NAN, NAN, 0.0f},
    };
    for (const auto& c : cases) {
        EnemyTestKit kit;
        kit.AddHero(tbVector3(-12.0f, 0.0f, 0.0f));
        tbSpawnPoint* point = kit.Screen().MakePoint({{"enter", c.enter}});
        auto* guard = new G(kit.ScreenEnv(), point, tbVector3(), tbVector3(-1, 1, 1), 0);
        kit.AddToScreen(guard);
        tbActorWatch watch(guard);
        const tbVector3 home = guard->GetHomePosition();
        const tbVector3 start = guard->GetPosition();
        EXPECT_EQ(guard->GetCullMode(), 2) << c.enter;
        if (!std::isnan(c.startX)) {
            EXPECT_NEAR(start.x - home.x, c.startX, 1e-3f) << c.enter;
        } else {
            EXPECT_LE(std::fabs(start.x - home.x), 2.0f) << c.enter;
        }
        if (!std::isnan(c.startY)) {
            EXPECT_NEAR(start.y - home.y, c.startY, 1e-3f) << c.enter;
        } else {
            EXPECT_GT(start.y - home.y, 9.6f) << c.enter << ": above the view";
        }
        bool leapt = false;
        for (int32 i = 0; i < 5 * 60 && guard->GetState() != G::kGuardState_Ready; ++i) {
            kit.Frames(1);
            if (!leapt && guard->GetState() == G::kGuardState_EnterLeap) {
                leapt = true;
                if (c.signX != 0.0f) {
                    EXPECT_GT(guard->GetVelocity().x * c.signX, 0.0f) << c.enter;
                }
            }
        }
        EXPECT_TRUE(leapt) << c.enter;
        ASSERT_EQ(guard->GetState(), G::kGuardState_Ready) << c.enter;
        EXPECT_NEAR(guard->GetPosition().x, home.x, 1.6f) << c.enter;
        EXPECT_NEAR(guard->GetPosition().y, home.y, 0.5f) << c.enter << ": it stands where it was placed";
        EXPECT_TRUE(guard->IsFacingLeft()) << c.enter << ": it takes the placed facing";
        EXPECT_EQ(point->GetPersistMode(), G::kPersist_Entered) << c.enter;
    }
}

TEST_F(GuardEnemyTest, EnterOnceStandsAtItsPointTheSecondTime) {
    tbSpawnPoint* point = m_kit.Screen().MakePoint({{"enter", "right"}, {"enterOnce", ""}});
    point->SetPersistMode(G::kPersist_Entered);
    auto* guard = new G(m_kit.ScreenEnv(), point, tbVector3(), tbVector3(1, 1, 1), 0);
    m_kit.AddToScreen(guard);
    tbActorWatch watch(guard);
    m_kit.Frames(2);
    EXPECT_NE(guard->GetState(), G::kGuardState_EnterWait);
    EXPECT_NEAR(guard->GetPosition().x, 0.0f, 0.1f);
    // An "enter" text that names no side keeps it in place, culled like an entering one.
    G* odd = Guard({{"enter", "sideways"}}, 0, 5.0f);
    EXPECT_EQ(odd->GetCullMode(), 2);
    m_kit.Frames(1);
    EXPECT_NE(odd->GetState(), G::kGuardState_EnterWait);
}

TEST_F(GuardEnemyTest, WithoutAPlayerInControlTheEntranceWaits) {
    // No player at all counts as a player without control.
    G* guard = Guard({{"enter", "left"}, {"enterXRange", "2"}});
    EXPECT_FLOAT_EQ(guard->GetEnterRange(), 3.2f);
    m_kit.Frames(60);
    EXPECT_EQ(guard->GetState(), G::kGuardState_EnterWait);
    // Museum phases 1 and 5 let it in regardless, once a target stands near its point.
    const int32 phase = g_sessionManager.GetMuseumStage();
    g_sessionManager.SetMuseumStage(5);
    m_kit.Frames(10);
    EXPECT_EQ(guard->GetState(), G::kGuardState_EnterWait) << "the hero is not near its point";
    m_kit.AddHero(tbVector3(2.0f, 0.0f, 0.0f));
    m_kit.Frames(3);
    EXPECT_NE(guard->GetState(), G::kGuardState_EnterWait);
    g_sessionManager.SetMuseumStage(phase);
}

TEST_F(GuardEnemyTest, TheSpeakingGuardTakesControlUntilItsDialogueEnds) {
    TestHero* hero = m_kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
    const int32 phase = g_sessionManager.GetMuseumStage();
    g_sessionManager.SetMuseumStage(1);
    G* guard = Guard({{"enter", "right"}, {"dialogue", "GuardHalt"}});
    bool lockedInAir = false;
    for (int32 i = 0; i < 4 * 60 && guard->GetState() != G::kGuardState_Ready; ++i) {
        m_kit.Frames(1);
        if (guard->GetState() == G::kGuardState_EnterLeap) lockedInAir = lockedInAir || !hero->IsInputEnabled();
    }
    g_sessionManager.SetMuseumStage(phase);
    EXPECT_TRUE(lockedInAir);
    ASSERT_EQ(guard->GetState(), G::kGuardState_Ready);
    // The sample dialogue is not loaded here, so the dialogue is over at once: control comes back.
    m_kit.Frames(2);
    EXPECT_TRUE(hero->IsInputEnabled());
}

TEST_F(GuardEnemyTest, TheHallKeepsAwayGuardsBySlotValueAndPhase) {
    const SaveData saved = SaveManager::GetSaveSlot();
    const int32 phase = g_sessionManager.GetMuseumStage();
    const struct {
        uint32 hero;
        uint64 progress;
        uint32 persist;
        const char* appearOn;
        int32 phase;
        bool absent;
    } cases[] = {
        {0, 0x1F, 0, nullptr, 0, true},  // the slot's run is complete
        {0, 0x0F, 0, nullptr, 0, false},
        {1, 0x1F, 0, nullptr, 0, false},  // the alchemist needs every bit
        {1, ~0ull, 0, nullptr, 0, true},
        {0, 0, G::kPersist_Defeated, nullptr, 0, true},  // defeated here before
        {0, 0, G::kPersist_Entered, nullptr, 0, false},
        {0, 0, 0, "museumClear", 2, true},
        {0, 0, 0, "museumClear", 3, false},
        {0, 0, 0, "museumHauntedNoBigGhost", 2, false},
        {0, 0, 0, "museumHauntedNoBigGhost", 3, true},
    };
    EnemyClasses::Register();
    for (const auto& c : cases) {
        SaveData& slot = SaveManager::GetSaveSlot();
        slot.uPlayerType = c.hero;
        slot.uProgressFlags = c.progress;
        g_sessionManager.SetMuseumStage(c.phase);
        EnemyTestKit::Properties keys = {{"name", "hallGuard"}};
        if (c.appearOn) keys.push_back({"appearOn", c.appearOn});
        tbSpawnPoint* point = m_kit.Screen().MakePoint(keys);
        point->SetPersistMode(c.persist);
        EXPECT_EQ(G::IsAbsentFromHall(point), c.absent) << c.hero << " " << c.persist << " " << c.phase;
        EXPECT_EQ(MuseumStage::GuardAppears(point), !c.absent) << "the haunted rooms count by the same test";
    }
    SaveManager::GetSaveSlot() = saved;
    g_sessionManager.SetMuseumStage(phase);
}

TEST_F(GuardEnemyTest, HitAnswersByStateAndVariant) {
    const int32 hazards = g_battleHazards;
    g_battleHazards = 1;
    const struct {
        EnemyTestKit::Properties keys;
        int32 variant, state, type;
        uint32 answer;  ///< kBase for the base's own answer
    } cases[] = {
        {{{"type", "battleVillage"}}, 0, G::kGuardState_HazardReady, 11, 0},
        {{{"type", "battleVillage"}}, 0, G::kGuardState_HazardReady, 1, 10},
        {{{"type", "battleVillage"}}, 0, G::kGuardState_SpinDash, 1, 10},
        {{}, 2, G::kGuardState_SpinWindup, 1, 2},
        {{}, 2, G::kGuardState_SpinDash, 1, 2},
        {{}, 0, G::kGuardState_Dodge, 1, 0},
    };
    const AttackData blow = EnemyTestKit::Blow(1, tbVector3(-3.0f, 1.0f, 0.0f));
    for (const auto& c : cases) {
        G* guard = Guard(c.keys, c.variant);
        guard->GetStateComponent().ForceState(c.state);
        EXPECT_EQ(guard->GetHitFlags(EnemyTestKit::Blow(c.type, tbVector3(-3.0f, 1.0f, 0.0f))), c.answer)
            << c.state << " " << c.type;
    }
    G* plain = Guard({});
    plain->GetStateComponent().ForceState(G::kGuardState_Ready);
    const uint32 base = plain->GetHitFlags(blow);
    EXPECT_NE(base, 0u);
    EXPECT_NE(base, 2u);
    g_battleHazards = hazards;

    // An arrow-like blow deals exactly 1.0, whatever it was built with; other blows keep theirs.
    AttackData arrow = EnemyTestKit::Blow(2, tbVector3(), 1.0f, 3.0f, 0x40000);
    plain->PrepareHit(arrow);
    EXPECT_FLOAT_EQ(arrow.GetDamage(), 1.0f);
    AttackData sword = EnemyTestKit::Blow(2, tbVector3(), 1.0f, 3.0f);
    plain->PrepareHit(sword);
    EXPECT_FLOAT_EQ(sword.GetDamage(), 3.0f);
}

TEST_F(GuardEnemyTest, AHitKnocksItAwayFromTheBlowIntoItsHurtState) {
    const struct {
        f32 originX, knockX;
        uint64 flags;
        f32 vx;
    } cases[] = {
        {-3.0f, -1.0f, 0x2, 14.0f}, {3.0f, 1.0f, 0x2, -14.0f}, {3.0f, 1.0f, 0, 14.0f}, {-3.0f, -1.0f, 0, -14.0f}};
    for (const auto& c : cases) {
        G* guard = Guard({}, 1, 0.0f);
        m_kit.Frames(2);
        guard->OnDamaged(EnemyTestKit::Blow(1, tbVector3(c.originX, 1.0f, 0.0f), c.knockX, 1.0f, c.flags));
        EXPECT_FLOAT_EQ(guard->GetVelocity().x, c.vx) << c.originX << " " << c.flags;
        EXPECT_FLOAT_EQ(guard->GetVelocity().y, 28.0f);
        EXPECT_EQ(guard->IsFacingLeft(), c.originX < 0.0f) << "it faces the blow";
        m_kit.Frames(1);
        EXPECT_EQ(guard->GetState(), G::kGuardState_Hurt);
        guard->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
}

TEST_F(GuardEnemyTest, AHopAfterAWallBumpRisesFaster) {
    const struct {
        uint8 bump;
        f32 rise;
    } cases[] = {{0, 20.8f}, {2, 32.0f}};
    for (const auto& c : cases) {
        G* guard = Guard({});
        m_kit.Frames(2);
        guard->SetWallBump(c.bump);
        Enter(guard, G::kGuardState_Hop);
        EXPECT_NEAR(guard->GetVelocity().y, c.rise, 1.5f) << int32(c.bump);
        EXPECT_EQ(guard->GetWallBump(), 0);
        EXPECT_TRUE(guard->IsAirAttackArmed());
        guard->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
}

TEST_F(GuardEnemyTest, TheRedGuardPlungesOnAHeroBelowAndDodgesAfter) {
    m_kit.AddHero(tbVector3(0.5f, 0.0f, 0.0f));
    G* guard = Guard({}, 1, 0.0f, 1.0f, 8.0f);
    guard->GetStateComponent().SetState(G::kGuardState_HighJump, true);
    std::vector<std::pair<int32, int32>> trace;  // (state, frame entered)
    f32 riseStart = 0.0f, riseEnd = 0.0f, plungeSpeed = 0.0f;
    for (int32 i = 0; i < 3 * 60; ++i) {
        m_kit.Frames(1);
        const int32 state = guard->GetState();
        if (trace.empty() || trace.back().first != state) {
            trace.emplace_back(state, i);
            if (state == G::kGuardState_PlungeRise) riseStart = guard->GetPosition().y;
            if (state == G::kGuardState_Plunge) {
                riseEnd = guard->GetPosition().y;
                plungeSpeed = guard->GetVelocity().y;
            }
        }
        if (state == G::kGuardState_Dodge) break;
    }
    std::vector<int32> states;
    for (const auto& t : trace) states.push_back(t.first);
    const std::vector<int32> expected = {G::kGuardState_PlungeRise, G::kGuardState_Plunge, G::kGuardState_Dodge};
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(std::vector<int32>(states.end() - 3, states.end()), expected);
    const size_t n = trace.size();
    EXPECT_NEAR(trace[n - 2].second - trace[n - 3].second, 30, 2) << "the rise lasts 0.5 s";
    EXPECT_NEAR(riseEnd - riseStart, 1.6f, 0.15f);
    EXPECT_LT(plungeSpeed, -30.0f);
    EXPECT_FALSE(guard->IsAirAttackArmed());
}

TEST_F(GuardEnemyTest, TheSpinDashDeflectsHitsAndWaitsFiveSecondsAfter) {
    m_kit.AddHero(tbVector3(12.0f, 0.0f, 0.0f));
    G* guard = Guard({}, 2);
    guard->SetDodgeCooldown(100.0f);
    m_kit.Frames(2);
    Enter(guard, G::kGuardState_SpinWindup);
    const AttackData blow = EnemyTestKit::Blow(1, tbVector3(-2.0f, 1.0f, 0.0f));
    int32 windup = 1, dash = 0;
    while (guard->GetState() == G::kGuardState_SpinWindup && windup < 120) {
        EXPECT_EQ(guard->GetHitFlags(blow), 2u);
        m_kit.Frames(1);
        ++windup;
    }
    while (guard->GetState() == G::kGuardState_SpinDash && dash < 120) {
        EXPECT_EQ(guard->GetHitFlags(blow), 2u);
        EXPECT_TRUE(guard->IsTrailOn() || guard->GetStateComponent().GetTimeInState() > 0.4f);
        m_kit.Frames(1);
        ++dash;
    }
    EXPECT_NEAR(windup, 42, 2) << "the wind-up lasts 0.7 s";
    EXPECT_NEAR(dash, 42, 2) << "the dash lasts 0.7 s";
    EXPECT_EQ(guard->GetState(), G::kGuardState_Fall);
    EXPECT_NEAR(guard->GetSpinDashCooldown(), 5.0f, 0.05f);
    EXPECT_FLOAT_EQ(guard->GetSpinAngle(), 0.0f);
    EXPECT_FALSE(guard->IsTrailOn());
    EXPECT_GT(guard->GetPosition().x, 2.0f) << "it dashed ahead";
}

TEST_F(GuardEnemyTest, TheSpinDashLeavesTwoBlinkingCopiesThatFadeBeforeItEnds) {
    m_kit.AddHero(tbVector3(12.0f, 0.0f, 0.0f));
    G* plain = Guard({}, 0, -6.0f);
    G* guard = Guard({}, 2);
    guard->SetDodgeCooldown(100.0f);
    m_kit.Frames(2);
    EXPECT_EQ(plain->GetTrail(), nullptr) << "only spin-dash guards have a trail";
    AnimTrailComponent* trail = guard->GetTrail();
    ASSERT_NE(trail, nullptr);
    EXPECT_FALSE(trail->IsEnabled());
    Enter(guard, G::kGuardState_SpinDash);
    int32 shown[AnimTrailComponent::kCopies] = {}, frames = 0;
    f32 offAt = -1.0f;
    while (guard->GetState() == G::kGuardState_SpinDash && frames < 120) {
        m_kit.Frames(1);
        ++frames;
        for (int32 i = 0; i < AnimTrailComponent::kCopies; ++i) shown[i] += trail->GetCopy(i)->IsVisible() ? 1 : 0;
        if (offAt < 0.0f && !trail->IsEnabled()) offAt = f32(frames) / 60.0f;
    }
    EXPECT_GT(shown[0], 5);
    EXPECT_LT(shown[0], frames) << "the copies blink";
    EXPECT_GT(shown[1], 5);
    EXPECT_EQ(shown[2], 0) << "two copies";
    EXPECT_NEAR(offAt, 0.4f + 0.1333f, 0.04f) << "timed out after the dash's drive";
    EXPECT_TRUE(trail->GetCopy(0)->IsPlaying("jumpAttackRise") || trail->GetCopy(0)->IsPlaying("jumpAttackSwing"));
}

TEST(GuardEnemyFallTest, FallingBelowTheCameraBoundsKillsIt) {
    EnemyTestKit pit(false);
    auto* guard = pit.Spawn<G>({}, tbVector3(0.0f, 5.0f, 0.0f), tbVector3(1, 1, 1), 0);
    tbActorWatch watch(guard);
    bool died = false;
    for (int32 i = 0; i < 3 * 60 && !watch.IsDeleted(); ++i) {
        pit.Frames(1);
        died = died || (!watch.IsDeleted() && guard->GetState() == G::kState_Death);
        // The fall state holds the speed at 34 before each step adds its gravity.
        if (!watch.IsDeleted() && guard->GetState() == G::kGuardState_Fall) {
            EXPECT_GE(guard->GetVelocity().y, -34.0f - 96.0f / 60.0f - 1e-3f) << "never falls faster than 34";
        }
    }
    EXPECT_TRUE(died);
}

std::vector<DebrisEffect*> Swords(gkEnv& env) {
    tbActor* actors[64];
    std::vector<DebrisEffect*> out;
    const uint32 n = env.FindActorsByType(64, actors, 0);
    for (uint32 i = 0; i < n; ++i) {
        auto* debris = dynamic_cast<DebrisEffect*>(actors[i]);
        if (debris && debris->GetAnimIndex() == 36) out.push_back(debris);
    }
    return out;
}

TEST_F(GuardEnemyTest, DeathThrowsTheSwordAndHandsTheWaveSlotBack) {
    BattleBarSpawnDef record;
    record.entityType = 201;
    auto* spawner = new BattleBarSpawner(m_kit.ScreenEnv(), tbVector3(), &record);
    m_kit.AddToScreen(spawner);
    tbActorWatch spawnerWatch(spawner);
    m_kit.Frames(2);
    auto* guard = dynamic_cast<G*>(spawner->GetEntity());
    ASSERT_NE(guard, nullptr) << "the spawner made and adopted a guard";
    EXPECT_EQ(guard->GetWaveOwner(), spawner);
    tbActorWatch watch(guard);
    m_kit.Frames(2);
    guard->OnKilled(EnemyTestKit::Blow(1, tbVector3(-3.0f, 1.0f, 0.0f), 1.0f, 10.0f));
    EXPECT_GT(guard->GetVelocity().y, 32.0f) << "knocked up harder than by a hit";
    m_kit.Frames(1);
    EXPECT_EQ(guard->GetState(), G::kState_Death);
    EXPECT_EQ(spawner->GetEntity(), guard) << "the slot is held while the guard falls";
    const std::vector<DebrisEffect*> swords = Swords(m_kit.Env());
    ASSERT_EQ(swords.size(), 1u);
    EXPECT_GT(swords[0]->m_velocity.y, 30.0f);
    int32 frames = 0;
    while (!watch.IsDeleted() && frames < 4 * 60) {
        m_kit.Frames(1);
        ++frames;
    }
    EXPECT_TRUE(watch.IsDeleted());
    EXPECT_LE(frames, 2.5f * 60 + 2) << "gone within 2.5 s, sooner once off screen";
    m_kit.Frames(3);
    EXPECT_TRUE(spawnerWatch.IsDeleted()) << "the slot was handed back and the spawner ended";
}

namespace {
void GuardEnemyTestCountCall(void* calls) { ++*static_cast<int32*>(calls); }
}  // namespace

// Threshold 0: the next wave waits until every guard of the battle so far has fallen, and the
// battle calls back once the last guard's spawner has gone.
TEST_F(GuardEnemyTest, AWaveOfThresholdZeroWaitsForEveryGuard) {
    BattleBarSpawnDef left, right;
    left.entityType = right.entityType = 201;
    left.position = tbVector3(-3.0f, 0.0f, 0.0f);
    right.position = tbVector3(3.0f, 0.0f, 0.0f);
    right.scale = tbVector3(-1.0f, 1.0f, 1.0f);
    left.countsAsEnemy = right.countsAsEnemy = 1;
    const BattleBarSpawnDef* firstSpawns[] = {&left, &right, nullptr};
    const BattleBarSpawnDef* secondSpawns[] = {&right, nullptr};
    BattleBarWaveDef first, second;
    first.spawns = firstSpawns;
    second.spawns = secondSpawns;
    const BattleBarWaveDef* waves[] = {&first, &second, nullptr};
    int32 calls = 0;
    auto* bar = new BattleBar(m_kit.ScreenEnv(), tbVector3());
    bar->SetCompletionCallback(&GuardEnemyTestCountCall, &calls);
    bar->SetWaves(waves, false);
    m_kit.AddToScreen(bar);
    tbActorWatch barWatch(bar);
    const auto guards = [&] {
        std::vector<G*> out;
        for (tbListNode* w = bar->GetChildren().GetHead(); w; w = w->GetNext()) {
            for (tbListNode* n = w->Get<tbActor>()->GetChildren().GetHead(); n; n = n->GetNext()) {
                auto* spawner = dynamic_cast<BattleBarSpawner*>(n->Get<tbActor>());
                if (auto* guard = spawner ? dynamic_cast<G*>(spawner->GetEntity()) : nullptr) out.push_back(guard);
            }
        }
        return out;
    };
    const auto fell = [&](G* guard) {
        tbActorWatch watch(guard);
        guard->OnKilled(EnemyTestKit::Blow(1, tbVector3(0.0f, 1.0f, 0.0f), 1.0f, 10.0f));
        for (int32 frame = 0; frame < 3 * 60 && !watch.IsDeleted(); ++frame) m_kit.Frames(1);
        m_kit.Frames(4);
        return watch.IsDeleted();
    };
    m_kit.Frames(5);
    std::vector<G*> first2 = guards();
    ASSERT_EQ(first2.size(), 2u);
    EXPECT_TRUE(first2[1]->IsFacingLeft()) << "the scale faces it";
    ASSERT_TRUE(fell(first2[0]));
    EXPECT_EQ(bar->GetWaveIndex(), 0) << "one guard still stands";
    ASSERT_TRUE(fell(first2[1]));
    m_kit.Frames(3);
    EXPECT_EQ(bar->GetWaveIndex(), 1);
    std::vector<G*> last = guards();
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(fell(last[0]));
    m_kit.Frames(4);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(barWatch.IsDeleted());
}

TEST_F(GuardEnemyTest, AWaveSpawnerSendsItIntoItsHighJumpByTheEntryMode) {
    const int32 hazards = g_battleHazards;
    g_battleHazards = 1;
    for (const int32 mode : {0, 1, 2}) {
        BattleBarSpawnDef record;
        record.entityType = 202;
        record.entryMode = mode;
        auto* spawner = new BattleBarSpawner(m_kit.ScreenEnv(), tbVector3(), &record);
        m_kit.AddToScreen(spawner);
        m_kit.Frames(2);
        auto* guard = dynamic_cast<G*>(spawner->GetEntity());
        ASSERT_NE(guard, nullptr);
        const int32 state = mode == 1 ? G::kGuardState_HighJump : G::kGuardState_Ready;
        EXPECT_EQ(guard->GetStateComponent().GetPreviousState() == state || guard->GetState() == state, true)
            << mode << " " << guard->GetState();
        spawner->DestroyAll();
        m_kit.Frames(1);
    }
    // A battle-village guard keeps its own start whatever the entry.
    BattleSpawnerEntry::s_entryMode = 1;
    G* guard = Guard({{"type", "battleVillage"}}, 1);
    m_kit.Frames(2);
    BattleBarSpawner spawner(m_kit.ScreenEnv(), tbVector3(), nullptr);
    guard->SetWaveOwner(&spawner);
    m_kit.Frames(1);
    EXPECT_EQ(guard->GetStateComponent().GetPreviousState() == G::kGuardState_HazardReady ||
                  guard->GetState() == G::kGuardState_HazardReady,
              true)
        << guard->GetState();
    guard->SetWaveOwner(nullptr);
    guard->SetFlag(tbActor::kFlag_DestroyPending);
    m_kit.Frames(1);
    BattleSpawnerEntry::s_entryMode = 0;
    g_battleHazards = hazards;
}

}  // namespace

}  // namespace GuardEnemyTests
