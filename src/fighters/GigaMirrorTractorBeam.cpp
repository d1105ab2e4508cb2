#include "fighters/GigaMirrorTractorBeam.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbTween.h"
#include "fighters/GigaMirrorBoss.h"
#include "fighters/btPlayer.h"
#include "math/tbRandom.h"
#include "pickups/FloatingGemPickup.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

// The beam shoots out, grabs, and bursts at its end.
constexpr f32 kBeamShootSoundTime = 0.133f;
constexpr int32 kBeamShootSounds[2] = {447, 333}, kBeamGrabSounds[2] = {321, 239};
constexpr int32 kBeamEndSound = 295;

constexpr f32 kBeamAnchorDepth = 4.0f;
constexpr f32 kBeamSphereDepth = -0.6f;
constexpr f32 kBeamSphereRadius = 0.8f;
constexpr f32 kBeamGrabLift = 0.4f;
constexpr f32 kBeamBreakReach = 3.0f, kBeamBreakTime = 0.2f, kBeamBreakHold = 0.3f;
/// A broken beam draws back in this share of the time it had drawn back for.
constexpr f32 kBeamBrokenRetractShare = 0.8f;
/// An ended beam is gone once its links have played out, or after this long at most.
constexpr f32 kBeamEndLimit = 1.0f;
constexpr uint32 kBeamCurveLinear = 40, kBeamCurveRetract = 0, kBeamCurveBreak = 1;

f32 BeamEase(uint32 curve, f32 t) {
    return tbTween::EvaluateCurve(curve, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t), 0.0f, 1.0f, 1.0f);
}

}  // namespace

GigaMirrorTractorBeam::GigaMirrorTractorBeam(tbEnv* env, tbActor* fighter, tbActor* pickup, f32 wait)
    : tbActor(env, nullptr), m_state(this), m_combat(this), m_wait(wait) {
    m_forPickup = pickup != nullptr;
    m_target.Set(m_forPickup ? pickup : fighter);
    SetCullMode(kCull_Never);
    for (tbAnimComponent*& link : m_links) {
        link = PickupUtil::AddSprite(this, GigaMirrorBoss::kBundle, tbVector3());
        if (!link) continue;
        link->PlaySequence("tractorBeamChain", -1, 1.0f, true);
        link->SetVisible(false);
    }
    for (tbAnimComponent*& piece : m_pieces) {
        piece = PickupUtil::AddSprite(this, GigaMirrorBoss::kBundle, tbVector3());
        if (!piece) continue;
        piece->PlaySequence("tractorBeamSphere", 1, 0.0f, true);
        piece->SetVisible(false);
    }
    m_combat.Init(env, nullptr, 1.0f, 4, 0);
    m_combat.SetOwnerEntity(this);
    AddComponent(&m_combat, false);
    AddComponent(&m_state, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_sphere = GetAnchor();
    SetPosition(m_sphere);
    m_state.SetState(wait > 0.0f ? kState_Wait : kState_Extend, true);
    LayOutChain();
}

GigaMirrorTractorBeam::~GigaMirrorTractorBeam() {
    RemoveComponent(&m_state);
    RemoveComponent(&m_combat);
}

tbVector3 GigaMirrorTractorBeam::GetAnchor() const {
    const GigaMirrorBoss* boss = GigaMirrorBoss::GetInstance();
    const tbVector3 at = boss ? boss->GetPosition() : GetPosition();
    return tbVector3(at.x, at.y, at.z + kBeamAnchorDepth);
}

void GigaMirrorTractorBeam::Release() {
    if (m_state.GetState() == kState_End) return;
    m_state.SetState(kState_End, true);
}

void GigaMirrorTractorBeam::LayOutChain() {
    const tbVector3 anchor = GetAnchor();
    const tbVector3 d = m_sphere - anchor;
    f32 length = std::sqrt(d.x * d.x + d.y * d.y);
    const tbVector3 u = length > 0.0f ? tbVector3(d.x / length, d.y / length, 0.0f) : tbVector3();
    if (m_state.GetState() == kState_Retract && m_forPickup) length -= 1.0f;
    const bool shown = m_state.GetState() != kState_Wait && m_state.GetState() != kState_End;
    for (int32 i = 0; i < kLinkCount; ++i) {
        if (!m_links[i]) continue;
        const tbVector3 at = m_sphere - u * (kLinkSpacing * f32(i));
        m_links[i]->SetOffset(tbVector3(at.x, at.y, anchor.z) - GetPosition());
        m_links[i]->SetVisible(shown && length - kLinkSpacing * f32(i - 1) > 0.0f);
    }
    for (int32 i = 0; i < kSphereCount; ++i) {
        if (!m_pieces[i]) continue;
        const f32 angle = 0.7853982f * f32(i);
        const tbVector3 at = m_sphere + tbVector3(std::cos(angle), std::sin(angle), 0.0f) * kBeamSphereRadius;
        m_pieces[i]->SetOffset(tbVector3(at.x, at.y, kBeamSphereDepth) - GetPosition());
    }
}

void GigaMirrorTractorBeam::Carry() {
    tbActor* load = m_forPickup ? m_holder.Get() : m_target.Get();
    if (!load) return;
    load->SetPosition(tbVector3(m_sphere.x, m_sphere.y, load->GetPosition().z));
}

void GigaMirrorTractorBeam::Deliver() {
    m_delivered = true;
    if (tbEnv* env = GetEnv()) {
        if (tbGameCamera* camera = env->GetGameCamera()) camera->AddShake(8.0f, 0.3f);
    }
    if (m_forPickup) {
        // The boss takes the gem: it leaves the field.
        if (tbActor* holder = m_holder.Get()) holder->SetFlag(kFlag_DestroyPending);
    } else if (auto* fighter = dynamic_cast<btPlayer*>(m_target.Get())) {
        fighter->RequestPlayerState(btPlayer::kStateMirrorHeld);
    }
    SetFlag(kFlag_DestroyPending);
}

void GigaMirrorTractorBeam::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Extend:
            m_from = GetAnchor();
            m_tweenTime = 0.0f;
            m_tweenLength = kExtendTime;
            break;
        case kState_Grab: {
            for (int32 sound : kBeamGrabSounds) PickupUtil::PlaySound(m_sound, sound);
            for (tbAnimComponent* piece : m_pieces) {
                if (piece) piece->SetVisible(true);
            }
            m_sphere.y += kBeamGrabLift;
            m_grabPoint = m_sphere;
            m_shake.m_shakeX = m_shake.m_shakeY = 1;
            m_shake.SetMagnitude(kGrabShake);
            m_shake.SetDuration(kGrabShakeTime);
            tbActor* target = m_target.Get();
            tbEnv* env = GetEnv();
            if (m_forPickup && target && env) {
                // The pickup is taken into a floating holder, which the fighters can strike free.
                auto* holder = new (std::nothrow) FloatingGemPickup(env, nullptr, target->GetPosition());
                if (holder) {
                    env->AddActor(holder);
                    m_holder.Set(holder);
                    m_holderHits = holder->GetHitsTaken();
                }
                target->SetFlag(kFlag_DestroyPending);
            }
            break;
        }
        case kState_Retract:
            m_from = GetAnchor();
            m_to = m_sphere;
            m_tweenLength = m_broken ? kBrokenRetractTime : kRetractTime;
            m_tweenTime = m_retractTime;
            break;
        case kState_Break: {
            m_broken = true;
            m_holder.Set(nullptr);
            const tbVector3 d = m_sphere - GetAnchor();
            const f32 angle = std::atan2(d.y, d.x) + tbRandom::RangeF(-1.5f, 1.5f);
            m_from = m_sphere;
            m_to = m_sphere + tbVector3(std::cos(angle), std::sin(angle), 0.0f) * kBeamBreakReach;
            m_tweenTime = 0.0f;
            m_tweenLength = kBeamBreakTime;
            break;
        }
        case kState_End:
            PickupUtil::PlaySound(m_sound, kBeamEndSound);
            for (tbAnimComponent* link : m_links) {
                if (link) link->PlaySequence("tractorBeamChainBurst", 1, 1.0f, true);
            }
            break;
        default: break;
    }
}

void GigaMirrorTractorBeam::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    if (!GigaMirrorBoss::GetInstance() && m_state.GetState() != kState_End) {
        m_state.SetState(kState_End, true);
        return;
    }
    switch (m_state.GetState()) {
        case kState_Wait:
            if (t >= m_wait) m_state.SetState(kState_Extend);
            break;
        case kState_Extend: UpdateExtend(dt); break;
        case kState_Grab: UpdateGrab(t, dt); break;
        case kState_Retract: UpdateRetract(dt); break;
        case kState_Break: {
            m_tweenTime += dt;
            const f32 k = BeamEase(kBeamCurveBreak, m_tweenTime / m_tweenLength);
            m_sphere = m_from + (m_to - m_from) * k;
            if (t >= kBeamBreakHold) {
                m_retractTime *= kBeamBrokenRetractShare;
                m_to = m_sphere;
                m_state.SetState(kState_Retract);
            }
            break;
        }
        case kState_End: {
            bool done = true;
            for (tbAnimComponent* link : m_links) {
                if (link && link->IsVisible() && link->GetLoopsRemaining() != 0) done = false;
            }
            if (done || t >= kBeamEndLimit) SetFlag(kFlag_DestroyPending);
            return;
        }
        default: break;
    }
    LayOutChain();
}

// The beam reaches out to its target as it moves, and grabs once the reach is done.
void GigaMirrorTractorBeam::UpdateExtend(f32 dt) {
    tbActor* target = m_target.Get();
    if (!target) {
        Release();
        return;
    }
    m_to = target->GetPosition();
    if (m_state.PassedTime(kBeamShootSoundTime)) {
        for (int32 sound : kBeamShootSounds) PickupUtil::PlaySound(m_sound, sound);
    }
    m_tweenTime += dt;
    const f32 k = BeamEase(kBeamCurveLinear, m_tweenTime / m_tweenLength);
    m_sphere = m_from + (m_to - m_from) * k;
    if (m_tweenTime >= m_tweenLength) m_state.SetState(kState_Grab);
}

// Holding at the grab point, shaking off the grab, until the grab's time is up; a hit on the
// holder breaks it.
void GigaMirrorTractorBeam::UpdateGrab(f32 t, f32 dt) {
    if (!m_forPickup && !m_target.Get()) {
        Release();
        return;
    }
    m_sphere = m_grabPoint;
    if (m_shake.GetTimeLeft() > 0.0f) {
        m_shake.Update(dt);
        m_sphere = m_sphere + m_shake.GetOffset() * kGrabShakeScale;
    }
    Carry();
    if (HolderWasHit()) {
        m_state.SetState(kState_Break);
        return;
    }
    if (t >= kGrabTime) m_state.SetState(kState_Retract);
}

// Drawing back to the anchor with what it holds, delivered a moment after it arrives; a hit on
// the holder breaks it.
void GigaMirrorTractorBeam::UpdateRetract(f32 dt) {
    m_retractTime += dt;
    m_tweenTime += dt;
    m_from = GetAnchor();
    const f32 k = BeamEase(kBeamCurveRetract, m_tweenTime / m_tweenLength);
    m_sphere = m_from + (m_to - m_from) * (1.0f - k);
    Carry();
    if (HolderWasHit()) {
        m_state.SetState(kState_Break);
        return;
    }
    if (m_tweenTime >= m_tweenLength + kDeliverWait) Deliver();
}

bool GigaMirrorTractorBeam::HolderWasHit() const {
    const auto* holder = static_cast<const FloatingGemPickup*>(m_holder.Get());
    return holder && holder->GetHitsTaken() != m_holderHits;
}
