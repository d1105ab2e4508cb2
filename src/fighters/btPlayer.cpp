#include "fighters/btPlayer.h"

#include <initializer_list>

#include "core/tbAssert.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/FighterAttributes.h"
#include "fighters/FighterTrailComponent.h"
#include "anim/tbAnimComponent.h"
#include "framework/ControllerLight.h"
#include "framework/ScreenWrapArea.h"
#include "framework/SessionManager.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "versus/BattleSettings.h"

namespace {

constexpr int32 kSessionFlag_FastRun = 161;
constexpr f32 kFastRunFactor = 1.5f;
constexpr int32 kLightPriority = 5;
constexpr f32 kWalkTestDistanceSq = 64.00001f;
constexpr f32 kWalkTestSpeedSlack = 0.5f;
constexpr f32 kWalkTestBaseChance = 0.3f;
constexpr f32 kFairyDashLock = 0.4666667f;
constexpr int32 kEntityType_Player = 1;
constexpr int32 kFairyDashRowCount = 5;

/// The unit vector of (1, 1, 0), shared by the tables that dash diagonally.
const f32 kDiagonal = 0.7071068f;

BattleAIAttackEntry FairyDashRow(int32 index, const char* name, int32 rowClass, uint32 flags, f32 meleeP1, f32 meleeP2,
                                 const tbVector3& direction) {
    BattleAIAttackEntry row;
    row.m_curve = BattleAIScoreCurve::Kind1(1.0f, 2.0f);
    row.m_enabled = true;
    row.m_index = index;
    row.m_class = rowClass;
    row.m_flags = flags;
    row.m_name = name;
    row.m_stateCount = 1;
    row.m_states[0] = btPlayer::kStateFairyDash;
    row.m_states[1] = -1;
    row.m_states[2] = -1;
    row.m_time = 0.0f;
    row.m_params[0] = BattleAIAttackParameters::Melee(meleeP1, meleeP2, -0.2f);
    row.m_params[1] = BattleAIAttackParameters::Dash(0.8f, 0.8f, 5.0f, direction);
    row.m_params[2] = row.m_params[1];
    return row;
}

const BattleAIAttackEntry s_fairyDashRows[kFairyDashRowCount] = {
    FairyDashRow(0, "Dash H", 0, 0x7, 0.8f, 0.8f, tbVector3(1.0f, 0.0f, 0.0f)),
    FairyDashRow(1, "Dash Angle U", 10, 0x27, 4.2f, 1.2f, tbVector3(kDiagonal, kDiagonal, 0.0f)),
    FairyDashRow(2, "Dash Angle D", 11, 0x27, 4.2f, 1.2f, tbVector3(kDiagonal, -kDiagonal, 0.0f)),
    FairyDashRow(3, "Dash U", 10, 0x5006, 4.2f, 1.2f, tbVector3(0.0f, 1.0f, 0.0f)),
    FairyDashRow(4, "Dash D", 11, 0x5006, 4.2f, 1.2f, tbVector3(0.0f, -1.0f, 0.0f)),
};

f32 FighterMoveToward(f32 value, f32 target, f32 step) {
    if (value < target) return value + step > target ? target : value + step;
    return value - step < target ? target : value - step;
}

}  // namespace

const BattleAIAttackEntry* btPlayer::GetFairyDashRows(int32* count) {
    if (count) *count = kFairyDashRowCount;
    return s_fairyDashRows;
}

btPlayer::btPlayer(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 facing,
                   const char* animResource, int32 palette, int32 basePalette, const FighterAttributes& attributes,
                   int32 playerIndex)
    : Player(env, spawnPoint, position, facing, animResource, palette, attributes.movement, playerIndex),
      m_basePalette(basePalette) {
    m_attacks.SetFairyTable(kFairyDashRowCount, s_fairyDashRows);
    // A short wait between knock-out and respawn when only two people play or outside plain versus.
    const bool quick = g_sessionManager.CountJoinedPlayers() == 2 || BattleSettings::GetMode() != 0;
    m_respawnDelay = quick ? kQuickRespawnDelay : kRespawnDelay;
    SetTypeKey(kEntityType_Player);
    SetBattleWord(1);

    int32 health = int32(attributes.health) + 2 * BattleSettings::GetHealthAdjustment(playerIndex);
    if (health < 1) {
        tbLog("btPlayer: slot %d starts with %d health after its handicap; it gets 1\n", playerIndex, health);
        health = 1;
    }
    SetMaxHealth(health);
    m_combat.SetAttackPlayerIndex(playerIndex);
    m_combat.RefillHealth();
    m_secondAdjustment = BattleSettings::GetSecondAdjustment(playerIndex);

    if (g_sessionManager.IsFlagSet(kSessionFlag_FastRun)) m_move.maxRunSpeed *= kFastRunFactor;

    // The practice opponent is a computer of a fixed level while it is built; its slot keeps
    // the level the set-up gave it.
    BattleSettings::Slot* slot = BattleSettings::GetSlot(playerIndex);
    int32 level = slot ? slot->computerLevel : 0;
    if (level < 0 || level > BattleSettings::kMaxComputerLevel) {
        const int32 clamped = level < 0 ? 0 : BattleSettings::kMaxComputerLevel;
        tbLog("btPlayer: slot %d has computer level %d; it plays at %d\n", playerIndex, level, clamped);
        level = clamped;
    }
    if (BattleSettings::GetBattleMode() == BattleSettings::kBattleMode_Practice && playerIndex == 1)
        level = kPracticeComputerLevel;
    if (level > 0) {
        m_brain = std::make_unique<BattleAIBrain>(level - 1);
        m_brain->Init(this, slot ? slot->character + 1 : 0, true);
    }

    SetAttacks(0, nullptr);
    m_leaderTrail = new FighterTrailComponent(this);
    m_leaderTrail->SetColor(BattleSettings::GetPlayerColor(playerIndex));
    AddComponent(m_leaderTrail, true);
    if (m_controller)
        ControllerLight::SetColor(m_controller, BattleSettings::GetPlayerColor(playerIndex), kLightPriority);
}

btPlayer::~btPlayer() = default;

f32 btPlayer::PreUpdate(f32 dt) {
    if (m_brain) {
        m_brain->Update(dt);
        m_attacks.Update(this, dt);
    }
    return Player::PreUpdate(dt);
}

void btPlayer::SetAttacks(int32 count, const BattleAIAttackEntry* rows) {
    m_attackRowCount = rows ? count : 0;
    m_attackRows = rows;
    m_attacks.SetAttacks(m_attackRowCount, rows);
}

// --- Input helpers ----------------------------------------------------------------------------

bool btPlayer::IsItemPressedOnController() const {
    if (m_relicOnButtonC) return ActionPressed("buttonC");
    return ActionHeldOrPressed("up") && ActionPressed("buttonB");
}

bool btPlayer::IsItemHeldOnController() const {
    if (m_relicOnButtonC) return ActionHeld("buttonC");
    return ActionHeldOrPressed("up") && ActionHeld("buttonB");
}

bool btPlayer::IsFighterInputHeld0() const {
    return ReadsVirtualPad() ? m_aiInput.IsDown(0) : ActionHeldOrPressed("up");
}
bool btPlayer::IsFighterInputHeld1() const { return ReadsVirtualPad() ? m_aiInput.IsDown(1) : IsHoldingDown(); }
bool btPlayer::IsFighterInputHeld2() const { return ReadsVirtualPad() ? m_aiInput.IsDown(2) : IsHoldingLeft(); }
bool btPlayer::IsFighterInputHeld3() const { return ReadsVirtualPad() ? m_aiInput.IsDown(3) : IsHoldingRight(); }
bool btPlayer::IsFighterUpPressed() const { return ReadsVirtualPad() ? m_aiInput.Get(0) == 1 : IsUpPressed(); }
bool btPlayer::IsFighterDownPressed() const { return ReadsVirtualPad() ? m_aiInput.Get(1) == 1 : IsDownPressed(); }
bool btPlayer::IsFighterLeftPressed() const { return ReadsVirtualPad() ? m_aiInput.Get(2) == 1 : IsLeftPressed(); }
bool btPlayer::IsFighterRightPressed() const { return ReadsVirtualPad() ? m_aiInput.Get(3) == 1 : IsRightPressed(); }
bool btPlayer::IsFighterJumpPressed() const { return ReadsVirtualPad() ? m_aiInput.Get(4) == 1 : IsJumpPressed(); }
bool btPlayer::IsFighterJumpHeld() const { return ReadsVirtualPad() ? m_aiInput.Get(4) == 2 : IsJumpHeld(); }
bool btPlayer::IsFighterAttackPressed() const { return ReadsVirtualPad() ? m_aiInput.Get(5) == 1 : IsAttackPressed(); }
bool btPlayer::IsFighterAttackHeld(bool ignoreLock) const {
    return ReadsVirtualPad() ? m_aiInput.Get(5) == 2 : IsAttackHeld(ignoreLock);
}
bool btPlayer::IsFighterItemPressed() const {
    return ReadsVirtualPad() ? m_aiInput.Get(6) == 1 : IsItemPressedOnController();
}
bool btPlayer::IsFighterItemHeld() const {
    return ReadsVirtualPad() ? m_aiInput.Get(6) == 2 : IsItemHeldOnController();
}
bool btPlayer::IsFighterParryPressed() const {
    if (ReadsVirtualPad()) return m_aiInput.Get(7) == 1;
    return m_hasControl && (ActionPressed("buttonL") || ActionPressed("buttonR"));
}
bool btPlayer::IsFighterJumpPressedBuffered() const {
    if (ReadsVirtualPad()) return m_aiInput.Get(4) == 1;
    return m_jumpBuf >= 1 || IsJumpPressed();
}
bool btPlayer::IsFighterAttackPressedBuffered() const {
    if (ReadsVirtualPad()) return m_aiInput.Get(5) == 1;
    return m_attackBuf > 0 || IsAttackPressed();
}
bool btPlayer::IsFighterItemPressedBuffered() const {
    if (ReadsVirtualPad()) return m_aiInput.Get(6) == 1;
    return m_itemBuf > 0 || IsItemPressedOnController();
}

bool btPlayer::IsDownHeld() const {
    if (ReadsVirtualPad()) return m_aiInput.IsDown(1) || m_aiInput.Get(1) == 1;
    return Player::IsDownHeld();
}

bool btPlayer::IsUpHeld() const {
    if (ReadsVirtualPad()) return m_aiInput.IsDown(0);
    return ActionHeldOrPressed("up");
}

// --- Actions and the AI surface ---------------------------------------------------------------

bool btPlayer::RequestAction(int32 kind) {
    if (kind != kAction_Parry) return false;
    RequestState(kStateParry, true);
    return true;
}

bool btPlayer::CanAct() const { return m_flags.HasAnyFlag(kAllow_Attack) && m_actionAllowed && IsCooldownOver(); }

int32 btPlayer::GetOwnMoveBlockReason(int32 row) const {
    m_blockChecks = false;
    const int32 reason = GetMoveBlockReason(row);
    m_blockChecks = true;
    return reason;
}

int32 btPlayer::GetMoveBlockReason(int32 row, const BattleAIOpportunity*) const {
    if (!m_blockChecks) return 0;
    if (!m_actionAllowed) return 5;
    const int32 rowClass = (m_attackRows && row >= 0 && row < m_attackRowCount) ? m_attackRows[row].m_class : 0;
    if (rowClass > 12) return 0;
    const uint32 f = m_flags.GetFlagWord();
    const bool chargeComplete = IsChargeComplete();
    bool lastStep = false;
    switch (rowClass) {
        case 1: return (f & kAllow_Special) ? 0 : 5;
        case 2:
        case 3:
            if ((f & kAllow_Down) && m_downGate) return 0;
            lastStep = true;
            break;
        case 5:
        case 6:
        case 7:
        case 9:
            if ((f & kAllow_Attack) && m_actionAllowed && IsInputEnabled() && m_hasChargeAttack)
                return chargeComplete ? 0 : 3;
            return 5;
        case 8: return 0;
        case 12:
            if ((f & kAllow_Attack) && (f & kAllow_Down) && !chargeComplete) return 0;
            lastStep = true;
            break;
        default: return (!(f & kAllow_Attack) || chargeComplete) ? 5 : 0;
    }
    (void)lastStep;
    return (f & kAllow_Jump) ? 2 : 5;
}

int32 btPlayer::GetActionBlockReason(int32 row, const BattleAIOpportunity*) const {
    if (!m_blockChecks) return 0;
    if (!m_actionAllowed || m_invulnTime > 0.0f || m_invulnerableFlag) return 5;
    const tbStateComponent& state = m_state;
    if (state.GetPreviousState() == kStateFairyDash && state.GetTimeInState() < kFairyDashLock) return 5;
    if (row >= 0 && row <= 4 && state.GetState() == kStateFairyDash) return 5;
    return 0;
}

int32 btPlayer::GetAIGroundKind() const {
    const bool attack = m_flags.HasAnyFlag(kAllow_Attack), jump = m_flags.HasAnyFlag(kAllow_Jump);
    if (attack && jump) return 0;
    if (attack) return 4;
    if (jump) return 16;
    return 20;
}

void btPlayer::GetAIMovementChoices(int32* codes, int32* count, const tbVector3& from, const tbVector3& to) {
    *count = 0;
    bool walk = false;
    if (IsOnGround() && m_flags.HasAnyFlag(kAllow_Jump)) {
        const tbVector3 d = to - from;
        const f32 distanceSq = d.x * d.x + d.y * d.y + d.z * d.z;
        const f32 factor = m_speedFactor == 0.0f ? 1.0f : m_speedFactor;
        const f32 diff = m_speedX - m_move.maxRunSpeed * factor;
        if (distanceSq <= kWalkTestDistanceSq) {
            walk = true;
        } else if ((diff < 0.0f ? -diff : diff) <= kWalkTestSpeedSlack) {
            walk = true;
        } else {
            const f32 skill = m_brain ? m_brain->GetSkill() : 0.0f;
            const f32 roll = f32(tbRandom::Next() % 10000u) / 10000.0f;
            walk = roll >= kWalkTestBaseChance + skill * 0.5f;
        }
    }
    const int32 list[] = {walk ? 1 : 2, 5, 4, walk ? 2 : 1, 6, 7, 3, 10};
    for (int32 code : list) {
        if (*count >= kMaxMovementChoices) break;
        codes[(*count)++] = code;
    }
}

f32 btPlayer::ComputeRunSpeed(f32 dt, bool leftHeld, bool rightHeld, bool keepFacing) {
    const uint32 f = m_flags.GetFlagWord();
    const f32 m = m_move.maxRunSpeed;
    const f32 g = m_unacceleratedRun * (m_speedFactor == 0.0f ? 1.0f : m_speedFactor);
    const int32 state = m_state.GetState();
    const bool parrying = state == kStateParry || state == kStateParryAttack;
    f32 result = 0.0f;
    if (leftHeld || rightHeld) {
        const f32 sign = leftHeld ? -1.0f : 1.0f;
        if (!(f & kNoTurning) && !keepFacing && (leftHeld ? IsFacingRight() : IsFacingLeft())) FlipFacing();
        if (parrying && (leftHeld ? IsFacingRight() : IsFacingLeft())) {
            result = 0.0f;
        } else if (!m_acceleratedRun) {
            result = sign * m * g;
        } else {
            m_speedX += sign * m_move.runAccel * dt;
            // Turning brakes twice as hard.
            if ((m_speedX < 0.0f) != IsFacingLeft() && m_speedX != 0.0f) m_speedX += sign * m_move.runAccel * dt;
            if (m_speedX < -m) m_speedX = -m;
            if (m_speedX > m) m_speedX = m;
            result = m_speedX;
        }
    } else if (m_acceleratedRun) {
        DecelerateX(m_move.runDecel * GetTimeScale());
        result = m_speedX;
    }
    if (m_velocityFade.GetFadeX() >= 0.5f) result = 0.0f;
    if (f & kSlowAirDrift)
        result = result < -kSlowAirDriftSpeed ? -kSlowAirDriftSpeed
                                              : (result > kSlowAirDriftSpeed ? kSlowAirDriftSpeed : result);
    if (m_knockbackMomentum != 0.0f) {
        const bool sameWay = (m_knockbackMomentum > 0.0f) == (result > 0.0f) && result != 0.0f;
        const f32 absMomentum = m_knockbackMomentum < 0.0f ? -m_knockbackMomentum : m_knockbackMomentum;
        const f32 absResult = result < 0.0f ? -result : result;
        if (sameWay && absMomentum > absResult) result = 0.0f;
        m_knockbackMomentum = FighterMoveToward(m_knockbackMomentum, 0.0f, kMomentumFade * dt);
    }
    return result;
}

tbVector3 btPlayer::WrapAttackPoint(const tbVector3& point) const {
    const f32 h = m_body ? m_body->GetHalfExtents().x : 0.0f;
    const tbVector3 corner = GetPosition() + ApplyFacingToVector(tbVector3(h, h, h));
    const tbVector3 wrappedCorner = ScreenWrapArea::WrapPoint(corner);
    const tbVector3 wrappedPoint = ScreenWrapArea::WrapPoint(point);
    if (wrappedPoint == point || wrappedCorner == corner) return point;
    return wrappedPoint;
}

bool btPlayer::IsFrontInWrapArea() const {
    const f32 h = m_body ? m_body->GetHalfExtents().x : 0.0f;
    const tbVector3 corner = GetPosition() + ApplyFacingToVector(tbVector3(h, h, h));
    return !(ScreenWrapArea::WrapPoint(corner) == corner);
}

// --- The input step ---------------------------------------------------------------------------

void btPlayer::DivertToRecoveryBurst() {
    if (!m_state.IsStatePending() || m_recoveryWindow <= 0.0f) return;
    ++m_inputStats.recoveryBursts;
    m_stateAfterRecover = m_state.GetPendingState();
    RequestState(kStateRecoverBurst, true);
}

void btPlayer::ProcessInput(f32 dt) {
    if (!m_inputProcessing) return;
    if (m_recordInput) m_actRecorder.Update(dt);
    if (m_jumpHoldByte && !IsFighterJumpHeld()) m_jumpHoldByte = false;
    const uint32 f = m_flags.GetFlagWord();
    if ((f & kHoldWhileDown) && !IsDownHeld()) RequestState(kPlayerState_Fall);

    const auto buffer = [](int32* value, bool pressed) {
        if (pressed)
            *value = kBufferFrames;
        else if (*value > 0)
            --*value;
    };
    buffer(&m_itemBuf, IsFighterItemPressed());
    buffer(&m_jumpBuf, IsFighterJumpPressed());
    buffer(&m_attackBuf, IsFighterAttackPressed());
    buffer(&m_parryBuffer, IsFighterParryPressed());

    const bool attackHeld = IsFighterAttackHeld();
    if (attackHeld) {
        m_releaseBuffer = 0;
        m_charge += dt * m_chargeRate;
    } else if (m_charge > 0.0f) {
        m_releasedCharge = m_charge;
        m_charge = 0.0f;
        m_releaseBuffer = kBufferFrames;
    } else if (m_releaseBuffer > 0 && --m_releaseBuffer == 0) {
        m_releasedCharge = 0.0f;
    }

    if (m_parryCooldown > 0.0f) m_parryCooldown = m_parryCooldown - dt < 0.0f ? 0.0f : m_parryCooldown - dt;
    if (m_recoveryWindow > 0.0f) m_recoveryWindow = m_recoveryWindow - dt < 0.0f ? 0.0f : m_recoveryWindow - dt;

    // A hit stop keeps what was pressed for when it ends.
    if (m_hitStopTotal > 0.0f) {
        for (int32* value : {&m_attackBuf, &m_jumpBuf, &m_itemBuf}) {
            if (*value > 0) *value = kBufferFrames;
        }
        return;
    }

    bool jumped = false;
    if ((f & kAllow_Attack) && (IsFighterParryPressed() || m_parryBuffer > 0) && m_actionGate && IsCooldownOver()) {
        if (m_recoveryWindow > 0.0f) ++m_inputStats.recoveryParries;
        m_parryBuffer = 0;
        RequestAction(kAction_Parry);
    } else if ((f & kAllow_Jump) && IsFighterJumpPressedBuffered()) {
        ++m_inputStats.jumps;
        m_jumpBuf = 0;
        RequestState(kPlayerState_Jump, true);
        RequestAction(kAction_Jump);
        jumped = true;
    } else {
        if ((f & kAllow_Special) && IsFighterItemPressedBuffered() && m_actionGate) {
            RequestAction(kAction_Special);
            if (m_state.IsStatePending()) {
                ++m_inputStats.itemUses;
                ++m_inputStats.actions;
                m_itemBuf = 0;
            }
        } else if ((f & kAllow_Attack) && IsFighterAttackPressedBuffered() && m_actionGate &&
                   !(m_releasedCharge > 0.0f && m_charge > 0.0f)) {
            RequestAction(kAction_Attack);
            if (m_state.IsStatePending()) {
                ++m_inputStats.attacks;
                ++m_inputStats.actions;
                m_attackBuf = 0;
                m_charge = 0.0f;
            }
        } else if ((f & kAllow_Down) && IsFighterInputHeld1() && m_actionGate && m_itemGate) {
            RequestAction(kAction_Down);
            if (m_state.IsStatePending()) {
                ++m_inputStats.downActions;
                ++m_inputStats.actions;
            }
        }
        DivertToRecoveryBurst();
        if (!m_state.IsStatePending() && !attackHeld && (f & kAllow_Attack) && m_actionGate &&
            m_releasedCharge > 0.0f && IsInputEnabled() && m_thirdGate) {
            const int32 kind = m_releasedCharge >= m_chargeTime ? kAction_FullChargeRelease : kAction_ChargeRelease;
            RequestAction(kind);
            if (m_state.IsStatePending() && m_state.GetPendingState() != kStateRecoverBurst) {
                ++m_inputStats.chargeReleases;
                ++m_inputStats.actions;
                m_releaseBuffer = 0;
                m_releasedCharge = 0.0f;
            }
            DivertToRecoveryBurst();
        }
    }
    (void)jumped;

    if (!m_state.IsStatePending()) {
        if ((f & kAllow_Run) && (IsFighterInputHeld2() || IsFighterInputHeld3())) {
            RequestState(kPlayerState_Run);
            m_flags.SetFlags(kRunControl);
        }
    }
    UpdateJumpPhysics(dt);
    UpdateRunPhysics(dt);
}

void btPlayer::UpdateJumpPhysics(f32 dt) {
    if (!m_flags.HasAnyFlag(kJumpPhysics)) {
        m_jumpTime = 0.0f;
        return;
    }
    m_jumpTime += dt;
    if (!m_body) return;
    tbVector3 velocity = m_body->GetLinearVelocity();
    const f32 jumpSpeed = m_move.jumpSpeed, cutSpeed = m_move.maxRiseSpeed;
    if (m_jumpTime <= m_move.jumpMinHold || (m_jumpTime <= m_move.jumpMaxHold && m_jumpHoldByte)) {
        if (velocity.y < jumpSpeed) velocity.y = jumpSpeed;
    } else if (velocity.y > cutSpeed) {
        velocity.y = cutSpeed;
    }
    m_body->SetVelocityY(velocity.y);
}

void btPlayer::UpdateRunPhysics(f32 dt) {
    const uint32 f = m_flags.GetFlagWord();
    const bool left = IsFighterInputHeld2(), right = IsFighterInputHeld3();
    if (f & kRunBySpeedRule) {
        m_speedX = ComputeRunSpeed(dt, left, right, false);
        if (m_body) m_body->SetVelocityX(m_speedX);
        return;
    }
    if (!(f & kRunControl)) return;
    const f32 factor = m_speedFactor == 0.0f ? 1.0f : m_speedFactor;
    const f32 top = (f & kSlowAirDrift) ? kSlowAirDriftSpeed : m_move.maxRunSpeed * factor;
    if (left != right) {
        const f32 sign = left ? -1.0f : 1.0f;
        if (!(f & kNoTurning) && (left ? IsFacingRight() : IsFacingLeft())) FlipFacing();
        if (IsInputEnabled())
            m_speedX += sign * dt * m_move.runAccel;
        else
            m_speedX = sign * top;
    }
    if (m_speedX > top) m_speedX = top;
    if (m_speedX < -top) m_speedX = -top;
    if (m_body) m_body->SetVelocityX(m_speedX);
}

// --- The shared states ------------------------------------------------------------------------

void btPlayer::OnEnterState() {
    const int32 state = m_state.GetState();
    m_parrySlideFactor = 1.0f;
    m_entryBytes[0] = m_entryBytes[1] = false;
    if (state != kStateStunned) m_stunVariant = false;
    m_flags.SetFlagWord(0);
    switch (state) {
        case kStateIdle:
            m_flags.SetFlagWord(kIdlePermissions);
            if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, true);
            m_speedX = 0.0f;
            m_savedSpeedX = 0.0f;
            if (!IsInputEnabled()) ResetAirActions();
            return;
        case kStateRun:
            m_flags.SetFlagWord(kRunPermissions);
            if (m_anim) m_anim->PlaySequence("runLoop", -1, 1.0f, false);
            m_flags.SetFlags(kTurningRun);
            return;
        case kStateSettle:
            m_flags.SetFlagWord(kSettlePermissions);
            if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, true);
            if (m_body) m_body->SetLinearVelocity(tbVector3());
            return;
        case kStateParry: {
            m_parryResult = 0;
            SetBodyGravity(kParryGravity);
            ++m_parryCount;
            TryTurnAround();
            const bool again = m_anim && (m_anim->IsPlaying("parry") || m_anim->IsPlaying("parryAir"));
            m_parryInAir = !IsOnGround();
            if (m_parryInAir) {
                if (m_anim)
                    m_anim->PlaySequence(again ? "parryRecoverAir" : "parryAir", again ? 1 : -1, again ? 1.5f : 1.0f,
                                         true);
                m_flags.SetFlagWord(kParryAirPermissions);
                if (m_body) m_body->SetVelocityY(kParryHop);
            } else {
                if (m_anim)
                    m_anim->PlaySequence(again ? "parryRecover" : "parry", again ? 1 : -1, again ? 1.5f : 1.0f, true);
                m_flags.SetFlagWord(kParryGroundPermissions);
            }
            return;
        }
        case kStateParryMiss:
            m_parryRecoverShown = false;
            m_speedX = 0.0f;
            m_parryCooldown = kParryCooldown;
            return;
        default: Player::OnEnterState(); return;
    }
}

void btPlayer::UpdateState() {
    const int32 state = m_state.GetState();
    switch (state) {
        case kStateSettle:
            if (m_state.GetUpdateCount() == 2 && m_body) SetBodyGravity(kGravity);
            if (m_state.GetUpdateCount() > 5) RequestState(kStateIdle);
            break;
        case kStateParry: {
            const bool air = !IsOnGround();
            m_flags.SetFlagWord(air ? kParryAirPermissions : kParryGroundPermissions);
            if (!air) ResetAirActions();
            if (m_combat.IsInvulnerable()) break;
            if (m_parryResult & 1) {
                RequestState(kStateParryCounter);
            } else if (m_state.GetTimeInState() > kParryMissTime) {
                if (m_body) m_body->SetVelocityY(kParryMissDrop);
                RequestState(kStateParryMiss);
            }
            break;
        }
        case kStateParryMiss: {
            const bool air = !IsOnGround();
            if (!air) ResetAirActions();
            if (m_state.GetTimeInState() >= kParryRecoverShowTime && !m_parryRecoverShown) {
                m_parryRecoverShown = true;
                if (m_anim) m_anim->PlaySequence(air ? "parryRecoverAir" : "parryRecover", 1, 1.0f, true);
            }
            m_flags.SetFlagWord(air ? kParryAirPermissions : kParryGroundPermissions);
            if (m_parryRecoverShown) {
                for (int32* value : {&m_attackBuf, &m_jumpBuf, &m_itemBuf}) {
                    if (*value > 0) *value = kBufferFrames;
                }
            }
            if (m_state.PassedTime(kParryMissEndTime)) RequestState(air ? kStateAir : kStateIdle);
            break;
        }
        default: Player::UpdateState(); break;
    }
    if (m_celebrateRequested) RequestState(kStateCelebrate);
}

void btPlayer::OnExitState() {
    switch (m_state.GetPreviousState()) {
        case kStateParry:
            if (m_state.GetState() != kStateParryMiss && m_state.GetState() != kStateParryCounter) ApplyGravity();
            return;
        case kStateParryMiss: ApplyGravity(); return;
        case kStateSettle: return;
        default: Player::OnExitState(); return;
    }
}
