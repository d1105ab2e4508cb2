// The kelbun boss's fighting states: the idle decision with its kick combos, the walk and its
// choices, block and deflect, the scoop charge and swing, the dig slash, the stomp and the leap.
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/VezadIzivavBoss.h"
#include "bosses/VezadIzivavPillar.h"
#include "bosses/VezadIzivavSnowball.h"
#include "bosses/VezadIzivavSpike.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kKelbunAtkAttackGravity = -64.0f;
constexpr f32 kKelbunAtkFullHealthWait = 0.4f, kKelbunAtkComboWait = 0.6f, kKelbunAtkFirstKickWait = 0.1f,
              kKelbunAtkPhaseTwoWait = 0.4f;
constexpr f32 kKelbunAtkWalkSpeed = 4.0f, kWalkSpeedReworked = 6.0f;
constexpr f32 kKelbunAtkWalkWait = 0.6f;
constexpr f32 kKelbunAtkReach = 3.2f, kReachReworked = 4.0f;
constexpr int32 kKelbunAtkStompLimit = 14, kStompLimitRoundTable = 15, kStompLimitReworked = 9;
constexpr f32 kKelbunAtkEarlyStompHealth = 0.75f;
constexpr f32 kKelbunAtkStompCooldown = 1.0f;
constexpr int32 kKelbunAtkMaxPillarsToStomp = 4;
constexpr f32 kKelbunAtkDigApproachTime = 0.4f, kKelbunAtkDigRangeX = 6.4f, kKelbunAtkDigRise = 1.6f;
constexpr f32 kKelbunAtkDigReach = 3.2f, kDigReachReworked = 2.56f;
constexpr f32 kKelbunAtkBlockWait = 1.5f, kBlockWaitReaper = 0.5f, kKelbunAtkBlockRise = 0.5f;
constexpr f32 kKelbunAtkDeflectAfter = 1.0f, kDeflectAfterFast = 0.6f;
constexpr f32 kKelbunAtkAboveTime = 0.7f, kAboveTimeReaper = 0.6f;
constexpr f32 kKelbunAtkChargeSpeed = 20.0f, kChargeSpeedReaper = 25.0f, kChargeSpeedSlow = 22.0f;
constexpr f32 kChargeSpeedPillars = 15.0f, kChargeSpeedPillarsLow = 20.0f;
constexpr f32 kKelbunAtkChargeEdge = 8.0f, kChargeEdgeRoundTable = 8.96f;
constexpr f32 kKelbunAtkHitWallSpeed = 2.0f, kKelbunAtkHitWallIdle = 0.4f;
constexpr f32 kKelbunAtkHitWallWait = 0.9f, kKelbunAtkHitWallLow = 0.4f, kHitWallLowKing = 0.6f;
constexpr f32 kKelbunAtkSwingSpeed = 8.0f, kKelbunAtkSwingBrake = -30.0f;
constexpr f32 kKelbunAtkLaunchAhead = 5.5f, kKelbunAtkLaunchDrop = -1.0f, kKelbunAtkAimAhead = 2.4f,
              kKelbunAtkAimFloor = 4.8f;
constexpr f32 kKelbunAtkHeldAimTest = 6.4f, kKelbunAtkHeldAimGap = 5.0f, kKelbunAtkHeldAim = 8.0f;
constexpr f32 kKelbunAtkLaunchUp = 60.0f;
constexpr int32 kKelbunAtkSnowFill = 20, kSnowFillRoundTable = 18, kSnowFillReworked = 7;
constexpr f32 kKelbunAtkKickSnowballSpeed = 16.0f, kKelbunAtkKickSnowballSlow = 12.0f, kKelbunAtkKickAhead = 1.0f;
constexpr f32 kKelbunAtkTrembleMagnitude = 40.0f, kKelbunAtkTrembleTime = 0.5f, kKelbunAtkTrembleScale = 0.04f,
              kKelbunAtkTrembleFor = 0.2f;
constexpr f32 kKelbunAtkJumpX = 3.0f, kKelbunAtkJumpY = 70.0f, kKelbunAtkJumpOff = 1.0f, kKelbunAtkOffMargin = 3.0f;
constexpr f32 kKelbunAtkThrustInset = 2.4f, kKelbunAtkThrustNarrow = 1.6f, kKelbunAtkThrustRoundTable = 4.0f,
              kKelbunAtkThrustHigh = 8.0f;
constexpr f32 kKelbunAtkThrustSpeed = -50.0f, kThrustSpeedReworked = -40.0f;
constexpr uint32 kKelbunAtkThrustCategory = 16, kKelbunAtkThrustMask = 0x82C7;
constexpr f32 kKelbunAtkLandWait = 0.7f, kLandWaitReworked = 0.4f;
constexpr f32 kKelbunAtkSecondLeapHealth = 0.1f;
constexpr f32 kKelbunAtkLowHealthLeap = 0.3f;
constexpr f32 kKelbunAtkSpecialReach = 19.2f, kKelbunAtkPillarClear = 9.6f;
constexpr int32 kKelbunAtkWolfTypeKey = 142;

enum AttackSound : int32 {
    kAttackSound_Kick = 340,     // "EFFECT_VEZADIZIVAV_KICK"
    kAttackSound_Charge = 341,   // "EFFECT_VEZADIZIVAV_CHARGE"
    kAttackSound_Launch = 342,   // "EFFECT_VEZADIZIVAV_SNOWBALL_LAUNCH"
    kAttackSound_Jump = 345,     // "EFFECT_VEZADIZIVAV_JUMP"
    kAttackSound_Slam = 346,     // "EFFECT_VEZADIZIVAV_SLAM"
    kAttackSound_Step = 347,     // "EFFECT_VEZADIZIVAV_WALK_STEP"
    kAttackSound_Slash = 348,    // "EFFECT_VEZADIZIVAV_SLASH"
    kAttackSound_Stomp = 351,    // "EFFECT_VEZADIZIVAV_STOMP"
    kAttackSound_Explode = 199,  // "EFFECT_EXPLODE_SMALL"
};

bool WasBlocking(int32 state) {
    return state == VezadIzivavBoss::kState_Block || state == VezadIzivavBoss::kState_Deflect;
}

}  // namespace

// --- Operations -----------------------------------------------------------------------------------

bool VezadIzivavBoss::IsAttackedFromAbove() {
    if (m_downAttackTimer > (IsReaper() ? kAboveTimeReaper : kKelbunAtkAboveTime)) return false;
    return PlayerUtil::FindActivePlayerAttackingFromAbove(GetPosition(), IsFacingLeft()) != nullptr;
}

void VezadIzivavBoss::SpawnPillar(int32 slot, f32 x, f32 y, f32 z, int32 height, int32 column) {
    if (slot < 0 || slot >= kPillarSlots) return;
    tbEnv* env = GetEnv();
    if (VezadIzivavPillar* old = GetPillar(slot)) {
        old->GetStateComponent().SetState(VezadIzivavPillar::kState_Shattered);
        m_pillars[slot].Set(nullptr);
        if (m_pillarCount > 0) --m_pillarCount;
    }
    bool special = false;
    if (IsKing() && m_specialPillars < 2 && env) {
        tbVector3 nearest;
        PlayerUtil::GetNearestActivePlayerPositionX(&nearest, x);
        const bool near = PlayerUtil::GetPlayerActiveCount() > 0 && std::fabs(nearest.x - x) <= kKelbunAtkSpecialReach;
        if (near && m_specialPillars + int32(env->CountActorsByType(kKelbunAtkWolfTypeKey)) < 2) {
            special = true;
            ++m_specialPillars;
        }
    }
    auto* pillar = new (std::nothrow) VezadIzivavPillar(env, tbVector3(x, y, z), height, column, special);
    if (!pillar) return;
    if (env) env->AddActor(pillar);
    m_pillars[slot].Set(pillar);
    ++m_pillarCount;
}

void VezadIzivavBoss::UpdateDigApproach() {
    const gkEnvPlayer* target = GetTarget();
    if (!target || m_digSlashTimer <= kKelbunAtkDigApproachTime || !IsFacingTarget()) return;
    if (GetTargetPosition().y < GetPosition().y + kKelbunAtkDigRise && IsTargetInRangeX(kKelbunAtkDigRangeX, false)) {
        m_walkKick = false;
        m_state.SetState(kState_DigSlash);
    }
}

// --- Enter ----------------------------------------------------------------------------------------

void VezadIzivavBoss::EnterAttack(int32 state) {
    const f32 facing = ApplyFacing(1.0f);
    switch (state) {
        case kState_Idle: EnterIdle(); break;
        case kState_Walk:
            PlayMain("walk", -1, m_reworked ? 1.25f : 1.0f);
            SetVelocityVec(tbVector3(facing * (m_reworked ? kWalkSpeedReworked : kKelbunAtkWalkSpeed), 0.0f, 0.0f));
            SetBodyAttack(kBodyAttack);
            break;
        case kState_DigSlash:
            m_digSlashTimer = 0.0f;
            FaceTarget(0.0f);
            PlayMain(AttackAnim("digSlash", "digSlashEX"), 1);
            SetVelocityVec(tbVector3());
            if (m_reworked) SetBodyAttack(kDigSlashAttack);
            PlaySound(kAttackSound_Slash);
            break;
        case kState_Block:
            PlayMain("overHeadBlock", -1);
            SetVelocityX(0.0f);
            if (m_reworked) {
                SetAccelerationX(0.0f);
                m_blockHits = 0;
            }
            break;
        case kState_Deflect:
            PlayMain(m_reworked ? "overHeadDeflect2" : "overHeadDeflect", 1);
            SetBodyAttack(m_reworked ? kDeflectReworkedAttack : kDeflectAttack);
            break;
        case kState_ScoopCharge: EnterScoopCharge(); break;
        case kState_HitWall: EnterHitWall(facing); break;
        case kState_ScoopSwing:
            PlayMain("scoopSwing", 1, 1.0f, true);
            SetVelocityX(facing * kKelbunAtkSwingSpeed);
            SetAccelerationX(facing * kKelbunAtkSwingBrake);
            PlaySound(kAttackSound_Launch);
            break;
        case kState_Stomp:
            PlayMain(AttackAnim("stomp", "stompEX"), 1, (m_reworked && (m_stompCount & 1)) ? 0.75f : 1.0f);
            if (m_reworked) SetBodyAttack(kStompAttack);
            SetVelocityX(0.0f);
            m_stompLanded = false;
            m_specialPillars = 0;
            m_stompFrameDone = false;
            break;
        case kState_Kick: {
            m_walkKick = true;
            SetVelocityX(0.0f);
            const bool fast = (m_comboIndex == 1 && m_kickCount == 2) || (m_comboIndex == 2 && m_kickCount == 3);
            PlayMain(AttackAnim("kick", "kickEX"), 1, fast ? 1.5f : 1.0f);
            PlaySound(kAttackSound_Kick);
            if (m_reworked) SetBodyAttack(kBodyAttack);
            break;
        }
        case kState_Tremble: EnterTremble(); break;
        case kState_Jump:
            FaceTarget(0.0f);
            PlayMain("jumpRise", -1);
            SetGravity(kKelbunAtkAttackGravity);
            SetVelocityVec(tbVector3(ApplyFacing(kKelbunAtkJumpX), kKelbunAtkJumpY, 0.0f));
            PlaySound(kAttackSound_Jump);
            break;
        case kState_DownThrust: EnterDownThrust(); break;
        case kState_Landing: EnterLanding(); break;
        default: break;
    }
}

void VezadIzivavBoss::EnterIdle() {
    m_stateBeforeIdle = m_state.GetPreviousState();
    m_combat.SetMasks(2, 5);
    SetBodyAttack(kBodyAttack);
    if (HealthFraction() >= m_phaseThreshold) {
        PlayMain("idle", -1);
        SetVelocityVec(tbVector3());
        SetGravity(kKelbunAtkAttackGravity);
    } else if (m_phaseTwo) {
        PlayMain("idle", -1);
    } else {
        m_state.SetState(kState_Walk);
        return;
    }
    // The wait before the next move.
    if (HealthFraction() >= 1.0f) {
        m_idleWait = m_shortWait ? 0.0f : kKelbunAtkFullHealthWait;
        m_shortWait = false;
    } else {
        const int32 limit = m_comboIndex == 1 ? 2 : 3;
        f32 wait = m_kickCount == 0 ? kKelbunAtkFirstKickWait : kKelbunAtkComboWait;
        if (m_kickCount == limit) wait = kKelbunAtkComboWait;
        if (m_comboIndex == 1 && m_kickCount == 1) wait = 0.0f;
        if (m_comboIndex == 2 && m_kickCount == 2) wait = 0.0f;
        if (WasBlocking(m_stateBeforeIdle)) wait = 0.0f;
        m_idleWait = wait;
    }
}

void VezadIzivavBoss::EnterScoopCharge() {
    PlayMain("scoopCharge", -1, 1.25f);
    f32 speed =
        IsReaper() ? kChargeSpeedReaper : ((IsAlchemist() || IsKing()) ? kChargeSpeedSlow : kKelbunAtkChargeSpeed);
    if (!m_pillarHit) {
        if (m_pillarCount == 0) {
            FaceRight();
            if (m_arenaCentre.x < GetPosition().x) FaceLeft();
        } else {
            for (int32 s = 0; s < kPillarSlots; ++s) {
                const VezadIzivavPillar* pillar = GetPillar(s);
                if (pillar && IsFacingX(pillar->GetPosition().x)) {
                    speed = HealthFraction() < m_lowHealth ? kChargeSpeedPillarsLow : kChargeSpeedPillars;
                    return;
                }
            }
        }
        FaceTarget(0.0f);
    }
    m_walkCount = 0;
    SetVelocityVec(tbVector3(ApplyFacing(speed), 0.0f, 0.0f));
    PlaySound(kAttackSound_Charge);
    m_pillarHit = false;
}

void VezadIzivavBoss::EnterHitWall(const f32 facing) {
    SetVelocityX(0.0f);
    PlayMain("hitWall", 1);
    for (tbListNode* node = GetChildren().GetHead(); node; node = node->GetNext()) {
        auto* ball = dynamic_cast<VezadIzivavSnowball*>(node->Get<tbActor>());
        if (ball && ball->GetState() == VezadIzivavSnowball::kState_Held) {
            ball->GetStateComponent().SetState(VezadIzivavSnowball::kState_Burst);
        }
    }
    SetVelocityX(facing * kKelbunAtkHitWallSpeed);
    SetAccelerationX(-facing * kKelbunAtkHitWallSpeed);
}

void VezadIzivavBoss::EnterTremble() {
    ++m_jumpCount;
    FaceTarget(0.0f);
    if (m_pAnim) m_savedOffset = m_pAnim->GetOffset();
    m_tremble.SetMagnitude(kKelbunAtkTrembleMagnitude);
    m_tremble.m_shakeX = m_tremble.m_shakeY = 1;
    m_tremble.SetDuration(kKelbunAtkTrembleTime);
    PlayMain("idle", -1);
    if (m_state.GetPreviousState() == kState_Leap) {
        // Called down from its seat: the fighting form leaves the table.
        if (m_pAnim) m_pAnim->SetVisible(true);
        if (m_eating) m_eating->SetVisible(false);
        if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
        SetVelocityVec(tbVector3());
        if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->m_acceleration = tbVector3();
        FaceTarget(0.0f);
    }
    SetBodyAttack(kBodyAttack);
}

void VezadIzivavBoss::EnterDownThrust() {
    PlayMain("downThrust", -1);
    const f32 narrow = (m_roundTable || m_reworked) ? kKelbunAtkThrustNarrow : 0.0f;
    const f32 lo = m_arena.GetMin().x + kKelbunAtkThrustInset + narrow,
              hi = m_arena.GetMax().x - kKelbunAtkThrustInset - narrow;
    // Without a player or a remembered x the boss comes down over the arena's middle.
    f32 x = m_arenaCentre.x;
    const int32 players = PlayerUtil::GetPlayerActiveCount();
    gkEnvPlayer* chosen =
        players > 0 ? PlayerUtil::GetPlayerActive(int32(tbRandom::Range(0.0f, f32(players))) % players) : nullptr;
    if (chosen && chosen->GetActor()) x = chosen->GetActor()->GetPosition().x;
    if (m_targetX != 0.0f) {
        x = m_targetX;
        m_targetX = 0.0f;
    }
    x = x < lo ? lo : (x > hi ? hi : x);
    if (m_roundTable && m_spikesPending) {
        x = x <= m_arenaCentre.x ? m_arena.GetMax().x - kKelbunAtkThrustRoundTable
                                 : m_arena.GetMin().x + kKelbunAtkThrustRoundTable;
    }
    const tbVector3 at(x, m_arena.GetMax().y + kKelbunAtkThrustHigh, GetPosition().z);
    SetPosition(at);
    if (m_pBody) m_pBody->SetPosition(at);
    SetVelocityVec(tbVector3(0.0f, m_reworked ? kThrustSpeedReworked : kKelbunAtkThrustSpeed, 0.0f));
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->m_acceleration = tbVector3();
    if (m_pBody) m_pBody->SetCollisionFilter(kKelbunAtkThrustCategory, kKelbunAtkThrustMask);
}

void VezadIzivavBoss::EnterLanding() {
    Shake(12.0f, 1.0f);
    PlayMain("downThrust", -1);
    SetVelocityVec(tbVector3());
    SetGravity(kKelbunAtkAttackGravity);
    if (m_roundTable && m_spikesPending) {
        CreateSpikeRow(2, 23);
    } else {
        BreakSpikeCovers(GetPosition().x - ApplyFacing(kCell), 4, false);
    }
    PlaySound(kAttackSound_Slam);
    PlaySound(kAttackSound_Explode);
}

// --- Update ---------------------------------------------------------------------------------------

void VezadIzivavBoss::UpdateIdle() {
    FaceTarget(0.0f);
    const f32 t = m_state.GetTimeInState();
    const f32 health = HealthFraction();
    if (health >= 1.0f) {
        m_comboIndex = 0;
        if (t >= m_idleWait) m_state.SetState(kState_Kick);
        return;
    }
    if (health < m_phaseThreshold) {
        if (!m_phaseTwo) {
            m_state.SetState(kState_Walk);
        } else if (t > kKelbunAtkPhaseTwoWait) {
            m_phaseTwo = false;
            m_state.SetState(kState_ScoopCharge);
        }
        return;
    }
    if (IsAttackedFromAbove()) {
        m_state.SetState(kState_Block);
        return;
    }
    if (t < m_idleWait) return;
    const int32 limit = m_comboIndex == 1 ? 2 : 3;
    if (m_kickCount >= limit) {
        m_state.SetState(kState_ScoopCharge);
        m_comboIndex = (m_comboIndex + 1) % 3;
        m_kickCount = 0;
    } else {
        ++m_kickCount;
        m_state.SetState(kState_Kick);
    }
}

void VezadIzivavBoss::UpdateWalk() {
    const f32 speed = m_reworked ? kWalkSpeedReworked : kKelbunAtkWalkSpeed;
    if (m_pBody && m_pBody->IsTouchingWall(IsFacingLeft())) {
        if (IsFacingLeft()) {
            FaceRight();
        } else {
            FaceLeft();
        }
    }
    SetVelocityX(ApplyFacing(speed));
    if (m_pAnim && m_pAnim->HasFrameChanged() && (MainFrame() == 1 || MainFrame() == 6)) PlaySound(kAttackSound_Step);
    if (IsAttackedFromAbove()) {
        m_state.SetState(kState_Block);
        return;
    }
    const int32 previous = m_state.GetPreviousState();
    f32 wait = kKelbunAtkWalkWait;
    if (WasBlocking(previous) || (m_reworked && previous == kState_Idle && WasBlocking(m_stateBeforeIdle))) wait = 0.0f;
    if (m_state.GetTimeInState() >= wait && !m_state.IsStatePending()) {
        const tbVector3 target = GetTarget() ? GetTargetPosition() : GetPosition();
        const f32 d = target.x >= GetPosition().x ? 1.0f : -1.0f;
        const f32 reach = m_reworked ? kReachReworked : kKelbunAtkReach;
        // The count walks the boss's facing; the look ahead is toward the target.
        const int32 n = CountCoveredSpikesFrom(GetPosition().x + d * reach, 3);
        if (n < 2) {
            ++m_walkCount;
            if (m_walkCount > 3 && m_walkKick) {
                m_walkKick = false;
                m_state.SetState(kState_ScoopCharge);
            } else {
                m_state.SetState(kState_Kick);
            }
        } else {
            m_walkKick = false;
            m_state.SetState(kState_DigSlash);
        }
        const int32 limit =
            (m_roundTable ? kStompLimitRoundTable : kKelbunAtkStompLimit) + (m_reworked ? kStompLimitReworked : 0);
        const bool earlyAllowed = m_reworked && !m_earlyStompUsed && HealthFraction() <= kKelbunAtkEarlyStompHealth;
        if ((m_pillarPhase || earlyAllowed || CountCoveredSpikes() < limit) && m_stompTimer > kKelbunAtkStompCooldown &&
            (!m_reworked || m_pillarCount < kKelbunAtkMaxPillarsToStomp)) {
            m_stompTimer = 0.0f;
            m_walkKick = false;
            m_state.SetState(kState_Stomp);
            if (earlyAllowed) m_earlyStompUsed = true;
        }
    }
    if (!(m_state.IsStatePending() && m_state.GetPendingState() == kState_Stomp)) UpdateDigApproach();
    if (IsAttackedFromAbove()) m_state.SetState(kState_Block);
}

void VezadIzivavBoss::UpdateStompFrame() {
    Shake(7.0f, 1.0f);
    tbVector3 nearest;
    PlayerUtil::GetNearestActivePlayerPositionX(&nearest, GetPosition().x);
    if (PlayerUtil::GetPlayerActiveCount() > 0) m_targetX = nearest.x;
    PlaySound(kAttackSound_Stomp);
    const bool odd = (m_stompCount & 1) != 0;
    if (m_reworked && odd) {
        m_pillarPhase = false;
        for (int32 s = 0; s < kPillarSlots && m_pillarCount < kPillarSlots; ++s) {
            int32 column = 6 * s + 3 + int32(tbRandom::Range(0.0f, 3.0f));
            if (column > kCellCount - 1) column = kCellCount - 1;
            const int32 height = int32(tbRandom::Range(0.0f, IsKing() ? 3.0f : 4.0f));
            const tbVector3 point(m_rowOrigin.x + f32(column) * kCell + 0.8f,
                                  m_rowOrigin.y + f32(height) * kCell + 30.0f, m_rowOrigin.z);
            tbVector3 nearestToPoint;
            PlayerUtil::GetNearestActivePlayerPositionX(&nearestToPoint, point.x);
            const bool clear = PlayerUtil::GetPlayerActiveCount() == 0 ||
                               std::fabs(nearestToPoint.x - point.x) > kKelbunAtkPillarClear;
            if (!GetPillar(s) && clear) SpawnPillar(s, point.x, point.y, point.z, height, column);
        }
    } else {
        int32 n = CountCoveredSpikes();
        const int32 target =
            (m_roundTable ? kSnowFillRoundTable : kKelbunAtkSnowFill) + (m_reworked ? kSnowFillReworked : 0);
        if (m_reworked) m_pillarPhase = true;
        const int32 last = m_firstCell + m_liveCells - 1;
        // Each pass over the groups must refill something; a pass that refills nothing ends it,
        // so a row without open cells (or without cells at all) never holds the stomp.
        bool filled = true;
        while (n < target && filled && m_liveCells > 0) {
            filled = false;
            for (int32 start = m_firstCell; start <= last && n <= target; start += 3) {
                int32 pick = start + int32(tbRandom::Range(0.0f, 3.0f));
                if (pick > last) pick = last;
                VezadIzivavSpike* cell = GetCell(pick);
                if (cell && cell->GetState() == VezadIzivavSpike::kState_Open) {
                    cell->Refill();
                    ++n;
                    filled = true;
                }
                if (m_reworked && tbRandom::Range(0.0f, 4.0f) < 3.0f) {
                    const int32 other = start + ((pick - start + 1 + int32(tbRandom::Range(0.0f, 2.0f))) % 3);
                    VezadIzivavSpike* second = other <= last ? GetCell(other) : nullptr;
                    if (second && second->GetState() == VezadIzivavSpike::kState_Open) {
                        second->Refill();
                        ++n;
                        filled = true;
                    }
                }
                if (n > target) break;
            }
        }
    }
    ++m_stompCount;
}

void VezadIzivavBoss::UpdateAttack(int32 state) {
    const f32 t = m_state.GetTimeInState();
    const f32 facing = ApplyFacing(1.0f);
    switch (state) {
        case kState_Idle: UpdateIdle(); break;
        case kState_Walk: UpdateWalk(); break;
        case kState_DigSlash:
            if (FrameReached(1)) {
                const f32 x = GetPosition().x + facing * (m_reworked ? kDigReachReworked : kKelbunAtkDigReach);
                const bool grounded = m_pBody && m_pBody->IsOnGround() &&
                                      (m_pBody->GetContactBits() & tbPhysicsComponentBox2D::kContactWallLeft) == 0;
                if (grounded && BreakSpikeCovers(x, 3, true)) Shake(3.0f, 0.6f);
            }
            if (AnimEnded()) m_state.SetState(kState_Walk);
            break;
        case kState_Block: UpdateBlock(t); break;
        case kState_Deflect:
            if (AnimEnded()) m_state.SetState(kState_Idle);
            break;
        case kState_ScoopCharge: UpdateScoopCharge(); break;
        case kState_HitWall: UpdateHitWall(t, facing); break;
        case kState_ScoopSwing: UpdateScoopSwing(facing); break;
        case kState_Stomp: UpdateStomp(); break;
        case kState_Kick: UpdateKick(facing); break;
        case kState_Tremble: {
            m_tremble.Update(GetDeltaTime());
            const tbVector3 o = m_tremble.GetOffset();
            if (m_pAnim) m_pAnim->SetOffset(m_savedOffset + tbVector3(o.x, o.y, 0.0f) * kKelbunAtkTrembleScale);
            if (t > kKelbunAtkTrembleFor) m_state.SetState(kState_Jump);
            break;
        }
        case kState_Jump:
            if (t > kKelbunAtkJumpOff && !IsOnScreen(kKelbunAtkOffMargin)) m_state.SetState(kState_DownThrust);
            break;
        case kState_DownThrust:
            if (IsOnGround()) m_state.SetState(kState_Landing);
            break;
        case kState_Landing: UpdateLanding(t); break;
        default: break;
    }
}

void VezadIzivavBoss::UpdateBlock(f32 t) {
    if (!IsAttackedFromAbove()) {
        const f32 wait = IsReaper() ? kBlockWaitReaper : kKelbunAtkBlockWait;
        const tbVector3 point = GetPosition() + tbVector3(0.0f, IsReaper() ? kKelbunAtkBlockRise : 0.0f, 0.0f);
        const bool below = PlayerUtil::FindActivePlayerBelowY(point) != nullptr;
        const bool release =
            m_reworked ? (t > wait && (below || PlayerUtil::AnyActiveOnGround())) : (t > wait || below);
        if (release) m_state.SetState(kState_Idle);
    } else if (t > ((PlayerUtil::IsCoop() || IsReaper()) ? kDeflectAfterFast : kKelbunAtkDeflectAfter)) {
        m_state.SetState(kState_Deflect);
    }
    if (m_reworked) UpdateDigApproach();
}

void VezadIzivavBoss::UpdateScoopCharge() {
    if (m_pillarHit) {
        m_state.SetState(kState_HitWall);
        return;
    }
    const f32 edge = m_roundTable ? kChargeEdgeRoundTable : kKelbunAtkChargeEdge;
    const f32 x = GetPosition().x;
    if ((IsFacingLeft() && x < m_arena.GetMin().x + edge) || (!IsFacingLeft() && x > m_arena.GetMax().x - edge)) {
        m_state.SetState(kState_ScoopSwing);
    }
}

void VezadIzivavBoss::UpdateHitWall(f32 t, f32 facing) {
    if (Velocity().x * facing <= 0.0f) {
        SetVelocityX(0.0f);
        SetAccelerationX(0.0f);
        if (m_pAnim && !m_pAnim->IsPlaying("idle")) PlayMain("idle", -1);
    }
    if (m_state.PassedTime(kKelbunAtkHitWallIdle)) PlayMain("idle", -1);
    const bool low = HealthFraction() < (IsKing() ? kHitWallLowKing : kKelbunAtkHitWallLow);
    if ((IsAttackedFromAbove() && !low) || t > kKelbunAtkHitWallWait) m_state.SetState(kState_ScoopCharge);
}

void VezadIzivavBoss::UpdateScoopSwing(f32 facing) {
    if (FrameReached(2)) {
        const tbVector3 launch = GetPosition() + tbVector3(facing * kKelbunAtkLaunchAhead, kKelbunAtkLaunchDrop, 0.0f);
        const tbVector3 target = GetTarget() ? GetTargetPosition() : GetPosition();
        tbVector3 aim(target.x + facing * kKelbunAtkAimAhead, m_arena.GetMin().y + kKelbunAtkAimFloor, 0.0f);
        if (CountHeldSnowballs() > 0 &&
            std::fabs(target.x + facing * kKelbunAtkHeldAimTest - GetPosition().x) > kKelbunAtkHeldAimGap) {
            aim.x = target.x + facing * kKelbunAtkHeldAim;
        }
        const tbVector3 v =
            tbPhysicsUtils::ComputeLaunchVelocity(launch, aim, kKelbunAtkAttackGravity, kKelbunAtkLaunchUp, true);
        if (tbEnv* env = GetEnv()) {
            env->AddActor(new (std::nothrow) VezadIzivavSnowball(env, launch, v, aim.y));
        }
        m_snowballThrown = true;
    }
    if (Velocity().x * facing < 0.0f) {
        SetVelocityX(0.0f);
        SetAccelerationX(0.0f);
    }
    if (AnimEnded()) {
        if (m_phaseTwo) {
            m_jumpCount = 0;
            m_state.SetState(kState_Tremble);
        } else {
            m_state.SetState(kState_Idle);
        }
    }
}

void VezadIzivavBoss::UpdateStomp() {
    if (FrameReached(4) && !(m_reworked && m_stompFrameDone)) {
        m_stompFrameDone = true;
        UpdateStompFrame();
    }
    if (AnimEnded()) {
        if ((m_reworked && (m_stompCount & 1) == 0) || HealthFraction() <= kKelbunAtkLowHealthLeap) {
            m_jumpCount = 0;
            m_state.SetState(kState_Tremble);
        } else {
            m_state.SetState(kState_Idle);
        }
    }
}

void VezadIzivavBoss::UpdateKick(f32 facing) {
    if (FrameReached(1)) {
        const f32 half = m_pBody ? m_pBody->GetHalfExtents().y : 0.0f;
        const f32 speed = m_thresholdCrossed ? kKelbunAtkKickSnowballSlow : kKelbunAtkKickSnowballSpeed;
        auto* ball = new (std::nothrow)
            VezadIzivavSnowball(GetEnv(), GetPosition() + tbVector3(facing * kKelbunAtkKickAhead, -half, 0.0f),
                                tbVector3(facing * speed, 0.0f, 0.0f), 0.0f);
        if (ball) AddChild(ball);
    }
    if (m_reworked && MainFrame() >= 3) SetBodyAttack(kBodyAttack);
    if (AnimEnded()) m_state.SetState(kState_Idle);
}

void VezadIzivavBoss::UpdateLanding(f32 t) {
    if (t > (m_reworked ? kLandWaitReworked : kKelbunAtkLandWait)) {
        if (m_roundTable && m_spikesPending) {
            m_spikesPending = false;
            m_state.SetState(kState_StartPause);
        } else if (HealthFraction() <= kKelbunAtkSecondLeapHealth && m_jumpCount < 2) {
            m_state.SetState(kState_Tremble);
        } else {
            m_state.SetState(kState_Idle);
        }
    }
}
