#pragma once

#include <initializer_list>
#include <vector>

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "frontend/StartToSkip.h"
#include "math/tbVector3.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"
#include "ui/tbMenuImplementor.h"
#include "world/tbEnv.h"

class BodySwapEnv;
class ButtonHoldBox;
class CharacterSelectPrompt;
class CornerCursor;
class FiglinkDisplay;
class NameEntryPrompt;
class ProfileDisplay;
class tbAnimComponent;
class tbGameFlowTransitionFade;
class tbMenuItem;
class tbMenuManager;
class tbTextComponent;
struct SaveData;

/// The screen on which the player picks one of the twenty save files, two pages of ten: it
/// starts a file into its first game state, makes new files (hero, name or cheat name, body
/// swap), deletes one or every file, copies files and turns a cleared file into new game plus.
/// The save manager is asked to write after each change.
class FileSelectMenuEnv : public tbEnv, public tbMenuImplementor, public tbStateListener {
public:
    enum FileMode : int32 {
        kFileMode_Normal = 0,
        kFileMode_Delete = 1,
        kFileMode_CopySource = 2,
        kFileMode_CopyTarget = 3
    };
    enum FileState : int32 {
        kFileState_Slots = 0,
        kFileState_CharacterSelect = 1,
        kFileState_NameEntry = 2,
        kFileState_BodyQuestion = 3,
        kFileState_BodySwap = 4,
        kFileState_CheatConfirm = 5,
        kFileState_CheatActivated = 6,
        kFileState_Delete = 7,
        kFileState_DeleteAll = 8,
        kFileState_Copy = 9,
        kFileState_GamePlus = 10,
        kFileState_Confirm = 11,
        kFileState_GamePlusConfirm = 12,
        kFileState_GamePlusHold = 13,
        kFileState_DeleteAllConfirm = 14,
        kFileState_Start = 15,
    };
    enum ItemId : uint32 {
        kItem_Header = 1,
        kItem_EmptyPanel = 8,
        kItem_HelpFirst = 9,
        kItem_Panel = 13,
        kItem_Side14 = 14,
        kItem_Side15 = 15,
        kItem_GamePlusHint = 16,
        kItem_FirstSlot = 24,
        kItem_LastSlot = 33,
        kItem_Page = 34,
        kItem_Copy = 35,
        kItem_DeleteMode = 36,
        kItem_DeleteAll = 37,
        kItem_Start = 39,
        kItem_DeleteAllYes = 47,
        kItem_CopyNo = 49,
        kItem_CopyYes = 50,
        kItem_DeleteYes = 43,
        kItem_GamePlusYes = 56,
        kItem_GamePlusYesAlt = 64,
        kItem_CheatYes = 75,
        kItem_BodyYes = 84,
        kItem_SinglePlayer = 94,
        kItem_Reconfirm = 99,
    };
    enum Sound : int32 {
        kSound_Back = 77,
        kSound_Confirm = 78,
        kSound_StartFile = 79,
        kSound_Move = 80,
        kSound_Dialog = 81,
        kSound_Delete = 200,
        kSound_DeleteAll = 201,
        kSound_Cheat = 298,
        kSound_Copy = 356,
        kSound_Hold = 449,
        kSound_Refused = 253,
        kSound_Music = 36,
    };
    static constexpr int32 kSlotsPerPage = 10;
    static constexpr int32 kHeroAnimCount = 4;
    static constexpr int32 kSparkleCount = 3;
    static constexpr int32 kBodyWords = 4;
    static constexpr int32 kCheatBytes = 28;
    static constexpr f32 kInputFrom = 0.5f;
    static constexpr f32 kHoldFull = 1.85f;
    static constexpr const char* kLayout = "menus/fileSelect.mnb";
    static constexpr const char* kStrings = "loctext/menus.stb";

    FileSelectMenuEnv();
    ~FileSelectMenuEnv() override;

    void Update(float dt) override;

    // tbMenuImplementor.
    bool CanChangeSelection(uint32 fromId, uint32 toId) override;
    void OnSelectAction(uint32 id) override;
    void OnSecondaryAction(uint32 id) override;
    void OnSelectionChanged(uint32 id) override;
    void OnCancelAction(uint32 id) override;
    /// The dialogs that ask a question with two answers (start, delete, copy, new game plus,
    /// cheat, bodies).
    static bool IsQuestionState(int32 state);
    void OnPageAction(int32 direction) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    void SetMode(int32 mode);
    void RefreshSelection(uint32 id);
    void FlipPage();
    void SetHeroAnimsVisible(bool visible);
    void SetGamePlusHint(bool on);
    void ApplyLayoutVariant();
    void StartFile(uint32 id);
    void CommitNewFile();
    static bool IsFileCleared(const SaveData& slot);
    /// The save slot of a slot item on a page; -1 for any other item.
    static int32 SlotOfItem(uint32 id, int32 page);
    /// The game state a started file goes to first, and the fade-in kind into it.
    static int32 ChooseStartState(int32* fadeIn);

    int32 GetState() const { return m_state.GetState(); }
    bool IsStatePending() const { return m_state.IsStatePending(); }
    f32 GetStateTime() const { return m_state.GetTimeInState(); }
    int32 GetMode() const { return m_mode; }
    int32 GetPage() const { return m_page; }
    uint32 GetSelectedId() const { return m_selectedId; }
    int32 GetSelectedSlot() const { return SlotOfItem(m_selectedId, m_page); }
    bool IsLocked() const { return m_bLocked; }
    bool IsArrowShown() const { return m_bArrowShown; }
    tbMenuManager* GetMenu() const { return m_pMenuManager; }
    ProfileDisplay* GetProfile() const { return m_pProfile; }
    CharacterSelectPrompt* GetCharacterSelect() const { return m_pCharacterSelect; }
    NameEntryPrompt* GetNameEntry() const { return m_pNameEntry; }
    BodySwapEnv* GetBodySwap() const { return m_pBodySwap; }
    ButtonHoldBox* GetHoldGauge() const { return m_pHoldGauge; }
    tbAnimComponent* GetHeroAnim(int32 i) const { return m_rHeroAnims[i]; }
    tbAnimComponent* GetTitleLogo() const { return m_pTitleLogo; }
    tbAnimComponent* GetSparkle(int32 k) const { return (k >= 0 && k < kSparkleCount) ? m_rSparkles[k] : nullptr; }
    /// The figure-scan corner hint (none in demo mode) and the co-op icon beside it.
    FiglinkDisplay* GetFiglinkDisplay() const { return m_pFiglinkDisplay; }
    tbAnimComponent* GetCoopIcon() const { return m_pCoopIcon; }
    /// The line under a dialog naming its keys: those that choose and confirm an answer, or
    /// those that go on from the cheat's message.
    tbTextComponent* GetKeyLine() const { return m_pKeyLine; }
    const char* GetEnteredCheat() const { return m_rEnteredCheat; }
    f32 GetHoldTime() const { return m_holdTime; }
    /// Events played through the screen's sound component, oldest first.
    const std::vector<int32>& GetSoundLog() const { return m_soundLog; }
    void SetScreenTime(f32 seconds) { m_screenTime = seconds; }

private:
    /// One icon for each hero with a campaign in this edition, hidden until the character choice.
    void BuildHeroAnims(const tbVector3& offset);
    void BuildCursor();
    void BuildProfileAndArrow();
    void BuildKeyLine();
    void BuildSparkles();
    void BuildCoopIcon(const tbVector3& offset);
    void Play(int32 event);
    void SelectInSlots(uint32 id);
    void BackInSlots();
    void SetItemVisible(uint32 id, bool visible);
    void SetSlotTexts();
    /// Builds a dialog page and selects the answer it opens on.
    void LoadDialog(const char* page);
    void RemoveDialogPages(std::initializer_list<const char*> pages);
    bool InputBlocked() const { return m_bLocked || m_screenTime < kInputFrom; }
    SaveData* SelectedRecord();
    void UpdateStart();
    void UpdateSparkles();
    void UpdateHold();
    void EnterConfirm();
    void EnterSlots();
    void EnterCharacterSelect(const SaveData* record);
    void EnterNameEntry(const SaveData* record);
    void EnterCheatConfirm();
    void EnterCheatActivated();
    void EnterDeleteAll();
    void EnterCopy(SaveData* record);
    void EnterStart();
    void SetKeyLineText(bool choices);
    void PlaceKeyLine(const tbMenuItem* above);
    void UpdateKeyLine();

    tbMenuManager* m_pMenuManager = nullptr;
    tbSoundComponent m_sound;
    tbStateComponent m_state;
    StartToSkip m_startToSkip;
    CornerCursor* m_pCursor = nullptr;
    ProfileDisplay* m_pProfile = nullptr;
    tbAnimComponent* m_pArrow = nullptr;
    tbAnimComponent* m_rHeroAnims[kHeroAnimCount] = {};
    tbAnimComponent* m_pTitleLogo = nullptr;
    tbAnimComponent* m_rSparkles[kSparkleCount] = {};
    int32 m_lastSparkleNode = -1;
    FiglinkDisplay* m_pFiglinkDisplay = nullptr;
    tbAnimComponent* m_pCoopIcon = nullptr;
    tbVector3 m_coopIconPos;
    tbTextComponent* m_pKeyLine = nullptr;
    tbGameFlowTransitionFade* m_pStartFade = nullptr;
    CharacterSelectPrompt* m_pCharacterSelect = nullptr;
    NameEntryPrompt* m_pNameEntry = nullptr;
    BodySwapEnv* m_pBodySwap = nullptr;
    ButtonHoldBox* m_pHoldGauge = nullptr;
    tbTween m_logoTween;
    tbVector3 m_logoStart{0.0f, 13.0f, -6.0f};
    tbVector3 m_logoEnd{0.0f, -4.8f, -6.0f};
    tbVector3 m_item14Pos;
    tbVector3 m_item15Pos;
    uint64 m_rBodyBackup[kBodyWords] = {};
    uint64 m_rBodyNew[kBodyWords] = {};
    char m_rEnteredCheat[kCheatBytes] = {};
    uint32 m_selectedId = kItem_FirstSlot;
    uint32 m_copySourceId = 0;
    int32 m_copySourcePage = 0;
    int32 m_page = 0;
    int32 m_mode = kFileMode_Normal;
    f32 m_screenTime = 0.0f;
    f32 m_frameTime = 0.0f;
    f32 m_holdTime = 0.0f;
    f32 m_lightFlashTime = 0.0f;
    bool m_bArrowShown = false;
    bool m_bLocked = false;
    bool m_bSkipLogo = false;
    bool m_bSkipMoveSound = false;
    bool m_bReleasedSeen = false;
    bool m_bStateEntered = false;
    bool m_bStartHandedOver = false;
    bool m_bKeyLineChoices = true;
    std::vector<int32> m_soundLog;
};
