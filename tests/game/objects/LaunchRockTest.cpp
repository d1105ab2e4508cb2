// The launch rock (the bounce bush): its hit answers by state, the launch and its rise, top and
// fall, a strike from above while it rises, the shake of a charge, "NO_X_MOVEMENT", and the
// alchemist's fire that burns it for good and pays its money once.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "anim/tbAnimComponent.h"
#include "ObjectSoundLog.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "framework/RivalUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "objects/LaunchRock.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"

namespace LaunchRockTests {

namespace {

using StruckObjectKit::Attack;
using StruckObjectKit::AttackSpec;
using StruckObjectKit::RunFor;

constexpr f32 kFloor = -5.0f;

std::vector<int32> s_drops;
void RecordDrop(tbEnv*, const tbVector3&, int32 amount) { s_drops.push_back(amount); }

class LaunchRockTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        s_drops.clear();
        StruckObjectKit::WriteBundles();
        ObjectSoundLog::Start();
        m_screen = std::make_unique<ObjectTestScreen>();
        gkLevelHooks::Get().dropMoney = &RecordDrop;
        StruckObjectKit::AddSolid(&m_screen->Env(), -30.0f, 30.0f, kFloor);
    }
    void TearDown() override {
        m_screen.reset();
        ObjectSoundLog::Stop();
    }
    LaunchRock* Make(f32 x, tbSpawnPoint* point = nullptr) {
        if (!point) point = m_screen->MakePoint({}, tbVector3(x, kFloor + 1.0f, 0.0f));
        auto* bush = new LaunchRock(&m_screen->Env(), point, tbVector3(x, kFloor + LaunchRock::kHalfSize, 0.0f));
        m_screen->Env().AddActor(bush);
        RunFor(*m_screen, 0.1f);
        return bush;
    }
    AttackData Hit(int32 type, f32 knockbackY = 1.0f) {
        AttackSpec spec;
        spec.type = type;
        spec.knockback = tbVector3(1.0f, knockbackY, 0.0f);
        return Attack(spec);
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(LaunchRockTest, HitAnswersByState) {
    LaunchRock* bush = Make(0.0f);
    ASSERT_EQ(bush->GetState(), LaunchRock::kState_Idle);
    const struct {
        int32 type;
        uint32 answer;
    } resting[] = {{5, 0x121}, {28, 0}, {27, 0x40001}, {4, 0x41}, {1, 0x41}, {19, 0x41}, {34, 0x40001}, {35, 0x40001}};
    for (const auto& c : resting) EXPECT_EQ(bush->GetHitFlags(Attack(c.type)), c.answer) << c.type;

    bush->OnDamaged(Hit(5));
    RunFor(*m_screen, 0.1f);
    ASSERT_EQ(bush->GetState(), LaunchRock::kState_Rise);
    EXPECT_EQ(bush->GetHitFlags(Attack(34)), 1u) << "a charge meets it in the air";
    EXPECT_EQ(bush->GetHitFlags(Attack(28)), 0x41u) << "only a resting bush lets the blink slash pass";

    bush->GetStateComponent().SetState(LaunchRock::kState_Fall);
    m_screen->Frame();
    EXPECT_EQ(bush->GetHitFlags(Attack(34)), 0u) << "falling through the air";
    bush->GetStateComponent().SetState(LaunchRock::kState_Gone);
    m_screen->Frame();
    EXPECT_EQ(bush->GetHitFlags(Attack(5)), 0u);
    EXPECT_TRUE(bush->IsGone());
}

TEST_F(LaunchRockTest, ASlashLaunchesItThatRisesSlowsAtTheTopAndFallsBack) {
    LaunchRock* bush = Make(0.0f);
    const f32 rest = bush->GetPosition().y;
    bush->OnDamaged(Hit(5));
    EXPECT_EQ(ObjectSoundLog::Count(LaunchRock::kSound_Launch), 1);
    m_screen->Frame();
    ASSERT_EQ(bush->GetState(), LaunchRock::kState_Rise);
    std::vector<f32> speeds;
    while (bush->GetState() == LaunchRock::kState_Rise && speeds.size() < 40) {
        speeds.push_back(bush->GetVelocity().y);
        m_screen->Frame();
    }
    ASSERT_GE(speeds.size(), 19u);
    EXPECT_LE(speeds.size(), 21u) << "a third of a second";
    EXPECT_GT(speeds.front(), 38.0f);
    EXPECT_LE(speeds.front(), LaunchRock::kRiseSpeed);
    for (size_t i = 1; i < speeds.size(); ++i) EXPECT_LE(speeds[i], speeds[i - 1] + 1e-4f) << i;
    EXPECT_EQ(bush->GetState(), LaunchRock::kState_Top);
    EXPECT_GT(bush->GetPosition().y, rest + 4.0f);
    EXPECT_EQ(ObjectSoundLog::Count(LaunchRock::kSound_Spring), 1);

    RunFor(*m_screen, 3.0f);
    EXPECT_EQ(bush->GetState(), LaunchRock::kState_Idle);
    EXPECT_NEAR(bush->GetPosition().y, rest, 0.05f);
    EXPECT_EQ(ObjectSoundLog::Count(LaunchRock::kSound_Land), 1);
}

TEST_F(LaunchRockTest, StruckFromAboveWhileRisingItFallsAtTwenty) {
    const struct {
        uint32 hero;
        f32 speed;
    } cases[] = {{kPlayerType_Gorvin, LaunchRock::kKnockDownSpeed}, {kPlayerType_Zova, 0.0f}};
    f32 x = -10.0f;
    for (const auto& c : cases) {
        g_saveSlot.uPlayerType = c.hero;
        LaunchRock* bush = Make(x);
        x += 10.0f;
        bush->OnDamaged(Hit(5));
        RunFor(*m_screen, 0.1f);
        ASSERT_EQ(bush->GetState(), LaunchRock::kState_Rise);
        bush->OnDamaged(Hit(4, -1.0f));
        EXPECT_NEAR(bush->GetVelocity().y, c.speed, 1e-4f) << c.hero;
        m_screen->Frame();
        EXPECT_EQ(bush->GetState(), LaunchRock::kState_Fall) << c.hero;
    }

    // A resting bush struck from above only hops.
    g_saveSlot.uPlayerType = kPlayerType_Gorvin;
    LaunchRock* resting = Make(15.0f);
    resting->OnDamaged(Hit(4, -1.0f));
    EXPECT_NEAR(resting->GetVelocity().y, LaunchRock::kPopSpeed, 1e-4f);
    EXPECT_EQ(resting->GetState(), LaunchRock::kState_Idle);
}

TEST_F(LaunchRockTest, AChargeShakesItThenLaunchesItStraightUp) {
    tbSpawnPoint* point = m_screen->MakePoint({{"NO_X_MOVEMENT", "1"}}, tbVector3(0.0f, kFloor + 1.0f, 0.0f));
    LaunchRock* bush = Make(0.0f, point);
    EXPECT_TRUE(bush->HoldsX());
    bush->OnDamaged(Hit(34));
    m_screen->Frame();
    EXPECT_EQ(bush->GetState(), LaunchRock::kState_Shaken);
    EXPECT_EQ(ObjectSoundLog::Count(LaunchRock::kSound_Spring), 1);
    RunFor(*m_screen, 0.2f);
    EXPECT_EQ(bush->GetState(), LaunchRock::kState_Rise) << "four quick shakes, then off";
    bush->GetBody()->SetVelocityX(5.0f);
    m_screen->Frame();
    EXPECT_EQ(bush->GetVelocity().x, 0.0f) << "no sideways drift";
    const f32 x = bush->GetPosition().x;
    RunFor(*m_screen, 0.3f);
    EXPECT_NEAR(bush->GetPosition().x, x, 1e-4f);
}

TEST_F(LaunchRockTest, LeavingTheShakeOrTheHiddenStateRestoresItsPicture) {
    LaunchRock* bush = Make(0.0f);
    const tbVector3 rest = bush->GetAnim()->GetOffset();
    bush->OnDamaged(Hit(34));
    RunFor(*m_screen, 0.1f);
    ASSERT_EQ(bush->GetState(), LaunchRock::kState_Shaken);
    RunFor(*m_screen, 0.2f);
    ASSERT_EQ(bush->GetState(), LaunchRock::kState_Rise);
    const tbVector3 after = bush->GetAnim()->GetOffset();
    EXPECT_FLOAT_EQ(after.x, rest.x) << "the shake leaves no sideways offset behind";
    EXPECT_FLOAT_EQ(after.y, rest.y);

    bush->GetStateComponent().SetState(LaunchRock::kState_Gone);
    m_screen->Frame();
    ASSERT_FALSE(bush->GetAnim()->IsVisible());
    bush->GetStateComponent().SetState(LaunchRock::kState_Idle);
    m_screen->Frame();
    EXPECT_TRUE(bush->GetAnim()->IsVisible()) << "back from hiding it is drawn again";
}

TEST_F(LaunchRockTest, TheAlchemistsFireBurnsItForGoodAndItsMoneyDropsOnce) {
    g_saveSlot.uPlayerType = kPlayerType_Devove;
    tbSpawnPoint* point = m_screen->MakePoint({}, tbVector3(0.0f, kFloor + 1.0f, 0.0f));
    LaunchRock* bush = Make(0.0f, point);
    bush->OnDamaged(Hit(19));
    m_screen->Frame();
    EXPECT_EQ(bush->GetState(), LaunchRock::kState_Burn);
    ASSERT_EQ(s_drops.size(), 1u);
    EXPECT_EQ(s_drops[0], RivalUtil::GetMoneyValue(LaunchRock::kTypeKey, point));
    EXPECT_GT(s_drops[0], 0);
    EXPECT_GT(point->GetKeptValue(0), 0.0f);
    RunFor(*m_screen, 0.5f);
    EXPECT_EQ(bush->GetState(), LaunchRock::kState_Burned);
    EXPECT_EQ(bush->GetCombat().GetDefenseMask(), 0u) << "nothing strikes a burned bush";
    bush->OnDamaged(Hit(19));
    RunFor(*m_screen, 0.5f);
    EXPECT_EQ(s_drops.size(), 1u) << "burned once";

    // Back from its spawn point it is burned already and pays nothing.
    bush->SetFlag(tbActor::kFlag_DestroyPending);
    m_screen->Frame();
    LaunchRock* again = Make(0.0f, point);
    EXPECT_EQ(again->GetState(), LaunchRock::kState_Burned);
    again->OnDamaged(Hit(20));
    RunFor(*m_screen, 0.5f);
    EXPECT_EQ(s_drops.size(), 1u);

    // The first hero's bomb launches it instead.
    g_saveSlot.uPlayerType = kPlayerType_Gorvin;
    LaunchRock* other = Make(8.0f);
    other->OnDamaged(Hit(19));
    m_screen->Frame();
    EXPECT_EQ(other->GetState(), LaunchRock::kState_Rise);
}

}  // namespace

}  // namespace LaunchRockTests
