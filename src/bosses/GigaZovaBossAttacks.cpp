// The giant king's attacks besides his eyes' volleys: the hand steps, the special attacks, the
// desperation attack with its breathing hover, and the flights.
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "bosses/GigaZovaBoss.h"
#include "bosses/GigaZovaFloorFireProj.h"
#include "bosses/GigaZovaHand.h"
#include "bosses/ZovaHawfelLaser.h"
#include "combat/CombatCore.h"
#include "core/tbLogOnce.h"
#include "effects/StarField.h"
#include "enemies/BubbleEnemy.h"
#include "enemies/Projectile.h"
#include "enemies/VevavuzuFishEnemy.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "framework/PlayerUtil.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "player/OxygenBubble.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

using GZH = GigaZovaHand;

constexpr uint32 kGigaZovaAtkSineIn = 16, kGigaZovaAtkSineOut = 17, kGigaZovaAtkSineInOut = 18, kGigaZovaAtkBackIn = 32,
                 kGigaZovaAtkBackInOut = 34, kGigaZovaAtkLinear = 40;

const AttackDef kGigaZovaMaceAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.0f, 0.25f, 0x1000, nullptr, 0.0f};

enum GigaZovaAtkSound : int32 {
    kGigaZovaAtkSound_Sweep = 216,
    kGigaZovaAtkSound_Spit = 271,
    kGigaZovaAtkSound_SpitFire = 424,
    kGigaZovaAtkSound_Mace = 315,
    kGigaZovaAtkSound_Bubbles = 117,
    kGigaZovaAtkSound_Bubble = 139,
    kGigaZovaAtkSound_Rage = 780,
    kGigaZovaAtkSound_Roar = 825,
    kGigaZovaAtkSound_Swoop = 817,
};

constexpr f32 kGigaZovaAtkFishLeap = 36.0f;
constexpr f32 kGigaZovaAtkStarBrake = 23.0f;

}  // namespace

// --- Rules ---------------------------------------------------------------------------------------

int32 GigaZovaBoss::NextHandStepAfter(int32 state, int32 current) {
    switch (state) {
        case kState_HandStepCatch: return kState_HandStepHold;
        case kState_HandStepHold: return kState_HandStepSlam;
        case kState_HandStepSlam: return kState_HandStepFists;
        case kState_HandStepFists: return kState_HandStepCatch;
        case kState_SpecialSpit: return kState_HandStepHold;
        default: return current;
    }
}

f32 GigaZovaBoss::MaceX(int32 count, f32 bossX, f32 side, f32* secondX, bool* second) {
    const f32 x = bossX + (f32(count % 4) - 1.5f) * 1.6f * side;
    *second = count % 4 == 0;
    *secondX = bossX + 1.6f * side;
    return x;
}

GigaZovaBoss::FlightTargets GigaZovaBoss::FlightTargetsFor(int32 step, f32 dir) {
    switch (step) {
        case 1: return {{-12.8f * dir, -3.2f, 0.0f}, {14.4f * dir, -5.6f, 0.0f}, {1.6f * dir, -1.6f, 0.0f}};
        case 2: return {{-12.8f * dir, -3.2f, 0.0f}, {12.8f * dir, -7.2f, 0.0f}, {1.6f * dir, -1.6f, 0.0f}};
        case 3: return {{0.0f, -4.8f, 0.0f}, {10.24f * dir, -1.6f, 0.0f}, {-10.24f * dir, -1.6f, 0.0f}};
        default: return {{-12.8f * dir, -1.6f, 0.0f}, {14.4f * dir, -7.2f, 0.0f}, {1.6f * dir, -1.6f, 0.0f}};
    }
}

f32 GigaZovaBoss::ThirdFishX(f32 targetX, f32 centreX, f32 fishX, f32 roomMinX, f32 roomMaxX) {
    const f32 away = targetX >= centreX ? 1.0f : -1.0f;
    f32 x = targetX + 3.2f * away;
    // Too close to the fish already on that side: one step back toward the middle.
    if (std::fabs(x - fishX) < 3.2f) x -= 4.0f * away;
    if (x <= roomMinX || x >= roomMaxX) x = centreX + 3.2f * away;
    return x;
}

// --- Helpers -------------------------------------------------------------------------------------

void GigaZovaBoss::Shake(f32 magnitude, f32 seconds) {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(magnitude, seconds);
}

GigaZovaHand* GigaZovaBoss::LowerHand() const {
    GigaZovaHand* left = GetHand(true);
    GigaZovaHand* right = GetHand(false);
    if (!left || !right) return left ? left : right;
    return right->GetPosition().y < left->GetPosition().y ? right : left;
}

GigaZovaHand* GigaZovaBoss::GetLeadHand() const { return GetHand(m_leadIsLeft); }

bool GigaZovaBoss::IsAnyHandSlamming() const {
    for (bool left : {true, false}) {
        GigaZovaHand* hand = GetHand(left);
        if (!hand) continue;
        const int32 s = hand->GetState();
        if (s == GZH::kState_Charge || s == GZH::kState_Slam || s == GZH::kState_Lift) return true;
    }
    return false;
}

void GigaZovaBoss::StartTweens(uint32 curveX, f32 secondsX, uint32 curveY, f32 secondsY) {
    m_tweenX.m_begin = m_tweenY.m_begin = 0.0f;
    m_tweenX.m_change = m_tweenY.m_change = 1.0f;
    m_tweenX.Start(curveX, secondsX);
    m_tweenY.Start(curveY, secondsY);
}

tbVector3 GigaZovaBoss::LerpTravel() const {
    tbVector3 at = GetPosition();
    at.x = m_moveFrom.x + (m_moveTo.x - m_moveFrom.x) * m_tweenX.m_value;
    at.y = m_moveFrom.y + (m_moveTo.y - m_moveFrom.y) * m_tweenY.m_value;
    return at;
}

void GigaZovaBoss::FireBeams() {
    tbEnv* env = GetEnv();
    if (!env) return;
    const bool sideways = m_eyeAttackMode == 2;
    for (bool left : {true, false}) {
        const tbVector3 origin = GetEyePoint(left, true);
        const tbVector3 dir = sideways ? tbVector3(left ? 1.0f : -1.0f, 0.0f, 0.0f) : tbVector3(0.0f, -1.0f, 0.0f);
        const tbVector3 zero;
        const f32 speed = 24.0f;
        ZovaHawfelLaser::Def def;
        def.origin = origin;
        def.dir = dir;
        def.offset = zero;
        def.speed = speed;
        def.kind = ZovaHawfelLaser::kKind_GiantKing;
        auto* beam = new ZovaHawfelLaser(env, def);
        beam->m_nextDir = sideways ? tbVector3(0.0f, -1.0f, 0.0f) : tbVector3(left ? 1.0f : -1.0f, 0.0f, 0.0f);
        beam->m_maxBounces = sideways ? 2 : 1;
        env->AddActor(beam);
    }
}

void GigaZovaBoss::DropMace(f32 x, f32 y) {
    tbEnv* env = GetEnv();
    if (!env) return;
    ProjectileParams params;
    params.anbPath = kBundle;
    params.animName = "mace";
    params.size = tbVector3(0.6f, 0.6f, 0.0f);
    params.flags = 0x1008;
    params.attackMask = 3;
    params.collisionCategory = 0;
    params.collisionMask = 5;
    params.lifetime = 3.0f;
    params.attack = kGigaZovaMaceAttack;
    params.attack.m_pAttacker = this;
    auto* mace = new Projectile(env, tbVector3(x, y, 0.0f), tbVector3(), params);
    if (tbPhysicsComponentBox2D* body = mace->GetPhysics()) {
        body->EnableGravity(true);
        body->SetGravityScale(2.4f);
    }
    mace->SetCullMode(2);
    env->AddActor(mace);
    PlaySound(kGigaZovaAtkSound_Mace);
}

void GigaZovaBoss::SpawnLeapingFish(f32 x, f32 delay) {
    tbEnv* env = GetEnv();
    if (!env) return;
    const f32 facing = m_arenaCentre.x < x ? -1.0f : 1.0f;
    auto* fish =
        new VevavuzuFishEnemy(env, nullptr, tbVector3(x, m_arenaCentre.y - 13.6f, 0.0f), tbVector3(facing, 0.0f, 0.0f));
    fish->SetPalette(VevavuzuFishEnemy::kStrandedPalette);
    if (tbAnimComponent* anim = fish->GetAnim()) {
        tbVector3 offset = anim->GetOffset();
        offset.z = -5.0f;
        anim->SetOffset(offset);
    }
    AddChild(fish);
    // One leap straight up out of the pit, after the delay; then the fish is gone.
    fish->QueueLeap(x, tbVector3(0.0f, kGigaZovaAtkFishLeap, 0.0f), 1, 0.0f);
    fish->m_queuedDelay = std::fmax(delay, 0.0f);
    fish->m_oneShot = true;
    fish->CountDownLeap();
}

void GigaZovaBoss::PlaceHandsForAttack() {
    GigaZovaHand* left = GetHand(true);
    GigaZovaHand* right = GetHand(false);
    const tbVector3 target = GetTargetPosition();
    switch (m_nextState) {
        case kState_SpecialBubbles:
            MoveHandsMirrored(tbVector3(11.2f, -4.8f, 0.0f), 37.0f / 60.0f, GZH::kState_Float, false);
            break;
        case kState_SpecialSpit:
            MoveHandsMirrored(tbVector3(11.2f, -4.8f, 0.0f), 46.0f / 60.0f, GZH::kState_Float, false);
            break;
        case kState_SpecialSink:
            MoveHandsMirroredFrom(m_moveTo, tbVector3(6.72f, -7.2f, 0.0f), 25.0f / 60.0f, GZH::kState_Track, false);
            break;
        case kState_HandStepFists:
            MoveHandsMirroredFrom(m_moveTo, tbVector3(6.72f, 7.2f, 0.0f), 25.0f / 60.0f, GZH::kState_Track, false);
            break;
        case kState_HandStepCatch: {
            m_landings = 1;
            const bool targetLeft = target.x < GetPosition().x;
            tbVector3 catchAt(target.x, GetPosition().y + 5.15f, 0.0f);
            if (m_state.GetPreviousState() == kState_HandStepCatch) catchAt.x += targetLeft ? 2.4f : -2.4f;
            if (targetLeft) {
                if (left)
                    left->MoveTo(m_arenaCentre + tbVector3(16.32f, -1.6f, 0.0f), 0.3f, GZH::kState_Rest, false,
                                 kGigaZovaAtkLinear);
                if (right) right->MoveTo(catchAt, 28.0f / 60.0f, GZH::kState_Hunt, false, kGigaZovaAtkSineOut);
            } else {
                if (left) left->MoveTo(catchAt, 28.0f / 60.0f, GZH::kState_Hunt, false, kGigaZovaAtkSineOut);
                if (right)
                    right->MoveTo(m_arenaCentre + tbVector3(-16.32f, -1.6f, 0.0f), 0.3f, GZH::kState_Rest, false,
                                  kGigaZovaAtkLinear);
            }
            break;
        }
        case kState_HandStepHold: {
            bool side = IsTargetRight();
            GigaZovaHand* lower = LowerHand();
            if (!IsHandRidden() && lower && target.y > lower->GetPosition().y) side = !side;
            m_sideFlag = side;
            const f32 d = side ? 1.0f : -1.0f;
            if (left)
                left->MoveTo(m_arenaCentre + tbVector3(side ? 16.96f : -11.2f, -1.6f, 0.0f), side ? 0.5f : 0.75f,
                             GZH::kState_Rest, false, kGigaZovaAtkLinear);
            if (right)
                right->MoveTo(m_arenaCentre + tbVector3(side ? 11.2f : -16.96f, -1.6f, 0.0f), side ? 0.75f : 0.5f,
                              GZH::kState_Rest, false, kGigaZovaAtkLinear);
            (void)d;
            break;
        }
        default: break;
    }
}

// --- Hand steps ----------------------------------------------------------------------------------

void GigaZovaBoss::EnterHandStep(int32 state) {
    m_nextHandStep = NextHandStepAfter(state, m_nextHandStep);
    ++m_handStepsSinceSpecial;
    GigaZovaHand* left = GetHand(true);
    GigaZovaHand* right = GetHand(false);
    const tbVector3 target = GetTargetPosition();
    switch (state) {
        case kState_HandStepFists: {
            m_damageTaken = 0.0f;
            const int32 ls = left ? left->GetState() : -1;
            if (ls != GZH::kState_Track && ls != GZH::kState_Charge) {
                SendHandsHome(tbVector3(7.2f, 6.4f, 0.0f), GZH::kState_Track, false);
            }
            break;
        }
        case kState_HandStepCatch:
            if (m_state.GetPreviousState() != kState_Travel) m_damageTaken = 0.0f;
            m_moveFrom = m_moveTo = GetPosition();
            break;
        case kState_HandStepHold: {
            m_damageTaken = 0.0f;
            m_eyeAttackCountdown = 3.35f;
            m_eyeAttackMode = 1;
            if (m_state.GetPreviousState() == kState_Travel) break;
            GigaZovaHand* lower = LowerHand();
            m_stepFlag = !(IsHandRidden() || (lower && target.y < lower->GetPosition().y));
            if (IsTargetRight() == m_stepFlag) {
                m_sideFlag = false;
                if (left)
                    left->MoveTo(m_arenaCentre + tbVector3(-11.2f, -1.6f, 0.0f), 0.75f, GZH::kState_Rest, false,
                                 kGigaZovaAtkLinear);
                if (right)
                    right->MoveTo(m_arenaCentre + tbVector3(-16.96f, -1.6f, 0.0f), 0.5f, GZH::kState_Rest, false,
                                  kGigaZovaAtkLinear);
            } else {
                m_sideFlag = true;
                if (left)
                    left->MoveTo(m_arenaCentre + tbVector3(16.96f, -1.6f, 0.0f), 0.5f, GZH::kState_Rest, false,
                                 kGigaZovaAtkLinear);
                if (right)
                    right->MoveTo(m_arenaCentre + tbVector3(11.2f, -1.6f, 0.0f), 0.75f, GZH::kState_Rest, false,
                                  kGigaZovaAtkLinear);
            }
            break;
        }
        case kState_HandStepSlam: {
            m_damageTaken = 0.0f;
            const f32 s = m_sideFlag ? 1.0f : -1.0f;
            for (GigaZovaHand* hand : {left, right}) {
                if (!hand) continue;
                hand->GetStateComponent().SetState(GZH::kState_FirePose, true);
                hand->SetBounceDirection(tbVector3(s, 0.0f, 0.0f));
            }
            m_moveFrom = GetPosition();
            m_moveTo = m_arenaCentre + tbVector3(9.6f * s, 3.2f, 0.0f);
            m_moveTo.z = m_moveFrom.z;
            StartTweens(kGigaZovaAtkLinear, 200.0f / 60.0f, kGigaZovaAtkBackInOut, 200.0f / 60.0f);
            m_eyeAttackCountdown = 10.0f;
            m_eyeAttackMode = 3;
            break;
        }
        default: break;
    }
}

void GigaZovaBoss::UpdateHandStep(int32 state, f32 t) {
    switch (state) {
        case kState_HandStepFists: UpdateFists(t); break;
        case kState_HandStepCatch: UpdateCatch(t); break;
        case kState_HandStepHold: UpdateSweep(t); break;
        case kState_HandStepSlam: UpdateDrop(t); break;
        default: break;
    }
}

void GigaZovaBoss::UpdateFists(f32 t) {
    const tbVector3 target = GetTargetPosition();
    const bool slamming = IsAnyHandSlamming();
    if (m_state.PassedTime(5.0f)) {
        GigaZovaHand* hand = GetHand(IsTargetRight());
        if (hand && hand->GetState() == GZH::kState_Track && hand->GetTimeInState() >= 3.5f) {
            hand->StartSlam(-1.0f);
        }
    }
    if (t >= 5.0f / 60.0f && !slamming) {
        const f32 x = GetPosition().x;
        f32 vx = 0.0f;
        if (x > target.x + 4.0f && x > m_arenaCentre.x - 9.6f) vx = -2.5f;
        if (x < target.x - 4.0f && x < m_arenaCentre.x + 9.6f) vx = 2.5f;
        if (vx != 0.0f) {
            const tbVector3 v(vx, 0.0f, 0.0f);
            MoveWithHands(v);
            for (bool left : {true, false}) {
                if (GigaZovaHand* hand = GetHand(left)) hand->ShiftBy(v);
            }
        }
    }
    if ((t >= 10.0f || m_slamCount >= 3) && !slamming) m_state.SetState(kState_Idle, true);
}

void GigaZovaBoss::UpdateCatch(f32 t) {
    const f32 dt = m_frameTime;
    const tbVector3 target = GetTargetPosition();
    const tbVector3 at = GetPosition();
    GigaZovaHand* left = GetHand(true);
    GigaZovaHand* right = GetHand(false);
    if (m_retreating) {
        GigaZovaHand* chosen = m_sideFlag ? left : right;
        if (chosen && chosen->GetState() == GZH::kState_Hunt) {
            chosen->SetHuntTimer(1.5f);
            m_retreating = false;
        }
    }
    bool backAway = false;
    if (t > 0.5f) {
        if (!m_sideFlag) {
            backAway = (at.x < target.x - 4.0f && left && left->GetPosition().y < target.y - 2.5f) ||
                       (left && left->IsRidden());
        } else {
            backAway = (at.x > target.x + 4.0f && right && right->GetPosition().y < target.y - 2.5f) ||
                       (right && right->IsRidden());
        }
        const bool lifting = (left && left->IsLifting()) || (right && right->IsLifting());
        if (lifting) backAway = backAway || (!m_sideFlag ? at.x - 2.4f < target.x : at.x - 2.4f > target.x);
    }
    if (backAway && m_slamCount < 2) {
        m_retreating = true;
        m_nextHandStep = kState_HandStepCatch;
        m_moveFrom = at;
        m_moveTo = m_arenaCentre;
        m_moveTo.z = at.z;
        if (m_state.GetPreviousState() != kState_Recoil) {
            m_moveTo.x += m_sideFlag ? 10.4f : -10.4f;
            m_sideFlag = !m_sideFlag;
        } else {
            m_moveTo.x = at.x;
        }
        m_moveTo.y += 1.6f;
        m_nextState = kState_HandStepCatch;
        m_state.SetState(kState_Travel);
        return;
    }
    const bool charging = (left && left->IsCharging()) || (right && right->IsCharging());
    if (charging) {
        MoveByVelocity(tbVector3(0.0f, (1.0f - m_tweenMove.m_value) * 7.0f, 0.0f));
        m_tweenMove.Update(dt);
    } else if (at.y > m_moveFrom.y) {
        MoveByVelocity(tbVector3(0.0f, -7.0f, 0.0f));
    } else {
        m_tweenMove.m_begin = 0.0f;
        m_tweenMove.m_change = 1.0f;
        m_tweenMove.Start(kGigaZovaAtkSineOut, 38.0f / 60.0f);
    }
    const bool carried = (left && left->GetRideTime() > 1.5f) || (right && right->GetRideTime() > 1.5f);
    if (carried && m_eyeAttackClock > 4.0f) m_eyeAttackCountdown = 0.0f;
    m_holdTime += dt;
    if (!IsAnyHandSlamming() && (m_slamCount >= 2 || (t > 2.0f && m_holdTime >= 15.0f))) {
        m_holdTime = 0.0f;
        m_state.SetState(kState_Idle, true);
    }
}

void GigaZovaBoss::UpdateSweep(f32 t) {
    GigaZovaHand* left = GetHand(true);
    GigaZovaHand* right = GetHand(false);
    if (t < 0.4f) {
        GigaZovaHand* lower = LowerHand();
        if (lower && GetTargetPosition().y <= lower->GetPosition().y) m_stepFlag = true;
    }
    const f32 d = m_stepFlag ? 28.0f / 60.0f : 52.0f / 60.0f;
    m_eyeAttackCountdown = 0.9f;
    if (m_state.PassedTime(d + 0.2f)) {
        m_moveFrom = m_moveTo = GetPosition();
        m_moveTo.x += m_sideFlag ? -3.2f : 3.2f;
        StartTweens(kGigaZovaAtkBackIn, 0.8f, kGigaZovaAtkLinear, 0.8f);
    }
    if (t >= d + 0.2f) {
        m_tweenX.Update(m_frameTime);
        m_tweenY.Update(m_frameTime);
    }
    if (t >= d + 0.5f && t <= d + 4.0f) {
        tbVector3 at = GetPosition();
        at.x = m_moveFrom.x + (m_moveTo.x - m_moveFrom.x) * m_tweenX.m_value;
        at.y = m_moveTo.y + std::sin(kPi * m_tweenY.m_value) * 0.8f;
        SetPositionWithHands(at);
    }
    if (m_state.PassedTime(d + 0.25f)) {
        for (GigaZovaHand* hand : {left, right}) {
            if (hand) hand->GetStateComponent().SetState(GZH::kState_FirePose, true);
        }
    }
    if (m_state.PassedTime(d + 0.75f)) {
        const f32 across = m_sideFlag ? -28.8f : 28.8f;
        for (GigaZovaHand* hand : {left, right}) {
            if (hand)
                hand->MoveTo(hand->GetPosition() + tbVector3(across, 0.0f, 0.0f), 29.0f / 60.0f, GZH::kState_Rest, true,
                             kGigaZovaAtkLinear);
        }
    }
    if (m_state.PassedTime(d + 1.3f)) {
        Shake(9.0f, 0.8f);
        PlaySound(kGigaZovaAtkSound_Sweep);
    }
    if (m_state.PassedTime(d + 2.0f)) m_state.SetState(kState_HandStepSlam, true);
}

void GigaZovaBoss::UpdateDrop(f32 t) {
    const f32 dt = m_frameTime;
    m_tweenX.Update(dt);
    m_tweenY.Update(dt);
    if (t > 0.9f) SetPositionWithHands(LerpTravel());
    GigaZovaHand* chosen = GetHand(m_sideFlag);
    GigaZovaHand* other = GetHand(!m_sideFlag);
    if (m_state.PassedTime(0.3f) && chosen) chosen->GetStateComponent().SetState(GZH::kState_ThrownBounce, true);
    if (m_state.PassedTime(1.8f) && other) other->GetStateComponent().SetState(GZH::kState_ThrownBounce, true);
    if (m_state.PassedTime(4.5f)) {
        m_moveFrom = GetPosition();
        m_moveTo.x = m_arenaCentre.x;
        StartTweens(kGigaZovaAtkLinear, 52.0f / 60.0f, kGigaZovaAtkBackInOut, 52.0f / 60.0f);
        SendHandsHome(tbVector3(11.2f, -4.8f, 0.0f), GZH::kState_Float, false);
    }
    if (m_state.PassedTime(6.0f)) {
        m_nextHandStep = kState_HandStepFists;
        m_state.SetState(kState_Idle, true);
    }
}

// --- Specials ------------------------------------------------------------------------------------

void GigaZovaBoss::EnterSpecial(int32 state) {
    GigaZovaHand* left = GetHand(true);
    switch (state) {
        case kState_SpecialSpit:
            m_eyeAttackMode = m_eyeAttackMode == 2 ? 3 : 1;
            m_damageTaken = 0.0f;
            m_eyeAttackCountdown = 3.35f;
            m_nextHandStep = NextHandStepAfter(state, m_nextHandStep);
            m_bodyShake.SetDuration(44.0f / 60.0f);
            m_bodyShake.SetMagnitude(1.9833333f);
            m_bodyRest = m_bodyOffset0;
            m_spawnCount = 0;
            if (!left || left->GetState() != GZH::kState_WideFloat) {
                MoveHandsMirrored(tbVector3(12.8f, -3.2f, 0.0f), 1.3f, GZH::kState_WideFloat, false);
            }
            break;
        case kState_SpecialSink:
            m_spawnTimer = 0.0f;
            m_damageTaken = 0.0f;
            m_eyeAttackCountdown = 2.5f;
            m_spawnCount = 0;
            SendHandsHome(tbVector3(8.0f, 0.0f, 0.0f), GZH::kState_Rest, false);
            if (m_pAnim) m_headPose = m_pAnim->GetOffset();
            m_sideFlag = IsTargetRight();
            break;
        case kState_SpecialBubbles:
            if (tbEnv* env = GetEnv()) {
                for (int32 i = 0; i < 5; ++i) {
                    const f32 r1 = 1.2f * tbRandom::Unit(), r2 = 2.0f * tbRandom::Unit();
                    auto* bubble = new OxygenBubble(env, GetPosition() + tbVector3(0.6f - r1, -r2, 0.0f), true);
                    bubble->m_popOutsideWater = 0;
                    env->AddActor(bubble);
                }
            }
            PlaySound(kGigaZovaAtkSound_Bubbles);
            m_eyeAttackCountdown = 2.5f;
            m_damageTaken = 0.0f;
            if (!left || left->GetState() != GZH::kState_Float)
                SendHandsHome(tbVector3(11.2f, -4.8f, 0.0f), GZH::kState_Float, false);
            break;
        case kState_SpecialFish:
            m_sideFlag = IsTargetRight();
            m_spawnTimer = 0.0f;
            m_bubbleTimer = 4.0f / 60.0f;
            m_spawnCount = m_bubbleCount = 0;
            if (m_pMouthAnim) {
                m_pMouthAnim->PlaySequence("mouthClose", 3, 1.0f, true);
                m_pMouthAnim->SetVisible(true);
            }
            m_fishX[0] = m_fishX[1] = GetPosition().x;
            break;
        default: break;
    }
}

void GigaZovaBoss::UpdateSpecial(int32 state, f32 t) {
    switch (state) {
        case kState_SpecialSpit: UpdateSpit(t); break;
        case kState_SpecialSink: UpdateSink(t); break;
        case kState_SpecialBubbles:
            if (t > 0.8f) m_state.SetState(kState_SpecialFish);
            break;
        case kState_SpecialFish: UpdateFish(t); break;
        default: break;
    }
}

void GigaZovaBoss::UpdateSpit(f32 t) {
    if (m_state.PassedTime(32.0f / 60.0f)) {
        m_headShake.SetDuration(0.75f);
        m_headShake.SetMagnitude(2.0f);
        m_headRest = m_headOffset0;
    }
    if (m_state.PassedTime(65.0f / 60.0f)) {
        ReadyBothLasers();
        if (m_pMouthAnim) {
            m_pMouthAnim->PlaySequence("mouthOpen", 1, 1.0f, true);
            m_pMouthAnim->SetVisible(true);
        }
    }
    if (m_state.PassedTime(77.0f / 60.0f) && m_spawnCount == 0) {
        m_spawnCount = 1;
        tbVector3 velocity(8.0f, 4.0f, 0.0f);
        if (GetPosition().x > GetTargetPosition().x) velocity.x = -velocity.x;
        tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
        // Over a floor close below he spits straight down.
        if (world && world->RayCastHit(GetPosition(), GetPosition() - tbVector3(0.0f, 17.6f, 0.0f), 0x8005)) {
            velocity = tbVector3();
        }
        if (tbEnv* env = GetEnv()) {
            env->AddActor(new GigaZovaFloorFireProj(env, GetPosition() + tbVector3(0.0f, -1.7f, 0.0f), velocity));
        }
        PlaySound(kGigaZovaAtkSound_Spit);
        PlaySound(kGigaZovaAtkSound_SpitFire);
    }
    if (m_state.PassedTime(2.3f) && m_pMouthAnim) m_pMouthAnim->PlaySequence("mouthClose", 1, 1.0f, true);
    if (t > 7.45f) m_state.SetState(kState_Idle, true);
}

void GigaZovaBoss::UpdateSink(f32 t) {
    const f32 dt = m_frameTime;
    GigaZovaHand* left = GetHand(true);
    GigaZovaHand* right = GetHand(false);
    if (t < 1.3f) MoveWithHands(tbVector3(0.0f, -4.0f, 0.0f));
    if (m_state.PassedTime(0.7f)) {
        for (GigaZovaHand* hand : {left, right}) {
            if (!hand) continue;
            hand->SetSlamCount(2);
            hand->StartSlam(0.2f);
        }
    }
    for (GigaZovaHand* hand : {left, right}) {
        if (hand) hand->SetBlockBreaking(false);
    }
    if (m_state.PassedTime(2.1f)) {
        m_recoil = tbVector3();
        if (m_pAnim) m_headPose = m_pAnim->GetOffset();
        MoveHandsMirrored(tbVector3(11.2f, 0.0f, 0.0f), 34.0f / 60.0f, GZH::kState_WideFloatToo, false);
    }
    if (t >= 88.0f / 60.0f) {
        const f32 side = m_sideFlag ? -1.0f : 1.0f;
        m_spawnTimer -= dt;
        if (m_spawnTimer <= 0.0f && m_spawnCount < kMostMaces) {
            m_spawnTimer = (m_spawnCount % 3 != 0) ? 22.0f / 60.0f : 52.0f / 60.0f;
            tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
            const f32 top = camera ? camera->GetBoundsOverride().GetMax().y : m_arenaCentre.y + 12.0f;
            f32 secondX = 0.0f;
            bool second = false;
            const f32 x = MaceX(m_spawnCount, GetPosition().x, side, &secondX, &second);
            DropMace(x, top + 6.4f);
            if (second) DropMace(secondX, top + 11.2f);
            ++m_spawnCount;
        }
    }
    if (!m_tweenRecoil.IsDone()) {
        m_tweenRecoil.Update(dt);
        if (m_pAnim) {
            const f32 k = 1.0f - m_tweenRecoil.m_value;
            m_pAnim->SetOffset(tbVector3(k * m_recoil.x, k * m_recoil.y, m_pAnim->GetOffset().z));
            if (m_tweenRecoil.IsDone()) m_pAnim->SetOffset(m_headPose);
        }
    }
    if (t > 8.0f) m_state.SetState(kState_Idle, true);
}

void GigaZovaBoss::UpdateFish(f32 t) {
    const f32 dt = m_frameTime;
    tbEnv* env = GetEnv();
    if (m_bubbleTimer > 0.0f) {
        m_bubbleTimer -= dt;
        if (m_bubbleTimer <= 0.0f && env) {
            const f32 b = m_sideFlag == ((m_bubbleCount % 2) != 0) ? -1.0f : 1.0f;
            auto* bubble = new BubbleEnemy(env, nullptr, GetPosition() + tbVector3(0.4f * b, -2.2f, 0.0f));
            env->AddActor(bubble);
            bubble->Launch(tbVector3(b * (14.0f + 4.5f * f32(m_bubbleCount % 3)), 0.0f, 0.0f));
            bubble->SetRiseSpeed(6.0f);
            PlaySoundPitched(kGigaZovaAtkSound_Bubble, -1.0f, -0.2f);
            ++m_bubbleCount;
            if (m_bubbleCount < 3) m_bubbleTimer = 0.15f;
        }
    }
    m_spawnTimer -= dt;
    if (m_spawnTimer <= 0.0f && m_spawnCount < 3) {
        f32 x;
        if (m_spawnCount < 2) {
            const f32 k = f32(5 + int32(tbRandom::Next() % 7u));
            x = m_arenaCentre.x + (m_spawnCount == 0 ? -1.6f : 1.6f) * k;
            m_fishX[m_spawnCount] = x;
        } else {
            const tbVector3 target = GetTargetPosition();
            const f32 near =
                target.x >= m_arenaCentre.x ? std::fmax(m_fishX[0], m_fishX[1]) : std::fmin(m_fishX[0], m_fishX[1]);
            x = ThirdFishX(target.x, m_arenaCentre.x, near, m_arenaShape.GetMin().x, m_arenaShape.GetMax().x);
        }
        SpawnLeapingFish(x, 1.4f - t);
        ++m_spawnCount;
        m_spawnTimer = 0.25f;
    }
    const bool firstVisit = m_state.GetPreviousState() != kState_SpecialFish;
    if (firstVisit && t > 2.4f) m_state.SetState(kState_SpecialFish, true);
    if (!firstVisit && t > 3.8f) m_state.SetState(kState_Idle, true);
}

// --- Desperation, hover and flights ---------------------------------------------------------------

void GigaZovaBoss::EnterDesperation(const tbVector3& c) {
    const bool leftOfTarget = GetPosition().x < GetTargetPosition().x;
    const f32 s = leftOfTarget ? -1.0f : 1.0f;
    m_leadIsLeft = !leftOfTarget;
    m_sideFlag = leftOfTarget;
    GigaZovaHand* lead = GetHand(m_leadIsLeft);
    GigaZovaHand* other = GetHand(!m_leadIsLeft);
    if (lead) lead->MoveTo(c + tbVector3(16.8f * s, 9.6f, 0.0f), 1.25f, GZH::kState_Rest, false, kGigaZovaAtkSineOut);
    if (other)
        other->MoveTo(c + tbVector3(-11.2f * s, -4.8f, 0.0f), 0.8f, GZH::kState_Float, false, kGigaZovaAtkLinear);
    PlaySound(kGigaZovaAtkSound_Rage);
    StartTweens(kGigaZovaAtkLinear, 1.0f, kGigaZovaAtkSineOut, 1.0f);
    m_moveFrom = GetPosition();
    m_moveTo = m_moveFrom + tbVector3(1.6f * s, 1.6f, 0.0f);
}

void GigaZovaBoss::EnterBreathe(GigaZovaHand* left, GigaZovaHand* right, const tbVector3& c) {
    m_moveFrom = GetPosition();
    m_moveTo = c + tbVector3(0.0f, 2.6f, 0.0f);
    m_moveTo.z = m_moveFrom.z;
    if (left) left->MoveTo(c + tbVector3(9.6f, -5.6f, 0.0f), 2.6f, GZH::kState_Float, false, kGigaZovaAtkLinear);
    if (right) right->MoveTo(c + tbVector3(-9.6f, -5.6f, 0.0f), 2.6f, GZH::kState_Float, false, kGigaZovaAtkLinear);
    m_bobTime = 8.0f / 60.0f;
    m_bodyRest = m_bodyOffset0;
    m_eyeAttackMode = 4;
    m_breathTime = 1.8f;
    m_eyeAttackCountdown = 5.0f;
    StartTweens(kGigaZovaAtkLinear, 2.8f, kGigaZovaAtkLinear, 1.8f);
    m_tweenMove.m_begin = 0.0f;
    m_tweenMove.m_change = 1.0f;
    m_tweenMove.m_progress = 1.0f;
    m_tweenMove.m_value = 0.0f;
}

void GigaZovaBoss::EnterFlightSweep(GigaZovaHand* right, const tbVector3& c) {
    const tbVector3 first = PlayerUtil::GetPlayerActiveCount() > 0 && PlayerUtil::GetPlayerActiveEntity(0)
                                ? PlayerUtil::GetPlayerActiveEntity(0)->GetPosition()
                                : tbVector3(1.0e6f, 0.0f, 0.0f);
    m_leadIsLeft = !((right && right->IsRidden()) || (right && std::fabs(first.x - right->GetPosition().x) <= 6.4f));
    m_eyeAttackCountdown = 3.0f;
    m_eyeAttackClock = m_prevEyeAttackClock = 0.0f;
    m_bobTime = 0.0f;
    const int32 previous = m_state.GetPreviousState();
    const bool lostHealth = m_combat.GetHealth() < m_combat.GetMaxHealth();
    if (lostHealth || m_flightStep != 0) m_flightDelay = 0.0f;
    GigaZovaHand* lead = GetHand(m_leadIsLeft);
    if (m_eyesBroken) {
        m_moveFrom = GetPosition();
        m_moveTo = c - tbVector3(0.0f, 1.6f, 0.0f);
        if (previous == kState_Flight || previous == kState_Swoop) {
            m_sweepFlip = !m_sweepFlip;
        } else {
            m_sweepFlip = GetTargetPosition().x > c.x;
        }
        if (previous == kState_Idle && lostHealth) m_flightStep = 1;
        if (m_flightStep > 3) m_flightStep = 0;
        const f32 dir = m_sweepFlip ? -1.0f : 1.0f;
        const FlightTargets targets = FlightTargetsFor(m_flightStep, dir);
        m_moveTo = c + targets.boss;
        m_moveTo.z = m_moveFrom.z;
        m_leadTarget = c + targets.lead;
        m_otherTarget = c + targets.other;
        const f32 seconds = 88.0f / 60.0f + m_flightDelay;
        StartTweens(kGigaZovaAtkLinear, seconds, kGigaZovaAtkBackInOut, seconds);
    } else {
        m_moveFrom = m_moveTo = GetPosition();
        m_leadTarget = m_otherTarget = c;
        StartTweens(kGigaZovaAtkLinear, 0.0f, kGigaZovaAtkLinear, 0.0f);
        m_tweenX.Step();
        m_tweenY.Step();
    }
    if (lead && lead->GetPosition().y > m_leadTarget.y - 2.8f) {
        tbVector3 down = lead->GetPosition();
        down.y = m_leadTarget.y - 2.8f;
        lead->MoveTo(down, 0.65f + m_flightDelay, GZH::kState_Float, false, kGigaZovaAtkSineOut);
    }
}

void GigaZovaBoss::EnterSwoop(const tbVector3& c) {
    ++m_flightStep;
    m_headShake.SetDuration(1.5f);
    m_headShake.SetMagnitude(7.0f);
    m_headRest = m_headOffset0;
    m_landings = 0;
    m_eyeAttackClock = m_prevEyeAttackClock = 0.0f;
    m_eyeAttackCountdown = 3.0f;
    m_moveFrom = GetPosition();
    const f32 o = GetPosition().x > c.x ? -1.0f : 1.0f;
    m_moveTo = c + tbVector3(12.8f * o, -1.6f, 0.0f);
    m_moveTo.z = m_moveFrom.z;
    StartTweens(kGigaZovaAtkSineOut, 1.3f, kGigaZovaAtkSineOut, 1.3f);
    PlaySound(kGigaZovaAtkSound_Swoop);
    GigaZovaHand* lead = GetHand(m_leadIsLeft);
    GigaZovaHand* other = GetHand(!m_leadIsLeft);
    if (lead && lead->GetState() != GZH::kState_CentreFloat) {
        lead->MoveTo(tbVector3(GetPosition().x, lead->GetPosition().y, 0.0f), 0.9f, GZH::kState_Float, false,
                     kGigaZovaAtkSineOut);
    }
    if (other && other->GetState() != GZH::kState_CentreFloat) {
        other->MoveTo(c, 0.9f, GZH::kState_Float, false, kGigaZovaAtkSineOut);
    }
    if (m_pStarField) m_pStarField->SlowToStop(kGigaZovaAtkStarBrake);
}

void GigaZovaBoss::EnterFlight(int32 state) {
    GigaZovaHand* left = GetHand(true);
    GigaZovaHand* right = GetHand(false);
    const tbVector3 c = m_arenaCentre;
    switch (state) {
        case kState_Desperation: EnterDesperation(c); break;
        case kState_Breathe: EnterBreathe(left, right, c); break;
        case kState_Flight: EnterFlightSweep(right, c); break;
        case kState_Swoop: EnterSwoop(c); break;
        default: break;
    }
}

void GigaZovaBoss::UpdateFlight(int32 state, f32 t) {
    switch (state) {
        case kState_Desperation: UpdateDesperation(t); break;
        case kState_Breathe: UpdateBreathe(t); break;
        case kState_Flight: UpdateFlightStep(t); break;
        case kState_Swoop: UpdateSwoop(t); break;
        default: break;
    }
}

void GigaZovaBoss::UpdateDesperation(f32 t) {
    const f32 dt = m_frameTime;
    m_tweenX.Update(dt);
    m_tweenY.Update(dt);
    SetPositionWithHands(LerpTravel());
    if (m_state.PassedTime(1.2f)) {
        for (tbCameraShakeRandom* shake : {&m_headShake, &m_bodyShake}) {
            shake->SetDuration(0.9f);
            shake->SetMagnitude(4.0f);
        }
        m_headRest = m_headOffset0;
        m_bodyRest = m_bodyOffset0;
        if (GigaZovaHand* hand = GetHand(!m_sideFlag)) hand->StartFireSweep(0.75f);
        m_enraged = true;
    }
    if (m_state.PassedTime(1.5f) && m_pMouthAnim) {
        m_pMouthAnim->PlaySequence("mouthOpen", 1, 2.0f, true);
        m_pMouthAnim->SetVisible(true);
    }
    if (m_state.PassedTime(1.75f)) {
        if (m_sound) m_sound->Stop(kGigaZovaAtkSound_Rage, true);
        PlaySound(kGigaZovaAtkSound_Roar);
    }
    if (m_state.PassedTime(2.1f)) {
        m_moveFrom = GetPosition();
        m_moveTo = m_moveFrom + tbVector3(m_sideFlag ? -3.2f : 3.2f, -4.8f, 0.0f);
        StartTweens(kGigaZovaAtkLinear, 22.0f / 60.0f, kGigaZovaAtkLinear, 11.0f / 60.0f);
    }
    if (m_state.PassedTime(3.9f) && m_pMouthAnim) m_pMouthAnim->PlaySequence("mouthClose", 1, 2.0f, true);
    m_eyeAttackCountdown = 2.5f;
    if (m_state.PassedTime(4.0f) || t > 6.0f) m_state.SetState(kState_Breathe);
}

void GigaZovaBoss::UpdateBreathe(f32 t) {
    (void)t;
    const f32 dt = m_frameTime;
    m_tweenX.Update(dt);
    m_tweenY.Update(dt);
    if (!m_tweenMove.IsDone()) m_tweenMove.Update(dt);
    const f32 lift = std::sin(kPi * m_tweenMove.m_value) * 0.48f;
    tbVector3 at = LerpTravel();
    at.y += lift;
    SetPositionWithHands(at);
    if (m_pAnim) {
        tbVector3 head = m_pAnim->GetOffset();
        head.y = lift;
        m_pAnim->SetOffset(head);
    }
    m_breathTime -= dt;
    if (m_breathTime <= 0.0f) {
        m_tweenMove.m_begin = 0.0f;
        m_tweenMove.m_change = 1.0f;
        m_tweenMove.Start(kGigaZovaAtkSineInOut, 1.6f);
        m_breathTime = 2.0f;
        if (m_pMouthAnim) {
            m_pMouthAnim->PlaySequence("mouthBreathe", 1, 0.75f, true);
            m_pMouthAnim->SetVisible(true);
        }
    }
    m_bobTime -= dt;
    if (m_bobTime <= 0.0f) {
        m_bobTime = 0.7f + 0.7f * tbRandom::Unit();
        m_bodyShake.SetDuration(0.3f + 0.2f * tbRandom::Unit());
        m_bodyShake.SetMagnitude(1.5f + 5.0f * tbRandom::Unit());
    }
}

void GigaZovaBoss::UpdateFlightStep(f32 t) {
    const f32 dt = m_frameTime;
    GigaZovaHand* lead = GetHand(m_leadIsLeft);
    GigaZovaHand* other = GetHand(!m_leadIsLeft);
    const f32 dir = m_sweepFlip ? -1.0f : 1.0f;
    const int32 step = (m_flightStep >= 1 && m_flightStep <= 3) ? m_flightStep : 0;
    if (m_eyesBroken && m_state.PassedTime(step == 3 ? 1.95f : 5.0f / 60.0f)) {
        if (m_pStarField) {
            m_pStarField->m_mode = step == 3 ? StarField::kMode_Warp : StarField::kMode_Drift;
            m_pStarField->m_accel = step == 3 ? 0.4f : 24.0f * dir;
            m_pStarField->m_speedLimit = step == 3 ? 0.9f : 48.0f * dir;
        }
    }
    if (m_state.PassedTime(m_flightDelay + 0.55f)) {
        const f32 d = m_flightDelay;
        const bool afterIdle = m_state.GetPreviousState() == kState_Idle;
        int32 leadNext = GZH::kState_Float, otherNext = GZH::kState_Float;
        f32 xs = d + 0.8f, leadY = 0.8f, otherY = 0.5f;
        uint32 leadCurveY = kGigaZovaAtkLinear, otherCurveY = kGigaZovaAtkSineOut;
        if (step == 0 && afterIdle) {
            xs = d + 1.5f;
            leadY = 1.5f;
            otherY = 1.2f;
        } else if (step == 1) {
            leadNext = GZH::kState_SlowBob;
            otherNext = GZH::kState_WideFloatToo;
        } else if (step == 2) {
            leadNext = GZH::kState_WideFloatToo;
            otherNext = GZH::kState_SlowBob;
        } else if (step == 3) {
            xs = d + 0.9f;
            leadY = otherY = 0.9f;
            leadCurveY = otherCurveY = kGigaZovaAtkSineInOut;
            leadNext = otherNext = GZH::kState_Orbit;
        }
        if (lead) lead->MoveToSplit(m_leadTarget, leadNext, false, {kGigaZovaAtkSineInOut, xs, leadCurveY, leadY});
        if (other)
            other->MoveToSplit(m_otherTarget, otherNext, false, {kGigaZovaAtkSineInOut, xs, otherCurveY, otherY});
    }
    if (t > m_flightDelay + 0.55f) {
        m_tweenX.Update(dt);
        m_tweenY.Update(dt);
        tbVector3 at = LerpTravel();
        at.y += std::sin(2.0f * m_tweenX.m_value) * 4.8f;
        if (m_eyesBroken && m_tweenY.IsDone()) {
            m_bobTime += dt;
            at.y += std::sin(m_bobTime / 2.5f * 4.0f * kPi) * 0.25f;
            SetPosition(at);
        } else {
            SetPositionWithHands(at);
        }
    }
    if (m_eyesBroken) {
        if (lead && lead->GetState() == GZH::kState_Orbit) return;
        const int32 leadState = lead ? lead->GetState() : -1;
        const bool otherRidden = other && other->IsRidden();
        if (lead && leadState != GZH::kState_CentreFloat && leadState != GZH::kState_Move &&
            (otherRidden || m_hitsInState >= 2)) {
            lead->MoveToSplit(GetPosition() - tbVector3(0.0f, 10.4f, 0.0f), GZH::kState_CentreFloat, false,
                              {kGigaZovaAtkSineInOut, 1.5f, kGigaZovaAtkSineOut, 1.5f});
            if (otherRidden) other->Flare();
            if (m_hitsInState >= 2 && step != 3) {
                m_state.SetState(kState_Swoop);
                return;
            }
        }
        if (lead && leadState == GZH::kState_CentreFloat && lead->IsRidden()) {
            m_state.SetState(kState_Flight, true);
            lead->Flare();
            if (m_pStarField) m_pStarField->SlowToStop(kGigaZovaAtkStarBrake);
        }
        return;
    }
    if ((t > m_flightDelay + 14.5f || m_hitsInState > 0) && IsHandRidden()) {
        ++m_flightStep;
        m_state.SetState(kState_Flight, true);
        if (m_pStarField) m_pStarField->SlowToStop(kGigaZovaAtkStarBrake);
    }
}

void GigaZovaBoss::UpdateSwoop(f32 t) {
    const f32 dt = m_frameTime;
    m_tweenX.Update(dt);
    m_tweenY.Update(dt);
    tbVector3 at = LerpTravel();
    if (std::fabs(m_moveTo.x - m_moveFrom.x) > 8.0f) at.y -= std::sin(kPi * m_tweenY.m_value) * 8.0f;
    SetPositionWithHands(at);
    if (m_landings == 0) {
        for (bool left : {true, false}) {
            GigaZovaHand* hand = GetHand(left);
            if (hand && hand->IsRidden()) {
                hand->Flare();
                ++m_landings;
            }
        }
    }
    if (t > 1.4f && m_landings > 0) m_state.SetState(kState_Flight);
}
