#pragma once

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "math/tbVector3.h"
#include "menus/TabPage.h"
#include "menus/TouchInputComponent.h"
#include "menus/TouchInputListener.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "sound/tbSoundComponent.h"

class IconAnim;
class ItemIcon;
class SubWeaponIcon;
class TiledRectAnim;
class tbAnimComponent;
class tbRenderPass;
class tbTextComponent;

/// The relic page of the touch tab menu: a grid of twelve cells with the campaign's
/// sub-weapons (the first hero's relics, the reaper's curios, the king's heirlooms), and a
/// header with the selected one's picture, name, description and cost. Touching a cell
/// equips it.
class InventoryTabMenu : public tbComponent, public tbComponentContainer, public TabPage, public TouchInputListener {
    TB_COMPONENT_TYPE(InventoryTabMenu)

public:
    enum Variant : int32 { kVariant_FirstHero = 0, kVariant_Reaper = 1, kVariant_King = 2 };
    static constexpr int32 kCellSlots = 21;
    static constexpr int32 kCells = 12;
    static constexpr int32 kColumns = 6;
    static constexpr int32 kRows = 2;
    static constexpr int32 kSound_Select = 80;
    static constexpr uint32 kTitleColour = 0xFFFC7800u;
    static constexpr uint32 kUpgradeColour = 0xFFD400DCu;
    static constexpr int32 kHealingSkullSlot = 16;

    /// The first sub-weapon slot of a variant (1, 13 or 25).
    static int32 FirstSlot(int32 variant);
    /// Where cell c (column c / 2, row c mod 2) lies.
    static tbVector3 CellPosition(int32 cell);

    InventoryTabMenu(tbRenderPass* pass, int32 playerIndex, int32 variant);
    ~InventoryTabMenu() override;

    void Update(float dt) override;

    // TabPage
    void Show() override;
    void Hide() override;
    void RefreshLanguage(bool isCurrent) override;

    // TouchInputListener
    void OnTouchArea(int32 cell) override;
    void OnTouchEnd(int32) override {}

    /// Shows a cell's sub-weapon; with apply it equips it and records the cell.
    void Select(int32 cell, bool apply, bool force, bool withSound);

    int32 GetVariant() const { return m_variant; }
    int32 GetCurrentCell() const { return m_currentCell; }
    int32 GetCurrentSlot() const { return m_currentSlot; }
    int32 GetShownItem() const { return m_shownItem; }
    int32 GetCellItem(int32 cell) const { return cell >= 0 && cell < kCellSlots ? m_cellItems[cell] : 0; }
    SubWeaponIcon* GetCellIcon(int32 cell) const {
        return cell >= 0 && cell < kCellSlots ? m_cellIcons[cell] : nullptr;
    }
    bool IsShown() const { return m_bShown; }
    bool IsCostShown() const { return m_bCostShown; }
    bool IsWideLayout() const;
    tbTextComponent* GetTitleText() const { return m_pTitleText; }
    tbTextComponent* GetDescText() const { return m_pDescText; }
    tbTextComponent* GetUpgradeText() const { return m_pUpgradeText; }
    tbTextComponent* GetCostText() const { return m_pCostText; }
    tbAnimComponent* GetCostIcon() const { return m_pCostIcon; }
    ItemIcon* GetPreviewIcon() const { return m_pPreviewIcon; }
    tbAnimComponent* GetCursor() const { return m_pCursor; }
    TiledRectAnim* GetHeaderFrame() const { return m_pHeaderFrame; }
    const TouchInputComponent& GetTouchInput() const { return m_touchInput; }

private:
    void Build();
    void ApplyLayout();
    void StackReaperTexts();
    /// Equips the chosen sub-weapon and keeps its cell in the save.
    void ApplySelection(int32 cell, int32 slot, bool withSound);
    /// The item the preview shows for `item` in `slot`; notes it when it differs.
    int32 ShownItemOf(int32 slot, int32 item);
    /// The reaper's curio frame, upgrade level and, after a finished game, the skull's overheat.
    void ShowReaperPreview(int32 slot);
    void ClearTexts();
    /// The magic (or, for the king, gold) the slot's sub-weapon costs, hidden where it costs none.
    void ShowCost(int32 slot);
    void ShowCurioUpgrade(int32 slot);
    void RefreshCells();
    void SetVisible(bool visible);
    int32 ShownSlotFor(int32 cell) const;
    const char* String(const char* key) const;
    tbTextComponent* MakeText(uint32 colour);

    tbTextComponent* m_pTitleText = nullptr;
    tbTextComponent* m_pDescText = nullptr;
    tbTextComponent* m_pUpgradeText = nullptr;
    ItemIcon* m_pPreviewIcon = nullptr;
    tbSoundComponent m_sound;
    tbAnimComponent* m_pCursor = nullptr;
    tbTextComponent* m_pCostText = nullptr;
    tbAnimComponent* m_pCostIcon = nullptr;
    bool m_bCostShown = false;
    int32 m_currentSlot = -1;
    int32 m_currentCell = -1;
    uint64 m_collectedSnapshot = 0;
    int32 m_shownItem = -1;
    tbStringTable m_strings;
    TouchInputComponent m_touchInput;
    TiledRectAnim* m_pHeaderFrame = nullptr;
    bool m_bShown = false;
    int32 m_cellItems[kCellSlots] = {};
    SubWeaponIcon* m_cellIcons[kCellSlots] = {};
    IconAnim* m_cellPictures[kCellSlots] = {};
    tbRenderPass* m_renderPass;
    tbAnimComponent* m_pPreviewFrame = nullptr;
    int32 m_playerIndex;
    int32 m_variant;
};
