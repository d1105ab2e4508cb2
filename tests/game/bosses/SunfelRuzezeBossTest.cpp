// The sunfel boss: its rule tables (enrage, the block-mode sequence in both variants, the attack
// choice, waits, slide speeds, pass factors, the pyramids), construction by campaign, its hit
// rules, the fight's opening and its defeat through real frames, and its pieces: the goo floor,
// the dig piles, the lava rocks, the lava drips' hook and the ceiling spawners.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "BossSpawn.h"
#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "bosses/SunfelRuzezeBoss.h"
#include "combat/DefenseShape.h"
#include "bosses/SunfelRuzezeDigPile.h"
#include "bosses/SunfelRuzezeDirtProjectile.h"
#include "bosses/SunfelRuzezeGooFloor.h"
#include "bosses/SunfelRuzezeLavaProjectile.h"
#include "bosses/SunfelRuzezeLavaStream.h"
#include "combat/AttackData.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "framework/SaveData.h"
#include "framework/gkEnv.h"
#include "framework/SaveManager.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "minigames/EndlessSpawner.h"
#include "objects/LavaDrop.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbRootChildren.h"

namespace SunfelRuzezeBossTests {

namespace {

using B = SunfelRuzezeBoss;

// --- Tables ------------------------------------------------------------------------------------

TEST(SunfelRuzezeTables, EnrageWaitsSpeedsAndFactors) {
    EXPECT_FALSE(B::IsEnragedAt(0.33f, false));
    EXPECT_TRUE(B::IsEnragedAt(0.32f, false));
    EXPECT_TRUE(B::IsEnragedAt(0.4f, true));
    EXPECT_FALSE(B::IsEnragedAt(0.41f, true));

    EXPECT_FLOAT_EQ(B::IdleWait(false, 3), 0.2f);
    EXPECT_FLOAT_EQ(B::IdleWait(true, 0), 0.6f);
    EXPECT_FLOAT_EQ(B::IdleWait(true, 2), 0.2f);
    EXPECT_FLOAT_EQ(B::IdleWait(true, 3), 0.4f);

    const struct {
        bool enraged, hard, alt;
        uint32 campaign;
        f32 slide, pass, wallRun;
    } rows[] = {
        {false, false, false, 0, 22.0f, 1.1f, 1.1f}, {true, false, false, 0, 30.0f, 0.8f, 0.8f},
        {false, true, false, 1, 25.0f, 1.0f, 1.0f},  {true, true, false, 1, 32.0f, 0.75f, 0.75f},
        {false, true, true, 2, 28.0f, 0.9f, 1.0f},   {true, true, true, 2, 28.0f, 0.9f, 1.0f},
        {true, true, true, 3, 25.0f, 1.0f, 1.0f},
    };
    for (const auto& r : rows) {
        EXPECT_FLOAT_EQ(B::SlideSpeed(r.enraged, r.hard, r.alt, r.campaign), r.slide) << r.campaign << r.enraged;
        EXPECT_FLOAT_EQ(B::PassFactor(r.enraged, r.hard, r.alt, r.campaign, false), r.pass) << r.campaign;
        EXPECT_FLOAT_EQ(B::PassFactor(r.enraged, r.hard, r.alt, r.campaign, true), r.wallRun) << r.campaign;
    }
}

TEST(SunfelRuzezeTables, TheAttackChoiceRunsItsPatternInBothVariants) {
    // Outside the reaper's and king's campaigns the block modes run 2, 3, 2, 3 ...
    int32 mode = 0;
    std::vector<int32> modes;
    for (int32 i = 0; i < 5; ++i) {
        EXPECT_EQ(B::ChooseAttack(1, 1.0f, false, false, &mode), B::kState_BlockJump);
        modes.push_back(mode);
    }
    EXPECT_EQ(modes, (std::vector<int32>{1, 2, 3, 2, 3}));
    // In them 1 to 4, and once the pyramid was dropped 2, 4, 2, 4 ...
    mode = 0;
    modes.clear();
    bool pyramid = false;
    for (int32 i = 0; i < 6; ++i) {
        B::ChooseAttack(1, 1.0f, true, pyramid, &mode);
        if (mode == 3) pyramid = true;
        modes.push_back(mode);
    }
    EXPECT_EQ(modes, (std::vector<int32>{1, 2, 3, 4, 2, 4}));

    // The first slot: passes, or the pyramid below half health (once in the harder fight).
    mode = 1;
    EXPECT_EQ(B::ChooseAttack(0, 0.5f, false, false, &mode), B::kState_Pass);
    EXPECT_EQ(B::ChooseAttack(0, 0.49f, false, true, &mode), B::kState_BlockJump);
    EXPECT_EQ(mode, 3);
    mode = 1;
    EXPECT_EQ(B::ChooseAttack(0, 0.49f, true, true, &mode), B::kState_Pass);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(B::ChooseAttack(2, 1.0f, false, false, &mode), B::kState_DiveRise);
    EXPECT_EQ(B::ChooseAttack(3, 1.0f, false, false, &mode), B::kState_LavaIntro);
}

TEST(SunfelRuzezeTables, PyramidsByVariant) {
    const B::PyramidRows& first = B::Pyramid(false);
    EXPECT_EQ(first.row1, (std::vector<f32>{4.8f, 8.0f, 11.2f}));
    EXPECT_EQ(first.row3Raised, (std::vector<f32>{1.6f}));
    const B::PyramidRows& alt = B::Pyramid(true);
    EXPECT_EQ(alt.row2, (std::vector<f32>{6.4f, 9.6f}));
    EXPECT_EQ(alt.row3Raised, (std::vector<f32>{3.2f, 0.0f}));
    EXPECT_EQ(alt.row3, (std::vector<f32>{6.4f}));
}

// --- The boss on a screen ------------------------------------------------------------------------

class SunfelRuzezeBossTest : public ::testing::Test {
protected:
    explicit SunfelRuzezeBossTest(int32 mode = 0) : m_kit(true, mode) { tbRandom::Seed(11); }

    B* Make(int32 hero, f32 bossValue = 0.0f) {
        g_saveSlot.uPlayerType = uint32(hero);
        return BossSpawn::AtPoint<B>(m_kit, m_points, m_watches, tbVector3(0.0f, 0.0f, 0.0f), bossValue);
    }
    static constexpr int32 kKingHero = 3;

    /// Sends the boss underground, breaks its real pile and follows it up: it rises within
    /// `pushedAtMost` of the pile.
    void DiveAndBreakTheRealPile(int32 hero, f32 pushedAtMost) {
        B* boss = Make(hero, 1.0f);
        m_kit.AddHero(tbVector3(-14.0f, 0.0f, 0.0f));
        if (hero == kKingHero) {
            // The king meets it bathing: the scene is cut short to the fight.
            boss->GetStateComponent().SetState(B::kState_Intro, true);
        }
        ASSERT_TRUE(RunUntil(boss, B::kState_Idle, 12.0f)) << ::testing::PrintToString(m_path);
        m_path.clear();
        boss->GetStateComponent().SetState(B::kState_DiveRise, true);
        ASSERT_TRUE(RunUntil(boss, B::kState_DigPiles, 4.0f)) << ::testing::PrintToString(m_path);
        const std::vector<int32> dive = {B::kState_DiveRise,   B::kState_DiveFall, B::kState_DiveLand,
                                         B::kState_DiveWiggle, B::kState_Buried,   B::kState_DigPiles};
        EXPECT_EQ(m_path, dive);
        EXPECT_EQ(boss->GetCombat().GetDefenseMask(), 0u) << "out of reach underground";

        const std::vector<SunfelRuzezeDigPile*> piles = tbRootChildren::OfClass<SunfelRuzezeDigPile>(m_kit.Env());
        ASSERT_EQ(piles.size(), 4u);
        SunfelRuzezeDigPile* real = nullptr;
        for (SunfelRuzezeDigPile* pile : piles) {
            if (pile->GetKind() == SunfelRuzezeDigPile::kKind_Real) {
                ASSERT_EQ(real, nullptr) << "one real pile";
                real = pile;
            }
        }
        ASSERT_NE(real, nullptr);
        const f32 realX = real->GetPosition().x;
        // It would come up by itself after a while; a broken real pile brings it up at once, there
        // (the king's blow pushes it aside, but only a little).
        m_kit.Frames(5);
        real->OnKilled(EnemyTestKit::Blow(3, tbVector3(), -1.0f));
        ASSERT_TRUE(RunUntil(boss, B::kState_Reveal, 0.2f)) << ::testing::PrintToString(m_path);
        EXPECT_NEAR(boss->GetPosition().x, realX, 0.5f);
        ASSERT_TRUE(RunUntil(boss, B::kState_Idle, 3.0f)) << ::testing::PrintToString(m_path);
        EXPECT_NE(std::find(m_path.begin(), m_path.end(), B::kState_RevealLand), m_path.end());
        EXPECT_NEAR(boss->GetPosition().x, realX, pushedAtMost);
        if (hero == kKingHero) {
            EXPECT_LT(boss->GetPosition().x, realX - 0.5f) << "pushed the way of the blow";
        }
    }
    bool RunUntil(B* boss, int32 state, f32 seconds) {
        return FrameRun::StepThenLook(
            FrameRun::FramesIn(seconds),
            [&] {
                m_kit.Frames(1);
                const int32 now = m_watches.back()->Get() ? boss->GetState() : -1;
                if (m_path.empty() || m_path.back() != now) m_path.push_back(now);
            },
            [&] { return m_watches.back()->Get() && boss->GetState() == state; });
    }

    // The boss's death flash draws through a render device.
    tbGLTestContext m_gl;
    // The spawn points outlive the kit: the screen's actors write to them as it deletes them.
    BossSpawn::Points m_points;
    EnemyTestKit m_kit;
    BossSpawn::Watches m_watches;
    std::vector<int32> m_path;
};

class SunfelRuzezeChallengeTest : public SunfelRuzezeBossTest {
protected:
    SunfelRuzezeChallengeTest() : SunfelRuzezeBossTest(3) {}
};

TEST_F(SunfelRuzezeBossTest, CampaignsPickTheVariantAndOnlyTheHarderFightHasGooFloors) {
    const struct {
        int32 hero;
        bool hard, alt;
    } rows[] = {{0, false, false}, {1, true, false}, {2, true, true}, {3, true, true}};
    for (const auto& r : rows) {
        B* boss = Make(r.hero);
        EXPECT_EQ(B::GetInstance(), boss) << r.hero;
        EXPECT_EQ(boss->IsHardVariant(), r.hard) << r.hero;
        EXPECT_EQ(boss->IsAltCampaign(), r.alt) << r.hero;
        EXPECT_FLOAT_EQ(boss->GetCombat().GetMaxHealth(), B::kHealth);
        EXPECT_EQ(boss->GetStateComponent().GetPendingState(), B::kState_Waiting);
        EXPECT_EQ(boss->GetGooFloor(0) != nullptr, r.alt) << r.hero;
        EXPECT_EQ(boss->GetGooFloor(7) != nullptr, r.alt) << r.hero;
        EXPECT_NE(boss->GetSpawner(3), nullptr);
        EXPECT_FALSE(boss->GetSpawner(3)->IsActive());
        ASSERT_NE(boss->GetLavaStream(), nullptr);
        EXPECT_EQ(boss->GetLavaStream()->GetPieceCount(), 8);
        EXPECT_EQ(boss->GetPaletteId(), B::kPalette);
        // Only the king's fight starts with the door already lowered.
        EXPECT_FLOAT_EQ(boss->GetHiddenLayerOffset().y, r.hero == 3 ? B::kHiddenLayerDrop : 0.0f);
    }
    // The newest boss is the live one; an older boss that goes leaves it so.
    B* newest = B::GetInstance();
    tbActorWatch first(m_watches.front()->Get());
    m_watches.front()->Get()->SetFlag(tbActor::kFlag_DestroyPending);
    m_kit.Frames(1);
    EXPECT_TRUE(first.IsDeleted());
    EXPECT_EQ(B::GetInstance(), newest);
}

TEST_F(SunfelRuzezeBossTest, GooModeSwitchesThePaletteOfTheBossAndItsStream) {
    B* boss = Make(2);
    boss->SetGooMode(true);
    EXPECT_TRUE(boss->IsGooMode());
    EXPECT_EQ(boss->GetPaletteId(), B::kGooPalette);
    ASSERT_NE(boss->GetLavaStream()->GetBottom(), nullptr);
    EXPECT_EQ(boss->GetLavaStream()->GetBottom()->GetOverridePalette(), boss->GetPalette());
    boss->SetGooMode(false);
    EXPECT_EQ(boss->GetPaletteId(), B::kPalette);
}

TEST_F(SunfelRuzezeBossTest, HitRulesByStateAttackerAndKillingBlow) {
    B* boss = Make(0);
    CombatCore& combat = boss->GetCombat();
    AttackData slash = EnemyTestKit::Blow(5, tbVector3(-2.0f, 0.0f, 0.0f));
    ASSERT_NE(boss->GetHitFlags(slash), 0u) << "a waiting boss is judged as an enemy";
    EXPECT_EQ(boss->GetHitFlags(slash) & 8u, 0u) << "flag 8 becomes 4";

    // The lava guard: every hit bounces off (types 34 and 35 pass by) but a struck-back rock.
    boss->GetStateComponent().SetState(B::kState_Lava, true);
    m_kit.Frames(1);
    EXPECT_EQ(boss->GetHitFlags(slash), 2u);
    EXPECT_EQ(boss->GetHitFlags(EnemyTestKit::Blow(34, tbVector3())), 0u);
    auto* rock = m_kit.Shoot<SunfelRuzezeLavaProjectile>(tbVector3(), tbVector3(), true);
    AttackData rockHit = EnemyTestKit::Blow(2, tbVector3());
    rockHit.SetAttacker(rock);
    EXPECT_NE(boss->GetHitFlags(rockHit), 2u);
    EXPECT_NE(boss->GetHitFlags(rockHit), 0u);

    // A killing blow only lands while the sliding boss can be seen.
    boss->GetStateComponent().SetState(B::kState_Slide, true);
    m_kit.Frames(1);
    combat.SetHealth(1.0f);
    boss->SetPosition(tbVector3(60.0f, 2.0f, 0.0f));
    EXPECT_EQ(boss->GetHitFlags(slash), 0u);
    AttackData scratch = slash;
    scratch.SetDamage(0.5f);
    EXPECT_NE(boss->GetHitFlags(scratch), 0u) << "a blow that does not kill still lands";
    boss->SetPosition(tbVector3(0.0f, 2.0f, 0.0f));
    EXPECT_NE(boss->GetHitFlags(slash), 0u);
}

TEST_F(SunfelRuzezeBossTest, LeavingTheSlideOrTheLavaUndoesWhatTheyArmed) {
    B* boss = Make(2);
    tbStateComponent& state = boss->GetStateComponent();
    // The harder slide arms a stronger attack; the idle that follows gets the plain one back.
    state.SetState(B::kState_Slide, true);
    m_kit.Frames(1);
    ASSERT_EQ(boss->GetState(), B::kState_Slide);
    ASSERT_EQ(boss->GetCombat().GetAttackMask(), 5u);
    state.SetState(B::kState_Idle, true);
    m_kit.Frames(1);
    EXPECT_EQ(boss->GetCombat().GetAttackMask(), 1u);
    EXPECT_FALSE(boss->GetSparkAnim()->IsVisible());

    // The lava stream runs only while the lava attack lasts.
    state.SetState(B::kState_Lava, true);
    m_kit.Frames(1);
    ASSERT_TRUE(boss->GetLavaStream()->IsActive());
    state.SetState(B::kState_Idle, true);
    m_kit.Frames(1);
    EXPECT_FALSE(boss->GetLavaStream()->IsActive());
}

TEST_F(SunfelRuzezeBossTest, TheLavaColumnBurnsOverItsWholeHeightAfterTheActorUpdates) {
    B* boss = Make(2);
    SunfelRuzezeLavaStream* stream = boss->GetLavaStream();
    boss->GetStateComponent().SetState(B::kState_Lava, true);
    m_kit.Frames(3);
    ASSERT_TRUE(stream->IsActive());
    // The box the combat world tests is the one the stream wrote, not one rebuilt from a
    // sprite's node during the actor's own update.
    const AttackShape* shape = stream->GetCombat().GetAttackShape();
    ASSERT_NE(shape, nullptr);
    const tbShape* box = shape->GetBox(0);
    ASSERT_NE(box, nullptr);
    const tbVector3 foot = stream->GetPosition();
    EXPECT_NEAR(box->GetCenterRef().x, foot.x, 1e-4f);
    EXPECT_NEAR(box->GetCenterRef().y, foot.y + 10.0f, 1e-4f);
    EXPECT_NEAR(box->GetHalfExtentsRef().x, 0.6f, 1e-4f);
    EXPECT_NEAR(box->GetHalfExtentsRef().y, 10.0f, 1e-4f);
    EXPECT_NEAR(box->GetHalfExtentsRef().z, 2.0f, 1e-4f);
}

TEST_F(SunfelRuzezeChallengeTest, TheChallengeFightOpensWithoutTalkAndLowersTheDoor) {
    B* boss = Make(0);
    EXPECT_TRUE(boss->SkipsIntro());
    m_kit.AddHero(tbVector3(-14.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RunUntil(boss, B::kState_Idle, 12.0f)) << ::testing::PrintToString(m_path);
    // The walk-in (no talk), the jump, the landing, the closing door; the fight's start hands
    // over to the first attack choice in the frame it comes.
    const std::vector<int32> opening = {B::kState_Intro, B::kState_JumpIn, B::kState_Land, B::kState_ArenaCloses,
                                        B::kState_Idle};
    EXPECT_EQ(m_path, opening);
    EXPECT_FLOAT_EQ(boss->GetHiddenLayerOffset().y, B::kHiddenLayerDrop);
    // Its first choice is the pass set.
    ASSERT_TRUE(RunUntil(boss, B::kState_Pass, 1.0f)) << ::testing::PrintToString(m_path);
    EXPECT_EQ(boss->GetPassTotal(), 4);
    ASSERT_NE(m_points.back(), nullptr);
    EXPECT_FLOAT_EQ(m_points.back()->GetKeptValue(0), 1.0f) << "a later attempt skips the intro";
}

TEST_F(SunfelRuzezeBossTest, ARevisitedSpawnSkipsTheIntroAndTheDefeatEndsInTheCarryOff) {
    B* boss = Make(0, 1.0f);
    EXPECT_TRUE(boss->SkipsIntro());
    m_kit.AddHero(tbVector3(-14.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RunUntil(boss, B::kState_Idle, 12.0f)) << ::testing::PrintToString(m_path);
    boss->GetCombat().SetHealth(1.0f);
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, boss->GetPosition() - tbVector3(2.0f, 0.0f, 0.0f), 1.0f, 3.0f),
                                 0);
    ASSERT_TRUE(RunUntil(boss, B::kState_Killed, 1.0f)) << ::testing::PrintToString(m_path);
    EXPECT_TRUE(boss->IsDying());
    EXPECT_TRUE(m_kit.Env().IsDeathHandlingSuppressed()) << "beaten, a hero's death ends nothing";
    EXPECT_EQ(boss->GetHitFlags(EnemyTestKit::Blow(5, tbVector3())), 0u);
    ASSERT_TRUE(RunUntil(boss, B::kState_Defeat, 10.0f)) << ::testing::PrintToString(m_path);
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(3.0f), [&] { m_kit.Frames(1); }, [&] { return boss->IsCarried(); }));
    // Ten drawn moles, never the bathing scene's two.
    EXPECT_EQ(boss->GetSceneMoleCount(), B::kCarryMoles);
    const B::SceneMole* carrier = boss->GetSceneMole(B::kCarryMole);
    ASSERT_NE(carrier, nullptr);
    ASSERT_NE(carrier->anim, nullptr);
    m_kit.Frames(1);
    EXPECT_NEAR(boss->GetPosition().x, carrier->anim->GetPosition().x, 1e-3f) << "it rides on the fifth mole";
    ASSERT_TRUE(RunUntil(boss, B::kState_LevelEnd, 12.0f)) << ::testing::PrintToString(m_path);
}

TEST_F(SunfelRuzezeBossTest, AHeroInTheAirAtTheDefeatCelebratesOnceHeLandsAndTheLevelWaitsForIt) {
    B* boss = Make(0, 1.0f);
    TestHero* hero = m_kit.AddHero(tbVector3(-14.0f, 0.0f, 0.0f));
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(RunUntil(boss, B::kState_Idle, 12.0f)) << ::testing::PrintToString(m_path);
    boss->GetCombat().SetHealth(1.0f);
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, boss->GetPosition() - tbVector3(2.0f, 0.0f, 0.0f), 1.0f, 3.0f),
                                 0);
    ASSERT_TRUE(RunUntil(boss, B::kState_Killed, 1.0f)) << ::testing::PrintToString(m_path);
    // Shortly before the death's two and a half seconds (slowed at first) run out the hero is
    // lifted well off the ground, so the defeat begins while he is in the air.
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(12.0f), [&] { m_kit.Frames(1); },
        [&] { return boss->GetStateComponent().GetTimeInState() > 2.4f; }));
    ASSERT_EQ(boss->GetState(), B::kState_Killed);
    hero->SetPosition(hero->GetPosition() + tbVector3(0.0f, 5.0f, 0.0f));
    ASSERT_TRUE(RunUntil(boss, B::kState_Defeat, 1.0f)) << ::testing::PrintToString(m_path);
    ASSERT_FALSE(hero->IsOnGround());
    ASSERT_FALSE(hero->IsDeadOrCelebrating());
    bool celebrated = false;
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(20.0f),
        [&] {
            m_kit.Frames(1);
            celebrated = celebrated || hero->IsDeadOrCelebrating();
        },
        [&] { return boss->GetState() == B::kState_LevelEnd; }))
        << ::testing::PrintToString(m_path);
    EXPECT_TRUE(celebrated) << "asked again every frame, he takes the pose once he lands";
    EXPECT_TRUE(hero->IsDeathOrCelebrationDone(0.0f)) << "the level ends only after his celebration";
}

TEST_F(SunfelRuzezeBossTest, AHitDuringTheHarderBlockJumpCallsOffTheDrop) {
    B* boss = Make(2, 1.0f);
    m_kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RunUntil(boss, B::kState_Idle, 12.0f)) << ::testing::PrintToString(m_path);
    boss->SetBlockMode(1);
    boss->GetStateComponent().SetState(B::kState_BlockJump, true);
    m_kit.Frames(2);
    ASSERT_EQ(boss->GetState(), B::kState_BlockJump);
    boss->OnDamaged(EnemyTestKit::Blow(5, boss->GetPosition(), 1.0f, 0.1f));
    EXPECT_EQ(boss->GetHitsDuringBlocks(), 1);
    ASSERT_TRUE(RunUntil(boss, B::kState_Idle, 3.0f)) << ::testing::PrintToString(m_path);
    EXPECT_EQ(std::find(m_path.begin(), m_path.end(), B::kState_BlockPunch), m_path.end()) << "no blocks to punch";
    EXPECT_EQ(boss->GetChildren().GetHead(), nullptr);
}

TEST_F(SunfelRuzezeBossTest, LavaDripsBurnHalfWhileTheBossLivesAndTheirSplashStartsGoo) {
    EXPECT_EQ(LavaDrop::Boss().isFighting && LavaDrop::Boss().isFighting(), false);
    B* boss = Make(2);
    ASSERT_TRUE(LavaDrop::Boss().isFighting);
    EXPECT_TRUE(LavaDrop::Boss().isFighting());
    auto* drop = m_kit.Shoot<LavaDrop>(nullptr, tbVector3(0.0f, 6.0f, 0.0f), 0);
    EXPECT_FLOAT_EQ(drop->GetCombat().GetAttackData().GetDamage(), 1.0f);

    // A splash under an active dripper while the drip time lasts starts a goo floor there.
    EndlessSpawner* spawner = boss->GetSpawner(1);
    ASSERT_NE(spawner, nullptr);
    spawner->SetPosition(tbVector3(4.0f, 10.0f, 0.0f));
    boss->GetStateComponent().SetState(B::kState_Lava, true);
    m_kit.Frames(1);
    ASSERT_GT(boss->GetSpawnerTimer(), 5.0f);
    spawner->SetPosition(tbVector3(4.0f, 10.0f, 0.0f));
    LavaDrop::Boss().onSplash(4.05f);
    SunfelRuzezeGooFloor* goo = boss->GetGooFloor(1 + 4 * boss->GetGooSet());
    ASSERT_NE(goo, nullptr);
    EXPECT_EQ(goo->GetStateComponent().GetPendingState(), SunfelRuzezeGooFloor::kState_Starting);
    EXPECT_FLOAT_EQ(goo->GetPosition().x, 4.05f);
    SunfelRuzezeGooFloor* other = boss->GetGooFloor(2 + 4 * boss->GetGooSet());
    EXPECT_EQ(other->GetState(), SunfelRuzezeGooFloor::kState_Off) << "a splash away from its dripper";
}

TEST_F(SunfelRuzezeBossTest, TheLavaAttackOpensFourDrippersAndThrowsMirroredVolleysOfWhichEveryOtherTurnsBack) {
    B* boss = Make(0, 1.0f);
    m_kit.AddHero(tbVector3(-14.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RunUntil(boss, B::kState_Idle, 12.0f)) << ::testing::PrintToString(m_path);
    const int32 shotsBefore = boss->GetLavaShots();
    boss->GetStateComponent().SetState(B::kState_LavaIntro, true);
    ASSERT_TRUE(RunUntil(boss, B::kState_Lava, 3.0f)) << ::testing::PrintToString(m_path);
    ASSERT_NE(boss->GetLavaStream(), nullptr);
    EXPECT_TRUE(boss->GetLavaStream()->IsActive());
    // The first volley: two rocks mirrored about the boss; the second can be struck back.
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(1.0f), [&] { m_kit.Frames(1); }, [&] { return boss->GetLavaShots() == shotsBefore + 1; }));
    std::vector<SunfelRuzezeLavaProjectile*> rocks = tbRootChildren::OfClass<SunfelRuzezeLavaProjectile>(m_kit.Env());
    ASSERT_EQ(rocks.size(), 2u);
    EXPECT_NEAR(rocks[0]->GetVelocity().x, -rocks[1]->GetVelocity().x, 1e-3f);
    EXPECT_EQ(rocks[0]->IsReflectable(), shotsBefore % 2 == 1);
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(1.0f), [&] { m_kit.Frames(1); }, [&] { return boss->GetLavaShots() == shotsBefore + 2; }));
    int32 reflectable = 0;
    for (SunfelRuzezeLavaProjectile* rock : tbRootChildren::OfClass<SunfelRuzezeLavaProjectile>(m_kit.Env()))
        reflectable += rock->IsReflectable() ? 1 : 0;
    EXPECT_EQ(reflectable, 2);

    ASSERT_TRUE(RunUntil(boss, B::kState_Idle, 6.0f)) << ::testing::PrintToString(m_path);
    for (int32 i = 0; i < B::kSpawnerCount; ++i) {
        ASSERT_NE(boss->GetSpawner(i), nullptr);
        EXPECT_TRUE(boss->GetSpawner(i)->IsActive()) << "dripper " << i << " drips on after the attack";
    }
    // The drippers stop once the drip time has run out.
    m_kit.RunFor(boss->GetSpawnerTimer() + 0.1f);
    for (int32 i = 0; i < B::kSpawnerCount; ++i) EXPECT_FALSE(boss->GetSpawner(i)->IsActive()) << i;
}

TEST_F(SunfelRuzezeBossTest, InTheHarderFightEverySecondPassSetAfterGooLavaRunsUpAndDownTheArena) {
    B* boss = Make(2, 1.0f);
    m_kit.AddHero(tbVector3(-6.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RunUntil(boss, B::kState_Idle, 12.0f)) << ::testing::PrintToString(m_path);
    // A first set of plain passes, then the lava that turns goo on.
    boss->GetStateComponent().SetState(B::kState_Pass, true);
    m_kit.Frames(2);
    EXPECT_FALSE(boss->IsWallRunSet());
    ASSERT_TRUE(RunUntil(boss, B::kState_Idle, 12.0f)) << ::testing::PrintToString(m_path);
    boss->GetStateComponent().SetState(B::kState_LavaIntro, true);
    ASSERT_TRUE(RunUntil(boss, B::kState_Lava, 3.0f)) << ::testing::PrintToString(m_path);
    EXPECT_TRUE(boss->IsGooMode());
    ASSERT_TRUE(RunUntil(boss, B::kState_Idle, 6.0f)) << ::testing::PrintToString(m_path);

    // The next set it picks itself is its second.
    ASSERT_TRUE(RunUntil(boss, B::kState_Pass, 20.0f)) << ::testing::PrintToString(m_path);
    ASSERT_EQ(boss->GetPassSetCount(), 2) << ::testing::PrintToString(m_path);
    EXPECT_TRUE(boss->IsWallRunSet());
    // Its runs are upright: turned a quarter round, it moves up and down far more than across.
    int32 upright = 0, unturnedBoxes = 0;
    f32 across = 0.0f, along = 0.0f;
    tbVector3 last = boss->GetPosition();
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(12.0f),
        [&] {
            m_kit.Frames(1);
            const bool turned = std::fabs(std::fabs(boss->GetBodyRotation()) - 1.5707964f) < 1e-3f;
            const tbVector3 now = boss->GetPosition();
            const DefenseShape* boxes = boss->GetCombat().GetDefenseShape();
            if (turned && boss->GetState() == B::kState_Pass) {
                ++upright;
                unturnedBoxes += boxes && !boxes->IsRotating() ? 1 : 0;
                across += std::fabs(now.x - last.x);
                along += std::fabs(now.y - last.y);
            }
            last = now;
        },
        [&] { return boss->GetState() == B::kState_Idle; }))
        << ::testing::PrintToString(m_path);
    EXPECT_GT(upright, 0);
    EXPECT_EQ(unturnedBoxes, 0) << "its boxes turn with it on its side";
    ASSERT_NE(boss->GetCombat().GetDefenseShape(), nullptr);
    EXPECT_FALSE(boss->GetCombat().GetDefenseShape()->IsRotating()) << "and upright again after the runs";
    EXPECT_GT(along, 4.0f * across);
}

// --- Pieces ------------------------------------------------------------------------------------

TEST_F(SunfelRuzezeBossTest, GooFloorBlinksLivesAndEndsQuicklyAfterADoubleBounce) {
    // Five frames on, five off.
    EXPECT_TRUE(SunfelRuzezeGooFloor::BlinkShows(0.0f));
    EXPECT_TRUE(SunfelRuzezeGooFloor::BlinkShows(4.5f / 60.0f));
    EXPECT_FALSE(SunfelRuzezeGooFloor::BlinkShows(5.0f / 60.0f));
    EXPECT_TRUE(SunfelRuzezeGooFloor::BlinkShows(10.0f / 60.0f));

    auto* goo = m_kit.Shoot<SunfelRuzezeGooFloor>(nullptr, tbVector3(0.0f, 1.0f, 0.0f), tbVector3(1.0f, 0.0f, 0.0f));
    m_kit.Frames(1);
    EXPECT_EQ(goo->GetState(), SunfelRuzezeGooFloor::kState_Off);
    EXPECT_FALSE(goo->IsShown());
    EXPECT_GT(goo->GetHalfExtents().x, 0.0f);
    goo->Start(true);
    m_kit.Frames(2);
    EXPECT_EQ(goo->GetState(), SunfelRuzezeGooFloor::kState_Starting);
    EXPECT_FALSE(goo->IsSolid()) << "a starting patch lets everything through";
    m_kit.RunFor(0.6f);
    ASSERT_EQ(goo->GetState(), SunfelRuzezeGooFloor::kState_Live);
    EXPECT_TRUE(goo->IsShown());
    EXPECT_GE(goo->GetLife(), 20.0f);
    EXPECT_LE(goo->GetLife(), 28.0f);
    goo->Start(true);
    m_kit.Frames(1);
    EXPECT_EQ(goo->GetState(), SunfelRuzezeGooFloor::kState_Live) << "a live patch does not restart";

    goo->OnPlayerBounce();
    m_kit.Frames(1);
    EXPECT_EQ(goo->GetState(), SunfelRuzezeGooFloor::kState_Live) << "one bounce is an ordinary one";
    goo->OnPlayerBounce();
    m_kit.Frames(1);
    ASSERT_EQ(goo->GetState(), SunfelRuzezeGooFloor::kState_Ending);
    EXPECT_TRUE(goo->IsQuickEnd());
    EXPECT_TRUE(goo->IsSolid()) << "the ending blink still blocks";
    m_kit.RunFor(0.15f);
    EXPECT_EQ(goo->GetState(), SunfelRuzezeGooFloor::kState_Off);
}

TEST_F(SunfelRuzezeBossTest, BreakingTheRealPileRevealsTheBossAndBurstsTheRestWithClods) {
    B* boss = Make(3);
    const int32 kinds[] = {SunfelRuzezeDigPile::kKind_Decoy, SunfelRuzezeDigPile::kKind_Real,
                           SunfelRuzezeDigPile::kKind_RevealDecoy};
    std::vector<SunfelRuzezeDigPile*> piles;
    std::vector<std::unique_ptr<tbActorWatch>> watches;
    for (int32 i = 0; i < 3; ++i) {
        piles.push_back(
            m_kit.Shoot<SunfelRuzezeDigPile>(nullptr, tbVector3(-8.0f + 8.0f * f32(i), 1.0f, 0.0f), kinds[i]));
        watches.emplace_back(new tbActorWatch(piles.back()));
    }
    m_kit.RunFor(0.3f);
    EXPECT_EQ(SunfelRuzezeDigPile::DecoyKind(4), SunfelRuzezeDigPile::kKind_RevealDecoy);
    EXPECT_EQ(SunfelRuzezeDigPile::DecoyKind(7), SunfelRuzezeDigPile::kKind_Decoy);
    // A pile only takes digging blows.
    EXPECT_EQ(piles[0]->GetHitFlags(EnemyTestKit::Blow(5, tbVector3())), 0u);
    EXPECT_EQ(piles[0]->GetHitFlags(EnemyTestKit::Blow(3, tbVector3())), 1u);
    EXPECT_EQ(piles[0]->GetHitFlags(EnemyTestKit::Blow(4, tbVector3())), 0x40001u);

    // A broken decoy tells the boss nothing and throws no clods.
    piles[0]->OnKilled(EnemyTestKit::Blow(3, tbVector3(), -1.0f));
    m_kit.Frames(2);
    EXPECT_FALSE(boss->IsDigRevealed());
    EXPECT_TRUE(tbRootChildren::OfClass<SunfelRuzezeDirtProjectile>(m_kit.Env()).empty());

    // The real one brings the boss out (with the king's push) and the last pile bursts with clods.
    piles[1]->OnKilled(EnemyTestKit::Blow(3, tbVector3(), -1.0f));
    m_kit.Frames(2);
    EXPECT_TRUE(boss->IsDigRevealed());
    m_kit.Frames(2);
    ASSERT_NE(watches[2]->Get(), nullptr);
    EXPECT_EQ(piles[2]->GetState(), SunfelRuzezeDigPile::kState_Burst);
    EXPECT_EQ(tbRootChildren::OfClass<SunfelRuzezeDirtProjectile>(m_kit.Env()).size(),
              size_t(SunfelRuzezeDigPile::kClods));
}

TEST_F(SunfelRuzezeBossTest, TheDiveBuriesTheBossUntilItsRealPileIsBrokenAndItRisesThere) {
    DiveAndBreakTheRealPile(0, 0.5f);
}

TEST_F(SunfelRuzezeBossTest, TheKingsBlowOnTheRealPilePushesTheRisingBossOnlyALittle) {
    DiveAndBreakTheRealPile(kKingHero, 15.0f * 0.1827f + 0.3f);
}

TEST_F(SunfelRuzezeBossTest, LavaRocksTurnBackByKindAndOnlyAfterATenthOfASecond) {
    EXPECT_FLOAT_EQ(SunfelRuzezeLavaProjectile::ArtAngle(tbVector3(1.0f, -1.0f, 0.0f)), 0.0f);
    EXPECT_NEAR(SunfelRuzezeLavaProjectile::ArtAngle(tbVector3(1.0f, 1.0f, 0.0f)), 1.5707963f, 1e-5f);
    EXPECT_NEAR(SunfelRuzezeLavaProjectile::ArtAngle(tbVector3(-1.0f, 1.0f, 0.0f)), -3.1415927f, 1e-5f);
    EXPECT_NEAR(SunfelRuzezeLavaProjectile::ArtAngle(tbVector3(-1.0f, -1.0f, 0.0f)), -1.5707963f, 1e-5f);

    const struct {
        bool reflectable;
        f32 vx;
        uint32 attackMask;
    } rows[] = {{true, 5.0f, 2u}, {false, 6.5f, 0u}};
    for (const auto& r : rows) {
        auto* rock = m_kit.Shoot<SunfelRuzezeLavaProjectile>(tbVector3(0.0f, 4.0f, 0.0f), tbVector3(-5.0f, 30.0f, 0.0f),
                                                             r.reflectable);
        m_kit.Frames(1);
        rock->OnKilled(EnemyTestKit::Blow(5, tbVector3(), 1.0f));
        EXPECT_FALSE(rock->IsStruckBack()) << "too young to turn";
        m_kit.RunFor(0.15f);
        EXPECT_EQ(rock->GetHitFlags(EnemyTestKit::Blow(28, tbVector3())), 0u);
        const f32 vy = rock->GetVelocity().y;
        rock->OnKilled(EnemyTestKit::Blow(5, tbVector3(), 1.0f));
        m_kit.Frames(1);
        ASSERT_TRUE(rock->IsStruckBack()) << r.reflectable;
        EXPECT_EQ(rock->GetState(), SunfelRuzezeLavaProjectile::kState_StruckBack);
        EXPECT_NEAR(rock->GetVelocity().x, r.vx, 1e-4f) << r.reflectable;
        EXPECT_GT(rock->GetVelocity().y, -vy - 2.0f);
        EXPECT_EQ(rock->GetCombat().GetAttackMask(), r.attackMask) << r.reflectable;
        EXPECT_TRUE(rock->GetCombat().GetAttackData().HasFlags(0x80000));
        ASSERT_NE(rock->GetAnim(), nullptr);
        if (r.reflectable) {
            EXPECT_GT(rock->GetAnim()->GetEffectTime(), 0.15f) << "its glow runs on its own clock";
        } else {
            EXPECT_EQ(rock->GetAnim()->GetEffectTime(), 0.0f);
        }
    }
}

TEST(SunfelRuzezeSpawnerTest, TheCountdownHoldsWhileInactiveOrFullAndSpawnsThroughTheFactory) {
    EnemyTestKit kit;
    auto* spawner = new EndlessSpawner(&kit.Env(), nullptr);
    spawner->SetCullMode(0);
    spawner->SetPosition(tbVector3(0.0f, 8.0f, 0.0f));
    spawner->Configure(LavaDrop::kTypeKey, 2.0f, 1);
    kit.AddToScreen(spawner);
    kit.RunFor(3.0f);
    EXPECT_FLOAT_EQ(spawner->GetCountdown(), 2.0f) << "held while inactive";
    EXPECT_TRUE(tbRootChildren::OfClass<LavaDrop>(kit.Env()).empty());
    spawner->SetActive(true);
    kit.RunFor(1.9f);
    EXPECT_TRUE(tbRootChildren::OfClass<LavaDrop>(kit.Env()).empty());
    kit.RunFor(0.2f);
    EXPECT_EQ(tbRootChildren::OfClass<LavaDrop>(kit.Env()).size(), 1u);
    EXPECT_EQ(spawner->CountLinkedSpawns(), 1);
    kit.Frames(10);
    EXPECT_FLOAT_EQ(spawner->GetCountdown(), 2.0f) << "held while its one drip lives";
}

}  // namespace

}  // namespace SunfelRuzezeBossTests
