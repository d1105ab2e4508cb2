// The alchemist's bomb: its fuse table, how each casing and fuse meets a floor or a wall, its
// spawn check, being hit and batted, sticking and launching at what it struck, homing and
// following an owner that may go, and its bursts by powder and kind as the explosion requests,
// chains and tracers they leave.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "DevoveBombKit.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "effects/Explosion.h"
#include "framework/gkEnv.h"
#include "effects/ExplosionChain.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "heroes/RidizoZedoveBomb.h"
#include "heroes/RidizoZedoveTracer.h"
#include "heroes/StickyFuseEffect.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"

namespace RidizoZedoveBombTests {

namespace {

using Bomb = RidizoZedoveBomb;
using DevoveBombKit::kFrame;
using DevoveBombKit::RunFor;

int32 CountType(int32 type) {
    int32 n = 0;
    for (const Explosion::Request& r : Explosion::GetRecent()) n += r.type == type ? 1 : 0;
    return n;
}

class RidizoZedoveBombTest : public ::testing::Test {
protected:
    void SetUp() override { m_screen = DevoveBombKit::MakeGym(); }
    void TearDown() override { m_screen.reset(); }

    Bomb* Throw(const tbVector3& at, const tbVector3& velocity, int32 casing, int32 fuse, int32 powder,
                int32 player = -1) {
        auto* bomb = new Bomb(&m_screen->Env(), {at, velocity, player}, {casing, fuse, powder}, false);
        m_screen->AddToScreen(bomb);
        return bomb;
    }
    Bomb* Special(const tbVector3& at, const tbVector3& velocity, int32 kind) {
        auto* bomb = new Bomb(&m_screen->Env(), {at, velocity, -1}, kind, true);
        m_screen->AddToScreen(bomb);
        return bomb;
    }
    /// Frames until the bomb leaves or the time runs out; true when it left.
    bool RunUntilGone(const tbActorWatch& watch, f32 seconds) {
        for (f32 t = 0.0f; t < seconds; t += kFrame) {
            m_screen->Frame();
            if (watch.IsDeleted()) return true;
        }
        return watch.IsDeleted();
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST(RidizoZedoveBombFuse, SecondsByCasingAndFuse) {
    const struct {
        int32 casing;
        f32 standard, longer, quick;
    } rows[] = {
        {0, 0.8667f, 1.45f, 0.6f}, {1, 0.85f, 1.2f, 0.55f},  {2, 0.8f, 1.2f, 0.4f},
        {3, 3.2f, 4.8f, 1.6f},     {4, 1.12f, 1.68f, 0.56f}, {5, 1.7f, 3.0f, 0.4f},
    };
    for (const auto& r : rows) {
        EXPECT_FLOAT_EQ(Bomb::GetFuseSeconds(r.casing, Bomb::kFuse_Standard), r.standard) << r.casing;
        EXPECT_FLOAT_EQ(Bomb::GetFuseSeconds(r.casing, Bomb::kFuse_Long), r.longer) << r.casing;
        EXPECT_FLOAT_EQ(Bomb::GetFuseSeconds(r.casing, Bomb::kFuse_Quick), r.quick) << r.casing;
        EXPECT_FLOAT_EQ(Bomb::GetFuseSeconds(r.casing, Bomb::kFuse_Sticky), r.quick) << r.casing;
        EXPECT_EQ(Bomb::GetFuseSeconds(r.casing, Bomb::kFuse_Impact), 0.0f) << "bursts on contact";
        EXPECT_EQ(Bomb::GetFuseSeconds(r.casing, Bomb::kFuse_Remote), 0.0f) << "bursts on command";
    }
    EXPECT_EQ(Bomb::GetFuseSeconds(6, 0), 0.0f);
}

TEST_F(RidizoZedoveBombTest, SetUpByCasing) {
    const struct {
        int32 casing;
        f32 vy, gravity, accelX;
    } cases[] = {
        {Bomb::kCasing_Bounce, 5.0f, -80.0f, 0.0f}, {Bomb::kCasing_Lob, 5.0f, -60.0f, 0.0f},
        {Bomb::kCasing_Float, 5.0f, 35.0f, -14.0f}, {Bomb::kCasing_Float, -12.0f, 54.0f, -5.0f},
        {Bomb::kCasing_Orbit, 0.0f, 0.0f, 0.0f},    {Bomb::kCasing_Drop, 5.0f, -80.0f, 0.0f},
        {Bomb::kCasing_Wire, 5.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        Bomb* bomb = Throw(tbVector3(0.0f, 6.0f, 0.0f), tbVector3(8.0f, c.vy, 0.0f), c.casing, Bomb::kFuse_Long, 0);
        EXPECT_EQ(bomb->GetTypeKey(), 195);
        EXPECT_FLOAT_EQ(bomb->GetGravity(), c.gravity) << c.casing;
        EXPECT_FLOAT_EQ(bomb->GetAcceleration().x, c.accelX) << c.casing;
        EXPECT_FLOAT_EQ(bomb->GetFuseTime(), Bomb::GetFuseSeconds(c.casing, Bomb::kFuse_Long));
        bomb->SetFlag(tbActor::kFlag_DestroyPending);
    }
    EXPECT_EQ(g_saveSlot.rStats[8], 7u) << "every assembled bomb counts as thrown";
    m_screen->Frame();
}

TEST_F(RidizoZedoveBombTest, ContactsByFuse) {
    // Thrown down at the floor from just above it: what the first contact does.
    const struct {
        int32 casing, fuse;
        int32 state;
        bool gone;
    } cases[] = {
        {Bomb::kCasing_Bounce, Bomb::kFuse_Long, Bomb::kState_Flight, false},
        {Bomb::kCasing_Bounce, Bomb::kFuse_Impact, Bomb::kState_Burst, true},
        {Bomb::kCasing_Bounce, Bomb::kFuse_Sticky, Bomb::kState_Stuck, false},
        {Bomb::kCasing_Bounce, Bomb::kFuse_Remote, Bomb::kState_RemoteRest, false},
        {Bomb::kCasing_Drop, Bomb::kFuse_Long, Bomb::kState_Flight, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fuse);
        g_saveSlot.rPlayerEquipment[2] = Bomb::kRemoteFuseItem;
        Bomb* bomb = Throw(tbVector3(0.0f, 1.0f, 0.0f), tbVector3(3.0f, -10.0f, 0.0f), c.casing, c.fuse, 0);
        tbActorWatch watch(bomb);
        bool bounced = false;
        f32 hop = 0.0f;
        for (int32 i = 0; i < 20 && !watch.IsDeleted(); ++i) {
            m_screen->Frame();
            if (watch.IsDeleted() || bomb->IsDestroyPending()) break;
            if (bomb->GetState() != Bomb::kState_Flight) break;
            if (bomb->GetVelocity().y > 0.0f && !bounced) {
                bounced = true;
                hop = bomb->GetVelocity().y;
            }
        }
        if (c.gone) {
            EXPECT_TRUE(watch.IsLeaving());
            continue;
        }
        ASSERT_FALSE(watch.IsLeaving());
        EXPECT_EQ(bomb->GetState(), c.state);
        if (c.state == Bomb::kState_Flight) {
            EXPECT_TRUE(bounced);
            EXPECT_NEAR(hop, c.casing == Bomb::kCasing_Drop ? 19.0f : 11.0f, 1e-3f) << "the hop off the floor";
        }
        if (c.state == Bomb::kState_Stuck) {
            m_screen->Frame();
            EXPECT_NE(bomb->GetStickyEffect(), nullptr);
        }
        if (c.state == Bomb::kState_RemoteRest) {
            EXPECT_EQ(bomb->GetRestContacts() & Bomb::kRest_Floor, Bomb::kRest_Floor);
        }
        bomb->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen->Frame();
    }
}

TEST_F(RidizoZedoveBombTest, TimedBurstsAndLimits) {
    // A timed bomb bursts when its fuse runs out.
    Bomb* timed = Throw(tbVector3(0.0f, 6.0f, 0.0f), tbVector3(0.0f, 0.0f, 0.0f), Bomb::kCasing_Bounce,
                        Bomb::kFuse_Standard, Bomb::kPowder_Black, 0);
    tbActorWatch timedWatch(timed);
    RunFor(*m_screen, 0.8f);
    EXPECT_FALSE(timedWatch.IsLeaving());
    EXPECT_TRUE(RunUntilGone(timedWatch, 0.4f));
    m_screen->Frame();
    ASSERT_EQ(CountType(8), 1);
    const Explosion::Request& r = Explosion::GetRecent().back();
    EXPECT_EQ(r.playerIndex, 0);
    EXPECT_EQ(r.attackMaskAdd, 128u) << "player 0's masks";
    EXPECT_EQ(r.defenseMaskAdd, 64u);
    EXPECT_FLOAT_EQ(r.force, 35.0f);

    // The big bomb has no fuse: it bursts on the ground, into a cross of 13.
    Explosion::ClearRecent();
    Bomb* big = Special(tbVector3(2.0f, 5.0f, 0.0f), tbVector3(), Bomb::kKind_Big);
    tbActorWatch bigWatch(big);
    EXPECT_EQ(big->GetFuseTime(), 0.0f);
    EXPECT_TRUE(RunUntilGone(bigWatch, 2.0f));
    RunFor(*m_screen, 0.2f);
    EXPECT_EQ(CountType(15), 13);

    // Between two walls a tile apart a long fuse bursts at its fourth wall bounce.
    Explosion::ClearRecent();
    Bomb* walled = Throw(tbVector3(-20.0f, 6.0f, 0.0f), tbVector3(12.0f, 0.0f, 0.0f), Bomb::kCasing_Lob,
                         Bomb::kFuse_Long, Bomb::kPowder_Black);
    tbActorWatch wallWatch(walled);
    uint8 bounces = 0;
    for (int32 i = 0; i < 60 && !wallWatch.IsLeaving(); ++i) {
        bounces = walled->GetWallBounces();
        m_screen->Frame();
    }
    EXPECT_TRUE(wallWatch.IsLeaving() || wallWatch.IsDeleted()) << "well before its 1.2 s fuse";
    EXPECT_EQ(bounces, 3) << "three bounces seen; the fourth bursts it";
    m_screen->Frame();
}

TEST_F(RidizoZedoveBombTest, SpawnCheck) {
    // Thrown from inside the block: the fallback point is tried, and with both blocked it bursts.
    Bomb* moved = Throw(tbVector3(0.0f, 6.0f, 0.0f), tbVector3(), Bomb::kCasing_Bounce, Bomb::kFuse_Long, 0);
    (void)moved;
    auto* blocked = new Bomb(&m_screen->Env(), {tbVector3(8.0f, 1.6f, 0.0f), tbVector3(), -1},
                             {Bomb::kCasing_Bounce, Bomb::kFuse_Long, Bomb::kPowder_Black}, false);
    m_screen->AddToScreen(blocked);
    tbActorWatch watch(blocked);
    m_screen->Frame();
    EXPECT_TRUE(watch.IsLeaving());
    EXPECT_EQ(CountType(8), 0) << "its explosion goes off at the next frame";
    m_screen->Frame();
    EXPECT_EQ(CountType(8), 1);
    moved->SetFlag(tbActor::kFlag_DestroyPending);
    m_screen->Frame();
}

TEST_F(RidizoZedoveBombTest, OrbitImpactInsideAWallBurstsLate) {
    // Circling 3.2 round an owner 2 above the floor, it passes through the floor; its body meets
    // nothing, so only the late overlap test can burst it.
    tbActor* owner = DevoveBombKit::AddMarker(*m_screen, tbVector3(-30.0f, 2.0f, 0.0f), 1);
    Bomb* bomb = Throw(tbVector3(-30.0f, 6.0f, 0.0f), tbVector3(5.0f, 0.0f, 0.0f), Bomb::kCasing_Orbit,
                       Bomb::kFuse_Impact, Bomb::kPowder_Black);
    bomb->SetOwner(owner);
    bomb->SetOrbit(1.0f, 3.14159265f);  // straight below the owner: inside the floor
    tbActorWatch watch(bomb);
    RunFor(*m_screen, 0.7f);
    EXPECT_FALSE(watch.IsLeaving());
    EXPECT_TRUE(RunUntilGone(watch, 0.2f));
}

TEST_F(RidizoZedoveBombTest, HitAnswersAndBatting) {
    Bomb* bomb = Throw(tbVector3(0.0f, 6.0f, 0.0f), tbVector3(4.0f, 0.0f, 0.0f), Bomb::kCasing_Lob, Bomb::kFuse_Long,
                       Bomb::kPowder_Tracer, 1);
    m_screen->Frame();
    using StruckObjectKit::AttackSpec;
    const struct {
        int32 type;
        int32 player;
        uint32 answer;
    } cases[] = {
        {5, -1, 1}, {4, -1, 0}, {19, -1, 0}, {40, -1, 0}, {57, -1, 0}, {5, 0, 1}, {5, 1, 0}, {7, 0, 1},
    };
    for (const auto& c : cases) {
        AttackSpec spec;
        spec.type = c.type;
        spec.player = c.player;
        EXPECT_EQ(bomb->GetHitFlags(StruckObjectKit::Attack(spec)), c.answer) << c.type << " " << c.player;
    }
    // A slash bats it back away from the slash's side.
    AttackSpec slash;
    slash.type = 5;
    slash.knockback = tbVector3(-1.0f, 0.0f, 0.0f);
    bomb->OnKilled(StruckObjectKit::Attack(slash));
    m_screen->Frame();
    EXPECT_EQ(bomb->GetState(), Bomb::kState_Batted);
    EXPECT_FLOAT_EQ(bomb->GetVelocity().x, -15.0f);
    EXPECT_NEAR(bomb->GetVelocity().y, 9.0f, 1e-3f) << "one step at the lob's gravity";
    EXPECT_FLOAT_EQ(bomb->GetGravity(), -80.0f) << "then the batted bomb's";
    EXPECT_FLOAT_EQ(bomb->GetThrowVelocity().x, -15.0f);
    EXPECT_TRUE(bomb->IsBatted());
    // A batted tracer bomb bursts plain black on its next contact: no tracers.
    tbActorWatch watch(bomb);
    EXPECT_TRUE(RunUntilGone(watch, 2.0f));
    m_screen->Frame();
    EXPECT_EQ(CountType(8), 1);
    EXPECT_EQ(DevoveBombKit::CountLive(*m_screen, RidizoZedoveTracer::kTypeKey), 0);
}

TEST_F(RidizoZedoveBombTest, StuckBombLaunchesAtWhatItStrikes) {
    // Stuck in the air: struck by its own attack, it flies to the victim, or homes on a hero.
    const struct {
        int32 victimType;
        int32 state;
    } cases[] = {{1, Bomb::kState_Homing}, {16, Bomb::kState_FlyToPoint}};
    for (const auto& c : cases) {
        Bomb* bomb = Throw(tbVector3(0.0f, 6.0f, 0.0f), tbVector3(), Bomb::kCasing_Orbit, Bomb::kFuse_Sticky,
                           Bomb::kPowder_Black);
        RunFor(*m_screen, 1.7f);
        ASSERT_EQ(bomb->GetState(), Bomb::kState_Stuck);
        ASSERT_NE(bomb->GetStickyEffect(), nullptr);
        tbActor* victim = DevoveBombKit::AddMarker(*m_screen, tbVector3(5.0f, 6.0f, 0.0f), c.victimType);
        CombatCore core(nullptr);
        core.SetOwnerEntity(victim);
        bomb->OnAttackLanded(&core, 1);
        m_screen->Frame();
        EXPECT_EQ(bomb->GetState(), c.state);
        EXPECT_TRUE(bomb->GetStickyEffect()->IsClosing());
        tbActorWatch watch(bomb);
        EXPECT_TRUE(RunUntilGone(watch, 1.2f)) << "reaches the point and bursts";
        victim->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen->Frame();
    }
}

TEST_F(RidizoZedoveBombTest, TargetsAndOwnersThatGo) {
    // A homing bomb whose target is deleted bursts where it is.
    tbActor* target = DevoveBombKit::AddMarker(*m_screen, tbVector3(30.0f, 6.0f, 0.0f), 1);
    Bomb* homing =
        Throw(tbVector3(0.0f, 6.0f, 0.0f), tbVector3(), Bomb::kCasing_Orbit, Bomb::kFuse_Sticky, Bomb::kPowder_Black);
    RunFor(*m_screen, 1.7f);
    ASSERT_EQ(homing->GetState(), Bomb::kState_Stuck);
    homing->SetHomeTarget(target);
    homing->OnAttackLanded(nullptr, 1);  // the victim went during the hit: nothing to launch at
    EXPECT_EQ(homing->GetState(), Bomb::kState_Stuck);
    CombatCore core(nullptr);
    core.SetOwnerEntity(target);
    homing->OnAttackLanded(&core, 1);
    RunFor(*m_screen, 0.1f);
    ASSERT_EQ(homing->GetState(), Bomb::kState_Homing);
    tbActorWatch homingWatch(homing);
    target->SetFlag(tbActor::kFlag_DestroyPending);
    EXPECT_TRUE(RunUntilGone(homingWatch, 0.1f));
    m_screen->Frame();
    EXPECT_EQ(CountType(8), 1) << "burst, not left flying";

    // An orbit bomb circles its owner at 3.2 and stays where it was once the owner is gone.
    tbActor* owner = DevoveBombKit::AddMarker(*m_screen, tbVector3(0.0f, 6.0f, 0.0f), 1);
    Bomb* orbit =
        Throw(tbVector3(0.0f, 9.2f, 0.0f), tbVector3(), Bomb::kCasing_Orbit, Bomb::kFuse_Long, Bomb::kPowder_Black);
    orbit->SetOwner(owner);
    RunFor(*m_screen, 0.2f);
    const tbVector3 d = orbit->GetPosition() - owner->GetPosition();
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), 3.2f, 0.05f);
    owner->SetFlag(tbActor::kFlag_DestroyPending);
    m_screen->Frame();
    EXPECT_EQ(orbit->GetOwner(), nullptr);
    const tbVector3 left = orbit->GetPosition();
    m_screen->Frame();
    EXPECT_NEAR(orbit->GetPosition().x, left.x, 1e-4f);
    orbit->SetFlag(tbActor::kFlag_DestroyPending);
    m_screen->Frame();
}

TEST_F(RidizoZedoveBombTest, RemoteRestAndDetonation) {
    g_saveSlot.rPlayerEquipment[2] = Bomb::kRemoteFuseItem;
    Bomb* kept = Throw(tbVector3(0.0f, 1.0f, 0.0f), tbVector3(0.0f, -10.0f, 0.0f), Bomb::kCasing_Bounce,
                       Bomb::kFuse_Remote, Bomb::kPowder_Black);
    Bomb* dropped = Throw(tbVector3(3.0f, 1.0f, 0.0f), tbVector3(0.0f, -10.0f, 0.0f), Bomb::kCasing_Bounce,
                          Bomb::kFuse_Remote, Bomb::kPowder_Black);
    RunFor(*m_screen, 0.3f);
    ASSERT_EQ(kept->GetState(), Bomb::kState_RemoteRest);
    ASSERT_EQ(dropped->GetState(), Bomb::kState_RemoteRest);
    kept->StartArmedFlash();
    EXPECT_TRUE(kept->IsArmedFlashOn());
    tbActorWatch keptWatch(kept), droppedWatch(dropped);
    kept->RemoteDetonate();
    m_screen->Frame();
    EXPECT_TRUE(keptWatch.IsLeaving() || keptWatch.IsDeleted());
    m_screen->Frame();
    EXPECT_EQ(CountType(8), 1);
    // Another fuse equipped: the resting bomb goes without a blast.
    g_saveSlot.rPlayerEquipment[2] = 76;
    Explosion::ClearRecent();
    EXPECT_TRUE(RunUntilGone(droppedWatch, 0.1f));
    m_screen->Frame();
    EXPECT_EQ(Explosion::GetRecent().size(), 0u);
}

TEST_F(RidizoZedoveBombTest, BurstsByPowder) {
    struct Case {
        int32 powder;
        int32 type, count;
        int32 chains, tracers;
    } const cases[] = {
        {Bomb::kPowder_Black, 8, 1, 0, 0},     {Bomb::kPowder_Cluster, 13, 3, 0, 0},
        {Bomb::kPowder_Sparkler, 16, 1, 0, 0}, {Bomb::kPowder_Component, -1, 0, 1, 0},
        {Bomb::kPowder_Tracer, 8, 1, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.powder);
        Explosion::ClearRecent();
        ExplosionChain::ClearRecent();
        // An impact bomb thrown down onto the floor.
        Bomb* bomb = Throw(tbVector3(0.0f, 1.0f, 0.0f), tbVector3(2.0f, -10.0f, 0.0f), Bomb::kCasing_Bounce,
                           Bomb::kFuse_Impact, c.powder, 0);
        tbActorWatch watch(bomb);
        int32 tracers = 0;
        for (int32 i = 0; i < 10 && tracers == 0; ++i) {
            m_screen->Frame();
            tracers = DevoveBombKit::CountLive(*m_screen, RidizoZedoveTracer::kTypeKey);
        }
        RunFor(*m_screen, 0.2f);
        if (c.type >= 0) {
            EXPECT_EQ(CountType(c.type), c.count);
        }
        EXPECT_EQ(int32(ExplosionChain::GetRecent().size()), c.chains);
        EXPECT_EQ(tracers, c.tracers);
        EXPECT_TRUE(RunUntilGone(watch, 1.0f));
        RunFor(*m_screen, 3.2f);  // tracers and chains end
    }
}

TEST_F(RidizoZedoveBombTest, SparklerVolleys) {
    Bomb* bomb =
        Throw(tbVector3(0.0f, 8.0f, 0.0f), tbVector3(), Bomb::kCasing_Orbit, Bomb::kFuse_Long, Bomb::kPowder_Sparkler);
    RunFor(*m_screen, 4.0f);
    EXPECT_EQ(bomb->GetVolleyCount(), 5) << "no volleys beyond five in flight";
    tbActorWatch watch(bomb);
    RunFor(*m_screen, 1.0f);
    EXPECT_TRUE(watch.IsDeleted());
    EXPECT_EQ(CountType(16), 1);
}

TEST_F(RidizoZedoveBombTest, CascadeDropsASecondBomb) {
    // Bursting in mid-air: a type-9 blast, then the drop, which makes the runner pair on landing.
    Bomb* bomb =
        Throw(tbVector3(0.0f, 8.0f, 0.0f), tbVector3(), Bomb::kCasing_Orbit, Bomb::kFuse_Quick, Bomb::kPowder_Cascade);
    tbActorWatch watch(bomb);
    RunFor(*m_screen, 1.7f);
    EXPECT_EQ(CountType(9), 1);
    EXPECT_FALSE(watch.IsLeaving()) << "the drop is on its way down";
    int32 tracers = 0;
    for (int32 i = 0; i < 90 && tracers == 0; ++i) {
        m_screen->Frame();
        tracers = DevoveBombKit::CountLive(*m_screen, RidizoZedoveTracer::kTypeKey);
    }
    EXPECT_EQ(tracers, 2);
    m_screen->Frame();
    EXPECT_EQ(CountType(9), 2);
    RunFor(*m_screen, 1.2f);
}

TEST_F(RidizoZedoveBombTest, SpecialBursts) {
    // The smoke bubble drifts its cloud along its facing; the fishing bomb without its game is
    // just gone once it falls out of view.
    Bomb* smoke = Special(tbVector3(0.0f, 6.0f, 0.0f), tbVector3(-2.0f, 0.0f, 0.0f), Bomb::kKind_Smoke);
    tbActorWatch smokeWatch(smoke);
    EXPECT_TRUE(RunUntilGone(smokeWatch, 0.8f));
    m_screen->Frame();
    ASSERT_EQ(CountType(Explosion::kSmokeType), 1);
    EXPECT_FLOAT_EQ(Explosion::GetRecent().back().drift.x, -1.0f);
    EXPECT_NEAR(Explosion::GetRecent().back().position.y, 6.4f, 0.05f);

    Explosion::ClearRecent();
    m_screen->MoveCamera(0.0f, 40.0f);
    m_screen->Frame();
    Bomb* fish = Special(tbVector3(0.0f, 6.0f, 0.0f), tbVector3(), Bomb::kKind_Fishing);
    tbActorWatch fishWatch(fish);
    EXPECT_TRUE(RunUntilGone(fishWatch, 0.2f));
    EXPECT_EQ(Explosion::GetRecent().size(), 0u);
}

TEST_F(RidizoZedoveBombTest, ComponentPieces) {
    // Hits: only attacks without flag 32.
    Bomb* piece = Throw(tbVector3(0.0f, 8.0f, 0.0f), tbVector3(), Bomb::kCasing_Orbit, Bomb::kFuse_Long,
                        Bomb::kPowder_Component, 0);
    piece->SetComponentPiece();
    m_screen->Frame();
    StruckObjectKit::AttackSpec spec;
    spec.type = 4;
    EXPECT_EQ(piece->GetHitFlags(StruckObjectKit::Attack(spec)), 1u) << "any type strikes a piece";
    spec.flags = 32;
    EXPECT_EQ(piece->GetHitFlags(StruckObjectKit::Attack(spec)), 0u);
    // Struck by a player it bursts into one blast of type 31 at once.
    spec.flags = 0;
    spec.type = 7;
    spec.player = 1;
    tbActorWatch watch(piece);
    piece->OnKilled(StruckObjectKit::Attack(spec));
    EXPECT_TRUE(piece->IsStruck());
    RunFor(*m_screen, 0.1f);
    EXPECT_TRUE(watch.IsDeleted());
    EXPECT_EQ(CountType(31), 1);
    EXPECT_EQ(Explosion::GetRecent().back().hitFlags & 8u, 0u) << "no piece flag once struck";

    // Left to its fuse it bursts into a ring of four delayed blasts.
    Explosion::ClearRecent();
    Bomb* timed = Throw(tbVector3(0.0f, 8.0f, 0.0f), tbVector3(), Bomb::kCasing_Orbit, Bomb::kFuse_Quick,
                        Bomb::kPowder_Component, 0);
    timed->SetComponentPiece();
    RunFor(*m_screen, 1.9f);
    EXPECT_EQ(CountType(31), 4);
    EXPECT_EQ(ExplosionChain::GetRecent().size(), 0u) << "a piece makes no chain";
}

TEST_F(RidizoZedoveBombTest, CascadeAgainstAWallMakesTheRunnersAtOnce) {
    // Thrown into the block's left face: the burst touches it, so the pair runs from there.
    Bomb* bomb = Throw(tbVector3(5.6f, 1.6f, 0.0f), tbVector3(20.0f, 0.0f, 0.0f), Bomb::kCasing_Lob, Bomb::kFuse_Impact,
                       Bomb::kPowder_Cascade);
    tbActorWatch watch(bomb);
    int32 tracers = 0;
    for (int32 i = 0; i < 10 && tracers == 0; ++i) {
        m_screen->Frame();
        tracers = DevoveBombKit::CountLive(*m_screen, RidizoZedoveTracer::kTypeKey);
    }
    EXPECT_EQ(tracers, 2);
    EXPECT_TRUE(watch.IsDeleted());
    m_screen->Frame();
    EXPECT_EQ(CountType(9), 1) << "the pair's blast, no drop";
    RunFor(*m_screen, 1.2f);
}

TEST_F(RidizoZedoveBombTest, SensorContacts) {
    // A body of category 0x80 bursts a bomb that flies into it; one of 0x20 takes it away quietly.
    const struct {
        uint32 category;
        bool blast;
    } cases[] = {{0x80, true}, {0x20, false}};
    f32 x = -10.0f;
    for (const auto& c : cases) {
        Explosion::ClearRecent();
        StruckObjectKit::AddSolid(&m_screen->Env(), x + 1.0f, x + 2.0f, 7.0f, c.category, 2.0f);
        // A wire bomb with no owner flies straight, its body meeting nothing.
        Bomb* bomb = Throw(tbVector3(x, 6.0f, 0.0f), tbVector3(20.0f, 0.0f, 0.0f), Bomb::kCasing_Wire, Bomb::kFuse_Long,
                           Bomb::kPowder_Black);
        tbActorWatch watch(bomb);
        EXPECT_TRUE(RunUntilGone(watch, 0.5f)) << c.category;
        m_screen->Frame();
        EXPECT_EQ(CountType(8), c.blast ? 1 : 0) << c.category;
        x += 6.0f;
    }
}

TEST_F(RidizoZedoveBombTest, CasingRoads) {
    // Wire: thrown away from its owner it is pulled back and, its first pass over, taken in
    // without a blast once it comes near.
    tbActor* owner = DevoveBombKit::AddMarker(*m_screen, tbVector3(-5.0f, 6.0f, 0.0f), 1);
    Bomb* wire = Throw(tbVector3(-3.5f, 6.0f, 0.0f), tbVector3(20.0f, 0.0f, 0.0f), Bomb::kCasing_Wire, Bomb::kFuse_Long,
                       Bomb::kPowder_Black);
    wire->SetOwner(owner);
    tbActorWatch wireWatch(wire);
    f32 farthest = 0.0f;
    for (int32 i = 0; i < 120 && !wireWatch.IsLeaving(); ++i) {
        m_screen->Frame();
        if (!wireWatch.IsDeleted()) farthest = std::fmax(farthest, wire->GetPosition().x);
    }
    EXPECT_TRUE(wireWatch.IsLeaving() || wireWatch.IsDeleted()) << "back well before its 3 s fuse";
    EXPECT_GT(farthest, -2.0f) << "it went out first";
    m_screen->Frame();
    EXPECT_EQ(Explosion::GetRecent().size(), 0u);
    owner->SetFlag(tbActor::kFlag_DestroyPending);

    // Float: it rises to the ceiling, pops and falls at the plain gravity.
    Bomb* floater = Throw(tbVector3(0.0f, DevoveBombKit::kCeiling - 1.0f, 0.0f), tbVector3(2.0f, 5.0f, 0.0f),
                          Bomb::kCasing_Float, Bomb::kFuse_Long, Bomb::kPowder_Black);
    for (int32 i = 0; i < 30 && floater->GetGravity() > 0.0f; ++i) m_screen->Frame();
    EXPECT_FLOAT_EQ(floater->GetGravity(), -80.0f);
    EXPECT_TRUE(floater->GetAnim()->IsPlaying("float_popped"));
    EXPECT_LE(floater->GetVelocity().y, 0.0f);
    floater->SetFlag(tbActor::kFlag_DestroyPending);

    // Drop: its shell stays after the blast, blinking, and goes at 0.95 s.
    Explosion::ClearRecent();
    Bomb* drop = Throw(tbVector3(-3.0f, 1.0f, 0.0f), tbVector3(0.0f, -10.0f, 0.0f), Bomb::kCasing_Drop,
                       Bomb::kFuse_Impact, Bomb::kPowder_Black);
    tbActorWatch dropWatch(drop);
    RunFor(*m_screen, 0.2f);
    EXPECT_EQ(CountType(8), 1);
    ASSERT_FALSE(dropWatch.IsLeaving());
    EXPECT_TRUE(drop->GetAnim()->IsPlaying("dropEmpty"));
    RunFor(*m_screen, 0.6f);
    EXPECT_FALSE(dropWatch.IsLeaving()) << "the shell outlives the black powder's 0.2 s";
    RunFor(*m_screen, 0.3f);
    EXPECT_TRUE(dropWatch.IsDeleted());
}

TEST_F(RidizoZedoveBombTest, FishingBombRunsIntoTheBlock) {
    // Landing on the floor it runs the way it was thrown and bursts at the block's face into a
    // column of blasts.
    Bomb* fish = Special(tbVector3(2.0f, 1.0f, 0.0f), tbVector3(1.0f, -10.0f, 0.0f), Bomb::kKind_Fishing);
    tbActorWatch watch(fish);
    bool ran = false;
    for (int32 i = 0; i < 120 && !watch.IsLeaving(); ++i) {
        m_screen->Frame();
        if (!watch.IsLeaving() && fish->GetState() == Bomb::kState_FishRun && fish->GetVelocity().x >= 19.0f)
            ran = true;
    }
    EXPECT_TRUE(ran);
    EXPECT_TRUE(watch.IsLeaving() || watch.IsDeleted());
    RunFor(*m_screen, 0.3f);
    EXPECT_EQ(CountType(8), Explosion::kColumnCount);
}

}  // namespace

}  // namespace RidizoZedoveBombTests
