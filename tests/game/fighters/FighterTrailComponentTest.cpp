// The leader's dust trail: its spinning start burst, the side it throws puffs to as its owner
// moves, one tick however long the frame, and nothing without an owner.
#include <gtest/gtest.h>

#include <cmath>

#include "PlayerTestScreen.h"
#include "SampleBundleCache.h"
#include "fighters/FighterAttributes.h"
#include "fighters/FighterTrailComponent.h"
#include "fighters/btDefaultFighter.h"
#include "framework/gkEnv.h"
#include "tbSampleBattleGym.h"
#include "tbToolFiles.h"
#include "GymFighterDef.h"

namespace FighterTrailComponentTests {

namespace {

constexpr f32 kTrailTestPi = 3.1415927f;

bool WriteTrailData(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/battle", error) &&
           tbToolFiles::Write(folder + "/" + tbSampleBattleGym::kFighterBundle, tbSampleBattleGym::FighterBundle(),
                              error);
}

class FighterTrailComponentTest : public ::testing::Test {
protected:
    FighterTrailComponentTest() {
        std::string error;
        EXPECT_TRUE(SampleBundleCache::Write(&WriteTrailData, ".", &error)) << error;
        m_owner = new btDefaultFighter(&m_screen.Env(),
                                       GymFighterDef(tbVector3(0, 5, 0), 1.0f, tbSampleBattleGym::kFighterBundle, 0));
        m_screen.Env().AddActor(m_owner);
    }
    /// A trail past its burst, its last emission where the owner stands.
    void RunOutBurst(FighterTrailComponent& trail) {
        trail.SetActive(true);
        for (int32 i = 0; i < 80; ++i) trail.Update(FighterTrailComponent::kEmitInterval);
        ASSERT_LE(trail.GetBurstTime(), 0.0f);
    }

    PlayerTestScreen m_screen;
    btDefaultFighter* m_owner = nullptr;
};

TEST_F(FighterTrailComponentTest, EverySwitchOnStartsAFreshBurstOfTwoPuffsATick) {
    FighterTrailComponent trail(m_owner);
    trail.Update(1.0f);
    EXPECT_EQ(trail.GetPuffCount(), 0) << "off, it throws nothing";
    for (int32 round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        trail.SetActive(true);
        EXPECT_FLOAT_EQ(trail.GetBurstTime(), FighterTrailComponent::kBurstTime);
        const int32 before = trail.GetPuffCount();
        trail.Update(FighterTrailComponent::kEmitInterval);
        EXPECT_EQ(trail.GetPuffCount(), before + 2) << "a burst tick throws a pair";
        trail.SetActive(true);
        EXPECT_LT(trail.GetBurstTime(), FighterTrailComponent::kBurstTime) << "staying on does not restart it";
        RunOutBurst(trail);
        trail.SetActive(false);
    }
}

TEST_F(FighterTrailComponentTest, PuffsGoAgainstTheMotionAndAShortMoveCountsAsStill) {
    const struct {
        const char* what;
        tbVector3 move;
        f32 angle;  // NAN: still, the angle only turns slowly
    } cases[] = {{"right", {1.0f, 0.0f, 0.0f}, -kTrailTestPi * 0.5f},
                 {"up", {0.0f, 1.0f, 0.0f}, -kTrailTestPi},
                 {"left", {-1.0f, 0.0f, 0.0f}, -kTrailTestPi * 1.5f},
                 {"a tenth", {0.1f, 0.0f, 0.0f}, NAN}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FighterTrailComponent trail(m_owner);
        RunOutBurst(trail);
        const f32 before = trail.GetAngle();
        const int32 puffs = trail.GetPuffCount();
        m_owner->SetPosition(m_owner->GetPosition() + c.move);
        trail.Update(FighterTrailComponent::kEmitInterval);
        EXPECT_EQ(trail.GetPuffCount(), puffs + 1) << "one puff a normal tick";
        if (std::isnan(c.angle)) {
            const f32 turn = trail.GetAngle() - before;
            EXPECT_GE(turn, 20.0f * FighterTrailComponent::kEmitInterval - 1e-4f);
            EXPECT_LE(turn, 25.0f * FighterTrailComponent::kEmitInterval + 1e-4f);
        } else {
            EXPECT_NEAR(trail.GetAngle(), c.angle, 1e-4f);
        }
    }
}

TEST_F(FighterTrailComponentTest, ALongFrameEmitsOnceAndNoOwnerEmitsNothing) {
    FighterTrailComponent trail(m_owner);
    RunOutBurst(trail);
    const int32 puffs = trail.GetPuffCount();
    trail.Update(2.0f);
    EXPECT_EQ(trail.GetPuffCount(), puffs + 1);
    trail.Update(0.01f);
    EXPECT_EQ(trail.GetPuffCount(), puffs + 1) << "the timer starts over after the tick";

    FighterTrailComponent orphan(nullptr);
    orphan.SetActive(true);
    for (int32 i = 0; i < 5; ++i) orphan.Update(FighterTrailComponent::kEmitInterval);
    EXPECT_EQ(orphan.GetPuffCount(), 0);
}

}  // namespace

}  // namespace FighterTrailComponentTests
