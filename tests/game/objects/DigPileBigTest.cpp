// The big dig pile: only a downward thrust opens it; it then digs itself out in eight stages
// of 5/12 s, fountaining gems to alternate sides whose values step down so that they sum to
// the pile's money exactly, and times out at rest once a second after it appears.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "DigTestKit.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "objects/DigPileBig.h"
#include "pickups/Pickup.h"
#include "pickups/RirozudoPickup.h"
#include "player/OxygenBubble.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"

namespace DigPileBigTests {

namespace {

using DigTestKit::Hit;

class DigPileBigTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        g_saveSlot.Reset(false);
        tbRandom::Seed(99);
        DigTestKit::WriteBundles();
        m_screen.reset();
        m_screen = std::make_unique<ObjectTestScreen>();
        StruckObjectKit::AddSolid(&m_screen->Env(), -40.0f, 40.0f, -1.0f);
    }
    void TearDown() override { m_screen.reset(); }

    DigPileBig* Make(const ObjectTestScreen::Properties& properties = {}) {
        auto* pile = m_screen->Spawn<DigPileBig>(properties, tbVector3());
        m_screen->Frame();
        return pile;
    }
    /// The money of the gems on the screen, and how many lie on each side.
    int32 GemTotal(int32* left = nullptr, int32* right = nullptr) {
        int32 total = 0;
        for (tbListNode* node = m_screen->Env().GetRegistry(gkEnv::kRegistry_Treasure).GetHead(); node;
             node = node->GetNext()) {
            auto* gem = node->Get<RirozudoPickup>();
            total += gem->GetValue();
            if (left && gem->GetStoredVelocity().x < 0.0f) ++*left;
            if (right && gem->GetStoredVelocity().x > 0.0f) ++*right;
        }
        return total;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(DigPileBigTest, OnlyTheDownwardThrustOpensIt) {
    DigPileBig* pile = Make();
    for (int32 type : {3, 5, 19, 40, 7, 1}) {
        EXPECT_EQ(pile->GetCombat().ReceiveHit(Hit(type), 0), 0u) << type;
    }
    StruckObjectKit::RunFor(*m_screen, 0.5f);
    EXPECT_FALSE(pile->IsDigging());
    EXPECT_EQ(pile->GetCombat().ReceiveHit(Hit(4), 0), 1u);
    EXPECT_EQ(pile->GetHealth(), DigPileBig::kHealth) << "the thrust takes no health";
    EXPECT_TRUE(pile->IsDigging());
    EXPECT_EQ(pile->GetHitDirX(), 1.0f) << "the spray goes the way the hit pushes";
}

TEST_F(DigPileBigTest, ItsGemsSumExactlyToItsMoney) {
    const struct {
        const char* money;
        int32 total;
    } cases[] = {{nullptr, 250}, {"0", 0}, {"1", 1}, {"5000", 5000}, {"-40", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money ? c.money : "default");
        m_screen.reset();
        m_screen = std::make_unique<ObjectTestScreen>();
        StruckObjectKit::AddSolid(&m_screen->Env(), -40.0f, 40.0f, -1.0f);
        ObjectTestScreen::Properties properties;
        if (c.money) properties.push_back({"MONEYDROP", c.money});
        DigPileBig* pile = Make(properties);
        tbActorWatch watch(pile);
        const uint32 dug = g_saveSlot.rStats[0];
        pile->GetCombat().ReceiveHit(Hit(4), 0);
        // Eight stages of five steps of 1/12 s.
        int32 frames = 0;
        int32 lastStage = 0;
        while (!watch.IsLeaving() && frames < 5 * 60) {
            m_screen->Frame();
            ++frames;
            if (!watch.IsLeaving()) {
                EXPECT_GE(pile->GetStage(), lastStage);
                lastStage = pile->GetStage();
            }
        }
        EXPECT_TRUE(watch.IsLeaving());
        // Forty steps of 1/12 s: 10/3 s, a little more as each step ends on a whole frame.
        EXPECT_GE(frames, 196);
        EXPECT_LE(frames, 40 * 6);
        EXPECT_EQ(lastStage, 7);
        int32 left = 0, right = 0;
        EXPECT_EQ(GemTotal(&left, &right), c.total);
        if (c.total >= 250) {
            EXPECT_LE(std::abs(left - right), 1) << "the gems alternate sides";
        }
        EXPECT_EQ(g_saveSlot.rStats[0], dug + 1);
    }
}

TEST_F(DigPileBigTest, GemKindsFollowTheRoll) {
    const struct {
        uint32 roll;
        int32 kind;
    } cases[] = {{0, 1}, {8, 1}, {9, 2}, {18, 2}, {19, 3}, {31, 3}, {32, 5}, {37, 5}, {38, 4}, {99, 4}};
    for (const auto& c : cases) EXPECT_EQ(DigPileBig::KindForRoll(c.roll), c.kind) << c.roll;
}

TEST_F(DigPileBigTest, ItTimesOutAtRestAndBubblesUnderWater) {
    DigPileBig* pile = Make();
    StruckObjectKit::RunFor(*m_screen, 0.95f);
    EXPECT_TRUE(pile->GetAnim()->IsPlaying("idle"));
    StruckObjectKit::RunFor(*m_screen, 0.1f);
    EXPECT_TRUE(pile->GetAnim()->IsPlaying("timeOut")) << "one second after it appears";

    StruckObjectKit::AddSolid(&m_screen->Env(), 4.0f, 12.0f, 4.0f, DigObject::kWaterCategory, 8.0f);
    m_screen->Frame();
    DigPileBig* wet = m_screen->Spawn<DigPileBig>({}, tbVector3(8.0f, 0.0f, 0.0f));
    tbActorWatch watch(wet);
    m_screen->Frame();
    ASSERT_TRUE(wet->IsInWater());
    const uint32 bubbles = OxygenBubble::GetSpawnCount();
    wet->GetCombat().ReceiveHit(Hit(4), 0);
    StruckObjectKit::RunFor(*m_screen, 1.0f);
    const uint32 risen = OxygenBubble::GetSpawnCount() - bubbles;
    EXPECT_GE(risen, 10u) << "one every 2 to 6 frames";
    EXPECT_LE(risen, 30u);
    StruckObjectKit::RunFor(*m_screen, 3.0f);
    EXPECT_TRUE(watch.IsLeaving());
    for (tbListNode* node = m_screen->Env().GetRegistry(gkEnv::kRegistry_Treasure).GetHead(); node;
         node = node->GetNext()) {
        auto* gem = node->Get<RirozudoPickup>();
        if (gem->GetPosition().x > 4.0f) {
            EXPECT_NE(gem->GetPickupFlags() & DigPileBig::kGemPickupFlag, 0);
            EXPECT_FALSE(gem->IsTimed());
        }
    }
}

}  // namespace

}  // namespace DigPileBigTests
