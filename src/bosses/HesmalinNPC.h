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

class AnimTrailComponent;
class tbAnimComponent;
class tbSoundComponent;

/// The hesmalin (or, as variant 2, the bird king) as a scripted actor outside her fight: scenes
/// place her, and drive her by requesting states. She floats and bobs, sits cloaked and rises,
/// fires volleys of energy balls, bursts rings of harmless balls, transforms and flies off.
/// Nothing can strike her and her own attack is off.
class HesmalinNPC final : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 293;
    static constexpr int32 kBodySwapEntry = 93;
    static constexpr const char* kBundle = "NPCs/hesmalinActor.anb";
    static constexpr const char* kBundleSP = "NPCs/hesmalinActorSP.anb";
    static constexpr const char* kCloakBundle = "NPCs/hesmalinCloakActor.anb";
    static constexpr const char* kBirdKingBundle = "NPCs/zovaHawfelActor.anb";
    static const AttackDef kNPCAttack;

    enum Variant : int32 { kVariant_Hesmalin = 0, kVariant_Cloaked = 1, kVariant_BirdKing = 2 };
    enum State : int32 {
        kState_Idle = 0,
        kState_FlyUp = 1,
        kState_Stop = 2,
        kState_ShotIntro = 3,
        kState_Charge = 4,
        kState_Shoot = 5,
        kState_Burst = 6,
        kState_Leave = 7,
        kState_Laugh = 8,
        kState_CloakedSit = 9,
        kState_CloakedRise = 10,
        kState_IdleLow = 11,
        kState_Appear = 12,
        kState_TransformIntro = 13,
        kState_Transform = 14,
        kState_TransformOutro = 15,
        kState_FlyDownRight = 16,
    };
    enum LegKind : int32 { kLeg_Bob = 0, kLeg_Fixed = 1 };

    /// The creator adds the actor to the screen and requests states.
    HesmalinNPC(tbEnv* env, const tbVector3& position, int32 variant);
    ~HesmalinNPC() override;

    void Update(f32 dt) override;

    // Driving her from a scene.
    /// Asks for a state; it is entered at the start of her next update.
    void RequestState(int32 state) { m_state.SetState(state); }
    /// Places her and makes the next motion update bob around the new place.
    void PlaceAt(const tbVector3& position);
    void FaceLeftward() { FaceLeft(); }
    void FaceRightward() { FaceRight(); }
    /// Plays a sequence of her sprite (loops -1 endless).
    void PlaySequence(const char* name, int32 loops, f32 speed = 1.0f, bool restart = true);
    bool IsSequenceDone() const;
    void SetRapidFire(bool on) { m_rapidFire = on; }
    void SetHomeX(f32 x);

    // Motion.
    void UpdateMotion();
    void StartLegX();
    void StartLegY();
    void UpdateIdleFacing();

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetState() const { return m_state.GetState(); }
    int32 GetVariant() const { return m_variant; }
    tbStateComponent& GetStateComponent() { return m_state; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    CombatCore& GetCombat() { return m_combat; }
    AnimTrailComponent* GetTrail() const { return m_trail; }
    f32 GetSpread() const { return m_spread; }
    int32 GetVolleyShots() const { return m_volleyShots; }
    f32 GetAmplitude() const { return m_amplitude; }
    int32 GetLegKind() const { return m_legKind; }
    bool IsIdleFacing() const { return m_idleFacing; }
    const tbVector3& GetHome() const { return m_home; }
    const tbVector3& GetFrom() const { return m_from; }
    const tbVector3& GetTo() const { return m_to; }
    const tbVector3& GetSpawnPos() const { return m_spawnPos; }

    /// Set by users before a volley: ten fanned shots instead of five.
    bool m_rapidFire = false;

private:
    /// Leaves from `p`: the cloaked one vanishes where she stands, the other flies off up and
    /// right with her trail.
    void EnterLeave(const tbVector3& p);
    /// A flight of two fixed legs (x and y timed apart) from here to `to`.
    void StartFixedFlight(const tbVector3& to, f32 legTimeX, f32 legTimeY);
    /// Ends a flight or her transformation: she bobs at her full height around `home`.
    void SettleToBob(const tbVector3& home);
    void EnterIdle();
    void EnterShotIntro();
    void EnterIdleLow();
    void EnterTransformIntro();
    void EnterTransform(const tbVector3& p);
    void EnterTransformOutro();
    void UpdateShoot();
    void UpdateLeave(f32 t);
    void UpdateCloakedRise();
    void UpdateTransform();
    /// Once the outro has played: her new body, a bob and the camera at rest.
    void UpdateTransformOutro();
    void UpdateFlyDownRight();
    bool AnimDone() const;
    void Play(const char* name, int32 loops, f32 speed = 1.0f, bool restart = true);
    void Shake(f32 magnitude, f32 seconds);
    void PlaySound(int32 event);
    void UpdateVolley();
    void UpdateRings(f32 t);
    void FireRing(f32 phase, f32 speed, f32 curl);
    void UpdateJitter(f32 factor);
    void ApplyBundle(const char* path);
    const char* ActorBundle() const;

    f32 m_spread = 0.0f;
    int32 m_volleyShots = 0;
    bool m_upNext = false;
    int32 m_legKind = kLeg_Bob;
    bool m_restartLegs = true;
    f32 m_legTimeX = 1.0f, m_legTimeY = 1.0f;
    tbVector3 m_from, m_to, m_home;
    tbVector3 m_spawnPos;
    tbTween m_tweenX, m_tweenY;
    LightningFlashComponent m_lightningFlash;
    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    CombatCore m_combat;
    tbSoundComponent* m_sound = nullptr;
    f32 m_amplitude = 0.8f;
    f32 m_legTime = 1.0f;
    int32 m_variant = kVariant_Hesmalin;
    AnimTrailComponent* m_trail = nullptr;
    tbCameraShakeRandom m_jitter;
    tbVector3 m_savedAnimOffset;
    bool m_idleFacing = true;
};

/// The latest hesmalin actor of variants 0 and 1, from its construction to its destruction.
extern HesmalinNPC* s_hesmalinNPC;
