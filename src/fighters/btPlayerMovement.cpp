// The fighter's movement states (idle, run, air, the jump's exit, the upward launch, the settle
// and the stagger) and the small movement helpers the states, the items and every fighter's
// moves share.
#include "fighters/btPlayer.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAINavigator.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "math/tbMathUtil.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/PlayerRules.h"
#include "render/tbRenderDevice.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"
#include "world/tbGameCamera.h"

namespace {

/// The characters whose down action comes back a third of a second into a fall after a stun.
bool IsStunDownCharacter(int32 character) { return character == 5 || character == 9 || character == 12; }
constexpr int32 kCharacter_Pumbis = 11;
constexpr int32 kCharacter_Swordsman = 19;
constexpr f32 kStunDownDelay = 1.0f / 3.0f;
constexpr f32 kLaunchedUpDownDelay = 1.0f / 15.0f;
constexpr f32 kLaunchedUpLandTime = 0.15f;
/// A run starts at speed without its step when the ground is slippery and the fighter moving.
constexpr f32 kRunStepSkipSpeed = 0.4f;
/// How far above a standing box's feet the ground it stands on is looked for (the box stands
/// 0.1 into the graph's surfaces).
constexpr f32 kAIStandLift = 0.2f;
/// How often across a route's flight is looked at for the void under it: over the side gaps a
/// body falls through only a window 0.4 across, where neither corner holds a foothold of it.
constexpr f32 kAIRouteVoidStep = 0.1f;
constexpr f32 kBoostedRunPlayback = 2.0f;
constexpr int32 kStaggerSound = 316;
/// The stagger's friction: the run speed a fifteenth of a second.
constexpr f32 kStaggerFrictionRate = 60.0f / 15.0f;
constexpr f32 kDepthNudgeLow = 0.0f, kDepthNudgeHigh = 2.0f, kDepthNudgeLift = 1.25f;
constexpr f32 kFighterViewTopMargin = 4.8f;
// What a nudge out of the level never carries the body through: the firm level, but not the
// soft platforms and ladders a body rises through from below. A wall thinner than the nudge's
// reach had the fighter freed on its far side, out of the room.
constexpr uint32 kNudgeWallMask = btPlayer::kNudgeMask & ~(kPhysCategory_Soft | kPhysCategory_Ladder);
constexpr int32 kSmallRenderHeight = 240;
constexpr f32 kSmallRenderMargin = 3.0f;
constexpr f32 kMovingEpsilon = 0.0001f;
constexpr f32 kNoMeasureTarget = -100.0f;
constexpr f32 kProbeThickness = 0.1f;

f32 ClampUnit(f32 v, f32 limit) { return v < -limit ? -limit : (v > limit ? limit : v); }

}  // namespace

btPlayer::Measure btPlayer::s_measure;

// --- The movement states ----------------------------------------------------------------------

bool btPlayer::EnterMovementState(int32 state) {
    const int32 from = m_state.GetPreviousState();
    switch (state) {
        case kStateIdle:
            m_flags.SetFlagWord(kIdlePermissions);
            if (from == kStateLineUpTaunt) {
                // The line-up taunt froze some fighters' idle pose; only that is undone.
                if (m_anim && m_anim->IsPlaying("idle") && m_anim->GetSpeed() == 0.0f) m_anim->SetSpeed(1.0f);
            } else if (m_anim && GetCharacterType() == kCharacter_Pumbis && m_anim->IsPlaying("runLoop")) {
                m_anim->SetSequenceByName("idle");
            } else if (m_anim) {
                m_anim->PlaySequence("idle", -1, 1.0f, true);
            }
            m_speedX = 0.0f;
            m_turnedFromSpeedX = 0.0f;
            if (!IsInputEnabled()) ResetAirActions();
            return true;
        case kStateRun: {
            m_flags.SetFlagWord(kRunPermissions);
            if (IsInputEnabled() && m_inchOutAllowed && from != kStateSkid) {
                const bool skipStep = (GetMoveFlags() & kMove_OnIce) && std::fabs(m_speedX) >= kRunStepSkipSpeed;
                if (!skipStep && m_runBoostTime <= 0.0f) {
                    if (m_anim) m_anim->PlaySequence("inchOut", 1, 1.0f, true);
                    return true;
                }
            }
            const int32 character = GetCharacterType();
            if (character == kCharacter_Pumbis && m_anim && m_anim->IsPlaying("idle")) {
                m_anim->SetSequenceByName("runLoop");
            } else if (character == kCharacter_Swordsman && m_runBoostTime > 0.0f) {
                if (m_anim) m_anim->PlaySequence("swordSlashRun", -1, 1.0f, false);
                m_speedX = m_move.maxRunSpeed * m_runBoostTime * (IsFacingLeft() ? -1.0f : 1.0f);
            } else if (m_anim) {
                m_anim->PlaySequence("runLoop", -1, 1.0f, false);
            }
            m_flags.SetFlags(kTurningRun);
            if (m_runBoostTime > 0.0f && character != kCharacter_Swordsman && m_anim)
                m_anim->SetSpeed(kBoostedRunPlayback);
            return true;
        }
        case kStateAir:
            Player::OnEnterState();
            if (from == kStateStunned && IsStunDownCharacter(GetCharacterType())) m_flags.ClearFlags(kAllow_Down);
            return true;
        case kStateLaunchedUp:
            m_flags.SetFlagWord(kLaunchedUpPermissions);
            if (m_anim) m_anim->PlaySequence("jumpRise", -1, 1.0f, true);
            ResetAirActions();
            return true;
        case kStateSettle:
            m_flags.SetFlagWord(kSettlePermissions);
            if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, true);
            SetVelocity(tbVector3());
            return true;
        case kStateStagger: EnterStagger(); return true;
        default: return false;
    }
}

bool btPlayer::UpdateMovementState(int32 state) {
    switch (state) {
        case kStateAir:
            if (m_state.GetPreviousState() == kStateStunned && IsStunDownCharacter(GetCharacterType()) &&
                m_state.PassedTime(kStunDownDelay)) {
                m_flags.SetFlags(kAllow_Down);
            }
            Player::UpdateState();
            return true;
        case kStateLaunchedUp: {
            const f32 vy = tbPhysicsUtils::GetBodyVelocity(m_body).y;
            if (m_state.GetTimeInState() >= kLaunchedUpDownDelay) m_flags.SetFlags(kAllow_Down);
            if (vy <= 0.0f && f32(GetAirJumpCount()) < m_move.airJumps) m_flags.SetFlags(kAllow_Jump);
            if (vy <= kLaunchedUpFallSpeed) {
                RequestState(kStateAir);
            } else if (IsOnGround() && m_state.GetTimeInState() > kLaunchedUpLandTime) {
                OnLand();
            }
            return true;
        }
        case kStateSettle:
            if (m_state.GetUpdateCount() == 2) SetBodyGravity(kSettleGravity);
            if (m_state.GetUpdateCount() > 5) RequestState(kStateIdle);
            return true;
        case kStateStagger: UpdateStagger(m_state.GetDeltaTime()); return true;
        case kStateRun:
            Player::UpdateState();
            // The hero's run brings a fast playback back to 1; a boosted run keeps its double speed.
            if (m_runBoostTime > 0.0f && GetCharacterType() != kCharacter_Swordsman && m_anim &&
                m_anim->IsPlaying("runLoop"))
                m_anim->SetSpeed(kBoostedRunPlayback);
            return true;
        default: return false;
    }
}

bool btPlayer::ExitMovementState(int32 left) {
    switch (left) {
        case kStateAir:
            m_hurtCarrySpeedX = 0.0f;
            Player::OnExitState();
            return true;
        case kStateJump:
            // Leaving the jump for anything but a fall puts the sprite back on the feet.
            if (m_state.GetState() != kStateAir && m_anim) {
                m_anim->SetAngle(0.0f);
                const tbVector3 offset = m_anim->GetOffset();
                const f32 half = m_body ? m_body->GetHalfExtents().y : 0.0f;
                m_anim->SetOffset(tbVector3(offset.x, -half, offset.z));
            }
            Player::OnExitState();
            return true;
        case kStateLaunchedUp:
        case kStateSettle: return true;
        case kStateStagger: RestoreSpriteOffset(); return true;
        default: return false;
    }
}

bool btPlayer::HasRoomAhead(f32 ahead, f32 up, uint32 mask) const {
    tbPhysicsWorldComponent* world = m_screen ? m_screen->GetPhysicsWorld() : nullptr;
    if (!world || !m_body) return false;
    const tbVector3 half = m_body->GetHalfExtents();
    const tbShape probe(GetPosition() + tbVector3(ApplyFacing(ahead), up, 0.0f), half.x, half.y, half.z);
    return !world->QueryShape(probe, mask, 0, false, 0);
}

f32 btPlayer::GetDownThrustBounce(uint32 hitFlags, f32* push) {
    constexpr uint32 kStrong = 0x40, kPushLeft = 0x800, kPushRight = 0x1000, kSmall = 0x10, kMedium = 0x2 | 0x20;
    *push = 0.0f;
    if (hitFlags & kStrong) {
        const f32 side = (hitFlags & kPushLeft) ? -1.0f : ((hitFlags & kPushRight) ? 1.0f : 0.0f);
        if (side == 0.0f) return kThrustBounceStrong;
        *push = side * kThrustBounceStrong * 0.5f;
        return kThrustBounceStrong * kThrustBouncePushScale;
    }
    if (hitFlags & kSmall) return kThrustBounceSmall;
    if (hitFlags & kMedium) return kThrustBounceMedium;
    return 0.0f;
}

void btPlayer::EnterStagger() {
    TryTurnAround();
    m_staggerShakeTime = 0.0f;
    if (m_anim) m_savedSpriteOffset = m_anim->GetOffset();
    PlaySound(kStaggerSound);
    if (IsOnGround()) {
        m_flags.SetFlagWord(kStaggerGroundPermissions);
    } else {
        m_flags.SetFlagWord(kStaggerAirPermissions);
        if (m_state.GetPreviousState() == kStateJump) m_flags.SetFlags(kJumpPhysics);
    }
}

void btPlayer::UpdateStagger(f32 dt) {
    m_staggerShakeTime -= dt;
    if (m_staggerShakeTime <= 0.0f) {
        m_staggerShakeTime = kStaggerShakeStep;
        if (m_anim) {
            const f32 x = m_anim->GetOffset().x >= 0.0f ? -kStaggerShake : kStaggerShake;
            m_anim->SetOffset(tbVector3(x, m_savedSpriteOffset.y, m_savedSpriteOffset.z));
        }
    }
    const bool done = m_state.GetTimeInState() >= kStaggerTime;
    if (IsOnGround()) {
        ResetAirActions();
        if (m_body && !m_body->WasOnGround()) m_speedX = m_body->GetMovement().x;
        ApplyFriction(m_move.maxRunSpeed * kStaggerFrictionRate * dt);
        m_flags.ClearFlags(kRunBySpeedRule);
        if (done) {
            m_flags.SetFlags(kAllow_Run);
            RequestState(kStateIdle);
        }
        return;
    }
    m_flags.SetFlags(kRunBySpeedRule);
    m_speedX = 0.0f;
    if (!done) return;
    const bool keepRising = m_jumpHeld && m_flags.HasAnyFlag(kJumpPhysics) && (GetMoveFlags() & kMove_WaterJump);
    RequestState(keepRising ? kStateJumpRise : kStateAir);
}

void btPlayer::RestoreSpriteOffset() {
    if (m_anim) m_anim->SetOffset(m_savedSpriteOffset);
}

void btPlayer::EndMove() {
    if (!IsOnGround()) {
        RequestState(kStateAir);
        return;
    }
    ResetAirActions();
    const bool left = IsFighterInputHeld2(), right = IsFighterInputHeld3();
    if (left || right) {
        if (GetMoveFlags() & kMove_OnIce) {
            m_speedX = m_move.maxRunSpeed * (IsFacingLeft() ? -1.0f : 1.0f);
            m_turnedFromSpeedX = m_speedX;
        } else {
            m_speedX = left ? -m_move.maxRunSpeed : m_move.maxRunSpeed;
        }
        RequestState(kStateRun);
        return;
    }
    m_speedX = 0.0f;
    m_flags.SetFlags(kAllow_Run);
    RequestState(kStateIdle);
}

// --- The landing and air step --------------------------------------------------------------

void btPlayer::UpdateMovementPhysics(f32 dt) {
    Player::UpdateMovementPhysics(dt);
    if (!m_body) return;
    if ((m_state.GetState() == kStateAir || m_fallingByte) && m_hasPropeller && IsFighterJumpHeld()) {
        m_propellerLifting = true;
        if (GetBodyVelocity().y < kPropellerFallSpeed) SetVelocityY(kPropellerFallSpeed);
    } else {
        m_propellerLifting = false;
    }
    if (m_knockbackMomentum != 0.0f) {
        m_body->AddMovementX(m_knockbackMomentum);
        if (m_body->IsTouchingWall(m_knockbackMomentum < 0.0f) || m_body->IsOnGround()) m_knockbackMomentum = 0.0f;
    }
    if (m_state.GetState() >= kStateFirstOwn && m_body->IsOnGround() && !m_body->WasOnGround() && CanLandCancel())
        ResetAirActions();
}

// --- Freeing a stuck fighter -----------------------------------------------------------------

bool btPlayer::OverlapsLevel(const tbVector3& at, f32 hx, f32 hy, f32 hz) const {
    tbPhysicsWorldComponent* world = m_screen ? m_screen->GetPhysicsWorld() : nullptr;
    if (!world) return false;
    // The level's boxes reach the broad phase's margin past their faces; the box asked about
    // gives that back (and the standing skin with it), so a step free by the geometry counts
    // as free. A probe thinner than that becomes a line.
    const f32 skin = tbPhysicsWorldComponent::kQuerySkin;
    const auto less = [skin](f32 h) { return h > skin ? h - skin : 0.0f; };
    return world->QueryShape(tbShape(at, less(hx), less(hy), hz), kNudgeMask, 0, false, 0);
}

bool btPlayer::IsLineBlocked(const tbVector3& from, const tbVector3& to, uint32 mask) const {
    tbPhysicsWorldComponent* world = m_screen ? m_screen->GetPhysicsWorld() : nullptr;
    return world && world->RayCastHit(from, to, mask);
}

bool btPlayer::NudgeOutOfWalls(f32 hx, f32 hy, f32 hz, bool vertical) {
    const tbVector3 at = GetPosition();
    if (!OverlapsLevel(at, hx, hy, hz)) return true;
    const tbVector3 axis = vertical ? tbVector3(0.0f, 1.0f, 0.0f) : tbVector3(1.0f, 0.0f, 0.0f);
    for (int32 step = 1; step <= kNudgeSteps; ++step) {
        for (const f32 sign : {1.0f, -1.0f}) {
            const tbVector3 to = at + axis * (sign * kNudgeStep * f32(step));
            if (OverlapsLevel(to, hx, hy, hz) || IsLineBlocked(at, to, kNudgeWallMask)) continue;
            SetPosition(to, false);
            return true;
        }
    }
    return false;
}

void btPlayer::ResolveOverlap() {
    if (!m_body) return;
    // The body's own box, without what its reported extents carry.
    const tbVector3 half = m_body->GetHalfExtents() - tbVector3(kFormBodyShrink, kFormBodyShrink, 0.0f);
    if (!OverlapsLevel(GetPosition(), half.x, half.y, half.z)) return;
    const tbVector3 before = GetPosition();
    NudgeOutOfWalls(kProbeThickness, half.y, half.z, false);
    NudgeOutOfWalls(half.x, kProbeThickness, half.z, true);
    if (!OverlapsLevel(GetPosition(), half.x, half.y, half.z)) return;
    SetPosition(before, false);
    NudgeOutOfWalls(half.x, half.y, half.z, false);
    NudgeOutOfWalls(half.x, half.y, half.z, true);
}

// --- Small helpers -----------------------------------------------------------------------------

void btPlayer::MatchAnimToGround(const char* groundName, const char* airName) {
    if (!m_anim) return;
    if (IsOnGround()) {
        if (m_anim->IsPlaying(airName)) m_anim->SetSequenceByName(groundName);
    } else if (m_anim->IsPlaying(groundName)) {
        m_anim->SetSequenceByName(airName);
    }
}

void btPlayer::NudgeDepth(f32 d) {
    if (!m_anim) return;
    const tbVector3 offset = m_anim->GetOffset();
    if (offset.z < kDepthNudgeLow || offset.z > kDepthNudgeHigh) return;
    m_anim->SetOffset(tbVector3(offset.x, offset.y, m_depthBase + kDepthNudgeLift + ClampUnit(d, kDepthNudgeMax)));
    m_depthNudgeTime = kDepthNudgeTime;
}

f32 btPlayer::ViewTopLimit(f32 cameraY, int32 renderHeight, f32 screenOffsetY) {
    f32 top = cameraY + f32(renderHeight) * 0.5f * kPixelsToUnits - screenOffsetY - kFighterViewTopMargin;
    if (renderHeight == kSmallRenderHeight) top -= kSmallRenderMargin;
    return top;
}

f32 btPlayer::GetViewTopLimit() const {
    const tbGameCamera* camera = m_screen ? m_screen->GetGameCamera() : nullptr;
    int32 width = tbRenderDevice::kBaseWidth, height = tbRenderDevice::kBaseHeight;
    tbVector3 offset;
    if (tbRenderDevice::Exists()) {
        tbRenderDevice::GetInstance()->GetGameResolution(&width, &height);
        tbRenderDevice::GetInstance()->GetScreenOffset(&offset);
    }
    return ViewTopLimit(camera ? camera->GetPosition().y : 0.0f, height, offset.y);
}

void btPlayer::GetFairyDashDirection(tbVector3* out) const {
    *out = tbVector3();
    if (m_state.GetState() != kStateFairyDash) return;
    // Whoever the dash strikes is knocked along the dash's own direction.
    const tbVector3 d = m_fairyDashEnd;
    const f32 length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (length > 0.0f) *out = d * (1.0f / length);
}

f32 btPlayer::GetChargeProgress() const {
    if (m_chargeTime <= 0.0f) return 1.0f;
    const f32 progress = m_releasedCharge / m_chargeTime;
    return progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
}

bool btPlayer::IsMoving() const {
    const auto moving = [](f32 v) { return std::fabs(v) > kMovingEpsilon; };
    if (moving(m_speedX)) return true;
    if (!m_body) return false;
    const tbVector3 v = GetBodyVelocity(), pending = m_body->GetMovement();
    return moving(v.x) || moving(v.y) || moving(pending.x) || moving(pending.y);
}

int32 btPlayer::GetBlockReasonOr(int32 row, const BattleAIOpportunity* opportunity, int32 otherwise) const {
    // The base's own answer: a fighter's override asks this from inside itself.
    const int32 reason = btPlayer::GetMoveBlockReason(row, opportunity);
    return reason != 0 ? reason : otherwise;
}

void btPlayer::SetAITravelTarget(tbActor* object, const tbVector3& point) {
    if (m_brain) m_brain->SetTravelTarget(object, point);
}

bool btPlayer::IsComputerSlot() const {
    const BattleSettings::Slot* slot = BattleSettings::GetSlot(m_playerIndex);
    return m_brain || (slot && slot->computerLevel > 0);
}

bool btPlayer::WearsCostume(int32 costume) const { return BattleSettings::IsSlotWearing(m_playerIndex, costume); }

void btPlayer::CacheTeamOrSlot() {
    const int32 team = BattleSettings::GetTeamOrSlot(m_playerIndex);
    m_cachedTeamOrSlot = team < 0 ? 0 : team;
}

BattleManager* btPlayer::GetBattle() const {
    return m_screen ? dynamic_cast<BattleManager*>(m_screen->GetBattleManager()) : nullptr;
}

bool btPlayer::IsInLead() const {
    const BattleManager* battle = GetBattle();
    if ((battle && battle->HasResult()) || BattleSettings::GetBattleMode() == BattleSettings::kBattleMode_Practice ||
        m_place != 0) {
        return false;
    }
    if (BattleSettings::GetBattleMode() != 1) return true;
    // Sharing first place with every opponent is no lead.
    const int32 team = BattleSettings::GetTeamOrSlot(m_playerIndex);
    int32 opponents = 0, tied = 0;
    for (int32 slot = 0; slot < BattleSettings::kSlotCount; ++slot) {
        if (slot == m_playerIndex || !BattleSettings::IsPlayerActive(slot)) continue;
        if (BattleSettings::GetTeamOrSlot(slot) == team) continue;
        ++opponents;
        if (!battle || battle->GetPlace(slot) == 0) ++tied;
    }
    return opponents == 0 || tied < opponents;
}

bool btPlayer::IsPracticeDummy() const {
    const int32 behaviour = BattleSettings::GetPracticeOptions().behaviour;
    return BattleSettings::GetBattleMode() == BattleSettings::kBattleMode_Practice && m_playerIndex == 1 &&
           IsComputerControlled() &&
           (behaviour == BattleSettings::kPracticeBehaviour_Idle ||
            behaviour == BattleSettings::kPracticeBehaviour_Jump);
}

// --- The attack tables' measuring aid --------------------------------------------------------

void btPlayer::StartMeasure(const tbVector3& start, const tbVector3& target) {
    s_measure = Measure();
    s_measure.on = true;
    s_measure.start = start;
    s_measure.target = target;
}

void btPlayer::UpdateMeasure() {
    if (!s_measure.on) return;
    const tbVector3 at = GetPosition();
    s_measure.maxX = std::fmax(s_measure.maxX, std::fabs(at.x - s_measure.start.x));
    s_measure.maxY = std::fmax(s_measure.maxY, std::fabs(at.y - s_measure.start.y));
    if (s_measure.target.x == kNoMeasureTarget) return;
    s_measure.endX = std::fmax(s_measure.endX, std::fabs(at.x - s_measure.target.x));
    s_measure.endY = std::fmax(s_measure.endY, std::fabs(at.y - s_measure.target.y));
}

void btPlayer::ReportMeasure() {
    tbLog("Max Measure %f %f End Measure %f %f\n", s_measure.maxX, s_measure.maxY, s_measure.endX, s_measure.endY);
    s_measure.on = false;
}

void btPlayer::GetMeasure(f32* maxX, f32* maxY, f32* endX, f32* endY) {
    *maxX = s_measure.maxX;
    *maxY = s_measure.maxY;
    *endX = s_measure.endX;
    *endY = s_measure.endY;
}

void btPlayer::SetCeilingStop(bool on) {
    if (tbPhysicsCharacterBox2D::IsCharacter(m_body))
        static_cast<tbPhysicsCharacterBox2D*>(m_body)->m_stopAtCeiling = on;
}

bool btPlayer::GetCeilingStop() const {
    return !tbPhysicsCharacterBox2D::IsCharacter(m_body) ||
           static_cast<const tbPhysicsCharacterBox2D*>(m_body)->m_stopAtCeiling;
}

void btPlayer::ReleaseAIStickOverLostSlide(f32 slide) {
    using B = BattleAICommandInput;
    if (!m_brain || !ReadsVirtualPad()) return;
    // Let go, the move comes down where it is (on the ground, it slides from where it stands);
    // one over nothing to land on is the way back's.
    const BattleAINavigator& navigator = m_brain->GetNavigator();
    const f32 x = GetPosition().x;
    f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    // The box stands a little into the graph's ground: a slide is read from the surface's top.
    const BattleNavGraph* graph = navigator.GetGraph();
    const int32 under = graph && IsOnGround() ? graph->FindSurfaceBelow(x, feet + kAIStandLift) : -1;
    if (under >= 0) feet = graph->GetSurface(under).y;
    for (int32 side : {-1, 1}) {
        const int32 button = side < 0 ? B::kButton_Left : B::kButton_Right;
        if (m_aiInput.IsDown(button) && navigator.IsLandingSlideLost(x, feet, side, slide)) m_aiInput.Release(button);
    }
}

void btPlayer::ReleaseAIParryOverOwnLostFall() {
    // The parry's hang stops the drift within a few frames: pressed in a route's jump from the
    // citadel's right platform up to the floor, it hung the fighter between the floor's end and
    // the platform's corner and its miss dropped him down the side gap, where the brain's look
    // along the drift, every half unit, saw ground on either side. The look the brain gives its
    // strikes in such a flight is finer.
    using B = BattleAICommandInput;
    if (!m_brain || !ReadsVirtualPad() || IsOnGround() || !m_aiInput.IsDown(B::kButton_Parry)) return;
    if (m_brain->IsOverOwnLostFall()) m_aiInput.Release(B::kButton_Parry);
}

bool btPlayer::IsAIParryPushLost(f32 near, f32 headroom, f32 reach, f32 step) const {
    if (!m_brain) return false;
    for (int32 side : {-1, 1}) {
        if (BattleAINavigator::IsBodyBeside(this, side, near, headroom) &&
            m_brain->IsParryDriftLost(-side, 0.0f, reach, step, true))
            return true;
    }
    return false;
}

void btPlayer::ReleaseAIParryPushLost(f32 near, f32 headroom, f32 reach, f32 step) {
    using B = BattleAICommandInput;
    if (!ReadsVirtualPad() || !m_aiInput.IsDown(B::kButton_Parry)) return;
    const int32 state = m_state.GetState();
    if (state >= kStateParry && state <= kStateParryCounter) return;
    if (IsAIParryPushLost(near, headroom, reach, step)) m_aiInput.Release(B::kButton_Parry);
}

void btPlayer::KeepAIRowToItsWay() {
    using B = BattleAICommandInput;
    if (!m_brain || !ReadsVirtualPad()) return;
    const f32 way = GetAttacks().GetDirectionValue();
    const int32 against = way < 0.0f ? B::kButton_Right : B::kButton_Left;
    if (way != 0.0f && m_aiInput.IsDown(against) && IsAIRowTurnLost(m_brain->GetPressRow(), way))
        m_aiInput.Release(against);
}

bool btPlayer::IsAIRouteFlightLost() const {
    if (!m_brain || IsOnGround()) return false;
    const BattleAINavigator& navigator = m_brain->GetNavigator();
    return navigator.IsInFlight() && IsAIWayToLandingLost(navigator.GetFlightLandX());
}

bool btPlayer::IsAIWayToLandingLost(f32 to) const {
    if (!m_brain) return false;
    const BattleAINavigator& navigator = m_brain->GetNavigator();
    const f32 x = GetPosition().x;
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    const int32 steps = int32(std::ceil(std::fabs(to - x) / kAIRouteVoidStep));
    for (int32 i = 0; i <= steps; ++i) {
        const f32 px = steps > 0 ? x + (to - x) * f32(i) / f32(steps) : x;
        if (navigator.IsFallLost(navigator.FitBody(px, feet), feet)) return true;
    }
    return false;
}
