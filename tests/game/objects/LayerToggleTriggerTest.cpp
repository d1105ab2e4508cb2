// The layer toggle triggers on a gameplay screen with real layers: reading the layer keys,
// triggers that come and go, the box over the camera's room with its light colour, and the
// line triggers' registry with its refreshes, vertical conditions and its limit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ObjectTestScreen.h"
#include "framework/ControllerLight.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "objects/LayerToggleTrigger.h"
#include "objects/ObjectClasses.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"

namespace LayerToggleTriggerTests {

namespace {

using Properties = ObjectTestScreen::Properties;
constexpr uint32 kPermanent = LayerToggleTrigger::kPermanentMode;

std::vector<ObjectTestScreen::LayerSpec> Layers() {
    static std::vector<std::string> names;
    if (names.empty()) {
        for (const char* name : {"PF_MAIN", "A", "B", "C"}) names.push_back(name);
        for (int32 i = 0; i <= LayerToggleTrigger::kMaxLineEntries; ++i) names.push_back("L" + std::to_string(i));
    }
    std::vector<ObjectTestScreen::LayerSpec> specs;
    for (const std::string& name : names) specs.push_back({name.c_str(), 0.0f, 0.0f, false});
    return specs;
}

class LayerToggleTriggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        ObjectClasses::Register();
        m_screen = std::make_unique<ObjectTestScreen>(0, Layers());
    }
    void TearDown() override {
        m_screen.reset();
        gkLevelHooks::Get() = gkLevelHooks();
    }
    LayerToggleTrigger* Make(const Properties& properties, const tbVector3& at, uint32 mode,
                             const tbVector3& extents = tbVector3()) {
        tbSpawnPoint* point = m_screen->MakePoint(properties, at, mode, 0, extents);
        auto* trigger = new LayerToggleTrigger(&m_screen->Env(), point, at, extents, 0);
        m_screen->Env().AddActor(trigger);
        return trigger;
    }
    bool Visible(const char* layer) { return m_screen->Layers().IsLayerVisible(m_screen->Layer(layer)); }
    void SetVisible(const char* layer, bool visible) {
        m_screen->Layers().SetLayerVisible(m_screen->Layer(layer), visible);
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(LayerToggleTriggerTest, LayerKeysAreReadUpToTheFirstMissingOneAndUnknownNamesAreSkipped) {
    tbLogCapture log;
    LayerToggleTrigger* gap = Make({{"LAYER1", "A"}, {"LAYER3", "C"}}, tbVector3(), 0);
    EXPECT_EQ(gap->GetOnLayerCount(), 1);
    EXPECT_FALSE(Visible("A"));
    EXPECT_TRUE(Visible("C"));
    LayerToggleTrigger* unknown = Make({{"LAYER1", "NOT_A_LAYER"}, {"LAYER2", "B"}}, tbVector3(), 0);
    EXPECT_EQ(unknown->GetOnLayerCount(), 2);
    EXPECT_FALSE(Visible("B"));
    m_screen->Frame();
    EXPECT_FALSE(log.Contains("tbAssert!")) << log.Text();
}

TEST_F(LayerToggleTriggerTest, ATriggerThatComesAndGoesSetsItsLayersAndFlipsThemBack) {
    struct Case {
        bool startOn, done;
        bool whileHere, afterwards;
    } const cases[] = {
        {false, false, false, true}, {true, false, true, false}, {true, true, true, true}, {false, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.startOn ? "START_ON " : "") << (c.done ? "DONE" : ""));
        SetVisible("A", !c.whileHere);
        Properties properties = {{"LAYER1", "A"}};
        if (c.startOn) properties.push_back({"START_ON", "1"});
        if (c.done) properties.push_back({"DONE", "1"});
        LayerToggleTrigger* trigger = Make(properties, tbVector3(), 0);
        EXPECT_EQ(Visible("A"), c.whileHere);
        m_screen->Frame();
        EXPECT_EQ(Visible("A"), c.whileHere) << "a trigger that comes and goes does nothing while it is here";
        // Culled: its spawn point let go of it first.
        trigger->Destroy();
        m_screen->Frame();
        EXPECT_EQ(Visible("A"), c.afterwards);
    }
}

TEST_F(LayerToggleTriggerTest, ABoxShowsAndHidesWhileTheCamerasRoomLiesInsideIt) {
    SetVisible("A", false);
    // 42 x 26 units around the origin: the camera's 40 x 24 room lies inside.
    LayerToggleTrigger* box = Make({{"LAYER1", "A"}, {"LAYEROFF1", "B"}, {"COLOR_G", "0"}}, tbVector3(), kPermanent,
                                   tbVector3(420.0f, 260.0f, 1.0f));
    EXPECT_FALSE(box->IsLineTrigger());
    EXPECT_FALSE(Visible("A")) << "a permanent trigger sets nothing when it is made";
    m_screen->Frame();
    EXPECT_TRUE(Visible("A"));
    EXPECT_FALSE(Visible("B"));
    EXPECT_EQ(ControllerLight::GetDefaultColor(), 0xffff00ffu) << "green alone: red and blue stay 255";

    // Another room: nothing is switched any more.
    m_screen->Camera().SetBoundsOverride(tbShape(tbVector3(40.0f, 0.0f, 0.0f), 20.0f, 12.0f, 0.0f));
    SetVisible("A", false);
    SetVisible("B", true);
    m_screen->Frame();
    EXPECT_FALSE(Visible("A"));
    EXPECT_TRUE(Visible("B"));

    // A box smaller than the room never applies.
    m_screen->Camera().SetBoundsOverride(tbShape(tbVector3(), 20.0f, 12.0f, 0.0f));
    box->Destroy();
    Make({{"LAYER1", "C"}}, tbVector3(), kPermanent, tbVector3(100.0f, 100.0f, 1.0f));
    SetVisible("C", false);
    m_screen->Frame();
    EXPECT_FALSE(Visible("C"));
}

TEST_F(LayerToggleTriggerTest, LightColoursFromTheColourKeys) {
    struct Case {
        Properties keys;
        bool coloured;
        uint32 colour;  ///< red in the lowest byte
    } const cases[] = {
        {{{"COLOR_G", "0"}}, true, 0xffff00ffu},
        {{{"COLOR_R", "16"}, {"COLOR_G", "32"}, {"COLOR_B", "48"}}, true, 0xff302010u},
        {{{"COLOR_R", "300"}, {"COLOR_B", "-5"}}, true, 0xff00ffffu},  // held at a byte's ends
        {{}, false, 0xffffffffu},
    };
    for (const Case& c : cases) {
        LayerToggleTrigger* trigger = Make(c.keys, tbVector3(), 0);
        EXPECT_EQ(trigger->HasColor(), c.coloured) << c.colour;
        EXPECT_EQ(trigger->GetColor(), c.colour);
    }
}

TEST_F(LayerToggleTriggerTest, OfTwoPassedLineTriggersTheOneFurtherRightDecides) {
    for (bool rightFirst : {false, true}) {
        SCOPED_TRACE(rightFirst ? "right one made first" : "left one made first");
        m_screen.reset();
        m_screen = std::make_unique<ObjectTestScreen>(0, Layers());
        // The view spans x -20 to 20: both lie left of it.
        const Properties shows = {{"LAYER1", "A"}, {"START_ON", "1"}};
        const Properties hides = {{"LAYER1", "A"}};
        if (rightFirst) {
            Make(hides, tbVector3(-23.0f, 0.0f, 0.0f), kPermanent);
            Make(shows, tbVector3(-25.0f, 0.0f, 0.0f), kPermanent);
        } else {
            Make(shows, tbVector3(-25.0f, 0.0f, 0.0f), kPermanent);
            Make(hides, tbVector3(-23.0f, 0.0f, 0.0f), kPermanent);
        }
        m_screen->Frame();
        EXPECT_FALSE(Visible("A"));
        ASSERT_EQ(LayerToggleTrigger::GetLineEntryCount(), 1);
        EXPECT_FLOAT_EQ(LayerToggleTrigger::GetLineEntry(0)->position.x, -23.0f);
    }

    // While the camera merely scrolls nothing is applied again; a refresh of the screen's room
    // empties the registry and applies them once more.
    SetVisible("A", true);
    for (int32 i = 0; i < 3; ++i) m_screen->Frame();
    EXPECT_TRUE(Visible("A"));
    m_screen->Env().RefreshRoomCollision();
    EXPECT_EQ(LayerToggleTrigger::GetLineEntryCount(), 0);
    m_screen->Frame();
    EXPECT_FALSE(Visible("A"));
}

TEST_F(LayerToggleTriggerTest, LineTriggersApplyOnlyOncePassed) {
    struct Case {
        f32 x, y;
        const char* key;  ///< "OBEY_Y", "OBEY_NEG_Y" or null
        bool applies;
    } const cases[] = {
        {-21.0f, 0.0f, nullptr, true},       {-19.0f, 0.0f, nullptr, false},         // left of the view's left edge
        {-21.0f, 0.0f, "OBEY_Y", false},     {-21.0f, -13.0f, "OBEY_Y", true},       // and below its lower edge
        {-21.0f, 13.0f, "OBEY_NEG_Y", true}, {-21.0f, -13.0f, "OBEY_NEG_Y", false},  // or above its top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << (c.key ? c.key : ""));
        m_screen.reset();
        m_screen = std::make_unique<ObjectTestScreen>(0, Layers());
        Properties properties = {{"LAYER1", "A"}};
        if (c.key) properties.push_back({c.key, "1"});
        LayerToggleTrigger* trigger = Make(properties, tbVector3(c.x, c.y, 0.0f), kPermanent);
        EXPECT_TRUE(trigger->IsLineTrigger());
        m_screen->Frame();
        EXPECT_EQ(Visible("A"), !c.applies);
        EXPECT_EQ(LayerToggleTrigger::GetLineEntryCount(), c.applies ? 1 : 0);
        // Pending until the first frame in which the screen is not refreshing.
        EXPECT_EQ(trigger->GetPendingFrames(), 1);
        m_screen->Frame();
        EXPECT_EQ(trigger->GetPendingFrames(), 0);
    }
}

TEST_F(LayerToggleTriggerTest, AnEleventhLineLayerIsSetButNotRemembered) {
    for (int32 i = 0; i <= LayerToggleTrigger::kMaxLineEntries; ++i) {
        Make({{"LAYER1", "L" + std::to_string(i)}}, tbVector3(-21.0f - f32(i), 0.0f, 0.0f), kPermanent);
    }
    m_screen->Frame();
    EXPECT_EQ(LayerToggleTrigger::GetLineEntryCount(), LayerToggleTrigger::kMaxLineEntries);
    for (int32 i = 0; i <= LayerToggleTrigger::kMaxLineEntries; ++i)
        EXPECT_FALSE(Visible(("L" + std::to_string(i)).c_str())) << i;

    // A new screen starts with an empty registry.
    m_screen.reset();
    m_screen = std::make_unique<ObjectTestScreen>(0, Layers());
    EXPECT_EQ(LayerToggleTrigger::GetLineEntryCount(), 0);
}

}  // namespace

}  // namespace LayerToggleTriggerTests
