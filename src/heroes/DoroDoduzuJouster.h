#pragma once

#include "anim/tbTween.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbCameraShakeRandom.h"

class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// The jousting lance the king throws: it shakes in his hand's place, draws back, then rams
/// forward ever faster until it meets a wall or a solid defence, or has charged for 1.75 s,
/// and breaks in a puff. Entity type 358.
class DoroDoduzuJouster : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 358;
    static constexpr const char* kBundle = "playerZova/joustingLance.anb";
    enum State : int32 { kState_WindUp = 0, kState_Charge = 1, kState_Break = 2 };
    static constexpr f32 kShakeTime = 0.15f;
    static constexpr f32 kDrawBackTime = 0.2f;
    static constexpr f32 kDrawBack = 1.0f;
    static constexpr f32 kChargeAcceleration = 85.0f;
    static constexpr f32 kTopSpeed = 40.0f;
    static constexpr f32 kChargeLimit = 1.75f;
    /// How far past the camera's view the lance still lives.
    static constexpr f32 kViewMargin = 2.4f;
    static const AttackDef kJousterAttack;

    /// `spawn` is the king's hand, `thrower` the king's place; a lance whose way from the king to
    /// his hand is blocked starts at the king.
    DoroDoduzuJouster(tbEnv* env, const tbVector3& spawn, const tbVector3& thrower, f32 facing, int32 playerIndex);
    ~DoroDoduzuJouster() override;

    void Update(float dt) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    // CombatListener.
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    CombatCore& GetCombat() { return m_combat; }
    f32 GetChargeLimit() const { return m_chargeLimit; }

private:
    f32 Facing() const { return IsFacingRight() ? 1.0f : -1.0f; }

    tbStateComponent m_state;
    CombatCore m_combat;
    LightningFlashComponent m_lightning;
    tbSoundComponent* m_sound = nullptr;
    tbAnimComponent* m_anim = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbTween m_drawBack;
    tbCameraShakeRandom m_shake;
    tbVector3 m_restOffset;
    tbVector3 m_drawFrom;
    tbVector3 m_drawTo;
    f32 m_chargeLimit = kChargeLimit;
};
