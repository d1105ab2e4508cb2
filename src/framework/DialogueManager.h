#pragma once

#include <cstdarg>

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "framework/DialogueLine.h"
#include "math/tbVector3.h"
#include "scene/tbTransformComponent.h"
#include "sound/tbSoundHandle.h"

class CornerCursor;
class DialogueCardMatch;
class NPCEventListener;
class TiledRectAnim;
class gkWorld;
class tbAnimComponent;
class tbRenderPass;
class tbSoundComponent;
class tbTextComponent;
struct DialogueSpeaker;

/// The one service through which NPCs, scenes, bosses, shops and menus show spoken text. A
/// caller names the first row of the dialogue table; the manager follows the rows that chain on
/// from it, lays each row's text out in the dialogue box with the speaker's name and portrait,
/// reveals it character by character while the speaker's voice plays, waits for a confirm press
/// between pages, offers up to three answers where a row asks a question, and reports the
/// trigger word of the current line, which callers poll. Screens load the tables when they are
/// made and call Update every frame; without it no text advances.
class DialogueManager {
public:
    static constexpr int32 kMaxLines = 64;
    static constexpr int32 kMaxChoices = 3;
    static constexpr int32 kKeyBufferSize = 256;
    static constexpr int32 kTextBufferSize = 2048;
    static constexpr int32 kTablePathSize = 64;
    static constexpr int32 kPrefixCount = 7;
    static constexpr int32 kMaxInputDevices = 8;
    /// Nested updates a run of choice confirms may start within one frame.
    static constexpr int32 kMaxNestedUpdates = 4;
    static constexpr f32 kDefaultTextSpeed = 24.0f;
    static constexpr f32 kFastRevealSpeed = 300.0f;
    static constexpr f32 kMaxRevealed = 10000.0f;
    static constexpr f32 kNotRunningReveal = 3.4028235e38f;
    static constexpr f32 kChoiceBoxWidth = 34.0f;
    static constexpr f32 kTextBoxWidth = 34.0f;
    static constexpr uint32 kTextAlign = 0x51;
    static constexpr uint32 kChoiceAlign = 0x54;
    /// Start answers a question (the face buttons do too), and is the keyboard's Return.
    static constexpr const char* kAnswerKeyText = "<b menuaction=start></b>";

    static constexpr const char* kFontPath = "fonts/pressStart_8.fnt";
    static constexpr const char* kDialogueTablePath = "loctext/dialogue.stb";
    static constexpr const char* kSpeakerTablePath = "dialogue/speakers.stb";
    static constexpr const char* kArrowBundle = "menus/cursors.anb";
    static constexpr const char* kArrowSequence = "arrow_dialogue";
    static constexpr const char* kPortraitSequence = "Default";
    static constexpr const char* kGiantKingPortrait = "dialogue/charPortraitGigaZova.anb";
    static constexpr const char* kGenericPortrait = "dialogue/charPortraitsGeneric.anb";
    static constexpr const char* kBlankSpeaker = "Blank";
    static constexpr const char* kSepiaSpeaker = "DevedidSepia";
    static constexpr const char* kMissingName = "NEEDS NAME!";

    /// The hero prefixes of dialogue keys; the index is the hero table's dialogue entry.
    enum Prefix : int32 {
        kPrefix_GKM = 0,
        kPrefix_GKF = 1,
        kPrefix_WMK = 2,
        kPrefix_DVK = 3,
        kPrefix_DDVK = 4,
        kPrefix_ZVK = 5,
        kPrefix_DEF = 6,
    };
    /// The session modifier flag that turns the king into his giant form.
    static constexpr int32 kFlag_GiantKing = 258;
    enum Sound : int32 {
        kSound_ChoiceConfirm = 78,
        kSound_ChoiceMove = 82,
        kVoice_Default = 466,
        kVoice_Player = 522,
        kVoice_Varkon = 628,
        kVoice_Yip = 774,
    };
    /// The three frames of the box: A the normal box, B the wide-language box, C the portrait's.
    enum Box : int32 { kBox_A = 0, kBox_B = 1, kBox_C = 2, kBoxCount = 3 };

    struct Choice {
        tbTextComponent* text = nullptr;
        const char* target = nullptr;
    };

    static DialogueManager& GetInstance();

    DialogueManager(const DialogueManager&) = delete;
    DialogueManager& operator=(const DialogueManager&) = delete;

    // Tables.
    /// The first call loads both tables and builds the box; later calls only apply a change of
    /// language. Tables that are missing or do not load are logged and leave the manager
    /// unloaded, so that a later call tries again.
    void LoadTables(const char* dialogueTablePath, const char* speakerTablePath);
    void ReloadLanguage(bool force);
    void Unload();
    /// Frees the decoded frames of the box's bundles; they are rebuilt when next drawn.
    void ReleaseBoxTiles();
    /// The palette manager's override palette started or ended.
    void ApplyPaletteOverride();
    bool IsLoaded() const { return m_loaded; }

    // Starting and stopping.
    /// Starts the dialogue whose first row is `key`, replacing one that runs. The trailing
    /// arguments fill printf conversions of the row texts. False when a row without a speaker
    /// ended the chain (the pages before it stay), and when the key, a speaker or a portrait
    /// is missing from the tables (nothing starts).
    /// `checkContinuation` is an int, not a bool: the last named argument before the values
    /// must be one that default promotion leaves alone for va_start to find them.
    bool StartDialogue(const char* key, bool useHeroPrefix, int32 checkContinuation, ...);
    /// The same without arguments: the row texts are shown as they are, "%" included.
    bool ShowDialogue(const char* key, bool useHeroPrefix, bool checkContinuation);
    void Stop();
    /// Ends a running dialogue at once; the next update hides it.
    void CloseNow();

    // Queries.
    bool IsFinished() const;
    bool IsAtEnd() const { return m_lineIndex >= m_lineCount; }
    bool IsOnLastLine() const { return m_lineIndex + 1 >= m_lineCount; }
    bool IsRunning() const { return m_lineIndex < m_lineCount; }
    bool HasEntry(const char* name) const;
    /// Whether the dialogue table holds a line under `key`.
    bool HasRow(const char* key) const;
    void ClearCurrentEntry() { m_currentTrigger = nullptr; }
    const char* GetCurrentEntry() const { return m_currentTrigger; }
    f32 GetRevealCount() const;
    bool IsLineRevealed() const;
    int32 GetCurrentVoice() const;
    bool HasBranch(const char* key) const;
    bool HasLineBreak(const char* key) const;
    bool HasTags(const char* key) const;
    const char* GetLineForHero(int32 heroIndex) const;
    const DialogueSpeaker* FindRowByKey(uint32 hash) const;
    const char* GetHeroPortrait(bool bodySwapName, bool japanese, int32 heroIndex) const;
    /// The Japanese portrait of one of four bundles, unless that character's body is swapped for
    /// the first player; any other path (and null) as it is.
    static const char* GetJapanesePortrait(const char* path);
    tbVector3 GetTextOrigin() const;

    // Settings.
    /// "GKM_", "GKF_", ... "DEF_": the key prefix of each hero's variant of a line.
    static const char* GetPrefixText(int32 index);
    void SetSpeakerPrefix(int32 index);
    int32 GetSpeakerPrefix() const { return m_prefixIndex; }
    void SetInputDevices(int32 count, const int32* playerIndexes);
    void SetBoxPosition(bool custom, f32 x, f32 y, f32 z);
    /// Back to the box the screens start with: the camera corner, the default pass, names shown,
    /// no versus slot.
    void ResetBoxValues();
    void SetRenderPass(tbRenderPass* pass);
    tbRenderPass* GetRenderPass() const { return m_renderPass; }
    void SetTextSpeed(f32 speed) { m_textSpeed = speed; }
    f32 GetTextSpeed() const { return m_textSpeed; }
    void SetShowSpeakerNames(bool on) { m_showSpeakerNames = on; }
    void SetVersusSlot(int32 slot) { m_versusSlot = slot; }
    void SetAutoAdvance(bool on) { m_autoAdvance = on; }
    /// The palette (an index) that one speaker's portrait takes; a hash of 0 clears it.
    void SetPortraitPaletteOverride(uint32 speakerHash, int32 palette);
    void SetTriggerListener(NPCEventListener* listener) { m_listener = listener; }
    NPCEventListener* GetTriggerListener() const { return m_listener; }
    /// The card game manager switches this off while it drives the match itself.
    void SetCardMatchUpdate(bool on) { m_cardMatchUpdate = on; }
    /// Takes ownership; the previous match goes.
    void SetCardMatch(DialogueCardMatch* match);
    DialogueCardMatch* GetCardMatch() const { return m_cardMatch; }

    // Per frame.
    void Update(f32 dt);
    /// Update(0) and UpdateLines(0), after a change made from outside.
    void Refresh();
    void UpdateLines(f32 dt);
    void PlayVoice();
    void StopVoice();
    /// The texts of a question's answers, from the first answer row along their "NextID" cells;
    /// at most maxCount of them. Returns how many.
    int32 CollectChoices(const char* firstChoiceKey, const char** texts, int32 maxCount) const;

    // Triggers.
    void HandleLineTrigger(const char* trigger);
    void HandleEndTrigger(const char* trigger);

    // State, for the screens and tests that look at the box.
    int32 GetLineIndex() const { return int32(m_lineIndex); }
    int32 GetLineCount() const { return int32(m_lineCount); }
    const DialogueLine* GetLine(int32 index) const;
    int32 GetChoiceCount() const { return m_choiceCount; }
    /// The key glyph that stands where the page's continue arrow would while a question waits.
    const tbTextComponent* GetAnswerKeyText() const { return m_answerKey; }
    bool HasChoicePrompt() const { return m_promptBuilt; }
    const Choice& GetChoice(int32 index) const { return m_choices[index]; }
    int32 GetSelection() const { return m_selection; }
    const CornerCursor* GetCursor() const { return m_cursor; }
    const tbTransformComponent& GetCursorAnchor() const { return m_cursorAnchor; }
    const TiledRectAnim* GetBox(int32 box) const { return m_boxes[box]; }
    const tbAnimComponent* GetArrow() const { return m_arrow; }
    /// The line under the page that names the keys it takes (next page, or choose and confirm).
    const tbTextComponent* GetKeyHint() const { return m_keyHint; }
    bool IsFastRevealing() const { return m_fastReveal; }
    bool IsWaitingForRelease() const { return m_waitForRelease; }
    bool HasJumped() const { return m_jumped; }
    bool IsCjkLayout() const { return m_cjkLayout; }
    int32 GetLastVoiceEvent() const { return m_lastVoice; }
    f32 GetLineTime() const { return m_lineTime; }
    f32 GetPageCompleteTime() const { return m_pageCompleteTime; }
    f32 GetTimeSinceFinished() const { return m_timeSinceFinished; }
    int32 GetSpeakerCount() const { return m_speakerCount; }
    const DialogueSpeaker* GetSpeaker(int32 index) const;

private:
    struct Input {
        bool left = false, right = false, a = false, b = false, c = false, start = false, back = false;
    };
    /// What a row's speaker resolved to.
    struct ResolvedSpeaker;

    DialogueManager();
    ~DialogueManager();

    bool Start(const char* key, bool useHeroPrefix, bool checkContinuation, va_list* args);
    int32 FindStartRow(const char* key, bool useHeroPrefix, char* usedKey) const;
    bool IsContinuation(const char* usedKey, int32 row) const;
    bool ResolveSpeaker(uint32 speakerHash, ResolvedSpeaker* out) const;
    /// A row's text, laid out hidden in the box; a page of it is shown by its first line.
    tbTextComponent* MakeRowText(const char* text, int32 language, int32 linesPerPage, f32 extraY) const;
    /// The text's colour tags mapped through the palette override, where one is on.
    static void OverrideTagColours(tbTextComponent* textComponent);
    /// The speaker's portrait bundles, each falling back to one the data has.
    static void ResolvePortraits(const ResolvedSpeaker& speaker, const char** bundle, const char** japaneseBundle);
    /// The counted characters of the page starting at `firstLine`.
    static int32 CountedCharsFrom(tbTextComponent* textComponent, int32 firstLine);
    bool AddRowPages(int32 row, const ResolvedSpeaker& speaker, const char* text, int32 prefixChars,
                     const char* trigger);
    tbAnimComponent* MakePortrait(const char* bundle, const tbVector3& at, int32 palette) const;
    void DeleteLines();
    void UpdateStep(f32 dt);
    void CloseFinishedBox();
    void HideForAchievement();
    /// One frame of a page on screen; true when the dialogue ended with it.
    bool UpdateRunningPage(gkWorld* world, f32 dt, const char** remembered);
    void UpdateBoxFrames(f32 dt);
    /// Advances the reveal and the voice; true once the whole page shows.
    bool RevealPage(DialogueLine& page, f32 dt);
    void UpdatePageWidgets(const DialogueLine& page, bool complete, f32 dt);
    void MoveSelection(const Input& in);
    void ConfirmPage(const Input& in, f32 dt, const char** remembered);
    /// Follows the chosen answer; `remembered` takes the trigger the nested update left.
    void ConfirmChoice(f32 dt, const char** remembered);
    void SkipToLastPage();
    void UpdateCardMatch(gkWorld* world, f32 dt);
    Input ReadInput() const;
    void ShowBoxes(bool visible);
    void BuildChoicePrompt(const DialogueLine& page);
    void UpdateKeyHint(bool shown, bool choices, f32 dt);
    void MoveCursorToSelection();
    void CheckLanguage(bool force);
    void ReadSpeakerColumns();
    void SetSpeakerNames(DialogueSpeaker& speaker, int32 row) const;
    void CreateBox();
    void DeleteBox();
    void PlaceBoxes();
    /// The box's top-left corner before the screen offset: the custom position or the camera's.
    tbVector3 GetBoxCorner() const;
    /// The top-left corner of the default pass's camera view.
    tbVector3 GetCameraCorner() const;
    static f32 GetScreenOffsetY();

    // Table cells; empty cells and the table's error texts come back as null.
    const char* Cell(int32 row, int32 column) const;
    uint32 CellHash(int32 row, int32 column) const;
    const char* RowText(int32 row) const;
    int32 FindRow(const char* key) const;

    bool m_loaded = false;
    int32 m_language = 0;
    char m_tablePath[kTablePathSize] = {};
    tbStringTable m_dialogueTable;
    tbStringTable m_speakerTable;
    // Dialogue table columns.
    int32 m_speakerColumn = -1;
    int32 m_branchColumn = -1;
    int32 m_nextColumns[kMaxChoices] = {-1, -1, -1};
    int32 m_triggerColumn = -1;
    int32 m_textColumn = -1;
    // Speaker table columns.
    int32 m_nameColumn = -1;
    int32 m_swapNameColumn = -1;
    int32 m_neutralNameColumn = -1;
    int32 m_wildcardColumn = -1;
    int32 m_keyColumn = -1;
    int32 m_portraitColumn = -1;
    int32 m_portraitZovaColumn = -1;
    int32 m_animColumn = -1;
    int32 m_voiceColumn = -1;
    int32 m_paletteColumn = -1;

    DialogueSpeaker* m_speakers = nullptr;
    int32 m_speakerCount = 0;
    uint32 m_prefixHashes[kPrefixCount] = {};
    int32 m_prefixIndex = kPrefix_GKM;

    DialogueLine m_lines[kMaxLines];
    uint32 m_lineIndex = 0;
    uint32 m_lineCount = 0;
    const char* m_currentTrigger = nullptr;
    f32 m_lineTime = 0.0f;
    f32 m_textSpeed = kDefaultTextSpeed;
    f32 m_pageCompleteTime = 0.0f;
    f32 m_timeSinceFinished = 0.0f;
    f32 m_blinkTime = 0.0f;
    bool m_fastReveal = false;
    bool m_waitForRelease = false;
    bool m_skipGate = true;
    bool m_jumped = false;
    bool m_restorePause = false;
    int32 m_updateDepth = 0;
    uint32 m_textColour = 0xFFFFFFFFu;

    Choice m_choices[kMaxChoices];
    int32 m_choiceCount = 0;
    int32 m_selection = 0;
    bool m_promptBuilt = false;
    CornerCursor* m_cursor = nullptr;
    tbTextComponent* m_answerKey = nullptr;
    tbTransformComponent m_cursorAnchor;

    TiledRectAnim* m_boxes[kBoxCount] = {};
    tbAnimComponent* m_arrow = nullptr;
    tbVector3 m_arrowHome;
    tbTextComponent* m_keyHint = nullptr;
    bool m_keyHintChoices = false;
    tbRenderPass* m_renderPass;
    tbRenderPass* m_defaultRenderPass;

    tbSoundComponent* m_sound;
    tbSoundHandle m_voice;
    int32 m_lastVoice = -1;
    bool m_voicePlaying = false;

    bool m_showSpeakerNames = true;
    bool m_customBoxPosition = false;
    tbVector3 m_boxPosition;
    bool m_cjkLayout = false;
    int32 m_versusSlot = -1;
    bool m_autoAdvance = false;
    int32 m_inputCount = 1;
    int32 m_inputPlayers[kMaxInputDevices] = {0, -1, -1, -1, -1, -1, -1, -1};
    uint32 m_overrideSpeakerHash = 0;
    int32 m_overridePalette = 0;
    NPCEventListener* m_listener = nullptr;
    DialogueCardMatch* m_cardMatch = nullptr;
    bool m_cardMatchUpdate = true;
};
