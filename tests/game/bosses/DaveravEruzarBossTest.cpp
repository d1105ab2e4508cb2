// The reaper boss and his scythe: the throw table and the fight's rules, the scythe's arcs and
// pauses, and the boss on a screen through real frames: his intro into the flight, volleys,
// rage, summon and detonation, and his defeats in both kinds of campaign.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BossSpawn.h"
#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "StatePath.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "bosses/DaveravEruzarBoss.h"
#include "bosses/DevedidScythe.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "enemies/SkeletonEnemy.h"
#include "framework/FairyObjectLists.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "npc/NPCComponent.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSampleDaveravBoss.h"

namespace DaveravEruzarBossTests {

namespace {

using Ddk = DaveravEruzarBoss;
constexpr f32 kDdkTestPi = 3.14159265f;

// --- Rules -------------------------------------------------------------------------------------

TEST(DaveravEruzarRules, TheThrowTable) {
    const struct {
        int32 pattern;
        f32 x, y, start, end, rate, pause, run;
        bool teleports, facing;
        f32 tx, ty;
        int32 next;
    } rows[] = {
        {0, 41.0f, 8.25f, 90.0f, 360.0f, 1.25f, 0.0f, 0.0f, true, false, 0.0f, -12.8f, 1},
        {1, 41.0f, -8.25f, 90.0f, 270.0f, 1.25f, 0.0f, 0.0f, true, false, 0.0f, 13.0f, -1},
        {2, 32.0f, 24.0f, 90.0f, 0.0f, -3.5f, 0.75f, 5.0f, true, true, 32.0f, 12.0f, -1},
        {3, 32.0f, -24.0f, 90.0f, 0.0f, -3.5f, 0.75f, 5.0f, true, true, 32.0f, -12.8f, 2},
        {4, 19.0f, 18.75f, 170.0f, 0.0f, -1.25f, 0.0f, 0.0f, true, true, 30.4f, 0.0f, 5},
        {5, 32.0f, 25.0f, 90.0f, 360.0f, 4.0f, 0.75f, 0.75f, false, false, 0.0f, 0.0f, 4},
    };
    for (const auto& r : rows) {
        const Ddk::ThrowRow& row = Ddk::GetThrowRow(r.pattern);
        EXPECT_EQ(row.x, r.x) << r.pattern;
        EXPECT_EQ(row.y, r.y) << r.pattern;
        EXPECT_EQ(row.startDegrees, r.start) << r.pattern;
        EXPECT_EQ(row.endDegrees, r.end) << r.pattern;
        EXPECT_EQ(row.turnRate, r.rate) << r.pattern;
        EXPECT_EQ(row.pause, r.pause) << r.pattern;
        EXPECT_EQ(row.pauseRun, r.run) << r.pattern;
        EXPECT_EQ(row.teleports, r.teleports) << r.pattern;
        EXPECT_EQ(row.facingTeleport, r.facing) << r.pattern;
        EXPECT_EQ(row.teleport.x, r.tx) << r.pattern;
        EXPECT_EQ(row.teleport.y, r.ty) << r.pattern;
        EXPECT_EQ(row.next, r.next) << r.pattern;
    }
    // The drawn second throws: 3 on a roll below 4 in ten, else 0.
    for (int32 p : {1, 2}) {
        EXPECT_EQ(Ddk::NextPattern(p, 3), 3) << p;
        EXPECT_EQ(Ddk::NextPattern(p, 4), 0) << p;
    }
}

TEST(DaveravEruzarRules, VolleyOpeningsHealthAndHitFlags) {
    // The first volley opens with 3 whatever the roll, and only once; every third volley with 5.
    bool first = true;
    EXPECT_EQ(Ddk::PickVolleyPattern(1, &first, 0), 3);
    EXPECT_FALSE(first);
    EXPECT_EQ(Ddk::NextPattern(3, 0), 2);
    EXPECT_EQ(Ddk::PickVolleyPattern(2, &first, 4), 0);
    EXPECT_EQ(Ddk::PickVolleyPattern(2, &first, 5), 3);
    first = true;
    EXPECT_EQ(Ddk::PickVolleyPattern(3, &first, 0), 5);
    EXPECT_TRUE(first) << "a fifth-pattern volley leaves the first-throw mark for later";
    EXPECT_EQ(Ddk::NextPattern(5, 0), 4);
    EXPECT_EQ(Ddk::NextPattern(4, 0), 5);

    const struct {
        bool coop, weak;
        f32 health;
    } healths[] = {{false, false, 20.0f}, {true, false, 32.0f}, {false, true, 14.0f}, {true, true, 28.0f}};
    for (const auto& h : healths) EXPECT_EQ(Ddk::HealthFor(h.coop, h.weak), h.health) << h.coop << h.weak;

    const struct { uint32 in, out; } flags[] = {{0u, 0u}, {8u, 4u}, {9u, 5u}, {12u, 4u}, {1u, 1u}, {0x18u, 0x14u}};
    for (const auto& f : flags) EXPECT_EQ(Ddk::RewriteHitFlags(f.in), f.out) << f.in;
}

// --- On a screen -------------------------------------------------------------------------------

class DaveravEruzarBossTest : public ::testing::Test {
protected:
    explicit DaveravEruzarBossTest(int32 mode = 0) : m_kit(true, mode) {}
    void SetUp() override {
        g_saveSlot.Reset(false);
        std::string error;
        ASSERT_TRUE(tbSampleDaveravBoss::WriteBundles(".", &error)) << error;
        tbRandom::Seed(124);
    }
    void TearDown() override { g_saveSlot.Reset(false); }

    Ddk* Make(uint32 campaign, f32 bossValue = 0.0f) {
        g_saveSlot.uPlayerType = campaign;
        m_hero = m_kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
        m_boss = BossSpawn::AtPoint<Ddk>(m_kit, m_points, m_watches, tbVector3(6.0f, 4.0f, 0.0f), bossValue);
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
    /// Past the intro: the fight as it stands once the boss takes to the air.
    void ToTheFlight() { ASSERT_TRUE(RunUntil(Ddk::kState_Fly, 20.0f)) << PathText(); }

    tbGLTestContext m_gl{400, 240};
    BossSpawn::Points m_points;
    EnemyTestKit m_kit;
    BossSpawn::Watches m_watches;
    TestHero* m_hero = nullptr;
    Ddk* m_boss = nullptr;
    std::vector<int32> m_path;
};

class DaveravEruzarChallengeTest : public DaveravEruzarBossTest {
protected:
    DaveravEruzarChallengeTest() : DaveravEruzarBossTest(3) {}
};

TEST_F(DaveravEruzarBossTest, ConstructionAndTheSingleInstance) {
    const struct {
        uint32 campaign;
        bool alt;
    } rows[] = {{0, false}, {1, false}, {2, true}};
    for (const auto& r : rows) {
        Ddk* boss = Make(r.campaign);
        EXPECT_EQ(Ddk::GetInstance(), boss) << r.campaign;
        EXPECT_EQ(FairyObjectLists::s_reaperBoss.Get(), boss) << "the fairies see him";
        EXPECT_EQ(boss->IsAltCampaign(), r.alt) << r.campaign;
        EXPECT_EQ(boss->GetStateComponent().GetPendingState(), Ddk::kState_WaitRoom);
        EXPECT_FLOAT_EQ(boss->GetCombat().GetMaxHealth(), 20.0f);
        EXPECT_FLOAT_EQ(boss->GetSummonCooldown(), Ddk::kDetonateCooldown);
        ASSERT_NE(boss->GetScythe(), nullptr);
        EXPECT_TRUE(boss->GetScythe()->IsParked());
        EXPECT_EQ(boss->GetScythe()->GetOwner(), boss);
        EXPECT_FALSE(boss->SkipsIntroDialogue());
    }
    // An older boss that goes leaves the newest one in the global.
    Ddk* newest = Ddk::GetInstance();
    tbActorWatch older(m_watches.front()->Get());
    m_watches.front()->Get()->SetFlag(tbActor::kFlag_DestroyPending);
    m_kit.Frames(1);
    EXPECT_TRUE(older.IsDeleted());
    EXPECT_EQ(Ddk::GetInstance(), newest);
    // Its scythe, left without a boss, is let go and flies off.
    tbActorWatch newestScythe(newest->GetScythe());
    newest->SetFlag(tbActor::kFlag_DestroyPending);
    m_kit.Frames(1);
    EXPECT_EQ(Ddk::GetInstance(), nullptr);
    EXPECT_EQ(FairyObjectLists::s_reaperBoss.Get(), nullptr);
    ASSERT_NE(newestScythe.Get(), nullptr);
    m_kit.Frames(1);
    ASSERT_NE(newestScythe.Get(), nullptr);
    EXPECT_EQ(static_cast<DevedidScythe*>(newestScythe.Get())->GetState(), DevedidScythe::kState_Released);
}

TEST_F(DaveravEruzarBossTest, FlungFromTheTableHeLandsAndStandsTalking) {
    Make(0);
    ToTheFlight();
    m_path.clear();
    m_boss->GetStateComponent().SetState(Ddk::kState_TableFling, true);
    ASSERT_TRUE(RunUntil(Ddk::kState_TableGuest, 6.0f)) << PathText();
    const std::vector<int32> flung = {Ddk::kState_Flung, Ddk::kState_FlungFall, Ddk::kState_TableGuest};
    std::vector<int32> got(m_path);
    got.erase(std::remove(got.begin(), got.end(), int32(Ddk::kState_TableFling)), got.end());
    EXPECT_EQ(got, flung) << PathText();
    EXPECT_NEAR(m_boss->GetVelocity().x, 0.0f, 1e-4f) << "he stands";
    const NPCComponent* talk = m_boss->FindComponent<NPCComponent>();
    ASSERT_NE(talk, nullptr);
    EXPECT_STREQ(talk->GetDialogueKey(), Ddk::kGuestKey);
}

TEST_F(DaveravEruzarBossTest, HitsAreRefusedOnceDefeatedAndTurnHimInFlight) {
    Make(0);
    const AttackData slash = EnemyTestKit::Blow(5, tbVector3(4.0f, 4.0f, 0.0f));
    EXPECT_EQ(m_boss->GetHitFlags(slash) & 8u, 0u);
    ToTheFlight();
    // Near the centre a push turns him away from it; near an edge he turns toward the centre.
    const struct {
        f32 x, dirX, knockX, after;
    } cases[] = {{0.0f, 1.0f, -1.0f, -1.0f},
                 {0.0f, 1.0f, 1.0f, 1.0f},
                 {0.0f, -1.0f, 1.0f, 1.0f},
                 {16.0f, 1.0f, 1.0f, -1.0f},
                 {-16.0f, -1.0f, -1.0f, 1.0f}};
    for (const auto& c : cases) {
        m_boss->SetPosition(tbVector3(m_boss->GetRoomCenter().x + c.x, m_boss->GetPosition().y, 0.0f));
        m_boss->SetFlightDirX(c.dirX);
        m_boss->OnDamaged(EnemyTestKit::Blow(2, m_boss->GetPosition(), c.knockX, 0.0f));
        EXPECT_EQ(m_boss->GetFlightDir().x, c.after) << c.x << " " << c.dirX << " " << c.knockX;
    }
    m_boss->GetCombat().SetHealth(0.5f);
    m_boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, m_boss->GetPosition(), 1.0f, 3.0f), 0);
    ASSERT_TRUE(RunUntil(Ddk::kState_Death, 1.0f)) << PathText();
    m_kit.Frames(1);
    EXPECT_TRUE(m_boss->IsDefeated());
    EXPECT_EQ(m_boss->GetHitFlags(slash), 0u);
    EXPECT_EQ(m_boss->GetScythe()->GetState(), DevedidScythe::kState_Released);
}

TEST_F(DaveravEruzarChallengeTest, TheIntroSkipsItsTalkAndTheFirstVolleyThrowsThreeThenTwo) {
    Make(0);
    EXPECT_TRUE(m_boss->SkipsIntroDialogue());
    ToTheFlight();
    // The room holds his spawn point at once; the fight's start hands over within its frame.
    const std::vector<int32> opening = {Ddk::kState_Intro, Ddk::kState_Music, Ddk::kState_Engage, Ddk::kState_Fly};
    EXPECT_EQ(m_path, opening) << PathText();
    EXPECT_EQ(m_points.back()->GetKeptValue(0), 1.0f) << "a retry skips the intro's talk";
    // The volley starts on the first edge turn made after two seconds of flight.
    std::vector<int32> patterns;
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(60.0f),
        [&] {
            m_kit.Frames(1);
            if (m_boss->GetState() == Ddk::kState_Throw &&
                (patterns.empty() || patterns.size() < size_t(m_boss->GetVolleyThrows())))
                patterns.push_back(m_boss->GetThrowPattern());
        },
        [&] { return m_boss->GetState() == Ddk::kState_Hover; }))
        << PathText();
    EXPECT_EQ(patterns, (std::vector<int32>{3, 2}));
    EXPECT_EQ(m_boss->GetThrowCount(), 1);
    EXPECT_EQ(m_boss->GetPassCount(), 1);
    EXPECT_TRUE(m_boss->GetScythe()->IsParked()) << "caught again after each throw";
}

TEST_F(DaveravEruzarChallengeTest, TheThirdVolleyThrowsFiveThenFour) {
    Make(0);
    ToTheFlight();
    std::vector<std::vector<int32>> volleys;
    // Dashes come between the volleys (two passes with the hero far off); summons are held back.
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(120.0f),
        [&] {
            m_kit.Frames(1);
            m_boss->SetSummonCooldown(10.0f);
            StatePath::Note(m_path, m_boss->GetState());
            if (m_boss->GetState() != Ddk::kState_Throw) return;
            if (m_boss->GetVolleyThrows() == 1 && (volleys.empty() || volleys.back().size() == 2))
                volleys.push_back({m_boss->GetThrowPattern()});
            if (m_boss->GetVolleyThrows() == 2 && !volleys.empty() && volleys.back().size() == 1)
                volleys.back().push_back(m_boss->GetThrowPattern());
        },
        [&] { return volleys.size() == 3 && volleys.back().size() == 2; }))
        << PathText();
    EXPECT_EQ(volleys[0], (std::vector<int32>{3, 2}));
    EXPECT_EQ(volleys[2], (std::vector<int32>{5, 4}));
    EXPECT_NE(std::find(m_path.begin(), m_path.end(), int32(Ddk::kState_Dash)), m_path.end()) << PathText();
}

TEST_F(DaveravEruzarChallengeTest, RageComesOnceAtLowHealth) {
    Make(0);
    ToTheFlight();
    m_boss->GetCombat().SetHealth(m_boss->GetCombat().GetMaxHealth() * 0.3f);
    m_boss->SetSummonCooldown(0.0f);
    ASSERT_TRUE(RunUntil(Ddk::kState_Rage, 20.0f)) << PathText();
    EXPECT_TRUE(m_boss->IsRageDone());
    EXPECT_EQ(m_boss->GetStateComponent().GetPreviousState(), Ddk::kState_Fly) << "before any summon check";
    ASSERT_TRUE(RunUntil(Ddk::kState_Fly, 5.0f)) << PathText();
    m_path.clear();
    m_boss->SetSummonCooldown(100.0f);
    for (int32 i = 0; i < FrameRun::FramesIn(15.0f); ++i) {
        m_kit.Frames(1);
        StatePath::Note(m_path, m_boss->GetState());
        m_boss->SetSummonCooldown(100.0f);
    }
    for (int32 s : m_path) EXPECT_NE(s, Ddk::kState_Rage) << PathText();
}

TEST_F(DaveravEruzarChallengeTest, ASummonWithoutMarkersRaisesNoneThenSkeletonsAreDetonated) {
    Make(0);
    ToTheFlight();
    tbLogCapture log;
    m_boss->SetSummonCooldown(0.0f);
    ASSERT_TRUE(RunUntil(Ddk::kState_Summon, 20.0f)) << PathText();
    EXPECT_FLOAT_EQ(m_boss->GetSummonCooldown(), Ddk::kSummonCooldown);
    ASSERT_TRUE(RunUntil(Ddk::kState_Fly, 10.0f)) << PathText();
    EXPECT_EQ(m_boss->GetSkeletonCount(), Ddk::kSummonSkeletons);
    EXPECT_EQ(m_kit.Env().FindActorByType(Ddk::kSkeletonTypeKey), nullptr) << "no skeleton at the zero point";
    EXPECT_TRUE(log.Contains("no marker \"skeleton_0\""));
    // Skeletons on the screen turn the next summon into a detonation.
    auto* skeleton = m_kit.Spawn<SkeletonEnemy>({}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1.0f, 0.0f, 0.0f), true);
    skeleton->SetTypeKey(Ddk::kSkeletonTypeKey);
    m_boss->SetSummonCooldown(0.0f);
    ASSERT_TRUE(RunUntil(Ddk::kState_Detonate, 20.0f)) << PathText();
    EXPECT_FLOAT_EQ(m_boss->GetSummonCooldown(), Ddk::kDetonateCooldown);
    ASSERT_TRUE(RunUntil(Ddk::kState_Fly, 5.0f)) << PathText();
    EXPECT_EQ(skeleton->GetState(), SkeletonEnemy::kSkeletonState_Crumble);
    EXPECT_GT(m_boss->GetLightningReleaseTimer(), 0.0f) << "the hold ends a second later";
    // The cooldown counts only while he flies.
    const f32 before = m_boss->GetSummonCooldown();
    m_kit.Frames(30);
    if (m_boss->GetState() == Ddk::kState_Fly) {
        EXPECT_LT(m_boss->GetSummonCooldown(), before);
    }
}

TEST_F(DaveravEruzarChallengeTest, TheDetonationsFlashEndsWithItAndTheLightningIsReleasedASecondLater) {
    Make(0);
    ToTheFlight();
    auto* skeleton = m_kit.Spawn<SkeletonEnemy>({}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1.0f, 0.0f, 0.0f), true);
    skeleton->SetTypeKey(Ddk::kSkeletonTypeKey);
    m_boss->SetSummonCooldown(0.0f);
    ASSERT_TRUE(RunUntil(Ddk::kState_Detonate, 20.0f)) << PathText();
    bool flashed = false;
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(5.0f),
        [&] {
            m_kit.Frames(1);
            flashed = flashed || m_boss->GetBGFlash().IsRunning();
        },
        [&] { return m_boss->GetState() != Ddk::kState_Detonate; }))
        << PathText();
    ASSERT_TRUE(flashed) << "the blast lights the background";
    EXPECT_FALSE(m_boss->GetBGFlash().IsRunning());
    // The wait for the release starts as he leaves, not as he clenched his fist.
    EXPECT_NEAR(m_boss->GetLightningReleaseTimer(), 1.0f, 2.0f / 60.0f);
}

TEST_F(DaveravEruzarChallengeTest, TheMainDefeatEndsTheLevelAndTheAltDefeatLeavesItToTheScript) {
    const struct {
        uint32 campaign;
        int32 end;
    } rows[] = {{2, Ddk::kState_AltDefeated}, {0, Ddk::kState_Defeated}};
    for (const auto& r : rows) {
        m_path.clear();
        m_kit.Env().SetDeathHandlingSuppressed(false);
        Make(r.campaign);
        ToTheFlight();
        m_boss->GetCombat().SetHealth(0.5f);
        m_boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, m_boss->GetPosition(), 1.0f, 3.0f), 0);
        ASSERT_TRUE(RunUntil(r.end, 20.0f)) << r.campaign << ": " << PathText();
        m_kit.Frames(1);
        EXPECT_TRUE(m_boss->GetScythe() == nullptr ||
                    m_boss->GetScythe()->GetState() == DevedidScythe::kState_Released);
        // Beaten, a hero's death no longer ends the level; the script's defeat leaves that alone.
        EXPECT_EQ(m_kit.Env().IsDeathHandlingSuppressed(), r.end == Ddk::kState_Defeated) << r.campaign;
        if (r.end == Ddk::kState_AltDefeated) {
            m_kit.Frames(120);
            EXPECT_EQ(m_boss->GetState(), Ddk::kState_AltDefeated) << "he waits for the level's script";
            EXPECT_FALSE(m_kit.Env().IsStageClearRequested());
        } else {
            bool celebrated = false;
            ASSERT_TRUE(FrameRun::StepThenLook(
                FrameRun::FramesIn(20.0f),
                [&] {
                    m_kit.Frames(1);
                    celebrated = celebrated || m_hero->IsDeadOrCelebrating();
                },
                [&] { return m_boss->GetState() == Ddk::kState_LevelEnd; }))
                << PathText();
            EXPECT_TRUE(celebrated);
            EXPECT_TRUE(m_kit.Env().IsStageClearRequested()) << "the level is cleared, not restarted";
        }
        m_boss->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
}

TEST_F(DaveravEruzarChallengeTest, WithoutItsCelebrationTheDefeatEndsTheLevelAfterItsWait) {
    Make(0);
    ToTheFlight();
    m_boss->SetCelebratesDefeat(false);
    m_boss->GetCombat().SetHealth(0.5f);
    m_boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, m_boss->GetPosition(), 1.0f, 3.0f), 0);
    ASSERT_TRUE(RunUntil(Ddk::kState_Defeated, 20.0f)) << PathText();
    bool celebrated = false;
    int32 frames = 0;
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(20.0f),
        [&] {
            m_kit.Frames(1);
            ++frames;
            celebrated = celebrated || m_hero->IsDeadOrCelebrating();
        },
        [&] { return m_boss->GetState() == Ddk::kState_LevelEnd; }))
        << PathText();
    EXPECT_FALSE(celebrated);
    EXPECT_NEAR(f32(frames) / 60.0f, 9.0f, 0.1f) << "the nine seconds of the defeat, no more";
}

// --- The scythe ----------------------------------------------------------------------------------

class DevedidScytheTest : public DaveravEruzarBossTest {
protected:
    DevedidScythe* Scythe() {
        Make(0);
        m_boss->GetStateComponent().SetState(Ddk::kState_Parked, true);
        m_kit.Frames(1);
        return m_boss->GetScythe();
    }
};

TEST_F(DevedidScytheTest, ThrowsTurnToTheirEndAngleAndTravelStraightOn) {
    DevedidScythe* scythe = Scythe();
    ASSERT_NE(scythe, nullptr);
    const struct { f32 start, end, rate; } throws[] = {{90.0f, 0.0f, -3.5f}, {90.0f, 360.0f, 4.0f}};
    for (const auto& t : throws) {
        scythe->SetPosition(tbVector3());
        scythe->Throw(tbVector3(2.0f, 2.0f, 0.0f), t.start, t.end, t.rate);
        EXPECT_FALSE(scythe->GetCombat().IsAttackEnabled());
        m_kit.Frames(1);
        EXPECT_FALSE(scythe->GetCombat().IsAttackEnabled()) << "harmless as it leaves the hand";
        m_kit.Frames(15);
        EXPECT_TRUE(scythe->GetCombat().IsAttackEnabled());
        m_kit.Frames(120);
        EXPECT_FLOAT_EQ(scythe->GetAngle(), t.end * kDdkTestPi / 180.0f) << t.end;
        const tbVector3 a = scythe->GetPosition();
        m_kit.Frames(6);
        const tbVector3 b = scythe->GetPosition();
        EXPECT_NEAR(b.x - a.x, 2.0f * std::sin(scythe->GetAngle()) * 0.1f, 1e-3f);
        EXPECT_NEAR(b.y - a.y, 2.0f * std::cos(scythe->GetAngle()) * 0.1f, 1e-3f);
    }
    scythe->Catch();
    EXPECT_TRUE(scythe->IsParked());
    m_kit.Frames(1);
    EXPECT_FALSE(scythe->GetCombat().IsAttackEnabled());
}

TEST_F(DevedidScytheTest, APauseHoldsItsLineThenASecondShorterPauseFollowsTheRun) {
    DevedidScythe* scythe = Scythe();
    scythe->SetPosition(tbVector3());
    scythe->Throw(tbVector3(1.0f, 1.0f, 0.0f), 90.0f, 720.0f, 0.5f);
    scythe->SetPause(0.75f, 5.0f);
    const f32 start = scythe->GetAngle();
    m_kit.RunFor(0.7f);
    EXPECT_FLOAT_EQ(scythe->GetAngle(), start) << "straight through the first pause";
    m_kit.RunFor(0.2f);
    EXPECT_GT(scythe->GetAngle(), start);
    // Five seconds of turning, then a pause of 0.75 x 0.685.
    bool paused = false;
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(6.0f), [&] { m_kit.Frames(1); }, [&] { return scythe->GetPauseTimer() > 0.0f; }));
    paused = true;
    EXPECT_NEAR(scythe->GetPauseTimer(), 0.75f * DevedidScythe::kSecondPauseFactor, 1e-4f);
    const f32 held = scythe->GetAngle();
    m_kit.RunFor(0.45f);
    EXPECT_FLOAT_EQ(scythe->GetAngle(), held);
    m_kit.RunFor(0.15f);
    EXPECT_GT(scythe->GetAngle(), held) << "it turns on once the pause is out";
    EXPECT_TRUE(paused);
}

TEST_F(DevedidScytheTest, ReleasedItSpinsOffTheScreenAndLeaves) {
    DevedidScythe* scythe = Scythe();
    tbActorWatch watch(scythe);
    scythe->Release();
    m_kit.Frames(1);
    // A parked scythe let go flies off at 45 degrees.
    EXPECT_EQ(scythe->GetArcVelocity().x, 20.0f);
    EXPECT_EQ(scythe->GetArcVelocity().y, 20.0f);
    EXPECT_FLOAT_EQ(scythe->GetAngle(), 0.7853982f);
    EXPECT_FALSE(scythe->GetCombat().IsAttackEnabled());
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(10.0f), [&] { m_kit.Frames(1); }, [&] { return watch.IsDeleted(); }));
    EXPECT_EQ(m_boss->GetScythe(), nullptr) << "the boss's reference clears itself";
}

}  // namespace

}  // namespace DaveravEruzarBossTests
