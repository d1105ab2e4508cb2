// The versus screens as a player meets them, driven by the keyboard through the real front end:
// every screen on the way is swept for texts that show a key or a stand-in, run off the screen,
// over each other or across a frame's edge.
#include <gtest/gtest.h>

#include <SDL.h>

#include <set>
#include <string>
#include <vector>

#include "anim/tbAnimComponent.h"
#include "FrontendScreens.h"
#include "GameTextTagsScope.h"
#include "SampleGameTest.h"
#include "ScreenSweep.h"
#include "app/tbGameFlow.h"
#include "framework/AssetManager.h"
#include "versus/BattleMatchFlow.h"
#include "versus/BattleManager.h"
#include "framework/gkEnvBattle.h"
#include "framework/gkEnvPlayer.h"
#include "fighters/btPlayer.h"
#include "combat/CombatCore.h"
#include "combat/AttackDef.h"
#include "combat/AttackData.h"
#include "framework/GameStateTable.h"
#include "framework/SaveRecord.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "frontend/BattleDifficultyMenu.h"
#include "frontend/BattleOptionObject.h"
#include "frontend/BattleRoulettePage.h"
#include "menus/PauseMenu.h"
#include "frontend/BattlePlayerMenu.h"
#include "ui/tbMenuManager.h"
#include "text/tbTextComponent.h"
#include "frontend/BattleSetupMenuEnv.h"
#include "frontend/BattleTallyScreen.h"
#include "objects/DoroDoduzuConfetti.h"
#include "framework/DialogueManager.h"
#include "scene/tbActor.h"
#include "framework/TiledRectAnim.h"
#include "input/tbInput.h"
#include "render/tbRenderPass.h"
#include "versus/BattleResults.h"
#include "frontend/TitleMenuBattle.h"
#include "frontend/TitleMenuEnv.h"
#include "tbTestFrame.h"
#include "versus/BattleSettings.h"
#include "versus/BattleUnlocks.h"

namespace VersusScreensTests {

namespace {

class VersusScreensTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadPak("global.pak", 0);
        AssetManager::GetInstance()->LoadPak("loctext_global.pak", 0);
        g_saveRecord = SaveRecord();
        BattleUnlocks::SetContentUnlockedForRun(true);
        BattleSettings::ResetOptions();
        for (int32 i = 0; i < BattleSettings::kSlotCount; ++i) BattleSettings::ClearSlot(i, false);
        g_versusLeadPlayer = -1;
    }
    void TearDown() override {
        BattleSettings::ReleaseCharacterTables();
        BattleUnlocks::SetContentUnlockedForRun(false);
        SampleGameTest::TearDown();
    }
    void Frames(int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            m_input.Frame(kFrame);
            tbGameFlow::Update(kFrame);
        }
    }
    /// Holds the key for three frames, as a hand does.
    void Tap(int32 scancode, int32 after = 6) {
        m_input.Key(scancode, true);
        Frames(3);
        m_input.Key(scancode, false);
        Frames(after);
    }
    /// The versus set-up entered from the versus title, its fighters' step open.
    BattleSetupMenuEnv* OpenSetup(int32 kind = BattleSettings::kKind_Versus) {
        Enter(GAMESTATE_BATTLE_TITLE, 60, kFrame);
        BattleSettings::SetMode(kind);
        Enter(GAMESTATE_BATTLE_SETUP, 120, kFrame);
        BattleSetupMenuEnv* setup = CurrentScreen<BattleSetupMenuEnv>();
        for (int32 i = 0; i < 120 && setup && setup->GetState() != BattleSetupMenuEnv::kState_Characters; ++i)
            Frames(1);
        Frames(40);
        return setup;
    }
    /// The box names the keys it takes now: its keys line shows a key cap and a word.
    static void ExpectKeysNamed(const BattlePlayerMenu* box, const char* when) {
        const tbTextComponent* keys = box->GetKeysLine();
        ASSERT_NE(keys, nullptr) << when;
        EXPECT_TRUE(keys->IsVisible()) << when;
        const std::string text = keys->GetText();
        EXPECT_NE(text.find("<b menuaction="), std::string::npos) << when << ": " << text;
    }
    /// The faults the sweep finds on the screen as it stands, each told once in a test.
    std::string Sweep(const char* where) {
        std::vector<std::string> fresh;
        for (const std::string& fault : ScreenSweep::Faults(ScreenSweep::Collect())) {
            if (m_told.insert(fault).second) fresh.push_back(fault);
        }
        return ScreenSweep::Report(where, fresh);
    }
    std::set<std::string> m_told;
};

}  // namespace

TEST_F(VersusScreensTest, TheMainAndTheVersusTitlesNameTheKeysTheyTake) {
    GameTextTagsScope tags;
    // The store notices of a fresh save are not what this looks at.
    g_saveRecord.uMessagePromptsViewed = TitleMenuBattle::kViewed_NoStore | TitleMenuBattle::kViewed_NoCloudSave;
    const struct {
        int32 state;
        std::vector<const char*> actions;
    } titles[] = {{GAMESTATE_MENU_TITLE, {"up", "down", "selectMenu"}},
                  {GAMESTATE_BATTLE_TITLE, {"up", "down", "left", "right", "selectMenu"}}};
    std::string faults;
    for (const auto& title : titles) {
        SCOPED_TRACE(g_gameStates[title.state].displayName);
        Enter(title.state, 120, kFrame);
        Frames(60);
        tbMenuManager* menu = nullptr;
        if (TitleMenuEnv* main = CurrentScreen<TitleMenuEnv>()) menu = main->GetMenu();
        if (TitleMenuBattle* versus = CurrentScreen<TitleMenuBattle>()) menu = versus->GetMenu();
        ASSERT_NE(menu, nullptr);
        tbMenuItem* footer = menu->FindItemByName("footer");
        ASSERT_NE(footer, nullptr);
        const tbTextComponent* line = footer->FindComponent<tbTextComponent>();
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->IsVisible());
        const std::string text = line->GetText();
        for (const char* action : title.actions)
            EXPECT_NE(text.find(std::string("<b menuaction=") + action + ">"), std::string::npos)
                << "the title names " << action << ": " << text;
        faults += Sweep(g_gameStates[title.state].displayName);
    }
    EXPECT_EQ(faults, "");
}

TEST_F(VersusScreensTest, ComputersAreAddedEditedAndRemovedFromTheirOwnBoxesAndEveryStepNamesItsKeys) {
    GameTextTagsScope tags;
    BattleSetupMenuEnv* setup = OpenSetup();
    ASSERT_NE(setup, nullptr);
    std::string faults = Sweep("open set-up");
    BattlePlayerMenu* owner = setup->GetBox(0);
    Tap(kConfirmKey, 60);
    ASSERT_EQ(owner->GetMenuState(), BattlePlayerMenu::kState_Choosing);
    ExpectKeysNamed(owner, "picking a fighter");
    faults += Sweep("one joined");

    // A computer: its join prompt, then its level, which starts at one it can play and runs
    // through every level it can take, both ways.
    Tap(SDL_SCANCODE_E, 30);
    BattlePlayerMenu* cpu2 = setup->GetBox(1);
    ASSERT_EQ(cpu2->GetMenuState(), BattlePlayerMenu::kState_ComputerJoin);
    ExpectKeysNamed(cpu2, "a computer's join prompt");
    faults += Sweep("a computer's join prompt");
    Tap(kConfirmKey, 80);
    ASSERT_EQ(cpu2->GetMenuState(), BattlePlayerMenu::kState_ComputerLevel);
    EXPECT_EQ(cpu2->GetLevelCursor(), 1);
    ExpectKeysNamed(cpu2, "a computer's level");
    faults += Sweep("a computer's level");
    for (int32 level = 2; level <= BattlePlayerMenu::kMaxLevel + 1; ++level) {
        Tap(SDL_SCANCODE_RIGHT, 8);
        EXPECT_EQ(cpu2->GetLevelCursor(), level > BattlePlayerMenu::kMaxLevel ? 1 : level);
    }
    Tap(SDL_SCANCODE_LEFT, 8);
    EXPECT_EQ(cpu2->GetLevelCursor(), BattlePlayerMenu::kMaxLevel);
    Tap(SDL_SCANCODE_RIGHT, 8);
    Tap(SDL_SCANCODE_RIGHT, 8);
    Tap(kConfirmKey, 30);
    EXPECT_EQ(BattleSettings::GetSlot(1)->computerLevel, 2);
    ASSERT_EQ(cpu2->GetMenuState(), BattlePlayerMenu::kState_Choosing);
    faults += Sweep("a computer's fighter");
    Tap(kConfirmKey, 60);
    ASSERT_TRUE(cpu2->IsReady());
    faults += Sweep("a computer ready");

    // With free boxes left, a second press sets up the next box, from where the keys walk to
    // the ready computer's own box, which offers to edit or remove it with a cursor.
    Tap(SDL_SCANCODE_E, 30);
    BattlePlayerMenu* third = setup->GetBox(2);
    ASSERT_EQ(third->GetMenuState(), BattlePlayerMenu::kState_ComputerJoin);
    faults += Sweep("a computer's join prompt in a bottom box");
    Tap(SDL_SCANCODE_RIGHT, 20);
    ASSERT_TRUE(setup->GetBox(3)->IsComputerSetup()) << "box 3 beside box 2";
    EXPECT_FALSE(third->IsComputerSetup());
    Tap(SDL_SCANCODE_UP, 20);
    ASSERT_EQ(cpu2->GetMenuState(), BattlePlayerMenu::kState_ComputerEdit) << "box 1 over box 3";
    EXPECT_FALSE(setup->GetBox(3)->IsComputerSetup());
    ExpectKeysNamed(cpu2, "a computer's edit menu");
    EXPECT_NE(std::string(cpu2->GetPrompt()->GetText()).find("> "), std::string::npos) << "a cursor";
    faults += Sweep("a computer's edit menu");
    // Removing asks first; "no" keeps it.
    Tap(SDL_SCANCODE_DOWN, 10);
    Tap(kConfirmKey, 20);
    ASSERT_TRUE(cpu2->IsRemoveAsked());
    faults += Sweep("asking to remove a computer");
    Tap(kConfirmKey, 20);
    EXPECT_FALSE(cpu2->IsRemoveAsked());
    EXPECT_EQ(cpu2->GetMenuState(), BattlePlayerMenu::kState_ComputerEdit);
    EXPECT_EQ(BattleSettings::GetSlot(1)->computerLevel, 2);
    // Editing keeps its fighter and level until the new ones are set; backing out restores them.
    const int32 fighter = BattleSettings::GetSlot(1)->character;
    Tap(SDL_SCANCODE_UP, 10);
    Tap(kConfirmKey, 20);
    ASSERT_EQ(cpu2->GetMenuState(), BattlePlayerMenu::kState_ComputerLevel);
    Tap(SDL_SCANCODE_ESCAPE, 20);
    EXPECT_EQ(cpu2->GetMenuState(), BattlePlayerMenu::kState_ComputerEdit);
    EXPECT_EQ(BattleSettings::GetSlot(1)->character, fighter);
    EXPECT_EQ(BattleSettings::GetSlot(1)->computerLevel, 2);
    // The computer button asks at once; "yes" removes it and frees the owner.
    Tap(SDL_SCANCODE_E, 20);
    ASSERT_TRUE(cpu2->IsRemoveAsked());
    Tap(SDL_SCANCODE_UP, 10);
    Tap(kConfirmKey, 30);
    EXPECT_FALSE(cpu2->IsComputer());
    EXPECT_FALSE(BattleSettings::IsSlotPlaying(1, true));
    for (int32 i = 0; i < 60 && owner->GetMenuState() != BattlePlayerMenu::kState_Choosing; ++i) Frames(1);
    EXPECT_EQ(owner->GetMenuState(), BattlePlayerMenu::kState_Choosing);
    faults += Sweep("a computer removed");
    // A computer set up in a bottom box: its keys line stands clear of its fighter's picture.
    Tap(SDL_SCANCODE_E, 30);
    ASSERT_EQ(cpu2->GetMenuState(), BattlePlayerMenu::kState_ComputerJoin);
    Tap(SDL_SCANCODE_DOWN, 20);
    BattlePlayerMenu* fourth = setup->GetBox(3);
    ASSERT_EQ(fourth->GetMenuState(), BattlePlayerMenu::kState_ComputerJoin) << "box 3 under box 1";
    Tap(kConfirmKey, 80);
    Tap(kConfirmKey, 30);
    ASSERT_EQ(fourth->GetMenuState(), BattlePlayerMenu::kState_Choosing);
    ExpectKeysNamed(fourth, "a computer's fighter in a bottom box");
    faults += Sweep("a computer's fighter in a bottom box");
    EXPECT_EQ(faults, "");
}

TEST_F(VersusScreensTest, EveryRulesPageNamesItsKeysAndShowsItsOwnTexts) {
    GameTextTagsScope tags;
    BattleSetupMenuEnv* setup = OpenSetup();
    ASSERT_NE(setup, nullptr);
    Tap(kConfirmKey, 60);
    Tap(SDL_SCANCODE_M, 120);
    ASSERT_EQ(setup->GetState(), BattleSetupMenuEnv::kState_Options);
    const std::string keys = setup->GetRulesKeys()->GetText();
    for (const char* key : {"Up]", "Down]", "Left]", "Right]"})
        EXPECT_NE(keys.find(key), std::string::npos) << "the rules name " << key << ": " << keys;
    std::string faults;
    // Every row, as the cursor walks down them.
    for (int32 row = 0; row < BattleSetupMenuEnv::kOptionRowCount; ++row) {
        faults += Sweep(("rules row " + std::to_string(row)).c_str());
        Tap(SDL_SCANCODE_DOWN, 8);
    }
    // The pages the rows open: the items, the cheats, the teams.
    const struct {
        int32 kind;
        const char* name;
    } pages[] = {{BattleOptionObject::kKind_Items, "the items page"},
                 {BattleOptionObject::kKind_Cheats, "the cheats page"},
                 {BattleOptionObject::kKind_Teams, "the teams page"}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        BattleOptionObject* row = setup->GetOptionRow(page.kind);
        ASSERT_NE(row, nullptr);
        for (int32 i = 0; i < BattleSetupMenuEnv::kOptionRowCount && setup->GetMenu()->GetSelectedId() != row->GetId();
             ++i)
            Tap(SDL_SCANCODE_DOWN, 8);
        ASSERT_EQ(setup->GetMenu()->GetSelectedId(), row->GetId());
        for (int32 i = 0; i < 3 && !row->IsPopupOpen(); ++i) Tap(SDL_SCANCODE_RIGHT, 30);
        ASSERT_TRUE(row->IsPopupOpen());
        Frames(40);
        faults += Sweep(page.name);
        // The row's arrows do not blink on the foot of the page it opened.
        for (int32 i = 0; i < 60; ++i) {
            Frames(1);
            for (int32 side = 0; side < 2; ++side) {
                ASSERT_FALSE(row->GetArrow(side) && row->GetArrow(side)->IsVisible()) << "frame " << i;
            }
        }
        for (int32 i = 0; i < 12; ++i) {
            Tap(SDL_SCANCODE_DOWN, 8);
            faults += Sweep((std::string(page.name) + " row " + std::to_string(i + 1)).c_str());
        }
        Tap(SDL_SCANCODE_ESCAPE, 40);
        EXPECT_FALSE(row->IsPopupOpen());
    }
    EXPECT_EQ(faults, "");
}

TEST_F(VersusScreensTest, TheTallyReadsClearlyFromItsCountToItsResults) {
    GameTextTagsScope tags;
    AssetManager::GetInstance()->LoadGlobalAssets();
    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Survival);
    BattleResults::Reset();
    const int32 fighters[2] = {0, 4};
    for (int32 slot = 0; slot < 2; ++slot) {
        BattleSettings::SetSlotCharacter(slot, fighters[slot]);
        BattleSettings::SetSlotComputerLevel(slot, slot == 1 ? 3 : 0);
        BattleResults::Record* r = BattleResults::Get(slot);
        r->kos = slot == 0 ? 3 : 1;
        r->deaths = slot == 0 ? 1 : 3;
        BattleResults::SetWinner(slot, slot == 0);
    }
    tbInput::SetPlayerChannel(0, tbInput::kKeyboardChannel);
    Enter(GAMESTATE_BATTLE_TALLY, 20, kFrame);
    BattleTallyScreen* tally = CurrentScreen<BattleTallyScreen>();
    ASSERT_NE(tally, nullptr);
    std::string faults;
    int32 last = -1;
    // Each state at its start and a second on, the victory line's spotlight through its line.
    for (int32 i = 0; i < 60 * 30 && CurrentScreen<BattleTallyScreen>() == tally; ++i) {
        const int32 state = tally->GetState();
        if (state != last) {
            last = state;
            Frames(1);
            faults += Sweep(("the tally, state " + std::to_string(state)).c_str());
            Frames(60);
            faults += Sweep(("the tally a second into state " + std::to_string(state)).c_str());
            if (state == BattleTallyScreen::kState_Spotlight) {
                Frames(90);
                faults += Sweep("the tally's victory line");
                // The winner's portrait stands where it slid, in front of the black square, and
                // the line is drawn over them all.
                const tbAnimComponent* portrait = tally->GetPortrait(0);
                ASSERT_NE(portrait, nullptr);
                EXPECT_TRUE(portrait->IsVisible());
                EXPECT_NEAR(portrait->GetPosition().y, 2.0f, 0.6f) << "under the victory line's box";
                EXPECT_LT(portrait->GetPosition().z, tally->GetBlackout()->GetPosition().z);
                EXPECT_EQ(DialogueManager::GetInstance().GetRenderPass(), &passTop);
            }
            if (state == BattleTallyScreen::kState_Results) break;
            continue;
        }
        Frames(1);
    }
    EXPECT_EQ(last, BattleTallyScreen::kState_Results);
    // Each fighter stands on its own column, over its pedestal, not at the middle behind the
    // curtains.
    for (int32 slot = 0; slot < 2; ++slot) {
        const tbAnimComponent* fighter = tally->GetFighterSprite(slot);
        ASSERT_NE(fighter, nullptr);
        EXPECT_TRUE(fighter->IsVisible()) << slot;
        EXPECT_NEAR(fighter->GetPosition().x, tally->GetColumnXOf(slot), 1.5f) << slot;
        EXPECT_GT(fighter->GetPosition().y, tally->GetPedestal(slot)->GetPosition().y) << slot;
    }
    // The statistics stand in their panels; the confetti still falling passes over everything
    // and is swept away first.
    Frames(60 * 3);
    for (tbListNode* n = tally->GetRootActor()->GetChildren().GetHead(); n; n = n->GetNext()) {
        tbActor* actor = n->Get<tbActor>();
        if (dynamic_cast<DoroDoduzuConfetti*>(actor)) actor->Destroy();
    }
    Frames(2);
    faults += Sweep("the tally's results with their statistics");
    // The loser's column has sunk behind its panel: no sliver of its pedestal shows under the
    // panel's foot.
    for (int32 slot = 0; slot < 2; ++slot) {
        const tbAnimComponent* pedestal = tally->GetPedestal(slot);
        const TiledRectAnim* panel = tally->GetPanelFrame(slot);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->IsVisible());
        const f32 panelBottom = panel->GetPosition().y - TiledRectAnim::kTileSize * f32(panel->GetHeight());
        if (pedestal->IsVisible()) {
            EXPECT_GE(pedestal->GetPosition().y - 1.0f, panelBottom) << slot;
        }
    }
    EXPECT_EQ(faults, "");
}

TEST_F(VersusScreensTest, AStockATimedAndATreasureMatchAreSetUpByTheKeyboardAndPlayedToTheirTally) {
    GameTextTagsScope tags;
    AssetManager::GetInstance()->LoadGlobalAssets();
    const struct {
        const char* why;
        int32 mode, stock;
        f32 minutes;
    } cases[] = {
        {"a stock match", BattleSettings::kGameMode_Survival, 1, -1.0f},
        {"a timed match", BattleSettings::kGameMode_Survival, 3, 0.5f},
        {"a treasure match", BattleSettings::kGameMode_Treasure, -1, 0.0f},
    };
    std::string faults;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        BattleSettings::ResetOptions();
        for (int32 i = 0; i < BattleSettings::kSlotCount; ++i) BattleSettings::ClearSlot(i, false);
        BattleSetupMenuEnv* setup = OpenSetup();
        ASSERT_NE(setup, nullptr);
        // A person and a computer, both ready.
        Tap(kConfirmKey, 60);
        Tap(SDL_SCANCODE_E, 30);
        for (int32 i = 0; i < 8 && !setup->GetBox(1)->IsReady(); ++i) Tap(kConfirmKey, 40);
        for (int32 i = 0; i < 4 && !setup->GetBox(0)->IsReady(); ++i) Tap(kConfirmKey, 40);
        ASSERT_TRUE(setup->GetBox(0)->IsReady() && setup->GetBox(1)->IsReady());
        // The rules: the mode on the first row, the time on the second, the stock on the third.
        Tap(SDL_SCANCODE_M, 120);
        ASSERT_EQ(setup->GetState(), BattleSetupMenuEnv::kState_Options);
        BattleSettings::Options& o = BattleSettings::GetOptions();
        for (int32 i = 0; i < 4 && BattleSettings::GetBattleMode() != c.mode; ++i) Tap(SDL_SCANCODE_RIGHT, 20);
        ASSERT_EQ(BattleSettings::GetBattleMode(), c.mode);
        Tap(SDL_SCANCODE_DOWN, 20);
        for (int32 i = 0; i < 20 && o.timeLimit != c.minutes; ++i) Tap(SDL_SCANCODE_RIGHT, 12);
        ASSERT_EQ(o.timeLimit, c.minutes);
        Tap(SDL_SCANCODE_DOWN, 20);
        for (int32 i = 0; i < 20 && c.stock >= 0 && o.stock != c.stock; ++i) Tap(SDL_SCANCODE_LEFT, 12);
        if (c.stock >= 0) {
            ASSERT_EQ(o.stock, c.stock);
        }
        Tap(SDL_SCANCODE_ESCAPE, 120);
        // On to the stage step, whose first stage is taken, and through the versus intro.
        Tap(SDL_SCANCODE_RETURN, 120);
        ASSERT_EQ(setup->GetState(), BattleSetupMenuEnv::kState_Stage);
        Tap(kConfirmKey, 1);
        for (int32 i = 0;
             i < 600 && (tbGameFlow::GetState() == GAMESTATE_BATTLE_SETUP || tbGameFlow::IsChangingState()); ++i)
            Frames(1);
        auto* manager = Screen() ? dynamic_cast<BattleManager*>(Screen()->GetBattleManager()) : nullptr;
        ASSERT_NE(manager, nullptr) << "in the arena";
        const auto fighter = [](int32 slot) {
            gkEnvPlayer* player = Screen()->GetPlayer(slot);
            return player ? dynamic_cast<btPlayer*>(player->GetActor()) : nullptr;
        };
        ASSERT_TRUE(fighter(0) && fighter(1));
        for (int32 i = 0; i < 900 && manager->GetBattleState() < BattleMatchFlow::kState_Fighting; ++i) Frames(1);
        fighter(1)->SetPadOverride(true);
        // The person strikes the computer down once; the stock runs out, the clock or the
        // gems decide the others.
        const int32 deaths = fighter(1)->GetDeathCount();
        for (int32 blow = 0; blow < 60 && fighter(1)->GetDeathCount() == deaths; ++blow) {
            fighter(1)->SetProtectTime(0.0f);
            AttackDef def;
            def.m_damage = 100.0f;
            def.m_force = 10.0f;
            def.m_knockbackDir = tbVector3(0.2f, 0.5f, 0.0f);
            def.m_type = 5;
            AttackData hit(def);
            hit.SetPlayerIndex(0);
            fighter(1)->GetCombat().ReceiveHit(hit, 0);
            Frames(30);
        }
        ASSERT_EQ(fighter(1)->GetDeathCount(), deaths + 1);
        const int32 knockOuts = fighter(0)->GetKoCount();
        for (int32 i = 0; i < 60 * 40 && tbGameFlow::GetState() != GAMESTATE_BATTLE_TALLY; ++i) {
            if (c.mode == BattleSettings::kGameMode_Treasure && i % 10 == 0 &&
                manager->GetBattleState() < gkEnvBattle::kState_Result)
                manager->OnGemCollected(0);
            Frames(1);
        }
        ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_BATTLE_TALLY);
        BattleTallyScreen* tally = CurrentScreen<BattleTallyScreen>();
        ASSERT_NE(tally, nullptr);
        EXPECT_EQ(tally->GetPlayerCategoryValue(0, BattleTallyScreen::kCategory_KOs), knockOuts);
        for (int32 i = 0; i < 60 * 30 && tally->GetState() != BattleTallyScreen::kState_Results; ++i) Frames(1);
        ASSERT_EQ(tally->GetState(), BattleTallyScreen::kState_Results);
        Frames(60);
        EXPECT_EQ(std::string(tally->GetResultText()->GetText()), "WINNER: P1");
        faults += Sweep((std::string("the tally of ") + c.why).c_str());
        // The tally leads back to the set-up.
        for (int32 i = 0; i < 8 && tbGameFlow::GetState() == GAMESTATE_BATTLE_TALLY; ++i) Tap(kConfirmKey, 60);
        for (int32 i = 0; i < 300 && tbGameFlow::GetState() == GAMESTATE_BATTLE_TALLY; ++i) Frames(1);
        EXPECT_NE(tbGameFlow::GetState(), GAMESTATE_BATTLE_TALLY) << "the tally lets its players go";
    }
    EXPECT_EQ(faults, "");
}

TEST_F(VersusScreensTest, ThePauseMenuItsMovesAndItsRulesNameTheirKeysAndFitTheScreen) {
    GameTextTagsScope tags;
    AssetManager::GetInstance()->LoadGlobalAssets();
    tbInput::SetPlayerChannel(0, tbInput::kKeyboardChannel);
    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Survival);
    BattleSettings::SetSlotCharacter(0, 4);
    BattleSettings::SetSlotCharacter(1, 6);
    BattleSettings::SetSlotComputerLevel(1, 1);
    Enter(GAMESTATE_BATTLE_COLOSSEUM_FLAT, 120, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_BATTLE_COLOSSEUM_FLAT);
    Frames(60 * 4);
    Tap(SDL_SCANCODE_RETURN, 40);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    auto* pause = dynamic_cast<PauseMenu*>(world->GetPauseComponent());
    ASSERT_NE(pause, nullptr);
    ASSERT_EQ(pause->GetState(), PauseMenu::kState_Main);
    std::string faults = Sweep("the pause menu");
    // It names its keys.
    bool keys = false;
    for (const ScreenSweep::Item& item : ScreenSweep::Collect())
        keys = keys || (item.text && item.label.find("Choose") != std::string::npos);
    EXPECT_TRUE(keys) << "the pause menu names its keys";
    // The moves list of the fighter slot 0 took, not another's.
    Tap(SDL_SCANCODE_DOWN, 10);
    Tap(kConfirmKey, 60);
    ASSERT_EQ(pause->GetState(), PauseMenu::kState_Moves);
    faults += Sweep("the moves list");
    bool named = false;
    for (const ScreenSweep::Item& item : ScreenSweep::Collect())
        named = named || (item.text && item.label == BattleSettings::GetCharacterName(4));
    EXPECT_TRUE(named) << "the moves list names " << BattleSettings::GetCharacterName(4);
    Tap(SDL_SCANCODE_ESCAPE, 40);
    ASSERT_EQ(pause->GetState(), PauseMenu::kState_Main);
    // The match's rules, every row on the screen.
    for (int32 i = 0; i < 3; ++i) Tap(SDL_SCANCODE_DOWN, 10);
    Tap(kConfirmKey, 60);
    ASSERT_EQ(pause->GetState(), PauseMenu::kState_BattleOptions);
    faults += Sweep("the match's rules");
    Tap(SDL_SCANCODE_ESCAPE, 40);
    EXPECT_EQ(faults, "");
}

TEST_F(VersusScreensTest, TheStorySetUpAndItsDifficultyNameTheirKeysAndKeepTheirTextsInTheirFrames) {
    GameTextTagsScope tags;
    BattleSetupMenuEnv* setup = OpenSetup(BattleSettings::kKind_Story);
    ASSERT_NE(setup, nullptr);
    std::string faults = Sweep("the story's set-up");
    for (int32 i = 0; i < 4 && !setup->GetBox(0)->IsReady(); ++i) Tap(kConfirmKey, 40);
    ASSERT_TRUE(setup->GetBox(0)->IsReady());
    Tap(SDL_SCANCODE_RETURN, 120);
    BattleDifficultyMenu* menu = setup->GetDifficultyMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->GetKeys(), nullptr);
    const std::string keys = menu->GetKeys()->GetText();
    for (const char* action : {"upMenu", "downMenu", "selectMenu", "cancelMenu"})
        EXPECT_NE(keys.find(action), std::string::npos) << "the difficulty names " << action << ": " << keys;
    EXPECT_TRUE(menu->GetKeys()->IsVisible());
    faults += Sweep("the story's difficulty");
    // Its cancel goes back to the fighters.
    Tap(SDL_SCANCODE_ESCAPE, 120);
    EXPECT_EQ(setup->GetState(), BattleSetupMenuEnv::kState_Characters);
    EXPECT_EQ(faults, "");
}

TEST_F(VersusScreensTest, TheStageStepAndTheRouletteNameTheirKeysAndKeepTheirTextsInTheirFrames) {
    GameTextTagsScope tags;
    BattleSetupMenuEnv* setup = OpenSetup();
    ASSERT_NE(setup, nullptr);
    Tap(kConfirmKey, 60);
    Tap(SDL_SCANCODE_E, 30);
    for (int32 i = 0; i < 8 && !setup->GetBox(1)->IsReady(); ++i) Tap(kConfirmKey, 40);
    ASSERT_TRUE(setup->GetBox(1)->IsReady());
    for (int32 i = 0; i < 4 && !setup->GetBox(0)->IsReady(); ++i) Tap(kConfirmKey, 40);
    ASSERT_TRUE(setup->GetBox(0)->IsReady());
    std::string faults = Sweep("two ready");
    Tap(SDL_SCANCODE_RETURN, 120);
    ASSERT_EQ(setup->GetState(), BattleSetupMenuEnv::kState_Stage);
    faults += Sweep("the stage step");
    for (int32 i = 0; i < 6; ++i) {
        Tap(SDL_SCANCODE_RIGHT, 12);
        faults += Sweep(("stage " + std::to_string(i + 1)).c_str());
    }
    // The rules, opened from the stage step, turn the mode to the roulette.
    Tap(SDL_SCANCODE_M, 120);
    ASSERT_EQ(setup->GetState(), BattleSetupMenuEnv::kState_Options);
    for (int32 i = 0; i < 2 && BattleSettings::GetBattleMode() != BattleSettings::kGameMode_Roulette; ++i)
        Tap(SDL_SCANCODE_RIGHT, 20);
    ASSERT_EQ(BattleSettings::GetBattleMode(), BattleSettings::kGameMode_Roulette);
    Tap(SDL_SCANCODE_ESCAPE, 120);
    ASSERT_EQ(setup->GetState(), BattleSetupMenuEnv::kState_Stage);
    BattleRoulettePage* roulette = setup->GetRoulette();
    ASSERT_NE(roulette, nullptr);
    Frames(60);
    faults += Sweep("the roulette");
    for (int32 i = 0; i < 60 * 8 && !roulette->IsPastSpin(); ++i) {
        if (i % 30 == 0) Tap(kConfirmKey, 1);
        Frames(1);
    }
    ASSERT_TRUE(roulette->IsPastSpin());
    Frames(40);
    faults += Sweep("the roulette's rule");
    EXPECT_EQ(faults, "");
}

}  // namespace VersusScreensTests
