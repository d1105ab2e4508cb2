#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "heroes/DoroDoduzu.h"
#include "heroes/SubweaponConfetti.h"
#include "objects/RatRopeBalloon.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "math/tbRandom.h"
#include "pickups/Pickup.h"
#include "world/tbGameCamera.h"

// The balloon exit: he finds the rope balloon, runs and leaps to it (or leaps spinning when the
// balloon calls him), grabs it with the treasure still lying about and rides it off as the
// level ends. The hang states serve the balloons that carry him without ending anything.

namespace {

constexpr uint32 kBalloonScriptFlags = 0x3000u;
constexpr uint32 kBalloonLeapFlags = 0x403000u;
constexpr int32 kBalloonMaxSearch = 128;
constexpr f32 kBalloonRunReach = 6.4f;
constexpr f32 kBalloonLeapRise = 26.0f;
constexpr f32 kBalloonSpinRise = 10.0f;
/// The spinning leap flies under this share of his gravity.
constexpr f32 kBalloonSpinGravityShare = 0.5f;
/// From the spinning leap on he collides with nothing.
constexpr uint32 kBalloonRideCategory = 0u, kBalloonRideMask = 0u;
constexpr f32 kBalloonReach = 1.6f;
constexpr f32 kBalloonMoneyReach = 5.6f;
constexpr int32 kBalloonGemType = 137;
constexpr int32 kBalloonSound_Spin = 247;
constexpr int32 kBalloonSound_Grab = 166;
constexpr int32 kBalloonSound_Caught = 326;
constexpr int32 kBalloonSound_Jingle = 646;
constexpr int32 kBalloonLeaveFadeOut = kTransition_SidesOpen, kBalloonLeaveFadeIn = kTransition_BoxClose;
constexpr int32 kBalloonLeaveState = 116;
const tbVector3 kBalloonCaughtMark(0.0f, 3.0f, -10.0f);
constexpr int32 kBalloonCaughtMarkType = 12;

}  // namespace

bool DoroDoduzu::IsBalloonRideStateId(int32 s) { return s >= kState_BalloonFind && s <= kState_BalloonHangFeet; }

void DoroDoduzu::StartFollowerHold(tbActor* balloon) {
    m_balloonHold.Set(balloon);
    m_flags.ClearFlags(0x80000c7fu);
    RequestState(kState_BalloonSpinLeap, true);
}

bool DoroDoduzu::TakesRope(const tbActor* rope) const {
    const int32 s = m_state.GetState();
    if (!rope || rope == m_entranceRope.Get() || IsInDeathState()) return false;
    // Only out of his own footwork: a move, a ride or a scene keeps him off the rope.
    return s == kPlayerState_Idle || s == kPlayerState_Run || s == kPlayerState_Skid || s == kPlayerState_Fall ||
           s == kPlayerState_Jump;
}

f32 DoroDoduzu::BalloonLeaveTime(int32 gameState, uint32 slotFlags) {
    if (gameState == 113) return 2.3f;
    if (gameState == 36 && (slotFlags & 1u) == 0) return 2.75f;
    return 1.8f;
}

bool DoroDoduzu::BalloonRunsTo(f32 distance, bool onGround) { return onGround && distance >= kBalloonRunReach; }

RatRopeBalloon* DoroDoduzu::BalloonOrEnd() {
    RatRopeBalloon* balloon = GetRopeBalloon();
    if (balloon || m_state.IsStatePending()) return balloon;
    // The balloon went away under him: he falls instead of reading a balloon that is gone.
    tbLog("DoroDoduzu: the rope balloon he reached for is gone; he falls\n");
    RequestState(kPlayerState_Fall, true);
    return nullptr;
}

void DoroDoduzu::LaunchToward(const tbVector3& target, f32 gravity, f32 rise) {
    const tbVector3 v = tbPhysicsUtils::ComputeLaunchVelocity(GetPosition(), target, gravity, rise, true);
    tbPhysicsUtils::SetBodyVelocity(m_body, v);
}

void DoroDoduzu::SweepTreasure() {
    tbEnv* env = GetEnv();
    if (!env) return;
    CollectMoneyBagsWithin(kBalloonMoneyReach);
    tbShape view;
    const tbGameCamera* camera = env->GetGameCamera();
    if (camera) camera->GetViewBounds(view);
    tbActor* found[128] = {};
    const uint32 n = env->FindActorsByType(128, found, kBalloonGemType);
    for (uint32 i = 0; i < n; ++i) {
        auto* gem = dynamic_cast<Pickup*>(found[i]);
        if (!gem || gem->IsDestroyPending()) continue;
        if (camera && !view.ContainsPoint(gem->GetPosition())) continue;
        gem->OnTouchedBy(this, true);
    }
    // The gems a death scattered are his too, wherever they lie.
    if (m_screen) m_screen->CollectBounceGems(this);
}

void DoroDoduzu::StartExitJingle() {
    gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
    if (world) world->StopMusic();
    PlayInScene(kBalloonSound_Jingle, gkWorld::kMusicScene);
    // Nothing brings the level's tune back over the jingle.
    if (world) world->SetMusicAllowed(false);
}

void DoroDoduzu::LeaveByBalloon(RatRopeBalloon* balloon) {
    g_saveSlot.uPlayerMoney = uint32(GetMoney());
    m_exitMarked = true;
    const bool ends = balloon->EndsLevel();
    balloon->SetDone(true);
    if (ends && m_screen) {
        m_screen->ExitLevelTo(balloon->GetLevelExit());
    } else {
        tbGameFlow::ChangeState(kBalloonLeaveState, kBalloonLeaveFadeOut, kBalloonLeaveFadeIn);
    }
    if (gkWorld::Exists()) {
        gkWorld* world = gkWorld::GetInstance();
        // No pause menu over the fade; the jingle plays on into the next screen.
        world->SetPauseAllowed(false);
        if (balloon->HasJingle()) world->SetKeepMusicOnExit(true);
    }
}

void DoroDoduzu::ThrowLeapConfetti() {
    tbEnv* env = GetEnv();
    if (!env || !m_anim) return;
    const f32 facing = Facing();
    for (int32 hand = 0; hand < 2; ++hand) {
        const bool right = hand == 0;
        const tbVector3 at =
            m_anim->GetNodePosition(right ? "hand_right" : "hand_left") + m_anim->GetOffset() + GetPosition();
        const f32 side = right ? facing : -facing;
        for (int32 i = 0; i < 3; ++i) {
            const tbVector3 target = at + tbVector3(side * (1.6f * f32(i) + 0.5f), 1.0f - 1.4f * f32(i), 0.0f);
            // The right hand's middle piece and the left hand's outer ones swing first to +x, so
            // the two fans cross.
            const bool swing = right ? i == 1 : i != 1;
            auto* piece = new (std::nothrow)
                SubweaponConfetti(env, {at, target, tbRandom::Range(0.0f, 1.0f) < 0.5f}, swing, GetPlayerIndex(), -1);
            if (!piece) {
                tbLog("DoroDoduzu: out of memory for the leap's confetti\n");
                return;
            }
            piece->Gather(swing);
            // A show of joy, not an attack.
            piece->SetAttacks(false);
            env->AddActor(piece);
        }
    }
}

void DoroDoduzu::EnterBalloonRide(int32 s, int32 prev) {
    switch (s) {
        case kState_BalloonFind:
            m_flags.SetFlagWord(kBalloonScriptFlags);
            m_balloonHold.Set(NearestRopeBalloon());
            return;
        case kState_BalloonRun: EnterBalloonRun(); return;
        case kState_BalloonLeap: EnterBalloonLeap(); return;
        case kState_BalloonSpinLeap: EnterBalloonSpinLeap(); return;
        case kState_BalloonGrab: EnterBalloonGrab(prev); return;
        case kState_BalloonCaught: EnterBalloonCaught(); return;
        case kState_BalloonHangHands:
        case kState_BalloonHangFeet: HangOnBalloon(); return;
        default: return;
    }
}

// He runs for the balloon at full speed, the level's money and score kept as he goes.
void DoroDoduzu::EnterBalloonRun() {
    RatRopeBalloon* balloon = GetRopeBalloon();
    m_flags.SetFlagWord(kBalloonScriptFlags);
    PlayAnim("runLoop", -1, 1.0f, 0);
    SetDisplacerEnabled(false);
    g_saveSlot.uPlayerMoney = uint32(GetMoney());
    g_sessionManager.SetFinalScore(GetMoney(), g_saveSlot.fPlayTime);
    ApplyGravity();
    if (balloon) FaceDirection(balloon->GetPosition().x - GetPosition().x);
    if (m_anim) m_anim->Update(0.0f);
    tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3(m_move.maxRunSpeed * Facing(), 0.0f, 0.0f));
    ResetBashMomentum();
    ResetGlideTimer();
    ResetMoveTimers();
    m_speedX = 0.0f;
}

// He leaps for the rope's foot, his companion with him.
void DoroDoduzu::EnterBalloonLeap() {
    RatRopeBalloon* balloon = GetRopeBalloon();
    m_flags.SetFlagWord(kBalloonScriptFlags);
    PlayAnim("jumpRise", -1, 1.0f, 0);
    SetDisplacerEnabled(false);
    ApplyGravity();
    if (!balloon) return;
    FaceDirection(balloon->GetPosition().x - GetPosition().x);
    if (m_anim) m_anim->Update(0.0f);
    LaunchToward(balloon->HangOnFeet(m_anim, false), m_gravity, kBalloonLeapRise);
    ResetBashMomentum();
    ResetGlideTimer();
    ResetMoveTimers();
    m_speedX = 0.0f;
    PlaySound(m_jumpSoundId, m_jumpSoundVolume);
    // His companion follows him up: it takes the rope he leaps for.
    SendFairyToRope(balloon, balloon);
    balloon->SetRiderCallsFairies(true);
}

// He spins out for the rope's handle under lighter gravity, touching nothing on the way; the
// balloon's jingle starts and the level's money and score are kept.
void DoroDoduzu::EnterBalloonSpinLeap() {
    RatRopeBalloon* balloon = GetRopeBalloon();
    m_flags.SetFlagWord(kBalloonLeapFlags);
    PlayAnim("spinOut", 1, 1.0f, 1);
    m_leapConfettiThrown = false;
    SetDisplacerEnabled(false);
    if (m_body) m_body->SetCollisionFilter(kBalloonRideCategory, kBalloonRideMask);
    if (!balloon) return;
    const tbVector3 hands = balloon->HangOnHands(m_anim);
    if (hands.x != GetPosition().x) FaceDirection(hands.x - GetPosition().x);
    if (m_anim) m_anim->Update(0.0f);
    SetBodyGravity(m_gravity * kBalloonSpinGravityShare);
    LaunchToward(hands, m_gravity * kBalloonSpinGravityShare, kBalloonSpinRise);
    GetVelocityFade().Reset();
    m_speedX = 0.0f;
    PlaySound(kBalloonSound_Spin);
    if (balloon->HasJingle()) StartExitJingle();
    g_saveSlot.uPlayerMoney = uint32(GetMoney());
    g_sessionManager.SetFinalScore(GetMoney(), g_saveSlot.fPlayTime);
}

void DoroDoduzu::EnterBalloonGrab(int32 prev) {
    RatRopeBalloon* balloon = GetRopeBalloon();
    const bool jingle = balloon && balloon->HasJingle();
    // The spinning leap started the jingle already; the tune stops all the same.
    if (jingle && prev == kState_BalloonSpinLeap && gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
    PlaySound(kBalloonSound_Grab);
    if (jingle && prev != kState_BalloonSpinLeap) StartExitJingle();
    SweepTreasure();
    if (balloon) {
        // A rope a boss has taken over ends no level: it lifts him up at once, into the
        // boss's scene.
        if (balloon->IsBossRope() && balloon->IsReadyToBoard()) balloon->StartLift();
        balloon->UpdateRopePieces();
    }
    HangOnBalloon();
}

void DoroDoduzu::EnterBalloonCaught() {
    PlayAnim("hangOn", -1, 0.0f, 0);
    tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
    SetBodyGravity(0.0f);
    if (RatRopeBalloon* balloon = GetRopeBalloon()) SetPosition(balloon->HangOnHands(m_anim));
    if (m_body) m_body->SetCollisionFilter(kBalloonRideCategory, kBalloonRideMask);
    // Caught out: the tune and any jingle break off, and a mark of surprise pops up over him.
    if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
    PlaySound(kBalloonSound_Caught);
    StopInScene(kBalloonSound_Jingle, gkWorld::kMusicScene);
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetMusicAllowed(false);
    if (tbEnv* env = GetEnv()) {
        env->AddActor(new AnimEffect(env, GetPosition() + kBalloonCaughtMark, kBalloonCaughtMarkType, false));
    }
}

tbActor* DoroDoduzu::NearestRopeBalloon() const {
    tbEnv* env = GetEnv();
    tbActor* found[kBalloonMaxSearch] = {};
    const uint32 n = env ? env->FindActorsByType(kBalloonMaxSearch, found, RatRopeBalloon::kTypeKey) : 0;
    tbActor* nearest = nullptr;
    for (uint32 i = 0; i < n; ++i) {
        if (found[i]->IsDestroyPending()) continue;
        if (!nearest || std::fabs(found[i]->GetPosition().x - GetPosition().x) <
                            std::fabs(nearest->GetPosition().x - GetPosition().x)) {
            nearest = found[i];
        }
    }
    return nearest;
}

void DoroDoduzu::HangOnBalloon() {
    // A balloon scene can hang him on its rope before he took it himself (he was still landing
    // when it rose): he holds the nearest one rather than falling for want of a rope.
    if (!GetRopeBalloon()) m_balloonHold.Set(NearestRopeBalloon());
    m_flags.SetFlagWord(kBalloonLeapFlags);
    PlayAnim("hangOn", -1, 1.0f, 0);
    if (m_body) m_body->SetCollisionFilter(0u, 0u);
    tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
    SetBodyGravity(0.0f);
    if (RatRopeBalloon* balloon = GetRopeBalloon()) SetPosition(balloon->HangOnHands(m_anim));
    m_exitMarked = false;
    // The rope carries him off the top of the view: that is no fall out of the level.
    SetPitCheck(false);
}

void DoroDoduzu::UpdateBalloonRide(int32 s) {
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    RatRopeBalloon* balloon = BalloonOrEnd();
    if (!balloon) {
        UpdateAppearance();
        return;
    }
    const bool rising = m_body && GetBodyVelocity().y > 0.0f;
    switch (s) {
        case kState_BalloonFind:
            if (balloon->IsReadyToBoard()) RequestState(kState_BalloonRun);
            break;
        case kState_BalloonRun: {
            const tbVector3 feet = balloon->HangOnFeet(m_anim, false);
            if (!BalloonRunsTo(std::fabs(GetPosition().x - feet.x), IsOnGroundNow())) {
                RequestState(kState_BalloonLeap);
            } else if (m_body) {
                SetVelocityX(m_move.maxRunSpeed * Facing());
            }
            break;
        }
        case kState_BalloonLeap: {
            if (!rising && m_anim && !m_anim->IsPlaying("fall")) PlayAnim("fall", -1, 1.0f, 0);
            const tbVector3 d = balloon->HangOnFeet(m_anim, false) - GetPosition();
            if (d.x * d.x + d.y * d.y < kBalloonReach) RequestState(kState_BalloonGrab);
            break;
        }
        case kState_BalloonSpinLeap: {
            if (!m_leapConfettiThrown && m_anim && m_anim->GetFrame() >= 1) {
                m_leapConfettiThrown = true;
                ThrowLeapConfetti();
            }
            balloon->UpdateRopePieces();
            const tbVector3 d = balloon->HangOnHands(m_anim) - GetPosition();
            if (d.x * d.x + d.y * d.y < kBalloonReach && !rising) RequestState(kState_BalloonGrab);
            break;
        }
        case kState_BalloonCaught: {
            tbVector3 at = balloon->HangOnHands(m_anim);
            at.z = 0.0f;
            SetPosition(at);
            balloon->UpdateRopePieces();
            break;
        }
        case kState_BalloonGrab:
        case kState_BalloonHangHands:
        case kState_BalloonHangFeet: {
            const bool exits = s == kState_BalloonGrab;
            const f32 markTime = exits ? 0.1f : 0.0f;
            const f32 leaveTime = exits ? BalloonLeaveTime(tbGameFlow::GetState(), 0u) : 0.0f;
            const tbVector3 hands = balloon->HangOnHands(m_anim);
            SetPosition(tbVector3(hands.x, hands.y, 0.0f));
            tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
            balloon->UpdateRopePieces();
            if (!exits || balloon->IsDone()) break;
            if (t > markTime && !m_exitMarked) {
                m_exitMarked = true;
                if (balloon->EndsLevel() && m_screen) m_screen->OnLevelExit();
            }
            if (t >= leaveTime && t - dt < leaveTime) LeaveByBalloon(balloon);
            break;
        }
        default: break;
    }
    UpdateAppearance();
}

void DoroDoduzu::ExitBalloonRide(int32 left, int32 next) {
    if (next < kState_BalloonFind || next > kState_WarpJumpOff) {
        // Off the ride, he no longer calls his companion to the rope.
        if (RatRopeBalloon* balloon = GetRopeBalloon()) balloon->SetRiderCallsFairies(false);
    }
    if (left >= kState_BalloonGrab) SetPitCheck(true);
    if (left == kState_BalloonSpinLeap || left >= kState_BalloonGrab) {
        RestoreCollisionFilter();
        tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
    }
    ApplyGravity();
    if (left < kState_BalloonSpinLeap) return;
    if (m_anim) m_anim->SetOffset(tbVector3(m_anim->GetOffset().x, m_anim->GetOffset().y, 1.0f));
    if (next < kState_BalloonSpinLeap || next > kState_WarpJumpOff) {
        SetDisplacerEnabled(true);
        m_balloonHold.Set(nullptr);
    }
}
