// The pumbis's chase ground: its tile table by place, the crumble by the machine's reach and by
// a platform missile, one column a frame, the hidden rows that keep their bodies, a block off
// the view that never crumbles, a block too large for its arrays, and its removal behind the view.
#include <gtest/gtest.h>

#include <string>

#include "EnemyTestKit.h"
#include "PumbisTestKit.h"
#include "bosses/ZidizoDovazuGround.h"
#include "bosses/ZidizoDovazuPlatformMissile.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbTransformComponent.h"
#include "tbLogCapture.h"

namespace ZidizoDovazuGroundTests {

namespace {

using G = ZidizoDovazuGround;

TEST(ZidizoDovazuGroundTable, TileSequencesByPlace) {
    const struct {
        int32 column, row;
        const char* sequence;
    } cases[] = {
        {0, 0, "topLeft"},  {4, 0, "topRight"},  {0, 6, "lowerLeft"}, {4, 6, "topRight"}, {0, 3, "midLeft"},
        {4, 3, "midRight"}, {2, 0, "topMiddle"}, {2, 6, "lowMiddle"}, {2, 3, "middle"},
    };
    for (const auto& c : cases) EXPECT_STREQ(G::TileSequence(c.column, c.row, 5, 7), c.sequence) << c.column << c.row;
}

class ZidizoDovazuGroundTest : public PumbisKitTest {
protected:
    G* Ground(f32 x, f32 y, int32 columns, int32 rows, const tbTransformComponent* machine) {
        auto* ground =
            new G(Kit().ScreenEnv(), nullptr, tbVector3(x, y, 0.0f), tbVector3(f32(columns), f32(rows), 0.0f), machine);
        Kit().AddToScreen(ground);
        return ground;
    }
    static bool Solid(const tbPhysicsComponentBox2D* body) { return body && body->GetCategoryBits() != 0; }
    tbTransformComponent m_machine;
};

TEST_F(ZidizoDovazuGroundTest, TheMachinesReachCrumblesOneColumnAFrameAndKeepsTheLowRows) {
    Kit();
    m_machine.SetPosition(tbVector3(-30.0f, 0.0f, 0.0f));
    G* ground = Ground(0.0f, 2.0f, 4, 3, &m_machine);
    EXPECT_EQ(ground->GetRows(), 6) << "three visible rows and three hidden";
    Kit().Frames(3);
    EXPECT_EQ(ground->GetCrumbled(), 0);
    // The machine comes within reach of every column at once: one crumbles each frame.
    m_machine.SetPosition(tbVector3(20.0f, 0.0f, 0.0f));
    Kit().Frames(1);
    EXPECT_EQ(ground->GetCrumbled(), 1);
    EXPECT_FLOAT_EQ(ground->GetCrumblePoint().x, 1.6f);
    Kit().Frames(1);
    EXPECT_EQ(ground->GetCrumbled(), 2);
    Kit().Frames(10);
    EXPECT_EQ(ground->GetCrumbled(), 4);
    for (int32 column = 0; column < 4; ++column) {
        EXPECT_FALSE(Solid(ground->GetTileBody(column, 0))) << column;
        EXPECT_FALSE(Solid(ground->GetTileBody(column, 1))) << column;
        EXPECT_TRUE(Solid(ground->GetTileBody(column, 2))) << "the lowest visible row stays " << column;
        EXPECT_TRUE(Solid(ground->GetTileBody(column, 5))) << "the hidden rows stay " << column;
    }
}

TEST_F(ZidizoDovazuGroundTest, APlatformMissileCrumblesWhatItFliesInto) {
    Kit();
    G* ground = Ground(0.0f, 2.0f, 3, 3, nullptr);
    Kit().Frames(2);
    EXPECT_EQ(ground->GetCrumbled(), 0);
    auto* missile =
        Kit().Shoot<ZidizoDovazuPlatformMissile>(tbVector3(-0.2f, 5.5f, 0.0f), tbVector3(15.0f, 0.0f, 0.0f), 0.01f);
    missile->SetCruiseVelocity(tbVector3(15.0f, 0.0f, 0.0f));
    Kit().Frames(2);
    EXPECT_GE(ground->GetCrumbled(), 1);
}

TEST_F(ZidizoDovazuGroundTest, ABlockOffTheViewNeverCrumbles) {
    Kit();
    m_machine.SetPosition(tbVector3(200.0f, 0.0f, 0.0f));
    G* ground = Ground(60.0f, 2.0f, 3, 3, &m_machine);
    Kit().Frames(10);
    EXPECT_EQ(ground->GetCrumbled(), 0);
}

TEST_F(ZidizoDovazuGroundTest, ABlockTooLargeIsCutToItsArraysAndOneFarBehindLeaves) {
    tbLogCapture log;
    Kit();
    G* ground = Ground(0.0f, 2.0f, 20, 11, nullptr);
    EXPECT_TRUE(log.Contains("does not fit"));
    EXPECT_EQ(ground->GetColumns(), G::kMaxSide);
    EXPECT_EQ(ground->GetRows(), G::kMaxSide);
    EXPECT_NE(ground->GetTileBody(11, 11), nullptr);
    EXPECT_EQ(ground->GetTileBody(12, 0), nullptr);
    G* behind = Ground(-80.0f, 2.0f, 3, 3, nullptr);
    tbActorWatch watch(behind);
    Kit().Frames(2);
    EXPECT_TRUE(watch.IsLeaving() || !watch.Get());
}

}  // namespace

}  // namespace ZidizoDovazuGroundTests
