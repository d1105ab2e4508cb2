// The player's camera target: the point the game camera looks at, the lag that catches up at
// limited speeds, and the answers while the player looks elsewhere, is dead or enters.
#include <gtest/gtest.h>

#include <vector>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "framework/gkEnv.h"
#include "player/PlayerCameraTarget.h"
#include "scene/tbActor.h"
#include "tbTestFrame.h"

namespace PlayerCameraTargetTests {

namespace {

class PlayerCameraTargetTest : public ::testing::Test {
protected:
    PlayerCameraTargetTest() : m_hero(m_screen.AddHero(0, nullptr, tbVector3(0, 0, 0))) {
        m_hero->Enter(Player::kPlayerState_Idle);
        m_hero->SetPosition(tbVector3(10.0f, 5.0f, 0.0f));
    }
    tbVector3 Look() const {
        tbVector3 out;
        m_hero->GetCameraFocus().GetPosition(&out);
        return out;
    }

    PlayerTestScreen m_screen;
    TestHero* m_hero;
};

TEST_F(PlayerCameraTargetTest, TheLagCatchesUpOneAxisAtATime) {
    PlayerCameraTarget& target = m_hero->GetCameraFocus();
    EXPECT_EQ(Look(), m_hero->GetPosition()) << "without a lag: the player";
    // Single-axis mode: y follows the player at once while x catches up at 15 units a second.
    m_hero->m_cameraLag = tbVector3(8.0f, 1.0f, 3.0f);
    std::vector<float> xs;
    for (int32 frame = 0; frame < 20 && m_hero->m_cameraLag != tbVector3(); ++frame) {
        target.Update(kFrame);
        if (m_hero->m_cameraLag == tbVector3()) break;
        EXPECT_FLOAT_EQ(m_hero->m_cameraLag.y, 5.0f);
        EXPECT_FLOAT_EQ(m_hero->m_cameraLag.z, 0.0f) << "z is the player's";
        EXPECT_EQ(Look(), m_hero->m_cameraLag);
        xs.push_back(m_hero->m_cameraLag.x);
    }
    // 2 units at 0.25 a frame: the eighth frame (or the ninth, by rounding) ends the lag.
    ASSERT_GE(xs.size(), 7u);
    ASSERT_LE(xs.size(), 8u);
    for (size_t i = 0; i < 7; ++i) EXPECT_NEAR(xs[i], 8.25f + 0.25f * float(i), 1e-4f);
    EXPECT_EQ(m_hero->m_cameraLag, tbVector3());
    EXPECT_EQ(Look(), m_hero->GetPosition());

    // With x caught up already, y catches up at 35 downward.
    m_hero->m_cameraLagXDone = 1;
    m_hero->m_cameraLag = tbVector3(0.0f, 6.0f, 0.0f);
    target.Update(kFrame);
    EXPECT_FLOAT_EQ(m_hero->m_cameraLag.x, 10.0f);
    EXPECT_NEAR(m_hero->m_cameraLag.y, 6.0f - 35.0f * kFrame, 1e-4f);
}

TEST_F(PlayerCameraTargetTest, BothAxesAtOnce) {
    PlayerCameraTarget& target = m_hero->GetCameraFocus();
    m_hero->m_cameraLagBoth = 1;
    m_hero->m_cameraLag = tbVector3(9.9f, 0.0f, 0.0f);
    target.Update(kFrame);
    // x was 0.1 behind: caught up in this frame; y goes on alone.
    EXPECT_FALSE(m_hero->m_cameraLagBoth);
    EXPECT_TRUE(m_hero->m_cameraLagXDone);
    EXPECT_NEAR(m_hero->m_cameraLag.y, 35.0f * kFrame, 1e-4f);
    for (int32 i = 0; i < 20; ++i) target.Update(kFrame);
    EXPECT_EQ(m_hero->m_cameraLag, tbVector3());

    // Both done in one frame: the lag ends and x-done is cleared.
    m_hero->m_cameraLagXDone = 0;
    m_hero->m_cameraLagBoth = 1;
    m_hero->m_cameraLag = tbVector3(9.9f, 4.9f, 0.0f);
    target.Update(kFrame);
    EXPECT_EQ(m_hero->m_cameraLag, tbVector3());
    EXPECT_FALSE(m_hero->m_cameraLagXDone);
}

TEST_F(PlayerCameraTargetTest, LookAtDeathAndEntryAnswers) {
    PlayerCameraTarget& target = m_hero->GetCameraFocus();
    target.SetOffset(tbVector3(0.0f, 1.0f, 0.0f));
    target.SetFrameOffset(tbVector3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(Look(), tbVector3(12.0f, 6.0f, 0.0f));
    target.Update(kFrame);
    EXPECT_EQ(Look(), tbVector3(10.0f, 6.0f, 0.0f)) << "the frame offset lasts one update";

    // Looking at another actor: the lag waits where it is.
    tbActor other(&m_screen.Env(), nullptr);
    other.SetPosition(tbVector3(-3.0f, 2.0f, 0.0f));
    target.SetLookAt(&other);
    m_hero->m_cameraLag = tbVector3(1.0f, 1.0f, 0.0f);
    target.Update(kFrame);
    EXPECT_EQ(m_hero->m_cameraLag, tbVector3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(Look(), tbVector3(-3.0f, 3.0f, 0.0f));
    target.SetLookAt(nullptr);
    m_hero->m_cameraLag = tbVector3();

    struct Case {
        int32 state;
        bool showDeath;
        tbVector3 expected;
    } const cases[] = {
        {22, true, {4.0f, 5.0f, 0.0f}},   {28, true, {4.0f, 5.0f, 0.0f}},  {24, true, {10.0f, 6.0f, 0.0f}},
        {28, false, {10.0f, 6.0f, 0.0f}}, {37, true, {-1.0f, 1.0f, 0.0f}}, {38, true, {-1.0f, 1.0f, 0.0f}},
    };
    m_hero->SetDeathPosition(tbVector3(4.0f, 4.0f, 0.0f));
    m_hero->PlaceAtRespawnPoint(tbVector3(-1.0f, 0.0f, 0.0f), true);
    m_hero->SetPosition(tbVector3(10.0f, 5.0f, 0.0f));
    for (const Case& c : cases) {
        m_hero->Enter(c.state);
        m_hero->m_showDeathPosition = c.showDeath;
        EXPECT_EQ(Look(), c.expected) << c.state << " " << c.showDeath;
    }
}

TEST_F(PlayerCameraTargetTest, TheGameCameraFollowsIt) {
    m_screen.Camera().SetPosition(tbVector3());
    EXPECT_EQ(m_hero->GetCameraFocus().GetTargetPosition(), m_hero->GetPosition());
    EXPECT_TRUE(m_hero->GetCameraFocus().m_node.IsLinked());
}

}  // namespace

}  // namespace PlayerCameraTargetTests
