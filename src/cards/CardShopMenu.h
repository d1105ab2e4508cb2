#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "menus/ShopMenu.h"

class CardGameCard;
class MenuVScrollBar;
struct SaveData;
class tbAnimComponent;
class tbShapeDraw;
class tbTextComponent;

/// The card merchant's shop: packs of the four card groups, the three cheat cards, and the
/// cards opponents hold or the player lost, sold back one by one or all at once. Its offers
/// stand in a grid of four columns and nine rows of which three show at a time; the grid
/// scrolls a row when the selection reaches its edge.
class CardShopMenu : public ShopMenu {
public:
    static constexpr int32 kColumns = 4;
    static constexpr int32 kRows = 9;
    static constexpr int32 kLostOwner = 999;
    static constexpr int32 kReclaimItem = 170;
    static constexpr int32 kFirstPackItem = 171;
    static constexpr int32 kFirstCheatItem = 180;
    static constexpr int32 kReclaimAllItem = 183;
    static constexpr int32 kExitItem = 52;
    static constexpr int32 kMessage_FirstLock = 17;
    static constexpr int32 kReclaimRecordCount = 16;
    static constexpr int32 kSound_Leave = 77;
    /// What the test offer's card stands for when it is a single card.
    static constexpr int32 kTestCard = 131;
    static constexpr int32 kTestOwner = 8;

    /// A card to reclaim: held by the opponent of battle `owner` at `npcEntry` of the held
    /// list, or lost (owner 999, entry -1).
    struct Reclaim {
        int32 card;
        int32 owner;
        int32 npcEntry;
    };

    CardShopMenu();
    ~CardShopMenu() override;

    void Update(float dt) override;
    bool CanChangeSelection(uint32 currentId, uint32 newId) override;
    void OnSelectAction(uint32 id) override;
    void OnSecondaryAction(uint32 id) override;
    void OnSelectionChanged(uint32 id) override;
    void OnEnterState() override;

    /// Every group shown and unlocked; the text display's test screen sets it.
    bool m_bAllStock = false;

    // What the grid holds, for the owner and tests.
    int32 GetCellOwner(int32 index) const { return InGrid(index) ? m_owners[index] : 0; }
    int32 GetCellEntry(int32 index) const { return InGrid(index) ? m_npcEntries[index] : 0; }
    int32 GetCellCard(int32 index) const;
    int32 GetTopRow() const { return m_topRow; }
    int32 GetScrollPositions() const { return m_scrollPositions; }
    bool IsScrolling() const { return !m_scroll.IsDone(); }
    bool IsOwnerView() const { return m_bOwnerView; }
    /// The bar beside the grid showing how far it has scrolled, and its up and down arrows.
    MenuVScrollBar* GetScrollBar() const { return m_pScrollBar; }
    tbAnimComponent* GetArrow(int32 index) const { return index == 0 || index == 1 ? m_pArrows[index] : nullptr; }
    // The owner panel of a reclaim offer: who holds the card and where to find them.
    tbAnimComponent* GetOwnerPortrait() const { return m_pOwnerPortrait; }
    tbTextComponent* GetPanelCardText() const { return m_pPanelCard; }
    tbTextComponent* GetOwnerNameText() const { return m_pOwnerName; }
    tbTextComponent* GetLocationText() const { return m_pLocation; }
    tbTextComponent* GetHeadingText() const { return m_pHeading; }
    tbTextComponent* GetOwnedText() const { return m_pOwned; }
    /// The card (or cheat card) shown beside the grid, and the card back of packs and reclaim-all.
    CardGameCard* GetPreview() const { return m_pPreview; }
    tbAnimComponent* GetCardBack() const { return m_pCardBack; }

    /// The pack groups (1 to 4) the slot shows and lets the player buy.
    /// The card house of a level has been cleared in the slot (bit 4 of its stage word).
    static bool IsCardHouseStageBitSet(const SaveData& slot, int32 level);
    static int32 GetGroupsShown(const SaveData& slot, bool allStock);
    static int32 GetGroupsUnlocked(const SaveData& slot, bool allStock);
    /// The whole percentage of a group's cards the slot has; 0 for a group without cards.
    static int32 GetOwnedPercent(const SaveData& slot, int32 group);
    /// The held cards (not basic) in list order, then the lost ones by id; returns how many
    /// were written (at most `capacity`).
    static int32 GetReclaims(const SaveData& slot, Reclaim* out, int32 capacity);
    /// The ids handed back by the last reclaim-all, -1 where none; the item prompt lists them.
    static const int32* GetReclaimedCards() { return s_reclaimed; }

protected:
    void SetupDisplay() override;
    void DestroyDisplay() override;
    void BuildGrid() override;
    bool CanBuy(ShopMenuItem* entry) override;
    void OnPurchased(ShopMenuItem* entry) override;

private:
    /// What the grid is laid out from, and how far the reclaims have been placed.
    struct GridStock {
        const Reclaim* list = nullptr;
        int32 reclaims = 0;
        int32 reclaimAllPrice = 0;
        int32 shown = 0;
        int32 unlocked = 0;
        bool testScreen = false;
        f32 cameraY = 0.0f;
        int32 next = 0;
        bool reclaimAllPlaced = false;
    };

    static bool InGrid(int32 index) { return index >= 0 && index < SHOP_ITEM_MAX; }
    /// Names every reclaim offer in the log; returns what reclaiming them all costs.
    static int32 LogReclaims(const Reclaim* list, int32 count);
    /// Makes the cells up to the grid's end and records its count and last offer row.
    void FillCells(GridStock& stock);
    /// The offer of cell `i` at `at`, or null where the cell stays empty.
    ShopMenuItem* MakeCell(int32 i, const tbVector3& at, GridStock& stock);
    /// The one offer of the text display's test screen.
    ShopMenuItem* MakeTestCell(int32 i, const tbVector3& at);
    /// Links the cells for the cursor and notes the exit's item.
    void LinkCells();
    void MakeScrollArrows();
    int32 FindCell(const ShopMenuItem* entry) const;
    /// Moves every cell by `dy` and shows only those inside the visible band.
    void MoveCells(f32 dy);
    void ApplyVisibility();
    void ReclaimAll();
    tbTextComponent* MakeText(const char* key, const tbVector3& at, f32 scale);
    /// Replaces the preview with card `cardId` (0: none).
    void ShowPreview(int32 cardId);
    void ShowCardBack(int32 palette);
    void HidePanel();
    void ShowOwnerPanel(int32 card, int32 owner);
    void SetOwnerPanelVisible(bool visible);
    /// The bar follows the top row (between rows while the grid scrolls); the arrows show
    /// while there are rows to scroll to that way.
    void PlaceScrollBar();
    void DrawOutlines();
    const char* Text(const char* key) const;

    int32 m_owners[SHOP_ITEM_MAX] = {};
    int32 m_npcEntries[SHOP_ITEM_MAX] = {};
    int32 m_topRow = 0;
    int32 m_scrollPositions = 1;
    int32 m_lastOfferRow = 0;
    /// The running row scroll, from 0 to 1 row, and which way.
    tbTween m_scroll;
    bool m_bScrollUp = true;
    bool m_bOwnerView = false;
    int32 m_exitIndex = -1;
    tbTextComponent* m_pHeading = nullptr;
    tbTextComponent* m_pOwned = nullptr;
    tbTextComponent* m_pColumnHeadings[3] = {};
    CardGameCard* m_pPreview = nullptr;
    tbAnimComponent* m_pCardBack = nullptr;
    MenuVScrollBar* m_pScrollBar = nullptr;
    tbAnimComponent* m_pArrows[2] = {};
    tbAnimComponent* m_pOwnerPortrait = nullptr;
    tbTextComponent* m_pPanelCard = nullptr;
    tbTextComponent* m_pOwnerLabel = nullptr;
    tbTextComponent* m_pOwnerName = nullptr;
    tbTextComponent* m_pLocationLabel = nullptr;
    tbTextComponent* m_pLocation = nullptr;
    tbShapeDraw* m_pOutlines = nullptr;

    static int32 s_reclaimed[kReclaimRecordCount];
};
