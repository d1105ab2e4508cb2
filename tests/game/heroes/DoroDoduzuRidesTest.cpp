#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tbActorWatch.h"
#include "KingTestGym.h"
#include "ObjectSoundLog.h"
#include "physics/tbPhysicsUtils.h"
#include "SaveSlotScope.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "heroes/DoroDoduzu.h"
#include "heroes/DoroDoduzuHawfel.h"
#include "heroes/FairyFollower.h"
#include "heroes/SubweaponConfetti.h"
#include "objects/BonusWarp.h"
#include "objects/RatRopeBalloon.h"
#include "pickups/BounceGemPickup.h"
#include "pickups/MoneyBagPickup.h"
#include "pickups/Pickup.h"
#include "pickups/RirozudoPickup.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/PlayerCompanion.h"
#include "tbLogCapture.h"
#include "tbSampleFairies.h"
#include "tbSampleRatRope.h"
#include "tbSampleWarpBundles.h"
#include "world/tbGameCamera.h"

namespace DoroDoduzuRidesTests {

namespace {

using K = DoroDoduzu;

DoroDoduzuHawfel* CallBird(KingTestGym& gym, K* king) {
    auto* bird = new DoroDoduzuHawfel(&gym.Screen().Env(), king, king->GetPosition(), false);
    gym.Screen().Env().AddActor(bird);
    return bird;
}

/// A king on the floor with a bonus warp hanging `above` over him.
struct WarpScene {
    KingTestGym gym;
    K* king = nullptr;
    BonusWarp* warp = nullptr;
    explicit WarpScene(f32 above) {
        std::string error;
        EXPECT_TRUE(tbSampleWarpBundles::Write(".", &error)) << error;
        king = gym.King();
        warp = new BonusWarp(&gym.Screen().Env(), nullptr, king->GetPosition() + tbVector3(0.0f, above, 0.0f),
                             tbVector3(1.0f, 0.0f, 0.0f), 0.0f);
        gym.Screen().Env().AddActor(warp);
        gym.Frames(1);
    }
};

}  // namespace

TEST(DoroDoduzuRidesTest, GrabbingABonusWarpHeLeapsUpAndHangsOnWhileItCarriesHim) {
    WarpScene scene(3.0f);
    K* king = scene.king;
    ASSERT_TRUE(king->GrabBonusWarp(scene.warp));
    scene.gym.Frames(1);
    EXPECT_EQ(king->GetState().GetState(), K::kState_WarpLeap);
    bool hung = false;
    for (int32 i = 0; i < 90 && !hung; ++i) {
        scene.gym.Frames(1);
        hung = king->GetState().GetState() == K::kState_WarpHang;
    }
    ASSERT_TRUE(hung) << "the leap reached the warp";
    EXPECT_FALSE(king->IsPitCheckOn()) << "carried, he cannot fall out of the level";
    scene.gym.Frames(2);
    EXPECT_EQ(scene.warp->GetState(), BonusWarp::kState_Sinking) << "hanging on starts the ride";
    scene.gym.Frames(8);
    tbVector3 point;
    ASSERT_TRUE(scene.warp->AttachRider(&point, king->GetAnim()));
    EXPECT_NEAR(king->GetPosition().x, point.x, 0.05f);
    EXPECT_NEAR(king->GetPosition().y, point.y, 0.05f);
    tbGameCamera* camera = scene.gym.Screen().Env().GetGameCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->IsEasingHorizontally()) << "the view glides after the warp";
    king->RequestPlayerState(K::kState_WarpJumpOff);
    scene.gym.Frames(1);
    EXPECT_FALSE(camera->IsEasingHorizontally()) << "and follows him straight again once he lets go";
    const f32 hangY = king->GetPosition().y;
    scene.gym.Frames(10);
    EXPECT_GT(king->GetPosition().y, hangY + 1.0f) << "he jumps off, up and away from the warp";
    for (int32 i = 0; i < 180 && king->GetPlayerState() == K::kState_WarpJumpOff; ++i) scene.gym.Frames(1);
    EXPECT_EQ(king->GetPlayerState(), Player::kPlayerState_Idle) << "and lands standing";
    EXPECT_TRUE(king->IsPitCheckOn());
    EXPECT_EQ(king->GetWarpRide(), nullptr);
}

TEST(DoroDoduzuRidesTest, WhenTheWarpArrivesHeJumpsOffItAndFallsFreeAgain) {
    WarpScene scene(3.0f);
    K* king = scene.king;
    ASSERT_TRUE(king->GrabBonusWarp(scene.warp));
    for (int32 i = 0; i < 90 && king->GetPlayerState() != K::kState_WarpHang; ++i) scene.gym.Frames(1);
    ASSERT_EQ(king->GetPlayerState(), K::kState_WarpHang);
    for (int32 i = 0; i < 1200 && !scene.warp->IsLeaving(); ++i) scene.gym.Frames(1);
    ASSERT_TRUE(scene.warp->IsLeaving()) << "warp state " << scene.warp->GetState();
    scene.gym.Frames(2);
    EXPECT_EQ(king->GetPlayerState(), Player::kPlayerState_Jump);
    EXPECT_GT(tbPhysicsUtils::GetBodyVelocity(king->GetBody()).y, 0.0f) << "he jumps up off it";
    EXPECT_TRUE(king->IsPitCheckOn());
    EXPECT_EQ(king->GetBody()->GetMaskBits(), Player::kBodyMask) << "he collides again";
}

TEST(DoroDoduzuRidesTest, TheWarpLeapAlwaysEndsHangingOnAndAWarpGoneMidRideDropsHim) {
    WarpScene scene(3.0f);
    K* king = scene.king;
    ASSERT_TRUE(king->GrabBonusWarp(scene.warp));
    scene.gym.Frames(2);
    ASSERT_EQ(king->GetState().GetState(), K::kState_WarpLeap);
    king->RequestPlayerState(Player::kPlayerState_Fall);
    scene.gym.Frames(1);
    EXPECT_EQ(king->GetState().GetState(), K::kState_WarpHang) << "leaving the leap is redirected to the hang";
    tbLogCapture log;
    scene.warp->SetFlag(tbActor::kFlag_DestroyPending);
    scene.gym.Frames(3);
    EXPECT_EQ(king->GetState().GetState(), Player::kPlayerState_Fall);
    EXPECT_EQ(king->GetWarpRide(), nullptr);
    EXPECT_TRUE(log.Contains("bonus warp he rode is gone"));
}

TEST(DoroDoduzuRidesTest, TheRatSaverIsRefusedWhenItWouldCostTooMuchOrAlreadyRuns) {
    const struct {
        int32 armour;
        f32 health;
        bool completed;
        int32 state;
        bool refused;
    } cases[] = {
        {K::kArmour_RatSave, 9.0f, false, Player::kPlayerState_Fall, false},
        {K::kArmour_RatSave, 8.0f, false, Player::kPlayerState_Fall, true},
        {K::kArmour_RatSave, 5.0f, true, Player::kPlayerState_Fall, false},
        {K::kArmour_RatSave, 4.0f, true, Player::kPlayerState_Fall, true},
        {K::kArmour_RatSave, 20.0f, false, K::kState_RatSave, true},
        {K::kArmour_RatSave, 20.0f, false, K::kState_RatCarry, true},
        {K::kArmour_Ramp, 20.0f, false, Player::kPlayerState_Fall, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(K::RatSaveRefused(c.armour, c.health, c.completed, c.state), c.refused)
            << c.health << " completed " << c.completed << " state " << c.state;
    }
}

TEST(DoroDoduzuRidesTest, APitRescueCostsItsHealthUnlessASpikeHitPaidAndCarriesHimUpOnTheRat) {
    const struct {
        bool completed;
        int32 from;
        f32 loss;
    } cases[] = {{false, Player::kPlayerState_Fall, 8.0f},
                 {true, Player::kPlayerState_Fall, 4.0f},
                 {false, Player::kPlayerState_SpikeHit, 0.0f}};
    for (const auto& c : cases) {
        KingTestGym gym;
        g_saveSlot.uGameCompleteCount = c.completed ? 1 : 0;
        K* king = gym.KingInTheAir(6.0f);
        king->GetCombat().SetHealthAndMax(20.0f);
        king->GetState().SetState(c.from, true);
        king->GetState().Update(0.0f);
        const f32 before = king->GetCombat().GetHealth();
        KingTestGym::Enter(king, K::kState_RatSave);
        EXPECT_FLOAT_EQ(before - king->GetCombat().GetHealth(), c.loss) << c.from << " completed " << c.completed;
        EXPECT_EQ(king->GetRescueCount(), 1);
        const f32 y0 = king->GetPosition().y;
        gym.Frames(20);
        EXPECT_GT(king->GetPosition().y, y0 + 2.0f) << "the rat lifts him";
        // Past the jump-off the rat hovers with him, then lets go and flies off.
        gym.Frames(40);
        EXPECT_EQ(king->GetState().GetState(), K::kState_RatCarry);
        const int32 flown = king->GetRatsFlown();
        gym.Frames(170);
        EXPECT_NE(king->GetState().GetState(), K::kState_RatCarry);
        EXPECT_EQ(king->GetRatsFlown(), flown + 1);
    }
}

TEST(DoroDoduzuRidesTest, TheBirdTurnsDownAtTheViewsTopAndItsSteeringWaitsForTheCooldown) {
    KingTestGym gym;
    K* king = gym.King();
    DoroDoduzuHawfel* bird = CallBird(gym, king);
    king->MountHawfel(bird);
    gym.Frames(1);
    ASSERT_EQ(king->GetState().GetState(), K::kState_BirdRide);
    EXPECT_GT(king->GetFlightVelocity().y, 0.0f);
    const tbGameCamera* camera = gym.Screen().Env().GetGameCamera();
    int32 frames = 0;
    while (king->GetFlightVelocity().y > 0.0f && frames < 600) {
        gym.Frames(1);
        ++frames;
    }
    ASSERT_LT(frames, 600) << "the bird never turned down";
    // It turned within a frame's flight of the view's top, not at a wall or a ceiling.
    EXPECT_TRUE(camera->IsAboveView(king->GetPosition().y + 2.0f + 0.2f, -1.0f, 1.0f, false));
    EXPECT_FALSE(camera->IsAboveView(king->GetPosition().y, 0.0f, 1.0f, false));
    // Holding up at once does not turn him back: the steer cooldown still runs.
    EXPECT_GT(king->GetSteerCooldown(), 0.0f);
    king->SetScriptedInput(Player::kScripted_UpHeld, true);
    gym.Frames(1);
    EXPECT_LT(king->GetFlightVelocity().y, 0.0f);
    gym.Frames(12);
    EXPECT_GT(king->GetFlightVelocity().y, 0.0f) << "once the cooldown ran out, up turned him";
    king->SetScriptedInput(Player::kScripted_UpHeld, false);
    // A bird whose life ends keeps him still while it shakes; its vanishing drops him.
    bird->Expire();
    gym.Frames(2);
    const tbVector3 held = king->GetPosition();
    gym.Frames(5);
    EXPECT_NEAR(king->GetPosition().x, held.x, 0.01f);
    EXPECT_NEAR(king->GetPosition().y, held.y, 0.01f);
    gym.Frames(60);
    EXPECT_EQ(king->GetState().GetState(), Player::kPlayerState_Fall);
}

TEST(DoroDoduzuRidesTest, OnIceHeSkatesReversingSlowsHimToRestBeforeHeSpeedsTheOtherWayAndAWallCrashesHim) {
    KingTestGym gym;
    StruckObjectKit::AddSolid(&gym.Screen().Env(), -40.0f, 40.0f, 0.2f, kPhysCategory_Ice, 0.5f);
    K* king = gym.King(0.0f);
    king->SetScriptedInput(Player::kScripted_RightHeld, true);
    for (int32 i = 0; i < 30 && king->GetState().GetState() != K::kState_Skate; ++i) gym.Frames(1);
    ASSERT_EQ(king->GetState().GetState(), K::kState_Skate);
    king->SetScriptedInput(Player::kScripted_RightHeld, false);
    gym.Frames(5);
    const f32 x0 = king->GetPosition().x;
    gym.Frames(6);
    EXPECT_GT(king->GetPosition().x, x0 + 1.0f) << "the skate carries him on without a held direction";
    king->SetScriptedInput(Player::kScripted_LeftHeld, true);
    gym.Frames(1);
    EXPECT_TRUE(king->GetAnim()->IsPlaying("skateTurn"));
    f32 slowest = 1e9f;
    for (int32 i = 0; i < 10 && king->GetAnim()->IsPlaying("skateTurn"); ++i) {
        gym.Frames(1);
        slowest = std::min(slowest, std::fabs(king->GetHorizontalSpeed()));
    }
    EXPECT_LT(slowest, 1.0f) << "the turn brings him to rest";
    gym.Frames(10);
    king->SetScriptedInput(Player::kScripted_LeftHeld, false);
    EXPECT_FALSE(king->IsFacingRight());
    EXPECT_LT(king->GetHorizontalSpeed(), -10.0f);
    // Skating left he runs into a wall at the ice's end.
    StruckObjectKit::AddSolid(&gym.Screen().Env(), -14.0f, king->GetPosition().x - 2.0f, 6.0f, 1, 6.0f);
    bool crashed = false;
    for (int32 i = 0; i < 60 && !crashed; ++i) {
        gym.Frames(1);
        crashed = king->GetState().GetState() == K::kState_SkateCrash;
    }
    EXPECT_TRUE(crashed);
}

TEST(DoroDoduzuRidesTest, HeRunsToAFarBalloonLeapsToANearOneAndHangsOnTheExitForItsGameStatesTime) {
    const struct {
        f32 distance;
        bool onGround, runs;
    } approaches[] = {
        {6.5f, true, true}, {6.4f, true, true}, {6.3f, false, false}, {6.3f, true, false}, {9.0f, false, false}};
    for (const auto& a : approaches) {
        EXPECT_EQ(K::BalloonRunsTo(a.distance, a.onGround), a.runs) << a.distance << " ground " << a.onGround;
    }
    const struct {
        int32 gameState;
        uint32 flags;
        f32 leave;
    } leaves[] = {{1, 0u, 1.8f}, {113, 0u, 2.3f}, {36, 0u, 2.75f}, {36, 1u, 1.8f}};
    for (const auto& l : leaves) {
        EXPECT_FLOAT_EQ(K::BalloonLeaveTime(l.gameState, l.flags), l.leave) << l.gameState << " " << l.flags;
    }
    // The scripted exit: found, run to, leapt to and grabbed.
    KingTestGym gym;
    std::string error;
    ASSERT_TRUE(tbSampleRatRope::Write(".", &error)) << error;
    K* king = gym.King();
    auto* rope = new RatRopeBalloon(&gym.Screen().Env(), nullptr, king->GetPosition() + tbVector3(10.0f, 1.0f, 0.0f),
                                    1.0f, false);
    gym.Screen().Env().AddActor(rope);
    gym.Frames(2);
    KingTestGym::Enter(king, K::kState_BalloonFind);
    std::vector<int32> seen;
    for (int32 i = 0; i < 240 && king->GetPlayerState() != K::kState_BalloonGrab; ++i) {
        gym.Frames(1);
        if (seen.empty() || seen.back() != king->GetPlayerState()) seen.push_back(king->GetPlayerState());
    }
    const std::vector<int32> path = {K::kState_BalloonRun, K::kState_BalloonLeap, K::kState_BalloonGrab};
    EXPECT_EQ(seen, path);
    EXPECT_EQ(king->GetRopeBalloon(), rope);
    EXPECT_FALSE(king->IsPitCheckOn()) << "the rope carries him off the view's top";
    KingTestGym::Enter(king, Player::kPlayerState_Fall);
    EXPECT_TRUE(king->IsPitCheckOn());
}

TEST(DoroDoduzuRidesTest, GrabbingTheExitBalloonTakesEveryGemInViewButOnlyTheMoneyBagsNearHim) {
    SaveSlotScope slot;
    KingTestGym gym;
    // On a finished campaign's replay the gems a death scattered lie about too.
    g_saveSlot.uGameCompleteCount = 1;
    std::string error;
    ASSERT_TRUE(tbSampleRatRope::Write(".", &error)) << error;
    K* king = gym.King();
    const tbVector3 at = king->GetPosition();
    auto* rope = new RatRopeBalloon(&gym.Screen().Env(), nullptr, at + tbVector3(0.0f, 3.0f, 0.0f), 1.0f, false);
    gym.Screen().Env().AddActor(rope);
    enum Kind { kBag, kGem, kDeathGem };
    const struct {
        Kind kind;
        f32 dx;
        bool taken;
    } pickups[] = {{kBag, 5.0f, true},  {kBag, -5.5f, true},  {kBag, 7.0f, false},     {kGem, 8.0f, true},
                   {kGem, -9.0f, true}, {kGem, 60.0f, false}, {kDeathGem, 4.0f, true}, {kDeathGem, 60.0f, true}};
    const char* const kindNames[] = {"bag at ", "gem at ", "death gem at "};
    std::vector<Pickup*> placed;
    std::vector<tbActorWatch> watches;
    for (const auto& p : pickups) {
        const tbVector3 where = at + tbVector3(p.dx, 1.0f, 0.0f);
        tbEnv* env = &gym.Screen().Env();
        Pickup* pickup = nullptr;
        MoneyBagPickup::Def def;
        def.amount = 50;
        def.dropKind = 1;
        def.heroType = -1;
        if (p.kind == kBag) pickup = new MoneyBagPickup(env, nullptr, where, def);
        if (p.kind == kGem) pickup = new RirozudoPickup(env, nullptr, where, 0);
        if (p.kind == kDeathGem) pickup = new BounceGemPickup(env, nullptr, where, 100, false);
        // Out of view a pickup would be culled: kept, a deleted one was taken.
        pickup->SetCullMode(tbActor::kCull_Never);
        gym.Screen().Env().AddActor(pickup);
        placed.push_back(pickup);
        watches.emplace_back(pickup);
    }
    gym.Frames(1);
    king->SetRopeBalloon(rope);
    KingTestGym::Enter(king, K::kState_BalloonGrab);
    for (size_t i = 0; i < placed.size(); ++i) {
        const bool gone = watches[i].IsDeleted() || placed[i]->GetState() == Pickup::kState_Collected ||
                          placed[i]->IsStatePending(Pickup::kState_Collected);
        EXPECT_EQ(gone, pickups[i].taken) << kindNames[pickups[i].kind] << pickups[i].dx;
    }
}

TEST(DoroDoduzuRidesTest, TheSpinningLeapToACallingBalloonThrowsThreeHarmlessConfettiFromEachHandOnce) {
    KingTestGym gym;
    std::string error;
    ASSERT_TRUE(tbSampleRatRope::Write(".", &error)) << error;
    K* king = gym.King();
    auto* rope = new RatRopeBalloon(&gym.Screen().Env(), nullptr, king->GetPosition() + tbVector3(3.0f, 4.0f, 0.0f),
                                    1.0f, false);
    gym.Screen().Env().AddActor(rope);
    gym.Frames(2);
    king->StartFollowerHold(rope);
    int32 most = 0;
    for (int32 i = 0; i < 120 && king->GetPlayerState() != K::kState_BalloonGrab; ++i) {
        gym.Frames(1);
        most = std::max(most, gym.Count(SubweaponConfetti::kTypeKey));
    }
    EXPECT_EQ(king->GetPlayerState(), K::kState_BalloonGrab) << "the leap reaches the rope's handle";
    EXPECT_EQ(most, 6);
    tbActor* found[16] = {};
    const uint32 n = gym.Screen().Env().FindActorsByType(16, found, SubweaponConfetti::kTypeKey);
    for (uint32 i = 0; i < n; ++i) EXPECT_FALSE(static_cast<SubweaponConfetti*>(found[i])->Attacks());
}

TEST(DoroDoduzuRidesTest, AJingleExitPlaysOneVictoryJingleWhicheverWayHeLeaptForIt) {
    constexpr int32 kJingle = 646, kGrab = 166;
    const struct { bool jingle, spinning; } cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
    ObjectSoundLog::Start();
    for (const auto& c : cases) {
        KingTestGym gym;
        std::string error;
        ASSERT_TRUE(tbSampleRatRope::Write(".", &error)) << error;
        K* king = gym.King();
        ObjectTestScreen::Properties properties;
        if (!c.jingle) properties.push_back({"NOJINGLE", ""});
        // Spawned ropes hang 1.6 higher than their point.
        auto* rope = gym.Screen().Spawn<RatRopeBalloon>(properties, king->GetPosition() + tbVector3(3.0f, 2.4f, 0.0f),
                                                        1.0f, false);
        gym.Frames(2);
        ObjectSoundLog::Clear();
        if (c.spinning) {
            king->StartFollowerHold(rope);
            for (int32 i = 0; i < 120 && king->GetPlayerState() != K::kState_BalloonGrab; ++i) gym.Frames(1);
        } else {
            king->SetRopeBalloon(rope);
            KingTestGym::Enter(king, K::kState_BalloonGrab);
        }
        ASSERT_EQ(king->GetPlayerState(), K::kState_BalloonGrab) << "jingle " << c.jingle << " spin " << c.spinning;
        EXPECT_EQ(ObjectSoundLog::Count(kJingle), c.jingle ? 1 : 0) << "jingle " << c.jingle << " spin " << c.spinning;
        EXPECT_EQ(ObjectSoundLog::Count(kGrab), 1);
    }
    ObjectSoundLog::Stop();
}

TEST(DoroDoduzuRidesTest, CaughtOnABalloonHeHangsStillUnderAMarkOfSurprise) {
    KingTestGym gym;
    std::string error;
    ASSERT_TRUE(tbSampleRatRope::Write(".", &error)) << error;
    K* king = gym.King();
    auto* rope = new RatRopeBalloon(&gym.Screen().Env(), nullptr, king->GetPosition() + tbVector3(0.0f, 3.0f, 0.0f),
                                    1.0f, false);
    gym.Screen().Env().AddActor(rope);
    gym.Frames(2);
    king->SetRopeBalloon(rope);
    const uint32 made = AnimEffect::GetCreatedCount();
    KingTestGym::Enter(king, K::kState_BalloonCaught);
    EXPECT_EQ(AnimEffect::GetCreatedCount(), made + 1);
    EXPECT_EQ(AnimEffect::GetLastType(), 12);
    gym.Frames(10);
    EXPECT_EQ(king->GetPlayerState(), K::kState_BalloonCaught);
    const tbVector3 hands = rope->HangOnHands(king->GetAnim());
    EXPECT_NEAR(king->GetPosition().x, hands.x, 0.05f);
    EXPECT_NEAR(king->GetPosition().y, hands.y, 0.05f);
}

TEST(DoroDoduzuRidesTest, LeapingToTheExitBalloonHeCallsHisFairyWhoHangsOnItsRope) {
    KingTestGym gym;
    std::string error;
    ASSERT_TRUE(tbSampleRatRope::Write(".", &error)) << error;
    ASSERT_TRUE(tbSampleFairies::Write(".", &error)) << error;
    PlayerCompanion::SetCreator(&FairyFollower::CreateHeroCompanion);
    g_sessionManager.SetCompanionCampaign(4);
    K* king = gym.King();
    king->SpawnFairy(false);
    ASSERT_TRUE(king->HasFairy());
    auto* fairy = static_cast<FairyFollower*>(king->GetFairy()->GetCompanionActor());
    auto* rope = new RatRopeBalloon(&gym.Screen().Env(), nullptr, king->GetPosition() + tbVector3(3.0f, 1.0f, 0.0f),
                                    1.0f, false);
    gym.Screen().Env().AddActor(rope);
    gym.Frames(30);
    EXPECT_EQ(fairy->GetStateMachine().GetState(), FairyFollower::kFairyState_Follow) << "a rope alone calls nobody";
    KingTestGym::Enter(king, K::kState_BalloonFind);
    bool hung = false;
    for (int32 i = 0; i < 240 && !hung; ++i) {
        gym.Frames(1);
        hung = fairy->GetStateMachine().GetState() == FairyFollower::kFairyState_BalloonHang;
    }
    EXPECT_TRUE(hung) << "fairy state " << fairy->GetStateMachine().GetState() << ", king " << king->GetPlayerState();
    EXPECT_EQ(king->GetPlayerState(), K::kState_BalloonGrab);
    g_sessionManager.SetCompanionCampaign(0);
}

}  // namespace DoroDoduzuRidesTests
