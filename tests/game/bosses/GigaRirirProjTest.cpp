// The giant acolyte's shots: the lantern knocked up by a slash, the chest bullet's hit answers
// and burst, the symmetric flight step, and the finger flame that lands on a rail piece, keeps
// to its lane, passes on to the piece before and falls when its piece goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EnemyTestKit.h"
#include "bosses/GigaRirirProj.h"
#include "bosses/GigaRirirRailProj.h"
#include "combat/AttackData.h"
#include "player/GrindRail.h"
#include "scene/tbActorRef.h"
#include "tbGLTestContext.h"
#include "tbSampleGigaRirir.h"
#include "tbSampleRiders.h"
#include "world/tbEnv.h"

namespace GigaRirirProjTests {

using Shot = GigaRirirProj;
using Flame = GigaRirirRailProj;

class GigaRirirProjTest : public ::testing::Test {
protected:
    tbGLTestContext m_gl;
    void SetUp() override {
        m_kit.reset(new EnemyTestKit(false));
        std::string error;
        ASSERT_TRUE(tbSampleGigaRirir::Write(".", &error)) << error;
        ASSERT_TRUE(tbSampleRiders::WriteBundles(".", &error)) << error;
    }
    void TearDown() override { m_kit.reset(); }
    GrindRail* Piece(const tbVector3& at, int32 lane, int32 kind = 0) {
        auto* rail = new GrindRail(m_kit->ScreenEnv(), at, kind);
        rail->SetLaneId(lane);
        m_kit->AddToScreen(rail);
        return rail;
    }
    std::unique_ptr<EnemyTestKit> m_kit;
};

TEST_F(GigaRirirProjTest, ALanternStruckByASlashFliesUpHarmlessAndOtherBlowsOnlySound) {
    const struct { f32 fallSpeed, riseSpeed; } cases[] = {{-4.0f, 10.0f}, {-20.0f, 15.0f}, {-40.0f, 30.0f}};
    for (const auto& c : cases) {
        const tbVector3 v = Shot::StruckVelocity(tbVector3(3.0f, c.fallSpeed, 2.0f));
        EXPECT_FLOAT_EQ(v.y, c.riseSpeed) << c.fallSpeed;
        EXPECT_FLOAT_EQ(v.x, 3.0f);
        EXPECT_FLOAT_EQ(v.z, -2.0f);
    }
    for (int32 type : {1, 26}) {
        Shot* lantern = m_kit->Shoot<Shot>(tbVector3(), tbVector3(0.0f, -4.0f, 1.0f), Shot::kKind_Lantern);
        m_kit->Frames(1);
        EXPECT_EQ(lantern->GetCombat().GetAttackMask(), 1u);
        lantern->OnKilled(EnemyTestKit::Blow(type, tbVector3()));
        m_kit->Frames(1);
        EXPECT_EQ(lantern->GetState(), Shot::kState_Deflected) << type;
        EXPECT_EQ(lantern->GetCombat().GetAttackMask(), 0u);
        EXPECT_EQ(lantern->GetCombat().GetDefenseMask(), 0u);
        EXPECT_FLOAT_EQ(lantern->GetVelocity().y, 10.0f);
        EXPECT_FLOAT_EQ(lantern->GetVelocity().z, -1.0f);
    }
    for (int32 type : {27, 2}) {
        Shot* lantern = m_kit->Shoot<Shot>(tbVector3(), tbVector3(0.0f, -4.0f, 0.0f), Shot::kKind_Lantern);
        m_kit->Frames(1);
        lantern->OnKilled(EnemyTestKit::Blow(type, tbVector3()));
        m_kit->Frames(1);
        EXPECT_EQ(lantern->GetState(), Shot::kState_Fly) << type;
        EXPECT_LT(lantern->GetVelocity().y, 0.0f);
    }
}

TEST_F(GigaRirirProjTest, HitAnswersByKindAndAttackType) {
    Shot* lantern = m_kit->Shoot<Shot>(tbVector3(), tbVector3(), Shot::kKind_Lantern);
    Shot* bullet = m_kit->Shoot<Shot>(tbVector3(), tbVector3(), Shot::kKind_Bullet);
    Flame* flame = m_kit->Shoot<Flame>(tbVector3(), tbVector3(), tbVector3(-8.0f, 0.0f, 0.0f));
    m_kit->Frames(1);
    const struct {
        int32 type;
        uint32 lantern, bullet, flame;
    } cases[] = {{2, 1, 1, 0x40081}, {4, 1, 0, 0x40081}, {28, 1, 0, 0}, {29, 0, 0, 0}, {1, 1, 1, 0x40081}};
    for (const auto& c : cases) {
        const AttackData blow = EnemyTestKit::Blow(c.type, tbVector3());
        EXPECT_EQ(lantern->GetHitFlags(blow), c.lantern) << c.type;
        EXPECT_EQ(bullet->GetHitFlags(blow), c.bullet) << c.type;
        EXPECT_EQ(flame->GetHitFlags(blow), c.flame) << c.type;
    }
    EXPECT_EQ(bullet->GetCombat().GetAttackData().GetDamage(), 2.0f);
    EXPECT_EQ(bullet->GetCombat().GetAttackData().GetType(), 2);
    // A chest bullet struck down is spent: no more hits, and it goes.
    tbActorRef watch(bullet);
    bullet->OnKilled(EnemyTestKit::Blow(2, tbVector3()));
    m_kit->Frames(1);
    EXPECT_EQ(watch.Get(), nullptr);
    tbActorRef flameWatch(flame);
    flame->OnKilled(EnemyTestKit::Blow(2, tbVector3()));
    m_kit->Frames(2);
    EXPECT_EQ(flameWatch.Get(), nullptr);
}

TEST_F(GigaRirirProjTest, AShotStepsSymmetricallyUnderItsGravity) {
    const tbVector3 v(6.0f, 30.0f, 0.0f), g(0.0f, -80.0f, 0.0f);
    Shot* lantern = m_kit->Shoot<Shot>(tbVector3(), v, Shot::kKind_Lantern);
    lantern->SetGravity(g);
    m_kit->Frames(30);
    const f32 t = 30.0f * EnemyTestKit::kFrame;
    EXPECT_NEAR(lantern->GetPosition().x, v.x * t, 1e-3f);
    EXPECT_NEAR(lantern->GetPosition().y, v.y * t + 0.5f * g.y * t * t, 1e-3f);
    EXPECT_NEAR(lantern->GetVelocity().y, v.y + g.y * t, 1e-3f);
    // Above the camera it is never culled; once below, the screen may cull it.
    EXPECT_EQ(lantern->GetCullMode(), tbActor::kCull_Never);
    m_kit->Frames(30);
    EXPECT_LT(lantern->GetPosition().y, 0.0f);
    EXPECT_EQ(lantern->GetCullMode(), tbActor::kCull_OutsideActive);
}

TEST_F(GigaRirirProjTest, AFlameLandsRidesItsLaneAndPassesToThePieceBefore) {
    // Two pieces of lane 0 end to end, and a piece of lane 1 just below across their joint.
    GrindRail* left = Piece(tbVector3(-3.2f, 0.0f, 0.0f), 0);
    GrindRail* right = Piece(tbVector3(0.0f, 0.0f, 0.0f), 0);
    GrindRail* other = Piece(tbVector3(-1.6f, -0.3f, 0.0f), 1);
    Flame* flame =
        m_kit->Shoot<Flame>(tbVector3(2.4f, 0.6f, 0.0f), tbVector3(0.0f, -20.0f, 0.0f), tbVector3(-8.0f, 0.0f, 0.0f));
    int32 frames = 0;
    while (flame->GetState() != Flame::kState_Ride && frames < 20) {
        m_kit->Frames(1);
        ++frames;
    }
    ASSERT_EQ(flame->GetState(), Flame::kState_Ride);
    EXPECT_EQ(flame->GetRail(), right);
    EXPECT_EQ(flame->GetRailCooldown(), Flame::kRailCooldown);
    EXPECT_EQ(flame->GetAcceleration().y, 0.0f);
    // It runs left along the rail, on it, and passes to the piece before, never to the lane-1
    // piece it touches on the way.
    for (int32 i = 0; i < 30; ++i) {
        m_kit->Frames(1);
        ASSERT_EQ(flame->GetState(), Flame::kState_Ride) << i;
        ASSERT_NE(flame->GetRail(), other) << i;
    }
    EXPECT_EQ(flame->GetRail(), left);
    EXPECT_NEAR(flame->GetPosition().y, 0.0f, 1e-3f);
    EXPECT_LT(flame->GetRailFraction(), 1.0f);
    // Past the left piece's end it falls.
    m_kit->Frames(20);
    EXPECT_EQ(flame->GetRail(), nullptr);
    EXPECT_EQ(flame->GetState(), Flame::kState_Fly);
    EXPECT_FLOAT_EQ(flame->GetVelocity().x, -8.0f);
}

TEST_F(GigaRirirProjTest, AFlameWhosePieceGoesFallsKeepingItsRunSpeed) {
    GrindRail* piece = Piece(tbVector3(-3.2f, 0.0f, 0.0f), 0);
    Flame* flame =
        m_kit->Shoot<Flame>(tbVector3(-0.4f, 0.3f, 0.0f), tbVector3(0.0f, -10.0f, 0.0f), tbVector3(-6.0f, 0.0f, 0.0f));
    for (int32 i = 0; i < 10 && flame->GetState() != Flame::kState_Ride; ++i) m_kit->Frames(1);
    ASSERT_EQ(flame->GetState(), Flame::kState_Ride);
    piece->SetFlag(tbActor::kFlag_DestroyPending);
    m_kit->Frames(2);
    EXPECT_EQ(flame->GetRail(), nullptr);
    EXPECT_EQ(flame->GetState(), Flame::kState_Fly);
    EXPECT_FLOAT_EQ(flame->GetAcceleration().y, Flame::kFallGravity);
    EXPECT_FLOAT_EQ(flame->GetVelocity().x, -6.0f);
    const f32 y = flame->GetPosition().y;
    m_kit->Frames(5);
    EXPECT_LT(flame->GetPosition().y, y);
}

}  // namespace GigaRirirProjTests
