#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbSoundComponent;

/// What the hat boss's thrown things share (his javelins and his crockery): a state machine
/// starting at 0, a combat core of health 1 whose shapes turn with the sprite, the arena they
/// were thrown in, and a flight under their own acceleration, stepped half before and half
/// after the move.
class HatBossThrown : public tbActor, public CombatListener, public tbStateListener {
public:
    void Update(float dt) override;

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    CombatCore& GetCombat() { return m_combat; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    const tbVector3& GetAcceleration() const { return m_acceleration; }
    const tbShape& GetArena() const { return m_arena; }

protected:
    HatBossThrown(tbEnv* env, const tbVector3& position, const tbVector3& velocity, const char* bundle, f32 depth);
    ~HatBossThrown() override;

    /// One step of the flight.
    void Fly(f32 dt);
    /// Strikes with `attack` (defence mask 4, attack mask 1) as it flies.
    void Arm(const AttackDef& attack, uint32 defenseMask = 4, uint32 attackMask = 1);

    tbStateComponent m_state;
    CombatCore m_combat;
    tbAnimComponent* m_anim = nullptr;
    tbSoundComponent* m_sound = nullptr;
    tbShape m_arena;
    tbVector3 m_velocity;
    tbVector3 m_acceleration;
};
