// The kelbun boss: its campaign tables, its hit answers, the spike floor's walks and cell
// cycle, the ice's hit answers, the kick rhythm and the first hit's charge, the stomp's refill
// without live cells, the pillars' pins, the snowball's rules and the fight from its wait to
// its end.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BossSpawn.h"
#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "TestHero.h"
#include "bosses/VezadIzivavBoss.h"
#include "bosses/VezadIzivavPillar.h"
#include "bosses/VezadIzivavProjectile.h"
#include "bosses/VezadIzivavSnowball.h"
#include "bosses/VezadIzivavSpike.h"
#include "combat/AttackData.h"
#include "enemies/DireWolf.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbSampleKelbun.h"
#include "world/tbGameCamera.h"

namespace VezadIzivavBossTests {

namespace {

using B = VezadIzivavBoss;
using Spike = VezadIzivavSpike;
using Ice = VezadIzivavProjectile;
using Ball = VezadIzivavSnowball;

/// The arena's left edge and floor: the cells lie on y 0 to 1.6, a wall-to-wall floor under them.
constexpr f32 kLeft = 80.0f;
constexpr f32 kStand = 1.6f;

class KelbunTest : public ::testing::Test {
protected:
    tbGLTestContext m_gl;
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleKelbun::Write(".", &error)) << error;
        tbRandom::Seed(11);
        g_saveSlot.uPlayerType = kPlayerType_Gorvin;
    }
    void TearDown() override { g_saveSlot.uPlayerType = kPlayerType_Gorvin; }
    /// The kit with a room `cells` wide right of kLeft, the camera over it.
    EnemyTestKit& Kit(int32 cells = 38) {
        if (!m_kit) {
            m_kit.reset(new EnemyTestKit(false, 0));
            std::string error;
            EXPECT_TRUE(tbSampleKelbun::Write(".", &error)) << error;
            const f32 w = 1.6f * f32(cells);
            const tbShape room(tbVector3(kLeft + w * 0.5f, 12.0f, 0.0f), w * 0.5f, 12.0f, 1.0f);
            tbGameCamera& camera = m_kit->Screen().Camera();
            camera.AddRoomBounds(room, 1, false);
            camera.SetBoundsOverride(room);
            camera.SetPosition(tbVector3(kLeft + 20.0f, 11.25f, 0.0f));
            m_kit->AddSolid(kLeft - 4.0f, kLeft + w + 4.0f, -3.0f, -0.5f);
            m_kit->AddSolid(kLeft - 2.0f, kLeft, -1.0f, 30.0f);
            m_kit->AddSolid(kLeft + w, kLeft + w + 2.0f, -1.0f, 30.0f);
        }
        return *m_kit;
    }
    B* Boss(uint32 campaign, f32 bossValue = 1.0f, f32 x = kLeft + 30.0f) {
        // The kit starts a fresh game state: the campaign is set after it.
        Kit(campaign >= kPlayerType_Devedid ? 38 : 26);
        g_saveSlot.uPlayerType = campaign;
        return BossSpawn::AtPoint<B>(*m_kit, m_points, m_watch, tbVector3(x, kStand, 0.0f), bossValue);
    }
    bool RunUntilState(B* boss, int32 state, f32 seconds) {
        return FrameRun::LookThenStep(
            FrameRun::FramesIn(seconds),
            [&] {
                m_kit->Frames(1);
                m_seen.insert(boss->GetState());
            },
            [&] { return boss->GetState() == state; });
    }
    std::vector<std::unique_ptr<tbSpawnPoint>> m_points;
    std::unique_ptr<EnemyTestKit> m_kit;
    std::vector<std::unique_ptr<tbActorWatch>> m_watch;
    std::set<int32> m_seen;
};

AttackData KelbunBlow(int32 type, const tbVector3& origin, tbActor* attacker = nullptr, uint64 flags = 0,
                      f32 knockX = 1.0f) {
    AttackData a = EnemyTestKit::Blow(type, origin, knockX, 1.0f, flags);
    a.SetAttacker(attacker);
    return a;
}

}  // namespace

// --- Tables ---------------------------------------------------------------------------------------

TEST(VezadIzivavTableTest, ThresholdsRowsStrikesAndPillarHeights) {
    EXPECT_FLOAT_EQ(B::PhaseThresholdFor(kPlayerType_Gorvin), 0.7f);
    EXPECT_FLOAT_EQ(B::PhaseThresholdFor(kPlayerType_Devove), 0.8f);
    EXPECT_FLOAT_EQ(B::PhaseThresholdFor(kPlayerType_Devedid), 0.95f);
    EXPECT_FLOAT_EQ(B::PhaseThresholdFor(kPlayerType_Zova), 0.8f);
    EXPECT_EQ(B::RowSizeFor(false, false), 26);
    EXPECT_EQ(B::RowSizeFor(true, false), 38);
    EXPECT_EQ(B::RowSizeFor(true, true), 0) << "the round table lands its row later";

    const struct {
        int32 step;
        bool left, fast, king;
        f32 x, y;
    } strikes[] = {
        {0, false, false, false, 5.0f, 35.0f}, {1, true, false, false, -10.0f, 37.5f},
        {2, false, true, false, 24.0f, 48.0f}, {2, true, true, true, -22.0f, 44.0f},
        {0, false, false, true, 5.0f, 35.0f},  {5, false, false, false, 20.0f, 40.0f},
    };
    for (const auto& c : strikes) {
        const tbVector3 v = Spike::StrikeVelocity(c.step, c.left, c.fast, c.king);
        EXPECT_NEAR(v.x, c.x, 1e-4f) << c.step;
        EXPECT_NEAR(v.y, c.y, 1e-4f) << c.step;
    }
    EXPECT_FLOAT_EQ(VezadIzivavPillar::HalfHeightFor(0), 2.4f);
    EXPECT_FLOAT_EQ(VezadIzivavPillar::HalfHeightFor(3), 4.8f);
}

TEST(VezadIzivavTableTest, CellsSnapToTheGrid) {
    const tbVector3 a = Spike::SnapToGrid(tbVector3(80.0f - 0.8f + 1.6f * 3.0f, 3.2f, 0.0f));
    EXPECT_NEAR(a.x, 80.0f + 1.6f * 2.0f + 0.8f, 1e-4f);
    EXPECT_NEAR(a.y, 0.8f, 1e-4f);
}

// --- Construction and hit answers -------------------------------------------------------------------

TEST_F(KelbunTest, EveryCampaignBuildsItsVariant) {
    const struct {
        uint32 campaign;
        bool reworked;
        int32 cells;
        f32 threshold;
    } cases[] = {
        {kPlayerType_Gorvin, false, 26, 0.7f},
        {kPlayerType_Devove, false, 26, 0.8f},
        {kPlayerType_Devedid, true, 38, 0.95f},
        {kPlayerType_Zova, true, 38, 0.8f},
    };
    for (const auto& c : cases) {
        m_kit.reset();
        m_watch.clear();
        m_points.clear();
        B* boss = Boss(c.campaign);
        EXPECT_EQ(boss->IsReworked(), c.reworked) << c.campaign;
        EXPECT_EQ(boss->GetLiveCellCount(), c.cells) << c.campaign;
        EXPECT_FLOAT_EQ(boss->GetPhaseThreshold(), c.threshold);
        EXPECT_FLOAT_EQ(boss->GetCombat().GetMaxHealth(), 20.0f);
        EXPECT_EQ(g_vezadIzivavBoss, boss);
        EXPECT_NE(boss->GetCell(1), nullptr);
        EXPECT_EQ(boss->GetCell(c.cells), nullptr) << "no cell past the row";
        EXPECT_TRUE(boss->SkipsIntro()) << "a fight seen once skips its intro";
    }
    m_kit.reset();
    m_watch.clear();
    EXPECT_EQ(g_vezadIzivavBoss, nullptr) << "the boss clears its pointer as it goes";
}

TEST_F(KelbunTest, BlowsFromAboveAreBlockedOnlyWhileBlocking) {
    B* boss = Boss(kPlayerType_Gorvin);
    Kit().Frames(1);
    const tbVector3 at = boss->GetPosition();
    const struct {
        int32 state, type;
        f32 dy;
        bool blocked;
    } cases[] = {
        {B::kState_Block, 4, 0.0f, true},   {B::kState_Deflect, 27, 0.0f, true}, {B::kState_Block, 40, 2.0f, true},
        {B::kState_Block, 40, 0.2f, false}, {B::kState_Block, 1, 2.0f, false},   {B::kState_Walk, 4, 2.0f, false},
    };
    for (const auto& c : cases) {
        boss->GetStateComponent().ForceState(c.state);
        boss->SetDownAttackTimer(5.0f);
        const uint32 flags = boss->GetHitFlags(KelbunBlow(c.type, at + tbVector3(0.0f, c.dy, 0.0f)));
        EXPECT_EQ(flags == B::kBlockedHit, c.blocked) << "state " << c.state << " type " << c.type;
        EXPECT_EQ(boss->GetHitFlags(KelbunBlow(c.type, at)) & 0x100u, 0u) << "bit 8 becomes bit 4";
    }
}

// --- The spike floor ------------------------------------------------------------------------------

TEST_F(KelbunTest, WalksCountAndBreakCellsOneToThirtySevenOnly) {
    B* boss = Boss(kPlayerType_Devedid);
    Kit().Frames(1);
    const f32 ox = boss->GetRowOrigin().x;
    for (int32 i = 0; i < 6; ++i) ASSERT_EQ(boss->GetCell(i)->GetState(), Spike::kState_Covered) << i;
    // A gap at cell 3.
    ASSERT_TRUE(boss->GetCell(3)->Strike(0, false, false, false));
    Kit().Frames(1);
    boss->FaceRight();
    EXPECT_EQ(boss->CountCoveredSpikesFrom(ox + 1.6f * 2.0f, 3), 2) << "cells 2 and 4 are covered";
    boss->FaceLeft();
    EXPECT_EQ(boss->CountCoveredSpikesFrom(ox + 1.6f * 2.0f, 3), 2) << "cells 2 and 1, never 0";
    EXPECT_EQ(boss->CountCoveredSpikesFrom(ox, 2), 0) << "cell 0 is never counted";
    EXPECT_EQ(boss->CountCoveredSpikesFrom(ox + 1.6f * 40.0f, 5), 2) << "only cells 36 and 37 lie inside";
    EXPECT_FALSE(boss->BreakSpikeCovers(ox, 1, false)) << "cell 0 is never struck";
    EXPECT_EQ(boss->GetCell(0)->GetState(), Spike::kState_Covered);
    boss->FaceRight();
    EXPECT_TRUE(boss->BreakSpikeCovers(ox + 1.6f * 2.0f, 3, false));
    Kit().Frames(1);
    EXPECT_EQ(boss->GetCell(2)->GetState(), Spike::kState_Open);
    EXPECT_EQ(boss->GetCell(4)->GetState(), Spike::kState_Open);
    EXPECT_FALSE(boss->BreakSpikeCovers(ox + 1.6f * 2.0f, 3, false)) << "nothing left to break there";
    EXPECT_EQ(boss->CountCoveredSpikes(), 38 - 3);
}

TEST_F(KelbunTest, ACellIsStruckRefilledAndCoveredAgain) {
    B* boss = Boss(kPlayerType_Gorvin);
    Kit().Frames(1);
    Spike* cell = boss->GetCell(6);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->Strike(1, false, true, false));
    Kit().Frames(1);
    EXPECT_EQ(cell->GetState(), Spike::kState_Open);
    cell->Refill();
    Kit().Frames(1);
    EXPECT_NE(cell->GetState(), Spike::kState_Open) << "a refill waits at most 0.3 s for its icicle";
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(1.0f), [&] { Kit().Frames(1); },
        [&] { return cell->GetState() == Spike::kState_IcicleFalling; }));
    Ice* icicle = cell->GetIcicle();
    ASSERT_NE(icicle, nullptr);
    EXPECT_EQ(icicle->GetKind(), Ice::kKind_Icicle);
    EXPECT_TRUE(icicle->IsLaunched()) << "a refill's icicle hurts";
    tbActorWatch watch(icicle);
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(6.0f), [&] { Kit().Frames(1); }, [&] { return cell->GetState() == Spike::kState_Covered; }));
    Kit().Frames(10);
    EXPECT_TRUE(watch.IsLeaving()) << "the icicle shatters on arrival";

    // An icicle broken on its way leaves the cell open, to be refilled again.
    ASSERT_TRUE(cell->Strike(0, false, false, false));
    Kit().Frames(1);
    cell->Refill();
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(1.0f), [&] { Kit().Frames(1); },
        [&] { return cell->GetState() == Spike::kState_IcicleFalling; }));
    ASSERT_NE(cell->GetIcicle(), nullptr);
    cell->GetIcicle()->Shatter();
    Kit().Frames(2);
    EXPECT_EQ(cell->GetState(), Spike::kState_Open);
    EXPECT_EQ(cell->GetIcicle(), nullptr);
}

TEST_F(KelbunTest, IceShattersByTypeKindAgeAndCampaign) {
    Kit();
    const struct {
        uint32 campaign;
        int32 kind, type;
        bool shatters;
    } cases[] = {
        {kPlayerType_Gorvin, Ice::kKind_IceBall, 5, true},  {kPlayerType_Gorvin, Ice::kKind_Icicle, 33, true},
        {kPlayerType_Gorvin, Ice::kKind_IceBall, 26, true}, {kPlayerType_Gorvin, Ice::kKind_Icicle, 26, false},
        {kPlayerType_Gorvin, Ice::kKind_IceBall, 4, false}, {kPlayerType_Zova, Ice::kKind_IceBall, 4, true},
        {kPlayerType_Gorvin, Ice::kKind_IceBall, 1, false},
    };
    for (const auto& c : cases) {
        g_saveSlot.uPlayerType = c.campaign;
        auto* ice = new Ice(Kit().ScreenEnv(), tbVector3(kLeft + 20.0f, 8.0f, 0.0f), tbVector3(), c.kind, true);
        Kit().AddToScreen(ice);
        const AttackData blow = KelbunBlow(c.type, ice->GetPosition());
        ice->OnKilled(blow);
        EXPECT_NE(ice->GetState(), Ice::kState_Shattered) << "too young to shatter";
        Kit().Frames(8);
        ice->OnKilled(blow);
        Kit().Frames(1);
        EXPECT_EQ(ice->GetState() == Ice::kState_Shattered, c.shatters) << c.campaign << " " << c.kind << " " << c.type;
        const bool answers = ice->GetHitFlags(KelbunBlow(c.type, ice->GetPosition())) != 0;
        if (c.type == 4 && c.campaign != kPlayerType_Zova) {
            EXPECT_FALSE(answers);
        }
        ice->SetFlag(tbActor::kFlag_DestroyPending);
        Kit().Frames(1);
    }
}

// --- The fight ------------------------------------------------------------------------------------

TEST_F(KelbunTest, TheKingKneelsAmongWolvesThatOutliveHim) {
    B* boss = Boss(kPlayerType_Zova, 0.0f);
    ASSERT_FALSE(boss->SkipsIntro());
    Kit().Frames(2);
    std::vector<std::unique_ptr<tbActorWatch>> wolves;
    for (int32 i = 0; i < B::kWolfCount; ++i) {
        auto* wolf = dynamic_cast<DireWolf*>(boss->GetWolf(i));
        ASSERT_NE(wolf, nullptr) << i;
        // The third is sent off at once; the others wait through the scene.
        if (i < 2) {
            EXPECT_EQ(wolf->GetState(), int32(DireWolf::kWolfState_Wait)) << i;
        } else {
            EXPECT_NE(wolf->GetState(), int32(DireWolf::kWolfState_Wait));
        }
        wolves.emplace_back(new tbActorWatch(wolf));
    }
    // The boss goes; the wolves that followed it run on after their own target.
    boss->SetFlag(tbActor::kFlag_DestroyPending);
    Kit().Frames(30);
    EXPECT_EQ(g_vezadIzivavBoss, nullptr);
    for (const auto& w : wolves) EXPECT_NE(w->Get(), nullptr);
}

TEST_F(KelbunTest, AtFullHealthItKicksAndTheFirstHitCharges) {
    B* boss = Boss(kPlayerType_Gorvin);
    Kit().AddHero(tbVector3(kLeft + 10.0f, kStand, 0.0f));
    ASSERT_TRUE(RunUntilState(boss, B::kState_Kick, 8.0f));
    EXPECT_TRUE(m_seen.count(B::kState_Intro) && m_seen.count(B::kState_StartPause) && m_seen.count(B::kState_Idle));
    // Idle after each kick lasts 0.4 s at full health.
    ASSERT_TRUE(RunUntilState(boss, B::kState_Idle, 3.0f));
    int32 idleFrames = 0;
    while (boss->GetState() == B::kState_Idle && idleFrames < 120) {
        Kit().Frames(1);
        ++idleFrames;
    }
    EXPECT_EQ(boss->GetState(), B::kState_Kick);
    EXPECT_NEAR(f32(idleFrames) / 60.0f, 0.4f, 0.05f);
    boss->GetCombat().ReceiveHit(KelbunBlow(1, boss->GetPosition() + tbVector3(-2.0f, 1.0f, 0.0f)), 0);
    Kit().Frames(2);
    EXPECT_EQ(boss->GetState(), B::kState_ScoopCharge);
    EXPECT_FALSE(boss->IsFirstHitPending());
}

TEST_F(KelbunTest, ChargesSwingAndThePhaseTwoLeap) {
    B* boss = Boss(kPlayerType_Gorvin);
    Kit().AddHero(tbVector3(kLeft + 10.0f, kStand, 0.0f));
    ASSERT_TRUE(RunUntilState(boss, B::kState_Kick, 8.0f));
    // The first hit: a charge to the arena's edge, a swing that lobs a snowball, back to idle.
    boss->GetCombat().ReceiveHit(KelbunBlow(1, boss->GetPosition() + tbVector3(-2.0f, 1.0f, 0.0f)), 0);
    ASSERT_TRUE(RunUntilState(boss, B::kState_ScoopCharge, 1.0f));
    m_seen.clear();
    ASSERT_TRUE(RunUntilState(boss, B::kState_Idle, 6.0f));
    EXPECT_TRUE(m_seen.count(B::kState_ScoopSwing));
    EXPECT_FALSE(m_seen.count(B::kState_Tremble)) << "no leap in the first phase";
    // Below the threshold: charge, swing, then the leap off the view and the crash down.
    boss->GetCombat().SetHealth(boss->GetCombat().GetMaxHealth() * 0.69f);
    boss->GetCombat().ReceiveHit(KelbunBlow(1, boss->GetPosition() + tbVector3(-2.0f, 1.0f, 0.0f)), 0);
    EXPECT_TRUE(boss->IsPhaseTwo());
    m_seen.clear();
    ASSERT_TRUE(RunUntilState(boss, B::kState_Landing, 12.0f)) << boss->GetState();
    for (int32 s :
         {B::kState_ScoopCharge, B::kState_ScoopSwing, B::kState_Tremble, B::kState_Jump, B::kState_DownThrust}) {
        EXPECT_TRUE(m_seen.count(s)) << s;
    }
    EXPECT_EQ(boss->GetJumpCount(), 1);
    ASSERT_TRUE(RunUntilState(boss, B::kState_Idle, 2.0f));
    EXPECT_LT(boss->GetPosition().y, 4.0f) << "it came down onto its floor";
}

TEST_F(KelbunTest, AHeldSnowballIsThrownBackOnTheSwing) {
    B* boss = Boss(kPlayerType_Gorvin);
    Kit().AddHero(tbVector3(kLeft + 10.0f, kStand, 0.0f));
    ASSERT_TRUE(RunUntilState(boss, B::kState_Kick, 8.0f));
    boss->GetCombat().ReceiveHit(KelbunBlow(1, boss->GetPosition() + tbVector3(-2.0f, 1.0f, 0.0f)), 0);
    ASSERT_TRUE(RunUntilState(boss, B::kState_ScoopCharge, 1.0f));
    auto* ball = new Ball(Kit().ScreenEnv(), boss->GetPosition() + tbVector3(boss->ApplyFacing(3.0f), 0.0f, 0.0f),
                          tbVector3(), 0.0f);
    Kit().AddToScreen(ball);
    Kit().Frames(1);
    ball->SetHoldTimer(0.0f);
    ball->OnKilled(KelbunBlow(1, boss->GetPosition(), boss));
    Kit().Frames(1);
    ASSERT_EQ(ball->GetState(), Ball::kState_Held);
    ASSERT_TRUE(RunUntilState(boss, B::kState_ScoopSwing, 6.0f));
    const f32 facing = boss->ApplyFacing(1.0f);
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(1.0f), [&] { Kit().Frames(1); }, [&] { return ball->GetState() != Ball::kState_Held; }));
    EXPECT_TRUE(boss->HasThrownSnowball() || boss->GetState() != B::kState_ScoopSwing);
    EXPECT_EQ(ball->GetState(), Ball::kState_Moving);
    const f32 back = -ball->GetVelocity().x * facing;
    EXPECT_GE(back, 20.0f) << "thrown back over the boss";
    EXPECT_LT(back, 40.5f);
    EXPECT_GE(ball->GetVelocity().y, 25.0f);
}

TEST_F(KelbunTest, AStompWithoutLiveCellsEnds) {
    B* boss = Boss(kPlayerType_Gorvin);
    Kit().Frames(1);
    boss->CreateSpikeRow(0, 0);
    boss->GetStateComponent().SetState(B::kState_Stomp);
    ASSERT_TRUE(RunUntilState(boss, B::kState_Idle, 3.0f)) << "the refill loop let the stomp end";
    EXPECT_EQ(boss->GetStompCount(), 1);
    EXPECT_NE(boss->GetRememberedTargetX(), 1.0e9f);
}

TEST_F(KelbunTest, APillarPinsTwoCellsAndReleasesOnlyItsOwn) {
    B* boss = Boss(kPlayerType_Devedid);
    Kit().Frames(1);
    const tbVector3 o = boss->GetRowOrigin();
    boss->SpawnPillar(0, o.x + 1.6f * 5.0f + 0.8f, o.y + 6.0f, 0.0f, 0, 5);
    boss->SpawnPillar(1, o.x + 1.6f * 9.0f + 0.8f, o.y + 6.0f, 0.0f, 1, 9);
    VezadIzivavPillar* first = boss->GetPillar(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetSegmentCount(), 2);
    EXPECT_FLOAT_EQ(first->GetHalfExtents().y, 2.4f);
    // Falling it pushes characters out of its way; landed it is plain floor and wall again.
    EXPECT_TRUE(first->GetDepenetration().IsEnabled());
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(4.0f), [&] { Kit().Frames(1); },
        [&] {
            return first->GetState() == VezadIzivavPillar::kState_Standing &&
                   boss->GetPillar(1)->GetState() == VezadIzivavPillar::kState_Standing;
        }));
    EXPECT_FALSE(first->GetDepenetration().IsEnabled());
    EXPECT_EQ(boss->GetCell(5)->GetCoveringPillar(), first);
    EXPECT_EQ(boss->GetCell(6)->GetCoveringPillar(), first);
    EXPECT_FALSE(boss->GetCell(5)->Strike(0, false, false, false)) << "a pinned cell cannot be struck";
    EXPECT_EQ(boss->GetPillarCount(), 2);
    tbActorWatch watch(first);
    first->GetStateComponent().SetState(VezadIzivavPillar::kState_Shattered);
    Kit().Frames(2);
    EXPECT_TRUE(watch.IsLeaving());
    EXPECT_EQ(boss->GetPillar(0), nullptr) << "the slot lets go of a pillar that went";
    EXPECT_EQ(boss->GetPillarCount(), 1);
    EXPECT_EQ(boss->GetCell(5)->GetCoveringPillar(), nullptr);
    EXPECT_NEAR(boss->GetCell(5)->GetFloorHalf().x, 0.99f, 1e-4f);
    EXPECT_EQ(boss->GetCell(9)->GetCoveringPillar(), boss->GetPillar(1)) << "the other pillar keeps its cells";
}

TEST_F(KelbunTest, SnowballAnswersBlowsAndTheBossCatch) {
    B* boss = Boss(kPlayerType_Gorvin);
    Kit().Frames(1);
    auto ball = [&](f32 floorY) {
        auto* b = new Ball(Kit().ScreenEnv(), boss->GetPosition() + tbVector3(-3.0f, 0.0f, 0.0f),
                           tbVector3(-16.0f, 0.0f, 0.0f), floorY);
        Kit().AddToScreen(b);
        Kit().Frames(1);
        return b;
    };
    // The boss's own blow within the hold time leaves the ball alone; after it, the charge catches it.
    boss->FaceLeft();
    boss->GetStateComponent().ForceState(B::kState_ScoopCharge);
    Ball* kicked = ball(0.0f);
    kicked->OnKilled(KelbunBlow(1, boss->GetPosition(), boss));
    EXPECT_EQ(kicked->GetState(), Ball::kState_Moving);
    kicked->SetHoldTimer(0.0f);
    kicked->OnKilled(KelbunBlow(1, boss->GetPosition(), boss));
    Kit().Frames(1);
    EXPECT_EQ(kicked->GetState(), Ball::kState_Held);
    EXPECT_EQ(kicked->GetHolder(), boss);

    const struct {
        int32 type;
        uint64 flags;
        f32 knockX;
        int32 state;
        f32 speedX;
    } cases[] = {
        {34, 0, -1.0f, Ball::kState_Moving, -30.0f}, {34, 0, 1.0f, Ball::kState_Moving, 30.0f},
        {26, 0, 1.0f, Ball::kState_Burst, 0.0f},     {1, 1024, 1.0f, Ball::kState_Burst, 0.0f},
        {5, 0, 1.0f, Ball::kState_Moving, 16.0f},
    };
    for (const auto& c : cases) {
        Ball* b = ball(0.0f);
        Kit().Frames(8);
        b->OnKilled(KelbunBlow(c.type, b->GetPosition(), nullptr, c.flags, c.knockX));
        Kit().Frames(1);
        EXPECT_EQ(b->GetState(), c.state) << c.type;
        if (c.state == Ball::kState_Moving) {
            EXPECT_NEAR(b->GetVelocity().x, c.speedX, 1e-3f) << c.type;
        }
        if (c.type == 34) {
            EXPECT_NEAR(b->GetFloorY(), boss->GetArena().GetMin().y + 4.8f, 1e-4f);
        }
        b->SetFlag(tbActor::kFlag_DestroyPending);
    }
    EXPECT_EQ(ball(0.0f)->GetHitFlags(KelbunBlow(4, boss->GetPosition())), 6u);
}

TEST_F(KelbunTest, TwoPillarContactsWithinTheCooldownBurstTheBall) {
    B* boss = Boss(kPlayerType_Devedid);
    Kit().Frames(1);
    const tbVector3 o = boss->GetRowOrigin();
    boss->SpawnPillar(0, o.x + 1.6f * 12.0f, o.y + 3.0f, 0.0f, 0, 12);
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(3.0f), [&] { Kit().Frames(1); },
        [&] { return boss->GetPillar(0)->GetState() == VezadIzivavPillar::kState_Standing; }));
    const tbVector3 p = boss->GetPillar(0)->GetPosition();
    // The ball rolls into the pillar's reach (its half width and 1.6 more) from outside it.
    auto* b = new Ball(Kit().ScreenEnv(), tbVector3(p.x - 3.6f, p.y - 1.0f, 0.0f), tbVector3(4.0f, 0.0f, 0.0f), 0.0f);
    Kit().AddToScreen(b);
    ASSERT_TRUE(FrameRun::LookThenStep(
        10, [&] { Kit().Frames(1); }, [&] { return b->GetVelocity().x < 0.0f; }))
        << "the first contact bounces it";
    EXPECT_EQ(b->GetState(), Ball::kState_Moving);
    EXPECT_GT(b->GetBounceCooldown(), 0.0f);
    b->SetVelocity(tbVector3(4.0f, 0.0f, 0.0f));
    EXPECT_TRUE(FrameRun::LookThenStep(
        4, [&] { Kit().Frames(1); }, [&] { return b->GetState() == Ball::kState_Burst; }))
        << "a second contact inside 0.1 s bursts it";
}

TEST_F(KelbunTest, KilledItFlingsItsToolFallsAndEndsTheLevel) {
    B* boss = Boss(kPlayerType_Gorvin);
    Kit().AddHero(tbVector3(kLeft + 10.0f, kStand, 0.0f));
    ASSERT_TRUE(RunUntilState(boss, B::kState_Kick, 8.0f));
    EXPECT_TRUE(m_seen.count(B::kState_Waiting) || m_seen.count(B::kState_Intro));
    boss->GetCombat().SetHealth(0.5f);
    boss->GetCombat().ReceiveHit(KelbunBlow(1, boss->GetPosition() + tbVector3(-2.0f, 1.0f, 0.0f)), 0);
    Kit().Frames(1);
    ASSERT_EQ(boss->GetState(), EnemyEntity::kState_Death);
    EXPECT_EQ(boss->GetHitFlags(KelbunBlow(1, boss->GetPosition())), 0u);
    // The death flash slows the screen's time: the death runs long in frames.
    ASSERT_TRUE(RunUntilState(boss, B::kState_DeadOnGround, 40.0f)) << boss->GetState();
    EXPECT_FALSE(boss->GetDeathFlash().IsActive());
    ASSERT_TRUE(RunUntilState(boss, B::kState_LevelEnd, 12.0f));
    EXPECT_TRUE(m_seen.count(EnemyEntity::kState_Death));
}

TEST_F(KelbunTest, TheLevelEndWaitsForAHeroWhoLandsLateToFinishCelebrating) {
    B* boss = Boss(kPlayerType_Gorvin);
    TestHero* hero = Kit().AddHero(tbVector3(kLeft + 10.0f, kStand, 0.0f));
    ASSERT_TRUE(RunUntilState(boss, B::kState_Kick, 8.0f));
    boss->GetCombat().SetHealth(0.5f);
    boss->GetCombat().ReceiveHit(KelbunBlow(1, boss->GetPosition() + tbVector3(-2.0f, 1.0f, 0.0f)), 0);
    ASSERT_TRUE(RunUntilState(boss, B::kState_DeadOnGround, 40.0f)) << boss->GetState();
    // Held in the air until just before the nine seconds, he can celebrate only then.
    bool celebrated = false;
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(30.0f),
        [&] {
            if (boss->GetState() == B::kState_DeadOnGround && boss->GetStateComponent().GetTimeInState() < 8.9f) {
                hero->SetPosition(tbVector3(kLeft + 10.0f, kStand + 6.0f, 0.0f));
                if (hero->GetBody()) {
                    hero->SetVelocityX(0.0f);
                    hero->SetVelocityY(0.0f);
                }
            }
            Kit().Frames(1);
            celebrated = celebrated || hero->IsDeadOrCelebrating();
        },
        [&] { return boss->GetState() == B::kState_LevelEnd; }));
    EXPECT_TRUE(celebrated);
    EXPECT_TRUE(hero->IsDeathOrCelebrationDone(0.0f)) << "the level ends once his celebration is over";
}

}  // namespace VezadIzivavBossTests
