// The king's map over the sample data: a fresh file's map in the first world, the grouped
// reveal after a fresh clear, walking and bumping, confirm on a stage and on a boss stage
// (through its intro until it is done), a freshly beaten world boss walking the king on
// through the exit link into the second world with its cloud slide, the balloon to the
// airship, an encounter lost and the tower's lightning levels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <vector>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/StageItemTotals.h"
#include "framework/ZovaMapNodeDefs.h"
#include "maps/LevelMapZova.h"
#include "maps/MapCloudLayer.h"
#include "maps/MapEncounterEntity.h"
#include "maps/MapEntity.h"
#include "maps/MapNode.h"
#include "maps/MapPath.h"
#include "maps/MapRevealEntry.h"
#include "maps/ZovaMapGraph.h"
#include "framework/TiledRectAnim.h"
#include "menus/MessagePrompt.h"
#include "menus/PauseMenu.h"
#include "math/tbRandom.h"
#include "render/tbRenderTarget.h"
#include "tbSampleHud.h"
#include "tbSampleLevelMapZova.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "world/tbLayerManager.h"
#include "world/tbEnv.h"
#include "world/tbWorld.h"
#include "tbTestFrame.h"

namespace LevelMapZovaTests {

namespace {

constexpr uint32 kHeroKing = 3;
constexpr uint64 kPlains1 = 1ull << 0, kPlains2 = 1ull << 1, kVuvavaruvBoss = 1ull << 7;
constexpr uint32 kAirshipOpen = 1u << 27;

uint32 Key(const char* name) { return tbHash::HashString(name); }

LevelMapZova* MapScreen() {
    const tbListNode* node = tbGameFlow::GetWorlds().GetHead();
    if (!node) return nullptr;
    const tbListNode* env = node->Get<tbWorld>()->GetEnvs().GetHead();
    return env ? dynamic_cast<LevelMapZova*>(const_cast<tbEnv*>(env->Get<tbEnv>())) : nullptr;
}

class LevelMapZovaTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        g_saveSlot.uPlayerType = kHeroKing;
    }
    void Frames(int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            m_input.Frame(kFrame);
            tbGameFlow::Update(kFrame);
        }
    }
    void Press(int32 scancode) {
        m_input.Key(scancode, true);
        Frames(1);
        m_input.Key(scancode, false);
        Frames(1);
    }
    LevelMapZova* Open() {
        if (tbGameFlow::GetState() == GAMESTATE_MENU_LEVELMAP) Enter(GAMESTATE_MENU_CALIBRATE, 60, kFrame);
        Enter(GAMESTATE_MENU_LEVELMAP, 60, kFrame);
        return MapScreen();
    }
    bool WaitFor(int32 state, int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            LevelMapZova* map = MapScreen();
            if (!map) return false;
            if (map->GetState() == state && !map->IsStatePending()) return true;
            Frames(1);
        }
        return false;
    }
    static bool Hidden(LevelMapZova* map, const char* name) {
        MapNode* node = map->FindNode(Key(name));
        return !node || node->IsHidden();
    }
};

TEST_F(LevelMapZovaTest, AFreshFileOpensOnTheFirstPlainsInTheFirstWorld) {
    LevelMapZova* map = Open();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(m_log.Contains("Map Load State")) << m_log.Text();
    EXPECT_TRUE(m_log.Contains("g_saveSlot->uMapActionState:0"));
    EXPECT_FALSE(m_log.Contains("did not load")) << m_log.Text();
    EXPECT_EQ(map->GetWorld(), 0);
    EXPECT_EQ(map->GetMenu()->GetSelectedId(), Key("w1_plains_1"));
    EXPECT_EQ(g_saveSlot.uCurrentMapNode, Key("w1_plains_1"));
    EXPECT_EQ(g_saveSlot.uMapReached, 1u);
    // Node states by row, and the hidden object layer's nodes out of sight.
    const struct {
        const char* name;
        int32 state;
        bool hidden;
    } nodes[] = {{"w1_plains_1", 1, false}, {"zovaHome", 7, false},   {"plains_cross", 0, true},
                 {"w1_screen_1", 6, true},  {"w1_plains_2", 1, true}, {"2_start", 0, false}};
    for (const auto& n : nodes) {
        MapNode* node = map->FindNode(Key(n.name));
        ASSERT_NE(node, nullptr) << n.name;
        EXPECT_EQ(node->GetState(), n.state) << n.name;
        EXPECT_EQ(node->IsHidden(), n.hidden) << n.name;
    }
    // The animation triggers spawn; nothing else does.
    ASSERT_TRUE(WaitFor(LevelMapZova::kState_Idle, 120));
    EXPECT_EQ(map->GetMarker(0)->GetPosition().x, 0.75f);
    // Without the airship's dialogue bit in the first world the balloon is not offered.
    EXPECT_FALSE(map->CanUseBalloon());
    EXPECT_FALSE(map->GetAirshipMarker()->GetAnim()->IsVisible());
}

TEST_F(LevelMapZovaTest, TheKingsHouseOpensByItsDialogueBitOrTheFirstCampaignFlag) {
    const struct {
        uint32 dialogue, encounters;
        bool open;
    } cases[] = {{0, 0, false}, {0x20u, 0, true}, {0, 0x1u, true}, {0, 0x2u, false}};
    for (const auto& c : cases) {
        g_saveSlot.uDialogueFlags = c.dialogue;
        g_saveSlot.uMapEncounterFlags = c.encounters;
        LevelMapZova* map = Open();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->IsNodeOpen(map->FindNode(Key("zovaHome")), false), c.open) << c.dialogue << " " << c.encounters;
    }
}

TEST_F(LevelMapZovaTest, TheStagePanelShowsItsCoinsWithTheCollectedOnesFilled) {
    // The first plains keep their coins in the stage word of their progress bit (bit 0).
    g_saveSlot.rStageCollectables[0] = 0x5u;
    LevelMapZova* map = Open();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetMenu()->GetSelectedId(), Key("w1_plains_1"));
    Frames(5);
    const int32 coins = GetStageZovaCoinTotal(GAMESTATE_ZVK_WORLD1_PLAINS_1);
    ASSERT_GT(coins, 0);
    const int32 first = LevelMapZova::kCoinIconCount - coins;
    for (int32 i = 0; i < LevelMapZova::kCoinIconCount; ++i) {
        tbAnimComponent* icon = map->GetCoinIcon(i);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->IsVisible(), i >= first) << "the last " << coins << " icons show, not icon " << i;
        if (i < first) continue;
        const bool taken = (0x5u >> (i - first)) & 1u;
        EXPECT_TRUE(icon->IsPlaying(taken ? "mapCoinIcon" : "mapCoinIconEmpty")) << i;
    }
    // The king's house keeps its one coin in the first treasure word.
    ZovaMapNodeRecord house = {};
    house.gameState = GAMESTATE_ZVK_HOUSE;
    SaveData slot;
    slot.rRirozudoFlags[0] = 0x7u;
    EXPECT_EQ(LevelMapZova::CollectedCoinBits(house, slot), 0u);
    slot.rRirozudoFlags[0] = 0x8u;
    EXPECT_EQ(LevelMapZova::CollectedCoinBits(house, slot), 1u);
}

TEST_F(LevelMapZovaTest, AnUnclearedStageBumpsAndAFreshClearRevealsItsWayInKeyOrder) {
    LevelMapZova* map = Open();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(WaitFor(LevelMapZova::kState_Idle, 120));
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(map->GetMenu()->GetSelectedId(), Key("w1_plains_1"));
    EXPECT_EQ(map->GetMarker(0)->GetState(), MapEntity::kState_Bump);
    Frames(20);

    g_saveSlot.uProgressFlags = kPlains1;
    g_sessionManager.GetStageResult().m_stageBits[0] = kPlains1;
    map = Open();
    ASSERT_NE(map, nullptr);
    // The reveal waits its pause; the marker's celebration leads, the paths follow by key.
    EXPECT_TRUE(map->GetPendingState() == LevelMapZova::kState_RevealPause ||
                map->GetState() == LevelMapZova::kState_RevealPause || map->GetState() == LevelMapZova::kState_Reveal);
    const ZovaMapGraph* graph = map->GetGraph();
    ASSERT_NE(graph, nullptr);
    const int32 cross = graph->FindNode(Key("plains_cross"));
    ASSERT_GE(cross, 0);
    int32 opening = 0;
    for (int32 p = 0; p < graph->GetPathCount(); ++p) opening += graph->GetPath(p).mode == 2 ? 1 : 0;
    EXPECT_GE(opening, 2);  // to the cross, and on from it
    EXPECT_EQ(graph->GetNode(graph->FindNode(Key("w1_plains_1"))).state, 2);
    // The remote path opens only with the second plains, which is not open yet.
    for (int32 r : graph->GetRemotePaths()) EXPECT_NE(graph->GetPath(r).mode, 2);
    f32 last = -10.0f;
    bool ordered = true;
    for (const ZovaRevealItem& item : graph->GetSortedRevealQueue()) {
        ordered = ordered && graph->GetItemKey(item) >= last;
        last = graph->GetItemKey(item);
    }
    EXPECT_TRUE(ordered);
    EXPECT_TRUE(Hidden(map, "plains_cross"));

    ASSERT_TRUE(WaitFor(LevelMapZova::kState_Idle, 1200));
    EXPECT_TRUE(map->GetRevealQueue().IsEmpty());
    Frames(60);  // a path whose next tile another path drew already lets the queue go on
    EXPECT_FALSE(Hidden(map, "plains_cross"));
    EXPECT_FALSE(Hidden(map, "w1_plains_2"));
    EXPECT_FALSE(Hidden(map, "w1_screen_1"));
    EXPECT_TRUE(Hidden(map, "w1_relic_1"));
    for (MapPath* path : map->GetPaths()) {
        if (path) {
            EXPECT_NE(path->GetRevealMode(), MapPath::kReveal_Dots);
        }
    }
    // The freshly opened way is walkable.
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(map->GetMenu()->GetSelectedId(), Key("plains_cross"));
    ASSERT_TRUE(WaitFor(LevelMapZova::kState_Idle, 240));
    EXPECT_EQ(g_saveSlot.uPreviousMapNode, Key("w1_plains_1"));
}

TEST_F(LevelMapZovaTest, ConfirmEntersAStageAndABossStageThroughItsIntroUntilDone) {
    const struct {
        const char* node;
        uint64 progress;
        uint32 reached;
        int32 expected;
    } cases[] = {
        {"w1_plains_1", 0, 1, GAMESTATE_ZVK_WORLD1_PLAINS_1},
        {"w1_vuvavaruv_boss", kPlains1 | kPlains2, 1, GAMESTATE_ZVK_BOSSINTRO_VUVAVARUV},
        {"w1_vuvavaruv_boss", kPlains1 | kPlains2 | kVuvavaruvBoss, 2, GAMESTATE_ZVK_WORLD1_VUVAVARUV_BOSS},
    };
    for (const auto& c : cases) {
        g_saveSlot.uProgressFlags = c.progress;
        g_saveSlot.uMapReached = c.reached;
        g_saveSlot.uCurrentMapNode = Key(c.node);
        LevelMapZova* map = Open();
        ASSERT_NE(map, nullptr) << c.node;
        ASSERT_TRUE(WaitFor(LevelMapZova::kState_Idle, 240)) << c.node;
        g_sessionManager.GetStageResult().m_kind = 2;
        Press(SDL_SCANCODE_K);
        EXPECT_EQ(tbGameFlow::GetNextState(), c.expected) << c.node;
        EXPECT_EQ(g_sessionManager.GetStageResult().m_kind, 0);
        EXPECT_EQ(g_sessionManager.GetCheckpoint().m_levelId, int32(GAMESTATE_BLANK));
        RunUntil(c.expected, 600, kFrame);
        EXPECT_EQ(tbGameFlow::GetState(), c.expected) << c.node;
    }
}

TEST_F(LevelMapZovaTest, DoneNodesThatCannotBeReenteredRefuseWithOrWithoutASound) {
    const struct {
        const char* node;
        uint64 progress;
        uint32 encounterFlags;
        bool refusedSound;
    } cases[] = {
        {"w1_screen_1", kPlains1, 0x2, false},            // a done single-screen event: silence
        {"w1_relic_1", kPlains1 | (1ull << 8), 0, true},  // a done heirloom challenge: sound 316
    };
    for (const auto& c : cases) {
        g_saveSlot.uProgressFlags = c.progress;
        g_saveSlot.uMapEncounterFlags = c.encounterFlags;
        g_saveSlot.uCurrentMapNode = Key(c.node);
        LevelMapZova* map = Open();
        ASSERT_NE(map, nullptr) << c.node;
        ASSERT_TRUE(WaitFor(LevelMapZova::kState_Idle, 600)) << c.node;
        const size_t sounds = map->GetSoundLog().size();
        Press(SDL_SCANCODE_K);
        EXPECT_EQ(map->GetState(), LevelMapZova::kState_Idle) << c.node;
        EXPECT_FALSE(tbGameFlow::IsChangingState()) << c.node;
        const bool refused =
            map->GetSoundLog().size() > sounds && map->GetSoundLog().back() == LevelMapZova::kSound_Refused;
        EXPECT_EQ(refused, c.refusedSound) << c.node;
    }
}

TEST_F(LevelMapZovaTest, ASaveMadeInsideAnEncounterPutsTheKingBackOnTheNodeHeCameFrom) {
    const struct {
        uint32 actionState;
        const char* expected;
    } cases[] = {{1, "w1_plains_1"}, {0, "plains_cross"}};
    for (const auto& c : cases) {
        g_saveSlot.uProgressFlags = kPlains1;
        g_saveSlot.uMapActionState = c.actionState;
        g_saveSlot.uCurrentMapNode = Key("plains_cross");
        g_saveSlot.uPreviousMapNode = Key("w1_plains_1");
        Enter(GAMESTATE_MENU_FILE_SELECT, 60, kFrame);
        Enter(GAMESTATE_MENU_LEVELMAP, 60, kFrame);
        LevelMapZova* map = MapScreen();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->GetMenu()->GetSelectedId(), Key(c.expected)) << c.actionState;
        EXPECT_EQ(g_saveSlot.uMapActionState, 0u);
    }
}

TEST_F(LevelMapZovaTest, AFreshlyBeatenWorldBossWalksTheKingIntoTheSecondWorldWithItsCloudSlide) {
    g_saveSlot.uProgressFlags = kPlains1 | kPlains2 | kVuvavaruvBoss;
    g_saveSlot.uMapReached = 1;
    g_saveSlot.uCurrentMapNode = Key("w1_vuvavaruv_boss");
    LevelMapZova* map = Open();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->IsWorldBossBeaten());
    // The remote path opened with the second plains, far from it; the king's menu is his no more.
    ASSERT_EQ(map->GetGraph()->GetRemotePaths().size(), 1u);
    EXPECT_EQ(map->GetGraph()->GetPath(map->GetGraph()->GetRemotePaths()[0]).mode, 0);
    EXPECT_FALSE(map->GetMenu()->IsEnabled());
    // He walks on by himself, to the world's end and through its exit; the map reloads.
    bool reloaded = false;
    for (int32 i = 0; i < 1200 && !reloaded; ++i) {
        Frames(1);
        // A map keeps the world it was built for, so one in the second world is the reloaded
        // map (the new screen may sit at the old one's address).
        LevelMapZova* now = MapScreen();
        reloaded = now && now->GetWorld() == 1;
    }
    ASSERT_TRUE(reloaded);
    map = MapScreen();
    EXPECT_EQ(map->GetMenu()->GetSelectedId(), Key("2_start"));
    EXPECT_EQ(g_saveSlot.uMapReached, 2u);
    EXPECT_TRUE(map->IsNewWorldOpened());
    EXPECT_FALSE(map->IsWorldBossBeaten());
    // The second world's cover slides from its first cover point to its second, first of all.
    MapCloudLayer* cover = map->GetCloudCover(1);
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->GetRevealEntry().IsQueued() || cover->IsMoving());
    EXPECT_FLOAT_EQ(cover->GetRevealEntry().GetKey(), -0.5f);
    EXPECT_FLOAT_EQ(cover->GetTarget().x,
                    tbSampleLevelMapZova::X(1, 0) + 28.0f - (tbSampleLevelMapZova::X(1, 0) + 4.0f));
    ASSERT_TRUE(WaitFor(LevelMapZova::kState_Idle, 1200));
    EXPECT_FALSE(cover->IsMoving());
    EXPECT_FLOAT_EQ(cover->GetStart().x, 24.0f);
    // In the second world the balloon is offered.
    EXPECT_TRUE(map->CanUseBalloon());
}

// The map's own panel and HUD stand on the screen as a stage's HUD does and lie under the pause
// menu: the area line and the health row drawn on the open map are covered by the panel once
// the pause menu's page is up.
TEST_F(LevelMapZovaTest, ThePausePanelCoversTheMapsHeaderAndHealthRow) {
    LoadMenuAssets();
    // The game's menu hooks build the panel's tiled frame (the test main takes them down).
    Game::InstallMenuHooks();
    LevelMapZova* map = Open();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(WaitFor(LevelMapZova::kState_Idle, 120));
    tbMenuItem* area = map->GetMenu()->FindItemByName("levelName");
    ASSERT_TRUE(area && map->GetAreaText());
    const tbVector3 at = area->GetVisualPosition();
    const f32 reach = map->GetAreaText()->GetTextWidth() + 1.0f;
    // The header's letters: the light pixels of a band around its line.
    const auto headerPixels = [&]() {
        RenderFrame();
        return CountScreenLight(at.x - reach, at.y - 1.2f, at.x + reach, at.y + 0.8f);
    };
    const auto bubblePixels = [&]() { return CountTargetColour(tbSampleHud::kBubbleColor); };
    ASSERT_GT(headerPixels(), 0) << "the band holds the header's letters on the open map";
    EXPECT_GT(bubblePixels(), 0) << "the open map shows its health row on the screen";
    Press(SDL_SCANCODE_RETURN);
    for (int32 i = 0; i < 120 && map->GetPauseMenu()->GetState() != PauseMenu::kState_Main; ++i) Frames(1);
    ASSERT_EQ(map->GetPauseMenu()->GetState(), PauseMenu::kState_Main);
    ASSERT_TRUE(map->GetPauseMenu()->GetPanel() && map->GetPauseMenu()->GetPanel()->IsShown());
    EXPECT_EQ(headerPixels(), 0) << "the header shows through the pause panel";
    EXPECT_EQ(bubblePixels(), 0) << "the health row shows through the pause panel";
}

// The balloon prompt comes up on the screen's lower right once the airship has waited 2 s: the
// frame there changes when it shows.
TEST_F(LevelMapZovaTest, TheBalloonPromptShowsOnTheScreen) {
    LoadMenuAssets();
    Game::InstallMenuHooks();
    g_saveSlot.uDialogueFlags = kAirshipOpen;
    LevelMapZova* map = Open();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(WaitFor(LevelMapZova::kState_Idle, 120));
    const auto corner = [&]() {
        RenderFrame();
        std::vector<uint32> colours;
        for (f32 y = -9.0f; y <= -4.0f; y += 0.2f)
            for (f32 x = 10.0f; x <= 19.0f; x += 0.2f) colours.push_back(ScreenColour(x, y));
        return colours;
    };
    ASSERT_FALSE(map->GetBalloonPrompt()->IsVisible());
    const std::vector<uint32> before = corner();
    for (int32 i = 0; i < 240 && !map->GetBalloonPrompt()->IsVisible(); ++i) Frames(1);
    ASSERT_TRUE(map->GetBalloonPrompt()->IsVisible());
    Frames(30);
    const std::vector<uint32> after = corner();
    int32 changed = 0;
    for (size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i] ? 1 : 0;
    EXPECT_GT(changed, 50) << "the prompt is drawn off the screen";
}

TEST_F(LevelMapZovaTest, TheBalloonBoardsTheAirshipIntoTheAreasBalloonScene) {
    g_saveSlot.uDialogueFlags = kAirshipOpen;
    LevelMapZova* map = Open();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(WaitFor(LevelMapZova::kState_Idle, 120));
    EXPECT_TRUE(map->GetAirshipMarker()->GetAnim()->IsVisible());
    Press(SDL_SCANCODE_M);
    EXPECT_TRUE(map->GetState() == LevelMapZova::kState_Balloon ||
                map->GetPendingState() == LevelMapZova::kState_Balloon);
    EXPECT_EQ(map->GetMarker(0)->GetState(), MapEntity::kState_Hop);
    Frames(60);
    // The first plains' balloon state, with the long fade.
    EXPECT_EQ(tbGameFlow::GetNextState(), int32(GAMESTATE_ZVK_BALLOON_PLAINS_MORNING));
}

TEST_F(LevelMapZovaTest, ALostEncounterShakesTheMarkersAndWalksThemBack) {
    g_saveSlot.uProgressFlags = kPlains1;
    g_saveSlot.uCurrentMapNode = Key("plains_cross");
    g_saveSlot.uPreviousMapNode = Key("w1_plains_1");
    g_sessionManager.GetStageResult().m_kind = 2;
    g_sessionManager.GetStageResult().m_mapNode = 3;
    LevelMapZova* map = Open();
    ASSERT_NE(map, nullptr);
    Frames(2);
    EXPECT_EQ(map->GetMarker(0)->GetState(), MapEntity::kState_Shake);
    ASSERT_TRUE(WaitFor(LevelMapZova::kState_Idle, 600));
    EXPECT_EQ(map->GetMenu()->GetSelectedId(), Key("w1_plains_1"));
    EXPECT_EQ(g_saveSlot.uMapActionState, 0u);
}

TEST_F(LevelMapZovaTest, SavedEncountersComeBackOnTheirNodesAndAreSavedAgainAfterTheirTurn) {
    tbRandom::Seed(7);
    g_saveSlot.uProgressFlags = kPlains1;
    const f32 crossX = tbSampleLevelMapZova::X(0, 1) + 0.75f;
    const uint32 rows[] = {3, 11, 0};
    for (int32 i = 0; i < 3; ++i) {
        g_saveSlot.rEncounterIndex[i] = rows[i];
        g_saveSlot.rEncounterPosX[i] = crossX;
        g_saveSlot.rEncounterPosY[i] = 0.0f;
    }
    LevelMapZova* map = Open();
    ASSERT_NE(map, nullptr);
    // Row 11 is past the encounter table: it is left out, and said so.
    EXPECT_TRUE(m_log.Contains("names row 11")) << m_log.Text();
    ASSERT_EQ(map->GetEncounters().GetSize(), 1);
    const MapEncounterEntity* e = map->GetEncounters().FrontItem<MapEncounterEntity>();
    EXPECT_EQ(e->GetTypeIndex(), 3);
    EXPECT_FLOAT_EQ(e->GetPosition().x, crossX);
    EXPECT_TRUE(map->FindNode(Key("plains_cross"))->IsEncounterBlocked());
    ASSERT_TRUE(WaitFor(LevelMapZova::kState_Idle, 600));
    EXPECT_EQ(g_saveSlot.rEncounterIndex[0], 3u);
    EXPECT_EQ(g_saveSlot.rEncounterIndex[1], 0u);
    EXPECT_FLOAT_EQ(g_saveSlot.rEncounterPosX[0], e->GetPosition().x);
}

TEST_F(LevelMapZovaTest, AWonEncounterSetsItsBitAndLeavesTheMap) {
    g_saveSlot.uProgressFlags = kPlains1;
    g_saveSlot.uCurrentMapNode = Key("plains_cross");
    g_saveSlot.rEncounterIndex[0] = 3;
    g_saveSlot.rEncounterPosX[0] = tbSampleLevelMapZova::X(0, 1) + 0.75f;
    g_saveSlot.rEncounterPosY[0] = 0.0f;
    g_sessionManager.GetStageResult().m_kind = 1;
    g_sessionManager.GetStageResult().m_mapNode = 3;
    LevelMapZova* map = Open();
    ASSERT_NE(map, nullptr);
    // Its bit is set though the level set none, and the map record is spent.
    EXPECT_EQ(g_saveSlot.uMapEncounterFlags & 0x4u, 0x4u);
    EXPECT_EQ(g_sessionManager.GetStageResult().m_kind, 0);
    ASSERT_TRUE(WaitFor(LevelMapZova::kState_Idle, 600));
    EXPECT_TRUE(map->GetEncounters().IsEmpty());
    EXPECT_EQ(g_saveSlot.rEncounterIndex[0], 0u);
}

TEST_F(LevelMapZovaTest, FastTravelSetsTheKingDownOnTheChosenWorldsStart) {
    LevelMapZova* map = Open();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(WaitFor(LevelMapZova::kState_Idle, 120));
    g_sessionManager.GetJoinRecord(0).m_word7 = 2;
    tbGameFlow::ChangeState(GAMESTATE_MENU_LEVELMAP, kTransition_WipeRightOpen, kTransition_WipeLeftClose);
    for (int32 i = 0; i < 600 && (MapScreen() == map || tbGameFlow::IsChangingState()); ++i) Frames(1);
    map = MapScreen();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->IsArrivedByTravel());
    EXPECT_EQ(map->GetWorld(), 2);
    EXPECT_EQ(map->GetMenu()->GetSelectedId(), Key("3_start"));
    EXPECT_EQ(g_saveSlot.uCurrentMapNode, Key("3_start"));
    EXPECT_EQ(g_sessionManager.GetJoinRecord(0).m_word7, -1);
    EXPECT_EQ(g_saveSlot.uMapReached, 3u);
}

TEST_F(LevelMapZovaTest, TheTowersLightningFlashesEveryThreeSecondsAndTheCalmSettingKeepsItsPalettes) {
    for (const bool calm : {false, true}) {
        SaveManager::GetSaveData().uScreenEffectType = calm ? 1u : 0u;
        g_saveSlot.uCurrentMapNode = Key("4_start");
        g_saveSlot.uMapReached = 4;
        LevelMapZova* map = Open();
        ASSERT_NE(map, nullptr);
        ASSERT_EQ(map->GetWorld(), 3);
        tbLayerManager* layers = map->GetLayers();
        const int32 first = layers->GetLayerIndex("towerLightning1");
        const int32 second = layers->GetLayerIndex("towerLightning2");
        ASSERT_GE(first, 0);
        ASSERT_GE(second, 0);
        EXPECT_FALSE(layers->IsLayerVisible(first));
        int32 frames = 0;
        while (map->GetFlashTime() <= 0.0f && frames < 400) {
            Frames(1);
            ++frames;
        }
        ASSERT_GT(map->GetFlashTime(), 0.0f) << calm;
        EXPECT_NEAR(f32(frames) * kFrame, 3.0f, 0.1f);
        Frames(1);
        // The first lightning layer leads the first flash, the second follows.
        EXPECT_TRUE(layers->IsLayerVisible(first)) << calm;
        EXPECT_FALSE(layers->IsLayerVisible(second)) << calm;
        EXPECT_EQ(map->GetTowerFlashLevel(), calm ? 0 : 1);
        Frames(12);
        EXPECT_FALSE(layers->IsLayerVisible(first)) << calm;
        EXPECT_TRUE(layers->IsLayerVisible(second)) << calm;
        Frames(12);
        EXPECT_FALSE(layers->IsLayerVisible(second)) << calm;
        EXPECT_EQ(map->GetTowerFlashLevel(), 0);
    }
}

TEST_F(LevelMapZovaTest, TowerFlashLevelsFollowTheFlashsRemainingTime) {
    const struct {
        f32 remaining;
        int32 level;
    } cases[] = {{0.0f, 0},        {-0.1f, 0}, {0.33f, 1},        {0.26f, 1}, {0.2f, 2},
                 {1.0f / 6.0f, 1}, {0.1f, 1},  {1.0f / 12.0f, 1}, {0.05f, 2}};
    for (const auto& c : cases) EXPECT_EQ(LevelMapZova::GetFlashLevel(c.remaining), c.level) << c.remaining;
}

}  // namespace

}  // namespace LevelMapZovaTests
