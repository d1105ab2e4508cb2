// Vova, the reriru vovade's partner: his depth-marker choice, the landing search over gaps and
// ledges, his hit answers, and his states through real frames (the fall after two updates in
// the air, a scripted run, the boss's back-away, strike, wall and death states, and mourning).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "SplineLevelKit.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "framework/FairyObjectLists.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/Player.h"
#include "tbActorWatch.h"
#include "tbSampleReriruVovade.h"
#include "towns/VovaNPC.h"

namespace VovaNPCTests {

namespace {

using V = VovaNPC;

class VovaNPCTest : public ::testing::Test {
protected:
    void SetUp() override { tbRandom::Seed(11); }
    EnemyTestKit& Kit(bool floor = true) {
        if (!m_kit) {
            m_kit.reset(new EnemyTestKit(floor));
            std::string error;
            EXPECT_TRUE(tbSampleReriruVovade::Write(".", &error)) << error;
        }
        return *m_kit;
    }
    V* Vova(const tbVector3& feet, bool floor = true) {
        EnemyTestKit& kit = Kit(floor);
        auto* vova = new V(kit.ScreenEnv(), nullptr, feet);
        kit.AddToScreen(vova);
        m_watch.reset(new tbActorWatch(vova));
        return vova;
    }
    bool RunUntilState(V* vova, int32 state, f32 seconds) {
        return FrameRun::LookThenStep(
            FrameRun::FramesIn(seconds), [&] { m_kit->Frames(1); }, [&] { return vova->GetState() == state; });
    }
    std::unique_ptr<EnemyTestKit> m_kit;
    std::unique_ptr<tbActorWatch> m_watch;
};

TEST(VovaNPCDepthTest, TheFirstMarkerHoldsUntilHePassesItThenTheNearestBehindHim) {
    const f32 two[] = {0.0f, 10.0f};
    const f32 three[] = {0.0f, 10.0f, 12.0f};
    const struct {
        const f32* markers;
        int32 count;
        f32 x;
        int32 chosen;
    } cases[] = {
        {two, 2, 2.0f, 0},   // d = -1.2: the first stays
        {two, 2, 20.0f, 1},  // 6.8 beats 16.8
        {two, 2, 13.0f, 0},  // the second lies 0.2 ahead of him: 9.8 for the first
        {three, 3, 20.0f, 2}, {two, 0, 5.0f, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(V::ChooseDepthMarker(c.markers, c.count, c.x), c.chosen) << c.x;
}

// The wall-spot keys: defaults, the 1.6 scale of the ranges (not of the run scale), "FLIP"
// only with "FACING", "NOEXIT"; a marker with both keys enters both lists.
TEST_F(VovaNPCTest, TargetMarkersReadTheirKeys) {
    using M = SplineLevelKit::Marker;
    const std::vector<M> markers = {
        M("plain", {{"vovaTarget", "1"}}),
        M("ranged", {{"vovaTarget", "1"},
                     {"RANGE_XLEFT", "10"},
                     {"RANGE_XRIGHT", "2"},
                     {"RANGE_LEAVE_X", "1"},
                     {"RUN_SCALE", "1.5"}}),
        M("flipOnly", {{"vovaTarget", "1"}, {"FLIP", "1"}}),
        M("facing", {{"vovaTarget", "1"}, {"FACING", "1"}, {"NOEXIT", "1"}}),
        M("facingFlip", {{"vovaTarget", "1"}, {"FACING", "1"}, {"FLIP", "1"}, {"vovaD", "back"}}),
        M("depth", {{"vovaD", "front"}}),
    };
    ASSERT_TRUE(SplineLevelKit::Load(Kit().Env(), {}, markers));
    V* vova = Vova(tbVector3(-4.0f, 0.0f, 0.0f));
    ASSERT_EQ(vova->GetTargetMarkerCount(), 5);
    EXPECT_EQ(vova->GetDepthMarkerCount(), 2);
    const struct {
        f32 left, right, leave, runScale;
        int32 facing, noExit;
    } expected[] = {
        {16.0f, 4.8f, 3.2f, 1.0f, 0, 0}, {16.0f, 3.2f, 1.6f, 1.5f, 0, 0}, {16.0f, 4.8f, 3.2f, 1.0f, 0, 0},
        {16.0f, 4.8f, 3.2f, 1.0f, 1, 1}, {16.0f, 4.8f, 3.2f, 1.0f, 2, 0},
    };
    for (int32 i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const V::TargetMarker& t = vova->GetTargetMarker(i);
        EXPECT_FLOAT_EQ(t.left, expected[i].left);
        EXPECT_FLOAT_EQ(t.right, expected[i].right);
        EXPECT_FLOAT_EQ(t.leave, expected[i].leave);
        EXPECT_FLOAT_EQ(t.runScale, expected[i].runScale);
        EXPECT_EQ(t.facing, expected[i].facing);
        EXPECT_EQ(t.noExit, expected[i].noExit);
    }
}

// A level with too many markers keeps the first 128 of each list and plays on.
TEST_F(VovaNPCTest, MoreThan128MarkersKeepTheFirst) {
    std::vector<SplineLevelKit::Marker> markers;
    for (int32 i = 0; i < V::kVovaDepthMarkerMax + 1; ++i) {
        markers.emplace_back("m" + std::to_string(i), SplineLevelKit::Properties{{"vovaD", "l"}, {"vovaTarget", "1"}},
                             tbVector3(f32(i) * 0.1f, 0.0f, 0.0f));
    }
    ASSERT_TRUE(SplineLevelKit::Load(Kit().Env(), {}, markers));
    V* vova = Vova(tbVector3(-4.0f, 0.0f, 0.0f));
    EXPECT_EQ(vova->GetDepthMarkerCount(), V::kVovaDepthMarkerMax);
    EXPECT_EQ(vova->GetTargetMarkerCount(), V::kVovaDepthMarkerMax);
    Kit().Frames(2);
    EXPECT_EQ(V::s_instance, vova);
}

// The first wall spot in level order whose ranges hold the hero and that lies in the camera's
// bounds is chosen; one outside the bounds never is.
TEST_F(VovaNPCTest, TargetChoiceByOrderAndCameraBounds) {
    using M = SplineLevelKit::Marker;
    const std::vector<M> markers = {
        M("outside", {{"vovaTarget", "1"}, {"RANGE_XLEFT", "25"}}, tbVector3(30.0f, 2.0f, 0.0f)),
        M("first", {{"vovaTarget", "1"}}, tbVector3(5.0f, 2.0f, 0.0f)),
        M("second", {{"vovaTarget", "1"}}, tbVector3(8.0f, 2.0f, 0.0f)),
    };
    ASSERT_TRUE(SplineLevelKit::Load(Kit().Env(), {}, markers));
    Kit().AddHero(tbVector3(0.0f, 0.0f, 0.0f));
    V* vova = Vova(tbVector3(-4.0f, 0.0f, 0.0f));
    Kit().Frames(4);
    ASSERT_TRUE(vova->HasTarget());
    EXPECT_EQ(vova->GetCurrentTarget(), 1);
    EXPECT_NEAR(vova->GetMovementTarget().x, 5.0f, 0.01f);
}

// A wall spot 7 units ahead of him while he runs: he leaps at once, under the leap's heavier
// gravity and at the spot itself, and clings there. He lets go only once the hero stands at or
// past the spot's ranges widened by the leave range (left 16, right 4.8, leave 3.2: both bounds
// strict), and the spot holds him again when the hero comes back.
TEST_F(VovaNPCTest, HeLeapsAtAWallSpotAndLeavesItOnlyPastItsStrictBounds) {
    using M = SplineLevelKit::Marker;
    const tbVector3 spot(0.0f, 3.0f, 0.0f);
    ASSERT_TRUE(SplineLevelKit::Load(Kit().Env(), {}, {M("spot", {{"vovaTarget", "1"}}, spot)}));
    TestHero* hero = Kit().AddHero(tbVector3(-4.0f, 0.0f, 0.0f));
    V* vova = Vova(tbVector3(-7.0f, 0.0f, 0.0f));
    std::vector<int32> path;
    bool leapChecked = false;
    const auto runTo = [&](int32 state, f32 seconds) {
        return FrameRun::LookThenStep(
            FrameRun::FramesIn(seconds),
            [&] {
                Kit().Frames(1);
                if (path.empty() || path.back() != vova->GetState()) path.push_back(vova->GetState());
                if (!leapChecked && vova->GetState() == V::kState_Jump) {
                    leapChecked = true;
                    EXPECT_TRUE(vova->IsJumpingToTarget());
                    EXPECT_FLOAT_EQ(vova->GetBody()->m_acceleration.y, -100.0f);
                    EXPECT_LT(std::fabs(vova->GetPosition().x - spot.x), 8.0f);
                }
            },
            [&] { return vova->GetState() == state; });
    };
    ASSERT_TRUE(runTo(V::kState_Cling, 4.0f)) << vova->GetState();
    EXPECT_TRUE(leapChecked);
    EXPECT_EQ(std::count(path.begin(), path.end(), int32(V::kState_Run)), 1) << "one run, then the leap";
    EXPECT_NEAR(vova->GetPosition().x, spot.x, 0.01f);
    EXPECT_NEAR(vova->GetPosition().y, spot.y, 0.01f);

    const struct {
        f32 heroX;
        bool stays;
    } cases[] = {{7.9f, true}, {-19.1f, true}, {8.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heroX);
        hero->SetPosition(tbVector3(c.heroX, 0.5f, 0.0f));
        Kit().Frames(2);
        EXPECT_EQ(vova->GetState() == V::kState_Cling, c.stays) << vova->GetState();
    }
    hero->SetPosition(tbVector3(-4.0f, 0.5f, 0.0f));
    ASSERT_TRUE(runTo(V::kState_Cling, 6.0f)) << vova->GetState();
    hero->SetPosition(tbVector3(-19.2f, 0.5f, 0.0f));
    Kit().Frames(2);
    EXPECT_EQ(vova->GetState(), V::kState_WallLeave);
}

TEST_F(VovaNPCTest, BuiltStandingIdleWithTheBossesHooks) {
    V* vova = Vova(tbVector3(-4.0f, 0.0f, 0.0f));
    EXPECT_EQ(V::s_instance, vova);
    EXPECT_EQ(FairyObjectLists::s_walkingCompanion.Get(), vova) << "the reaper's fairy finds him";
    EXPECT_EQ(vova->GetTypeKey(), V::kTypeKey);
    ASSERT_NE(vova->GetBody(), nullptr);
    EXPECT_GT(vova->GetFootOffset(), 1.0f) << "half his 2.4-unit height";
    Kit().Frames(3);
    EXPECT_EQ(vova->GetState(), V::kState_Idle);
    EXPECT_TRUE(vova->GetAnim()->IsPlaying("idle"));
    EXPECT_NEAR(vova->GetPosition().y - vova->GetFootOffset(), 0.0f, 0.05f) << "he stands on the floor";
    // Only the strikes of types 27 and 28 reach him, and only a player's sends him off the wall.
    // A strike of type 27 lands as sub-kind 0 whatever move carried it.
    const struct {
        int32 type;
        uint32 flags;
        int32 subKindAfterPrepare;  // of a blow that came with sub-kind 3
    } hits[] = {{27, 1u, 0}, {28, 1u, 3}, {1, 0u, 3}, {2, 0u, 3}};
    for (const auto& h : hits) {
        AttackData blow = EnemyTestKit::Blow(h.type, tbVector3());
        EXPECT_EQ(vova->GetHitFlags(blow), h.flags) << h.type;
        blow.SetSubKind(3);
        vova->PrepareHit(blow);
        EXPECT_EQ(blow.GetSubKind(), h.subKindAfterPrepare) << h.type;
    }
    AttackData fromEnemy = EnemyTestKit::Blow(27, tbVector3());
    fromEnemy.SetAttacker(vova);
    vova->OnKilled(fromEnemy);
    Kit().Frames(1);
    EXPECT_NE(vova->GetState(), V::kState_WallStruck) << "an attacker that is no player does not count";
}

TEST_F(VovaNPCTest, InTheAirTwoIdleUpdatesStayTheThirdFalls) {
    V* vova = Vova(tbVector3(-4.0f, 6.0f, 0.0f));
    vova->SetScripted(true);
    Kit().Frames(1);
    EXPECT_EQ(vova->GetState(), V::kState_Idle);
    Kit().Frames(1);
    EXPECT_EQ(vova->GetState(), V::kState_Idle);
    Kit().Frames(2);
    EXPECT_EQ(vova->GetState(), V::kState_Fall);
    EXPECT_TRUE(vova->GetAnim()->IsPlaying("jumpFall"));
}

TEST_F(VovaNPCTest, AScriptedRunStopsAtItsPointIntoIdle) {
    V* vova = Vova(tbVector3(-10.0f, 0.0f, 0.0f));
    Kit().Frames(2);
    vova->RunTo(6.0f, vova->GetPosition().y, 0.0f);
    Kit().Frames(1);
    EXPECT_EQ(vova->GetState(), V::kState_Run);
    EXPECT_TRUE(vova->IsScripted());
    EXPECT_FALSE(vova->IsFacingLeft());
    ASSERT_TRUE(RunUntilState(vova, V::kState_Idle, 4.0f)) << vova->GetState();
    EXPECT_NEAR(vova->GetPosition().x, 6.0f, 1.6f);
    Kit().RunFor(1.0f);
    EXPECT_EQ(vova->GetState(), V::kState_Idle) << "scripted, he waits there";
}

TEST_F(VovaNPCTest, LandingSearchFindsLedgesAndGaps) {
    // The floor ends at x 0; ground again from `far` on when it is set. Each column's ray runs
    // slantwise from high over him down to 0.8 x column ahead, so it meets the floor nearer.
    const struct {
        f32 vovaX;
        f32 far;
        f32 ledge;
        int32 result;
        f32 minX, maxX, y;
    } cases[] = {
        {-0.5f, 2.0f, 0.0f, 1, 2.0f, 3.0f, -1.0f},   // ground beyond the gap: the landing spot on it
        {-0.5f, 0.0f, 0.0f, 4, 1.1f, 1.1f, -0.25f},  // a gap and no ground within 12 columns: gap column + 2
        {-2.0f, 0.0f, 1.0f, 1, -1.6f, 0.0f, 1.0f},   // a step up of more than 0.48 ahead: its top
        {-6.0f, 0.0f, 0.0f, 0, 0.0f, 0.0f, 0.0f},    // flat floor under every column: nothing
    };
    for (const auto& c : cases) {
        m_watch.reset();
        m_kit.reset();
        EnemyTestKit& kit = Kit(false);
        kit.AddSolid(-24.0f, 0.0f, -2.0f, 0.0f);
        if (c.far > 0.0f) kit.AddSolid(c.far, 24.0f, -2.0f, 0.0f);
        if (c.ledge > 0.0f) kit.AddSolid(-1.6f, 0.0f, 0.0f, c.ledge);
        V* vova = Vova(tbVector3(c.vovaX, 0.0f, 0.0f), false);
        vova->SetScripted(true);
        kit.Frames(2);
        vova->FaceRight();
        const int32 result = vova->FindLandingSpot();
        EXPECT_EQ(result, c.result) << c.vovaX;
        if (result == 0) continue;
        const tbVector3 target = vova->GetMovementTarget();
        EXPECT_GE(target.x, c.minX - 0.05f) << c.vovaX;
        EXPECT_LE(target.x, c.maxX + 0.05f) << c.vovaX;
        if (c.y >= 0.0f) {
            EXPECT_NEAR(target.y, c.y, 0.05f) << c.vovaX;
        }
    }
    m_watch.reset();
}

TEST_F(VovaNPCTest, TheBossesStatesBackAwayStrikeHimIntoTheWallAndFell) {
    V* vova = Vova(tbVector3(4.0f, 0.0f, 0.0f));
    vova->SetScripted(true);
    Kit().Frames(2);
    vova->FaceRight();
    vova->RequestState(V::kState_BackAway);
    Kit().Frames(1);
    EXPECT_LT(vova->GetBody()->GetVelocity().x, 0.0f) << "he steps backwards";
    Kit().RunFor(0.5f);
    EXPECT_EQ(vova->GetState(), V::kState_BackAway);

    Kit().Env().SetSlowMotion(0.3f);
    vova->RequestState(V::kState_StruckAway);
    Kit().Frames(1);
    EXPECT_LT(vova->GetBody()->GetVelocity().x, -30.0f) << "flung away from where he faces";
    // Flung at 40 units a second he meets the room's left edge well within a second.
    ASSERT_TRUE(RunUntilState(vova, V::kState_HitWall, 1.5f)) << vova->GetPosition().x;
    EXPECT_FLOAT_EQ(Kit().Env().GetTimeScale(), 1.0f) << "the slow motion ends once the strike's time passes";
    EXPECT_FALSE(Kit().Env().IsUsingTimeScale());
    ASSERT_TRUE(RunUntilState(vova, V::kState_SlideDown, 1.0f));
    ASSERT_TRUE(RunUntilState(vova, V::kState_Landed, 3.0f));
    EXPECT_TRUE(vova->GetAnim()->IsPlaying("hitWallLand"));
    vova->RequestState(V::kState_Death);
    Kit().Frames(2);
    EXPECT_TRUE(vova->GetAnim()->IsPlaying("death"));
}

TEST_F(VovaNPCTest, HeMournsWhileEveryHeroIsDown) {
    TestHero* hero = Kit().AddHero(tbVector3(-8.0f, 0.0f, 0.0f));
    V* vova = Vova(tbVector3(-5.0f, 0.0f, 0.0f));
    Kit().Frames(3);
    EXPECT_NE(vova->GetState(), V::kState_Mourn);
    hero->RequestPlayerState(Player::kPlayerState_DeadWait);
    ASSERT_TRUE(RunUntilState(vova, V::kState_Mourn, 2.0f)) << vova->GetState();
    Kit().RunFor(0.7f);
    EXPECT_TRUE(vova->GetAnim()->IsPlaying("mourn"));
}

}  // namespace

}  // namespace VovaNPCTests
