#pragma once

#include "core/tbTypes.h"
#include "menus/ShopWindowMenu.h"

class BlinkingCursor;
class ConfirmPrompt;
class IconAnim;
class ShopMenuItem;
class TiledRectAnim;
class gkWorld;
class tbAnimComponent;
class tbMenuItem;
class tbMenuManager;
class tbShapeDraw;
class tbTextComponent;

/// The reaper's curio upgrade shop: one row of the curios the slot owns and has not upgraded,
/// the selected one shown large in its upgraded look with its second level's text, and the
/// upgrade offered at the sub-weapon table's price. Buying raises the curio to level 1, shows
/// the item information prompt and closes the menu.
class RelicUpgradeMenu : public ShopWindowMenu {
public:
    static constexpr int32 kFirstCurioSlot = 13;
    static constexpr int32 kLastCurioSlot = 23;
    static constexpr int32 kMaxEntries = kLastCurioSlot - kFirstCurioSlot + 1;
    static constexpr const char* kLayout = "menus/relicUpgradeShop.mnb";

    RelicUpgradeMenu();
    ~RelicUpgradeMenu() override;

    void Update(float dt) override;

    /// Lists `itemType` even when it does not qualify; the price is not used.
    void SetForcedItem(int32 itemType, int32 price);
    void Open();

    int32 GetEntryCount() const { return m_entryCount; }
    /// The item type listed at place `k` of the row; 0 past its end.
    int32 GetEntryItem(int32 k) const { return k >= 0 && k < m_entryCount ? m_entryItems[k] : 0; }
    ShopMenuItem* GetPreviewEntry() const { return m_pPreviewEntry; }
    tbTextComponent* GetUpgradeText() const { return m_pUpgradeDescription; }
    tbTextComponent* GetSpeakerLine() const { return m_pSpeakerLine; }
    tbShapeDraw* GetSpeakerMask() const { return m_pSpeakerMask; }
    tbAnimComponent* GetArrow(int32 side) const { return m_pArrows[side]; }
    IconAnim* GetPicture() const { return m_pPicture; }
    /// The level text key of a curio slot ("%i" for the level), null for other slots.
    static const char* GetLevelKey(int32 slot);

    bool CanChangeSelection(uint32 currentId, uint32 newId) override;
    void OnSelectAction(uint32 id) override;
    void OnSecondaryAction(uint32 id) override;
    void OnSelectionChanged(uint32 id) override;

    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

private:
    void SetupDisplay();
    /// Places the page's texts; some languages need a wider box or a nudge to fit their glyphs.
    void LayoutTexts(int32 language);
    void MakePortrait(f32 y0, uint32 hero);
    void MakeMoneyDisplay(f32 y0, int32 language, uint32 hero);
    void MakeSpeakerLine(f32 y0, int32 language, uint32 hero);
    void CollectEntries();
    /// One menu item per entry, linked left and right in a ring; returns the one to select first.
    uint32 AddEntryItems();
    void MakePreview(f32 y0);
    void DestroyDisplay();
    void Buy();
    int32 SelectedItemType() const;

    TiledRectAnim* m_pTopBar = nullptr;
    tbTextComponent* m_pUpgradeDescription = nullptr;
    tbTextComponent* m_pUpgradeLabel = nullptr;
    tbAnimComponent* m_pArrows[2] = {};
    uint32 m_currentItemId = 0;
    ShopMenuItem* m_pPreviewEntry = nullptr;
    IconAnim* m_pPicture = nullptr;
    IconAnim* m_pCurioFrame = nullptr;
    gkWorld* m_pWorld = nullptr;
    int32 m_forcedItem = 0;
    int32 m_entryItems[kMaxEntries] = {};
    int32 m_entryCount = 0;
};
