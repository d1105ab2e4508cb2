// The arenas' springs and travelling platforms as the computer fighters travel them: a fighter
// steered by nothing but the navigator (its stick and jump pressed on the keyboard) is thrown up
// to the spring deck's high ledge by the spring under it, and rides a glacier that rises and
// sinks.
#include <gtest/gtest.h>

#include <cmath>

#include <SDL.h>

#include "BattleGameTest.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/BattleAISteer.h"
#include "fighters/btPlayer.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "tbSampleBattleArenas.h"
#include "versus/BattleManager.h"
#include "versus/BattleNavGraph.h"

namespace BattleArenaTravelTests {

namespace {

namespace arenas = tbSampleBattleArenas;

class BattleArenaTravelTest : public BattleGameTest {
protected:
    static btPlayer* Fighter(int32 slot) {
        gkEnvPlayer* player = Screen() ? Screen()->GetPlayer(slot) : nullptr;
        return player ? dynamic_cast<btPlayer*>(player->GetActor()) : nullptr;
    }
    /// A person on the keyboard and a held computer, the line-up over.
    btPlayer* Start(int32 state) {
        BattleSettings::SetSlotCharacter(0, 0);
        BattleSettings::SetSlotCharacter(1, 0);
        BattleSettings::SetSlotComputerLevel(1, 1);
        tbRandom::Seed(11u);
        Enter(state);
        auto* battle = static_cast<BattleManager*>(Screen()->GetBattleManager());
        battle->EndLineUp();
        if (btPlayer* other = Fighter(1)) other->GetBrain()->SetHeld(true);
        // The arena is read again once its objects stand.
        for (int32 i = 0; i < 40; ++i) Frame();
        btPlayer* fighter = Fighter(0);
        if (fighter) fighter->SetProtectTime(0.0f);
        return fighter;
    }
    void SteerFrame(const BattleAISteer& steer) {
        m_input.Key(SDL_SCANCODE_LEFT, steer.moveX < 0);
        m_input.Key(SDL_SCANCODE_RIGHT, steer.moveX > 0);
        m_input.Key(SDL_SCANCODE_K, steer.jump);
        Frame();
    }
    /// Steers the fighter at `target` until it stands there (at most `frames`); the link kinds
    /// its route took on the way, as bits.
    uint32 Travel(btPlayer* fighter, const tbVector3& target, int32 frames, bool* there) {
        BattleAINavigator navigator;
        navigator.Reset();
        uint32 kinds = 0;
        *there = false;
        BattleAISteer steer;
        for (int32 i = 0; i < frames && !*there; ++i) {
            navigator.Steer(fighter, target, kFrameStep, &steer);
            if (steer.linkKind >= 0) kinds |= 1u << steer.linkKind;
            *there = steer.arrived && fighter->IsOnGround() && std::fabs(fighter->GetPosition().y - target.y) < 0.3f;
            if (!*there) SteerFrame(steer);
        }
        SteerFrame(BattleAISteer());
        return kinds;
    }
};

TEST_F(BattleArenaTravelTest, TheSpringUnderTheHighLedgeThrowsTheFighterUpToIt) {
    const arenas::ArenaDef* deck = arenas::Find(GAMESTATE_BATTLE_VUVAVARUV);
    ASSERT_NE(deck, nullptr);
    ASSERT_FALSE(deck->springs.empty());
    btPlayer* fighter = Start(GAMESTATE_BATTLE_VUVAVARUV);
    ASSERT_NE(fighter, nullptr);
    // The high ledge over the left spring; its way up by jumps is three of them long.
    const arenas::Spring& spring = deck->springs[0];
    const tbVector3 target(spring.x + 1.6f, 2.4f + BattleNavMover().halfHeight, 0.0f);
    bool there = false;
    const uint32 kinds = Travel(fighter, target, 900, &there);
    EXPECT_TRUE(there) << "stopped at " << fighter->GetPosition().x << ", " << fighter->GetPosition().y;
    EXPECT_TRUE(kinds & (1u << BattleNavGraph::kLink_Bounce)) << "the route went by the spring";
}

TEST_F(BattleArenaTravelTest, AFighterRidesAGlacierUpAndStaysOnIt) {
    const arenas::ArenaDef* glaciers = arenas::Find(GAMESTATE_BATTLE_PLAINS_TRANSFORM);
    ASSERT_NE(glaciers, nullptr);
    ASSERT_FALSE(glaciers->movers.empty());
    btPlayer* fighter = Start(GAMESTATE_BATTLE_PLAINS_TRANSFORM);
    ASSERT_NE(fighter, nullptr);
    const arenas::Mover& glacier = glaciers->movers[0];
    // Onto the glacier from the floor while it stands low; it carries the fighter up.
    bool there = false;
    for (int32 attempt = 0; attempt < 3 && !there; ++attempt) {
        tbVector3 top(glacier.x, 0.0f, 0.0f);
        for (const BattleNavArena::Box& b :
             static_cast<BattleManager*>(Screen()->GetBattleManager())->GetNavManager().GetArena().boxes) {
            if (b.moving && std::fabs(0.5f * (b.left + b.right) - glacier.x) < 0.5f)
                top.y = b.top + BattleNavMover().halfHeight;
        }
        Travel(fighter, top, 300, &there);
    }
    ASSERT_TRUE(there) << "never got onto the glacier: " << fighter->GetPosition().x << ", "
                       << fighter->GetPosition().y;
    const f32 startY = fighter->GetPosition().y;
    f32 lowest = startY, highest = startY;
    for (int32 i = 0; i < 300; ++i) {
        SteerFrame(BattleAISteer());
        lowest = std::fmin(lowest, fighter->GetPosition().y);
        highest = std::fmax(highest, fighter->GetPosition().y);
        EXPECT_NEAR(fighter->GetPosition().x, glacier.x, glacier.halfWidth) << "carried along, frame " << i;
    }
    EXPECT_GT(highest - lowest, 2.0f) << "the glacier travels with the fighter on it";
}

}  // namespace

}  // namespace BattleArenaTravelTests
