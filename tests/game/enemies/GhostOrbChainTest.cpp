// The chained ghost orb: link counts by "HEIGHT" (kept to the twenty links it holds), the hit
// that phases it out and sends four light waves for the hitter, the bounce sequence after the
// speeds 5 and 20, and the boss path that waits for its speed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "SplineLevelKit.h"
#include "anim/tbAnimComponent.h"
#include "enemies/GhostOrbChain.h"
#include "enemies/Projectile.h"
#include "framework/gkEnv.h"
#include "tbLogCapture.h"
#include "tbSampleStruckObjects.h"
#include "world/tbEnv.h"

namespace GhostOrbChainTests {

namespace {

const tbVector3 kRight(1.0f, 1.0f, 0.0f);

class GhostOrbChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // The light waves' bundle comes with the struck objects'.
        ASSERT_TRUE(tbSampleStruckObjects::WriteBundles(".", &error)) << error;
    }
    GhostOrbChain* Orb(const EnemyTestKit::Properties& keys, const tbVector3& at) {
        return m_kit.Spawn<GhostOrbChain>(keys, at, kRight);
    }
    static AttackData Hit(int32 type, const tbVector3& origin, f32 knockX) {
        AttackData hit = EnemyTestKit::Blow(type, origin, knockX);
        hit.SetPlayerIndex(0);
        return hit;
    }
    EnemyTestKit m_kit{false};
};

TEST_F(GhostOrbChainTest, LinkCountsByHeightStayWithinTheTwentyLinks) {
    const struct {
        const char* height;
        int32 links;
        bool logged;
    } cases[] = {{"1", 1, false},   {"3", 6, false},   {"0.5", 0, false}, {"7.75", 19, false},
                 {"0.25", 0, true}, {"8.5", 19, true}, {"40", 19, true},  {"-3", 0, true}};
    f32 x = -16.0f;
    for (const auto& c : cases) {
        tbLogCapture log;
        GhostOrbChain* orb = Orb({{"HEIGHT", c.height}}, tbVector3(x, -8.0f, 0.0f));
        x += 4.0f;
        EXPECT_EQ(orb->GetLinkCount(), c.links) << c.height;
        EXPECT_EQ(log.Contains("GhostOrbChain"), c.logged) << c.height;
        for (int32 i = 0; i <= c.links; ++i) EXPECT_NE(orb->GetLink(i), nullptr) << c.height << " link " << i;
        EXPECT_EQ(orb->GetLink(c.links + 1), nullptr) << c.height;
    }
    m_kit.Frames(2);
    GhostOrbChain* three = Orb({}, tbVector3(0.0f, 0.0f, 0.0f));
    m_kit.Frames(1);
    EXPECT_NEAR(three->GetAnchor().y - three->GetHome().y, 4.8f, 1e-4f) << "HEIGHT 3 by default";
    EXPECT_NEAR(three->GetHome().y, 1.6f, 1e-4f) << "raised a tile";
    EXPECT_NEAR(three->GetLink(5)->GetPosition().y, three->GetAnchor().y, 1e-3f) << "the last link at the anchor";
    EXPECT_FLOAT_EQ(three->GetLink(5)->GetPosition().z, 3.1f);
    EXPECT_NEAR(three->GetLink(6)->GetPosition().y, three->GetAnchor().y, 1e-4f) << "and the base on it";
}

TEST_F(GhostOrbChainTest, AHitPhasesItOutAndSendsFourWavesForTheHitter) {
    GhostOrbChain* orb = Orb({}, tbVector3(0.0f, 0.0f, 0.0f));
    m_kit.Frames(1);
    const uint32 before = m_kit.Env().CountActorsByType(Projectile::kTypeKey);
    EXPECT_EQ(orb->GetHitFlags(EnemyTestKit::Blow(1, orb->GetPosition())), 0u) << "a sword from no player";
    EXPECT_EQ(orb->GetHitFlags(Hit(7, orb->GetPosition(), 1.0f)), 0u);
    EXPECT_EQ(orb->GetHitFlags(Hit(4, orb->GetPosition(), 1.0f)), GhostOrbChain::kAnswer_Thrust);
    EXPECT_EQ(orb->GetHitFlags(Hit(35, orb->GetPosition(), 1.0f)), GhostOrbChain::kAnswer_Charge);
    orb->GetCombat().ReceiveHit(Hit(1, orb->GetPosition() - tbVector3(1, 0, 0), 1.0f), 0);
    EXPECT_EQ(orb->GetCombat().GetHealth(), 1.0f) << "it never takes damage";
    m_kit.Frames(1);
    ASSERT_EQ(orb->GetState(), GhostOrbChain::kOrbState_PhasedOut);
    EXPECT_EQ(orb->GetHitPlayer(), 0);
    tbActor* waves[8] = {};
    const uint32 count = m_kit.Env().FindActorsByType(8, waves, Projectile::kTypeKey);
    EXPECT_EQ(count - before, 4u);
    EXPECT_EQ(orb->GetHitFlags(Hit(1, orb->GetPosition(), 1.0f)), 0u) << "not while phased out";
    m_kit.RunFor(0.9f);
    EXPECT_EQ(orb->GetState(), GhostOrbChain::kOrbState_PhasedOut);
    m_kit.RunFor(0.2f);
    EXPECT_EQ(orb->GetState(), GhostOrbChain::kOrbState_Hanging);
    EXPECT_TRUE(orb->GetAnim()->IsVisible());
}

TEST_F(GhostOrbChainTest, BouncesAwayFromTheAttackerWithShrinkingLimits) {
    const struct {
        int32 type;
        f32 speeds[4], factors[4];
    } cases[] = {{1, {3.0f, 1.8f, 1.08f, 0.648f}, {0.7225f, 0.8281f, 0.8949f, 0.9362f}},
                 {34, {12.0f, 7.2f, 4.32f, 2.592f}, {0.3f, 0.4096f, 0.6147f, 0.7576f}}};
    for (const auto& c : cases) {
        GhostOrbChain* orb = Orb({}, tbVector3(0.0f, 0.0f, 0.0f));
        m_kit.Frames(1);
        const f32 x = orb->GetPosition().x;
        orb->GetCombat().ReceiveHit(Hit(c.type, orb->GetPosition() - tbVector3(1, 0, 0), 1.0f), 0);
        std::vector<f32> speeds, factors;
        int32 bounces = 0;
        for (int32 i = 0; i < 600 && speeds.size() < 4; ++i) {
            m_kit.Frames(1);
            if (i == 5) {
                EXPECT_GT(orb->GetPosition().x, x) << c.type << ": away from the attacker on its left";
            }
            if (orb->GetBounces() != bounces) {
                bounces = orb->GetBounces();
                speeds.push_back(std::fabs(orb->GetSwingSpeed()));
                factors.push_back(orb->GetSwingFactor());
            }
        }
        ASSERT_EQ(speeds.size(), 4u) << c.type;
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(speeds[i], c.speeds[i], 1e-3f) << c.type << " bounce " << i;
            EXPECT_NEAR(factors[i], c.factors[i], 1e-3f) << c.type << " bounce " << i;
        }
        m_kit.RunFor(10.0f);
        EXPECT_EQ(orb->GetSwingSpeed(), 0.0f) << c.type;
        EXPECT_EQ(orb->GetBounces(), 5) << c.type << ": held at five";
        EXPECT_NEAR(orb->GetPosition().x, x, 1e-3f) << c.type << ": hanging straight down again";
        orb->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
}

TEST_F(GhostOrbChainTest, ABossPathWaitsForItsSpeed) {
    ASSERT_TRUE(SplineLevelKit::Load(m_kit.Env(), {{"orbPath", {tbVector3(0, 0, 0), tbVector3(8, 0, 0)}}}, {}));
    SplineLevelKit points(m_kit.Env());
    tbSpawnPoint* point = points.MakePoint("orb", {{"BOSS", ""}, {"PATH", "orbPath"}, {"TIME", "2"}});
    auto* orb = new GhostOrbChain(m_kit.ScreenEnv(), point, tbVector3(0.0f, 0.0f, 0.0f), kRight);
    m_kit.AddToScreen(orb);
    ASSERT_TRUE(orb->HasPath());
    EXPECT_TRUE(orb->IsPathPaused());
    m_kit.Frames(2);
    const tbVector3 home = orb->GetHome();
    m_kit.RunFor(0.5f);
    EXPECT_NEAR(orb->GetHome().x, home.x, 1e-4f) << "still until the boss sets it moving";
    orb->SetPathSpeed(1.0f);
    m_kit.RunFor(0.5f);
    EXPECT_GT(orb->GetHome().x, home.x + 0.5f) << "home and anchor ride the path";
    EXPECT_NEAR(orb->GetAnchor().x, orb->GetHome().x, 1e-4f);
    EXPECT_NEAR(orb->GetPosition().x, orb->GetHome().x, 1e-3f) << "the orb hangs below its home";
    orb->SetFlag(tbActor::kFlag_DestroyPending);
    m_kit.Frames(1);
}

}  // namespace

}  // namespace GhostOrbChainTests
