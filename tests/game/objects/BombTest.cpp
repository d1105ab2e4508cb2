// The bomb: its hit answers by attack type, state and screen; how each hit knocks it, in and
// out of versus battles; its fuse by how it was lit and GetFuseSeconds; its explosion and
// removal; walls and landings; the battle's bounce rule; and the big bomb's shared fuse sounds,
// which its removal releases too.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ObjectSoundLog.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffect.h"
#include "anim/tbParticleEffectComponent.h"
#include "anim/tbParticleEmitter.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "effects/Explosion.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "objects/Bomb.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbActorRef.h"
#include "sound/tbSoundManager.h"
#include "tbGLTestContext.h"
#include "tbSampleStruckObjects.h"
#include "versus/BattleManager.h"

namespace BombTests {

namespace {

using StruckObjectKit::Attack;
using StruckObjectKit::AttackSpec;
using StruckObjectKit::RunFor;

constexpr f32 kFloor = -5.0f;
constexpr f32 kLitLoop = tbSampleStruckObjects::kLitLoopSeconds;

class BombTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        StruckObjectKit::WriteBundles();
        ObjectSoundLog::Start();
    }
    void TearDown() override {
        m_screen.reset();
        ObjectSoundLog::Stop();
    }
    ObjectTestScreen& Screen(int32 mode = 0) {
        if (!m_screen) {
            m_screen = std::make_unique<ObjectTestScreen>(mode);
            StruckObjectKit::AddSolid(&m_screen->Env(), -30.0f, 30.0f, kFloor);
        }
        return *m_screen;
    }
    /// A bomb standing on the floor at x, after its first frames.
    Bomb* Make(f32 x = 0.0f, bool lit = false, int32 kind = Bomb::kKind_Plain, int32 mode = 0,
               tbSpawnPoint* point = nullptr) {
        ObjectTestScreen& screen = Screen(mode);
        auto* bomb = new Bomb(&screen.Env(), point, tbVector3(x, kFloor + Bomb::kHalfSize, 0.0f), lit, -1, kind);
        screen.Env().AddActor(bomb);
        screen.Frame();
        return bomb;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(BombTest, HitAnswersByTypeOutsideBattles) {
    Bomb* bomb = Make();
    ASSERT_EQ(bomb->GetState(), Bomb::kState_Idle);
    EXPECT_EQ(bomb->GetHitFlags(Attack(5)), 0u) << "just set down: not yet";
    RunFor(Screen(), 0.55f);
    const struct {
        int32 type;
        uint64 flags;
        uint32 answer;
    } cases[] = {{5, 0, 0x121}, {26, 0, 0x121}, {34, 0, 0x121},   {35, 0, 0x121}, {27, 0, 0x40121}, {28, 0, 0},
                 {4, 0, 0x41},  {11, 0, 0x41},  {40, 0, 0x41},    {7, 0, 1},      {55, 0, 1},       {19, 0, 1},
                 {20, 0, 1},    {1, 0, 0},      {1, 0x100000, 1}, {2, 0, 0},      {3, 0, 0},        {6, 0, 0}};
    for (const auto& c : cases) {
        AttackSpec spec;
        spec.type = c.type;
        spec.flags = c.flags;
        spec.player = 0;
        EXPECT_EQ(bomb->GetHitFlags(Attack(spec)), c.answer) << "type " << c.type;
    }

    bomb->Place(10.0f);
    Screen().Frame();
    EXPECT_EQ(bomb->GetState(), Bomb::kState_Resting);
    EXPECT_EQ(bomb->GetHitFlags(Attack(5)), 0u) << "a placed bomb cannot be hit";

    Bomb* popped = Make(4.0f);
    RunFor(Screen(), 0.55f);
    popped->PopUp();
    EXPECT_EQ(popped->GetHitFlags(Attack(5)), 0u) << "while it pops up";
}

TEST_F(BombTest, ALitBombIsSafeFromHitsForItsFirstMomentsOnly) {
    Bomb* bomb = Make(0.0f, true);
    EXPECT_EQ(bomb->GetState(), Bomb::kState_Lit);
    EXPECT_EQ(bomb->GetHitFlags(Attack(5)), 0u);
    RunFor(Screen(), 0.4f);
    EXPECT_EQ(bomb->GetHitFlags(Attack(5)), 0x121u);
}

TEST_F(BombTest, BattleAnswers) {
    Bomb* bomb = Make(0.0f, false, Bomb::kKind_Plain, gkEnv::kMode_Battle);
    RunFor(Screen(), 0.55f);
    AttackSpec punch;
    punch.type = 1;
    punch.player = 2;
    EXPECT_EQ(bomb->GetHitFlags(Attack(punch)), 1u) << "a fighter's punch";
    punch.player = -1;
    EXPECT_EQ(bomb->GetHitFlags(Attack(punch)), 0u);
    EXPECT_EQ(bomb->GetHitFlags(Attack(7)), 1u);
    auto* manager = static_cast<BattleManager*>(Screen().Env().GetBattleManager());
    ASSERT_NE(manager, nullptr);
    manager->SetBattleState(4);
    EXPECT_EQ(bomb->GetHitFlags(Attack(7)), 0u) << "explosions pass once the match is over";
    EXPECT_EQ(bomb->GetHitFlags(Attack(5)), 0x121u);
}

TEST_F(BombTest, HowHitsKnockItOutsideBattles) {
    const struct {
        int32 type;
        tbVector3 knockback;
        f32 force;
        bool inAir;
        tbVector3 velocity;
        bool lights;
    } cases[] = {
        {4, {0.0f, -1.0f, 0.0f}, 32.0f, false, {0.0f, 18.0f, 0.0f}, true},
        {40, {0.0f, -1.0f, 0.0f}, 32.0f, true, {0.0f, -18.0f, 0.0f}, true},
        {34, {1.0f, 0.0f, 0.0f}, 30.0f, false, {12.0f, 25.0f, 0.0f}, true},
        {5, {-1.0f, 1.0f, 0.0f}, 20.0f, false, {-6.0f, 32.0f, 0.0f}, true},
        {26, {1.0f, 1.0f, 0.0f}, 20.0f, false, {6.0f, 32.0f, 0.0f}, true},
        {27, {1.0f, 1.0f, 0.0f}, 20.0f, false, {6.0f, 32.0f, 0.0f}, true},
        {27, {1.0f, 1.0f, 0.0f}, 20.0f, true, {0.0f, 5.0f, 0.0f}, false},
        {2, {0.5f, 0.5f, 0.0f}, 10.0f, false, {5.0f, 5.0f, 0.0f}, false},
        {7, {0.5f, 0.5f, 0.0f}, 100.0f, false, {0.0f, 0.0f, 0.0f}, true},
    };
    for (const auto& c : cases) {
        Bomb* bomb = Make();
        RunFor(Screen(), 0.55f);
        if (c.inAir) {
            bomb->SetPosition(bomb->GetPosition() + tbVector3(0.0f, 4.0f, 0.0f));
            Screen().Frame();
            bomb->SetVelocity(tbVector3(0.0f, 5.0f, 0.0f));
        } else {
            bomb->SetVelocity(tbVector3());
        }
        AttackSpec spec;
        spec.type = c.type;
        spec.knockback = c.knockback;
        spec.force = c.force;
        spec.player = 1;
        bomb->OnDamaged(Attack(spec));
        const tbVector3 v = bomb->GetVelocity();
        EXPECT_NEAR(v.x, c.velocity.x, 1e-4f) << "type " << c.type;
        EXPECT_NEAR(v.y, c.velocity.y, 1e-4f) << "type " << c.type;
        Screen().Frame();
        EXPECT_EQ(bomb->GetState() == Bomb::kState_Lit, c.lights) << "type " << c.type;
        bomb->SetFlag(tbActor::kFlag_DestroyPending);
        Screen().Frame();
    }
}

TEST_F(BombTest, AStrikeCreditsItsPlayerAndABlastSetsItOff) {
    Bomb* bomb = Make();
    RunFor(Screen(), 0.55f);
    AttackSpec slash;
    slash.type = 5;
    slash.player = 3;
    bomb->OnDamaged(Attack(slash));
    EXPECT_EQ(bomb->GetCombat().GetAttackPlayerIndex(), 3);

    Bomb* blasted = Make(6.0f);
    RunFor(Screen(), 0.55f);
    blasted->OnDamaged(Attack(20));
    Screen().Frame();
    EXPECT_TRUE(blasted->IsBlasted());
    EXPECT_EQ(blasted->GetState(), Bomb::kState_Exploding);
}

TEST_F(BombTest, BattleKicksFollowTheHitForceAndTheBigBombIsSlower) {
    const struct {
        int32 kind;
        tbVector3 knockback;
        f32 force;
        uint64 flags;
        f32 originX;
        tbVector3 velocity;
    } cases[] = {
        {Bomb::kKind_Plain, {1.0f, 0.0f, 0.0f}, 20.0f, 0, 0.0f, {1.1f * 24.0f, 0.0f, 0.0f}},
        {Bomb::kKind_Plain, {1.0f, 0.5f, 0.0f}, 100.0f, 0, 0.0f, {1.1f * 80.0f, 40.0f, 0.0f}},
        {Bomb::kKind_Big, {1.0f, 0.5f, 0.0f}, 100.0f, 0, 0.0f, {1.1f * 56.0f, 28.0f, 0.0f}},
        {Bomb::kKind_Big, {-1.0f, -0.4f, 0.0f}, 20.0f, 0, 0.0f, {-1.1f * 16.8f, 18.0f, 0.0f}},
        // A touch attack kicks it away from where it came from, whatever its own direction.
        {Bomb::kKind_Plain, {1.0f, 0.0f, 0.0f}, 10.0f, 0x2, 5.0f, {-1.1f * 12.0f, 0.0f, 0.0f}},
        // From above: a bounce.
        {Bomb::kKind_Plain, {0.2f, -1.0f, 0.0f}, 50.0f, 0, 0.0f, {0.0f, 18.0f, 0.0f}},
    };
    Screen(gkEnv::kMode_Battle);
    for (const auto& c : cases) {
        Bomb* bomb = Make(0.0f, false, c.kind, gkEnv::kMode_Battle);
        RunFor(Screen(), 0.55f);
        bomb->SetVelocity(tbVector3());
        AttackSpec spec;
        spec.type = 5;
        spec.knockback = c.knockback;
        spec.force = c.force;
        spec.flags = c.flags;
        spec.player = 0;
        spec.origin = bomb->GetPosition() + tbVector3(c.originX, 0.0f, 0.0f);
        bomb->OnDamaged(Attack(spec));
        EXPECT_NEAR(bomb->GetVelocity().x, c.velocity.x, 1e-3f) << c.force;
        EXPECT_NEAR(bomb->GetVelocity().y, c.velocity.y, 1e-3f) << c.force;
        bomb->SetFlag(tbActor::kFlag_DestroyPending);
        Screen().Frame();
    }

    Bomb* bomb = Make(0.0f, false, Bomb::kKind_Plain, gkEnv::kMode_Battle);
    RunFor(Screen(), 0.55f);
    bomb->OnDamaged(Attack(7));
    Screen().Frame();
    EXPECT_EQ(bomb->GetState(), Bomb::kState_Fizzling) << "an explosion makes it fizzle in a battle";
    tbActorRef fizzling(bomb);
    const uint32 before = Explosion::GetCreatedCount();
    RunFor(Screen(), 0.3f);
    EXPECT_TRUE(fizzling.Get());
    RunFor(Screen(), 0.1f);
    EXPECT_FALSE(fizzling.Get()) << "then it explodes, four explosions around it, and is gone";
    EXPECT_EQ(Explosion::GetCreatedCount() - before, 4u);
}

TEST_F(BombTest, FuseLoopsByHowItWasLit) {
    // Lit from construction with the default loops: six, and a hop up.
    Bomb* fromStart = Make(0.0f, true);
    EXPECT_EQ(fromStart->GetFuseLoops(), Bomb::kConstructionFuseLoops);
    EXPECT_NEAR(fromStart->GetVelocity().y, Bomb::kLitHop, 2.0f);
    EXPECT_NEAR(fromStart->GetFuseSeconds(), 6 * kLitLoop, 1e-4f);

    // Lit by a hit: the default eight, no hop.
    Bomb* struck = Make(4.0f);
    EXPECT_EQ(struck->GetFuseSeconds(), Bomb::kMissingFuseSeconds) << "not burning: no frames of \"lit\" to count";
    RunFor(Screen(), 0.55f);
    struck->OnDamaged(Attack(7));
    Screen().Frame();
    EXPECT_EQ(struck->GetFuseLoops(), Bomb::kDefaultFuseLoops);
    EXPECT_NEAR(struck->GetFuseSeconds(), 8 * kLitLoop, 1e-4f);

    // Thrown by someone: four. The light kind: ten.
    auto* thrower = new tbActor(&Screen().Env(), nullptr);
    Screen().Env().AddActor(thrower);
    Bomb* owned = new Bomb(&Screen().Env(), nullptr, tbVector3(8.0f, 0.0f, 0.0f), false, -1, Bomb::kKind_Plain);
    owned->SetOwner(tbActorRef(thrower), 16.0f, tbVector3());
    Screen().Env().AddActor(owned);
    owned->Place(0.0f);
    RunFor(Screen(), 0.1f);
    EXPECT_TRUE(owned->IsThrown());
    EXPECT_EQ(owned->GetFuseLoops(), Bomb::kOwnedFuseLoops);
    Bomb* light = Make(-8.0f, true, Bomb::kKind_Light);
    EXPECT_EQ(light->GetFuseLoops(), Bomb::kLightFuseLoops);
}

TEST_F(BombTest, AnExplodedBombLeavesWhenItsFlashEnds) {
    ObjectTestScreen& screen = Screen();
    tbSpawnPoint* point = screen.MakePoint({{"LIT", "1"}}, tbVector3(0.0f, kFloor + 1.6f, 0.0f));
    Bomb* bomb = Make(0.0f, false, Bomb::kKind_Plain, 0, point);
    EXPECT_EQ(bomb->GetState(), Bomb::kState_Lit) << "\"LIT\" lights it";
    EXPECT_TRUE(point->IsRemoved()) << "a lit bomb does not come back";
    EXPECT_EQ(bomb->GetSpawnPoint(), nullptr);
    tbActorRef watch(bomb);
    const uint32 before = Explosion::GetCreatedCount();
    RunFor(screen, 6 * kLitLoop - 0.1f);
    EXPECT_EQ(bomb->GetState(), Bomb::kState_Lit);
    EXPECT_EQ(ObjectSoundLog::Count(Bomb::kSound_Explode), 0);
    RunFor(screen, 0.15f);
    ASSERT_TRUE(watch.Get());
    EXPECT_EQ(bomb->GetState(), Bomb::kState_Exploding) << "six loops of the fuse";
    EXPECT_EQ(Explosion::GetCreatedCount() - before, 5u) << "four staggered and one at the centre";
    EXPECT_EQ(ObjectSoundLog::Count(Bomb::kSound_Explode), 1);
    EXPECT_FALSE(bomb->GetAnim()->IsVisible());
    RunFor(screen, 0.4f);
    EXPECT_TRUE(watch.Get()) << "the background flash still runs";
    RunFor(screen, 0.2f);
    EXPECT_FALSE(watch.Get());

    Bomb* hazard = Make(5.0f, true);
    hazard->MakeHazard();
    tbActorRef hazardWatch(hazard);
    hazard->OnAttackLanded(nullptr, 1);
    RunFor(screen, 2.0f * StruckObjectKit::kFrame);
    EXPECT_FALSE(hazardWatch.Get()) << "a hazard bomb goes at once";
}

TEST_F(BombTest, WallsTurnItAndALandingStopsItsRoll) {
    ObjectTestScreen& screen = Screen();
    StruckObjectKit::AddSolid(&screen.Env(), 6.0f, 8.0f, kFloor + 6.0f, StruckObjectKit::kLevelSolid, 6.0f);
    Bomb* bomb = Make(3.0f);
    bomb->SetVelocity(tbVector3(12.0f, 0.0f, 0.0f));
    RunFor(screen, 0.5f);
    EXPECT_LT(bomb->GetVelocity().x, 0.0f) << "bounced back off the wall";
    EXPECT_LT(bomb->GetPosition().x, 6.0f - Bomb::kHalfSize + 0.01f);

    Bomb* thrown = Make(-10.0f);
    thrown->Throw(8.0f, 10.0f, 0.0f);
    RunFor(screen, 1.0f);
    EXPECT_EQ(thrown->GetVelocity().x, 0.0f) << "it lands and stays";
    EXPECT_GE(ObjectSoundLog::Count(Bomb::kSound_Land), 1);
}

TEST_F(BombTest, FiveQuickBouncesOnFightersExplodeItInABattle) {
    ObjectTestScreen& screen = Screen(gkEnv::kMode_Battle);
    StruckObjectKit::AddSolid(&screen.Env(), 10.0f, 14.0f, kFloor + 0.5f, 0x200);
    StruckObjectKit::AddSolid(&screen.Env(), 20.0f, 24.0f, kFloor + 0.5f, 0x200);
    const auto bounceOnFighter = [&](Bomb* bomb, f32 x) {
        bomb->SetPosition(tbVector3(x, kFloor + 0.5f + Bomb::kHalfSize + 0.01f, 0.0f));
        bomb->SetVelocity(tbVector3(0.0f, -5.0f, 0.0f));
        screen.Frame();
    };

    Bomb* quick = Make(12.0f, false, Bomb::kKind_Plain, gkEnv::kMode_Battle);
    tbActorRef watch(quick);
    for (int32 i = 0; i < 4; ++i) bounceOnFighter(quick, 12.0f);
    EXPECT_EQ(quick->GetBounceCount(), 4);
    EXPECT_GE(quick->GetVelocity().y, 30.0f);
    bounceOnFighter(quick, 12.0f);
    EXPECT_FALSE(watch.Get()) << "the fifth bounce in a row";

    Bomb* slow = Make(22.0f, false, Bomb::kKind_Plain, gkEnv::kMode_Battle);
    for (int32 i = 0; i < 6; ++i) {
        bounceOnFighter(slow, 22.0f);
        RunFor(screen, 0.25f);
    }
    EXPECT_EQ(slow->GetBounceCount(), 1) << "bounces further apart start the count again";
    EXPECT_FALSE(slow->IsDestroyPending());
}

TEST_F(BombTest, TheBigBombsFuseSoundsStopWithTheLastOneHowever) {
    ObjectTestScreen& screen = Screen(gkEnv::kMode_Battle);
    ASSERT_EQ(Bomb::GetBigFuseSoundCount(), 0);
    Bomb* first = Make(0.0f, true, Bomb::kKind_Big, gkEnv::kMode_Battle);
    Bomb* second = Make(6.0f, true, Bomb::kKind_Big, gkEnv::kMode_Battle);
    EXPECT_EQ(Bomb::GetBigFuseSoundCount(), 2);
    EXPECT_EQ(ObjectSoundLog::Count(Bomb::kSound_BigFuse), 2);
    EXPECT_EQ(first->GetFuseLoops(), Bomb::kBigFuseLoops);

    // Removed while lit, as below the view: it never leaves the state, and still lets go.
    first->SetFlag(tbActor::kFlag_DestroyPending);
    screen.Frame();
    EXPECT_EQ(Bomb::GetBigFuseSoundCount(), 1);
    EXPECT_TRUE(tbSoundManager::GetInstance().IsEventPlaying(Bomb::kSound_BigFuse, 0));

    // Its warning stops them at 3.9 s, and its explosion does not count down twice.
    RunFor(screen, 3.95f);
    EXPECT_EQ(Bomb::GetBigFuseSoundCount(), 0);
    EXPECT_EQ(ObjectSoundLog::Count(Bomb::kSound_BigWarn), 1);
    EXPECT_FALSE(second->AreFuseSoundsOn());
    second->Detonate();
    RunFor(screen, 0.1f);
    EXPECT_EQ(Bomb::GetBigFuseSoundCount(), 0);
    EXPECT_EQ(ObjectSoundLog::Count(Bomb::kSound_BigExplode), 1);
}

TEST_F(BombTest, DangerByState) {
    Bomb* bomb = Make();
    EXPECT_TRUE(bomb->IsDangerous()) << "resting";
    Bomb* held = Make(3.0f);
    RunFor(Screen(), 0.1f);
    held->EncaseInBubble();
    Screen().Frame();
    EXPECT_EQ(held->GetState(), Bomb::kState_Bubble);
    EXPECT_FALSE(held->IsDangerous());
    tbParticleEffectComponent* bubble = held->GetBubble();
    ASSERT_NE(bubble, nullptr) << "the numbered bubble effect is made";
    EXPECT_TRUE(bubble->IsEmitting());
    RunFor(Screen(), 0.5f);
    ASSERT_NE(bubble->GetEffect(), nullptr);
    EXPECT_GT(bubble->GetEffect()->m_emitters[0]->GetLiveCount(), 0u) << "the bubble shows while the bomb is hidden";
    tbActorRef bubbled(held);
    RunFor(Screen(), 1.55f);
    EXPECT_FALSE(bubbled.Get()) << "a bubble holds it two seconds at most";

    Bomb* basket = Make(-3.0f, false, Bomb::kKind_Basket);
    EXPECT_EQ(basket->GetState(), Bomb::kState_Basket);
    EXPECT_FALSE(basket->IsDangerous());
    basket->Throw(1.0f, 1.0f, 0.0f);
    EXPECT_TRUE(basket->IsDangerous());
    Bomb* lit = Make(-6.0f, true);
    EXPECT_TRUE(lit->IsDangerous());
    lit->Detonate();
    Screen().Frame();
    EXPECT_FALSE(lit->IsDangerous());
    EXPECT_FALSE(lit->IsArmed());
}

TEST_F(BombTest, ABigBombPutOutWhileLitStopsItsFuseSounds) {
    ObjectTestScreen& screen = Screen(gkEnv::kMode_Battle);
    Bomb* bomb = Make(0.0f, true, Bomb::kKind_Big, gkEnv::kMode_Battle);
    ASSERT_EQ(bomb->GetState(), Bomb::kState_Lit);
    ASSERT_EQ(Bomb::GetBigFuseSoundCount(), 1);
    bomb->Place(10.0f);
    screen.Frame();
    ASSERT_EQ(bomb->GetState(), Bomb::kState_Resting);
    EXPECT_FALSE(bomb->AreFuseSoundsOn());
    EXPECT_EQ(Bomb::GetBigFuseSoundCount(), 0);
}

}  // namespace

}  // namespace BombTests
