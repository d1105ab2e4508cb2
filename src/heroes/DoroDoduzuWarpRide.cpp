#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "framework/gkEnv.h"
#include "heroes/DoroDoduzu.h"
#include "objects/BonusWarp.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/Pickup.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

// The bonus warp's ride: a spinning leap up to the warp, hanging on while it carries him, and
// the jump off at its target.

namespace {

constexpr uint32 kWarpLeapFlags = 0x403000u;
constexpr uint32 kWarpHangFlags = 0x3000u;
constexpr uint32 kWarpJumpFlags = 0x13000u;
constexpr f32 kWarpLeapMinTime = 0.16666667f;
constexpr f32 kWarpLeapRise = 10.0f;
constexpr f32 kWarpReach = 1.6f;
constexpr f32 kWarpJumpRise = 18.0f;
constexpr f32 kWarpMoneyReach = 5.6f;
constexpr int32 kWarpMoneyBagType = 89;
constexpr int32 kWarpSound_Leap = 247;
constexpr int32 kWarpSound_Hang = 370;
constexpr int32 kWarpSound_Ride = 731;
constexpr f32 kWarpCameraEase = 18.0f;

}  // namespace

bool DoroDoduzu::GrabBonusWarp(tbActor* warp) {
    auto* bonus = dynamic_cast<BonusWarp*>(warp);
    if (!bonus || IsInDeathState()) return false;
    m_warpRide = bonus;
    m_warpRef.Set(warp);
    RequestState(kState_WarpLeap, true);
    return true;
}

BonusWarp* DoroDoduzu::GetWarpRide() const { return m_warpRef.Get() ? m_warpRide : nullptr; }

bool DoroDoduzu::IsWarpRideStateId(int32 s) { return s >= kState_WarpJumpOff && s <= kState_WarpHang; }

bool DoroDoduzu::WarpPoint(tbVector3* out) {
    BonusWarp* warp = GetWarpRide();
    if (!warp) {
        // The warp went away under him (its screen ended or a scene removed it).
        if (!m_state.IsStatePending()) {
            tbLog("DoroDoduzu: the bonus warp he rode is gone; he falls\n");
            m_warpRide = nullptr;
            RequestState(kPlayerState_Fall, true);
        }
        return false;
    }
    return warp->AttachRider(out, m_anim);
}

void DoroDoduzu::EnterWarpRide(int32 s) {
    switch (s) {
        case kState_WarpLeap: {
            m_flags.SetFlagWord(kWarpLeapFlags);
            PlayAnim("spinOut", 1, 1.0f, 1);
            SetDisplacerEnabled(false);
            if (m_body) m_body->SetCollisionFilter(0u, 0u);
            tbVector3 target = GetPosition();
            if (!WarpPoint(&target)) return;
            const f32 dx = target.x - GetPosition().x;
            if (dx != 0.0f) FaceDirection(dx);
            if (m_anim) m_anim->Update(0.0f);
            ApplyGravity();
            SetBodyGravity(m_gravity * 0.5f);
            const tbVector3 v =
                tbPhysicsUtils::ComputeLaunchVelocity(GetPosition(), target, m_gravity * 0.5f, kWarpLeapRise, true);
            tbPhysicsUtils::SetBodyVelocity(m_body, v);
            GetVelocityFade().Reset();
            m_speedX = 0.0f;
            PlaySound(kWarpSound_Leap);
            if (m_anim) m_anim->SetOffset(tbVector3(m_anim->GetOffset().x, m_anim->GetOffset().y, -0.75f));
            return;
        }
        case kState_WarpHang: {
            CollectMoneyBagsWithin(kWarpMoneyReach);
            m_flags.SetFlagWord(kWarpHangFlags);
            PlaySound(kWarpSound_Hang);
            if (BonusWarp* warp = GetWarpRide()) warp->StartRide();
            m_storedFacing = Facing();
            PlayAnim("hangOn", -1, 1.0f, 0);
            if (m_body) m_body->SetCollisionFilter(0u, 0u);
            tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
            SetBodyGravity(0.0f);
            tbVector3 at;
            if (WarpPoint(&at)) SetPosition(tbVector3(at.x, at.y, 0.0f));
            // The warp carries him where the view may not follow at once: no fall out of the level.
            SetPitCheck(false);
            // The view glides after the warp rather than jumping with it.
            if (tbGameCamera* camera = m_screen ? m_screen->GetGameCamera() : nullptr) {
                camera->StartHorizontalEase(kWarpCameraEase);
            }
            OnLanded();
            return;
        }
        case kState_WarpJumpOff:
            m_flags.SetFlagWord(kWarpJumpFlags);
            PlayAnim("jumpRise", -1, 1.0f, 0);
            SetDisplacerEnabled(false);
            ApplyGravity();
            if (m_anim) m_anim->Update(0.0f);
            // Through the character's own velocity: the physics body's alone lasts a single step.
            tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3(0.0f, kWarpJumpRise, 0.0f));
            ResetBashMomentum();
            ResetGlideTimer();
            ResetMoveTimers();
            m_speedX = 0.0f;
            AlignSpriteToBody();
            if (m_anim) m_anim->SetOffset(tbVector3(m_anim->GetOffset().x, m_anim->GetOffset().y, 1.0f));
            RestoreCollisionFilter();
            PlaySound(m_jumpSoundId, m_jumpSoundVolume);
            return;
        default: return;
    }
}

void DoroDoduzu::UpdateWarpRide(int32 s) {
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    switch (s) {
        case kState_WarpLeap: {
            tbVector3 target;
            if (!WarpPoint(&target)) break;
            const tbVector3 d = target - GetPosition();
            const bool rising = m_body && GetBodyVelocity().y > 0.0f;
            if (d.x * d.x + d.y * d.y < kWarpReach && !rising && t > kWarpLeapMinTime) {
                RequestState(kState_WarpHang);
            }
            break;
        }
        case kState_WarpHang: {
            if (t >= 0.25f && t - dt < 0.25f) {
                PlaySound(kWarpSound_Ride);
                PlaySound(kWarpSound_Ride, 0.6f);
            }
            tbVector3 at;
            if (!WarpPoint(&at)) break;
            SetPosition(tbVector3(at.x, at.y, 0.0f));
            tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
            if (m_anim) m_anim->SetOffset(tbVector3(m_anim->GetOffset().x, m_anim->GetOffset().y, at.z));
            // At the target he lets go with a jump of his own.
            if (BonusWarp* warp = GetWarpRide(); warp && warp->IsLeaving()) RequestState(kPlayerState_Jump);
            break;
        }
        case kState_WarpJumpOff:
            if (tbPhysicsUtils::GetBodyVelocity(m_body).y < 0.0f && m_anim && !m_anim->IsPlaying("fall")) {
                PlayAnim("fall", -1, 1.0f, 0);
            }
            if (IsOnGroundNow() && t > 0.0f) {
                PlaySound(m_landSound);
                SetScriptedInput(kScripted_RightHeld, false);
                tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
                RequestState(kPlayerState_Idle);
            }
            break;
        default: break;
    }
    UpdateAppearance();
}

void DoroDoduzu::ExitWarpRide(int32 left, int32 next) {
    if (left == kState_WarpLeap) {
        RestoreCollisionFilter();
        tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
        // The leap always ends on the warp: whatever else asked for him, he hangs on first.
        if (next != kState_WarpHang && GetWarpRide() && !IsDeathStateId(next)) {
            m_state.SetState(kState_WarpHang, true);
            return;
        }
    }
    if (left == kState_WarpHang) {
        if (tbGameCamera* camera = m_screen ? m_screen->GetGameCamera() : nullptr) camera->StopHorizontalEase();
        SetPitCheck(true);
        RestoreCollisionFilter();
        ApplyGravity();
    }
    if (left != kState_WarpJumpOff) {
        if (m_anim) m_anim->SetOffset(tbVector3(m_anim->GetOffset().x, m_anim->GetOffset().y, 1.0f));
        SetDisplacerEnabled(true);
    }
    if (next != kState_WarpHang && next != kState_WarpJumpOff) {
        m_warpRide = nullptr;
        m_warpRef.Set(nullptr);
    }
    if (left == kState_WarpJumpOff) SetDisplacerEnabled(true);
}

void DoroDoduzu::CollectMoneyBagsWithin(f32 reach) {
    tbEnv* env = GetEnv();
    if (!env) return;
    tbActor* found[64] = {};
    const uint32 n = env->FindActorsByType(64, found, kWarpMoneyBagType);
    for (uint32 i = 0; i < n; ++i) {
        auto* bag = dynamic_cast<Pickup*>(found[i]);
        if (!bag || bag->IsDestroyPending()) continue;
        const tbVector3 d = bag->GetPosition() - GetPosition();
        if (d.x * d.x + d.y * d.y <= reach * reach) bag->OnTouchedBy(this, true);
    }
}
