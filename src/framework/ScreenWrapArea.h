#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbRenderObject;
class tbShapeOrientedBox;
class tbSpawnPoint;

/// An invisible area of a level that makes one edge of a room lead to the opposite edge:
/// whatever moves into it comes out by a fixed offset at the matching place of its partner,
/// and sprites that straddle an edge are drawn a second time on the other side. Areas pair by
/// the spawn name in "PARTNER"; of each pair only one area is in the module-wide list that the
/// wrap queries walk, and the queries reach the other through its partner. Entity type 298.
class ScreenWrapArea : public tbActor, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 298;
    enum Side : int32 { kSide_None = 0, kSide_Left = 1, kSide_Right = 2, kSide_Top = 3, kSide_Bottom = 4 };
    enum State : int32 { kState_Waiting = 0, kState_Paired = 1 };
    /// A box query's flags word: a horizontal wrap needs an area as tall as the box.
    static constexpr int32 kWrapFlag_WholeHeight = 0x100;
    /// How far an area without "ACTUAL" reaches away from the room.
    static constexpr f32 kStretch = 1000.0f;
    static constexpr f32 kEdgeTileSize = 1.6f;
    static constexpr const char* kEdgeBundle = "effects/screenWrap.anb";

    /// Actor flag bits the wrap reads and writes.
    enum ActorBit : uint32 {
        kActorBit_Hidden = 2,    ///< never wrapped
        kActorBit_Paused = 3,    ///< wrapped only by areas that wrap paused
        kActorBit_Vertical = 4,  ///< in a vertical wrap: areas that wrap only such objects take it
        kActorBit_UsesWarps = 7,
    };

    /// `size` is the spawn rectangle in pixels.
    ScreenWrapArea(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& size);
    ~ScreenWrapArea() override;

    void OnDestroy() override;
    void OnEnterState() override;
    void UpdateState() override;

    /// What entering the paired state does: the first of the two to pair joins the list, and
    /// the offset leads from this area's inner edge to the partner's. Refuses itself and null.
    void SetPartner(ScreenWrapArea* partner);

    /// Wrapping is switched on and at least one area is in the list.
    static bool AnyActive();
    /// Null while wrapping is off or the list is empty.
    static ScreenWrapArea* GetFirst();
    static ScreenWrapArea* GetNext(const ScreenWrapArea* area);
    /// The versus battles switch wrapping; on at start.
    static void SetWrapEnabled(bool on) { s_wrapEnabled = on; }
    static bool IsWrapEnabled() { return s_wrapEnabled; }

    /// Where a point comes out: through the first area (or its partner) that wraps anything and
    /// contains it; the point unchanged, and a zero offset, when none does.
    static tbVector3 WrapPoint(const tbVector3& point, tbVector3* outOffset = nullptr);
    /// Sums the offsets of the areas the box overlaps into out (z counts the matches); true when
    /// the last area considered matched.
    static bool WrapBox(const tbShape& box, bool forceEntering, bool forcePaused, int32 flags, tbVector3* out);
    /// The same for a turned box, with the oriented overlap test and the box's bounds.
    static bool WrapOrientedBox(const tbShapeOrientedBox& box, bool forceEntering, bool forcePaused, int32 flags,
                                tbVector3* out);
    /// The offset the draw hook would draw the object's second copy at (z non-zero when some
    /// area matched), without touching its marks.
    static tbVector3 GetRenderOffset(const tbRenderObject& object);
    /// Wraps every child of the actor, and theirs, that stands in an area.
    static void WrapActors(tbActor* actor);
    /// Some sprite of the actor or of a descendant is drawn across a top or bottom edge.
    static bool IsDrawnWrapped(tbActor* actor);

    int32 GetState() const { return m_state.GetState(); }
    const tbShape& GetBox() const { return m_box; }
    int32 GetSide() const { return m_side; }
    const tbVector3& GetOffset() const { return m_offset; }
    ScreenWrapArea* GetPartner() const;
    const char* GetPartnerName() const { return m_partnerName; }
    bool IsPaired() const { return m_paired; }
    bool IsRegistered() const { return m_registered; }
    void SetActive(bool active) { m_active = active; }
    bool IsActive() const { return m_active; }
    bool WrapsEntering() const { return m_wrapsEntering; }
    bool WrapsPaused() const { return m_wrapsPaused; }
    void SetWrapsEntering(bool on) { m_wrapsEntering = on; }
    void SetWrapsPaused(bool on) { m_wrapsPaused = on; }
    bool IsWarp() const { return m_isWarp != 0; }
    bool ShowsEdge() const { return m_showEdge; }
    int32 GetEdgeTileCount() const { return m_edgeTileCount; }
    tbAnimComponent* GetEdgeTile(int32 i) const;

private:
    /// The box test of the queries: a box overlap for axis-aligned boxes, the oriented test for
    /// turned ones.
    bool Qualifies(const tbShape& bounds, const tbShapeOrientedBox* turned, bool forceEntering, bool forcePaused) const;
    static bool Wrap(const tbShape& bounds, const tbShapeOrientedBox* turned, bool forceEntering, bool forcePaused,
                     int32 flags, tbVector3* out);
    /// The draw rule; with `mark` it also writes the object's vertical-wrap mark.
    static tbVector3 RenderOffset(tbRenderObject& object, bool mark);
    static tbVector3 DrawHook(const tbRenderObject* object);
    static void WrapActor(tbActor* actor);
    void MakeEdgeTiles();
    /// Leaves the list with the pair: the registered one of the pair goes, whichever of the
    /// two is going.
    void Unpair();

    static tbList s_wrapAreas;
    static bool s_wrapEnabled;

    tbStateComponent m_state;
    tbShape m_box;
    int32 m_side = kSide_None;
    tbListNode m_listNode;
    tbActorRef m_partner;
    char m_partnerName[64] = {};
    bool m_paired = false;
    bool m_registered = false;
    bool m_badPartnerTold = false;
    tbVector3 m_offset;
    bool m_wrapsEntering = true;
    bool m_wrapsPaused = true;
    bool m_showEdge = false;
    uint8 m_isWarp = 0;
    int32 m_edgeTileCount = 0;
    bool m_active = true;
    tbAnimComponent** m_edgeTiles = nullptr;
};

/// Pauses (false) or resumes (true) an actor and all its children, depth first: actor flag bit 3,
/// the paused mark of every sprite and text, and the active byte of every combat core.
void SetEntityPausedRecursive(tbActor* actor, bool active);
