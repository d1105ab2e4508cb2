#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "frontend/BattleCharacterGrid.h"
#include "frontend/BattleHoldRepeat.h"
#include "frontend/BattleStageGrid.h"
#include "math/tbVector3.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"
#include "ui/tbMenuImplementor.h"
#include "world/tbEnv.h"

class BattleDifficultyMenu;
class BattleMenuScore;
class BattleOptionObject;
class BattlePlayerMenu;
class BattleRoulettePage;
class BlinkingCursor;
class ButtonHoldBox;
class tbAnimComponent;
class tbController;
class tbGameCamera;
class tbMenuManager;
class tbTextComponent;
class tbTexture;

/// The versus setup screen (game state 341): up to four players join with their controllers or
/// the keyboard, add computer players, walk the character grid, pick fighters and palettes and
/// become ready in four boxes; then the leader's stage step leads, through the versus intro, to
/// the match's game state. Everything chosen goes into the set-up record (`BattleSettings`); the
/// screen keeps only what it draws and what one visit needs.
class BattleSetupMenuEnv : public tbEnv, public tbMenuImplementor, public tbStateListener {
public:
    enum State : int32 {
        kState_Idle = 0,
        kState_Characters = 1,
        kState_RevealShake = 2,
        kState_RevealDrop = 3,
        kState_StageRevealShake = 4,
        kState_StageRevealDrop = 5,
        kState_Options = 6,
        kState_Stage = 7,
        kState_Transition = 8,
        kState_ReadyPause = 9,
        kState_BackToCharacters = 10,
        kState_MatchStarting = 11,
        kState_Intro = 12,
    };
    static constexpr int32 kBoxCount = 4;
    static constexpr const char* kLayout = "menus/battleSetup.mnb";
    static constexpr const char* kStrings = "loctext/menus.stb";
    static constexpr const char* kFont = "fonts/pressStart_8.fnt";
    static constexpr const char* kSelectBundle = "menus/battleCharacterSelect.anb";
    static constexpr const char* kStartBundle = "menus/battleCharacterSelectStart.anb";
    static constexpr const char* kBorderBundle = "menus/battleCharacterSelectBorder.anb";
    static constexpr const char* kLevelBundle = "menus/battleLevelSelect.anb";
    static constexpr const char* kBadgeBundle = "menus/battleDifficultyIcons.anb";
    static constexpr const char* kArtSequence = "characterSelectIcon";
    static constexpr f32 kHoldBarFrom = 0.3f;
    static constexpr f32 kHoldBack = 1.5f;
    static constexpr f32 kBackCooldown = 1.6f;
    static constexpr f32 kReadyPause = 0.4f;
    static constexpr f32 kStarterDelay = 0.1f;
    static constexpr f32 kTransitionHalf = 0.6f;
    static constexpr f32 kMatchStartTime = 0.9f;
    static constexpr f32 kIntroTime = 2.7f;
    static constexpr f32 kInputOpenTime = 0.5f;
    static constexpr int32 kDemoModeFlag = 233;

    BattleSetupMenuEnv();
    ~BattleSetupMenuEnv() override;

    void Update(float dt) override;

    // tbMenuImplementor
    bool CanChangeSelection(uint32 currentId, uint32 newId) override;
    void OnSelectAction(uint32 id) override;
    void OnSecondaryAction(uint32 id) override;

    // tbStateListener
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // What the boxes ask of the screen.
    bool IsPractice() const;
    bool IsSecondBoxNotReady() const;
    void ClearPlayerSlot(int32 playerIdx);
    void SetGridCursorVisible(int32 playerIdx, bool visible);
    void FlashGridCursor(int32 playerIdx);
    bool AreAllBoxesSettled() const;
    int32 FindFirstJoinedBox() const;
    int32 CountJoinedBoxes(bool humansOnly) const;
    int32 CountMarkedBoxesInColumn(bool left) const;
    bool MoveToOtherBox(int32 owner, int32 fromBox, int32 step, int32 mode);
    void TakeBox(int32 owner, int32 box);
    void ReleaseBox(int32 box);
    bool CanAddComputerPlayer() const;
    /// A hint text as the keyboard reads it: each button tag ("<b menuaction=...></b>" or
    /// "<b action=...></b>") becomes the name of the key bound to that action in brackets
    /// ("[E] Add a computer"); a tag whose action has no key stays as it is. False when the
    /// text holds no such tag or it does not fit.
    static bool NameKeysInHint(const char* text, const tbController& keyboard, char* out, int32 size);
    /// The character page's hints as the lead player's keyboard names them (the pads keep
    /// their button glyphs).
    void RefreshKeyHints();
    /// Some box is being filled in for a computer by `owner`.
    bool IsComputerBeingAdded(int32 owner) const;
    bool AssignController(int32 playerIdx, int32 controller);
    void ReleaseController(int32 playerIdx);
    bool IsCharacterInputOpen() const;
    void SetPlayerLabel(int32 playerIdx, const char* text);
    int32 GetThemePalette() const;
    /// The theme palette of a battle kind (versus for an unknown one).
    static int32 GetKindPalette(int32 kind);
    uint32 GetThemeColor() const;
    void UpdateNamePlate(int32 playerIdx);
    void SetPlayerCharacter(int32 playerIdx, int32 characterIdx, bool confirmed);
    bool OnPlayerMenuInput(int32 playerIdx, int32 action);

    /// The battle kind of the set-up record.
    int32 GetKind() const { return m_kind; }
    int32 GetState() const { return m_state.GetState(); }
    int32 GetPreviousState() const { return m_state.GetPreviousState(); }
    f32 GetTimeInState() const { return m_state.GetTimeInState(); }
    bool IsStatePending() const { return m_state.IsStatePending(); }
    f32 GetRunTime() const { return m_runTime; }
    int32 GetTakenCount() const { return m_takenCount; }
    bool IsControllerTaken(int32 channel) const;
    int32 GetGridColumns() const { return m_grid.GetColumns(); }
    const BattleCharacterGrid& GetGrid() const { return m_grid; }
    /// The portrait drawn in a grid cell (cell = row + 8 x column), null for an empty cell.
    const tbAnimComponent* GetCellArt(int32 cell) const {
        return cell >= 0 && cell < BattleCharacterGrid::kCellCount ? m_cells[cell] : nullptr;
    }
    /// The right edge of the character grid's last column.
    f32 GetGridRight() const;
    BattlePlayerMenu* GetBox(int32 i) const { return (i >= 0 && i < kBoxCount) ? m_boxes[i] : nullptr; }
    int32 GetLeader() const { return m_leader; }
    int32 GetTargetState() const { return m_targetState; }
    f32 GetHoldTime() const { return m_holdShown; }
    bool IsBroken() const { return m_broken; }
    /// The line on the start bar shown once enough boxes are ready.
    const tbTextComponent* GetPressStartText() const { return m_pressStartText; }
    const char* GetText(const char* key) const;
    /// The character under a join slot's grid cursor (-1 none).
    int32 GetCursorCharacter(int32 p) const { return m_cursors[p].character; }
    bool IsGridCursorShown(int32 p) const { return m_cursors[p].shown; }
    /// True while any art of the fighters' grid (cells, backs, borders, badges, frame) shows.
    bool IsGridShown() const;
    /// The frame of a grid cursor: how many lower slots stand on the same character.
    int32 GetCursorStack(int32 p) const;
    /// The player tag over grid cursor `p` (null before the grid is built).
    const tbAnimComponent* GetCursorTag(int32 p) const { return p >= 0 && p < kBoxCount ? m_cursors[p].tag : nullptr; }
    /// The player's name on that tag ("P1", "CPU2").
    const tbTextComponent* GetCursorTagText(int32 p) const {
        return p >= 0 && p < kBoxCount ? m_cursors[p].tagText : nullptr;
    }
    tbTextComponent* GetNamePlate(int32 p) const;
    /// The last sound event the screen played (-1 none).
    int32 GetLastSound() const { return m_lastSound; }
    void PlaySound(int32 event) { Play(event); }

    // The stage step.
    const BattleStageGrid& GetStageGrid() const { return m_stageGrid; }
    int32 GetStageCursor() const { return m_stageCursor; }
    int32 GetPreviousStageCursor() const { return m_previousStageCursor; }
    const tbAnimComponent* GetStageIcon(int32 index) const {
        return index >= 0 && index < BattleStageGrid::kMaxIcons ? m_stageIcons[index] : nullptr;
    }
    const tbAnimComponent* GetStageFrame() const { return m_stageFrame; }
    bool IsSizeIndicatorShown() const;
    const char* GetStageNameText() const;
    /// Shows stage `stage` (grid index 0 when it is not on the grid) and selects it in the record.
    void ShowSelectedStage(int32 stage);
    BattleRoulettePage* GetRoulette() const { return m_roulette; }
    BattleDifficultyMenu* GetDifficultyMenu() const { return m_difficulty; }
    BattleMenuScore* GetScoreDisplay(int32 i) const { return (i >= 0 && i < 2) ? m_scores[i] : nullptr; }
    /// The random stage's draw: an available stage that is not the random record nor recently
    /// played; the colosseum when none qualifies.
    static int32 DrawRandomStage();

    // The options page.
    static constexpr int32 kOptionRowCount = 11;
    static constexpr uint32 kOptionFirstId = 1000;
    BattleOptionObject* GetOptionRow(int32 kind) const;
    BattleOptionObject* GetOpenOptionRow() const { return m_openOptionRow; }
    void SetOpenOptionRow(BattleOptionObject* row);
    tbMenuManager* GetMenu() const { return m_menu; }
    /// The title of the step on screen (stage, difficulty, rules); empty on the character page.
    const tbTextComponent* GetStepTitle() const { return m_title; }
    /// The match rules' line of keys: which change a rule and which closes the page.
    const tbTextComponent* GetRulesKeys() const { return m_rulesKeys; }
    /// The stage grid's key line: which keys move, pick the stage and go back.
    const tbTextComponent* GetStageKeys() const { return m_stageKeys; }
    /// "Leader: P1" in the leader's colour, shown on the rules page and the stage step.
    const tbTextComponent* GetLeaderLine() const { return m_leaderLine; }
    /// The controller of the player who drives the options, stage and roulette pages.
    tbController* GetLeaderController() const;

    /// The leader by the set-up's leader rule: `starter` pressed start, `current` leads now (-1
    /// none). Draws with tbRandom where the rule ties.
    static int32 ChooseLeader(int32 starter, int32 current);
    /// Fits a grid portrait inside its cell: shrunk when its frame is larger, and the offset
    /// from the cell's centre that stands the frame's middle on it.
    static tbVector3 FitPortrait(tbAnimComponent* art);
    /// Dims a locked fighter's portrait: art with a palette of its own draws with a copy of it
    /// remapped from the global palette to its grey step (returned; the caller frees it with
    /// PaletteManager::FreeOwnedPalette once nothing draws it); other art, or art whose palette
    /// cannot be remapped, is tinted dark and null is returned.
    static tbTexture* DimLockedPortrait(tbAnimComponent* art);
    /// The lowest shown entry no other playing join slot holds (locked ones included); -1 none.
    static int32 PickFreeCharacter(int32 playerIdx);

private:
    void UpdateRevealShake(f32 t);
    void UpdateRevealDrop(f32 t, f32 dt);
    void UpdateReadyPause(f32 t);
    void UpdateIntroStep(f32 t);
    struct GridCursor {
        int32 column = 0, row = 0;
        int32 previousColumn = -1, previousRow = -1;
        int32 character = -1, previousCharacter = -1;
        bool shown = false, flash = false;
        BlinkingCursor* cursor = nullptr;
        tbAnimComponent* tag = nullptr;
        tbTextComponent* tagText = nullptr;
    };

    /// The construction's steps: the saved options, the unlocks since the last visit and the
    /// practice's partner; the boxes kept or emptied by where the players came from; and the
    /// entry table checked for what the grid reads (`m_broken` where it lacks it).
    void LoadSettingsAndUnlocks();
    void ArriveFrom(int32 previous);
    void CheckEntryTable();
    void Build();
    /// The step's title and the start and hold prompts.
    void BuildStepTexts();
    /// The lines that name each page's keys, and who leads the choice.
    void BuildKeyLines();
    /// The cursor, tag and box of each player's slot.
    void BuildPlayerBoxes();
    /// With no spare cell in the grid, "random among all" picks turn into plain random ones.
    void NarrowRandomPicks();
    /// The stage's name, preview, size, frame, grid and roulette.
    void BuildStagePage();
    void BuildGrid();
    void ShowGrid(bool show);
    /// The character step: its page, its items, each box as the step it came from leaves it.
    void EnterCharacters(int32 previous);
    /// Box `i` on entering the character step: joining, ready or waiting; `fresh` where the
    /// boxes were not set up by a step that returns here.
    void ShowCharacterBox(int32 i, int32 previous, bool fresh);
    /// The setup slides away for the match (or the intro) to start.
    void EnterLeaving(int32 s);
    void UpdateGridCursors();
    void UpdateCharacterStep(f32 dt);
    void UpdateHoldBack(f32 dt);
    void UpdatePressStart(bool ready);
    void ResolveStarter();
    void StartTransition(int32 target);
    void TearDownPage(int32 from);
    void ConfirmStage();
    void BuildStageGrid();
    void ShowStageGrid(bool show);
    void UpdateStageCursor(f32 dt);
    void UpdateRoulette(f32 dt);
    void UpdateDifficulty();
    void UpdateScoreDisplays();
    void EnterStageStep();
    void HideStageStep();
    void SyncTitles();
    void SyncHints();
    void UpdateLeaderLine();
    const char* StageKeysName() const;
    void OpenOptionsFromStage();
    void BuildOptionsPage();
    void DestroyOptionsPage();
    void UpdateOptionsPage();
    void DestroyDifficultyMenu();
    bool IsLeaderSelectPressed() const;
    void ApplyIntroCharacters();
    void SetBoxesState(int32 state, int32 count);
    void ChangeTo(int32 state, int32 inKind, int32 outKind, f32 inTime, f32 outTime);
    void Play(int32 event);
    int32 VisibleBoxCount() const;

    tbStateComponent m_state;
    tbSoundComponent m_sound;
    tbTween m_tween;
    tbMenuManager* m_menu = nullptr;
    tbGameCamera* m_camera = nullptr;
    BattlePlayerMenu* m_boxes[kBoxCount] = {};
    GridCursor m_cursors[kBoxCount];
    BattleCharacterGrid m_grid;
    tbAnimComponent* m_cells[BattleCharacterGrid::kCellCount] = {};
    /// Where each portrait stands from its cell's centre (its art's middle on the cell's).
    tbVector3 m_cellFit[BattleCharacterGrid::kCellCount];
    tbAnimComponent* m_cellBacks[BattleCharacterGrid::kCellCount] = {};
    tbAnimComponent* m_cellBorders[BattleCharacterGrid::kCellCount] = {};
    tbAnimComponent* m_badges[BattleCharacterGrid::kCellCount] = {};
    /// The greyed palettes of locked fighters' portraits, owned by the screen.
    tbTexture* m_cellPalettes[BattleCharacterGrid::kCellCount] = {};
    tbAnimComponent* m_border = nullptr;
    tbAnimComponent* m_pressStart[2] = {};
    tbTextComponent* m_pressStartText = nullptr;
    tbTextComponent* m_holdText = nullptr;
    tbTextComponent* m_rulesKeys = nullptr;
    tbTextComponent* m_stageKeys = nullptr;
    tbTextComponent* m_leaderLine = nullptr;
    ButtonHoldBox* m_holdBar = nullptr;
    tbTextComponent* m_title = nullptr;
    tbAnimComponent* m_background = nullptr;
    int32 m_kind = 0;
    int32 m_taken[kBoxCount] = {};
    int32 m_takenCount = 0;
    int32 m_starter = -1;
    f32 m_starterTimer = 0.0f;
    int32 m_leader = -1;
    int32 m_targetState = -1;
    int32 m_nextStep = kState_Stage;
    int32 m_pageTarget = -1;
    bool m_optionsFromCharacters = false;
    int32 m_returnFlag = 0;
    bool m_boxesReset = false;
    f32 m_backCooldown = 0.0f;
    f32 m_holdShown = 0.0f;
    f32 m_stepTimes[3] = {};
    uint64 m_newCharacters = 0;
    int32 m_newCharacterCount = 0;
    uint64 m_newStages = 0;
    int32 m_newStageCount = 0;
    f32 m_runTime = 0.0f;
    bool m_broken = false;
    bool m_pressStartShown = false;
    bool m_introApplied = false;
    int32 m_lastSound = -1;

    BattleStageGrid m_stageGrid;
    tbAnimComponent* m_stageIcons[BattleStageGrid::kMaxIcons] = {};
    tbAnimComponent* m_stageBacks[BattleStageGrid::kMaxIcons] = {};
    tbTextComponent* m_stageName = nullptr;
    tbAnimComponent* m_stagePreview = nullptr;
    tbAnimComponent* m_stageSize = nullptr;
    tbAnimComponent* m_stageFrame = nullptr;
    int32 m_stageCursor = 0;
    int32 m_previousStageCursor = 0;
    BattleHoldRepeat m_stageHold[BattleHoldRepeat::kDirectionCount];
    int32 m_rouletteCandidates[4] = {};
    BattleRoulettePage* m_roulette = nullptr;
    BattleDifficultyMenu* m_difficulty = nullptr;
    BattleMenuScore* m_scores[2] = {};
    BattleOptionObject* m_optionRows[kOptionRowCount] = {};
    BattleOptionObject* m_openOptionRow = nullptr;
};
