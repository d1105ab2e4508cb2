// The first hero's double: its attack, move-flag and pattern tables, the brain's pure rules
// (climb heights, held jumps, air turns, escape limits, throw offsets), its construction and
// hit answers, and the laboratory duel through real frames beside a test hero: the drop-in to
// the fight start, the first patterns, the drink below 70 % and the defeat to the stage end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "StatePath.h"
#include "app/tbGameFlow.h"
#include "anim/tbAnimComponent.h"
#include "TestHero.h"
#include "bosses/GorvinRuzezeBoss.h"
#include "combat/AttackData.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "npc/NPCEntity.h"
#include "objects/DevoveBlockManager.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "pickups/MoneyBagPickup.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbSampleGorvinBoss.h"
#include "tbSampleHero.h"

extern GorvinRuzezeBoss* g_gorvinRuzezeBoss;

namespace GorvinRuzezeBossTests {

namespace {

using B = GorvinRuzezeBoss;

TEST(GorvinRuzezeBossTables, AttackDefinitions) {
    const struct {
        int32 attack;
        f32 force, kx, ky;
        int32 subKind, type;
        f32 invulnerable, timeout;
        uint64 flags;
    } cases[] = {
        {B::kAttack_Body, 25, 1, 0, 0, 1, 0.0f, 0.25f, 0x0},
        {B::kAttack_DigSlashStart, 20, 1, 1, 0, 5, 0.1333f, 1.0f, 0x0},
        {B::kAttack_DigSlash, 20, 1, 1, 3, 5, 0.0f, 1.0f, 0x2},
        {B::kAttack_DownThrust, 32, 0, -1, 4, 4, 0.0f, 0.25f, 0x2},
        {B::kAttack_Horn, 50, 1, 0, 0, 18, 0.0f, 1.0f, 0x402},
        {B::kAttack_Anchor, 40, 1, 0, 0, 2, 0.5f, 0.5f, 0x400},
        {B::kAttack_ChaosOrb, 20, 1, 0, 0, 2, 0.5f, 0.5f, 0x0},
    };
    for (const auto& c : cases) {
        const AttackDef& d = B::kAttacks[c.attack];
        EXPECT_EQ(d.m_damage, 1.0f) << c.attack;
        EXPECT_EQ(d.m_force, c.force) << c.attack;
        EXPECT_EQ(d.m_knockbackDir.x, c.kx) << c.attack;
        EXPECT_EQ(d.m_knockbackDir.y, c.ky) << c.attack;
        EXPECT_EQ(d.m_subKind, c.subKind) << c.attack;
        EXPECT_EQ(d.m_type, c.type) << c.attack;
        EXPECT_FLOAT_EQ(d.m_invulnerableTime, c.invulnerable) << c.attack;
        EXPECT_FLOAT_EQ(d.m_damageTimeout, c.timeout) << c.attack;
        EXPECT_EQ(d.m_flags, c.flags) << c.attack;
    }
}

TEST(GorvinRuzezeBossTables, MoveFlagWordsOnEntry) {
    const struct {
        int32 state, previous;
        bool ground;
        f32 hold;
        bool writes;
        uint32 word;
    } cases[] = {
        {B::kBoss_Idle, 0, true, 0, true, 0x5D},
        {B::kBoss_Jump, 0, true, 0, true, 0x350},
        {B::kBoss_JumpOn, 0, false, 0, true, 0x350},
        {B::kBoss_Fall, 0, false, 0, true, 0x170},
        {B::kBoss_Run, 0, true, 0, true, 0xDE},
        {B::kBoss_Skid, 0, true, 0, true, 0x5C},
        {B::kBoss_DigSlash, 0, true, 0, true, 0x8},
        {B::kBoss_DigSlashAir, 0, false, 0, true, 0x500},
        {B::kBoss_DigSlashAir, 0, false, 0.1f, true, 0x700},
        {B::kBoss_DownThrust, 28, false, 0, true, 0x150},
        {B::kBoss_DownThrust, 26, false, 0, true, 0x350},
        {B::kBoss_PhaseOut, 0, true, 0, true, 0x400},
        {B::kBoss_Drink, 0, true, 0, true, 0x400},
        {B::kBoss_Horn, 0, false, 0, true, 0x400},
        {B::kBoss_Wand, 1, true, 0, true, 0x408},
        {B::kBoss_Anchor, 28, false, 0, true, 0x500},
        {B::kBoss_Orb, 26, false, 0, true, 0x700},
        {B::kBoss_Hurt, 0, true, 0, true, 0x0},
        {B::kBoss_FightStart, 0, true, 0, false, 0},
        {B::kBoss_StrikeDown, 0, true, 0, false, 0},
    };
    for (const auto& c : cases) {
        uint32 word = 0xDEAD;
        EXPECT_EQ(B::GetEntryMoveFlags(c.state, c.previous, c.ground, c.hold, &word), c.writes) << c.state;
        if (c.writes) {
            EXPECT_EQ(word, c.word) << c.state << " after " << c.previous;
        }
    }
}

TEST(GorvinRuzezeBossTables, PatternsStartWithTheJumpApproachAndNeverRepeat) {
    B::PatternRow row{};
    EXPECT_EQ(B::ChoosePattern(-1, 1.0f, &row), 3);
    EXPECT_EQ(row.allowed, uint32(B::kAllow_JumpApproach));
    EXPECT_EQ(row.seconds, 10.0f);
    tbRandom::Seed(91);
    int32 last = 3;
    bool seen[4] = {};
    for (int32 i = 0; i < 200; ++i) {
        const int32 next = B::ChoosePattern(last, 0.8f, &row);
        ASSERT_GE(next, 0);
        ASSERT_LE(next, 3);
        EXPECT_NE(next, last);
        EXPECT_EQ(row.allowed, B::kPatterns[next].allowed);
        seen[next] = true;
        last = next;
    }
    for (bool s : seen) EXPECT_TRUE(s);
    // Below 40 % the close bout and the jump approach alternate.
    EXPECT_EQ(B::ChoosePattern(2, 0.3f, &row), 4);
    EXPECT_EQ(row.seconds, 5.0f);
    EXPECT_EQ(B::ChoosePattern(4, 0.3f, &row), 3);
    // The close attack joins every pattern below 70 %.
    EXPECT_EQ(B::AllowedWord(B::kPatterns[1], 0.69f), 0x101u);
    EXPECT_EQ(B::AllowedWord(B::kPatterns[1], 0.7f), 0x100u);
}

TEST(GorvinRuzezeBossTables, ClimbHeightsOnATestGrid) {
    // Depths are the empty cells from the top; a shallower column is a higher floor.
    int32 depths[B::kColumns];
    for (int32& d : depths) d = 10;
    depths[5] = 7;  // a step of three cells to the right of column 4
    depths[6] = 4;
    depths[7] = 4;  // the target stands on columns 6 and 7
    const f32 top = 24.0f - 4.8f;
    const f32 floorY = top - 10 * 1.6f;
    const struct {
        B::ColumnSpan boss, target;
        bool right;
        f32 bossY, height;
    } cases[] = {
        {{3, 4}, {6, 7}, true, floorY + 0.1f, top - 7 * 1.6f + 0.8f},  // climbs onto the first step
        {{4, 5}, {6, 7}, true, floorY + 0.1f, 0.0f},                   // its right column is the step already
        {{3, 4}, {6, 7}, true, floorY - 1.0f, 0.0f},                   // below its own floor: no plan
        {{3, 4}, {25, 26}, true, floorY + 0.1f, 0.0f},                 // the target off the grid
        {{-3, -2}, {6, 7}, true, floorY + 0.1f, 0.0f},                 // the boss left of the grid: clamped
        {{24, 27}, {6, 7}, false, floorY + 0.1f, 0.0f},                // and right of it
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(B::PlanClimb(depths, 24.0f, c.bossY, c.boss, c.target, c.right), c.height)
            << c.boss.left << ".." << c.boss.right;
    }
}

TEST(GorvinRuzezeBossTables, JumpHoldTurnsEscapesAndOffsets) {
    const struct {
        f32 vy, hold;
        bool mark;
        f32 out;
    } holds[] = {{20, 0.02f, false, 29}, {35, 0.02f, false, 35}, {20, 0.1f, true, 29},
                 {35, 0.1f, false, 19},  {25, 0.2f, true, 19},   {10, 0.2f, true, 10}};
    for (const auto& h : holds) EXPECT_EQ(B::HeldJumpSpeed(h.vy, h.hold, h.mark), h.out) << h.hold;

    const struct {
        bool scene;
        f32 health, turnTime;
        bool rule, kept;
    } turns[] = {{false, 0.3f, 0.0f, false, false},  {false, 0.29f, 0.0f, false, true},
                 {false, 0.29f, 0.1f, false, false}, {false, 0.29f, 0.0f, true, false},
                 {true, 1.0f, 0.0f, false, true},    {true, 1.0f, 0.2f, false, false},
                 {true, 1.0f, 0.2f, true, true}};
    for (const auto& t : turns) EXPECT_EQ(B::KeepsAirTurn(t.scene, t.health, t.turnTime, t.rule), t.kept) << t.health;

    int32 hits = 0, deflects = 0;
    B::GetEscapeLimits(false, &hits, &deflects);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(deflects, 3);
    B::GetEscapeLimits(true, &hits, &deflects);
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(deflects, 4);

    EXPECT_EQ(B::ThrowOffset(tbVector3(0.8f, 2.0f, 0.0f), 1.4f, B::kBoss_Idle).x, 0.8f);
    EXPECT_EQ(B::ThrowOffset(tbVector3(0.8f, 2.0f, 0.0f), 1.4f, B::kBoss_Skid).x, -0.8f);
    EXPECT_FLOAT_EQ(B::ThrowOffset(tbVector3(0.8f, 2.0f, 0.0f), 1.4f, B::kBoss_Skid).y, 0.6f);
    // The retreat point lies 14.4 beyond the target on the boss's side, or a short step inside.
    EXPECT_FLOAT_EQ(B::RetreatX(0.0f, true, -12.0f, 12.0f, 8.0f), -8.0f);
    EXPECT_FLOAT_EQ(B::RetreatX(-4.0f, true, -12.0f, 12.0f, 8.0f), 10.4f);
    EXPECT_FLOAT_EQ(B::RetreatX(4.0f, false, -12.0f, 12.0f, 8.0f), -10.4f);
}

TEST(GorvinRuzezeBossTables, BlockGridDepthsAndColumns) {
    DevoveBlockManager grid;
    tbShape room;
    room.GetCenterRef() = tbVector3(0.0f, 0.0f, 0.0f);
    room.GetHalfExtentsRef() = tbVector3(20.0f, 12.0f, 0.0f);
    grid.Setup(room, false, false);
    grid.SetGrid(3, 10);
    int32 depths[DevoveBlockManager::kDepthColumns];
    grid.GetColumnDepths(depths);
    for (int32 d : depths) EXPECT_EQ(d, 10) << "an empty grid is all floor";
    int32 first = 0, last = 0;
    grid.GetColumnRange(tbVector3(-20.0f + 0.8f + 1.6f * 4, 0.0f, 0.0f), tbVector3(0.5f, 1.0f, 0.0f), &first, &last);
    EXPECT_EQ(first, 4);
    EXPECT_EQ(last, 4);
    EXPECT_FALSE(grid.WasBlockDestroyed());
    grid.ClearAllBlocks();
    EXPECT_FALSE(grid.WasBlockDestroyed()) << "clearing is no destruction";
}

class GorvinRuzezeBossTest : public ::testing::Test {
protected:
    explicit GorvinRuzezeBossTest(int32 mode = 0) : m_kit(true, mode) {}
    void SetUp() override {
        g_saveSlot.Reset(false);
        std::string error;
        ASSERT_TRUE(tbSampleGorvinBoss::Write(".", &error)) << error;
        ASSERT_TRUE(tbSampleHero::Write(".", &error)) << error;
        tbRandom::Seed(91);
    }
    void TearDown() override { g_saveSlot.Reset(false); }

    B* Spawn(bool withHero = true) {
        if (withHero) m_hero = m_kit.AddHero(tbVector3(kHeroX, 0.0f, 0.0f));
        m_boss = m_kit.Spawn<B>({{"boss", "1"}}, tbVector3(kBossX, 0.0f, 0.0f));
        return m_boss;
    }
    bool RunUntilState(int32 state, f32 seconds) {
        return FrameRun::StepThenLook(
            FrameRun::FramesIn(seconds),
            [&] {
                m_kit.Frames(1);
                StatePath::Note(m_path, m_boss->GetState());
            },
            [&] { return m_boss->GetState() == state; });
    }
    std::string PathText() const {
        std::string s;
        for (int32 p : m_path) s += std::to_string(p) + " ";
        return s;
    }
    uint32 Hit(int32 type, f32 damage) {
        return m_boss->GetCombat().ReceiveHit(
            EnemyTestKit::Blow(type, m_boss->GetPosition() + tbVector3(-1.0f, 1.0f, 0.0f), 1.0f, damage), 0);
    }

    static constexpr f32 kBossX = 6.0f, kHeroX = -8.0f;
    // The death flash draws: a real render device before the screen.
    tbGLTestContext m_gl{400, 240};
    EnemyTestKit m_kit;
    TestHero* m_hero = nullptr;
    B* m_boss = nullptr;
    std::vector<int32> m_path;
};

TEST_F(GorvinRuzezeBossTest, ConstructionAndTheGlobalPointer) {
    B* first = Spawn();
    EXPECT_EQ(first->GetTypeKey(), 194);
    EXPECT_EQ(first->GetCombat().GetMaxHealth(), 20.0f);
    EXPECT_EQ(first->GetEnemyFlags(), 0xC01Cu);
    EXPECT_FALSE(first->IsActorVariant());
    EXPECT_EQ(g_gorvinRuzezeBoss, first);
    EXPECT_TRUE(DevoveBlockManager::Exists()) << "the boss reads the arena through its grid";
    m_kit.Frames(1);
    EXPECT_TRUE(first->GetState() == B::kBoss_WaitRoom || first->GetState() == B::kBoss_Landing) << first->GetState();
    // A second double takes the pointer; the first one leaving must not clear it.
    B* second = m_kit.Spawn<B>({}, tbVector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(g_gorvinRuzezeBoss, second);
    tbActorWatch watch(first);
    first->SetFlag(tbActor::kFlag_DestroyPending);
    m_kit.Frames(2);
    EXPECT_TRUE(watch.IsDeleted());
    EXPECT_EQ(g_gorvinRuzezeBoss, second);
}

TEST_F(GorvinRuzezeBossTest, HitAnswersInTheWindows) {
    B* boss = Spawn();
    const AttackData plain = EnemyTestKit::Blow(1, boss->GetPosition());
    const AttackData piercing = EnemyTestKit::Blow(B::kWindowPiercingType, boss->GetPosition());
    ASSERT_TRUE(RunUntilState(B::kBoss_Idle, 20.0f)) << PathText();
    m_kit.Frames(1);
    EXPECT_NE(boss->GetHitFlags(plain), 0u);
    EXPECT_EQ(Hit(1, 1.0f) != 0u, true);
    ASSERT_TRUE(RunUntilState(B::kBoss_Hurt, 0.2f)) << PathText();
    m_kit.Frames(1);
    // The blink after a hurt lets only the piercing type through.
    ASSERT_GT(boss->GetBlinkTime(), 0.0f);
    EXPECT_EQ(boss->GetHitFlags(plain), 0u);
    EXPECT_NE(boss->GetHitFlags(piercing), 0u);
    m_kit.RunFor(0.6f);
    EXPECT_EQ(boss->GetBlinkTime(), 0.0f);
    EXPECT_NE(boss->GetHitFlags(plain), 0u);
    // The phase-out refuses everything while it runs.
    boss->RequestState(B::kBoss_PhaseOut);
    m_kit.Frames(2);
    EXPECT_EQ(boss->GetHitFlags(piercing), 0u);
    // A passive double cannot be hit at all.
    boss->RequestState(B::kBoss_OffScreen);
    m_kit.Frames(2);
    EXPECT_EQ(boss->GetHitFlags(piercing), 0u);
}

TEST_F(GorvinRuzezeBossTest, TheDuelFromTheDropInThroughTheDefeat) {
    B* boss = Spawn();
    tbActorWatch watch(boss);
    ASSERT_TRUE(RunUntilState(B::kBoss_Idle, 20.0f)) << PathText();
    // The fight start (25) asks for idle as it is entered, so no frame ends in it.
    const std::vector<int32> intro = {B::kBoss_Landing, B::kBoss_DropIn, B::kBoss_FaceOff, B::kBoss_HealthBar};
    std::vector<int32> seen;
    for (int32 s : m_path) {
        if (s == B::kBoss_Idle) break;
        if (s != B::kBoss_WaitRoom) seen.push_back(s);
    }
    EXPECT_EQ(seen, intro) << PathText();
    EXPECT_TRUE(boss->IsFightStarted());
    ASSERT_NE(boss->GetSpawnPoint(), nullptr);
    EXPECT_EQ(boss->GetSpawnPoint()->GetKeptValue(0), 1.0f) << "a retry takes the quick intro";

    // The first pattern is the jump approach.
    m_kit.Frames(2);
    EXPECT_EQ(boss->GetPattern(), 3);
    m_path.clear();
    ASSERT_TRUE(RunUntilState(B::kBoss_DownThrust, 6.0f)) << "the approach ends in a down thrust: " << PathText();
    EXPECT_NE(std::find(m_path.begin(), m_path.end(), B::kBoss_Jump), m_path.end()) << PathText();

    // Below 70 % the double drinks once, back to full health.
    for (int32 i = 0; i < 7 && !boss->IsSecondPhase(); ++i) {
        m_kit.RunFor(0.6f);
        Hit(1, 1.0f);
        m_kit.RunFor(0.7f);
    }
    m_path.clear();
    ASSERT_TRUE(boss->IsSecondPhase() || RunUntilState(B::kBoss_Drink, 2.0f)) << PathText();
    m_kit.RunFor(1.5f);
    EXPECT_EQ(boss->GetCombat().GetHealth(), boss->GetCombat().GetMaxHealth());

    // The defeat: beaten, the player celebrates, the double gets up, charges, strikes the
    // player down, celebrates and ends the stage.
    m_kit.RunFor(2.5f);
    boss->GetCombat().SetHealth(1.0f);
    m_path.clear();
    for (int32 i = 0; i < 10 && boss->GetState() != B::kBoss_Beaten; ++i) {
        Hit(15, 5.0f);
        m_kit.Frames(1);
    }
    ASSERT_TRUE(RunUntilState(B::kBoss_StageEnd, 40.0f)) << PathText();
    const std::vector<int32> defeat = {B::kBoss_Beaten,  B::kBoss_PlayerCelebrates, B::kBoss_GetUp,
                                       B::kBoss_Charge,  B::kBoss_ChargeRelease,    B::kBoss_StrikeDown,
                                       B::kBoss_Victory, B::kBoss_StageEnd};
    std::vector<int32> tail(std::find(m_path.begin(), m_path.end(), B::kBoss_Beaten), m_path.end());
    EXPECT_EQ(tail, defeat) << PathText();
    EXPECT_TRUE(m_kit.Env().IsStageClearRequested());
    EXPECT_TRUE(boss->IsDead());
}

TEST_F(GorvinRuzezeBossTest, TheCrowdCheersHisDefeatAndIsAskedToCelebrateHisVictory) {
    B* boss = Spawn();
    // An NPC with nothing to show removes itself: the crowd wears the assistants' look.
    const EnemyTestKit::Properties look = {{"animResource", tbSampleGorvinBoss::kAssistantPath}};
    auto* walker = m_kit.Spawn<NPCEntity>(look, tbVector3(-2.0f, 0.0f, 0.0f));
    auto* stander = m_kit.Spawn<NPCEntity>(look, tbVector3(2.0f, 0.0f, 0.0f));
    walker->SetSpeedX(3.0f);
    ASSERT_TRUE(RunUntilState(B::kBoss_Idle, 20.0f)) << PathText();
    EXPECT_GT(walker->GetPosition().x, -2.0f) << "a figure walks at its speed";
    EXPECT_FALSE(walker->IsCheering());
    boss->GetCombat().SetHealth(1.0f);
    for (int32 i = 0; i < 10 && boss->GetState() != B::kBoss_Beaten; ++i) {
        Hit(15, 5.0f);
        m_kit.Frames(1);
    }
    ASSERT_TRUE(RunUntilState(B::kBoss_PlayerCelebrates, 20.0f)) << PathText();
    m_kit.Frames(1);
    for (NPCEntity* npc : {walker, stander}) {
        EXPECT_TRUE(npc->IsCheering());
        EXPECT_EQ(npc->GetSpeedX(), 0.0f);
        EXPECT_EQ(npc->GetRequestedState(), NPCEntity::kNoState);
    }
    // The bag he dropped shares nothing with the crowd: it is still a bag, untouched.
    std::vector<tbActor*> bags(8, nullptr);
    bags.resize(m_kit.ScreenEnv()->FindActorsByType(8, bags.data(), MoneyBagPickup::kTypeKey));
    ASSERT_EQ(bags.size(), 1u);
    EXPECT_NE(dynamic_cast<MoneyBagPickup*>(bags[0]), nullptr);
    const f32 walkerX = walker->GetPosition().x;
    ASSERT_TRUE(RunUntilState(B::kBoss_Victory, 30.0f)) << PathText();
    m_kit.Frames(2);
    EXPECT_EQ(walker->GetPosition().x, walkerX) << "the crowd stopped to cheer";
    for (NPCEntity* npc : {walker, stander}) EXPECT_EQ(npc->GetRequestedState(), NPCEntity::kState_BossCelebration);
}

TEST_F(GorvinRuzezeBossTest, SceneEntranceThenWalkPoints) {
    B* boss = Spawn();
    boss->SetWalkPointMode(true);
    boss->RequestState(B::kBoss_SceneEntrance);
    ASSERT_TRUE(RunUntilState(B::kBoss_DownThrust, 3.0f)) << PathText();
    EXPECT_TRUE(boss->IsSceneMode());
    EXPECT_TRUE(boss->IsFightStarted());
    EXPECT_EQ(boss->GetCombat().GetAttackMask(), 2u) << "a scene's attacks spare the player";
    ASSERT_TRUE(RunUntilState(B::kBoss_Idle, 3.0f)) << PathText();
    boss->SetWalkPoint(tbVector3(-2.0f, 0.0f, 0.0f));
    m_path.clear();
    for (int32 i = 0; i < 240 && (boss->GetWalkPoint().x != 0.0f); ++i) m_kit.Frames(1);
    EXPECT_EQ(boss->GetWalkPoint().x, 0.0f) << "the point is cleared on arrival";
    EXPECT_NEAR(boss->GetPosition().x, -2.0f, 2.5f);
}

TEST_F(GorvinRuzezeBossTest, TheCameraSwitchBuildsAPassiveHiddenDouble) {
    m_hero = m_kit.AddHero(tbVector3(kHeroX, 0.0f, 0.0f));
    tbActor* made = B::CreateAtCameraSwitch(m_kit.ScreenEnv(), tbVector3(-4.0f, 0.0f, 0.0f));
    ASSERT_NE(made, nullptr);
    m_kit.AddToScreen(made);
    m_boss = static_cast<B*>(made);
    EXPECT_TRUE(m_boss->IsWalkPointMode());
    EXPECT_TRUE(m_boss->IsFacingRight());
    EXPECT_NEAR(m_boss->GetPosition().x, -4.0f + 3.2f, 0.01f);
    EXPECT_FALSE(m_boss->GetAnim()->IsVisible());
    m_kit.Frames(2);
    EXPECT_EQ(m_boss->GetState(), B::kBoss_OffScreen);
    EXPECT_TRUE(m_boss->IsPassive());
    EXPECT_EQ(m_boss->GetCombat().GetAttackMask(), 0u);
    EXPECT_EQ(m_boss->GetCombat().GetDefenseMask(), 0u);
}

class GorvinRuzezeBossChallengeTest : public GorvinRuzezeBossTest {
protected:
    GorvinRuzezeBossChallengeTest() : GorvinRuzezeBossTest(gkEnv::kMode_Challenge) {}
};

TEST_F(GorvinRuzezeBossChallengeTest, TheChallengeTakesTheQuickIntroAndStopsAfterTheDefeat) {
    B* boss = Spawn();
    EXPECT_TRUE(boss->IsQuickIntro());
    ASSERT_TRUE(RunUntilState(B::kBoss_Idle, 6.0f)) << PathText();
    EXPECT_EQ(std::find(m_path.begin(), m_path.end(), B::kBoss_DropIn) != m_path.end(), true) << PathText();
    boss->GetCombat().SetHealth(1.0f);
    for (int32 i = 0; i < 10 && boss->GetState() != B::kBoss_Beaten; ++i) {
        Hit(15, 5.0f);
        m_kit.Frames(1);
    }
    ASSERT_TRUE(RunUntilState(B::kBoss_PlayerCelebrates, 20.0f)) << PathText();
    m_path.clear();
    m_kit.RunFor(6.0f);
    EXPECT_EQ(boss->GetState(), B::kBoss_PlayerCelebrates) << PathText();
    EXPECT_FALSE(m_kit.Env().IsStageClearRequested());
}

int32 NoWorldsForTheVillageDouble(int32, int32) { return 0; }

TEST_F(GorvinRuzezeBossTest, TheVillageActorWalksThroughSolidObjects) {
    tbGameFlow::SetWorldFactory(&NoWorldsForTheVillageDouble);
    tbGameFlow::ChangeState(GAMESTATE_VILLAGE, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != GAMESTATE_VILLAGE || tbGameFlow::IsChangingState()); ++i) {
        tbGameFlow::Update(0.05f);
    }
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_VILLAGE);
    B* actor = Spawn(false);
    tbGameFlow::Reset();
    ASSERT_TRUE(actor->IsActorVariant());
    EXPECT_EQ(actor->GetCombat().GetMaxHealth(), 19.0f);
    ASSERT_NE(actor->GetPhysicsCharacter(), nullptr);
    uint32 category = 0, mask = 0;
    actor->GetPhysicsCharacter()->GetCollisionFilter(category, mask);
    EXPECT_EQ(category, 0x10u);
    EXPECT_EQ(mask, 0x82C5u & ~0x4u) << "the solid world without the objects' bit 4";
}

}  // namespace

}  // namespace GorvinRuzezeBossTests
