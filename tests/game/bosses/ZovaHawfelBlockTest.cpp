// The bird king's crusher block: its quarter turns, its rise into the arena, its run round a
// walled room, the hero it crushes against a wall (one on open ground is only pushed), and the
// king it passes into rather than shove through a wall.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "TestHero.h"
#include "bosses/ZovaHawfelBlock.h"
#include "bosses/ZovaHawfelBoss.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "framework/PlayerUtil.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbSampleBirdKing.h"

namespace ZovaHawfelBlockTests {

using Block = ZovaHawfelBlock;

TEST(ZovaHawfelBlockTable, QuarterTurnsCircleTheRoomAndAZeroTurnStops) {
    // Block 0 runs right and turns up: right, up, left, down and right again.
    tbVector3 dir(1.0f, 0.0f, 0.0f), turn(0.0f, 1.0f, 0.0f);
    const tbVector3 expected[] = {{0.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    for (const tbVector3& e : expected) {
        Block::Turn(&dir, &turn);
        EXPECT_EQ(dir.x, e.x);
        EXPECT_EQ(dir.y, e.y);
    }
    // Block 1 runs left and turns down: the other way round.
    dir = tbVector3(-1.0f, 0.0f, 0.0f);
    turn = tbVector3(0.0f, -1.0f, 0.0f);
    Block::Turn(&dir, &turn);
    EXPECT_EQ(dir.y, -1.0f);
    Block::Turn(&dir, &turn);
    EXPECT_EQ(dir.x, 1.0f);
    // Nothing to turn to: it stops at the obstacle.
    dir = tbVector3(1.0f, 0.0f, 0.0f);
    turn = tbVector3();
    Block::Turn(&dir, &turn);
    EXPECT_EQ(dir.x, 0.0f);
    EXPECT_EQ(dir.y, 0.0f);
}

class ZovaHawfelBlockTest : public ::testing::Test {
protected:
    /// The kit's room, with the block's bundle in the kit's folder.
    EnemyTestKit& Kit() {
        if (!m_kit) {
            m_kit.reset(new EnemyTestKit());
            std::string error;
            EXPECT_TRUE(tbSampleBirdKing::WriteBundles(".", &error)) << error;
        }
        return *m_kit;
    }
    Block* MakeBlock(const tbVector3& at, int32 index) {
        auto* block = new Block(Kit().ScreenEnv(), at, index);
        Kit().AddToScreen(block);
        m_watch.emplace_back(new tbActorWatch(block));
        return block;
    }
    /// Walls at x = -10 and 10 and a ceiling at 14 over the kit's floor.
    void WallRoom() {
        Kit().AddSolid(-12.0f, -10.0f, 0.0f, 16.0f);
        Kit().AddSolid(10.0f, 12.0f, 0.0f, 16.0f);
        Kit().AddSolid(-12.0f, 12.0f, 14.0f, 16.0f);
    }

    void TearDown() override {
        m_watch.clear();
        m_kit.reset();
    }

    tbGLTestContext m_gl;
    std::unique_ptr<EnemyTestKit> m_kit;
    std::vector<std::unique_ptr<tbActorWatch>> m_watch;
};

TEST_F(ZovaHawfelBlockTest, HiddenUntilItRisesInAndNeverHit) {
    Block* block = MakeBlock(tbVector3(0.0f, -6.4f, 0.0f), 0);
    Kit().Frames(1);
    EXPECT_EQ(block->GetState(), Block::kState_Hidden);
    EXPECT_FALSE(block->IsReady());
    EXPECT_EQ(block->GetHitFlags(EnemyTestKit::Blow(26, block->GetPosition())), 0u);
    const f32 y0 = block->GetPosition().y;
    block->RiseIn();
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(2.0f), [&] { Kit().Frames(1); }, [&] { return block->GetState() == Block::kState_Rest; }));
    EXPECT_NEAR(block->GetPosition().y - y0, Block::kRiseDistance, 0.1f);
    EXPECT_TRUE(block->IsReady());
}

TEST_F(ZovaHawfelBlockTest, ARunCirclesTheWalledRoomTurningAtEachWall) {
    WallRoom();
    Block* block = MakeBlock(tbVector3(0.0f, 0.0f, 0.0f), 0);
    Kit().Frames(1);
    block->StartRun(20.0f, 12.0f);
    std::vector<tbVector3> turns;
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(8.0f),
        [&] {
            Kit().Frames(1);
            const tbVector3 d = block->GetDirection();
            if (turns.empty() || turns.back().x != d.x || turns.back().y != d.y) turns.push_back(d);
        },
        [&] { return turns.size() >= 4u; }));
    // Right, then up the right wall, left under the ceiling, down the left wall.
    EXPECT_EQ(turns[0].x, 1.0f);
    EXPECT_EQ(turns[1].y, 1.0f);
    EXPECT_EQ(turns[2].x, -1.0f);
    EXPECT_EQ(turns[3].y, -1.0f);
    EXPECT_EQ(block->GetState(), Block::kState_Run);
}

TEST_F(ZovaHawfelBlockTest, OnlyAHeroPinnedAgainstTheLevelIsCrushedAndKeepsBeingCrushed) {
    // The block's side meets the hero: crushed only when he already stands against a wall there.
    for (const bool wall : {true, false}) {
        SCOPED_TRACE(wall ? "against the wall" : "in the open");
        m_kit.reset();
        EnemyTestKit& kit = Kit();
        if (wall) kit.AddSolid(8.0f, 10.0f, 0.0f, 16.0f);
        TestHero* hero = kit.AddHero(tbVector3(wall ? 7.0f : 2.0f, 0.0f, 0.0f));
        Block* block = MakeBlock(tbVector3(wall ? 3.0f : -2.0f, 0.0f, 0.0f), 0);
        kit.Frames(20);
        if (wall) {
            hero->SetScriptedInput(PlayerUtil::kButtonRight, true);
            kit.Frames(20);
        }
        ASSERT_NE(hero->GetBody(), nullptr);
        ASSERT_EQ(hero->GetBody()->IsTouchingWallRight(), wall);
        const f32 health = hero->GetCombat().GetHealth();
        hero->EndInvulnerability();
        tbCollisionContact contact;
        contact.other = hero->GetBody();
        contact.normal = tbVector3(-1.0f, 0.0f, 0.0f);
        block->OnCollision(contact);
        kit.Frames(1);
        EXPECT_EQ(hero->GetCombat().GetHealth() < health, wall);
        EXPECT_EQ(block->IsCrushing(hero->GetPlayerIndex()), wall);
    }
}

TEST_F(ZovaHawfelBlockTest, ARunningBlockShovesAHeroAheadAndCrushesHimOnlyAtTheWall) {
    // The block runs right into a standing hero: on open ground he is shoved ahead of it, never
    // passed through; with a wall ahead he is pinned there and crushed.
    for (const bool wall : {false, true}) {
        SCOPED_TRACE(wall ? "a wall ahead" : "open ground");
        m_kit.reset();
        EnemyTestKit& kit = Kit();
        if (wall) kit.AddSolid(6.0f, 8.0f, 0.0f, 16.0f);
        TestHero* hero = kit.AddHero(tbVector3(3.0f, 0.0f, 0.0f));
        Block* block = MakeBlock(tbVector3(-2.0f, 0.0f, 0.0f), 0);
        kit.Frames(20);
        ASSERT_NE(hero->GetBody(), nullptr);
        ASSERT_NE(block->GetBody(), nullptr);
        hero->EndInvulnerability();
        const f32 x0 = hero->GetPosition().x, health = hero->GetCombat().GetHealth();
        block->StartRun(20.0f, 6.0f);
        bool crushed = false;
        ASSERT_TRUE(FrameRun::LookThenStep(
            FrameRun::FramesIn(4.0f),
            [&] {
                kit.Frames(1);
                crushed = crushed || block->IsCrushing(hero->GetPlayerIndex());
                EXPECT_GT(hero->GetPosition().x, block->GetPosition().x);
            },
            [&] { return wall ? crushed : block->GetPosition().x > x0 + 1.0f; }));
        EXPECT_GT(hero->GetPosition().x, x0 + 1.0f);
        EXPECT_EQ(hero->GetCombat().GetHealth() < health, wall);
        EXPECT_EQ(crushed, wall);
    }
}

TEST_F(ZovaHawfelBlockTest, ItPassesIntoTheKingOnlyWhereAWallHoldsHimOnTheSideItPresses) {
    Block* block = MakeBlock(tbVector3(-4.0f, 0.0f, 0.0f), 0);
    auto* king = Kit().Spawn<ZovaHawfelBoss>({}, tbVector3(4.0f, 4.0f, 0.0f));
    Kit().Frames(1);
    ASSERT_EQ(ZovaHawfelBoss::s_instance, king);
    tbPhysicsComponentBox2D* body = king->GetPhysicsCharacter();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(block->GetBody(), nullptr);
    using Body = tbPhysicsComponentBox2D;
    // The normal points from the king to the block.
    const struct {
        const char* where;
        uint8 bits;
        tbVector3 normal;
        bool collides;
    } cases[] = {
        {"a wall on his left, the block on it", Body::kContactWallLeft, {-1.0f, 0.0f, 0.0f}, false},
        {"a wall on his right, the block on it", Body::kContactWallRight, {1.0f, 0.0f, 0.0f}, false},
        {"a wall on his right, the block on his left", Body::kContactWallRight, {-1.0f, 0.0f, 0.0f}, true},
        {"no wall", 0, {1.0f, 0.0f, 0.0f}, true},
        {"a wall on his left, the block under him", Body::kContactWallLeft, {-0.05f, -1.0f, 0.0f}, true},
    };
    for (const auto& c : cases) {
        body->ClearContactBits(0xff);
        body->AddContactBits(c.bits);
        EXPECT_EQ(Block::FilterContact(block->GetBody(), body, c.normal), c.collides) << c.where;
    }
}

}  // namespace ZovaHawfelBlockTests
