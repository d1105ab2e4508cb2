// The anim sequence trigger on a gameplay screen with a hero: its zone from the "trigger"
// rectangle with and without "USE_Y", firing once with its sound, its memory in the spawn
// point across a respawn, a sound the project lacks, and art without a zone.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "objects/AnimSequenceTrigger.h"
#include "player/Player.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundManager.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSoundTestProject.h"

namespace AnimSequenceTriggerTests {

namespace {

std::vector<int32> s_sounds;
int32 RecordSound(tbSoundEvent* event) {
    s_sounds.push_back(event->GetEventId());
    return 0;
}

/// Where the trigger's tile stands: spawned at x 2.8, 0.8 right of its place.
const tbVector3 kTile(2.0f, 0.0f, 0.0f);

class AnimSequenceTriggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        ObjectTestScreen::WriteDecor("decor.anb");
        ObjectTestScreen::WriteDecor("plain.anb", false);
        s_sounds.clear();
        tbSoundTestProject::Init(16, &RecordSound);
        m_screen = std::make_unique<ObjectTestScreen>();
    }
    void TearDown() override {
        m_screen.reset();
        tbSoundManager::GetInstance().Shutdown();
    }
    tbSpawnPoint* Point(ObjectTestScreen::Properties properties, const char* bundle = "decor.anb") {
        properties.insert(properties.begin(), {"animResource", bundle});
        properties.push_back({"animSequence", "closed"});
        properties.push_back({"animSequenceTrigger", "open"});
        return m_screen->MakePoint(properties);
    }
    AnimSequenceTrigger* Make(tbSpawnPoint* point) {
        auto* trigger = new AnimSequenceTrigger(&m_screen->Env(), point, tbVector3(2.8f, 0.0f, 0.0f), tbVector3(), 0);
        m_screen->Env().AddActor(trigger);
        return trigger;
    }
    void AddHero(const tbVector3& at, int32 index = 0) {
        auto* hero = new Player(&m_screen->Env(), nullptr, at, index);
        m_screen->Env().AddActor(hero);
        m_screen->Env().AddPlayer(hero);
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(AnimSequenceTriggerTest, TheZoneIsTheTriggerRectangleLimitedInYOnlyWithUseY) {
    // The rectangle reaches 2.4 either side and 0.8 up and down of a centre 0.8 above the tile.
    struct Case {
        f32 dx, dy;
        bool useY, fires;
    } const cases[] = {
        {0.0f, 0.8f, false, true},  {2.3f, 0.8f, false, true},   {-2.3f, 0.8f, true, true},  {2.5f, 0.8f, false, false},
        {0.0f, 50.0f, false, true}, {0.0f, -50.0f, false, true}, {0.0f, 50.0f, true, false}, {0.0f, 1.5f, true, true},
        {0.0f, 1.7f, true, false},  {0.0f, -0.1f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy << (c.useY ? " USE_Y" : ""));
        m_screen.reset();
        m_screen = std::make_unique<ObjectTestScreen>();
        ObjectTestScreen::Properties properties;
        if (c.useY) properties.push_back({"USE_Y", "1"});
        AnimSequenceTrigger* trigger = Make(Point(properties));
        AddHero(kTile + tbVector3(c.dx, c.dy, 0.0f));
        m_screen->Frame();
        EXPECT_EQ(trigger->HasFired(), c.fires);
        EXPECT_EQ(trigger->GetAnim()->IsPlaying("open"), c.fires);
    }
}

TEST_F(AnimSequenceTriggerTest, ItFiresOnceWithItsSoundAndComesBackSwitchedAndSilent) {
    tbSpawnPoint* point = Point({{"triggerSFX", "ui_select"}});
    AnimSequenceTrigger* trigger = Make(point);
    m_screen->Frame();
    EXPECT_FALSE(trigger->HasFired());
    EXPECT_TRUE(trigger->GetAnim()->IsPlaying("closed"));
    AddHero(kTile);
    for (int32 i = 0; i < 5; ++i) m_screen->Frame();
    EXPECT_TRUE(trigger->HasFired());
    EXPECT_TRUE(trigger->GetAnim()->IsPlaying("open"));
    EXPECT_EQ(point->GetKeptValue(0), AnimSequenceTrigger::kFiredValue);
    EXPECT_EQ(s_sounds, std::vector<int32>{tbSoundTestProject::kSelect});

    // Culled and spawned again: switched from the start, and the hero inside plays nothing.
    trigger->DeleteActor();
    AnimSequenceTrigger* again = Make(point);
    EXPECT_TRUE(again->HasFired());
    EXPECT_TRUE(again->GetAnim()->IsPlaying("open"));
    for (int32 i = 0; i < 5; ++i) m_screen->Frame();
    EXPECT_EQ(s_sounds.size(), 1u);
}

TEST_F(AnimSequenceTriggerTest, ACutsceneFiresItAndAnUnknownSoundIsSilent) {
    AnimSequenceTrigger* trigger = Make(Point({{"triggerSFX", "no_such_sound"}}));
    trigger->Trigger();
    trigger->Trigger();
    m_screen->Frame();
    EXPECT_TRUE(trigger->HasFired());
    EXPECT_TRUE(trigger->GetAnim()->IsPlaying("open"));
    EXPECT_TRUE(s_sounds.empty());

    AnimSequenceTrigger* sounding = Make(Point({{"triggerSFX", "boss_roar"}}));
    sounding->Trigger();
    sounding->Trigger();
    EXPECT_EQ(s_sounds, std::vector<int32>{tbSoundTestProject::kRoar});
}

TEST_F(AnimSequenceTriggerTest, ArtWithoutAZoneKeepsTheDefaultOne) {
    tbLogCapture log;
    AnimSequenceTrigger* trigger = Make(Point({{"USE_Y", "1"}}, "plain.anb"));
    EXPECT_TRUE(log.Contains("has no \"trigger\" rectangle")) << log.Text();
    EXPECT_FALSE(log.Contains("tbAssert!"));
    // 1.6 either side, unlimited in y.
    AddHero(kTile + tbVector3(1.7f, 30.0f, 0.0f));
    m_screen->Frame();
    EXPECT_FALSE(trigger->HasFired());
    // Any active hero fires it.
    AddHero(kTile + tbVector3(-1.5f, 30.0f, 0.0f), 1);
    m_screen->Frame();
    EXPECT_TRUE(trigger->HasFired());
}

}  // namespace

}  // namespace AnimSequenceTriggerTests
