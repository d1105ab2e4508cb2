#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"
#include "system/tbPlatform.h"
#include "ui/tbMenuImplementor.h"

class BindControlsPrompt;
class CalibrateScreenPrompt;
class ButtonHoldBox;
class CornerCursor;
class MenuVScrollBar;
class OptionMenuObject;
class ScreenEffectOption;
class SliderMenuObject;
class TiledRectAnim;
class VsyncOption;
class gkMessagePrompt;
class tbAnimComponent;
class tbMenuManager;
class tbMenuItem;

/// The options screen: a menu of its own whose main page leads to the game, controls, audio,
/// video, accessibility, language and data pages. Each page is built when its state is entered
/// (the layout's items, then the setting widgets in a column) and removed when it is left. The
/// owner updates it and deletes it once it is idle; saving the changed settings is the owner's.
class OptionsMenu : public tbComponent, public tbComponentContainer, public tbMenuImplementor, public tbStateListener {
    TB_COMPONENT_TYPE(OptionsMenu)

public:
    enum State : int32 {
        kState_Closed = 0,
        kState_Opening = 1,
        kState_Closing = 2,
        kState_Main = 3,
        kState_Controls = 4,
        kState_BindEditor = 5,
        kState_SubweaponInputs = 6,
        kState_Game = 7,
        kState_Video = 8,
        kState_Audio = 9,
        kState_Accessibility = 10,
        kState_Language = 11,
        kState_Calibrate = 12,
        kState_CalibrateFull = 13,
        kState_Resolution = 14,
        kState_BindAll = 15,
        kState_BindOne = 16,
        kState_Data = 17,
        kState_DataHold = 18,
        kState_DataErased = 19,
        kState_BattleDataErased = 20,
    };
    enum Mode : int32 { kMode_Story = 0, kMode_BattleTitle = 1, kMode_Battle = 2 };
    /// The ids the layout gives its items, page by page; a page's BACK leads one page up.
    enum Item : uint32 {
        kItem_Frame = 1,
        kItem_Close = 3,
        kItem_Game = 4,
        kItem_Controls = 5,
        kItem_Audio = 6,
        kItem_Video = 7,
        kItem_Accessibility = 8,
        kItem_UnusedRow = 9,
        kItem_Data = 10,
        kItem_ControlsBack = 12,
        kItem_EditPad = 13,
        kItem_EditKeyboard = 14,
        kItem_SubweaponInputs = 15,
        kItem_BattleControlsBack = 17,
        kItem_EditingKeyboardTitle = 18,
        kItem_EditingPadTitle = 19,
        kItem_EditHint = 20,
        kItem_BindEditorBack = 21,
        kItem_BindOne = 22,
        kItem_BindAll = 23,
        kItem_RestoreDefaults = 24,
        kItem_SubweaponInputsBack = 27,
        kItem_GameBack = 29,
        kItem_Language = 30,
        kItem_VideoBack = 32,
        kItem_CalibrateFull = 33,
        kItem_Calibrate = 34,
        kItem_Resolution = 35,
        kItem_AudioBack = 37,
        kItem_ResolutionBack = 39,
        kItem_DataTitle = 41,
        kItem_DataDescription = 42,
        kItem_DataBack = 43,
        kItem_DataHoldStart = 44,
        kItem_DataHoldTitle = 45,
        kItem_DataHoldDescription = 46,
        kItem_DataErasedTitle = 50,
        kItem_AccessibilityBack = 52,
    };

    static constexpr const char* kLayout = "menus/options.mnb";
    static constexpr const char* kStrings = "loctext/menus.stb";
    static constexpr f32 kInputDelay = 0.05f;
    static constexpr f32 kRowStep = 1.6f;
    static constexpr f32 kColumnX = -12.0f;
    static constexpr f32 kHoldFull = 2.0f;
    static constexpr f32 kHoldErase = 2.4f;
    static constexpr int32 kLanguageCount = kLanguage_Count;
    static constexpr int32 kLanguageRows = 6;
    static constexpr f32 kLanguageTop = 4.8f;
    static constexpr f32 kLanguageBottom = -6.8f;
    static constexpr uint32 kFirstWidgetId = 1000;
    /// The resolution page's header row, which selects nothing.
    static constexpr uint32 kResolutionHeaderId = kFirstWidgetId + 1;
    static constexpr int32 kCardColourNoteKind = 36;

    OptionsMenu(bool animated, int32 player, int32 mode);
    ~OptionsMenu() override;

    void Update(float dt) override;

    bool IsIdle() const { return m_state.GetState() == kState_Closed; }
    bool IsOpening() const { return m_state.GetState() == kState_Opening; }
    bool IsClosing() const { return m_state.GetState() == kState_Closing; }
    bool CanCancelFromOwner() const;
    int32 GetState() const { return m_state.GetState(); }
    bool IsStatePending() const { return m_state.IsStatePending(); }
    int32 GetPendingState() const { return m_state.GetPendingState(); }

    void SetTitleMenu(tbMenuImplementor* menu) { m_titleMenu = menu; }
    tbMenuImplementor* GetTitleMenu() const { return m_titleMenu; }
    void SetBattleTitleMenu(tbMenuImplementor* menu) { m_battleTitleMenu = menu; }
    void SetCardGame(bool on) { m_cardGame = on; }
    /// Keeps the prompt as an owned component; only one may be shown at a time.
    void ShowMessagePrompt(gkMessagePrompt* prompt);
    gkMessagePrompt* GetMessagePrompt() const { return m_pMessagePrompt; }

    tbMenuManager* GetMenuManager() const { return m_menu; }
    CornerCursor* GetCursor() const { return m_cursor; }
    ButtonHoldBox* GetHoldMeter() const { return m_holdMeter; }
    BindControlsPrompt* GetBindPrompt() const { return m_bindPrompt; }
    CalibrateScreenPrompt* GetCalibratePrompt() const { return m_calibratePrompt; }
    MenuVScrollBar* GetScrollBar() const { return m_scrollBar; }
    tbAnimComponent* GetScrollArrow(int32 index) const { return m_scrollArrows[index]; }
    tbMenuItem* GetLanguageItem(int32 language) const { return m_languageItems[language]; }
    int32 GetFirstRow() const { return m_firstRow; }
    int32 GetMaxFirstRow() const { return m_maxFirstRow; }
    bool IsScrolling() const { return m_scrollTime >= 0.0f; }
    f32 GetInputDelay() const { return m_inputDelay; }
    bool IsEditingKeyboard() const { return m_editKeyboard; }

    /// The language page's opening rows: the first row shows the current language, clamped
    /// to the last scroll position; fewer than seven entries do not scroll.
    static void LanguageRows(int32 entries, int32 currentPlace, int32* firstRow, int32* maxFirstRow);
    /// "language_" and the language's name with its first letter in lower case.
    static void LanguageKey(int32 language, char* out, size_t size);

    // tbMenuImplementor
    bool AcceptsSelectionInput() override;
    bool CanChangeSelection(uint32 currentId, uint32 newId) override;
    void OnSelectAction(uint32 id) override;
    void OnSecondaryAction(uint32 id) override;
    void OnSelectionChanged(uint32 newId) override;
    void OnCancelAction(uint32 id) override;
    void OnTextsRefreshed() override;

    // tbStateListener
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    bool m_unpauseMusicOnAudio = true;

private:
    bool IsVersus() const { return m_mode != kMode_Story; }
    bool IsCoopGuest() const;
    void Go(int32 state);
    void Close();
    void PlaySound(int32 event);
    const char* Text(const char* key) const;
    void SetItemText(uint32 id, const char* key);
    void HideItem(uint32 id);
    void MoveItem(uint32 id, f32 dy);
    f32 StartHeight() const;
    /// Tags a widget with the page, adds it and links it below `above`.
    void AddWidget(tbMenuItem* widget, const char* page, uint32 above);
    void ReturnSelection(uint32 id);

    /// A page's own widgets: a language row, a resolution row or the volumes' defaults.
    bool SelectWidget(uint32 id);
    void RestoreDefaultVolumes();
    /// The sound each select step answers with, or none for an id that is not the step's.
    int32 SelectBack(uint32 id);
    int32 SelectPage(uint32 id);
    int32 SelectControlsItem(uint32 id);
    /// The binding editor for the controller this player holds, pad or keyboard.
    void EditOwnController();

    void BuildMain();
    void BuildControls();
    void BuildBindEditor();
    void BuildSubweaponInputs();
    void BuildGame();
    void BuildVideo();
    void BuildAudio();
    void BuildAccessibility();
    void BuildLanguage();
    void BuildResolution();
    void BuildData();

    void UpdateLanguageScroll(float dt);
    void PlaceLanguageRows(f32 offset);
    void UpdateScrollArrows();
    void ApplyLanguage(int32 language);
    void UpdateHold(float dt);
    void EraseAll();
    void EraseBattleData();
    void LogMissing(int32 state);
    void DeleteBindPrompt();
    void DeleteCalibratePrompt();
    /// Tells the pages that show bindings to refresh.
    static void MarkInputChanged();

    tbStateComponent m_state;
    tbSoundComponent m_sound;
    tbMenuManager* m_menu = nullptr;
    CornerCursor* m_cursor = nullptr;
    TiledRectAnim* m_frame = nullptr;
    ButtonHoldBox* m_holdMeter = nullptr;
    BindControlsPrompt* m_bindPrompt = nullptr;
    CalibrateScreenPrompt* m_calibratePrompt = nullptr;
    gkMessagePrompt* m_pMessagePrompt = nullptr;
    MenuVScrollBar* m_scrollBar = nullptr;
    tbAnimComponent* m_scrollArrows[2] = {nullptr, nullptr};
    tbMenuItem* m_languageItems[kLanguageCount] = {};
    SliderMenuObject* m_sliders[2] = {nullptr, nullptr};
    VsyncOption* m_vsync = nullptr;
    ScreenEffectOption* m_cardColours = nullptr;
    tbMenuImplementor* m_titleMenu = nullptr;
    tbMenuImplementor* m_battleTitleMenu = nullptr;
    f32 m_inputDelay = 0.0f;
    f32 m_scrollTime = -1.0f;
    f32 m_scrollDone = 0.0f;
    int32 m_firstRow = 0;
    int32 m_maxFirstRow = 1;
    int32 m_mode;
    int32 m_player;
    bool m_animated;
    bool m_scrollDown = false;
    bool m_holdSoundOn = false;
    bool m_musicWasPaused = false;
    bool m_editKeyboard = false;
    bool m_cardGame = false;
    bool m_languageRebuild = false;
    uint32 m_missingLogged = 0;
};
