#pragma once

#include "anim/tbTween.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class NPCComponent;
class NPCEntity;
class tbActor;
class tbAnimComponent;
class tbEnv;
class tbSpawnPoint;

/// Makes a townsperson (an NPC or a passer-by) hittable: the first hit of a hero's sword, throw
/// or charge flings it up and away for good, falling through everything until the screen culls
/// it, and an NPC's spawn point never brings it back.
class NPCHitBehavior : public tbComponent, public CombatListener {
    TB_COMPONENT_TYPE(NPCHitBehavior)

public:
    /// What a passer-by does when it is knocked away.
    using KnockedAwayFn = void (*)(tbActor* passerby);

    /// The hero attacks that fling: a sword strike, a throw and a charge.
    static constexpr int32 kAttack_Strike = 7;
    static constexpr int32 kAttack_Throw = 19;
    static constexpr int32 kAttack_Charge = 20;
    static constexpr uint32 kDefenseMask = 2;
    static constexpr f32 kGravity = 82.0f;
    /// The fall speed the flight does not go past.
    static constexpr f32 kMaxFallSpeed = -34.0f;
    static constexpr f32 kFlightDepth = -0.5f;
    static constexpr f32 kStereoDepthFloor = -3.0f;
    static constexpr f32 kStereoDepthRate = 12.0f;
    static constexpr uint32 kKnockCurve = 17;
    static constexpr f32 kKnockSeconds = 0.5f;
    static constexpr uint32 kGonePersistMode = 13;

    /// With `needsTalk` hits pass through until the player has talked to the NPC.
    NPCHitBehavior(NPCEntity* npc, NPCComponent* component, tbSpawnPoint* spawnPoint, tbEnv* screen,
                   tbAnimComponent* sprite, bool needsTalk);
    /// A passer-by: no spawn point; `onKnockedAway` (may be null) runs when it is struck.
    NPCHitBehavior(tbActor* passerby, NPCComponent* component, tbEnv* screen, tbAnimComponent* sprite, bool needsTalk,
                   KnockedAwayFn onKnockedAway);
    ~NPCHitBehavior() override;

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    bool NeedsTalk() const { return m_needsTalk; }
    /// Without the need hits fling the NPC at once.
    void SetNeedsTalk(bool on) { m_needsTalk = on; }
    bool IsFlying() const { return m_combat.IsDead(); }
    f32 GetVelocityX() const { return m_velocityX; }
    f32 GetVelocityY() const { return m_velocityY; }
    CombatCore& GetCombatCore() { return m_combat; }

private:
    void InitCombat();
    tbActor* m_owner;
    NPCEntity* m_npc;
    tbActor* m_passerby;
    KnockedAwayFn m_onKnockedAway;
    NPCComponent* m_component;
    tbEnv* m_screen;
    tbAnimComponent* m_sprite;
    tbSpawnPoint* m_spawnPoint;
    CombatCore m_combat;
    f32 m_velocityX = 0.0f;
    f32 m_velocityY = 0.0f;
    f32 m_stereoDepth = 0.0f;
    tbTween m_knockTween;
    bool m_needsTalk;
};
