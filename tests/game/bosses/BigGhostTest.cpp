// The big ghost: its tables (swing, arming, quadrants, legs, steering, hit answers), the attack
// cycle, the split with its decoys, the summoning, the dashes, and the encounter from the
// dormant ghost through the first visit to the defeat and the saved room.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "bosses/BigGhost.h"
#include "enemies/DevedidBit.h"
#include "enemies/GhostEncroacher.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "player/PlayerHUD.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSampleBigGhost.h"
#include "tbSampleStruckObjects.h"
#include "world/tbEnv.h"

namespace BigGhostTests {

namespace {

constexpr uint64 kGhostly = 0x8000;

bool WriteGhostBundle() {
    std::string error;
    // The reveal tosses out two ghost orbs.
    const bool ok = tbSampleBigGhost::WriteBundles(".", &error) && tbSampleStruckObjects::WriteBundles(".", &error);
    if (!ok) ADD_FAILURE() << error;
    return ok;
}

class BigGhostTest : public ::testing::Test {
protected:
    // The kit's screen works in a folder of its own: the bundles go there.
    void SetUp() override { ASSERT_TRUE(WriteGhostBundle()); }
    void TearDown() override {
        g_saveSlot.uPlayerType = 0;
        g_saveSlot.uGhostRoomsCleared = 0;
        g_saveSlot.uProgressFlags = 0;
        g_saveSlot.uDialogueFlags = 0;
    }

    /// A ghost made by the factory's path at the room's centre (its constructor lifts it 2.2).
    BigGhost* Ghost(const EnemyTestKit::Properties& keys = {}) {
        return m_kit.Spawn<BigGhost>(keys, tbVector3(0.0f, -2.2f, 0.0f));
    }
    /// A ghost whose fight has begun: hovering, hittable.
    BigGhost* Fighting() {
        BigGhost* ghost = Ghost();
        ghost->GetStateComponent().SetState(BigGhost::kState_FightStart);
        m_kit.Frames(2);
        EXPECT_EQ(ghost->GetState(), BigGhost::kState_Hover);
        return ghost;
    }
    static AttackData Blow(const tbVector3& origin, uint64 flags) {
        AttackData blow = EnemyTestKit::Blow(1, origin, 1.0f, 1.0f, flags);
        blow.SetPlayerIndex(0);
        return blow;
    }
    /// Runs until the ghost leaves `state` (at most `seconds`); the state it went to.
    int32 RunWhile(BigGhost* ghost, int32 state, f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f) && ghost->GetState() == state; ++i) m_kit.Frames(1);
        return ghost->GetState();
    }

    /// The death flash draws through the render device.
    tbGLTestContext m_gl;
    EnemyTestKit m_kit{false};
};

TEST(BigGhostTables, SwingValueByHealthAndArmingByBitsAndHero) {
    const struct {
        f32 health, swing;
    } swings[] = {{1.0f, 0.6f},  {0.6f, 0.6f},  {0.59f, 0.5f}, {0.5f, 0.5f}, {0.49f, 0.8f},
                  {0.39f, 1.0f}, {0.29f, 1.5f}, {0.19f, 2.0f}, {0.0f, 2.0f}};
    for (const auto& c : swings) EXPECT_FLOAT_EQ(BigGhost::SwingValueFor(c.health), c.swing) << c.health;

    const struct {
        uint32 hero, bits;
        bool armed, cleared;
    } arming[] = {
        {0, 0x7, false, false},  {0, 0xF, true, false},  {0, 0x1F, true, true},
        {0, 0x17, false, false}, {2, 0xF, true, false},  {3, 0x1F, true, true},
        {1, 0xFF, false, false}, {1, 0x1FF, true, true}, {1, 0x1F, false, false},
    };
    for (const auto& c : arming) {
        g_saveSlot.uPlayerType = c.hero;
        g_saveSlot.uGhostRoomsCleared = c.bits;
        EXPECT_EQ(BigGhost::IsArmed(), c.armed) << c.hero << " " << c.bits;
        EXPECT_EQ(BigGhost::IsRoomCleared(), c.cleared) << c.hero << " " << c.bits;
    }
    g_saveSlot.uPlayerType = 0;
    g_saveSlot.uGhostRoomsCleared = 0;
}

TEST_F(BigGhostTest, QuadrantPointsLieInTheirQuarterFourInside) {
    BigGhost* ghost = Ghost();
    const tbVector3 lo = ghost->GetRoom().GetMin(), hi = ghost->GetRoom().GetMax(), c = ghost->GetRoomCentre();
    ASSERT_FLOAT_EQ(hi.x - lo.x, 40.0f) << "the room at its spawn position";
    tbRandom::Seed(11);
    for (int32 q = 0; q < 4; ++q) {
        for (int32 i = 0; i < 50; ++i) {
            const tbVector3 p = ghost->GetRandomQuadrantPoint(q);
            const bool right = q == 1 || q == 3, upper = q < 2;
            EXPECT_GE(p.x, right ? c.x : lo.x + 4.0f) << q;
            EXPECT_LE(p.x, right ? hi.x - 4.0f : c.x) << q;
            EXPECT_GE(p.y, upper ? c.y : lo.y + 4.0f) << q;
            EXPECT_LE(p.y, upper ? hi.y - 4.0f : c.y) << q;
            EXPECT_EQ(p.z, 0.0f);
        }
    }
    const tbVector3 other = ghost->GetRandomQuadrantPoint(7);
    EXPECT_EQ(other.x, ghost->GetPosition().x);
    EXPECT_EQ(other.y, ghost->GetPosition().y);
}

TEST_F(BigGhostTest, LegTargetsAndCurvesPerMode) {
    BigGhost* ghost = Ghost();
    m_kit.Frames(1);
    ghost->SetPosition(tbVector3(-5.0f, 3.0f, 0.0f));
    const struct {
        int32 mode;
        bool toggle, first;
        f32 y;
        f32 targetX, targetY;
        uint32 curveX, curveY;
        f32 timeX, timeY;
    } cases[] = {
        {BigGhost::kMove_Bob, false, true, 3.0f, -5.0f, 2.6f, kTweenCurve_InOutQuad, kTweenCurve_InOutSine, 2.25f,
         1.25f},
        {BigGhost::kMove_Bob, true, true, 3.0f, -5.0f, 3.4f, kTweenCurve_InOutQuad, kTweenCurve_InOutSine, 2.25f,
         1.25f},
        {BigGhost::kMove_Drift, false, true, 3.0f, 18.4f, 6.4f, kTweenCurve_InOutQuad, kTweenCurve_InOutSine, 4.0f,
         1.5f},
        {BigGhost::kMove_Drift, true, true, 3.0f, 18.4f, 10.4f, kTweenCurve_InOutQuad, kTweenCurve_InOutSine, 4.0f,
         1.5f},
        {BigGhost::kMove_Swoop, false, true, 3.0f, 16.8f, -6.4f, kTweenCurve_InOutSine, kTweenCurve_OutCubic, 1.0f,
         0.5f},
        {BigGhost::kMove_Swoop, true, true, 3.0f, 16.8f, 6.4f, kTweenCurve_InOutSine, kTweenCurve_OutCubic, 1.0f, 0.5f},
        // Not a first leg and more than 3.2 from the centre: pulled back to it.
        {BigGhost::kMove_Swoop, true, false, 5.0f, 16.8f, 0.0f, kTweenCurve_InOutSine, kTweenCurve_InCubic, 1.0f, 0.5f},
    };
    for (const auto& c : cases) {
        ghost->SetPosition(tbVector3(-5.0f, c.y, 0.0f));
        ghost->SetMoveMode(c.mode);
        ghost->SetLegToggle(c.toggle);
        ghost->StartLegX();
        ghost->StartLegY(c.first);
        EXPECT_NEAR(ghost->GetMoveTarget().x, c.targetX, 1e-4f) << c.mode << " " << c.toggle;
        EXPECT_NEAR(ghost->GetMoveTarget().y, c.targetY, 1e-4f) << c.mode << " " << c.toggle;
        EXPECT_EQ(ghost->GetTweenX().m_curve, c.curveX) << c.mode;
        EXPECT_EQ(ghost->GetTweenY().m_curve, c.curveY) << c.mode;
        EXPECT_FLOAT_EQ(ghost->GetTweenX().m_duration, c.timeX) << c.mode;
        EXPECT_FLOAT_EQ(ghost->GetTweenY().m_duration, c.timeY) << c.mode;
    }
    // Right of the centre the far side is the left wall.
    ghost->SetPosition(tbVector3(5.0f, 3.0f, 0.0f));
    ghost->SetMoveMode(BigGhost::kMove_Drift);
    ghost->StartLegX();
    EXPECT_NEAR(ghost->GetMoveTarget().x, -18.4f, 1e-4f);
}

TEST_F(BigGhostTest, SteeringQuantisesWaitsBeforeTurningAndDropsAHeldDiagonal) {
    BigGhost* ghost = Ghost();
    const f32 dt = 1.0f / 60.0f;
    const tbVector3 diagonal(0.7071f, 0.7071f, 0.0f), left(-1.0f, 0.1f, 0.0f);
    // No direction yet: the first wish is taken at once, quantised.
    ghost->Steer(diagonal, dt, 1.0f, 1.0f);
    EXPECT_EQ(ghost->GetMoveDirection().x, 1.0f);
    EXPECT_EQ(ghost->GetMoveDirection().y, 1.0f);
    EXPECT_NEAR(ghost->GetGhostVelocity().x, 2.4f, 1e-5f);
    EXPECT_NEAR(ghost->GetGhostVelocity().y, 2.5f, 1e-5f);
    // Held diagonal: the vertical part goes after 0.8 s (48 frames, one more for rounding).
    int32 frames = 1;
    for (; frames < 60 && ghost->GetMoveDirection().y != 0.0f; ++frames) ghost->Steer(diagonal, dt, 1.0f, 1.0f);
    EXPECT_GE(frames, 48);
    EXPECT_LE(frames, 50);
    // A new wish must last more than 0.4 s.
    frames = 0;
    for (; frames < 60 && ghost->GetMoveDirection().x != -1.0f; ++frames) ghost->Steer(left, dt, 1.0f, 1.0f);
    EXPECT_GE(frames, 24) << "0.4 s, give or take the sum's rounding";
    EXPECT_LE(frames, 26);
    EXPECT_EQ(ghost->GetMoveDirection().y, 0.0f) << "0.1 is below the half";
    ghost->Steer(left, dt, 0.5f, 1.3f);
    EXPECT_NEAR(ghost->GetGhostVelocity().x, -2.4f * 0.65f, 1e-5f) << "ramp times the chase factor";
    EXPECT_TRUE(ghost->IsFacingLeft());
}

TEST_F(BigGhostTest, HitAnswersByFightFlagDecoyImmunityAndDeath) {
    BigGhost* dormant = Ghost();
    EXPECT_EQ(dormant->GetHitFlags(Blow(tbVector3(), kGhostly)), 0u) << "before the fight";
    BigGhost* ghost = Fighting();
    const tbVector3 at = ghost->GetPosition();
    EXPECT_EQ(ghost->GetHitFlags(Blow(at, 0)), 0u);
    EXPECT_EQ(ghost->GetHitFlags(Blow(at, kGhostly)), BigGhost::kAnswer_Damage);
    auto* decoy = new BigGhost(m_kit.ScreenEnv(), nullptr, at, ghost);
    m_kit.AddToScreen(decoy);
    EXPECT_EQ(decoy->GetHitFlags(Blow(at, 0)), BigGhost::kAnswer_Special);
    EXPECT_EQ(decoy->GetHitFlags(Blow(at, kGhostly)), BigGhost::kAnswer_Damage);
    EXPECT_FLOAT_EQ(decoy->GetCombat().GetHealth(), 1.0f);

    const f32 health = ghost->GetCombat().GetHealth();
    AttackData heavy = Blow(at, kGhostly);
    heavy.SetDamage(5.0f);
    ghost->GetCombat().ReceiveHit(heavy, 0);
    EXPECT_FLOAT_EQ(ghost->GetCombat().GetHealth(), health - 1.0f) << "every hit deals exactly 1";
    EXPECT_GT(ghost->GetHitImmunity(), 0.0f);
    EXPECT_EQ(ghost->GetHitFlags(Blow(at, kGhostly)), 0u) << "immune for 0.1 s";
    m_kit.Frames(7);
    EXPECT_EQ(ghost->GetHitFlags(Blow(at, kGhostly)), BigGhost::kAnswer_Damage);
}

TEST_F(BigGhostTest, TheAttackCycleRunsDriftRiseDashSummonSplit) {
    m_kit.AddHero(tbVector3(-10.0f, -10.0f, 0.0f));
    BigGhost* ghost = Fighting();
    const int32 expected[] = {BigGhost::kState_Drift,  BigGhost::kState_Rise,         BigGhost::kState_DashFadeOut,
                              BigGhost::kState_Summon, BigGhost::kState_SplitFadeOut, BigGhost::kState_Drift};
    std::vector<int32> seen;
    for (int32 i = 0; i < 6; ++i) {
        ghost->GetStateComponent().SetState(BigGhost::kState_Hover, true);
        m_kit.Frames(1);
        m_kit.RunFor(0.9f);
        EXPECT_EQ(ghost->GetState(), BigGhost::kState_Hover) << "it bobs for a second first";
        const int32 next = RunWhile(ghost, BigGhost::kState_Hover, 0.3f);
        seen.push_back(next == BigGhost::kState_Command ? BigGhost::kState_Summon : next);
        if (i < 4) {
            EXPECT_FLOAT_EQ(ghost->GetDriftTime(), 10.0f) << "the first four drifts are long";
        }
        const int32 dashes = ghost->GetDashesLeft();
        EXPECT_TRUE(dashes == 3 || dashes == 4) << dashes;
    }
    EXPECT_EQ(seen, std::vector<int32>(std::begin(expected), std::end(expected)));
}

TEST_F(BigGhostTest, RiseThenSwoopAndHoverChoosesAtOnceAfterTheSwoop) {
    m_kit.AddHero(tbVector3(-10.0f, -10.0f, 0.0f));
    BigGhost* ghost = Fighting();
    tbRandom::Seed(5);
    ghost->GetStateComponent().SetState(BigGhost::kState_Rise);
    m_kit.Frames(1);
    m_kit.RunFor(1.49f);
    EXPECT_NEAR(ghost->GetPosition().x, 0.0f, 0.05f);
    EXPECT_NEAR(ghost->GetPosition().y, 4.8f, 0.2f) << "the room's upper centre";
    EXPECT_EQ(RunWhile(ghost, BigGhost::kState_Rise, 0.2f), BigGhost::kState_Swoop);
    f32 minX = 100.0f, maxX = -100.0f, minY = 100.0f, maxY = -100.0f, shortest = 10.0f;
    for (int32 i = 0; i < 60 * 10 && ghost->GetState() == BigGhost::kState_Swoop; ++i) {
        m_kit.Frames(1);
        minX = std::fmin(minX, ghost->GetPosition().x);
        maxX = std::fmax(maxX, ghost->GetPosition().x);
        minY = std::fmin(minY, ghost->GetPosition().y);
        maxY = std::fmax(maxY, ghost->GetPosition().y);
        shortest = std::fmin(shortest, ghost->GetLegDuration());
    }
    ASSERT_EQ(ghost->GetState(), BigGhost::kState_Hover);
    EXPECT_LT(minX, -12.0f);
    EXPECT_GT(maxX, 12.0f);
    EXPECT_LE(maxY, 6.4f + 1e-3f);
    EXPECT_GE(minY, -6.4f - 1e-3f);
    EXPECT_LT(shortest, 1.5f - 0.18f * 3) << "each leg is 0.18 s shorter";
    EXPECT_NE(RunWhile(ghost, BigGhost::kState_Hover, 0.1f), BigGhost::kState_Hover) << "no bob after the swoop";
}

TEST_F(BigGhostTest, AHitOnTheRealGhostEndsTheSplitAndBurstsItsDecoys) {
    m_kit.AddHero(tbVector3(-10.0f, -10.0f, 0.0f));
    BigGhost* ghost = Fighting();
    tbRandom::Seed(9);
    ghost->GetStateComponent().SetState(BigGhost::kState_SplitFadeOut);
    m_kit.Frames(1);
    EXPECT_EQ(RunWhile(ghost, BigGhost::kState_SplitFadeOut, 1.3f), BigGhost::kState_Split);
    BigGhost* decoys[2] = {ghost->GetDecoy(0), ghost->GetDecoy(1)};
    ASSERT_TRUE(decoys[0] && decoys[1]);
    tbActorWatch watch0(decoys[0]), watch1(decoys[1]);
    // Three ghosts, three quadrants.
    const auto quadrant = [](const tbVector3& p) { return (p.x > 0.0f ? 1 : 0) + (p.y > 0.0f ? 0 : 2); };
    // A decoy's constructor lifts it 2.2 above its point, as the factory's ghost is lifted.
    const tbVector3 lift(0.0f, 2.2f, 0.0f);
    const int32 q = quadrant(ghost->GetPosition()), q0 = quadrant(decoys[0]->GetPosition() - lift),
                q1 = quadrant(decoys[1]->GetPosition() - lift);
    EXPECT_TRUE(q != q0 && q != q1 && q0 != q1);
    EXPECT_EQ(RunWhile(ghost, BigGhost::kState_Split, 1.2f), BigGhost::kState_Decoys);
    EXPECT_EQ(decoys[0]->GetState(), BigGhost::kState_Chase);
    // An ordinary blow pushes a decoy away.
    decoys[0]->GetCombat().ReceiveHit(Blow(decoys[0]->GetPosition() + tbVector3(1.0f, 0.0f, 0.0f), 0), 0);
    m_kit.Frames(1);
    EXPECT_EQ(decoys[0]->GetState(), BigGhost::kState_Knocked);
    ghost->GetCombat().ReceiveHit(Blow(ghost->GetPosition(), kGhostly), 0);
    m_kit.Frames(2);
    EXPECT_EQ(ghost->GetState(), BigGhost::kState_Hover);
    EXPECT_EQ(ghost->GetDecoy(0), nullptr);
    EXPECT_EQ(decoys[0]->GetState(), BigGhost::kState_Dispelled);
    EXPECT_EQ(decoys[1]->GetState(), BigGhost::kState_Dispelled);
    m_kit.RunFor(0.9f);
    EXPECT_TRUE(watch0.IsLeaving() || watch0.IsDeleted());
    EXPECT_TRUE(watch1.IsLeaving() || watch1.IsDeleted());
}

TEST_F(BigGhostTest, DecoysKilledFirstEndTheSplitAndTheOwnersDeathBurstsThem) {
    m_kit.AddHero(tbVector3(-10.0f, -10.0f, 0.0f));
    BigGhost* ghost = Fighting();
    ghost->GetStateComponent().SetState(BigGhost::kState_Split);
    m_kit.Frames(1);
    RunWhile(ghost, BigGhost::kState_Split, 1.2f);
    ASSERT_EQ(ghost->GetState(), BigGhost::kState_Decoys);
    for (int32 i = 0; i < 2; ++i) {
        BigGhost* decoy = ghost->GetDecoy(i);
        ASSERT_NE(decoy, nullptr);
        decoy->GetCombat().ReceiveHit(Blow(decoy->GetPosition(), kGhostly), 0);
    }
    m_kit.Frames(2);
    EXPECT_EQ(ghost->GetState(), BigGhost::kState_Hover) << "no decoy left";

    ghost->GetStateComponent().SetState(BigGhost::kState_Split);
    m_kit.Frames(1);
    RunWhile(ghost, BigGhost::kState_Split, 1.2f);
    BigGhost* decoy = ghost->GetDecoy(0);
    ASSERT_NE(decoy, nullptr);
    tbActorWatch watch(decoy);
    ghost->GetCombat().SetHealth(1.0f);
    m_kit.Frames(1);
    ghost->GetCombat().ReceiveHit(Blow(ghost->GetPosition(), kGhostly), 0);
    m_kit.Frames(2);
    EXPECT_EQ(ghost->GetState(), BigGhost::kState_Dying);
    EXPECT_TRUE(ghost->IsDying());
    EXPECT_TRUE(watch.IsLeaving() || watch.IsDeleted() || decoy->GetState() == BigGhost::kState_Dispelled);
}

TEST_F(BigGhostTest, SummonedGhostsFollowItAndAreDismissedWhenTheCommandEnds) {
    m_kit.AddSolid(-20.0f, 20.0f, -12.0f, -10.0f);
    TestHero* hero = m_kit.AddHero(tbVector3(-10.0f, -10.0f, 0.0f));
    BigGhost* ghost = Fighting();
    ghost->GetStateComponent().SetState(BigGhost::kState_Summon);
    m_kit.Frames(2);
    ASSERT_EQ(ghost->GetState(), BigGhost::kState_Command);
    EXPECT_EQ(ghost->GetEncroacherCount(), 5);
    std::vector<tbActorWatch> watches;
    for (int32 i = 0; i < 5; ++i) {
        GhostEncroacher* small = ghost->GetEncroacher(i);
        ASSERT_NE(small, nullptr);
        EXPECT_EQ(small->GetState(), GhostEncroacher::kGhostState_Swarm);
        watches.emplace_back(small);
    }
    const auto aboveTarget = [&]() {
        return (ghost->GetPosition() - (hero->GetPosition() + tbVector3(0.0f, 6.4f, 0.0f))).Length();
    };
    const f32 before = aboveTarget();
    m_kit.RunFor(3.0f);
    EXPECT_LT(aboveTarget(), before) << "it steers toward 6.4 above its target";
    EXPECT_LT(ghost->GetPosition().x, 0.0f);
    EXPECT_EQ(RunWhile(ghost, BigGhost::kState_Command, 9.0f), BigGhost::kState_Hover) << "past 11 s";
    EXPECT_EQ(ghost->GetEncroacherCount(), 0);
    m_kit.Frames(1);
    for (tbActorWatch& watch : watches) {
        const bool gone = watch.IsLeaving() || watch.IsDeleted();
        EXPECT_TRUE(gone ||
                    static_cast<GhostEncroacher*>(watch.Get())->GetState() == GhostEncroacher::kGhostState_Dismiss);
    }
}

TEST_F(BigGhostTest, DashesTeleportThenChargeTheHeroAndCountDown) {
    m_kit.AddHero(tbVector3(-10.0f, -10.0f, 0.0f));
    BigGhost* ghost = Fighting();
    tbRandom::Seed(21);
    ghost->GetStateComponent().SetState(BigGhost::kState_Hover, true);
    m_kit.Frames(1);
    m_kit.RunFor(1.05f);
    ghost->GetStateComponent().SetState(BigGhost::kState_DashFadeOut);
    m_kit.Frames(1);
    const int32 dashes = ghost->GetDashesLeft();
    int32 charges = 0;
    for (int32 i = 0; i < 60 * 12 && ghost->GetState() != BigGhost::kState_Hover; ++i) {
        const int32 before = ghost->GetState();
        m_kit.Frames(1);
        if (before != BigGhost::kState_Dash && ghost->GetState() == BigGhost::kState_Dash) {
            ++charges;
            EXPECT_NEAR(ghost->GetMoveDirection().Length(), 1.0f, 1e-3f);
        }
        if (before == BigGhost::kState_Dash && ghost->GetState() == BigGhost::kState_Dash) {
            EXPECT_NEAR(ghost->GetGhostVelocity().Length(), 20.0f, 1e-3f);
        }
    }
    EXPECT_EQ(ghost->GetState(), BigGhost::kState_Hover);
    EXPECT_EQ(charges, dashes);
    EXPECT_EQ(ghost->GetDashesLeft(), 0);
}

TEST_F(BigGhostTest, AnUnarmedOrClearedRoomKeepsTheGhostAsleep) {
    const uint32 rooms[] = {0x7, 0x1F};
    for (uint32 bits : rooms) {
        g_saveSlot.uGhostRoomsCleared = bits;
        BigGhost* ghost = Ghost({{"fight", ""}});
        m_kit.RunFor(1.0f);
        EXPECT_EQ(ghost->GetState(), BigGhost::kState_Dormant) << bits;
        EXPECT_FALSE(ghost->GetAnim()->IsVisible());
        ghost->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
}

TEST_F(BigGhostTest, TheFirstVisitPlaysTheEntryAndTheDefeatSavesTheRoom) {
    g_saveSlot.uGhostRoomsCleared = 0xF;
    m_kit.AddHero(tbVector3(-10.0f, -10.0f, 0.0f));
    tbLogCapture log;
    BigGhost* ghost = Ghost({{"fight", ""}});
    tbActorWatch watch(ghost);
    std::vector<int32> states;
    for (int32 i = 0; i < 60 * 10 && ghost->GetState() != BigGhost::kState_Hover; ++i) {
        m_kit.Frames(1);
        if (states.empty() || states.back() != ghost->GetState()) states.push_back(ghost->GetState());
    }
    // The fight start lasts no frame of its own: its entry hands over to the hover at once.
    const std::vector<int32> entry = {BigGhost::kState_IntroEnter, BigGhost::kState_Gather, BigGhost::kState_Form,
                                      BigGhost::kState_Reveal, BigGhost::kState_Hover};
    std::vector<int32> tail(states.end() - std::min(states.size(), entry.size()), states.end());
    EXPECT_EQ(tail, entry);
    EXPECT_EQ(ghost->GetStateComponent().GetPreviousState(), BigGhost::kState_FightStart);
    EXPECT_TRUE(ghost->IsFightStarted());
    EXPECT_TRUE(ghost->GetAnim()->IsVisible());
    EXPECT_EQ(ghost->GetEncroacherCount(), 0) << "the gathered ghosts go at the reveal";
    EXPECT_EQ(ghost->GetSpawnPoint()->GetKeptValue(0), 1.0f) << "the fight marker";
    EXPECT_TRUE(log.Contains("\"ladder\"")) << "the fixture room has no ladder layer";

    // Low health lets the skulls out; one is beaten before the ghost dies.
    ghost->GetCombat().SetHealth(ghost->GetCombat().GetMaxHealth() * 0.35f);
    m_kit.Frames(2);
    ASSERT_TRUE(ghost->HasSkulls());
    ASSERT_NE(ghost->GetSkull(0), nullptr);
    ghost->GetSkull(0)->SetFlag(tbActor::kFlag_DestroyPending);
    tbActorWatch skull(ghost->GetSkull(1));
    m_kit.Frames(2);
    EXPECT_EQ(ghost->GetSkull(0), nullptr);

    ghost->GetCombat().SetHealth(1.0f);
    ghost->GetCombat().ReceiveHit(Blow(ghost->GetPosition(), kGhostly), 0);
    m_kit.Frames(1);
    EXPECT_EQ(ghost->GetState(), BigGhost::kState_Dying);
    EXPECT_TRUE(ghost->GetDeathFlash().IsActive());
    m_kit.Frames(1);
    EXPECT_TRUE(skull.IsLeaving() || skull.IsDeleted()) << "the living skull is ended";
    EXPECT_EQ(RunWhile(ghost, BigGhost::kState_Dying, 15.0f), BigGhost::kState_Defeated) << "the flash slows the world";
    EXPECT_NEAR(ghost->GetPosition().x, ghost->GetHome().x, 1e-3f) << "back at its home point";
    EXPECT_FALSE(ghost->GetDeathFlash().IsActive());
    m_kit.RunFor(3.5f);
    EXPECT_EQ(ghost->GetPaletteStep(), 4);
    EXPECT_EQ(RunWhile(ghost, BigGhost::kState_Defeated, 20.0f), BigGhost::kState_FadeOut);
    EXPECT_EQ(RunWhile(ghost, BigGhost::kState_FadeOut, 3.0f), BigGhost::kState_Outro);
    EXPECT_EQ(g_saveSlot.uGhostRoomsCleared & BigGhost::kRoomClearedBit, BigGhost::kRoomClearedBit);
    m_kit.RunFor(0.3f);
    EXPECT_EQ(g_saveSlot.uProgressFlags & BigGhost::kProgressBit, BigGhost::kProgressBit);
    m_kit.RunFor(1.5f);
    EXPECT_TRUE(watch.IsLeaving() || watch.IsDeleted()) << "removed once the last fade is done";
    EXPECT_TRUE(log.Contains("type 90")) << "the fixture room has no NPC";
}

TEST_F(BigGhostTest, ALaterAttemptSkipsToTheRevealAndARestartMidFadeLeaksNothing) {
    g_saveSlot.uGhostRoomsCleared = 0xF;
    m_kit.AddHero(tbVector3(-10.0f, -10.0f, 0.0f));
    BigGhost* ghost = Ghost({{"fight", ""}});
    ghost->GetSpawnPoint()->SetKeptValue(0, 1.0f);
    m_kit.Frames(3);
    EXPECT_EQ(ghost->GetState(), BigGhost::kState_Reveal);
    auto* hud = dynamic_cast<PlayerHUD*>(m_kit.Env().GetHud(0));
    ASSERT_NE(hud, nullptr);
    m_kit.RunFor(1.0f);
    EXPECT_FLOAT_EQ(hud->GetHealthTargetRate(), 0.4f) << "the reveal binds the bar with its rate";
    EXPECT_EQ(RunWhile(ghost, BigGhost::kState_Reveal, 3.0f), BigGhost::kState_Hover);
    EXPECT_EQ(ghost->GetStateComponent().GetPreviousState(), BigGhost::kState_FightStart);
    EXPECT_FLOAT_EQ(hud->GetHealthTargetRate(), 1.0f) << "the fight start sets it to 1";
    m_kit.Frames(1);
    ghost->GetStateComponent().SetState(BigGhost::kState_FadeOut);
    m_kit.Frames(10);
    EXPECT_EQ(ghost->GetState(), BigGhost::kState_FadeOut);
    // The kit's screen deletes the ghost with its fades still held: the leak check watches.
}

TEST(BigGhostChallenge, TheArenaFightsWithoutTheEntryWhateverTheSlot) {
    tbGLTestContext gl;
    EnemyTestKit kit(false, gkEnv::kMode_Challenge);
    ASSERT_TRUE(WriteGhostBundle());
    kit.AddHero(tbVector3(-10.0f, -10.0f, 0.0f));
    auto* ghost = kit.Spawn<BigGhost>({{"fight", ""}}, tbVector3(0.0f, -2.2f, 0.0f));
    std::vector<int32> states;
    for (int32 i = 0; i < 60 * 4 && ghost->GetState() != BigGhost::kState_Hover; ++i) {
        kit.Frames(1);
        if (states.empty() || states.back() != ghost->GetState()) states.push_back(ghost->GetState());
    }
    const std::vector<int32> expected = {BigGhost::kState_Dormant, BigGhost::kState_Reveal, BigGhost::kState_Hover};
    EXPECT_EQ(states, expected);
    EXPECT_EQ(ghost->GetStateComponent().GetPreviousState(), BigGhost::kState_FightStart);
}

}  // namespace

}  // namespace BigGhostTests
