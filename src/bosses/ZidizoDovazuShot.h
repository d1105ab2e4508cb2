#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;

/// What the pumbis's four projectiles share: a state machine, a sound, a combat core of one
/// health point that does not follow the facing, one looping sprite and, for those that bounce
/// and land, a walking character made from the sprite's "world_collision" node. Whether the
/// reaper's and king's variant of the fight runs is read once, from the live boss.
class ZidizoDovazuShot : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr f32 kOffScreenMargin = 3.0f;
    static constexpr const char* kMachineBundle = "enemies/pumbisBot.anb";

    ~ZidizoDovazuShot() override;

    /// A pumbis boss lives and plays the reaper's and king's variant.
    static bool IsVariantRunning();

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    CombatCore& GetCombat() { return m_core; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    bool IsVariant() const { return m_variant; }

protected:
    ZidizoDovazuShot(tbEnv* env, const tbVector3& position);

    /// The sprite of `bundle` playing `sequence` looped at depth `z` in the world pass.
    void MakeSprite(const char* bundle, const char* sequence, f32 z, f32 speed = 1.0f);
    /// The core on the sprite: health 1, no masks, the knockback not following the facing.
    void MakeCore();
    /// A character from the sprite's "world_collision" node, category `category` and `mask`;
    /// logged and left null when the sprite or node is missing.
    void MakeBody(uint32 category, uint32 mask);
    /// The attack `def` struck by this projectile.
    void Arm(const AttackDef& def, uint32 defenseMask, uint32 attackMask);
    void Play(int32 event);
    void Remove() { SetFlag(kFlag_DestroyPending); }
    bool IsOffScreen(f32 margin) const;
    /// The character's velocity, or the kept one without a body.
    tbVector3 BodyVelocity() const;
    void SetBodyVelocity(const tbVector3& v);

    tbStateComponent m_state;
    tbSoundComponent m_sound;
    CombatCore m_core;
    tbAnimComponent* m_anim = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbVector3 m_velocity;
    bool m_variant = false;
};
