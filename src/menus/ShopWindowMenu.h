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
class TiledRectAnim;
class tbAnimComponent;
class tbMenuItem;
class tbMenuManager;
class tbShapeDraw;
class tbTextComponent;

/// The merchant window both shops stand on: four framed windows from a menu layout that grow
/// open and shrink shut, the browse, confirm and message states, the texts, cursor, portrait and
/// money parts a shop shows, and its menu sounds. The shops fill the windows and run the
/// purchase.
class ShopWindowMenu : public tbMenuImplementor,
                       public tbComponent,
                       public tbComponentContainer,
                       public tbStateListener {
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
    static constexpr int32 kTextDisplayState = 332;
    static constexpr const char* kStrings = "loctext/menus.stb";
    static constexpr const char* kFont = "fonts/pressStart_8.fnt";
    static constexpr int32 kSound_Move = 72;
    static constexpr int32 kSound_Choose = 78;
    static constexpr int32 kSound_Opening = 385;
    static constexpr int32 kSound_Closing = 386;
    static constexpr int32 kSound_Opened = 387;

    ShopWindowMenu();
    ~ShopWindowMenu() override;

    /// Closed, and no opening asked for (an owner polls it right after Open).
    bool IsClosed() const { return m_state.GetState() <= kState_Closed && !m_state.IsStatePending(); }
    int32 GetState() const { return m_state.GetState(); }
    uint32 GetSelectedItemId() const { return m_selectedItemId; }
    tbMenuManager* GetMenuManager() const { return m_pMenuManager; }
    ConfirmPrompt* GetConfirm() const { return m_pConfirm; }
    tbTextComponent* GetMessageText() const { return m_pMessage; }
    tbTextComponent* GetTitleText() const { return m_pTitle; }
    tbTextComponent* GetDescriptionText() const { return m_pDescription; }
    /// The game runs the text display state, which shows a shop without its world.
    static bool IsTextDisplayState();

    /// Shown when the money does not reach the price; the owner sets it.
    const char* m_noFundsKey = nullptr;

protected:
    static f32 ScreenOffsetY();
    static int32 Language();

    /// Makes the menu manager over `layout` once (named `name` in the layout's log lines) and
    /// finds the four windows in it: the first three grow open (at once on the text display),
    /// the fourth waits hidden.
    void OpenWindows(const char* name, const char* layout);
    /// The first three windows shrink shut, the fourth hides.
    void ShrinkWindows();
    void DeleteWindowItems();
    void PlaySound(int32 event);
    tbTextComponent* LayoutText(const char* name) const;
    /// Removes an owned part from the component list, deletes it and forgets it.
    template <class T>
    void RemoveOwned(T*& component) {
        if (!component) return;
        RemoveComponent(component);
        delete component;
        component = nullptr;
    }

    TiledRectAnim* m_windowFrames[4] = {};
    tbMenuItem* m_windowItems[4] = {};
    tbMenuManager* m_pMenuManager = nullptr;
    tbTextComponent* m_pTitle = nullptr;
    tbTextComponent* m_pDescription = nullptr;
    tbTextComponent* m_pMessage = nullptr;
    tbTextComponent* m_pSpeakerLine = nullptr;
    tbTextComponent* m_pMoneyText = nullptr;
    tbAnimComponent* m_pMessageArrow = nullptr;
    IconAnim* m_pMoneyIcon = nullptr;
    tbAnimComponent* m_pPortrait = nullptr;
    BlinkingCursor* m_pCursor = nullptr;
    ConfirmPrompt* m_pConfirm = nullptr;
    tbShapeDraw* m_pSpeakerMask = nullptr;
    uint32 m_selectedItemId = 0;
    bool m_bSkipMoveSound = true;
    tbStateComponent m_state;
    tbSoundComponent m_sound;
};
