// The level map over the sample data: a fresh file's map, walking by presses (refused on an
// uncleared stage, free once it is cleared), the panel, entering the plains stage, the reveal
// after a stage (celebration with its clear burst, cloud pan, lock), an encounter met, won and
// lost, and the HUD: portraits, money, ticket icons, the alchemist's coins and the light colour.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "effects/Explosion.h"
#include "framework/AssetManager.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/PaletteManager.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "maps/LevelMapEnv.h"
#include "menus/PauseMenu.h"
#include "maps/MapCloudLayer.h"
#include "maps/MapEncounterEntity.h"
#include "maps/MapEntity.h"
#include "maps/MapNode.h"
#include "maps/MapPath.h"
#include "maps/MapRevealEntry.h"
#include "menus/FiglinkDisplay.h"
#include "menus/FiglinkPrompt.h"
#include "menus/MessagePrompt.h"
#include "player/HealthHUD.h"
#include "render/tbRenderTarget.h"
#include "tbSampleHud.h"
#include "tbSampleLevelMap.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbWorld.h"
#include "tbTestFrame.h"

namespace LevelMapEnvTests {

namespace {

constexpr uint64 kPlainsBit = 0x1, kStageTwoBit = 0x2, kSkyBit = 0x4;

uint32 Key(const char* name) { return tbHash::HashString(name); }

LevelMapEnv* MapScreen() {
    const tbListNode* node = tbGameFlow::GetWorlds().GetHead();
    if (!node) return nullptr;
    const tbListNode* env = node->Get<tbWorld>()->GetEnvs().GetHead();
    return env ? dynamic_cast<LevelMapEnv*>(const_cast<tbEnv*>(env->Get<tbEnv>())) : nullptr;
}

class LevelMapEnvTest : public SampleGameTest {
protected:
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
    LevelMapEnv* Open() {
        // A map reopened from the map itself goes through another screen, as the game does.
        if (tbGameFlow::GetState() == GAMESTATE_MENU_LEVELMAP) Enter(GAMESTATE_MENU_CALIBRATE, 60, kFrame);
        Enter(GAMESTATE_MENU_LEVELMAP, 60, kFrame);
        return MapScreen();
    }
    /// Frames until the map stands in `state` with no change pending; false if it never does.
    bool WaitFor(int32 state, int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            LevelMapEnv* map = MapScreen();
            if (!map) return false;
            if (map->GetState() == state && !map->IsStatePending()) return true;
            Frames(1);
        }
        return false;
    }
    static tbVector3 MarkerPosition(LevelMapEnv* map) { return map->GetMarker(0)->GetPosition(); }
    /// The palettes come with the global assets, which this fixture's boot leaves out; the
    /// asset manager frees them when it goes.
    static void UsePalettes() {
        AssetManager::GetInstance()->LoadGlobalAssets();
        ASSERT_TRUE(PaletteManager::Exists());
    }
    /// The explosions standing on the map now.
    static std::vector<Explosion*> Explosions(LevelMapEnv* map) {
        tbActor* found[32] = {};
        const uint32 n = map->FindActorsByType(32, found, Explosion::kTypeKey);
        std::vector<Explosion*> out;
        for (uint32 i = 0; i < n; ++i) out.push_back(static_cast<Explosion*>(found[i]));
        return out;
    }
    /// Plays a fresh plains clear from the map's opening to idle; the most explosions seen at
    /// once, and where they stood around the marker.
    size_t CelebrateAndCountBursts(LevelMapEnv** opened, std::vector<tbVector3>* offsets) {
        g_saveSlot.uProgressFlags = kPlainsBit;
        g_saveSlot.uCurrentMapNode = Key("plains");
        g_sessionManager.GetStageResult().m_stageBits[0] = kPlainsBit;
        LevelMapEnv* map = Open();
        *opened = map;
        if (!map) return 0;
        size_t most = 0;
        for (int32 i = 0; i < 900 && !(map->GetState() == LevelMapEnv::kState_Idle && !map->IsStatePending()); ++i) {
            const std::vector<Explosion*> now = Explosions(map);
            if (now.size() > most) {
                most = now.size();
                offsets->clear();
                for (Explosion* e : now) offsets->push_back(e->GetPosition() - MarkerPosition(map));
            }
            Frames(1);
        }
        return most;
    }
};

TEST_F(LevelMapEnvTest, AFreshFileOpensOnThePlainsAndSettlesIdle) {
    LevelMapEnv* map = Open();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->GetNodes().empty());
    // Cover points and the tower's hidden milestone make no node; the unnamed point does.
    EXPECT_EQ(map->FindNode(Key("cover_1")), nullptr);
    EXPECT_EQ(map->FindNode(Key("tower4")), nullptr);
    const struct {
        const char* name;
        int32 state;
    } nodes[] = {{"plains", MapNode::kState_Stage},
                 {"vuvavaruv", MapNode::kState_Stage},
                 {"village", MapNode::kState_Closed},
                 {"skygalleon", MapNode::kState_Stage}};
    for (const auto& n : nodes) {
        MapNode* node = map->FindNode(Key(n.name));
        ASSERT_NE(node, nullptr) << n.name;
        EXPECT_EQ(node->GetState(), n.state) << n.name;
    }
    EXPECT_EQ(map->GetMenu()->GetSelectedId(), Key("plains"));
    EXPECT_EQ(g_saveSlot.uCurrentMapNode, Key("plains"));
    EXPECT_NEAR(MarkerPosition(map).x, tbSampleLevelMap::kPlainsX + 0.75f, 1e-4f);
    EXPECT_NEAR(map->GetCoverPoint(2).x, tbSampleLevelMap::kCoverX[2], 1e-4f);
    // Nothing to reveal: the encounters' turn passes to the save and on to idle.
    ASSERT_TRUE(WaitFor(LevelMapEnv::kState_Idle, 120));
    ASSERT_NE(map->GetTitleText(), nullptr);
    EXPECT_STREQ(map->GetTitleText()->GetText(), "THE PLAINS");
    ASSERT_NE(map->GetHealthRow(), nullptr);
    EXPECT_EQ(map->GetHealthRow()->GetTarget(), int32(HeroTypeDefs::GetStartMaxHealth()));
    // The sample data holds everything the map loads.
    EXPECT_FALSE(m_log.Contains("did not load")) << m_log.Text();
}

TEST_F(LevelMapEnvTest, AnUnclearedStageOnlyLetsTheHeroBumpAndAClearedOneLetsHimWalk) {
    LevelMapEnv* map = Open();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(WaitFor(LevelMapEnv::kState_Idle, 120));
    const tbVector3 start = MarkerPosition(map);
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(map->GetMenu()->GetSelectedId(), Key("plains"));
    EXPECT_EQ(map->GetMarker(0)->GetState(), MapEntity::kState_Bump);
    Frames(20);
    EXPECT_EQ(MarkerPosition(map).x, start.x);
    // A direction with no link bumps too, and the hero stays.
    Press(SDL_SCANCODE_LEFT);
    EXPECT_EQ(map->GetMarker(0)->GetState(), MapEntity::kState_Bump);
    Frames(20);

    // The map takes the progress when it opens.
    g_saveSlot.uProgressFlags = kPlainsBit;
    map = Open();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(WaitFor(LevelMapEnv::kState_Idle, 120));
    EXPECT_EQ(map->FindNode(Key("plains"))->GetState(), MapNode::kState_StageCleared);
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(map->GetMenu()->GetSelectedId(), Key("vuvavaruv"));
    EXPECT_TRUE(map->GetMarker(0)->IsMoving());
    ASSERT_TRUE(WaitFor(LevelMapEnv::kState_Idle, 120));
    EXPECT_NEAR(MarkerPosition(map).x, tbSampleLevelMap::kStageTwoX + 0.75f, 1e-4f);
    EXPECT_EQ(g_saveSlot.uCurrentMapNode, Key("vuvavaruv"));
    EXPECT_EQ(g_saveSlot.uPreviousMapNode, Key("plains"));
    EXPECT_STREQ(map->GetTitleText()->GetText(), "VUVAVARUV");
    // On the uncleared second stage only the way back is open.
    Press(SDL_SCANCODE_UP);
    EXPECT_EQ(map->GetMenu()->GetSelectedId(), Key("vuvavaruv"));
    Frames(20);
    Press(SDL_SCANCODE_LEFT);
    EXPECT_EQ(map->GetMenu()->GetSelectedId(), Key("plains"));
}

TEST_F(LevelMapEnvTest, ThePanelTogglesOnlyOnAnEnterableNodeAndTheHintFollows) {
    g_saveSlot.uProgressFlags = kPlainsBit;
    LevelMapEnv* map = Open();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(WaitFor(LevelMapEnv::kState_Idle, 120));
    ASSERT_TRUE(map->IsInfoEnterable());
    EXPECT_FALSE(map->GetHintPrompt()->IsVisible());
    Frames(200);  // the hint comes 3 s after arriving
    EXPECT_TRUE(map->GetHintPrompt()->IsVisible());
    Press(SDL_SCANCODE_J);
    EXPECT_TRUE(map->IsShowingTotals());
    EXPECT_TRUE(map->GetHintPrompt()->IsVisible());
    Press(SDL_SCANCODE_J);
    EXPECT_FALSE(map->IsShowingTotals());

    // The plain node above the cleared second stage has no panel to toggle.
    g_saveSlot.uProgressFlags = kPlainsBit | kStageTwoBit;
    g_saveSlot.uCurrentMapNode = Key("vuvavaruv");
    map = Open();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(WaitFor(LevelMapEnv::kState_Idle, 900));
    Press(SDL_SCANCODE_UP);
    ASSERT_TRUE(WaitFor(LevelMapEnv::kState_Idle, 120));
    EXPECT_NEAR(MarkerPosition(map).y, tbSampleLevelMap::kUpperY, 1e-4f);
    EXPECT_FALSE(map->IsInfoEnterable());
    Press(SDL_SCANCODE_J);
    EXPECT_FALSE(map->IsShowingTotals());
}

TEST_F(LevelMapEnvTest, ConfirmOnThePlainsSavesAndEntersTheStage) {
    LevelMapEnv* map = Open();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(WaitFor(LevelMapEnv::kState_Idle, 120));
    g_sessionManager.GetStageResult().m_kind = 2;
    Press(SDL_SCANCODE_K);
    // The map fades out as the stage's world comes; it stands entered meanwhile.
    ASSERT_EQ(MapScreen(), map);
    EXPECT_TRUE(map->GetState() == LevelMapEnv::kState_Entered ||
                map->GetPendingState() == LevelMapEnv::kState_Entered);
    EXPECT_EQ(tbGameFlow::GetNextState(), int32(GAMESTATE_PLAINS));
    EXPECT_EQ(g_sessionManager.GetStageResult().m_kind, 0);
    EXPECT_EQ(g_sessionManager.GetCheckpoint().m_levelId, int32(GAMESTATE_BLANK));
    RunUntil(GAMESTATE_PLAINS, 600, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_PLAINS));
    EXPECT_NE(World(), nullptr);
}

TEST_F(LevelMapEnvTest, ReturnPausesTheMapAndEntersNoStage) {
    LevelMapEnv* map = Open();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(WaitFor(LevelMapEnv::kState_Idle, 120));
    ASSERT_NE(map->GetPauseMenu(), nullptr);
    Press(SDL_SCANCODE_RETURN);
    Frames(30);
    EXPECT_FALSE(tbGameFlow::IsChangingState()) << "no stage is entered";
    EXPECT_EQ(map->GetState(), LevelMapEnv::kState_Idle);
    EXPECT_TRUE(map->GetPauseMenu()->IsOpen());
}

TEST_F(LevelMapEnvTest, TheCornerHintOpensTheCoopPromptOnceTheHeroHasStoodASecond) {
    LevelMapEnv* map = Open();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(WaitFor(LevelMapEnv::kState_Idle, 120));
    FiglinkDisplay* hint = map->GetFiglinkDisplay();
    ASSERT_NE(hint, nullptr);
    Frames(1);
    EXPECT_TRUE(hint->IsActive()) << "shown while the hero stands on the map";
    ASSERT_LT(map->GetStateTime(), LevelMapEnv::kFiglinkInputDelay);
    Press(SDL_SCANCODE_M);
    EXPECT_EQ(hint->GetPrompt(), nullptr) << "a press as he arrives is not heard";
    while (map->GetStateTime() <= LevelMapEnv::kFiglinkInputDelay) Frames(1);
    Press(SDL_SCANCODE_M);
    ASSERT_NE(hint->GetPrompt(), nullptr);
    EXPECT_EQ(hint->GetPrompt()->GetPage(), FiglinkPrompt::kPage_Coop);
    // The open prompt alone answers: the totals toggle on cancel does not fire underneath it.
    const bool totals = map->IsShowingTotals();
    Press(SDL_SCANCODE_J);
    EXPECT_EQ(map->IsShowingTotals(), totals);
    // Left by its back entry, below the offer.
    for (int32 i = 0; i < 120 && hint->GetPrompt()->GetState() != FiglinkPrompt::kState_Active; ++i) Frames(1);
    Press(SDL_SCANCODE_DOWN);
    Press(SDL_SCANCODE_ESCAPE);
    for (int32 i = 0; i < 120 && hint->GetPrompt(); ++i) Frames(1);
    EXPECT_EQ(hint->GetPrompt(), nullptr) << "the prompt can be left";
    EXPECT_EQ(map->GetState(), LevelMapEnv::kState_Idle);

    Press(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(map->GetPauseMenu()->IsOpen());
    EXPECT_FALSE(hint->IsActive()) << "hidden behind the pause panel";
}

// The map's panel and HUD lie under the pause panel as a stage's HUD does: the stage line and
// the health row drawn on the open map are covered once the pause menu's page is up.
TEST_F(LevelMapEnvTest, ThePausePanelCoversTheMapsHeaderAndHealthRow) {
    LoadMenuAssets();
    // The game's menu hooks build the panel's tiled frame (the test main takes them down).
    Game::InstallMenuHooks();
    LevelMapEnv* map = Open();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(WaitFor(LevelMapEnv::kState_Idle, 120));
    const auto bubblePixels = [&]() {
        RenderFrame();
        return CountTargetColour(tbSampleHud::kBubbleColor);
    };
    tbMenuItem* title = map->GetMenu()->FindItemByName("levelName");
    ASSERT_TRUE(title && map->GetTitleText());
    const tbVector3 at = title->GetVisualPosition();
    const f32 reach = map->GetTitleText()->GetTextWidth() + 1.0f;
    // The stage line's letters in the frame bubblePixels last drew: the light pixels of a band around it.
    const auto headerPixels = [&]() { return CountScreenLight(at.x - reach, at.y - 1.2f, at.x + reach, at.y + 0.8f); };
    ASSERT_GT(bubblePixels(), 0) << "the open map shows its health row";
    ASSERT_GT(headerPixels(), 0) << "the band holds the stage line's letters on the open map";
    Press(SDL_SCANCODE_RETURN);
    for (int32 i = 0; i < 120 && map->GetPauseMenu()->GetState() != PauseMenu::kState_Main; ++i) Frames(1);
    ASSERT_EQ(map->GetPauseMenu()->GetState(), PauseMenu::kState_Main);
    EXPECT_EQ(bubblePixels(), 0) << "the health row shows through the pause panel";
    EXPECT_EQ(headerPixels(), 0) << "the stage line shows through the pause panel";
}

// A pause keeps the panel as the player left it: with the item totals shown, the boss line
// stays hidden after the pause menu closes.
TEST_F(LevelMapEnvTest, APauseKeepsTheTotalsInPlaceOfTheBossLine) {
    LevelMapEnv* map = Open();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(WaitFor(LevelMapEnv::kState_Idle, 120));
    Press(SDL_SCANCODE_J);
    ASSERT_TRUE(map->IsShowingTotals());
    ASSERT_NE(map->GetSubtitleText(), nullptr);
    ASSERT_FALSE(map->GetSubtitleText()->IsVisible());
    Press(SDL_SCANCODE_RETURN);
    for (int32 i = 0; i < 120 && !map->GetPauseMenu()->IsOpen(); ++i) Frames(1);
    ASSERT_TRUE(map->GetPauseMenu()->IsOpen());
    Frames(30);
    Press(SDL_SCANCODE_ESCAPE);
    for (int32 i = 0; i < 120 && map->GetPauseMenu()->IsOpen(); ++i) Frames(1);
    ASSERT_FALSE(map->GetPauseMenu()->IsOpen());
    Frames(2);
    EXPECT_TRUE(map->IsShowingTotals());
    EXPECT_FALSE(map->GetSubtitleText()->IsVisible()) << "the boss line came back over the totals";
}

TEST_F(LevelMapEnvTest, ArrivingWithAFreshBitCelebratesThenPansToTheCloudAndBack) {
    g_saveSlot.uProgressFlags = kPlainsBit;
    g_saveSlot.uCurrentMapNode = Key("plains");
    g_sessionManager.GetStageResult().m_stageBits[0] = kPlainsBit;
    LevelMapEnv* map = Open();
    ASSERT_NE(map, nullptr);
    // The record was read and cleared; the marker's celebration leads, the cloud follows.
    EXPECT_EQ(g_sessionManager.GetStageResult().m_stageBits[0], 0u);
    ASSERT_EQ(map->GetRevealQueue().GetSize(), 2);
    const auto* head = static_cast<const MapRevealEntry*>(map->GetRevealQueue().Front());
    EXPECT_EQ(head->GetKey(), MapRevealEntry::kKey_Marker);
    EXPECT_EQ(map->GetState(), LevelMapEnv::kState_RevealPause);
    const f32 coverOne = tbSampleLevelMap::kCoverX[1];
    EXPECT_NEAR(map->GetCloudLayer()->GetTarget().x, coverOne, 1e-4f);
    bool celebrated = false, panned = false;
    size_t bursts = 0;
    for (int32 i = 0; i < 900 && !(map->GetState() == LevelMapEnv::kState_Idle && !map->IsStatePending()); ++i) {
        if (map->GetMarker(0)->GetState() == MapEntity::kState_Celebrate) celebrated = true;
        bursts = std::max(bursts, Explosions(map).size());
        if (map->GetState() == LevelMapEnv::kState_RevealAtTarget) panned = true;
        Frames(1);
    }
    EXPECT_TRUE(celebrated);
    EXPECT_TRUE(panned);
    EXPECT_EQ(map->GetState(), LevelMapEnv::kState_Idle);
    EXPECT_EQ(bursts, 5u);  // the celebration's clear burst went off on the map
    EXPECT_FALSE(map->GetCloudLayer()->IsMoving());
    EXPECT_NEAR(map->GetCloudLayer()->GetStart().x, coverOne, 1e-4f);
    // The camera came back to the markers.
    EXPECT_NEAR(map->GetCamera()->GetPosition().x, MarkerPosition(map).x, 0.01f);

    // Reopened, the cloud stands at cover 1 at once and nothing is revealed.
    map = Open();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->GetRevealQueue().IsEmpty());
    EXPECT_NEAR(map->GetCloudLayer()->GetStart().x, coverOne, 1e-4f);
}

TEST_F(LevelMapEnvTest, AWonEncounterThatIsNoLongerOnTheMapLetsTheRevealPlayAtOnce) {
    g_saveSlot.uProgressFlags = kPlainsBit;
    g_sessionManager.GetStageResult().m_stageBits[0] = kPlainsBit;
    g_sessionManager.GetStageResult().m_kind = 1;
    g_sessionManager.GetStageResult().m_mapNode = 1;
    LevelMapEnv* map = Open();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetTouchedEncounter(), nullptr);
    EXPECT_EQ(map->GetRevealQueue().GetSize(), 2);
    ASSERT_TRUE(WaitFor(LevelMapEnv::kState_Idle, 900));
    EXPECT_TRUE(map->GetRevealQueue().IsEmpty());
}

TEST_F(LevelMapEnvTest, ALockWhoseBitWasJustClearedOpensDuringTheReveal) {
    g_saveSlot.uProgressFlags = kPlainsBit | kStageTwoBit | kSkyBit;
    g_saveSlot.uCurrentMapNode = Key("skygalleon");
    g_sessionManager.GetStageResult().m_stageBits[0] = kSkyBit;
    LevelMapEnv* map = Open();
    ASSERT_NE(map, nullptr);
    MapNode* lock = nullptr;
    for (MapNode* node : map->GetNodes()) {
        if (node->GetTypeIndex() == 14) lock = node;
    }
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->GetState(), MapNode::kState_Locked);
    ASSERT_TRUE(WaitFor(LevelMapEnv::kState_Idle, 900));
    EXPECT_EQ(lock->GetState(), MapNode::kState_Plain);
    EXPECT_TRUE(lock->IsPassable());

    // Later visits find it open.
    map = Open();
    ASSERT_NE(map, nullptr);
    for (MapNode* node : map->GetNodes()) {
        if (node->GetTypeIndex() == 14) {
            EXPECT_EQ(node->GetState(), MapNode::kState_Plain);
        }
    }
}

TEST_F(LevelMapEnvTest, AnEncounterIsMetThenWonOrLost) {
    // Type 1 waits on the plains once the second stage is cleared.
    g_saveSlot.uProgressFlags = kPlainsBit | kStageTwoBit;
    g_saveSlot.uCurrentMapNode = Key("vuvavaruv");
    g_saveSlot.uPreviousMapNode = Key("plains");
    g_saveSlot.fPlayTime = 5000.0;
    LevelMapEnv* map = Open();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetEncounters().GetSize(), 1);
    auto* encounter = static_cast<MapEncounterEntity*>(map->GetEncounters().Front());
    EXPECT_EQ(encounter->GetTypeIndex(), 1);
    ASSERT_TRUE(WaitFor(LevelMapEnv::kState_Idle, 900));
    EXPECT_EQ(g_saveSlot.rEncounterIndex[0], 1u);

    // Wherever it went, the markers meet it once they stand where it stands.
    const tbVector3 at = encounter->GetPosition();
    MapNode* node = map->FindNearestNode(tbVector3(at.x - 0.75f, at.y, MapNode::kNodeZ), 1.0f);
    ASSERT_NE(node, nullptr);
    map->GetMarker(0)->SetPosition(tbVector3(at.x, at.y, MarkerPosition(map).z));
    map->CheckEncounterContact();
    EXPECT_EQ(map->GetTouchedEncounter(), encounter);
    Frames(2);
    EXPECT_EQ(map->GetState(), LevelMapEnv::kState_Clash);
    EXPECT_EQ(g_sessionManager.GetStageResult().m_kind, 2);
    EXPECT_EQ(g_sessionManager.GetStageResult().m_mapNode, 1);
    RunUntil(142, 300, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), 142);
    EXPECT_EQ(g_saveSlot.uMapActionState, 1u);

    // Won: the bit is set, the encounter goes and the map plays on to idle.
    g_sessionManager.GetStageResult().m_kind = 1;
    g_sessionManager.GetStageResult().m_mapNode = 1;
    map = Open();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetState(), LevelMapEnv::kState_EncounterWon);
    EXPECT_NE(g_saveSlot.uMapEncounterFlags & 0x2u, 0u);
    ASSERT_TRUE(WaitFor(LevelMapEnv::kState_Idle, 900));
    EXPECT_TRUE(map->GetEncounters().IsEmpty());
    EXPECT_EQ(g_saveSlot.rEncounterIndex[0], 0u);

    // Lost: the markers shake and walk back to the node they came from.
    // (The encounter's bit stays set, so that no new one is revealed before the loss plays.)
    g_saveSlot.uCurrentMapNode = Key("plains");
    g_saveSlot.uPreviousMapNode = Key("vuvavaruv");
    g_sessionManager.GetStageResult().m_kind = 2;
    g_sessionManager.GetStageResult().m_mapNode = 1;
    map = Open();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetState(), LevelMapEnv::kState_EncounterLost);
    EXPECT_EQ(map->GetMarker(0)->GetState(), MapEntity::kState_Shake);
    ASSERT_TRUE(WaitFor(LevelMapEnv::kState_Idle, 900));
    EXPECT_EQ(map->GetMenu()->GetSelectedId(), Key("vuvavaruv"));
    EXPECT_NEAR(MarkerPosition(map).x, tbSampleLevelMap::kStageTwoX + 0.75f, 1e-4f);
}

TEST_F(LevelMapEnvTest, EachHerosClearBurstGoesOffAboveHisMarker) {
    const struct {
        uint32 hero;
        size_t count;
        f32 reach;
    } heroes[] = {{0, 5, 1.28f}, {1, 8, 1.28f}};
    for (const auto& h : heroes) {
        g_saveSlot.uPlayerType = h.hero;
        LevelMapEnv* map = nullptr;
        std::vector<tbVector3> offsets;
        EXPECT_EQ(CelebrateAndCountBursts(&map, &offsets), h.count) << h.hero;
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->GetState(), LevelMapEnv::kState_Idle) << h.hero;
        for (const tbVector3& d : offsets) {
            // Around the point 1.1 above the marker: the corners of a square, and its centre.
            const f32 dx = std::fabs(d.x), dy = std::fabs(d.y - 1.1f);
            EXPECT_TRUE((dx < 1e-3f && dy < 1e-3f) ||
                        (std::fabs(dx - h.reach) < 1e-3f && std::fabs(dy - h.reach) < 1e-3f))
                << h.hero << ": " << d.x << ", " << d.y;
        }
    }
}

TEST_F(LevelMapEnvTest, TheHudShowsEachHerosPortraitMoneyTicketsAndCoins) {
    const struct {
        uint32 hero;
        uint32 meals, mealsIn;
        uint64 scrolls, scrollsIn;
        bool mealShown, scrollShown;
    } cases[] = {
        {0, 0x3, 0x1, 0x0, 0x0, true, false},   // a ticket waits: the first hero shows it
        {0, 0x3, 0x3, 0x4, 0x0, false, true},   // all tickets in, a scroll waits
        {1, 0x1, 0x0, 0x1, 0x1, false, false},  // the alchemist never shows a ticket
    };
    UsePalettes();
    for (const auto& c : cases) {
        g_saveSlot.uPlayerType = c.hero;
        g_sessionManager.SetPlayersHero();
        g_saveSlot.uPlayerMoney = 1234;
        g_saveSlot.uCoinCollectables = 17;
        g_saveSlot.uPlayerHealthSpecial = 2;
        g_saveSlot.uMealTicketCollected = c.meals;
        g_saveSlot.uMealTicketTurnedIn = c.mealsIn;
        g_saveSlot.uSongScrollsCollected = c.scrolls;
        g_saveSlot.uSongScrollsTurnedIn = c.scrollsIn;
        LevelMapEnv* map = Open();
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(WaitFor(LevelMapEnv::kState_Idle, 120)) << c.hero;
        ASSERT_NE(map->GetMoneyText(), nullptr);
        EXPECT_STREQ(map->GetMoneyText()->GetText(), "1234") << c.hero;
        EXPECT_EQ(map->GetMenu()->FindItemById(5)->IsVisible(), c.mealShown) << c.hero;
        EXPECT_EQ(map->GetMenu()->FindItemById(6)->IsVisible(), c.scrollShown) << c.hero;
        // The hero's own dialogue portrait, in his look.
        ASSERT_NE(map->GetHeroPortrait(), nullptr);
        EXPECT_TRUE(map->GetHeroPortrait()->IsVisible());
        const char* portrait = DialogueManager::GetInstance().GetHeroPortrait(false, false, -1);
        ASSERT_NE(portrait, nullptr) << c.hero;
        EXPECT_STREQ(map->GetHeroPortrait()->GetPath(), portrait) << c.hero;
        // The alchemist keeps his coins beside the money and his tonics' bubbles.
        const bool alchemist = c.hero == 1;
        EXPECT_EQ(map->GetCoinText() != nullptr, alchemist) << c.hero;
        EXPECT_EQ(map->GetCoinIcon() != nullptr, alchemist) << c.hero;
        if (alchemist) {
            EXPECT_STREQ(map->GetCoinText()->GetText(), "17");
            EXPECT_TRUE(map->GetCoinIcon()->IsVisible());
        }
        EXPECT_EQ(map->GetHealthRow()->GetBonus(), alchemist ? 4 : 0) << c.hero;
        // The controllers light up in the marker's colour.
        const int32 palette = HeroTypeDefs::GetPaletteIndex(c.hero, g_saveSlot.uPlayerArmor, 0, true, -1);
        ASSERT_GE(palette, 0);
        EXPECT_EQ(ControllerLight::GetColor(0), PaletteManager::GetInstance()->GetColor(palette, 4)) << c.hero;
    }
}

TEST_F(LevelMapEnvTest, TheBossPortraitFollowsTheSelectedStageAndTheTicketIconsFlash) {
    g_saveSlot.uProgressFlags = kPlainsBit;
    g_saveSlot.uSongScrollsCollected = 0x1;
    UsePalettes();
    LevelMapEnv* map = Open();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(WaitFor(LevelMapEnv::kState_Idle, 120));
    // The cleared plains have no boss to show.
    EXPECT_FALSE(map->GetBossPortrait()->IsVisible());
    Press(SDL_SCANCODE_RIGHT);
    ASSERT_TRUE(WaitFor(LevelMapEnv::kState_Idle, 120));
    ASSERT_EQ(map->GetMenu()->GetSelectedId(), Key("vuvavaruv"));
    EXPECT_TRUE(map->GetBossPortrait()->IsVisible());
    EXPECT_STREQ(map->GetBossPortrait()->GetPath(), "dialogue/charPortraitZVK.anb");
    // Walking back hides it while he walks and leaves it hidden on the cleared stage.
    Press(SDL_SCANCODE_LEFT);
    EXPECT_FALSE(map->GetBossPortrait()->IsVisible());
    ASSERT_TRUE(WaitFor(LevelMapEnv::kState_Idle, 120));
    EXPECT_FALSE(map->GetBossPortrait()->IsVisible());

    // The scroll icon changes palette every half second.
    ASSERT_NE(map->GetScrollIcon(), nullptr);
    const tbTexture* flash = PaletteManager::GetInstance()->GetPalette(154, true);
    const tbTexture* plain = PaletteManager::GetInstance()->GetPalette(151, true);
    ASSERT_NE(flash, plain);
    int32 flashed = 0, shown = 0;
    for (int32 i = 0; i < 120; ++i) {
        Frames(1);
        const tbTexture* now = map->GetScrollIcon()->GetRenderObject().m_palette;
        flashed += now == flash;
        shown += now == plain;
    }
    EXPECT_NEAR(flashed, 60, 2);
    EXPECT_NEAR(shown, 60, 2);
}

// The dots load the map's bundle, so the table runs over the sample data too.
TEST_F(LevelMapEnvTest, PathDotsKeysAndRevealSteps) {
    const struct {
        f32 length;
        bool king;
        int32 dots;
    } counts[] = {{0.0f, false, 1}, {1.5f, false, 1}, {1.6f, false, 2},
                  {8.0f, false, 6}, {1.2f, true, 2},  {500.0f, false, 100}};
    for (const auto& c : counts) EXPECT_EQ(MapPath::CountDots(c.length, c.king), c.dots) << c.length;

    const struct {
        f32 x0, x1;
        f32 key;
    } keys[] = {{3.0f, 9.0f, 3.0f}, {9.0f, 3.0f, 3.0f}, {4.0f, 4.0f, 3.999f}, {-2.0f, 5.0f, 0.001f}};
    for (const auto& k : keys) {
        MapPath path(tbVector3(k.x0, 0.0f, 0.0f), tbVector3(k.x1, 1.0f, 0.0f), MapPath::kReveal_Dots,
                     MapPath::kKind_Hesmalin, false);
        EXPECT_NEAR(path.GetRevealEntry().GetKey(), k.key, 1e-5f) << k.x0 << " " << k.x1;
    }

    // A dot reveal of n dots is busy for n steps; the first dot shows after one step.
    MapPath path(tbVector3(0.0f, 0.0f, 0.0f), tbVector3(4.8f, 0.0f, 0.0f), MapPath::kReveal_Dots, MapPath::kKind_Dirt,
                 false);
    ASSERT_EQ(path.GetDotCount(), 4);
    EXPECT_FALSE(path.GetDot(0)->IsVisible());
    path.StartReveal();
    int32 steps = 0;
    while (path.IsRevealing() && steps < 20) {
        path.Update(MapPath::kStep);
        ++steps;
        if (steps == 1) {
            EXPECT_TRUE(path.GetDot(0)->IsVisible());
        }
    }
    EXPECT_EQ(steps, 4);
    for (int32 i = 0; i < 4; ++i) EXPECT_TRUE(path.GetDot(i)->IsVisible()) << i;
    EXPECT_EQ(path.GetRevealMode(), MapPath::kReveal_Shown);
}

TEST(MapCloudLayerTable, AMoveRestartedWhileMovingRumblesOnce) {
    MapCloudLayer cloud;
    cloud.SetMove(10.0f, 20.0f);
    cloud.StartReveal();
    EXPECT_TRUE(cloud.IsRevealing());
    EXPECT_NEAR(cloud.GetRumbleDelay(), MapCloudLayer::kRumbleDelay, 1e-6f);
    for (int32 i = 0; i < 30; ++i) cloud.Update(kFrame);
    cloud.StartReveal();
    EXPECT_EQ(cloud.GetRumbleDelay(), 0.0f);
    for (int32 i = 0; i < 130 && cloud.IsMoving(); ++i) cloud.Update(kFrame);
    EXPECT_FALSE(cloud.IsMoving());
    EXPECT_NEAR(cloud.GetStart().x, 20.0f, 1e-4f);
}

}  // namespace

}  // namespace LevelMapEnvTests
