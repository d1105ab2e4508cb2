// The pond king's fish and his ichor drops through real frames: a fish's rest in the tree, its
// drop, floats, hops and leap home; its armed jumps by beat ticks and delay, its hold at the top
// of a jump, splashes and sounds; a drop's arrival at the hero and the ichor it pours.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "framework/SaveManager.h"
#include "ObjectSoundLog.h"
#include "StatePath.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "framework/ItemDefines.h"
#include "framework/SaveData.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "tbActorWatch.h"
#include "tbSampleVevavuzuPond.h"
#include "towns/VevavuzuFish.h"
#include "towns/VevavuzuSpit.h"

namespace VevavuzuFishTests {

namespace {

using F = VevavuzuFish;
constexpr f32 kHalfPi = 1.5707964f;

class VevavuzuFishTest : public ::testing::Test {
protected:
    void SetUp() override {
        tbRandom::Seed(5);
        MakeKit(false);
        ObjectSoundLog::Start();
    }
    /// The screen, with a floor whose top is y 0 when asked, and the pond's bundles in its folder.
    void MakeKit(bool floor) {
        m_kit.reset();
        m_kit.reset(new EnemyTestKit(floor));
        std::string error;
        ASSERT_TRUE(tbSampleVevavuzuPond::Write(".", &error)) << error;
    }
    void TearDown() override {
        m_kit.reset();
        ObjectSoundLog::Stop();
    }
    /// A fish of the king's pond, the room about the origin, resting at depth 9 of 11.
    F* Fish(const tbVector3& home, bool held = true) {
        auto* fish = new F(m_kit->ScreenEnv(), home, 9.0f, 11.0f);
        fish->SetPond(tbShape(tbVector3(), EnemyTestKit::kRoomHalfX, EnemyTestKit::kRoomHalfY, 0.0f));
        fish->SetHeld(held);
        fish->UpdatePondLevels();
        m_kit->AddToScreen(fish);
        return fish;
    }
    /// Frames until `done` holds, at most `seconds` of them, noting the fish's states.
    template <class Done>
    bool Run(F* fish, f32 seconds, Done done) {
        return FrameRun::LookThenStep(
            FrameRun::FramesIn(seconds),
            [&] {
                m_kit->Frames(1);
                StatePath::Note(m_path, fish->GetState());
            },
            done);
    }
    std::unique_ptr<EnemyTestKit> m_kit;
    std::vector<int32> m_path;
};

TEST_F(VevavuzuFishTest, AHeldFishWaitsHiddenAndOneLetGoFloatsAtTheSurface) {
    F* held = Fish(tbVector3(-6.4f, 9.6f, 0.0f));
    F* loose = Fish(tbVector3(), false);
    m_kit->Frames(3);
    EXPECT_EQ(held->GetState(), F::kState_Hidden);
    EXPECT_TRUE(held->GetAnim()->IsPlaying("hidden"));
    EXPECT_FLOAT_EQ(held->GetDepth(), 9.0f);
    EXPECT_EQ(loose->GetState(), F::kState_InWater);
    EXPECT_NEAR(loose->GetPosition().y, -EnemyTestKit::kRoomHalfY + F::kSurfaceLift, 1e-4f);
    EXPECT_NEAR(loose->GetSplashY(), -EnemyTestKit::kRoomHalfY + F::kSplashLift, 1e-4f);
    held->RequestState(F::kState_Home);
    m_kit->Frames(1);
    EXPECT_TRUE(held->GetAnim()->IsPlaying("treeIdle"));
    EXPECT_EQ(held->GetPosition(), held->GetHome());
}

TEST_F(VevavuzuFishTest, AShiverDropsItIntoThePondWhereItHopsAndLeapsHomeAgain) {
    // Several draws, homes near and far from where the leap starts: the leap's arc still brings
    // the fish within a tenth of home.
    const tbVector3 homes[] = {{5.6f, 6.4f, 0.0f}, {-6.4f, 9.6f, 0.0f}, {-15.0f, 9.6f, 0.0f}, {-18.0f, 6.4f, 0.0f}};
    for (uint32 seed : {1u, 2u, 3u, 4u}) {
        tbRandom::Seed(seed);
        m_path.clear();
        F* fish = Fish(homes[seed - 1]);
        fish->RequestState(F::kState_Home);
        m_kit->Frames(1);
        fish->RequestState(F::kState_Shiver);
        ASSERT_TRUE(Run(fish, 3.0f, [&] { return fish->GetState() == F::kState_TreeDrop; })) << seed;
        ASSERT_TRUE(Run(fish, 3.0f, [&] { return fish->GetState() == F::kState_Float; })) << seed;
        EXPECT_NEAR(fish->GetPosition().y, fish->GetSurfaceY(), 1e-4f);
        ASSERT_TRUE(Run(fish, 8.0f, [&] { return fish->GetState() == F::kState_Home; }))
            << seed << ": " << StatePath::Text(m_path);
        EXPECT_TRUE(StatePath::InOrder(m_path, {F::kState_Float, F::kState_Hop, F::kState_LeapHome, F::kState_Home}))
            << StatePath::Text(m_path);
        EXPECT_EQ(fish->GetPosition(), fish->GetHome());
        EXPECT_FLOAT_EQ(fish->GetDepth(), 9.0f);
        EXPECT_GE(fish->GetSplashCount(), 2) << "in and out of the water";
        fish->Destroy();
        m_kit->Frames(1);
    }
}

TEST_F(VevavuzuFishTest, AnArmedJumpLaunchesOnItsLastTickOrAfterItsDelay) {
    struct Case {
        int32 ticks;
        f32 delay;
        int32 ticksGiven;
        bool launched;
    };
    const Case cases[] = {{3, 0.0f, 2, false}, {3, 0.0f, 3, true}, {0, 0.0f, 5, false}, {1, 0.5f, 1, true}};
    for (const Case& c : cases) {
        F* fish = Fish(tbVector3(), false);
        m_kit->Frames(1);
        fish->ArmJump(4.0f, tbVector3(0.0f, 30.0f, 0.0f), c.ticks, 3.0f, 0.0f, 0.0f);
        if (c.delay > 0.0f) fish->SetLaunchDelay(c.delay);
        for (int32 i = 0; i < c.ticksGiven; ++i) fish->TickJump();
        m_kit->Frames(1);
        if (c.delay > 0.0f) {
            EXPECT_EQ(fish->GetState(), F::kState_InWater) << "still waiting out its delay";
            m_kit->Frames(FrameRun::FramesIn(c.delay) - 3);
            EXPECT_EQ(fish->GetState(), F::kState_InWater);
            m_kit->Frames(6);
        }
        EXPECT_EQ(fish->GetState() == F::kState_Airborne, c.launched) << c.ticks << " " << c.ticksGiven;
        if (c.launched) {
            m_kit->Frames(2);
            EXPECT_NEAR(fish->GetPosition().x, 4.0f, 1e-4f);
            EXPECT_GT(fish->GetPosition().y, fish->GetSurfaceY());
            EXPECT_TRUE(fish->GetAnim()->IsPlaying("jump"));
            EXPECT_EQ(fish->GetAnim()->GetFrame(), 2) << "rising";
        }
        fish->Destroy();
        m_kit->Frames(1);
    }
}

TEST_F(VevavuzuFishTest, AJumpHoldsAtItsTopLeaningAwayOrDancingAndSplashesInAndOut) {
    for (const bool dancer : {false, true}) {
        ObjectSoundLog::Clear();
        m_path.clear();
        F* fish = Fish(tbVector3(), false);
        fish->SetDancer(dancer);
        m_kit->Frames(1);
        fish->ArmJump(6.0f, tbVector3(-4.0f, 30.0f, 0.0f), 1, 3.0f, 0.0f, 0.3f);
        fish->TickJump();
        ASSERT_TRUE(Run(fish, 2.0f, [&] { return fish->GetState() == F::kState_Apex; })) << dancer;
        EXPECT_EQ(fish->GetSplashCount(), 1) << "out of the water";
        EXPECT_EQ(ObjectSoundLog::Count(F::kSound_Leave), 1);
        m_kit->Frames(1);
        if (dancer) {
            EXPECT_TRUE(fish->GetAnim()->IsPlaying("treeDance"));
            EXPECT_EQ(ObjectSoundLog::Count(F::kSound_Dance), 1);
        } else {
            EXPECT_TRUE(fish->GetAnim()->IsPlaying("treeIdle"));
            EXPECT_FLOAT_EQ(fish->GetAnim()->GetSpeed(), 8.0f);
            // Right of the middle it faces away from it, tipped a quarter turn.
            EXPECT_TRUE(fish->IsFacingRight());
            EXPECT_NEAR(std::fabs(fish->GetTilt()), kHalfPi, 1e-4f);
        }
        const tbVector3 top = fish->GetPosition();
        m_kit->Frames(FrameRun::FramesIn(0.2f));
        EXPECT_EQ(fish->GetState(), F::kState_Apex);
        EXPECT_EQ(fish->GetPosition(), top) << "held still";
        ASSERT_TRUE(Run(fish, 2.0f, [&] { return fish->GetState() == F::kState_InWater; }));
        EXPECT_TRUE(StatePath::InOrder(m_path, {F::kState_Airborne, F::kState_Apex, F::kState_Airborne}));
        EXPECT_EQ(fish->GetSplashCount(), 2) << "and back in";
        // A dancer comes down the way it went up, turned about; the other falls straight.
        if (dancer) {
            EXPECT_GT(fish->GetPosition().x, top.x + 1.0f);
        } else {
            EXPECT_NEAR(fish->GetPosition().x, top.x, 1e-3f);
        }
        fish->Destroy();
        m_kit->Frames(1);
    }
}

TEST_F(VevavuzuFishTest, ATemporaryFishGoesOnceItLands) {
    F* fish = Fish(tbVector3(), false);
    tbActorWatch watch(fish);
    fish->SetVanishOnLanding(true);
    fish->ArmJump(0.0f, tbVector3(0.0f, 20.0f, 0.0f), 1, 3.0f, 0.0f, 0.0f);
    fish->TickJump();
    m_kit->Frames(FrameRun::FramesIn(1.0f));
    EXPECT_TRUE(watch.IsLeaving() || watch.IsDeleted());
}

TEST(VevavuzuSpitPaletteTest, ATargetedDropTakesItsIchorsPaletteAndTheHealthOneOtherwise) {
    const int32 cases[][2] = {{25, 140}, {29, 138}, {30, 236}, {49, 134}, {50, 135}, {51, 136}, {0, 134}, {77, 134}};
    for (const auto& c : cases) EXPECT_EQ(VevavuzuSpit::PaletteForIchor(c[0]), c[1]) << c[0];
}

class VevavuzuSpitTest : public VevavuzuFishTest {
protected:
    void SetUp() override {
        VevavuzuFishTest::SetUp();
        MakeKit(true);
        m_saved = g_saveSlot;
        g_saveSlot.rChaliceContents[0] = g_saveSlot.rChaliceContents[1] = 0;
        m_hero = m_kit->AddHero(tbVector3(6.0f, 0.0f, 0.0f));
        m_kit->Frames(10);
    }
    void TearDown() override {
        g_saveSlot = m_saved;
        VevavuzuFishTest::TearDown();
    }
    VevavuzuSpit* Drop(int32 ichor, int32 pour) {
        auto* drop = new VevavuzuSpit(m_kit->ScreenEnv(), tbVector3(-6.0f, 4.0f, 0.0f), m_hero->GetPosition(), ichor,
                                      pour, 0.0f);
        m_kit->AddToScreen(drop);
        return drop;
    }
    SaveData m_saved;
    TestHero* m_hero = nullptr;
};

TEST_F(VevavuzuSpitTest, ATargetedDropArcsOntoTheHeroAndFillsHisChalice) {
    struct Case {
        bool noDelivery;
        int32 ichor;
        uint32 chalice0, chalice1;
    };
    // The first drop fills the first chalice, the second the next; an undelivered drop pours
    // nothing; a third ichor finds both chalices full and spills.
    const Case cases[] = {{false, 49, 1, 0}, {true, 50, 1, 0}, {false, 51, 1, 3}, {false, 50, 1, 3}};
    int32 arrivals = 0;
    for (const Case& c : cases) {
        ObjectSoundLog::Clear();
        VevavuzuSpit* drop = Drop(c.ichor, 1);
        drop->SetNoDelivery(c.noDelivery);
        tbActorWatch watch(drop);
        EXPECT_GT(drop->GetVelocity().y, VevavuzuSpit::kMinLift - 1e-3f) << "it rises at least at 40";
        bool posed = false;
        const bool arrived = FrameRun::StepThenLook(
            FrameRun::FramesIn(4.0f),
            [&] {
                m_kit->Frames(1);
                posed = posed || m_hero->GetPlayerState() == Player::kPlayerState_PresentDrop;
            },
            [&] { return watch.IsLeaving() || watch.IsDeleted(); });
        ASSERT_TRUE(arrived) << c.ichor;
        EXPECT_EQ(posed, !c.noDelivery) << "the hero holds his chalice out while a poured drop flies";
        if (!c.noDelivery) ++arrivals;
        // The take ends of itself.
        ASSERT_TRUE(FrameRun::LookThenStep(
            FrameRun::FramesIn(3.0f), [&] { m_kit->Frames(1); },
            [&] { return m_hero->GetPlayerState() == Player::kPlayerState_Idle; }));
        // He takes the presented chalice back, filled.
        EXPECT_EQ(g_saveSlot.rChaliceContents[0], c.chalice0) << c.ichor;
        EXPECT_EQ(g_saveSlot.rChaliceContents[1], c.chalice1) << c.ichor;
        EXPECT_EQ(ObjectSoundLog::Count(VevavuzuSpit::kSound_Arrive), c.noDelivery ? 0 : 1);
    }
    EXPECT_EQ(arrivals, 3);
}

TEST_F(VevavuzuSpitTest, AFreeDropFallsThroughTheHeroAndPoursNothing) {
    auto* drop =
        new VevavuzuSpit(m_kit->ScreenEnv(), m_hero->GetPosition() + tbVector3(0.0f, 3.0f, 0.0f), tbVector3(), 0.0f, 0);
    m_kit->AddToScreen(drop);
    EXPECT_TRUE(drop->IsFree());
    tbActorWatch watch(drop);
    m_kit->Frames(30);
    ASSERT_FALSE(watch.IsDeleted());
    EXPECT_EQ(drop->GetState(), VevavuzuSpit::kState_Flying);
    EXPECT_LT(drop->GetPosition().y, m_hero->GetPosition().y - 1.0f) << "past him";
    EXPECT_TRUE(drop->GetAnim()->IsPlaying("ichorAngle")) << "falling";
    EXPECT_EQ(g_saveSlot.rChaliceContents[0], 0u);
}

}  // namespace

}  // namespace VevavuzuFishTests
