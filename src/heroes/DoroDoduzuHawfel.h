#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class BounceDriftComponent;
class DoroDoduzu;
class OxygenBubbleComponent;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// The bird a fly decree calls for the king: it flies in from behind and below him, hovers in
/// place for him to land on it and carries him while he rides (his riding state). It lasts 35 s
/// at most and 10 s of hovering unridden, then shakes, blinks and vanishes in a puff. Never hit;
/// from its first ride on its attack strikes what it touches. Entity type 420.
class DoroDoduzuHawfel : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 420;
    static constexpr const char* kBundle = "enemies/angleBouncer.anb";
    static constexpr int32 kPalette = 618, kMirrorPalette = 683;
    enum State : int32 {
        kState_FlyIn = 0,
        kState_Dismissed = 1,
        kState_Hover = 2,
        kState_Ridden = 3,
        kState_Expire = 5,
        kState_Vanish = 6,
    };
    static constexpr f32 kLifeTime = 35.0f, kBlinkFrom = 33.5f, kHoverLife = 10.0f;
    /// A hero comes down on the bird within this much of its catch point (1.0 over its centre).
    static constexpr f32 kCatchSide = 1.2f, kCatchAbove = 0.6f, kCatchLift = 1.0f, kCatchRise = 0.5f;

    /// `hero` summoned it; the caller adds it to the screen.
    DoroDoduzuHawfel(tbEnv* env, DoroDoduzu* hero, const tbVector3& position, bool faceLeft);
    ~DoroDoduzuHawfel() override;

    void Update(f32 dt) override;
    /// Sent away: it leaves in a puff at once.
    void Dismiss() { m_state.SetState(kState_Dismissed, true); }
    /// Its life ends at once: it shakes and vanishes.
    void Expire() { m_state.SetState(kState_Expire, true); }

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    f32 GetLifeTime() const { return m_lifeTime; }
    const tbVector3& GetDriftDir() const { return m_driftDir; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    CombatCore& GetCombat() { return m_combat; }
    BounceDriftComponent* GetDrift() const { return m_drift; }

    /// Whether a hero at `hero` moving up at `riseY` is caught by a bird at `bird`.
    static bool IsInCatchWindow(const tbVector3& bird, const tbVector3& hero, f32 riseY);

private:
    DoroDoduzu* Hero() const;
    void Release();
    void FollowHero(bool withVelocity);
    void Puff();
    void SetBodyVelocity(const tbVector3& v);
    void Blink(int32 period);

    tbStateComponent m_state;
    CombatCore m_combat;
    tbAnimComponent* m_anim = nullptr;
    tbSoundComponent* m_sound = nullptr;
    f32 m_lifeTime = 0.0f;
    tbVector3 m_driftDir;
    LightningFlashComponent m_lightningFlash;
    OxygenBubbleComponent* m_sweat = nullptr;
    tbPhysicsCharacterBox2D* m_physics = nullptr;
    tbActorRef m_hero;
    BounceDriftComponent* m_drift = nullptr;
};
