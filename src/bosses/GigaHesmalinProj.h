#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;

/// The giant hesmalin's fireball. Kind 0 flies straight; kind 1 weaves down beside a partner
/// shot in mirror image, the two crossing each other; kinds 2 and 3 first spiral around their
/// place on her and then fly at a player, kind 2 straight and kind 3 keeping its spiral around
/// the point it carries along. A fireball hurts players, is destroyed by them or by the giant
/// reriru vovade, and bursts.
class GigaHesmalinProj final : public EnemyShot, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 168;
    static constexpr const char* kBundle = "enemies/gigaHesmalinFireball.anb";
    enum State : int32 { kState_Fly = 0, kState_Explode = 1, kState_Gone = 2 };
    enum Kind : int32 { kKind_Straight = 0, kKind_Weave = 1, kKind_Orbit = 2, kKind_OrbitSpiral = 3 };
    static constexpr f32 kMouthDamage = 3.0f, kHandDamage = 2.0f, kVolleyDamage = 10000.0f;
    static constexpr f32 kLaunchSpeed = 20.0f;

    struct Def {
        tbVector3 velocity;
        tbActor* owner = nullptr;
        bool hand = false;
        int32 kind = 0;
        tbVector3 acceleration;
    };
    GigaHesmalinProj(tbEnv* env, const tbVector3& position, const Def& def);
    ~GigaHesmalinProj() override;

    /// The kill volley's shot: lethal.
    void SetAimed(bool aimed);
    void SetDelay(f32 seconds) { m_delay = seconds; }
    /// The other shot of a weaving pair (null: none).
    void SetPartner(GigaHesmalinProj* partner) { m_partner.Set(partner); }
    GigaHesmalinProj* GetPartner() const;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnDamaged(const AttackData& attack) override { OnKilled(attack); }
    void OnKilled(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    int32 GetKind() const { return m_kind; }
    bool IsAimed() const { return m_aimed; }
    bool IsHand() const { return m_hand; }
    f32 GetDelay() const { return m_delay; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    const tbVector3& GetBase() const { return m_base; }
    /// The weave's x offset from its base at `age` for an x velocity `vx`.
    static f32 WeaveOffset(f32 age, f32 vx);

private:
    void Fly(f32 dt);
    void Launch(const tbVector3& from);
    tbVector3 OwnerPosition() const;
    bool Minimal() const;

    bool m_aimed = false;
    f32 m_delay = 0.0f;
    tbActorRef m_partner;
    tbActorRef m_owner;
    f32 m_previousWave = 0.0f;
    int32 m_kind = kKind_Straight;
    bool m_hand = false;
    tbStateComponent m_state;
    tbVector3 m_velocity, m_acceleration, m_base;
};
