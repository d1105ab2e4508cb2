// The reflecting laser beam: its reflections, a beam fired point-blank into a wall, one that
// meets nothing, and the crusher blocks it passes through.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "FrameRun.h"
#include "anim/tbAnimComponent.h"
#include "bosses/ZovaHawfelBlock.h"
#include "bosses/ZovaHawfelLaser.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbSampleBirdKing.h"
#include "world/tbEnv.h"

namespace ZovaHawfelLaserTests {

using Laser = ZovaHawfelLaser;
/// The render flag that SetActorVisibleRecursive sets on a hidden actor's sprites.
constexpr uint32 ZovaHawfelLaserTestsHiddenFlag = 0x10;

TEST(ZovaHawfelLaserTable, ALevelShotLeavesItsFirstBounceAtFortyFiveDegreesThenMirrors) {
    const f32 h = 0.70710678f;
    const struct {
        tbVector3 dir, normal;
        int32 depth;
        bool up;
        f32 x, y;
    } rows[] = {
        {{1, 0, 0}, {-1, 0, 0}, 0, true, -h, h},    // into a wall on the right, up
        {{1, 0, 0}, {-1, 0, 0}, 0, false, -h, -h},  // the same, down
        {{-h, h, 0}, {0, -1, 0}, 1, true, -h, -h},  // into the ceiling
        {{-h, -h, 0}, {1, 0, 0}, 2, false, h, -h},  // into a wall on the left
    };
    for (const auto& r : rows) {
        const tbVector3 d = Laser::ReflectDirection(r.dir, r.normal, r.depth, r.up);
        EXPECT_NEAR(d.x, r.x, 1e-4f) << r.depth;
        EXPECT_NEAR(d.y, r.y, 1e-4f) << r.depth;
    }
}

class ZovaHawfelLaserTest : public ::testing::Test {
protected:
    EnemyTestKit& Kit() {
        if (!m_kit) {
            m_kit.reset(new EnemyTestKit());
            std::string error;
            EXPECT_TRUE(tbSampleBirdKing::WriteBundles(".", &error)) << error;
        }
        return *m_kit;
    }
    void TearDown() override {
        m_watch.clear();
        m_kit.reset();
    }
    Laser* Fire(const tbVector3& origin, const tbVector3& dir) {
        const f32 speed = 24.0f;
        Laser::Def def;
        def.origin = origin;
        def.dir = dir;
        def.speed = speed;
        def.kind = Laser::kKind_BirdKing;
        auto* beam = new Laser(Kit().ScreenEnv(), def);
        Kit().AddToScreen(beam);
        m_watch.emplace_back(new tbActorWatch(beam));
        return beam;
    }
    uint32 Beams() { return Kit().ScreenEnv()->CountActorsByType(Laser::kTypeKey); }

    tbGLTestContext m_gl;
    std::unique_ptr<EnemyTestKit> m_kit;
    std::vector<std::unique_ptr<tbActorWatch>> m_watch;
};

TEST_F(ZovaHawfelLaserTest, ABeamFiredPointBlankIntoAWallStopsReflectsAndRetracts) {
    Kit().AddSolid(2.0f, 4.0f, 0.0f, 12.0f);
    Laser* beam = Fire(tbVector3(1.5f, 5.0f, 0.0f), tbVector3(1.0f, 0.0f, 0.0f));
    Kit().Frames(3);
    ASSERT_TRUE(m_watch[0]->Get());
    EXPECT_TRUE(beam->IsStopped());
    EXPECT_NEAR(beam->GetPosition().x, 2.0f, 0.05f);
    EXPECT_TRUE(beam->GetBlast()->IsVisible());
    Laser* child = beam->GetChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetDepth(), 1);
    EXPECT_LT(child->GetDirection().x, 0.0f) << "back off the wall, on the diagonal";
    EXPECT_NEAR(std::fabs(child->GetDirection().y), 0.7071f, 1e-3f);
    // Its tail catches up with the head at the wall, and it goes.
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(2.0f), [&] { Kit().Frames(1); }, [&] { return !m_watch[0]->Get(); }));
}

TEST_F(ZovaHawfelLaserTest, ABeamThatMeetsNothingTravelsOnAtItsFullLengthAndNeverReflects) {
    Laser* beam = Fire(tbVector3(-18.0f, 5.0f, 0.0f), tbVector3(1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(1.0f), [&] { Kit().Frames(1); }, [&] { return beam->GetState() == Laser::kState_Travel; }));
    EXPECT_NEAR(beam->GetLength(), Laser::kMaxLength, 1e-3f) << "no step past its full length";
    Kit().Frames(10);
    EXPECT_NEAR(beam->GetLength(), Laser::kMaxLength, 1e-3f);
    EXPECT_EQ(beam->GetSegmentCount(),
              std::min(int32(beam->GetLength() / Laser::kSegmentLength) + 1, Laser::kSegments));
    EXPECT_TRUE(beam->GetSegment(beam->GetSegmentCount() - 1)->IsVisible());
    // At full length it crosses the top of the view: every segment keeps off the HUD.
    for (int32 i = 0; i < Laser::kSegments; ++i)
        EXPECT_TRUE(beam->GetSegment(i)->GetRenderObject().m_stencilMasked) << "segment " << i;
    EXPECT_EQ(beam->GetChild(), nullptr);
    EXPECT_EQ(Beams(), 1u);
    // Never culled, it goes once its head is a whole view beyond the view.
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(6.0f), [&] { Kit().Frames(1); }, [&] { return !m_watch[0]->Get(); }));
}

TEST_F(ZovaHawfelLaserTest, TheTenSegmentsOfABeamStrikeAsOneAttack) {
    Laser* beam = Fire(tbVector3(-18.0f, 5.0f, 0.0f), tbVector3(1.0f, 0.0f, 0.0f));
    Kit().Frames(1);
    const int32 id = beam->GetSegmentCore(0)->GetAttackData().GetId();
    for (int32 i = 1; i < Laser::kSegments; ++i) EXPECT_EQ(beam->GetSegmentCore(i)->GetAttackData().GetId(), id) << i;
}

TEST_F(ZovaHawfelLaserTest, ALeftwardBeamLaysItsSegmentsBehindItsHead) {
    Laser* beam = Fire(tbVector3(18.0f, 5.0f, 0.0f), tbVector3(-1.0f, 0.0f, 0.0f));
    Kit().RunFor(0.3f);
    ASSERT_GT(beam->GetSegmentCount(), 2);
    // Segment 0 sits at the tail, right of the head; the last one at the head.
    tbAnimComponent* first = beam->GetSegment(0);
    EXPECT_NEAR(first->GetPosition().x, beam->GetTail().x, 0.05f);
    EXPECT_GT(first->GetPosition().x, beam->GetPosition().x);
}

TEST_F(ZovaHawfelLaserTest, CrusherBlocksAreTransparentToTheBeam) {
    auto* block = new ZovaHawfelBlock(Kit().ScreenEnv(), tbVector3(4.0f, 3.0f, 0.0f), 0);
    Kit().AddToScreen(block);
    block->RiseIn();
    Kit().RunFor(1.2f);
    ASSERT_EQ(block->GetState(), ZovaHawfelBlock::kState_Rest);
    Laser* beam = Fire(tbVector3(-4.0f, 6.0f, 0.0f), tbVector3(1.0f, 0.0f, 0.0f));
    Kit().RunFor(0.8f);
    ASSERT_TRUE(m_watch[0]->Get());
    EXPECT_FALSE(beam->IsStopped());
    EXPECT_GT(beam->GetPosition().x, 10.0f) << "through the block";
}

TEST_F(ZovaHawfelLaserTest, AWaistLaserBeamHandedToAFighterStrikesAsHisUnseenAndStopsAtTheWall) {
    Kit().AddSolid(2.0f, 4.0f, 0.0f, 12.0f);
    TestHero* hero = Kit().AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
    const f32 speed = 44.0f;
    Laser::Def def;
    def.origin = tbVector3(-3.0f, 5.0f, 0.0f);
    def.dir = tbVector3(1.0f, 0.0f, 0.0f);
    def.speed = speed;
    def.kind = Laser::kKind_WaistLaser;
    auto* beam = new Laser(Kit().ScreenEnv(), def);
    beam->HandTo(*hero);
    Kit().AddToScreen(beam);
    m_watch.emplace_back(new tbActorWatch(beam));
    EXPECT_EQ(beam->GetCullMode(), tbActor::kCull_OutsideActive);
    for (int32 i = 0; i < Laser::kSegments; ++i) {
        EXPECT_EQ(beam->GetSegmentCore(i)->GetAttackData().GetPlayerIndex(), hero->GetPlayerIndex()) << i;
    }
    Kit().Frames(12);
    ASSERT_TRUE(m_watch[0]->Get());
    EXPECT_TRUE(beam->IsStopped());
    EXPECT_EQ(beam->GetChild(), nullptr) << "it never reflects";
    // The cube draws it: the beam's own segments stay hidden from the renderer.
    EXPECT_NE(beam->GetSegment(0)->GetRenderObject().m_flags & ZovaHawfelLaserTestsHiddenFlag, 0u);
}

}  // namespace ZovaHawfelLaserTests
