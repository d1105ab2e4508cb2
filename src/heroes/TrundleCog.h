#pragma once

#include "anim/tbTween.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// The first hero's mobile gear: thrown as a closed box, it lands, unfolds into a small geared
/// cart and waits; stood on or struck, it rolls forward, hurting what it meets and carrying
/// whoever stands on it, until a wall stops it, it is pinched, or its wait runs out.
class TrundleCog : public tbActor, public CombatListener, public tbCollisionListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 185;
    static constexpr const char* kBundle = "player/trundleCog.anb";
    enum State : int32 {
        kState_Thrown = 0,
        kState_Unfolding = 1,
        kState_Waiting = 2,
        kState_Rolling = 3,
        kState_Stopped = 4,
        kState_Lifted = 5,
        kState_Settling = 6,
        kState_Gone = 7,
    };
    /// Level solids, moving solids and the other bodies the cart meets as walls.
    static constexpr uint32 kWallMask = kPhysMask_Solid;
    static constexpr f32 kWaitSeconds = 5.0f;
    static constexpr int32 kRollKillAchievement = 28;

    /// `direction`: the facing sign (0 or less faces left); `attackOwner` becomes the attack's
    /// player index.
    TrundleCog(tbEnv* env, const tbVector3& position, f32 direction, int32 attackOwner);
    ~TrundleCog() override;

    bool IsResting() const;
    bool IsRolling() const;
    int32 GetState() const { return m_state.GetState(); }
    uint8 GetRollKills() const { return m_rollKills; }
    /// Something outside this class lifts the cart (state 5).
    void Lift() { m_state.SetState(kState_Lifted); }

    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    CombatCore& GetCombat() { return m_combat; }

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbCollisionListener.
    void OnCollision(const tbCollisionContact& contact) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

private:
    f32 Facing() const;
    bool IsPinched() const;
    /// Something of `mask` just beyond the body's side `x` (-1, 0, 1) or end `y`.
    bool IsBlocked(f32 x, f32 y, uint32 mask) const;
    bool CoopDialogueRuns() const;
    void Jitter(f32 scale);
    void SetBodyVelocity(const tbVector3& v);

    tbAnimComponent* m_pAnim = nullptr;
    tbStateComponent m_state;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    CombatCore m_combat;
    tbSoundComponent* m_sound = nullptr;
    tbTween m_tween;
    tbVector3 m_baseOffset;
    /// The magnitude of the cart's jitter; the sprite shakes, the camera does not.
    f32 m_shakeMagnitude = 0.0f;
    bool m_hop = false;
    f32 m_speedY = 0.0f;
    uint8 m_rollKills = 0;
    LightningFlashComponent m_lightning;
};
