#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbCameraShakeRandom.h"

class CombatCore;
class Vat;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// The lid a vat blasts into the air: it shakes with the vat's warning, flies up, falls back
/// and lands. A plain lid carries players up; a spiked lid hurts and settles onto the vat's
/// rim. Type key 311.
class VatLid : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 311;
    enum State : int32 { kState_Resting = 0, kState_Shaking = 1, kState_Flying = 2 };
    static constexpr f32 kDefaultLaunchSpeed = 31.799374f;
    static constexpr f32 kDefaultGravity = -64.0f;
    static constexpr f32 kShakeMagnitude = 20.0f;
    static constexpr f32 kShakeScale = 0.04f;
    /// The lid starts to pass through what it rests on this long before it flies.
    static constexpr f32 kLiftOffTime = 0.16f;

    /// The launch speed that lifts a lid `height` under `gravity` (below 0); 0 for no rise.
    static f32 LaunchSpeedFor(f32 height, f32 gravity);

    /// `spawnPoint` is the vat's: the lid reads its keys.
    VatLid(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~VatLid() override;

    void SetVat(Vat* vat) { m_vat = vat; }
    /// The warning: shake for `duration` less the part of it already past.
    void StartShake(f32 duration, f32 skip);
    /// In the air `t` seconds into a flight, moving as the flight would.
    void PlaceInFlight(f32 t);

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    // CombatListener: the lid is never hit.
    uint32 GetHitFlags(const AttackData&) override { return 0; }
    void PrepareHit(AttackData& attack) override;

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    bool IsSpiked() const { return m_spiked != 0; }
    f32 GetLaunchSpeed() const { return m_launchSpeed; }
    f32 GetGravity() const { return m_gravity; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    CombatCore& GetCombat() const { return *m_combat; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    /// The bottom of the lid's box.
    f32 GetBottom() const;

private:
    uint32 Mask() const;
    void CatchOnSpikes();

    tbAnimComponent* m_anim = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbStateComponent m_state;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    tbCameraShakeRandom m_shake;
    tbVector3 m_artOffset;
    f32 m_shakeDuration = 0.0f;
    f32 m_shakeSkip = 0.0f;
    Vat* m_vat = nullptr;
    uint8 m_spiked = 0;
    f32 m_launchSpeed = kDefaultLaunchSpeed;
    f32 m_gravity = kDefaultGravity;
};
