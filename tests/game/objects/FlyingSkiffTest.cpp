// The flying skiff: patrol targets, hit rules, its spawn keys, and being shot down by a
// cannonball.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "anim/tbAnimComponent.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "framework/gkEnv.h"
#include "objects/Cannonball.h"
#include "objects/FlyingSkiff.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSampleRiders.h"
#include "tbSampleWamsel.h"
#include "SplineLevelKit.h"
#include "anim/tbSplineComponent.h"
#include "player/EntitySplineComponent.h"

namespace FlyingSkiffTests {

namespace {

TEST(FlyingSkiffTable, PatrolTargetsRoundTheEllipse) {
    const tbVector3 home(10.0f, 5.0f, 0.0f);
    const struct {
        f32 t, periodX, periodY, widthX, widthY, x, y;
    } cases[] = {
        {0.0f, 10.0f, 10.0f, 8.0f, 8.0f, 6.0f, 5.0f},
        {2.5f, 10.0f, 10.0f, 8.0f, 8.0f, 10.0f, 9.0f},
        {5.0f, 10.0f, 10.0f, 8.0f, 8.0f, 14.0f, 5.0f},
        {7.5f, 10.0f, 10.0f, 8.0f, 8.0f, 10.0f, 1.0f},
        {1.5f, 6.0f, 3.0f, 4.8f, 1.6f, 10.0f, 5.0f},
        {3.0f, 10.0f, 10.0f, 0.0f, 8.0f, 10.0f, 5.0f + 4.0f * 0.9510565f},
    };
    for (const auto& c : cases) {
        const tbVector3 p = FlyingSkiff::PatrolTarget(home, c.t, c.periodX, c.periodY, c.widthX, c.widthY);
        EXPECT_NEAR(p.x, c.x, 1e-4f) << c.t;
        EXPECT_NEAR(p.y, c.y, 1e-4f) << c.t;
    }
}

TEST(FlyingSkiffTable, HitRules) {
    const struct {
        bool noHit;
        f32 viewTop, y;
        uint64 flags;
        int32 attacker;
        bool shot;
    } cases[] = {
        {false, 12.0f, 0.0f, 0, Cannonball::kTypeBig, true},
        {false, 12.0f, 0.0f, FlyingSkiff::kSpecialHitFlag, 0, true},
        {false, 12.0f, 0.0f, 0, Cannonball::kTypeSmall, false},
        {false, 12.0f, 0.0f, 0x8, 0, false},
        {true, 12.0f, 0.0f, 0, Cannonball::kTypeBig, false},
        {false, 12.0f, 8.8f, 0, Cannonball::kTypeBig, false},
        {false, 12.0f, 8.7f, 0, Cannonball::kTypeBig, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FlyingSkiff::CanBeShot(c.noHit, c.viewTop, c.y, c.flags, c.attacker), c.shot)
            << c.y << " " << c.attacker;
    }
}

class FlyingSkiffTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleRiders::WriteBundles(".", &error)) << error;
        StruckObjectKit::WriteBundles();
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->MoveCamera(0.0f, 0.0f);
    }
    FlyingSkiff* Make(const ObjectTestScreen::Properties& keys, const tbVector3& at = tbVector3(),
                      const tbVector3& scale = tbVector3(1.0f, 1.0f, 1.0f)) {
        return m_screen->Spawn<FlyingSkiff>(keys, at, scale);
    }
    tbGLTestContext m_gl;
    tbLogCapture m_log;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(FlyingSkiffTest, SpawnKeys) {
    FlyingSkiff* plain = Make({});
    EXPECT_EQ(plain->GetBehaviour(), FlyingSkiff::kBehaviour_Hang);
    EXPECT_EQ(plain->GetWidthX(), 8.0f) << "the defaults are not multiplied";
    EXPECT_NEAR(plain->GetPosition().x, 0.8f, 1e-5f) << "half a tile right without HALFTILE";
    EXPECT_NEAR(Make({{"HALFTILE", "1"}})->GetPosition().x, 0.0f, 1e-5f);
    FlyingSkiff* patrol = Make({{"BEHAVIOR", "PATROL"},
                                {"PATROL_X", "2"},
                                {"PATROL_Y", "0"},
                                {"TIME_X", "0"},
                                {"TIME_Y", "-2"},
                                {"TIME_OFFSET", "1.5"}});
    EXPECT_EQ(patrol->GetBehaviour(), FlyingSkiff::kBehaviour_Patrol);
    EXPECT_NEAR(patrol->GetWidthX(), 3.2f, 1e-5f);
    EXPECT_EQ(patrol->GetWidthY(), 0.0f);
    EXPECT_EQ(patrol->GetPeriodX(), 10.0f) << "a period of 0 keeps 10";
    EXPECT_EQ(patrol->GetPeriodY(), 10.0f);
    EXPECT_TRUE(m_log.Contains("TIME_X")) << m_log.Text();
    FlyingSkiff* move = Make({{"BEHAVIOR", "MOVE"}});
    EXPECT_EQ(move->GetVelocity().x, FlyingSkiff::kMoveSpeed);
    FlyingSkiff* flipped = Make({}, tbVector3(), tbVector3(-1.0f, -1.0f, 1.0f));
    EXPECT_LT(flipped->GetTransform().GetScale().y, 0.0f) << "upside down";
    EXPECT_LT(flipped->GetTransform().GetScale().x, 0.0f) << "mirrored";
}

TEST_F(FlyingSkiffTest, PatrolsAndDrifts) {
    FlyingSkiff* patrol = Make({{"BEHAVIOR", "PATROL"}, {"PATROL_X", "0"}, {"TIME_Y", "4"}});
    FlyingSkiff* move = Make({{"BEHAVIOR", "MOVE"}, {"VEL_X", "2"}}, tbVector3(0.0f, -6.0f, 0.0f));
    const tbVector3 home = patrol->GetHome();
    f32 top = -100.0f;
    for (int32 i = 0; i < 120; ++i) {
        m_screen->Frame(StruckObjectKit::kFrame);
        EXPECT_NEAR(patrol->GetPosition().x, home.x, 1e-3f) << "PATROL_X 0 moves only vertically";
        top = std::fmax(top, patrol->GetPosition().y);
    }
    EXPECT_NEAR(top, home.y + 4.0f, 0.1f) << "a quarter period up is half the 8.0 default width";
    EXPECT_NEAR(move->GetPosition().x, 0.8f + 4.0f, 0.1f) << "2 units a second for 2 s";
}

TEST_F(FlyingSkiffTest, RidesThePathItsSpawnPointNames) {
    ASSERT_TRUE(SplineLevelKit::Load(m_screen->Env(), {{"skiffWay", {{0, 0, 0}, {8, 0, 0}}}}, {}));
    FlyingSkiff* rider = Make({{"PATH", "skiffWay"}, {"TIME", "2"}, {"TYPE", "STOP"}});
    ASSERT_NE(rider->GetPath(), nullptr);
    ASSERT_NE(rider->GetPath()->GetMover(), nullptr);
    EXPECT_EQ(Make({})->GetPath()->GetMover(), nullptr) << "no path keys: the skiff hangs";
    StruckObjectKit::RunFor(*m_screen, 2.5f);
    // The path is laid for the box, which sits half a tile right and 0.8 down of it.
    EXPECT_NEAR(rider->GetPosition().x, 8.0f + 0.8f, 0.05f);
    EXPECT_NEAR(rider->GetPosition().y, -0.8f, 0.05f);
}

TEST_F(FlyingSkiffTest, ACannonballBringsItDown) {
    Make({}, tbVector3(-0.8f, 0.0f, 0.0f));
    // A ball fired straight up from below: it starts 1.6 left of its cannon.
    Cannonball* ball =
        new Cannonball(&m_screen->Env(), nullptr, tbVector3(1.6f, -8.0f, 0.0f), Cannonball::kSize_Big, 1.0f, 1.5f);
    m_screen->Env().AddActor(ball);
    const uint32 before = AnimEffect::GetCreatedCount();
    for (int32 i = 0; i < 120 && m_screen->Env().CountActorsByType(FlyingSkiff::kTypeKey) > 0; ++i) {
        m_screen->Frame(StruckObjectKit::kFrame);
    }
    EXPECT_EQ(m_screen->Env().CountActorsByType(FlyingSkiff::kTypeKey), 0u) << "shot down and removed";
    EXPECT_GE(AnimEffect::GetCreatedCount(), before + 9) << "nine poofs";

    // Near the top edge of the view a skiff cannot be hit.
    FlyingSkiff* high = Make({}, tbVector3(0.0f, 10.0f, 0.0f));
    StruckObjectKit::AttackSpec shot;
    shot.attacker = Make({}, tbVector3(20.0f, 0.0f, 0.0f));
    shot.attacker->SetTypeKey(Cannonball::kTypeBig);
    EXPECT_EQ(high->GetHitFlags(StruckObjectKit::Attack(shot)), 0u);
}

TEST_F(FlyingSkiffTest, TheRoosterLooksTossesARoseAndLeaves) {
    std::string error;
    ASSERT_TRUE(tbSampleWamsel::WriteBundles(".", &error)) << error;
    FlyingSkiff* skiff =
        Make({{"rooster", "1"}, {"ANIM", tbSampleRiders::kRoosterPath}, {"BEHAVIOR", "MOVE"}, {"VEL_X", "1"}});
    EXPECT_TRUE(skiff->HasRooster());
    StruckObjectKit::RunFor(*m_screen, 12.0f);
    EXPECT_EQ(skiff->GetRose(), nullptr) << "12.5 s before the rooster looks round";
    EXPECT_NEAR(skiff->GetVelocity().x, 1.0f, 1e-5f);
    StruckObjectKit::RunFor(*m_screen, 3.1f);
    ASSERT_NE(skiff->GetRose(), nullptr) << "tossed 2.5 s after the look";
    EXPECT_STREQ(skiff->GetRose()->GetPath(), tbSampleWamsel::kBossPath) << "the wamsel's own rose";
    EXPECT_NEAR(skiff->GetVelocity().x, 1.0f - 2.5f * 1.2f, 0.05f) << "slowing while it looks";
    StruckObjectKit::RunFor(*m_screen, 3.0f);
    EXPECT_EQ(skiff->GetRose(), nullptr) << "the rose is gone off screen";
    EXPECT_NEAR(skiff->GetVelocity().x, 2.0f * (1.0f - 2.5f * 1.2f), 0.1f) << "and the skiff speeds off";
    EXPECT_EQ(skiff->GetVelocity().y, 2.0f);
}

}  // namespace

}  // namespace FlyingSkiffTests
