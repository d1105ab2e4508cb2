#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbCameraShakeRandom.h"

class tbAnimComponent;
class tbSoundComponent;

/// The giant mirror's grabbing beam: a chain of links that shoots from behind the boss to a
/// fighter or a treasure pickup, seizes it in a sphere and hauls it back to the boss. A caught
/// pickup is held in a floating gem holder; striking that holder breaks the beam's grip.
class GigaMirrorTractorBeam : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr int32 kLinkCount = 60;
    static constexpr int32 kSphereCount = 8;
    static constexpr f32 kLinkSpacing = 0.8f;
    static constexpr f32 kExtendTime = 0.4f, kGrabTime = 0.3f, kRetractTime = 1.2f, kBrokenRetractTime = 1.6f;
    static constexpr f32 kDeliverWait = 0.1f;
    /// The sphere shudders as it grabs: the shake's magnitude and length, and the share of its
    /// offset that moves the sphere.
    static constexpr f32 kGrabShake = 25.0f, kGrabShakeTime = 0.5f, kGrabShakeScale = 0.1f;
    enum State : int32 {
        kState_Wait = 0,
        kState_Extend = 1,
        kState_Grab = 2,
        kState_Retract = 3,
        kState_Break = 4,
        kState_Release = 5,
        kState_End = 6,
    };

    /// A beam for `fighter`, or for `pickup` when one is given; it waits `wait` seconds first.
    GigaMirrorTractorBeam(tbEnv* env, tbActor* fighter, tbActor* pickup, f32 wait);
    ~GigaMirrorTractorBeam() override;

    /// Lets go of what it holds and bursts its chain.
    void Release();
    /// Where the chain starts: behind the boss.
    tbVector3 GetAnchor() const;

    int32 GetState() const { return m_state.GetState(); }
    tbActor* GetTarget() const { return m_target.Get(); }
    bool IsForPickup() const { return m_forPickup; }
    /// The holder of a caught pickup (null before the grab, or once it broke free).
    tbActor* GetHolder() const { return m_holder.Get(); }
    const tbVector3& GetSphere() const { return m_sphere; }
    /// Where the sphere closed on its target; it shudders about this point while it grabs.
    const tbVector3& GetGrabPoint() const { return m_grabPoint; }
    /// The load reached the boss.
    bool IsDelivered() const { return m_delivered; }

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

private:
    void UpdateExtend(f32 dt);
    void UpdateGrab(f32 t, f32 dt);
    void UpdateRetract(f32 dt);
    /// The holder of the grabbed gem was struck since the grab.
    bool HolderWasHit() const;
    void LayOutChain();
    void Carry();
    void Deliver();

    tbStateComponent m_state;
    CombatCore m_combat;
    tbActorRef m_target;
    tbActorRef m_holder;
    bool m_forPickup = false;
    f32 m_wait = 0.0f;
    tbVector3 m_sphere;
    tbVector3 m_grabPoint;
    tbCameraShakeRandom m_shake;
    tbSoundComponent* m_sound = nullptr;
    tbVector3 m_from, m_to;
    f32 m_tweenTime = 0.0f, m_tweenLength = 1.0f;
    f32 m_retractTime = 0.0f;
    bool m_broken = false;
    bool m_delivered = false;
    int32 m_holderHits = 0;
    tbAnimComponent* m_links[kLinkCount] = {};
    tbAnimComponent* m_pieces[kSphereCount] = {};
};
