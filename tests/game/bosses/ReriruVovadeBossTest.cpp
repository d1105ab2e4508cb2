// The reriru vovade: her block answers, the shield-away variants, the block ceiling (initial
// rows, the top row's platforms under seeded draws, the push of a wall slam and the collapse),
// the pattern engine's traces, the thrown shields' flights and clanks, the falling figure's
// states, and the fight itself through real frames from her arrival to the restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BossSpawn.h"
#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "bosses/ReriruVovadeBoss.h"
#include "bosses/ReriruVovadeBossBlock.h"
#include "bosses/ReriruVovadeDizadiBig.h"
#include "bosses/ReriruVovadeDizadiSmall.h"
#include "bosses/ReriruVovadeFall.h"
#include "combat/AttackData.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/PlayerHUD.h"
#include "scene/tbSpawnPoint.h"
#include "system/tbAchievements.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbSampleReriruVovade.h"
#include "towns/VovaNPC.h"

namespace ReriruVovadeBossTests {

namespace {

using B = ReriruVovadeBoss;
using Block = ReriruVovadeBossBlock;

class ReriruVovadeTest : public ::testing::Test {
protected:
    // Her death flash draws, so she needs a render device.
    tbGLTestContext m_gl;
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleReriruVovade::Write(".", &error)) << error;
        tbRandom::Seed(7);
    }
    /// The kit with arena walls at the room's edges, made before the boss so her room has them.
    EnemyTestKit& Kit(int32 mode = 0) {
        if (!m_kit) {
            m_kit.reset(new EnemyTestKit(true, mode));
            // The kit works in a folder of its own.
            std::string error;
            EXPECT_TRUE(tbSampleReriruVovade::Write(".", &error)) << error;
            m_kit->AddSolid(-22.0f, -19.5f, -1.0f, 12.0f);
            m_kit->AddSolid(19.5f, 22.0f, -1.0f, 12.0f);
        }
        return *m_kit;
    }
    /// The boss at `x` on the floor; a boss value of 1 means a retry that skips the intro.
    B* Boss(f32 x = 6.0f, f32 bossValue = 1.0f, int32 mode = 0) {
        return BossSpawn::AtPoint<B>(Kit(mode), m_points, m_watch, tbVector3(x, 0.0f, 0.0f), bossValue);
    }
    /// Runs frames until the boss enters `state` (false when `seconds` pass first).
    bool RunUntilState(B* boss, int32 state, f32 seconds) {
        return FrameRun::LookThenStep(
            FrameRun::FramesIn(seconds),
            [&] {
                m_kit->Frames(1);
                m_seen.insert(boss->GetState());
            },
            [&] { return boss->GetState() == state; });
    }
    /// Runs frames until she fights (a fight state; the stand decides in the frame it is entered).
    bool RunUntilFighting(B* boss, f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
            if (boss->GetState() >= B::kState_Stand && boss->GetState() <= B::kState_TossAir) return true;
            m_kit->Frames(1);
            m_seen.insert(boss->GetState());
        }
        return false;
    }
    std::vector<std::unique_ptr<tbSpawnPoint>> m_points;
    std::unique_ptr<EnemyTestKit> m_kit;
    std::vector<std::unique_ptr<tbActorWatch>> m_watch;
    std::set<int32> m_seen;
};

// --- Blocking and variants --------------------------------------------------------------------------

TEST_F(ReriruVovadeTest, TheShieldBlocksFrontBlowsOnly) {
    B* boss = Boss();
    Kit().Frames(2);
    ASSERT_TRUE(boss->IsFacingLeft());
    const tbVector3 at = boss->GetPosition();
    const struct {
        f32 dx, dy;
        bool bashing;
        uint64 flags;
        bool blocked;
    } cases[] = {
        {-3.0f, 1.0f, false, 0, true},       // in front, level
        {-3.0f, 4.0f, false, 0, true},       // in front, from above
        {3.0f, 1.0f, false, 0, false},       // behind
        {3.0f, 4.0f, false, 0, false},       // behind, from above
        {-3.0f, 1.0f, false, 0x400, false},  // a piercing blow passes
        {-3.0f, 1.0f, true, 0x400, true},    // unless she bashes
        {3.0f, 1.0f, true, 0x400, false},    // and never from behind
    };
    for (const auto& c : cases) {
        boss->GetStateComponent().ForceState(c.bashing ? B::kState_Bash : B::kState_Stand);
        const uint32 flags =
            boss->GetHitFlags(EnemyTestKit::Blow(1, at + tbVector3(c.dx, c.dy, 0.0f), 1.0f, 1.0f, c.flags));
        EXPECT_EQ(flags == B::kBlockedHit, c.blocked)
            << c.dx << " " << c.dy << " bash " << c.bashing << " flags " << c.flags;
    }
}

TEST_F(ReriruVovadeTest, ABlockedBlowClanksAndRaisesTheBlockPose) {
    B* boss = Boss();
    Kit().Frames(2);
    const f32 health = boss->GetCombat().GetHealth();
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, boss->GetPosition() - tbVector3(3, -1, 0)), 0);
    EXPECT_FLOAT_EQ(boss->GetCombat().GetHealth(), health);
    EXPECT_TRUE(boss->IsBlocking());
    EXPECT_NEAR(boss->GetBlockReactTime(), 0.5f, 1e-4f);
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, boss->GetPosition() + tbVector3(3, 1, 0)), 0);
    EXPECT_LT(boss->GetCombat().GetHealth(), health) << "a blow from behind hurts";
}

TEST(ReriruVovadeVariantTest, NamesByShieldsInFlight) {
    const struct {
        bool big, small;
        const char* name;
    } cases[] = {
        {false, false, "run"}, {true, false, "runNoBig"}, {false, true, "runNoSmall"}, {true, true, "runNoDizadis"}};
    for (const auto& c : cases) EXPECT_EQ(B::VariantName("run", c.big, c.small), c.name);
}

// --- The block ceiling ------------------------------------------------------------------------------

TEST(ReriruVovadeCeilingTest, PlatformBuildCases) {
    const struct {
        int32 i, start, end, stepStart, stepEnd, previousEnd;
        int32 outStart, outEnd;
    } cases[] = {
        {0, 1, 4, 0, 0, 0, 1, 4},       // unchanged
        {0, 1, 4, -2, 0, 0, 0, 3},      // moves left, clamped at column 0
        {0, 1, 4, 2, 2, 0, 3, 7},       // moves right and grows to its limit of 5 cells
        {0, 1, 4, 0, -2, 0, 1, 2},      // shrinks
        {0, 6, 8, 2, 2, 0, 4, 8},       // cut by its bound: moves left instead of shrinking
        {1, 9, 12, 0, 0, 10, 13, 16},   // kept two empty cells after the platform before
        {2, 23, 24, 2, 2, 16, 21, 24},  // the right bound moves it left by the cut
        {2, 23, 24, 0, 0, 23, 26, 24},  // pushed past its bound: none
    };
    for (const auto& c : cases) {
        const B::PlatformSpan out = B::BuildPlatform(c.i, {c.start, c.end}, c.stepStart, c.stepEnd, c.previousEnd);
        EXPECT_EQ(out.start, c.outStart) << c.i << " " << c.start << "-" << c.end;
        EXPECT_EQ(out.end, c.outEnd) << c.i << " " << c.start << "-" << c.end;
    }
}

TEST_F(ReriruVovadeTest, InitialRowsAndSeededTopRows) {
    B* boss = Boss();
    const std::vector<int32> rows[4] = {{}, {1, 2, 3, 4, 9, 10, 11, 12, 23, 24}, {1, 3, 4, 9, 10, 12, 23}, {1, 10, 23}};
    for (int32 r = 1; r < 4; ++r) {
        std::vector<int32> got;
        for (int32 c = 0; c < B::kColumns; ++c) {
            if (boss->GetBlock(r, c)) got.push_back(c);
        }
        EXPECT_EQ(got, rows[r]) << "row " << r;
    }
    const tbVector3 cell = boss->GetCellPosition(2, 3);
    EXPECT_NEAR(cell.x, boss->GetRoomCentre().x - 19.2f + 4.8f, 1e-4f);
    EXPECT_NEAR(cell.y, boss->GetRoomCentre().y + 11.2f - 3.2f, 1e-4f);
    ASSERT_NE(boss->GetBlock(2, 3), nullptr);
    EXPECT_NEAR(boss->GetBlock(2, 3)->GetPosition().x, cell.x, 1e-4f);
    // Many seeded builds keep the top row's rules.
    for (uint32 seed = 1; seed < 200; ++seed) {
        tbRandom::Seed(seed);
        boss->BuildTopRow();
        int32 previousEnd = -10;
        for (int32 i = 0; i < 3; ++i) {
            const int32 s = boss->GetPlatformStart(i), e = boss->GetPlatformEnd(i);
            const int32 bound = i == 0 ? 8 : i == 1 ? 16 : 24;
            EXPECT_LE(e, bound) << seed;
            EXPECT_GE(s, 0) << seed;
            if (s <= e) {
                EXPECT_LE(e - s + 1, 5) << seed;
                if (i > 0) {
                    EXPECT_GE(s - previousEnd, 3) << seed << " platform " << i;
                }
                for (int32 c = s; c <= e; ++c) EXPECT_NE(boss->GetBlock(0, c), nullptr) << seed << " column " << c;
                previousEnd = e;
            }
        }
    }
}

TEST_F(ReriruVovadeTest, AWallSlamPushesTheCeilingDown) {
    B* boss = Boss();
    Kit().Frames(1);
    Block* lowest = boss->GetBlock(3, 10);
    Block* above = boss->GetBlock(2, 10);
    ASSERT_NE(lowest, nullptr);
    ASSERT_NE(above, nullptr);
    tbActorWatch lowWatch(lowest);
    const f32 y = above->GetPosition().y;
    boss->PushCeilingDown();
    EXPECT_EQ(boss->GetBlock(3, 10), above);
    Kit().Frames(1);
    EXPECT_EQ(lowest->GetState(), Block::kState_Fall);
    EXPECT_EQ(lowest->GetCombat().GetDefenseMask(), 4u) << "a falling block can be struck";
    EXPECT_EQ(above->GetState(), Block::kState_StepDown);
    Kit().RunFor(0.55f);
    EXPECT_EQ(above->GetState(), Block::kState_Tremble);
    EXPECT_NEAR(above->GetPosition().y, y - 1.6f, 1e-3f);
    Kit().RunFor(0.3f);
    EXPECT_EQ(above->GetState(), Block::kState_Rest);
    EXPECT_EQ(above->GetCombat().GetDefenseMask(), 0u) << "a block at rest cannot be hit";
    Kit().RunFor(2.0f);
    EXPECT_TRUE(lowWatch.IsDeleted() || lowWatch.IsLeaving()) << "the fallen block breaks on the floor";
}

// --- The pattern engine -----------------------------------------------------------------------------

TEST_F(ReriruVovadeTest, PatternTraces) {
    B* boss = Boss();
    Kit().Frames(1);
    // The opening pattern at full health: runs, a bash every fourth step.
    std::vector<int32> actions;
    for (int32 i = 0; i < 8; ++i) {
        boss->SetDecisionTime(100.0f);
        EXPECT_TRUE(boss->ChooseNextAction());
        actions.push_back(boss->GetAction());
        EXPECT_FALSE(boss->GetRunThenToss());
    }
    EXPECT_EQ(actions, (std::vector<int32>{3, 3, 3, 9, 3, 3, 3, 9}));
    EXPECT_EQ(boss->GetPattern(), B::kOpeningPattern);
    // Below 90 % two charges, then pattern 1.
    boss->GetCombat().SetHealth(boss->GetCombat().GetHealth() * 0.85f);
    boss->SetDecisionTime(100.0f);
    EXPECT_TRUE(boss->ChooseNextAction());
    EXPECT_EQ(boss->GetAction(), B::kAction_Charge);
    EXPECT_EQ(boss->GetRepeatTarget(), 2);
    boss->SetDecisionTime(100.0f);
    EXPECT_FALSE(boss->ChooseNextAction()) << "the second charge repeats the step";
    boss->SetDecisionTime(100.0f);
    EXPECT_TRUE(boss->ChooseNextAction());
    EXPECT_EQ(boss->GetPattern(), 1);
    EXPECT_EQ(boss->GetPatternStep(), 0);
    EXPECT_EQ(boss->GetAction(), B::kAction_Run);
    // Pattern 1 step by step.
    const struct {
        int32 action, repeats, tossKind;
        f32 wait;
    } steps[] = {{2, 1, -1, 0.0f}, {7, 1, 0, 0.0f}, {2, 1, -1, 1.0f}, {8, 1, 1, 0.0f}, {4, 2, -1, 0.0f}};
    boss->SetDecisionTime(100.0f);
    EXPECT_FALSE(boss->ChooseNextAction()) << "the second run of step 0";
    for (const auto& s : steps) {
        boss->SetDecisionTime(100.0f);
        ASSERT_TRUE(boss->ChooseNextAction());
        EXPECT_EQ(boss->GetAction(), s.action);
        EXPECT_EQ(boss->GetRepeatTarget(), s.repeats);
        EXPECT_FLOAT_EQ(boss->GetWaitTime(), s.wait);
        if (s.tossKind >= 0) {
            EXPECT_EQ(boss->GetTossKind(), s.tossKind);
        }
    }
    // A wait holds the decision back.
    boss->SetDecisionTime(100.0f);
    boss->ChooseNextAction();
    boss->SetDecisionTime(100.0f);
    ASSERT_TRUE(boss->ChooseNextAction()) << "past pattern 1's end a new pattern starts";
    EXPECT_NE(boss->GetPattern(), 1);
    EXPECT_EQ(boss->GetPatternStep(), 0);
}

TEST_F(ReriruVovadeTest, TheSmallShieldGoesAtThirtyPercent) {
    B* boss = Boss();
    Kit().Frames(1);
    boss->GetCombat().SetHealth(boss->GetCombat().GetHealth() * 0.3f);
    boss->SetDecisionTime(100.0f);
    boss->SetSmallDizadiCooldown(1.0f);
    EXPECT_TRUE(boss->ChooseNextAction());
    EXPECT_TRUE(boss->GetTossBig()) << "not while the cooldown runs";
    boss->SetSmallDizadiCooldown(0.0f);
    boss->SetDecisionTime(100.0f);
    EXPECT_TRUE(boss->ChooseNextAction());
    EXPECT_FALSE(boss->GetTossBig());
    EXPECT_EQ(boss->GetStateComponent().GetPendingState(), B::kState_TossGround);
    // The toss releases the small shield at the frame with the throw point.
    ASSERT_TRUE(RunUntilState(boss, B::kState_TossGround, 0.5f));
    Kit().RunFor(0.3f);
    ASSERT_NE(boss->GetSmallDizadi(), nullptr);
    EXPECT_STREQ(B::VariantName("run", false, true).c_str(), "runNoSmall");
}

// --- Shields ----------------------------------------------------------------------------------------

TEST_F(ReriruVovadeTest, BigShieldFliesOutBrakesPausesAndHomes) {
    B* boss = Boss(0.0f);
    Kit().Frames(1);
    const tbVector3 at = boss->GetPosition() + tbVector3(0, 2, 0);
    auto* shield = new ReriruVovadeDizadiBig(Kit().ScreenEnv(), at, tbVector3(24.0f, 8.0f, 0.0f), 0);
    shield->m_returnX = at.x + 12.0f;
    shield->m_curvedReturn = true;
    Kit().AddToScreen(shield);
    tbActorWatch watch(shield);
    Kit().Frames(2);
    EXPECT_FLOAT_EQ(shield->GetAcceleration().x, 0.0f) << "no braking before the return x";
    EXPECT_NEAR(shield->GetSpeed(), std::sqrt(24.0f * 24.0f + 64.0f), 1e-3f);
    std::vector<int32> modes{shield->GetMode()};
    for (int32 i = 0; i < 300 && !watch.IsDeleted() && !watch.IsLeaving(); ++i) {
        Kit().Frames(1);
        if (!watch.Get()) break;
        if (shield->GetMode() != modes.back()) modes.push_back(shield->GetMode());
    }
    EXPECT_EQ(modes, (std::vector<int32>{0, 3, 2})) << "out, pause, home";
    EXPECT_TRUE(watch.IsDeleted() || watch.IsLeaving()) << "caught";
}

TEST_F(ReriruVovadeTest, ShieldsAbsorbEveryBlow) {
    Kit().Frames(1);
    auto* big = new ReriruVovadeDizadiBig(Kit().ScreenEnv(), tbVector3(0, 4, 0), tbVector3(10, 0, 0), 0);
    Kit().AddToScreen(big);
    EXPECT_EQ(big->GetHitFlags(EnemyTestKit::Blow(57, tbVector3())), 0u) << "type 57 passes through";
    EXPECT_EQ(big->GetHitFlags(EnemyTestKit::Blow(1, tbVector3())), 2u);
    const struct {
        tbVector3 origin;
        f32 dirX, dirY;
    } cases[] = {
        {tbVector3(-3, 4, 0), 0.9f, 0.7f},   // from the left: it was moving away in x, toward in nothing
        {tbVector3(3, 4, 0), -0.9f, 0.7f},   // from the right: x turns
        {tbVector3(3, 8, 0), -0.9f, -0.7f},  // from above right: both turn
    };
    for (const auto& c : cases) {
        auto* small =
            new ReriruVovadeDizadiSmall(Kit().ScreenEnv(), nullptr, tbVector3(0, 4.4f, 0), tbVector3(0.9f, 0.7f, 0));
        Kit().AddToScreen(small);
        EXPECT_EQ(small->GetHitFlags(EnemyTestKit::Blow(1, c.origin)), 2u);
        small->OnInvulnerabilityHit(EnemyTestKit::Blow(1, c.origin));
        EXPECT_FLOAT_EQ(small->GetDirection().x, c.dirX) << c.origin.x << "," << c.origin.y;
        EXPECT_FLOAT_EQ(small->GetDirection().y, c.dirY) << c.origin.x << "," << c.origin.y;
        small->SetFlag(tbActor::kFlag_DestroyPending);
    }
}

// --- The falling figure -----------------------------------------------------------------------------

TEST_F(ReriruVovadeTest, FallingFigureStates) {
    Kit().Frames(1);
    auto* figure = new ReriruVovadeFall(Kit().ScreenEnv(), tbVector3(0, 8, 0));
    Kit().AddToScreen(figure);
    Kit().Frames(2);
    EXPECT_FALSE(figure->GetAnim()->IsVisible()) << "hidden until asked";
    EXPECT_EQ(figure->GetHitFlags(EnemyTestKit::Blow(1, tbVector3())), 0u);
    EXPECT_EQ(figure->GetCombat().GetAttackMask(), 0u);
    figure->GetStateComponent().SetState(ReriruVovadeFall::kState_Drop);
    Kit().Frames(2);
    EXPECT_TRUE(figure->GetAnim()->IsVisible());
    ASSERT_NE(figure->GetBody(), nullptr);
    EXPECT_LT(figure->GetBody()->GetVelocity().y, -30.0f);
    figure->GetStateComponent().SetState(ReriruVovadeFall::kState_Lift);
    Kit().RunFor(2.2f);
    EXPECT_EQ(figure->GetState(), ReriruVovadeFall::kState_Hidden) << "the lift ends hidden by itself";
    for (int32 s : {ReriruVovadeFall::kState_Land, ReriruVovadeFall::kState_Gone}) {
        figure->GetStateComponent().SetState(ReriruVovadeFall::kState_Fall);
        Kit().Frames(2);
        EXPECT_TRUE(figure->GetAnim()->IsVisible());
        figure->GetStateComponent().SetState(s);
        Kit().Frames(2);
        EXPECT_FALSE(figure->GetAnim()->IsVisible()) << s;
        EXPECT_EQ(figure->GetState(), s) << "hidden in place";
    }
}

// --- The fight through frames -----------------------------------------------------------------------

/// Her death lasts 2.5 s of game time under the death flash, which slows the world to 0.3.
constexpr f32 kDeathSeconds = 2.5f / 0.3f + 1.0f;

TEST_F(ReriruVovadeTest, ARetryFightsFromHerPlaceThroughThePatterns) {
    B* boss = Boss(6.0f, 1.0f);
    TestHero* hero = Kit().AddHero(tbVector3(-8.0f, 0.0f, 0.0f));
    (void)hero;
    EXPECT_TRUE(boss->SkipsIntro());
    g_sessionManager.RefCheckpoint().m_word = 0;
    auto* hud = dynamic_cast<PlayerHUD*>(Kit().Env().GetHud(0));
    ASSERT_NE(hud, nullptr);
    hud->SetHealthTargetRate(1.0f);
    ASSERT_TRUE(RunUntilState(boss, B::kState_JumpIn, 1.0f)) << boss->GetState();
    ASSERT_TRUE(RunUntilFighting(boss, 4.0f)) << boss->GetState();
    EXPECT_FLOAT_EQ(hud->GetHealthTargetRate(), 0.4f) << "she sets the bar's rate as she binds it and as she starts";
    EXPECT_EQ(g_sessionManager.GetCheckpoint().m_word, -2) << "the fight start marks the checkpoint";
    // The fight start hands over to the stand within its own frame, so it is never seen between frames.
    EXPECT_TRUE(m_seen.count(B::kState_Pause) && m_seen.count(B::kState_Ready));
    EXPECT_FALSE(m_seen.count(B::kState_Worry)) << "a retry has no intro dialogue";
    EXPECT_NEAR(boss->GetPosition().x, 6.0f, 0.2f) << "she stands at home";
    m_seen.clear();
    RunUntilState(boss, -1, 12.0f);
    for (int32 s : {B::kState_Run, B::kState_JumpRise, B::kState_JumpFall, B::kState_BashWindUp, B::kState_Bash}) {
        EXPECT_TRUE(m_seen.count(s)) << "state " << s;
    }
    // Below 90 % she charges into a wall, which pushes the ceiling down.
    Block* lowest = boss->GetBlock(3, 1);
    ASSERT_NE(lowest, nullptr);
    boss->GetCombat().SetHealth(boss->GetCombat().GetHealth() * 0.85f);
    ASSERT_TRUE(RunUntilState(boss, B::kState_WallSlam, 12.0f));
    EXPECT_TRUE(m_seen.count(B::kState_ChargeWindUp) && m_seen.count(B::kState_Charge));
    EXPECT_NE(boss->GetBlock(3, 1), lowest) << "the lowest row fell";
}

TEST_F(ReriruVovadeTest, DefeatCollapseOutroAndRestart) {
    B* boss = Boss(6.0f, 1.0f);
    Kit().AddHero(tbVector3(-8.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RunUntilFighting(boss, 5.0f));
    boss->GetCombat().SetHealth(0.5f);
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, boss->GetPosition() + tbVector3(3, 1, 0)), 0);
    Kit().Frames(1);
    EXPECT_EQ(boss->GetState(), B::kState_Death);
    EXPECT_TRUE(boss->HasNoHits());
    EXPECT_EQ(boss->GetHitFlags(EnemyTestKit::Blow(1, boss->GetPosition())), 0u);
    EXPECT_TRUE(boss->GetDeathFlash().IsActive());
    Block* block = boss->GetBlock(1, 2);
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(RunUntilState(boss, B::kState_Collapse, kDeathSeconds))
        << boss->GetState() << " " << boss->GetVelocity().x << " on ground " << boss->GetPhysicsCharacter();
    Kit().Frames(2);
    EXPECT_FALSE(boss->GetDeathFlash().IsActive());
    EXPECT_EQ(boss->GetPillarState(), 1);
    EXPECT_EQ(boss->GetBlock(1, 2), nullptr) << "the whole ceiling falls";
    EXPECT_EQ(block->GetState(), Block::kState_Wait);
    ASSERT_TRUE(RunUntilState(boss, B::kState_Gathering, 3.0f));
    ASSERT_TRUE(RunUntilState(boss, B::kState_Strike, 15.0f));
    // Without her partner to end it, the strike's slow motion runs to its end: 1.35 s of her
    // time at 0.25.
    ASSERT_TRUE(RunUntilState(boss, B::kState_Break, 7.0f));
    EXPECT_EQ(boss->GetPillarState(), 3);
    ASSERT_TRUE(RunUntilState(boss, B::kState_FloorGives, 4.0f));
    // The floor gives in slow motion: 1.25 x 0.15 s of her time at 0.15, give or take the
    // frames around the change of factor.
    int32 slowFrames = 0;
    for (int32 i = 0; i < 5 * 60 && boss->GetState() == B::kState_FloorGives; ++i) {
        if (Kit().ScreenEnv()->IsUsingTimeScale() && Kit().ScreenEnv()->GetTimeScale() == 0.15f) ++slowFrames;
        Kit().Frames(1);
    }
    EXPECT_NEAR(f32(slowFrames) / 60.0f, 1.25f, 0.1f);
    EXPECT_FALSE(Kit().ScreenEnv()->IsUsingTimeScale());
    ASSERT_TRUE(RunUntilState(boss, B::kState_FallRestart, 5.0f));
}

std::vector<int32> s_unlocked;
void RecordUnlock(int32 index, const tbAchievements::Record*, float) { s_unlocked.push_back(index); }

TEST_F(ReriruVovadeTest, HerDeathUnlocksTheRecordFlagsAchievementAndProtectsThePlayers) {
    const bool made = !tbAchievements::Exists();
    if (made) tbAchievements::Create();
    tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, &RecordUnlock);
    for (const uint8 flag : {uint8(0), uint8(1)}) {
        m_kit.reset();
        m_watch.clear();
        s_unlocked.clear();
        B* boss = Boss(6.0f, 1.0f);
        TestHero* hero = Kit().AddHero(tbVector3(-8.0f, 0.0f, 0.0f));
        ASSERT_TRUE(RunUntilFighting(boss, 5.0f));
        g_sessionManager.GetPlayerRecord(0).m_unknown0 = flag;
        EXPECT_LE(hero->GetInvulnerability(), 0.0f) << "the fight hurts";
        boss->GetCombat().SetHealth(0.5f);
        boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, boss->GetPosition() + tbVector3(3, 1, 0)), 0);
        Kit().Frames(2);
        ASSERT_EQ(boss->GetState(), B::kState_Death);
        EXPECT_EQ(std::count(s_unlocked.begin(), s_unlocked.end(), 73), flag ? 1 : 0) << int32(flag);
        // The falling ceiling cannot hurt them, through the collapse and the outro.
        for (int32 i = 0; i < 60 * 6; ++i) {
            Kit().Frames(1);
            ASSERT_GT(hero->GetInvulnerability(), 0.0f) << "frame " << i << " state " << boss->GetState();
        }
    }
    g_sessionManager.GetPlayerRecord(0).m_unknown0 = 0;
    tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, nullptr);
    if (made) tbAchievements::Destroy();
}

TEST_F(ReriruVovadeTest, HerPartnerWaitsInterjectsStepsBackIsStruckAndFalls) {
    B* boss = Boss(6.0f, 1.0f);
    Kit().AddHero(tbVector3(-8.0f, 0.0f, 0.0f));
    auto* partner = new VovaNPC(Kit().ScreenEnv(), nullptr, tbVector3(-4.0f, 0.0f, 0.0f));
    Kit().AddToScreen(partner);
    tbActorWatch watch(partner);
    ASSERT_TRUE(RunUntilFighting(boss, 5.0f));
    EXPECT_TRUE(partner->IsScripted()) << "the fight start takes her over";
    EXPECT_FLOAT_EQ(partner->GetAnim()->GetRenderObject().m_drawDepth, 8.0f);
    Kit().RunFor(2.0f);
    EXPECT_NEAR(partner->GetPosition().x, -13.2f, 1.6f) << "she waits left of the arena's centre";
    boss->GetCombat().SetHealth(0.5f);
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, boss->GetPosition() + tbVector3(3, 1, 0)), 0);
    ASSERT_TRUE(RunUntilState(boss, B::kState_Gathering, kDeathSeconds + 3.0f)) << boss->GetState();
    std::set<int32> partnerStates;
    bool interjected = false;
    int32 strikeSlowFrames = 0;
    for (int32 i = 0; i < 60 * 30 && boss->GetState() != B::kState_FallRestart; ++i) {
        Kit().Frames(1);
        const bool slow = Kit().ScreenEnv()->IsUsingTimeScale() && Kit().ScreenEnv()->GetTimeScale() == 0.25f;
        if (boss->GetState() == B::kState_Strike && slow) ++strikeSlowFrames;
        ASSERT_NE(watch.Get(), nullptr);
        partnerStates.insert(partner->GetState());
        interjected = interjected || partner->GetAnim()->IsPlaying("interjectIdle");
        m_seen.insert(boss->GetState());
    }
    EXPECT_EQ(boss->GetState(), B::kState_FallRestart);
    EXPECT_TRUE(interjected) << "she interjects once she stands idle";
    for (int32 s : {VovaNPC::kState_Run, VovaNPC::kState_BackAway, VovaNPC::kState_StruckAway, VovaNPC::kState_Death}) {
        EXPECT_TRUE(partnerStates.count(s)) << "partner state " << s;
    }
    for (int32 s : {B::kState_Strike, B::kState_Break, B::kState_FloorGives}) EXPECT_TRUE(m_seen.count(s)) << s;
    // The strike slows the screen from 0.15 s until she has flown 0.7 x 0.25 s of her own time:
    // about 0.2 s of slowed time, near a second of frames, and well short of the strike's end.
    EXPECT_GT(strikeSlowFrames, 40);
    EXPECT_LT(strikeSlowFrames, 70);
    EXPECT_EQ(partner->GetState(), VovaNPC::kState_Death);
    uint32 category = 1, mask = 1;
    partner->GetBody()->GetCollisionFilter(category, mask);
    EXPECT_EQ(category | mask, 0u) << "she falls through the floor";
}

TEST_F(ReriruVovadeTest, TheChallengeEndsInTheCelebration) {
    B* boss = Boss(6.0f, 0.0f, gkEnv::kMode_Challenge);
    Kit().AddHero(tbVector3(-8.0f, 0.0f, 0.0f));
    EXPECT_TRUE(boss->SkipsIntro()) << "a challenge skips the intro";
    ASSERT_TRUE(RunUntilFighting(boss, 5.0f));
    boss->GetCombat().SetHealth(0.5f);
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, boss->GetPosition() + tbVector3(3, 1, 0)), 0);
    ASSERT_TRUE(RunUntilState(boss, B::kState_Collapse, kDeathSeconds))
        << boss->GetState() << " " << boss->GetVelocity().x << " on ground " << boss->GetPhysicsCharacter();
    Kit().RunFor(2.0f);
    EXPECT_EQ(boss->GetState(), B::kState_Collapse) << "no outro in a challenge";
}

}  // namespace

}  // namespace ReriruVovadeBossTests
