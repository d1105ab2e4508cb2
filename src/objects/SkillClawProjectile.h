#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbCameraShakeRandom.h"

class CombatCore;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// A skill claw's harpoon: it flies straight; in a side wall it sticks for a while as a small
/// platform, then blinks away; on a floor or ceiling, or knocked away, it tumbles off screen.
class SkillClawProjectile : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr const char* kBundle = "objects/skillClawHarpoon.anb";
    enum State : int32 { kState_Flying = 0, kState_Stuck = 1, kState_Vanishing = 2, kState_Falling = 3 };
    static constexpr f32 kSpeed = 30.0f;
    static constexpr f32 kStuckTime = 1.0f;
    static constexpr f32 kVanishTime = 1.0f;
    static constexpr f32 kBlinkTime = 0.032f;
    /// The attack type that knocks a flying harpoon away.
    static constexpr int32 kKnockType = 5;

    /// The heading of a claw's direction: down, right, left, up.
    static f32 HeadingOf(int32 direction);

    SkillClawProjectile(tbEnv* env, const tbVector3& position, int32 direction);
    ~SkillClawProjectile() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData&) override { return 1; }
    void OnDamaged(const AttackData& attack) override;

    int32 GetState() const { return m_state.GetState(); }
    int32 GetDirection() const { return m_direction; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    CombatCore& GetCombat() const { return *m_combat; }
    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbCameraShakeRandom m_shake;
    tbVector3 m_artOffset;
    f32 m_blinkTimer = 0.0f;
    int32 m_direction = 0;
};
