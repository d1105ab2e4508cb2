#include "fighters/btReriruVovade.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "data/tbFileReader.h"
#include "effects/AnimEffect.h"
#include "effects/SpakEffect.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttackParameters.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAIScoreCurve.h"
#include "fighters/btReriruVovadeDizadi.h"
#include "framework/ObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/KnockbackComponent.h"
#include "world/tbEnv.h"

namespace {

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef kShieldPunch = {1.0f, 20.0f, {0.25f, 1.4f, 0.0f}, 0, 1, 0.083333336f, 1.0f, 0};
const AttackDef kShieldForwardBash = {1.0f, 24.0f, {0.6f, 1.1f, 0.0f}, 0, 1, 0.15f, 1.0f, 0};
const AttackDef kShieldUpwardBash = {1.0f, 24.0f, {0.3f, 1.75f, 0.0f}, 0, 1, 0.15f, 1.0f, 0};

constexpr uint32 kShieldTossPermissions = 0x3480880, kShieldTossAirPermissions = 0x1480880;
constexpr uint32 kShieldBashIntroPermissions = 0x1C80880, kShieldReboundPermissions = 0xC00080;
constexpr uint32 kShieldReboundLatePermissions = 0x404904F0;
constexpr uint32 kShieldPunchPermissions = 0x3C80880, kShieldPunchAirPermissions = 0x1C80880;
constexpr uint32 kShieldBashCollision = 0x1000000u, kShieldBashCollisionHigh = 8;
constexpr f32 kShieldTossCarry = 8.0f, kShieldAirCarry = 10.0f, kShieldTossRise = 10.0f, kShieldPunchRise = 7.0f;
constexpr f32 kShieldAirBrake = 37.5f, kShieldFriction = 50.0f, kShieldBashBrake = 60.0f;
constexpr f32 kShieldSpecialRearm = 0.28333333f, kShieldBashRearm = 0.2f, kShieldBashAttackOff = 0.45f;
constexpr f32 kShieldThrowLift = 0.8f, kShieldAnchorShift = 4.0f;
constexpr f32 kShieldTossPush = 18.0f, kShieldPunchPush = 25.0f, kShieldPushTime = 0.3f, kShieldMotionPush = 22.0f;
constexpr f32 kShieldPunchStep = 4.0f;
constexpr int32 kShieldPunchStepFrame = 4;
constexpr f32 kShieldReboundShakeTime = 0.13333334f, kShieldReboundRise = 22.0f, kShieldReboundLate = 0.3f,
              kShieldReboundAirEnd = 0.4f, kShieldReboundBack = 0.8f;
/// How far the rebound's shake moves the sprite up and down from where it is drawn on his body.
constexpr f32 kShieldReboundShake = 0.1f;
constexpr f32 kShieldBlockedRecover = 0.3f, kShieldBlockedEnd = 0.1f;
constexpr f32 kShieldJumpHeldLong = 100.0f;
constexpr f32 kShieldBlockStop = 0.16666667f, kShieldProjectileStop = 0.083333336f;
constexpr f32 kShieldBlockPush = 15.0f, kShieldBlockPushStrong = 30.0f, kShieldBlockPushDecel = 75.0f;
constexpr uint32 kShieldTeamBits = 0x7BC0;
constexpr int32 kShieldProjectileType = 2, kShieldThrownType = 19, kShieldSparkType = 30, kShieldIgnoredType = 46;
constexpr int32 kShieldStrongTypes[2] = {4, 11};
constexpr int32 kShieldTargetType = 425, kShieldTargetModeObject = 422, kShieldBouncerType = 362,
                kShieldNoBlockType = 44;
constexpr uint32 kShieldAnswerRecoil = 10, kShieldAnswerStrong = 74;
constexpr f32 kShieldOriginAhead = 0.45f;
constexpr int32 kShieldSoundToss = 296, kShieldSoundBash = 682, kShieldSoundRebound = 785, kShieldSoundPunch = 694,
                kShieldSoundBlock = 380, kShieldSoundBlockHeavy = 246;
constexpr f32 kShieldBashVolume = 0.9f;
constexpr int32 kShieldBlockSpark = 7, kShieldReboundSpark = 0;
/// The rebound's spark flies from this far in front of him.
constexpr f32 kShieldReboundSparkAt = 0.8f;
constexpr f32 kShieldParryDepth = -1.0f;
// The levels whose computer swings as soon as its chosen row reaches: a foe walking in punches
// first while they wait for their next think. Level 9 thinks often enough and lost more with it,
// and with it at level 7 as well level 9 beat level 7 less often.
constexpr int32 kArrivalStrikeFirst = 5, kArrivalStrikeLast = 6;

using ShieldParams = BattleAIAttackParameters;
using ShieldCurve = BattleAIScoreCurve;

tbVector3 ShieldUnit(f32 x, f32 y) {
    const f32 length = std::sqrt(x * x + y * y);
    return tbVector3(x / length, y / length, 0.0f);
}

ShieldParams ShieldMelee(f32 sizeX, f32 sizeY, f32 offsetY) { return ShieldParams::Melee(sizeX, sizeY, offsetY); }

ShieldParams ShieldThrow(f32 sizeX, f32 sizeY, f32 offsetX, f32 offsetY, const tbVector3& v) {
    ShieldParams record = ShieldParams::Projectile({sizeX, sizeY, offsetX, offsetY, v.x, v.y, 0.1f});
    record.m_gravity.x = 71.4f;
    return record;
}

ShieldParams ShieldDash(f32 sizeX, f32 sizeY, f32 offsetX, f32 offsetY, f32 speed, const tbVector3& direction) {
    ShieldParams record = ShieldParams::Dash(sizeX, sizeY, speed, direction);
    record.m_offsetX = offsetX;
    record.m_offsetY = offsetY;
    return record;
}

BattleAIAttackEntry ShieldTossRow(int32 index, const char* name, int32 inputKind, const ShieldParams& melee,
                                  const tbVector3& velocity, f32 lift) {
    return BattleAIAttackEntry::Row(index, name, {btReriruVovade::kStateToss, btReriruVovade::kStateTossAir})
        .Class(inputKind)
        .Flags(0x27)
        .Records(melee, ShieldThrow(0.8f, 0.8f, 1.8f, lift, velocity), ShieldThrow(1.2f, 1.2f, 0.0f, 0.0f, velocity))
        .Curve(ShieldCurve::Kind3(1.0f, 2.25f));
}

BattleAIAttackEntry ShieldBashRow(int32 index, const char* name, int32 inputKind, const ShieldParams& first,
                                  const ShieldParams& second, bool upward) {
    BattleAIAttackEntry row = BattleAIAttackEntry::Row(index, name,
                                                       {btReriruVovade::kStateBashIntro, btReriruVovade::kStateBash,
                                                        btReriruVovade::kStateBashRebound})
                                  .Class(inputKind)
                                  .Flags(0x7)
                                  .Time(0.13333334f)
                                  .Records(ShieldMelee(4.0f, 1.4f, 0.2f), first, second)
                                  .Curve(ShieldCurve::Kind1(1.0f, 2.5f));
    row.m_ints[0] = 1;
    row.m_ints[2] = -1;
    if (upward) row.m_ints[1] = 1;
    return row;
}

const BattleAIMovementConfig kShieldMovements[] = {
    {4, {11.2f, 0.0f, 0.0f}, 0, btReriruVovade::kStateBashIntro, -1, 0x1100, 0, 0, {}},
    {5, {6.4f, 3.2f, 0.0f}, 0, btReriruVovade::kStateBashIntro, -1, 0x1101, 0, 0, {}},
};

}  // namespace

const char* const btReriruVovade::kVariants[kVariantCount][2] = {
    {"fall", "fallNoBig"},
    {"idle", "idleNoBig"},
    {"jumpRise", "jumpRiseNoBig"},
    {"runLoop", "runLoopNoBig"},
    {"getHit", "getHitNoBig"},
    {"shoulderBashIntro", "shoulderBashIntroNoBig"},
    {"shoulderBash", "shoulderBashNoBig"},
    {"shoulderBashUpIntro", "shoulderBashUpIntroNoBig"},
    {"shoulderBashUp", "shoulderBashUpNoBig"},
    {"shoulderBashRecover", "shoulderBashRecoverNoBig"},
    {"shoulderBashRecoverAir", "shoulderBashRecoverAirNoBig"},
    {"shoulderBashUpRecover", "shoulderBashUpRecoverNoBig"},
    {"idleDown", "idleDownNoDizadi"},
    {"skid", "skidNoBig"},
    {"punchAir", "punchAirNoBig"},
    {"punch", "punchNoBig"},
    {"parry", "parryNoBig"},
    {"parryAir", "parryAirNoBig"},
    {"parryAttack", "parryAttackNoBig"},
    {"parryAttackIntro", "parryAttackIntroNoBig"},
    {"parryAttackIntroAir", "parryAttackIntroAirNoBig"},
    {"parryAttackAir", "parryAttackAirNoBig"},
    {"parryRecover", "parryRecoverNoBig"},
    {"parryRecoverAir", "parryRecoverAirNoBig"},
    {"stunned", "stunnedNoBig"},
};

const tbVector3& btReriruVovade::GetDownThrow() {
    static const tbVector3 s_down = ShieldUnit(0.35f, -0.65f);
    return s_down;
}

const tbVector3& btReriruVovade::GetUpThrow() {
    static const tbVector3 s_up = ShieldUnit(1.0f, 0.4f);
    return s_up;
}

const BattleAIAttackEntry btReriruVovade::s_attackParameters[kAttackRowCount] = {
    ShieldTossRow(0, "Toss", 0, ShieldMelee(3.0f, 2.0f, 0.0f), tbVector3(kThrowSpeed, 0.0f, 0.0f), 2.0f)
        .Time(0.18333334f),
    ShieldTossRow(1, "Toss up", 10, ShieldMelee(3.0f, 0.6f, 0.6f), GetUpThrow() * kThrowSpeed, 2.8f),
    ShieldTossRow(2, "Toss down", 11, ShieldMelee(3.0f, 0.6f, -0.2f), GetDownThrow() * kThrowSpeed, 2.8f),
    BattleAIAttackEntry::Row(3, "Blow", {kStatePunch, kStatePunchAir})
        .Class(0)
        .Flags(0x7)
        .Time(0.1f)
        .Records(ShieldMelee(4.0f, 0.6f, 0.05f), ShieldMelee(3.5f, 1.2f, 0.0f), ShieldMelee(4.5f, 1.2f, 0.0f))
        .Curve(ShieldCurve::Kind1(1.0f, 1.5f)),
    ShieldBashRow(4, "Rush", 1, ShieldDash(0.8f, 1.4f, 0.5f, 0.5f, 9.8f, tbVector3(1, 0, 0)),
                  ShieldDash(0.8f, 1.4f, 0.5f, 0.5f, 9.5f, tbVector3(1, 0, 0)), false),
    ShieldBashRow(5, "Rush Up", 13, ShieldDash(1.4f, 1.3f, 0.3f, 1.3f, 9.8f, tbVector3(0, 1, 0)),
                  ShieldDash(1.2f, 1.3f, 0.3f, 1.3f, 9.2f, tbVector3(0, 1, 0)), true),
};

btReriruVovade::btReriruVovade(tbEnv* env, const FighterDef& def) : btPlayer(env, def) {
    SetCharacterType(kCharacterId);
    m_gravity = kGravity;
    ApplyGravity();
    SetArrowHeight(kOverheadHeight);
    SetAttacks(kAttackRowCount, s_attackParameters);
    if (BattleAIBrain* brain = GetBrain())
        brain->SetMovementConfigurations(int32(sizeof(kShieldMovements) / sizeof(kShieldMovements[0])),
                                         kShieldMovements);
}

btReriruVovade::~btReriruVovade() {
    m_shield.Set(nullptr);
    m_parryEffect.Set(nullptr);
    m_aiParriedShield.Set(nullptr);
    for (tbActorRef& ref : m_markedVictims) ref.Set(nullptr);
}

btReriruVovadeDizadi* btReriruVovade::GetShield() const { return static_cast<btReriruVovadeDizadi*>(m_shield.Get()); }

bool btReriruVovade::WantsShieldless(bool shieldAway, f32 flickerTime, f32 flickerClock) {
    if (shieldAway) return true;
    return flickerTime > 0.0f && int32(flickerClock * 60.0f) % 6 < 3;
}

void btReriruVovade::SetBodyGravityOnly(f32 g) { SetBodyGravity(g); }

void btReriruVovade::ClampCarry(f32 limit) {
    if (m_speedX > limit) m_speedX = limit;
    if (m_speedX < -limit) m_speedX = -limit;
}

void btReriruVovade::StartCarry(bool air, f32 rise) {
    if (!air) {
        ClampCarry(kShieldTossCarry);
        return;
    }
    SetVelocityY(rise);
    if (m_body) m_speedX = m_body->GetMovement().x;
    ClampCarry(kShieldAirCarry);
}

// --- Overrides ------------------------------------------------------------------------------------

void btReriruVovade::OnWrapped(const tbVector3& offset) {
    btReriruVovadeDizadi* shield = GetShield();
    if (shield && !shield->HasReturnAnchor()) {
        tbVector3 anchor = GetPosition() - offset;
        if (offset.x > 0.0f) anchor.x -= kShieldAnchorShift;
        if (offset.x < 0.0f) anchor.x += kShieldAnchorShift;
        shield->SetReturnAnchor(anchor);
    }
    btPlayer::OnWrapped(offset);
}

void btReriruVovade::PostUpdate(f32 dt) {
    btPlayer::PostUpdate(dt);
    if (btReriruVovadeDizadi* shield = GetShield()) {
        if (tbAnimComponent* look = shield->GetAnim()) look->SetVisible(IsVisible() && shield->GetState() == 0);
    }
}

void btReriruVovade::ResetAirActions() {
    m_forwardBashes = 0;
    m_upwardBashes = 0;
    btPlayer::ResetAirActions();
}

void btReriruVovade::OnVictimHit(btPlayer* victim, const AttackData* hit) {
    const int32 index = victim ? victim->GetPlayerIndex() : -1;
    if (index >= 0 && index < 8) m_markedVictims[index].Set(m_projectileBlocked ? victim : nullptr);
    btPlayer::OnVictimHit(victim, hit);
}

bool btReriruVovade::IsEffectRecordActive(const btPlayer* victim, const AttackData* hit) const {
    if (hit) return m_projectileBlocked;
    if (!victim) return false;
    const int32 index = victim->GetPlayerIndex();
    return index >= 0 && index < 8 && m_markedVictims[index].Get() == victim;
}

bool btReriruVovade::RequestAction(int32 kind) {
    switch (kind) {
        case kAction_Attack:
            if (IsShieldAway() || m_shieldlessBash)
                RequestState(IsOnGround() ? kStatePunch : kStatePunchAir, true);
            else
                RequestState(IsOnGround() ? kStateToss : kStateTossAir);
            return true;
        case kAction_Special:
            m_bashUp = IsFighterInputHeld0();
            if ((m_bashUp ? m_upwardBashes : m_forwardBashes) != 0) return false;
            RequestState(kStateBashIntro, true);
            return true;
        default: return btPlayer::RequestAction(kind);
    }
}

int32 btReriruVovade::GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity) const {
    const bool withoutShield = IsShieldAway() || m_shieldlessBash;
    switch (row) {
        case 0:
        case 1:
        case 2:
            if (withoutShield) return 5;
            break;
        case 3:
            if (!withoutShield) return 5;
            break;
        case 4:
            if (IsShieldAway()) return GetBlockReasonOr(row, opportunity, 1);
            if (m_forwardBashes != 0) return 5;
            break;
        case 5:
            if (IsShieldAway()) return GetBlockReasonOr(row, opportunity, 1);
            if (m_upwardBashes != 0) return 5;
            break;
        default: break;
    }
    return btPlayer::GetMoveBlockReason(row, opportunity);
}

bool btReriruVovade::IsAIArrivalStriker(int32 level) const {
    return level >= kArrivalStrikeFirst && level <= kArrivalStrikeLast;
}

bool btReriruVovade::GetAIAttackHoldTime(int32 row, f32* seconds) const {
    if ((row == 4 || row == 5) && (IsShieldAway() || m_state.GetTimeInState() > 0.23333333f)) return false;
    return btPlayer::GetAIAttackHoldTime(row, seconds);
}

uint32 btReriruVovade::ComputeHitFlags(const AttackData& hit) {
    const tbActor* attacker = hit.GetAttacker();
    if ((attacker && attacker == m_shield.Get()) || hit.GetType() == kShieldSparkType) return 0;
    const bool bashing = m_state.GetState() == kStateBash;
    if (!bashing || IsShieldAway() || IsAnimPlaying("shoulderBashRecoverAir") || IsAnimPlaying("blockRecover") ||
        IsAnimPlaying("blockRecoverAir")) {
        return btPlayer::ComputeHitFlags(hit);
    }
    const int32 type = hit.GetType();
    const bool strong = type == kShieldStrongTypes[0] || type == kShieldStrongTypes[1];
    if ((attacker && attacker->GetTypeKey() == kShieldTargetModeObject) || type == kShieldIgnoredType) return 0;
    const bool sameTeam = IsSameTeamHit(hit);
    if (hit.HasFlags(0x400)) {
        if (m_bashUp && sameTeam) return 0;
        return btPlayer::ComputeHitFlags(hit);
    }
    if (!strong && sameTeam) return 0;
    if (m_bashUp) {
        if (const auto* other = dynamic_cast<const btReriruVovade*>(attacker)) {
            if (other->m_state.GetState() == kStateBash && other->m_bashUp) return 0;
        }
        if (m_combat.GetLastHitSlot() != 0) return btPlayer::ComputeHitFlags(hit);
    }
    if (strong) return m_bashUp ? kShieldAnswerStrong : btPlayer::ComputeHitFlags(hit);
    if (!hit.HasFlags(2)) {
        const f32 ours = m_combat.GetAttackData().GetKnockbackDir().x, theirs = hit.GetKnockbackDir().x;
        if ((ours > 0.0f && theirs < 0.0f) || (ours < 0.0f && theirs > 0.0f)) return kShieldAnswerRecoil;
    } else {
        const f32 ahead = GetPosition().x + ApplyFacing(kShieldOriginAhead);
        const f32 x = hit.GetOrigin().x;
        if (IsFacingRight() ? x > ahead : x < ahead) return kShieldAnswerRecoil;
    }
    return btPlayer::ComputeHitFlags(hit);
}

void btReriruVovade::OnDamaged(const AttackData& hit) {
    m_forwardBashes = 0;
    m_upwardBashes = 0;
    btPlayer::OnDamaged(hit);
}

void btReriruVovade::Spark(f32 ahead, int32 kind) {
    tbEnv* env = GetEnv();
    if (!env) return;
    auto* spark = new (std::nothrow)
        SpakEffect(env, GetPosition() + tbVector3(ApplyFacing(ahead), 0.3f, 0.0f), ApplyFacing(-1.0f), kind, 0.0f);
    if (!spark) return;
    if (!IsVisible() && spark->GetAnim()) spark->GetAnim()->SetVisible(false);
    env->AddActor(spark);
}

void btReriruVovade::OnInvulnerabilityHit(const AttackData& hit) {
    if (m_state.GetState() == kStateParry) {
        btPlayer::OnInvulnerabilityHit(hit);
        return;
    }
    const int32 type = hit.GetType();
    if (type == kShieldNoBlockType) return;
    Spark(1.6f, kShieldBlockSpark);
    const bool projectile = type == kShieldProjectileType || type == kShieldThrownType;
    if (projectile) {
        StartHitStop(kShieldProjectileStop);
        PlaySound(kShieldSoundBlock);
        m_projectileBlocked = true;
    } else {
        m_blocked = true;
        const bool high = hit.GetOrigin().y > GetPosition().y + (m_body ? m_body->GetHalfExtents().y : 0.0f);
        const bool ground = IsOnGround();
        if (m_anim) {
            const char* pose = high ? (ground ? "blockUp" : "blockUpAir") : (ground ? "block" : "blockAir");
            if (m_anim->HasSequence(pose)) m_anim->PlaySequence(pose, 1, 1.0f, true);
        }
        StartHitStop(kShieldBlockStop);
        PlaySound(kShieldSoundBlock);
        PlaySound(kShieldSoundBlockHeavy);
        if (m_state.GetState() == kStateBash) m_speedX = 0.0f;
    }
    btPlayer::OnInvulnerabilityHit(hit);
    if (projectile) return;
    f32 speed = hit.HasFlags(0x20000) ? kShieldBlockPushStrong : kShieldBlockPush, decel = kShieldBlockPushDecel;
    const bool fromRight = hit.HasFlags(2) ? hit.GetOrigin().x > GetPosition().x : hit.GetKnockbackDir().x < 0.0f;
    if (fromRight) {
        speed = -speed;
        decel = -decel;
    }
    GetKnockback().Start(speed, kShieldBlockStop, decel);
}

void btReriruVovade::OnAttackLanded(CombatCore* target, uint32 flags) {
    const bool stunPending = m_state.IsStatePending() && IsStunStateId(m_state.GetPendingState());
    btPlayer::OnAttackLanded(target, flags);
    if (stunPending || m_combat.IsDead() || m_state.GetState() != kStateBash) return;
    const tbActor* owner = target ? target->GetOwnerEntity() : nullptr;
    const int32 type = owner ? owner->GetTypeKey() : -1;
    if ((type == kShieldTargetType && (flags & 0x80000)) || (!m_bashUp && type == kShieldBouncerType)) {
        m_entryBytes[0] = true;
        RequestState(kStateBashRebound);
        m_velocityFade.SetX(0.0f, 0.0f);
    }
    GetKnockback().Start(0.0f, 0.0f, 0.0f);
}

// --- The shield -------------------------------------------------------------------------------------

void btReriruVovade::UpdateShieldLink() {
    btReriruVovadeDizadi* shield = GetShield();
    if (!shield) return;
    const int32 s = shield->GetState();
    if (s != btReriruVovadeDizadi::kState_Caught && s != btReriruVovadeDizadi::kState_Gone) return;
    if (m_state.GetState() == kStateBash && s == btReriruVovadeDizadi::kState_Caught)
        m_combat.GetAttackData().SetAttacker(nullptr);
    if (shield->HasReturnAnchor()) {
        m_flickerTime = kFlickerTime;
        m_flickerClock = 0.0f;
    }
    m_shield.Set(nullptr);
}

void btReriruVovade::ApplyVariants() {
    if (!m_anim) return;
    const bool shieldless = WantsShieldless(IsShieldAway(), m_flickerTime, m_flickerClock);
    for (const auto& pair : kVariants) {
        const char* unwanted = pair[shieldless ? 0 : 1];
        const char* wanted = pair[shieldless ? 1 : 0];
        if (m_anim->IsPlaying(unwanted) && m_anim->HasSequence(wanted)) {
            m_anim->SetSequenceByName(wanted);
            break;
        }
    }
    m_anim->Update(0.0f);
}

void btReriruVovade::TossShield() {
    m_tossed = true;
    tbEnv* env = GetEnv();
    if (!env || !m_anim) return;
    const tbVector3 node = m_anim->GetNodePosition("throw");
    const tbVector3 offset = m_anim->GetOffset();
    tbVector3 at = GetPosition() + tbVector3(offset.x + node.x, offset.y + node.y, 0.0f);
    tbVector3 direction(ApplyFacing(1.0f), 0.0f, 0.0f);
    if (IsAnimPlaying("tossBigDizadiDown") || IsAnimPlaying("tossBigDizadiDownAir")) {
        direction = tbVector3(ApplyFacing(GetDownThrow().x), GetDownThrow().y, 0.0f);
        at.y += kShieldThrowLift;
    } else if (IsFighterInputHeld0()) {
        direction = tbVector3(ApplyFacing(GetUpThrow().x), GetUpThrow().y, 0.0f);
        at.y += kShieldThrowLift;
    }
    const tbVector3 aimed = WrapAttackPoint(at);
    auto* shield = new (std::nothrow) btReriruVovadeDizadi(env, this, aimed, direction * kThrowSpeed,
                                                           btReriruVovadeDizadi::kMode_Out, m_paletteIndex);
    if (!shield) return;
    if (aimed.x != at.x || aimed.y != at.y)
        shield->SetReturnAnchor(aimed +
                                tbVector3(aimed.x <= at.x ? -kShieldAnchorShift : kShieldAnchorShift, 0.0f, 0.0f));
    m_shield.Set(shield);
    m_objectRefs.Register(FighterData::kGroup_FirstShots, shield);
    SetActorScreenWrapRecursive(shield, false);
    ModifyCombatCore(&shield->GetCombat(), true, false);
    env->AddActor(shield);
}

// --- States -----------------------------------------------------------------------------------------

void btReriruVovade::OnEnterState() {
    const int32 state = m_state.GetState();
    btPlayer::OnEnterState();
    m_projectileBlocked = false;
    m_lastFrame = -1;
    if (state == kStateParryCounter) m_parryEffectShown = false;
    switch (state) {
        case kStateToss:
        case kStateTossAir: EnterToss(state == kStateTossAir); break;
        case kStateBashIntro: EnterBashIntro(); break;
        case kStateBash: EnterBash(); break;
        case kStateBashRebound:
            m_flags.SetFlagWord(kShieldReboundPermissions);
            SetBodyGravityOnly(0.0f);
            SetVelocity(tbVector3());
            m_combat.SetAttackEnabled(false);
            PlaySound(kShieldSoundRebound);
            Spark(kShieldReboundSparkAt, kShieldReboundSpark);
            break;
        case kStatePunch:
        case kStatePunchAir: EnterPunch(state == kStatePunchAir); break;
        default: break;
    }
    ApplyVariants();
}

// The big shield toss, aimed low with down held; in the air it lifts him and keeps his drift.
void btReriruVovade::EnterToss(bool air) {
    m_flags.SetFlagWord(air ? kShieldTossAirPermissions : kShieldTossPermissions);
    TryTurnAround();
    m_tossed = false;
    const bool down = IsFighterInputHeld1();
    const char* name =
        !air ? (down ? "tossBigDizadiDown" : "tossBigDizadi") : (down ? "tossBigDizadiDownAir" : "tossBigDizadiAir");
    if (m_anim) m_anim->PlaySequence(name, 1, 1.0f, true);
    PlaySound(kShieldSoundToss);
    StartCarry(air, kShieldTossRise);
}

// The bash winds up standing still in the air, counted by its aim.
void btReriruVovade::EnterBashIntro() {
    m_flags.SetFlagWord(kShieldBashIntroPermissions);
    TryTurnAround();
    m_speedX = 0.0f;
    StopKnockback();
    SetVelocity(tbVector3());
    SetBodyGravityOnly(0.0f);
    if (m_anim) m_anim->PlaySequence(m_bashUp ? "shoulderBashUpIntro" : "shoulderBashIntro", 1, 1.0f, true);
    if (m_bashUp)
        ++m_upwardBashes;
    else
        ++m_forwardBashes;
    if (m_body) m_body->AddCollisionFlags(kShieldBashCollision, kShieldBashCollisionHigh);
}

// The bash itself: forward along his facing, or up with the shield's defence while he holds it.
void btReriruVovade::EnterBash() {
    m_blocked = false;
    ResetAttackMask();
    PlaySound(kShieldSoundBash, kShieldBashVolume);
    if (IsShieldAway()) {
        m_shieldlessBash = true;
        m_flags.SetFlags(kAllow_Special);
    }
    if (!m_bashUp) {
        m_bashDirection = ApplyFacing(1.0f);
        m_speedX = ApplyFacing(kForwardBashSpeed);
        if (m_anim) m_anim->PlaySequence("shoulderBash", -1, 1.0f, true);
        SetupCombatCore(kShieldForwardBash, false);
    } else {
        m_bashDirection = 0.0f;
        SetVelocityY(kUpwardBashSpeed);
        SetBodyGravityOnly(kUpwardBashGravity);
        // The rise carries on under a ceiling: the bash is what strikes it.
        SetCeilingStop(false);
        if (m_anim) m_anim->PlaySequence("shoulderBashUp", -1, 1.0f, true);
        SetupCombatCore(kShieldUpwardBash, false);
        if (!IsShieldAway()) m_combat.AddDefenseMask(kShieldDefence);
        if (m_body) m_body->ClearCollisionFlags(kShieldBashCollision, kShieldBashCollisionHigh);
    }
}

// The punch turns him round only standing; in the air it lifts him and keeps his drift.
void btReriruVovade::EnterPunch(bool air) {
    m_flags.SetFlagWord(air ? kShieldPunchAirPermissions : kShieldPunchPermissions);
    if (!air) TryTurnAround();
    if (m_anim) m_anim->PlaySequence(!air ? "punch" : "punchAir", 1, 1.0f, true);
    PlaySound(kShieldSoundPunch);
    StartCarry(air, kShieldPunchRise);
    SetupCombatCore(kShieldPunch, false);
}

void btReriruVovade::UpdateState() {
    if (IsDestroyPending() || IsCopyActor()) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    if (m_flickerTime > 0.0f) {
        m_flickerTime -= dt;
        m_flickerClock += dt;
    }
    UpdateShieldLink();
    switch (m_state.GetState()) {
        case kStateToss:
        case kStateTossAir: UpdateToss(t, dt); break;
        case kStateBashIntro:
            if (t >= (IsShieldAway() ? kBashIntroTimeNoShield : kBashIntroTime)) RequestState(kStateBash);
            break;
        case kStateBash: UpdateBash(t, dt); break;
        case kStateBashRebound: UpdateRebound(t); break;
        case kStatePunch:
        case kStatePunchAir: UpdatePunch(t, dt); break;
        case kStateParryCounter:
            btPlayer::UpdateState();
            if (!m_parryEffectShown && IsPlayingParryAttack()) ShowParryEffect();
            break;
        default: btPlayer::UpdateState(); break;
    }
    ApplyVariants();
}

void btReriruVovade::OnExitState() {
    const int32 state = m_state.GetPreviousState();
    const int32 next = m_state.GetState();
    switch (state) {
        case kStateToss:
        case kStateTossAir:
        case kStatePunch:
        case kStatePunchAir:
            m_speedX = 0.0f;
            ApplyGravity();
            break;
        case kStateBashIntro:
            if (next != kStateBash) {
                if (m_body) m_body->ClearCollisionFlags(kShieldBashCollision, kShieldBashCollisionHigh);
                ApplyGravity();
                m_speedX = 0.0f;
            }
            break;
        case kStateBash:
            m_combat.SetAttackEnabled(true);
            m_combat.RemoveDefenseMask(kShieldDefence);
            if (m_body) m_body->ClearCollisionFlags(kShieldBashCollision, kShieldBashCollisionHigh);
            SetCeilingStop(true);
            if (next != kStateRun) m_speedX = 0.0f;
            m_shieldlessBash = false;
            if (next != kStateBashRebound) ApplyGravity();
            break;
        case kStateBashRebound:
            m_combat.SetAttackEnabled(true);
            ApplyGravity();
            break;
        default: break;
    }
    btPlayer::OnExitState();
}

void btReriruVovade::GroundExit() {
    m_flags.SetFlags(kAllow_Run);
    const f32 walk = GetMovement().maxRunSpeed;
    if (IsFighterInputHeld3() && IsFacingRight()) {
        m_speedX = walk;
        RequestState(kStateRun);
    } else if (IsFighterInputHeld2() && IsFacingLeft()) {
        m_speedX = -walk;
        RequestState(kStateRun);
    } else {
        RequestState(kStateIdle);
    }
}

void btReriruVovade::UpdateToss(f32 t, f32 dt) {
    const bool ground = IsOnGround();
    if ((m_state.GetState() == kStateTossAir || !ground) && GetBodyVY() < -1.0f) SetVelocityY(-1.0f);
    if (!ground) {
        DecelerateX(kShieldAirBrake * dt);
        m_flags.ClearFlags(kTurningRun | kAllow_Jump);
    } else {
        m_flags.ClearFlags(kRunBySpeedRule);
        ApplyFriction(kShieldFriction * dt);
    }
    if (m_body) m_body->AddMovementX(m_speedX);
    if (t >= kShieldSpecialRearm && m_itemBuf > 0) m_itemBuf = kBufferFrames;
    if (!m_tossed && m_anim && m_anim->HasNode("throw")) TossShield();
    if (m_state.GetPreviousState() == kStateBash && m_body)
        m_body->AddMovementX(m_bashDirection * kShieldTossPush * (1.0f - m_state.GetProgress(kShieldPushTime)));
    if (ground) ResetAirActions();
    if (AnimEnded()) RequestState(ground ? kStateIdle : kStateAir);
}

void btReriruVovade::UpdateBash(f32 t, f32 dt) {
    if (!m_blocked)
        m_flags.SetFlags(kAllow_Attack);
    else
        m_flags.ClearFlags(kAllow_Attack);
    if (!m_bashUp && !IsOnGround()) SetBodyGravityOnly(0.0f);
    DecelerateX(kShieldBashBrake * dt);
    if (m_body && m_speedX != 0.0f && m_body->IsBlockedHorizontally(m_speedX) && m_body->GetContactFlags() != 0 &&
        (m_body->GetContactFlags() & 0x20) == 0) {
        if (!IsShieldAway()) {
            RequestState(kStateBashRebound);
        } else if (IsOnGround()) {
            ResetAirActions();
            RequestState(kStateIdle);
        } else {
            RequestState(kStateAir);
        }
        return;
    }
    if (m_body) m_body->AddMovementX(m_speedX);
    if (t >= kShieldBashRearm) {
        if (m_itemBuf > 0) m_itemBuf = kBufferFrames;
        if (m_attackBuf > 0) m_attackBuf = kBufferFrames;
        if (m_jumpBuf > 0) m_jumpBuf = kBufferFrames;
    }
    if (t >= kShieldBashAttackOff) m_combat.SetAttackEnabled(false);
    bool ended = false;
    if (!m_blocked) {
        if (t >= kBashRecoverAt && m_anim && !m_anim->IsPlaying("shoulderBashRecover") &&
            !m_anim->IsPlaying("shoulderBashRecoverAir") && !m_anim->IsPlaying("shoulderBashUpRecover")) {
            if (m_bashUp) m_combat.RemoveDefenseMask(kShieldDefence);
            m_anim->PlaySequence(
                m_bashUp ? "shoulderBashUpRecover" : (IsOnGround() ? "shoulderBashRecover" : "shoulderBashRecoverAir"),
                1, 1.0f, true);
        }
        ended = t >= kBashEnd;
    } else if (t >= kShieldBlockedRecover && GetHitStopTime() <= 0.0f && m_anim) {
        const char* recover = m_bashUp ? "shoulderBashUpRecover" : (IsOnGround() ? "blockRecover" : "blockRecoverAir");
        if (!m_anim->IsPlaying(recover)) m_anim->PlaySequence(recover, 1, 1.0f, true);
        ended = m_anim->GetPlayTime() >= kShieldBlockedEnd;
    }
    if (!ended) return;
    if (!IsOnGround()) {
        m_jumpHoldTime = kShieldJumpHeldLong;
        RequestState(kStateAir);
    } else {
        ResetAirActions();
        GroundExit();
    }
}

void btReriruVovade::UpdateRebound(f32 t) {
    if (m_anim && t < kShieldReboundShakeTime) {
        // About where the sprite is drawn on his body: the last shake leaves it there, and every
        // box drawn from it (the ones that take his hurts and the ones he strikes with) goes with it.
        tbVector3 offset = m_anim->GetOffset();
        offset.y = m_alignedSpriteY + ((m_state.GetUpdateCount() % 2) ? kShieldReboundShake : -kShieldReboundShake);
        m_anim->SetOffset(offset);
    }
    if (m_state.PassedTime(kShieldReboundShakeTime)) {
        SetVelocityY(kShieldReboundRise);
        if (m_anim) m_anim->PlaySequence("getHit", 1, 1.0f, true);
        ApplyGravity();
    }
    if (t < kShieldReboundLate && m_body)
        m_body->AddMovementX(ApplyFacing(-kShieldReboundBack * GetMovement().maxRunSpeed));
    if (t >= kShieldReboundLate) {
        m_flags.SetFlagWord(kShieldReboundLatePermissions);
        if (!IsOnGround()) m_flags.ClearFlags(kAllow_Jump);
    }
    if (!IsOnGround()) {
        if (t > kShieldReboundAirEnd) {
            m_jumpHoldTime = kShieldJumpHeldLong;
            RequestState(kStateAir);
        }
    } else if (t > kShieldReboundLate) {
        GroundExit();
    }
}

void btReriruVovade::UpdatePunch(f32 t, f32 dt) {
    (void)dt;
    const bool ground = IsOnGround();
    if (m_state.GetState() == kStatePunch && GetBodyVY() < -1.0f) SetVelocityY(-1.0f);
    if (m_anim) {
        const int32 frame = m_anim->GetFrame();
        if (frame == kShieldPunchStepFrame && m_lastFrame != frame) m_speedX += ApplyFacing(kShieldPunchStep);
        m_lastFrame = frame;
        if (m_anim->GetBoolNode("buffer", false)) {
            if (m_attackBuf > 0) m_attackBuf = kBufferFrames;
            if (m_itemBuf > 0) m_itemBuf = kBufferFrames;
        }
    }
    if (ground) {
        MatchAnimToGround("punch", "punchAir");
        m_flags.SetFlags(kTurningRun);
        m_flags.ClearFlags(kRunBySpeedRule);
    } else {
        MatchAnimToGround("punch", "punchAir");
        m_flags.ClearFlags(kTurningRun | kAllow_Jump);
    }
    if (m_body) {
        if (m_state.GetPreviousState() == kStateBash) {
            m_body->AddMovementX(m_bashDirection * kShieldPunchPush * (1.0f - m_state.GetProgress(kShieldPushTime)));
        } else if (m_anim && m_anim->GetBoolNode("motion", false)) {
            m_body->AddMovementX(ApplyFacing(kShieldMotionPush));
            m_flags.ClearFlags(kRunBySpeedRule);
        }
    }
    (void)t;
    if (ground) ResetAirActions();
    if (AnimEnded()) {
        if (!ground)
            RequestState(kStateAir);
        else
            GroundExit();
    }
}

void btReriruVovade::ShowParryEffect() {
    m_parryEffectShown = true;
    if (!tbFileReader::IsAvailable(kParryBundle)) return;
    auto* effect = static_cast<AnimEffect*>(SpawnParryFlare(kParryBundle, kShieldParryDepth, "idle"));
    m_parryEffect.Set(effect);
}
