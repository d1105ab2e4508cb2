// The background rat: it waits at home while no hero is within reach, keeps to its lane with
// "TOP", takes fright sooner away from the heroes and runs home through walls.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/gkEnv.h"
#include "framework/SaveManager.h"
#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "framework/SaveData.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbAnbBundleWriter.h"
#include "tbGLTestContext.h"
#include "tbToolFiles.h"
#include "towns/RatBG.h"

namespace RatBGTests {

namespace {

void WriteRatBundle() {
    tbAnbBundleWriter w;
    for (const char* name : {"idle", "idle2", "idle3", "idle4", "walk", "skid", "jump"}) {
        const int32 sequence = w.AddSequence(name);
        for (int32 i = 0; i < 2; ++i) {
            w.AddSequenceFrame(sequence, w.AddFrame(tbAnbBundleWriter::SolidPicture(12, 8, 0xff707070u), -6.0f, -8.0f),
                               0.1f);
        }
    }
    std::string error;
    ASSERT_TRUE(tbToolFiles::MakeDirsFor(RatBG::kBundle, &error) &&
                tbToolFiles::Write(RatBG::kBundle, w.Build(), &error))
        << error;
}

class RatBGTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_saveSlot = SaveData();
        WriteRatBundle();
        m_screen = std::make_unique<ObjectTestScreen>();
        StruckObjectKit::AddSolid(&m_screen->Env(), -60.0f, 60.0f, 0.0f);
    }
    void TearDown() override { m_screen.reset(); }
    RatBG* Rat(const ObjectTestScreen::Properties& properties, f32 x = 0.0f) {
        return m_screen->Spawn<RatBG>(properties, tbVector3(x, 0.0f, 0.0f), tbVector3(1.0f, 1.0f, 1.0f));
    }
    void Frames(int32 count) {
        for (int32 i = 0; i < count; ++i) m_screen->Frame();
    }
    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(RatBGTest, ItStaysHomeUntilAHeroComesWithinReachInHeight) {
    RatBG* rat = Rat({});
    EXPECT_FLOAT_EQ(rat->GetHome().x, -RatBG::kHomeBack) << "home lies behind the placed spot";
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(10.0f, 20.0f, 0.0f));
    Frames(300);
    EXPECT_EQ(rat->GetState(), RatBG::kState_Home) << "a hero far above draws nothing out";
    hero->SetPosition(tbVector3(10.0f, 2.0f, 0.0f));
    Frames(200);
    EXPECT_NE(rat->GetState(), RatBG::kState_Home);
    EXPECT_GT(rat->GetSpookTimer(), 0.0f) << "its fright starts counting when it comes out";
}

TEST_F(RatBGTest, WithTopOnlyHeroesInTheLaneCount) {
    // A wall 12 ahead of home closes the lane.
    StruckObjectKit::AddSolid(&m_screen->Env(), 7.5f, 8.5f, 6.0f, StruckObjectKit::kLevelSolid, 6.0f);
    RatBG* rat = Rat({{"TOP", "TRUE"}});
    ASSERT_TRUE(rat->HasLane());
    EXPECT_NEAR(rat->GetFarX(), 7.5f, 0.1f);
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(0.0f, 0.0f, 0.0f));
    const struct {
        f32 x;
        bool inRange;
    } cases[] = {{-4.5f, false}, {-4.4f, true}, {3.0f, true}, {7.4f, true}, {10.0f, false}, {-8.0f, false}};
    for (const auto& c : cases) {
        hero->SetPosition(tbVector3(c.x, 0.0f, 0.0f));
        EXPECT_EQ(rat->IsHeroInRange(), c.inRange) << c.x;
    }
}

TEST_F(RatBGTest, AwayFromTheHeroesItsFrightRunsThreeTimesFaster) {
    RatBG* rat = Rat({});
    rat->SetSpookTimer(6.0f);
    Frames(60);
    EXPECT_NEAR(rat->GetSpookTimer(), 3.0f, 0.05f);
    ObjectTestHero::Add(*m_screen, tbVector3(5.0f, 0.0f, 0.0f));
    Frames(60);
    EXPECT_NEAR(rat->GetSpookTimer(), 2.0f, 0.05f);
}

TEST_F(RatBGTest, ASpookedRatRunsHomeThroughAWall) {
    RatBG* rat = Rat({});
    ObjectTestHero::Add(*m_screen, tbVector3(20.0f, 0.0f, 0.0f));
    rat->SetStateTimer(0.0f);
    Frames(2);
    ASSERT_EQ(rat->GetState(), RatBG::kState_Walk);
    // Out in the open, the wall between it and home.
    rat->GetBody()->SetPosition(tbVector3(12.0f, 0.9f, 0.0f));
    StruckObjectKit::AddSolid(&m_screen->Env(), 3.0f, 4.0f, 6.0f, StruckObjectKit::kLevelSolid, 6.0f);
    rat->SetSpookTimer(0.01f);
    bool homing = false;
    for (int32 i = 0; i < 600 && rat->GetState() != RatBG::kState_Home; ++i) {
        m_screen->Frame();
        homing = homing || rat->IsHoming();
    }
    EXPECT_TRUE(homing);
    EXPECT_EQ(rat->GetState(), RatBG::kState_Home);
    EXPECT_LE(rat->GetPosition().x, rat->GetHome().x + 0.5f);
    EXPECT_FALSE(rat->IsSpooked()) << "at home the fright is over";
}

}  // namespace

}  // namespace RatBGTests
