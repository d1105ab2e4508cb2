// The guest rider: its duel flag, its jumps (the plain one and the one timed to a ramp's
// landing point), its steering, its hit answers, the half-health retreat and the drive-bys.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "framework/gkEnv.h"
#include "guests/BikeCourseSpawns.h"
#include "guests/BrakkleBike.h"
#include "player/KnockbackComponent.h"
#include "guests/BrakkleBikeManager.h"
#include "guests/BrakkleBikeObject.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbSampleGuestHeroes.h"
#include "tbSamplePlayer.h"
#include "tbSampleVehicles.h"
#include "tbTestFrame.h"
#include "tbToolFiles.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

namespace BrakkleBikeTests {

namespace {

using B = BrakkleBike;

class BrakkleBikeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        const tbTempFolder& folder = m_screen.Folder();
        ASSERT_TRUE(tbSampleGuestHeroes::Write(folder.Path(), &error)) << error;
        ASSERT_TRUE(tbSampleVehicles::Write(folder.Path(), &error)) << error;
        ASSERT_TRUE(tbToolFiles::Write(folder.File("course.lvb"), tbSampleVehicles::CourseLevel(), &error)) << error;
        m_screen.Reset(gkEnv::kMode_Stage);
        m_screen.Env().LoadLevel("course.lvb");
        m_screen.Env().GetSpawnManager()->SetEnabled(false);
        tbRandom::Seed(102);
        m_hero = m_screen.AddHero(0, nullptr, tbVector3(2.0f, 1.6f, 0.0f));
        m_hero->Enter(Player::kPlayerState_Idle);
    }
    B* Rider(tbSpawnPoint* point = nullptr, const tbVector3& at = tbVector3(8.0f, 1.6f, 0.0f)) {
        B* rider = new B(&m_screen.Env(), point, at);
        m_screen.Env().AddActor(rider);
        return rider;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
    }
    /// Asks for `state` and plays the frame that enters it.
    void Enter(B* rider, int32 state) {
        rider->RequestState(state);
        Frames(1);
        ASSERT_EQ(rider->GetState(), state);
    }
    static AttackData Hit(int32 type, f32 knockX = 1.0f) {
        AttackDef def;
        def.m_damage = 1.0f;
        def.m_type = type;
        def.m_knockbackDir = tbVector3(knockX, 0.0f, 0.0f);
        return AttackData(def);
    }

    PlayerTestScreen m_screen;
    TestHero* m_hero = nullptr;
};

TEST_F(BrakkleBikeTest, TheDuelFlagComesFromTheSpawnPointsSecondValue) {
    EXPECT_FALSE(Rider()->IsDuel()) << "no spawn point outside a challenge";
    tbSpawnPoint* plain = m_screen.MakePoint({});
    EXPECT_FALSE(Rider(plain)->IsDuel());
    tbSpawnPoint* duel = m_screen.MakePoint({});
    duel->SetKeptValue(1, 1.0f);
    B* rider = Rider(duel);
    EXPECT_TRUE(rider->IsDuel());
    EXPECT_EQ(B::GetInstance(), rider);
    // The course's own maker stands it beside the "bike" point (its game flag set: not lowered).
    B* made = B::Create(&m_screen.Env());
    ASSERT_NE(made, nullptr);
    EXPECT_NEAR(made->GetPosition().x, tbSampleVehicles::kBikeStartX + B::kSpawnOffsetX, 0.01f);
    // The "bike" point keeps its height on the screen (its y is no depth), and the rider
    // stands as high above it as one made by hand stands above its own position.
    const tbSpawnPoint* point = BikeCourseSpawns::Find(&m_screen.Env(), BikeCourseSpawns::kBike);
    ASSERT_NE(point, nullptr);
    EXPECT_NEAR(point->GetPosition().y, tbSampleVehicles::kBikeStartY, 0.01f);
    EXPECT_NEAR(point->GetPosition().z, 0.0f, 0.01f);
    const f32 lift = Rider(nullptr, tbVector3(8.0f, 0.0f, 0.0f))->GetPosition().y;
    EXPECT_NEAR(made->GetPosition().y, tbSampleVehicles::kBikeStartY + B::kSpawnOffsetY + lift, 0.01f);
}

TEST_F(BrakkleBikeTest, AJumpIsThePlainOneUnlessAScrollingCourseCarriesALandingPointToIt) {
    const struct {
        f32 landing, x, scroll, rise, speed;
    } rows[] = {{0.0f, 10.0f, -50.0f, 0.0f, 16.0f},
                {30.0f, 10.0f, 0.0f, 0.0f, 16.0f},
                {5.0f, 10.0f, -50.0f, 0.0f, 16.0f},
                {20.0f, 10.0f, -50.0f, 0.0f, 2.8f},
                {30.0f, 10.0f, -40.0f, 1.0f, 9.0f}};
    for (const auto& r : rows)
        EXPECT_NEAR(B::JumpSpeedFor(r.landing, r.x, r.scroll, r.rise), r.speed, 1e-4f) << r.landing << " " << r.scroll;
}

TEST_F(BrakkleBikeTest, ARampJumpLandsWhenTheCourseHasCarriedItsLandingPointUnderTheRider) {
    tbSpawnPoint* point = m_screen.MakePoint({});
    auto* course = new BrakkleBikeManager(&m_screen.Env(), point);
    course->SetScrollSpeed(-40.0f);
    B* rider = Rider();
    Frames(1);
    // Neither a swipe nor a jump of its own gets in the way.
    rider->SetAttackCooldown(100.0f);
    rider->SetJumpCooldown(100.0f);
    Enter(rider, B::kState_Ride);
    BrakkleBikeObject* ramp = course->PlaceObject(BrakkleBikeObject::kKind_Ramp, rider->GetPosition(), 0.0f, 1.0f);
    ASSERT_NE(ramp, nullptr);
    const f32 rampX = ramp->GetPosition().x;
    for (int32 i = 0; i < 60 && rider->GetState() != B::kState_Jump; ++i) Frames(1);
    ASSERT_EQ(rider->GetState(), B::kState_Jump);
    EXPECT_FLOAT_EQ(rider->GetLandingX(), rampX + 2.0f * 3.2f + 16.0f);
    EXPECT_EQ(course->GetLastFloatingRamp(), nullptr) << "the ramp is let go once taken";
    // In the air for the time the course needs to bring the landing point under the rider.
    const f32 airtime = (rider->GetLandingX() - rider->GetPosition().x) / 40.0f;
    int32 frames = 0;
    while (rider->GetState() == B::kState_Jump && frames < 300) {
        Frames(1);
        ++frames;
        if (frames == 5) {
            EXPECT_GT(rider->GetHeightAboveBase(), 0.0f);
        }
    }
    EXPECT_NEAR(f32(frames), airtime * 60.0f, 3.0f);
    EXPECT_EQ(rider->GetState(), B::kState_Ride);
    EXPECT_FLOAT_EQ(rider->GetHeightAboveBase(), 0.0f);
    delete course;
}

TEST_F(BrakkleBikeTest, ItSteersTowardItsChasePointAndAStruckRiderBoostsOnlyOnceSlowed) {
    B* rider = Rider();
    Frames(1);
    const struct {
        tbVector3 chase;
        f32 signX, signY;
    } rows[] = {{{20, 1.6f, 0}, 1, 0}, {{-4, 1.6f, 0}, -1, 0}, {{8, 6, 0}, 0, 1}, {{8, -4, 0}, 0, -1}};
    for (const auto& r : rows) {
        rider->SetChasePoint(r.chase);
        rider->SetPosition(tbVector3(8.0f, 1.6f, 0.0f));
        rider->GetCharacter()->SetVelocity(tbVector3());
        rider->Steer(kFrame);
        const tbVector3 v = rider->GetVelocity();
        EXPECT_EQ(v.x > 0 ? 1.0f : (v.x < 0 ? -1.0f : 0.0f), r.signX) << r.chase.x << "," << r.chase.y;
        EXPECT_EQ(v.y > 0 ? 1.0f : (v.y < 0 ? -1.0f : 0.0f), r.signY) << r.chase.x << "," << r.chase.y;
    }
    rider->OnDamaged(Hit(1));
    ASSERT_TRUE(rider->IsBoosting());
    rider->SetChasePoint(tbVector3(40, 1.6f, 0));
    rider->GetCharacter()->SetVelocity(tbVector3(20.0f, 0, 0));
    rider->Steer(kFrame);
    EXPECT_FLOAT_EQ(rider->GetVelocity().x, 20.0f) << "no push while still fast";
    rider->GetCharacter()->SetVelocity(tbVector3(10.0f, 0, 0));
    rider->Steer(kFrame);
    EXPECT_GT(rider->GetVelocity().x, 10.0f);
    EXPECT_FALSE(rider->IsBoosting());
}

TEST_F(BrakkleBikeTest, DriveBysAnswerLightlyAndGoOnlyOnceOffScreenAfterTwoSeconds) {
    B* rider = Rider();
    Frames(1);
    const struct {
        int32 state, type;
        uint32 flags;
    } rows[] = {{B::kState_DriveByRight, 2, 0x400A},
                {B::kState_DriveByLeft, 1, 0x4A},
                {B::kState_LeapByRight, 2, 0x400A},
                {B::kState_LeapByLeft, 5, 0x4A},
                {B::kState_Farewell, 2, 0}};
    for (const auto& r : rows) {
        Enter(rider, r.state);
        EXPECT_EQ(rider->GetHitFlags(Hit(r.type)), r.flags) << r.state;
    }
    for (int32 state : {int32(B::kState_DriveByRight), int32(B::kState_LeapByLeft)}) {
        B* pass = Rider();
        tbActorWatch watch(pass);
        Enter(pass, state);
        EXPECT_FALSE(pass->IsShadowShown());
        int32 frames = 1;
        while (!watch.IsDeleted() && frames < 400) {
            Frames(1);
            ++frames;
        }
        ASSERT_TRUE(watch.IsDeleted()) << state;
        EXPECT_GE(frames, 120) << state;
        EXPECT_LE(frames, 123) << state << ": it crossed the view well before two seconds";
    }
}

TEST_F(BrakkleBikeTest, AtHalfHealthTheRiderRidesAheadOutOfTheFightOnceAndTheCourseBringsItBack) {
    // The last section's course, stepped here, is what sends the rider back into the duel.
    auto* course = new BrakkleBikeManager(&m_screen.Env(), m_screen.MakePoint({}));
    course->SetSection(5);
    B* rider = Rider();
    Frames(1);
    rider->SetAttackCooldown(100.0f);
    rider->SetJumpCooldown(100.0f);
    Enter(rider, B::kState_Ride);
    const f32 full = rider->GetCombat().GetMaxHealth();
    rider->GetCombat().SetHealth(full * 0.5f);
    rider->OnDamaged(Hit(1, -1.0f));
    EXPECT_LT(rider->GetVelocity().x, 0.0f) << "thrown the way the blow points";
    Frames(1);
    ASSERT_EQ(rider->GetState(), B::kState_RideAhead);
    for (int32 i = 0; i < 120 && rider->GetState() == B::kState_RideAhead; ++i) Frames(1);
    Frames(1);
    EXPECT_EQ(rider->GetState(), B::kState_Aside);
    EXPECT_TRUE(rider->HasRetreated());
    const f32 cameraX = m_screen.Env().GetGameCamera()->GetPosition().x;
    EXPECT_NEAR(std::fabs(rider->GetPosition().x - cameraX), 27.2f, 0.5f);
    // The course sends it back into the duel, healed; a later blow at half health does not send it
    // off again.
    course->UpdateCourse();
    Frames(1);
    ASSERT_EQ(rider->GetState(), B::kState_DuelRideIn);
    for (int32 i = 0; i < 120 && rider->GetState() == B::kState_DuelRideIn; ++i) Frames(1);
    Frames(1);
    EXPECT_NE(rider->GetState(), B::kState_DuelRideIn);
    EXPECT_FLOAT_EQ(rider->GetCombat().GetHealth(), full);
    rider->GetCombat().SetHealth(full * 0.25f);
    rider->OnDamaged(Hit(1));
    Frames(1);
    EXPECT_NE(rider->GetState(), B::kState_RideAhead);
    delete course;
}

TEST_F(BrakkleBikeTest, TheDuelWaitsForTheBikesThenRidesInAndHandsControlBackToFight) {
    B* rider = Rider();
    Frames(30);
    EXPECT_EQ(rider->GetState(), B::kState_Wait) << "a hero off a bike never starts the duel";
    rider->GetCombat().SetHealth(1.0f);
    Enter(rider, B::kState_DuelIntro);
    EXPECT_FALSE(m_hero->IsInputEnabled());
    EXPECT_FLOAT_EQ(rider->GetCombat().GetHealth(), rider->GetCombat().GetMaxHealth());
    const f32 cameraX = m_screen.Env().GetGameCamera()->GetPosition().x;
    for (int32 i = 0; i < 200 && rider->GetState() == B::kState_DuelIntro; ++i) Frames(1);
    EXPECT_NEAR(rider->GetPosition().x, cameraX + 9.6f, 0.5f) << "the ride-in ends ahead of the view's centre";
    Frames(2);
    EXPECT_TRUE(rider->GetState() == B::kState_Ride || rider->GetState() == B::kState_Swipe ||
                rider->GetState() == B::kState_Jump)
        << rider->GetState();
    EXPECT_TRUE(m_hero->IsInputEnabled());
}

TEST_F(BrakkleBikeTest, AStruckRiderIsPushedAwayFromTheBlowUnlessItsRideIsScripted) {
    const struct {
        f32 knockX;
        bool scripted;
        f32 side;
    } rows[] = {{1.0f, false, 1.0f}, {-1.0f, false, -1.0f}, {1.0f, true, 0.0f}};
    for (const auto& r : rows) {
        B* rider = Rider();
        Frames(1);
        rider->SetScripted(r.scripted);
        rider->OnDamaged(Hit(1, r.knockX));
        const auto* push = rider->FindComponent<KnockbackComponent>();
        ASSERT_NE(push, nullptr);
        EXPECT_EQ(push->IsRunning(), r.side != 0.0f) << r.knockX << r.scripted;
        if (r.side != 0.0f) {
            EXPECT_FLOAT_EQ(push->GetSpeed(), B::kHitPushSpeed * r.side) << r.knockX;
            EXPECT_FLOAT_EQ(push->GetDeceleration(), B::kHitPushBrake * r.side);
            EXPECT_FLOAT_EQ(push->GetActive(), B::kHitPushTime);
        }
        rider->Destroy();
        Frames(1);
    }
}

}  // namespace

}  // namespace BrakkleBikeTests
