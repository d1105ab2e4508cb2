#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbRayCastResult.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class Player;
class tbAnimComponent;
class tbEnv;
class tbPhysicsComponentBox2D;

/// A segmented laser beam that shoots out from a point, runs along a straight line and bounces
/// off the level into a new beam, up to three times: the bird king's (kind 0), the giant king's
/// (kind 1) and the battle waist laser's (kind 2). The beam's position is its head; its tail
/// catches up once the head has struck something, and the beam goes when they meet. Its ten
/// segments strike as one attack. It is never hit.
class ZovaHawfelLaser final : public tbActor,
                              public CombatListener,
                              public tbCollisionListener,
                              public tbStateListener {
public:
    static constexpr int32 kTypeKey = 380;
    static constexpr int32 kSegments = 10;
    static constexpr int32 kKinds = 3;
    enum Kind : int32 { kKind_BirdKing = 0, kKind_GiantKing = 1, kKind_WaistLaser = 2 };
    enum State : int32 { kState_Extend = 0, kState_Travel = 1, kState_Retract = 2 };
    static constexpr f32 kMaxLength = 9.6f;
    static constexpr f32 kLengthSlack = 1e-3f;
    /// A segment's length; its sequence's frame k shows a piece k tenths of it long.
    static constexpr f32 kSegmentLength = 1.1f;
    static constexpr int32 kMostBounces = 3;
    /// The crusher blocks' type: every beam passes through them.
    static constexpr int32 kTransparentType = 382;

    struct KindRow {
        const char* bundle;
        AttackDef attack;
    };
    static const KindRow& Row(int32 kind);

    struct Def {
        tbVector3 origin;
        tbVector3 dir;
        tbVector3 offset;
        f32 speed = 0.0f;
        int32 depth = 0;
        ZovaHawfelLaser* parent = nullptr;
        int32 kind = 0;
    };
    ZovaHawfelLaser(tbEnv* env, const Def& def);
    ~ZovaHawfelLaser() override;

    void OffsetStoredPositions(const tbVector3& delta) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData&) override { return 0; }
    // tbCollisionListener.
    void OnCollision(const tbCollisionContact&) override {}
    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    /// The rays' filter: false for a crusher block (and, see `RayCast`, for a battle body met
    /// side-on).
    static bool FilterRayHit(f32 fraction, f32 x, f32 y, void* context, tbPhysicsComponentBox2D* component);
    /// The first reflection of a beam fired level: it leaves at 45 degrees up (or down), then
    /// mirrors off the wall or floor by the hit normal `n`.
    static tbVector3 ReflectDirection(const tbVector3& dir, const tbVector3& n, int32 depth, bool up);

    /// The waist laser's beam acts for `player`: its segments strike as his, the cube draws it
    /// rather than the beam itself, it is culled outside the active area and never reflects.
    void HandTo(const Player& player);

    /// How deep the chain of reflections may go (3 at construction).
    int32 m_maxBounces = kMostBounces;
    /// The giant king's: the x and y that the next reflection takes instead of the mirrored.
    tbVector3 m_nextDir;

    int32 GetKind() const { return m_kind; }
    int32 GetState() const { return m_state.GetState(); }
    int32 GetDepth() const { return m_depth; }
    int32 GetSegmentCount() const { return m_segmentCount; }
    f32 GetLength() const { return m_length; }
    const tbVector3& GetTail() const { return m_tail; }
    const tbVector3& GetDirection() const { return m_dir; }
    bool IsStopped() const { return m_stopped; }
    ZovaHawfelLaser* GetChild() const;
    ZovaHawfelLaser* GetParent() const;
    tbAnimComponent* GetSegment(int32 i) const { return (i >= 0 && i < kSegments) ? m_segments[i] : nullptr; }
    CombatCore* GetSegmentCore(int32 i) const { return (i >= 0 && i < kSegments) ? m_segmentCores[i] : nullptr; }
    tbAnimComponent* GetBlast() const { return m_blastAnim; }

private:
    tbRayCastResult Cast(const tbVector3& from, const tbVector3& to, uint32 mask) const;
    void SpawnReflection();
    void ShowBlast();
    void FollowCarrier();
    void Shift(const tbVector3& d);
    void LayoutSegments();
    void UpdateWaistLaser();
    bool IsFarBeyondView() const;

    tbAnimComponent* m_segments[kSegments] = {};
    /// One core a segment, owned here (the actor only lists them).
    CombatCore* m_segmentCores[kSegments] = {};
    int32 m_segmentCount = 0;
    f32 m_speed = 0.0f;
    tbStateComponent m_state;
    tbAnimComponent* m_readyAnim = nullptr;
    tbAnimComponent* m_blastAnim = nullptr;
    tbVector3 m_dir;
    tbVector3 m_tail;
    f32 m_length = 0.0f;
    int32 m_depth = 0;
    tbVector3 m_step;
    tbVector3 m_travel;
    bool m_stopped = false;
    bool m_reflected = false;
    tbActorRef m_child, m_parent;
    int32 m_kind = kKind_BirdKing;
    tbSoundComponent m_sound;
    tbRayCastResult m_hit;
};
