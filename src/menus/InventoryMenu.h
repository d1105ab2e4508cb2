#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "menus/DetailList.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"
#include "ui/tbMenuImplementor.h"

class AlchemyMenu;
class AlchemyQuickMenu;
class BlinkingCursor;
class CornerCursor;
class GearInfoMenu;
class ItemIcon;
class PlayerIndicator;
class SubweaponQuickMenu;
struct SaveData;
class TiledRectAnim;
class tbAnimComponent;
class tbController;
class tbGameFlowTransitionFade;
class tbMenuItem;
class tbMenuManager;
class tbTextComponent;

/// The inventory a player opens during play. Every player HUD owns one: closed, it listens
/// for the menu input (and, for the alchemist, the shoulder inputs of his quick menus); open,
/// it holds play, grows its framed window and shows one of the hero's pages (the relic grid,
/// the alchemy page, the gear row, the king's cards), on which moving onto a relic equips it.
class InventoryMenu : public tbMenuImplementor,
                      public tbComponent,
                      public tbComponentContainer,
                      public tbStateListener {
    TB_COMPONENT_TYPE(InventoryMenu)

public:
    enum State : int32 {
        kInventoryState_Closed = 0,
        kInventoryState_Relics = 1,
        kInventoryState_Alchemy = 2,
        kInventoryState_Gear = 5,
        kInventoryState_GearInfo = 6,
        kInventoryState_Cards = 7,
        kInventoryState_DeckEditorOpen = 8,
        kInventoryState_DeckEditorClose = 9,
        kInventoryState_AlchemyQuick = 10,
        kInventoryState_RelicQuick = 11,
        kInventoryState_Opening = 12,
        kInventoryState_Closing = 13,
    };
    static constexpr int32 kPauseState = 2;
    static constexpr int32 kDeckEditorPauseState = 9;
    static constexpr int32 kGridColumns = 6;
    static constexpr int32 kGridRows = 2;
    static constexpr int32 kGridCells = 12;
    static constexpr int32 kGearCells = 6;
    static constexpr int32 kMaxDetails = DetailList::kMaxDetails;
    static constexpr f32 kQuickCloseDelay = 0.2f;
    static constexpr f32 kFadeTime = 0.5f;
    static constexpr const char* kLayout = "menus/inventory.mnb";
    static constexpr const char* kStrings = "loctext/menus.stb";
    /// The king's tab items of the relic, cards and gear pages.
    static constexpr uint32 kTabRelics = 52, kTabCards = 53, kTabGear = 54;
    static constexpr uint32 kItemHint = 44, kItemExtraHint = 45, kItemCurioIcon = 40, kItemCurioText = 41;

    /// Open the menu (or send the open menu) into the deck editor.
    static bool s_openDeckEditor;
    /// Open the menu on the cards tab (or switch the open menu to it).
    static bool s_openCardsTab;

    /// The name of grid cell (c, r) on the relic grid ("relic_cr") or elsewhere ("equip_cr").
    static uint32 CellId(const char* format, int32 column, int32 row);
    /// The language offsets of the shared page texts, in the order tab_left x, tab_right x,
    /// tab_button x, title y, description y, cost y; false when nothing moves.
    struct LanguageOffsets {
        f32 tabLeftX, tabRightX, tabButtonX, titleY, descY, costY;
    };
    static bool GetLanguageOffsets(int32 language, bool king, LanguageOffsets* out);
    /// The next page of the king's ring (1, 7, 5; 1, 5 without the cards tab).
    static int32 NextKingPage(int32 state, int32 step, bool cardsTab);

    InventoryMenu();
    ~InventoryMenu() override;

    void Update(float dt) override;

    int32 GetState() const { return m_state.GetState(); }
    /// The reaper's locket icon on the gear page; null elsewhere.
    tbAnimComponent* GetLocketIcon() const { return m_pLocketIcon; }
    bool IsOpen() const { return m_state.GetState() != kInventoryState_Closed; }
    int32 GetPlayerIndex() const { return m_playerIndex; }
    tbMenuManager* GetMenuManager() const { return m_pMenuManager; }
    AlchemyMenu* GetAlchemyPage() const { return m_pAlchemyPage; }
    GearInfoMenu* GetGearInfo() const { return m_pGearInfo; }
    AlchemyQuickMenu* GetAlchemyQuickMenu() const { return m_pAlchemyQuickMenu; }
    SubweaponQuickMenu* GetSubWeaponQuickMenu() const { return m_pSubWeaponQuickMenu; }
    TiledRectAnim* GetFrame() const { return m_pFrame; }
    tbTextComponent* GetTitleText() const { return m_pTitleText; }
    tbTextComponent* GetDescText() const { return m_pDescText; }
    tbTextComponent* GetCostText() const { return m_pCostText; }
    tbAnimComponent* GetCostIcon() const { return m_pCostIcon; }
    ItemIcon* GetDetailIcon(int32 i) const { return i >= 0 && i < kMaxDetails ? m_details.icons[i] : nullptr; }
    int32 CountDetailIcons() const;
    uint32 GetRelicCellId(int32 index) const { return index >= 0 && index < 13 ? m_relicCellIds[index] : 0; }
    uint32 GetDefaultSelection() const { return m_defaultSelection; }
    bool HasTabBarFocus() const { return m_bTabBarFocus != 0; }
    bool IsQuickMenusAllowed() const { return m_bQuickMenusAllowed != 0; }
    bool IsEmptySelection() const { return m_bEmptySelection != 0; }
    int32 GetRowPage() const { return m_rowPage; }
    bool HasCardsTab() const { return m_tabAnims[1] != nullptr; }
    bool IsDeckEditorRunning() const { return m_deckEditorRunning; }
    tbComponent* GetDeckEditor() const { return m_pDeckEditor; }

    // tbMenuImplementor
    bool CanChangeSelection(uint32 currentId, uint32 newId) override;
    void OnSelectAction(uint32 id) override;
    void OnSelectionChanged(uint32 newId) override;

    // tbStateListener
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

private:
    enum Request : int32 { kRequest_None, kRequest_Open, kRequest_AlchemyQuick, kRequest_RelicQuick };

    bool IsKing() const;
    bool IsAlchemist() const;
    bool IsReaper() const;
    const tbController* Controller() const;
    bool WorldAllowsMenu() const;
    void Pause(int32 state, bool pauseSound, bool openSound);
    void Unpause();
    void PlaySound(int32 event);
    void PlayUiSound(int32 event);

    void UpdateListening();
    void UpdateOpening();
    void UpdateBrowsing();
    bool OpenRequestedPage(const int32 state);
    void TurnPageByShoulder(const int32 state, const tbController* c, const bool king);
    void FocusTabBarFromPage(const int32 state);
    void UpdateGearInfo();
    void UpdateDeckEditor(bool opening);
    void UpdateQuickMenu();
    void FollowRelicSlot();
    void CycleLocketPalette();

    void BuildBase();
    void BuildTabBar();
    void SetTabBarFocus(bool focus);
    void MarkTab(int32 state);
    void ClearPages();
    void ClearDetails();
    tbMenuItem* FindItem(uint32 id) const;
    void SetItemVisible(uint32 id, bool visible);
    void SetItemText(uint32 id, const char* key);
    const char* Text(const char* key) const;

    // The pages.
    void BuildRelicPage();
    /// The relic page's cost text and icon, placed by language (and for the king's Germanic texts).
    void PlaceRelicCostText(const int32 language, const bool king);
    void PlaceRelicCostIcon(const SaveData& save, const int32 language, const bool king, const bool reaper);
    /// The grid of collected relics, each cell linked to its neighbours; true when the equipped
    /// one is among them.
    bool BuildRelicGrid(const SaveData& save, const bool king, const bool reaper);
    /// The king's heirlooms: the two-row page and its selection marker (hidden).
    void ShowHeirloomRows();
    void BuildGearPage();
    void BuildCardsPage();
    void BuildAlchemyPage();
    void FindCommonTexts(bool wideTitle);
    void EnsureSelectionFrame();
    void ApplyLanguageLayout();
    void SetCurioHintsVisible(bool visible);
    tbMenuItem* AddCell(const char* page, uint32 id, const tbVector3& at, tbComponent* icon, uint32 datum);
    void ShowSelection(uint32 id);
    void ShowRelicSelection(tbMenuItem* item);
    void ShowGearSelection(int32 itemType);
    void ShowGearExtras(int32 itemType);
    ItemIcon* AddDetailIcon(int32 item, const tbVector3& at);
    void SetCost(int32 cost);

    tbAnimComponent* m_pBackground = nullptr;
    tbMenuItem* m_pBackgroundItem = nullptr;
    tbTextComponent* m_pTitleText = nullptr;
    tbTextComponent* m_pCostText = nullptr;
    tbAnimComponent* m_pCostIcon = nullptr;
    tbTextComponent* m_pDescText = nullptr;
    tbMenuManager* m_pMenuManager = nullptr;
    tbMenuItem* m_pWindowItem = nullptr;
    DetailList m_details;
    TiledRectAnim* m_pFrame = nullptr;
    tbSoundComponent m_sound;
    BlinkingCursor* m_pSelectionFrame = nullptr;
    uint32 m_relicCellIds[13] = {};
    uint32 m_equippedCellId = 0;
    uint8 m_shownSlot = 0;
    tbStateComponent m_state;
    uint8 m_bMuteNextMove = 1;
    AlchemyMenu* m_pAlchemyPage = nullptr;
    AlchemyQuickMenu* m_pAlchemyQuickMenu = nullptr;
    SubweaponQuickMenu* m_pSubWeaponQuickMenu = nullptr;
    GearInfoMenu* m_pGearInfo = nullptr;
    tbVector3 m_descOffset = tbVector3(0.0f, 0.0f, 0.0f);
    int32 m_playerIndex = -1;
    PlayerIndicator* m_pPlayerIndicator = nullptr;
    uint32 m_defaultSelection = 0;
    tbAnimComponent* m_pLocketIcon = nullptr;
    int32 m_bTabBarFocus = 0;
    CornerCursor* m_pCardCursor = nullptr;
    BlinkingCursor* m_pTopCursor = nullptr;
    int32 m_rowPage = 0;
    tbAnimComponent* m_pHeirloomMarker = nullptr;
    uint8 m_bEmptySelection = 1;
    uint8 m_bQuickMenusAllowed = 0;
    tbAnimComponent* m_tabAnims[3] = {};
    tbGameFlowTransitionFade* m_fades[2] = {};
    int32 m_fadeIndex = 0;
    /// The card game's deck editor while it runs (an owned component), made through the
    /// card menu hooks; without them the hand-over runs its fades and counts it done at once.
    tbComponent* m_pDeckEditor = nullptr;
    bool m_deckEditorRunning = false;
};
