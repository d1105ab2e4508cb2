#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbTransformComponent.h"

class tbActorRef;
class tbEnv;
class tbActorBody;
class tbSpawnPoint;

/// The base of every game object: components, a transform, child actors, a time scale and
/// clock, an optional physics body and the spawn point it came from.
class tbActor : public tbComponentContainer {
public:
    enum {
        kFlag_DestroyPending = 0,
        /// Updated with the unscaled frame time when the screen scales time.
        kFlag_UnscaledTime = 1,
        /// Facing is kept in the transform's facing axis instead of the x scale's sign.
        kFlag_FacingAxis = 5,
    };

    /// How the screen removes the actor when it leaves the active area. An area flush is the
    /// immediate cull when the camera moves into a new area.
    enum CullMode : int32 {
        /// Never culled.
        kCull_Never = 0,
        /// Only when it lies outside the new area after the camera moves into one.
        kCull_OutsideNewArea = 1,
        /// Only by an area flush.
        kCull_OnAreaChange = 2,
        /// When outside the screen's area (and by a flush).
        kCull_OutsideArea = 3,
        /// The default: when outside the active area (and by a flush).
        kCull_OutsideActive = 4,
        /// When outside the camera view (with a margin) or the active area (and by a flush).
        kCull_OutsideView = 5,
        /// When outside the active area, never by a flush.
        kCull_OutsideActiveNoFlush = 6,
    };

    /// env is the screen the actor lives in; spawnPoint, when given, is told when the actor goes.
    tbActor(tbEnv* env, tbSpawnPoint* spawnPoint);
    /// Deletes the children, marks the spawn point removed for good and clears every reference to the actor.
    ~tbActor() override;

    /// Scales dt by the time scale, then updates the components, the children, and the clock.
    virtual void Update(float dt);
    /// Just before the actor is destroyed or culled; derived classes store state into their
    /// spawn point here.
    virtual void OnDestroy() {}
    /// The actor was moved by offset through a screen-wrap area.
    virtual void OnWrapped(const tbVector3& offset) { (void)offset; }
    /// The world was shifted by offset: move any position the actor keeps outside its transform.
    virtual void OffsetStoredPositions(const tbVector3& offset) { (void)offset; }

    /// Marks the actor; its screen deletes it at the end of its update. Returns the former
    /// spawn point.
    tbSpawnPoint* Destroy();
    bool IsDestroyPending() const { return HasFlag(kFlag_DestroyPending); }
    /// Deletes the children marked by Destroy, searching the rest of the tree below.
    void DeleteDestroyedChildren();
    /// Unlinks from the parent and deletes at once.
    void DeleteActor();
    /// Whether an area flush removes the actor (see CullMode).
    bool IsRemovedOnAreaChange() const {
        return m_cullMode >= kCull_OnAreaChange && m_cullMode != kCull_OutsideActiveNoFlush;
    }

    /// Appends (InsertChildFront: prepends) a child, which the actor then updates and deletes.
    void AddChild(tbActor* child);
    void InsertChildFront(tbActor* child);
    /// Unlinks a child of this actor without deleting it; anyone else's child is left alone.
    void RemoveChild(tbActor* child);
    tbActor* GetParent() const { return m_parent; }
    tbList& GetChildren() { return m_children; }
    tbListNode& GetChildNode() { return m_childNode; }

    /// The body's position when one is attached, else the transform's.
    tbVector3 GetPosition() const;
    const tbVector3& GetLocalPosition() const { return m_transform.GetPosition(); }
    /// Moves the transform and the body (which gets z = 0).
    void SetPosition(const tbVector3& p);
    /// Moves by v (units per second) over this frame: adds to the body's movement, or moves the transform by v x dt.
    void MoveByVelocity(const tbVector3& v);
    /// Moves by offset this frame, through the body as a velocity when the frame has a time step.
    void Translate(const tbVector3& offset);
    /// The first body attached owns the actor's position from then on.
    void AttachPhysicsComponent(tbActorBody* c, bool owned);
    /// Takes the body out of the actor's components, owned or not: the actor keeps the body's
    /// last position and the caller has the body from then on.
    void DetachPhysicsComponent(tbActorBody* c);
    tbActorBody* GetActorBody() const { return m_body; }
    tbTransformComponent& GetTransform() { return m_transform; }
    const tbTransformComponent& GetTransform() const { return m_transform; }

    void SetFlags(uint32 flags) { m_flags = flags; }
    uint32 GetFlags() const { return m_flags; }
    /// Flags by bit number (0 to 31), as the kFlag_ values.
    void SetFlag(uint32 n) { m_flags |= 1u << (n % 32); }
    void ClearFlag(uint32 n) { m_flags &= ~(1u << (n % 32)); }
    bool HasFlag(uint32 n) const { return (m_flags & (1u << (n % 32))) != 0; }

    /// Turns by the facing axis under kFlag_FacingAxis, else by the sign of the x scale.
    void FaceLeft();
    void FaceRight();
    void FlipFacing();
    /// Negates the y scale (IsUpsideDown then answers true).
    void FlipVertical();
    bool IsUpsideDown() const { return m_transform.GetScale().y < 0.0f; }
    bool IsFacingLeft() const;
    bool IsFacingRight() const;
    /// Whether x lies on the side the actor faces (the body's x is compared when one is attached).
    bool IsFacingX(float x) const;
    bool IsFacingActor(const tbActor& other) const { return IsFacingX(other.GetX()); }
    /// Whether dx points the way the actor faces; 0 never does.
    bool IsFacingDirection(float dx) const;
    /// Turns toward x unless already facing it.
    void FaceTowardX(float x);
    void FaceActor(const tbActor& other);
    /// Turns so dx points ahead; a dx of 0 flips the actor.
    void FaceDirection(float dx);
    /// x mirrored when the actor faces left: a forward offset in world terms.
    float ApplyFacing(float x) const { return IsFacingLeft() ? -x : x; }
    /// v in world terms for the facing: times the facing axis, or x mirrored by the x scale (z dropped).
    tbVector3 ApplyFacingToVector(const tbVector3& v) const;
    /// (x, y, 0) with x mirrored when the actor faces left.
    tbVector3 MakeFacingVector(float x, float y) const;

    /// Whether the spawn point's name hash is that of name; false without a spawn point.
    bool IsSpawnName(const char* name) const;
    /// Picks the cull mode from the spawn point's persist mode (modes it does not name keep the current one).
    void SetCullModeFromSpawn();

    /// The actor's kind key: the one its class sets, else the entity type it spawned as.
    int32 GetTypeKey() const { return m_typeKey; }
    void SetTypeKey(int32 key) { m_typeKey = key; }
    /// The screen the actor was made for; not owned.
    tbEnv* GetEnv() const { return m_env; }
    int32 GetCullMode() const { return m_cullMode; }
    void SetCullMode(int32 mode) { m_cullMode = mode; }
    /// The point that spawned the actor; null for one made at run time or after ClearSpawnPoint.
    tbSpawnPoint* GetSpawnPoint() const { return m_spawnPoint; }
    /// Forgets the spawn point without telling it anything.
    void ClearSpawnPoint() { m_spawnPoint = nullptr; }
    /// This frame's scaled time step, and the sum of all of them, in seconds.
    float GetDeltaTime() const { return m_dt; }
    float GetClock() const { return m_clock; }
    float GetTimeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale; }
    /// The tbActorRef objects pointing at this actor, cleared when it is deleted.
    tbList& GetReferences() { return m_references; }

private:
    /// The x the facing tests compare against: the body's when one is attached.
    float GetX() const;
    void UpdateChildren(float dt);

    tbList m_references;
    int32 m_typeKey = 0;
    tbEnv* m_env;
    uint32 m_flags = 0;
    int32 m_cullMode = kCull_OutsideActive;
    tbSpawnPoint* m_spawnPoint;
    float m_dt = 0.0f;
    float m_clock = 0.0f;
    float m_timeScale = 1.0f;
    tbActor* m_parent = nullptr;
    tbList m_children;
    tbListNode m_childNode;
    tbTransformComponent m_transform;
    tbActorBody* m_body = nullptr;
};
