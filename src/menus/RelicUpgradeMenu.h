#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"
#include "ui/tbMenuImplementor.h"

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
class RelicUpgradeMenu : public tbMenuImplementor, public tbComponent, public tbComponentContainer, public tbStateListener {
public:
    enum State : int32 {
        kState_Closed = 0,
        kState_Browsing = 1,
        kState_Confirming = 2,
        kState_Message = 3,
        kState_Opening = 4,
        kState_Closing = 5,
    };
    static constexpr int32 kPauseState = 7;
    static constexpr int32 kFirstCurioSlot = 13;
    static constexpr int32 kLastCurioSlot = 23;
    static constexpr int32 kMaxEntries = kLastCurioSlot - kFirstCurioSlot + 1;
    static constexpr const char* kLayout = "menus/relicUpgradeShop.mnb";
    static constexpr const char* kStrings = "loctext/menus.stb";

    RelicUpgradeMenu();
    ~RelicUpgradeMenu() override;

    void Update(float dt) override;

    /// Lists `itemType` even when it does not qualify; the price is not used.
    void SetForcedItem(int32 itemType, int32 price);
    void Open();
    /// Closed, and no opening asked for (an owner polls it right after Open).
    bool IsClosed() const { return m_state.GetState() <= kState_Closed && !m_state.IsStatePending(); }

    int32 GetState() const { return m_state.GetState(); }
    int32 GetEntryCount() const { return m_entryCount; }
    /// The item type listed at place `k` of the row; 0 past its end.
    int32 GetEntryItem(int32 k) const { return k >= 0 && k < m_entryCount ? m_entryItems[k] : 0; }
    uint32 GetSelectedItemId() const { return m_selectedItemId; }
    ShopMenuItem* GetPreviewEntry() const { return m_pPreviewEntry; }
    tbMenuManager* GetMenuManager() const { return m_pMenuManager; }
    ConfirmPrompt* GetConfirm() const { return m_pConfirm; }
    tbTextComponent* GetTitleText() const { return m_pTitle; }
    tbTextComponent* GetDescriptionText() const { return m_pDescription; }
    tbTextComponent* GetUpgradeText() const { return m_pUpgradeDescription; }
    tbTextComponent* GetMessageText() const { return m_pMessage; }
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

    /// Shown when the money does not reach the price; the owner sets it.
    const char* m_noFundsKey = nullptr;

private:
    void BuildWindows();
    void SetupDisplay();
    void DestroyDisplay();
    void DeleteWindowItems();
    void Buy();
    void PlaySound(int32 event);
    tbTextComponent* LayoutText(const char* name) const;
    template <class T>
    void RemoveOwned(T*& component) {
        if (!component) return;
        RemoveComponent(component);
        delete component;
        component = nullptr;
    }
    int32 SelectedItemType() const;

    TiledRectAnim* m_windowFrames[4] = {};
    tbMenuItem* m_windowItems[4] = {};
    TiledRectAnim* m_pTopBar = nullptr;
    tbTextComponent* m_pTitle = nullptr;
    tbTextComponent* m_pDescription = nullptr;
    tbTextComponent* m_pUpgradeDescription = nullptr;
    tbTextComponent* m_pUpgradeLabel = nullptr;
    tbMenuManager* m_pMenuManager = nullptr;
    tbTextComponent* m_pSpeakerLine = nullptr;
    tbTextComponent* m_pMoneyText = nullptr;
    IconAnim* m_pMoneyIcon = nullptr;
    tbAnimComponent* m_pPortrait = nullptr;
    tbAnimComponent* m_pArrows[2] = {};
    BlinkingCursor* m_pCursor = nullptr;
    tbSoundComponent m_sound;
    uint32 m_selectedItemId = 0;
    uint32 m_currentItemId = 0;
    tbStateComponent m_state;
    bool m_bSkipMoveSound = true;
    ShopMenuItem* m_pPreviewEntry = nullptr;
    IconAnim* m_pPicture = nullptr;
    IconAnim* m_pCurioFrame = nullptr;
    ConfirmPrompt* m_pConfirm = nullptr;
    tbAnimComponent* m_pMessageArrow = nullptr;
    tbTextComponent* m_pMessage = nullptr;
    tbShapeDraw* m_pSpeakerMask = nullptr;
    gkWorld* m_pWorld = nullptr;
    int32 m_forcedItem = 0;
    int32 m_entryItems[kMaxEntries] = {};
    int32 m_entryCount = 0;
};
