// The king's airship hub: the visit's hub event by save bits, selector and previous state, with
// the rope entries it registers; the sky backdrop; the platform layer table; what survives the
// scene; the crew on deck; the layers a visit shows; and the sky traffic of a flight.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/AirshipHubState.h"
#include "framework/GameStateTable.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SubWeaponUtil.h"
#include "framework/ZovaDefines.h"
#include "framework/gkEnv.h"
#include "framework/gkLayerSwap.h"
#include "math/tbRandom.h"
#include "tbGLTestContext.h"
#include "tbAnbBundleWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleAirshipHub.h"
#include "tbSampleRatRope.h"
#include "tbTestFrame.h"
#include "tbToolFiles.h"
#include "core/tbHash.h"
#include "objects/RatRopeBalloon.h"
#include "scene/tbSpawnPoint.h"
#include "towns/AirshipBrokenPF.h"
#include "towns/AirshipCrewTable.h"
#include "towns/AirshipHubScene.h"
#include "world/tbLayerManager.h"

namespace AirshipHubSceneTests {

namespace {

using Hub = AirshipHubScene;
constexpr uint64 kHigh = 1ull << 32;

void HubGoToState(int32 state) {
    tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i) {
        tbGameFlow::Update(0.05f);
    }
}

/// The flow in `current`, come from `previous`.
void HubArrive(int32 previous, int32 current) {
    tbGameFlow::Reset();
    HubGoToState(previous);
    HubGoToState(current);
}

void HubClearModule() {
    Hub::s_airborne = Hub::s_skyGalleonBackdrop = Hub::s_skyTraffic = 0;
    Hub::s_lastOutsideState = 0;
    Hub::ResetHubEvent();
    Hub::s_lastOutsideState = 0;
}

std::vector<std::string> RopeNames() {
    std::vector<std::string> out;
    for (int32 i = 0; i < g_sessionManager.GetRopeBalloonCount(); ++i)
        out.push_back(g_sessionManager.GetRopeBalloon(i).m_name);
    return out;
}

const char* Bundle(int32 row) { return AirshipCrewTable::GetRow(row)->bundle; }

class AirshipHubEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_sessionManager.SetHatRopeFlag(0);
        g_sessionManager.SetDevSceneSelector(0);
        g_saveSlot = SaveData();
        HubClearModule();
    }
    void TearDown() override {
        HubClearModule();
        g_sessionManager.Reset();
        tbGameFlow::Reset();
    }
};

TEST_F(AirshipHubEventTest, TheRulesDecideInOrderRegisterTheirRopeRowsAndSetTheirBits) {
    struct Case {
        const char* what;
        uint64 progress;
        uint32 dialogue, encounter, collected, turnedIn, hub;
        int32 selector, previous, current;
        int32 event;
        std::vector<int32> rope;
        bool airborne;
    };
    const int32 k79 = GAMESTATE_ZVK_AIRSHIP;
    const Case cases[] = {
        {"nothing saved: the first visit", 0, 0, 0, 0, 0, 0, 0, 116, k79, 4, {2, 0}, false},
        {"introduced, nothing new", 0, 0, 0, 0, 0, 0x1, 0, 116, k79, 1, {}, false},
        {"hat shop selector", 0, 0, 0, 0, 0, 0x1, 123, 116, k79, 15, {7}, false},
        {"Vuvavaruv recruited", 0x80, 0, 0, 0, 0, 0x1, 0, 116, k79, 6, {4}, false},
        {"Vuvavaruv seen", 0x80, 0x40, 0, 0, 0, 0x1, 0, 116, k79, 1, {}, false},
        {"acolyte recruited", 0x400000, 0, 0, 0, 0, 0x1, 0, 116, k79, 7, {5}, false},
        {"hawfel recruited", 0x8 * kHigh, 0, 0, 0, 0, 0x1, 0, 116, k79, 10, {6}, false},
        {"hawfel needs its whole mask", 0x4 * kHigh, 0, 0, 0, 0, 0x1, 0, 116, k79, 1, {}, false},
        {"Vuvavaruv's war room due", 0x40, 0, 0, 0, 0, 0x1, 0, 116, k79, 11, {}, false},
        {"its war room already found", 0x40, 0, 0x10000000, 0, 0, 0x1, 0, 116, k79, 1, {}, false},
        {"Vevavuzu's war room due", 0x2000, 0, 0, 0, 0, 0x1, 0, 116, k79, 12, {}, false},
        {"Vevavuzu's war room selector", 0, 0, 0, 0, 0, 0x1, 120, 116, k79, 12, {}, false},
        {"hawfel's war room due by the high word", 0x2 * kHigh, 0, 0, 0, 0, 0x1, 0, 116, k79, 14, {}, false},
        {"selector 119 puts Vuvavaruv on the rope", 0, 0, 0, 0, 0, 0x1, 119, 116, k79, 1, {4}, false},
        {"the sky galleon seen off", 0, 0, 0, 0x1000, 0x1000, 0x1, 0, 116, k79, 22, {}, false},
        {"the galleon attacks after a balloon", 0, 0, 0, 0x1000, 0, 0x1, 0, 83, k79, 19, {}, true},
        {"a defeat on a docked ship does not fly", 0, 0, 0, 0x1000, 0, 0x1, 0, 291, k79, 1, {}, false},
        {"the flying choice gives the second attack", 0, 0x400000, 0, 0x1000, 0, 0x1, 0, 116, k79, 20, {}, true},
        {"selector 124 makes the ship fly", 0, 0, 0, 0, 0, 0, 124, 116, k79, 19, {}, true},
        {"the boss challenge flies", 0, 0, 0, 0, 0, 0, 0, 116, GAMESTATE_CHALLENGE_WAMSELZVK, 19, {}, true},
    };
    for (const Case& c : cases) {
        SetUp();
        g_saveSlot.uProgressFlags = c.progress;
        g_saveSlot.uDialogueFlags = c.dialogue;
        g_saveSlot.uMapEncounterFlags = c.encounter;
        g_saveSlot.uMealTicketCollected = c.collected;
        g_saveSlot.uMealTicketTurnedIn = c.turnedIn;
        g_saveSlot.uHubFlags = c.hub;
        g_sessionManager.SetDevSceneSelector(c.selector);
        HubArrive(c.previous, c.current);
        EXPECT_EQ(Hub::GetHubEvent(), c.event) << c.what;
        std::vector<std::string> expected;
        for (int32 row : c.rope) expected.push_back(Bundle(row));
        EXPECT_EQ(RopeNames(), expected) << c.what;
        EXPECT_EQ(Hub::s_airborne != 0, c.airborne) << c.what;
    }
}

TEST_F(AirshipHubEventTest, RuleSideEffectsAndTheCache) {
    g_sessionManager.SetDevSceneSelector(124);
    HubArrive(116, GAMESTATE_ZVK_AIRSHIP);
    EXPECT_EQ(Hub::GetHubEvent(), 19);
    EXPECT_EQ(g_saveSlot.uHubFlags, 0x3u);
    EXPECT_EQ(g_saveSlot.uProgressFlags & 0x80, 0x80u);
    EXPECT_EQ(g_saveSlot.uDialogueFlags & 0x40, 0x40u);
    EXPECT_EQ(g_saveSlot.uMealTicketCollected & 0x1000, 0x1000u);

    // A defeat in flight comes back to the second attack.
    SetUp();
    g_saveSlot.uHubFlags = 0x1;
    g_saveSlot.uMealTicketCollected = 0x1000;
    Hub::s_airborne = 1;
    HubArrive(291, GAMESTATE_ZVK_AIRSHIP);
    EXPECT_EQ(Hub::GetHubEvent(), 20);

    // A rope rider makes every later call the hat shop until the cache is reset.
    SetUp();
    g_sessionManager.SetHatRopeFlag(1);
    g_sessionManager.SetDevSceneSelector(0);
    HubArrive(116, GAMESTATE_ZVK_AIRSHIP);
    EXPECT_EQ(Hub::GetHubEvent(), 15);
    EXPECT_EQ(g_sessionManager.GetHatRopeFlag(), 1);
    g_sessionManager.SetHatRopeFlag(0);
    g_saveSlot.uProgressFlags = 0x80;
    EXPECT_EQ(Hub::GetHubEvent(), 15) << "cached";
    EXPECT_EQ(g_saveSlot.uMapEncounterFlags & 0x800, 0x800u);
    Hub::ResetHubEvent();
    g_sessionManager.SetHatRopeFlag(0);
    EXPECT_EQ(Hub::GetHubEvent(), 6);

    // The first visit registers the rooster and the bard once, however often it is decided.
    SetUp();
    HubArrive(116, GAMESTATE_ZVK_AIRSHIP);
    Hub::GetHubEvent();
    Hub::ResetHubEvent();
    EXPECT_EQ(Hub::GetHubEvent(), 4);
    EXPECT_EQ(RopeNames(), (std::vector<std::string>{Bundle(2), Bundle(0)}));
}

TEST_F(AirshipHubEventTest, AFullRopeListRefusesTheRulesEntries) {
    for (int32 i = 0; i < SessionManager::kMaxRopeBalloon; ++i) {
        g_sessionManager.AddRopeBalloon(("NPCs/other" + std::to_string(i) + ".anb").c_str(), nullptr, 0, 0, 0);
    }
    g_sessionManager.SetDevSceneSelector(119);
    HubArrive(116, GAMESTATE_ZVK_AIRSHIP);
    EXPECT_EQ(Hub::GetHubEvent(), 1);
    Hub::ResetHubEvent();
    g_sessionManager.SetDevSceneSelector(0);
    EXPECT_EQ(Hub::GetHubEvent(), 4);
    EXPECT_EQ(g_sessionManager.GetRopeBalloonCount(), SessionManager::kMaxRopeBalloon);
    EXPECT_EQ(g_sessionManager.FindRopeBalloon(Bundle(2)), -1);
    EXPECT_EQ(g_sessionManager.FindRopeBalloon("NPCs/other3.anb"), 3);
}

TEST_F(AirshipHubEventTest, TheBackdropFollowsTheLastBalloonOrTheSkyGalleon) {
    struct Case {
        int32 previous;
        const char* path;
    };
    const Case cases[] = {
        {81, "levels/event/airshipBGPlainsDay.ltb"},   {83, "levels/event/airshipBGPlainsNight.ltb"},
        {87, "levels/event/airshipBGPlainsNight.ltb"}, {90, "levels/event/airshipBGPlainsNight.ltb"},
        {85, "levels/event/airshipBGVuvavaruv.ltb"},   {95, "levels/event/airshipBGTower.ltb"},
        {93, "levels/event/airshipBGSkyGalleon.ltb"},  {96, "levels/event/airshipBGSkyGalleon.ltb"},
        {80, "levels/event/airshipBGSkyGalleon.ltb"},
    };
    for (const Case& c : cases) {
        SetUp();
        g_saveSlot.uHubFlags = 0x1;
        HubArrive(c.previous, GAMESTATE_ZVK_AIRSHIP);
        EXPECT_STREQ(Hub::GetBackdropLevelPath(), c.path) << c.previous;
    }
    // The map and the airship itself keep the last balloon: the return trip shows the same sky.
    SetUp();
    g_saveSlot.uHubFlags = 0x1;
    HubArrive(85, GAMESTATE_ZVK_AIRSHIP);
    Hub::GetHubEvent();
    HubArrive(GAMESTATE_ZVK_AIRSHIP, 114);
    Hub::ResetHubEvent();
    HubArrive(114, GAMESTATE_ZVK_AIRSHIP);
    EXPECT_EQ(Hub::GetBackdropState(), 85);
    // A flight shows the galleon's sky whatever the region.
    SetUp();
    g_sessionManager.SetDevSceneSelector(124);
    HubArrive(85, GAMESTATE_ZVK_AIRSHIP);
    EXPECT_EQ(Hub::GetBackdropState(), 93);
    EXPECT_EQ(Hub::s_skyGalleonBackdrop, 1);
    EXPECT_TRUE(Hub::IsInvasion());
}

TEST(AirshipHubLayerTableTest, FiveGroupsOfThreeStylesAndNothingOutside) {
    const char* expected[5][3] = {{"PF_ATTACK", "PF_ATTACK_FANCY", "PF_ATTACK_FANCY2"},
                                  {"PF", "PF_fancy", "PF_fancy2"},
                                  {"SOFT PLATFORMS", "SOFT PLATFORMS_FANCY", "SOFT PLATFORMS_FANCY2"},
                                  {"PF_BG0", "PF_BG0_Fancy", "PF_BG0_Fancy2"},
                                  {"PF_BG", "PF_BG_fancy", "PF_BG_fancy2"}};
    ASSERT_EQ(Hub::GetPlatformLayerGroupCount(), 5);
    for (int32 g = 0; g < 5; ++g) {
        for (int32 v = 0; v < 3; ++v) EXPECT_STREQ(Hub::GetPlatformLayerName(g, v), expected[g][v]) << g << v;
    }
    for (const auto& outside : {std::pair<int32, int32>{5, 0}, {0, 3}, {-1, 0}, {0, -1}}) {
        EXPECT_EQ(Hub::GetPlatformLayerName(outside.first, outside.second), nullptr);
    }
}

// --- The scene on a screen ---------------------------------------------------------------------

struct HubMarker {
    const char* name;
    f32 x;
};

class AirshipHubSceneTest : public AirshipHubEventTest {
protected:
    void SetUp() override {
        AirshipHubEventTest::SetUp();
        tbRandom::Seed(7);
    }
    void TearDown() override {
        m_screen.reset();
        AirshipHubEventTest::TearDown();
    }
    /// The deck: layers for the upgrades and the shop, markers for the table and the crew.
    void MakeDeck(const std::vector<HubMarker>& markers) {
        std::vector<ObjectTestScreen::LayerSpec> layers;
        for (const char* name : {"PF", "PF_fancy", "PF_fancy2", "PF_ATTACK", "PF_ATTACK_FANCY", "FSHOP_BG2", "FSHOP_PF",
                                 "FSHOP_PF_FANCY2", "LADDER", "PF_BG0_STATUE_CARD"}) {
            layers.push_back({name, 1.0f, 0.0f, false});
        }
        std::string error;
        ASSERT_TRUE(tbSampleAirshipHub::Write(".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>(0, layers);
        tbLevelWriter level;
        for (const HubMarker& m : markers) {
            tbLevelWriter::SpawnPoint point;
            point.name = m.name;
            point.x = m.x * 10.0f;
            point.y = -10.0f;
            level.AddMarker(point);
        }
        ASSERT_TRUE(level.WriteFile("airshipdeck.lvb", &error)) << error;
        m_screen->Env().LoadLevel("airshipdeck.lvb");
    }
    Hub* Build() { return m_screen->Spawn<Hub>({}, tbVector3(), 0); }
    bool Shown(const char* layer) {
        const int32 i = m_screen->Layer(layer);
        return i >= 0 && m_screen->Layers().IsLayerVisible(i);
    }
    std::vector<int32> PlacedRows(Hub* hub) {
        std::vector<int32> rows;
        for (int32 n = 0; n < Hub::kCrewCount; ++n) {
            if (hub->GetCrew(n)) rows.push_back(n);
        }
        return rows;
    }
    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

std::vector<HubMarker> AllCrewMarkers() {
    std::vector<HubMarker> out = {{"table_center", 0.0f}, {"jump_to_pos", 4.0f}};
    for (int32 n = 0; n < AirshipCrewTable::kRowCount; ++n)
        out.push_back({AirshipCrewTable::GetRow(n)->marker, 10.0f + n});
    return out;
}

TEST_F(AirshipHubSceneTest, PlacementByPresenceWithVisitorsStandingInForTheAbsent) {
    struct Case {
        const char* what;
        uint64 progress;
        uint32 hub, dialogue;
        int32 selector;
        std::vector<int32> rows;
        /// The marker x each visitor (15, 16, 17) stands at.
        f32 visitorX[3];
    };
    const uint64 all =
        0x80 | 0x400000 | 0x8 * kHigh | 0x400 | 0x200 | 0x1000000 | 0x2000000 | 0x10 * kHigh | 0x100 | 0x800000;
    const Case cases[] = {
        {"nobody recruited but Vuvavaruv (event 6)", 0x80, 0x1, 0, 0, {0, 1, 2, 15, 16, 17}, {19.0f, 20.0f, 22.0f}},
        {"everyone recruited, acolyte arriving (event 7)",
         all,
         0x3,
         0x40,
         115,
         {0, 1, 2, 3, 4, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
         {25.0f, 26.0f, 27.0f}},
    };
    for (const Case& c : cases) {
        SetUp();
        g_saveSlot.uProgressFlags = c.progress;
        g_saveSlot.uHubFlags = c.hub;
        g_saveSlot.uDialogueFlags = c.dialogue;
        g_sessionManager.SetDevSceneSelector(c.selector);
        HubArrive(116, GAMESTATE_ZVK_AIRSHIP);
        MakeDeck(AllCrewMarkers());
        PaletteManager palettes;
        Hub* hub = Build();
        EXPECT_EQ(PlacedRows(hub), c.rows) << c.what;
        for (int32 v = 0; v < 3; ++v) {
            tbActor* visitor = hub->GetCrew(15 + v);
            ASSERT_NE(visitor, nullptr) << c.what;
            EXPECT_NEAR(visitor->GetPosition().x, c.visitorX[v] - 3.2f, 1e-4f) << c.what << " visitor " << v;
        }
        EXPECT_EQ(g_sessionManager.GetDevSceneSelector(), 0) << "the selector is spent";
        // A crew row with a palette wears it.
        if (tbActor* robot = hub->GetCrew(12)) {
            const auto* anim = robot->FindComponent<tbAnimComponent>();
            ASSERT_NE(anim, nullptr);
            const tbTexture* palette = palettes.GetPalette(581, true);
            ASSERT_NE(palette, nullptr);
            EXPECT_EQ(anim->GetOverridePalette(), palette) << c.what;
        }
        m_screen.reset();
    }
    // Without markers nobody stands on deck, and the scene still comes up.
    SetUp();
    g_saveSlot.uProgressFlags = 0x80;
    g_saveSlot.uHubFlags = 0x1;
    HubArrive(116, GAMESTATE_ZVK_AIRSHIP);
    MakeDeck({});
    EXPECT_TRUE(PlacedRows(Build()).empty());
}

TEST_F(AirshipHubSceneTest, TheVisitShowsTheShopAndTheUpgradedPlatforms) {
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    g_saveSlot.uHubFlags = 0x1;
    g_saveSlot.uMapEncounterFlags = 0x800;
    g_saveSlot.uPlayerUpgrades = g_saveSlot.uPlayerUpgradesActive = ZovaDefines::GetAbilityMask(219);
    HubArrive(116, GAMESTATE_ZVK_AIRSHIP);
    MakeDeck({{"table_center", 0.0f}});
    Build();
    EXPECT_TRUE(Shown("FSHOP_BG2"));
    EXPECT_TRUE(Shown("FSHOP_PF"));
    EXPECT_FALSE(Shown("FSHOP_PF_FANCY2"));
    EXPECT_FALSE(Shown("PF"));
    EXPECT_TRUE(Shown("PF_fancy"));
    EXPECT_FALSE(Shown("PF_ATTACK_FANCY")) << "the attack platforms only in flight";
    EXPECT_TRUE(Shown("LADDER"));
    EXPECT_FALSE(Shown("PF_BG0_STATUE_CARD"));
    EXPECT_EQ(g_airshipHubFlag, 1);
    m_screen.reset();
    EXPECT_EQ(g_airshipHubFlag, 0);
}

TEST_F(AirshipHubSceneTest, TheFlightSurvivesADefeatAndAReloadOnly) {
    for (const int32 next : {291, int32(GAMESTATE_ZVK_AIRSHIP), 116}) {
        SetUp();
        g_sessionManager.SetDevSceneSelector(124);
        HubArrive(116, GAMESTATE_ZVK_AIRSHIP);
        MakeDeck({{"table_center", 0.0f}});
        Hub* hub = Build();
        EXPECT_EQ(hub->GetHubEventOfVisit(), 19);
        EXPECT_FALSE(Shown("LADDER"));
        EXPECT_EQ(Hub::s_skyTraffic, 1);
        tbGameFlow::ChangeState(next, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
        m_screen.reset();
        const bool kept = next != 116;
        EXPECT_EQ(Hub::s_airborne != 0, kept) << next;
        EXPECT_EQ(Hub::s_skyGalleonBackdrop != 0, kept) << next;
        EXPECT_EQ(Hub::s_skyTraffic, 0) << next;
        EXPECT_EQ(Hub::s_instance, nullptr);
    }
}

TEST_F(AirshipHubSceneTest, TheBossChallengeGoesStraightToTheBossAtHisMark) {
    HubArrive(116, GAMESTATE_CHALLENGE_WAMSELZVK);
    MakeDeck({{"table_center", 0.0f}, {"wamsel_spawn", 6.0f}});
    Hub* hub = Build();
    m_screen->Frame(kFrame);
    m_screen->Frame(kFrame);
    EXPECT_EQ(hub->GetState(), Hub::kState_Boss);
    tbActor* boss = m_screen->Env().FindActorByType(49);
    ASSERT_NE(boss, nullptr);
    EXPECT_NEAR(boss->GetPosition().x, 6.0f, 1e-4f);
    EXPECT_EQ(hub->GetHubEventOfVisit(), 19);
    EXPECT_EQ(Hub::s_airborne, 1);
}

TEST_F(AirshipHubSceneTest, AFlightFillsTheSkyAndADockedShipKeepsItEmpty) {
    for (const bool flying : {true, false}) {
        SetUp();
        g_saveSlot.uHubFlags = 0x1;
        g_sessionManager.SetDevSceneSelector(flying ? 124 : 0);
        HubArrive(116, GAMESTATE_ZVK_AIRSHIP);
        MakeDeck({{"table_center", 0.0f}, {"jump_to_pos", 0.0f}});
        Hub* hub = Build();
        int32 mostSkiffs = 0, mostBalls = 0;
        for (int32 i = 0; i < 180; ++i) {
            m_screen->Frame(kFrame);
            mostSkiffs = std::max(mostSkiffs, hub->CountSkiffs());
            mostBalls = std::max(mostBalls, hub->CountCannonballs());
        }
        if (flying) {
            EXPECT_GE(mostSkiffs, 2) << "a skiff at once, then one every one to two seconds";
            EXPECT_GE(mostBalls, 1);
            EXPECT_LE(mostSkiffs, Hub::kMaxSkiifs);
        } else {
            EXPECT_EQ(mostSkiffs, 0);
            EXPECT_EQ(mostBalls, 0);
            EXPECT_EQ(hub->CountHawfels(), 0);
        }
        m_screen.reset();
    }
}

TEST_F(AirshipHubSceneTest, SpawnsFreeAtTheirEdgeAndThePoolsNeverOverflow) {
    g_saveSlot.uHubFlags = 0x1;
    HubArrive(116, GAMESTATE_ZVK_AIRSHIP);
    MakeDeck({{"table_center", 0.0f}});
    Hub* hub = Build();
    m_screen->Frame(kFrame);
    // A skiff flying right is freed only past the right edge, and it faces right.
    hub->SpawnSkiff(3, 0.0f, 0.0f, 15.0f, 600.0f);
    ASSERT_EQ(hub->CountSkiffs(), 1);
    EXPECT_GT(hub->GetSkiff(0).anim->GetScale().x, 0.0f);
    int32 frames = 0;
    while (hub->CountSkiffs() > 0 && frames < 120) {
        m_screen->Frame(kFrame);
        ++frames;
    }
    EXPECT_EQ(hub->CountSkiffs(), 0);
    EXPECT_GT(frames, 1);
    for (int32 i = 0; i < Hub::kMaxSkiifs + 3; ++i) hub->SpawnSkiff(0, 0.0f, 0.0f, 15.0f, -1.0f);
    for (int32 i = 0; i < Hub::kMaxCannonballs + 3; ++i) hub->SpawnCannonball(0, 0.0f, 0.0f, 15.0f, 1.0f);
    for (int32 i = 0; i < Hub::kMaxHawfels + 3; ++i) hub->SpawnHawfel(1, 0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(hub->CountSkiffs(), Hub::kMaxSkiifs);
    EXPECT_EQ(hub->CountCannonballs(), Hub::kMaxCannonballs);
    EXPECT_EQ(hub->CountHawfels(), Hub::kMaxHawfels);
}

TEST_F(AirshipHubSceneTest, ABurstComesOnceWithItsTwoDozenCloseHawfels) {
    g_saveSlot.uHubFlags = 0x1;
    HubArrive(116, GAMESTATE_ZVK_AIRSHIP);
    MakeDeck({{"table_center", 0.0f}, {"jump_to_pos", 0.0f}});
    Hub* hub = Build();
    m_screen->Frame(kFrame);
    hub->UpdateHawfels(true);
    const int32 first = hub->CountHawfels();
    EXPECT_EQ(first, 25) << "24 close ones and the trickle's first";
    hub->UpdateHawfels(true);
    EXPECT_LE(hub->CountHawfels(), first + 1) << "a second request adds nothing but the trickle";
}

// --- The scenes -------------------------------------------------------------------------------

TEST(AirshipHubSceneRopeDrop, TheLastPassengerFirstAndTheListEndsAtOnePointSeven) {
    for (int32 n : {1, 2, 3, 4, 5, 7}) {
        for (int32 i = 0; i < n; ++i) {
            const f32 due = Hub::GetRopeDropTime(n - 1 - i, n);
            EXPECT_NEAR(due, std::max(0.0f, 1.4f - 0.3f * f32(i)), 1e-5f) << "passenger " << i << " of " << n;
        }
        EXPECT_NEAR(Hub::GetRopeDropTime(n, n), 1.7f, 1e-5f) << "the list ends: " << n;
    }
    // Beyond five the first drops would come before the state's first frame: they come at it.
    EXPECT_EQ(Hub::GetRopeDropTime(0, 7), 0.0f);
    EXPECT_EQ(Hub::GetRopeDropTime(1, 7), 0.0f);
}

class AirshipHubScenesTest : public AirshipHubSceneTest {
protected:
    void SetUp() override {
        AirshipHubSceneTest::SetUp();
        std::string error;
        ASSERT_TRUE(tbSampleRatRope::Write(".", &error)) << error;
        g_sessionManager.ClearRopeBalloons();
    }
    void TearDown() override {
        g_sessionManager.ClearRopeBalloons();
        AirshipHubSceneTest::TearDown();
    }
    /// The ship's rope above the deck, named as the level names it.
    RatRopeBalloon* Rope() {
        tbSpawnPoint* point = m_screen->MakePoint({});
        point->SetNameHash(tbHash::hashlittle("ship_rope", 9, kNameHashSeed));
        auto* rope = new RatRopeBalloon(&m_screen->Env(), point, tbVector3(0.0f, 4.0f, 0.0f), 1.0f, false);
        rope->SetCullMode(tbActor::kCull_Never);
        m_screen->AddToScreen(rope);
        return rope;
    }
    static void WriteHullBundle() {
        tbAnbBundleWriter w;
        for (const char* name : {"wallBroken", "wallFixed", "wallHole"}) {
            const int32 sequence = w.AddSequence(name);
            w.AddSequenceFrame(sequence, w.AddFrame(tbAnbBundleWriter::SolidPicture(8, 8, 0xff806040u), -4.0f, -4.0f),
                               0.1f);
        }
        std::string error;
        ASSERT_TRUE(tbToolFiles::Write("hull.anb", w.Build(), &error)) << error;
    }
    void Deck() {
        MakeDeck({{"table_center", 0.0f}, {"jump_to_pos", 4.0f}, {"hole_break1", 20.0f}});
        m_screen->Camera().AddRoomBounds(tbShape(tbVector3(0.0f, 0.0f, 0.0f), 40.0f, 20.0f, 10.0f), 1, false);
    }
    /// The hub on the deck after the ship's intro, one frame in, for a test to send to a state.
    Hub* SettledDeck() {
        g_saveSlot.uHubFlags = 0x1;
        HubArrive(116, GAMESTATE_ZVK_AIRSHIP);
        Deck();
        Hub* hub = Build();
        m_screen->Frame(kFrame);
        return hub;
    }
};

TEST_F(AirshipHubScenesTest, AnArrivalDropsTheRopesPassengersLastFirstAndEveryoneOfALongList) {
    for (int32 n : {3, 5, 7}) {
        m_screen.reset();
        g_saveSlot.uHubFlags = 0x1;
        HubClearModule();
        HubArrive(116, GAMESTATE_ZVK_AIRSHIP);
        g_sessionManager.ClearRopeBalloons();
        for (int32 i = 0; i < n; ++i) g_sessionManager.AddRopeBalloon(Bundle(9 + i), nullptr, 0, 0, 0);
        Deck();
        Hub* hub = Build();
        RatRopeBalloon* rope = Rope();
        std::vector<f32> dropped(size_t(n), -1.0f);
        for (int32 frame = 0; frame < 90 && hub->GetState() != Hub::kState_Settled; ++frame) {
            m_screen->Frame(kFrame);
            if (hub->GetState() != Hub::kState_ArrivalOnDeck) continue;
            for (int32 i = 0; i < rope->GetRiderCount() && i < n; ++i) {
                if (dropped[size_t(i)] < 0.0f && rope->GetRider(i).state != RopeRider::kAttached)
                    dropped[size_t(i)] = hub->GetTimeInState();
            }
        }
        ASSERT_EQ(rope->GetRiderCount(), n) << "the rope took the session's passengers";
        EXPECT_EQ(g_sessionManager.GetRopeBalloonCount(), 0);
        // The state ends after a second once nobody is in the air: the passengers due by then
        // have gone, the last one first.
        for (int32 i = 0; i < n; ++i) {
            const f32 due = std::max(0.0f, 1.4f - 0.3f * f32(i));
            if (due > 1.0f - kFrame) continue;
            EXPECT_GE(dropped[size_t(i)], 0.0f) << "passenger " << i << " of " << n << " still hangs";
            EXPECT_NEAR(dropped[size_t(i)], std::max(due, kFrame), 2.0f * kFrame) << "passenger " << i << " of " << n;
        }
        EXPECT_EQ(hub->GetState(), Hub::kState_Settled) << n;
    }
}

TEST_F(AirshipHubScenesTest, AnArrivalInFlightWithoutARopeStillMendsAndBreaksTheHull) {
    g_sessionManager.SetDevSceneSelector(124);
    HubArrive(116, GAMESTATE_ZVK_AIRSHIP);
    Deck();
    WriteHullBundle();
    Hub* hub = Build();
    tbSpawnPoint* point =
        m_screen->MakePoint({{"animResource", "hull.anb"}, {"animSequence", "wallHole"}}, tbVector3(20.0f, 0.0f, 0.0f));
    point->SetKeptValue(0, f32(AirshipBrokenPF::kWord_Broken));
    // Away from the camera, so that only the scene breaks it.
    auto* piece = new AirshipBrokenPF(&m_screen->Env(), point, tbVector3(20.0f, 0.0f, 0.0f), tbVector3(), 0);
    m_screen->AddToScreen(piece);
    m_screen->Frame(kFrame);
    ASSERT_EQ(hub->GetState(), Hub::kState_Attack);
    ASSERT_EQ(piece->GetHoleIndex(), 0);
    // The scene's first frame passes 0.01 s.
    bool mended = piece->GetWord() == AirshipBrokenPF::kWord_Whole;
    int32 cannonballsAtHalf = -1;
    for (int32 frame = 0; frame < 90 && hub->GetTimeInState() < 1.25f; ++frame) {
        m_screen->Frame(kFrame);
        if (hub->GetTimeInState() < 1.2f && piece->GetWord() == AirshipBrokenPF::kWord_Whole) mended = true;
        if (hub->GetTimeInState() < 0.6f) cannonballsAtHalf = hub->CountCannonballs();
        if (hub->GetTimeInState() >= 0.6f && hub->GetTimeInState() < 0.6f + kFrame) {
            EXPECT_LE(hub->CountCannonballs(), cannonballsAtHalf + 1) << "only the traffic's volleys";
        }
    }
    EXPECT_TRUE(mended) << "the hole's piece is restored at the start";
    EXPECT_EQ(piece->GetWord(), AirshipBrokenPF::kWord_Broken) << "and broken again at 1.2 s";
    EXPECT_EQ(hub->GetPassengerStep(0), 0) << "no rope: nobody to drop";
}

TEST_F(AirshipHubScenesTest, TheTubRisesInThreeStepsAfterAFirstTweenOfSpeedOnly) {
    Hub* hub = SettledDeck();
    hub->RequestState(Hub::kState_TubRises);
    std::vector<f32> stepTops;
    int32 step = 0;
    f32 fastest = 0.0f;
    bool doneBeforeEnd = false;
    for (int32 frame = 0; frame < 60 * 12 && hub->GetState() != Hub::kState_TubSpeaks; ++frame) {
        m_screen->Frame(kFrame);
        if (hub->GetState() != Hub::kState_TubRises) continue;
        if (hub->GetRiseStepIndex() == 0) {
            EXPECT_EQ(hub->m_winchOffset, 0.0f) << "the first tween moves only the speed";
            fastest = std::max(fastest, hub->m_winchSpeed);
        }
        if (hub->GetRiseStepIndex() != step) {
            stepTops.push_back(hub->m_winchOffset);
            step = hub->GetRiseStepIndex();
        }
        if (hub->m_winchDone && hub->GetRiseStepIndex() < 4) doneBeforeEnd = true;
    }
    EXPECT_GT(fastest, 0.0f);
    ASSERT_EQ(hub->GetState(), Hub::kState_TubSpeaks);
    EXPECT_FALSE(doneBeforeEnd);
    EXPECT_EQ(hub->m_winchDone, 1);
    EXPECT_NEAR(hub->m_winchOffset, 17.6f, 1e-3f);
    ASSERT_EQ(stepTops.size(), 3u) << "steps 1 to 3 seen begun";
    EXPECT_NEAR(stepTops[1], 5.866667f, 1e-3f);
    EXPECT_NEAR(stepTops[2], 11.733333f, 1e-3f);
}

TEST_F(AirshipHubScenesTest, TheShipsIntroFreesTheRelicsOverTheOtherModifiersAndKeepsTheWobble) {
    Hub* hub = SettledDeck();
    g_sessionManager.ClearFlags();
    g_sessionManager.SetFlagsActive(true);
    constexpr int32 kHalfCostRelics = 76, kOtherModifier = 100, kKeptBelow = 40, kKeptAbove = 258;
    for (int32 flag : {kHalfCostRelics, kOtherModifier, kKeptBelow, kKeptAbove}) g_sessionManager.SetFlag(flag, true);
    hub->RequestState(Hub::kState_ShipIntro);
    m_screen->Frame(kFrame);
    ASSERT_EQ(hub->GetState(), Hub::kState_ShipIntro);
    EXPECT_TRUE(g_sessionManager.IsFlagSet(SubWeaponUtil::kFlag_FreeRelics));
    EXPECT_TRUE(g_sessionManager.IsFlagSet(gkLayerSwap::kPermanentWobbleFlag));
    EXPECT_FALSE(g_sessionManager.IsFlagSet(kHalfCostRelics));
    EXPECT_FALSE(g_sessionManager.IsFlagSet(kOtherModifier));
    EXPECT_TRUE(g_sessionManager.IsFlagSet(kKeptBelow));
    EXPECT_TRUE(g_sessionManager.IsFlagSet(kKeptAbove));
    g_sessionManager.ClearFlags();
}

}  // namespace

}  // namespace AirshipHubSceneTests
