#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "KingTestGym.h"
#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "framework/SaveManager.h"
#include "heroes/DoroDoduzu.h"
#include "objects/RatRopeBalloon.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbActorWatch.h"
#include "tbSampleRatRope.h"
#include "tbTestFrame.h"

namespace DoroDoduzuEntranceTests {

namespace {

using K = DoroDoduzu;

/// A king placed from a "fall_in" spawn point at (x, 2) with the intro kind forced, so that his
/// first update starts the fall-in entrance.
K* FallingInKing(KingTestGym& gym, int32 kind, f32 x = 0.0f) {
    const tbVector3 at(x, 2.0f, 0.0f);
    tbSpawnPoint* point = gym.Screen().MakePoint({{"fall_in", "1"}}, at);
    auto* king = new K(&gym.Screen().Env(), point, at, 1.0f, 0);
    king->SetIntroOverride(kind);
    gym.Screen().Env().AddActor(king);
    return king;
}

/// Steps up to `frames` frames; the states he went through, each once in a row.
std::vector<int32> Trace(KingTestGym& gym, K* king, int32 frames, int32 until = -1) {
    std::vector<int32> states;
    for (int32 i = 0; i < frames; ++i) {
        const int32 s = king->GetPlayerState();
        if (states.empty() || states.back() != s) states.push_back(s);
        if (s == until) break;
        gym.Frames(1);
    }
    return states;
}

}  // namespace

TEST(DoroDoduzuEntranceTest, TheDropTimeTheBalloonHeightAndTheAimedLaunch) {
    const struct {
        int32 kind;
        f32 seconds;
    } drops[] = {{0, 0.6f}, {1, 0.8f}, {2, 0.8f}, {5, 0.6f}};
    for (const auto& d : drops) EXPECT_FLOAT_EQ(K::DropTimeForKind(d.kind), d.seconds) << d.kind;
    EXPECT_FLOAT_EQ(K::EntranceBalloonHeight(1.0f, 30.0f), 7.4f) << "6.4 over the intro point";
    EXPECT_FLOAT_EQ(K::EntranceBalloonHeight(1.0f, 12.0f), 4.0f) << "but 8 below the view's top";

    // The launch lands where it aims: its arc passes the target on the way down.
    const struct {
        tbVector3 from, to;
    } launches[] = {{{0.0f, 6.4f, 0.0f}, {3.0f, 0.0f, 0.0f}}, {{2.0f, 5.0f, 0.0f}, {-1.0f, 1.0f, 0.0f}}};
    for (const auto& l : launches) {
        const tbVector3 v = K::LaunchVelocityTo(l.from, l.to, 6.0f, -18.0f);
        EXPECT_FLOAT_EQ(v.y, 6.0f);
        const f32 t = (6.0f + std::sqrt(36.0f + 36.0f * (l.from.y - l.to.y))) / 18.0f;
        EXPECT_NEAR(l.from.x + v.x * t, l.to.x, 1e-4f);
    }
    EXPECT_FLOAT_EQ(K::LaunchVelocityTo(tbVector3(), tbVector3(3.0f, 50.0f, 0.0f), 6.0f, -18.0f).x, 0.0f)
        << "out of reach: straight up";
}

TEST(DoroDoduzuEntranceTest, TheFallInDropsFromAboveTheViewOntoTheIntroPointAndIdles) {
    const struct {
        int32 kind;
        const char* land;
    } cases[] = {{0, "fallFloatLand"}, {1, "fallSplatIdle"}};
    for (const auto& c : cases) {
        KingTestGym gym;
        K* king = FallingInKing(gym, c.kind, 3.0f);
        gym.Frames(2);
        ASSERT_EQ(king->GetPlayerState(), int32(Player::kPlayerState_EnterOffscreen)) << c.kind;
        EXPECT_TRUE(king->IsFallInIntro());
        EXPECT_GT(king->GetPosition().y, king->GetIntroPoint().y + 10.0f) << "waiting out of sight above the view";
        EXPECT_FALSE(king->IsVisible());
        bool landed = false, highAtStart = false;
        std::vector<int32> states;
        for (int32 i = 0; i < 240 && king->GetPlayerState() != Player::kPlayerState_Idle; ++i) {
            gym.Frames(1);
            const int32 s = king->GetPlayerState();
            if (states.empty() || states.back() != s) states.push_back(s);
            if (s == K::kState_EnterDrop && king->GetTimeInState() < 0.1f &&
                king->GetPosition().y > king->GetIntroPoint().y + 10.0f)
                highAtStart = true;
            landed = landed || king->GetAnim()->IsPlaying(c.land);
        }
        const std::vector<int32> expected = {Player::kPlayerState_EnterOffscreen, K::kState_EnterDrop,
                                             Player::kPlayerState_Idle};
        EXPECT_EQ(states, expected) << c.kind;
        EXPECT_TRUE(highAtStart) << c.kind;
        EXPECT_TRUE(landed) << c.kind;
        EXPECT_NEAR(king->GetPosition().x, 3.0f, 1e-3f) << c.kind;
        EXPECT_TRUE(king->IsVisible());
        // The entrance hands gravity back: he settles on the floor.
        gym.Frames(40);
        EXPECT_TRUE(king->GetBody()->IsOnGround()) << c.kind;
    }
}

TEST(DoroDoduzuEntranceTest, TheBalloonLowersHimLetsGoAfterASecondAndFliesOff) {
    KingTestGym gym;
    std::string error;
    ASSERT_TRUE(tbSampleRatRope::Write(".", &error)) << error;
    K* king = FallingInKing(gym, 3, -2.0f);
    const std::vector<int32> before = Trace(gym, king, 400, K::kState_EnterBalloon);
    ASSERT_EQ(before.back(), int32(K::kState_EnterBalloon));
    gym.Frames(2);
    EXPECT_EQ(gym.Count(RatRopeBalloon::kTypeKey), 1) << "one rope, built once";
    auto* rope = dynamic_cast<RatRopeBalloon*>(king->GetEntranceBalloon());
    ASSERT_NE(rope, nullptr);
    EXPECT_NEAR(rope->GetPosition().x, -2.0f, 1e-3f);
    EXPECT_GT(king->GetPosition().y, 3.0f) << "hanging above the intro point";
    gym.Frames(40);
    EXPECT_EQ(king->GetPlayerState(), int32(K::kState_EnterBalloon));
    EXPECT_EQ(gym.Count(RatRopeBalloon::kTypeKey), 1);
    // Once he lets go the rope flies off (and leaves the screen).
    tbActorWatch watch(rope);
    bool flew = false;
    for (int32 i = 0; i < 240 && king->GetPlayerState() != Player::kPlayerState_Idle; ++i) {
        gym.Frames(1);
        flew = flew || (!watch.IsDeleted() && rope->GetState() == RatRopeBalloon::kState_FlyAway);
    }
    EXPECT_EQ(king->GetPlayerState(), int32(Player::kPlayerState_Idle));
    EXPECT_TRUE(flew) << "the rope leaves without him";
    EXPECT_NEAR(king->GetPosition().x, -2.0f, 0.5f) << "the launch carried him onto the intro point";
    EXPECT_EQ(king->GetEntranceBalloon(), nullptr);
}

TEST(DoroDoduzuEntranceTest, TheRunInAndTheBashInComeFromTheLeftOntoTheIntroPoint) {
    for (int32 kind : {4, 5}) {
        KingTestGym gym;
        K* king = FallingInKing(gym, kind, 4.0f);
        const f32 restDepth = king->GetAnim()->GetOffset().z;
        const int32 entrance = kind == 4 ? K::kState_EnterRun : K::kState_EnterBash;
        const std::vector<int32> states = Trace(gym, king, 400, entrance);
        ASSERT_EQ(states.back(), entrance) << kind;
        EXPECT_EQ(states.size(), 3u) << "37, the drop handing over, then the entrance";
        gym.Frames(1);
        EXPECT_LT(king->GetPosition().x, 4.0f - 5.0f) << kind;
        const std::vector<int32> rest = Trace(gym, king, 200, Player::kPlayerState_Idle);
        EXPECT_EQ(rest.back(), int32(Player::kPlayerState_Idle)) << kind;
        if (kind == 4) {
            EXPECT_NEAR(king->GetPosition().x, 4.0f, 1e-3f);
        }
        EXPECT_FLOAT_EQ(king->GetAnim()->GetOffset().z, restDepth) << "the sprite is back from the depth";
    }
}

TEST(DoroDoduzuEntranceTest, TheHangingEntranceWaitsForARopeAndJumpsOffIt) {
    KingTestGym gym;
    std::string error;
    ASSERT_TRUE(tbSampleRatRope::Write(".", &error)) << error;
    K* king = gym.King();
    KingTestGym::Enter(king, K::kState_EnterHanging);
    gym.Frames(80);
    EXPECT_EQ(king->GetPlayerState(), int32(K::kState_EnterHanging)) << "no rope: he waits";
    auto* rope = new RatRopeBalloon(&gym.Screen().Env(), nullptr, king->GetPosition() + tbVector3(0.0f, 5.0f, 0.0f),
                                    1.0f, false);
    gym.Screen().Env().AddActor(rope);
    tbActorWatch hanging(rope);
    gym.Frames(10);
    EXPECT_EQ(king->GetEntranceBalloon(), rope);
    const std::vector<int32> rest = Trace(gym, king, 240, Player::kPlayerState_Idle);
    EXPECT_EQ(rest.back(), int32(Player::kPlayerState_Idle));
    ASSERT_FALSE(hanging.IsDeleted()) << "the scene's rope stays";
    EXPECT_NE(rope->GetState(), int32(RatRopeBalloon::kState_FlyAway)) << "the scene's rope stays";
}

TEST(DoroDoduzuEntranceTest, IdleTimeOutsPlayTheMirrorAndFancyLooksAndGoBackToIdle) {
    const struct {
        bool mirror;
        int32 armour;
        const char* look;
        int32 frames;
    } cases[] = {{true, 0, "timeOutMirror", 6 * 60 + 10},
                 {false, DoroDoduzu::kArmour_Fancy, "timeOutFancy", 8 * 60 + 10}};
    for (const auto& c : cases) {
        KingTestGym gym;
        g_saveSlot.uPlayerArmor = uint8(c.armour);
        K* king = gym.King();
        king->SetMirrorPoseFlag(c.mirror);
        bool looked = false;
        for (int32 i = 0; i < c.frames && !looked; ++i) {
            gym.Frames(1);
            looked = king->GetAnim()->IsPlaying(c.look);
        }
        EXPECT_TRUE(looked) << c.look;
        bool back = false;
        for (int32 i = 0; i < 120 && !back; ++i) {
            gym.Frames(1);
            back = king->GetAnim()->IsPlaying("idle") || king->GetAnim()->IsPlaying("idleFancy");
        }
        EXPECT_TRUE(back) << c.look;
        EXPECT_EQ(king->GetPlayerState(), int32(Player::kPlayerState_Idle));
    }
}

TEST(DoroDoduzuEntranceTest, AtFullRunHeSprintsAndSlowsBackToTheRunLoop) {
    KingTestGym gym;
    K* king = gym.King(-30.0f);
    king->SetScriptedInput(Player::kScripted_RightHeld, true);
    bool sprinted = false;
    for (int32 i = 0; i < 120 && !sprinted; ++i) {
        gym.Frames(1);
        sprinted = king->GetAnim()->IsPlaying("runFast");
    }
    EXPECT_TRUE(sprinted);
    EXPECT_GE(std::fabs(king->GetHorizontalSpeed()), king->GetMovement().maxRunSpeed - 1e-3f) << "only at full run";
    king->SetScriptedInput(Player::kScripted_RightHeld, false);
    gym.Frames(2);
    EXPECT_FALSE(king->GetAnim()->IsPlaying("runFast"));
}

}  // namespace DoroDoduzuEntranceTests
