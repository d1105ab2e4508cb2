#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class tbActor;
class tbPhysicsComponentBox2D;

/// Keeps characters from standing inside each other. Every listener sits in one list shared
/// by the screen; once per physics step UpdateAll lets each push its own body sideways away
/// from the listeners it overlaps, harder the deeper the overlap, or exactly out of a solid
/// one. A listener in stand mode pushes nothing and only records who is above or below it. A
/// pushing listener (its pushing byte set, or in push-through mode) charges through the others:
/// nothing sends it back or slows it, and whoever it overlaps is shoved out of its way at the
/// full push speed. Two pushing listeners, like two plain ones, push each other apart.
class ProximityDisplacerListener : public tbComponent {
public:
    typedef bool (*IgnoreFn)(ProximityDisplacerListener* self, ProximityDisplacerListener* other);

    enum Flag : uint32 {
        /// Stand mode: another listener overlaps from below.
        kFlag_OtherBelow = 0x1,
        /// Stand mode: another listener overlaps from above.
        kFlag_OtherAbove = 0x2,
        kFlag_PushedRight = 0x4,
        kFlag_PushedLeft = 0x8,
    };
    enum Mode : int32 { kMode_Push = 0, kMode_Stand = 1, kMode_PushThrough = 2 };
    enum FilterOverride : int32 { kFilter_ByFlag = 0, kFilter_Off = 1, kFilter_On = 2 };
    static constexpr int32 kPairListSize = 9;
    static constexpr f32 kDefaultPushSpeed = 18.0f;
    static constexpr f32 kDefaultDamping = 0.75f;
    static constexpr f32 kDefaultHalfExtent = 1.6f;
    /// Centres closer than this in x overlap exactly.
    static constexpr f32 kExactOverlap = 0.01f;
    /// The gap an exact push out of a solid leaves.
    static constexpr f32 kSolidClearance = 0.01f;
    /// In stand mode the box is this much of its half height.
    static constexpr f32 kStandHeightFactor = 0.75f;
    /// Stand mode counts another listener within this much of its own half width (plus the other's).
    static constexpr f32 kStandReach = 0.8f;
    static constexpr f32 kSideDrawTime = 1.0f;

    ProximityDisplacerListener();
    ~ProximityDisplacerListener() override;

    void Update(float dt) override;

    /// The first enable after a disable enters the list again; a disable leaves it.
    void SetEnabled(bool on);
    bool IsEnabled() const { return m_enabled != 0; }
    void SetPhysics(tbPhysicsComponentBox2D* body) { m_pPhysics = body; }
    tbPhysicsComponentBox2D* GetPhysics() const { return m_pPhysics; }
    /// The half extents become the body's (undoing any growth); nothing without a body.
    void SetExtentsFromBody();
    /// Widens (or narrows) the box by the vector on each side, on top of any earlier growth.
    void GrowExtents(const tbVector3& by) { m_halfExtents += by; }
    void SetMode(int32 mode) { m_mode = mode; }
    int32 GetMode() const { return m_mode; }
    bool IsFiltered() const;
    /// In push-through mode, or in push mode with the pushing byte set.
    bool IsPushing() const { return m_mode == kMode_PushThrough || (m_mode == kMode_Push && m_pushing != 0); }
    tbShape GetShape() const;
    bool IsOverOther() const { return (m_flags & kFlag_OtherBelow) != 0; }
    bool IsUnderOther() const { return (m_flags & kFlag_OtherAbove) != 0; }
    bool WasPushedRight() const { return (m_flags & kFlag_PushedRight) != 0; }
    bool WasPushedLeft() const { return (m_flags & kFlag_PushedLeft) != 0; }
    uint32 GetFlags() const { return m_flags; }
    int32 GetPairCount() const { return m_pairCount; }
    int32 GetRandomSide() const { return m_randomSide; }
    f32 GetLastStep() const { return m_lastStep; }

    /// Once per physics step: every listener's per-step values are cleared and, with two or
    /// more listeners, each resolves its overlaps in list order.
    static void UpdateAll(f32 dt);
    static tbList& GetList();

    // Set by the owners directly.
    uint8 m_suspended = 0;
    uint8 m_solid = 0;
    /// While set, its owner is never moved out of other listeners' boxes (it still pushes them).
    uint8 m_notPushed = 0;
    /// While set (in push mode), its owner charges through the others; fighters set it for the
    /// moves that barge through a crowd.
    uint8 m_pushing = 0;
    f32 m_pushSpeed = kDefaultPushSpeed;
    f32 m_damping = kDefaultDamping;
    tbVector3 m_halfExtents{kDefaultHalfExtent, kDefaultHalfExtent, kDefaultHalfExtent};
    tbVector3 m_grow;
    uint8 m_filtered = 0;
    int32 m_filterOverride = kFilter_ByFlag;
    /// Takes the position from this actor; no body needed.
    tbActor* m_entity = nullptr;
    /// Others pushed by this listener also get its body's pending movement x.
    uint8 m_carry = 0;
    /// 0 by position; 1 this listener counts as on the right of anyone it pushes, else on the left.
    int32 m_sideOverride = 0;
    IgnoreFn m_ignore = nullptr;
    void* m_owner = nullptr;
    /// Decides the side of an exact overlap; drawn anew every second.
    int32 m_randomSide;

private:
    void Resolve();
    tbVector3 GetCentre() const;
    bool InPairList(const ProximityDisplacerListener* other) const;
    /// The exact push that takes this listener's box out of the solid one, for the way it is
    /// sent (toward +x with `right`).
    f32 ExactPush(const tbShape& own, const tbShape& solid, bool right) const;
    /// Whether the two listeners' bodies meet through their collision filters (always, where
    /// neither listens filtered).
    bool MeetsThroughFilter(const ProximityDisplacerListener& other) const;
    /// The push of this listener sent away from `other` (the way its centre lies, unless its side
    /// is overridden), scaled by how deep the boxes overlap; damps this one's movement `m`.
    f32 PushAside(ProximityDisplacerListener* other, const tbShape& own, const tbShape& theirs, bool makeWay,
                  tbVector3* m);
    /// The push of two listeners centred on each other, sent opposite ways by the walls beside
    /// them or the listener's own side; the other one is moved at once and paired.
    f32 PushApartFromExactOverlap(ProximityDisplacerListener* other, const tbShape& own, const tbShape& theirs,
                                  bool makeWay, tbVector3* m);

    tbListNode m_listNode;
    int32 m_pairCount = 0;
    ProximityDisplacerListener* m_pairList[kPairListSize] = {};
    uint32 m_flags = 0;
    int32 m_mode = kMode_Push;
    tbPhysicsComponentBox2D* m_pPhysics = nullptr;
    uint8 m_enabled = 1;
    f32 m_sideTimer = kSideDrawTime;
    f32 m_lastStep = 0.0f;
};
