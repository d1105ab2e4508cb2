// The lightning sorcerer: his rule tables (flash, sky, bolt times, summons, storm), his hit
// answers, and the fight driven through real frames beside a test hero: the first hero's intro
// path, the walk loop with its strike and combo, the defeat up to the stage clear; in the reaper
// campaign the storm at half health and the teleport series after four hits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "NewActors.h"
#include "FrameRun.h"
#include "StatePath.h"
#include "TestHero.h"
#include "bosses/BoltBoss.h"
#include "bosses/LightningBall.h"
#include "bosses/LightningBeam.h"
#include "combat/AttackData.h"
#include "enemies/Projectile.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "player/PlayerHUD.h"
#include "scene/tbActor.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbSampleLightningSorcerer.h"

namespace BoltBossTests {

namespace {

constexpr f32 kBossX = 8.0f, kHeroX = -8.0f;
/// The arena's floor lies well under the camera's centre, as a level's room floor does: his
/// teleport hops reappear at heights measured from that centre, some of them below it.
constexpr f32 kFloorY = -9.6f;

class BoltBossTest : public ::testing::Test {
protected:
    BoltBossTest() {
        m_kit.AddSolid(-EnemyTestKit::kRoomHalfX - 4.0f, EnemyTestKit::kRoomHalfX + 4.0f, kFloorY - 2.0f, kFloorY);
    }
    void SetUp() override {
        g_saveSlot.Reset(false);
        g_saveRecord.uScreenEffectType = 0;
        g_sessionManager.GetPlayerRecord(0).Clear();
        std::string error;
        ASSERT_TRUE(tbSampleLightningSorcerer::Write(".", &error)) << error;
    }
    void TearDown() override {
        g_saveSlot.Reset(false);
        g_saveRecord.uScreenEffectType = 0;
    }

    BoltBoss* Spawn(int32 campaign, bool withHero = true) {
        g_saveSlot.uPlayerType = uint32(campaign);
        if (withHero) m_hero = m_kit.AddHero(tbVector3(kHeroX, kFloorY, 0.0f));
        m_boss = m_kit.Spawn<BoltBoss>({{"boss", "1"}}, tbVector3(kBossX, kFloorY, 0.0f));
        return m_boss;
    }
    /// Runs until the boss enters `state`; the states it passed through are recorded.
    bool RunUntilState(int32 state, f32 seconds) {
        return FrameRun::StepThenLook(
            FrameRun::FramesIn(seconds),
            [&] {
                m_kit.Frames(1);
                StatePath::Note(m_path, m_boss->GetState());
            },
            [&] { return m_boss->GetState() == state; });
    }
    int32 CountProjectiles() {
        tbActor* found[64] = {};
        return int32(m_kit.Env().FindActorsByType(64, found, Projectile::kTypeKey));
    }
    /// Runs the intro to the walk state.
    void RunToFight() { ASSERT_TRUE(RunUntilState(BoltBoss::kBolt_Walk, 12.0f)) << PathText(); }
    std::string PathText() const {
        std::string s;
        for (int32 p : m_path) s += std::to_string(p) + " ";
        return s;
    }
    void Hit(int32 type, f32 damage, f32 fromX) {
        m_boss->GetCombat().ReceiveHit(
            EnemyTestKit::Blow(type, tbVector3(fromX, m_boss->GetPosition().y + 1.0f, 0.0f), 1.0f, damage), 0);
    }

    // The flash and the death flash draw: a real render device before the screen.
    tbGLTestContext m_gl{400, 240};
    EnemyTestKit m_kit{false};
    TestHero* m_hero = nullptr;
    BoltBoss* m_boss = nullptr;
    std::vector<int32> m_path;
};

TEST(BoltBossRules, FlashSkyBoltTimesSummonsAndStorm) {
    // Flash steps white, light grey, dark grey, black; reduced flashing is black throughout.
    const uint32 flash[] = {0xffffffffu, 0xffc4c0bcu, 0xff2c2c2cu, 0xff000000u};
    for (int32 step = 0; step < 4; ++step) {
        EXPECT_EQ(BoltBoss::GetFlashColor(step, false), flash[step]) << step;
        EXPECT_EQ(BoltBoss::GetFlashColor(step, true), 0xff000000u) << step;
    }
    const uint32 sky[] = {0xff00b8fcu, 0xff48a0fcu, 0xff0038fcu, 0xff00188cu, 0xffc42840u, 0xffc40000u};
    for (int32 step = 0; step < 6; ++step) EXPECT_EQ(BoltBoss::GetSkyLightColor(step), sky[step]) << step;

    const struct {
        int32 campaign;
        f32 start, interval;
    } bolts[] = {{0, 0.15f, 0.2333333f}, {1, 0.15f, 0.2333333f}, {2, 0.6f, 1.0f / 3.0f}, {3, 0.7f, 1.0f / 3.0f}};
    for (const auto& c : bolts) {
        f32 start = 0.0f, interval = 0.0f;
        BoltBoss::GetBoltTimes(c.campaign, &start, &interval);
        EXPECT_FLOAT_EQ(start, c.start) << c.campaign;
        EXPECT_FLOAT_EQ(interval, c.interval) << c.campaign;
    }

    // 0, 1, 2, 3, 4, 5, then 3, 4, 5 again; the near orbs follow the target's side.
    const struct {
        int32 index;
        bool left;
        int32 a, b, next;
    } summons[] = {{0, true, 2, -1, 1},  {1, true, 0, -1, 2}, {1, false, 5, -1, 2}, {2, true, 1, -1, 3},
                   {2, false, 4, -1, 3}, {3, false, 0, 5, 4}, {4, true, 3, -1, 5},  {5, false, 1, 4, 3}};
    for (const auto& c : summons) {
        int32 orbs[2];
        EXPECT_EQ(BoltBoss::GetSummonOrbs(c.index, c.left, orbs), c.next) << c.index;
        EXPECT_EQ(orbs[0], c.a) << c.index;
        EXPECT_EQ(orbs[1], c.b) << c.index;
    }

    const struct {
        int32 campaign;
        f32 health, interval;
    } storms[] = {{2, 1.0f, 2.8f}, {2, 0.26f, 2.8f}, {2, 0.25f, 1.6f}, {3, 0.25f, 2.8f}, {3, 0.15f, 1.6f}};
    for (const auto& c : storms) EXPECT_FLOAT_EQ(BoltBoss::GetStormInterval(c.campaign, c.health), c.interval);

    // The storm's column truncates toward zero: a negative x strikes the column nearer 0.
    EXPECT_FLOAT_EQ(BoltBoss::GetStormColumnX(3.5f), 4.0f);
    EXPECT_FLOAT_EQ(BoltBoss::GetStormColumnX(-0.5f), 0.8f);
    EXPECT_FLOAT_EQ(BoltBoss::GetStormColumnX(-2.0f), -0.8f);
}

TEST(BoltBossRules, KnockbackSign) {
    const struct {
        uint64 flags;
        f32 originX, knockX, sign;
    } cases[] = {{2, 5.0f, 1.0f, -1.0f}, {2, -5.0f, -1.0f, 1.0f}, {0, 5.0f, -1.0f, -1.0f}, {0, 5.0f, 1.0f, 1.0f}};
    for (const auto& c : cases) {
        const AttackData a = EnemyTestKit::Blow(1, tbVector3(c.originX, 0.0f, 0.0f), c.knockX, 1.0f, c.flags);
        EXPECT_FLOAT_EQ(BoltBoss::GetKnockbackSign(a, 0.0f), c.sign) << c.flags << " " << c.originX;
    }
}

TEST_F(BoltBossTest, HitAnswersByTypeStateSideAndAnim) {
    BoltBoss* boss = Spawn(0);
    m_kit.Frames(1);
    boss->GetCombat().SetMasks(2, 5);
    const f32 front = kBossX - 3.0f, behind = kBossX + 3.0f;  // he faces left
    boss->GetStateComponent().ForceState(BoltBoss::kBolt_Combo);
    // The enemy base's answer for an open hit.
    const uint32 base =
        boss->GetHitFlags(EnemyTestKit::Blow(1, tbVector3(front, boss->GetPosition().y + 1.0f, 0.0f))) & 0xff;
    ASSERT_NE(base, 0u);
    const struct {
        int32 type, state;
        f32 fromX;
        bool below;
        uint32 flags;
    } cases[] = {
        {1, BoltBoss::kBolt_TeleportHop, front, false, 0},
        {5, BoltBoss::kBolt_Walk, front, false, BoltBoss::kHit_Deflect},
        {5, BoltBoss::kBolt_Walk, behind, false, base},
        {19, BoltBoss::kBolt_Jump, front, true, BoltBoss::kHit_Deflect},
        {19, BoltBoss::kBolt_Jump, front, false, base},
        {19, BoltBoss::kBolt_Walk, behind, true, base},
        {12, BoltBoss::kBolt_Walk, front, false, BoltBoss::kHit_Recoil},
        {1, BoltBoss::kBolt_Strike, front, false, base},
        {1, BoltBoss::kBolt_Storm, behind, false, BoltBoss::kHit_Deflect},
        {2, BoltBoss::kBolt_Walk, behind, false, BoltBoss::kHit_Deflect},
        {10, BoltBoss::kBolt_Parry, front, false, BoltBoss::kHit_Deflect},
        {2, BoltBoss::kBolt_Combo, front, false, base},
    };
    for (const auto& c : cases) {
        boss->GetStateComponent().ForceState(c.state);
        const f32 y = boss->GetPosition().y + (c.below ? -0.5f : 1.0f);
        const uint32 flags = boss->GetHitFlags(EnemyTestKit::Blow(c.type, tbVector3(c.fromX, y, 0.0f)));
        EXPECT_EQ(flags & 0xff, c.flags) << "type " << c.type << " state " << c.state << " from " << c.fromX;
    }
}

TEST_F(BoltBossTest, FirstHeroIntroPathThenTheWalkLoopStrikesAndCombos) {
    BoltBoss* boss = Spawn(0);
    tbActorWatch watch(boss);
    auto* hud = dynamic_cast<PlayerHUD*>(m_kit.Env().GetHud(0));
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(RunUntilState(BoltBoss::kBolt_RobeOff, 12.0f)) << PathText();
    m_kit.RunFor(1.0f);
    EXPECT_FLOAT_EQ(hud->GetHealthTargetRate(), 0.4f) << "the bar is bound with its rate";
    RunToFight();
    EXPECT_FLOAT_EQ(hud->GetHealthTargetRate(), 1.0f) << "and the fight start sets it back";
    // The fight start (21) asks for the walk as it is entered, so no frame ends in it.
    const std::vector<int32> intro = {BoltBoss::kBolt_IntroLightning, BoltBoss::kBolt_IntroDialogue,
                                      BoltBoss::kBolt_RobeOff, BoltBoss::kBolt_Walk};
    std::vector<int32> seen(m_path.begin(), m_path.end());
    if (!seen.empty() && seen.front() == BoltBoss::kBolt_Waiting) seen.erase(seen.begin());
    EXPECT_EQ(seen, intro) << PathText();
    EXPECT_TRUE(g_saveSlot.uDialogueFlags & 0x8000) << "the next attempt skips the intro dialogue";
    const uint8 pattern[] = {0, 0, 1, 0, 0, 1, 2};
    for (int32 i = 0; i < BoltBoss::kPatternLength; ++i) EXPECT_EQ(boss->GetPattern()[i], pattern[i]) << i;

    // Pattern entry 0: a strike of 2 or 3 bolts, then a combo of as many steps, back to walking.
    m_path.clear();
    ASSERT_TRUE(RunUntilState(BoltBoss::kBolt_Strike, 8.0f)) << PathText();
    const int32 strikes = boss->GetStrikes();
    EXPECT_TRUE(strikes == 2 || strikes == 3) << strikes;
    EXPECT_EQ(boss->GetComboLength(), strikes);
    // The bolts fall at 64 a second and end on the floor: watch them frame by frame.
    int32 most = 0;
    for (int32 i = 0; i < 120 && boss->GetState() == BoltBoss::kBolt_Strike; ++i) {
        m_kit.Frames(1);
        most = std::max(most, CountProjectiles());
    }
    EXPECT_GE(most, 1) << "bolts fell during the strike";
    ASSERT_TRUE(RunUntilState(BoltBoss::kBolt_Combo, 1.0f)) << PathText();
    ASSERT_TRUE(RunUntilState(BoltBoss::kBolt_Walk, 4.0f)) << PathText();
    EXPECT_EQ(boss->GetPatternIndex(), 1);
}

TEST_F(BoltBossTest, ASecondAttemptSkipsTheIntroDialogue) {
    g_saveSlot.uDialogueFlags = 0x8000;
    BoltBoss* boss = Spawn(0);
    g_saveSlot.uDialogueFlags = 0x8000;
    EXPECT_TRUE(boss->IsSkippingIntro());
    ASSERT_TRUE(RunUntilState(BoltBoss::kBolt_RobeOff, 6.0f)) << PathText();
    // The dialogue state passes straight on at 1.5 s.
    EXPECT_NE(std::find(m_path.begin(), m_path.end(), BoltBoss::kBolt_IntroDialogue), m_path.end());
}

TEST_F(BoltBossTest, DefeatTeleportsAwayRingsGemsAndClearsTheStage) {
    BoltBoss* boss = Spawn(0);
    tbActorWatch watch(boss);
    RunToFight();
    Hit(1, 100.0f, kBossX + 2.0f);
    m_path.clear();
    // The death runs under the death flash's slow motion.
    ASSERT_TRUE(RunUntilState(BoltBoss::kBolt_Defeated, 30.0f)) << PathText();
    EXPECT_EQ(g_sessionManager.GetPlayerRecord(0).m_unknown2, 0) << "a blow with no attacker is no ground spark's";
    ASSERT_TRUE(RunUntilState(BoltBoss::kBolt_TeleportAway, 15.0f)) << PathText();
    ASSERT_TRUE(RunUntilState(BoltBoss::kBolt_Vanished, 4.0f)) << PathText();
    m_kit.Frames(1);
    EXPECT_EQ(boss->GetRingKind(), 5) << "an unhurt single player: the good defeat";
    EXPECT_EQ(boss->GetRingTotal(), 2000);
    // Done once a player stands at the view's edge.
    EXPECT_FALSE(m_kit.Env().IsStageClearRequested());
    m_hero->SetPosition(tbVector3(-19.5f, kFloorY, 0.0f), false);
    m_kit.Frames(2);
    EXPECT_TRUE(m_kit.Env().IsStageClearRequested());
}

TEST_F(BoltBossTest, AHealedPlayerMakesTheDefeatBad) {
    BoltBoss* boss = Spawn(0);
    m_kit.Frames(1);
    EXPECT_TRUE(boss->IsGoodDefeat());
    g_sessionManager.GetPlayerRecord(0).m_conditions[10] = true;
    EXPECT_FALSE(boss->IsGoodDefeat());
    g_sessionManager.GetPlayerRecord(0).m_conditions[10] = false;
    g_sessionManager.GetPlayerRecord(0).m_deaths = 1;
    EXPECT_FALSE(boss->IsGoodDefeat());
}

TEST_F(BoltBossTest, ReaperTeleportsAfterFourHits) {
    BoltBoss* boss = Spawn(2);
    tbActorWatch watch(boss);
    RunToFight();
    const uint8 pattern[] = {0, 3, 0, 3, 0};
    for (int32 i = 0; i < 5; ++i) EXPECT_EQ(boss->GetPattern()[i], pattern[i]) << i;

    // Four damaging hits run the countdown out: teleport out, then hops with 3, 2, 1, 0 left,
    // each throwing a lightning ball at the player.
    boss->SetAttackCooldown(100.0f);
    for (int32 i = 0; i < 4; ++i) {
        if (i > 0) m_kit.Frames(20);
        EXPECT_EQ(boss->GetTeleportCountdown(), 4 - i);
        Hit(1, 1.0f, kBossX + 2.0f);
    }
    EXPECT_EQ(boss->GetTeleportCountdown(), 0);
    m_path.clear();
    ASSERT_TRUE(RunUntilState(BoltBoss::kBolt_TeleportOut, 2.0f)) << PathText();
    EXPECT_EQ(boss->GetTeleports(), 3);
    EXPECT_EQ(boss->GetTeleportCountdown(), 4);
    ASSERT_TRUE(RunUntilState(BoltBoss::kBolt_TeleportHop, 3.0f)) << PathText();
    std::vector<int32> left;
    left.push_back(boss->GetTeleports());
    for (int32 i = 0; i < 60 * 4 && boss->GetState() == BoltBoss::kBolt_TeleportHop; ++i) {
        m_kit.Frames(1);
        if (boss->GetTeleports() != left.back()) left.push_back(boss->GetTeleports());
    }
    EXPECT_EQ(left, (std::vector<int32>{3, 2, 1, 0}));
    EXPECT_EQ(boss->GetState(), BoltBoss::kBolt_Fall);
    // The last hop leaves him below the camera's centre, above the floor: he lands and walks.
    ASSERT_TRUE(RunUntilState(BoltBoss::kBolt_Walk, 3.0f)) << PathText();
    EXPECT_NEAR(std::fabs(boss->GetPosition().x), 16.8f, 0.5f) << "at a hop's place beside the camera";
    EXPECT_TRUE(watch.Get());
}

TEST_F(BoltBossTest, ReaperStormAtHalfHealth) {
    BoltBoss* boss = Spawn(2);
    tbActorWatch watch(boss);
    RunToFight();
    // At half health the storm comes, once, and its strikes begin.
    boss->GetCombat().SetHealth(boss->GetCombat().GetMaxHealth() * 0.5f);
    m_path.clear();
    ASSERT_TRUE(RunUntilState(BoltBoss::kBolt_Storm, 1.0f)) << PathText();
    EXPECT_TRUE(boss->IsStorming());
    EXPECT_GE(boss->GetSummonIndex(), 5);
    NewActors<LightningBeam> beams;
    beams.Take(m_kit.Env());
    int32 struck = 0;
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(6.0f),
        [&] {
            m_kit.Frames(1);
            struck += beams.Take(m_kit.Env());
            StatePath::Note(m_path, m_boss->GetState());
        },
        [&] { return m_boss->GetState() == BoltBoss::kBolt_Walk; }))
        << PathText();
    for (int32 i = 0; i < FrameRun::FramesIn(3.0f); ++i) {
        m_kit.Frames(1);
        struck += beams.Take(m_kit.Env());
    }
    EXPECT_GT(struck, 0) << "the storm strikes the column above the player";
}

TEST_F(BoltBossTest, ATeleportHopWithNoPlayerKeepsItsTarget) {
    BoltBoss* boss = Spawn(0, false);
    m_kit.Frames(1);
    boss->SetTeleports(0);
    boss->GetStateComponent().SetState(BoltBoss::kBolt_TeleportHop);
    m_kit.Frames(2);
    EXPECT_EQ(boss->GetState(), BoltBoss::kBolt_TeleportHop);
    m_kit.Frames(70);
    EXPECT_EQ(boss->GetState(), BoltBoss::kBolt_Fall);
}

}  // namespace

}  // namespace BoltBossTests
