#pragma once

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"
#include "ui/tbMenuImplementor.h"

class CardDeckManager;
class CardGameManager;
class CornerCursor;
class TiledRectAnim;
class tbAnimComponent;
class tbGameFlowTransitionFade;
class tbMenuItem;
class tbMenuManager;
class tbTextComponent;
struct CardMatchParams;
struct CardMultiplayerSettings;
struct SaveData;

/// The menu from which two people at one machine play a free card match: each picks a deck
/// (either own deck, a beaten opponent's or a random one), both pick a board and a theme, and
/// the match runs inside the menu, which comes back afterwards. The choices live in the
/// session, so they stay from one visit to the next. A floor mirror creates it, adds it to
/// itself, opens it and waits until it is closed.
///
/// The rows, texts and windows come from the menu layout; without it the menu still keeps and
/// changes the choices, and draws nothing.
class VantrixMultiplayerMenu : public tbMenuImplementor,
                               public tbComponent,
                               public tbComponentContainer,
                               public tbStateListener {
    TB_COMPONENT_TYPE(VantrixMultiplayerMenu)

public:
    enum : int32 {
        kState_Closed = 0,
        kState_Browsing = 1,
        kState_Opening = 2,
        kState_Leaving = 3,
        kState_Playing = 4,
        kState_BackFromMatch = 5,
        kState_EditDeck = 6,
        kState_LeaveEditor = 7,
    };
    enum : int32 { kItem_Player1Deck = 12, kItem_Player2Deck = 13, kItem_Board = 14, kItem_Theme = 15 };
    enum : int32 { kText_P1Name, kText_P2Name, kText_Board, kText_Theme, kText_DeckHint, kTextCount };
    /// The layout's texts, by text.
    static const char* const kTextNames[kTextCount];
    static constexpr const char* kLayout = "menus/cardMultiplayer.mnb";
    static constexpr const char* kStrings = "loctext/menus.stb";
    /// The layout's pages: the windows, made as the menu opens, and the rows and texts, made
    /// with the options.
    static constexpr const char* kWindowPage = "base";
    static constexpr const char* kOptionPage = "options";
    static constexpr int32 kWindowCount = 5;
    /// The window that opens and closes row by row; the others are shown and hidden.
    static constexpr int32 kOpeningWindow = 1;
    static const char* const kWindowNames[kWindowCount];
    static constexpr f32 kWindowStep = 1.0f / 60.0f;

    static constexpr int32 kMaxDecks = 64;
    static constexpr int32 kMaxThemes = 8;
    static constexpr int32 kDeckBattleCount = 35;
    static const int32 kDeckBattles[kDeckBattleCount];
    static constexpr int32 kRandomBoard = 14;
    static constexpr int32 kLastBoard = 13;
    static constexpr int32 kThemeCardia = 4;
    static constexpr int32 kAllUnlockedFlag = 262;
    static constexpr f32 kInputDelay = 0.3f;
    static constexpr f32 kRepeatFirst = 0.3f;
    static constexpr f32 kRepeatNext = 0.125f;

    VantrixMultiplayerMenu();
    ~VantrixMultiplayerMenu() override;

    void Update(float dt) override;
    /// Opens a closed menu: the level pauses behind it.
    void Open();
    bool IsClosed() const { return m_state.GetState() == kState_Closed && !m_state.IsStatePending(); }
    int32 GetState() const { return m_state.GetState(); }
    bool IsStatePending() const { return m_state.IsStatePending(); }
    f32 GetStateTime() const { return m_state.GetTimeInState(); }

    /// The decks on offer: the own deck, the second own deck, then every listed battle the
    /// slot has won (every one with `all`). Returns the count.
    static int32 BuildDeckList(uint64 wonBattles, bool all, int32 out[kMaxDecks]);
    /// The themes on offer: 0, then each card house the slot has cleared, then the crown
    /// theme for the king's item 222.
    static int32 BuildThemeList(const SaveData& slot, bool all, int32 out[kMaxThemes]);
    /// A deck or theme choice moved by one; `count` itself is the random choice.
    static int32 StepChoice(int32 choice, int32 direction, int32 count);
    static int32 StepTheme(int32 theme, int32 direction, int32 count);
    /// Boards run 1 ... 13, then 14 for a random board.
    static int32 StepBoard(int32 board, int32 direction);
    /// The board of a random-board match from two draws of the generator.
    static int32 RandomBoard(uint32 first, uint32 second);
    /// The board a match plays: 1 for the crown theme, else the choice or a random draw.
    int32 MatchBoard() const;

    /// Moves the selected item left (-1) or right (+1), as the input does; false when refused.
    bool MoveSelection(int32 direction);
    void SelectItem(int32 item);
    int32 GetSelectedItem() const { return m_selected; }
    bool IsDeckHintShown() const { return m_hintShown; }
    const char* GetText(int32 text) const { return m_texts[text]; }
    /// The portrait bundle a player's row shows; null before the options are built.
    const char* GetPortrait(int32 player) const { return m_portraitPaths[player]; }

    // The menu manager's answers; the ids are the row items.
    void OnSelectAction(uint32 id) override;
    void OnSecondaryAction(uint32 id) override;
    void OnSelectionChanged(uint32 id) override;
    bool CanChangeSelection(uint32 currentId, uint32 newId) override;
    void OnCancelAction(uint32) override {}
    /// "select" on a row holding one of the own decks opens the deck editor on it.
    bool OnEditAction();
    bool CanChangeSelection() const;

    /// The match's params with both decks, speaker keys and palettes chosen (and logged).
    CardMatchParams BuildMatchParams();

    int32 GetDeckCount() const { return m_deckCount; }
    int32 GetDeck(int32 index) const { return m_decks[index]; }
    int32 GetThemeCount() const { return m_themeCount; }
    int32 GetTheme(int32 index) const { return m_themes[index]; }
    CardGameManager* GetMatch() const { return m_match; }
    CardDeckManager* GetDeckEditor() const { return m_editor; }
    bool IsWorldPaused() const { return m_worldPaused; }
    bool HasOptions() const { return m_optionsBuilt; }
    tbMenuManager* GetMenuManager() const { return m_menu; }
    /// A decoration window of the layout; null before the menu opens, after it closes or
    /// when the layout has none of that name.
    TiledRectAnim* GetWindow(int32 index) const { return m_windowFrames[index]; }
    tbTextComponent* GetTextView(int32 text) const { return m_textViews[text]; }
    tbAnimComponent* GetPortraitAnim(int32 player) const { return m_portraits[player]; }
    CornerCursor* GetCursor() const { return m_cursor; }

protected:
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

private:
    static CardMultiplayerSettings& Settings();
    /// The menu text of a key; the key itself where the table has none.
    const char* Text(const char* key) const;
    int32 ChosenTheme() const;
    void RefreshOptions(int32 item);
    void RefreshPlayer(int32 player);
    void ShowText(int32 text);
    void ShowPortrait(int32 player, const char* path, int32 palette);
    void UpdateHint();
    void UpdateBrowsing(f32 dt);
    bool UpdateFades(f32 dt, bool* outEnded);
    void MakeFades(int32 outKind, int32 inKind, f32 time);
    void DeleteFades();
    void PauseWorld();
    void CreateMenu();
    void DeleteMenu();
    void OpenWindows();
    void CloseWindows();
    void DeleteWindows();
    bool IsOpeningWindowAnimating() const;
    void BuildOptions();
    void DeleteOptions();
    void SetCardMenuFlag(bool on);
    void StartMatch();
    void PlaySound(int32 event);

    tbStateComponent m_state;
    tbSoundComponent m_sound;
    tbStringTable m_strings;
    int32 m_decks[kMaxDecks] = {};
    int32 m_deckCount = 0;
    int32 m_themes[kMaxThemes] = {};
    int32 m_themeCount = 0;
    int32 m_selected = kItem_Player1Deck;
    int32 m_lastChange = kItem_Player1Deck;
    f32 m_repeat = kRepeatFirst;
    f32 m_dt = 0.0f;
    int32 m_fadeIndex = 0;
    tbGameFlowTransitionFade* m_fades[2] = {};
    CardGameManager* m_match = nullptr;
    CardDeckManager* m_editor = nullptr;
    int32 m_editedDeck = 0;
    bool m_quietSelection = false;
    bool m_worldPaused = false;
    bool m_optionsBuilt = false;
    bool m_hintShown = false;
    char m_texts[kTextCount][96] = {};
    tbMenuManager* m_menu = nullptr;
    CornerCursor* m_cursor = nullptr;
    tbMenuItem* m_windows[kWindowCount] = {};
    TiledRectAnim* m_windowFrames[kWindowCount] = {};
    /// The layout's texts, which the menu manager owns.
    tbTextComponent* m_textViews[kTextCount] = {};
    tbAnimComponent* m_portraits[2] = {};
    const char* m_portraitPaths[2] = {};
};
