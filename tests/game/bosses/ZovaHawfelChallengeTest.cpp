// The bird king's challenge, fought by the king's hero: a crusher block that runs along the floor
// stands a little taller than his best jump, so he cannot go over it as the first hero does; he
// steps up a pair of one-way ledges beside the room's middle out of its path, lets it pass under
// him and drops back to the floor, and the blocks rising in about the middle leave a hero on the
// ledges alone. The king himself is never crushed by his blocks, and played by the keys alone
// the king's hero beats him and clears the challenge.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "SampleGameTest.h"
#include "bosses/ZovaHawfelBlock.h"
#include "bosses/ZovaHawfelBomb.h"
#include "bosses/ZovaHawfelBoss.h"
#include "bosses/ZovaHawfelFirePillar.h"
#include "bosses/ZovaHawfelLaser.h"
#include "combat/CombatCore.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/gkEnv.h"
#include "heroes/DoroDoduzu.h"
#include "math/tbRandom.h"
#include "minigames/ChallengeManager.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/Player.h"
#include "tbActorWatch.h"
#include "tbSampleBirdKing.h"

namespace ZovaHawfelChallengeTests {

namespace {

using Boss = ZovaHawfelBoss;
using Block = ZovaHawfelBlock;

class ZovaHawfelChallengeTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        LoadMenuAssets();
    }
    static Boss* King() {
        const std::vector<Boss*> kings = All<Boss>(Screen(), Boss::kTypeKey);
        return kings.size() == 1 ? kings[0] : nullptr;
    }
    /// Holds the king at `at` with no moves of his own, so that only his blocks act.
    static void Park(Boss* king, const tbVector3& at) {
        if (king->GetState() != kParkedState) king->GetStateComponent().SetState(kParkedState, true);
        auto* body = static_cast<tbPhysicsCharacterBox2D*>(king->GetPhysicsCharacter());
        body->SetPosition(body->GetPosition() + (at - king->GetPosition()));
        body->SetVelocity(tbVector3());
        king->SetPosition(at);
    }
    /// A state the king has no work of his own in.
    static constexpr int32 kParkedState = 34;
};

/// A block's bottom and top.
f32 Bottom(const Block* b) { return b->GetBody()->GetPosition().y - b->GetBody()->GetHalfExtents().y; }
f32 Top(const Block* b) { return b->GetBody()->GetPosition().y + b->GetBody()->GetHalfExtents().y; }

/// Running along the floor, or down a wall toward it.
bool Threatens(const Block* b) {
    if (b->GetState() != Block::kState_Run) return false;
    return b->GetDirection().y < 0.0f || Bottom(b) < tbSampleBirdKing::kFloorTop + 1.0f;
}

TEST_F(ZovaHawfelChallengeTest, TheKingsHeroStepsUpTheLedgesOutOfAFloorBlocksPathAndDropsBack) {
    tbActor* heroActor = EnterWithHero(GAMESTATE_CHALLENGE_HAWFELZVK, kPlayerType_Zova);
    ASSERT_NE(heroActor, nullptr) << m_log.Text();
    auto* hero = dynamic_cast<Player*>(heroActor);
    ASSERT_TRUE(hero && hero->GetBody());
    ASSERT_NE(dynamic_cast<DoroDoduzu*>(hero), nullptr) << "the king's hero";
    Boss* king = King();
    ASSERT_NE(king, nullptr) << m_log.Text();
    tbActorWatch watch(king);
    const f32 waitX = -8.0f, floor = tbSampleBirdKing::kFloorTop;
    PutHeroInRoom(hero, waitX, 0.0f);
    for (int32 i = 0; i < 60 * 20 && watch.Get() && king->GetState() != Boss::kState_Idle; ++i) Frame();
    ASSERT_EQ(king->GetState(), Boss::kState_Idle);

    // He waits under the left ledges, off the middle where the blocks rise, and the first one's
    // opening run, a hero's height over the floor, passes over his head.
    MoveHero(hero, tbVector3(waitX, floor + hero->GetBody()->GetHalfExtents().y + 0.1f, 0.0f));
    king->GetStateComponent().SetState(Boss::kState_BlockMoveIntro, true);
    bool started = false;
    for (int32 i = 0; i < 60 * 5 && watch.Get() && !started; ++i) {
        Frame();
        started = king->GetBlock(0) && king->GetBlock(1) && king->GetBlock(0)->GetState() == Block::kState_Run;
    }
    ASSERT_TRUE(started);
    Block* blocks[2] = {king->GetBlock(0), king->GetBlock(1)};
    tbActorWatch blockWatch[2] = {tbActorWatch(blocks[0]), tbActorWatch(blocks[1])};

    tbPhysicsComponentBox2D* body = hero->GetBody();
    const tbVector3 hh = body->GetHalfExtents();
    const f32 health = hero->GetCombat().GetHealth();
    const f32 ledgeEdge = -tbSampleBirdKing::kLedgeInner + hh.x;
    bool dropping = false, inPlace = false, jumpDown = false;
    constexpr int32 kFullJump = 40;  // frames the jump is held: his highest
    int32 jumpHeld = 0, passedUnder = 0, shoved = 0, crushed = 0, droppedBack = 0;
    f32 side[2] = {0.0f, 0.0f};  // which side of him each floor-running block was on
    for (int32 i = 0; i < 60 * 20 && watch.Get(); ++i) {
        if (!blockWatch[0].Get() || !blockWatch[1].Get()) break;
        if (blocks[0]->GetState() != Block::kState_Run && blocks[1]->GetState() != Block::kState_Run) break;
        // Over the middle, between the floor's and the ceiling's runs: clear of the blocks'
        // paths and of the ledges.
        Park(king, tbVector3(0.0f, 1.0f, 0.0f));
        const f32 x = body->GetPosition().x, feet = body->GetPosition().y - hh.y;
        // Off the middle until the first block has run clear of it.
        inPlace = inPlace || std::fabs(blocks[0]->GetBody()->GetPosition().x) > 8.0f;
        const bool threat = Threatens(blocks[0]) || Threatens(blocks[1]);
        const bool grounded = hero->IsOnGround();
        const bool onFloor = grounded && feet < floor + 1.0f;
        const bool onTop = grounded && std::fabs(feet - tbSampleBirdKing::kLedgeTops[1]) < 0.3f;
        bool left = false, right = false;
        if (dropping) {
            right = true;  // off the high ledge's inner end, down to the floor
            dropping = !onFloor || x < ledgeEdge;
            if (!dropping) ++droppedBack;
        } else if (onTop) {
            dropping = !threat;
        } else if (onFloor && inPlace) {
            left = x > waitX + 0.3f;
            right = x < waitX - 0.3f;
        }
        // Up a ledge at a time: from the floor under them and from the low one.
        if (jumpHeld == 0 && !jumpDown && grounded && threat && !onTop && std::fabs(x - waitX) < 1.0f)
            jumpHeld = kFullJump;
        jumpDown = jumpHeld > 0;
        m_input.Key(SDL_SCANCODE_LEFT, left);
        m_input.Key(SDL_SCANCODE_RIGHT, right);
        m_input.Key(SDL_SCANCODE_K, jumpDown);
        if (jumpHeld > 0) --jumpHeld;
        Frame();
        for (int32 k = 0; k < 2; ++k) {
            const Block* b = blocks[k];
            crushed += b->IsCrushing(hero->GetPlayerIndex()) ? 1 : 0;
            if (b->GetState() != Block::kState_Run || Bottom(b) > floor + 1.0f) {
                side[k] = 0.0f;
                continue;
            }
            const tbPhysicsComponentBox2D* bb = b->GetBody();
            const f32 dx = bb->GetPosition().x - body->GetPosition().x;
            // Across him or against him, the block is under his feet: never before him, shoving
            // him on.
            if (std::fabs(dx) < hh.x + bb->GetHalfExtents().x + 0.1f && body->GetPosition().y - hh.y < Top(b) - 0.3f)
                ++shoved;
            const f32 now = dx < 0.0f ? -1.0f : 1.0f;
            if (side[k] != 0.0f && now != side[k]) ++passedUnder;
            side[k] = now;
        }
    }
    m_input.Key(SDL_SCANCODE_LEFT, false);
    m_input.Key(SDL_SCANCODE_RIGHT, false);
    m_input.Key(SDL_SCANCODE_K, false);
    EXPECT_GE(passedUnder, 1) << "no block ran along the floor past him";
    EXPECT_EQ(shoved, 0) << "frames a block along the floor pressed on him";
    EXPECT_EQ(crushed, 0);
    EXPECT_GE(droppedBack, 1) << "he never came back down to the floor";
    EXPECT_EQ(hero->GetCombat().GetHealth(), health);
}

TEST_F(ZovaHawfelChallengeTest, HisOwnBlockNeverCrushesTheKingAgainstAWall) {
    tbActor* hero = EnterWithHero(GAMESTATE_CHALLENGE_HAWFELZVK, kPlayerType_Zova);
    ASSERT_NE(hero, nullptr) << m_log.Text();
    Boss* king = King();
    ASSERT_NE(king, nullptr) << m_log.Text();
    tbActorWatch watch(king);
    PutHeroInRoom(hero, -8.0f, 0.0f);
    for (int32 i = 0; i < 60 * 20 && watch.Get() && king->GetState() != Boss::kState_Idle; ++i) Frame();
    ASSERT_EQ(king->GetState(), Boss::kState_Idle);
    king->GetStateComponent().SetState(Boss::kState_BlockMoveIntro, true);
    Block* block = nullptr;
    for (int32 i = 0; i < 60 * 5 && watch.Get() && !block; ++i) {
        Frame();
        if (king->GetBlock(0) && king->GetBlock(0)->GetState() == Block::kState_Run) block = king->GetBlock(0);
    }
    ASSERT_NE(block, nullptr);
    tbActorWatch blockWatch(block);
    // Held against the wall the first block's opening run heads for, across its path.
    f32 left = 0.0f, right = 0.0f;
    ASSERT_TRUE(king->GetWallInnerEdges(&left, &right));
    const f32 half = king->GetPhysicsCharacter()->GetHalfExtents().x;
    const f32 heading = block->GetDirection().x;
    const tbVector3 at(heading > 0.0f ? right - half : left + half, block->GetBody()->GetPosition().y, 0.0f);
    const f32 health = king->GetCombat().GetHealth();
    constexpr f32 kHoverSpeed = 14.0f;
    bool met = false;
    Park(king, at);
    auto* body = static_cast<tbPhysicsCharacterBox2D*>(king->GetPhysicsCharacter());
    for (int32 i = 0; i < 60 * 4 && watch.Get() && blockWatch.Get() && block->GetDirection().x == heading; ++i) {
        // Still, he would let the block through; he presses on into the wall as his hover does.
        if (king->GetState() == kParkedState) body->SetVelocity(tbVector3(heading * kHoverSpeed, 0.0f, 0.0f));
        MoveHero(hero, tbVector3(-heading * 8.0f, hero->GetPosition().y, 0.0f));
        Frame();
        const f32 gap = std::fabs(block->GetBody()->GetPosition().x - king->GetPosition().x);
        met = met || gap < block->GetBody()->GetHalfExtents().x + half + 0.1f;
    }
    ASSERT_TRUE(watch.Get());
    EXPECT_TRUE(met) << "the block never reached him";
    EXPECT_NE(king->GetState(), Boss::kState_Death);
    EXPECT_EQ(king->GetCombat().GetHealth(), health);
}

TEST_F(ZovaHawfelChallengeTest, AHeroOnEitherLedgeIsClearOfTheBlocksAsTheyRiseIn) {
    for (int32 ledge = 0; ledge < 2; ++ledge) {
        SCOPED_TRACE(ledge);
        TearDown();
        SetUp();
        tbActor* heroActor = EnterWithHero(GAMESTATE_CHALLENGE_HAWFELZVK, kPlayerType_Zova);
        ASSERT_NE(heroActor, nullptr) << m_log.Text();
        auto* hero = dynamic_cast<Player*>(heroActor);
        ASSERT_TRUE(hero && hero->GetBody());
        Boss* king = King();
        ASSERT_NE(king, nullptr) << m_log.Text();
        tbActorWatch watch(king);
        PutHeroInRoom(hero, -8.0f, 0.0f);
        for (int32 i = 0; i < 60 * 20 && watch.Get() && king->GetState() != Boss::kState_Idle; ++i) Frame();
        ASSERT_EQ(king->GetState(), Boss::kState_Idle);
        // On the span's inner end, the nearest a hero stands on it to where the blocks rise.
        const tbVector3 hh = hero->GetBody()->GetHalfExtents();
        const tbVector3 at(-tbSampleBirdKing::kLedgeInner, tbSampleBirdKing::kLedgeTops[ledge] + hh.y + 0.05f, 0.0f);
        // He stands still through a block move, away over the other side.
        Park(king, tbVector3(12.0f, 1.0f, 0.0f));
        MoveHero(hero, at);
        for (int32 i = 0; i < 20; ++i) Frame();
        ASSERT_TRUE(hero->IsOnGround()) << "not on the ledge";
        const f32 health = hero->GetCombat().GetHealth();
        king->GetStateComponent().SetState(Boss::kState_BlockMoveIntro, true);
        bool risen = false;
        int32 met = 0;
        for (int32 i = 0; i < 60 * 5 && watch.Get() && !risen; ++i) {
            Frame();
            risen =
                king->GetBlock(0) && king->GetBlock(1) && king->GetBlock(0)->IsReady() && king->GetBlock(1)->IsReady();
            for (int32 k = 0; k < 2; ++k) {
                const Block* b = king->GetBlock(k);
                if (!b) continue;
                const tbVector3 gap = b->GetBody()->GetPosition() - hero->GetBody()->GetPosition();
                const tbVector3 reach = b->GetBody()->GetHalfExtents() + hh + tbVector3(0.1f, 0.1f, 0.0f);
                met += std::fabs(gap.x) < reach.x && std::fabs(gap.y) < reach.y ? 1 : 0;
            }
        }
        ASSERT_TRUE(risen);
        EXPECT_EQ(met, 0) << "frames a rising block met him";
        EXPECT_EQ(hero->GetCombat().GetHealth(), health);
        EXPECT_LT((hero->GetPosition() - at).Length(), 0.5f) << "he was moved off his place";
    }
}

/// What the hero can see of one beam: its line now and where its ends go.
struct Beam {
    tbVector3 head, tail, dir;
    bool headMoves, tailMoves;
};

/// How close the line from a to b comes to the box about c with half extents h (0 inside).
f32 GapToBox(const tbVector3& a, const tbVector3& b, const tbVector3& c, const tbVector3& h) {
    f32 best = 1e9f;
    for (int32 k = 0; k <= 16; ++k) {
        const f32 t = f32(k) / 16.0f;
        const f32 px = a.x + (b.x - a.x) * t, py = a.y + (b.y - a.y) * t;
        const f32 dx = std::max(0.0f, std::fabs(px - c.x) - h.x), dy = std::max(0.0f, std::fabs(py - c.y) - h.y);
        best = std::min(best, std::sqrt(dx * dx + dy * dy));
    }
    return best;
}

/// How far apart two boxes stand (0 when they overlap).
f32 BoxGap(const tbVector3& a, const tbVector3& ha, const tbVector3& b, const tbVector3& hb) {
    const f32 dx = std::max(0.0f, std::fabs(a.x - b.x) - ha.x - hb.x);
    const f32 dy = std::max(0.0f, std::fabs(a.y - b.y) - ha.y - hb.y);
    return std::sqrt(dx * dx + dy * dy);
}

TEST_F(ZovaHawfelChallengeTest, PlayedByTheKeysTheKingsHeroBeatsTheBirdKingAndClearsTheChallenge) {
    // Nothing but the keys, reading only what the screen shows: the beams' lines and where they
    // head, the fire, the bombs, the king's body and how it moves, the blocks. He keeps out of
    // harm's way, climbs a ledge pair's high span while a block runs along the floor or the king
    // hovers out of a jump's reach, and jumps and strikes when the king is in reach.
    tbRandom::Seed(1);
    tbActor* heroActor = EnterWithHero(GAMESTATE_CHALLENGE_HAWFELZVK, kPlayerType_Zova);
    ASSERT_NE(heroActor, nullptr) << m_log.Text();
    auto* hero = dynamic_cast<Player*>(heroActor);
    ASSERT_TRUE(hero && hero->GetBody());
    gkEnv* screen = Screen();
    Boss* king = King();
    ASSERT_NE(king, nullptr) << m_log.Text();
    tbActorWatch watch(king);
    tbPhysicsComponentBox2D* body = hero->GetBody();
    const tbVector3 hh = body->GetHalfExtents();
    const f32 floor = tbSampleBirdKing::kFloorTop;
    const tbVector3 kingHalf(1.2f, 1.8f, 0.0f);
    int32 frames = 0;
    int32 jumpHeld = 0, attackCool = 0;
    bool climbing = false, jumpDown = false;
    f32 ledgeX = -8.0f;
    for (; frames < 60 * 300 && watch.Get() && !king->GetCombat().IsDead() && !hero->IsInDeathState(); ++frames) {
        const tbVector3 hp = body->GetPosition();
        const tbVector3 kp = king->GetPosition();
        const f32 feet = hp.y - hh.y;
        const bool grounded = hero->IsOnGround();
        std::vector<Beam> beams;
        for (ZovaHawfelLaser* l : All<ZovaHawfelLaser>(screen, ZovaHawfelLaser::kTypeKey)) {
            const int32 st = l->GetState();
            beams.push_back(
                {l->GetPosition(), l->GetTail(), l->GetDirection() * 24.0f, st != 2 && !l->IsStopped(), st != 0});
        }
        std::vector<Block*> blocks;
        bool floorThreat = false;
        for (int32 k = 0; k < 2; ++k) {
            Block* b = king->GetBlock(k);
            if (!b) continue;
            blocks.push_back(b);
            const bool moving = b->GetState() == Block::kState_Run || b->GetState() == Block::kState_WarmUp;
            if (moving && (b->GetDirection().y < 0.0f || Bottom(b) < floor + 1.0f)) floorThreat = true;
        }
        const bool kingHurts = king->GetState() != Boss::kState_Teleport;
        // How near the hero, moving at vx, comes to harm over the next moments.
        auto danger = [&](f32 vx, bool nearKing, bool striking) {
            f32 worst = 1e9f;
            for (int32 k = 0; k <= 48; k += 2) {
                const f32 t = f32(k) / 60.0f;
                tbVector3 c = hp + tbVector3(vx * t, 0.0f, 0.0f);
                for (const Beam& b : beams) {
                    const tbVector3 h2 = b.head + (b.headMoves ? b.dir * t : tbVector3());
                    const tbVector3 t2 = b.tail + (b.tailMoves ? b.dir * t : tbVector3());
                    worst = std::min(worst, GapToBox(t2, h2, c, hh) + t * 3.0f);
                }
                for (ZovaHawfelFirePillar* p : All<ZovaHawfelFirePillar>(screen, ZovaHawfelFirePillar::kTypeKey))
                    worst =
                        std::min(worst, std::max(0.0f, std::fabs(p->GetPosition().x - c.x) - hh.x - 1.2f) + t * 3.0f);
                for (ZovaHawfelBomb* bo : All<ZovaHawfelBomb>(screen, ZovaHawfelBomb::kTypeKey))
                    worst =
                        std::min(worst, std::max(0.0f, std::fabs(bo->GetPosition().x - c.x) - hh.x - 1.5f) + 0.5f + t);
                if (kingHurts && !(nearKing && striking)) {
                    const tbVector3 kv =
                        static_cast<tbPhysicsCharacterBox2D*>(king->GetPhysicsCharacter())->GetVelocity();
                    worst = std::min(worst, BoxGap(c, hh, kp + kv * t, kingHalf) + t * 3.0f);
                }
                for (Block* b : blocks) {
                    if (b->GetState() != Block::kState_Run) continue;
                    if (climbing && b->GetDirection().y == 0.0f && Bottom(b) < floor + 1.0f) continue;
                    const tbVector3 bp = b->GetBody()->GetPosition() + b->GetDirection() * (10.0f * t);
                    worst = std::min(worst, BoxGap(c, hh, bp, b->GetBody()->GetHalfExtents()) + t * 3.0f);
                }
            }
            return worst;
        };
        const f32 run = 9.0f;
        const f32 kingBottom = kp.y - kingHalf.y;
        const bool onHigh = grounded && std::fabs(feet - tbSampleBirdKing::kLedgeTops[1]) < 0.3f;
        const bool onFloor = grounded && feet < floor + 1.0f;
        // Where he wants to be: on a high span while a block runs along the floor or the king
        // hovers out of a jump's reach from the floor, else beside the king, a strike's reach
        // off him.
        f32 targetX = kp.x + (hp.x < kp.x ? -2.2f : 2.2f);
        const bool kingHigh = kingBottom > floor + 5.5f;
        if (floorThreat && !climbing) {
            // The span he reaches soonest before the floor's block does.
            f32 bestMargin = -1e9f;
            for (f32 lx : {-8.0f, 8.0f}) {
                f32 margin = 1e9f;
                for (Block* b : blocks) {
                    if (b->GetDirection().y == 0.0f && Bottom(b) < floor + 1.0f && b->GetState() == Block::kState_Run) {
                        const f32 lead = b->GetBody()->GetPosition().x + b->GetDirection().x * 3.2f;
                        const f32 toLedge = (lx - b->GetDirection().x * 2.4f - lead) * b->GetDirection().x;
                        if (toLedge > -1.0f) margin = std::min(margin, toLedge / 10.0f - std::fabs(lx - hp.x) / 9.0f);
                    }
                }
                if (margin > bestMargin) {
                    bestMargin = margin;
                    ledgeX = lx;
                }
            }
        } else if (!floorThreat && kingHigh && !climbing) {
            ledgeX = kp.x < 0.0f ? -8.0f : 8.0f;
        }
        climbing = floorThreat || kingHigh;
        if (climbing) {
            targetX = ledgeX;
            if (onHigh || feet > tbSampleBirdKing::kLedgeTops[1] - 0.3f) {
                const f32 side = ledgeX < 0.0f ? -1.0f : 1.0f;
                const f32 lo = tbSampleBirdKing::kLedgeInner + 0.6f, hi = tbSampleBirdKing::kLedgeOuter - 0.6f;
                targetX = side * std::max(lo, std::min(hi, kp.x * side));
            }
        }
        const bool nearKing =
            std::fabs(kp.x - hp.x) < 3.5f && kingBottom < hp.y + hh.y + 1.5f && kp.y + kingHalf.y > hp.y - hh.y;
        const bool kingInReach = std::fabs(kp.x - hp.x) < 3.0f && kingBottom < feet + 6.0f && kingBottom > feet;
        const f32 dxT = targetX - hp.x;
        const f32 want = std::fabs(dxT) > 0.4f ? (dxT > 0.0f ? run : -run) : 0.0f;
        const bool mayDodge = !(climbing && !onFloor);
        const bool striking = attackCool > 0;
        f32 choice = want, best = danger(want, nearKing, striking);
        if (mayDodge || onHigh) {
            for (f32 vx : {0.0f, run, -run}) {
                // Never off a span's outer end, into the wall blocks' way.
                const f32 ahead = std::fabs(hp.x + vx * 0.2f);
                if (onHigh && floorThreat && ahead > tbSampleBirdKing::kLedgeOuter - 0.3f) continue;
                const f32 d = danger(vx, nearKing, striking);
                if (d > best + 0.5f && best < 1.5f) {
                    best = d;
                    choice = vx;
                }
            }
        }
        if (climbing && !onFloor && !onHigh && grounded) choice = 0.0f;
        const bool underSpan = std::fabs(hp.x - ledgeX) < 2.4f;
        // Landed on the low ledge: let go, to jump again at once.
        if (jumpHeld > 0 && jumpHeld < 30 && grounded) jumpHeld = 0;
        if (jumpHeld == 0 && !jumpDown && grounded) {
            if (climbing && !onHigh && underSpan) jumpHeld = 40;
            if ((onHigh || (onFloor && !climbing)) && kingInReach && best > 1.0f) jumpHeld = 40;
        }
        jumpDown = jumpHeld > 0;
        m_input.Key(SDL_SCANCODE_LEFT, choice < 0.0f);
        m_input.Key(SDL_SCANCODE_RIGHT, choice > 0.0f);
        m_input.Key(SDL_SCANCODE_K, jumpDown);
        const bool strike = attackCool == 0 && nearKing && hero->IsFacingX(kp.x);
        m_input.Key(SDL_SCANCODE_J, strike);
        if (strike) attackCool = 20;
        if (attackCool > 0) --attackCool;
        if (jumpHeld > 0) --jumpHeld;
        Frame();
        if (!watch.Get()) break;
    }
    for (int32 key : {SDL_SCANCODE_RIGHT, SDL_SCANCODE_LEFT, SDL_SCANCODE_J, SDL_SCANCODE_K}) m_input.Key(key, false);
    ASSERT_TRUE(watch.Get());
    ASSERT_FALSE(hero->IsInDeathState()) << "the king won after " << frames << " frames, keeping "
                                         << king->GetCombat().GetHealth();
    ASSERT_TRUE(king->GetCombat().IsDead())
        << "after " << frames << " frames he keeps " << king->GetCombat().GetHealth();
    // Beaten, he leaves the hall to the hero's celebration, which clears the challenge.
    const auto* challenge = dynamic_cast<const ChallengeManager*>(screen->GetChallengeManager());
    ASSERT_NE(challenge, nullptr);
    for (int32 i = 0; i < 60 * 20 && !challenge->IsCleared(); ++i) Frame();
    EXPECT_TRUE(challenge->IsCleared());
}

}  // namespace

}  // namespace ZovaHawfelChallengeTests
