#pragma once

#include <vector>

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "sound/tbSoundComponent.h"
#include "ui/tbMenuImplementor.h"
#include "world/tbEnv.h"

class MessagePrompt;
class OptionsMenu;
class tbAnimComponent;
class tbController;
class tbMenuManager;
class tbTextComponent;

/// The id of the last entry chosen on the campaign title, for the whole run.
extern int32 g_lastTitleSelection;

/// The campaign title screen (and the statistics state's): the edition's logo with its
/// sparkles, the campaign medals, the title menu with its sliding cursor, the one-time notices
/// over it, the collection's logo choice, the hidden keys and the unlock code. It leads to file
/// select, the versus title, the challenge, achievement, sound-test and file-transfer screens,
/// the options menu or the end of the program.
class TitleMenuEnv : public tbEnv, public tbMenuImplementor {
public:
    enum State : int32 {
        kState_Menu = 6,
        kState_LeavingAfterCode = 7,
        kState_LogoChange = 8,
        kState_WaitSounds = 9,
        /// Its own pages did not load: a notice names the file and the title waits to quit.
        kState_DataFault = 10,
    };
    enum EntryId : uint32 {
        kEntry_Logo = 1,
        kEntry_Start = 5,
        kEntry_Versus = 6,
        kEntry_Challenges = 7,
        kEntry_SoundTest = 8,
        kEntry_Achievements = 9,
        kEntry_Options = 10,
        kEntry_FileTransfer = 11,
        kEntry_Removed12 = 12,
        kEntry_Removed13 = 13,
        kEntry_Quit = 14,
        kEntry_LastArranged = 15,
    };
    /// The notices' steps, run in turn while no notice is open: the store, the collection's new
    /// content, the four campaigns' unlocks from the first, the fifth sound test, all cleared
    /// and the save.
    enum NoticeStep : int32 {
        kNoticeStep_Store = 0,
        kNoticeStep_NewContent = 1,
        kNoticeStep_FirstCampaign = 2,
        kNoticeStep_FifthSoundTest = 6,
        kNoticeStep_AllCleared = 7,
        kNoticeStep_Save = 8,
    };
    static constexpr int32 kNoticeStep_Done = 9;
    static constexpr int32 kTitleLogoCount = 7;
    static constexpr int32 kMedalCount = 5;
    static constexpr int32 kHeadCount = 4;
    static constexpr int32 kSparkleCount = 2;
    static constexpr int32 kUnlockCodeLength = 9;
    static constexpr f32 kMinScreenTime = 0.4f;
    static constexpr f32 kIdleTimeout = 300.0f;
    static constexpr f32 kLeaveTime = 1.5f;
    static constexpr f32 kRemovedEntryClose = 1.3f;
    /// A sound group that has not loaded after this long is reported (once) while the wait goes on.
    static constexpr f32 kSoundWaitReport = 5.0f;
    static constexpr const char* kLayout = "menus/title.mnb";
    static constexpr const char* kStrings = "loctext/menus.stb";
    static constexpr const char* kBundle = "menus/titleScreen.anb";
    static constexpr const char* kSparkleBundle = "effects/pickupSparkle.anb";

    // Bits of uMessagePromptsViewed.
    static constexpr uint32 kViewed_Demo = 0x2;
    static constexpr uint32 kViewed_NewContent = 0x4;
    static constexpr uint32 kViewed_AllCleared = 0x400000;
    static constexpr uint32 kViewed_FifthSoundTest = 0x800000;
    static constexpr uint32 kViewedChallenge[4] = {0x8, 0x10, 0x20, 0x40};
    static constexpr uint32 kViewedNewGamePlus[4] = {0x80, 0x100, 0x200, 0x400};
    static constexpr uint32 kViewedSoundTest[4] = {0x8000, 0x10000, 0x20000, 0x40000};

    // Notice kinds (message prompt kinds).
    static constexpr int32 kNotice_OptionsReset = 0;
    static constexpr int32 kNotice_ControllerOn = 1;
    static constexpr int32 kNotice_ControllerOff = 2;
    static constexpr int32 kNotice_NoStore = 8;
    static constexpr int32 kNotice_NoCloudSave = 9;
    static constexpr int32 kNotice_Challenge = 15;
    static constexpr int32 kNotice_NewGamePlus = 19;
    static constexpr int32 kNotice_SoundTest = 23;
    static constexpr int32 kNotice_FifthSoundTest = 27;
    static constexpr int32 kNotice_NewKingCampaign = 32;
    static constexpr int32 kNotice_NewVersus = 33;
    static constexpr int32 kNotice_AllCleared = 48;

    /// The hidden key's reset: the record's options, the controls and the display back to
    /// their defaults (the caller saves them and says so).
    static void RestoreDefaultOptions();

    TitleMenuEnv();
    ~TitleMenuEnv() override;

    void Update(float dt) override;

    // tbMenuImplementor.
    bool AcceptsSelectionInput() override { return IsInputEnabled(); }
    bool CanChangeSelection(uint32 currentId, uint32 newId) override;
    void OnSelectAction(uint32 id) override;
    void OnSelectionChanged(uint32 newId) override;
    void OnTextsRefreshed() override;

    bool IsInputEnabled() const;
    void ArrangeMenu();
    void SetMenuVisualsVisible(bool show);
    /// One step of the notice sequence; true when it made progress (changed step or opened a
    /// notice), false while it waits for a state change to be free.
    bool UpdateNotices();
    /// Plays the logo and returns the offset that ArrangeMenu adds to every entry.
    tbVector3 ApplyTitleLogo();
    /// Feeds one update of input to the unlock code; true once the whole code was entered.
    bool UpdateUnlockCode(const tbController* controller);

    /// Mode 1 first campaign, 2 alchemist, 3 reaper, 4 king.
    static uint32 SetMenuModeForEdition();
    static bool AreChallengesCleared(int32 campaign);
    static bool IsCollectionLogoUnlocked();
    static bool AreAllCampaignsCleared();
    /// The next logo index from `index` one step in `direction` (+1 or -1), skipping logo 0 while it is locked.
    static int32 NextLogoIndex(int32 index, int32 direction, bool logo0Unlocked);
    /// The store notices show at most once per run; tests start a new run with this.
    static void ResetRunNotices();
    /// The unlock code's directions.
    static const char* GetUnlockCodeStep(int32 step);

    int32 GetState() const { return m_state; }
    int32 GetNoticeStep() const { return m_noticeStep; }
    MessagePrompt* GetMessagePrompt() const { return m_pMessagePrompt; }
    tbMenuManager* GetMenu() const { return m_pMenu; }
    OptionsMenu* GetOptionsMenu() const { return m_pOptionsMenu; }
    tbAnimComponent* GetLogoAnim() const { return m_logoAnim; }
    tbAnimComponent* GetSparkle(int32 i) const { return i >= 0 && i < kSparkleCount ? m_sparkles[i] : nullptr; }
    tbAnimComponent* GetCursor() const { return m_cursorAnim; }
    tbAnimComponent* GetMedal(int32 k) const { return m_medals[k]; }
    tbAnimComponent* GetHead(int32 j) const { return m_heads[j]; }
    tbTextComponent* GetVersionText() const { return m_versionText; }
    const std::vector<uint32>& GetRemovedIds() const { return m_removedIds; }
    const tbVector3& GetLogoOffset() const { return m_logoOffset; }
    f32 GetEntryOffset() const { return m_entryOffset; }
    int32 GetLogoIndex() const { return m_logoIndex; }
    int32 GetUnlockCodeStepCount() const { return m_unlockCodeStep; }
    bool IsUnlockCodeAllowed() const { return m_unlockCodeAllowed; }
    bool IsItemChosen() const { return m_itemChosen; }
    f32 GetIdleTime() const { return m_idleTime; }
    int32 GetSilentSelectionChanges() const { return m_silentSelectionChanges; }
    /// Events played through the screen's sound component, oldest first.
    const std::vector<int32>& GetSoundLog() const { return m_soundLog; }
    void SetScreenTime(f32 seconds) { m_screenTime = seconds; }
    void SetIdleTime(f32 seconds) { m_idleTime = seconds; }

private:
    void Init();
    void BuildMedalsAndHeads();
    /// A demonstration plays from the defaults with saving off and the default controls.
    void StartDemoSession();
    void AddLogoArrows();
    /// The menu's variant: the edition's, or the last campaign played in the collection.
    uint32 MenuVariant() const;
    void AddVersionText();
    void PlaceMedals(bool showByProgress);
    void ShowNotice(uint32 bits, int32 kind);
    void ShowStoreNotice();
    void ShowNewContentNotice(uint32& viewed);
    void ShowCampaignNotice(const uint32 viewed);
    bool ShowAllClearedNotice(const uint32 viewed);
    void DeleteNotice();
    void UpdateMenuState(float dt);
    void UpdateOptions(float dt);
    void UpdateChosen(float dt);
    void UpdateVersusFlight(float dt);
    void UpdateLeaving(float dt);
    void StartOptions();
    void UpdateLogoKeys(float dt);
    void UpdateLogoChange(float dt);
    void UpdateHiddenKeys(float dt);
    void UpdateSparkles(float dt);
    void RestartSparkle(int32 index);
    void BlinkChosen(float dt);
    void Play(int32 event);
    void MoveEntry(uint32 id, const tbVector3& delta);
    void SetEntryTextColour(uint32 id, uint32 colour);
    tbTextComponent* EntryText(uint32 id) const;
    const tbController* PlayerOne() const;

    tbMenuManager* m_pMenu = nullptr;
    OptionsMenu* m_pOptionsMenu = nullptr;
    MessagePrompt* m_pMessagePrompt = nullptr;
    tbAnimComponent* m_logoAnim = nullptr;
    tbAnimComponent* m_cursorAnim = nullptr;
    tbAnimComponent* m_sparkles[kSparkleCount] = {};
    f32 m_sparkleWaits[kSparkleCount] = {};
    tbAnimComponent* m_medals[kMedalCount] = {};
    tbAnimComponent* m_heads[kHeadCount] = {};
    tbAnimComponent* m_logoArrows[2] = {};
    tbTextComponent* m_versionText = nullptr;
    tbSoundComponent m_sounds;
    tbTween m_logoTween;
    tbTween m_cursorTween;

    f32 m_idleTime = 0.0f;
    f32 m_screenTime = 0.0f;
    f32 m_chosenTime = 0.0f;
    f32 m_timer = 0.0f;
    f32 m_optionsTimer = 0.0f;
    f32 m_soundWait = 0.0f;
    f32 m_logoDepth = 0.0f;
    f32 m_arrowBlinkTime = 0.0f;
    f32 m_logoKeyWindow = 0.0f;
    f32 m_logoKeyHoldTime = 0.0f;
    f32 m_logoDirection = 1.0f;
    f32 m_entryOffset = 0.0f;
    int32 m_state = kState_WaitSounds;
    int32 m_optionsLanguage = 0;
    int32 m_silentSelectionChanges = 1;
    int32 m_noticeSubStep = 0;
    int32 m_noticeStep = 0;
    int32 m_logoIndex = 1;
    int32 m_logoKeyPresses = 0;
    uint32 m_chosenId = 0;
    uint8 m_unlockCodeStep = 0;
    bool m_initDone = false;
    bool m_initNext = false;
    bool m_soundWaitReported = false;
    bool m_demoMode = false;
    bool m_itemChosen = false;
    bool m_chosenHandled = false;
    bool m_hiddenKeyUsed = false;
    bool m_inputToggleHeld = false;
    bool m_arranging = false;
    bool m_noticeDelaySet = false;
    bool m_logoSlidingOut = false;
    bool m_allClearNoticeShown = false;
    bool m_unlockCodeAllowed = false;
    bool m_flightSoundsPlayed = false;
    tbVector3 m_cursorRest;
    tbVector3 m_logoOffset;
    std::vector<uint32> m_removedIds;
    std::vector<int32> m_soundLog;
};
