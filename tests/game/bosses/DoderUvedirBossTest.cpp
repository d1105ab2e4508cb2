// The rival knight and his turtle: the variant, timer, feather, meteor and clod tables, the
// turtle's commands and hit answers, the boss's construction per campaign, his palette flash
// and cooldowns, the mended data and reference faults, and headless fights through real
// frames: variants 0 and 1 from the fight start to his run-away (0 on to the restart), variant 3
// on foot and mounted through its rotation, and variant 4 from the fight start through his mount
// and the mounted rotation to his tower ending.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BossSpawn.h"
#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "StateTrace.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "bosses/DoderUvedirBoss.h"
#include "bosses/DoderUvedirTurtle.h"
#include "bosses/DoroDoduzuGround.h"
#include "bosses/MeteorProjectile.h"
#include "combat/AttackData.h"
#include "enemies/Projectile.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSampleRivalKnight.h"
#include "world/tbEnv.h"

namespace DoderUvedirBossTests {

namespace {

using B = DoderUvedirBoss;
using T = DoderUvedirTurtle;

// --- Tables -------------------------------------------------------------------------------------

TEST(DoderUvedirTablesTest, HeroTypeAndBossTypeGiveTheVariant) {
    tbLogCapture log;
    const struct {
        int32 hero, bossType, variant;
        bool logged;
    } cases[] = {
        {0, 0, 0, false},
        {0, 1, 1, false},
        {0, 2, 2, false},
        {1, 2, 2, false},
        {1, 4, 4, false},
        {2, 0, 3, false},
        {2, 1, 3, false},
        {2, 2, 4, false},
        {3, 0, 3, false},
        {3, 2, 4, false},
        {3, 3, 3, false},
        {3, 4, 3, false},
        // Bad data: taken as 0 before the campaign's remap, never used as an index.
        {0, -1, 0, true},
        {0, 5, 0, true},
        {2, 99, 3, true},
        {3, -7, 3, true},
    };
    for (const auto& c : cases) {
        log.Clear();
        EXPECT_EQ(B::RemapVariant(c.hero, c.bossType), c.variant) << c.hero << " " << c.bossType;
        EXPECT_EQ(log.Contains("\"bossType\""), c.logged) << c.hero << " " << c.bossType;
    }
}

TEST(DoderUvedirTablesTest, VariantHealthAndFightStartTimers) {
    const f32 health[5][2] = {{12, 24}, {20, 30}, {20, 30}, {16, 28}, {20, 30}};
    for (int32 v = 0; v < 5; ++v) {
        EXPECT_EQ(B::kVariants[v].health, health[v][0]) << v;
        EXPECT_EQ(B::kVariants[v].coopHealth, health[v][1]) << v;
    }
    EXPECT_STREQ(B::kVariants[4].introKey, "FNK_Tower_BossIntro_01");
    // timer index: 1 dodge, 2 laugh, 4 dark wave, 9 to 11 the mounted ones (variants 3 and 4 only)
    const struct {
        int32 variant, timer;
        f32 value;
    } cases[] = {{0, 1, 4.0f},  {2, 1, 1.25f}, {4, 2, 60.0f}, {3, 2, 5.0f},   {1, 4, 8.0f},  {3, 4, 3.0f},
                 {2, 5, 17.0f}, {0, 5, 18.0f}, {3, 9, 4.0f},  {4, 10, 12.0f}, {4, 11, 5.0f}, {0, 9, -1.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(B::kFightStart[c.variant].timers[c.timer], c.value) << c.variant << " " << c.timer;
}

TEST(DoderUvedirTablesTest, RandomRangeIntStaysInItsRange) {
    tbRandom::Seed(3);
    EXPECT_EQ(RandomRangeInt(5, 5), 5);
    // An empty range answers its minimum instead of dividing by a count of 0 or less.
    EXPECT_EQ(RandomRangeInt(7, 3), 7);
    EXPECT_EQ(RandomRangeInt(0, -2147483647 - 1), 0);
    std::set<int32> seen;
    for (int32 i = 0; i < 400; ++i) {
        const int32 r = RandomRangeInt(-2, 3);
        EXPECT_GE(r, -2);
        EXPECT_LE(r, 3);
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 6u);
}

TEST(DoderUvedirTablesTest, DirtClodSprayRows) {
    const struct {
        int32 i, a, b;
        f32 ox, vx, vy;
    } cases[] = {
        {0, 0, 0, 1.4f, 4.0f, 38.0f},
        {1, 0, 0, 1.5f, 4.0f + 1.5f + 5.0f, 40.0f},
        {2, 1, 2, 1.6f, 4.0f + 1.5f + 10.0f, 38.0f},
        {3, 3, 3, 1.7f, 4.0f + 0.0f + 15.0f, 38.0f},
    };
    for (const auto& c : cases) {
        tbVector3 offset, velocity;
        B::DirtClodLaunch(c.i, c.a, c.b, &offset, &velocity);
        EXPECT_NEAR(offset.x, c.ox, 1e-5f) << c.i;
        EXPECT_NEAR(offset.y, -1.2f, 1e-5f) << c.i;
        EXPECT_NEAR(velocity.x, c.vx, 1e-5f) << c.i;
        EXPECT_NEAR(velocity.y, c.vy, 1e-5f) << c.i;
    }
}

TEST(DoderUvedirTablesTest, SummonPointsAlternateSidesRoundTheEllipse) {
    const tbVector3 centre(2.0f, 1.0f, 0.0f);
    const tbVector3 first = B::SummonClodPoint(centre, 0.0f, 28);
    EXPECT_NEAR(first.x, 2.0f, 1e-4f);
    EXPECT_NEAR(first.y, 17.0f, 1e-4f);
    // Half way through, an odd count lies on the right end and an even one on the left.
    EXPECT_NEAR(B::SummonClodPoint(centre, 0.5f, 27).x, 2.0f + 27.2f, 1e-3f);
    EXPECT_NEAR(B::SummonClodPoint(centre, 0.5f, 26).x, 2.0f - 27.2f, 1e-3f);
    EXPECT_LT(B::SummonClodPoint(centre, 0.1f, 28).x, 2.0f);
    EXPECT_GT(B::SummonClodPoint(centre, 0.1f, 27).x, 2.0f);
}

TEST(DoderUvedirTablesTest, StompRowsFallFurtherInEachRow) {
    const tbShape box(tbVector3(), 20.0f, 12.0f, 1.0f);
    const struct {
        int32 k, i;
        bool left;
        f32 x, y;
    } cases[] = {
        {0, 0, true, -17.6f, 14.4f},  {0, 1, true, -16.32f, 13.0f}, {0, 0, false, 17.6f, 15.2f},
        {0, 1, false, 16.32f, 13.8f}, {1, 0, true, -13.6f, 14.4f},  {1, 1, true, -12.32f, 15.8f},
        {3, 1, false, 4.32f, 16.6f},
    };
    for (const auto& c : cases) {
        const tbVector3 p = B::StompClodPoint(box, c.k, c.i, c.left);
        EXPECT_NEAR(p.x, c.x, 1e-4f) << c.k << " " << c.i << " " << c.left;
        EXPECT_NEAR(p.y, c.y, 1e-4f) << c.k << " " << c.i << " " << c.left;
    }
}

TEST(DoderUvedirTablesTest, FeatherMeteorAndCommandRows) {
    int32 diagonal = 0;
    for (const B::FeatherRow& row : B::kFeathers) {
        EXPECT_TRUE(row.velocityX == 0.0f || std::abs(row.velocityX) == 33.0f);
        if (row.velocityX != 0.0f && row.velocityY != 0.0f) {
            ++diagonal;
            EXPECT_EQ(row.frame, 1);
        }
        EXPECT_EQ(row.faceLeft, row.velocityX < 0.0f);
    }
    EXPECT_EQ(diagonal, 4);
    EXPECT_TRUE(B::kFeathers[6].rotate);
    int32 fast = 0;
    for (const B::MeteorRow& row : B::kMeteors) fast += row.fast ? 1 : 0;
    EXPECT_EQ(fast, 2);
    for (int32 i = 0; i < T::kCommandCount; ++i) EXPECT_EQ(T::kCommands[i].command, i);
}

// --- Fixture ------------------------------------------------------------------------------------

class DoderUvedirTest : public ::testing::Test {
protected:
    tbGLTestContext m_gl;
    void SetUp() override {
        m_savedHero = g_saveSlot.uPlayerType;
        tbRandom::Seed(11);
    }
    void TearDown() override {
        m_watch.clear();
        m_kit.reset();
        g_saveSlot.uPlayerType = m_savedHero;
    }
    EnemyTestKit& Kit() {
        if (!m_kit) {
            m_kit.reset(new EnemyTestKit(true, 0));
            // After the kit, whose enemy bundles include a clod-only copy of the knight's.
            std::string error;
            EXPECT_TRUE(tbSampleRivalKnight::WriteBundles(".", &error)) << error;
            m_kit->AddSolid(-22.0f, -19.5f, -1.0f, 14.0f);
            m_kit->AddSolid(19.5f, 22.0f, -1.0f, 14.0f);
        }
        return *m_kit;
    }
    B* Boss(int32 hero, const char* bossType, f32 x = 8.0f) {
        return BossSpawn::ForHero<B>(Kit(), m_watch, hero, bossType, x);
    }
    T* Turtle(f32 x, B* rider = nullptr) {
        auto* turtle = new T(Kit().ScreenEnv(), tbVector3(x, 0.0f, 0.0f), tbVector3(-1.0f, 0.0f, 0.0f), rider);
        Kit().AddToScreen(turtle);
        m_watch.emplace_back(new tbActorWatch(turtle));
        return turtle;
    }
    TestHero* Hero(f32 x) {
        if (!m_hero) m_hero = Kit().AddHero(tbVector3(x, 0.0f, 0.0f));
        return m_hero;
    }
    template <class E>
    bool RunUntilState(E* actor, int32 state, f32 seconds) {
        return FrameRun::LookThenStep(
            FrameRun::FramesIn(seconds),
            [&] {
                Kit().Frames(1);
                m_trace.push_back(actor->GetState());
            },
            [&] { return actor->GetState() == state; });
    }
    std::string Trace() const { return StateTrace::Text(m_trace); }
    std::set<int32> Seen() const { return std::set<int32>(m_trace.begin(), m_trace.end()); }

    /// What a scripted fight did: the blows that struck and the health he lost to anything else.
    struct Fight {
        int32 blows = 0;
        f32 otherLoss = 0.0f;
    };
    /// Frames from the fight start until he is dead (at most `seconds`): every `every` frames a
    /// blow of damage 1 from beside him, of types 4, 1 and 1 in turn, whenever he can be hit and
    /// `each` (run before every frame) allows it. His states go into the trace.
    template <class Each>
    Fight FightToDefeat(B* boss, int32 every, f32 seconds, Each each) {
        Fight fight;
        TestHero* hero = m_hero;
        for (int32 frame = 0; frame < int32(seconds * 60.0f) && !boss->GetCombat().IsDead(); ++frame) {
            const bool strike = each(frame);
            f32 before = boss->GetCombat().GetHealth();
            if (strike && frame % every == every - 1) {
                const f32 side = hero && boss->GetPosition().x > hero->GetPosition().x ? -2.0f : 2.0f;
                const tbVector3 from = boss->GetPosition() + tbVector3(side, 0, 0);
                const int32 type = (frame / every) % 3 == 0 ? 4 : 1;
                if (boss->GetHitFlags(EnemyTestKit::Blow(type, from)) & 1) {
                    boss->GetCombat().ReceiveHit(
                        EnemyTestKit::Blow(type, from, 1.0f, 1.0f, (frame / every) % 2 ? 0x2 : 0), 0);
                    if (boss->GetCombat().GetHealth() < before) ++fight.blows;
                    before = boss->GetCombat().GetHealth();
                }
            }
            Kit().Frames(1);
            m_trace.push_back(boss->GetState());
            if (!boss->GetCombat().IsDead()) fight.otherLoss += std::fmax(0.0f, before - boss->GetCombat().GetHealth());
        }
        return fight;
    }

    uint32 m_savedHero = 0;
    std::unique_ptr<EnemyTestKit> m_kit;
    std::vector<std::unique_ptr<tbActorWatch>> m_watch;
    std::vector<int32> m_trace;
    TestHero* m_hero = nullptr;
};

// --- The turtle ----------------------------------------------------------------------------------

TEST_F(DoderUvedirTest, TurtleHitAnswersNeverHurt) {
    T* turtle = Turtle(0.0f);
    Kit().Frames(2);
    const tbVector3 at = turtle->GetPosition();
    const struct {
        int32 type;
        uint64 flags;
        uint32 answer;
    } cases[] = {
        {1, 0, 0x4A},   {4, 0, 0x4A},   {5, 0, 0x4A}, {27, 0, 0x42},
        {0, 0x1000, 2}, {2, 0x1000, 0}, {2, 0, 0x4A}, {27, 0x80, 0x42},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(turtle->GetHitFlags(EnemyTestKit::Blow(c.type, at - tbVector3(3, 0, 0), 1.0f, 1.0f, c.flags)),
                  c.answer)
            << c.type << " " << c.flags;
        EXPECT_EQ(c.answer & 1u, 0u);
    }
    turtle->GetStateComponent().ForceState(T::kTurtle_Stunned);
    Kit().Frames(1);
    EXPECT_EQ(turtle->GetHitFlags(EnemyTestKit::Blow(1, at)), 0u);
    turtle->GetStateComponent().ForceState(T::kTurtle_Scuttle);
    Kit().Frames(1);
    const f32 health = turtle->GetCombat().GetHealth();
    for (int32 i = 0; i < 5; ++i) {
        turtle->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, at - tbVector3(3, 0, 0), 1.0f, 5.0f), 0);
        Kit().Frames(3);
    }
    EXPECT_EQ(turtle->GetCombat().GetHealth(), health);
    EXPECT_FALSE(turtle->GetCombat().IsDead());
}

TEST_F(DoderUvedirTest, TurtleObeysItsCommands) {
    const struct {
        int32 from, command, to;
    } cases[] = {
        {T::kTurtle_Waiting, 0, T::kTurtle_Scuttle},      {T::kTurtle_ShellRise, 0, T::kTurtle_ShellRide},
        {T::kTurtle_Scuttle, 1, T::kTurtle_Stunned},      {T::kTurtle_Scuttle, 2, T::kTurtle_ScuttleOut},
        {T::kTurtle_Scuttle, 3, T::kTurtle_KnockedOut},   {T::kTurtle_Scuttle, 6, T::kTurtle_ChargeWindup},
        {T::kTurtle_Scuttle, 7, T::kTurtle_Charge},       {T::kTurtle_Scuttle, 8, T::kTurtle_Rest},
        {T::kTurtle_ShellRide, 8, T::kTurtle_ShellHover}, {T::kTurtle_Rest, 9, T::kTurtle_Scuttle},
        {T::kTurtle_ShellHover, 9, T::kTurtle_ShellRide}, {T::kTurtle_Scuttle, 10, T::kTurtle_Dig},
        {T::kTurtle_Scuttle, 12, T::kTurtle_ShellSpin},   {T::kTurtle_Scuttle, 15, T::kTurtle_ShellRise},
        {T::kTurtle_Scuttle, 16, T::kTurtle_Scuttle},     {T::kTurtle_Scuttle, 17, T::kTurtle_ShellRide},
        {T::kTurtle_Scuttle, 42, T::kTurtle_Scuttle},     {T::kTurtle_Scuttle, -1, T::kTurtle_Scuttle},
    };
    T* turtle = Turtle(0.0f);
    Kit().Frames(1);
    for (const auto& c : cases) {
        turtle->GetStateComponent().ForceState(c.from);
        Kit().Frames(1);
        ASSERT_EQ(turtle->GetState(), c.from) << c.command;
        turtle->Command(c.command);
        Kit().Frames(1);
        EXPECT_EQ(turtle->GetState(), c.to) << "command " << c.command << " from " << c.from;
    }
    // The commands that change no state.
    turtle->GetStateComponent().ForceState(T::kTurtle_Scuttle);
    Kit().Frames(1);
    turtle->Command(5);
    EXPECT_NEAR(turtle->GetBoostTimer(), 0.76666665f, 1e-5f);
    turtle->Command(13);
    EXPECT_EQ(turtle->GetScuttleDir(), -turtle->ApplyFacing(1.0f));
    turtle->Command(14);
    EXPECT_TRUE(turtle->GetAnim()->IsPlaying("laugh"));
    turtle->Command(11);
    EXPECT_TRUE(turtle->GetAnim()->IsPlaying("shellHide"));
    turtle->Command(18);
    EXPECT_TRUE(turtle->IsBraking());
    turtle->GetStateComponent().ForceState(T::kTurtle_ShellRide);
    Kit().Frames(1);
    turtle->Command(5);
    EXPECT_TRUE(turtle->IsKicked());
    EXPECT_EQ(turtle->GetRideDir(), -turtle->ApplyFacing(1.0f));
    turtle->GetStateComponent().ForceState(T::kTurtle_Rest);
    Kit().Frames(1);
    turtle->Command(13);
    EXPECT_EQ(turtle->GetSavedDir(), -turtle->ApplyFacing(1.0f));
}

TEST_F(DoderUvedirTest, TurtleThrustMakesItBreatheFireAndShellsMoveToPoints) {
    Hero(-10.0f);
    T* turtle = Turtle(4.0f);
    turtle->Command(0);
    Kit().Frames(2);
    ASSERT_EQ(turtle->GetState(), T::kTurtle_Scuttle);
    const tbVector3 above = turtle->GetPosition() + tbVector3(0, 3, 0);
    turtle->GetCombat().ReceiveHit(EnemyTestKit::Blow(4, above, 1.0f, 1.0f, 0x1000), 0);
    Kit().Frames(1);
    EXPECT_EQ(turtle->GetState(), T::kTurtle_Fireball);
    ASSERT_TRUE(RunUntilState(turtle, T::kTurtle_Scuttle, 3.0f)) << Trace();
    EXPECT_GE(Kit().Env().CountActorsByType(151), 1u) << "the fireball";
    // A move to a point arrives and counts its time from there.
    turtle->MoveTo(turtle->GetPosition() + tbVector3(-3.0f, 0.0f, 0.0f), 8.0f);
    Kit().Frames(1);
    EXPECT_EQ(turtle->GetState(), T::kTurtle_ShellMoveTo);
    EXPECT_EQ(turtle->GetArrivalTime(), 0.0f);
    Kit().RunFor(1.5f);
    EXPECT_TRUE(turtle->HasArrived());
    EXPECT_GT(turtle->GetArrivalTime(), 0.5f);
}

TEST_F(DoderUvedirTest, FourDeflectsInARowBlockDeflecting) {
    T* turtle = Turtle(4.0f);
    turtle->Command(0);
    Kit().Frames(2);
    for (int32 i = 0; i < 4; ++i) {
        turtle->GetStateComponent().ForceState(T::kTurtle_Scuttle);
        Kit().Frames(1);
        ProjectileParams params;
        params.anbPath = T::kBundle;
        params.animName = "fireball";
        params.size = tbVector3(1, 1, 0);
        params.lifetime = 5.0f;
        const f32 ahead = turtle->ApplyFacing(5.6f);
        auto* shot = new Projectile(Kit().ScreenEnv(), turtle->GetPosition() + tbVector3(ahead, 0.2f, 0.0f),
                                    tbVector3(-turtle->ApplyFacing(4.0f), 0, 0), params);
        Kit().AddToScreen(shot);
        EXPECT_TRUE(turtle->ScanForDeflect()) << i;
        shot->SetFlag(tbActor::kFlag_DestroyPending);
        Kit().Frames(1);
    }
    EXPECT_EQ(turtle->GetDeflectCount(), 4);
    EXPECT_NEAR(turtle->GetDeflectCooldown(), 3.0f, 0.1f);
    EXPECT_FALSE(turtle->ScanForDeflect());
    Kit().RunFor(3.2f);
    EXPECT_EQ(turtle->GetDeflectCount(), 0);
}

TEST_F(DoderUvedirTest, TheHopsSlowMotionEndsWithTheHop) {
    T* turtle = Turtle(0.0f);
    Kit().Frames(1);
    turtle->GetStateComponent().ForceState(T::kTurtle_HopRise);
    Kit().RunFor(0.15f);
    ASSERT_EQ(turtle->GetState(), T::kTurtle_HopRise);
    // From 0.1 s of the hop the screen runs slowed, frame after frame.
    EXPECT_TRUE(Kit().Env().IsUsingTimeScale());
    EXPECT_FLOAT_EQ(Kit().Env().GetTimeScale(), 0.3f);
    // Cut off by a command while slowed, the screen's time runs at its own pace again.
    turtle->Command(1);
    Kit().Frames(1);
    EXPECT_EQ(turtle->GetState(), T::kTurtle_Stunned);
    EXPECT_FLOAT_EQ(Kit().Env().GetTimeScale(), 1.0f);
    EXPECT_FALSE(Kit().Env().IsUsingTimeScale());
}

TEST_F(DoderUvedirTest, ARiderlessShellTakesAScytheHitWithoutItsRider) {
    B* boss = Boss(2, "0");
    T* turtle = Turtle(-4.0f, boss);
    Kit().Frames(1);
    boss->SetFlag(tbActor::kFlag_DestroyPending);
    Kit().Frames(2);
    ASSERT_TRUE(m_watch[0]->IsDeleted());
    EXPECT_EQ(turtle->GetRider(), nullptr);
    turtle->GetStateComponent().ForceState(T::kTurtle_ShellRide);
    Kit().Frames(2);
    turtle->GetCombat().ReceiveHit(EnemyTestKit::Blow(27, turtle->GetPosition() - tbVector3(3, 0, 0)), 0);
    Kit().Frames(2);
    EXPECT_TRUE(turtle->IsKicked());
}

// --- The boss ------------------------------------------------------------------------------------

TEST_F(DoderUvedirTest, ConstructionByCampaign) {
    const struct {
        int32 hero;
        const char* bossType;
        int32 variant;
        f32 health;
        bool alt;
    } cases[] = {{0, "0", 0, 12.0f, false}, {1, "1", 1, 20.0f, false}, {0, "2", 2, 20.0f, false},
                 {2, "1", 3, 16.0f, true},  {3, "2", 4, 20.0f, true},  {0, nullptr, 0, 12.0f, false},
                 {0, "9", 0, 12.0f, false}};
    for (const auto& c : cases) {
        B* boss = Boss(c.hero, c.bossType);
        Kit().Frames(1);
        EXPECT_EQ(boss->GetBossType(), c.variant) << c.hero << " " << (c.bossType ? c.bossType : "-");
        EXPECT_EQ(boss->GetCombat().GetHealth(), c.health) << c.variant;
        EXPECT_EQ(boss->IsAltCampaignBoss(), c.alt) << c.variant;
        EXPECT_NEAR(boss->GetHitRecoverTime(), c.alt ? 0.4f : 8.0f / 15.0f, 1e-5f);
        // In the room from the start, he has left his wait for his intro (or the map's scenes).
        EXPECT_LT(boss->GetState(), B::kState_FightStart);
        if (boss->GetState() <= B::kState_IntroLaugh) {
            EXPECT_EQ(boss->GetHitFlags(EnemyTestKit::Blow(1, boss->GetPosition())), 0u) << "no hits in his intro";
        }
        boss->SetFlag(tbActor::kFlag_DestroyPending);
        Kit().Frames(1);
    }
}

TEST_F(DoderUvedirTest, TheTowerFightKeepsTheGroundPiecesItFinds) {
    tbLogCapture log;
    B* boss = Boss(2, "2");
    EXPECT_EQ(boss->GetBossType(), 4);
    EXPECT_EQ(boss->GetGroundPieceCount(), 5);
    ASSERT_NE(boss->GetTurtle(), nullptr);
    EXPECT_TRUE(boss->GetTurtle()->GetTowerFlag());
    EXPECT_FALSE(log.Contains("ground pieces"));
    // A second knight finds ten pieces: bad data, logged, and he keeps five.
    B* second = Boss(2, "2", -8.0f);
    EXPECT_TRUE(log.Contains("ground pieces"));
    EXPECT_EQ(second->GetGroundPieceCount(), 5);
}

TEST_F(DoderUvedirTest, RaiseCooldownsLeavesTheShortTimers) {
    B* boss = Boss(0, "0");
    for (int32 i = 0; i < B::kTimerCount; ++i) boss->SetTimer(i, 1.0f);
    boss->RaiseCooldowns(5.0f);
    const bool raised[B::kTimerCount] = {false, false, false, true, true, true, true, true, true, true, false, true};
    for (int32 i = 0; i < B::kTimerCount; ++i) EXPECT_EQ(boss->GetTimer(i), raised[i] ? 5.0f : 1.0f) << i;
    boss->SetTimer(4, 9.0f);
    boss->RaiseCooldowns(2.0f);
    EXPECT_EQ(boss->GetTimer(4), 9.0f) << "never lowered";
}

TEST_F(DoderUvedirTest, PaletteFlashAlternatesAndPauses) {
    B* boss = Boss(0, "0");
    Kit().Frames(1);
    boss->StartPaletteFlash(0.0f);
    std::vector<int32> palettes;
    for (int32 i = 0; i < 30; ++i) {
        Kit().Frames(1);
        palettes.push_back(boss->GetAnimPalette());
    }
    int32 changes = 0;
    for (size_t i = 1; i < palettes.size(); ++i) {
        EXPECT_NE(palettes[i], B::kPalette);
        changes += palettes[i] != palettes[i - 1] ? 1 : 0;
    }
    EXPECT_GE(changes, 5);
    EXPECT_LE(changes, 8) << "a step of 1/15 s";
    boss->StartPaletteFlash(0.5f);
    int32 plain = 0;
    for (int32 i = 0; i < 120; ++i) {
        Kit().Frames(1);
        plain += boss->GetAnimPalette() == B::kPalette ? 1 : 0;
    }
    EXPECT_GE(plain, 18) << "pauses of 0.3 s or more";
    EXPECT_LT(plain, 110);
}

TEST_F(DoderUvedirTest, KillWithoutAttackerIsNoSparkKill) {
    B* boss = Boss(0, "0");
    // Straight into the fight: his intro is the scenes' business.
    boss->GetStateComponent().SetState(B::kState_FightStart);
    Kit().Frames(3);
    AttackData blow = EnemyTestKit::Blow(1, boss->GetPosition() - tbVector3(2, 0, 0), 1.0f, 100.0f, 0x1000);
    blow.SetAttacker(nullptr);
    boss->OnKilled(blow);
    Kit().Frames(1);
    EXPECT_TRUE(boss->IsKilledBySpecialHit());
    EXPECT_FALSE(boss->IsGroundSparkKill());
    EXPECT_EQ(boss->GetState(), B::kState_Death);
}

// --- Fights --------------------------------------------------------------------------------------

TEST_F(DoderUvedirTest, VariantZeroFightsToHisRunAwayAndTheRestart) {
    TestHero* hero = Hero(-10.0f);
    B* boss = Boss(0, "0");
    // Straight into the fight: his intro is the scenes' business.
    boss->GetStateComponent().SetState(B::kState_FightStart);
    Kit().Frames(3);
    EXPECT_EQ(boss->GetCombat().GetHealth(), 12.0f);
    std::set<int32> moves;
    int32 hits = 0;
    for (int32 frame = 0; frame < 60 * 120 && !boss->GetCombat().IsDead(); ++frame) {
        Kit().Frames(1);
        m_trace.push_back(boss->GetState());
        moves.insert(boss->GetState());
        if (frame % 150 == 149) {
            const tbVector3 from =
                boss->GetPosition() + tbVector3(boss->GetPosition().x > hero->GetPosition().x ? -2 : 2, 0, 0);
            const int32 type = (frame / 150) % 3 == 0 ? 4 : 1;
            if (boss->GetHitFlags(EnemyTestKit::Blow(type, from)) & 1) {
                boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(type, from, 1.0f, 1.0f, (frame / 150) % 2 ? 0x2 : 0),
                                             0);
                ++hits;
            }
        }
    }
    ASSERT_TRUE(boss->GetCombat().IsDead()) << Trace();
    EXPECT_GE(hits, 12);
    EXPECT_TRUE(moves.count(B::kState_Run)) << Trace();
    EXPECT_TRUE(moves.count(B::kState_Hurt)) << Trace();
    EXPECT_GE(moves.size(), 5u) << "he chose moves of his own: " << Trace();
    EXPECT_FALSE(moves.count(B::kState_Teleport)) << "variant 0 never teleports";
    ASSERT_TRUE(RunUntilState(boss, B::kState_Defeated, 20.0f)) << Trace();
    ASSERT_TRUE(RunUntilState(boss, B::kState_RunAway, 20.0f)) << Trace();
    ASSERT_TRUE(RunUntilState(boss, B::kState_Leave, 4.0f)) << Trace();
    EXPECT_FALSE(boss->IsRestartRequested());
    Kit().RunFor(2.1f);
    EXPECT_TRUE(boss->IsRestartRequested());
}

// (Variant 2's teleport wave aims at points below the kit room's centre, under its floor: his
// fight is traced in the sample arena, DoderUvedirStagesTest.)
TEST_F(DoderUvedirTest, VariantOneFightsFromTheStartToHisRunAway) {
    Hero(-10.0f);
    // The map's encounter seen before: no first-visit lock on the heroes.
    const auto savedFlags = g_saveSlot.uMapEncounterFlags;
    g_saveSlot.uMapEncounterFlags = 0x40;
    B* boss = Boss(0, "1");
    g_saveSlot.uMapEncounterFlags = savedFlags;
    boss->GetStateComponent().SetState(B::kState_FightStart);
    Kit().Frames(2);
    ASSERT_EQ(boss->GetCombat().GetHealth(), 20.0f);
    const Fight fight = FightToDefeat(boss, 150, 240.0f, [](int32) { return true; });
    ASSERT_TRUE(boss->GetCombat().IsDead()) << Trace();
    // Each move gives back what it changed: no move leaves him floating off out of the room.
    EXPECT_LT(std::fabs(boss->GetPosition().x), 22.0f);
    EXPECT_LT(boss->GetPosition().y, 24.0f);
    // Only the blows hurt him: his own waves and clods never do.
    EXPECT_EQ(fight.otherLoss, 0.0f) << Trace();
    EXPECT_EQ(fight.blows, 20) << Trace();
    const std::set<int32> seen = Seen();
    EXPECT_TRUE(seen.count(B::kState_Jump) && seen.count(B::kState_WaveCharge)) << Trace();
    EXPECT_FALSE(seen.count(B::kState_WingsOpen)) << "only the tower's knight flies";
    ASSERT_TRUE(RunUntilState(boss, B::kState_Defeated, 20.0f)) << Trace();
    ASSERT_TRUE(RunUntilState(boss, B::kState_RunAway, 20.0f)) << Trace();
}

TEST_F(DoderUvedirTest, VariantFourFightsMountedToHisTowerEnding) {
    Hero(-12.0f);
    B* boss = Boss(3, "2", 6.0f);
    ASSERT_EQ(boss->GetBossType(), 4);
    T* turtle = boss->GetTurtle();
    ASSERT_NE(turtle, nullptr);
    m_watch.emplace_back(new tbActorWatch(turtle));
    boss->GetStateComponent().SetState(B::kState_FightStart);
    Kit().Frames(2);
    ASSERT_EQ(boss->GetCombat().GetHealth(), 20.0f);
    std::vector<int32> rotation;
    int32 last = boss->GetState();
    // On foot he is spared his last blows until he has called his turtle (60 s) and ridden it.
    const Fight fight = FightToDefeat(boss, 150, 300.0f, [&](int32) {
        const int32 s = boss->GetState();
        if (s != last && last == B::kState_MountedChoice) rotation.push_back(s);
        last = s;
        return boss->GetCombat().GetHealth() > 8.0f || rotation.size() >= 5;
    });
    ASSERT_TRUE(boss->GetCombat().IsDead()) << Trace();
    // The stomp's falling clods carry the enemies' bit and can strike him once he has left the
    // summon and the stomp, where he is safe from them: what the blows did not take, they did.
    EXPECT_EQ(f32(fight.blows) + fight.otherLoss, 20.0f) << Trace();
    EXPECT_GE(fight.blows, 14) << Trace();
    const std::set<int32> seen = Seen();
    EXPECT_GE(boss->GetMountCount(), 1) << Trace();
    // The mounted rotation, as far as the fight ran it: 92, 93, 92, 95, 91 and round again.
    const int32 order[] = {B::kState_ThrustFromMount, B::kState_MountedSummon, B::kState_ThrustFromMount,
                           B::kState_MountedWave, B::kState_MountedRun};
    std::vector<int32> rotationOnly;
    for (int32 s : rotation) {
        if (s >= B::kState_MountedRun) rotationOnly.push_back(s);
    }
    ASSERT_GE(rotationOnly.size(), 3u) << Trace();
    for (size_t i = 0; i < rotationOnly.size(); ++i) EXPECT_EQ(rotationOnly[i], order[i % 5]) << i << ": " << Trace();
    EXPECT_TRUE(seen.count(B::kState_MountedStomp)) << "the summon ends in the stomp: " << Trace();
    ASSERT_TRUE(RunUntilState(boss, B::kState_Defeated, 20.0f)) << Trace();
    ASSERT_TRUE(RunUntilState(boss, B::kState_EndingInjured, 20.0f)) << Trace();
}

TEST_F(DoderUvedirTest, VariantThreeMountsAndRunsTheMountedRotation) {
    Hero(-12.0f);
    B* boss = Boss(2, "0", 6.0f);
    ASSERT_EQ(boss->GetBossType(), 3);
    boss->CreateTurtle(0);
    ASSERT_NE(boss->GetTurtle(), nullptr);
    T* turtle = boss->GetTurtle();
    m_watch.emplace_back(new tbActorWatch(turtle));
    // Straight into the fight: his intro is the scenes' business.
    boss->GetStateComponent().SetState(B::kState_FightStart);
    Kit().Frames(3);
    EXPECT_EQ(turtle->GetState(), T::kTurtle_Scuttle) << "command 0 at the fight start";
    // At half health the call timer drops to 6 s.
    boss->GetCombat().SetHealth(7.0f);
    Kit().Frames(2);
    EXPECT_LE(boss->GetTurtleCallTimer(), 6.0f);
    boss->SetTurtleCallTimer(0.0f);
    ASSERT_TRUE(RunUntilState(boss, B::kState_Ride, 20.0f)) << Trace();
    EXPECT_TRUE(boss->IsRiding());
    EXPECT_GE(boss->GetMountCount(), 1);
    // Struck while his shell spins, he settles into the mounted choice.
    turtle->GetStateComponent().SetState(T::kTurtle_ShellRide);
    Kit().Frames(2);
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, boss->GetPosition() - tbVector3(2, 0, 0)), 0);
    ASSERT_TRUE(RunUntilState(boss, B::kState_MountedChoice, 2.0f)) << Trace();
    std::vector<int32> rotation;
    int32 last = boss->GetState();
    for (int32 frame = 0; frame < 60 * 90 && rotation.size() < 5; ++frame) {
        Kit().Frames(1);
        const int32 s = boss->GetState();
        if (s != last && last == B::kState_MountedChoice) rotation.push_back(s);
        m_trace.push_back(s);
        last = s;
        // Out of the rotation he finds his way back to his mount.
        if (s == B::kState_Run || s == B::kState_Ride) {
            boss->SetTurtleCallTimer(0.0f);
            if (boss->IsRiding() && turtle->IsInShell()) boss->GetStateComponent().SetState(B::kState_MountedChoice);
        }
    }
    const std::vector<int32> expected = {B::kState_ThrustFromMount, B::kState_MountedSummon, B::kState_ThrustFromMount,
                                         B::kState_MountedWave, B::kState_MountedRun};
    EXPECT_EQ(rotation, expected) << Trace();
}

}  // namespace

}  // namespace DoderUvedirBossTests
