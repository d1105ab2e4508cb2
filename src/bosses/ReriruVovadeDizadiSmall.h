#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class ReriruVovadeBoss;
class tbAnimComponent;
class tbPhysicsComponentBox2D;
class tbSoundComponent;

/// The reriru vovade's small shield: it bounces between the arena walls and the bands near
/// the top and bottom of the view until she catches it. A hit knocks it away from the
/// attacker but never breaks it.
class ReriruVovadeDizadiSmall final : public tbActor, public CombatListener, public tbStateListener {
public:
    enum State : int32 { kState_Flying = 0 };
    static constexpr f32 kSpeed = 16.0f;
    /// How far inside the view's top and bottom edges it turns.
    static constexpr f32 kBandMargin = -4.2f;
    static const AttackDef kSmallDizadiAttack;

    ReriruVovadeDizadiSmall(tbEnv* env, ReriruVovadeBoss* owner, const tbVector3& position, const tbVector3& direction);
    ~ReriruVovadeDizadiSmall() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    const tbVector3& GetDirection() const { return m_direction; }
    tbPhysicsComponentBox2D* GetBody() const { return m_pBody; }
    CombatCore& GetCombat() { return m_combat; }
    ReriruVovadeBoss* GetOwner() const { return m_owner; }

private:
    tbStateComponent m_state;
    CombatCore m_combat;
    tbSoundComponent* m_sound = nullptr;
    tbAnimComponent* m_pAnim = nullptr;
    tbPhysicsComponentBox2D* m_pBody = nullptr;
    /// The thrower; she removes the shield before she goes.
    ReriruVovadeBoss* m_owner = nullptr;
    tbVector3 m_direction;
};
