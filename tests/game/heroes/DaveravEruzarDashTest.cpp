#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CombatFighter.h"
#include "ReaperTestGym.h"
#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "combat/CombatFlags.h"
#include "combat/DefenseShape.h"
#include "framework/SaveManager.h"
#include "heroes/DashHookTarget.h"
#include "heroes/DaveravEruzar.h"
#include "math/tbShapeOrientedBox.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/Player.h"
#include "system/tbAchievements.h"
#include "tbLogCapture.h"

namespace DaveravEruzarDashTests {

namespace {

/// Counts the achievements unlocked while it lives.
class DashAchievementLog {
public:
    DashAchievementLog() {
        s_unlocks.clear();
        tbAchievements::GetInstance()->SetCallbacks(
            nullptr, nullptr, nullptr,
            [](int32 index, const tbAchievements::Record*, float) { s_unlocks.push_back(index); });
    }
    ~DashAchievementLog() { tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, nullptr); }
    int32 Count(int32 index) const { return int32(std::count(s_unlocks.begin(), s_unlocks.end(), index)); }

private:
    static std::vector<int32> s_unlocks;
};
std::vector<int32> DashAchievementLog::s_unlocks;

/// A hook object: of the hook type, swinging him off to the side it names.
class TestHook : public CombatFighter, public DashHookTarget {
public:
    TestHook(tbEnv* env, std::vector<std::string>* log, int32 side)
        : CombatFighter(env, "hook", log, 99.0f, kCombatMask_Enemies, 0), m_side(side) {
        SetTypeKey(DaveravEruzar::kHookType);
    }
    int32 GetHookSide() const override { return m_side; }

private:
    int32 m_side;
};

/// A defence box of a kind the dash cannot aim at.
class DashTriangle : public tbShape {
public:
    DashTriangle(const tbVector3& centre) : tbShape(centre, 1.0f, 1.0f, 1.0f) { m_type = kShapeType_Triangle; }
};

/// The gym with the reaper hovering high above its floor, and floating dummies to mark.
class DaveravEruzarDashTest : public ::testing::Test {
protected:
    static constexpr f32 kHoverY = 8.0f;

    void SetUp() override { Reset(); }
    /// A fresh gym and reaper.
    void Reset() {
        m_gym.reset();
        m_gym = std::make_unique<ReaperTestGym>();
        m_reaper = m_gym->Reaper();
    }
    /// A dummy whose box is centred `offset` from the hovering reaper.
    CombatFighter* Dummy(const tbVector3& offset, f32 hx = 1.0f, f32 hy = 1.0f) {
        auto* dummy = new CombatFighter(&m_gym->Screen().Env(), "dummy", &m_log, 99.0f, kCombatMask_Enemies, 0);
        m_gym->Screen().Env().AddActor(dummy);
        dummy->SetDefenseBox(Hover() + offset, hx, hy);
        return dummy;
    }
    tbVector3 Hover() const { return tbVector3(0.0f, kHoverY, 0.0f); }
    /// Holds him still in the air at the hover point for `n` frames.
    void HoverFrames(int32 n) {
        for (int32 i = 0; i < n; ++i) {
            m_reaper->SetPosition(Hover(), false);
            m_reaper->GetBody()->SetPosition(Hover());
            tbPhysicsUtils::SetBodyVelocity(m_reaper->GetBody(), tbVector3());
            m_gym->Frames(1);
        }
    }
    void Lift() {
        m_reaper->RequestPlayerState(Player::kPlayerState_Fall);
        HoverFrames(3);
    }

    std::vector<std::string> m_log;
    std::unique_ptr<ReaperTestGym> m_gym;
    DaveravEruzar* m_reaper = nullptr;
};

}  // namespace

TEST(DaveravEruzarDashRules, UpTargetsWinAndTheDropDecidesTheDiagonal) {
    struct Row {
        bool haveBest, bestUp;
        f32 bestDistance;
        bool up;
        f32 distance;
        bool taken;
    };
    const Row rows[] = {
        {false, false, 0.0f, false, 9.0f, true},  // the first candidate is always taken
        {true, true, 4.0f, false, 4.0f, false},   // a tie: the up target stays
        {true, false, 4.0f, true, 4.0f, true},    // a tie: the up target wins
        {true, false, 4.0f, true, 6.0f, true},    // a farther up target beats a down one
        {true, true, 4.0f, true, 6.0f, false},    // among up targets the nearest
        {true, true, 4.0f, true, 3.0f, true},
        {true, false, 4.0f, false, 3.0f, true},  // among down targets the nearest
        {true, false, 4.0f, false, 5.0f, false},
        {true, true, 6.0f, false, 3.0f, false},  // a nearer down target never beats an up one
    };
    for (const Row& r : rows) {
        EXPECT_EQ(DaveravEruzar::PrefersDashTarget(r.haveBest, r.bestUp, r.bestDistance, r.up, r.distance), r.taken)
            << r.haveBest << r.bestUp << r.bestDistance << " " << r.up << r.distance;
    }
    // A top exactly 0.6 below him is a down target; a fast rise keeps it up.
    EXPECT_TRUE(DaveravEruzar::IsDownDashTarget(4.0f - 0.6f, 4.0f, 0.0f));
    EXPECT_FALSE(DaveravEruzar::IsDownDashTarget(3.5f, 4.0f, 0.0f));
    EXPECT_FALSE(DaveravEruzar::IsDownDashTarget(1.0f, 4.0f, 10.0f));
    EXPECT_TRUE(DaveravEruzar::IsDownDashTarget(1.0f, 4.0f, 9.9f));
}

TEST_F(DaveravEruzarDashTest, TheSearchMarksTheSideHeAimsAt) {
    struct Row {
        const char* what;
        tbVector3 offset;
        bool holdLeft;
        bool found;
        bool up;
        f32 aim;
    };
    const Row rows[] = {
        {"up diagonal ahead", {4.0f, 3.0f, 0.0f}, false, true, true, 1.0f},
        {"down diagonal ahead", {4.0f, -3.0f, 0.0f}, false, true, false, 1.0f},
        {"near edge past the reach", {7.2f + 1.1f, 3.0f, 0.0f}, false, false, true, 1.0f},
        {"behind him", {-4.0f, 3.0f, 0.0f}, false, false, true, 1.0f},
        {"behind him, aimed there by holding back", {-4.0f, 3.0f, 0.0f}, true, true, true, -1.0f},
        {"ahead while aimed back", {4.0f, 3.0f, 0.0f}, true, false, true, -1.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Reset();
        CombatFighter* dummy = Dummy(r.offset);
        Lift();
        m_reaper->SetScriptedInput(Player::kScripted_LeftHeld, r.holdLeft);
        // Past the grace frames of a target marked before the hold.
        HoverFrames(4);
        EXPECT_EQ(m_reaper->HasDashTarget() && !m_reaper->IsDashTargetKeptByGrace(), r.found);
        EXPECT_EQ(m_reaper->GetDashAim(), r.aim);
        if (r.found) {
            EXPECT_EQ(m_reaper->IsDashTargetUp(), r.up);
            EXPECT_EQ(m_reaper->GetDashTargetCore(), &dummy->Core());
        }
        m_reaper->SetScriptedInput(Player::kScripted_LeftHeld, false);
    }
}

TEST_F(DaveravEruzarDashTest, OfTwoTargetsAtOneDistanceTheUpperIsMarked) {
    // Both centres lie 2.3 above and below the probe centre 1.6 under him, 4 ahead.
    CombatFighter* below = Dummy({4.0f, -1.6f - 2.3f, 0.0f});
    CombatFighter* above = Dummy({4.0f, -1.6f + 2.3f, 0.0f});
    Lift();
    ASSERT_TRUE(m_reaper->HasDashTarget());
    EXPECT_TRUE(m_reaper->IsDashTargetUp());
    EXPECT_EQ(m_reaper->GetDashTargetCore(), &above->Core());
    // Without the upper one the lower is marked, on the down diagonal.
    above->Core().SetMasks(0, 0);
    HoverFrames(1);
    ASSERT_TRUE(m_reaper->HasDashTarget());
    EXPECT_FALSE(m_reaper->IsDashTargetUp());
    EXPECT_EQ(m_reaper->GetDashTargetCore(), &below->Core());
}

TEST_F(DaveravEruzarDashTest, TheMarkerIsOneGlowForWideTargetsAndAPairForNarrowOnes) {
    struct Row {
        f32 width;
        bool pair;
    };
    for (const Row& r : {Row{4.6f, false}, Row{4.4f, true}}) {
        SCOPED_TRACE(r.width);
        Reset();
        Dummy({4.0f, 3.0f, 0.0f}, r.width * 0.5f, 1.0f);
        Lift();
        ASSERT_TRUE(m_reaper->HasDashTarget());
        tbAnimComponent* first = m_reaper->GetMarker(0);
        tbAnimComponent* second = m_reaper->GetMarker(1);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->IsVisible());
        EXPECT_EQ(second->IsVisible(), r.pair);
        HoverFrames(10);
        EXPECT_TRUE(first->IsPlaying(r.pair ? "upEnd" : "up"));
        if (r.pair) {
            EXPECT_TRUE(second->IsPlaying("upTip"));
            // The pair sits on either side of the target point.
            const tbVector3 point = m_reaper->GetDashTargetPoint();
            EXPECT_NEAR(first->GetPosition().x - point.x, point.x - second->GetPosition().x, 1e-4f);
            EXPECT_NEAR(first->GetPosition().y - point.y, point.y - second->GetPosition().y, 1e-4f);
        } else {
            EXPECT_NEAR(first->GetPosition().x, m_reaper->GetDashTargetPoint().x, 1e-4f);
        }
        EXPECT_EQ(first->GetPosition().z, -2.0f);
    }
}

TEST_F(DaveravEruzarDashTest, ALostTargetIsKeptForAGraceFrameByItsPointAlone) {
    CombatFighter* dummy = Dummy({4.0f, 3.0f, 0.0f});
    Lift();
    ASSERT_TRUE(m_reaper->HasDashTarget());
    const tbVector3 point = m_reaper->GetDashTargetPoint();
    dummy->Core().SetMasks(0, 0);
    HoverFrames(1);
    EXPECT_TRUE(m_reaper->HasDashTarget());
    EXPECT_TRUE(m_reaper->IsDashTargetKeptByGrace());
    EXPECT_EQ(m_reaper->GetDashTargetCore(), nullptr);
    EXPECT_EQ(m_reaper->GetDashTargetPoint(), point);
    HoverFrames(2);
    EXPECT_FALSE(m_reaper->HasDashTarget());
}

TEST_F(DaveravEruzarDashTest, ANonBoxShapeIsToldOnceAndNeverMarked) {
    CombatFighter* dummy = Dummy({4.0f, 3.0f, 0.0f});
    dummy->Core().GetDefenseShape()->SetBox(new DashTriangle(Hover() + tbVector3(4.0f, 3.0f, 0.0f)), 0);
    tbLogCapture log;
    Lift();
    HoverFrames(30);
    EXPECT_FALSE(m_reaper->HasDashTarget());
    const std::string text = log.Text();
    const std::string line = "Warning! Can't Dash slash Target because non-AABB Collision";
    ASSERT_NE(text.find(line), std::string::npos);
    EXPECT_EQ(text.find(line), text.rfind(line));
}

TEST_F(DaveravEruzarDashTest, ChainedDashesAreCountedFromTheSecondAndTheFiveHundredthUnlocks) {
    DashAchievementLog achievements;
    Dummy({4.0f, 3.0f, 0.0f});
    g_saveSlot.rStats[11] = DaveravEruzar::kChainAchievementCount - 2;
    g_saveSlot.rStats[12] = 0;
    Lift();
    ASSERT_TRUE(m_reaper->HasDashTarget());
    m_gym->Press(m_reaper, Player::kScripted_AttackPressed);
    ASSERT_TRUE(m_gym->SeenState(m_reaper, DaveravEruzar::kState_DashSlash, 3));
    EXPECT_EQ(m_reaper->GetChainedCount(), 1);
    EXPECT_EQ(g_saveSlot.rStats[11], DaveravEruzar::kChainAchievementCount - 2) << "the first is not chained";
    EXPECT_EQ(g_saveSlot.rStats[12], 1u);
    // The dash strikes the dummy: a hit pause, then the spin-off.
    ASSERT_TRUE(m_gym->SeenState(m_reaper, DaveravEruzar::kState_DashSpin, 60)) << m_reaper->GetPlayerState();
    // A second dummy, marked once the spin is over and he falls again: the chained dash counts.
    for (int32 i = 0; i < 60 && m_reaper->GetPlayerState() == DaveravEruzar::kState_DashSpin; ++i) HoverFrames(1);
    ASSERT_EQ(m_reaper->GetPlayerState(), Player::kPlayerState_Fall);
    Dummy({-4.0f, 3.0f, 0.0f});
    m_reaper->FaceLeft();
    HoverFrames(4);
    ASSERT_TRUE(m_reaper->HasDashTarget());
    m_gym->Press(m_reaper, Player::kScripted_AttackPressed);
    ASSERT_TRUE(m_gym->SeenState(m_reaper, DaveravEruzar::kState_DashSlash, 3)) << m_reaper->GetPlayerState();
    EXPECT_EQ(m_reaper->GetChainedCount(), 2);
    EXPECT_EQ(g_saveSlot.rStats[11], DaveravEruzar::kChainAchievementCount - 1);
    EXPECT_EQ(achievements.Count(DaveravEruzar::kChainAchievement), 0);
    // Landing ends the chain.
    ASSERT_TRUE(m_gym->SeenState(m_reaper, Player::kPlayerState_Idle, 600)) << m_reaper->GetPlayerState();
    EXPECT_EQ(m_reaper->GetChainedCount(), 0);
    // Two more in one chain reach the count, which unlocks once.
    Lift();
    m_reaper->SetChainedCount(1);
    for (int32 i = 0; i < 2; ++i) {
        m_reaper->GetState().SetState(Player::kPlayerState_Fall, true);
        HoverFrames(1);
        m_reaper->GetState().SetState(DaveravEruzar::kState_DashSlash, true);
        HoverFrames(1);
    }
    EXPECT_EQ(g_saveSlot.rStats[11], DaveravEruzar::kChainAchievementCount + 1);
    EXPECT_EQ(achievements.Count(DaveravEruzar::kChainAchievement), 1);
}

TEST_F(DaveravEruzarDashTest, AHookPullsHimOnAndSwingsHimOffToItsSide) {
    auto* hook = new TestHook(&m_gym->Screen().Env(), &m_log, 2);
    m_gym->Screen().Env().AddActor(hook);
    hook->SetPosition(Hover() + tbVector3(4.0f, 3.0f, 0.0f));
    hook->SetDefenseBox(Hover() + tbVector3(4.0f, 3.0f, 0.0f), 1.0f, 1.0f);
    Lift();
    ASSERT_TRUE(m_reaper->HasDashTarget());
    m_gym->Press(m_reaper, Player::kScripted_AttackPressed);
    ASSERT_TRUE(m_gym->SeenState(m_reaper, DaveravEruzar::kState_HookPull, 60)) << m_reaper->GetPlayerState();
    EXPECT_TRUE(m_reaper->IsHooked());
    EXPECT_FALSE(m_reaper->IsFacingRight());
    ASSERT_TRUE(m_gym->SeenState(m_reaper, DaveravEruzar::kState_DashSpin, 20));
    EXPECT_NEAR(m_reaper->GetPosition().x, hook->GetPosition().x, 0.5f);
    EXPECT_LT(m_reaper->GetCarriedSpeed(), 0.0f) << "he swings off to the hook's side";
    ASSERT_TRUE(m_gym->SeenState(m_reaper, Player::kPlayerState_Fall, 120)) << m_reaper->GetPlayerState();
    EXPECT_FALSE(m_reaper->IsHooked());
}

TEST_F(DaveravEruzarDashTest, AFlightThatStrikesNothingLandsOnTheFloorOrFallsAtItsEnd) {
    struct Row {
        tbVector3 offset;
        int32 end;
    };
    for (const Row& r : {Row{{4.0f, -3.0f, 0.0f}, DaveravEruzar::kState_DashLanding},
                         Row{{4.0f, 3.0f, 0.0f}, Player::kPlayerState_Fall}}) {
        Reset();
        CombatFighter* dummy = Dummy(r.offset);
        Lift();
        ASSERT_TRUE(m_reaper->HasDashTarget());
        m_gym->Press(m_reaper, Player::kScripted_AttackPressed);
        ASSERT_EQ(m_reaper->GetPlayerState(), DaveravEruzar::kState_DashSlash);
        // The target goes before he reaches it.
        dummy->Core().SetMasks(0, 0);
        const f32 startX = m_reaper->GetPosition().x;
        ASSERT_TRUE(m_gym->SeenState(m_reaper, r.end, 60)) << m_reaper->GetPlayerState();
        EXPECT_GT(m_reaper->GetPosition().x, startX + 2.0f);
        if (r.end == Player::kPlayerState_Fall) {
            EXPECT_FLOAT_EQ(m_reaper->GetCarriedSpeed(), 12.5f) << "the dash's speed carries into the fall";
        } else {
            ASSERT_TRUE(m_gym->SeenState(m_reaper, Player::kPlayerState_Idle, 60)) << m_reaper->GetPlayerState();
        }
    }
}

}  // namespace DaveravEruzarDashTests
