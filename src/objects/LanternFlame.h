#pragma once

#include "anim/tbTween.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class LanternFlameManager;
class tbAnimComponent;
class tbSoundComponent;

/// One burning flame of a hero's lantern formation: it circles its centre, is fired as part of
/// a volley, blinks out when released, or (the king's) is cast to a point where it bursts into
/// cape projectiles. Its manager owns the formation; the flame removes itself when done.
class LanternFlame : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 312;
    static constexpr const char* kKingBundle = "playerZova/capeCounter.anb";
    static constexpr const char* kReaperBundle = "playerDevedid/soulShot.anb";
    static constexpr int32 kReaperPalette = 422;
    static constexpr f32 kOrbitRadius = 2.8f;
    static constexpr f32 kAngularSpeed = 8.0f;
    static constexpr f32 kFiredAngularSpeed = -10.0f;
    static constexpr f32 kFireSpeedBonus = 26.0f;
    static constexpr int32 kAttackType = 32;
    static constexpr int32 kFiredAttackType = 2;
    static constexpr f32 kDamageTimeout = 0.46666667f;
    static constexpr f32 kBatDamageTimeout = 4.0f;
    /// Attacks that carry it pass through flames.
    static constexpr uint32 kHitFlag_Special = 0x400;
    static constexpr uint32 kHitFlag_Absorb = 0x1000;
    static constexpr uint32 kAnswer_Absorb = 0x4001;
    /// The king's spin-bash attacker, whose attacks pass through.
    static constexpr int32 kPassThroughKey = 282;
    static constexpr int32 kSessionFlag_Tripled = 181;

    /// One cape projectile of a cast: its level, where it starts, its launch speed along x,
    /// its orbit (speed 0 keeps the shot's own), its start angle, animation frame, player and
    /// attack id (the flame's, so one volley strikes a target once).
    struct CastShot {
        int32 level;
        tbVector3 at;
        f32 speed;
        f32 spin;
        f32 phase;
        int32 frame;
        int32 playerIndex;
        int32 attackId;
    };
    /// Builds and adds the shot to the screen; the heroes install the king's cape projectile.
    using CastShotMaker = tbActor* (*)(tbEnv* env, const CastShot& shot);
    static void InstallCastShotMaker(CastShotMaker maker);

    enum State : int32 { kState_Orbit = 0, kState_Fired = 1, kState_Outro = 3, kState_Blink = 4, kState_Cast = 5 };
    enum Kind : int32 { kKind_Reaper = 0, kKind_King = 1 };

    struct Def {
        int32 slot = 0;
        uint32 size = 0;
        int32 variant = 0;
        int32 playerIndex = 0;
        int32 kind = 0;
    };
    LanternFlame(tbEnv* env, const tbVector3& position, LanternFlameManager* manager, const Def& def);
    ~LanternFlame() override;

    /// Reaper flames: 0..2, playing "small", "idle" or "large"; king flames: 0..3.
    void SetSize(uint32 size);
    uint32 GetSize() const { return m_size; }
    void Fire(f32 direction, f32 speed);
    void Cast(const tbVector3& target);
    void Blink();
    bool IsBat() const { return m_kind == kKind_Reaper && m_size >= 2 && m_variant != 0; }

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetState() const { return m_state.GetState(); }
    bool IsStatePending() const { return m_state.IsStatePending(); }
    void RequestState(int32 state) { m_state.SetState(state); }
    int32 GetSlot() const { return m_slot; }
    void SetSlot(int32 slot) { m_slot = slot; }
    int32 GetKind() const { return m_kind; }
    void SetOrbit(f32 angle, f32 angularSpeed, f32 radius);
    f32 GetAngle() const { return m_angle; }
    f32 GetAngularSpeed() const { return m_angularSpeed; }
    f32 GetOrbitRadius() const { return m_radius; }
    const tbVector3& GetCentre() const { return m_centre; }
    void SetCentre(const tbVector3& centre) { m_centre = centre; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    CombatCore& GetCombat() const { return *m_combat; }
    int32 GetAttackId() const;
    void SetAttackId(int32 id);
    /// The manager is gone (or has let the flame go).
    void DropManager() { m_manager = nullptr; }
    /// Cape projectiles thrown by the cast so far.
    int32 GetProjectilesSpawned() const { return m_projectiles; }

private:
    void MoveOnOrbit(f32 dt);
    void SpawnCastProjectiles();
    bool IsOutOfView() const;

    f32 m_radius = kOrbitRadius;
    tbAnimComponent* m_pAnim = nullptr;
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    CombatCore* m_combat = nullptr;
    tbVector3 m_velocity;
    tbVector3 m_centre;
    f32 m_angle = 0.0f;
    f32 m_angularSpeed = kAngularSpeed;
    f32 m_blinkTimer = 0.0f;
    uint32 m_size = 0;
    f32 m_firedY = 0.0f;
    int32 m_variant = 0;
    int32 m_slot = 0;
    LanternFlameManager* m_manager = nullptr;
    int32 m_kind = kKind_Reaper;
    tbTween m_castX;
    tbTween m_castY;
    f32 m_castAnimSpeed = 1.0f;
    int32 m_projectiles = 0;
};
