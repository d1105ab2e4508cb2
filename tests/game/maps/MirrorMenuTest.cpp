// The magic mirror over the sample tower hub, driven by keys: the stages it
// lists and the one it selects first, a stage confirmed in the dialogue with the heroes'
// walk into the receding glass and the stage entered, and the story point at which the walk
// ends in the dark acolyte's burst-in, which closes the mirror while the acolyte is absent, and
// the later one at which the tower's whip boss bursts from the glass and takes the heroes over.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "bosses/RadarBoss.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnvPlayer.h"
#include "framework/PlayerUtil.h"
#include "framework/RivalUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "maps/MirrorMenu.h"
#include "framework/CornerCursor.h"
#include "maps/ZovaMapNodes.h"
#include "math/tbMathUtil.h"
#include "player/PlayerCompanion.h"
#include "scene/tbActor.h"
#include "tbSampleZovaMenus.h"
#include "text/tbTextComponent.h"
#include "towns/TowerHubWindow.h"
#include "ui/tbMenuManager.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "tbActorWatch.h"
#include "world/tbSpawnManager.h"
#include "tbTestFrame.h"

namespace MirrorMenuTests {

namespace {

constexpr uint64 kAllStages = 0x1feu;
constexpr uint64 kThreeStages = 0x0eu;  // bits 1 to 3
constexpr uint64 kSixStages = 0x7eu;    // bits 1 to 6: the first row's stage is not among them
constexpr int32 kDemoFlag = 233;

/// A companion of the screen's list that counts the mirror's calls.
class MirrorTestCompanion : public PlayerCompanion {
public:
    MirrorTestCompanion(gkEnv* screen, int32 owner) : m_node(static_cast<PlayerCompanion*>(this)), m_owner(owner) {
        screen->GetRegistry(gkEnv::kRegistry_Fairies).PushBack(&m_node);
    }
    tbActor* GetCompanionActor() override { return nullptr; }
    int32 GetCompanionKind() const override { return 6; }
    int32 GetOwnerIndex() const override { return m_owner; }
    int32 GetCompanionState() const override { return 0; }
    void SetVisible(bool) override {}
    void Place(const tbVector3&, bool) override {}
    void SetFollowSlot(int32) override {}
    void Dismiss() override {}
    void AttendToFirstPlayer() override {}
    void OnMirrorReady() override { ++calls; }
    int32 calls = 0;

private:
    tbListNode m_node;
    int32 m_owner;
};

class MirrorMenuTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        // The speakers' table comes with the global assets, as at boot.
        AssetManager::GetInstance()->LoadGlobalAssets();
        BuildHeroes();
        // The reaper is not playable yet: the first hero stands in the hub for him.
        g_saveSlot.uPlayerType = kPlayerType_Gorvin;
        Enter(GAMESTATE_TOWER_HUB, 60, kFrame);
        ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_TOWER_HUB);
        ASSERT_NE(World(), nullptr);
        Frames(30);
    }
    void TearDown() override {
        m_menu.reset();
        SampleGameTest::TearDown();
    }
    void Frames(int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            m_input.Frame(kFrame);
            tbGameFlow::Update(kFrame);
            if (m_menu) m_menu->Update(kFrame);
        }
    }
    void Press(int32 scancode) {
        m_input.Key(scancode, true);
        Frames(1);
        m_input.Key(scancode, false);
        Frames(2);
    }
    MirrorMenu* OpenMenu(int32 mode = 0) {
        if (!m_menu) m_menu.reset(new MirrorMenu());
        m_menu->Open(mode);
        for (int32 i = 0; i < 120 && m_menu->GetState() != MirrorMenu::kState_Choosing; ++i) Frames(1);
        EXPECT_EQ(m_menu->GetState(), MirrorMenu::kState_Choosing);
        Frames(1);
        return m_menu.get();
    }
    /// Waits for the dialogue's question and answers it.
    void Answer(bool yes) {
        DialogueManager& dialogue = DialogueManager::GetInstance();
        for (int32 i = 0; i < 600 && !dialogue.HasChoicePrompt(); ++i) {
            Frames(1);
            if (i % 30 == 29 && !dialogue.HasChoicePrompt()) Press(SDL_SCANCODE_K);
        }
        ASSERT_TRUE(dialogue.HasChoicePrompt()) << m_log.Text();
        if (!yes) Press(SDL_SCANCODE_RIGHT);
        Press(SDL_SCANCODE_K);
    }
    static f32 LayerDepth(const char* name) {
        tbLayerManager* layers = World()->GetLayerManager(0);
        const int32 index = layers ? layers->GetLayerIndex(name) : -1;
        return index >= 0 ? layers->GetLayerDepth(index) : -1.0f;
    }
    static bool LayerShown(const char* name) {
        tbLayerManager* layers = World()->GetLayerManager(0);
        const int32 index = layers ? layers->GetLayerIndex(name) : -1;
        return index >= 0 && layers->IsLayerVisible(index);
    }
    std::string Text(const char* key) const {
        const char* text = m_menu && m_menu->GetMenuManager() ? m_menu->GetMenuManager()->GetText(key) : nullptr;
        return text ? text : key;
    }
    /// Confirms the first row's stage at a story point whose walk ends in `arrival`'s burst, and
    /// waits for the mirror to close; no stage is entered and the world is not paused.
    MirrorMenu* WalkIntoBurst(uint64 progress, int32 arrival) {
        g_saveSlot.uProgressFlags = progress;
        g_saveSlot.uDialogueFlags = 0;
        g_saveSlot.uPreviousMapNode = 0;
        MirrorMenu* menu = OpenMenu();
        EXPECT_EQ(menu->GetStage(), 0);
        Press(SDL_SCANCODE_K);
        Answer(true);
        for (int32 i = 0; i < 60 && menu->GetState() != MirrorMenu::kState_WalkingIn; ++i) Frames(1);
        EXPECT_EQ(menu->GetArrival(), arrival);
        for (int32 i = 0; i < 900 && !menu->IsClosed(); ++i) Frames(1);
        EXPECT_TRUE(menu->IsClosed());
        EXPECT_FALSE(tbGameFlow::IsChangingState()) << "no stage is entered";
        EXPECT_EQ(World()->GetPauseState(), gkWorld::kPause_None);
        return menu;
    }
    std::unique_ptr<MirrorMenu> m_menu;
};

TEST_F(MirrorMenuTest, FirstSelectionReadsThePreviousNodeAsARowOnlyWhenItIsOne) {
    const struct {
        uint32 previousNode;
        uint64 progress;
        bool demo;
        int32 count, row;
    } cases[] = {
        {3, 0, false, 9, 3},
        {10, 0, false, 9, 10},
        {11, 0, false, 9, 0},           // past the table: row 6 is not listed either
        {0x9e3779b9u, 0, false, 9, 0},  // a node's hash
        {0x9e3779b9u, kAllStages, false, 10, 0},
        {0x9e3779b9u, kAllStages | 0x200u, false, 11, 6},
        {5, kAllStages, false, 10, 5},  // the tower's gate, listed with the eight stages
        {5, 0, false, 9, 0},
        {3, 0, true, 2, 4},  // the demo's two stages, the plains first
    };
    for (const auto& c : cases) {
        g_saveSlot.uPreviousMapNode = c.previousNode;
        g_saveSlot.uProgressFlags = c.progress;
        g_sessionManager.SetFlag(kDemoFlag, c.demo);
        m_menu.reset();
        MirrorMenu* menu = OpenMenu();
        EXPECT_EQ(menu->GetCount(), c.count) << c.previousNode;
        EXPECT_EQ(menu->GetStage(), c.row) << c.previousNode << " progress " << c.progress;
        EXPECT_EQ(menu->IsClosingBarred(), c.demo);
        EXPECT_EQ(World()->GetPauseState(), MirrorMenu::kPauseState);
        Press(SDL_SCANCODE_J);
        for (int32 i = 0; i < 120 && !menu->IsClosed(); ++i) Frames(1);
        EXPECT_EQ(menu->IsClosed(), !c.demo) << "only the demo bars closing";
        if (!c.demo) {
            EXPECT_EQ(World()->GetPauseState(), gkWorld::kPause_None);
            EXPECT_TRUE(LayerShown(MirrorMenu::kReflectionLayer));
            EXPECT_EQ(menu->GetLastStage(), c.row);
        }
    }
    g_sessionManager.SetFlag(kDemoFlag, false);
}

TEST_F(MirrorMenuTest, TheCursorKeepsTheSelectedIconsSizeAsItMoves) {
    g_saveSlot.uPreviousMapNode = 0;
    g_saveSlot.uProgressFlags = 0;
    MirrorMenu* menu = OpenMenu();
    ASSERT_NE(menu->GetCursor(), nullptr);
    // The opening selection, then moves both ways and across the wrap.
    for (int32 scancode : {0, int32(SDL_SCANCODE_RIGHT), int32(SDL_SCANCODE_RIGHT), int32(SDL_SCANCODE_LEFT),
                           int32(SDL_SCANCODE_LEFT), int32(SDL_SCANCODE_LEFT)}) {
        if (scancode) Press(scancode);
        const int32 k = menu->GetItemOfRow(menu->GetStage());
        tbAnimComponent* icon = menu->GetIcon(k);
        ASSERT_NE(icon, nullptr) << k;
        const tbVector3 frame = icon->GetFrameSize() * kPixelsToUnits;
        ASSERT_GT(frame.x, 0.0f);
        const tbVector3 half = menu->GetCursor()->GetHalfSize();
        EXPECT_FLOAT_EQ(half.x, frame.x * 0.45f) << "item " << k;
        EXPECT_FLOAT_EQ(half.y, frame.y * 0.45f) << "item " << k;
    }
}

TEST_F(MirrorMenuTest, AConfirmedStageWalksTheHeroesIntoTheGlassAndEntersIt) {
    g_saveSlot.uPreviousMapNode = 0x12345678u;
    g_saveSlot.uProgressFlags = 0x80u;  // the first stage done
    MirrorMenu* menu = OpenMenu();
    ASSERT_EQ(menu->GetStage(), 0);
    // The stage done shows "Clear!" and no gold; the keeper stands in the glass.
    ASSERT_NE(menu->GetTitleText(), nullptr);
    EXPECT_EQ(std::string(menu->GetTitleText()->GetText()), Text("mmap_village") + "\n" + Text("map_clear"));
    EXPECT_FALSE(menu->GetGoldText()->IsVisible());
    EXPECT_TRUE(menu->IsReflectionShown());
    EXPECT_FALSE(LayerShown(MirrorMenu::kReflectionLayer));
    {
        // Lowered by half its frame, whose height is pixels.
        const tbAnimComponent* keeper = menu->GetReflection();
        ASSERT_NE(keeper, nullptr);
        const f32 half = keeper->GetFrameSize().y * 0.5f * kPixelsToUnits;
        ASSERT_GT(half, 0.3f) << "a frame tall enough to tell pixels from units";
        const tbVector3 marker = Screen()->GetSpawnManager()->GetMarkerPosition("magic_mirror");
        EXPECT_NEAR(keeper->GetPosition().y, marker.y + 4.0f - half, 1e-3f);
    }
    Press(SDL_SCANCODE_RIGHT);
    Press(SDL_SCANCODE_RIGHT);
    ASSERT_EQ(menu->GetStage(), 2);
    EXPECT_EQ(std::string(menu->GetTitleText()->GetText()), Text("mmap_vuvavaruv") + "\n" + Text("mmap_dorododuzu"));
    EXPECT_EQ(menu->GetGoldText()->IsVisible(),
              RivalUtil::GetMoneyValue(ZovaMapNodes::kMirrorStages[2].rewardType, nullptr) > 0);
    EXPECT_STREQ(menu->GetCountText()->GetText(), "0/10");

    // "select" tells of the stage and brings the menu back on it.
    Press(SDL_SCANCODE_M);
    ASSERT_EQ(menu->GetState(), MirrorMenu::kState_StageInfo);
    EXPECT_EQ(menu->GetMenuManager(), nullptr);
    EXPECT_FALSE(DialogueManager::GetInstance().IsFinished());
    DialogueManager::GetInstance().CloseNow();
    for (int32 i = 0; i < 120 && menu->GetState() != MirrorMenu::kState_Choosing; ++i) Frames(1);
    ASSERT_EQ(menu->GetState(), MirrorMenu::kState_Choosing);
    EXPECT_EQ(menu->GetStage(), 2);

    // A "no" brings the menu back on the same stage.
    Press(SDL_SCANCODE_K);
    EXPECT_EQ(menu->GetState(), MirrorMenu::kState_Confirm);
    Answer(false);
    for (int32 i = 0; i < 120 && menu->GetState() != MirrorMenu::kState_Choosing; ++i) Frames(1);
    ASSERT_EQ(menu->GetState(), MirrorMenu::kState_Choosing);
    EXPECT_EQ(menu->GetStage(), 2);

    // The hero's companion follows the heroes into the glass; one that belongs to nobody stays.
    MirrorTestCompanion own(World()->GetEnv(), 0), stray(World()->GetEnv(), -1);
    Press(SDL_SCANCODE_K);
    Answer(true);
    for (int32 i = 0; i < 60 && menu->GetState() != MirrorMenu::kState_WalkingIn; ++i) Frames(1);
    ASSERT_EQ(menu->GetState(), MirrorMenu::kState_WalkingIn);
    EXPECT_EQ(menu->GetArrival(), ZovaMenuLayouts::kArrival_Stage);
    EXPECT_EQ(g_saveSlot.uPreviousMapNode, 2u);
    EXPECT_FALSE(menu->IsReflectionShown());

    // The heroes reach the glass, the glass recedes and flashes, and the stage starts.
    f32 deepest = 0.0f;
    for (int32 i = 0; i < 900 && !tbGameFlow::IsChangingState(); ++i) {
        Frames(1);
        if (LayerDepth("mirrorGlass1") > deepest) deepest = LayerDepth("mirrorGlass1");
    }
    ASSERT_TRUE(tbGameFlow::IsChangingState());
    ASSERT_GT(PlayerUtil::GetPlayerActiveCount(), 0);
    EXPECT_NEAR(PlayerUtil::GetPlayerActiveEntity(0)->GetPosition().x, tbSampleZovaMenus::kMirrorX, 0.8f)
        << "the hero walked up to the glass";
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_VUVAVARUV);
    EXPECT_GT(menu->GetWalkTime(), 3.0f);
    EXPECT_NEAR(deepest, 3.0f * 0.15f, 0.01f);
    EXPECT_NEAR(LayerDepth("mirrorDepth2"), 3.0f * 0.25f, 0.01f);
    EXPECT_GT(menu->GetFlashClock(), 0.0f);
    EXPECT_EQ(g_sessionManager.GetCheckpoint().m_levelId, GAMESTATE_BLANK);
    EXPECT_EQ(g_sessionManager.GetStageResult().m_kind, 0);
    EXPECT_EQ(World()->GetCamera()->GetShakeCount(), 0);
    EXPECT_EQ(own.calls, 1) << "the hero's companion is sent into the mirror once";
    EXPECT_EQ(stray.calls, 0);
}

TEST_F(MirrorMenuTest, TheTowerGateShowsNoKeeperAndWalksTheHeroesPastTheGlass) {
    g_saveSlot.uProgressFlags = kAllStages;
    g_saveSlot.uPreviousMapNode = 5;
    MirrorMenu* menu = OpenMenu();
    ASSERT_EQ(menu->GetStage(), 5);
    EXPECT_FALSE(menu->IsReflectionShown());
    EXPECT_TRUE(LayerShown(MirrorMenu::kReflectionLayer));
    EXPECT_FALSE(menu->GetPortrait()->IsVisible()) << "the gate's row names no portrait";
    Press(SDL_SCANCODE_K);
    Answer(true);
    for (int32 i = 0; i < 60 && menu->GetState() != MirrorMenu::kState_TowerWalk; ++i) Frames(1);
    ASSERT_EQ(menu->GetState(), MirrorMenu::kState_TowerWalk);
    for (int32 i = 0; i < 900 && !tbGameFlow::IsChangingState(); ++i) Frames(1);
    ASSERT_TRUE(tbGameFlow::IsChangingState());
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_TOWER_OF_END_1);
    ASSERT_GT(PlayerUtil::GetPlayerActiveCount(), 0);
    EXPECT_NEAR(PlayerUtil::GetPlayerActiveEntity(0)->GetPosition().x, tbSampleZovaMenus::kTowerX - 0.8f, 0.8f);
    EXPECT_NEAR(LayerDepth("mirrorGlass1"), 0.15f, 0.001f) << "the glass never moved";
}

TEST_F(MirrorMenuTest, TheAcolyteBurstInHandsTheHeroesToTheDarkAcolytesScene) {
    // The dark acolyte's actor type: the game's hook makes him at the hub's bust-in marker.
    constexpr int32 kAcolyteBossType = 270;
    g_saveSlot.uProgressFlags = kThreeStages;
    g_saveSlot.uDialogueFlags = 0;
    g_saveSlot.uPreviousMapNode = 0;
    ASSERT_NE(MirrorMenu::Bursts().acolyte, nullptr) << "the game installs the acolyte's maker";
    MirrorMenu* menu = OpenMenu();
    ASSERT_EQ(menu->GetStage(), 0);
    Press(SDL_SCANCODE_K);
    Answer(true);
    for (int32 i = 0; i < 60 && menu->GetState() != MirrorMenu::kState_WalkingIn; ++i) Frames(1);
    ASSERT_EQ(menu->GetArrival(), ZovaMenuLayouts::kArrival_Acolyte);
    for (int32 i = 0; i < 900 && !menu->IsClosed(); ++i) Frames(1);
    ASSERT_TRUE(menu->IsClosed());
    EXPECT_FALSE(tbGameFlow::IsChangingState()) << "no stage is entered";
    EXPECT_EQ(World()->GetPauseState(), gkWorld::kPause_None);
    EXPECT_FALSE(World()->IsShopOpen());
    EXPECT_EQ(menu->GetReflection(), nullptr);
    EXPECT_TRUE(LayerShown(MirrorMenu::kReflectionLayer));
    EXPECT_NEAR(LayerDepth("mirrorGlass1"), 0.15f, 0.001f);
    EXPECT_EQ(menu->GetFlashClock(), 0.0f);
    Frames(2);
    const std::vector<tbActor*> found = FindAll(Screen(), kAcolyteBossType);
    ASSERT_EQ(found.size(), 1u) << "the acolyte bursts in";
    const tbVector3 marker = Screen()->GetSpawnManager()->GetMarkerPosition("ririr_bust_in");
    EXPECT_NEAR(found[0]->GetPosition().x, marker.x, 1.0f) << "at the hub's marker";
    // His scene takes the heroes over: they stay without control.
    ASSERT_NE(PlayerUtil::GetPlayerActive(0), nullptr);
    EXPECT_FALSE(PlayerUtil::GetPlayerActive(0)->IsInputEnabled());
    found[0]->SetFlag(tbActor::kFlag_DestroyPending);
    Frames(1);

    // Without a boss to take over, the mirror closes and gives the control back.
    const auto maker = MirrorMenu::Bursts().acolyte;
    MirrorMenu::Bursts().acolyte = nullptr;
    OpenMenu();
    Press(SDL_SCANCODE_K);
    Answer(true);
    for (int32 i = 0; i < 900 && !menu->IsClosed(); ++i) Frames(1);
    MirrorMenu::Bursts().acolyte = maker;
    ASSERT_TRUE(menu->IsClosed());
    EXPECT_TRUE(m_log.Contains("no dark acolyte can burst from the glass here"));
    EXPECT_TRUE(PlayerUtil::GetPlayerActive(0)->IsInputEnabled());

    // With the acolyte met the same stage is simply entered.
    g_saveSlot.uDialogueFlags = ZovaMenuLayouts::kDialogue_AcolyteMet;
    OpenMenu();
    ASSERT_EQ(menu->GetStage(), 0);
    Press(SDL_SCANCODE_K);
    Answer(true);
    for (int32 i = 0; i < 60 && menu->GetState() != MirrorMenu::kState_WalkingIn; ++i) Frames(1);
    EXPECT_EQ(menu->GetArrival(), ZovaMenuLayouts::kArrival_Stage);
}

TEST_F(MirrorMenuTest, TheTowersBossBurstsFromTheGlassAndTakesTheHeroesOver) {
    MirrorMenu* menu = WalkIntoBurst(kSixStages, ZovaMenuLayouts::kArrival_Radar);
    ASSERT_FALSE(HasFailure());
    EXPECT_NE(menu->GetReflection(), nullptr) << "the tower's boss leaves the reflection";
    EXPECT_FALSE(m_log.Contains("mirror closes")) << m_log.Text();

    // The boss bursts in at the hub's marker and holds the heroes through his scene.
    const std::vector<tbActor*> bosses = FindAll(Screen(), RadarBoss::kTypeKey);
    ASSERT_EQ(bosses.size(), 1u);
    auto* boss = static_cast<RadarBoss*>(bosses[0]);
    tbActorWatch watch(boss);
    EXPECT_NEAR(boss->GetPosition().x, tbSampleZovaMenus::kBurstX, 0.1f);
    ASSERT_NE(PlayerUtil::GetPlayerActive(0), nullptr);
    EXPECT_FALSE(PlayerUtil::GetPlayerActive(0)->IsInputEnabled());
    std::vector<int32> states;
    bool held = true;
    for (int32 i = 0; i < 60 * 40 && !watch.IsDeleted(); ++i) {
        Frames(1);
        if (IsLineTyped()) ConfirmLine();
        if (watch.IsDeleted()) break;
        if (states.empty() || states.back() != boss->GetState()) states.push_back(boss->GetState());
        held = held && !PlayerUtil::GetPlayerActive(0)->IsInputEnabled();
    }
    ASSERT_TRUE(watch.IsDeleted()) << "he runs off and is gone; states " << states.size();
    EXPECT_TRUE(held) << "the heroes stay held until he has gone";
    EXPECT_EQ(states.back(), int32(RadarBoss::kState_CameoGone));
    EXPECT_TRUE(PlayerUtil::GetPlayerActive(0)->IsInputEnabled()) << "the keeper hands the hub back";
    EXPECT_NE(g_saveSlot.uDialogueFlags & RadarBoss::kDialogue_RadarSeen, 0u);
    for (tbActor* window : FindAll(Screen(), TowerHubWindow::kTypeKey)) {
        auto* glass = static_cast<TowerHubWindow*>(window);
        if (glass->GetMirrorSide() == 0) {
            EXPECT_NE(glass->GetState(), int32(TowerHubWindow::kState_Unbroken));
        }
    }
}

}  // namespace

}  // namespace MirrorMenuTests
