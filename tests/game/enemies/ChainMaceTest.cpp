// The chain mace: spawn keys (link counts by length, swing direction by "back", mirroring and
// speed sign), the predicted ball positions the battle AI reads, the answers to blows and the
// turn they cause, the angle wrap, the break puff, and a "PLATFORM" name that matches nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "EnemyTestKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "enemies/ChainMace.h"
#include "framework/SaveManager.h"
#include "tbActorWatch.h"
#include "tbLogCapture.h"

namespace ChainMaceTests {

namespace {

class ChainMaceTest : public ::testing::Test {
protected:
    void SetUp() override { g_saveSlot.Reset(false); }
    void TearDown() override { g_saveSlot.Reset(false); }
    ChainMace* Mace(const EnemyTestKit::Properties& keys, f32 facing = 1.0f) {
        auto* mace = m_kit.Spawn<ChainMace>(keys, tbVector3(0.0f, 6.0f, 0.0f), tbVector3(facing, 1, 1));
        m_watch.emplace_back(new tbActorWatch(mace));
        return mace;
    }
    EnemyTestKit m_kit;
    std::vector<std::unique_ptr<tbActorWatch>> m_watch;
};

TEST_F(ChainMaceTest, KeysSetLengthLinksAndTurn) {
    const struct {
        EnemyTestKit::Properties keys;
        f32 facing;
        f32 length;
        uint32 links;
        f32 turn;  // swing direction x speed
    } cases[] = {
        {{}, 1.0f, 6.4f, 7, 3.75f},
        {{{"length", "1"}}, 1.0f, 3.2f, 4, 3.75f},
        {{{"length", "10"}}, 1.0f, 9.6f, 10, 3.75f},
        {{{"swingDir", "back"}}, 1.0f, 6.4f, 7, -3.75f},
        {{}, -1.0f, 6.4f, 7, -3.75f},
        {{{"swingDir", "back"}}, -1.0f, 6.4f, 7, 3.75f},
        {{{"swingSpeed", "-20"}}, 1.0f, 6.4f, 7, -10.0f},
        {{{"swingSpeed", "-2"}}, -1.0f, 6.4f, 7, 2.0f},
    };
    for (const auto& c : cases) {
        ChainMace* mace = Mace(c.keys, c.facing);
        EXPECT_NEAR(mace->GetLength(), c.length, 1e-4f);
        EXPECT_EQ(mace->GetLinkCount(), c.links) << c.length;
        EXPECT_FLOAT_EQ(mace->GetSwingDir() * mace->GetSwingSpeed(), c.turn);
    }
    ChainMace* angled = Mace({{"swingAngle", "90"}, {"zpos", "1.5"}});
    EXPECT_NEAR(angled->GetAngle(), -1.5707963f, 1e-5f);
    EXPECT_FLOAT_EQ(angled->GetLinkDepth(), 1.5f);
    ChainMace* plain = Mace({{"noSpike", ""}});
    EXPECT_FALSE(plain->IsSpiked());
    EXPECT_TRUE(plain->IsNoReverse());
}

TEST_F(ChainMaceTest, ThePredictionMeetsTheBall) {
    ChainMace* mace = Mace({});
    m_kit.Frames(1);
    EXPECT_NEAR((mace->GetBallPositionAt(0.0f) - mace->GetBallPosition()).Length(), 0.0f, 1e-4f);
    const tbVector3 soon = mace->GetBallPositionAt(0.25f);
    m_kit.Frames(15);
    const tbVector3 at = mace->GetBallPosition();
    EXPECT_NEAR(at.x, soon.x, 1e-3f);
    EXPECT_NEAR(at.y, soon.y, 1e-3f);
    EXPECT_NEAR((at - tbVector3(0.0f, 6.0f, at.z)).Length(), 6.4f, 1e-3f) << "on its circle";
    // The chain runs from the mount point to the ball.
    EXPECT_NEAR(mace->GetLink(0)->GetOffset().x, 0.0f, 1e-5f);
    EXPECT_NEAR(mace->GetLink(6)->GetOffset().x, mace->GetBallAnim()->GetOffset().x, 1e-5f);
}

TEST_F(ChainMaceTest, AnglesWrapOnlyBeyondAFullTurn) {
    ChainMace* mace = Mace({});
    const f32 twoPi = 6.28318531f;
    mace->SetAngle(twoPi);
    mace->UpdateChain();
    EXPECT_FLOAT_EQ(mace->GetAngle(), twoPi);
    mace->SetAngle(twoPi + 0.5f);
    mace->UpdateChain();
    EXPECT_NEAR(mace->GetAngle(), 0.5f, 1e-5f);
    mace->SetAngle(-twoPi - 0.5f);
    mace->UpdateChain();
    EXPECT_NEAR(mace->GetAngle(), -0.5f, 1e-5f);
}

TEST_F(ChainMaceTest, BlowsAnswerAndTurnIt) {
    const struct {
        const char* what;
        bool spiked;
        int32 hero, type;
        uint32 answer;
    } cases[] = {
        {"sword", true, 0, 1, 6},
        {"down thrust", true, 0, 4, 34},
        {"king's down", true, 0, 40, 34},
        {"king's blow", true, 0, 34, 0},
        {"king's blow 35", true, 0, 35, 0},
        {"type 28", true, 0, 28, 0},
        {"type 6", true, 0, 6, 0},
        {"type 47", true, 0, 47, 0},
        {"king campaign", true, 3, 1, 0},
        {"plain, king campaign", false, 3, 1, 6},
        {"plain, king's down", false, 3, 4, 66},
        {"plain, king's blow", false, 0, 34, 6},
    };
    for (const auto& c : cases) {
        g_saveSlot.uPlayerType = c.hero;
        ChainMace* mace = c.spiked ? Mace({}) : Mace({{"noSpike", ""}});
        EXPECT_EQ(mace->GetHitFlags(EnemyTestKit::Blow(c.type, tbVector3())), c.answer) << c.what;
    }
    g_saveSlot.uPlayerType = 0;
    ChainMace* turning = Mace({});
    ChainMace* fixed = Mace({{"noHit", ""}});
    m_kit.Frames(1);
    turning->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, tbVector3()), 0);
    fixed->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, tbVector3()), 0);
    EXPECT_EQ(turning->GetSwingDir(), -1.0f);
    EXPECT_EQ(fixed->GetSwingDir(), 1.0f) << "blows still bounce off but never turn it";
}

TEST_F(ChainMaceTest, BreakingPuffsAndRemovesIt) {
    ChainMace* mace = Mace({});
    m_kit.Frames(1);
    const uint32 before = AnimEffect::GetCreatedCount();
    mace->Break();
    mace->Break();
    EXPECT_EQ(AnimEffect::GetCreatedCount(), before + 1);
    m_kit.Frames(1);
    EXPECT_TRUE(m_watch.back()->IsDeleted() || m_watch.back()->IsLeaving());
}

TEST_F(ChainMaceTest, AMissingPlatformIsReportedOnceAndTheMaceTurnsInPlace) {
    tbLogCapture log;
    ChainMace* mace = Mace({{"PLATFORM", "nowhere"}});
    m_kit.RunFor(0.5f);
    EXPECT_FALSE(mace->HasGivenUpPlatform());
    m_kit.RunFor(1.0f);
    EXPECT_TRUE(mace->HasGivenUpPlatform());
    m_kit.RunFor(1.0f);
    const std::string text = log.Text();
    const std::string line = "no moving platform named \"nowhere\"";
    ASSERT_NE(text.find(line), std::string::npos);
    EXPECT_EQ(text.find(line, text.find(line) + 1), std::string::npos) << "logged once";
    EXPECT_NEAR(mace->GetPosition().y, 6.0f, 1e-4f);
    EXPECT_NEAR((mace->GetBallPosition() - tbVector3(0.0f, 6.0f, mace->GetBallPosition().z)).Length(), 6.4f, 1e-3f);
}

}  // namespace

}  // namespace ChainMaceTests
