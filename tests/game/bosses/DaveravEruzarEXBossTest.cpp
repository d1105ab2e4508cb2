// The reaper's mirror boss: its decision tables and the shared motion rules, and the boss on a
// screen through real frames: both encounters from the wait to the level's end, the move cycle,
// the single summon, the transformation and handover, the hit rules and the dash slash at an edge.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "anim/tbAnimComponent.h"
#include "BossSpawn.h"
#include "CombatFighter.h"
#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "StatePath.h"
#include "TestHero.h"
#include "bosses/DaveravEruzarBoss.h"
#include "bosses/DaveravEruzarEXBoss.h"
#include "combat/CombatCore.h"
#include "combat/CombatFlags.h"
#include "effects/ShadowRuzezeComponent.h"
#include "enemies/Projectile.h"
#include "framework/FairyObjectLists.h"
#include "framework/MotionRules.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "heroes/FighterData.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbSampleDaveravBoss.h"
#include "tbSampleDaveravExBoss.h"
#include "tbSampleDevedidHero.h"
#include "tbSampleEffects.h"
#include "tbSampleHero.h"
#include "tbSampleHesmalin.h"
#include "tbSampleReaperCurios.h"
#include "world/tbGameCamera.h"

namespace DaveravEruzarEXBossTests {

namespace {

using Mirror = DaveravEruzarEXBoss;

// --- Tables ------------------------------------------------------------------------------------------

TEST(DaveravEruzarEXBossRules, EachStateSetsItsMoveWord) {
    const struct {
        int32 state;
        bool air, fromJump, wallSpeed;
        uint32 word;
    } rows[] = {
        {Mirror::kState_Idle, false, false, false, 0x41D},
        {Mirror::kState_Jump, false, false, false, 0x80030410u},
        {Mirror::kState_Rise, false, false, false, 0x30410},
        {Mirror::kState_Fall, false, false, false, 0x80010430u},
        {Mirror::kState_Run, false, false, false, 0x841E},
        {Mirror::kState_Skid, false, false, false, 0x41C},
        {Mirror::kState_WallClimb, false, false, false, 0x48},
        {Mirror::kState_WallSpin, false, false, false, 0x440},
        {Mirror::kState_Slash, false, false, false, 0},
        {Mirror::kState_AirSlash, false, false, false, 0x1C90080},
        {Mirror::kState_DashSlash, false, false, false, 0xC00000},
        {Mirror::kState_BounceSpin, false, false, false, 0xC10080},
        {Mirror::kState_DashLand, false, false, false, 0x2C00098},
        {Mirror::kState_Wheel, false, false, false, 0x2400080},
        {Mirror::kState_DeathTouch, false, false, false, 0x2400080},
        {Mirror::kState_Blink, false, false, false, 0x2400000},
        {Mirror::kState_Death, false, false, false, 0},
        {Mirror::kState_GetHit, false, false, false, 0},
        // The item uses: on ground, in the air, from a jump, and carried off a wall.
        {Mirror::kState_Sickle, false, true, false, 0x22480888u},
        {Mirror::kState_Stone, true, false, false, 0x20490880u},
        {Mirror::kState_Shadow, true, true, false, 0x204B0880u},
        {Mirror::kState_Summon, true, true, true, 0x20480880u},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Mirror::MoveWordFor(r.state, r.air, r.fromJump, r.wallSpeed), r.word) << r.state;
}

TEST(DaveravEruzarEXBossRules, TheScriptedCycleAndTheRandomChoices) {
    const struct {
        uint32 mask;
        f32 seconds;
        bool reset;
    } steps[Mirror::kScriptSteps] = {
        {0x80, 1.5f, false}, {0x08, 1.0f, false}, {0x80, 2.0f, false}, {0x04, 3.0f, false}, {0x20, 5.0f, false},
        {0x40, 2.0f, true},  {0x40, 2.0f, true},  {0x40, 2.0f, true},  {0x08, 4.0f, false}, {0x100, 4.0f, false},
        {0x10, 4.0f, false}, {0x04, 4.0f, false}, {0x20, 4.0f, false}, {0x40, 4.0f, false},
    };
    for (int32 i = 0; i < Mirror::kScriptSteps; ++i) {
        for (int32 lap : {0, 1}) {
            const Mirror::MoveChoice c = Mirror::ScriptStep(i + lap * Mirror::kScriptSteps);
            EXPECT_EQ(c.mask, steps[i].mask | 0x802u) << i;
            EXPECT_EQ(c.seconds, steps[i].seconds) << i;
            EXPECT_EQ(c.resetCooldown, steps[i].reset) << i;
        }
    }
    const struct {
        int32 choice;
        uint32 mask;
        f32 seconds;
    } choices[] = {{0, 0x2, 10.0f},  {1, 0x204, 6.0f},  {2, 0x808, 10.0f},
                   {3, 0x900, 8.0f}, {4, 0x820, 10.0f}, {9, 0x2, 10.0f}};
    for (const auto& c : choices) {
        EXPECT_EQ(Mirror::RandomChoice(c.choice).mask, c.mask) << c.choice;
        EXPECT_EQ(Mirror::RandomChoice(c.choice).seconds, c.seconds) << c.choice;
    }
}

TEST(DaveravEruzarEXBossRules, ThreatsAndTheHeldJump) {
    const struct {
        int32 type, mode;
        f32 hold, reach;
    } threats[] = {
        {220, 0, 0.0f, 3.0f}, {195, 0, 0.5f, 3.0f}, {195, 5, 0.5f, 1.5f}, {218, 0, 0.5f, 2.2f}, {151, 0, 0.1f, 2.5f}};
    for (const auto& t : threats) {
        EXPECT_EQ(Mirror::ThreatHoldTime(t.type), t.hold) << t.type;
        EXPECT_EQ(Mirror::ThreatReach(t.type, t.mode), t.reach) << t.type << " " << t.mode;
    }
    // Held time x held flag: the first thirtieth lifts at 29 or more, a held jump keeps rising
    // until 0.38 s, and afterwards the rise is capped (hard when held, to 14 otherwise).
    const struct {
        f32 time;
        bool held;
        f32 atLeast, atMost;
    } bounds[] = {{0.01f, false, 29.0f, 1e30f}, {0.01f, true, 29.0f, 1e30f}, {0.2f, true, 1.0f, 1e30f},
                  {0.2f, false, -1e30f, 14.0f}, {0.38f, true, 1.0f, 1e30f},  {0.5f, true, -1e30f, 1.0f},
                  {0.5f, false, -1e30f, 14.0f}};
    for (const auto& b : bounds) {
        f32 lo = 0.0f, hi = 0.0f;
        Mirror::JumpSpeedBounds(b.time, b.held, &lo, &hi);
        EXPECT_FLOAT_EQ(lo, b.atLeast) << b.time << " " << b.held;
        EXPECT_FLOAT_EQ(hi, b.atMost) << b.time << " " << b.held;
    }
}

TEST(DaveravEruzarEXBossRules, FrictionStopsAtZeroWithoutCrossingIt) {
    const struct {
        f32 v, amount, out;
    } rows[] = {{0.0f, 3.0f, 0.0f},  {10.0f, 3.0f, 7.0f}, {-10.0f, 3.0f, -7.0f}, {2.0f, 3.0f, 0.0f},
                {-2.0f, 3.0f, 0.0f}, {3.0f, 3.0f, 0.0f},  {5.0f, -3.0f, 2.0f}};
    for (const auto& r : rows) EXPECT_FLOAT_EQ(FrictionTowardZero(r.v, r.amount), r.out) << r.v << " " << r.amount;
    ApplyFrictionX(nullptr, 1.0f);  // no body, nothing to brake
}

// --- On a screen -------------------------------------------------------------------------------------

class DaveravEruzarEXBossTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_saveSlot.Reset(false);
        std::string error;
        ASSERT_TRUE(tbSampleDaveravExBoss::WriteBundles(".", &error)) << error;
        ASSERT_TRUE(tbSampleDaveravBoss::WriteBundles(".", &error)) << error;
        ASSERT_TRUE(tbSampleReaperCurios::Write(".", &error)) << error;
        ASSERT_TRUE(tbSampleDevedidHero::Write(".", &error)) << error;
        ASSERT_TRUE(tbSampleHero::Write(".", &error)) << error;
        ASSERT_TRUE(tbSampleHesmalin::WriteBundles(".", &error)) << error;
        tbRandom::Seed(329);
    }
    void TearDown() override { g_saveSlot.Reset(false); }

    Mirror* Make(int32 bossType, f32 x = 6.0f) {
        m_hero = m_kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
        const std::string type = std::to_string(bossType);
        m_boss = BossSpawn::ForHero<Mirror>(m_kit, m_watches, 3, type.c_str(), x);
        return m_boss;
    }
    bool Alive() const { return m_watches.back()->Get() != nullptr; }
    bool RunUntil(int32 state, f32 seconds) {
        return FrameRun::StepThenLook(
            FrameRun::FramesIn(seconds),
            [&] {
                m_kit.Frames(1);
                if (Alive()) StatePath::Note(m_path, m_boss->GetState());
            },
            [&] { return Alive() && m_boss->GetState() == state; });
    }
    std::string PathText() const {
        std::string s;
        for (int32 p : m_path) s += std::to_string(p) + " ";
        return s;
    }
    bool Saw(int32 state) const {
        for (int32 p : m_path) {
            if (p == state) return true;
        }
        return false;
    }
    /// Takes the boss's last health away with a blow it accepts.
    void Finish(EnemyEntity* boss) {
        boss->GetCombat().SetHealth(0.5f);
        boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(15, boss->GetPosition(), 1.0f, 3.0f), 0);
    }

    tbGLTestContext m_gl{400, 240};
    EnemyTestKit m_kit;
    BossSpawn::Watches m_watches;
    TestHero* m_hero = nullptr;
    Mirror* m_boss = nullptr;
    std::vector<int32> m_path;
};

TEST_F(DaveravEruzarEXBossTest, TheDuelRunsFromItsWaitToTheCoinAndTheLevelsEnd) {
    Make(0);
    EXPECT_EQ(Mirror::GetInstance(), m_boss);
    EXPECT_EQ(FairyObjectLists::s_mirrorReaperBoss.Get(), m_boss);
    EXPECT_EQ(m_boss->GetTypeKey(), Mirror::kTypeKey);
    EXPECT_EQ(m_boss->GetBossType(), 0);
    EXPECT_FLOAT_EQ(m_boss->GetCombat().GetMaxHealth(), 14.0f);
    EXPECT_EQ(m_boss->GetReaperBoss(), nullptr) << "only the staged encounter builds the reaper";
    ASSERT_TRUE(RunUntil(Mirror::kState_Idle, 12.0f)) << PathText();
    // The fight's start hands over to idle within its own frame.
    const std::vector<int32> opening = {Mirror::kState_Intro, Mirror::kState_Music, Mirror::kState_Idle};
    EXPECT_EQ(m_path, opening) << PathText();
    EXPECT_TRUE(m_boss->IsAIEnabled());
    EXPECT_FLOAT_EQ(m_boss->GetHiddenLayerOffset().y, -4.8f) << "the hidden layer rests lowered";
    EXPECT_EQ(m_boss->GetCombat().GetAttackMask(), 5u);

    // It fights on its own for a while.
    m_kit.RunFor(3.0f);
    ASSERT_TRUE(Alive());
    EXPECT_FALSE(m_boss->IsDefeated());

    Finish(m_boss);
    m_path.clear();
    ASSERT_TRUE(RunUntil(Mirror::kState_LevelEnd, 40.0f)) << PathText();
    EXPECT_TRUE(Saw(Mirror::kState_Death)) << PathText();
    EXPECT_TRUE(Saw(Mirror::kState_Defeated)) << PathText();
    EXPECT_TRUE(Saw(Mirror::kState_Outro)) << PathText();
    EXPECT_TRUE(Saw(Mirror::kState_Teleport)) << PathText();
    EXPECT_TRUE(m_boss->IsCoinThrown()) << "the coin flies before the teleport";
    EXPECT_TRUE(m_boss->IsDefeated());
    EXPECT_FALSE(m_boss->HasPlayedCampaignSound()) << "only the boss-rush arena cheers";
}

TEST_F(DaveravEruzarEXBossTest, BeatenInTheBossRushArenaItsWinIsCheeredOnce) {
    Make(0);
    ASSERT_TRUE(RunUntil(Mirror::kState_Idle, 12.0f)) << PathText();
    m_boss->AddEnemyFlags(EnemyEntity::kEnemyFlag_LongDeath);
    Finish(m_boss);
    ASSERT_TRUE(RunUntil(Mirror::kState_Defeated, 10.0f)) << PathText();
    EXPECT_FALSE(m_boss->HasPlayedCampaignSound());
    ASSERT_TRUE(RunUntil(Mirror::kState_Outro, 20.0f)) << PathText();
    EXPECT_TRUE(m_boss->HasPlayedCampaignSound()) << "after a second of the hero's celebration";
}

TEST_F(DaveravEruzarEXBossTest, TheStagedEncounterTransformsAndTheMirrorTakesTheReapersDefeat) {
    g_saveSlot.uPlayerType = 3;
    Make(1);
    EXPECT_TRUE(m_boss->IsStagedIntro());
    EXPECT_FLOAT_EQ(m_boss->GetCombat().GetMaxHealth(), 20.0f);
    DaveravEruzarBoss* reaper = m_boss->GetReaperBoss();
    ASSERT_NE(reaper, nullptr);
    tbActorWatch reaperWatch(reaper);
    ASSERT_TRUE(RunUntil(Mirror::kState_SceneDialogue, 2.0f)) << PathText();
    EXPECT_NE(m_boss->GetCinemaActor(0), nullptr) << "the two cloaked figures stand in the scene";
    EXPECT_NE(m_boss->GetCinemaActor(1), nullptr);
    ASSERT_TRUE(RunUntil(Mirror::kState_Idle, 20.0f)) << PathText();
    const std::vector<int32> opening = {Mirror::kState_Scene,    Mirror::kState_SceneDialogue,
                                        Mirror::kState_Darkness, Mirror::kState_AfterScene,
                                        Mirror::kState_Music,    Mirror::kState_Idle};
    EXPECT_EQ(m_path, opening) << PathText();
    EXPECT_NE(g_saveSlot.uProgressFlags & Mirror::kReachedBit, 0u);
    EXPECT_EQ(reaper->GetState(), DaveravEruzarBoss::kState_Parked) << "hidden until the handover";

    // Just above 40 % a hit leaves it fighting; below it transforms once.
    m_boss->GetCombat().SetHealth(9.0f);
    m_boss->OnDamaged(EnemyTestKit::Blow(15, m_boss->GetPosition()));
    EXPECT_FALSE(m_boss->IsTransforming());
    m_boss->GetCombat().SetHealth(7.9f);
    m_boss->OnDamaged(EnemyTestKit::Blow(15, m_boss->GetPosition()));
    EXPECT_TRUE(m_boss->IsTransforming());
    m_path.clear();
    ASSERT_TRUE(RunUntil(Mirror::kState_Handover, 6.0f)) << PathText();
    EXPECT_EQ(m_path.front(), Mirror::kState_TransformIntro) << "a hit while transforming causes no knockback";
    m_kit.Frames(2);
    ASSERT_NE(reaperWatch.Get(), nullptr);
    EXPECT_NE(reaper->GetState(), DaveravEruzarBoss::kState_Parked) << "the reaper joined";
    f32 direction = 0.0f;
    tbVector3 at;
    EXPECT_FALSE(m_boss->CanSpawnHeart(&direction, &at, 0)) << "no heart once the transformation started";
    EXPECT_FLOAT_EQ(reaper->GetCombat().GetHealth(), reaper->GetCombat().GetMaxHealth()) << "with full health";
    m_kit.RunFor(1.0f);
    EXPECT_EQ(m_boss->GetState(), Mirror::kState_Handover) << "the mirror waits for its partner";

    Finish(reaper);
    m_path.clear();
    ASSERT_TRUE(RunUntil(Mirror::kState_LevelEnd, 40.0f)) << PathText();
    EXPECT_EQ(m_path.front(), Mirror::kState_Death) << PathText();
    EXPECT_TRUE(Saw(Mirror::kState_Outro)) << PathText();
    EXPECT_TRUE(Saw(Mirror::kState_Teleport)) << PathText();
    EXPECT_FALSE(m_boss->IsCoinThrown()) << "the staged encounter throws no coin";
    EXPECT_NE(g_saveSlot.uProgressFlags & (uint64(Mirror::kBeatenBit) << 32), 0u);
}

TEST_F(DaveravEruzarEXBossTest, AMirrorWhosePartnerIsGoneSkipsTheHandover) {
    g_saveSlot.uPlayerType = 3;
    g_saveSlot.uProgressFlags |= Mirror::kReachedBit;
    Make(1);
    EXPECT_FALSE(m_boss->IsStagedIntro()) << "a later visit starts without the scene";
    ASSERT_TRUE(RunUntil(Mirror::kState_Idle, 20.0f)) << PathText();
    EXPECT_FALSE(Saw(Mirror::kState_Scene)) << PathText();
    m_boss->GetReaperBoss()->SetFlag(tbActor::kFlag_DestroyPending);
    m_kit.Frames(1);
    EXPECT_EQ(m_boss->GetReaperBoss(), nullptr);
    m_boss->GetCombat().SetHealth(1.0f);
    m_boss->OnDamaged(EnemyTestKit::Blow(15, m_boss->GetPosition()));
    m_path.clear();
    ASSERT_TRUE(RunUntil(Mirror::kState_Death, 6.0f)) << PathText();
    EXPECT_TRUE(Saw(Mirror::kState_Handover)) << PathText();
}

TEST_F(DaveravEruzarEXBossTest, TheCycleBlinksThreeTimesAndSummonsOnce) {
    g_saveSlot.uPlayerType = 3;
    g_saveSlot.uProgressFlags |= Mirror::kReachedBit;
    Make(1);
    ASSERT_TRUE(RunUntil(Mirror::kState_Idle, 20.0f)) << PathText();
    // Steps 5 to 7 each clear the cooldown, so three blink slashes may follow each other.
    std::set<int32> resets;
    const int32 first = m_boss->GetScriptStep();
    for (int32 i = 0; i < Mirror::kScriptSteps; ++i) {
        const int32 step = (first + i) % Mirror::kScriptSteps;
        m_boss->SetActionCooldown(5.0f);
        m_boss->ChooseMove();
        if (m_boss->GetActionCooldown() == 0.0f) resets.insert(step);
        EXPECT_EQ(m_boss->GetScriptStep(), (step + 1) % Mirror::kScriptSteps);
        EXPECT_EQ(m_boss->GetMoveMask(), Mirror::ScriptStep(step).mask) << step;
    }
    EXPECT_EQ(resets, (std::set<int32>{5, 6, 7}));

    // The cycle asks for the summon twice; the fight gets one.
    for (int32 ask = 0; ask < 2; ++ask) {
        m_boss->GetStateComponent().SetState(Mirror::kState_Summon, true);
        m_kit.RunFor(0.25f);
        EXPECT_EQ(m_boss->GetFighter().CountLive(FighterData::kGroup_Summon), 1) << ask;
    }
    EXPECT_TRUE(m_boss->HasSummoned());
    EXPECT_EQ(m_boss->GetFighter().CountLive(FighterData::kGroup_Summon), 1);
}

TEST_F(DaveravEruzarEXBossTest, TheDuelNeverRepeatsAChoiceAndSummonsOnceUnderThirtyPercent) {
    Make(0);
    ASSERT_TRUE(RunUntil(Mirror::kState_Idle, 12.0f)) << PathText();
    int32 last = -1;
    for (int32 i = 0; i < 60; ++i) {
        m_boss->ChooseMove();
        const int32 choice = m_boss->GetLastChoice();
        ASSERT_GE(choice, 0);
        ASSERT_LT(choice, 4);
        EXPECT_NE(choice, last) << i;
        last = choice;
    }
    m_boss->GetCombat().SetHealth(m_boss->GetCombat().GetMaxHealth() * 0.25f);
    m_boss->ChooseMove();
    EXPECT_EQ(m_boss->GetLastChoice(), 4);
    EXPECT_EQ(m_boss->GetMoveMask(), 0x820u);
    m_boss->ChooseMove();
    EXPECT_LT(m_boss->GetLastChoice(), 4) << "the low-health choice comes once";
}

TEST_F(DaveravEruzarEXBossTest, AHitKnocksBackCapsTheModeTimerAndOnlyTypeFifteenHitsWhileRecovering) {
    Make(0);
    ASSERT_TRUE(RunUntil(Mirror::kState_Idle, 12.0f)) << PathText();
    m_boss->SetNavMode(3, 5.0f);
    m_boss->OnDamaged(EnemyTestKit::Blow(5, m_boss->GetPosition() - tbVector3(1.0f, 0.0f, 0.0f), 1.0f, 0.0f));
    EXPECT_LE(m_boss->GetModeTimer(), 0.25f);
    m_kit.Frames(2);
    EXPECT_EQ(m_boss->GetState(), Mirror::kState_GetHit);
    EXPECT_GT(m_boss->GetRecoverTimer(), 0.0f);
    EXPECT_EQ(m_boss->GetHitFlags(EnemyTestKit::Blow(5, m_boss->GetPosition())), 0u);
    EXPECT_NE(m_boss->GetHitFlags(EnemyTestKit::Blow(15, m_boss->GetPosition())), 0u);
    m_kit.RunFor(0.5f);
    EXPECT_EQ(m_boss->GetNavMode(), 1) << "navigation is back to spacing";
}

TEST_F(DaveravEruzarEXBossTest, TheDashSlashNeverCarriesItPastAScreenEdge) {
    // Before its fight walls stand, so only the dash's own rule holds it.
    Make(0);
    tbShape view;
    m_kit.Env().GetGameCamera()->GetViewBounds(view);
    const f32 right = view.GetMax().x;
    m_boss->SetPosition(tbVector3(right - 3.0f, 6.0f, 0.0f));
    m_boss->FaceRight();
    m_boss->GetStateComponent().SetState(Mirror::kState_DashSlash, true);
    m_kit.Frames(1);
    ASSERT_EQ(m_boss->GetState(), Mirror::kState_DashSlash);
    f32 most = m_boss->GetPosition().x;
    int32 atEdge = 0;
    for (int32 f = 0; f < 40 && m_boss->GetState() == Mirror::kState_DashSlash; ++f) {
        m_kit.Frames(1);
        most = std::fmax(most, m_boss->GetPosition().x);
        if (m_boss->GetState() == Mirror::kState_DashSlash && IsAtScreenEdge(m_boss, 1.0f)) {
            ++atEdge;
            EXPECT_EQ(m_boss->GetVelocity().x, 0.0f) << "no sideways speed at the edge";
            EXPECT_FALSE(IsAtScreenEdge(m_boss, -1.0f));
            EXPECT_FALSE(IsAtScreenEdge(m_boss, 0.0f));
        }
    }
    EXPECT_GT(atEdge, 0) << "the dash reached the edge";
    EXPECT_LE(most, right) << "the dash stops 1.0 inside the view";
}

TEST_F(DaveravEruzarEXBossTest, AClimbMarksTheBodyTheTopOfTheViewEndsItsRiseAndAKickLeavesASpark) {
    std::string error;
    ASSERT_TRUE(tbSampleEffects::Write(".", &error)) << error;  // the kick's spark
    Make(0);
    tbShape view;
    m_kit.Env().GetGameCamera()->GetViewBounds(view);
    tbPhysicsCharacterBox2D* body = m_boss->GetCharacter();
    ASSERT_NE(body, nullptr);
    // High in the view, so the point above it lies past the top.
    m_boss->SetPosition(tbVector3(0.0f, view.GetMax().y - 2.0f, 0.0f));
    m_boss->GetStateComponent().SetState(Mirror::kState_WallClimb, true);
    m_kit.Frames(1);
    ASSERT_EQ(m_boss->GetState(), Mirror::kState_WallClimb);
    EXPECT_EQ(body->GetCollisionFlags() & Mirror::kClimbBodyFlags, uint64(Mirror::kClimbBodyFlags));
    EXPECT_GE(m_boss->GetAnim()->GetFrame(), 7) << "the climb skips to its top";
    // Kicking off the wall leaves a spark with a body of its own size.
    m_boss->GetStateComponent().SetState(Mirror::kState_Jump, true);
    m_kit.Frames(1);
    tbActor* kick = m_kit.Env().FindActorByType(Projectile::kTypeKey);
    ASSERT_NE(kick, nullptr);
    const tbPhysicsComponentBox2D* kickBody = static_cast<Projectile*>(kick)->GetPhysics();
    ASSERT_NE(kickBody, nullptr);
    EXPECT_GT(kickBody->GetHalfExtents().x, 0.0f);
    EXPECT_GT(kickBody->GetHalfExtents().y, 0.0f);
    m_boss->GetStateComponent().SetState(Mirror::kState_Fall, true);
    m_kit.Frames(1);
    EXPECT_EQ(body->GetCollisionFlags() & Mirror::kClimbBodyFlags, 0u);

    // The bounce spin rises through a ceiling's stop until it is left.
    m_boss->GetStateComponent().SetState(Mirror::kState_BounceSpin, true);
    m_kit.Frames(1);
    ASSERT_EQ(m_boss->GetState(), Mirror::kState_BounceSpin);
    EXPECT_EQ(body->m_stopAtCeiling, 0);
    m_boss->GetStateComponent().SetState(Mirror::kState_Fall, true);
    m_kit.Frames(1);
    EXPECT_EQ(body->m_stopAtCeiling, 1);
}

TEST_F(DaveravEruzarEXBossTest, DashSlashTargetsAreAimedByHeightAndUpBeatsANearerDown) {
    Make(0);
    ASSERT_TRUE(RunUntil(Mirror::kState_Idle, 12.0f)) << PathText();
    m_boss->SetAIEnabled(false);
    m_hero->SetPosition(tbVector3(-16.0f, 1.6f, 0.0f));
    // The boss hangs in the air facing right; hero-side dummies stand ahead of it.
    const tbVector3 at(0.0f, 8.0f, 0.0f);
    const auto hang = [&] {
        m_boss->GetStateComponent().SetState(Mirror::kState_Still, true);
        m_kit.Frames(1);
        m_boss->SetPosition(at);
        m_boss->FaceRight();
    };
    std::vector<std::string> log;
    const auto dummy = [&](const tbVector3& offset) {
        auto* d = new CombatFighter(&m_kit.Env(), "dummy", &log, 99.0f, kCombatMask_Heroes, 0);
        m_kit.AddToScreen(d);
        d->SetDefenseBox(at + offset, 1.0f, 1.0f);
        return d;
    };
    hang();
    CombatFighter* low = dummy({3.0f, -3.6f, 0.0f});
    m_kit.Frames(1);
    EXPECT_TRUE(m_boss->CanDashSlash());
    EXPECT_FALSE(m_boss->IsDashAimUp()) << "a box whose top lies 0.6 below the boss is aimed down";
    hang();
    CombatFighter* high = dummy({4.0f, 0.7f, 0.0f});
    m_kit.Frames(1);
    EXPECT_TRUE(m_boss->CanDashSlash());
    EXPECT_TRUE(m_boss->IsDashAimUp()) << "the farther up-aimed target wins";
    EXPECT_NEAR(m_boss->GetDashTarget().x, at.x + 4.0f, 1e-3f);
    (void)high;

    // Just above a floor, a target standing low on it is aimed down although its top is level
    // with the boss; the same box seen from high up is aimed up.
    low->SetDefenseBox(tbVector3(50.0f, 50.0f, 0.0f), 0.1f, 0.1f);
    high->SetDefenseBox(tbVector3(50.0f, 50.0f, 0.0f), 0.1f, 0.1f);
    const struct {
        f32 bossY;
        bool up;
    } floors[] = {{2.6f, false}, {8.0f, true}};
    for (const auto& f : floors) {
        m_boss->GetStateComponent().SetState(Mirror::kState_Still, true);
        m_kit.Frames(1);
        const tbVector3 here(0.0f, f.bossY, 0.0f);
        m_boss->SetPosition(here);
        m_boss->FaceRight();
        CombatFighter* standing = dummy({0.0f, 0.0f, 0.0f});
        standing->SetDefenseBox(here + tbVector3(3.0f, -0.49f, 0.0f), 1.0f, 1.0f);
        m_kit.Frames(1);
        ASSERT_TRUE(m_boss->CanDashSlash()) << f.bossY;
        EXPECT_EQ(m_boss->IsDashAimUp(), f.up) << f.bossY;
        standing->SetDefenseBox(tbVector3(50.0f, 50.0f, 0.0f), 0.1f, 0.1f);
        m_kit.Frames(3);
    }
    m_boss->GetStateComponent().SetState(Mirror::kState_Still, true);
    m_kit.Frames(1);
    m_boss->SetPosition(at);
    m_boss->FaceRight();
    high->SetDefenseBox(at + tbVector3(4.0f, 0.7f, 0.0f), 1.0f, 1.0f);
    m_kit.Frames(1);
    ASSERT_TRUE(m_boss->CanDashSlash());

    // Turned away, the boss keeps the lost target for a thirtieth of a second, then drops it.
    m_boss->FaceLeft();
    m_kit.Frames(1);
    EXPECT_TRUE(m_boss->CanDashSlash()) << "the grace of a thirtieth of a second";
    m_kit.Frames(3);
    EXPECT_FALSE(m_boss->CanDashSlash());
    (void)low;
}

TEST_F(DaveravEruzarEXBossTest, AShotOfKind102WithinReachIsAThreatToJumpOver) {
    Make(0);
    ASSERT_TRUE(RunUntil(Mirror::kState_Idle, 12.0f)) << PathText();
    m_boss->SetAIEnabled(false);
    const tbVector3 at = m_boss->GetPosition();
    // Reach 2.5 x 1.6 on either side; from 4.8 below to 1.6 above (a shot stands 0.2 above
    // where it is made, lifted by its body's size).
    const struct {
        f32 dx, dy;
        int32 kind;
        bool threat;
    } cases[] = {{2.0f, 0.0f, 102, true},   {-3.9f, 0.0f, 102, true}, {4.1f, 0.0f, 102, false},
                 {0.0f, 1.3f, 102, true},   {0.0f, 1.5f, 102, false}, {0.0f, -4.9f, 102, true},
                 {0.0f, -5.1f, 102, false}, {1.0f, 0.0f, 101, false}};
    for (const auto& c : cases) {
        ProjectileParams params;
        params.attack.m_type = c.kind;
        params.lifetime = 10.0f;
        params.size = tbVector3(0.2f, 0.2f, 0.2f);
        auto* shot = m_kit.Shoot<Projectile>(at + tbVector3(c.dx, c.dy, 0.0f), tbVector3(), params);
        int32 type = 0;
        tbActor* threat = m_boss->FindJumpThreat(&type);
        EXPECT_EQ(threat == shot, c.threat) << c.dx << " " << c.dy << " " << c.kind;
        if (c.threat) {
            EXPECT_EQ(type, Projectile::kTypeKey);
            EXPECT_FLOAT_EQ(Mirror::ThreatHoldTime(type), 0.1f);
        }
        shot->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
}

TEST_F(DaveravEruzarEXBossTest, TheShadowCopyComesAndIsForgottenOnceDismissed) {
    Make(0);
    ASSERT_TRUE(RunUntil(Mirror::kState_Idle, 12.0f)) << PathText();
    m_boss->SetAIEnabled(false);
    m_boss->GetStateComponent().SetState(Mirror::kState_Shadow, true);
    m_kit.RunFor(0.5f);
    ASSERT_NE(m_boss->GetShadow(), nullptr);
    EXPECT_TRUE(m_boss->GetShadow()->IsEnabled());
    // A second use sends the copy back and removes it; the slash that follows reads no copy.
    m_boss->GetStateComponent().SetState(Mirror::kState_Shadow, true);
    m_kit.RunFor(0.5f);
    EXPECT_EQ(m_boss->GetShadow(), nullptr);
    m_boss->GetStateComponent().SetState(Mirror::kState_Slash, true);
    m_kit.RunFor(0.5f);
    EXPECT_EQ(m_boss->GetShadow(), nullptr);
}

TEST_F(DaveravEruzarEXBossTest, ACutscenePlacesItSeatedAndScripted) {
    auto* boss = new Mirror(m_kit.ScreenEnv(), nullptr, tbVector3(2.0f, 0.0f, 0.0f));
    m_kit.AddToScreen(boss);
    EXPECT_TRUE(boss->IsCinematic());
    EXPECT_TRUE(boss->IsAnimHidden());
    EXPECT_EQ(boss->GetBossType(), 0);
    m_kit.Frames(2);
    EXPECT_EQ(boss->GetState(), Mirror::kState_LocketSit);
    boss->RequestState(Mirror::kState_LocketStand);
    EXPECT_EQ(boss->GetRequestedState(), Mirror::kState_LocketStand);
    m_kit.RunFor(1.0f);
    EXPECT_TRUE(boss->IsAIEnabled()) << "standing up hands it to its own moves";
}

}  // namespace

}  // namespace DaveravEruzarEXBossTests
