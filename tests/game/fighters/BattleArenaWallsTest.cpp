// What the fighters form or throw against the battle arenas' walls stays in the room: the
// pumbis's tank set down beside a wall, facing it or away, on the ground or just over it and
// driven into it, the tank formed under the gym's overhang, and the diver's anchor and the hat
// knight's teacup thrown from against a wall.
#include <gtest/gtest.h>

#include <algorithm>

#include "BattleGameTest.h"
#include "fighters/btFighterFactory.h"
#include "fighters/btHat.h"
#include "fighters/btPlayer.h"
#include "fighters/btRirozudoAnchor.h"
#include "fighters/btRirozudoRuzeze.h"
#include "fighters/btZidizoDovazu.h"
#include "fighters/btZidizoDovazuTrundleCog.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"

namespace BattleArenaWallsTests {

namespace {

using Pumbis = btZidizoDovazu;

/// How far the body's side may reach past a wall's face and still count as against it.
constexpr f32 kFlush = 0.02f;
/// Frames the summon, the tank's forming and a drive into the wall after it take, and more.
constexpr int32 kSummonFrames = 150;
/// Frames a pumbis set down on the floor takes to stand on it.
constexpr int32 kLandFrames = 60;
/// Frames a thrown anchor or cup takes to leave the hand, fly its course and end, and more.
constexpr int32 kThrowFrames = 60;
/// Where a fighter is set beside a wall: a gap off its face.
constexpr f32 kWallGap = 0.05f;

/// A wall to throw from against: its face at `x`, the floor beside it at `floorY`, on `side`.
struct ThrowWall {
    const char* where;
    int32 arena;
    f32 x, floorY, side;
};
/// The lab's outer walls (1.6 thick) and the gym's thin step and overhang walls.
const ThrowWall kThrowWalls[] = {
    {"lab right floor", GAMESTATE_BATTLE_ALCHEMY_LAB, 28.8f, -12.8f, 1.0f},
    {"lab left floor", GAMESTATE_BATTLE_ALCHEMY_LAB, -28.8f, -12.8f, -1.0f},
    {"gym right step", GAMESTATE_BATTLE_GYM, 18.4f, -6.4f, 1.0f},
    {"gym left overhang", GAMESTATE_BATTLE_GYM, -18.4f, -1.6f, -1.0f},
};

class BattleArenaWallsTest : public BattleGameTest {
protected:
    /// Two of `character` (1-based) played by people on `arena`, the line-up skipped and no items.
    static void StartMatch(int32 arena, int32 character = btFighterFactory::kPumbis) {
        BattleSettings::SetBattleMode(BattleSettings::kGameMode_Survival);
        BattleSettings::Options& options = BattleSettings::GetOptions();
        options.stock = 3;
        options.timeLimit = -1.0f;
        options.itemsOn = false;
        for (int32 slot = 0; slot < 2; ++slot) {
            BattleSettings::SetSlotCharacter(slot, character - 1);
            BattleSettings::SetSlotComputerLevel(slot, 0);
        }
        tbRandom::Seed(1u);
        Enter(arena);
        ClearBattleItemPickups();
        if (auto* manager = static_cast<BattleManager*>(Screen()->GetBattleManager())) manager->EndLineUp();
    }
    /// Stands a `character` (1-based) against `w`'s face, facing it, presses `action` and follows
    /// what `thrown` finds for the throw's frames: how far its middle came past the face at most
    /// (0 or below inside the room), or below -1e8 where nothing was thrown.
    template <typename Thrown>
    static f32 FarthestPastWall(const ThrowWall& w, int32 character, int32 action, Thrown thrown) {
        StartMatch(w.arena, character);
        btPlayer* thrower = Fighter(0);
        btPlayer* other = Fighter(1);
        if (!thrower || !other) return -1e9f;
        MoveHero(other, tbVector3(-w.side * 4.0f, w.floorY + 8.0f, 0.0f));
        const tbVector3 half = thrower->GetBody()->GetHalfExtents();
        MoveHero(thrower, tbVector3(w.x - w.side * (half.x + kWallGap), w.floorY + half.y + kWallGap, 0.0f));
        EXPECT_LT(FramesUntil(kLandFrames, [&] { return thrower->IsOnGround(); }), kLandFrames);
        if (thrower->IsFacingLeft() != (w.side < 0.0f)) thrower->FlipFacing();
        EXPECT_TRUE(thrower->RequestAction(action));
        f32 worst = -1e9f;
        for (int32 f = 0; f < kThrowFrames; ++f) {
            StepFrames(1);
            if (const tbActor* t = thrown(thrower)) worst = std::max(worst, w.side * (t->GetPosition().x - w.x));
        }
        return worst;
    }
    /// Frames run until `done`, at most `limit` (then `limit`).
    template <typename Fn>
    static int32 FramesUntil(int32 limit, Fn done) {
        for (int32 f = 0; f < limit; ++f) {
            if (done()) return f;
            StepFrames(1);
        }
        return limit;
    }
};

// Over each outer floor of the lab runs a soft platform 5.6 up, which the tank formed in the air
// rises into: freeing the grown body from it carried the pumbis 3 across, through the wall
// beside him, and he rode out of the room.
TEST_F(BattleArenaWallsTest, ATankFormedAgainstAWallStaysInTheRoom) {
    struct Case {
        const char* where;
        int32 arena;
        f32 wallX, floorY;
        /// -1 the wall on the left, +1 on the right.
        f32 side;
        bool facingWall;
        /// Feet over the floor at the summon: 0 stands on it.
        f32 above;
    };
    const Case cases[] = {
        {"lab right floor", GAMESTATE_BATTLE_ALCHEMY_LAB, 28.8f, -12.8f, 1.0f, true, 0.0f},
        {"lab right floor", GAMESTATE_BATTLE_ALCHEMY_LAB, 28.8f, -12.8f, 1.0f, false, 0.0f},
        {"lab right floor", GAMESTATE_BATTLE_ALCHEMY_LAB, 28.8f, -12.8f, 1.0f, true, 0.5f},
        {"lab right floor", GAMESTATE_BATTLE_ALCHEMY_LAB, 28.8f, -12.8f, 1.0f, false, 0.5f},
        {"lab left floor", GAMESTATE_BATTLE_ALCHEMY_LAB, -28.8f, -12.8f, -1.0f, true, 0.0f},
        {"lab left floor", GAMESTATE_BATTLE_ALCHEMY_LAB, -28.8f, -12.8f, -1.0f, false, 0.5f},
        {"gym right step", GAMESTATE_BATTLE_GYM, 18.4f, -6.4f, 1.0f, true, 0.0f},
        {"gym right step", GAMESTATE_BATTLE_GYM, 18.4f, -6.4f, 1.0f, false, 0.5f},
        {"gym left overhang", GAMESTATE_BATTLE_GYM, -18.4f, -1.6f, -1.0f, true, 0.0f},
        {"gym left overhang", GAMESTATE_BATTLE_GYM, -18.4f, -1.6f, -1.0f, false, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.where << (c.facingWall ? ", facing the wall" : ", facing away") << ", "
                                        << c.above << " over the floor");
        StartMatch(c.arena);
        auto* pumbis = static_cast<Pumbis*>(Fighter(0));
        btPlayer* other = Fighter(1);
        ASSERT_TRUE(pumbis && other);
        // The other pumbis out of the way, across the arena.
        MoveHero(other, tbVector3(-c.side * 4.0f, c.floorY + 8.0f, 0.0f));
        const tbVector3 half = pumbis->GetBody()->GetHalfExtents();
        const f32 x = c.wallX - c.side * (half.x + kWallGap);
        MoveHero(pumbis, tbVector3(x, c.floorY + half.y + kWallGap, 0.0f));
        ASSERT_LT(FramesUntil(kLandFrames, [&] { return pumbis->IsOnGround(); }), kLandFrames);
        MoveHero(pumbis, tbVector3(x, c.floorY + half.y + kWallGap + c.above, 0.0f));
        if (pumbis->IsFacingLeft() != (c.facingWall == (c.side < 0.0f))) pumbis->FlipFacing();
        // A frame in the fall first: the set-down's own frame takes no move.
        StepFrames(1);
        ASSERT_TRUE(pumbis->RequestAction(btPlayer::kAction_Special));
        // And drives into the wall while the tank forms and after.
        pumbis->SetScriptedInput(c.side < 0.0f ? Player::kScripted_LeftHeld : Player::kScripted_RightHeld, true);
        f32 worst = -1.0f, worstTank = -1.0f;
        bool rode = false;
        for (int32 f = 0; f < kSummonFrames; ++f) {
            StepFrames(1);
            // The box in play is the reported one less what it carries.
            const f32 reach = pumbis->GetBody()->GetHalfExtents().x - btPlayer::kFormBodyShrink;
            worst = std::max(worst, c.side * (pumbis->GetPosition().x - c.wallX) + reach);
            if (const auto* tank = pumbis->GetGear())
                worstTank = std::max(worstTank, c.side * (tank->GetPosition().x - c.wallX));
            rode = rode || pumbis->IsInGear();
        }
        EXPECT_TRUE(rode);
        EXPECT_LE(worst, kFlush) << "the pumbis's side past the wall";
        EXPECT_LT(worstTank, 0.0f) << "the tank's middle past the wall";
    }
}

// Thrown from against a wall, the diver's anchor began 3 ahead of his gun: past a wall thinner
// than that it flew on outside the room, its stick probe never meeting the wall, until it
// reeled back.
TEST_F(BattleArenaWallsTest, TheDiversAnchorFiredFromAgainstAWallStaysInTheRoom) {
    for (const ThrowWall& w : kThrowWalls) {
        SCOPED_TRACE(w.where);
        const f32 worst = FarthestPastWall(w, btFighterFactory::kDiver, btPlayer::kAction_Special,
                                           [](btPlayer* p) { return static_cast<btRirozudoRuzeze*>(p)->GetAnchor(); });
        EXPECT_GT(worst, -1e8f) << "no anchor fired";
        EXPECT_LE(worst, 0.0f) << "the anchor's middle past the wall's face";
    }
}

// Tossed from against a wall, the hat knight's teacup began at his hand, its side on the wall's
// face or past it: the gym's walls did not hold a cup begun so, and it flew on through the wall
// and came down outside the room.
TEST_F(BattleArenaWallsTest, TheHatKnightsTeacupTossedFromAgainstAWallStaysInTheRoom) {
    for (const ThrowWall& w : kThrowWalls) {
        SCOPED_TRACE(w.where);
        const f32 worst = FarthestPastWall(w, btFighterFactory::kHatKnight, btPlayer::kAction_Attack,
                                           [](btPlayer* p) { return p->GetObjectRefs().Get(btHat::kGroup_TeaCup, 0); });
        EXPECT_GT(worst, -1e8f) << "no cup tossed";
        EXPECT_LE(worst, 0.0f) << "the cup's middle past the wall's face";
    }
}

// Under the gym's left overhang (its underside 4.8 over the floor) the tank, whose box in play is
// 4.4 tall, fits: judged by the reported box, which carries more, its rise to the underside
// knocked the pumbis out as pinched, and the knock-out's flight left through the overhang.
TEST_F(BattleArenaWallsTest, ATankFormedUnderTheGymsOverhangFitsThere) {
    constexpr f32 kFloorY = -8.0f;
    for (const f32 x : {-17.5f, -16.5f}) {
        SCOPED_TRACE(testing::Message() << "at " << x);
        StartMatch(GAMESTATE_BATTLE_GYM);
        auto* pumbis = static_cast<Pumbis*>(Fighter(0));
        btPlayer* other = Fighter(1);
        ASSERT_TRUE(pumbis && other);
        MoveHero(other, tbVector3(4.0f, kFloorY + 8.0f, 0.0f));
        const tbVector3 half = pumbis->GetBody()->GetHalfExtents();
        MoveHero(pumbis, tbVector3(x, kFloorY + half.y + kWallGap, 0.0f));
        ASSERT_LT(FramesUntil(kLandFrames, [&] { return pumbis->IsOnGround(); }), kLandFrames);
        StepFrames(1);
        ASSERT_TRUE(pumbis->RequestAction(btPlayer::kAction_Special));
        bool pinched = false;
        EXPECT_LT(FramesUntil(kSummonFrames,
                              [&] {
                                  pinched = pinched || pumbis->GetState().GetState() == btPlayer::kStateKOPinched;
                                  return pinched || pumbis->IsInGear();
                              }),
                  kSummonFrames);
        EXPECT_FALSE(pinched);
        EXPECT_TRUE(pumbis->IsInGear());
    }
}

}  // namespace

}  // namespace BattleArenaWallsTests
