#pragma once

#include "anim/tbTween.h"
#include "combat/AttackDef.h"
#include "core/tbList.h"
#include "core/tbTypes.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbCameraShakeRandom.h"

class AnimTrailComponent;

/// The giant card sorceress's weapon (type word 168): it orbits her, is placed at a target in
/// the arena or launched at the player, and a placed one holds, then bursts into projectiles
/// of its kind. A strike shakes an orbiting crystal and stalls the orbit, or slows a flying
/// one. Without a living boss (or with a dying one) it bursts without projectiles.
class GigaCardiaCrystal final : public EnemyShot, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 168;
    static constexpr const char* kBundle = "enemies/gigaCardiaCrystal.anb";
    static const AttackDef kAttack;
    static constexpr int32 kKindCount = 4;

    enum State : int32 {
        kState_Orbit = 0,
        kState_Struck = 1,
        kState_Placing = 2,
        kState_Launched = 3,
        kState_Hold = 4,
        kState_Burst = 5,
    };

    /// A kind's sprite palette and the colour the controller light takes while one flies.
    struct KindRow {
        uint16 palette;
        uint32 light;
    };
    static const KindRow& GetKindRow(int32 kind);
    /// The seconds a placed crystal of `kind` flies to its target (`mode` as placed).
    static f32 FlightTime(int32 kind, int32 mode);
    /// The seconds it then holds there before bursting.
    static f32 HoldTime(int32 kind, int32 mode);
    /// The height above (below: negative) the boss's home that a placed crystal passes first.
    static f32 PassHeight(int32 mode);

    GigaCardiaCrystal(tbEnv* env, const tbVector3& position, const tbVector3& velocity, int32 kind);
    ~GigaCardiaCrystal() override;

    void Update(float dt) override;

    /// Placement: the target, its mode, and the 0.5 s the crystal stays in orbit first.
    void SetTarget(f32 x, f32 y, f32 z, int32 mode);
    /// Back to its orbit at once (re-entered), by the quick move.
    void Regroup();
    /// Bursts without projectiles.
    void Cancel();
    void OnStruck(bool strong);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override { OnKilled(attack); }
    void OnKilled(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetKind() const { return m_kind; }
    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    tbListNode& GetListNode() { return m_listNode; }
    int32 GetOrbitIndex() const { return m_orbitIndex; }
    void SetOrbitIndex(int32 index) { m_orbitIndex = index; }
    f32 GetPlacementDelay() const { return m_placementDelay; }
    void AddPlacementDelay(f32 seconds) { m_placementDelay += seconds; }
    const tbVector3& GetPlacementTarget() const { return m_placementTarget; }
    int32 GetMode() const { return m_mode; }
    f32 GetFlameDelay() const { return m_flameDelay; }
    void AddFlameDelay(f32 seconds) { m_flameDelay += seconds; }
    bool IsCancelled() const { return m_cancel; }
    bool IsRegrouping() const { return m_regroup; }
    f32 GetMoveDuration() const { return m_move.m_duration; }
    f32 GetEnterTimer() const { return m_enterTimer; }
    f32 GetSlowTimer() const { return m_slowTimer; }
    const tbVector3& GetVelocity() const { return m_velocity; }

private:
    void StartTween(tbTween& tween, uint32 curve, f32 seconds);
    void EnterOrbit();
    void EnterPlacing();
    void EnterLaunched();
    void EnterBurst();
    void UpdateOrbit(f32 dt);
    void UpdatePlacementDelay(f32 dt);
    /// The flight of states 2 and 3: x and z by the move tween, y by the y tween, which then
    /// settles from its pass height on the target's; `settleCurve` and `settleTime` restart it.
    void UpdateFlight(f32 moveDt, f32 yDt, f32 settleTime);
    /// A flame crystal in flight or holding bursts without flames while the boss hops.
    bool CancelledByHop();
    void Tremble(f32 dt);
    void LightUp();

    f32 m_flameDelay = 0.0f;
    tbStateComponent m_state;
    tbListNode m_listNode;
    tbVector3 m_velocity, m_acceleration;
    int32 m_kind;
    f32 m_enterTimer = 0.0f;
    f32 m_orbitBlend = 0.0f;
    int32 m_orbitIndex = 0;
    tbTween m_move, m_moveY;
    tbVector3 m_moveStart, m_moveTarget;
    tbVector3 m_baseOffset;
    tbCameraShakeRandom m_shake;
    bool m_strongHit = false;
    bool m_regroup = false;
    bool m_cancel = false;
    bool m_settling = false;
    tbVector3 m_placementTarget;
    f32 m_slowTimer = 0.0f;
    int32 m_mode = 0;
    f32 m_placementDelay = 0.0f;
    f32 m_flightTime = 0.0f;
    f32 m_frameTime = 0.0f;
    AnimTrailComponent* m_trail = nullptr;
};
