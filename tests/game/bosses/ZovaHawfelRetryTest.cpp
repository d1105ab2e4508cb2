// Losing to the bird king as a player does: the hero walks from the hall into the throne room
// by the keyboard, the king rises and fights, the hero dies, the death tally runs and the stage
// comes back with the hero standing in the hall; he walks in again by the keyboard and the king,
// who has said his piece once, fights him at once. A restart that sets the hero down inside the
// floor drops him out of the level, which this run catches. A hero who jumps at a crusher block
// running along the floor goes over it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "EnemyTestKit.h"
#include "SampleGameTest.h"
#include "framework/SaveManager.h"
#include "StatePath.h"
#include "app/tbGameFlow.h"
#include "bosses/ZovaHawfelBlock.h"
#include "bosses/ZovaHawfelBoss.h"
#include "combat/CombatCore.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "player/Player.h"
#include "tbActorWatch.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbSampleBirdKing.h"
#include "world/tbGameCamera.h"
#include "world/tbLevel.h"

namespace ZovaHawfelRetryTests {

namespace {

using Boss = ZovaHawfelBoss;
constexpr int32 kStage = GAMESTATE_ZVK_WORLD3_HAWFEL_BOSS;

class ZovaHawfelRetryTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        LoadMenuAssets();
    }
    static tbActor* Hero() { return Screen() ? Screen()->FindActorByType(1) : nullptr; }
    static Boss* King() {
        const std::vector<Boss*> kings = Screen() ? All<Boss>(Screen(), Boss::kTypeKey) : std::vector<Boss*>();
        return kings.size() == 1 ? kings[0] : nullptr;
    }
    /// Frames with Right held, every typed line confirmed, until the king stands in `state`.
    /// The hero outlasts a run that watches the king: his health is kept full and he is kept
    /// mid-room, since the king's touches knock him back and the closing walls crush whoever
    /// they meet, which would restart the stage.
    void KeepHeroMidRoom(Player* hero) {
        if (!hero) return;
        hero->GetCombat().SetHealth(hero->GetCombat().GetMaxHealth());
        const tbVector3 at = hero->GetPosition();
        if (std::fabs(at.x) > 4.0f) MoveHero(hero, tbVector3(0.0f, at.y, 0.0f));
    }
    bool WalkInUntilKing(int32 state, f32 seconds) {
        m_input.Key(SDL_SCANCODE_RIGHT, true);
        bool reached = false;
        for (int32 i = 0; i < int32(seconds * 60.0f) && !reached; ++i) {
            Frame();
            m_talked = m_talked || DialogueManager::GetInstance().IsRunning();
            if (IsLineTyped() && DialogueManager::GetInstance().GetLineTime() > 1.2f) ConfirmLine();
            if (Boss* king = King()) {
                StatePath::Note(m_path, king->GetState());
                reached = king->GetState() == state;
            }
        }
        m_input.Key(SDL_SCANCODE_RIGHT, false);
        return reached;
    }
    /// Frames until the hero of a running stage stands on the ground, at most `seconds`.
    tbActor* WaitForStandingHero(f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
            Frame();
            tbActor* hero = tbGameFlow::GetState() == kStage && !tbGameFlow::IsChangingState() ? Hero() : nullptr;
            auto* player = dynamic_cast<gkEnvPlayer*>(hero);
            if (player && player->IsOnGround() && player->IsInputEnabled() && player->GetTimeInState() > 0.5f)
                return hero;
        }
        return nullptr;
    }
    std::vector<int32> m_path;
    bool m_talked = false;
};

TEST_F(ZovaHawfelRetryTest, LostToTheKingTheHeroComesBackInTheHallAndFightsHimAgain) {
    ASSERT_NE(EnterWithFirstHero(kStage), nullptr) << m_log.Text();
    tbActor* hero = WaitForStandingHero(20.0f);
    ASSERT_NE(hero, nullptr) << m_log.Text();
    ASSERT_TRUE(WalkInUntilKing(Boss::kState_Idle, 90.0f)) << StatePath::Text(m_path);
    EXPECT_TRUE(StatePath::InOrder(m_path, {Boss::kState_IntroTalk, Boss::kState_Rise, Boss::kState_Idle}))
        << StatePath::Text(m_path);
    EXPECT_TRUE(m_talked);

    // The fight is lost.
    static_cast<Player*>(Hero())->Kill();
    bool tallied = false;
    for (int32 i = 0; i < 60 * 30 && !(tallied && tbGameFlow::GetState() == kStage); ++i) {
        Frame();
        tallied = tallied || tbGameFlow::GetState() == GAMESTATE_MENU_DEATHTALLY;
    }
    ASSERT_TRUE(tallied);
    ASSERT_EQ(tbGameFlow::GetState(), kStage);

    // Back in the hall, on its floor, and his to move.
    hero = WaitForStandingHero(20.0f);
    ASSERT_NE(hero, nullptr) << "no hero stands in the reloaded hall at " << (Hero() ? Hero()->GetPosition().y : 0.0f);
    EXPECT_LT(hero->GetPosition().x, tbSampleBirdKing::kArenaLeft);
    EXPECT_GT(hero->GetPosition().y, tbSampleBirdKing::kFloorTop);
    const f32 startX = hero->GetPosition().x;
    m_path.clear();
    m_talked = false;
    m_input.Key(SDL_SCANCODE_RIGHT, true);
    for (int32 i = 0; i < 60; ++i) Frame();
    m_input.Key(SDL_SCANCODE_RIGHT, false);
    EXPECT_GT(hero->GetPosition().x, startX + 1.0f) << "Right moves the hero";

    // The second attempt skips the king's talk and his rise.
    ASSERT_TRUE(WalkInUntilKing(Boss::kState_Idle, 60.0f)) << StatePath::Text(m_path);
    EXPECT_FALSE(m_talked);
    EXPECT_FALSE(StatePath::InOrder(m_path, {Boss::kState_Rise})) << StatePath::Text(m_path);
    EXPECT_GT(Hero()->GetPosition().x, tbSampleBirdKing::kArenaLeft);
}

TEST_F(ZovaHawfelRetryTest, AJumpingStrikeFromTheFloorLandsOnTheKingAcrossHisHoverBand) {
    ASSERT_NE(EnterWithFirstHero(kStage), nullptr) << m_log.Text();
    ASSERT_NE(WaitForStandingHero(20.0f), nullptr) << m_log.Text();
    ASSERT_TRUE(WalkInUntilKing(Boss::kState_Idle, 90.0f)) << StatePath::Text(m_path);
    Boss* king = King();
    auto* hero = dynamic_cast<Player*>(Hero());
    ASSERT_TRUE(king && hero && king->GetPhysicsCharacter());
    tbShape room;
    Screen()->GetGameCamera()->GetBoundsAtPoint(room, king->GetPosition(), true);
    // Held at a height of his first hover band (as if his hover had just turned there), a little
    // ahead of the hero, who jumps from the floor and strikes as he rises.
    auto pin = [&](f32 y) {
        const tbVector3 at(Hero()->GetPosition().x + 2.2f, y, 0.0f);
        tbPhysicsComponentBox2D* body = king->GetPhysicsCharacter();
        body->SetPosition(body->GetPosition() + (at - king->GetPosition()));
        king->SetPosition(at);
    };
    struct Case {
        const char* where;
        f32 belowCentre;
    };
    for (const Case& c : {Case{"lowest", 6.56f}, Case{"highest", 1.44f}}) {
        SCOPED_TRACE(c.where);
        const f32 y = room.GetCenterRef().y - c.belowCentre;
        for (int32 i = 0; i < 120 && !(hero->IsOnGround() && i > 10); ++i) {
            if (IsLineTyped()) ConfirmLine();
            pin(y);
            Frame();
        }
        ASSERT_TRUE(hero->IsOnGround());
        const f32 before = king->GetCombat().GetHealth();
        bool struck = false;
        for (int32 i = 0; i < 60 && !struck; ++i) {
            if (IsLineTyped()) ConfirmLine();
            pin(y);
            m_input.Key(SDL_SCANCODE_K, i < 14);
            m_input.Key(SDL_SCANCODE_J, i >= 6 && i % 8 < 2);
            Frame();
            struck = king->GetCombat().GetHealth() < before;
        }
        m_input.Key(SDL_SCANCODE_K, false);
        m_input.Key(SDL_SCANCODE_J, false);
        EXPECT_TRUE(struck) << "the king at " << y << ", the hero's floor at " << tbSampleBirdKing::kFloorTop;
    }
}

TEST_F(ZovaHawfelRetryTest, OneTouchOfTheBirdKingCostsAHeroOneHealthAndTheKingHeroAnEvenPair) {
    // His body hits for 1.0; the bird king's own hero keeps his health in pairs and rounds every
    // hit up to an even amount, so a touch costs him 2.
    struct Case {
        uint32 playerType;
        f32 cost;
    };
    for (const Case& c : {Case{uint32(kPlayerType_Gorvin), 1.0f}, Case{uint32(kPlayerType_Zova), 2.0f}}) {
        SCOPED_TRACE(c.playerType);
        TearDown();
        SetUp();
        BuildHeroes();
        g_saveSlot.uPlayerType = c.playerType;
        Enter(kStage);
        ASSERT_NE(WaitForStandingHero(20.0f), nullptr) << m_log.Text();
        ASSERT_TRUE(WalkInUntilKing(Boss::kState_Idle, 90.0f)) << StatePath::Text(m_path);
        Boss* king = King();
        Player* hero = static_cast<Player*>(Hero());
        ASSERT_TRUE(king && hero && king->GetPhysicsCharacter());
        ASSERT_EQ(hero->GetDamageTakenFactor(), 1.0f) << "no hard mode";
        const f32 full = hero->GetCombat().GetHealth();
        std::vector<f32> costs;
        for (int32 i = 0; i < 40; ++i) {
            // He is held over the hero, touching him.
            const tbVector3 at = Hero()->GetPosition() + tbVector3(0.5f, 0.5f, 0.0f);
            tbPhysicsComponentBox2D* body = king->GetPhysicsCharacter();
            body->SetPosition(body->GetPosition() + (at - king->GetPosition()));
            king->SetPosition(at);
            const f32 before = hero->GetCombat().GetHealth();
            Frame();
            if (hero->GetCombat().GetHealth() < before) costs.push_back(before - hero->GetCombat().GetHealth());
        }
        ASSERT_FALSE(costs.empty()) << "the touch never hurt";
        EXPECT_EQ(costs[0], c.cost) << "of " << full;
        m_path.clear();
    }
}

TEST_F(ZovaHawfelRetryTest, AfterTheWallsCloseInTheKingHoversBetweenThemAndLives) {
    ASSERT_NE(EnterWithFirstHero(kStage), nullptr) << m_log.Text();
    ASSERT_NE(WaitForStandingHero(20.0f), nullptr) << m_log.Text();
    ASSERT_TRUE(WalkInUntilKing(Boss::kState_Idle, 90.0f)) << StatePath::Text(m_path);
    Boss* king = King();
    ASSERT_TRUE(king && king->GetPhysicsCharacter());
    tbActorWatch watch(king);
    f32 left = 0.0f, right = 0.0f;
    ASSERT_TRUE(king->GetWallInnerEdges(&left, &right));
    const f32 wideLeft = left, wideRight = right;
    // Under half his health: the first wall stage.
    CombatCore& core = king->GetCombat();
    core.SetHealth(core.GetMaxHealth() * 0.45f);
    king->OnDamaged(EnemyTestKit::Blow(2, king->GetPosition(), 1.0f, 0.0f, 0));
    ASSERT_EQ(king->GetWallStage(), 1);
    const f32 half = king->GetPhysicsCharacter()->GetHalfExtents().x;
    f32 worst = -100.0f;  // how far his body reached past a wall's inner edge
    int32 settled = 0;
    for (int32 i = 0; i < 60 * 60 && watch.Get() && settled < 60 * 8; ++i) {
        if (IsLineTyped()) ConfirmLine();
        KeepHeroMidRoom(static_cast<Player*>(Hero()));
        Frame();
        if (!watch.Get() || core.IsDead() || king->GetState() == Boss::kState_Death) break;
        if (!king->GetWallInnerEdges(&left, &right) || right > wideRight - 3.0f) continue;
        ++settled;
        const f32 x = king->GetPosition().x;
        worst = std::max({worst, x + half - right, left - (x - half)});
    }
    ASSERT_TRUE(watch.Get()) << "gone after " << settled << " frames, state " << tbGameFlow::GetState() << " hero "
                             << (Hero() ? 1 : 0) << " health " << core.GetHealth();
    EXPECT_EQ(settled, 60 * 8) << "the walls never closed in";
    EXPECT_NEAR(right, wideRight - 3.2f, 0.01f);
    EXPECT_NEAR(left, wideLeft + 3.2f, 0.01f);
    EXPECT_LT(worst, 0.5f) << "his body reached past a wall, between " << left << " and " << right;
    EXPECT_GT(core.GetHealth(), 0.0f);
    EXPECT_NE(king->GetState(), Boss::kState_Death);
}

TEST_F(ZovaHawfelRetryTest, RoamingTheWholeRoomTheKingTurnsOffTheCeiling) {
    ASSERT_NE(EnterWithFirstHero(kStage), nullptr) << m_log.Text();
    ASSERT_NE(WaitForStandingHero(20.0f), nullptr) << m_log.Text();
    ASSERT_TRUE(WalkInUntilKing(Boss::kState_Idle, 90.0f)) << StatePath::Text(m_path);
    Boss* king = King();
    ASSERT_TRUE(king && king->GetPhysicsCharacter());
    tbActorWatch watch(king);
    // Under half his health he roams the whole room between his attacks.
    CombatCore& core = king->GetCombat();
    core.SetHealth(core.GetMaxHealth() * 0.45f);
    king->OnDamaged(EnemyTestKit::Blow(2, king->GetPosition(), 1.0f, 0.0f, 0));
    ASSERT_EQ(king->GetPhase(), 2);
    auto* body = static_cast<tbPhysicsCharacterBox2D*>(king->GetPhysicsCharacter());
    int32 touches = 0, run = 0, longest = 0;
    for (int32 i = 0; i < 60 * 30 && watch.Get(); ++i) {
        if (IsLineTyped()) ConfirmLine();
        KeepHeroMidRoom(static_cast<Player*>(Hero()));
        Frame();
        if (!watch.Get() || king->GetState() == Boss::kState_Death) break;
        const bool hovering = king->GetState() == Boss::kState_Idle || king->GetState() == Boss::kState_BombDrop ||
                              king->GetState() == Boss::kState_BombDropEnd ||
                              king->GetState() == Boss::kState_BombRecover;
        const bool up = hovering && body->IsTouchingCeiling();
        if (up && run == 0) ++touches;
        run = up ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    ASSERT_TRUE(watch.Get());
    EXPECT_GT(touches, 0) << "he never rose to the ceiling";
    EXPECT_LT(longest, 15) << "he clung to the ceiling for " << longest << " frames";
}

TEST_F(ZovaHawfelRetryTest, TheClosedWallsAndTheSlammedDoorStopAHeroWhoRunsAtThem) {
    ASSERT_NE(EnterWithFirstHero(kStage), nullptr) << m_log.Text();
    ASSERT_NE(WaitForStandingHero(20.0f), nullptr) << m_log.Text();
    ASSERT_TRUE(WalkInUntilKing(Boss::kState_Idle, 90.0f)) << StatePath::Text(m_path);
    Boss* king = King();
    ASSERT_TRUE(king && king->GetPhysicsCharacter());
    tbActorWatch watch(king);
    f32 left = 0.0f, right = 0.0f;
    ASSERT_TRUE(king->GetWallInnerEdges(&left, &right));
    const f32 wideRight = right;
    CombatCore& core = king->GetCombat();
    core.SetHealth(core.GetMaxHealth() * 0.45f);
    king->OnDamaged(EnemyTestKit::Blow(2, king->GetPosition(), 1.0f, 0.0f, 0));
    // The hero outlasts the run: what is watched is where the walls stop him.
    auto frame = [&] {
        if (IsLineTyped()) ConfirmLine();
        if (Player* hero = static_cast<Player*>(Hero())) hero->GetCombat().SetHealth(hero->GetCombat().GetMaxHealth());
        Frame();
    };
    for (int32 i = 0;
         i < 60 * 60 && watch.Get() && !(king->GetWallInnerEdges(&left, &right) && right < wideRight - 3.19f); ++i)
        frame();
    ASSERT_TRUE(watch.Get());
    ASSERT_LT(right, wideRight - 3.19f) << "the walls never closed in";
    for (int32 i = 0; i < 30; ++i) frame();
    // The crusher blocks the closing raised go: one running along the floor would crush him
    // against the wall he runs at, which is not what is watched here.
    for (int32 k = 0; k < 2; ++k) {
        if (ZovaHawfelBlock* block = king->GetBlock(k))
            block->GetStateComponent().SetState(ZovaHawfelBlock::kState_Gone, true);
    }
    struct Case {
        const char* wall;
        int32 key;
        f32 sign;
    };
    for (const Case& c :
         {Case{"the right wall", SDL_SCANCODE_RIGHT, 1.0f}, Case{"the door", SDL_SCANCODE_LEFT, -1.0f}}) {
        SCOPED_TRACE(c.wall);
        MoveHero(Hero(), tbVector3(0.0f, tbSampleBirdKing::kFloorTop + 1.7f, 0.0f));
        f32 furthest = 0.0f;
        m_input.Key(c.key, true);
        for (int32 i = 0; i < 60 * 3 && watch.Get(); ++i) {
            frame();
            furthest = std::max(furthest, Hero()->GetPosition().x * c.sign);
        }
        m_input.Key(c.key, false);
        const f32 edge = c.sign > 0.0f ? right : -left;
        EXPECT_GT(furthest, edge - 2.0f) << "he never reached it";
        EXPECT_LT(furthest, edge) << "he ran into it, past its inner edge at " << edge;
    }
}

TEST_F(ZovaHawfelRetryTest, TheWallBodiesCloseInWithTheWallsAndShoveTheHeroBeforeThem) {
    ASSERT_NE(EnterWithFirstHero(kStage), nullptr) << m_log.Text();
    ASSERT_NE(WaitForStandingHero(20.0f), nullptr) << m_log.Text();
    ASSERT_TRUE(WalkInUntilKing(Boss::kState_Idle, 90.0f)) << StatePath::Text(m_path);
    Boss* king = King();
    ASSERT_NE(king, nullptr);
    tbLevel* level = Screen()->GetLevel();
    // The inner edges of a wall's bodies: the left wall's right sides, the right wall's left sides.
    const auto bodyEdge = [&](const char* layer, bool left) {
        const int32 index = level->FindLayerIndex(layer);
        tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(index);
        f32 edge = left ? -1e9f : 1e9f;
        for (uint32 i = 0; bodies && i < level->GetLayerBodyCount(index); ++i) {
            const f32 x = bodies[i]->GetPosition().x, half = bodies[i]->GetHalfExtents().x;
            edge = left ? std::max(edge, x + half) : std::min(edge, x - half);
        }
        return edge;
    };
    f32 left = 0.0f, right = 0.0f;
    ASSERT_TRUE(king->GetWallInnerEdges(&left, &right));
    const f32 wideRight = right;
    EXPECT_NEAR(bodyEdge("no_climb_l", true), left, 0.01f);
    EXPECT_NEAR(bodyEdge("no_climb_r", false), right, 0.01f);
    CombatCore& core = king->GetCombat();
    core.SetHealth(core.GetMaxHealth() * 0.45f);
    king->OnDamaged(EnemyTestKit::Blow(2, king->GetPosition(), 1.0f, 0.0f, 0));
    ASSERT_EQ(king->GetWallStage(), 1);
    bool placed = false;
    int32 settled = 0;
    for (int32 i = 0; i < 60 * 60 && settled < 60 * 2; ++i) {
        if (IsLineTyped()) ConfirmLine();
        auto* hero = dynamic_cast<Player*>(Hero());
        ASSERT_NE(hero, nullptr);
        hero->GetCombat().SetHealth(hero->GetCombat().GetMaxHealth());
        Frame();
        ASSERT_TRUE(king->GetWallInnerEdges(&left, &right));
        if (!placed && right < wideRight) {
            // The hero stands against the right wall as it starts to move.
            MoveHero(hero,
                     tbVector3(wideRight - hero->GetBody()->GetHalfExtents().x - 0.05f, hero->GetPosition().y, 0.0f));
            placed = true;
        }
        if (right < wideRight - 3.0f) ++settled;
    }
    ASSERT_EQ(settled, 60 * 2) << "the walls never closed in";
    EXPECT_NEAR(bodyEdge("no_climb_l", true), left, 0.01f) << "the left wall's bodies stayed where they were";
    EXPECT_NEAR(bodyEdge("no_climb_r", false), right, 0.01f) << "the right wall's bodies stayed where they were";
    auto* hero = dynamic_cast<Player*>(Hero());
    // Shoved along, the hero's box settles about a fifth of a unit into the wall's box; left
    // behind, he would stand 3 units past it.
    EXPECT_LE(hero->GetPosition().x + hero->GetBody()->GetHalfExtents().x, right + 0.3f)
        << "the closing wall shoves the hero inward";
}

TEST_F(ZovaHawfelRetryTest, AHeroWhoJumpsAtABlockRunningAlongTheFloorGoesOverItUncrushed) {
    // A crusher block that has gone once round the room runs along the floor, a wall of its height
    // that shoves whoever stands before it into the far wall. The first hero's highest jump takes
    // him onto its top, so running at it and jumping carries him over it. Tried in the hall,
    // where the king waits cloaked and nothing else moves.
    ASSERT_NE(EnterWithFirstHero(kStage), nullptr) << m_log.Text();
    auto* hero = dynamic_cast<Player*>(WaitForStandingHero(20.0f));
    ASSERT_TRUE(hero && hero->GetBody()) << m_log.Text();
    tbShape room;
    Screen()->GetGameCamera()->GetBoundsAtPoint(room, hero->GetPosition(), true);
    const tbVector3 start(room.GetCenterRef().x - 16.0f, tbSampleBirdKing::kFloorTop, 0.0f);
    auto* block = new ZovaHawfelBlock(Screen(), start, 0);
    Screen()->AddActor(block);
    tbActorWatch watch(block);
    block->StartRun(20.0f, Boss::kBlockSpeed);
    // He waits near the hall's doorway while the block, running right, comes up to speed.
    MoveHero(hero, tbVector3(tbSampleBirdKing::kArenaLeft - 6.0f, hero->GetPosition().y, 0.0f));
    tbPhysicsComponentBox2D* heroBody = hero->GetBody();
    tbPhysicsComponentBox2D* blockBody = block->GetBody();
    ASSERT_NE(blockBody, nullptr);
    const tbVector3 bh = blockBody->GetHalfExtents(), hh = heroBody->GetHalfExtents();
    for (int32 i = 0; i < 240 && block->GetState() != ZovaHawfelBlock::kState_Run; ++i) Frame();
    for (int32 i = 0; i < 120; ++i) Frame();
    ASSERT_EQ(block->GetState(), ZovaHawfelBlock::kState_Run);
    ASSERT_EQ(block->GetDirection().x, 1.0f);
    const f32 health = hero->GetCombat().GetHealth();
    // He runs at it and jumps, the jump held, two units before its face.
    int32 jumpAt = -1;
    bool crushed = false, above = false, behind = false;
    for (int32 i = 0; i < 300 && !behind && !crushed && watch.Get(); ++i) {
        const f32 gap = (heroBody->GetPosition().x - hh.x) - (blockBody->GetPosition().x + bh.x);
        if (jumpAt < 0 && hero->IsOnGround() && gap < 2.0f) jumpAt = i;
        m_input.Key(SDL_SCANCODE_LEFT, true);
        m_input.Key(SDL_SCANCODE_K, jumpAt >= 0 && i - jumpAt < 15);
        Frame();
        crushed = block->IsCrushing(hero->GetPlayerIndex());
        // Over it, never through it: while they overlap across, his feet are at its top.
        const f32 across = std::fabs(heroBody->GetPosition().x - blockBody->GetPosition().x);
        if (across < hh.x + bh.x - 0.5f) {
            const f32 feet = heroBody->GetPosition().y - hh.y, top = blockBody->GetPosition().y + bh.y;
            EXPECT_GT(feet, top - 0.3f) << "inside the block at frame " << i << ", jumped at " << jumpAt;
            above = true;
        }
        behind = heroBody->GetPosition().x + hh.x < blockBody->GetPosition().x - bh.x;
    }
    m_input.Key(SDL_SCANCODE_LEFT, false);
    m_input.Key(SDL_SCANCODE_K, false);
    ASSERT_GE(jumpAt, 0);
    EXPECT_FALSE(crushed);
    EXPECT_TRUE(above);
    EXPECT_TRUE(behind) << "the hero at " << heroBody->GetPosition().x << ", the block at "
                        << blockBody->GetPosition().x;
    EXPECT_EQ(hero->GetCombat().GetHealth(), health);
}

}  // namespace

}  // namespace ZovaHawfelRetryTests
