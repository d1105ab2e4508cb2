// The sample level entered through the game flow: player 0's HUD owns the inventory, which
// opens on "select" (M), pages with the shoulder inputs and cancel, and closes on "select"
// again, holding the level with pause state 2 throughout.
#include <gtest/gtest.h>

#include <SDL.h>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "cards/CardDeckManager.h"
#include "framework/GearItems.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/TiledRectAnim.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvHud.h"
#include "framework/gkWorld.h"
#include "menus/AlchemyMenu.h"
#include "menus/InventoryMenu.h"
#include "menus/SubWeaponIcon.h"
#include "player/PlayerHUD.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "tbTestFrame.h"

namespace InventoryMenuLevelTests {

namespace {

using IM = InventoryMenu;
constexpr int32 kLevelState = 13;

class InventoryMenuLevelTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        // The game's boot gives menus their tiled frames; the window is one.
        m_savedHooks = tbMenuManager::GetGameHooks();
        tbMenuManager::GameHooks hooks = m_savedHooks;
        hooks.createFrame = &TiledRectAnim::Create;
        tbMenuManager::SetGameHooks(hooks);
    }
    void TearDown() override {
        InventoryMenu::s_openDeckEditor = false;
        InventoryMenu::s_openCardsTab = false;
        tbMenuManager::SetGameHooks(m_savedHooks);
        SampleGameTest::TearDown();
    }
    tbMenuManager::GameHooks m_savedHooks;

    void Frames(int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            m_input.Frame(kFrame);
            tbGameFlow::Update(kFrame);
        }
    }
    /// One press and release of a key, then frames for the menu to react.
    void Tap(int32 scancode, int32 after = 3) {
        m_input.Key(scancode, true);
        Frames(1);
        m_input.Key(scancode, false);
        Frames(after);
    }
    /// Enters the sample level as `heroType` and hands back the HUD's inventory.
    InventoryMenu* EnterLevel(uint32 heroType) {
        g_saveSlot.uPlayerType = heroType;
        g_saveRecord.uRelicQuickSelect = 1;
        g_saveRecord.uAlchemyQuickSelect = 1;
        Enter(kLevelState, 40, kFrame);
        if (tbGameFlow::GetState() != kLevelState || !World()) return nullptr;
        Frames(30);
        // The campaign's hero type is the session's choice once the level runs.
        g_saveSlot.uPlayerType = heroType;
        gkEnv* env = Screen();
        auto* hud = env ? dynamic_cast<PlayerHUD*>(env->GetHud(0)) : nullptr;
        return hud ? static_cast<InventoryMenu*>(hud->GetInventoryMenu()) : nullptr;
    }
    int32 Pause() const { return World() ? World()->GetPauseState() : -1; }
};

}  // namespace

TEST_F(InventoryMenuLevelTest, EachHeroOpensPagesAndClosesWithThePauseHeld) {
    const struct {
        uint32 hero;
        int32 firstPage;
        std::vector<int32> shoulderRing;  ///< pages after each "buttonR" press
    } cases[] = {
        {kPlayerType_Gorvin, IM::kInventoryState_Relics, {IM::kInventoryState_Gear, IM::kInventoryState_Relics}},
        {kPlayerType_Devove, IM::kInventoryState_Alchemy, {IM::kInventoryState_Gear, IM::kInventoryState_Alchemy}},
        {kPlayerType_Devedid, IM::kInventoryState_Relics, {IM::kInventoryState_Gear, IM::kInventoryState_Relics}},
        {kPlayerType_Zova,
         IM::kInventoryState_Relics,
         {IM::kInventoryState_Cards, IM::kInventoryState_Gear, IM::kInventoryState_Relics}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hero);
        TearDown();
        SetUp();
        InventoryMenu* menu = EnterLevel(c.hero);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->GetState(), IM::kInventoryState_Closed);
        ASSERT_EQ(Pause(), 0);

        m_input.Key(SDL_SCANCODE_M, true);
        Frames(1);
        m_input.Key(SDL_SCANCODE_M, false);
        EXPECT_EQ(Pause(), IM::kPauseState) << "the opening request pauses at once";
        EXPECT_EQ(World()->GetPauseComponent(), menu);
        for (int32 i = 0; i < 60 && menu->GetState() == IM::kInventoryState_Opening; ++i) {
            Frames(1);
            EXPECT_EQ(Pause(), IM::kPauseState);
        }
        Frames(2);
        EXPECT_EQ(menu->GetState(), c.firstPage);
        ASSERT_NE(menu->GetMenuManager(), nullptr);
        if (c.hero == kPlayerType_Devove) {
            EXPECT_NE(menu->GetAlchemyPage(), nullptr);
        }

        for (int32 page : c.shoulderRing) {
            Tap(SDL_SCANCODE_E);
            EXPECT_EQ(menu->GetState(), page);
            EXPECT_EQ(Pause(), IM::kPauseState);
        }
        if (c.hero != kPlayerType_Zova) {
            // Cancel pages like a shoulder input outside the king's campaign; it never closes.
            Tap(SDL_SCANCODE_J);
            EXPECT_EQ(menu->GetState(), IM::kInventoryState_Gear);
            Tap(SDL_SCANCODE_J);
            EXPECT_EQ(menu->GetState(), c.firstPage);
        }
        Tap(SDL_SCANCODE_M, 1);
        EXPECT_EQ(menu->GetState(), IM::kInventoryState_Closing);
        EXPECT_EQ(Pause(), IM::kPauseState) << "held until the window has shrunk";
        Frames(60);
        EXPECT_EQ(menu->GetState(), IM::kInventoryState_Closed);
        EXPECT_EQ(Pause(), 0);
        EXPECT_EQ(menu->GetMenuManager(), nullptr) << "each closing deletes the menu manager";
        // It opens again after a closing.
        Tap(SDL_SCANCODE_M, 30);
        EXPECT_EQ(menu->GetState(), c.firstPage);
        Tap(SDL_SCANCODE_M, 60);
        EXPECT_EQ(Pause(), 0);
    }
}

TEST_F(InventoryMenuLevelTest, MovingOntoARelicEquipsItAndClosingKeepsIt) {
    g_saveSlot.uSubWeaponCollected = (1u << 1) | (1u << 3) | (1u << 4);
    InventoryMenu* menu = EnterLevel(kPlayerType_Gorvin);
    ASSERT_NE(menu, nullptr);
    g_saveSlot.uSubWeaponCollected = (1u << 1) | (1u << 3) | (1u << 4);
    Tap(SDL_SCANCODE_M, 40);
    ASSERT_EQ(menu->GetState(), IM::kInventoryState_Relics);
    tbMenuManager* manager = menu->GetMenuManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetSelectedId(), menu->GetRelicCellId(0)) << "slot 0 of the save picks the first cell";
    EXPECT_EQ(PlayerUtil::GetPlayerSubWeapon(0), 1u);

    // Cells run column by column: right goes to cell 2 (slot 3), down to cell 3 (slot 4).
    const struct {
        int32 key;
        int32 cell;
        uint32 relic;
        bool emptyTexts;
    } moves[] = {{SDL_SCANCODE_RIGHT, 2, 3, false},
                 {SDL_SCANCODE_DOWN, 3, 4, false},
                 {SDL_SCANCODE_RIGHT, 5, 0, true},
                 {SDL_SCANCODE_LEFT, 3, 4, false}};
    for (const auto& m : moves) {
        Tap(m.key);
        EXPECT_EQ(manager->GetSelectedId(), menu->GetRelicCellId(m.cell)) << m.cell;
        EXPECT_EQ(PlayerUtil::GetPlayerSubWeapon(0), m.relic) << m.cell;
        EXPECT_EQ(PlayerUtil::GetPlayerSubWeaponSlot(0), uint32(m.cell));
        ASSERT_NE(menu->GetTitleText(), nullptr);
        EXPECT_EQ(std::string(menu->GetTitleText()->GetText()) == " ", m.emptyTexts) << m.cell;
        EXPECT_EQ(menu->IsEmptySelection(), m.emptyTexts);
    }
    EXPECT_STRNE(menu->GetTitleText()->GetText(), "relic_anchor_name") << "the title is the name's text, not its key";
    Tap(SDL_SCANCODE_M, 60);
    EXPECT_EQ(menu->GetState(), IM::kInventoryState_Closed);
    EXPECT_EQ(PlayerUtil::GetPlayerSubWeapon(0), 4u);
    EXPECT_EQ(g_saveSlot.uPlayerSubWeaponCurrent, 4u);
}

TEST_F(InventoryMenuLevelTest, ARelicSlotOutsideTheGridKeepsTheSelection) {
    InventoryMenu* menu = EnterLevel(kPlayerType_Gorvin);
    ASSERT_NE(menu, nullptr);
    g_saveSlot.uSubWeaponCollected = 0x1Eu;
    g_saveSlot.uPlayerSubWeaponSlotCurrent = 40;  // a corrupt save value
    Tap(SDL_SCANCODE_M, 40);
    ASSERT_EQ(menu->GetState(), IM::kInventoryState_Relics);
    const uint32 selected = menu->GetMenuManager()->GetSelectedId();
    EXPECT_EQ(selected, menu->GetRelicCellId(0)) << "a slot outside the grid opens on the first cell";
    for (uint32 slot : {12u, 13u, 40u}) {
        PlayerUtil::SetPlayerSubWeaponSlot(0, slot);
        Frames(2);
        EXPECT_EQ(menu->GetMenuManager()->GetSelectedId(), selected) << slot;
    }
    PlayerUtil::SetPlayerSubWeaponSlot(0, 2);
    Frames(2);
    EXPECT_EQ(menu->GetMenuManager()->GetSelectedId(), menu->GetRelicCellId(2)) << "a slot in the grid is followed";
}

TEST_F(InventoryMenuLevelTest, TheGearRowShowsItsExtrasAndSkipsTheCellAGuestArmourTakesOver) {
    // Armour 7 is the first hero's guest armour (item 18): cell 0 shows it and cell 1 is
    // passed over; the weapon's upgrades (bits 0 and 2) show as two extra icons.
    const struct {
        uint32 armor;
        int32 rightOfFirst;
        int32 firstCellExtras;
    } cases[] = {{0, 1, 2}, {7, 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.armor);
        TearDown();
        SetUp();
        InventoryMenu* menu = EnterLevel(kPlayerType_Gorvin);
        ASSERT_NE(menu, nullptr);
        g_saveSlot.uPlayerUpgrades = 0x5;
        g_saveSlot.uPlayerArmor = c.armor;
        Tap(SDL_SCANCODE_M, 40);
        Tap(SDL_SCANCODE_E, 5);
        ASSERT_EQ(menu->GetState(), IM::kInventoryState_Gear);
        tbMenuManager* manager = menu->GetMenuManager();
        EXPECT_EQ(manager->GetSelectedId(), IM::CellId("equip_%i%i", 0, 0));
        EXPECT_EQ(menu->CountDetailIcons(), c.firstCellExtras);
        Tap(SDL_SCANCODE_RIGHT);
        EXPECT_EQ(manager->GetSelectedId(), IM::CellId("equip_%i%i", c.rightOfFirst, 0));
        Tap(SDL_SCANCODE_LEFT);
        EXPECT_EQ(manager->GetSelectedId(), IM::CellId("equip_%i%i", 0, 0));
        Tap(SDL_SCANCODE_J);
        EXPECT_EQ(menu->CountDetailIcons(), 0) << "leaving the row deletes its extras";
    }
}

TEST_F(InventoryMenuLevelTest, AFlashingLocketCyclesItsPaletteOnTheGearPage) {
    for (const int32 locket : {0, 1}) {
        SCOPED_TRACE(locket);
        TearDown();
        SetUp();
        InventoryMenu* menu = EnterLevel(kPlayerType_Devedid);
        ASSERT_NE(menu, nullptr);
        g_sessionManager.GetPlayerRecord(0).m_heroState = locket;
        Tap(SDL_SCANCODE_M, 40);
        Tap(SDL_SCANCODE_E, 5);
        ASSERT_EQ(menu->GetState(), IM::kInventoryState_Gear);
        tbAnimComponent* icon = menu->GetLocketIcon();
        ASSERT_NE(icon, nullptr);
        const f32 before = icon->GetRenderObject().m_paletteCyclePhase;
        Frames(60);
        const f32 after = icon->GetRenderObject().m_paletteCyclePhase;
        if (locket == 1) {
            EXPECT_NEAR(after - before, 0.5f, 0.02f) << "half a palette row a second";
        } else {
            EXPECT_EQ(after, 0.0f) << "a quiet locket keeps its palette still";
        }
    }
}

TEST_F(InventoryMenuLevelTest, TheAlchemistsQuickMenuOpensWithoutTheWindowAndClosesOnRelease) {
    InventoryMenu* menu = EnterLevel(kPlayerType_Devove);
    ASSERT_NE(menu, nullptr);
    if (!menu->IsQuickMenusAllowed()) GTEST_SKIP() << "the level runs no alchemist's campaign";
    const struct {
        int32 key;
        int32 state;
    } cases[] = {{SDL_SCANCODE_E, IM::kInventoryState_AlchemyQuick}, {SDL_SCANCODE_Q, IM::kInventoryState_RelicQuick}};
    for (const auto& c : cases) {
        m_input.Key(c.key, true);
        Frames(2);
        EXPECT_EQ(menu->GetState(), c.state);
        EXPECT_EQ(Pause(), IM::kPauseState);
        EXPECT_EQ(menu->GetMenuManager(), nullptr) << "no window";
        Frames(6);  // released before 0.2 s: the menu stays
        m_input.Key(c.key, false);
        Frames(2);
        EXPECT_EQ(menu->GetState(), c.state);
        Frames(20);
        EXPECT_EQ(menu->GetState(), IM::kInventoryState_Closed);
        EXPECT_EQ(Pause(), 0);
    }
    g_saveRecord.uRelicQuickSelect = 0;
    Tap(SDL_SCANCODE_E, 5);
    EXPECT_EQ(menu->GetState(), IM::kInventoryState_Closed) << "the option off leaves the shoulders alone";
}

TEST_F(InventoryMenuLevelTest, TheKingsTabBarTakesFocusOnCancelAndPagesByTab) {
    InventoryMenu* menu = EnterLevel(kPlayerType_Zova);
    ASSERT_NE(menu, nullptr);
    Tap(SDL_SCANCODE_M, 40);
    ASSERT_EQ(menu->GetState(), IM::kInventoryState_Relics);
    EXPECT_TRUE(menu->HasCardsTab());
    EXPECT_FALSE(menu->HasTabBarFocus());
    EXPECT_EQ(menu->GetRowPage(), 1);
    Tap(SDL_SCANCODE_J);
    EXPECT_TRUE(menu->HasTabBarFocus());
    EXPECT_EQ(menu->GetMenuManager()->GetSelectedId(), IM::kTabRelics);
    Tap(SDL_SCANCODE_E);
    EXPECT_EQ(menu->GetState(), IM::kInventoryState_Relics) << "the shoulders are refused while the bar has focus";
    Tap(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(menu->GetState(), IM::kInventoryState_Cards) << "moving on the bar switches the page";
    EXPECT_EQ(menu->GetRowPage(), 2);
    Tap(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(menu->GetState(), IM::kInventoryState_Gear);
    EXPECT_EQ(menu->GetRowPage(), 0);
    Tap(SDL_SCANCODE_K);
    EXPECT_FALSE(menu->HasTabBarFocus()) << "confirm hands focus to the page";
    Tap(SDL_SCANCODE_J);
    Tap(SDL_SCANCODE_J, 60);
    EXPECT_EQ(menu->GetState(), IM::kInventoryState_Closed) << "cancel on the bar closes";
    EXPECT_EQ(Pause(), 0);
}

TEST_F(InventoryMenuLevelTest, ADeckEditorRequestRunsTheEditorAndComesBackToTheCardsPage) {
    InventoryMenu* menu = EnterLevel(kPlayerType_Zova);
    ASSERT_NE(menu, nullptr);
    InventoryMenu::s_openDeckEditor = true;
    Frames(1);
    EXPECT_EQ(Pause(), IM::kPauseState);
    bool sawDeckPause = false;
    CardDeckManager* editor = nullptr;
    for (int32 i = 0; i < 240 && !(editor && editor->m_allowCancel); ++i) {
        Frames(1);
        sawDeckPause = sawDeckPause || Pause() == IM::kDeckEditorPauseState;
        editor = static_cast<CardDeckManager*>(menu->GetDeckEditor());
    }
    ASSERT_NE(editor, nullptr) << "the editor runs behind the fades";
    EXPECT_TRUE(sawDeckPause) << "pause state 9 while the editor opens";
    EXPECT_TRUE(editor->m_allowCancel) << "once in front, cancel may leave it";
    EXPECT_EQ(menu->GetState(), IM::kInventoryState_DeckEditorOpen) << "the menu waits for the editor";
    EXPECT_FALSE(IM::s_openDeckEditor);
    EXPECT_FALSE(IM::s_openCardsTab);
    // The king's starter deck holds 16 cards: cancel leaves at once.
    ASSERT_EQ(editor->CountDeckCards(), CardDeckManager::kCardDeckSizeMax);
    Tap(SDL_SCANCODE_J, 2);
    for (int32 i = 0; i < 240 && menu->GetState() != IM::kInventoryState_Cards; ++i) Frames(1);
    EXPECT_EQ(menu->GetState(), IM::kInventoryState_Cards) << "back on the cards page";
    EXPECT_EQ(menu->GetDeckEditor(), nullptr);
    EXPECT_EQ(Pause(), IM::kPauseState);
    Tap(SDL_SCANCODE_M, 60);
    EXPECT_EQ(Pause(), 0);
}

}  // namespace InventoryMenuLevelTests
