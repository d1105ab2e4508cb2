// The lava drop: it forms, falls at one speed with its attack on, splashes on the floor and
// goes; only slashes and lantern flames burst it; the second entity type differs only in look;
// a drop of a level lets its spawn point go when it is gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ObjectTestScreen.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "framework/gkEnv.h"
#include "objects/LavaDrop.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbSampleHazards.h"
#include "tbTestFrame.h"

namespace LavaDropTests {

namespace {

class LavaDropTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleHazards::WriteBundles(".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->MoveCamera(0.0f, 0.0f);
        // A solid floor whose top is at y = 0.
        m_floor = new tbActor(&m_screen->Env(), nullptr);
        tbPhysicsComponentBox2D* body = tbPhysicsUtils::CreateBoxBody(
            LevelObjectUtil::GetPhysicsWorld(&m_screen->Env()), m_floor,
            tbBoxBodyDef(tbVector3(0.0f, -1.0f, 0.0f), tbVector3(20.0f, 1.0f, 1.0f)).Filter(1, 0).Static());
        ASSERT_NE(body, nullptr);
        body->SetStatic();
        m_floor->AttachPhysicsComponent(body, true);
        m_screen->AddToScreen(m_floor);
    }
    LavaDrop* Make(int32 variant, f32 y = 6.0f) {
        auto* drop = new LavaDrop(&m_screen->Env(), nullptr, tbVector3(0.0f, y, 0.0f), variant);
        m_screen->AddToScreen(drop);
        return drop;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    tbActor* m_floor = nullptr;
};

TEST_F(LavaDropTest, EitherTypeFormsFallsSteadilyAndSplashesOnTheFloor) {
    for (const int32 variant : {0, 1}) {
        LavaDrop* drop = Make(variant);
        tbActorWatch watch(drop);
        EXPECT_EQ(drop->IsVariant(), variant == 1);
        EXPECT_NEAR(drop->GetPosition().y, 6.75f, 1e-4f);
        m_screen->Frame(kFrame);
        EXPECT_EQ(drop->GetState(), LavaDrop::kState_Forming);
        EXPECT_EQ(drop->GetCombat().GetAttackMask(), 0u) << "a forming drop hurts nobody";
        int32 frames = 0;
        while (drop->GetState() == LavaDrop::kState_Forming && frames++ < 60) m_screen->Frame(kFrame);
        ASSERT_EQ(drop->GetState(), LavaDrop::kState_Falling);
        EXPECT_EQ(drop->GetCombat().GetAttackMask(), 1u);
        const f32 from = drop->GetPosition().y;
        for (int32 i = 0; i < 6; ++i) m_screen->Frame(kFrame);
        if (drop->GetState() == LavaDrop::kState_Falling) {
            EXPECT_NEAR(from - drop->GetPosition().y, 21.0f * 6.0f * kFrame, 0.2f);
        }
        for (int32 i = 0; i < 60 && drop->GetState() == LavaDrop::kState_Falling; ++i) m_screen->Frame(kFrame);
        ASSERT_EQ(drop->GetState(), LavaDrop::kState_Splash);
        EXPECT_NEAR(drop->GetBody()->GetVelocity().y, 0.0f, 1e-4f);
        for (int32 i = 0; i < 60 && !watch.IsDeleted(); ++i) m_screen->Frame(kFrame);
        EXPECT_TRUE(watch.IsDeleted());
    }
}

TEST_F(LavaDropTest, OnlySlashesAndLanternFlamesBurstIt) {
    LavaDrop* drop = Make(0);
    const struct {
        int32 type;
        uint32 flags;
    } cases[] = {{5, 1u}, {32, 1u}, {2, 0u}, {3, 0u}, {4, 0u}, {7, 0u}};
    for (const auto& c : cases) {
        AttackData attack;
        attack.SetType(c.type);
        EXPECT_EQ(drop->GetHitFlags(attack), c.flags) << c.type;
    }
    tbActorWatch watch(drop);
    drop->OnKilled(AttackData());
    m_screen->Frame(kFrame);
    m_screen->Frame(kFrame);
    EXPECT_TRUE(watch.IsDeleted());
}

TEST_F(LavaDropTest, ALevelsDropLetsItsSpawnPointGoWhenItIsGone) {
    tbSpawnPoint* point = m_screen->MakePoint({}, tbVector3(0.0f, 6.0f, 0.0f));
    auto* drop = new LavaDrop(&m_screen->Env(), point, tbVector3(0.0f, 6.0f, 0.0f), 0);
    point->SetSpawnedActor(drop);
    m_screen->AddToScreen(drop);
    EXPECT_EQ(drop->GetSpawnPoint(), point);
    drop->OnKilled(AttackData());
    m_screen->Frame(kFrame);
    m_screen->Frame(kFrame);
    EXPECT_EQ(point->GetSpawnedActor(), nullptr) << "the point would otherwise keep a deleted drop";
}

}  // namespace

}  // namespace LavaDropTests
