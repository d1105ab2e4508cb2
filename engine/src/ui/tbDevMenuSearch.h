#pragma once

#include "core/tbTypes.h"
#include "input/tbKeyboard.h"
#include "math/tbVector3.h"
#include "text/tbTextComponent.h"

class tbDevMenu;
class tbShape;
class tbShapeDraw;

/// The developer menu's search panel: lists every state whose name or category contains the
/// typed text; the highlighted result can be started, pinned or unpinned from the keyboard.
class tbDevMenuSearch {
public:
    static constexpr int32 kTextMax = 64;
    static constexpr int32 kResultMax = 128;
    static constexpr int32 kRowsInView = 20;
    static constexpr f32 kRowStep = 0.8f;
    static constexpr f32 kRepeatDelay = 0.4f;
    static constexpr f32 kRepeatStep = 0.04f;
    static constexpr uint32 kFrameColour = 0xFF202020u;
    static constexpr uint32 kCursorColour = 0xFFFFFFFFu;
    static constexpr uint32 kSelectionColour = 0xFF805830u;
    /// The text cursor shows for the first 50 of every 100 sixtieths of a second.
    static constexpr int32 kBlinkPeriod = 100;
    static constexpr int32 kBlinkShown = 50;

    /// Hidden and empty until shown; menu (not owned) starts and pins the results.
    explicit tbDevMenuSearch(tbDevMenu* menu);
    ~tbDevMenuSearch();
    tbDevMenuSearch(const tbDevMenuSearch&) = delete;
    tbDevMenuSearch& operator=(const tbDevMenuSearch&) = delete;

    /// While shown: fires player 0's pressed and held keys (repeating after kRepeatDelay), pastes on
    /// Ctrl+V and updates the texts.
    void Update(f32 dt);
    /// Showing clears the selection and places the rows again.
    void Show(bool visible);
    bool IsVisible() const { return m_visible; }

    /// Replaces the text (cut to 64 characters), puts the cursor at its end and filters.
    void SetText(const char* text);
    const char* GetText() const { return m_text; }
    /// The text cursor's character index (0 to the text's length).
    int32 GetCursor() const { return m_cursor; }
    /// Below -1 wraps to the last result; -1 or past the last result is none.
    void Select(int32 n);
    /// The selected result's index; -1 while the cursor is in the text field.
    int32 GetSelection() const { return m_selection; }
    int32 GetResultCount() const { return m_resultCount; }
    /// Result i's game state (unchecked index below GetResultCount).
    int32 GetResult(int32 i) const { return m_results[i]; }
    const tbTextComponent& GetNameRow(int32 i) const { return m_names[i]; }
    /// False after Alt hides the result rows.
    bool AreRowsShown() const { return m_rowsShown; }
    /// Seconds the panel has been shown (the cursor's blink follows it).
    f32 GetBlinkClock() const { return m_blink; }

    /// Where the panel draws, in world units: the outline round the result rows, the one round
    /// the text field, the text cursor (a vertical line; false while it blinks off or a result
    /// is selected) and the bar behind the selected row (false without a selection).
    tbShape GetPanelFrame() const;
    tbShape GetFieldFrame() const;
    bool GetTextCursor(tbVector3* top, tbVector3* bottom) const;
    bool GetSelectionBar(tbShape* bar) const;

    /// One fired key of the key table, by key number: editing keys edit, up and down select, Return
    /// (or space and right on a result) starts, i, p and u go to, pin and unpin on a result.
    void HandleKey(int32 key, bool shift);
    /// Clipboard text: typed at the cursor, a carriage return starts the selection.
    void Paste(const char* text);

private:
    void Filter();
    void PlaceRows();
    void Type(char c);
    void Edited();
    void StartSelected();
    /// The key's steps, each false for a key that is not its own.
    bool HandleStartKey(int32 key);
    bool HandleMoveKey(int32 key);
    bool HandleEraseKey(int32 key);
    /// Go to, pin and unpin, only while a result is selected.
    bool HandlePinKey(int32 key);
    void TypeKey(int32 key, bool shift);
    void Draw(f32 dt);
    void ShowShapes(bool shown);

    bool m_visible = false;
    char m_text[kTextMax + 1];
    int32 m_length = 0;
    int32 m_cursor = 0;
    tbTextComponent m_field;
    tbTextComponent m_names[kResultMax];
    tbTextComponent m_categories[kResultMax];
    int32 m_results[kResultMax];
    int32 m_resultCount = 0;
    int32 m_selection = -1;
    f32 m_blink = 0.0f;
    tbVector3 m_position;
    f32 m_held[tbKeyboard::kKeyCount];
    bool m_rowsShown = true;
    tbShapeDraw* m_panelShapes = nullptr;
    tbShapeDraw* m_fieldShapes = nullptr;
    tbDevMenu* m_menu;
};
