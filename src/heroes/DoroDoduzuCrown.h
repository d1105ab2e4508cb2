#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;

/// The king's crown knocked off his head: it tumbles a quarter turn every 0.3 s, shines once at
/// the top of its flight, turns back from walls, bounces and comes to rest after its fourth
/// landing, and vanishes in a poof after 5 s of flight (or when an owner's timer runs out).
class DoroDoduzuCrown : public tbActor, public tbStateListener {
public:
    static constexpr const char* kBundle = "playerZova/crown.anb";
    static constexpr const char* kBaronBundle = "playerZova/crownBaron.anb";
    enum State : int32 { kState_Flying = 0, kState_Resting = 1 };
    static constexpr f32 kTumbleStep = 0.3f;
    static constexpr f32 kFlightTime = 5.0f;

    /// `palette` -1 takes the body-swap variant of the crown bundle; `baron` the baron's crown.
    DoroDoduzuCrown(tbEnv* screen, const tbVector3& position, const tbVector3& velocity, int32 palette, bool baron);
    ~DoroDoduzuCrown() override;

    void Update(float dt) override;
    /// A poof where it is; the crown is gone.
    void Vanish();
    void AddLightningFlash();
    void SetVanishTimer(f32 seconds) { m_vanishTimer = seconds; }
    f32 GetVanishTimer() const { return m_vanishTimer; }

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    int32 GetState() const { return m_state.GetState(); }
    int32 GetBounceCount() const { return m_bounces; }
    bool HasShone() const { return m_shone; }
    f32 GetSpinAngle() const { return m_angle; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    void PlaceSprite();

    tbStateComponent m_state;
    tbAnimComponent* m_anim = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbVector3 m_previousVelocity;
    f32 m_tumbleTimer = kTumbleStep;
    f32 m_bounceCooldown = 0.0f;
    f32 m_vanishTimer = 0.0f;
    f32 m_angle = 0.0f;
    int32 m_bounces = 0;
    bool m_shone = false;
};
