#include "fighters/btZerodivoz.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "effects/SpakEffect.h"
#include "enemies/FallSpeedCapComponent.h"
#include "enemies/Projectile.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttackParameters.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/BattleAIOpportunity.h"
#include "fighters/BattleAIScoreCurve.h"
#include "framework/ObjectUtil.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/KnockbackComponent.h"
#include "versus/BattleNavGraph.h"
#include "world/tbEnv.h"

namespace {

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef kZerodivozThrust = {1.0f, 20.0f, {0.55f, 1.25f, 0.0f}, 0, 1, 1.0f / 12.0f, 0.5f, 0};
const AttackDef kZerodivozFlurry = {1.0f, 24.0f, {0.55f, 1.25f, 0.0f}, 0, 1, 0.15f, 0.5f, 0};
const AttackDef kZerodivozDownThrust = {1.0f, 24.0f, {0.0f, -0.8f, 0.0f}, 4, 4, 0.0f, 0.25f, 0x42};
const AttackDef kZerodivozAnchor = {1.0f, 9.0f, {1.0f, 2.75f, 0.0f}, 0, 2, 1.0f / 12.0f, 0.5f, 0};

constexpr uint32 kZerodivozThrustWord = 0x2C80080, kZerodivozDownWord = 0x1410480, kZerodivozTossGround = 0x2480880,
                 kZerodivozTossAir = 0x490880, kZerodivozShieldWord = 0x2C00490, kZerodivozBlockWord = 0xC00490,
                 kZerodivozRecoilEnd = 0x404904F0, kZerodivozParryWord = 0x2C00080;
constexpr uint32 kZerodivozShieldBit = 0x80000, kZerodivozSteerBit = 0x10000, kZerodivozNoShield = 0x400;
constexpr uint32 kZerodivozCollisionLow = 0x1000000, kZerodivozCollisionHigh = 8;
constexpr f32 kZerodivozShortCharge = 1.0f / 12.0f, kZerodivozPlainTime = 0.1333333f, kZerodivozLunge = 15.0f;
constexpr f32 kZerodivozFlurryEnd = 0.8333333f, kZerodivozStrike = 25.0f, kZerodivozStrikeLast = 30.0f,
              kZerodivozStrikeRise = 7.0f, kZerodivozWindUp = -18.0f;
constexpr f32 kZerodivozStepAhead = 0.8f, kZerodivozStepUp = 1.2f;
/// How far the flurry of strikes carries him: its wind-up and three pushes, stepping up low
/// ledges on the way (seen 12.3 on the citadel, from beside the goo to the middle pit), and the
/// step its way is looked along for a fall.
constexpr f32 kZerodivozAIFlurryCarry = 12.5f, kZerodivozAIFlurryLookStep = 0.5f;
/// The way is looked along this little above the feet, so that the ground under them is no wall.
constexpr f32 kZerodivozAIFlurryLookLift = 0.1f;
/// The plain thrust's lunge (15 a second for its first 0.13 s on the ground, 2 in all) is looked
/// along this often: the citadel's side gaps are only 0.2 wider than his box.
constexpr f32 kZerodivozAILungeLookStep = 0.1f;
/// Begun in the air, the thrust lunges where he lands, and he drifts on that much as he comes
/// down (0.85 and 1.46 seen on the citadel before a thrust lunged him off the floor's left end
/// and off the left platform's corner).
constexpr f32 kZerodivozAIAirLungeDrift = 1.5f;
/// A blow's flight that is left is looked along this often for where a thrust pressed under it
/// would lunge from (the citadel's side platforms are 2.4 wide).
constexpr f32 kZerodivozAIHurtLookStep = 0.5f;
constexpr f32 kZerodivozTossHang = 0.2333333f, kZerodivozTossX = 8.4f, kZerodivozTossY = 35.0f,
              kZerodivozTossGravity = -48.0f, kZerodivozAnchorLife = 1.0833334f;
constexpr f32 kZerodivozTurnWithin = 0.1333333f, kZerodivozBlockMin = 0.3f, kZerodivozHighOrigin = 0.8f;
constexpr f32 kZerodivozRecoilTime = 0.3f, kZerodivozRecoilBack = -5.0f;
constexpr f32 kZerodivozParryHold = 0.2f, kZerodivozParryOpen = 0.2333333f, kZerodivozParryEnd = 0.8f,
              kZerodivozHitStop = 0.1666667f;
constexpr f32 kZerodivozPush = 15.0f, kZerodivozPushStrong = 30.0f, kZerodivozPushFade = 210.0f;
constexpr int32 kZerodivozSoundThrust = 240, kZerodivozSoundBounce = 310, kZerodivozSoundWhirl = 550,
                kZerodivozSoundLob = 554, kZerodivozSoundParry = 278;
constexpr int32 kZerodivozParrySpark = 7;

using ZerodivozParams = BattleAIAttackParameters;
using ZerodivozCurve = BattleAIScoreCurve;

ZerodivozParams ZerodivozToss(f32 size, f32 offset) {
    ZerodivozParams p;
    ZerodivozParams::MakeGrenade(&p,
                                 {size,
                                  {kZerodivozTossX, kZerodivozTossY, 0.0f},
                                  {0.0f, -80.0f, 0.0f},
                                  kZerodivozAnchorLife,
                                  offset,
                                  0.0f,
                                  0.0f},
                                 -1);
    return p;
}

ZerodivozParams ZerodivozTossMelee() {
    ZerodivozParams p = ZerodivozParams::Melee(0.8f, 0.8f, 1.8f);
    p.m_offsetX = -0.95f;
    p.m_word = 1;
    return p;
}

BattleAIAttackEntry ZerodivozStrikesRow(BattleAIAttackEntry row) {
    row.m_ints[0] = 1;
    row.m_ints[1] = 0;
    row.m_ints[2] = -1;
    return row;
}

f32 ZerodivozSign(bool left) { return left ? -1.0f : 1.0f; }

}  // namespace

const BattleAIAttackEntry btZerodivoz::s_attackParameters[kAttackRowCount] = {
    BattleAIAttackEntry::Row(0, "Lunge", {kStateThrustReady, kStateThrust})
        .Class(8)
        .Flags(0x7)
        .Time(1.0f / 6.0f)
        .Records(ZerodivozParams::Melee(3.8f, 0.6f, 0.0f), ZerodivozParams::Melee(3.8f, 0.6f, 0.0f),
                 ZerodivozParams::Melee(4.1f, 0.6f, 0.0f))
        .Curve(ZerodivozCurve::Kind1(1.0f, 2.0f)),
    ZerodivozStrikesRow(BattleAIAttackEntry::Row(1, "Strikes", {kStateThrustReady, kStateThrust})
                            .Class(9)
                            .Flags(0x7)
                            .Time(0.1333333f)
                            .Records(ZerodivozParams::Melee(9.6f, 0.6f, 0.0f), ZerodivozParams::Melee(9.6f, 0.6f, 0.0f),
                                     ZerodivozParams::Melee(11.6f, 1.5f, 0.0f))
                            .Curve(ZerodivozCurve::Kind2(1.0f, 1.3f))),
    BattleAIAttackEntry::Row(2, "Toss", {kStateAnchorToss, kStateEmptyThrow})
        .Class(1)
        .Flags(0x7)
        .Time(0.2666667f)
        .Records(ZerodivozTossMelee(), ZerodivozToss(0.4f, -1.2f), ZerodivozToss(0.8f, -0.8f))
        .Curve(ZerodivozCurve::Kind1(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(3, "Downthrust", {kStateDownThrust})
        .Class(2)
        .Flags(0x3)
        .Time(1.0f / 12.0f)
        .Records(ZerodivozParams::MeleeWord(0.7f, 0.7f, -1.4f, 2), ZerodivozParams::Drop(0.8f, 0.7f, -0.4f, 0.0f),
                 ZerodivozParams::Drop(2.5f, 5.4f, -3.85f, 0.0f))
        .Curve(ZerodivozCurve::Kind3(1.0f, 1.5f)),
};

btZerodivoz::btZerodivoz(tbEnv* env, const FighterDef& def) : btPlayer(env, def) {
    SetCharacterType(kCharacterId);
    SetArrowHeight(kOverheadHeight);
    SetHasChargeAttack(true);
    SetAttacks(kAttackRowCount, s_attackParameters);
}

// --- Tables -------------------------------------------------------------------------------------

uint32 btZerodivoz::ShieldHitFlags(const ShieldPose& pose, const ShieldHit& hit) {
    if (hit.flags & kZerodivozNoShield) return 0;
    if (pose.state == kStateBlockUp) {
        if (hit.type == 4) return 70;
        const bool high = hit.origin.y >= kZerodivozHighOrigin;
        if (high && (hit.type == 20 || hit.type == 27 || hit.type == 48 || hit.type == 2)) return 38;
        return 0;
    }
    if (pose.state == kStateShield || pose.shieldAnim) {
        const bool front =
            pose.facingLeft ? (hit.origin.x < 0.0f && hit.knockX > 0.0f) : (hit.origin.x > 0.0f && hit.knockX < 0.0f);
        if (front) return 6;
    }
    return 0;
}

void btZerodivoz::BlockPush(uint32 hitFlags, const tbVector3& origin, f32 knockX, f32* speed, f32* deceleration) {
    *speed = (hitFlags & 0x20000) ? kZerodivozPushStrong : kZerodivozPush;
    *deceleration = kZerodivozPushFade;
    const bool fromRight = (hitFlags & 2) ? origin.x > 0.0f : knockX < 0.0f;
    if (fromRight) {
        *speed = -*speed;
        *deceleration = -*deceleration;
    }
}

void btZerodivoz::GetTravelVectors(tbVector3* up, tbVector3* down) {
    *up = tbVector3(3.0f, 9.0f, 0.0f);
    *down = tbVector3(3.0f, -9.0f, 0.0f);
}

// --- Overrides ----------------------------------------------------------------------------------

bool btZerodivoz::ShieldCondition() const { return IsFighterAttackHeld() && GetPotionTime() <= 0.0f; }

void btZerodivoz::PostUpdate(f32 dt) {
    btPlayer::PostUpdate(dt);
    m_objectRefs.SetHiddenAll(kAnchorGroup, !IsVisible());
}

void btZerodivoz::ProcessInput(f32 dt) {
    if (ShieldCondition()) m_flags.SetFlags(kZerodivozShieldBit);
    btPlayer::ProcessInput(dt);
}

void btZerodivoz::OnLand() {
    btPlayer::OnLand();
    if (ShieldCondition()) RequestState(kStateShield);
}

bool btZerodivoz::RequestAction(int32 kind) {
    switch (kind) {
        case kAction_Attack:
            if (m_state.GetState() == kStateShieldParry) {
                m_flurry = false;
                RequestState(kStateThrustReady, true);
                return true;
            }
            if (GetCharge() <= kZerodivozShortCharge) return false;
            RequestState(IsFighterInputHeld0() ? kStateBlockUp : kStateShield, true);
            return true;
        case kAction_Special: RequestState(CountAnchors() > 0 ? kStateEmptyThrow : kStateAnchorToss, true); return true;
        case kAction_Down: RequestState(kStateDownThrust, true); return true;
        case kAction_ChargeRelease:
        case kAction_FullChargeRelease:
            m_flurry = kind == kAction_FullChargeRelease;
            RequestState(kStateThrustReady, true);
            return true;
        default: return btPlayer::RequestAction(kind);
    }
}

int32 btZerodivoz::GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity) const {
    if (row == kTossRow && CountAnchors() > 0) return GetBlockReasonOr(row, opportunity, 1);
    return btPlayer::GetMoveBlockReason(row, opportunity);
}

uint32 btZerodivoz::ComputeHitFlags(const AttackData& hit) {
    const bool shieldAnim = m_anim && (m_anim->IsPlaying("fallDizadi") || m_anim->IsPlaying("jumpRiseDizadi"));
    const ShieldPose pose{m_state.GetState(), shieldAnim, IsFacingLeft()};
    const ShieldHit incoming{hit.GetType(), uint32(hit.GetFlags()), hit.GetOrigin() - GetPosition(),
                             hit.GetKnockbackDir().x};
    const uint32 shield = ShieldHitFlags(pose, incoming);
    return shield ? shield : btPlayer::ComputeHitFlags(hit);
}

void btZerodivoz::OnInvulnerabilityHit(const AttackData& hit) {
    const int32 state = m_state.GetState();
    if (state == kStateParry) {
        btPlayer::OnInvulnerabilityHit(hit);
        return;
    }
    // A shot his shield stops changes nothing.
    if (hit.GetType() == 2) return;
    f32 speed = 0.0f, deceleration = 0.0f;
    BlockPush(uint32(hit.GetFlags()), hit.GetOrigin() - GetPosition(), hit.GetKnockbackDir().x, &speed, &deceleration);
    if (!(state == kStateBlockUp && (hit.GetType() == 4 || hit.GetType() == 48))) {
        m_flags.ClearFlags(0x80000C7Fu);
        RequestState(kStateShieldParry, true);
        m_flags.SetFlagWord(0);
        if (tbEnv* env = GetEnv()) {
            auto* spark = new (std::nothrow) SpakEffect(env, GetPosition() + tbVector3(ApplyFacing(1.0f), 0.0f, 0.0f),
                                                        -ZerodivozSign(IsFacingLeft()), kZerodivozParrySpark, 0.0f);
            if (spark) env->AddActor(spark);
        }
        StartHitStop(kZerodivozHitStop);
        m_combat.StartHitStop(m_anim, GetHitStopTime(), 4);
    }
    m_knockback.Start(speed, kZerodivozHitStop, deceleration);
}

bool btZerodivoz::AIQuery138(const BattleAIOpportunity& o) const {
    if (o.row != kAIThrustRow && o.row != kAIStrikesRow) return true;
    return !o.target || !m_aiWallStop.Blocks(GetPosition().x, o.target->GetPosition());
}

bool btZerodivoz::UpdateAICustomAttack(f32 dt) {
    m_aiWallStop.Age(dt);
    return false;
}

bool btZerodivoz::IsAIRowLost(int32 row, int32 direction) const {
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (!graph || (row != kAIThrustRow && row != kAIStrikesRow)) return false;
    if (IsAIThrustLungeLost(direction)) return true;
    if (direction == 0 || row != kAIStrikesRow) return false;
    const BattleAINavigator& navigator = brain->GetNavigator();
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    // One started over the void already is the way back's to judge.
    if (!IsOnGround() && navigator.IsFallDeadly(GetPosition().x, feet)) return false;
    // The flurry pushes on through whoever it meets until its time is out, so the notes saw it
    // stop short against foes: on the citadel it pushed one across the goo and ran on into the
    // middle pit. Judged by its whole carry, up to a wall too high to step up onto.
    f32 footY = feet;
    for (f32 d = kZerodivozAIFlurryLookStep; d <= kZerodivozAIFlurryCarry; d += kZerodivozAIFlurryLookStep) {
        const f32 x = GetPosition().x + f32(direction) * d;
        if (!graph->IsBodyClear(x, footY + kZerodivozAIFlurryLookLift)) {
            if (!graph->IsBodyClear(x, footY + kZerodivozStepUp)) return false;
            // Up onto the low ledge, and on from its top.
            const int32 ledge = graph->FindSurfaceBelow(x, footY + kZerodivozStepUp);
            if (ledge >= 0) footY = graph->GetSurface(ledge).y;
        }
        if (navigator.IsFallDeadly(x, footY)) return true;
    }
    return false;
}

bool btZerodivoz::IsAIThrustLungeLost(int32 direction) const {
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    return IsAIThrustLungeLostFrom(GetPosition().x, feet, IsOnGround(), direction) ||
           IsAIHurtLungeLost(feet, direction);
}

bool btZerodivoz::IsAIHurtLungeLost(f32 feet, int32 direction) const {
    // Pressed while a blow holds him, the thrust waits in his pad until the blow lets him go
    // and lunges from wherever its flight has carried him by then: on the citadel, knocked from
    // the left block's corner toward the side platform, he came down on its corner and lunged
    // on into the gap. Looked at along the flight that is left of the blow.
    const int32 state = m_state.GetState();
    if (state != kStateHurt && state != kStateHurtHeavy) return false;
    const f32 carry = GetBodyVelocity().x * std::fmax(0.0f, m_hitStunTime - m_state.GetTimeInState());
    const f32 reach = std::fabs(carry);
    for (f32 d = kZerodivozAIHurtLookStep; d < reach + kZerodivozAIHurtLookStep; d += kZerodivozAIHurtLookStep) {
        const f32 x = GetPosition().x + std::copysign(std::fmin(d, reach), carry);
        if (IsAIThrustLungeLostFrom(x, feet, false, direction)) return true;
    }
    return false;
}

bool btZerodivoz::IsAIThrustLungeLostFrom(f32 x, f32 feet, bool ground, int32 direction) const {
    const BattleAINavigator& navigator = GetBrain()->GetNavigator();
    const BattleNavGraph& graph = *navigator.GetGraph();
    if (!ground) {
        // Begun in the air it lunges as he lands, from the surface his box comes down on (his
        // middle may be past its end: on the citadel he landed on a side platform's corner and
        // lunged on off it into the gap). Over none, it is the way back's to judge.
        const int32 below = graph.FindSurfaceBelow(x, feet);
        if (below < 0) return false;
        const BattleNavGraph::Surface& s = graph.GetSurface(below);
        x = std::fmin(std::fmax(x, s.left), s.right);
        feet = s.y;
    }
    const f32 lunge = kZerodivozLunge * kZerodivozPlainTime + (ground ? 0.0f : kZerodivozAIAirLungeDrift);
    const int32 steps = int32(std::ceil(lunge / kZerodivozAILungeLookStep));
    // The graph's body, a margin wider than his box, is held by a corner his box slips off: a
    // drop is looked at that margin either side too.
    const f32 margin = BattleAINavigator::MoverOf(this).margin;
    // Looked at from a little over his feet, which may stand a hair inside the ground's top.
    const f32 look = feet + kZerodivozAIFlurryLookLift;
    const auto lost = [&](int32 side) {
        for (int32 i = 1; i <= steps; ++i) {
            const f32 at = x + f32(side) * std::fmin(f32(i) * kZerodivozAILungeLookStep, lunge);
            // A wall stops the lunge where it stands.
            if (!graph.IsBodyClear(at, look)) return false;
            for (const f32 shift : {0.0f, -margin, margin}) {
                if (navigator.IsFallLost(navigator.FitBody(at + shift, look), look)) return true;
            }
        }
        return false;
    };
    const int32 facing = IsFacingLeft() ? -1 : 1;
    // While a blow's recovery window is open the press is diverted into a burst first, which
    // turns him to the held stick: on the citadel the lunge then ran the other way, off the
    // floor's left end and off the left platform's inner corner. Either way may be the lunge's.
    if (GetRecoveryWindow() > 0.0f) return lost(facing) || lost(-facing);
    return lost(facing) || (direction != 0 && direction != facing && lost(direction));
}

void btZerodivoz::NoteAIWallStop() {
    const BattleAIBrain* brain = GetBrain();
    const tbActor* foe = brain ? brain->GetTarget() : nullptr;
    if (foe && !m_thrustStruck) m_aiWallStop.Note(GetPosition().x, foe->GetPosition());
}

void btZerodivoz::OnAttackLanded(CombatCore* target, uint32 flags) {
    if (m_state.GetState() == kStateThrust) {
        m_thrustStruck = true;
        m_aiWallStop.Clear();
    }
    const bool hurtPending = m_state.IsStatePending() && IsStunStateId(m_state.GetPendingState());
    if (hurtPending || m_combat.HasHitStopStarted()) {
        btPlayer::OnAttackLanded(target, flags);
        return;
    }
    if (m_state.GetState() == kStateDownThrust) {
        const tbActor* entity = target ? target->GetOwnerEntity() : nullptr;
        for (int32 i = 0; i < FighterData::GetCapacity(kAnchorGroup); ++i) {
            if (entity && m_objectRefs.Get(kAnchorGroup, i) == entity) m_anchorBounce = true;
        }
        m_flags.ClearFlags(0x20008);
        const f32 rise = (flags & 0x40) ? 37.0f : (flags & 0x10) ? 12.0f : (flags & 0x22) ? 24.0f : 0.0f;
        if (rise > 0.0f) {
            SetVelocity(tbVector3(0.0f, rise, 0.0f));
            PlaySound(kZerodivozSoundBounce);
        }
    }
    btPlayer::OnAttackLanded(target, flags);
    m_knockback.SetSpeed(0.0f);
}

// --- States -------------------------------------------------------------------------------------

void btZerodivoz::OnEnterState() {
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    btPlayer::OnEnterState();
    if (state < kStateFirstOwn) return;
    switch (state) {
        case kStateThrustReady: EnterThrustReady(previous); break;
        case kStateThrust: EnterThrust(); break;
        case kStateDownThrust:
            m_flags.SetFlagWord(kZerodivozDownWord);
            if (m_anim) m_anim->PlaySequence("downThrustIntro", 1, 1.0f, true);
            SetupCombatCore(kZerodivozDownThrust, false);
            ResetAttackMask();
            break;
        case kStateAnchorToss: EnterAnchorToss(previous); break;
        case kStateEmptyThrow:
            if (m_anim) {
                m_anim->PlaySequence(IsOnGround() ? "throw" : "throwAir", 1, 1.0f, true);
                m_anim->SetFrame(1);
            }
            EnterStagger();
            break;
        case kStateShield:
            if (m_anim)
                m_anim->PlaySequence(IsFighterInputHeld2() || IsFighterInputHeld3() ? "runDizadi" : "idleDizadi", -1,
                                     1.0f, true);
            m_speedX = 0.0f;
            m_flags.SetFlagWord(kZerodivozShieldWord);
            m_lastInput = ZerodivozSign(IsFacingLeft());
            if (IsOnGround()) m_flags.SetFlags(0xC);
            break;
        case kStateBlockUp: EnterBlockUp(); break;
        case kStateRecoil:
            if (m_anim) m_anim->PlaySequence("thrustRecover", 1, 1.0f, true);
            SetVelocity(tbVector3(0.0f, kRecoilHop, 0.0f));
            m_moveTween.m_begin = 0.0f;
            m_moveTween.m_change = 1.0f;
            m_moveTween.Start(16, kZerodivozRecoilTime);
            break;
        case kStateShieldParry: EnterShieldParry(); break;
        default: break;
    }
}

void btZerodivoz::EnterThrustReady(int32 previous) {
    m_thrustCount = previous == kStateThrust ? m_thrustCount + 1 : 0;
    m_flags.SetFlagWord(kZerodivozThrustWord);
    if (m_anim) m_anim->PlaySequence("thrustReady", 1, 1.0f, true);
    m_speedX = 0.0f;
    m_startedOnGround = false;
    if (m_flurry) {
        SetVelocityY(0.0f);
        SetBodyGravity(0.0f);
        m_moveTween.m_begin = 0.0f;
        m_moveTween.m_change = 1.0f;
        m_moveTween.Start(16, 0.1333333f);
        m_startedOnGround = IsOnGround();
        if (m_body) m_body->AddCollisionFlags(kZerodivozCollisionLow, kZerodivozCollisionHigh);
    } else if (!IsOnGround()) {
        m_flags.SetFlags(kZerodivozSteerBit);
    }
}

void btZerodivoz::EnterThrust() {
    m_speedX = 0.0f;
    m_attackBuf = 0;
    m_thrustStruck = false;
    m_flags.SetFlagWord(kZerodivozThrustWord);
    ResetAttackMask();
    m_aim = tbVector3(ZerodivozSign(IsFacingLeft()), 0.0f, 0.0f);
    PlaySound(kZerodivozSoundThrust);
    if (m_flurry) {
        m_thrustCount = 0;
        if (m_anim) m_anim->PlaySequence("thrustFlurry", 2, 1.0f, true);
        SetupCombatCore(kZerodivozFlurry, false);
        m_moveTween.m_begin = 0.0f;
        m_moveTween.m_change = 1.0f;
        m_moveTween.Start(16, 0.2f);
        m_strike = m_aim;
        m_displacer.m_pushing = 1;
    } else {
        if (m_anim) m_anim->PlaySequence("thrust", 1, 1.0f, true);
        SetupCombatCore(kZerodivozThrust, false);
    }
}

void btZerodivoz::EnterAnchorToss(int32 previous) {
    TryTurnAround();
    if (m_anim) m_anim->PlaySequence(IsOnGround() ? "throw" : "throwAir", 1, 1.0f, true);
    m_speedX = 0.0f;
    m_anchorThrown = false;
    if (previous == kStateShield && m_lastInput != 0.0f && m_inputHoldTime < kZerodivozTurnWithin &&
        m_lastInput != ZerodivozSign(IsFacingLeft()))
        FlipFacing();
    if (IsOnGround()) {
        SetBodyGravity(kZerodivozTossGravity);
        m_flags.SetFlagWord(kZerodivozTossGround);
    } else {
        m_flags.SetFlagWord(kZerodivozTossAir);
    }
}

void btZerodivoz::EnterShieldParry() {
    if (IsOnGround()) {
        if (m_anim) m_anim->PlaySequence("parry", -1, 1.0f, true);
    } else {
        SetVelocity(tbVector3());
        SetBodyGravity(0.0f);
        if (m_anim) m_anim->PlaySequence("parryAir", -1, 1.0f, true);
    }
    m_flags.SetFlagWord(kZerodivozParryWord);
    if (m_anim) m_anim->SetFrameTimeLeft(kZerodivozParryHold);
    m_speedX = 0.0f;
    m_moveTween.m_begin = 0.0f;
    m_moveTween.m_change = 1.0f;
    m_moveTween.Start(16, 0.4f);
    PlaySound(kZerodivozSoundParry);
}

void btZerodivoz::EnterBlockUp() {
    m_flags.SetFlagWord(kZerodivozBlockWord);
    if (m_anim) {
        if (IsOnGround())
            m_anim->PlaySequence("blockUp", -1, 1.0f, true);
        else
            m_anim->PlaySequence(VelocityY() > -8.0f ? "blockUpJumpRise" : "blockUpJumpFall", -1, 1.0f, true);
    }
    if (!IsOnGround()) m_flags.SetFlags(kZerodivozSteerBit);
}

void btZerodivoz::UpdateShieldAnims() {
    static const char* const kPairs[][2] = {{"getHitDizadi", "getHit"},
                                            {"idleDizadi", "idle"},
                                            {"runDizadi", "run"},
                                            {"fallDizadi", "fall"},
                                            {"jumpRiseDizadi", "jumpRise"}};
    if (!m_anim) return;
    const bool shield = ShieldCondition();
    for (const auto& pair : kPairs) {
        const char* from = shield ? pair[1] : pair[0];
        const char* to = shield ? pair[0] : pair[1];
        if (m_anim->IsPlaying(from) && m_anim->HasSequence(to)) {
            m_anim->PlaySequence(to, -1, 1.0f, false);
            return;
        }
    }
}

void btZerodivoz::UpdateState() {
    if (IsDestroyPending() || IsCopyActor()) return;
    if (IsOnGround() || IsDead()) m_anchorBounce = false;
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kStateThrustReady: UpdateThrustReady(dt); return;
        case kStateThrust: UpdateThrust(dt, t); return;
        case kStateDownThrust:
            if (m_anim && m_anim->IsPlaying("downThrustIntro") && AnimEnded()) {
                m_anim->PlaySequence("downThrust", -1, 1.0f, true);
                m_flags.SetFlags(0x10);
            }
            if (IsOnGround() && VelocityY() <= 0.0f && t > dt) OnLand();
            return;
        case kStateAnchorToss: UpdateAnchorToss(t); return;
        case kStateEmptyThrow: UpdateStagger(dt); return;
        case kStateShield: UpdateStance(dt); return;
        case kStateBlockUp: UpdateBlockUp(dt); return;
        case kStateRecoil:
            m_moveTween.Update(dt);
            if (m_body) m_body->AddMovementX(ApplyFacing(kZerodivozRecoilBack * (1.0f - m_moveTween.m_value)));
            if (t >= kZerodivozRecoilTime) {
                m_flags.SetFlagWord(kZerodivozRecoilEnd);
                RequestState(IsOnGround() ? kStateIdle : kStateAir);
            }
            return;
        case kStateShieldParry: UpdateShieldParry(dt, t); return;
        case kStateIdle:
        case kStateRun:
            btPlayer::UpdateState();
            UpdateShieldAnims();
            if (ShieldCondition() && !m_state.IsStatePending())
                RequestState(IsFighterInputHeld0() ? kStateBlockUp : kStateShield);
            return;
        default:
            btPlayer::UpdateState();
            UpdateShieldAnims();
            return;
    }
}

void btZerodivoz::UpdateThrustReady(f32 dt) {
    if (m_flurry) {
        m_moveTween.Update(dt);
        if (m_body) m_body->AddMovementX(ApplyFacing(kZerodivozWindUp * (1.0f - m_moveTween.m_value)));
    } else if (IsOnGround()) {
        m_flags.ClearFlags(kZerodivozSteerBit);
    }
    if (AnimEnded()) RequestState(kStateThrust);
}

void btZerodivoz::UpdateThrust(f32 dt, f32 t) {
    if (m_flurry) {
        UpdateFlurry(t, dt);
        return;
    }
    if (t < kZerodivozPlainTime && IsOnGround() && m_body) {
        if (!OverlapsLevel(GetPosition() + tbVector3(ApplyFacing(0.4f), 0.0f, 0.0f), 0.5f, 0.9f, 1.0f))
            m_body->AddMovementX(ApplyFacing(kZerodivozLunge));
        else if (GetBrain())
            NoteAIWallStop();
    }
    if (t >= kZerodivozPlainTime) {
        if (!IsOnGround())
            RequestState(kStateAir);
        else if (IsFighterAttackPressed() || ShieldCondition())
            RequestState(kStateShield);
        else if (AnimEnded())
            EndMove();
    }
}

void btZerodivoz::UpdateAnchorToss(f32 t) {
    if (t <= kZerodivozTossHang) {
        SetVelocityY(0.0f);
    } else {
        ApplyGravity();
    }
    if (!m_anchorThrown && m_anim && m_anim->GetBoolNode("projectile", false)) {
        m_anchorThrown = true;
        ThrowAnchor();
    }
    if (AnimEnded()) {
        if (!IsOnGround()) {
            RequestState(kStateAir);
        } else {
            ResetAirActions();
            RequestState(ShieldCondition() ? int32(kStateShield) : int32(kStateIdle));
        }
    }
}

void btZerodivoz::UpdateBlockUp(f32 dt) {
    if (m_anim) {
        if (IsOnGround()) {
            if (!m_anim->IsPlaying("blockUp")) m_anim->PlaySequence("blockUp", -1, 1.0f, true);
        } else {
            const char* pose = VelocityY() > -7.0f ? "blockUpJumpRise" : "blockUpJumpFall";
            if (!m_anim->IsPlaying(pose)) m_anim->PlaySequence(pose, -1, 1.0f, true);
        }
    }
    m_blockUpTime += dt;
    if (IsFighterInputHeld0()) return;
    if (m_blockUpTime >= kZerodivozBlockMin) {
        m_blockUpTime = 0.0f;
        if (!IsOnGround())
            RequestState(kStateAir);
        else
            RequestState(ShieldCondition() ? int32(kStateShield) : int32(kStateIdle));
    }
}

void btZerodivoz::UpdateShieldParry(f32 dt, f32 t) {
    if (t >= kZerodivozParryOpen) {
        m_flags.SetFlags(0x410);
        const char* pose = IsOnGround() ? "parryRecover" : "parryRecoverAir";
        if (m_anim && !m_anim->IsPlaying(pose) && m_anim->HasSequence(pose)) m_anim->PlaySequence(pose, -1, 1.0f, true);
    }
    m_moveTween.Update(dt);
    if (m_body) m_body->AddMovementX(ApplyFacing(kZerodivozRecoilBack * (1.0f - m_moveTween.m_value)));
    if (t >= kZerodivozParryEnd) EndMove();
}

void btZerodivoz::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    const int32 next = m_state.GetState();
    if (left == kStateThrustReady && next != kStateThrust) {
        ApplyGravity();
        if (m_body) m_body->ClearCollisionFlags(kZerodivozCollisionLow, kZerodivozCollisionHigh);
    } else if (left == kStateThrust) {
        ApplyGravity();
        m_displacer.m_pushing = 0;
        if (m_body) m_body->ClearCollisionFlags(kZerodivozCollisionLow, kZerodivozCollisionHigh);
    } else if (left == kStateEmptyThrow) {
        RestoreSpriteOffset();
    } else if (left == kStateShieldParry || left == kStateAnchorToss) {
        ApplyGravity();
    }
    btPlayer::OnExitState();
}

void btZerodivoz::UpdateStance(f32 dt) {
    const f32 d = IsFighterInputHeld3() ? 1.0f : (IsFighterInputHeld2() ? -1.0f : 0.0f);
    if (d == 0.0f) {
        if (m_lastInput != 0.0f && m_inputHoldTime < kZerodivozTurnWithin &&
            m_lastInput != ZerodivozSign(IsFacingLeft()))
            FlipFacing();
        if (m_anim) {
            const char* pose = IsFighterInputHeld1() ? "idleDownDizadi" : "idleDizadi";
            if (!m_anim->IsPlaying(pose) && m_anim->HasSequence(pose)) m_anim->PlaySequence(pose, -1, 1.0f, true);
        }
        m_inputHoldTime = 0.0f;
    } else {
        if (m_anim && !m_anim->IsPlaying("runDizadi")) m_anim->PlaySequence("runDizadi", -1, 1.0f, true);
        m_inputHoldTime = d == m_lastInput ? m_inputHoldTime + dt : 0.0f;
    }
    m_lastInput = d;
    if (IsFighterInputHeld0() && !m_state.IsStatePending()) RequestState(kStateBlockUp);
    if (!ShieldCondition() && !m_state.IsStatePending()) RequestState(kStateIdle);
}

void btZerodivoz::UpdateFlurry(f32 t, f32 dt) {
    const bool motion = m_anim && m_anim->GetBoolNode("motion", false);
    if (motion && m_moveTween.IsDone()) {
        ++m_thrustCount;
        PlaySound(kZerodivozSoundThrust);
        m_moveTween.m_begin = 0.0f;
        m_moveTween.m_change = 1.0f;
        m_moveTween.Start(16, m_thrustCount == 2 ? 0.25f : 0.2f);
    } else {
        m_moveTween.Update(dt);
    }
    if (motion) {
        if (IsFighterInputHeld2()) m_aim.x = -1.0f;
        if (IsFighterInputHeld3()) m_aim.x = 1.0f;
        if (IsFighterInputHeld0()) m_aim.y = 1.0f;
        if (IsFighterInputHeld1()) m_aim.y = -1.0f;
        m_strike = tbVector3(ZerodivozSign(IsFacingLeft()), m_aim.y, 0.0f);
    }
    const f32 s = m_thrustCount == 2 ? kZerodivozStrikeLast : kZerodivozStrike;
    const f32 push = (1.0f - m_moveTween.m_value) * s * m_strike.x;
    if (m_body) {
        m_body->AddMovementX(push);
        if (m_strike.y != 0.0f) m_body->AddMovementY((1.0f - m_moveTween.m_value) * kZerodivozStrikeRise * m_strike.y);
    }
    if (m_body && m_body->IsBlockedHorizontally(push) && m_strike.y <= 0.0f) {
        // A ledge in the way: step up onto it when there is room, else recoil off the wall.
        if (HasRoomAhead(kZerodivozStepAhead, kZerodivozStepUp, kLedgeStepMask)) {
            SetVelocityY(0.0f);
            m_body->AddMovementY(kLedgeStepRise);
            ApplyGravity();
        } else {
            if (GetBrain()) NoteAIWallStop();
            RequestState(kStateRecoil);
            return;
        }
    }
    if (m_anim && m_anim->IsPlaying("thrustFlurry") && AnimEnded())
        m_anim->PlaySequence("thrustFlurryFinal", 1, 1.0f, true);
    if (t >= kZerodivozFlurryEnd) {
        if (!IsOnGround())
            RequestState(kStateAir);
        else
            RequestState(IsFighterAttackPressed() ? int32(kStateShield) : int32(kStateIdle));
    }
}

void btZerodivoz::ThrowAnchor() {
    tbEnv* env = GetEnv();
    if (!env) return;
    ProjectileParams params;
    params.anbPath = WearsCostume(kDragonCostume) ? kDragonAnchorBundle : kAnchorBundle;
    params.animName = "idle";
    params.collisionCategory = 6;
    params.size = tbVector3(0.4f, 0.4f, 0.0f);
    params.lifetime = kZerodivozAnchorLife;
    params.attack = kZerodivozAnchor;
    PlaySound(kZerodivozSoundWhirl);
    PlaySound(kZerodivozSoundLob);
    // The sprite follows his scale, so its node already stands mirrored when he faces left (and
    // its offset is in the world's own axes): mirroring it again started the toss behind him.
    const tbVector3 node = m_anim ? m_anim->GetNodePosition("anchor_throw") : tbVector3();
    const tbVector3 offset = m_anim ? m_anim->GetOffset() : tbVector3();
    const tbVector3 at = WrapAttackPoint(GetPosition() + tbVector3(node.x + offset.x, node.y + offset.y, 0.0f));
    auto* anchor =
        new (std::nothrow) Projectile(env, at, tbVector3(ApplyFacing(kZerodivozTossX), kZerodivozTossY, 0.0f), params);
    if (!anchor) return;
    m_objectRefs.Add(kAnchorGroup, anchor);
    if (tbPhysicsComponentBox2D* body = anchor->GetPhysics()) {
        body->SetGravityScale(kAnchorGravityScale);
        anchor->AddComponent(new FallSpeedCapComponent(body, kAnchorFallCap), true);
    }
    ModifyCombatCore(&anchor->GetCombat(), true, false);
    if (!IsFrontInWrapArea()) SetActorScreenWrapRecursive(anchor, false);
    env->AddActor(anchor);
}
