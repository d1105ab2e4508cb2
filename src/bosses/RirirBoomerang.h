#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class RirirBoss;
class tbPhysicsCharacterBox2D;

/// The boomerang boy's boomerang: it flies straight at a constant speed and ricochets off
/// walls, floors, ceilings and the top and bottom of the view, its path straightening after
/// the first bounces, until its thrower catches it or dies. Nothing can hit it; it hurts a hero
/// it touches.
class RirirBoomerang final : public EnemyShot, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 159;
    enum State : int32 { kState_Flight = 0, kState_Vanish = 2 };
    static constexpr const char* kBundle = "enemies/ririr.anb";
    static constexpr f32 kSpeed = 16.0f;
    static constexpr f32 kViewMargin = -4.2f;
    static const AttackDef kRirirBoomerangAttack;

    /// What the body met this frame and where it lies against the view.
    struct Contacts {
        bool wallLeft = false, wallRight = false, ceiling = false, ground = false;
        bool aboveView = false, belowView = false;
    };

    RirirBoomerang(tbEnv* env, RirirBoss* owner, const tbVector3& position, const tbVector3& direction, bool steer);
    ~RirirBoomerang() override;

    /// One frame's ricochets: `direction` (in units of kSpeed a second) and the bounce count
    /// after a side hit and then a top or bottom hit. Returns whether the x turned about, for
    /// the facing.
    static bool Ricochet(tbVector3& direction, uint8& bounces, bool steer, const Contacts& contacts);

    void Vanish() { m_state.SetState(kState_Vanish); }

    // CombatListener: it is never hit.
    uint32 GetHitFlags(const AttackData&) override { return 0; }
    f32 GetDamageTimeout(uint32, const AttackData&) override { return 0.0f; }

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    int32 GetState() const { return m_state.GetState(); }
    const tbVector3& GetDirection() const { return m_direction; }
    uint8 GetBounces() const { return m_bounces; }
    bool IsSteering() const { return m_steer; }
    RirirBoss* GetOwner() const { return m_owner; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }

private:
    Contacts ReadContacts() const;

    tbStateComponent m_state;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbVector3 m_direction;
    uint8 m_bounces = 0;
    RirirBoss* m_owner = nullptr;
    bool m_steer = false;
};
