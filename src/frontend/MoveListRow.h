#pragma once

#include "core/tbTypes.h"
#include "frontend/BattleMoveTable.h"
#include "math/tbVector3.h"

class tbShapeDraw;
class tbStringTable;
class tbTextComponent;

/// One move of the versus moves list: its name, buttons and description side by side, placed
/// by its line in the list and by its page; it slides when the shown page changes.
class MoveListRow {
public:
    static constexpr f32 kOriginX = -17.0f, kOriginY = 4.8f;
    static constexpr f32 kPageStep = 12.0f, kCjkPageStep = 11.39f, kCjkDrop = 0.2f;
    static constexpr f32 kHalfWidth = 17.6f;
    static constexpr f32 kSlideSpeed = 100.0f;
    static constexpr uint32 kDescriptionColour = 0xFF969696u, kStripeColour = 0xFF2C2C2Cu;
    /// The buttons text of the parry for a pad whose parry lacks a binding of its own.
    static constexpr const char* kParryShoulderL = "<b action=buttonL></b>";
    static constexpr const char* kParryShoulderR = "<b action=buttonR></b>";

    struct Def {
        int32 index = 0;
        int32 player = 0;
        int32 fighter = 0;
        f32 lineHeight = 0.0f;
        bool cjk = false;
    };
    MoveListRow(const BattleMoveTable::Move& move, const tbStringTable* strings, const Def& def);
    ~MoveListRow();
    MoveListRow(const MoveListRow&) = delete;
    MoveListRow& operator=(const MoveListRow&) = delete;

    /// The lines the row's texts take (1 at least).
    int32 GetLineCount() const;
    /// Where the row lives: its line offset on its own page.
    void Place(int32 lineOffset, int32 page);
    /// The page the list shows; the row slides toward its place at kSlideSpeed.
    void ShowPage(int32 page);
    void Update(f32 dt);
    void SetVisible(bool visible);

    int32 GetPage() const { return m_page; }
    int32 GetLineOffset() const { return m_lineOffset; }
    f32 GetY() const { return m_y; }
    f32 GetTargetY() const;
    /// The top and bottom of the row's box at its current place: the texts hang from its y.
    f32 GetTop() const { return m_y; }
    f32 GetBottom() const { return m_y - 2.0f * HalfHeight(); }
    bool IsVisible() const { return m_visible; }
    const tbTextComponent* GetName() const { return m_texts[0]; }
    const tbTextComponent* GetButtons() const { return m_texts[1]; }
    const tbTextComponent* GetDescription() const { return m_texts[2]; }

    /// Half the height of a row of `lines` lines.
    static f32 HalfHeight(int32 lines, f32 lineHeight);
    /// The row's y on its page (page-local) for a line offset.
    static f32 LineY(int32 lineOffset, f32 lineHeight, bool cjk);

private:
    f32 HalfHeight() const { return HalfHeight(GetLineCount(), m_lineHeight); }
    void Layout();

    tbTextComponent* m_texts[3] = {};
    tbShapeDraw* m_stripe = nullptr;
    int32 m_index;
    f32 m_lineHeight;
    bool m_cjk;
    int32 m_lineOffset = 0;
    int32 m_page = 0;
    int32 m_shownPage = 0;
    f32 m_y = 0.0f;
    f32 m_velocity = 0.0f;
    bool m_visible = true;
};
