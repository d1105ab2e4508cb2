#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"

class tbActor;
class tbShapeOrientedBox;

/// An edge of a room that leads to the opposite edge: whatever lies in the area comes out at
/// the matching place of its partner. Of each pair only one area is in the module-wide list
/// that the wrap queries walk; the queries reach the other through its partner. The level
/// object that places areas from spawn points does not exist yet, so in the game the list
/// stays empty and nothing wraps; an area made here in code takes part in every query.
class ScreenWrapArea {
public:
    enum Side : int32 { kSide_None = 0, kSide_Left = 1, kSide_Right = 2, kSide_Top = 3, kSide_Bottom = 4 };
    /// A box query's flags word: a horizontal wrap needs an area as tall as the box.
    static constexpr int32 kWrapFlag_WholeHeight = 0x100;

    ScreenWrapArea(const tbShape& box, int32 side);
    ~ScreenWrapArea();
    ScreenWrapArea(const ScreenWrapArea&) = delete;
    ScreenWrapArea& operator=(const ScreenWrapArea&) = delete;

    /// What an area does once it has found its partner: the first of the two to pair joins the
    /// list, and the offset leads from this area's inner edge to the partner's.
    void SetPartner(ScreenWrapArea* partner);

    /// Wrapping is switched on and at least one area is in the list.
    static bool AnyActive();
    /// Null while wrapping is off or the list is empty.
    static ScreenWrapArea* GetFirst();
    static ScreenWrapArea* GetNext(const ScreenWrapArea* area);
    /// The versus battles switch wrapping; on at start.
    static void SetWrapEnabled(bool on) { s_wrapEnabled = on; }
    static bool IsWrapEnabled() { return s_wrapEnabled; }

    /// Sums the offsets of the areas the box overlaps into out (z counts the matches); true when
    /// the last area considered matched.
    static bool WrapBox(const tbShape& box, bool forceEntering, bool forcePaused, int32 flags, tbVector3* out);
    /// The same for a turned box, with the oriented overlap test and the box's bounds.
    static bool WrapOrientedBox(const tbShapeOrientedBox& box, bool forceEntering, bool forcePaused, int32 flags,
                                tbVector3* out);

    const tbShape& GetBox() const { return m_box; }
    int32 GetSide() const { return m_side; }
    const tbVector3& GetOffset() const { return m_offset; }
    ScreenWrapArea* GetPartner() const { return m_partner; }
    bool IsPaired() const { return m_paired; }
    bool IsRegistered() const { return m_registered; }
    void SetActive(bool active) { m_active = active; }
    bool IsActive() const { return m_active; }
    void SetWrapsEntering(bool on) { m_wrapsEntering = on; }
    void SetWrapsPaused(bool on) { m_wrapsPaused = on; }
    /// A "WARP" area moves only flagged actors and is never used by the box queries.
    void SetWarp(bool on) { m_isWarp = on ? 1 : 0; }

private:
    /// The box test of the queries: a box overlap for axis-aligned boxes, the oriented test for
    /// turned ones.
    bool Qualifies(const tbShape& bounds, const tbShapeOrientedBox* turned, bool forceEntering, bool forcePaused) const;
    static bool Wrap(const tbShape& bounds, const tbShapeOrientedBox* turned, bool forceEntering, bool forcePaused,
                     int32 flags, tbVector3* out);

    static tbList s_wrapAreas;
    static bool s_wrapEnabled;

    tbShape m_box;
    int32 m_side;
    tbListNode m_listNode;
    ScreenWrapArea* m_partner = nullptr;
    bool m_paired = false;
    bool m_registered = false;
    tbVector3 m_offset;
    bool m_wrapsEntering = true;
    bool m_wrapsPaused = true;
    uint8 m_isWarp = 0;
    bool m_active = true;
};

/// Pauses (false) or resumes (true) an actor and all its children, depth first: actor flag bit 3
/// and the active byte of every combat core.
void SetEntityPausedRecursive(tbActor* actor, bool active);
