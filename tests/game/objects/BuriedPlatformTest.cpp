// The buried platform: a hero landing on it wakes it; it shakes, rises to its speed cap and
// blinks away, slower and longer in co-op; nothing hurts it.
#include <gtest/gtest.h>

#include <memory>

#include "BlockTestKit.h"
#include "ObjectSoundLog.h"
#include "ObjectTestScreen.h"
#include "framework/gkEnv.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "framework/SessionManager.h"
#include "objects/BuriedPlatform.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbActorRef.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"
#include "tbSamplePlatforms.h"

namespace BuriedPlatformTests {

namespace {

using StruckObjectKit::kFrame;

class BuriedPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        std::string error;
        ASSERT_TRUE(tbSamplePlatforms::WriteBundles(".", &error)) << error;
        ObjectSoundLog::Start();
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->MoveCamera(0.0f, 0.0f);
    }
    void TearDown() override {
        m_screen.reset();
        ObjectSoundLog::Stop();
        g_sessionManager.Reset();
    }
    BuriedPlatform* Make(f32 x, f32 y = -8.0f) {
        tbSpawnPoint* point = m_screen->MakePoint({}, tbVector3(x, y, 0.0f));
        auto* platform = new BuriedPlatform(&m_screen->Env(), point, tbVector3(x, y, 0.0f));
        m_screen->Env().AddActor(platform);
        m_screen->Frame(kFrame);
        return platform;
    }
    struct Rise {
        f32 shake = 0.0f;
        f32 topSpeed = 0.0f;
        f32 riseTime = 0.0f;
        bool vanished = false;
    };
    /// Drops something of a hero's kind on the platform and times what follows.
    Rise Wake(BuriedPlatform* platform) {
        const tbVector3 at = platform->GetBody()->GetPosition();
        BlockTestKit::AddFaller(&m_screen->Env(), at + tbVector3(0.0f, 1.5f, 0.0f));
        Rise r;
        tbActorRef watch(platform);
        for (int32 i = 0; i < 900 && watch.Get(); ++i) {
            m_screen->Frame(kFrame);
            if (!watch.Get()) break;
            if (platform->GetState() == BuriedPlatform::kState_Shaking) r.shake += kFrame;
            if (platform->GetState() == BuriedPlatform::kState_Rising) {
                r.riseTime += kFrame;
                r.topSpeed = std::max(r.topSpeed, platform->GetBody()->GetVelocity().y);
            }
        }
        r.vanished = !watch.Get();
        return r;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(BuriedPlatformTest, AHeroWakesItAndItRisesToItsCapSoloAndSlowerInCoop) {
    const struct {
        int32 players;
        f32 shake, cap;
    } cases[] = {{1, 0.3f, 20.0f}, {2, 1.2f, 15.0f}};
    for (const auto& c : cases) {
        g_sessionManager.Reset();
        g_sessionManager.SetCoop(c.players > 1);
        BuriedPlatform* platform = Make(0.0f);
        EXPECT_EQ(platform->GetState(), BuriedPlatform::kState_Buried);
        for (int32 i = 0; i < 30; ++i) m_screen->Frame(kFrame);
        EXPECT_EQ(platform->GetState(), BuriedPlatform::kState_Buried) << "nothing stands on it";
        const Rise r = Wake(platform);
        EXPECT_NEAR(r.shake, c.shake, 0.05f) << c.players;
        EXPECT_NEAR(r.topSpeed, c.cap, 0.01f) << c.players;
        EXPECT_TRUE(r.vanished) << c.players;
    }
    EXPECT_EQ(ObjectSoundLog::Count(BuriedPlatform::kSound_Rise), 2);
    EXPECT_EQ(ObjectSoundLog::Count(BuriedPlatform::kSound_Stop), 2);
}

TEST_F(BuriedPlatformTest, JustBelowTheTopOfTheViewItStopsAtOnceAndBlinksAway) {
    BuriedPlatform* platform = Make(0.0f, 9.0f);
    BlockTestKit::AddFaller(&m_screen->Env(), platform->GetBody()->GetPosition() + tbVector3(0.0f, 1.5f, 0.0f));
    for (int32 i = 0; i < 60 && platform->GetState() != BuriedPlatform::kState_Rising; ++i) m_screen->Frame(kFrame);
    ASSERT_EQ(platform->GetState(), BuriedPlatform::kState_Rising);
    m_screen->Frame(kFrame);
    m_screen->Frame(kFrame);
    EXPECT_EQ(platform->GetState(), BuriedPlatform::kState_Vanishing);
    uint32 category = 1, mask = 1;
    platform->GetBody()->GetCollisionFilter(category, mask);
    EXPECT_EQ(category, 0u);
    int32 flips = 0;
    bool seen = platform->GetAnim()->IsVisible();
    for (int32 i = 0; i < 60; ++i) {
        m_screen->Frame(kFrame);
        if (platform->GetAnim()->IsVisible() != seen) ++flips, seen = !seen;
    }
    EXPECT_GE(flips, 15) << "a blink every 0.05 s";
}

TEST_F(BuriedPlatformTest, NothingHurtsIt) {
    BuriedPlatform* platform = Make(0.0f);
    for (int32 type : {1, 4, 5, 7, 19}) EXPECT_EQ(platform->GetHitFlags(StruckObjectKit::Attack(type)), 0u) << type;
    AttackData attack = StruckObjectKit::Attack(5);
    platform->PrepareHit(attack);
    EXPECT_EQ(attack.GetDamage(), 0.0f);
}

}  // namespace

}  // namespace BuriedPlatformTests
