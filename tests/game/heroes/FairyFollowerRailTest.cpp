#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "anim/tbSplineFormat.h"
#include "framework/SessionManager.h"
#include "heroes/FairyFollower.h"
#include "objects/RatRopeBalloon.h"
#include "player/FairyRopeRide.h"
#include "player/GrindRail.h"
#include "render/tbRenderPass.h"
#include "tbActorWatch.h"
#include "tbSampleFairies.h"
#include "tbSampleRatRope.h"
#include "tbSplineWriter.h"
#include "tbTestFrame.h"

namespace FairyFollowerRailTests {

namespace {

using F = FairyFollower;
constexpr int32 kReaperGrind = 115;

/// A rope-balloon ride with its slots, standing in for the king hero's balloon.
class TestRide : public tbActor, public FairyRopeRide {
public:
    struct Slot {
        tbActor* actor;
        tbAnimComponent* anim;
        int32 state, player;
    };
    explicit TestRide(tbEnv* env) : tbActor(env, nullptr) {}
    int32 GetSlotCount() const override { return int32(slots.size()); }
    tbActor* GetSlotActor(int32 i) const override { return slots[size_t(i)].actor; }
    const tbAnimComponent* GetSlotAnim(int32 i) const override { return slots[size_t(i)].anim; }
    int32 GetSlotState(int32 i) const override { return slots[size_t(i)].state; }
    void SetSlotState(int32 i, int32 state) override { slots[size_t(i)].state = state; }
    int32 GetSlotPlayer(int32 i) const override { return slots[size_t(i)].player; }
    tbVector3 HangOnFeet(tbAnimComponent*, bool) override { return GetPosition() + tbVector3(0.0f, -3.0f, 0.0f); }
    tbVector3 HangOnHands(tbAnimComponent*) override { return GetPosition() + tbVector3(0.0f, -2.0f, -0.3f); }
    uint8 GetFlagByte() const override { return 1; }
    bool IsCallingFairy() const override { return calling; }
    int32 GetRideState() const override { return 0; }

    std::vector<Slot> slots;
    bool calling = false;
};

class RailRoom {
public:
    RailRoom() {
        std::string error;
        EXPECT_TRUE(tbSampleFairies::Write(".", &error)) << error;
        m_hero = m_kit.AddHero(tbVector3(-6, 0, 0));
        m_kit.Frames(30);
    }
    ~RailRoom() { m_rails.clear(); }
    TestHero* Hero() { return m_hero; }
    F* Fairy(int32 kind) {
        auto* fairy =
            new F(m_kit.ScreenEnv(), nullptr, m_hero, F::Def{m_hero->GetPosition(), kind, false, F::kMode_Owned});
        m_kit.AddToScreen(fairy);
        m_kit.Frames(2);
        fairy->SetAttentionCooldown(100.0f);
        fairy->SetScanCooldown(100.0f);
        return fairy;
    }
    GrindRail* Rail(f32 x0, f32 x1, f32 y, f32 speed) {
        m_splines.push_back(tbSplineWriter::Build("rail", {tbSplineWriter::Line({x0, y, 0}, {x1, y, 0})}));
        std::vector<uint8>& data = m_splines.back();
        EXPECT_TRUE(tbSplineFormat::FixUp(data.data(), uint32(data.size())));
        m_rails.push_back(
            std::make_unique<GrindRail>(&m_kit.Env(), tbSplineFormat::FromRecord(data.data()), speed, 0.0f, false));
        return m_rails.back().get();
    }
    void Hold(int32 state) {
        if (m_hero->GetPlayerState() != state) m_hero->Enter(state, 0.0f);
    }
    EnemyTestKit& Kit() { return m_kit; }

private:
    EnemyTestKit m_kit;
    TestHero* m_hero = nullptr;
    std::vector<std::vector<uint8>> m_splines;
    std::vector<std::unique_ptr<GrindRail>> m_rails;
};

}  // namespace

TEST(FairyFollowerRailTest, ReapersFairyMountsGrindsAndJumpsOffTheRailsEnd) {
    RailRoom room;
    TestHero* hero = room.Hero();
    hero->m_characterId = 2;
    hero->FaceRight();
    F* fairy = room.Fairy(F::kKind_Devedid);
    const f32 railY = hero->GetPosition().y - 1.5f - 0.05f;
    room.Rail(-12.0f, 2.0f, railY, 8.0f);
    std::vector<int32> states;
    std::vector<f32> grindY;
    tbVector3 jumpVelocity, jumpAcceleration;
    for (int32 i = 0; i < 60 * 6; ++i) {
        room.Hold(kReaperGrind);
        room.Kit().Frames(1);
        const int32 state = fairy->GetStateMachine().GetState();
        if (states.empty() || states.back() != state) {
            states.push_back(state);
            if (state == F::kFairyState_RailJump) {
                jumpVelocity = fairy->GetVelocity();
                jumpAcceleration = fairy->GetAcceleration();
            }
        }
        if (state == F::kFairyState_RailGrind && fairy->GetRailListener().IsRiding())
            grindY.push_back(fairy->GetPosition().y);
        if (state == F::kFairyState_RailJump) break;
    }
    const std::vector<int32> expected = {F::kFairyState_Follow, F::kFairyState_RailMount, F::kFairyState_RailGrind,
                                         F::kFairyState_RailJump};
    ASSERT_GE(states.size(), 5u);
    EXPECT_EQ(std::vector<int32>(states.end() - 4, states.end()), expected);
    // On a flat rail with nothing beneath it rides 5 x dt above the rail's height.
    ASSERT_FALSE(grindY.empty());
    EXPECT_NEAR(grindY.back(), railY + 5.0f * kFrame, 0.01f);
    // Off the end: 95 per cent of its speed, 25 up, falling under -92.
    EXPECT_NEAR(jumpVelocity.x, 8.0f * 0.95f, 0.05f);
    EXPECT_NEAR(jumpVelocity.y, 25.0f - 92.0f * kFrame, 0.01f) << "one frame of the fall already taken";
    EXPECT_FLOAT_EQ(jumpAcceleration.y, -92.0f);
    // It comes down again beside its owner.
    int32 frames = 0;
    for (frames = 0; frames < 120 && fairy->GetStateMachine().GetState() != F::kFairyState_Follow; ++frames) {
        room.Hold(kReaperGrind);
        room.Kit().Frames(1);
    }
    EXPECT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_Follow);
    EXPECT_FALSE(fairy->GetRailListener().IsRiding());
    EXPECT_FALSE(fairy->GetRailListener().IsEnabled());
}

TEST(FairyFollowerRailTest, OnAScrollingCourseTheFairyIsPushedNearTheViewsLeftEdge) {
    const struct {
        bool course;
        f32 x;
        f32 extra;
        bool fallsBack;
    } cases[] = {{false, -20.0f, 0.0f, false}, {true, 5.0f, 0.0f, false},   {true, -8.3f, 0.0f, false},
                 {true, -8.4f, 4.0f, false},   {true, -10.0f, 4.0f, false}, {true, -11.5f, 4.0f, false},
                 {true, -11.6f, 4.0f, true}};
    for (const auto& c : cases) {
        bool fallsBack = !c.fallsBack;
        EXPECT_FLOAT_EQ(F::RailCourseExtraSpeed(c.course, c.x, -10.0f, &fallsBack), c.extra) << c.x;
        EXPECT_EQ(fallsBack, c.fallsBack) << c.x;
    }
}

TEST(FairyFollowerRailTest, OwnerOffTheRailSendsTheFairyBack) {
    RailRoom room;
    TestHero* hero = room.Hero();
    hero->m_characterId = 2;
    F* fairy = room.Fairy(F::kKind_Devedid);
    room.Kit().Frames(10);
    room.Hold(kReaperGrind);
    room.Kit().Frames(2);
    ASSERT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_RailMount);
    room.Hold(0);
    room.Kit().Frames(2);
    EXPECT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_Follow);
    // The first hero never takes his fairy onto a rail.
    hero->m_characterId = 0;
    room.Hold(kReaperGrind);
    room.Kit().Frames(5);
    EXPECT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_Follow);
}

TEST(FairyFollowerRailTest, RopeBalloonCallsTheFairyToHangOnAndSlotsWaitForIt) {
    RailRoom room;
    F* fairy = room.Fairy(F::kKind_Gorvin);
    auto* ride = new TestRide(room.Kit().ScreenEnv());
    ride->SetPosition(room.Hero()->GetPosition() + tbVector3(3.0f, 6.0f, 0.0f));
    room.Kit().AddToScreen(ride);
    tbActorWatch rideWatch(ride);
    fairy->SetBalloonTarget(ride, ride);
    room.Kit().Frames(5);
    EXPECT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_Follow) << "a balloon that does not call";
    ride->calling = true;
    room.Kit().Frames(2);
    ASSERT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_BalloonApproach);
    room.Kit().Frames(15);
    EXPECT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_BalloonReach);
    room.Kit().Frames(45);
    ASSERT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_BalloonHang);
    EXPECT_TRUE(fairy->GetAnim()->IsPlaying("hangOn"));
    const tbVector3 hands = ride->GetPosition() + tbVector3(0.0f, -2.0f, 0.0f);
    EXPECT_NEAR(fairy->GetPosition().x, hands.x, 1e-4f);
    EXPECT_NEAR(fairy->GetPosition().y, hands.y, 1e-4f);
    EXPECT_NEAR(fairy->GetAnim()->GetOffset().z, -0.3f, 1e-4f);
    // The balloon goes: back to following, the offset restored.
    ride->calling = false;
    ride->Destroy();
    room.Kit().Frames(2);
    EXPECT_TRUE(rideWatch.IsDeleted());
    EXPECT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_Follow);
    EXPECT_NEAR(fairy->GetAnim()->GetOffset().z, -0.75f, 1e-4f);

    // Waiting hidden for a slot: only a ready slot of its own bundle and player takes it.
    auto* ride2 = new TestRide(room.Kit().ScreenEnv());
    room.Kit().AddToScreen(ride2);
    auto* seat = new tbActor(room.Kit().ScreenEnv(), nullptr);
    seat->SetPosition(tbVector3(4.0f, 5.0f, 2.0f));
    auto* seatAnim = new tbAnimComponent(&passWorld);
    seatAnim->SetAnimResource(fairy->GetAnimPath());
    seat->AddComponent(seatAnim, true);
    room.Kit().AddToScreen(seat);
    ride2->slots = {{seat, seatAnim, 3, 0}};
    fairy->SetBalloonTarget(ride2, ride2);
    fairy->GrabRopeBalloon(false, ride2);
    room.Kit().Frames(5);
    ASSERT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_BalloonWait);
    EXPECT_FALSE(fairy->GetAnim()->IsVisible());
    ride2->slots[0].state = FairyRopeRide::kSlot_Ready;
    room.Kit().Frames(2);
    EXPECT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_Follow);
    EXPECT_EQ(ride2->slots[0].state, FairyRopeRide::kSlot_Taken);
    EXPECT_TRUE(fairy->GetAnim()->IsVisible());
}

TEST(FairyFollowerRailTest, TheRatRopeCallsTheFairyOnAndSeatsHerAgainOnLanding) {
    RailRoom room;
    std::string error;
    ASSERT_TRUE(tbSampleRatRope::Write(".", &error)) << error;
    g_sessionManager.ClearRopeBalloons();
    RatRopeBalloonHooks::Get().isFlyerAnim = &F::IsCompanionAnim;
    F* fairy = room.Fairy(F::kKind_Gorvin);
    auto* rope = new RatRopeBalloon(room.Kit().ScreenEnv(), nullptr,
                                    room.Hero()->GetPosition() + tbVector3(3.0f, 6.0f, 0.0f), 1.0f, false);
    rope->SetCullMode(tbActor::kCull_Never);
    room.Kit().AddToScreen(rope);
    // The hero sends his fairy; this test's hero keeps no fairy of his own, so she is told directly.
    room.Hero()->SendFairyToRope(rope, rope);
    fairy->SetBalloonTarget(rope, rope);
    room.Kit().Frames(5);
    EXPECT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_Follow) << "a waiting rope does not call";

    // The lift calls her: she reaches the rope's foot hold and hangs on its chain.
    rope->StartLift();
    room.Kit().Frames(3);
    ASSERT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_BalloonApproach);
    room.Kit().Frames(70);
    ASSERT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_BalloonHang);
    EXPECT_EQ(rope->GetHangCount(), 1);
    ASSERT_EQ(g_sessionManager.GetRopeBalloonCount(), 1);
    EXPECT_EQ(g_sessionManager.GetRopeBalloon(0).m_flag, 0) << "she rides the hero's rope, not the companion's";

    // Landing at the next level: her rider flies off the rope and she takes its place.
    rope->ClearHangers();
    fairy->GrabRopeBalloon(false, rope, rope);
    rope->RequestState(RatRopeBalloon::kState_Landing);
    room.Kit().Frames(2);
    ASSERT_EQ(rope->GetRiderCount(), 1);
    EXPECT_TRUE(rope->GetRider(0).flyer);
    ASSERT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_BalloonWait);
    room.Kit().Frames(60);
    EXPECT_EQ(rope->GetRider(0).state, FairyRopeRide::kSlot_Taken);
    EXPECT_EQ(fairy->GetStateMachine().GetState(), F::kFairyState_Follow);
    EXPECT_TRUE(fairy->GetAnim()->IsVisible());
    RatRopeBalloonHooks::Get() = RatRopeBalloonHooks();
    g_sessionManager.ClearRopeBalloons();
}

}  // namespace FairyFollowerRailTests
