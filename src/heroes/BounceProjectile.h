#pragma once

#include "core/tbTypes.h"
#include "enemies/Projectile.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCategories.h"

class tbAnimComponent;
class tbEnv;

/// The chaos orb: a ball that bounces off every surface at fixed speeds, turns back at the
/// edges of the camera's bounds and drags three flickering copies of itself along a recorded
/// trail.
class BounceProjectile : public Projectile {
public:
    static constexpr int32 kTypeKey = 186;
    static constexpr int32 kTrailLength = 11;
    static constexpr int32 kTailCount = 3;
    static constexpr f32 kBounceSpeedX = 24.0f;
    static constexpr f32 kBounceSpeedY = 21.0f;
    static constexpr uint32 kStartMask = kPhysMask_Solid;
    /// Bodies of this category burst the orb.
    static constexpr uint32 kBurstCategory = kPhysCategory_Kill;
    /// Actor flag (bit number): the orb leaves without a puff.
    static constexpr uint32 kActorFlag_NoPuff = 2;

    /// `fallbackStart` (the thrower's position) replaces `start` when the level fills it;
    /// `attackFlags` are added to the attack's flags.
    BounceProjectile(tbEnv* env, const tbVector3& start, const tbVector3& fallbackStart, const tbVector3& velocity,
                     const ProjectileParams& params, uint32 attackFlags);

    void Update(float dt) override;
    void OnCollision(const tbCollisionContact& contact) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    /// Removes the orb with a puff (a copy, or one told not to, makes none).
    void Burst();

    const tbVector3& GetTrailPoint(int32 i) const { return m_vPosTrail[i]; }
    tbAnimComponent* GetTail(int32 i) const { return m_tails[i]; }
    const tbVector3& GetBounceVelocity() const { return m_bounceVelocity; }

    /// Where an orb thrown at `start` begins: inside the level (after the screen's first
    /// moments) it begins at `fallbackStart` instead.
    static tbVector3 ChooseStart(tbEnv* env, const tbVector3& start, const tbVector3& fallbackStart,
                                 const tbVector3& size);

private:
    void StepTrail();
    void BounceAtCameraEdge();

    tbAnimComponent* m_tails[kTailCount] = {};
    tbVector3 m_vPosTrail[kTrailLength];
    tbVector3 m_bounceVelocity;
    f32 m_trailTimer = 0.0f;
};
