#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsComponentBox2D.h"

class b2Fixture;

/// A physics component whose kinematic body is moved by the engine's own mover: each frame
/// the character integrates its velocity into a displacement and sweeps its box along it,
/// climbing small steps, snapping down short drops, landing on one-way platforms only from
/// above, and pushing or carrying the characters that move after it.
class tbPhysicsCharacterBox2D : public tbPhysicsComponentBox2D {
    TB_COMPONENT_TYPE(tbPhysicsCharacterBox2D)

public:
    /// Both characters' filters must accept a push (normal from the filter's owner's view).
    typedef bool (*PushFilterFn)(tbPhysicsCharacterBox2D* self, tbPhysicsCharacterBox2D* other,
                                 const tbVector3& normal);

    static constexpr f32 kDefaultStepHeight = 0.2f;
    static constexpr int32 kMaxHits = 16;
    static constexpr int32 kPushQueueSize = 256;

    /// Characters move in priority order each step (lower first; see SetPriority); not in the world's
    /// manager until AddToManager.
    tbPhysicsCharacterBox2D(tbPhysicsWorldComponent* world, uint32 priority);
    /// Leaves the manager.
    ~tbPhysicsCharacterBox2D() override;

    /// Takes the step time for this frame, then the component's own update; the move itself runs in
    /// the manager's passes.
    void Update(float dt) override;
    bool IsType(int32 id) const override;

    /// The step's length in seconds, scaled by the character's time scale.
    void SetStepTime(f32 dt) { m_stepTime = m_timeScale * dt; }
    f32 GetStepTime() const { return m_stepTime; }

    /// Joins (RemoveFromManager: leaves) the characters the world moves each step.
    void AddToManager();
    void RemoveFromManager();
    /// Below kMaxPriority (asserted); a character in the manager moves to its new list at once.
    void SetPriority(uint32 priority);
    uint32 GetPriority() const { return m_priority; }
    bool IsInManager() const { return m_managerNode.IsLinked(); }
    tbListNode& GetManagerNode() { return m_managerNode; }

    const tbVector3& GetVelocity() const { return m_velocity; }
    /// The character's own velocity in units per second, swept each step (use this, not the body's).
    void SetVelocity(const tbVector3& v) { m_velocity = v; }
    /// What this step would move: (movement + velocity + half the acceleration x step) x step time.
    tbVector3 GetStepDisplacement() const;
    /// How far the last sweep actually moved, in world units.
    const tbVector3& GetMotionDone() const { return m_motionDone; }
    /// The displacement planned at the start of the step, before the sweep.
    const tbVector3& GetPlannedDisplacement() const { return m_displacement; }
    /// Where the sweep has the character during a step, before the body is placed there.
    const tbVector3& GetWorkingPosition() const { return m_workingPosition; }
    /// The first call of a step clears the carry and keeps it over the next step start.
    tbVector3& GetCarryMotion();
    /// Whether a step up may be taken for motion: level or downward while on the ground in the last
    /// step, or always while the engine's always-step flag bit is set.
    bool CanStepOnto(const tbVector3& motion) const;

    /// Categories whose shapes a sweep moves through instead of stopping at, where the listener lets
    /// the contact stand.
    static void SetSoftCategories(uint32 mask);
    static uint32 GetSoftCategories();
    /// The render device reports its vertical sync; without it frames are shorter and casts
    /// stop closer to what they hit.
    static void SetVsyncEnabled(bool on);
    /// Whether the component is a character (moved by the engine's mover, not the rigid-body step).
    static bool IsCharacter(const tbPhysicsComponentBox2D* component);

    // The per-frame passes, run by the character manager.
    /// Plans the step's displacement (BeginStep, for every character first) and sweeps it (MoveStep).
    void BeginStep();
    void MoveStep();
    /// Forgets the pushes queued in the last frame; the manager calls it before every step.
    static void ResetPushQueue();
    /// Merges one push into the carry motion (toi: when the pusher met this character).
    void ApplyPush(tbPhysicsCharacterBox2D* pusher, f32 toi, const tbVector3& normal);

    // Plain fields the game sets.
    uint8 m_pusher = 0;
    uint8 m_pushable = 0;
    tbVector3 m_carryMotion;
    PushFilterFn m_pushFilter = nullptr;
    tbPhysicsCharacterBox2D* m_attachedTo = nullptr;
    tbVector3 m_acceleration;
    uint8 m_stopAtCeiling = 1;
    uint8 m_stopOnLanding = 1;
    f32 m_stepUpHeight = kDefaultStepHeight;
    f32 m_stepDownHeight = kDefaultStepHeight;
    f32 m_timeScale = 1.0f;

private:
    friend class tbPhysicsCharacterManager;

    struct Filter {
        uint32 category;
        uint32 mask;
    };
    enum CastFlags : uint32 {
        kCastFacingDown = 0x1,
        kCastNoContacts = 0x2,
        kCastNoFacingCheck = 0x4,
        kCastIgnoreHits = 0x8,
    };

    void CarryPass();
    void OwnPass();
    void PushPass();
    void QueuePush(tbPhysicsCharacterBox2D* pusher, f32 toi, const tbVector3& normal);
    void MoveWithGroundRule(const tbVector3& motion, const Filter& filter);
    void Move(const tbVector3& motion, const Filter& filter);
    bool Cast(const tbVector3& motion, uint32 flags, const Filter& filter);
    void MoveBodyToWorkingPosition();
    Filter PrimaryFilter() const;

    tbListNode m_managerNode;
    tbVector3 m_workingPosition;
    tbVector3 m_motionDone;
    tbVector3 m_displacement;
    tbVector3 m_velocity;
    tbVector3 m_previousVelocity;
    f32 m_stepTime = 1.0f / 60.0f;
    uint32 m_priority = 0;
    uint8 m_movingByPush = 0;
    int32 m_pushFirst = 0;
    int32 m_pushCount = 0;
    int32 m_pushLast = -1;
};
