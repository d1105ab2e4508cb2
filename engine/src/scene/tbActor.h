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

    tbActor(tbEnv* env, tbSpawnPoint* spawnPoint);
    ~tbActor() override;

    virtual void Update(float dt);
    /// Just before the actor is destroyed or culled; derived classes store state into their
    /// spawn point here.
    virtual void OnDestroy() {}
    virtual void OnWrapped(const tbVector3& offset) { (void)offset; }
    virtual void OffsetStoredPositions(const tbVector3& offset) { (void)offset; }

    /// Marks the actor; its screen deletes it at the end of its update. Returns the former
    /// spawn point.
    tbSpawnPoint* Destroy();
    bool IsDestroyPending() const { return HasFlag(kFlag_DestroyPending); }
    void DeleteDestroyedChildren();
    /// Unlinks from the parent and deletes at once.
    void DeleteActor();
    bool IsRemovedOnAreaChange() const {
        return m_cullMode >= kCull_OnAreaChange && m_cullMode != kCull_OutsideActiveNoFlush;
    }

    void AddChild(tbActor* child);
    void InsertChildFront(tbActor* child);
    void RemoveChild(tbActor* child);
    tbActor* GetParent() const { return m_parent; }
    tbList& GetChildren() { return m_children; }
    tbListNode& GetChildNode() { return m_childNode; }

    tbVector3 GetPosition() const;
    const tbVector3& GetLocalPosition() const { return m_transform.GetPosition(); }
    void SetPosition(const tbVector3& p);
    void MoveByVelocity(const tbVector3& v);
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
    void SetFlag(uint32 n) { m_flags |= 1u << (n % 32); }
    void ClearFlag(uint32 n) { m_flags &= ~(1u << (n % 32)); }
    bool HasFlag(uint32 n) const { return (m_flags & (1u << (n % 32))) != 0; }

    void FaceLeft();
    void FaceRight();
    void FlipFacing();
    void FlipVertical();
    bool IsUpsideDown() const { return m_transform.GetScale().y < 0.0f; }
    bool IsFacingLeft() const;
    bool IsFacingRight() const;
    bool IsFacingX(float x) const;
    bool IsFacingActor(const tbActor& other) const { return IsFacingX(other.GetX()); }
    bool IsFacingDirection(float dx) const;
    void FaceTowardX(float x);
    void FaceActor(const tbActor& other);
    void FaceDirection(float dx);
    float ApplyFacing(float x) const { return IsFacingLeft() ? -x : x; }
    tbVector3 ApplyFacingToVector(const tbVector3& v) const;
    tbVector3 MakeFacingVector(float x, float y) const;

    bool IsSpawnName(const char* name) const;
    void SetCullModeFromSpawn();

    int32 GetTypeKey() const { return m_typeKey; }
    void SetTypeKey(int32 key) { m_typeKey = key; }
    tbEnv* GetEnv() const { return m_env; }
    int32 GetCullMode() const { return m_cullMode; }
    void SetCullMode(int32 mode) { m_cullMode = mode; }
    tbSpawnPoint* GetSpawnPoint() const { return m_spawnPoint; }
    /// Forgets the spawn point without telling it anything.
    void ClearSpawnPoint() { m_spawnPoint = nullptr; }
    float GetDeltaTime() const { return m_dt; }
    float GetClock() const { return m_clock; }
    float GetTimeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale; }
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
