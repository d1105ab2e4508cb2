// The anchor on its chain: the shot angle, the links a chain shows (never more than it has),
// the home test two units behind the hand, its hit answers, a forward shot that sticks at a
// wall and is reeled in or pulled to, a down shot's coin wave, and the chain's start mirroring
// when its owner turns.
#include <gtest/gtest.h>

#include <string>

#include "anim/tbAnimComponent.h"
#include "EnemyTestKit.h"
#include "bosses/RirozudoRuzezeAnchor.h"
#include "bosses/RirozudoRuzezeCoinWave.h"
#include "framework/gkEnv.h"
#include "math/tbMathUtil.h"
#include "scene/tbActor.h"
#include "tbActorWatch.h"
#include "tbRootChildren.h"
#include "tbSampleRirozudoBoss.h"

namespace RirozudoRuzezeAnchorTests {

namespace {

using Anchor = RirozudoRuzezeAnchor;

class RirozudoRuzezeAnchorTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleRirozudoBoss::Write(".", &error)) << error;
        m_owner = new tbActor(m_kit.ScreenEnv(), nullptr);
        m_owner->SetCullMode(tbActor::kCull_Never);
        m_owner->SetPosition(tbVector3(0.0f, 4.0f, 0.0f));
        m_kit.AddToScreen(m_owner);
    }
    Anchor* Shoot(const tbVector3& direction) {
        return m_kit.Shoot<Anchor>(m_owner, tbVector3(3.0f, 2.0f, 0.0f), direction, 20,
                                   tbSampleRirozudoBoss::kBossPath);
    }
    bool RunUntil(Anchor* anchor, int32 state, int32 frames) {
        for (int32 f = 0; f < frames && anchor->GetState() != state; ++f) m_kit.Frames(1);
        return anchor->GetState() == state;
    }
    EnemyTestKit m_kit;
    tbActor* m_owner = nullptr;
};

TEST(RirozudoRuzezeAnchorRules, AnglesLinksAndTheHomeTest) {
    EXPECT_EQ(Anchor::ShotAngle(tbVector3(1.0f, 0.0f, 0.0f), true), 0.0f);
    EXPECT_EQ(Anchor::ShotAngle(tbVector3(0.0f, 1.0f, 0.0f), false), kHalfPi);
    EXPECT_EQ(Anchor::ShotAngle(tbVector3(0.0f, 1.0f, 0.0f), true), -kHalfPi);
    EXPECT_EQ(Anchor::ShotAngle(tbVector3(0.0f, -1.0f, 0.0f), false), -kHalfPi);
    EXPECT_EQ(Anchor::ShotAngle(tbVector3(0.0f, -1.0f, 0.0f), true), kHalfPi);
    const struct {
        f32 length;
        int32 shown;
    } links[] = {{0.0f, 1}, {1.5f, 1}, {1.6f, 2}, {-8.0f, 6}, {30.4f, 20}, {35.0f, 20}, {-35.0f, 20}};
    for (const auto& c : links) EXPECT_EQ(Anchor::LinksShown(c.length, 20), c.shown) << c.length;
    const struct {
        tbVector3 direction, reach;
        bool home;
    } ends[] = {
        {{1, 0, 0}, {-1.9f, 0, 0}, false}, {{1, 0, 0}, {-2.0f, 0, 0}, true},   {{-1, 0, 0}, {2.0f, 0, 0}, true},
        {{-1, 0, 0}, {1.0f, 0, 0}, false}, {{0, 1, 0}, {0, -2.0f, 0}, true},   {{0, 1, 0}, {0, 0.0f, 0}, false},
        {{0, -1, 0}, {0, 2.0f, 0}, true},  {{0, -1, 0}, {0, -5.0f, 0}, false},
    };
    for (const auto& c : ends) EXPECT_EQ(Anchor::IsReachHome(c.direction, c.reach), c.home);
}

TEST_F(RirozudoRuzezeAnchorTest, ItTakesOnlyOrdinaryBlows) {
    Anchor* anchor = Shoot(tbVector3(1.0f, 0.0f, 0.0f));
    for (int32 type : {28, 34, 35}) EXPECT_EQ(anchor->GetHitFlags(EnemyTestKit::Blow(type, tbVector3())), 0u);
    for (int32 type : {1, 2, 27}) EXPECT_EQ(anchor->GetHitFlags(EnemyTestKit::Blow(type, tbVector3())), 1u);
}

TEST_F(RirozudoRuzezeAnchorTest, AForwardShotSticksAtAWallAndIsReeledHome) {
    m_kit.AddSolid(12.0f, 14.0f, -10.0f, 20.0f);
    Anchor* anchor = Shoot(tbVector3(1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RunUntil(anchor, Anchor::kState_Stuck, 60));
    EXPECT_LT(anchor->GetPosition().x + anchor->GetHalfSize().x, 12.2f) << "stuck at the wall, not in it";
    EXPECT_GT(anchor->GetPosition().x, 8.0f);
    int32 shown = 0;
    for (int32 i = 0; i < anchor->GetLinkCount(); ++i) shown += anchor->GetLink(i)->IsVisible() ? 1 : 0;
    EXPECT_EQ(shown, Anchor::LinksShown(anchor->GetPosition().x - anchor->GetBase().x, 20));
    m_kit.Frames(10);
    EXPECT_GT(anchor->GetStuckTime(), 0.1f);
    anchor->ReelIn(42.0f);
    EXPECT_EQ(anchor->GetReelSpeed(), 42.0f);
    ASSERT_TRUE(RunUntil(anchor, Anchor::kState_Done, 60));
    EXPECT_LE(anchor->GetReach().x, -2.0f) << "home two units behind the hand";
    for (int32 i = 0; i < anchor->GetLinkCount(); ++i) EXPECT_FALSE(anchor->GetLink(i)->IsVisible());
}

TEST_F(RirozudoRuzezeAnchorTest, APullKeepsTheHeadWhileTheOwnerComes) {
    m_kit.AddSolid(12.0f, 14.0f, -10.0f, 20.0f);
    Anchor* anchor = Shoot(tbVector3(1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RunUntil(anchor, Anchor::kState_Stuck, 60));
    const f32 head = anchor->GetPosition().x;
    anchor->StartPull();
    m_kit.Frames(1);
    EXPECT_TRUE(anchor->IsPulling());
    for (int32 f = 0; f < 120 && !anchor->IsDone(); ++f) {
        m_owner->SetPosition(m_owner->GetPosition() + tbVector3(0.5f, 0.0f, 0.0f));
        m_kit.Frames(1);
        EXPECT_EQ(anchor->GetPosition().x, head);
    }
    EXPECT_TRUE(anchor->IsDone());
}

TEST_F(RirozudoRuzezeAnchorTest, ADownShotIntoTheFloorRaisesOneStandingWave) {
    m_owner->SetPosition(tbVector3(0.0f, 10.0f, 0.0f));
    Anchor* anchor = Shoot(tbVector3(0.0f, -1.0f, 0.0f));
    ASSERT_TRUE(RunUntil(anchor, Anchor::kState_Stuck, 60));
    m_kit.Frames(1);
    int32 waves = 0;
    for (tbActor* a : tbRootChildren::All(m_kit.Env())) waves += dynamic_cast<RirozudoRuzezeCoinWave*>(a) ? 1 : 0;
    EXPECT_EQ(waves, 1);
}

TEST_F(RirozudoRuzezeAnchorTest, TheChainStartMirrorsWhenTheOwnerTurns) {
    Anchor* anchor = Shoot(tbVector3(1.0f, 0.0f, 0.0f));
    m_kit.Frames(1);
    const f32 offset = anchor->GetBaseOffset().x;
    EXPECT_GT(offset, 0.0f);
    m_owner->FaceLeft();
    m_kit.Frames(1);
    EXPECT_EQ(anchor->GetBaseOffset().x, -offset);
    EXPECT_TRUE(anchor->IsFacingLeft());
}

}  // namespace

}  // namespace RirozudoRuzezeAnchorTests
