#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class GigaMirrorBoss;
class Player;

/// The giant mirror's shots: one class for every kind, whose kind picks the look, the motion and
/// the burst. They hurt fighters, can be struck down by attacks of type 44, and burst when the
/// boss that fired them dies or stops fighting.
class GigaMirrorProj final : public EnemyShot, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 168;
    static constexpr const char* kBundle = "enemies/gigaMirrorFireball.anb";
    enum Kind : int32 {
        kKind_Fireball = 0,
        kKind_Weaving = 1,
        kKind_Orbit = 2,
        kKind_OrbitHoming = 3,
        kKind_GemFireball = 4,
        kKind_Small = 5,
        kKind_SmallFireball = 6,
        kKind_Large = 7,
        kKind_Lantern = 8,
        kKind_Mace = 9,
        kKindCount = 10,
    };
    enum State : int32 { kState_Fly = 1, kState_Burst = 2, kState_Gone = 3 };
    static constexpr int32 kStruckAttackType = 44;
    static constexpr uint32 kArmedAttack = 1, kArmedDefense = 4;
    static constexpr f32 kOffScreenMargin = 1.0f;
    static constexpr f32 kMaceGravity = 30.0f;
    static constexpr f32 kLanternRadius = 2.5f;
    static constexpr f32 kHomingEarlyTurn = 0.06f, kHomingTurn = 0.03f;
    static constexpr f32 kHomingEarlyTime = 1.0f, kHomingStart = 0.08f, kHomingEnd = 4.0f;
    static constexpr f32 kWeaveRate = 2.75f, kWeaveAlong = 10.0f, kWeaveAway = 16.0f;
    static constexpr int32 kWeaveCrossEffect = 10, kWeaveCrossEffectMinimal = 11;
    static const AttackDef kAttack;

    GigaMirrorProj(tbEnv* env, const tbVector3& position, const tbVector3& velocity, GigaMirrorBoss* owner, int32 kind);
    ~GigaMirrorProj() override;

    /// Hidden and harmless for `seconds` after it is made.
    void SetSpawnDelay(f32 seconds) { m_spawnDelay = seconds; }
    f32 GetSpawnDelay() const { return m_spawnDelay; }
    /// How long an orbiting shot circles its owner before it launches.
    void SetOrbitDelay(f32 seconds) { m_orbitDelay = seconds; }
    void SetTarget(tbActor* target) { m_target.Set(target); }
    /// The shot's hits count as `fighter`'s, with its team kept safe; kept each time it arms.
    void ActFor(Player* fighter);
    /// Weaving shots fly in pairs: the one going left marks each crossing with a spark.
    /// Each names the other; a shot that bursts lets its partner weave on alone.
    void SetPartner(GigaMirrorProj* partner) { m_partner = partner; }
    GigaMirrorProj* GetPartner() const { return m_partner; }
    /// How far a weaving shot sits from its straight line after `age` seconds, for a shot
    /// whose x velocity is `velocityX`: a wider swing away from its heading than along it.
    static f32 WeaveOffset(f32 age, f32 velocityX);
    /// How many crossings this shot has marked with a spark.
    int32 GetCrossings() const { return m_crossings; }
    tbActor* GetTarget() const { return m_target.Get(); }
    int32 GetKind() const { return m_kind; }
    int32 GetState() const { return m_state.GetState(); }
    const tbVector3& GetVelocity() const { return m_velocity; }
    f32 GetAge() const { return m_age; }
    bool IsHarmful() const;
    /// The signed angle from the flight direction to the target, within -pi to pi; the flight
    /// angle itself without a target.
    f32 GetTurnAngle() const;
    static const char* FlySequence(int32 kind);
    static const char* BurstSequence(int32 kind);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnDamaged(const AttackData& attack) override { OnKilled(attack); }
    void OnKilled(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

private:
    void Move(f32 dt);
    void Weave(f32 dt);
    bool Orbit();
    void Burst();
    void Arm();
    bool IsOwnerDone() const;

    tbStateComponent m_state;
    f32 m_spawnDelay = 0.0f;
    tbActorRef m_owner;
    int32 m_kind = 0;
    tbVector3 m_velocity;
    tbVector3 m_acceleration;
    tbActorRef m_target;
    f32 m_speed = 0.0f;
    f32 m_turnRate = 0.03f;
    f32 m_homingAngle = 0.0f;
    f32 m_swingAngle = 0.0f;
    tbVector3 m_swingOffset;
    f32 m_age = 0.0f;
    f32 m_harmDelay = 0.0f;
    f32 m_orbitDelay = 0.0f;
    // Orbiting kinds: the offset from the owner they circle, then (after launch) the distance
    // flown from the launch point.
    tbVector3 m_base;
    tbVector3 m_launchPoint;
    tbVector3 m_orbitOffset;
    GigaMirrorProj* m_partner = nullptr;
    tbActorRef m_actFor;
    // Weaving: the straight line's x and the offset of the last frame, whose sign change is a crossing.
    f32 m_weaveBaseX = 0.0f;
    f32 m_weaveOffset = 0.0f;
    int32 m_crossings = 0;
};
