// The goo ball: its knock speeds by time (a dash's faster and shorter), its hit answers, a hit
// that knocks it and one that ends it, the drip from the ceiling, and a knocked ball against a
// goo wall (it stays pressed) and a stone wall (it dissolves).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ObjectTestScreen.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "framework/gkEnv.h"
#include "objects/GooBall.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbSampleHazards.h"
#include "tbTestFrame.h"

namespace GooBallTests {

namespace {

class GooBallTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleHazards::WriteBundles(".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->MoveCamera(0.0f, 0.0f);
        // The floor's top at y = 0 (a box is placed by its bottom centre).
        Solid(tbVector3(0.0f, -2.0f, 0.0f), tbVector3(20.0f, 1.0f, 1.0f), 1);
    }
    void Solid(const tbVector3& at, const tbVector3& half, uint32 category) {
        auto* owner = new tbActor(&m_screen->Env(), nullptr);
        tbPhysicsComponentBox2D* body =
            tbPhysicsUtils::CreateBoxBody(LevelObjectUtil::GetPhysicsWorld(&m_screen->Env()), owner,
                                          tbBoxBodyDef(at, half).Filter(category, 0).Static());
        ASSERT_NE(body, nullptr);
        body->SetStatic();
        owner->AttachPhysicsComponent(body, true);
        m_screen->AddToScreen(owner);
    }
    GooBall* Make(f32 x = 0.0f, f32 y = 0.5f) { return m_screen->Spawn<GooBall>({}, tbVector3(x, y, 0.0f)); }
    static AttackData Hit(int32 type, f32 knockX = 1.0f) {
        AttackData attack;
        attack.SetType(type);
        attack.SetKnockbackDir(tbVector3(knockX, 0.0f, 0.0f));
        return attack;
    }
    void Run(f32 seconds) {
        for (f32 t = 0.0f; t < seconds; t += kFrame) m_screen->Frame(kFrame);
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST(GooBallKnockTest, AKnockedBallSlidesFastThenSlows) {
    const struct {
        f32 t;
        bool dash;
        f32 speed;
    } cases[] = {{0.0f, false, 12.0f}, {0.44f, false, 12.0f}, {0.45f, false, 5.05f}, {0.55f, false, 4.05f},
                 {0.0f, true, 20.0f},  {0.29f, true, 20.0f},  {0.3f, true, 6.7f}};
    for (const auto& c : cases) EXPECT_NEAR(GooBall::KnockSpeed(c.t, c.dash), c.speed, 1e-4f) << c.t << " " << c.dash;
}

TEST_F(GooBallTest, ItsHitAnswersByAttackAndState) {
    GooBall* ball = Make();
    m_screen->Frame(kFrame);
    const struct {
        int32 type;
        uint32 answer;
    } cases[] = {{4, 0u}, {40, 0u}, {30, 0u}, {28, 0u}, {5, 0x121u}, {7, 1u}, {27, 0x40001u}, {2, 0x21u}};
    for (const auto& c : cases) EXPECT_EQ(ball->GetHitFlags(Hit(c.type)), c.answer) << c.type;
    ball->Drop();
    m_screen->Frame(kFrame);
    EXPECT_EQ(ball->GetState(), GooBall::kState_Drip);
    EXPECT_EQ(ball->GetHitFlags(Hit(5)), 0u) << "a dripping ball cannot be struck";

    GooBall* owned = Make(4.0f);
    owned->SetBattleArt(ball);
    EXPECT_EQ(owned->GetHitFlags(Hit(5)), 0u);
}

namespace {
bool g_gooMayFall = false;
int32 g_gooAsked = 0, g_gooIndex = -1, g_gooGone = 0;
}  // namespace

TEST_F(GooBallTest, AHeldDropWaitsForItsSpawnerAndItsEndIsReported) {
    GooBall::SetSpawnerHooks({[](tbActor*, int32 index) {
                                  ++g_gooAsked;
                                  g_gooIndex = index;
                                  return g_gooMayFall;
                              },
                              [](tbActor*) { ++g_gooGone; }});
    auto* spawner = new tbActor(&m_screen->Env(), nullptr);
    m_screen->AddToScreen(spawner);
    GooBall* ball = Make(0.0f, 6.0f);
    ball->SetSpawner(spawner, 2);
    ball->Drop();
    Run(2.0f);
    EXPECT_EQ(ball->GetState(), GooBall::kState_Drip) << "refused: it keeps dripping in place";
    EXPECT_GT(g_gooAsked, 0);
    EXPECT_EQ(g_gooIndex, 2) << "asked with its index";
    EXPECT_EQ(ball->GetCombat().GetAttackMask(), 0u) << "a spawner's drop neither hits";
    EXPECT_EQ(ball->GetCombat().GetDefenseMask(), 0u) << "nor is hit";
    EXPECT_EQ(ball->GetBody()->GetCollisionFlags(), 0u);
    EXPECT_EQ(ball->GetBody()->GetCategoryBits(), GooBall::kCategory);
    tbCollisionContact lone;
    EXPECT_TRUE(ball->CanCollide(lone)) << "it passes soft bodies that are neither goo nor lava";
    g_gooMayFall = true;
    Run(0.1f);
    EXPECT_NE(ball->GetState(), GooBall::kState_Drip) << "then it falls";
    ball->SetFlag(tbActor::kFlag_DestroyPending);
    m_screen->Frame(kFrame);
    EXPECT_EQ(g_gooGone, 1) << "the spawner hears of its end";
    GooBall::SetSpawnerHooks({nullptr, nullptr});
}

TEST_F(GooBallTest, AHitKnocksItTheWayOfTheBlowAndAnExplosionEndsIt) {
    GooBall* ball = Make();
    Run(0.3f);
    ASSERT_TRUE(ball->IsGrounded());
    ball->OnDamaged(Hit(34, -1.0f));
    m_screen->Frame(kFrame);
    EXPECT_EQ(ball->GetState(), GooBall::kState_Knocked);
    EXPECT_TRUE(ball->IsFacingLeft());
    EXPECT_TRUE(ball->WasDashHit());
    m_screen->Frame(kFrame);
    EXPECT_NEAR(ball->GetBody()->GetVelocity().x, -20.0f, 1e-3f);

    GooBall* other = Make(-6.0f);
    tbActorWatch watch(other);
    Run(0.2f);
    other->OnDamaged(Hit(7));
    m_screen->Frame(kFrame);
    ASSERT_FALSE(watch.IsDeleted());
    EXPECT_EQ(other->GetState(), GooBall::kState_Dissipate);
    for (int32 i = 0; i < 60 && !watch.IsDeleted(); ++i) m_screen->Frame(kFrame);
    EXPECT_TRUE(watch.IsDeleted());
}

TEST_F(GooBallTest, ADripFallsFromTheCeilingOntoTheGround) {
    GooBall* ball = Make(0.0f, 6.0f);
    ball->Drop();
    Run(0.1f);
    EXPECT_EQ(ball->GetState(), GooBall::kState_Drip);
    const f32 high = ball->GetPosition().y;
    Run(1.0f);
    Run(0.5f);
    EXPECT_EQ(ball->GetState(), GooBall::kState_Rest);
    EXPECT_LT(ball->GetPosition().y, high - 4.0f);
    EXPECT_TRUE(ball->IsGrounded());
}

TEST_F(GooBallTest, KnockedIntoAGooWallItStaysAndIntoStoneItDissolves) {
    Solid(tbVector3(5.0f, 0.0f, 0.0f), tbVector3(0.5f, 2.0f, 1.0f), GooBall::kGooBits);
    Solid(tbVector3(-5.0f, 0.0f, 0.0f), tbVector3(0.5f, 2.0f, 1.0f), 1);
    GooBall* toGoo = Make(2.5f);
    GooBall* toStone = Make(-2.5f);
    tbActorWatch gooWatch(toGoo), stoneWatch(toStone);
    Run(0.3f);
    toGoo->OnDamaged(Hit(2, 1.0f));
    toStone->OnDamaged(Hit(2, -1.0f));
    Run(0.5f);
    ASSERT_FALSE(gooWatch.IsDeleted());
    EXPECT_NE(toGoo->GetState(), GooBall::kState_Dissipate);
    EXPECT_GT(toGoo->GetPosition().x, 3.5f) << "pressed to the goo";
    EXPECT_TRUE(stoneWatch.IsDeleted() ||
                static_cast<GooBall*>(stoneWatch.Get())->GetState() == GooBall::kState_Dissipate);
}

}  // namespace

}  // namespace GooBallTests
