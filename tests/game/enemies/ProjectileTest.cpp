// The projectile base: its lifetime with the puff it ends in, the team filter of its hit
// answers, reflection (side, speed, the kept lifetime), split lightning and the fall cap.
#include <gtest/gtest.h>

#include <string>

#include "PlayerTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackShape.h"
#include "enemies/FallSpeedCapComponent.h"
#include "effects/SpakEffect.h"
#include "enemies/Projectile.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbActorWatch.h"
#include "tbRootChildren.h"
#include "tbSamplePickups.h"
#include "tbTestFrame.h"

namespace ProjectileTests {

namespace {

AttackData Hit(int32 type, f32 knockX = 1.0f, int32 player = 0) {
    AttackData attack;
    attack.SetType(type);
    attack.SetDamage(1.0f);
    attack.SetKnockbackDir(tbVector3(knockX, 0.0f, 0.0f));
    attack.SetPlayerIndex(player);
    return attack;
}

class ProjectileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSamplePickups::WriteBundles(".", &error)) << error;
    }
    Projectile* Make(const ProjectileParams& params, const tbVector3& velocity = tbVector3(-6.0f, 0.0f, 0.0f)) {
        auto* shot = new Projectile(&m_screen.Env(), tbVector3(0.0f, 20.0f, 0.0f), velocity, params);
        // Kept however far it flies from the camera's area.
        shot->SetCullMode(0);
        m_screen.Env().AddActor(shot);
        return shot;
    }
    static ProjectileParams Params() {
        ProjectileParams params;
        params.anbPath = tbSamplePickups::kLightningBallPath;
        params.animName = "lightningBallSmall";
        params.size = tbVector3(0.4f, 0.4f, 0.5f);
        params.attackMask = 1;
        return params;
    }
    int32 Count(int32 typeKey) { return tbRootChildren::CountLiveOfType(m_screen.Env(), typeKey); }
    PlayerTestScreen m_screen;
};

TEST_F(ProjectileTest, DefaultParamsLiveThreeSeconds) {
    Projectile* shot = Make(Params());
    EXPECT_EQ(shot->GetTypeKey(), Projectile::kTypeKey);
    EXPECT_TRUE(shot->IsFacingLeft()) << "a negative x speed faces it left";
    int32 frames = 0;
    while (frames < 179 && !shot->IsDestroyPending()) {
        m_screen.Frame(kFrame);
        ++frames;
    }
    EXPECT_FALSE(shot->IsDestroyPending()) << frames << " lifetime " << shot->GetLifetime();
    const tbActorWatch watch(shot);
    m_screen.Frame(kFrame);
    m_screen.Frame(kFrame);
    EXPECT_TRUE(watch.IsLeaving()) << "ends at 3.0 s";
}

TEST_F(ProjectileTest, HitAnswers) {
    const struct {
        uint32 flags;
        int32 type;
        uint32 answer;
    } cases[] = {{0, 5, 0},
                 {Projectile::kFlag_EndOnHeroAttacks, 5, 1},
                 {Projectile::kFlag_EndOnHeroAttacks, 4, 0},
                 {Projectile::kFlag_EndOnHeroAttacks | Projectile::kFlag_PassType5, 5, 257},
                 {Projectile::kFlag_EndOnHeroAttacks, 57, 0},
                 {Projectile::kFlag_IgnoreType28 | Projectile::kFlag_EndOnHeroAttacks, 28, 0},
                 {Projectile::kFlag_OrbOnDash, 26, 1},
                 {Projectile::kFlag_TeamOnly, 2, 1}};
    for (const auto& c : cases) {
        ProjectileParams params = Params();
        params.flags = c.flags;
        Projectile* shot = Make(params);
        EXPECT_EQ(shot->GetHitFlags(Hit(c.type)), c.answer) << c.flags << " type " << c.type;
        AttackData prepared = Hit(c.type);
        shot->PrepareHit(prepared);
        EXPECT_EQ(prepared.GetDamage(), 0.0f) << "a struck projectile loses no health";
        shot->SetFlag(tbActor::kFlag_DestroyPending);
    }
}

TEST_F(ProjectileTest, AReflectedShotTurnsSidesAndSpeedsUp) {
    ProjectileParams params = Params();
    params.attackMask = 2;
    params.lifetime = 1.0f;
    Projectile* shot = Make(params, tbVector3(-8.0f, 0.0f, 0.0f));
    m_screen.Frame(kFrame);
    shot->OnDamaged(Hit(3, 1.0f, 0));
    EXPECT_EQ(shot->GetCombat().GetAttackMask(), 1u) << "now it strikes the enemies' side";
    EXPECT_TRUE(shot->GetCombat().GetAttackData().HasFlags(0x80000));
    EXPECT_FALSE(shot->IsFacingLeft());
    EXPECT_FLOAT_EQ(shot->GetPhysics()->GetLinearVelocity().x, 10.0f) << "1.25 x its speed, the other way";
    EXPECT_NEAR(shot->GetLifetime(), 1.0f - kFrame, 1e-4f) << "outside a battle the time left stays";
    EXPECT_EQ(shot->GetCombat().GetAttackPlayerIndex(), 0);
}

TEST_F(ProjectileTest, HeroAttacksEndAShotThatAsksForIt) {
    ProjectileParams params = Params();
    params.flags = Projectile::kFlag_EndOnHeroAttacks;
    Projectile* shot = Make(params);
    shot->OnDamaged(Hit(1));
    EXPECT_TRUE(shot->IsDestroyPending());
}

TEST_F(ProjectileTest, SplitLightningMakesThreeBalls) {
    ProjectileParams params = Params();
    params.endFlags = Projectile::kEnd_SplitLightning;
    Projectile* shot = Make(params, tbVector3(10.0f, 0.0f, 0.0f));
    const int32 before = Count(Projectile::kTypeKey);
    shot->SplitLightning(1.0f);
    EXPECT_EQ(Count(Projectile::kTypeKey), before + 3);
    EXPECT_FALSE(shot->GetEndFlags() & Projectile::kEnd_SplitLightning) << "once";
}

TEST_F(ProjectileTest, TheFallCapHoldsTheBody) {
    Projectile* shot = Make(Params(), tbVector3(0.0f, -40.0f, 0.0f));
    shot->AddComponent(new FallSpeedCapComponent(shot->GetPhysics(), -10.0f), true);
    m_screen.Frame(kFrame);
    EXPECT_GE(shot->GetPhysics()->GetLinearVelocity().y, -10.0f);
}

TEST_F(ProjectileTest, SetRotationTurnsTheShapesWithTheSprite) {
    Projectile* shot = Make(Params());
    ASSERT_NE(shot->GetCombat().GetAttackShape(), nullptr);
    EXPECT_FALSE(shot->GetCombat().GetAttackShape()->IsRotating());
    shot->SetRotation(1.5707964f);
    EXPECT_TRUE(shot->GetCombat().GetAttackShape()->IsRotating());
    ASSERT_NE(shot->GetAnim(), nullptr);
    EXPECT_FLOAT_EQ(shot->GetAnim()->GetAngle(), 1.5707964f);
}

}  // namespace

namespace {

TEST_F(ProjectileTest, SparkFollowUpsShowTheirRowWhereTheShotEnds) {
    const struct {
        int32 subKind;
        int32 row;
        f32 ahead;
    } cases[] = {{7, 4, 0.0f}, {18, 22, 0.7f}};
    for (const auto& c : cases) {
        ProjectileParams params = Params();
        params.flags = Projectile::kFlag_FollowUp;
        params.attack.m_subKind = c.subKind;
        Projectile* shot = Make(params, tbVector3(6.0f, 0.0f, 0.0f));
        const tbVector3 at = shot->GetPosition();
        shot->End();
        const std::vector<SpakEffect*> sparks = tbRootChildren::LiveOfClass<SpakEffect>(m_screen.Env());
        const SpakEffect* spark = sparks.empty() ? nullptr : sparks.back();
        ASSERT_NE(spark, nullptr) << c.subKind;
        EXPECT_EQ(spark->GetRow(), c.row);
        EXPECT_NEAR(spark->GetPosition().x, at.x + c.ahead, 0.001f) << c.subKind;
        m_screen.Frame(kFrame);
    }
}

}  // namespace

}  // namespace ProjectileTests
