#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "sound/tbSoundComponent.h"
#include "ui/tbMenuImplementor.h"
#include "world/tbEnv.h"

class MessagePrompt;
class OptionMenuObject;
class OptionsMenu;
class tbAnimComponent;
class tbController;
class tbMenuManager;
class tbTextComponent;

/// Index (0 to 15) of the player whose controller accepted the versus title's entry; -1 until then.
extern int32 g_versusLeadPlayer;
/// The id of the last entry accepted on the versus title (the campaign title keeps its own).
extern int32 g_lastVersusTitleSelection;
/// The last choice of the title's mode selector (0 story, 1 targets, 2 practice).
extern int32 g_lastVersusModeChoice;

/// The versus title (game state 340): the ways into the versus mode (a match, the story run, the
/// targets, practice), the unlocks, the sound test, the options over the title, back to the
/// collection's title and quitting. It chooses the battle kind before the setup screen, shows
/// one-time notices, offers two hidden sequences that open every versus content and returns to
/// the splash screen after five idle minutes.
class TitleMenuBattle : public tbEnv, public tbMenuImplementor {
public:
    enum State : int32 { kState_Menu = 6, kState_UnlockPrompt = 7, kState_SetUp = 8 };
    enum EntryId : uint32 {
        kEntry_Logo = 1,
        kEntry_Versus = 5,
        kEntry_Mode = 6,
        kEntry_Unlocks = 7,
        kEntry_SoundTest = 8,
        kEntry_Options = 9,
        kEntry_Collection = 10,
        kEntry_Removed = 11,
        kEntry_Quit = 12,
        kEntry_LastArranged = 13,
    };
    static constexpr const char* kLayout = "menus/titleBattle.mnb";
    static constexpr const char* kStrings = "loctext/menus.stb";
    static constexpr f32 kMinScreenTime = 0.4f;
    static constexpr f32 kIdleTimeout = 300.0f;
    static constexpr f32 kConfirmTime = 0.9333f;
    static constexpr f32 kHold = 3.0f;
    static constexpr f32 kPaletteWindow = 3.0f;
    static constexpr int32 kSound_Forward = 78;
    static constexpr int32 kSound_StartGame = 73;
    static constexpr int32 kSound_CursorMove = 72;
    static constexpr int32 kSound_Music = 853;
    static constexpr int32 kSound_Palette = 705;
    static constexpr int32 kSound_Sequence = 244;
    static constexpr int32 kPlayerCount = 16;
    static constexpr int32 kPalette_Title = 955;
    static constexpr int32 kPalette_TitleOther = 954;
    static constexpr int32 kNotice_OptionsReset = 0;
    static constexpr int32 kNotice_ControllerOn = 1;
    static constexpr int32 kNotice_ControllerOff = 2;
    static constexpr int32 kNotice_NoStore = 8;
    static constexpr int32 kNotice_NoCloudSave = 9;
    static constexpr int32 kNotice_SoundTest = 27;
    static constexpr int32 kNotice_UnlockAllRun = 49;
    static constexpr int32 kNotice_UnlockAllSave = 50;
    /// Bits of the save's prompt flags the title sets.
    static constexpr uint32 kViewed_NoStore = 0x4;
    static constexpr uint32 kViewed_NoCloudSave = 0x8;
    static constexpr uint32 kViewed_UnlockAllSave = 0x100000;
    static constexpr uint32 kViewed_SoundTest = 0x800000;
    static constexpr int32 kSequenceShort = 6;
    static constexpr int32 kSequenceLong = 9;

    TitleMenuBattle();
    ~TitleMenuBattle() override;

    void Update(float dt) override;

    bool CanChangeSelection(uint32 currentId, uint32 newId) override;
    void OnSelectAction(uint32 id) override;
    void OnSelectionChanged(uint32 id) override;

    int32 GetState() const { return m_state; }
    f32 GetScreenTime() const { return m_screenTime; }
    f32 GetIdleTime() const { return m_idleTime; }
    bool IsEntryAccepted() const { return m_chosen; }
    uint8 GetSilentSelectionChanges() const { return m_silentSelectionChanges; }
    int32 GetLastSound() const { return m_lastSound; }
    int32 GetStartupStep() const { return m_startupStep; }
    tbMenuManager* GetMenu() const { return m_menu; }
    MessagePrompt* GetPrompt() const { return m_prompt; }
    OptionsMenu* GetOptionsMenu() const { return m_optionsMenu; }
    tbAnimComponent* GetLogoAnim() const { return m_logo; }
    OptionMenuObject* GetModeSelector() const { return m_selector; }
    tbAnimComponent* GetCursor() const { return m_cursor; }
    tbTextComponent* GetVersionText() const { return m_versionText; }
    tbAnimComponent* GetMedal() const { return m_medal; }
    int32 GetLogoPalette() const { return m_logoPalette; }
    /// Whether the layout's entry is on the menu now.
    bool HasEntry(uint32 id) const;
    /// The entry's place after the title arranged it (zero for a missing one).
    tbVector3 GetEntryPosition(uint32 id) const;
    /// Where the entry's first line begins, across from the entry's place (zero for a missing
    /// or empty entry).
    f32 EntryTextLeft(uint32 id) const;
    int32 GetSequenceStep(bool longOne) const { return longOne ? m_longStep : m_shortStep; }

    void SetSilentSelectionChanges(uint8 count) { m_silentSelectionChanges = count; }
    /// The cursor's offset from the selected entry by language.
    static tbVector3 CursorOffset(int32 language);
    /// The directions of the two unlock-all sequences.
    static const char* const* GetSequence(bool longOne, int32* length);

private:
    void SetUp();
    void BuildMenu();
    void BuildSelector();
    void ArrangeMenu();
    void DropEntry(uint32 id, bool closeUp);
    void UpdateMenu(float dt);
    void UpdateStartup();
    void UpdateChosen(float dt);
    void UpdateOptions(float dt);
    void UpdateHiddenPalette(float dt);
    void UpdateHiddenKeys();
    void UpdateSequences();
    void UpdateUnlockPrompt();
    void OpenOptions();
    void ShowNotice(int32 kind);
    void DeletePrompt();
    void SetMenuTextsVisible(bool show);
    void RestoreInputMode();
    void ChangeState(int32 state, int32 fadeOut, int32 fadeIn);
    bool IsDemo() const { return m_demo; }
    void Play(int32 event);

    tbMenuManager* m_menu = nullptr;
    bool m_chosen = false;
    uint32 m_chosenId = 0;
    f32 m_idleTime = 0.0f;
    f32 m_screenTime = 0.0f;
    f32 m_confirmTime = 0.0f;
    tbAnimComponent* m_logo = nullptr;
    f32 m_logoCycle = 0.0f;
    int32 m_logoPalette = -1;
    tbAnimComponent* m_cursor = nullptr;
    tbAnimComponent* m_sparkles[2] = {};
    tbAnimComponent* m_medal = nullptr;
    tbTextComponent* m_versionText = nullptr;
    OptionMenuObject* m_selector = nullptr;
    int32 m_state = kState_SetUp;
    f32 m_timer = 0.0f;
    MessagePrompt* m_prompt = nullptr;
    int32 m_promptKind = -1;
    OptionsMenu* m_optionsMenu = nullptr;
    int32 m_optionsLanguage = 0;
    int32 m_startupStep = 0;
    bool m_noticeShown = false;
    bool m_noticeDelaySet = false;
    uint8 m_shortStep = 0;
    uint8 m_longStep = 0;
    int32 m_sequenceChannel = -1;
    int32 m_palettePresses = 0;
    f32 m_paletteTimer = 0.0f;
    f32 m_optionsTimer = 0.0f;
    f32 m_musicDelay = -1.0f;
    bool m_hiddenKeyUsed = false;
    bool m_toggleHeld = false;
    bool m_demo = false;
    bool m_stateChangeAsked = false;
    tbVector3 m_cursorBase;
    uint8 m_silentSelectionChanges = 0;
    /// The last event played through the screen's sound component (-1 none yet).
    int32 m_lastSound = -1;
    tbSoundComponent m_sounds;
};
