// The dig clod: which attacks hit it, the first hit that knocks it loose for good and the
// second that breaks it for its money (none from a water clod, straight up after the dash
// slash), the shoulder bash's longer throw, the rapid-hit cooldown and the money it keeps.
#include <gtest/gtest.h>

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
#include "objects/DigClod.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "pickups/RirozudoPickup.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"

namespace DigClodTests {

namespace {

using StruckObjectKit::RunFor;

using DigTestKit::Hit;

class DigClodTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        g_saveSlot.Reset(false);
        DigTestKit::WriteBundles();
        m_screen = std::make_unique<ObjectTestScreen>();
        StruckObjectKit::AddSolid(&m_screen->Env(), -40.0f, 40.0f, -1.0f);
    }
    void TearDown() override { m_screen.reset(); }

    DigClod* Make(const ObjectTestScreen::Properties& properties = {}, f32 facing = 1.0f) {
        m_point = m_screen->MakePoint(properties, tbVector3(0.0f, 0.8f, 0.0f));
        auto* clod = new DigClod(&m_screen->Env(), m_point, tbVector3(), tbVector3(facing, 1.0f, 1.0f));
        m_screen->AddToScreen(clod);
        m_screen->Frame();
        return clod;
    }
    int32 GemTotal() { return DigTestKit::GemTotal(m_screen->Env()); }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    tbSpawnPoint* m_point = nullptr;
};

TEST_F(DigClodTest, HitAnswersByAttackAndFlags) {
    DigClod* clod = Make();
    const struct {
        int32 type;
        uint64 flags;
        uint32 answer;
    } cases[] = {
        {3, 0, 0x41},    {5, 0, 0x41},    {4, 0, 0x41},    {7, 0x2, 0}, {7, 0, 0x41}, {3, 0x1, 0},      {5, 0x2, 0x41},
        {19, 0x2, 0x41}, {20, 0x1, 0x41}, {43, 0x2, 0x41}, {32, 0, 0},  {28, 0, 0},   {27, 0, 0x40001},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clod->GetHitFlags(Hit(c.type, c.flags)), c.answer) << c.type << " " << c.flags;
}

TEST_F(DigClodTest, TheFirstHitKnocksItLooseTheSecondBreaksItForItsMoney) {
    const struct {
        const char* name;
        ObjectTestScreen::Properties properties;
        int32 pays;
    } cases[] = {{"gold", {}, 45}, {"water", {{"WATERSPURT", "1"}}, 0}, {"money drop", {{"MONEYDROP", "120"}}, 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32 before = GemTotal();
        DigClod* clod = Make(c.properties);
        tbActorWatch watch(clod);
        EXPECT_TRUE(clod->GetAnim()->IsPlaying("stuck"));
        EXPECT_NE(clod->GetCombat().ReceiveHit(Hit(3), 0), 0u);
        EXPECT_EQ(clod->GetCombat().GetHealth(), 1.0f) << "every hit does exactly one point";
        m_screen->Frame();
        EXPECT_TRUE(m_point->IsRemoved()) << "a loosened clod never comes back";
        EXPECT_FALSE(m_point->GetFlag());
        RunFor(*m_screen, 1.5f);
        ASSERT_EQ(clod->GetState(), DigClod::kState_Flying);
        EXPECT_GT(clod->GetPosition().x, 2.0f) << "thrown the way it faces";
        EXPECT_TRUE(clod->HasLanded());
        EXPECT_EQ(GemTotal(), before);
        EXPECT_NE(clod->GetCombat().ReceiveHit(Hit(5), 0), 0u);
        m_screen->Frame();
        EXPECT_TRUE(watch.IsLeaving());
        EXPECT_EQ(GemTotal() - before, c.pays);
    }
}

TEST_F(DigClodTest, TheDashSlashBreaksItAtOnceAndThrowsTheGemsUp) {
    const int32 before = GemTotal();
    DigClod* clod = Make();
    tbActorWatch watch(clod);
    clod->GetCombat().ReceiveHit(Hit(27), 0);
    m_screen->Frame();
    EXPECT_TRUE(watch.IsLeaving());
    EXPECT_EQ(GemTotal() - before, 45);
    for (tbListNode* node = m_screen->Env().GetRegistry(gkEnv::kRegistry_Treasure).GetHead(); node;
         node = node->GetNext()) {
        EXPECT_GT(node->Get<RirozudoPickup>()->GetStoredVelocity().y, 20.0f) << "straight up";
    }
}

TEST_F(DigClodTest, TheShoulderBashThrowsItFurtherAndLower) {
    DigClod* plain = Make({}, -1.0f);
    plain->OnDamaged(Hit(3));
    EXPECT_EQ(plain->GetLaunch().x, DigClod::kLaunchX);
    EXPECT_LT(plain->GetBody()->GetLinearVelocity().x, 0.0f) << "a clod facing left flies left";
    DigClod* bashed = Make({{"LAUNCH_X", "10"}});
    bashed->OnDamaged(Hit(34));
    EXPECT_FLOAT_EQ(bashed->GetLaunch().x, 15.0f);
    EXPECT_FLOAT_EQ(bashed->GetLaunch().y, DigClod::kLaunchY * 0.8f);
    EXPECT_FLOAT_EQ(bashed->GetBody()->GetLinearVelocity().x, 15.0f);
}

TEST_F(DigClodTest, RapidHitsLandOnceATwelfthOfASecond) {
    DigClod* clod = Make();
    constexpr uint64 kRapid = 0x2000000;
    EXPECT_NE(clod->GetHitFlags(Hit(5, kRapid)), 0u);
    EXPECT_EQ(clod->GetHitFlags(Hit(5, kRapid)), 0u);
    RunFor(*m_screen, 0.1f);
    EXPECT_NE(clod->GetHitFlags(Hit(5, kRapid)), 0u);
}

TEST_F(DigClodTest, MoneyIsKeptWithinSixteenBits) {
    const struct {
        const char* text;
        uint32 money;
    } cases[] = {{"0", 0}, {"45", 45}, {"65535", 65535}, {"70000", 65535}, {"-5", 0}};
    for (const auto& c : cases) {
        tbSpawnPoint* point = m_screen->MakePoint({{"MONEYDROP", c.text}});
        EXPECT_EQ(DigClod::ReadMoney(point), c.money) << c.text;
    }
    EXPECT_EQ(DigClod::ReadMoney(nullptr), 45u);
}

TEST_F(DigClodTest, ALaunchedClodThrowsNoPiecesAndGlintsOnlyWhenGold) {
    DigClod* clod = Make();
    RunFor(*m_screen, 4.1f);
    EXPECT_TRUE(clod->GetAnim()->IsPlaying("glimmer")) << "every four seconds";
    DigClod* water = Make({{"WATERSPURT", "1"}});
    RunFor(*m_screen, 4.1f);
    EXPECT_TRUE(water->GetAnim()->IsPlaying("spurt"));
    water->Launch(tbVector3(6.0f, 10.0f, 0.0f));
    EXPECT_EQ(water->GetKind(), DigClod::kKind_Launched);
    RunFor(*m_screen, 0.1f);
    EXPECT_EQ(water->GetState(), DigClod::kState_Flying);
}

}  // namespace

}  // namespace DigClodTests
