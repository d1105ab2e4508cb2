#pragma once

#include "app/tbTransitionKind.h"
#include "core/tbTypes.h"
#include "data/tbFileSettings.h"
#include "text/tbTextComponent.h"
#include "world/tbEnv.h"

#include <vector>

class tbDevMenuLine;
class tbDevMenuPage;
class tbDevMenuSearch;
class tbDevMenuStates;

/// The developer screen: every game state in a tree by category, a pin for the state the game
/// boots into (kept in "devmenu.bin"), and a search panel over it.
class tbDevMenu : public tbEnv {
public:
    static constexpr const char* kSettingsFile = "devmenu.bin";
    static constexpr const char* kKeptSettingsFile = "devmenu.bin.bad";
    static constexpr int32 kPinnedMax = 256;
    static constexpr int32 kGameInfoCount = 16;
    static constexpr uint32 kClearColour = 0xFF400000u;
    static constexpr f32 kAutoBootDelay = 0.5f;
    static constexpr f32 kRepeatFirst = 0.31666666f;
    static constexpr f32 kRepeatNext = 0.05f;
    static constexpr int32 kFadeOut = kTransition_BoxOpen;
    static constexpr int32 kFadeIn = kTransition_FadeClose;

    /// Reads the pin file and lays out the help and pin labels; the tree is built at the first update.
    tbDevMenu();
    /// Keeps an open search's text and selection for the next menu and restores the clear colour.
    ~tbDevMenu() override;

    /// Builds the tree once, then runs the keys, the search, the layout and, after kAutoBootDelay
    /// seconds, the boot into the pinned state (not when coming back from a state the menu left).
    void Update(float dt) override;

    /// Writes the pin, game type and game information sealed to "devmenu.bin"; a failure is logged.
    virtual void SaveSettings();
    /// A page for every category path of the state table, the remembered line focused, and a pin
    /// whose state no longer exists dropped.
    virtual void BuildPages();
    /// The state's display name from the state table; "" when there is none.
    virtual const char* GetStateName(int32 state);

    /// kGameStateNone clears the pin. The file is written only when the pin changes.
    void Pin(int32 state);
    void Unpin();
    /// Starts the pinned state; nothing when no state matches the pin.
    void GoToPinned();
    /// The state a pin ("category|name", or a bare category for its first state) names, or
    /// kGameStateNone.
    int32 ResolvePinned(const char* pinned);
    /// The page of a category path (made under parent, or the root when null, and filled with the
    /// path's states the first time); the menu owns it.
    tbDevMenuPage* FindOrCreatePage(tbDevMenuPage* parent, const char* path, const char* name);
    /// Reads "devmenu.bin" (a missing file leaves the defaults; a damaged one is logged).
    void LoadSettings();
    /// The menu's keys of a read settings file: the pinned string (kPinnedMax characters), the
    /// game type and the kGameInfoCount floats, each keeping its value when absent or unusable.
    static void ReadSettings(tbFileSettings& file, char* pinned, uint32* gameType, f32* gameInfo);
    /// Fade out to the state (the change is dropped while another is pending).
    void StartState(int32 state);

    tbDevMenuPage* GetRoot() const { return m_root; }
    /// The pinned state's name as saved; empty when none is pinned.
    const char* GetPinned() const { return m_pinned; }
    const char* GetPinnedLabel() const { return m_pinnedLabel.GetText(); }
    tbDevMenuSearch* GetSearch() const { return m_search; }
    uint32 GetGameType() const { return m_gameType; }
    void SetGameType(uint32 type) { m_gameType = type; }
    /// kGameInfoCount floats the game keeps in the pin file as it likes; written by SaveSettings.
    f32* GetGameInfo() { return m_gameInfo; }
    tbFileSettings& GetSettings() { return m_settings; }
    /// The line under the cursor after the last update (null before the first).
    tbDevMenuLine* GetFocusLine() const { return m_focusLine; }

    /// The game's state table; must outlive every developer menu.
    static void SetStates(const tbDevMenuStates* states);
    static const tbDevMenuStates* GetStates();
    /// A new id for a tree line, counted from 0 by each menu made.
    static int32 NextLineId();
    /// The id of the line focused when the last menu closed, which the next menu focuses again;
    /// -1 before any.
    static int32 GetRememberedSelection();
    /// Forgets the remembered selection and saved search (a fresh run; tests).
    static void ResetGlobals();
    /// The game resolution in pixels (the base size without a render device).
    static void GetLogicalSize(f32* width, f32* height);

private:
    void UpdateInput(float dt);
    void UpdateLayout();
    void UpdateAutoBoot(float dt);
    void ToggleSearch();
    void ShowPinnedLabel();

    tbDevMenuPage* m_root;
    /// One slot per game state: a category path can be no more pages than there are states.
    std::vector<uint32> m_pageHashes;
    std::vector<tbDevMenuPage*> m_pages;
    int32 m_pageCount = 0;
    f32 m_repeat[4];
    f32 m_autoBoot = 0.0f;
    tbTextComponent m_help;
    tbTextComponent m_pinnedLabel;
    tbFileSettings m_settings;
    char m_pinned[kPinnedMax];
    uint32 m_gameType = 0;
    f32 m_gameInfo[kGameInfoCount];
    tbDevMenuSearch* m_search = nullptr;
    bool m_bootAllowed;
    bool m_built = false;
    tbDevMenuLine* m_focusLine = nullptr;
};
