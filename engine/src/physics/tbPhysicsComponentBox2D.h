#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsShape.h"
#include "scene/tbActorBody.h"

class b2Body;
class b2Fixture;
class tbCollisionListener;
class tbPhysicsWorldComponent;
class tbTransformComponent;
struct tbPhysicsBodyDef;
struct tbPhysicsBoxDef;

/// Gives an actor (or a level shape) a body in the physics world, writes the body position
/// into the owner's transform and turns this frame's contacts into side bits and category
/// words that game code polls.
class tbPhysicsComponentBox2D : public tbActorBody {
    TB_COMPONENT_TYPE(tbPhysicsComponentBox2D)

public:
    /// Asked by the contact listener before its one-way rules; false drops the contact.
    typedef bool (*ShouldCollideFn)(tbPhysicsComponentBox2D* self, tbPhysicsComponentBox2D* other,
                                    const tbVector3& normal);

    static constexpr uint8 kContactGround = 0x1;
    static constexpr uint8 kContactCeiling = 0x2;
    static constexpr uint8 kContactWallLeft = 0x4;
    static constexpr uint8 kContactWallRight = 0x8;

    static constexpr s32 kShapeSolid = 0;
    static constexpr s32 kShapeSensor = 1;

    /// Shapes the engine makes all carry this rounding radius (the library's default is larger).
    static constexpr f32 kPolygonRadius = 0.002f;

    /// No body until CreateBody; listener (may be null) hears this body's contacts. Neither is owned.
    tbPhysicsComponentBox2D(tbPhysicsWorldComponent* world, tbCollisionListener* listener);
    /// Destroys the body in its world (contacts ending with it see no component any more).
    ~tbPhysicsComponentBox2D() override;

    /// Copies the body position to the target transform, zeroes friction while airborne, and clears
    /// this frame's contacts for the next step (a sleeping body keeps them).
    void Update(float dt) override;

    // Body.
    /// Makes the body in the world; once only (asserts). The shapes come after.
    void CreateBody(const tbPhysicsBodyDef& def);
    /// Null before CreateBody.
    b2Body* GetBody() const { return m_pPhysicsBody; }
    tbPhysicsWorldComponent* GetPhysicsWorld() const { return m_pPhysicsWorld; }
    /// Adds the box the def describes; the first shape added becomes the primary one the filters
    /// act on. out, when given, receives the shape.
    void AddBoxShape(const tbPhysicsBoxDef& def, tbPhysicsShape* out = nullptr);
    /// A two-sided segment in body coordinates (level outlines, slopes).
    void AddEdgeShape(tbPhysicsShape* out, const tbVector3& v1, const tbVector3& v2, f32 friction, uint32 category,
                      uint32 mask);
    /// Resizes the primary box in place (same centre) and recomputes the mass.
    void SetBoxSize(const tbVector3& halfExtents);
    /// Recomputes mass from the shapes' densities.
    void RefreshMass();
    /// Changes the body type; nothing without a body.
    void SetStatic();
    void SetKinematic();
    void SetDynamic();
    bool IsStatic() const;
    /// The first shape added: the one contacts are recorded for and the filter calls change.
    const tbPhysicsShape& GetPrimaryShape() const { return m_primaryShape; }
    /// kShapeSolid or kShapeSensor: the kind of the shape added last.
    s32 GetLastShapeKind() const { return m_lastShapeKind; }

    // Motion.
    /// Teleports the body (z ignored) and wakes it; nothing without a body.
    void SetPosition(const tbVector3& p) override;
    tbVector3 GetPosition() const override;
    /// The body's turn in radians; 0 without a body.
    void SetAngle(f32 angle);
    f32 GetAngle() const;
    /// A body with fixed rotation never turns under contacts; false without a body.
    void SetFixedRotation(bool on);
    bool IsFixedRotation() const;
    /// The Box2D body's own velocity. A character body moves by its own velocity instead
    /// (tbPhysicsCharacterBox2D::SetVelocity, or tbPhysicsUtils::SetBodyVelocity for either
    /// kind): set here, a character's kinematic body would drift through walls unswept.
    void SetLinearVelocity(const tbVector3& v);
    void SetVelocityX(f32 x);
    void SetVelocityY(f32 y);
    tbVector3 GetLinearVelocity() const;
    /// Sets the vertical velocity to y only when that is faster upward than the current one.
    void RaiseVelocityY(f32 y);
    /// Multiplies world gravity for this body (EnableGravity: 1 or 0); GetGravityScale is 0 without a body.
    void SetGravityScale(f32 scale);
    f32 GetGravityScale() const;
    void EnableGravity(bool on);
    /// The rate at which this body's velocity integration (gravity, damping) runs in the step.
    void SetTimeScale(f32 scale);
    f32 GetTimeScale() const { return m_bodyTimeScale; }
    /// Gives the body a mass of 1 keeping its rotational inertia about the centre.
    void SetUnitMass();
    /// Wakes (and wakes again at the next update) or puts the body to sleep.
    void SetAwake(bool on);

    /// Movement queued for the next step, in units per second: only character bodies use it (see
    /// tbPhysicsCharacterBox2D); a plain body ignores it.
    void AddMovementX(f32 x) { m_movement.x += x; }
    void AddMovementY(f32 y) { m_movement.y += y; }
    void AddMovement(const tbVector3& v) override { m_movement += v; }
    void SetMovement(const tbVector3& v) { m_movement = v; }
    void ClearMovement() { m_movement = tbVector3(); }
    const tbVector3& GetMovement() const { return m_movement; }

    /// The transform each update writes the body's position into (not owned; null for none).
    void SetTargetTransform(tbTransformComponent* transform) override { m_pTargetTransform = transform; }
    tbTransformComponent* GetTargetTransform() const { return m_pTargetTransform; }
    /// Writes the body position into the target transform now (z 0).
    void CopyPositionToTransform();

    // Filters of the primary shape.
    /// The filters act on the primary shape, which must exist (asserted).
    void SetCollisionFilter(uint32 category, uint32 mask);
    void GetCollisionFilter(uint32& category, uint32& mask) const;
    void AddCategoryBits(uint32 bits);
    void RemoveCategoryBits(uint32 bits);
    void SetMaskBits(uint32 bits);
    void AddMaskBits(uint32 bits);
    void RemoveMaskBits(uint32 bits);
    uint32 GetCategoryBits() const;
    uint32 GetMaskBits() const;
    /// The same non-zero group decides alone: positive always collides, negative never.
    void SetGroupIndex(int16 group);
    /// The primary shape's friction, also the value restored on landing.
    void SetFriction(f32 friction);
    /// The primary shape's half extents in world units.
    tbVector3 GetHalfExtents() const;

    // Contacts.
    /// Contact sides found in the last step (the Was... forms: the step before); the normal's
    /// dominant axis decides the side.
    bool IsOnGround() const { return (m_contactBits & kContactGround) != 0; }
    bool IsTouchingCeiling() const { return (m_contactBits & kContactCeiling) != 0; }
    bool IsTouchingWallLeft() const { return (m_contactBits & kContactWallLeft) != 0; }
    bool IsTouchingWallRight() const { return (m_contactBits & kContactWallRight) != 0; }
    bool HasContact() const { return m_contactBits != 0; }
    bool WasOnGround() const { return (m_prevContactBits & kContactGround) != 0; }
    bool WasTouchingCeiling() const { return (m_prevContactBits & kContactCeiling) != 0; }
    bool WasTouchingWallLeft() const { return (m_prevContactBits & kContactWallLeft) != 0; }
    bool WasTouchingWallRight() const { return (m_prevContactBits & kContactWallRight) != 0; }
    bool IsTouchingWall(bool left) const { return left ? IsTouchingWallLeft() : IsTouchingWallRight(); }
    bool IsTouchingAnyWall() const { return IsTouchingWallLeft() || IsTouchingWallRight(); }
    /// Whether a wall on the side x points to was touched (0 is never blocked); Vertically: ceiling
    /// or ground.
    bool IsBlockedHorizontally(f32 x) const;
    bool IsBlockedVertically(f32 y) const;
    /// Categories of the shapes touched on that side in the last step (platform layers only while
    /// they moved into this body).
    uint32 GetWallCategories(bool left) const { return left ? m_wallLeftCategories : m_wallRightCategories; }
    uint32 GetRightWallCategories() const { return m_wallRightCategories; }
    uint32 GetCeilingCategories() const { return m_ceilingCategories; }
    uint32 GetGroundCategories() const { return m_groundCategories; }
    /// Categories touched on any side in the last step.
    uint32 GetAnyContactCategories() const;
    /// Categories of every shape touched in the last step, whatever the side.
    uint32 GetContactFlags() const { return m_contactCategories; }
    uint8 GetContactBits() const { return m_contactBits; }
    uint8 GetPreviousContactBits() const { return m_prevContactBits; }
    /// Marks contact sides (kContact... bits) as touched in this step, as a reported contact would.
    void AddContactBits(uint8 bits) { m_contactBits |= bits; }
    /// Forgets the contacts reported so far, as an awake body's update does every frame: for
    /// the owner of a static body (never awake) that reads what moving characters touch it with
    /// each step.
    void ClearContacts() { ResetContacts(); }
    /// Forgets some contact sides (kContact... bits) until the next step reports them.
    void ClearContactBits(uint8 bits) { m_contactBits &= static_cast<uint8>(~bits); }

    /// Records one contact: normal points from the other object toward this one.
    void OnContact(const tbVector3& normal, tbPhysicsComponentBox2D* other, b2Fixture* otherFixture,
                   b2Fixture* ownFixture, uint8 pushed = 0);
    /// The listener's answer whether the contact may stand; true without a listener.
    bool AskCanCollide(tbPhysicsComponentBox2D* other, b2Fixture* ownFixture, b2Fixture* otherFixture,
                       const tbVector3& normal);

    // Flags, listener, user word.
    /// The 64 flag bits as two words (high: bits 32 to 63; bit 33 carries a pending wake-up);
    /// Has... is true when any of them is set.
    void SetCollisionFlags(uint32 low, uint32 high);
    void AddCollisionFlags(uint32 low, uint32 high);
    void ClearCollisionFlags(uint32 low, uint32 high);
    bool HasCollisionFlags(uint32 low, uint32 high) const;
    uint64 GetCollisionFlags() const { return m_collisionFlags; }
    /// The flag word itself, for callers that change several bits at once.
    uint64& GetCollisionFlagsRef() { return m_collisionFlags; }
    bool HasFlagBit(int32 bit) const { return ((m_collisionFlags >> bit) & 1u) != 0; }
    void SetFlagBit(int32 bit) { m_collisionFlags |= (uint64(1) << bit); }
    void ClearFlagBit(int32 bit) { m_collisionFlags &= ~(uint64(1) << bit); }
    /// Hears this body's contacts; not owned, null for none.
    void SetContactListener(tbCollisionListener* listener) { m_pContactListener = listener; }
    tbCollisionListener* GetContactListener() const { return m_pContactListener; }
    /// A word free for the game's use.
    void SetUserIndex(intptr_t value) { m_userIndex = value; }
    intptr_t GetUserIndex() const { return m_userIndex; }
    /// A veto asked before the one-way rules (null: none).
    void SetShouldCollide(ShouldCollideFn fn) { m_shouldCollide = fn; }
    ShouldCollideFn GetShouldCollide() const { return m_shouldCollide; }

    /// The component that owns a body (its user data), or null.
    static tbPhysicsComponentBox2D* FromBody(const b2Body* body);

    /// The categories a scene lets stand on its platforms (a scene that turns them off for a
    /// sequence sets 0 and puts the default back after).
    static constexpr uint32 kDefaultPlatformContactMask = 1056;
    static void SetPlatformContactMask(uint32 mask) { s_platformContactMask = mask; }
    static uint32 GetPlatformContactMask() { return s_platformContactMask; }

protected:
    void ResetContacts();

    static inline uint32 s_platformContactMask = kDefaultPlatformContactMask;

    ShouldCollideFn m_shouldCollide = nullptr;
    b2Body* m_pPhysicsBody = nullptr;
    tbTransformComponent* m_pTargetTransform = nullptr;
    tbPhysicsWorldComponent* m_pPhysicsWorld = nullptr;
    uint32 m_contactCategories = 0;
    uint32 m_wallLeftCategories = 0;
    uint32 m_wallRightCategories = 0;
    uint32 m_ceilingCategories = 0;
    uint32 m_groundCategories = 0;
    uint8 m_contactBits = 0;
    uint8 m_prevContactBits = 0;
    tbCollisionListener* m_pContactListener = nullptr;
    f32 m_savedFriction = 0.0f;
    uint8 m_frictionZeroed = 0;
    intptr_t m_userIndex = 0;
    tbVector3 m_movement;
    uint64 m_collisionFlags = 0;
    s32 m_lastShapeKind = 0;
    tbPhysicsShape m_primaryShape;

private:
    friend class tbPhysicsWorldComponent;
    b2Fixture* AddFixture(const void* shape, f32 friction, f32 density, uint32 category, uint32 mask, bool sensor);

    f32 m_bodyTimeScale = 1.0f;
    /// Link in the world's list of bodies whose integration runs at another rate.
    tbListNode m_timeScaleNode;
};
