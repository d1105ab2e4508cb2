// The fish king: his attack patterns by cycle, healing dances and half health; the volley
// plans and their slots; the dance beat clock; the rams and the healing that a dying king
// refuses; the launcher's refused slots; the spit's launch lift; and the traces of his intro on
// a repeat visit, a dash attack, a cut-short dance and the challenge's defeat.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BossSpawn.h"
#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "SampleBundleCache.h"
#include "StatePath.h"
#include "TestHero.h"
#include "bosses/VevavuzuZovaBoss.h"
#include "bosses/VevavuzuZovaBossSpit.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "enemies/VevavuzuFishEnemy.h"
#include "framework/FairyObjectLists.h"
#include "math/tbRandom.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbSampleFliers.h"
#include "tbSampleVevavuzuZova.h"
#include "versus/VevavuzuZovaBattle.h"

namespace VevavuzuZovaBossTests {

namespace {

using VZ = VevavuzuZovaBoss;

std::vector<std::pair<int32, int32>> PatternOf(int32 cycle, int32 healDances) {
    int32 kinds[VZ::kPatternSize], params[VZ::kPatternSize];
    VZ::FillPattern(cycle, healDances, kinds, params);
    std::vector<std::pair<int32, int32>> out;
    for (int32 i = 0; i < VZ::kPatternSize && kinds[i] != VZ::kPatternEnd; ++i) out.push_back({kinds[i], params[i]});
    return out;
}

TEST(VevavuzuZovaTables, PatternsByCycleWithTheHealingOpenerOnlyBeforeThreeHealingDances) {
    using P = std::vector<std::pair<int32, int32>>;
    const struct {
        int32 cycle, healDances;
        P entries;
    } rows[] = {
        {0, 0, P{{2, 3}, {1, 5}, {0, -1}, {4, -1}, {3, -1}, {6, -1}}},
        {3, 5, P{{2, 3}, {1, 5}, {0, -1}, {4, -1}, {3, -1}, {6, -1}}},
        {1, 0, P{{2, 7}, {5, -1}, {4, -1}, {1, 5}, {6, -1}}},
        {1, 2, P{{2, 7}, {5, -1}, {4, -1}, {1, 5}, {6, -1}}},
        {1, 3, P{{5, -1}, {4, -1}, {1, 5}, {6, -1}}},
        {2, 0, P{{2, 7}, {2, 2}, {4, -1}, {1, 5}, {0, -1}, {5, -1}, {3, -1}, {6, -1}}},
        {5, 3, P{{2, 2}, {4, -1}, {1, 5}, {0, -1}, {5, -1}, {3, -1}, {6, -1}}},
    };
    for (const auto& r : rows) EXPECT_EQ(PatternOf(r.cycle, r.healDances), r.entries) << r.cycle << " " << r.healDances;
}

TEST(VevavuzuZovaTables, SideStepVolleysAlternateTheLowSlotsWithTheHighOnes) {
    std::vector<int32> left, right;
    VZ::VolleyLaunch plan[VZ::kMaxVolley];
    for (int32 count = 0; count < 8; ++count) {
        ASSERT_EQ(VZ::PlanVolley(1, count, {true, 0.0f, 20.0f, 0.4f}, plan), 2);
        left.push_back(plan[0].slot);
        right.push_back(plan[1].slot);
        EXPECT_FLOAT_EQ(plan[0].x, -16.0f);
        EXPECT_FLOAT_EQ(plan[0].velocity.x, 25.0f) << "the side-step volley does not mirror with the facing";
    }
    EXPECT_EQ(left, (std::vector<int32>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(right, (std::vector<int32>{16, 15, 14, 13, 12, 11, 10, 9}));
}

TEST(VevavuzuZovaTables, VolleyPlansByAttack) {
    VZ::VolleyLaunch plan[VZ::kMaxVolley];
    // The dash: three pairs of temporary fish from the facing edge, each later by half a beat.
    ASSERT_EQ(VZ::PlanVolley(5, 0, {true, 0.0f, 20.0f, 0.4f}, plan), 6);
    EXPECT_EQ(plan[0].slot, -1);
    EXPECT_NEAR(plan[0].x, 20.0f - 1.3f * 1.6f, 1e-4f);
    EXPECT_FLOAT_EQ(plan[0].velocity.x, -1.0f);
    EXPECT_FLOAT_EQ(plan[5].delay, 0.6f);
    EXPECT_FLOAT_EQ(plan[5].hangTime, 0.4f);
    // The plain dance: slots 0..3 and 4..7, swapped on odd volleys.
    ASSERT_EQ(VZ::PlanVolley(3, 1, {false, 0.0f, 0.0f, 0.4f}, plan), 8);
    EXPECT_EQ(plan[0].slot, 4);
    EXPECT_EQ(plan[1].slot, 0);
    EXPECT_FLOAT_EQ(plan[0].x, 12.8f);
    // The healing dance: one fish that heals.
    ASSERT_EQ(VZ::PlanVolley(7, 0, {false, 1.0f, 0.0f, 0.4f}, plan), 1);
    EXPECT_TRUE(plan[0].heals);
    EXPECT_FLOAT_EQ(plan[0].x, 17.8f);
    // The fountain: two pairs first, one later, nothing after ten.
    EXPECT_EQ(VZ::PlanVolley(4, 0, {false, 0.0f, 0.0f, 0.4f}, plan), 4);
    EXPECT_FLOAT_EQ(plan[0].velocity.y, 50.0f);
    EXPECT_EQ(VZ::PlanVolley(4, 3, {false, 0.0f, 0.0f, 0.4f}, plan), 2);
    EXPECT_EQ(VZ::PlanVolley(4, 10, {false, 0.0f, 0.0f, 0.4f}, plan), 0);
    EXPECT_EQ(VZ::PlanVolley(6, 0, {false, 0.0f, 0.0f, 0.4f}, plan), 0) << "the sneak attack launches no fish";
}

TEST(VevavuzuZovaTables, BeatClockCountsBeatsHalfBeatsAndQuarterBeats) {
    int32 beats = 0, halves = 0, quarters = 0;
    f32 clock = 0.0f;
    // 250 frames: 4.17 s.
    for (int32 frame = 0; frame < 250; ++frame) {
        const f32 before = clock;
        clock += 1.0f / 60.0f;
        beats += VZ::CrossesBeat(before, clock, 0.4f);
        halves += VZ::CrossesBeat(before, clock, 0.2f);
        quarters += VZ::CrossesBeat(before, clock, 0.1f);
    }
    EXPECT_EQ(beats, 10);
    EXPECT_EQ(halves, 20);
    EXPECT_EQ(quarters, 41);
    EXPECT_FALSE(VZ::CrossesBeat(0.5f, 0.5f, 0.4f)) << "a clock that did not move starts no beat";
}

TEST(VevavuzuZovaTables, SpitLiftByGapAndTheCapOnItsUpSpeed) {
    const struct {
        f32 gap, bonus, lift;
    } rows[] = {
        {4.99f, 2.0f, 0.0f}, {-3.0f, 2.0f, 0.0f}, {5.0f, 2.0f, 31.0f}, {20.0f, 0.0f, 44.0f}, {10.0f, -40.0f, 0.0f}};
    for (const auto& r : rows) EXPECT_FLOAT_EQ(VevavuzuZovaBossSpit::MinUpSpeed(r.gap, r.bonus), r.lift) << r.gap;
}

// --- The live king -------------------------------------------------------------------------------

/// The king's blob spat from the origin at `target`, two units over its straight arc.
VevavuzuZovaBossSpit::Def SpitAt(const tbVector3& target, bool versus) {
    VevavuzuZovaBossSpit::Def def;
    def.target = target;
    def.heightBonus = 2.0f;
    def.versus = versus;
    return def;
}

/// A lil vevavuzu's launch straight up at `vy`.
VevavuzuZovaBoss::VolleyLaunch Launch(int32 slot, f32 x, f32 vy, f32 hangTime, f32 delay, bool heals) {
    return {slot, x, tbVector3(0.0f, vy, 0.0f), hangTime, delay, heals};
}

class VevavuzuZovaBossTest : public ::testing::Test {
protected:
    explicit VevavuzuZovaBossTest(int32 mode = 0) : m_kit(true, mode) {
        std::string error;
        if (!SampleBundleCache::Write(&tbSampleVevavuzuZova::WriteBundles, ".", &error)) ADD_FAILURE() << error;
        tbRandom::Seed(11);
    }

    VZ* Make(f32 bossValue = 0.0f) {
        return BossSpawn::AtPoint<VZ>(m_kit, m_points, m_watches, tbVector3(6.0f, 1.6f, 0.0f), bossValue);
    }
    bool Alive() const { return m_watches.back()->Get() != nullptr; }
    bool RunUntil(VZ* boss, int32 state, f32 seconds) {
        return FrameRun::StepThenLook(
            FrameRun::FramesIn(seconds),
            [&] {
                m_kit.Frames(1);
                StatePath::Note(m_path, Alive() ? boss->GetState() : -1);
            },
            [&] { return Alive() && boss->GetState() == state; });
    }
    bool Visited(int32 state) const {
        for (int32 s : m_path) {
            if (s == state) return true;
        }
        return false;
    }

    tbGLTestContext m_gl;
    BossSpawn::Points m_points;
    EnemyTestKit m_kit;
    BossSpawn::Watches m_watches;
    std::vector<int32> m_path;
};

TEST_F(VevavuzuZovaBossTest, MadeUntouchableWithItsHealthAndTheFairysEye) {
    VZ* boss = Make();
    EXPECT_EQ(VZ::s_instance, boss);
    EXPECT_EQ(FairyObjectLists::Get(0), boss);
    EXPECT_FLOAT_EQ(boss->GetCombat().GetHealth(), VZ::kHealth);
    EXPECT_EQ(boss->GetCombat().GetAttackMask(), 0u);
    EXPECT_EQ(boss->GetCombat().GetDefenseMask(), 0u);
    EXPECT_EQ(boss->GetPatternCursor(), VZ::kPatternSize);
    EXPECT_FALSE(boss->HasQuickIntro());
    EXPECT_TRUE(Make(1.0f)->HasQuickIntro()) << "a repeat visit";
}

TEST_F(VevavuzuZovaBossTest, HalfHealthTurnsTheNextDanceIntoTheSideStepAndKeepsTheHealingDanceAfterIt) {
    VZ* boss = Make();
    boss->BuildAttackPattern();  // cycle 0
    EXPECT_EQ(boss->StartNextAttack(), VZ::kState_DanceWait);
    EXPECT_EQ(boss->GetAttackParam(), 3) << "full health: the entry's own dance";
    boss->StartNextAttack();  // the dash
    EXPECT_EQ(boss->StartNextAttack(), 0) << "kind 0 leaves the king where he is";
    EXPECT_EQ(boss->GetPatternCursor(), 3);

    boss->BuildAttackPattern();  // cycle 1, opened by the healing dance
    boss->GetCombat().SetHealth(VZ::kHealth * 0.5f);
    EXPECT_EQ(boss->StartNextAttack(), VZ::kState_DanceWait);
    EXPECT_EQ(boss->GetAttackParam(), 1);
    EXPECT_TRUE(boss->IsExtraDanceInserted());
    EXPECT_EQ(boss->GetPatternKind(1), VZ::kAttack_Dance);
    EXPECT_EQ(boss->GetPatternParam(1), 7);
    EXPECT_EQ(boss->GetPatternKind(2), VZ::kAttack_Fountain);
    EXPECT_EQ(boss->StartNextAttack(), VZ::kState_DanceWait);
    EXPECT_EQ(boss->GetAttackParam(), 7) << "only the first dance at half health changes";

    // An exhausted pattern is rebuilt on the next start.
    for (int32 i = 0; i < 4; ++i) boss->StartNextAttack();
    const int32 cycle = boss->GetPatternCycle();
    boss->StartNextAttack();
    EXPECT_EQ(boss->GetPatternCycle(), cycle + 1);
}

TEST_F(VevavuzuZovaBossTest, RamsHurtByExactlyOneAndADyingKingHealsNothing) {
    VZ* boss = Make();
    tbActor ram(m_kit.ScreenEnv(), nullptr);
    ram.SetTypeKey(VZ::kRowboatTypeKey);
    AttackData hit = EnemyTestKit::Blow(1, boss->GetPosition(), 1.0f, 4.0f);
    hit.SetAttacker(&ram);
    boss->PrepareHit(hit);
    EXPECT_FLOAT_EQ(hit.GetDamage(), VZ::kRamDamage);
    AttackData sword = EnemyTestKit::Blow(1, boss->GetPosition(), 1.0f, 4.0f);
    boss->PrepareHit(sword);
    EXPECT_FLOAT_EQ(sword.GetDamage(), 4.0f);

    boss->GetCombat().SetHealth(10.0f);
    boss->Heal();
    EXPECT_FLOAT_EQ(boss->GetCombat().GetHealth(), 13.0f);
    boss->GetCombat().SetHealth(VZ::kHealth - 1.0f);
    boss->Heal();
    EXPECT_FLOAT_EQ(boss->GetCombat().GetHealth(), VZ::kHealth) << "healing stops at the maximum";
}

TEST_F(VevavuzuZovaBossTest, TheLauncherRefusesSlotsOutsideItsFishAndUsedSlotsWithoutAFish) {
    VZ* boss = Make();
    EXPECT_EQ(boss->LaunchLilVevavuzu(Launch(128, 0.0f, 40.0f, 0.0f, 0.0f, false), 1), nullptr);
    EXPECT_EQ(boss->LaunchLilVevavuzu(Launch(-2, 0.0f, 40.0f, 0.0f, 0.0f, false), 1), nullptr);
    VevavuzuFishEnemy* fish = boss->LaunchLilVevavuzu(Launch(3, 2.0f, 40.0f, 0.0f, 0.25f, false), 1);
    ASSERT_NE(fish, nullptr);
    EXPECT_TRUE(boss->IsSlotUsed(3));
    EXPECT_FLOAT_EQ(fish->m_queuedDelay, 0.25f);
    EXPECT_EQ(boss->LaunchLilVevavuzu(Launch(3, 4.0f, 40.0f, 0.0f, 0.0f, false), 1), fish) << "the slot's fish again";
    // Its fish gone, the used slot refuses a new one.
    fish->SetFlag(tbActor::kFlag_DestroyPending);
    m_kit.Frames(2);
    EXPECT_EQ(boss->GetSlotFish(3), nullptr);
    EXPECT_EQ(boss->LaunchLilVevavuzu(Launch(3, 4.0f, 40.0f, 0.0f, 0.0f, false), 1), nullptr);
    VevavuzuFishEnemy* healer = boss->LaunchLilVevavuzu(Launch(-1, 0.0f, 40.0f, 0.4f, 0.0f, true), 1);
    ASSERT_NE(healer, nullptr);
    EXPECT_TRUE(healer->m_oneShot);
    EXPECT_TRUE(healer->m_spitAtApex);
}

TEST_F(VevavuzuZovaBossTest, ARepeatVisitRisesQuicklyAndTheFightStarts) {
    VZ* boss = Make(1.0f);
    m_kit.AddHero(tbVector3(-4.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RunUntil(boss, VZ::kState_Idle, 12.0f)) << StatePath::Text(m_path);
    EXPECT_TRUE(StatePath::InOrder(m_path, {VZ::kState_ArenaLock, VZ::kState_Settle, VZ::kState_Idle}))
        << StatePath::Text(m_path);
    EXPECT_FALSE(Visited(VZ::kState_Rise));
    EXPECT_FALSE(Visited(VZ::kState_FirstDance));
    EXPECT_EQ(boss->GetCombat().GetDefenseMask(), 2u);
    EXPECT_EQ(boss->GetCombat().GetAttackMask(), 1u);
    EXPECT_FLOAT_EQ(m_points.back()->GetKeptValue(0), 1.0f);
}

TEST_F(VevavuzuZovaBossTest, ADashOfParameterFiveRunsThreeDashesWithOneVolley) {
    VZ* boss = Make(1.0f);
    m_kit.AddHero(tbVector3(-4.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RunUntil(boss, VZ::kState_Idle, 12.0f)) << StatePath::Text(m_path);
    m_path.clear();
    // The pattern's dash, with the kind-0 entry after it: the king then returns home.
    boss->BuildAttackPattern();
    boss->StartNextAttack();
    ASSERT_EQ(boss->StartNextAttack(), VZ::kState_DashIntro);
    EXPECT_EQ(boss->GetAttackParam(), 5);
    ASSERT_TRUE(RunUntil(boss, VZ::kState_DashReturn, 20.0f)) << StatePath::Text(m_path);
    int32 dashes = 0;
    for (int32 s : m_path) dashes += s == VZ::kState_Dash;
    EXPECT_EQ(dashes, 3) << StatePath::Text(m_path);
    EXPECT_TRUE(StatePath::InOrder(m_path, {VZ::kState_Dash, VZ::kState_DashEnd, VZ::kState_DashWindUp, VZ::kState_Dash,
                                            VZ::kState_DashEnd, VZ::kState_DashWindUp, VZ::kState_Dash}));
    EXPECT_EQ(boss->GetDashesLeft(), 0);
    EXPECT_EQ(boss->GetVolleyCount(), 1) << "one volley for the three dashes";
}

TEST_F(VevavuzuZovaBossTest, ADanceCutShortByHitsSubmerges) {
    VZ* boss = Make(1.0f);
    m_kit.AddHero(tbVector3(-4.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RunUntil(boss, VZ::kState_Idle, 12.0f)) << StatePath::Text(m_path);
    boss->SetAttackParam(3);
    boss->GetStateComponent().SetState(VZ::kState_Dance, true);
    m_kit.Frames(30);
    for (int32 i = 0; i < 3; ++i) boss->OnDamaged(EnemyTestKit::Blow(1, boss->GetPosition(), 1.0f, 0.0f));
    EXPECT_EQ(boss->GetHitsTaken(), 3);
    m_path.clear();
    ASSERT_TRUE(RunUntil(boss, VZ::kState_Sink, 2.0f)) << StatePath::Text(m_path);
    EXPECT_FALSE(Visited(VZ::kState_DanceEnd));
}

TEST_F(VevavuzuZovaBossTest, TheSpitArcsUnderItsCapCannotBeHitAndAVersusBlobFallsAtTheFullPull) {
    using S = VevavuzuZovaBossSpit;
    // A far, high target: the up speed is held at the cap and the blob undershoots.
    S* far = m_kit.Shoot<S>(SpitAt(tbVector3(60.0f, 40.0f, 0.0f), false));
    EXPECT_LE(far->GetVelocity().y, S::kMaxUpSpeed);
    EXPECT_FLOAT_EQ(far->GetAcceleration().y, S::kGravity);
    EXPECT_EQ(far->GetHitFlags(EnemyTestKit::Blow(1, far->GetPosition())), 0u);
    EXPECT_FLOAT_EQ(far->GetCombat()->GetAttackData().GetDamage(), 1.0f);

    S* versus = m_kit.Shoot<S>(SpitAt(tbVector3(8.0f, 0.0f, 0.0f), true));
    EXPECT_FLOAT_EQ(versus->GetAcceleration().y, S::kVersusLaunchGravity);
    EXPECT_FLOAT_EQ(versus->GetCombat()->GetAttackData().GetDamage(), 0.0f);
    m_kit.Frames(1);
    EXPECT_FLOAT_EQ(versus->GetAcceleration().y, S::kGravity) << "the weaker pull is the launch's only";

    // It passes through the level and bursts when it lands its attack.
    tbActorWatch watch(versus);
    versus->OnAttackLanded(nullptr, 0);
    m_kit.Frames(2);
    EXPECT_EQ(watch.Get(), nullptr);
}

TEST_F(VevavuzuZovaBossTest, AVersusBlobLandingOnAFighterTellsTheStagesKingAndTheFighter) {
    using S = VevavuzuZovaBossSpit;
    TestHero* hero = m_kit.AddHero(tbVector3(-4.0f, 0.0f, 0.0f));
    hero->SetTypeKey(1);  // as the factory makes heroes and fighters
    auto* stageKing = new VevavuzuZovaBattle(&m_kit.Env(), nullptr, tbVector3());
    m_kit.Env().AddActor(stageKing);
    ASSERT_EQ(VevavuzuZovaBattle::s_instance, stageKing);
    const auto results = [&] {
        int32 n = 0;
        for (const TestHero::Call& call : hero->trace) n += call.what == "PlayResults 235" ? 1 : 0;
        return n;
    };
    // The fish king's own blob tells no one.
    m_kit.Shoot<S>(SpitAt(tbVector3(8.0f, 0.0f, 0.0f), false))->OnAttackLanded(&hero->GetCombat(), 1);
    EXPECT_FALSE(stageKing->HasLanded());
    EXPECT_EQ(results(), 0);
    m_kit.Shoot<S>(SpitAt(tbVector3(8.0f, 0.0f, 0.0f), true))->OnAttackLanded(&hero->GetCombat(), 1);
    EXPECT_TRUE(stageKing->HasLanded());
    EXPECT_EQ(results(), 1);
    // Without the stage's king the fighter is still told.
    stageKing->Destroy();
    m_kit.Frames(1);
    ASSERT_EQ(VevavuzuZovaBattle::s_instance, nullptr);
    m_kit.Shoot<S>(SpitAt(tbVector3(8.0f, 0.0f, 0.0f), true))->OnAttackLanded(&hero->GetCombat(), 1);
    EXPECT_EQ(results(), 2);
}

TEST_F(VevavuzuZovaBossTest, ASubmergeThatDrawsTheSneakAttackSwimsHiddenWithoutResurfacing) {
    VZ* boss = Make(1.0f);
    m_kit.AddHero(tbVector3(-4.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RunUntil(boss, VZ::kState_Idle, 12.0f)) << StatePath::Text(m_path);
    // Cycle 0 ends with the submerge and the sneak attack.
    boss->BuildAttackPattern();
    for (int32 i = 0; i < 4; ++i) boss->StartNextAttack();
    EXPECT_EQ(boss->StartNextAttack(), VZ::kState_Submerge);
    m_path.clear();
    ASSERT_TRUE(RunUntil(boss, VZ::kState_Leap, 12.0f)) << StatePath::Text(m_path);
    EXPECT_TRUE(StatePath::InOrder(
        m_path, {VZ::kState_Sink, VZ::kState_UnderWater, VZ::kState_HiddenSwim, VZ::kState_Dive, VZ::kState_Leap}))
        << StatePath::Text(m_path);
    EXPECT_FALSE(Visited(VZ::kState_Resurface));
    EXPECT_EQ(boss->GetCombat().GetDefenseMask(), 0u) << "untouchable as the leap starts";
}

TEST_F(VevavuzuZovaBossTest, TheSpitIsSkippedWhenTheKingFacesAwayFromHisTarget) {
    VZ* boss = Make(1.0f);
    m_kit.AddHero(tbVector3(-4.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RunUntil(boss, VZ::kState_Idle, 12.0f)) << StatePath::Text(m_path);
    boss->BuildAttackPattern();
    boss->FaceRight();  // the hero is on his left
    boss->GetStateComponent().SetState(VZ::kState_SpitAim, true);
    m_kit.Frames(1);
    EXPECT_EQ(boss->GetState(), VZ::kState_DanceWait) << "the next attack at once";
}

TEST_F(VevavuzuZovaBossTest, AHeroDrownedInTheFightIsPutBackOnABoatAfterTheDefeat) {
    VZ* boss = Make(1.0f);
    TestHero* hero = m_kit.AddHero(tbVector3(-4.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RunUntil(boss, VZ::kState_Idle, 12.0f)) << StatePath::Text(m_path);
    // The hero sank below the pond's bottom line and stands on its bed.
    const f32 bottom = boss->GetRoom().GetMin().y;
    m_kit.AddSolid(-10.0f, 2.0f, bottom - 4.0f, bottom - 2.0f);
    hero->SetPosition(tbVector3(-4.0f, bottom - 2.0f, 0.0f));
    boss->GetCombat().SetHealth(0.0f);
    boss->GetStateComponent().SetState(VZ::kState_Death, true);
    ASSERT_TRUE(RunUntil(boss, VZ::kState_Rescue, 30.0f)) << StatePath::Text(m_path);
    m_kit.Frames(2);
    EXPECT_EQ(hero->GetPlayerState(), 148);
    EXPECT_TRUE(StatePath::InOrder(m_path, {VZ::kState_Death, VZ::kState_Defeated, VZ::kState_Rescue}));
}

TEST_F(VevavuzuZovaBossTest, TheCarryOffHoldsTheCaughtHeroInFrontOfTheKing) {
    std::string error;
    ASSERT_TRUE(SampleBundleCache::Write(&tbSampleFliers::WriteBundles, ".", &error)) << error;
    VZ* boss = Make(1.0f);
    TestHero* hero = m_kit.AddHero(tbVector3(-4.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RunUntil(boss, VZ::kState_Idle, 12.0f)) << StatePath::Text(m_path);
    boss->GetStateComponent().SetState(VZ::kState_CarryOff, true);
    // His body stops colliding, he falls through the floor and is caught below the king.
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(3.0f), [&] { m_kit.Frames(1); }, [&] { return boss->IsPlayerCaught(); }));
    m_kit.Frames(1);
    EXPECT_FLOAT_EQ(hero->GetSpriteOffset().z, 1.0f);
    EXPECT_TRUE(hero->IsFacingRight());
}

class VevavuzuZovaChallengeTest : public VevavuzuZovaBossTest {
protected:
    VevavuzuZovaChallengeTest() : VevavuzuZovaBossTest(3) {}
};

TEST_F(VevavuzuZovaChallengeTest, TheChallengeSkipsTheRiseAndTheOutro) {
    VZ* boss = Make(0.0f);
    EXPECT_TRUE(boss->HasQuickIntro());
    m_kit.AddHero(tbVector3(-4.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RunUntil(boss, VZ::kState_Idle, 12.0f)) << StatePath::Text(m_path);
    EXPECT_FALSE(Visited(VZ::kState_Rise));
    boss->GetCombat().SetHealth(0.0f);
    boss->GetStateComponent().SetState(VZ::kState_Death, true);
    ASSERT_TRUE(RunUntil(boss, VZ::kState_LevelEnd, 30.0f)) << StatePath::Text(m_path);
    EXPECT_TRUE(boss->IsDying());
    EXPECT_TRUE(StatePath::InOrder(m_path, {VZ::kState_Death, VZ::kState_Defeated, VZ::kState_LevelEnd}));
    EXPECT_FALSE(Visited(VZ::kState_OutroTalk));
    EXPECT_EQ(boss->GetHitFlags(EnemyTestKit::Blow(1, boss->GetPosition())), 0u);
    boss->GetCombat().SetHealth(5.0f);
    boss->Heal();
    EXPECT_FLOAT_EQ(boss->GetCombat().GetHealth(), 5.0f) << "a dying king heals nothing";
}

TEST_F(VevavuzuZovaChallengeTest, WithoutHisCelebrationTheDefeatEndsTheLevelAfterItsWait) {
    VZ* boss = Make(0.0f);
    TestHero* hero = m_kit.AddHero(tbVector3(-4.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RunUntil(boss, VZ::kState_Idle, 12.0f)) << StatePath::Text(m_path);
    boss->SetCelebratesDefeat(false);
    boss->GetCombat().SetHealth(0.0f);
    boss->GetStateComponent().SetState(VZ::kState_Death, true);
    bool celebrated = false;
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(30.0f),
        [&] {
            m_kit.Frames(1);
            StatePath::Note(m_path, boss->GetState());
            // The level's completion has the heroes celebrate it: only the defeat's wait counts.
            if (boss->GetState() != VZ::kState_LevelEnd) celebrated = celebrated || hero->IsDeadOrCelebrating();
        },
        [&] { return boss->GetState() == VZ::kState_LevelEnd; }))
        << StatePath::Text(m_path);
    EXPECT_FALSE(celebrated) << "no one is asked to celebrate";
    EXPECT_TRUE(StatePath::InOrder(m_path, {VZ::kState_Defeated, VZ::kState_LevelEnd}));
}

}  // namespace
}  // namespace VevavuzuZovaBossTests
