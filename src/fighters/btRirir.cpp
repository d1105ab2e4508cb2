#include "fighters/btRirir.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "data/tbFileReader.h"
#include "effects/AnimTrailComponent.h"
#include "effects/PaletteFlashComponent.h"
#include "enemies/OrbitProjectile.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttackParameters.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAIMovementConfig.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/BattleAIScoreCurve.h"
#include "fighters/btDarkRirir.h"
#include "fighters/btRirirBoomerang.h"
#include "framework/ObjectUtil.h"
#include "framework/PaletteManager.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "versus/BattleNavGraph.h"
#include "world/tbEnv.h"

namespace {

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef kRirirTornado = {1.0f, 20.0f, {0.48f, 1.16f, 0.0f}, 0, 1, 1.0f / 12.0f, 1.5f, 2};
const AttackDef kRirirRecall = {1.0f, 34.0f, {0.32f, 1.1f, 0.0f}, 0, 1, 0.25f, 1.5f, 2};
const AttackDef kRirirDive = {1.0f, 24.0f, {0.5f, -0.75f, 0.0f}, 4, 1, 1.0f / 12.0f, 0.5f, 0};

constexpr uint32 kRirirThrowWord = 0x400880, kRirirRecallWord = 0x2480888, kRirirRecallAirWord = 0x1490880,
                 kRirirTornadoWord = 0x3c00080, kRirirTornadoAirWord = 0x1c80080, kRirirDiveWord = 0x6800c0,
                 kRirirJumpWord = 0x4004d0;
constexpr uint32 kRirirClearOnAir = 0x2000008, kRirirDriftFlags = 0x90000;
constexpr uint32 kRirirDiveMaskBit = 2;
/// A kick driven down that has not moved this far in this many updates in a row is held up by
/// something that reports no ground under him.
constexpr f32 kRirirDiveStillStep = 0.01f;
constexpr int32 kRirirDiveStillUpdates = 6;
constexpr uint32 kRirirLockedHit = 0x4000, kRirirRecallHit = 0x8000;
constexpr int32 kRirirPlayerType = 1;
constexpr f32 kRirirRecallGravity = -48.0f, kRirirRecallDrift = 0.2f, kRirirRecallFall = 0.8666667f,
              kRirirRecallSlow = 0.3f, kRirirRecallSoundAt = 0.26666668f, kRirirRecallFriction = 31.0f;
constexpr f32 kRirirPassFor = 0.083333f;
// Held still in the air, his box stays on a top below only with this much of it over the top (the
// graph's body is 0.1 wider than the box): over the citadel floor's right end by 0.03 of it, he
// slipped down the side gap. Past a corner the fall is looked at from just under the top and a
// hundredth clear of its face.
constexpr f32 kRirirAIFootHold = 0.2f, kRirirAIUnderTop = 0.05f, kRirirAIClear = 0.01f;
// A throw holds him still a frame or two after the press; with a blow's recovery window open the
// press bursts first, four frames more of the drift (on the citadel it carried him from over the
// right platform's corner, where he would have come down, to over the gap). Where he hangs is
// looked for along the stick's way at his walk speed, every tenth of a unit.
constexpr f32 kRirirAIThrowLead = 2.0f / 60.0f, kRirirAIBurstLead = 4.0f / 60.0f, kRirirAIHangStep = 0.1f;
// Pressed from the ground the dive goes off this high over his feet, the jump having drifted him
// on up to this far the way it dives.
constexpr f32 kRirirAIDiveJumpRise = 3.8f, kRirirAIDiveJumpDrift = 1.2f;
constexpr f32 kRirirTornadoFriction = 60.0f / 28.0f;
// A slide is looked along from this far over the feet, which may stand a hair inside the top.
constexpr f32 kRirirAILookLift = 0.1f;
// Falling in his spin or his dive this near over a top he comes down on it within a frame or so
// (the dive falls 0.73 a frame).
constexpr f32 kRirirAILandNear = 1.0f;
constexpr f32 kRirirHopX = -14.4f, kRirirHopY = 30.4f, kRirirHopScale = 1.1f, kRirirHopBrake = 120.0f;
constexpr f32 kRirirDiveAfter = 0.2f, kRirirDiveMaskAfter = 0.3f, kRirirDiveMaskRise = 0.5f,
              kRirirDiveJumpAfter = 0.26666668f, kRirirDiveFallSpeed = -43.0f;
constexpr f32 kRirirLandShake = 0.1f, kRirirLandFor = 0.2f;
constexpr f32 kRirirBounceGroundAfter = 1.0f / 30.0f, kRirirBounceFallAfter = 0.41666666f,
              kRirirBounceRearmAfter = 1.0f / 6.0f;
constexpr f32 kRirirBounceSlow = 40.0f, kRirirBounceSlowBack = 55.0f, kRirirBounceSlowOn = 10.0f;
constexpr f32 kRirirJumpLandAfter = 0.15f;
constexpr f32 kRirirBoostFade = 16.0f, kRirirBoostPush = 8.25f, kRirirBoostWalkShare = 0.4f,
              kRirirBoostSteerFrom = 0.7f, kRirirBoostSteerOver = 0.3f;
constexpr f32 kRirirTrailRaise = 0.5f;
constexpr f32 kRirirShotRaise = 0.2f;
constexpr f32 kRirirRecallNear = 31.36f, kRirirRecallScoreCap = 0.95f, kRirirRecallDistanceScale = 400.0f;
constexpr f32 kRirirKnockbackScale = 1.125f, kRirirJumpVolume = 0.65f, kRirirOverhead = 3.6f;
constexpr f32 kRirirShapeMargins[4] = {0.1f, 0.0f, 0.1f, 0.0f};
constexpr int32 kRirirSoundThrow = 371, kRirirSoundRecall = 553, kRirirSoundRecallFly = 816,
                kRirirSoundRecallCall = 555, kRirirSoundTornado = 807, kRirirSoundDive = 682, kRirirSoundDiveLand = 737,
                kRirirSoundBounce = 739, kRirirSoundJump = 799, kRirirJumpSound = 866, kRirirLandingSound = 831;
constexpr f32 kRirirDiveVolume = 0.8f;

using RirirParams = BattleAIAttackParameters;
using RirirCurve = BattleAIScoreCurve;

tbVector3 RirirUnit(const tbVector3& v) {
    const f32 length = v.Length();
    return length > 0.0f ? v * (1.0f / length) : v;
}

// The angled throws' speeds and the dive's direction, worked out once before the program starts.
const tbVector3 kRirirAngledThrow =
    tbVector3(std::cos(btRirir::kThrowAngle), std::sin(btRirir::kThrowAngle), 0.0f) * btRirir::kThrowSpeed;
const tbVector3 kRirirDiveUnit = RirirUnit(tbVector3(btRirir::kDiveSpeedX, btRirir::kDiveSpeedY, 0.0f));

RirirParams RirirMelee(f32 sizeX, f32 sizeY, f32 offsetY) { return RirirParams::Melee(sizeX, sizeY, offsetY); }

RirirParams RirirThrow(f32 vx, f32 vy) { return RirirParams::Projectile({0.9f, 0.9f, 1.4f, 0.1f, vx, vy, 0.4f}); }

RirirParams RirirCustom() {
    RirirParams record;
    record.m_type = RirirParams::kNoAttack;
    return record;
}

RirirParams RirirDiveDash(f32 offsetX) {
    RirirParams record = RirirParams::Dash(0.9f, 0.9f, 20.0f, kRirirDiveUnit);
    record.m_offsetX = offsetX;
    record.m_offsetY = -1.3f;
    return record;
}

BattleAIAttackEntry RirirDiveRow() {
    BattleAIAttackEntry row =
        BattleAIAttackEntry::Row(5, "Divekick",
                                 {btRirir::kStateDiveKick, btRirir::kStateDiveLand, btRirir::kStateDiveBounce})
            .Class(12)
            .Flags(3)
            .Time(0.1833333f)
            .Records(RirirMelee(1.6f, 0.9f, -1.3f), RirirDiveDash(0.8f), RirirDiveDash(0.7f))
            .Curve(RirirCurve::Kind3(1.0f, 1.5f));
    row.m_ints[0] = 1;
    row.m_ints[1] = 1;
    row.m_ints[2] = -1;
    return row;
}

// The brain's two extra movements: the approach that throws and the jump that recalls.
const BattleAIMovementConfig kRirirMovements[] = {
    {5, {5.6f, 4.8f, 5.6f}, 0, 0, 0, 0x1700, 0, 8, {0, 2}},
    {6, {4.8f, 4.8f, 3.2f}, 1, 5, -1, 0x1701, 0, 8, {0, 2}},
};

}  // namespace

const BattleAIAttackEntry btRirir::s_attackParameters[kAttackRowCount] = {
    BattleAIAttackEntry::Row(0, "Spin", {kStateTornado, kStateTornadoAir})
        .Class(0)
        .Flags(7)
        .Time(1.0f / 15.0f)
        .Records(RirirMelee(2.4f, 1.65f, 0.25f), RirirMelee(2.4f, 1.65f, 0.25f), RirirMelee(2.8f, 1.65f, 0.25f))
        .Curve(RirirCurve::Kind1(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(1, "Boomerang", {kStateThrow, kStateThrowAir})
        .Class(1)
        .Flags(3)
        .Time(0.1833333f)
        .Records(RirirMelee(2.5f, 0.8f, 0.0f), RirirThrow(kThrowSpeed, 0.0f), RirirThrow(kThrowSpeed, 0.0f))
        .Curve(RirirCurve::Kind1(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(2, "Boomerang Up", {kStateThrow, kStateThrowAir})
        .Class(13)
        .Flags(3)
        .Time(1.0f / 12.0f)
        .Records(RirirMelee(2.5f, 0.8f, 0.6f), RirirThrow(kRirirAngledThrow.x, kRirirAngledThrow.y),
                 RirirThrow(kRirirAngledThrow.x, kRirirAngledThrow.y))
        .Curve(RirirCurve::Kind1(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(3, "Boomerang Down", {kStateThrow, kStateThrowAir})
        .Class(14)
        .Flags(3)
        .Time(1.0f / 12.0f)
        .Records(RirirMelee(2.5f, 0.8f, 0.0f), RirirThrow(kRirirAngledThrow.x, -kRirirAngledThrow.y),
                 RirirThrow(kRirirAngledThrow.x, -kRirirAngledThrow.y))
        .Curve(RirirCurve::Kind1(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(4, "Recall", {kStateRecall})
        .Class(1)
        .Flags(0x807)
        .Time(0.4333333f)
        .Records(RirirParams::MeleeWord(2.5f, 2.5f, 0.8f, 2), RirirCustom(), RirirCustom())
        .Curve(RirirCurve::Kind3(1.0f, 1.5f)),
    RirirDiveRow(),
};

btRirir::btRirir(tbEnv* env, const FighterDef& def) : btPlayer(env, def) {
    SetKnockbackScale(kRirirKnockbackScale);
    m_jumpSoundVolume = kRirirJumpVolume;
    SetCharacterType(kCharacterId);
    m_jumpSoundId = kRirirJumpSound;
    m_landSound = kRirirLandingSound;
    SetArrowHeight(kRirirOverhead);
    for (int32 i = 0; i < 4; ++i) SetShapeMargin(i, kRirirShapeMargins[i]);
    m_gravity = kGravity;
    SetBodyGravity(kGravity);
    SetChargeFlashPreset(kFlashPreset);
    if (m_anim) {
        // Without his bundle the after-images copy whatever he shows.
        const bool present = tbFileReader::IsAvailable(kBundle);
        m_trail = new (std::nothrow)
            AnimTrailComponent(m_anim, present ? kBundle : nullptr, present ? "jumpForward" : nullptr);
        if (m_trail) {
            if (PaletteManager::Exists())
                m_trail->SetPalette(PaletteManager::GetInstance()->GetPalette(kTrailPalette, true));
            m_trail->SetCopyCount(2);
            m_trail->SetEnabled(false);
            AddComponent(m_trail, true);
        }
    }
    SetAttacks(kAttackRowCount, s_attackParameters);
    if (BattleAIBrain* brain = GetBrain())
        brain->SetMovementConfigurations(int32(sizeof(kRirirMovements) / sizeof(kRirirMovements[0])), kRirirMovements);
}

btRirir::~btRirir() {
    // The boomerangs live on and end by themselves once they find him gone; the parry's fire
    // would circle an empty place for ever, so it leaves now.
    ReleaseOrbitShots();
    for (tbActorRef& ref : m_boomerangs) ref.Set(nullptr);
}

// --- Small helpers -----------------------------------------------------------------------------

btRirirBoomerang* btRirir::GetBoomerang(int32 slot) const {
    return (slot >= 0 && slot < kBoomerangSlots) ? static_cast<btRirirBoomerang*>(m_boomerangs[slot].Get()) : nullptr;
}

int32 btRirir::FindFreeBoomerangSlot() const {
    for (int32 i = 0; i < kBoomerangSlots; ++i) {
        if (!m_boomerangs[i].Get()) return i;
    }
    return -1;
}

f32 btRirir::ThrowAngle(bool up, bool down, bool facingLeft) {
    if ((up && !facingLeft) || (down && facingLeft)) return kThrowAngle;
    if ((up && facingLeft) || (down && !facingLeft)) return -kThrowAngle;
    return 0.0f;
}

bool btRirir::IsBlinkOn(f32 clock) {
    const int32 f = int32(clock * 60.0f);
    return f % kBlinkPeriod <= kBlinkFrames && f % kBlinkStep < kBlinkStep / 2;
}

void btRirir::SetPassByte(bool on) {
    // Passing, he neither pushes other fighters nor is pushed by them.
    m_passByte = on;
    SetDisplacerEnabled(!on);
}

void btRirir::SetTrailOn(bool on) {
    if (m_trail) m_trail->SetEnabled(on);
}

bool btRirir::ShowsOwnPalette() const {
    if (!m_anim) return false;
    if (!PaletteManager::Exists()) return true;
    return m_anim->GetRenderObject().m_palette == PaletteManager::GetInstance()->GetPalette(m_paletteIndex, true);
}

bool btRirir::FallsAgainstWall() const {
    return m_body && GetBodyVY() < 0.0f && m_body->IsTouchingWall(IsFacingLeft());
}

// --- Overrides ---------------------------------------------------------------------------------

void btRirir::UpdateControl(f32 dt) {
    KeepAIRowToItsWay();
    KeepAISpinOffLostSlide();
    KeepAIHangDriftOffLostFall();
    btPlayer::UpdateControl(dt);
}

void btRirir::OnWrapped(const tbVector3& offset) {
    const int32 s = m_state.GetState();
    if (offset.y != 0.0f && (s == kStateDiveKick || s == kStateForwardJump)) RequestState(kStateAir);
    btPlayer::OnWrapped(offset);
}

void btRirir::OffsetStoredPositions(const tbVector3& offset) {
    btPlayer::OffsetStoredPositions(offset);
    if (!m_trail) return;
    // The after-images start again where he now is rather than streak across the arena.
    m_trail->SetAllPositions(GetPosition() + tbVector3(0.0f, 0.0f, kRirirTrailRaise));
    m_trail->SetVisible(false);
}

bool btRirir::RequestAction(int32 kind) {
    const int32 s = m_state.GetState();
    const bool ground = IsOnGround();
    switch (kind) {
        case kAction_Jump:
            if (ground || !CanAirJump()) return false;
            RequestState(kStateForwardJump, true);
            return true;
        case kAction_Attack:
            if (IsFighterInputHeld1() && !ground) {
                if (s == kStateLaunchedUp && m_state.GetTimeInState() <= kLaunchDiveLock) return false;
                RequestState(kStateDiveKick);
                return true;
            }
            RequestState(ground ? kStateTornado : kStateTornadoAir, true);
            return true;
        case kAction_Special:
            if (FindFreeBoomerangSlot() >= 0) {
                RequestState(ground ? kStateThrow : kStateThrowAir);
                return true;
            }
            for (int32 i = 0; i < kBoomerangSlots; ++i) {
                const btRirirBoomerang* boomerang = GetBoomerang(i);
                if (boomerang && boomerang->IsRecalled()) return false;
            }
            RequestState(kStateRecall);
            return true;
        default: return btPlayer::RequestAction(kind);
    }
}

void btRirir::OnAttackLanded(CombatCore* target, uint32 flags) {
    const bool stunPending = m_state.IsStatePending() && IsStunStateId(m_state.GetPendingState());
    if (!stunPending && !m_combat.IsLandedByExtraShape() && target) {
        const tbActor* other = btRirirBoomerang::StruckActor(target);
        if (other && other->GetTypeKey() == kRirirPlayerType && m_state.GetState() == kStateDiveKick)
            m_diveKickHit = true;
    }
    if (!m_sound.IsPlaying(kRirirSoundBounce)) PlaySound(kRirirSoundBounce);
    if (m_state.GetState() == kStateRecall && (flags & kRirirLockedHit) == 0) flags |= kRirirRecallHit;
    btPlayer::OnAttackLanded(target, flags);
}

int32 btRirir::GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity) const {
    const bool bothOut = FindFreeBoomerangSlot() < 0;
    switch (row) {
        case 1:
        case 2:
        case 3:
            if (bothOut) return 5;
            break;
        case kRecallRow:
            if (!bothOut) return 5;
            break;
        case 5:
            if (m_state.GetState() == kStateLaunchedUp && m_state.GetTimeInState() <= kLaunchDiveLock) return 5;
            break;
        default: break;
    }
    return btPlayer::GetMoveBlockReason(row, opportunity);
}

bool btRirir::IsAIRowLost(int32 row, int32 direction) const {
    const bool stopsDead = row == kThrowRow || row == kThrowUpRow || row == kThrowDownRow || row == kRecallRow;
    const BattleAIBrain* brain = GetBrain();
    if (row == kDiveRow) return IsAIDiveRowLost(direction);
    if (row == kTornadoRow) return IsAITornadoSlideLost();
    if (!stopsDead || IsOnGround() || !brain) return false;
    // Held still over a gap, with the drift that was carrying him across gone, he drops straight
    // into it (a throw at the top of a jump from the citadel's side platforms back up to the
    // floor). Even knocked off, a throw there only spends the drift that brings him back.
    const BattleAINavigator& navigator = brain->GetNavigator();
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    // A route's jump across the void lands by the drift the throw stops: pressed on its rise (a
    // blow's recovery window still open bursts first and carries him on a little), he hung over
    // the citadel's side gaps short of the far end, and the steer on toward it took him in.
    const f32 x = GetPosition().x;
    if (navigator.IsFlightOverVoid(x, feet)) return true;
    using B = BattleAICommandInput;
    f32 stick = m_aiInput.IsDown(B::kButton_Right) ? 1.0f : (m_aiInput.IsDown(B::kButton_Left) ? -1.0f : 0.0f);
    // A row chosen against the way he faces is pressed after the brain's stick has turned him, and
    // the burst drifts him that way: facing right over the citadel's right platform's left end,
    // his throw up at a foe on his left burst him 0.65 left, over the side gap, where it held him.
    if (direction != 0 && (direction < 0) != IsFacingLeft()) stick = direction < 0 ? -1.0f : 1.0f;
    const f32 lead = kRirirAIThrowLead + (GetRecoveryWindow() > 0.0f ? kRirirAIBurstLead : 0.0f);
    const f32 drift = stick == 0.0f ? 0.0f : BattleAINavigator::MoverOf(this).walkSpeed * lead;
    for (f32 d = 0.0f;; d += kRirirAIHangStep) {
        if (IsAIHangFallLost(navigator, x + stick * std::fmin(d, drift), feet)) return true;
        if (d >= drift) return false;
    }
}

bool btRirir::IsAITornadoSlideLost() const {
    const BattleAIBrain* brain = GetBrain();
    if (!brain || !brain->GetNavigator().GetGraph()) return false;
    // Come down by the citadel's middle pit's left lip with his drift on toward it, the spin
    // pressed there kept that speed and slid him into the pit. Begun in the air it slides on from
    // where he comes down; over nothing, it is the way back's to judge.
    // His own run and drift are the spin's speed, not the body's (which shows only a blow's).
    const f32 vx = GetHorizontalSpeed();
    const f32 brake = m_move.maxRunSpeed * kRirirTornadoFriction;
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight + kRirirAILookLift;
    return brain->GetNavigator().IsLandingSlideLost(GetPosition().x, feet, vx < 0.0f ? -1 : 1,
                                                    vx * vx / (2.0f * brake));
}

bool btRirir::IsAIHangFallLost(const BattleAINavigator& navigator, f32 x, f32 feet) const {
    if (navigator.IsFallDeadly(x, feet)) return true;
    const BattleNavGraph* graph = navigator.GetGraph();
    if (!graph) return false;
    const BattleNavMover mover = BattleAINavigator::MoverOf(this);
    const f32 box = mover.FeetHalfWidth();
    // Down on no more than a corner the box slips past it, and on down to the next top; the wider
    // graph body is looked at from just clear of that corner's face, where it does not read as
    // caught on the corner the box slipped past.
    for (int32 below = graph->FindSurfaceBelow(x, feet); below >= 0;) {
        const BattleNavGraph::Surface& s = graph->GetSurface(below);
        if (std::fmin(x + box, s.right) - std::fmax(x - box, s.left) >= kRirirAIFootHold) return false;
        x = x > 0.5f * (s.left + s.right) ? s.right + mover.halfWidth + kRirirAIClear
                                          : s.left - mover.halfWidth - kRirirAIClear;
        feet = s.y - kRirirAIUnderTop;
        if (navigator.IsFallDeadly(x, feet)) return true;
        below = graph->FindSurfaceBelow(x, feet);
    }
    return false;
}

bool btRirir::IsAIDiveRowLost(int32 direction) const { return IsAIDiveLostToward(direction, true); }

bool btRirir::IsAIDiveLostToward(int32 direction, bool hazardLost) const {
    const BattleAIBrain* brain = GetBrain();
    if (!brain || direction == 0 || !brain->GetNavigator().GetGraph()) return false;
    // His dive hops back and flies on along its fixed slope until it comes down: pressed high over
    // the citadel floor's left end, toward the void, it dived on past the left platform.
    const BattleAINavigator& navigator = brain->GetNavigator();
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    // From the ground the brain jumps first and the dive goes off near the jump's top, the jump
    // having drifted him on up to 1.2 the way it dives (1 and 1.13 seen): pressed on the
    // citadel's floor 2 from the middle pit's right lip, it dived through the one-way platform
    // over the pit (his body lets such tops by until it is back down near where the dive began)
    // and into the pit. Only a fall that kills counts here: with the alchemy lab's hazard-topped
    // blocks counted too, he lost 3 of his 40 tapper matches there.
    // The stick steers the dive on across (the brain holds it toward the foe the dive goes at):
    // pressed on the floor 2.1 and 2.8 from the middle pit's lips, the dive steered so came down
    // 0.5 farther on than its slope alone, past the lip, and into the pit. Both are looked at.
    for (const f32 across : {kDiveSpeedX, kDiveSpeedX + kDiveSteer}) {
        if (IsOnGround()) {
            for (const f32 drift : {0.0f, kRirirAIDiveJumpDrift}) {
                const f32 x = GetPosition().x + f32(direction) * drift;
                const f32 from = feet + kRirirAIDiveJumpRise;
                const btDarkRirir::AIDiveFlight flight{across, from + kRirirDiveMaskRise, false};
                if (btDarkRirir::IsAIDiveLost(navigator, x, from, f32(direction), flight)) return true;
            }
            continue;
        }
        // One started over the void already is the way back's to judge.
        if (navigator.IsFallDeadly(GetPosition().x, feet)) return false;
        // Pressed in the air his body lets one-way tops by as it does from the ground's jump:
        // jumped from the citadel's floor by the middle pit's right lip, the dive left read as
        // coming down on the platform over the pit and went on down through it into the pit.
        const btDarkRirir::AIDiveFlight flight{across, feet + kRirirDiveMaskRise, hazardLost};
        if (btDarkRirir::IsAIDiveLost(navigator, GetPosition().x, feet, f32(direction), flight)) return true;
    }
    return false;
}

bool btRirir::IsAIDiveTurnLost(f32 way) const {
    if (way == 0.0f || (!IsOnGround() && m_state.GetState() != kStateJump)) return false;
    // The dive turns to the stick held as it goes off: chosen on the citadel's floor 2 right of
    // the middle pit's lip at a foe on the right, with the brain's steer back held left through
    // the jump, it went off left, down through the platform over the pit and into it. Let go,
    // the stick leaves him facing the way the row was read. Only a fall that kills counts, as in
    // the ground's reading: a hazard's top read as lost there too cost him tapper matches on the
    // alchemy lab when such dives were held back.
    return IsAIDiveLostToward(way < 0.0f ? 1 : -1, false);
}

void btRirir::BeginAIAttack(int32 row) {
    const bool stopsDead = row == kThrowRow || row == kThrowUpRow || row == kThrowDownRow || row == kRecallRow;
    const f32 way = GetAttacks().GetDirectionValue();
    // The row was read on the ground, where a throw jumps first: landed by the citadel's middle
    // pit with his drift on toward it, the jump pressed on the landing frame never went off, the
    // slide took him off the lip, and the throw pressed over the pit held him there until he fell
    // in. Read where the press finds him, the hang is lost there; let go, he falls free of it and
    // the way back has the jump he still holds. Pressed on the jump itself the row is as it was
    // read, its hang looked at when it was chosen.
    m_aiThrowHeldBack = stopsDead && ReadsVirtualPad() && !IsOnGround() && m_state.GetState() != kStateJump &&
                        IsAIRowLost(row, way < 0.0f ? -1 : (way > 0.0f ? 1 : 0));
    if (m_aiThrowHeldBack) m_aiInput.Release(BattleAICommandInput::kButton_Item);
}

void btRirir::KeepAISpinOffLostSlide() {
    using B = BattleAICommandInput;
    const int32 state = m_state.GetState();
    const BattleAIBrain* brain = GetBrain();
    const bool own =
        state == kStateTornado || state == kStateTornadoAir || state == kStateDiveKick || state == kStateDiveLand;
    if (!brain || !ReadsVirtualPad() || !own || !brain->GetNavigator().GetGraph()) return;
    // Come down spinning, or out of the dive, on the citadel's right platform's left end from a
    // route's drop, the brain's jump and stick toward the floor beyond the side gap were pressed
    // as he landed: the jump does not go off in those states, and the stick, a frame of it read
    // into his run speed as he came down, slid him back off the corner into the gap.
    const BattleAINavigator& navigator = brain->GetNavigator();
    const f32 x = GetPosition().x;
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight + kRirirAILookLift;
    if (!IsOnGround()) {
        if (GetBodyVY() >= 0.0f) return;
        const int32 below = navigator.GetGraph()->FindSurfaceBelow(x, feet);
        if (below < 0 || feet - navigator.GetGraph()->GetSurface(below).y > kRirirAILandNear) return;
    }
    const f32 brake = m_move.maxRunSpeed * kRirirTornadoFriction;
    const f32 slide = m_move.maxRunSpeed * m_move.maxRunSpeed / (2.0f * brake);
    for (const int32 side : {-1, 1}) {
        const int32 button = side < 0 ? B::kButton_Left : B::kButton_Right;
        if (m_aiInput.IsDown(button) && navigator.IsLandingSlideLost(x, feet, side, slide)) m_aiInput.Release(button);
    }
}

void btRirir::KeepAIHangDriftOffLostFall() {
    using B = BattleAICommandInput;
    const int32 state = m_state.GetState(), previous = m_state.GetPreviousState();
    const bool hangs = state == kStateThrowAir || state == kStateRecall;
    const bool hung = state == kStateAir && (previous == kStateThrowAir || previous == kStateRecall);
    const BattleAIBrain* brain = GetBrain();
    if (!brain || !ReadsVirtualPad() || !(hangs || hung) || IsOnGround() || GetBodyVY() > 0.0f) return;
    const BattleAINavigator& navigator = brain->GetNavigator();
    const BattleNavGraph* graph = navigator.GetGraph();
    if (!graph) return;
    // A throw pressed on a jump up to the citadel's platform over the middle pit held him just
    // under its top, over the floor by the pit's right lip; falling from there, the brain's steer
    // on toward the platform drifted him off the lip and into the pit, where straight down he
    // came down on the floor. Straight down lost, it is the way back's to judge.
    const BattleNavMover mover = BattleAINavigator::MoverOf(this);
    const f32 x = GetPosition().x, feet = GetPosition().y - mover.halfHeight;
    if (IsAIHangFallLost(navigator, x, feet)) return;
    const int32 below = graph->FindSurfaceBelow(x, feet);
    if (below < 0) return;
    // The drift is looked at for the whole fall at his walk speed, the most the stick gives.
    const f32 drop = std::fmax(0.0f, feet - graph->GetSurface(below).y);
    const f32 pull = mover.gravity < 0.0f ? -mover.gravity : -kGravity;
    const f32 speed = -GetBodyVY();
    const f32 fall = (-speed + std::sqrt(speed * speed + 2.0f * pull * drop)) / pull;
    const f32 drift = mover.walkSpeed * fall;
    for (const int32 side : {-1, 1}) {
        const int32 button = side < 0 ? B::kButton_Left : B::kButton_Right;
        if (m_aiInput.IsDown(button) && IsAIHangFallLost(navigator, x + f32(side) * drift, feet))
            m_aiInput.Release(button);
    }
}

f32 btRirir::AIQuery133(const BattleAIOpportunity& o) const {
    return o.row == kRecallRow ? ScoreRecall(o.target) : 0.0f;
}

f32 btRirir::ScoreRecall(const tbActor* target) const {
    const f32 skill = GetBrain() ? GetBrain()->GetSkill() : 0.0f;
    if (!target || FindFreeBoomerangSlot() >= 0) return 0.0f;
    if (!BattleAIAttacks::IsReasonGo(GetMoveBlockReason(kRecallRow), skill)) return 0.0f;
    const tbVector3 d = target->GetPosition() - GetPosition();
    const f32 d2 = d.x * d.x + d.y * d.y + d.z * d.z;
    if (d2 < kRirirRecallNear) return 0.0f;
    // The brain's difficulty blend of 0 is its skill.
    const f32 score = skill * m_bothOutTime * 0.5f + d2 / kRirirRecallDistanceScale;
    return std::fmin(kRirirRecallScoreCap, std::fmax(0.0f, score));
}

// --- Per-frame work ----------------------------------------------------------------------------

void btRirir::UpdateBlink(f32 dt) {
    PaletteFlashComponent* flash = GetPaletteFlash();
    if (FindFreeBoomerangSlot() >= 0) {
        if (m_flashClock > 0.0f && flash) flash->StopFlash(kFlashPreset, true);
        m_flashClock = 0.0f;
        return;
    }
    const int32 s = m_state.GetState();
    if (IsInDeathState() || s == kStateParry || s == kStateKOBlastOff || s == kStateKOGround || s == kStateKOLaunch)
        return;
    if (!ShowsOwnPalette() && !(flash && flash->IsPlaying(kFlashPreset))) return;
    if (flash) {
        if (IsBlinkOn(m_flashClock)) {
            flash->PlayPreset(kFlashPreset, false, -1.0f);
        } else {
            flash->StopFlash(kFlashPreset, true);
        }
    }
    m_flashClock += dt;
}

void btRirir::UpdateBoost(f32 dt) {
    if (m_boostTime <= 0.0f) return;
    m_flags.ClearFlags(kRunBySpeedRule);
    const f32 f = std::fmin(1.0f, std::fmax(0.0f, m_boostTime / kBoostTime));
    const bool left = IsFighterInputHeld2(), right = IsFighterInputHeld3();
    if (m_boostSpeed < 0.0f && (right || m_boostSpeed > -kBoostSpeed)) {
        m_boostSpeed = std::fmin(0.0f, m_boostSpeed + kRirirBoostFade * dt);
    } else if (m_boostSpeed > 0.0f && (left || m_boostSpeed < kBoostSpeed)) {
        m_boostSpeed = std::fmax(0.0f, m_boostSpeed - kRirirBoostFade * dt);
    }
    if (!IsAnimPlaying("jumpForward")) m_boostRunTime += dt;
    if (std::fabs(m_boostSpeed) > kRirirBoostWalkShare * m_move.maxRunSpeed) {
        const f32 sign = m_boostSpeed < 0.0f ? -1.0f : 1.0f;
        if (m_body) m_body->AddMovementX(f * kRirirBoostPush * sign + m_boostSpeed);
    } else {
        // Normal air steering comes back over the next moments.
        m_flags.SetFlags(kRirirDriftFlags);
        m_boostSpeed = 0.0f;
        m_unacceleratedRun = kRirirBoostSteerFrom +
                             (1.0f - kRirirBoostSteerFrom) * std::fmin(1.0f, m_boostRunTime / kRirirBoostSteerOver);
    }
    m_boostTime -= dt;
    if (m_boostTime <= 1.0f / 60.0f) SetTrailOn(false);
    const bool wall = m_body && GetBodyVY() <= 0.0f && m_body->IsTouchingWall(m_boostSpeed < 0.0f);
    if (m_boostTime <= 0.0f || wall) {
        m_boostTime = 0.0f;
        m_boostSpeed = 0.0f;
        if (m_state.GetState() == kStateForwardJump) RequestState(kStateAir);
        m_flags.SetFlags(kRunBySpeedRule);
        m_flags.ClearFlags(kNoTurning);
        SetTrailOn(false);
    }
}

// --- Throws and the parry's fire ---------------------------------------------------------------

void btRirir::Throw() {
    tbEnv* env = GetEnv();
    const int32 slot = FindFreeBoomerangSlot();
    if (!env || slot < 0) return;
    tbVector3 start = GetPosition() + (m_anim ? m_anim->GetOffset() : tbVector3());
    if (m_anim) start += m_anim->GetNodePosition("throw2");
    SetBodyGravity(kGravity);
    const f32 angle = ThrowAngle(IsFighterInputHeld0(), IsFighterInputHeld1(), IsFacingLeft());
    const f32 facing = ApplyFacing(1.0f);
    const tbVector3 direction = RirirUnit(tbVector3(facing * std::cos(angle), facing * std::sin(angle), 0.0f));
    const tbVector3 velocity = direction * kThrowSpeed;
    auto* boomerang = new (std::nothrow) btRirirBoomerang(env, this, WrapAttackPoint(start), velocity, false);
    if (!boomerang) return;
    m_boomerangs[slot].Set(boomerang);
    if (boomerang->GetAnim() && PaletteManager::Exists()) {
        if (const tbTexture* own = PaletteManager::GetInstance()->GetPalette(m_paletteIndex, true))
            boomerang->GetAnim()->SetOverridePalette(own);
    }
    boomerang->SetSlot(slot);
    env->AddActor(boomerang, true);
    PlaySound(kRirirSoundThrow);
    SetActorScreenWrapRecursive(boomerang, false);
    ModifyCombatCore(&boomerang->GetCombat(), true, false);
    m_objectRefs.Add(kBoomerangGroup, boomerang);
}

void btRirir::MakeOrbitShots() {
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 centre = GetPosition() + tbVector3(0.0f, kRirirShotRaise, 0.0f);
    for (int32 i = 0; i < kOrbitShots; ++i) {
        auto* shot = new (std::nothrow) OrbitProjectile(env, centre, OrbitProjectile::kKind_FireBall);
        if (!shot) return;
        // A fifth of a turn apart, turning against his facing.
        shot->SetSpin(ApplyFacing(kOrbitShotSpin) + f32(i) * kOrbitShotGap);
        shot->GetCombat().SetAttackEnabled(false);
        shot->GetCombat().SetDefenseMask(0);
        shot->SetOrbitParam(kOrbitShotParam);
        shot->m_released = true;
        shot->SetCullMode(kCull_Never);
        env->AddActor(shot);
        m_orbitShots[i].Set(shot);
    }
}

void btRirir::ReleaseOrbitShots() {
    for (tbActorRef& ref : m_orbitShots) {
        if (auto* shot = static_cast<OrbitProjectile*>(ref.Get())) shot->Dismiss();
        ref.Set(nullptr);
    }
}

// --- States ------------------------------------------------------------------------------------

void btRirir::EnterBaseState(int32 state, int32 previous) {
    if (state == kStateIdle) {
        if (previous == kStateLineUpTaunt && m_anim && m_anim->GetSpeed() == 0.0f) m_anim->SetSpeed(1.0f);
        SetBodyGravity(kGravity);
        SetVelocityX(0.0f);
    }
    btPlayer::OnEnterState();
    if (state == kStateAir && m_boostTime > 0.0f) {
        m_flags.SetFlags(kNoTurning);
        m_flags.ClearFlags(kRunBySpeedRule);
    } else if (state == kStateParryCounter) {
        MakeOrbitShots();
    }
}

void btRirir::OnEnterState() {
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    if (state != kStateAir && state != kStateTornadoAir) {
        m_boostSpeed = 0.0f;
        m_boostTime = 0.0f;
        // A drift left unfinished gives his steering back whole.
        if (state != kStateForwardJump) m_unacceleratedRun = 1.0f;
    }
    if (m_boostTime <= 0.0f) SetTrailOn(false);
    if (state < kStateFirstOwn) {
        EnterBaseState(state, previous);
        return;
    }
    const bool ground = IsOnGround();
    switch (state) {
        case kStateThrow:
        case kStateThrowAir: EnterThrow(state); break;
        case kStateRecall: EnterRecall(ground); break;
        case kStateTornado:
            TryTurnAround();
            SetupCombatCore(kRirirTornado, false);
            m_flags.SetFlagWord(kRirirTornadoWord);
            if (m_anim) m_anim->PlaySequence("tornadoAttack", 1, 1.0f, true);
            if (previous != kStateTornadoAir) PlaySound(kRirirSoundTornado);
            break;
        case kStateTornadoAir: EnterTornadoAir(previous); break;
        case kStateDiveKick: EnterDiveKick(); break;
        case kStateDiveLand:
            if (m_anim) {
                m_anim->PlaySequence("diveKickLand", 1, 1.0f, true);
                m_landOffset = m_anim->GetOffset();
            }
            SetVelocityX(0.0f);
            m_airJumpCount = 0;
            PlaySound(kRirirSoundDiveLand);
            break;
        case kStateDiveBounce: EnterDiveBounce(); break;
        case kStateForwardJump: EnterForwardJump(); break;
        default: break;
    }
}

void btRirir::EnterThrow(int32 state) {
    if (state == kStateThrowAir) {
        SetBodyGravity(0.0f);
        SetVelocityY(0.0f);
    }
    TryTurnAround();
    m_flags.SetFlagWord(kRirirThrowWord);
    if (m_anim) m_anim->PlaySequence("throw", 1, 1.0f, false);
    m_speedX = 0.0f;
}

void btRirir::EnterRecall(bool ground) {
    TryTurnAround();
    if (m_anim) m_anim->PlaySequence("recall", 1, 1.0f, false);
    m_speedX = (m_speedX < 0.0f ? -1.0f : 1.0f) * std::fmin(std::fabs(m_speedX), kRirirRecallDrift);
    StopKnockback();
    SetupCombatCore(kRirirRecall, false);
    PlaySound(kRirirSoundRecall);
    if (ground) {
        m_flags.SetFlagWord(kRirirRecallWord);
    } else {
        SetBodyGravity(kRirirRecallGravity);
        m_flags.SetFlagWord(kRirirRecallAirWord);
    }
}

void btRirir::EnterTornadoAir(int32 previous) {
    TryTurnAround();
    SetupCombatCore(kRirirTornado, false);
    m_flags.SetFlagWord(kRirirTornadoAirWord);
    if (m_anim) m_anim->PlaySequence("tornadoAttackAir", 1, 1.0f, true);
    PlaySound(kRirirSoundTornado);
    SetPassByte(true);
    if (GetJumpHoldTime() > 0.0f || previous == kStateJump) m_flags.SetFlags(kJumpPhysics);
    m_flags.SetFlags(kRunBySpeedRule);
}

void btRirir::EnterDiveKick() {
    TryTurnAround();
    m_flags.SetFlagWord(kRirirDiveWord);
    m_velocityFade.Reset();
    SetupCombatCore(kRirirDive, false);
    m_combat.SetAttackEnabled(false);
    m_diveStartY = GetPosition().y;
    m_diveLastY = m_diveStartY;
    m_diveStillUpdates = 0;
    if (m_body) m_body->RemoveMaskBits(kRirirDiveMaskBit);
    if (m_anim) m_anim->PlaySequence("diveKick", 1, 1.0f, true);
    SetBodyGravity(0.0f);
    PlaySound(kRirirSoundDive, kRirirDiveVolume);
    SetVelocity(tbVector3(ApplyFacing(kRirirHopX * kRirirHopScale), kRirirHopY * kRirirHopScale, 0.0f));
    m_diveKickHit = false;
    m_maxFallSpeed = kRirirDiveFallSpeed;
}

void btRirir::EnterDiveBounce() {
    const bool landed = m_combat.HasAttackLanded();
    if (landed) {
        m_airJumpCount = 0;
        // He bounces away from the way he holds.
        if (IsFighterInputHeld3()) {
            FaceLeft();
        } else if (IsFighterInputHeld2()) {
            FaceRight();
        }
    }
    SetVelocity(tbVector3(ApplyFacing(kBounceBackX), landed ? kHitBounceY : kWallBounceY, 0.0f));
    if (m_anim) m_anim->PlaySequence("jumpBack", 1, 1.0f, true);
    ApplyGravity();
    SetPassByte(true);
    if (!m_sound.IsPlaying(kRirirSoundBounce)) PlaySound(kRirirSoundBounce);
}

void btRirir::EnterForwardJump() {
    m_flags.SetFlagWord(kRirirJumpWord);
    SetVelocityY(kForwardJumpSpeed);
    ++m_airJumpCount;
    SetPassByte(true);
    SetCeilingStop(false);
    SetTrailOn(true);
    if (m_trail) m_trail->ResetFrames();
    if (m_anim) m_anim->PlaySequence("jumpForward", 1, 1.0f, false);
    m_velocityFade.Reset();
    if (IsFighterInputHeld3()) {
        m_boostTime = kBoostTime;
        m_boostSpeed = kBoostSpeed;
        FaceRight();
    } else if (IsFighterInputHeld2()) {
        m_boostTime = kBoostTime;
        m_boostSpeed = -kBoostSpeed;
        FaceLeft();
    } else {
        m_boostTime = kShortBoostTime;
        m_boostSpeed = 0.0f;
    }
    m_boostRunTime = 0.0f;
    PlaySound(kRirirSoundJump);
}

void btRirir::UpdateThrow() {
    if (AnimEnded()) {
        if (IsOnGround()) {
            ResetAirActions();
            RequestState(kStateIdle);
        } else {
            RequestState(kStateAir);
        }
        return;
    }
    if (m_anim && (m_state.GetUpdateCount() <= 1 || m_anim->HasFrameChanged()) && m_anim->HasNode("throw2")) Throw();
}

void btRirir::UpdateRecall(f32 t, f32 dt) {
    // The blink pauses, to start again a second short of its next show.
    m_flashClock = 1.0f;
    if (t > kRirirRecallFall) {
        m_unacceleratedRun = 1.0f;
        ApplyGravity();
    } else {
        m_unacceleratedRun = 1.0f - m_state.GetProgress(kRirirRecallSlow);
        SetVelocityY(0.0f);
    }
    if (m_state.PassedTime(kRirirRecallSoundAt)) PlaySound(kRirirSoundRecall);
    if (m_anim && m_anim->HasFrameChanged() && m_anim->HasBoolNode("recall")) {
        m_flags.ClearFlags(kAllow_Jump);
        PlaySound(kRirirSoundRecallFly);
        PlaySound(kRirirSoundRecallCall);
        for (int32 i = 0; i < kBoomerangSlots; ++i) {
            if (btRirirBoomerang* boomerang = GetBoomerang(i)) boomerang->Recall();
        }
    }
    if (!IsOnGround()) {
        m_flags.SetFlags(kRunBySpeedRule);
        m_speedX = 0.0f;
        if (AnimEnded()) RequestState(kStateAir);
        return;
    }
    ResetAirActions();
    if (m_body && !m_body->WasOnGround()) m_speedX = m_body->GetMovement().x;
    ApplyFriction(kRirirRecallFriction * dt);
    m_flags.ClearFlags(kRunBySpeedRule);
    if (AnimEnded()) {
        m_flags.SetFlags(kAllow_Run);
        RequestState(kStateIdle);
    }
}

void btRirir::UpdateTornado(f32 t, f32 dt) {
    (void)t;
    if (m_state.PassedTime(kRirirPassFor)) SetPassByte(false);
    const bool ground = IsOnGround();
    if (!ground) {
        if (IsAnimPlaying("tornadoAttack") && m_anim) m_anim->SetSequenceByName("tornadoAttackAir");
        m_flags.ClearFlags(kRirirClearOnAir);
        m_flags.SetFlags(kRunBySpeedRule);
        UpdateBoost(dt);
    } else {
        if (IsAnimPlaying("tornadoAttackAir") && m_anim) m_anim->SetSequenceByName("tornadoAttack");
        if (m_body && !m_body->WasOnGround()) m_speedX = m_body->GetMovement().x;
        m_flags.ClearFlags(kRunBySpeedRule);
        ApplyFriction(m_move.maxRunSpeed * kRirirTornadoFriction * dt);
        ResetAirActions();
    }
    if (!AnimEnded()) return;
    if (ground) m_flags.SetFlags(kAllow_Run);
    RequestState(ground ? kStateIdle : kStateAir);
}

void btRirir::UpdateDiveKick(f32 t, f32 dt) {
    if (!m_body) return;
    if (t > kRirirDiveMaskAfter ||
        (m_state.GetUpdateCount() > 1 && GetPosition().y <= m_diveStartY + kRirirDiveMaskRise) ||
        m_body->IsTouchingCeiling())
        m_body->AddMaskBits(kRirirDiveMaskBit);
    const bool locked = GetHitStopTime() > 0.0f;
    if (t < kRirirDiveAfter) {
        // The hop back is braked to a stop before the kick.
        tbVector3 v = GetBodyVelocity();
        const f32 speed = v.Length();
        if (speed > 0.0f) v = v - v * (kRirirHopBrake * dt / speed);
        if (v.y <= 0.0f || m_body->IsTouchingCeiling() || m_body->IsBlockedHorizontally(v.x)) v = tbVector3();
        SetVelocity(v);
    } else {
        m_combat.SetAttackEnabled(true);
        if (!locked) {
            const f32 steer = IsFighterInputHeld2() ? -kDiveSteer : (IsFighterInputHeld3() ? kDiveSteer : 0.0f);
            SetVelocity(tbVector3(ApplyFacing(kDiveSpeedX) + steer, kDiveSpeedY, 0.0f));
        }
    }
    const bool landed = m_combat.HasAttackLanded();
    const bool wall = FallsAgainstWall();
    if (IsDiveHeldUp(t, locked)) {
        m_combat.SetAttackEnabled(false);
        RequestState(kStateAir);
        return;
    }
    if (!landed || locked) {
        if (IsOnGround() && GetBodyVY() <= 0.0f && t >= kRirirDiveAfter) {
            ResetAirActions();
            RequestState(kStateDiveLand);
            m_combat.SetAttackEnabled(false);
            return;
        }
        if (!wall) {
            if (t > kRirirDiveJumpAfter && f32(m_airJumpCount) < m_move.airJumps && !IsOnGround())
                m_flags.SetFlags(kAllow_Jump);
            return;
        }
    }
    if ((landed && !locked) || wall) RequestState(kStateDiveBounce);
}

bool btRirir::IsDiveHeldUp(f32 t, bool locked) {
    const f32 y = GetPosition().y;
    const bool still = t >= kRirirDiveAfter && !locked && std::fabs(y - m_diveLastY) < kRirirDiveStillStep;
    m_diveLastY = y;
    m_diveStillUpdates = still ? m_diveStillUpdates + 1 : 0;
    return m_diveStillUpdates >= kRirirDiveStillUpdates;
}

void btRirir::UpdateDiveBounce(f32 t, f32 dt) {
    if (IsOnGround() && t > kRirirBounceGroundAfter) {
        ResetAirActions();
        RequestState(kStateIdle);
    } else if (t > kRirirBounceFallAfter) {
        RequestState(kStateAir);
    }
    if (t > kRirirBounceRearmAfter) {
        RearmJumpBuffer();
        if (m_jumpBuf > 0) m_jumpBuf = kBufferFrames;
    }
    const f32 vx = GetBodyVelocity().x;
    if (vx == 0.0f) return;
    const bool left = IsHoldingLeft(), right = IsHoldingRight();
    // Holding against the bounce slows it sooner, holding with it keeps it longer.
    const f32 slow = vx > 0.0f ? (left ? kRirirBounceSlowBack : (right ? kRirirBounceSlowOn : kRirirBounceSlow))
                               : (right ? kRirirBounceSlowBack : (left ? kRirirBounceSlowOn : kRirirBounceSlow));
    const f32 next = vx > 0.0f ? std::fmax(0.0f, vx - slow * dt) : std::fmin(0.0f, vx + slow * dt);
    SetVelocityX(next);
    if (next == 0.0f) m_flags.SetFlags(kRunBySpeedRule);
}

void btRirir::UpdateState() {
    if (IsDestroyPending()) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    const int32 state = m_state.GetState();
    const bool bothOut = FindFreeBoomerangSlot() < 0;
    m_bothOutTime = bothOut ? m_bothOutTime + dt : 0.0f;
    if (IsOnGround() || IsInDeathState()) m_diveKickHit = false;
    UpdateBlink(dt);
    for (int32 i = 0; i < kBoomerangSlots; ++i) {
        const btRirirBoomerang* boomerang = GetBoomerang(i);
        if (boomerang && boomerang->IsEnding()) m_boomerangs[i].Set(nullptr);
    }
    switch (state) {
        case kStateThrow:
        case kStateThrowAir: UpdateThrow(); break;
        case kStateRecall: UpdateRecall(t, dt); break;
        case kStateTornado:
        case kStateTornadoAir: UpdateTornado(t, dt); break;
        case kStateDiveKick: UpdateDiveKick(t, dt); break;
        case kStateDiveLand:
            if (!IsOnGround()) {
                RequestState(kStateAir);
            } else if (t < kRirirLandFor) {
                if (m_anim) {
                    tbVector3 offset = m_anim->GetOffset();
                    offset.x = m_landOffset.x + tbRandom::Range(-kRirirLandShake, kRirirLandShake);
                    m_anim->SetOffset(offset);
                }
            } else {
                RequestState(kStateIdle);
            }
            break;
        case kStateDiveBounce: UpdateDiveBounce(t, dt); break;
        case kStateForwardJump:
            UpdateBoost(dt);
            if (AnimEnded() && IsAnimPlaying("jumpForward") && m_anim)
                m_anim->PlaySequence("jumpRise", -1, 1.0f, false);
            if (GetBodyVY() <= 0.0f) {
                RequestState(kStateAir);
            } else if (IsOnGround() && t > kRirirJumpLandAfter) {
                OnLand();
            }
            break;
        case kStateAir:
            btPlayer::UpdateState();
            UpdateBoost(dt);
            break;
        case kStateParryCounter:
            for (tbActorRef& ref : m_orbitShots) {
                tbActor* shot = ref.Get();
                if (!shot) continue;
                if (HasActorFlag1()) {
                    shot->SetFlag(kFlag_UnscaledTime);
                } else {
                    shot->ClearFlag(kFlag_UnscaledTime);
                }
            }
            if (m_state.PassedTime(kOrbitShotRelease)) ReleaseOrbitShots();
            btPlayer::UpdateState();
            break;
        default: btPlayer::UpdateState(); break;
    }
}

void btRirir::EndAttackState() {
    const int32 next = m_state.GetState();
    if (next == kStateHurt || next == kStateHurtHeavy || next == kStateKOGround) {
        // Struck, he keeps what the blow gave him.
    } else {
        SetVelocityX(0.0f);
    }
    SetBodyGravity(kGravity);
    if (m_body) m_body->AddMaskBits(kRirirDiveMaskBit);
}

void btRirir::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    switch (left) {
        case kStateThrow:
        case kStateThrowAir:
            m_combat.SetAttackEnabled(true);
            EndAttackState();
            return;
        case kStateTornado:
        case kStateTornadoAir:
            SetPassByte(false);
            m_combat.SetAttackEnabled(true);
            EndAttackState();
            return;
        case kStateDiveKick:
            m_combat.SetAttackEnabled(true);
            ResetMaxFallSpeed();
            if (m_state.GetState() != kStateDiveBounce) m_diveKickHit = false;
            EndAttackState();
            return;
        case kStateDiveLand:
            EndAttackState();
            if (m_anim) m_anim->SetOffset(m_landOffset);
            return;
        case kStateDiveBounce:
            EndAttackState();
            SetPassByte(false);
            return;
        case kStateForwardJump:
            SetPassByte(false);
            SetCeilingStop(true);
            return;
        case kStateRecall:
            m_unacceleratedRun = 1.0f;
            btPlayer::OnExitState();
            return;
        case kStateParryCounter:
            ReleaseOrbitShots();
            btPlayer::OnExitState();
            return;
        default: btPlayer::OnExitState(); return;
    }
}
