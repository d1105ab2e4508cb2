#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "effects/DebrisEffect.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "heroes/DoroDoduzu.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/FloorMirror.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/WindReceiver.h"
#include "world/tbGameCamera.h"

// The frog bubble: a frog hops out of the king's hand and leaves him floating in a bubble that
// rises for 3 s, bobs, drifts, rebounds from walls and goes with the wind until he jumps out or
// it bursts at 15 s. The rescue bubble carries him up from below the screen to a scene's point.

namespace {

constexpr const char* kBubbleBundle = "playerZova/frogObject.anb";
constexpr int32 kBubbleFlag_Party = 178;
constexpr uint32 kBubbleFlags = 0x2C00080u;
constexpr uint32 kBubbleCond_Float = 16u;
constexpr uint32 kBubbleCond_Thrown = 0x10000u;
constexpr uint32 kRescueFlags = 0x3000u;
constexpr int32 kBubbleSound_Frog = 139, kBubbleSound_Pop = 117;
constexpr f32 kBubbleRiseTime = 3.0f;
constexpr f32 kBubbleSlowTime = 2.0f;
constexpr f32 kBubbleSlow = 3.0f;
constexpr f32 kBubbleJitterTime = 14.2f;
constexpr f32 kBubbleBurstTime = 15.0f;
constexpr f32 kBubbleCooldown = 0.3f;
constexpr f32 kBubbleWindBrake = 2.5f;
constexpr f32 kBubbleWindRebound = 10.0f;
constexpr f32 kBubbleMinDrift = 3.0f, kBubbleDrift = 8.0f, kBubblePartyDrift = 25.0f;
constexpr f32 kBubbleFriction = 38.823532f, kBubbleCarryFriction = 44.0f, kBubblePartyFriction = 0.010784314f;
constexpr f32 kBubblePopRise = 12.0f;
constexpr f32 kBubbleLaunchBlink = 1.9666667f;
constexpr f32 kBubblePopDrop = 1.6f;
constexpr int32 kBubblePopPiece = 94;
constexpr f32 kRescueBelow = 6.4f;
constexpr f32 kRescueAcross = 4.0f, kRescueUp = 3.75f;

f32 SignOf(f32 v) { return v < 0.0f ? -1.0f : 1.0f; }

f32 Toward(f32 v, f32 target, f32 step) {
    if (v < target) return std::min(target, v + step);
    return std::max(target, v - step);
}

}  // namespace

void DoroDoduzu::EnterBubble() {
    const bool party = g_sessionManager.IsFlagSet(kBubbleFlag_Party);
    const f32 rate = party ? 2.0f : 1.0f;
    m_flags.SetFlagWord(kBubbleFlags);
    PlayAnim("bubbleIntro", 1, rate, 1);
    PlayEffect(kBubbleBundle, "bubbleIntro", 1, rate, true);
    ShowEffect(true);
    PlaySound(kBubbleSound_Frog);
    SpendMagicForRelic(29);
    m_relicBuffer = 0;
    if (m_body) SetVelocity(tbVector3());
    m_windCaught = false;
    const f32 dt = m_state.GetDeltaTime();
    if (HasBashMomentum() || party) {
        f32 speed = m_bashSpeed;
        if (party && !HasBashMomentum() && m_body && dt > 0.0f) speed = m_body->GetMovement().x / dt;
        m_speedX = speed;
        ResetBashMomentum();
    }
    ClearComboValues();
}

void DoroDoduzu::UpdateBubble(f32 dt, f32 t) {
    if (m_celebratePending) {
        FinishMove(false);
        return;
    }
    if (m_anim && m_anim->IsPlaying("bubbleIntro")) {
        UpdateBubbleIntro(dt);
    } else {
        UpdateBubbleFloat(dt, t);
    }
}

void DoroDoduzu::UpdateBubbleIntro(f32 dt) {
    SetBodyGravity(0.0f);
    if (m_body) SetVelocityY(0.0f);
    const WindReceiver& wind = GetWind();
    const bool inWind = wind.IsInWind();
    const f32 windX = wind.GetWindVelocity().x;
    if (m_windCaught && inWind && SignOf(windX) != SignOf(m_speedX)) {
        m_speedX = Toward(m_speedX, 0.0f, dt * kBubbleWindBrake);
        if (m_body) m_body->AddMovementX(m_speedX);
    } else {
        const bool party = g_sessionManager.IsFlagSet(kBubbleFlag_Party);
        const f32 rate = party ? kBubblePartyFriction : (m_momentumKept ? kBubbleCarryFriction : kBubbleFriction);
        ApplyFriction(dt * rate);
    }
    const bool blocked = m_body && m_speedX != 0.0f && m_body->IsTouchingWall(m_speedX < 0.0f);
    if (blocked && (m_momentumKept || inWind)) {
        m_windCaught = true;
        m_speedX = inWind ? -kBubbleWindRebound * SignOf(windX) : -m_speedX;
    }
    m_flags.ClearFlags(kBubbleCond_Thrown);
    if (m_anim && m_anim->GetLoopsRemaining() == 0) StartBubbleDrift();
}

void DoroDoduzu::StartBubbleDrift() {
    if (m_screen) {
        tbActor* mirror = nullptr;
        if (m_screen->FindActorsByType(1, &mirror, FloorMirror::kTypeKey) == 0) mirror = nullptr;
        DebrisEffect::SpawnFrog(m_screen, GetPosition() + tbVector3(-0.6f * Facing(), -0.3f, 0.0f), -Facing(), mirror);
    }
    PlayAnim("bubbleIdle", -1, 1.0f, 1);
    PlayEffect(nullptr, "bubbleIdle", -1, 1.0f, true);
    m_wobbleTimer = tbRandom::Range(0.2f, 0.8f);
    if (std::fabs(m_speedX) <= 1.0f && !m_windCaught) {
        m_driftDirection = Facing();
    } else {
        m_driftDirection = SignOf(m_speedX);
    }
    SetDriftSpeed(g_sessionManager.IsFlagSet(kBubbleFlag_Party) ? kBubblePartyDrift : kBubbleDrift);
    const WindReceiver& wind = GetWind();
    if (wind.IsInWind()) {
        m_speedX = 0.0f;
        m_driftDirection = SignOf(wind.GetWindVelocity().x);
    }
}

void DoroDoduzu::SetDriftSpeed(f32 limit) {
    m_speedX = std::min(limit, std::max(kBubbleMinDrift, std::fabs(m_speedX * 0.75f))) * m_driftDirection;
}

void DoroDoduzu::UpdateBubbleFloat(f32 dt, f32 t) {
    const bool party = g_sessionManager.IsFlagSet(kBubbleFlag_Party);
    const f32 rise = std::min(1.0f, std::max(0.0f, 1.0f - t / kBubbleRiseTime));
    if (t > kBubbleSlowTime) m_speedX = Toward(m_speedX, 0.0f, kBubbleSlow * dt);
    const f32 bob = party ? 4.0f * std::sin(1.5f * t) : 0.3f * std::sin(3.0f * t);
    if (m_body) SetVelocityY(rise + bob);
    m_wobbleTimer -= dt;
    if (m_wobbleTimer <= 0.0f && m_anim) {
        const char* pose =
            m_anim->IsPlaying("bubbleIdle") || m_anim->GetLoopsRemaining() == 0 ? "bubbleWobble" : "bubbleIdle";
        const int32 loops = pose[6] == 'W' ? 1 : -1;
        PlayAnim(pose, loops, 1.0f, 1);
        PlayEffect(nullptr, pose, loops, 1.0f, true);
        m_wobbleTimer = tbRandom::Range(0.2f, 0.8f);
    }
    m_flags.SetFlags(kBubbleCond_Float);
    const WindReceiver& wind = GetWind();
    f32 step = m_speedX;
    if (wind.IsInWind()) {
        const f32 windX = wind.GetWindVelocity().x;
        if (SignOf(m_speedX) == SignOf(windX)) {
            m_speedX = 0.0f;
        } else {
            m_speedX = Toward(m_speedX, 0.0f, dt * kBubbleWindBrake);
        }
        step = m_speedX + windX;
    }
    if (m_body && step != 0.0f && m_body->IsTouchingWall(step < 0.0f)) {
        m_driftDirection = -SignOf(step);
        if (wind.IsInWind()) {
            m_speedX = kBubbleWindRebound * m_driftDirection;
        } else {
            SetDriftSpeed(kBubbleDrift);
        }
        step = m_speedX;
    }
    if (m_body) m_body->AddMovementX(step);
    if (t >= kBubbleJitterTime) ShiftSprite(tbVector3(tbRandom::Range(-0.1f, 0.1f), 0.0f, 0.0f));
    if (IsJumpPressed() || t >= kBubbleBurstTime) {
        m_jumpHoldTime = 100.0f;
        if (m_body) SetVelocityY(kBubblePopRise);
        RequestState(kPlayerState_Launch);
        m_bubbleCooldown = kBubbleCooldown;
    }
}

void DoroDoduzu::PopBubble() {
    ApplyGravity();
    ShiftSprite(tbVector3());
    AlignSpriteToBody();
    if (m_secondEffect) m_secondEffect->SetVisible(false);
    if (m_screen) {
        DebrisEffect::SpawnStillPiece(m_screen, GetPosition() - tbVector3(0.0f, kBubblePopDrop, 0.0f), tbVector3(),
                                      kBubblePopPiece);
    }
    PlaySound(kBubbleSound_Pop);
}

void DoroDoduzu::ExitBubble(int32 next) {
    PopBubble();
    if (next != 9 && next != 13 && next != kState_RatSave && next != kState_RatCarry && next != 89) SetPitRescue(false);
    if (next == kPlayerState_Fall) SetInvulnerableBlink(std::max(GetInvulnerableBlink(), kBubbleLaunchBlink));
}

void DoroDoduzu::EnterRescueBubble() {
    m_flags.SetFlagWord(kRescueFlags);
    ApplyGravity();
    EndInvulnerability();
    SetPitRescue(true);
    PlayAnim("bubbleIdle", -1, 1.0f, 1);
    PlayEffect(kBubbleBundle, "bubbleIdle", -1, 1.0f, true);
    ShowEffect(true);
    m_riseStart = GetPosition();
    const tbGameCamera* camera = m_screen ? m_screen->GetGameCamera() : nullptr;
    if (camera) m_riseStart.y = camera->GetBoundsOverride().GetMin().y - kRescueBelow;
    SetPosition(m_riseStart);
    m_riseX.m_begin = m_riseY.m_begin = 0.0f;
    m_riseX.m_change = m_riseY.m_change = 1.0f;
    m_riseX.Start(kTweenCurve_InOutQuad, kRescueAcross);
    m_riseY.Start(kTweenCurve_OutQuad, kRescueUp);
    if (m_body) {
        SetVelocity(tbVector3());
        SetBodyGravity(0.0f);
    }
}

void DoroDoduzu::UpdateRescueBubble(f32 dt) {
    ShowEffect(true);
    m_riseX.Update(dt);
    m_riseY.Update(dt);
    const tbVector3 d = m_riseTarget - m_riseStart;
    SetPosition(tbVector3(m_riseStart.x + d.x * m_riseX.m_value, m_riseStart.y + d.y * m_riseY.m_value,
                          m_riseStart.z + d.z * m_riseX.m_value));
    if (!m_riseX.IsDone()) return;
    if (const tbGameCamera* camera = m_screen ? m_screen->GetGameCamera() : nullptr) {
        tbVector3 centre;
        camera->GetViewCentre(&centre);
        FaceDirection(centre.x - GetPosition().x);
    }
    PopBubble();
    ClearComboValues();
    RequestState(kPlayerState_Fall);
}
