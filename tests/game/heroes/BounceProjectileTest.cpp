#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlayerTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "framework/AchievementCounterComponent.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "heroes/BounceProjectile.h"
#include "math/tbShape.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbActorWatch.h"
#include "tbLevelWriter.h"
#include "tbSampleHero.h"
#include "tbToolFiles.h"
#include "world/tbGameCamera.h"
#include "tbTestFrame.h"

namespace BounceProjectileTests {

namespace {

using B = BounceProjectile;

/// A floor with its top at y 0 and a wall from x 10 to 14.
std::vector<uint8> OrbLevel() {
    tbLevelWriter w;
    w.AddCollisionLayer({"ground", 0x1, 0x2, {{-400, 0, 800, 40, 0, 0}, {100, -200, 40, 200, 0, 0}}});
    return w.Build();
}

class OrbGym {
public:
    OrbGym() {
        std::string error;
        EXPECT_TRUE(tbSampleHero::Write(".", &error)) << error;
        EXPECT_TRUE(tbToolFiles::Write(m_screen.Folder().File("orb.lvb"), OrbLevel(), &error)) << error;
        m_screen.Env().LoadLevel("orb.lvb");
    }
    B* Throw(const tbVector3& at, const tbVector3& velocity, const tbVector3& fallback = tbVector3(0.0f, 3.0f, 0.0f)) {
        ProjectileParams params;
        params.anbPath = "player/chaosOrb.anb";
        params.animName = "orb";
        params.size = tbVector3(0.5f, 0.5f, 0.5f);
        params.flags = Projectile::kFlag_EndOnProtectHit;
        params.collisionMask = 33415u;
        params.lifetime = 2.5f;
        B* orb = new B(&m_screen.Env(), at, fallback, velocity, params, 0);
        m_screen.Env().AddActor(orb);
        m_watch = std::make_unique<tbActorWatch>(orb);
        return orb;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
    }
    bool Leaving() const { return m_watch->IsLeaving(); }
    PlayerTestScreen& Screen() { return m_screen; }

private:
    PlayerTestScreen m_screen;
    std::unique_ptr<tbActorWatch> m_watch;
};

tbCollisionContact Contact(f32 nx, f32 ny) {
    tbCollisionContact c;
    c.normal = tbVector3(nx, ny, 0.0f);
    return c;
}

}  // namespace

TEST(BounceProjectileTest, ContactsBounceAtFixedSpeedsAndOnlyAFallingOrbGoesUp) {
    const struct {
        f32 nx, ny;
        tbVector3 before, after;
    } cases[] = {
        {0.0f, 1.0f, {5, -10, 0}, {5, 21, 0}},     // floor while falling
        {0.0f, 1.0f, {5, 10, 0}, {5, 10, 0}},      // floor while rising: not sent down
        {0.0f, -1.0f, {5, 10, 0}, {5, -21, 0}},    // ceiling while rising
        {0.0f, -1.0f, {5, -3, 0}, {5, -3, 0}},     // ceiling while falling
        {1.0f, 0.0f, {-12, 3, 0}, {24, 3, 0}},     // a wall on the left
        {-1.0f, 0.0f, {12, 3, 0}, {-24, 3, 0}},    // a wall on the right
        {0.05f, -0.05f, {12, 3, 0}, {12, 3, 0}},   // a glancing touch
        {-0.7f, 0.7f, {12, -3, 0}, {-24, 21, 0}},  // a corner
    };
    OrbGym gym;
    for (const auto& c : cases) {
        B* orb = gym.Throw(tbVector3(0.0f, 5.0f, 0.0f), c.before);
        orb->Update(0.0f);
        orb->OnCollision(Contact(c.nx, c.ny));
        const tbVector3 v = orb->GetPhysics()->GetLinearVelocity();
        EXPECT_FLOAT_EQ(v.x, c.after.x) << c.nx << "," << c.ny;
        EXPECT_FLOAT_EQ(v.y, c.after.y) << c.nx << "," << c.ny;
        orb->Burst();
        gym.Frames(1);
    }
}

TEST(BounceProjectileTest, ThrownIntoAWallAfterTheFirstMomentsItStartsAtTheThrower) {
    OrbGym gym;
    const tbVector3 inWall(12.0f, 5.0f, 0.0f), thrower(8.0f, 3.0f, 0.0f);
    EXPECT_FLOAT_EQ(B::ChooseStart(&gym.Screen().Env(), inWall, thrower, tbVector3(0.5f, 0.5f, 0.5f)).x, inWall.x)
        << "the screen's first moments trust the start";
    gym.Frames(10);
    EXPECT_FLOAT_EQ(B::ChooseStart(&gym.Screen().Env(), inWall, thrower, tbVector3(0.5f, 0.5f, 0.5f)).x, thrower.x);
    const tbVector3 open(4.0f, 5.0f, 0.0f);
    EXPECT_FLOAT_EQ(B::ChooseStart(&gym.Screen().Env(), open, thrower, tbVector3(0.5f, 0.5f, 0.5f)).x, open.x);
    B* orb = gym.Throw(inWall, tbVector3(12.0f, 4.0f, 0.0f), thrower);
    EXPECT_NEAR(orb->GetPosition().x, thrower.x, 0.01f);
}

TEST(BounceProjectileTest, AtTheCameraBoundsItLeavesAtExactlyTwentyFour) {
    OrbGym gym;
    gym.Screen().Camera().SetBoundsOverride(tbShape(tbVector3(0.0f, 5.0f, 0.0f), 6.0f, 10.0f, 10.0f));
    const struct { f32 x, vx, after; } cases[] = {{5.8f, 12.0f, -24.0f}, {-5.8f, -30.0f, 24.0f}, {0.0f, 12.0f, 12.0f}};
    for (const auto& c : cases) {
        B* orb = gym.Throw(tbVector3(c.x, 5.0f, 0.0f), tbVector3(c.vx, 0.0f, 0.0f));
        orb->Update(0.0f);
        EXPECT_FLOAT_EQ(orb->GetPhysics()->GetLinearVelocity().x, c.after) << c.x;
        EXPECT_FLOAT_EQ(orb->GetCombat().GetAttackData().GetKnockbackDir().x, c.after < 0.0f ? -1.0f : 1.0f);
        orb->Burst();
        gym.Frames(1);
    }
}

TEST(BounceProjectileTest, TailsLagThreeSixAndNineStepsAndBlinkEveryStep) {
    OrbGym gym;
    B* orb = gym.Throw(tbVector3(-20.0f, 8.0f, 0.0f), tbVector3(12.0f, 0.0f, 0.0f));
    std::vector<tbVector3> history;
    bool shown[B::kTailCount];
    for (int32 k = 0; k < B::kTailCount; ++k) shown[k] = orb->GetTail(k)->IsVisible();
    for (int32 i = 0; i < 14; ++i) {
        gym.Frames(1);
        history.push_back(orb->GetTrailPoint(1));
        for (int32 k = 0; k < B::kTailCount; ++k) {
            EXPECT_NE(orb->GetTail(k)->IsVisible(), shown[k]) << "frame " << i << " tail " << k;
            shown[k] = orb->GetTail(k)->IsVisible();
        }
    }
    const int32 last = int32(history.size()) - 1;
    const int32 lags[B::kTailCount] = {2, 5, 8};  // entry 1 is the newest step
    for (int32 k = 0; k < B::kTailCount; ++k) {
        EXPECT_FLOAT_EQ(orb->GetTail(k)->GetPosition().x, history[size_t(last - lags[k])].x) << k;
        EXPECT_FLOAT_EQ(orb->GetTail(k)->GetPosition().z, 0.71f);
    }
    EXPECT_GT(orb->GetTrailPoint(1).x, orb->GetTrailPoint(10).x);
}

TEST(BounceProjectileTest, LandedHitsBurstReverseOrCountAKill) {
    OrbGym gym;
    g_saveSlot.uSubweaponTypeKill = 0;
    B* orb = gym.Throw(tbVector3(0.0f, 6.0f, 0.0f), tbVector3(12.0f, 0.0f, 0.0f));
    orb->OnAttackLanded(nullptr, 0x1);
    EXPECT_FALSE(gym.Leaving()) << "mode word 2: a plain hit goes on";
    orb->OnAttackLanded(nullptr, 0x2);
    EXPECT_FLOAT_EQ(orb->GetPhysics()->GetLinearVelocity().x, -12.0f);
    AchievementCounterComponent* streak = gym.Screen().Env().GetAchievementCounter();
    const uint8 before = streak ? streak->GetCount() : 0;
    orb->OnAttackLanded(nullptr, 0x200);
    EXPECT_NE(g_saveSlot.uSubweaponTypeKill & (1u << 10), 0u);
    if (streak) {
        EXPECT_EQ(streak->GetCount(), before + 1);
    }
    EXPECT_FALSE(gym.Leaving());
    orb->OnAttackLanded(nullptr, 0x4000);
    EXPECT_TRUE(gym.Leaving());
    gym.Frames(1);
}

TEST(BounceProjectileTest, ItEndsWithItsLifetime) {
    OrbGym gym;
    gym.Throw(tbVector3(-20.0f, 8.0f, 0.0f), tbVector3(12.0f, 4.0f, 0.0f));
    gym.Frames(140);
    EXPECT_FALSE(gym.Leaving()) << "bouncing on the floor";
    gym.Frames(20);
    EXPECT_TRUE(gym.Leaving());
}

}  // namespace BounceProjectileTests
