#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CrushDetector;
class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// The reaper hero's caltrop: it tumbles in bouncing arcs, cutting what it touches, rests as a
/// spiked hazard once its bounces are spent, blinks and puffs away after a few seconds.
class Caltrops : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr const char* kBundle = "playerDevedid/caltrops.anb";
    enum State : int32 { kState_Tumble = 0, kState_Rest = 1 };
    static constexpr f32 kLifetime = 8.0f;
    static constexpr f32 kBlinkFrom = 7.0f;
    static constexpr f32 kBounceSpeedY = 12.0f;
    /// Hit flags a resting caltrop's spikes carry; a tumbling one's attack lacks them.
    static constexpr uint64 kRestHitFlags = 0x100400u;

    /// `fallback` is the thrower's position, whose x is used when the level fills `position`;
    /// the caltrop needs neither thrower nor upgrade word.
    Caltrops(tbEnv* env, const tbVector3& position, const tbVector3& fallback, const tbVector3& velocity,
             tbActor* thrower, uint32 upgrade);
    ~Caltrops() override;

    /// A puff of smoke where it lies; the caltrop leaves.
    void Poof();

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData&) override { Poof(); }
    void OnKilled(const AttackData&) override { Poof(); }
    void OnInvulnerabilityHit(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    int32 GetState() const { return m_state.GetState(); }
    int32 GetBouncesLeft() const { return m_bouncesLeft; }
    bool IsStruck() const { return m_struck; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    CombatCore& GetCombat() { return m_combat; }

private:
    void UpdateTumble();
    void Bounce(f32 oldSpeedX);
    void Knock(f32 signX);

    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    CombatCore m_combat;
    LightningFlashComponent m_lightning;
    CrushDetector* m_crush = nullptr;
    int32 m_bouncesLeft = 1;
    bool m_struck = false;
};
