#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

class BodySwapRow;
class MenuVScrollBar;
class MessagePrompt;
class TiledRectAnim;
class tbShapeDraw;
class tbTextComponent;

/// The body-swap settings: for every story character with its own pronoun texts, whether it
/// shows a male or a female body and which pronouns its texts use, plus rows that set all of
/// them at once (all, random, default, opposite). The choices are written into the working
/// save slot as they are made; committing them is the owner's business.
///
/// It runs as a game state of its own (leaving returns to the title), embedded in the file
/// select's new-file dialog, or embedded over play in the pause menu, where leaving after a
/// change shows a warning first. An embedding owner updates it by hand and deletes it once
/// IsClosed answers yes.
class BodySwapEnv : public tbEnv {
public:
    static constexpr int32 kMaxRowsCount = 23;
    static constexpr int32 kVisibleRows = 5;
    static constexpr int32 kEntryCount = 18;
    /// Entries from 15 on are not counted when the "all" row shows whether every one agrees.
    static constexpr int32 kAllRowEntries = 15;
    static constexpr f32 kRowSpacing = 2.8f;
    static constexpr f32 kScrollTime = 0.1f;
    static constexpr f32 kFirstRepeat = 0.3f;
    static constexpr f32 kNextRepeat = 0.125f;
    static constexpr f32 kInputDelay = 1.0f / 30.0f;
    static constexpr int32 kWarningKind = 35;
    static constexpr int32 kSound_Move = 72;
    static constexpr int32 kSound_ChooseTop = 78;
    static constexpr int32 kSound_Choose = 84;
    static constexpr int32 kSound_Refuse = 253;
    static constexpr int32 kSound_Close = 77;
    static constexpr int32 kSound_Music = 36;

    enum Input : int32 { kInput_Left, kInput_Right, kInput_Up, kInput_Down, kInput_Confirm, kInputCount };

    BodySwapEnv(bool embedded, bool overPlay);
    ~BodySwapEnv() override;
    static BodySwapEnv* Create(bool embedded, bool overPlay);

    void Update(float dt) override;

    bool IsClosed() const { return m_bClosed; }
    bool HasChanged() const { return m_bChanged; }
    bool IsEmbedded() const { return m_bEmbedded; }
    bool IsOverPlay() const { return m_bOverPlay; }
    bool IsEnglish() const { return m_bEnglish; }
    bool IsCoop() const { return m_bCoop; }

    /// Confirms option `option` of row `row`: the settings it stands for go into the slot.
    void Apply(int32 row, int32 option);

    int32 GetRowCount() const { return m_bodyRowCount; }
    BodySwapRow* GetRow(int32 index) const;
    int32 GetSelectedRow() const { return m_row; }
    int32 GetSelectedColumn() const { return m_column; }
    int32 GetTopRow() const { return m_topRow; }
    int32 GetRandomCount() const { return m_randomCount; }
    bool IsScrolling() const { return !m_scrollTween.IsDone(); }
    MessagePrompt* GetWarning() const { return m_pWarning; }
    MenuVScrollBar* GetScrollBar() const { return m_pScrollBar; }
    tbTextComponent* GetPronounHeading() const { return m_pTextHeading; }
    f32 GetColumnX() const { return m_columnX; }
    void PlaySound(int32 event);

private:
    void Close();
    /// Counts an input held on: at once, then after the first delay and then every step.
    bool RepeatInput(int32 index, bool on);
    void ReadInput();
    void Back();
    void MoveRow(int32 direction);
    void MoveColumn(int32 direction);
    /// A body for one entry: for `player`, and on the first player's row its pronouns follow.
    void SetEntryBody(int32 entry, int32 body, int32 player, bool pronounsFollow);
    tbTextComponent* MakeText(const char* key, uint32 colour, uint32 align, const tbVector3& at);

    bool m_bEmbedded;
    bool m_bOverPlay;
    bool m_bClosed = false;
    bool m_bChanged = false;
    bool m_bEnglish = true;
    bool m_bCoop = false;
    f32 m_frameTime = 0.0f;
    tbStringTable m_strings;
    tbSoundComponent m_sound;
    tbShapeDraw* m_pMask = nullptr;
    f32 m_columnX = -1.0f;
    int32 m_randomCount = 0;
    int32 m_row = 0;
    int32 m_column = 0;
    bool m_rInput[kInputCount] = {};
    f32 m_rRepeatTime[kInputCount] = {};
    bool m_rFirstRepeat[kInputCount] = {true, true, true, true, true};
    bool m_bBack = false;
    uint32 m_savedClearColor = 0;
    int32 m_bodyRowCount = 0;
    BodySwapRow* m_rRows[kMaxRowsCount] = {};
    f32 m_rowSpacing = kRowSpacing;
    int32 m_topRow = 0;
    int32 m_scrollStep = 1;
    tbTween m_scrollTween;
    MessagePrompt* m_pWarning = nullptr;
    int32 m_savedLevelWord = 0;
    TiledRectAnim* m_pFooterFrame = nullptr;
    tbTextComponent* m_pConfirmText = nullptr;
    tbTextComponent* m_pBackText = nullptr;
    tbTextComponent* m_pTextHeading = nullptr;
    MenuVScrollBar* m_pScrollBar = nullptr;
    /// The four body-swap words of the working slot at construction.
    uint64 m_rStartWords[4] = {};
};
