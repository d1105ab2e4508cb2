#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "framework/SaveRecord.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"
#include "versus/BattleSettings.h"

class BattleSetupMenuEnv;
class tbAnimComponent;
class tbController;
class tbShapeDraw;
class tbTextComponent;

/// One join slot's box on the versus setup screen: a player joins it with any controller or the
/// keyboard, walks the screen's character grid through it, picks a palette, confirms a fighter
/// and becomes ready; from it a human adds, edits or removes computer players in other boxes, and
/// is asked whether to leave. Everything that touches more than one slot (controllers, the grid,
/// the characters, computer hand-overs) goes through the screen.
class BattlePlayerMenu : public tbComponent, public tbComponentContainer, public tbStateListener {
    TB_COMPONENT_TYPE(BattlePlayerMenu)

public:
    enum State : int32 {
        kState_Emptying = 0,
        kState_Waiting = 1,
        kState_PracticeIdle = 2,
        kState_Joined = 4,
        kState_LeavePrompt = 5,
        kState_BindQuestion = 6,
        kState_LastBindState = 12,
        kState_Joining = 13,
        kState_Choosing = 14,
        kState_AddingComputer = 15,
        kState_PracticeWait = 16,
        kState_ComputerDone = 17,
        kState_ComputerJoin = 18,
        kState_ComputerJoined = 19,
        kState_ComputerEdit = 20,
        kState_ComputerLevel = 21,
        kState_Ready = 22,
        kState_ToSmall = 23,
        kState_ToLarge = 24,
        kState_SmallShown = 25,
        kState_SlideOut = 26,
        kState_IntroArt = 27,
        kState_IntroIn = 28,
        kState_IntroSwing = 29,
        kState_IntroSettle = 30,
        kState_Hidden = 31,
    };
    /// MoveToOtherBox's search groups.
    enum MoveMode : int32 { kMove_Row = 0, kMove_Column = 1, kMove_Any = 2 };

    static constexpr const char* kBoxBundle = "menus/battleCharacterSelectBoxes.anb";
    static constexpr const char* kSelectBundle = "menus/battleCharacterSelect.anb";
    static constexpr const char* kWinBadgeBundle = "battle/winBadges.anb";
    static constexpr const char* kRandomArtRight = "battle/characterArtRandomR.anb";
    static constexpr const char* kIconSequence = "characterSelectIcon";
    static constexpr f32 kRepeatFirst = 0.3f;
    static constexpr f32 kRepeatNext = 0.125f;
    static constexpr f32 kPaletteHold = 0.5f;
    static constexpr f32 kJoinedTime = 0.8f;
    static constexpr f32 kComputerInputDelay = 1.0f / 30.0f;
    static constexpr f32 kDisconnectTime = 0.5f;
    static constexpr f32 kDisconnectCancel = 1.0f / 15.0f;
    static constexpr int32 kMaxLevel = 9;
    /// How long a refused pick's reason stays.
    static constexpr f32 kRefusalTime = 1.6f;

    // Sound events.
    static constexpr int32 kSound_Move = 72;
    static constexpr int32 kSound_Back = 77;
    static constexpr int32 kSound_Confirm = 78;
    static constexpr int32 kSound_AddComputer = 82;
    static constexpr int32 kSound_ComputerCancel = 83;
    static constexpr int32 kSound_ComputerDone = 85;
    static constexpr int32 kSound_Refuse = 253;
    static constexpr int32 kSound_Stored = 84;
    static constexpr int32 kSound_Letter = 82;
    static constexpr int32 kSound_NameTaken = 316;
    static constexpr int32 kSound_Unready = 704;
    static constexpr int32 kSound_Palette = 705;
    static constexpr int32 kSound_Joined = 860;
    static constexpr int32 kSound_Chosen = 875;

    /// Builds the widgets at `position`. Box 0 joins at once with the channel that chose the
    /// versus title's entry when the screen accepts it.
    BattlePlayerMenu(const tbVector3& position, int32 playerIndex, BattleSetupMenuEnv* screen);
    ~BattlePlayerMenu() override;

    void Update(float dt) override;

    // tbStateListener
    void OnEnterState() override;
    /// The box's frame, device icon, fighter icon and art, and win badge.
    void MakeFrameAndPictures();
    void MakeTexts();
    /// The palette arrows round the fighter icon and the level's arrows.
    void MakeArrows();
    void EnterEmptying(BattleSettings::Slot* slot);
    void EnterWaiting();
    void EnterChoosing();
    /// The box moves to its large or small place for the stage step, or hides.
    void EnterResize(int32 s);
    void EnterSlideOut();
    void EnterJoined(BattleSettings::Slot* slot);
    void EnterLeavePrompt();
    void EnterAddingComputer();
    void EnterComputerLevel(BattleSettings::Slot* slot);
    void EnterReady();
    void EnterIntroArt(const int32 s);
    void EnterBindQuestion();
    void EnterConfirmLayout();
    void EnterDeleted();
    void UpdateState() override;
    void OnExitState() override;

    /// Boxes 1 and 2 trade places in the targets and story kinds.
    static int32 MapBoxSlot(int32 box, int32 kind);

    // The rules of the saved input layouts.
    static constexpr int32 kLayoutKeyboardKind = -1;
    static constexpr f32 kChordWindow = 0.2f;
    /// Whether `input` may be bound on a device: not a reserved key (keyboard) or a reserved
    /// button of the device kind (controllers), and not one of the `chosenCount` inputs already
    /// chosen in `chosen` (-1 and -2 there are no input).
    static bool IsBindableInput(int32 input, bool keyboard, int32 deviceKind, const int32* chosen, int32 chosenCount);
    /// Two held inputs make a chord: the second exists, was pressed within 0.2 s of the first,
    /// differs from it and may be bound.
    static bool IsChord(int32 first, f32 firstHold, int32 second, f32 secondHold, bool secondBindable);
    /// The places of the save that hold a usable layout.
    static int32 CountSavedLayouts();
    /// Some slot plays with the layout of `place`.
    static bool IsLayoutInUse(int32 place);
    /// A saved layout fits the device in hand (kind -1 the keyboard).
    static bool CanLoadLayout(int32 place, int32 deviceKindInHand);
    /// A slot's chosen layout as the record keeps it: -1 for anything outside 0-8.
    static int32 GetChosenLayout(int32 slot);

    // The layout states 6-12.
    static constexpr int32 kState_LayoutList = 7, kState_Capture = 8, kState_ConfirmLayout = 9, kState_Naming = 10,
                           kState_Stored = 11, kState_Deleted = 12;
    static constexpr int32 kLayoutRowNew = -1, kLayoutRowDelete = -2;
    static constexpr int32 kCaptureSlots = 16;
    static constexpr f32 kCaptureHold = 0.6f;
    static constexpr f32 kLayoutMessageTime = 0.8f;
    static constexpr f32 kNameMessageTime = 0.6f;
    /// The rows of the layout list: used places, then "new" and "delete".
    int32 GetLayoutRowCount() const { return m_layoutRowCount; }
    int32 GetLayoutRow(int32 i) const { return (i >= 0 && i < m_layoutRowCount) ? m_layoutRows[i] : 0; }
    int32 GetLayoutCursor() const { return m_layoutCursor; }
    bool IsLayoutRowEnabled(int32 i) const;
    bool IsDeleteMode() const { return m_deleteMode; }
    int32 GetCaptureIndex() const { return m_captureIndex; }
    int32 GetCapturedInput(int32 i, bool second) const {
        return (i >= 0 && i < kCaptureSlots) ? (second ? m_captureSecond[i] : m_captureFirst[i]) : -2;
    }
    const char* GetLayoutName() const { return m_layoutName; }
    int32 GetLetterIndex() const { return m_letter; }
    f32 GetHoldTime() const { return m_holdTime; }
    /// The hold meters' outline drawer (null without a render device).
    const tbShapeDraw* GetMeter() const { return m_meter; }
    f32 GetMessageTime() const { return m_messageTime; }
    /// Chooses a row of the layout list (the list's select action).
    void OnSelectAction(uint32 row);
    int32 GetScreenSlot() const;
    bool IsLeftColumn() const { return GetScreenSlot() % 2 == 0; }
    bool IsBottomRow() const { return GetScreenSlot() >= 2; }
    /// The box is a closed tag whose keys line hangs under it.
    bool IsKeysLineUnderTag() const;
    /// The box's frame anims, in their wide-glyph forms for the CJK languages.
    static const char* GetBoxAnimName(const char* name, int32 language);

    void SetMenuState(int32 state) { m_state.SetState(state); }
    int32 GetMenuState() const { return m_state.GetState(); }
    bool IsStatePending() const { return m_state.IsStatePending(); }
    int32 GetPendingMenuState() const { return m_state.IsStatePending() ? m_state.GetPendingState() : -1; }
    bool IsSettled() const;
    bool IsReady() const { return GetMenuState() == kState_Ready; }
    bool IsJoining() const { return GetMenuState() == kState_Joining; }
    bool IsCpuLevelConfirmed() const { return GetMenuState() == kState_ComputerLevel && m_levelConfirmed; }
    bool IsChoosingCharacter() const { return GetMenuState() == kState_Choosing; }
    bool IsBindPromptOpen() const { return GetMenuState() == kState_BindQuestion; }
    bool IsBinding() const { return GetMenuState() == 8 || GetMenuState() == 11; }
    bool IsJoined() const { return GetMenuState() > kState_PracticeIdle; }
    bool IsAvailableHuman() const { return !m_isComputer && GetMenuState() != 8 && GetMenuState() != 9; }
    bool IsComputer() const { return m_isComputer; }
    bool IsComputerSetup() const { return m_computerSetup; }
    int32 GetOwner() const { return m_owner; }
    void ClearWaitingForComputer() { m_waitingForComputer = false; }
    bool IsReadyShown() const { return m_readyShown; }
    bool IsVisible() const { return m_visible; }
    void SetBoxVisible(bool visible);
    void SetTopLabelText(const char* text);
    void SetComputerPlayer(bool isComputer, bool computerSetup, int32 owner);
    /// 0 in the states before joining (unless a back hold is still running), for computers, while
    /// binding and while the screen plays its intro.
    f32 GetLeaveHoldTime() const;
    void ShowSmallTag();
    /// Shows a fighter's icon and remembers its art.
    void SetCharacterArt(int32 character, const char* iconBundle, const char* artBundle, const char* anim,
                         int32 palette, f32 speed);
    /// The screen's answer to a confirm on the grid: true when the box moved on.
    bool ConfirmCharacter();
    bool CanLeaveReady() const;
    int32 GetPlayerIndex() const { return m_playerIndex; }
    int32 GetControllingPlayer() const { return m_computerSetup ? m_owner : m_playerIndex; }
    int32 GetLevelCursor() const { return m_levelCursor; }
    tbTextComponent* GetTopLabel() const { return m_topLabel; }
    tbTextComponent* GetPrompt() const { return m_prompt; }
    tbTextComponent* GetPlayerLabel() const { return m_playerLabel; }
    tbTextComponent* GetJoinLabel() const { return m_joinLabel; }
    tbTextComponent* GetLevelLabel() const { return m_levelLabel; }
    /// The line that names the keys the box takes now.
    tbTextComponent* GetKeysLine() const { return m_keysLine; }
    bool IsRemoveAsked() const { return m_removeAsked; }
    /// The keyboard or controller picture of the join and bind questions.
    const tbAnimComponent* GetDeviceIcon() const { return m_deviceIcon; }
    /// The small fighter the box shows.
    const tbAnimComponent* GetIcon() const { return m_icon; }
    /// The palette arrows round the icon: left, right, up, down.
    const tbAnimComponent* GetPaletteArrow(int32 i) const { return i >= 0 && i < 4 ? m_paletteArrows[i] : nullptr; }
    /// The computer level's value and its left and right arrows (state 21).
    tbTextComponent* GetLevelValue() const { return m_levelValue; }
    const tbAnimComponent* GetLevelArrow(int32 i) const { return i >= 0 && i < 2 ? m_levelArrows[i] : nullptr; }
    /// Where the player and level labels begin.
    f32 GetLabelLeft() const;
    /// The last sound event the box played (-1 none).
    int32 GetLastSound() const { return m_lastSound; }
    /// Where the box stands: its large (choosing) and small (ready) places.
    tbVector3 GetLargePosition() const;
    tbVector3 GetSmallPosition() const;

    /// The first computer level a run offers, then the last one confirmed.
    static int32 s_lastLevel;

private:
    struct Inputs {
        bool dir[4] = {};
        bool confirm = false, cancel = false, buttonC = false, buttonCHeld = false, addComputer = false;
        bool start = false;
    };
    void ReadInputs(f32 dt);
    tbController* Controller() const;
    void Play(int32 event);
    const char* Text(const char* key) const;
    void PlayFrame(const char* name, int32 loops);
    void SetJoinTexts();
    void SetComputerSetupLabel(int32 state);
    void WritePlayerLabel();
    void RefreshCharacter();
    void UpdateLabels();
    /// The text key of the keys the box takes in its state (null: none to name).
    const char* GetKeysKey() const;
    void UpdateKeysLine();
    /// The prompt says why a locked fighter cannot be picked, for a moment.
    void ShowLockedReason(int32 character);
    /// The frame's size now, in screen units (the open box's before it has a picture).
    void GetFrameExtent(f32* width, f32* height) const;
    /// Places every text and small picture of the box on its frame as the frame stands now.
    void PlaceWidgets();
    void BindGlyphs();
    void UpdateChoosing(f32 dt);
    /// The closing box waits for its frame to close and for no button to be pressed.
    void UpdateEmptying();
    /// An empty box: the first free controller whose button is pressed joins it.
    void UpdateWaiting();
    void UpdateJoined(f32 t);
    void UpdateComputerMove();
    void UpdateComputerEdit();
    /// A question with two answers in the prompt, the cursor's answer marked.
    void ShowChoice(const char* question, const char* first, const char* second);
    /// The edit menu of a computer's box, or its question whether to remove it.
    void ShowEditChoice();
    void UpdateLevel();
    void ShowLevelArrows(bool shown);
    void UpdateLeavePrompt();
    void UpdateTransition(f32 dt);
    void Leave();
    void ShowPrompt(const char* text, uint32 colour);
    /// The prompt, moved under the fighter icon the box still shows.
    void ShowPromptUnderIcon(const char* text, uint32 colour);
    void BuildLayoutList();
    void RefreshLayoutText();
    void UpdateBindPrompt();
    void UpdateLayoutList(f32 dt);
    void StartCapture();
    void AdvanceCapture();
    void UpdateCapture(f32 dt);
    void UpdateConfirmLayout(f32 dt);
    void UpdateNaming(f32 dt);
    void AcceptName(bool fromConfirm);
    bool IsKeyboardInHand() const;
    int32 DeviceKindInHand() const;
    bool IsInputHeld(int32 input) const;
    bool IsInputPressed(int32 input) const;
    int32 DefaultInput(const char* action) const;
    uint32 SlotColor() const;
    /// The capture and confirm hold meters: an outline in the slot colour that grows with the
    /// hold.
    void DrawMeter();

    tbStateComponent m_state;
    tbSoundComponent m_sound;
    tbTween m_moveTween;
    tbTween m_artTween;
    BattleSetupMenuEnv* m_screen;
    tbAnimComponent* m_frame = nullptr;
    tbAnimComponent* m_deviceIcon = nullptr;
    tbAnimComponent* m_icon = nullptr;
    tbAnimComponent* m_art = nullptr;
    tbAnimComponent* m_winBadge = nullptr;
    tbTextComponent* m_topLabel = nullptr;
    tbTextComponent* m_playerLabel = nullptr;
    tbTextComponent* m_levelLabel = nullptr;
    tbTextComponent* m_joinLabel = nullptr;
    tbTextComponent* m_prompt = nullptr;
    /// Where the prompt stands unless a state moves it: centred on the box.
    tbVector3 m_promptHome;
    /// The prompt stands under the fighter icon (ShowPromptUnderIcon) until its state ends.
    bool m_promptUnderIcon = false;
    /// The prompt holds a question (ShowChoice) and stands under the box's name.
    bool m_promptAtTop = false;
    tbTextComponent* m_levelValue = nullptr;
    /// The keys the box takes now, over its label line.
    tbTextComponent* m_keysLine = nullptr;
    bool m_keysUnderTag = false;
    const char* m_keysKey = nullptr;
    /// Seconds left of the refusal shown in the prompt.
    f32 m_refusalTime = 0.0f;
    tbAnimComponent* m_levelArrows[2] = {};
    tbAnimComponent* m_paletteArrows[4] = {};
    tbTextComponent* m_teamLabel = nullptr;
    tbTextComponent* m_winCount = nullptr;
    tbShapeDraw* m_meter = nullptr;
    tbVector3 m_position;
    tbVector3 m_moveFrom;
    tbVector3 m_moveTo;
    Inputs m_in;
    int32 m_playerIndex;
    int32 m_lastControlPlayer = -1;
    bool m_visible = true;
    bool m_isComputer = false;
    bool m_computerSetup = false;
    int32 m_owner = -1;
    bool m_waitingForComputer = false;
    bool m_levelConfirmed = false;
    bool m_editingComputer = false;
    /// The edit menu asks whether to remove the computer.
    bool m_removeAsked = false;
    int32 m_savedCharacter = -1;
    int32 m_savedLevel = 0;
    int32 m_levelCursor = 0;
    int32 m_returnState = kState_Choosing;
    int32 m_promptCursor = 1;
    f32 m_leaveHoldTime = 0.0f;
    bool m_leaveBlocked = false;
    bool m_releasePending = false;
    bool m_autoJoined = false;
    bool m_readyShown = false;
    f32 m_disconnectTime = 0.0f;
    int32 m_layoutRows[kBattlePresetCount + 2] = {};
    int32 m_layoutRowCount = 0;
    int32 m_layoutCursor = 0;
    int32 m_layoutCountOnEntry = 0;
    f32 m_listAge = 0.0f;
    bool m_deleteMode = false;
    int32 m_deletePlace = -1;
    int32 m_loadedPlace = -1;
    f32 m_messageTime = 0.0f;
    int32 m_captureFirst[kCaptureSlots] = {};
    int32 m_captureSecond[kCaptureSlots] = {};
    int32 m_captureIndex = -1;
    bool m_captureStarted = false;
    int32 m_holdMode = 0;
    f32 m_holdTime = 0.0f;
    bool m_freshPress = false;
    int32 m_confirmInput = -1;
    int32 m_cancelInput = -1;
    char m_layoutName[4] = {'A', 'A', 'A', '\0'};
    int32 m_letter = 0;
    f32 m_nameMessage = 0.0f;
    f32 m_dirTimers[4] = {};
    bool m_dirHeld[4] = {};
    int32 m_shownCharacter = -1;
    int32 m_shownLevel = -1;
    const char* m_artBundle = nullptr;
    int32 m_lastSound = -1;
};
