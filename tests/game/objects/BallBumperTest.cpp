// The ball bumpers: the look, impact and sound of each value, "Value" read as 16 bits, striking
// balls scoring only while the session's bumper game runs, the super bumper's shake and flash,
// and popping out and sliding home every way "Extend" says.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ObjectSoundLog.h"
#include "ObjectTestScreen.h"
#include "SplineLevelKit.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "effects/BGFlash.h"
#include "effects/NumberEffect.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "objects/BallBumper.h"
#include "objects/BallToy.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/EntitySplineComponent.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace BallBumperTests {

namespace {

using StruckObjectKit::RunFor;

class BallBumperTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        StruckObjectKit::WriteBundles();
        ObjectSoundLog::Start();
        m_screen = std::make_unique<ObjectTestScreen>();
    }
    void TearDown() override {
        m_screen.reset();
        ObjectSoundLog::Stop();
    }
    BallBumper* Make(const tbVector3& at, ObjectTestScreen::Properties properties) {
        tbSpawnPoint* point = m_screen->MakePoint(properties, at);
        auto* bumper = new BallBumper(&m_screen->Env(), point, at, tbVector3(16.0f, 16.0f, 0.0f));
        m_screen->Env().AddActor(bumper);
        m_screen->Frame();
        return bumper;
    }
    BallToy* Ball(const tbVector3& at) {
        auto* ball = new BallToy(&m_screen->Env(), nullptr, at, nullptr, false, false);
        m_screen->Env().AddActor(ball);
        return ball;
    }
    /// The bumper as a ball's body reports it.
    static void Strike(BallBumper* bumper, BallToy* ball) {
        tbCollisionContact contact;
        contact.self = bumper->GetBody();
        contact.other = ball->GetBody();
        bumper->OnCollision(contact);
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(BallBumperTest, LooksAndSoundsByValue) {
    const struct {
        const char* value;
        int32 read;
        const char* rest;
        const char* impact;
        int32 sound;
    } cases[] = {
        {nullptr, 0, "mediumBumper", "mediumBumperImpact", BallBumper::kSound_Medium},
        {"1", 1, "lowBumper", "lowBumperImpact", BallBumper::kSound_Low},
        {"4", 4, "mediumBumper", "mediumBumperImpact", BallBumper::kSound_Medium},
        {"7", 7, "mediumBumper", "mediumBumperImpact", BallBumper::kSound_Super},
        {"10", 10, "superBumper", "superBumperImpact", BallBumper::kSound_Super},
        {"-3", 0, "mediumBumper", "mediumBumperImpact", BallBumper::kSound_Medium},
        // Beyond its 16 bits it keeps the largest value instead of wrapping round.
        {"70000", 65535, "superBumper", "superBumperImpact", BallBumper::kSound_Super},
        {"99999999999999999999", 65535, "superBumper", "superBumperImpact", BallBumper::kSound_Super},
    };
    f32 x = -16.0f;
    for (const auto& c : cases) {
        ObjectTestScreen::Properties keys;
        if (c.value) keys.push_back({"Value", c.value});
        BallBumper* bumper = Make(tbVector3(x, 0.0f, 0.0f), keys);
        x += 4.0f;
        EXPECT_EQ(bumper->GetValue(), c.read) << (c.value ? c.value : "none");
        EXPECT_TRUE(bumper->GetAnim()->IsPlaying(c.rest)) << c.read;
        EXPECT_STREQ(BallBumper::GetImpactSequence(c.read), c.impact);
        EXPECT_EQ(BallBumper::GetStrikeSound(c.read), c.sound) << c.read;
    }
}

TEST_F(BallBumperTest, AStrikeScoresOnlyWhileTheGameRuns) {
    BallBumper* super = Make(tbVector3(), {{"Value", "10"}});
    BallBumper* none = Make(tbVector3(6.0f, 0.0f, 0.0f), {});
    BallToy* ball = Ball(tbVector3(-2.0f, 0.0f, 0.0f));
    m_screen->Frame();

    Strike(super, ball);
    EXPECT_EQ(g_sessionManager.GetBumperScore(), 0) << "the game is not running";
    EXPECT_TRUE(ObjectSoundLog::Played().empty());

    g_sessionManager.SetBumperGameRunning(true);
    const uint32 numbers = NumberEffect::GetCreatedCount();
    const int32 shakes = m_screen->Camera().GetShakeCount();
    Strike(super, ball);
    EXPECT_EQ(g_sessionManager.GetBumperScore(), 10);
    EXPECT_EQ(NumberEffect::GetCreatedCount() - numbers, 1u);
    EXPECT_EQ(NumberEffect::GetLastValue(), 10);
    EXPECT_EQ(ObjectSoundLog::Count(BallBumper::kSound_Super), 1);
    EXPECT_EQ(m_screen->Camera().GetShakeCount(), shakes + 1);
    EXPECT_TRUE(super->GetFlash()->IsRunning());
    m_screen->Frame();
    EXPECT_TRUE(super->GetAnim()->IsPlaying("superBumperImpact"));
    RunFor(*m_screen, 0.3f);
    EXPECT_TRUE(super->GetAnim()->IsPlaying("superBumper")) << "back to its look";
    RunFor(*m_screen, 0.3f);
    EXPECT_FALSE(super->GetFlash()->IsRunning());

    Strike(none, ball);
    EXPECT_EQ(g_sessionManager.GetBumperScore(), 10) << "a bumper without a value scores nothing";
    EXPECT_EQ(ObjectSoundLog::Count(BallBumper::kSound_Medium), 1);
    EXPECT_FALSE(none->GetFlash()->IsRunning());

    // Anything but a toy ball is ignored.
    tbCollisionContact other;
    other.other = super->GetBody();
    super->OnCollision(other);
    EXPECT_EQ(g_sessionManager.GetBumperScore(), 10);
}

TEST_F(BallBumperTest, AFlyingBallScoresThroughItsBody) {
    g_sessionManager.SetBumperGameRunning(true);
    Make(tbVector3(4.0f, 0.0f, 0.0f), {{"Value", "7"}});
    BallToy* ball = Ball(tbVector3(0.0f, 0.0f, 0.0f));
    m_screen->Frame();
    ball->SetVelocity(tbVector3(20.0f, 0.0f, 0.0f));
    RunFor(*m_screen, 0.5f);
    EXPECT_EQ(g_sessionManager.GetBumperScore(), 7);
}

TEST_F(BallBumperTest, BumpersPopOutEveryWayAndSlideHome) {
    const struct {
        const char* extend;
        tbVector3 out;
        bool turns;
    } cases[] = {{"left", {-0.8f, 0.0f, 0.0f}, false},
                 {"RIGHT", {0.8f, 0.0f, 0.0f}, true},
                 {"down", {0.0f, -1.6f, 0.0f}, false},
                 {"up", {0.0f, 0.8f, 0.0f}, false},
                 {"sideways", {0.0f, 0.0f, 0.0f}, false}};
    std::vector<BallBumper*> bumpers;
    f32 x = -16.0f;
    for (const auto& c : cases) {
        BallBumper* bumper = Make(tbVector3(x, 0.0f, 0.0f), {{"Value", "1"}, {"Extend", c.extend}});
        EXPECT_EQ(bumper->IsFacingLeft(), c.turns) << c.extend;
        bumpers.push_back(bumper);
        x += 6.0f;
    }
    g_sessionManager.SetBumperGameRunning(true);
    RunFor(*m_screen, 0.25f);
    for (size_t i = 0; i < bumpers.size(); ++i) {
        const tbVector3 moved = bumpers[i]->GetPosition() - bumpers[i]->GetHomePosition();
        if (cases[i].out.x != 0.0f || cases[i].out.y != 0.0f) {
            EXPECT_GT(std::fabs(moved.x) + std::fabs(moved.y), 0.01f) << "on its way: " << cases[i].extend;
        }
    }
    RunFor(*m_screen, 0.3f);
    for (size_t i = 0; i < bumpers.size(); ++i) {
        const tbVector3 moved = bumpers[i]->GetPosition() - bumpers[i]->GetHomePosition();
        EXPECT_NEAR(moved.x, cases[i].out.x, 1e-3f) << cases[i].extend;
        EXPECT_NEAR(moved.y, cases[i].out.y, 1e-3f) << cases[i].extend;
    }
    g_sessionManager.SetBumperGameRunning(false);
    RunFor(*m_screen, 0.55f);
    for (size_t i = 0; i < bumpers.size(); ++i) {
        const tbVector3 moved = bumpers[i]->GetPosition() - bumpers[i]->GetHomePosition();
        EXPECT_NEAR(moved.x, 0.0f, 1e-3f) << cases[i].extend;
        EXPECT_NEAR(moved.y, 0.0f, 1e-3f) << cases[i].extend;
    }
    bumpers[0]->SnapOut();
    EXPECT_NEAR(bumpers[0]->GetPosition().x, bumpers[0]->GetOutPosition().x, 1e-4f);
}

TEST_F(BallBumperTest, APathBumperRisesRidesItsPathAndStartsItOverNextGame) {
    ASSERT_TRUE(SplineLevelKit::Load(m_screen->Env(), {{"track", {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}}}, {}));
    BallBumper* bumper =
        Make(tbVector3(0.0f, 0.0f, 0.0f), {{"Value", "1"}, {"Extend", "up"}, {"PATH", "track"}, {"TIME", "4"}});
    ASSERT_TRUE(bumper->HasPath());
    ASSERT_NE(bumper->GetPath(), nullptr);
    ASSERT_NE(bumper->GetPath()->GetMover(), nullptr);
    EXPECT_TRUE(bumper->GetPath()->IsFrozen());
    const tbVector3 home = bumper->GetHomePosition();
    g_sessionManager.SetBumperGameRunning(true);
    // It rises straight up first, the path still paused.
    RunFor(*m_screen, 0.25f);
    EXPECT_NEAR(bumper->GetPosition().x, home.x, 1e-3f);
    EXPECT_GT(bumper->GetPosition().y, home.y + 0.01f);
    EXPECT_TRUE(bumper->GetPath()->IsFrozen());
    RunFor(*m_screen, 0.3f);
    EXPECT_NEAR(bumper->GetPosition().y, home.y + 0.8f, 1e-3f);
    // Then the path carries it along, at its raised height.
    RunFor(*m_screen, 1.0f);
    EXPECT_FALSE(bumper->GetPath()->IsFrozen());
    EXPECT_GT(bumper->GetPosition().x, home.x + 1.0f);
    EXPECT_NEAR(bumper->GetPosition().y, home.y + 0.8f, 1e-3f);
    // The game stops: it sinks where it is, then stands at home on a fresh paused path.
    g_sessionManager.SetBumperGameRunning(false);
    m_screen->Frame();
    const f32 stoppedX = bumper->GetPosition().x;
    RunFor(*m_screen, 0.25f);
    EXPECT_NEAR(bumper->GetPosition().x, stoppedX, 1e-3f);
    RunFor(*m_screen, 0.4f);
    EXPECT_NEAR(bumper->GetPosition().x, home.x, 1e-3f);
    EXPECT_NEAR(bumper->GetPosition().y, home.y, 1e-3f);
    ASSERT_NE(bumper->GetPath(), nullptr);
    EXPECT_TRUE(bumper->GetPath()->IsFrozen());
}

}  // namespace

}  // namespace BallBumperTests
