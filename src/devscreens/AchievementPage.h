#pragma once

#include "core/tbTypes.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class AchievementRow;
class MenuVScrollBar;
class tbStringTable;
class tbTextComponent;

/// One screen of the achievements of a kind, with its title and scroll bar. It enters and
/// leaves by sliding; a page that has slid out hides its rows and retires.
class AchievementPage : public tbActor, public tbStateListener {
public:
    enum State : int32 {
        kState_Shown = 0,
        kState_Retired,
        kState_OutLeft,
        kState_OutRight,
        kState_InFromLeft,
        kState_InFromRight,
        kState_OutUp,
        kState_OutDown,
        kState_InFromAbove,
        kState_InFromBelow,
    };
    static constexpr int32 kMaxRows = 4;
    static constexpr f32 kSpeed = 300.0f;
    static constexpr f32 kRowX = -15.2f;
    static constexpr uint32 kBattleKind = 6;

    struct Def {
        int32 kind = 0;
        int32 scroll = 0;
        int32 screens = 0;
        int32 transition = 0;
        int32 rowsPerPage = 0;
    };
    AchievementPage(tbEnv* env, const tbStringTable& strings, const Def& def);
    ~AchievementPage() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    /// The first row's y for the platform's language.
    static f32 GetFirstRowY();
    void SetScrollIndex(f32 fraction);
    /// Asks for a state; it takes effect at the page's next update.
    void SetState(int32 state) { m_state.SetState(state, true); }
    int32 GetState() const { return m_state.GetState(); }
    bool IsSliding() const { return m_state.GetState() >= kState_OutLeft || m_state.IsStatePending(); }

    int32 GetKind() const { return m_kind; }
    int32 GetScroll() const { return m_scroll; }
    int32 GetRowCount() const { return m_rowCount; }
    AchievementRow* GetRow(int32 i) const { return m_rows[i]; }
    MenuVScrollBar* GetScrollBar() const { return m_scrollBar; }
    tbTextComponent* GetTitle() const { return m_title; }
    uint32 GetAccentColour() const { return m_accent; }
    const tbVector3& GetFirstRowPosition() const { return m_first; }

private:
    void Place();
    void ShowRows(bool horizontal);
    f32 Step() const;

    tbStateComponent m_state;
    int32 m_kind;
    int32 m_scroll;
    int32 m_rowsPerPage;
    int32 m_rowCount = 0;
    AchievementRow* m_rows[kMaxRows] = {};
    MenuVScrollBar* m_scrollBar;
    tbTextComponent* m_title;
    tbVector3 m_first;
    tbVector3 m_barOffset;
    tbVector3 m_titleOffset;
    uint32 m_accent = 0xffffffffu;
    f32 m_dt = 0.0f;
};
