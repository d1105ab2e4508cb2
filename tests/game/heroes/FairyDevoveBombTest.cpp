#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CombatFighter.h"
#include "EnemyTestKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "framework/FairyObjectLists.h"
#include "heroes/FairyDevoveBomb.h"
#include "scene/tbActor.h"
#include "tbActorWatch.h"
#include "tbSampleFairies.h"

namespace FairyDevoveBombTests {

namespace {

using Bomb = FairyDevoveBomb;

/// The enemy test room with the fairies' bundles: a floor whose top is y 0.
class BombRoom {
public:
    BombRoom() {
        std::string error;
        EXPECT_TRUE(tbSampleFairies::Write(".", &error)) << error;
        FairyObjectLists::ClearAll();
    }
    ~BombRoom() { FairyObjectLists::ClearAll(); }

    Bomb* Throw(const tbVector3& at, const tbVector3& velocity) {
        auto* bomb = new Bomb(m_kit.ScreenEnv(), nullptr, at, velocity);
        m_kit.AddToScreen(bomb);
        return bomb;
    }
    /// Frames until the bomb bursts (state 1 entered), at most `limit`; -1 when it never does.
    int32 FramesToBurst(Bomb* bomb, int32 limit) {
        for (int32 i = 1; i <= limit; ++i) {
            m_kit.Frames(1);
            if (bomb->GetStateMachine().GetState() == Bomb::kState_Burst) return i;
        }
        return -1;
    }
    EnemyTestKit& Kit() { return m_kit; }

private:
    EnemyTestKit m_kit;
};

}  // namespace

TEST(FairyDevoveBombTest, BurstsOnFuseWallsTargetsAndProbes) {
    const struct {
        const char* name;
        tbVector3 at, velocity;
        bool gap, target, enemy;
        int32 minFrames, maxFrames;
        int32 wallBounces;
    } cases[] = {
        // High above the floor it flies straight for its whole fuse of 40 frames.
        {"fuse", {0, 10, 0}, {3, -3, 0}, false, false, false, 40, 41, 0},
        // Between two walls 0.3 apart it rattles from side to side and bursts on the fourth bounce.
        {"gap", {0, 10, 0}, {20.2f, -0.5f, 0}, true, false, false, 2, 39, 4},
        // The slot-3 character bursts it within 2 across and 4 up.
        {"target", {0, 10, 0}, {0, 0, 0}, false, true, false, 1, 1, 0},
        // Something that could be struck bursts it at once, and takes no damage.
        {"probe", {6, 0.5f, 0}, {0, 0, 0}, false, false, true, 1, 1, 0},
    };
    for (const auto& c : cases) {
        BombRoom room;
        if (c.gap) {
            room.Kit().AddSolid(-0.35f, -0.15f, 5.0f, 15.0f);
            room.Kit().AddSolid(0.15f, 0.35f, 5.0f, 15.0f);
        }
        tbActor* target = nullptr;
        if (c.target) {
            target = new tbActor(room.Kit().ScreenEnv(), nullptr);
            target->SetPosition(c.at + tbVector3(1.9f, -3.9f, 0.0f));
            room.Kit().AddToScreen(target);
            FairyObjectLists::Set(3, target);
        }
        std::vector<std::string> log;
        CombatFighter* enemy = nullptr;
        if (c.enemy) {
            enemy = new CombatFighter(room.Kit().ScreenEnv(), "enemy", &log, 3.0f, 0x2, 0);
            enemy->SetPosition(tbVector3(6, 0.5f, 0));
            enemy->SetDefenseBox(tbVector3(6, 0.5f, 0), 0.5f, 0.5f);
            room.Kit().AddToScreen(enemy);
        }
        room.Kit().Frames(2);
        Bomb* bomb = room.Throw(c.at, c.velocity);
        tbActorWatch watch(bomb);
        const int32 frames = room.FramesToBurst(bomb, 600);
        EXPECT_GE(frames, c.minFrames) << c.name;
        EXPECT_LE(frames, c.maxFrames) << c.name;
        ASSERT_FALSE(watch.IsDeleted()) << c.name;
        EXPECT_EQ(bomb->GetWallBounces(), c.wallBounces) << c.name;
        if (c.name == std::string("fuse")) {
            // No gravity before the first floor bounce: the line of the throw.
            const tbVector3 p = bomb->GetPosition();
            EXPECT_NEAR(p.x, 2.0f, 0.1f);
            EXPECT_NEAR(p.y, 8.0f, 0.1f);
            EXPECT_EQ(bomb->GetFloorBounces(), 0);
        }
        if (enemy) {
            EXPECT_FLOAT_EQ(enemy->Core().GetHealth(), 3.0f) << "the bomb deals no damage";
            EXPECT_EQ(enemy->damagedCount, 0);
        }
        EXPECT_EQ(bomb->GetVelocity().x, 0.0f) << c.name;
        EXPECT_TRUE(bomb->GetAnim()->IsPlaying("bombExplosion")) << c.name;
        // The burst plays out and the bomb removes itself.
        room.Kit().Frames(30);
        EXPECT_TRUE(watch.IsDeleted()) << c.name;
    }
}

TEST(FairyDevoveBombTest, FloorBouncesTurnOnGravity) {
    BombRoom room;
    room.Kit().Frames(2);
    Bomb* bomb = room.Throw(tbVector3(0, 1.0f, 0), tbVector3(14.2f, -14.0f, 0));
    room.Kit().Frames(5);
    ASSERT_EQ(bomb->GetStateMachine().GetState(), Bomb::kState_Bouncing);
    EXPECT_EQ(bomb->GetFloorBounces(), 1);
    EXPECT_FLOAT_EQ(bomb->GetAcceleration().y, -80.0f);
    EXPECT_GT(bomb->GetVelocity().y, 0.0f) << "thrown back up";
    EXPECT_GT(bomb->GetPosition().y, 0.0f) << "lifted off the floor";
    EXPECT_NEAR(std::fabs(bomb->GetVelocity().x), 2.0f, 1e-4f);
    const int32 left = room.FramesToBurst(bomb, 60);
    EXPECT_TRUE(left == 35 || left == 36) << left << ": the fuse still ends it at 40 frames";
}

}  // namespace FairyDevoveBombTests
