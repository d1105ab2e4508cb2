#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ReaperTestGym.h"
#include "anim/tbAnimComponent.h"
#include "anim/tbSplineFormat.h"
#include "heroes/DaveravEruzar.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/GrindRail.h"
#include "player/Player.h"
#include "player/RailListener.h"
#include "tbSplineWriter.h"

namespace DaveravEruzarGrindTests {

namespace {

/// The gym with a straight rail from `x0` to `x1` at height `y`, running at `speed`.
class GrindGym {
public:
    explicit GrindGym(const std::vector<ReaperTestGym::Solid>& solids = {}) : m_gym(solids) {}
    ~GrindGym() { m_rails.clear(); }
    GrindRail* Rail(f32 x0, f32 x1, f32 y, f32 speed, bool reversed = false) {
        m_splines.push_back(tbSplineWriter::Build("rail", {tbSplineWriter::Line({x0, y, 0}, {x1, y, 0})}));
        std::vector<uint8>& data = m_splines.back();
        EXPECT_TRUE(tbSplineFormat::FixUp(data.data(), uint32(data.size())));
        m_rails.push_back(std::make_unique<GrindRail>(&m_gym.Screen().Env(), tbSplineFormat::FromRecord(data.data()),
                                                      speed, 0.0f, reversed));
        return m_rails.back().get();
    }
    /// The reaper dropped onto the rail at `x`, `height` above it.
    DaveravEruzar* Rider(f32 x, f32 railY) {
        DaveravEruzar* reaper = m_gym.Reaper(x);
        reaper->SetPosition(tbVector3(x, railY + 2.5f, 0.0f), false);
        reaper->GetBody()->SetPosition(tbVector3(x, railY + 2.5f, 0.0f));
        reaper->RequestPlayerState(Player::kPlayerState_Fall);
        return reaper;
    }
    ReaperTestGym& Gym() { return m_gym; }

private:
    ReaperTestGym m_gym;
    std::vector<std::vector<uint8>> m_splines;
    std::vector<std::unique_ptr<GrindRail>> m_rails;
};

constexpr f32 kRailY = 4.0f;

}  // namespace

TEST(DaveravEruzarGrindRules, TheBoostRisesFallsAndDecaysWithinItsLimits) {
    struct Row {
        int32 held;
        bool heavy;
        f32 start;
        f32 limit;
    };
    // Ten seconds of a key: the boost stops at the limit of that side and mode.
    const Row rows[] = {
        {1, false, 0.0f, 4.0f},  {1, true, 0.0f, 4.65f},   {-1, false, 0.0f, -5.0f}, {-1, true, 0.0f, -5.2f},
        {1, false, -3.0f, 4.0f}, {-1, false, 3.0f, -5.0f}, {0, false, 3.0f, 0.0f},   {0, false, -3.0f, 0.0f},
    };
    for (const Row& r : rows) {
        f32 boost = r.start;
        bool crossed = false;
        for (int32 i = 0; i < 600; ++i) {
            const f32 next = DaveravEruzar::StepGrindBoost(boost, 1.0f / 60.0f, r.held, r.heavy);
            if (r.held == 0) crossed = crossed || (boost > 0.0f && next < 0.0f) || (boost < 0.0f && next > 0.0f);
            boost = next;
        }
        EXPECT_FLOAT_EQ(boost, r.limit) << r.held << " " << r.heavy << " " << r.start;
        EXPECT_FALSE(crossed) << "a released boost decays to 0 without overshooting";
    }
    // A key against the boost's sign first drops it to 0, then drives it its own way.
    EXPECT_FLOAT_EQ(DaveravEruzar::StepGrindBoost(3.0f, 0.1f, -1, false), 0.0f);
    EXPECT_FLOAT_EQ(DaveravEruzar::StepGrindBoost(0.0f, 0.1f, -1, false), -0.5f);
    EXPECT_FLOAT_EQ(DaveravEruzar::StepGrindBoost(-3.0f, 0.1f, 1, false), 0.0f);
    EXPECT_FLOAT_EQ(DaveravEruzar::StepGrindBoost(0.5f, 0.1f, 1, true), 0.5f + 0.1f * 6.9f);
}

TEST(DaveravEruzarGrindRules, ThePoseFollowsTheSlopeAndTheKeys) {
    EXPECT_STREQ(DaveravEruzar::GrindAnimName(0, 0, false), "railGrind");
    EXPECT_STREQ(DaveravEruzar::GrindAnimName(0, 0, true), "railGrindDownPress");
    EXPECT_STREQ(DaveravEruzar::GrindAnimName(0, 1, true), "railGrindFWD");
    EXPECT_STREQ(DaveravEruzar::GrindAnimName(1, 2, false), "railGrindUpBack");
    EXPECT_STREQ(DaveravEruzar::GrindAnimName(2, 0, true), "railGrindDown");
    EXPECT_STREQ(DaveravEruzar::GrindAnimName(2, 1, false), "railGrindDownFWD");
}

TEST(DaveravEruzarGrindTest, HeRidesTheRailBoostsAndJumpsOffItsEnd) {
    GrindGym gym;
    gym.Rail(-8.0f, 8.0f, kRailY, 10.0f);
    DaveravEruzar* reaper = gym.Rider(-6.0f, kRailY);
    ASSERT_TRUE(gym.Gym().SeenState(reaper, DaveravEruzar::kState_RailGrind, 90)) << reaper->GetPlayerState();
    EXPECT_TRUE(reaper->IsFacingRight());
    // Holding right boosts him along the rail.
    reaper->SetScriptedInput(Player::kScripted_RightHeld, true);
    gym.Gym().Frames(20);
    EXPECT_GT(reaper->GetRailListener().m_speedBonus, 0.0f);
    EXPECT_EQ(reaper->GetLaunchKind(), 1);
    EXPECT_GE(reaper->GetCarriedSpeed(), 10.0f);
    reaper->SetScriptedInput(Player::kScripted_RightHeld, false);
    // Off the rail's end he flies on with its speed.
    ASSERT_TRUE(gym.Gym().SeenState(reaper, Player::kPlayerState_Fall, 120)) << reaper->GetPlayerState();
    EXPECT_GT(reaper->GetPosition().x, 8.0f);
    EXPECT_GT(reaper->GetCarriedSpeed(), 0.0f);
}

TEST(DaveravEruzarGrindTest, AWallAheadOnTheRailThrowsHimBack) {
    GrindGym gym({{3.0f, 5.0f, kRailY + 6.0f, 3.0f}});
    gym.Rail(-8.0f, 8.0f, kRailY, 10.0f);
    DaveravEruzar* reaper = gym.Rider(-6.0f, kRailY);
    ASSERT_TRUE(gym.Gym().SeenState(reaper, DaveravEruzar::kState_RailGrind, 90)) << reaper->GetPlayerState();
    ASSERT_TRUE(gym.Gym().SeenState(reaper, Player::kPlayerState_Stagger, 120)) << reaper->GetPlayerState();
    EXPECT_LT(reaper->GetPosition().x, 3.0f);
    EXPECT_FALSE(reaper->GetRailListener().IsRiding());
    EXPECT_EQ(reaper->GetCarriedSpeed(), 0.0f);
}

TEST(DaveravEruzarGrindTest, WithTheGrindArmourHeGrindsTheGroundAndGetsUpByHoldingBack) {
    GrindGym gym;
    DaveravEruzar* reaper = gym.Gym().Reaper(0.0f);
    reaper->SetArmor(DaveravEruzar::kArmour_Grind);
    reaper->SetPosition(tbVector3(0.0f, 3.0f, 0.0f), false);
    reaper->GetBody()->SetPosition(tbVector3(0.0f, 3.0f, 0.0f));
    reaper->RequestPlayerState(Player::kPlayerState_Fall);
    reaper->SetScriptedInput(Player::kScripted_DownHeld, true);
    ASSERT_TRUE(gym.Gym().SeenState(reaper, DaveravEruzar::kState_GroundGrind, 90)) << reaper->GetPlayerState();
    reaper->SetScriptedInput(Player::kScripted_DownHeld, false);
    const f32 x = reaper->GetPosition().x;
    gym.Gym().Frames(10);
    EXPECT_GT(reaper->GetPosition().x, x + 1.0f);
    EXPECT_EQ(reaper->GetLaunchKind(), 2);
    reaper->SetScriptedInput(Player::kScripted_LeftHeld, true);
    ASSERT_TRUE(gym.Gym().SeenState(reaper, Player::kPlayerState_Idle, 60)) << reaper->GetPlayerState();
    reaper->SetScriptedInput(Player::kScripted_LeftHeld, false);
}

}  // namespace DaveravEruzarGrindTests
