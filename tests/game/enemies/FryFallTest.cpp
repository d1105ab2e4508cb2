// The face pod: where it stands at each end of a swing, the rates "SPEED_Y" gives (0 keeps its
// height), the drift and the wrap by 32, the off-screen harmlessness and the auto-respawn.
#include <gtest/gtest.h>

#include <cmath>

#include "EnemyTestKit.h"
#include "anim/tbAnimComponent.h"
#include "enemies/FryFall.h"
#include "tbActorWatch.h"

namespace FryFallTests {

namespace {

class FryFallTest : public ::testing::Test {
protected:
    FryFall* Pod(EnemyTestKit::Properties keys, const tbVector3& at) {
        keys.push_back({"SPAWNOFFSET_X", "-1"});
        return m_kit.Spawn<FryFall>(keys, at);
    }
    EnemyTestKit m_kit{false};
};

TEST_F(FryFallTest, SwingEndsAndHeightsBySpeed) {
    const struct {
        const char* speedY;
        f32 dropPerSwing;
    } cases[] = {{nullptr, 2.8f}, {"2", 5.6f}, {"-1", -2.8f}, {"0", 0.0f}, {"-0.5", -1.4f}};
    for (const auto& c : cases) {
        EnemyTestKit::Properties keys;
        if (c.speedY) keys.push_back({"SPEED_Y", c.speedY});
        FryFall* pod = Pod(keys, tbVector3(0.0f, 0.0f, 0.0f));
        const char* label = c.speedY ? c.speedY : "default";
        EXPECT_NEAR(pod->GetPosition().y, 4.0f, 1e-4f) << label << ": starts 3.2 + 0.8 above";
        EXPECT_NEAR(pod->GetPosition().x, 2.8f, 1e-4f) << label << ": on the right of a 5.6 swing";
        for (int32 swing = 1; swing <= 3; ++swing) {
            m_kit.RunFor(FryFall::kSwingTime);
            const tbVector3 p = pod->GetPosition();
            ASSERT_TRUE(std::isfinite(p.y)) << label;
            EXPECT_NEAR(p.x, swing % 2 ? -2.8f : 2.8f, 0.05f) << label << " swing " << swing;
            EXPECT_NEAR(p.y, 4.0f - c.dropPerSwing * f32(swing), 0.08f) << label << " swing " << swing;
        }
        m_kit.RunFor(0.7f);
        EXPECT_NEAR(pod->GetPosition().x, 0.0f, 0.15f) << label << ": half way on the sine";
        pod->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
}

TEST_F(FryFallTest, LeavesTheViewOrWrapsBackOverItsColumn) {
    FryFall* gone = Pod({{"SPEED_Y", "-2"}}, tbVector3(-10.0f, 4.0f, 0.0f));
    FryFall* wrap = Pod({{"SPEED_Y", "-2"}, {"SCREENWRAP_Y", ""}, {"SPEED_X", "1"}}, tbVector3(10.0f, 4.0f, 0.0f));
    tbActorWatch goneWatch(gone), wrapWatch(wrap);
    f32 lastY = wrap->GetPosition().y;
    f32 jump = 0.0f, startX = wrap->GetPathStart().x + wrap->GetPathEnd().x;
    for (int32 i = 0; i < 8 * 60 && jump == 0.0f; ++i) {
        m_kit.Frames(1);
        const f32 y = wrap->GetPosition().y;
        if (y < lastY - 10.0f) jump = y - lastY;
        lastY = y;
    }
    EXPECT_NEAR(jump, -32.0f, 0.2f) << "re-enters 32 lower";
    EXPECT_TRUE(goneWatch.IsLeaving() || goneWatch.IsDeleted());
    ASSERT_FALSE(wrapWatch.IsDeleted());
    EXPECT_NEAR(wrap->GetPathStart().x + wrap->GetPathEnd().x, startX, 0.05f) << "the drift is undone";
}

TEST_F(FryFallTest, HarmlessOffScreenAndAutoRespawnWaitsForTheWrap) {
    FryFall* far = Pod({}, tbVector3(0.0f, 40.0f, 0.0f));
    FryFall* respawn =
        Pod({{"SPEED_Y", "-4"}, {"SCREENWRAP_Y", ""}, {"AUTORESPAWN", ""}}, tbVector3(8.0f, -4.0f, 0.0f));
    FryFall* noWrap = Pod({{"SPEED_Y", "-4"}, {"AUTORESPAWN", ""}}, tbVector3(-8.0f, -4.0f, 0.0f));
    tbActorWatch respawnWatch(respawn), noWrapWatch(noWrap);
    m_kit.Frames(2);
    EXPECT_EQ(far->GetCombat().GetAttackMask(), 0u) << "off screen it cannot hurt";
    EXPECT_EQ(respawn->GetCombat().GetAttackMask(), 1u);
    for (FryFall* pod : {respawn, noWrap}) {
        pod->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, pod->GetPosition()), 0);
    }
    m_kit.Frames(2);
    ASSERT_FALSE(respawnWatch.IsDeleted());
    EXPECT_EQ(respawn->GetState(), FryFall::kFryState_Hidden);
    EXPECT_FALSE(respawn->GetAnim()->IsVisible());
    EXPECT_EQ(respawn->GetCombat().GetHealth(), 1.0f);
    EXPECT_FALSE(respawn->GetCombat().IsDead());
    m_kit.RunFor(0.5f);
    EXPECT_EQ(respawn->GetState(), FryFall::kFryState_Hidden) << "still hidden, still travelling";
    EXPECT_FALSE(noWrapWatch.IsDeleted());
    m_kit.RunFor(3.0f);
    EXPECT_EQ(respawn->GetState(), FryFall::kFryState_Active) << "back at its wrap";
    EXPECT_TRUE(noWrapWatch.IsLeaving() || noWrapWatch.IsDeleted()) << "without a wrap it goes at the edge";
}

}  // namespace

}  // namespace FryFallTests
