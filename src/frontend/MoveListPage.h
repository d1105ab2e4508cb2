#pragma once

#include "core/tbTypes.h"

class MoveListRow;
class tbStringTable;

/// The move rows of one fighter, split into at most three pages: a row that would reach below
/// the list's bottom starts the next page.
class MoveListPage {
public:
    static constexpr int32 kRowMax = 20;
    static constexpr int32 kBreakMax = 2;
    static constexpr f32 kBottom = -7.0f, kCjkBottom = -6.39f;
    static constexpr f32 kTop = 5.0f, kCjkTop = 5.2f;

    /// Where each row of a list goes.
    struct Place {
        int32 lineOffset = 0;
        int32 page = 0;
    };
    /// Places `count` rows of `lines[i]` lines each; returns the number of pages.
    static int32 Lay(const int32* lines, int32 count, f32 lineHeight, bool cjk, Place* out);

    struct Def {
        int32 fighter = 0;
        int32 first = 0;
        int32 count = 0;
        f32 lineHeight = 0.0f;
        int32 player = 0;
        const tbStringTable* strings = nullptr;
        bool cjk = false;
    };
    /// The rows of `fighter`'s moves from `first`, at most `count` of them; a fighter without a
    /// record gets an empty list.
    MoveListPage(const Def& def);
    ~MoveListPage();
    MoveListPage(const MoveListPage&) = delete;
    MoveListPage& operator=(const MoveListPage&) = delete;

    /// Slides the rows to page `page`.
    void ShowPage(int32 page);
    /// Moves the rows and shows only those inside the list.
    void Update(f32 dt);

    int32 GetPageCount() const { return m_pageCount; }
    bool IsMultiPage() const { return m_pageCount > 1; }
    int32 GetRowCount() const { return m_rowCount; }
    MoveListRow* GetRow(int32 i) const { return (i >= 0 && i < m_rowCount) ? m_rows[i] : nullptr; }

private:
    MoveListRow* m_rows[kRowMax] = {};
    int32 m_rowCount = 0;
    int32 m_pageCount = 1;
    bool m_cjk;
};
