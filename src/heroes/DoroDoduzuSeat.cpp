#include <cmath>

#include "anim/tbAnimComponent.h"
#include "framework/DialogueManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "heroes/FairyFollower.h"
#include "heroes/DoroDoduzu.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

// The seat at a card table: the hop to it, sitting down, sitting through the match and getting
// up again; and the poses a scene holds him in: presenting an item while its words run, and idle.

namespace {

constexpr uint32 kSeatFlags = 0x10001000u;
constexpr uint32 kScriptIdleFlags = 0x1000u;
constexpr f32 kSeatHopMinRise = 20.0f;
constexpr f32 kSeatHopReach = 0.4f;
constexpr f32 kSeatHeight = 1.41f;
constexpr f32 kStandUpStep = 5.0f;
constexpr int32 kSeatSound_Hop = 808;
constexpr int32 kSeatSound_Sit = 370;

constexpr int32 kPresentMaxFairies = 48;
constexpr f32 kPresentFairyX = 1.4f, kPresentFairyY = 1.8f, kPresentFairySpeed = 1.4f;

bool SeatMatchUnderWay() {
    return gkWorld::Exists() && gkWorld::GetInstance()->GetPauseState() == gkWorld::kPause_Card;
}

/// Every companion he holds gathers at `point` (or is let go when `hold` is false).
void PresentHoldFairies(tbEnv* env, bool hold, const tbVector3& point) {
    if (!env) return;
    tbActor* found[kPresentMaxFairies] = {};
    const uint32 n = env->FindActorsByType(kPresentMaxFairies, found, FairyFollower::kTypeKey);
    for (uint32 i = 0; i < n; ++i) {
        auto* fairy = dynamic_cast<FairyFollower*>(found[i]);
        if (!fairy || fairy->IsDestroyPending()) continue;
        if (hold ? fairy->IsBusy() : fairy->IsHeld()) fairy->HoldAt(hold, point, kPresentFairySpeed);
    }
}

}  // namespace

bool DoroDoduzu::IsSeatStateId(int32 s) {
    return (s >= kState_PresentItem && s <= kState_StandUp) || s == kState_ScriptIdle;
}

void DoroDoduzu::EnterSeat(int32 s) {
    const tbVector3& seat = m_targets[0];
    switch (s) {
        case kState_ScriptedWalk: {
            PlayAnim("cannonballSpin", -1, 1.0f, 0);
            m_flags.SetFlagWord(kSeatFlags);
            const f32 dx = seat.x - GetPosition().x;
            if (dx != 0.0f) FaceDirection(dx);
            m_hopHeight = GetPosition().y;
            SetOffSeat(false);
            m_lastSafeGroundPos = GetPosition();
            PlaySound(kSeatSound_Hop);
            PlaySound(m_jumpSoundId, m_jumpSoundVolume);
            const tbVector3 to(seat.x, m_hopHeight, GetPosition().z);
            tbPhysicsUtils::SetBodyVelocity(
                m_body, tbPhysicsUtils::ComputeLaunchVelocity(GetPosition(), to, m_gravity, kSeatHopMinRise, true));
            m_speedX = 0.0f;
            return;
        }
        case kState_SitDown:
            PlayAnim("sitIntro", 1, 1.0f, 1);
            m_flags.SetFlagWord(kSeatFlags);
            SetPosition(tbVector3(seat.x, seat.y + kSeatHeight, seat.z));
            if (m_targets[1].x != seat.x) FaceDirection(m_targets[1].x - seat.x);
            tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
            m_speedX = 0.0f;
            PlaySound(kSeatSound_Sit);
            PlaySound(m_landSound);
            if (SeatMatchUnderWay() && m_screen) {
                // The match has already frozen the world: bring the view to the seat at once.
                if (tbGameCamera* camera = m_screen->GetGameCamera()) camera->Update(0.0f);
                if (tbLayerManager* layers = m_screen->GetLayerManager(0)) layers->Update(0.0f);
            }
            return;
        case kState_Seated:
            PlayAnim("sit", -1, 1.0f, 0);
            m_flags.SetFlagWord(kSeatFlags);
            return;
        case kState_StandUp:
            PlayAnim("sitUp", 1, 1.0f, 1);
            m_standUpStepped = false;
            m_flags.SetFlagWord(kSeatFlags);
            return;
        case kState_PresentItem:
            PlayAnim("presentItem", -1, 1.0f, 0);
            m_flags.SetFlagWord(kScriptIdleFlags);
            ClearPresentRequest();
            PresentHoldFairies(GetEnv(), true,
                               GetPosition() + tbVector3(kPresentFairyX * Facing(), kPresentFairyY, 0.0f));
            return;
        case kState_ScriptIdle:
            PlayAnim("idle", -1, 1.0f, 0);
            m_flags.SetFlagWord(kScriptIdleFlags);
            return;
        default: return;
    }
}

void DoroDoduzu::UpdateSeat(int32 s) {
    switch (s) {
        case kState_ScriptedWalk: {
            if (SeatMatchUnderWay()) {
                RequestState(kState_SitDown);
                break;
            }
            if (std::fabs(GetPosition().x - m_targets[0].x) <= kSeatHopReach) {
                m_speedX = 0.0f;
                tbVector3 v = tbPhysicsUtils::GetBodyVelocity(m_body);
                v.x = 0.0f;
                tbPhysicsUtils::SetBodyVelocity(m_body, v);
                if (IsOnGroundNow() && m_state.GetUpdateCount() >= 2) RequestState(kState_SitDown);
            }
            break;
        }
        case kState_SitDown:
            if (m_anim && (m_anim->HasFinished("sitIntro") || m_anim->IsPlaying("sitUpNoCards"))) {
                RequestState(kState_Seated);
            }
            break;
        case kState_PresentItem:
            if (DialogueManager::GetInstance().IsFinished()) RequestState(kPlayerState_Idle);
            break;
        case kState_Seated:
            if (IsInputEnabled() || m_standUpRequest) RequestState(kState_StandUp);
            break;
        case kState_StandUp: {
            // He steps off the seat once, on the update the animation reaches its second frame.
            tbVector3 v = tbPhysicsUtils::GetBodyVelocity(m_body);
            const bool step = !m_standUpStepped && m_anim && m_anim->GetFrame() == 1;
            if (step) m_standUpStepped = true;
            v.x = step ? kStandUpStep * Facing() : 0.0f;
            tbPhysicsUtils::SetBodyVelocity(m_body, v);
            if (m_anim && m_anim->HasFinished("sitUp")) {
                if (m_screen) m_screen->UpdateCardCountPrompt();
                RequestState(kPlayerState_Idle);
            }
            break;
        }
        default: break;
    }
    UpdateAppearance();
}

void DoroDoduzu::ExitSeat(int32 left, int32 next) {
    if (left == kState_PresentItem) PresentHoldFairies(GetEnv(), false, tbVector3());
    if (left == kState_ScriptIdle || left == kState_PresentItem) return;
    if (left == kState_Seated) m_standUpRequest = false;
    tbVector3 v = tbPhysicsUtils::GetBodyVelocity(m_body);
    v.x = 0.0f;
    tbPhysicsUtils::SetBodyVelocity(m_body, v);
    if (next < kState_ScriptedWalk || next > kState_StandUp) {
        ResetGravity();
        SetOffSeat(true);
    }
}
