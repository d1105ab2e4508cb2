#include "fighters/btDoderUvedir.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatEnv.h"
#include "combat/CombatQuery.h"
#include "combat/DefenseShape.h"
#include "data/tbFileReader.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/DirtProjectile.h"
#include "enemies/Projectile.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttackParameters.h"
#include "fighters/BattleAIScoreCurve.h"
#include "framework/ObjectUtil.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "world/tbEnv.h"

namespace {

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef kDoderDigSlash = {1.0f, 20.0f, {0.2f, 1.4f, 0.0f}, 3, 5, 0.083333336f, 3.0f, 0};
const AttackDef kDoderDarkWaveSwing = {1.0f, 24.0f, {0.52f, 1.2f, 0.0f}, 3, 5, 0.15f, 1.0f, 0};
const AttackDef kDoderDarkWaveBall = {1.0f, 24.0f, {0.44f, 1.1f, 0.0f}, 18, 2, 0.53333336f, 0.25f, 0x2000};
const AttackDef kDoderDive = {1.0f, 24.0f, {0.0f, -1.0f, 0.0f}, 4, 4, 0.0f, 0.25f, 0x42};
const AttackDef kDoderDirtDigSlash = {1.0f, 24.0f, {0.2f, 1.6f, 0.0f}, 3, 5, 1.0f / 60.0f, 0.25f, 0};

// The permission words the states write on entry.
constexpr uint32 kDoderDigSlashGround = 0x02C00080, kDoderDigSlashAir = 0x01C90080;
constexpr uint32 kDoderDarkWaveWord = 0x03C80080, kDoderDiveWord = 0x006900C0, kDoderLandingWord = 0x00400084;
constexpr uint32 kDoderDigStart = 0x00400000, kDoderDigGround = 0x00480800, kDoderDigAir = 0x00490000;

constexpr f32 kDoderFriction = btDoderUvedir::kSlideFriction;
constexpr int32 kDoderSoundSwish = 312, kDoderSoundDarkWave = 328, kDoderSoundBall = 100, kDoderSoundDodge = 198;
constexpr int32 kDoderSoundDive = 109, kDoderSoundBounce = 310, kDoderSoundRocks = 131, kDoderSoundDigMiss = 313;
constexpr f32 kDoderSwishTime = 0.083333336f;
constexpr f32 kDoderBallAhead = 3.5f, kDoderBallDrop = -1.2f, kDoderBallTimeout = 0.2f;
constexpr uint32 kDoderBallFlags = 0xA05B, kDoderBallAttackMask = 6;
/// The air dark wave hangs the fighter: a small hop, then almost no fall.
constexpr f32 kDoderDarkWaveHop = 12.0f, kDoderDarkWaveHang = -0.2f;
/// The dodge: a hop backwards and the box that notes who swings at it.
constexpr f32 kDoderDodgeHop = 22.0f, kDoderDodgeBack = 14.0f, kDoderDodgeFall = -32.0f;
constexpr f32 kDoderDodgeWiden = 0.5f, kDoderDodgeAhead = 0.5f, kDoderDodgeTaller = 0.3f;
constexpr f32 kDoderDodgeSettle = 0.28333333f;
constexpr uint32 kDoderDodgeCleared = 0x6A;
/// The dive: its wind-up hop, its drop and its steering.
constexpr f32 kDoderDiveHop = 28.0f, kDoderDiveDrop = -36.0f, kDoderDiveDropAt = 0.21666667f;
constexpr f32 kDoderDiveLimit = 0.6f, kDoderDiveSteer = 3.0f;
constexpr f32 kDoderLandingShake = 0.2f, kDoderLandingJitter = 0.1f;
// A dive that strikes with this flag does not bounce.
constexpr uint32 kDoderHitNoBounce = 0x400;
constexpr f32 kDoderPushTime = 0.33333334f;
constexpr uint32 kDoderLandedBits = 0x10010, kDoderDiveSteerBit = 0x10000, kDoderDiveKeepBit = 0x80000;
/// The dig: when the rocks fly, how long the clod waits, and where the kick starts.
constexpr f32 kDoderRocksBy = 0.3f, kDoderDigWait = 0.33333334f + 0.1f, kDoderRocksLife = 0.35f;
constexpr f32 kDoderRockAim = 0.8f, kDoderRockDrop = -1.4f, kDoderRockDepth = -2.0f, kDoderRockGravity = -1.4f;
constexpr f32 kDoderRockReleaseBlink = 1.0f / 30.0f, kDoderRockReleaseLife = 0.3f;
constexpr f32 kDoderClodAhead = 0.7f, kDoderClodDrop = -1.2f, kDoderShapeTimeout = 10.0f;
constexpr f32 kDoderChainRenewFrom = 0.6f;
constexpr uint32 kDoderClodAttackBits = 6;
/// Launched upwards he may not use his down attack for the first quarter second.
constexpr f32 kDoderLaunchedDownLock = 0.25f;
constexpr uint32 kDoderDigBlockedContacts = 0x200 | 0x20000;
constexpr f32 kDoderParryEffectDepth = -1.0f;
/// A body that pushes his parry: its box within this of his across, its feet no higher than this
/// over his head; how far the push carries him through the parry and its miss, and the step
/// along that way (the dark knight's reach: pushed 3.5 and more along the floor).
constexpr f32 kDoderAIParryPushNear = 0.8f, kDoderAIParryPushHeadroom = 1.0f;
constexpr f32 kDoderAIParryPushReach = 5.0f, kDoderAIParryPushStep = 0.25f;

using DoderParams = BattleAIAttackParameters;
using DoderCurve = BattleAIScoreCurve;

f32 DoderSign(bool left) { return left ? -1.0f : 1.0f; }

DoderParams DoderGrenade(f32 time) {
    DoderParams record;
    DoderParams::MakeGrenade(&record,
                             {0.6f,
                              {btDoderUvedir::kKickSpeed, btDoderUvedir::kClodLaunchY, 0.0f},
                              {0.0f, -48.0f, 0.0f},
                              time,
                              0.7f,
                              -1.2f,
                              0.0f},
                             -1);
    return record;
}

DoderParams DoderBall(f32 x, f32 y) {
    return DoderParams::Projectile({1.0f, 1.0f, x, y, btDoderUvedir::kBallSpeed, 0.0f, btDoderUvedir::kBallLifetime});
}

BattleAIAttackEntry DoderRow(BattleAIAttackEntry row, int32 extra) {
    row.m_ints[0] = 1;
    row.m_ints[1] = extra;
    row.m_ints[2] = -1;
    return row;
}

/// The dodge's query: every attack that reaches the dodge box is noted, none stops it.
class btDoderUvedirDodgeQuery final : public CombatQuery {
public:
    explicit btDoderUvedirDodgeQuery(btDoderUvedir* fighter) : CombatQuery(false), m_fighter(fighter) {}
    bool OnResult() override {
        if (m_pAttack) m_fighter->RecordDodgeAttacker(m_pAttack->GetPlayerIndex());
        return CombatQuery::OnResult();
    }

private:
    btDoderUvedir* m_fighter;
};

}  // namespace

const BattleAIAttackEntry btDoderUvedir::s_attackParameters[kAttackRowCount] = {
    BattleAIAttackEntry::Row(0, "Dig Slash", {kStateDigSlash, kStateDigSlashAir})
        .Class(0)
        .Flags(0x7)
        .Time(1.0f / 15.0f)
        .Records(DoderParams::Melee(3.7f, 0.7f, -0.2f), DoderParams::Melee(3.7f, 0.7f, -0.2f),
                 DoderParams::Melee(4.2f, 1.2f, -0.2f))
        .Curve(DoderCurve::Kind1(1.0f, 2.0f)),
    DoderRow(BattleAIAttackEntry::Row(1, "Gorvin Dive", {kStateDive})
                 .Class(2)
                 .Flags(0x2)
                 .Time(1.0f / 6.0f)
                 .Records(DoderParams::Melee(1.0f, 1.5f, -1.5f), DoderParams::Drop(0.8f, 0.8f, -1.9f, 0.0f),
                          DoderParams::Drop(3.0f, 5.4f, -3.85f, 0.0f))
                 .Curve(DoderCurve::Kind3(1.0f, 1.0f)),
             0),
    BattleAIAttackEntry::Row(2, "Stone Strike", {kStateStoneStrike, kStateFailedDig})
        .Class(1)
        .Flags(0x10085)
        .Time(0.25f)
        .Records(DoderParams::Melee(2.4f, 1.3f, -0.2f), DoderGrenade(kClodLifetime), DoderGrenade(1.5f))
        .Curve(DoderCurve::Kind4(1.0f, 3.0f)),
    BattleAIAttackEntry::Row(3, "Dark Wave", {kStateDarkWave})
        .Class(5)
        .Flags(0xE)
        .Time(7.0f / 60.0f)
        .Records(DoderParams::Melee(5.0f, 1.0f, -0.2f), DoderBall(3.5f, -1.2f), DoderBall(3.5f, 0.0f))
        .Curve(DoderCurve::Kind2(1.0f, 1.3f)),
    DoderRow(BattleAIAttackEntry::Row(4, "Dark Wave DGE", {kStateDodge})
                 .Class(6)
                 .Flags(0x16)
                 .Time(0.4f)
                 .Records(DoderParams::Melee(5.0f, 1.0f, -0.2f), DoderBall(-3.5f, -1.2f), DoderBall(-3.5f, 1.0f))
                 .Curve(DoderCurve::Kind2(1.0f, 1.3f)),
             3),
};

btDoderUvedir::btDoderUvedir(tbEnv* env, const FighterDef& def) : btPlayer(env, def) {
    SetCharacterType(kCharacterId);
    SetHasChargeAttack(true);
    SetChargePose(true);
    SetAttacks(kAttackRowCount, s_attackParameters);
}

btDoderUvedir::~btDoderUvedir() {
    ReleaseRocks();
    ClearDodgeRecords();
    m_parryEffect.Set(nullptr);
}

// --- Tables -------------------------------------------------------------------------------------

tbVector3 btDoderUvedir::RockOffset(int32 i, f32 facing) {
    return tbVector3((0.4f * f32(i) + 0.2f - 0.8f) * facing, kDoderRockDrop, 0.0f);
}

tbVector3 btDoderUvedir::RockVelocity(int32 i, int32 kicks, f32 facing) {
    // Each clod already kicked in the chain throws the next spray 3 units/s further.
    const f32 a = 3.0f * f32(kicks) + 4.0f;
    return tbVector3((1.25f * f32(i) + a - 1.6f) * facing, i % 2 == 0 ? 39.0f : 40.0f, 0.0f);
}

f32 btDoderUvedir::KickSpeed(f32 facing, bool leftHeld, bool rightHeld) {
    const bool toward = facing < 0.0f ? leftHeld : rightHeld;
    const bool away = facing < 0.0f ? rightHeld : leftHeld;
    return toward ? kKickSpeedToward : (away ? kKickSpeedAway : kKickSpeed);
}

// --- Queries ------------------------------------------------------------------------------------

int32 btDoderUvedir::CountClods() const { return m_objectRefs.CountLive(kClodGroup); }

int32 btDoderUvedir::CountBalls() const { return m_objectRefs.CountLive(kBallGroup); }

const tbActor* btDoderUvedir::GetDodgeAttacker(int32 index) const {
    return (index >= 0 && index < 8) ? m_dodgeAttackers[index].Get() : nullptr;
}

const tbActor* btDoderUvedir::GetTaggedVictim(int32 index) const {
    return (index >= 0 && index < 8) ? m_tagged[index].Get() : nullptr;
}

void btDoderUvedir::RecordDodgeAttacker(int32 index) {
    // Only the eight battle slots have an entry; his own attacks are not an attacker's.
    if (index < 0 || index >= 8 || index == GetPlayerIndex()) return;
    tbActor* attacker = index < PlayerUtil::GetPlayerCount() ? PlayerUtil::GetPlayerEntity(index) : nullptr;
    m_dodgeAttackers[index].Set(attacker);
}

void btDoderUvedir::ClearDodgeRecords() {
    for (tbActorRef& ref : m_dodgeAttackers) ref.Set(nullptr);
    for (tbActorRef& ref : m_tagged) ref.Set(nullptr);
}

bool btDoderUvedir::WallAhead(f32 margin) const {
    const tbVector3 half = m_body ? m_body->GetHalfExtents() : tbVector3(0.5f, 1.0f, 1.0f);
    return OverlapsLevel(GetPosition() + tbVector3(ApplyFacing(margin), 0.0f, 0.0f), half.x, half.y * 0.9f, half.z);
}

// --- Overrides ----------------------------------------------------------------------------------

void btDoderUvedir::PostUpdate(f32 dt) {
    btPlayer::PostUpdate(dt);
    m_objectRefs.SetHiddenAll(kBallGroup, !IsVisible());
    m_objectRefs.SetHiddenAll(kClodGroup, !IsVisible());
}

bool btDoderUvedir::RequestAction(int32 kind) {
    switch (kind) {
        case kAction_Attack: RequestState(IsOnGround() ? kStateDigSlash : kStateDigSlashAir, true); return true;
        case kAction_Special:
            RequestState(CountClods() < kMaxClods ? kStateStoneStrike : kStateFailedDig, true);
            return true;
        case kAction_Down: RequestState(kStateDive, true); return true;
        case kAction_FullChargeRelease: RequestState(IsFighterInputHeld0() ? kStateDodge : kStateDarkWave); return true;
        default: return btPlayer::RequestAction(kind);
    }
}

int32 btDoderUvedir::GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity) const {
    // A third clod is never dug, and the dig needs the floor under him.
    if (row == kStoneStrikeRow && (CountClods() >= kMaxClods || !IsOnGround()))
        return GetBlockReasonOr(row, opportunity, 1);
    return btPlayer::GetMoveBlockReason(row, opportunity);
}

uint32 btDoderUvedir::ComputeHitFlags(const AttackData& hit) {
    if (m_state.GetState() == kStateDodge && hit.GetType() != kDodgePassType1 && hit.GetType() != kDodgePassType2)
        return 0;
    return btPlayer::ComputeHitFlags(hit);
}

bool btDoderUvedir::IsTaggingHit(const AttackData* hit) const {
    return hit && (hit->GetSubKind() == 2 || (hit->GetAttacker() == this && m_state.GetState() == kStateDodge));
}

void btDoderUvedir::OnVictimHit(btPlayer* victim, const AttackData* hit) {
    const int32 index = victim ? victim->GetPlayerIndex() : -1;
    if (index >= 0 && index < 8) m_tagged[index].Set(IsTaggingHit(hit) ? victim : nullptr);
    btPlayer::OnVictimHit(victim, hit);
}

bool btDoderUvedir::IsEffectRecordActive(const btPlayer* victim, const AttackData* hit) const {
    // A blow dealt to someone who swung at his dodge counts as his special.
    const int32 index = victim ? victim->GetPlayerIndex() : -1;
    if (GetDodgeAttacker(index)) {
        if (hit ? IsTaggingHit(hit) : GetTaggedVictim(index) == victim) return true;
    }
    return btPlayer::IsEffectRecordActive(victim, hit);
}

void btDoderUvedir::OnDamaged(const AttackData& hit) {
    if (m_state.GetState() == kStateDodge) ClearDodgeRecords();
    btPlayer::OnDamaged(hit);
}

void btDoderUvedir::OnKilled(const AttackData& hit) {
    if (m_state.GetState() == kStateDodge) ClearDodgeRecords();
    btPlayer::OnKilled(hit);
}

void btDoderUvedir::OnAttackLanded(CombatCore* target, uint32 flags) {
    const bool stunPending = m_state.IsStatePending() && IsStunStateId(m_state.GetPendingState());
    if (stunPending || m_combat.IsDead()) {
        btPlayer::OnAttackLanded(target, flags);
        return;
    }
    const int32 state = m_state.GetState();
    if (state == kStateDive && !(flags & kDoderHitNoBounce) && GetHitStopTime() <= 0.0f) {
        f32 push = 0.0f;
        const f32 speed = GetDownThrustBounce(flags, &push);
        if (speed > 0.0f) {
            m_flags.ClearFlags(kJumpPhysics);
            SetVelocity(tbVector3(0.0f, speed, 0.0f));
            if (push != 0.0f) m_velocityFade.SetX(push, kDoderPushTime);
            PlaySound(kDoderSoundBounce);
        }
    } else if (state == kStateDigSlash) {
        // A dig slash that lands holds its frame for the hit's invulnerability, else lets him jump.
        const f32 hold = m_combat.GetAttackData().GetInvulnerableTime();
        if (hold <= 0.0f) {
            m_flags.SetFlags(kAllow_Jump);
        } else {
            if (m_anim) m_anim->SetFrameTimeLeft(hold);
            m_speedX = 0.0f;
            m_flags.ClearFlags(kAllow_Jump);
        }
    }
    btPlayer::OnAttackLanded(target, flags);
}

// --- States -------------------------------------------------------------------------------------

void btDoderUvedir::OnEnterState() {
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    btPlayer::OnEnterState();
    if (state == kStateParryCounter) m_parryEffectShown = false;
    if (state < kStateFirstOwn) return;
    // Every attack starts the charge afresh: only a hold begun in it fills the charge pose.
    if (state != kStateDiveLanding && state != kStateFailedDig) m_charge = 0.0f;
    switch (state) {
        case kStateDigSlash:
        case kStateDigSlashAir:
            TryTurnAround();
            m_attackBuf = 0;
            m_flags.SetFlagWord(state == kStateDigSlash ? kDoderDigSlashGround : kDoderDigSlashAir);
            if (state == kStateDigSlashAir && (GetJumpHoldTime() > 0.0f || previous == kStateJump))
                m_flags.SetFlags(kJumpPhysics);
            SetupCombatCore(kDoderDigSlash, false);
            if (m_anim) m_anim->PlaySequence("digSlash", 1, 1.0f, true);
            break;
        case kStateDarkWave:
            TryTurnAround();
            m_flags.SetFlagWord(kDoderDarkWaveWord);
            SetupCombatCore(kDoderDarkWaveSwing, false);
            if (m_anim) m_anim->PlaySequence("darkWave", 1, 1.0f, true);
            StopKnockback();
            if (!IsOnGround()) SetVelocityY(kDoderDarkWaveHop);
            PlaySound(kDoderSoundDarkWave);
            m_ballsFired = 0;
            break;
        case kStateDodge: {
            // He hops away from the held direction.
            const bool left = IsFighterInputHeld2(), right = IsFighterInputHeld3();
            if ((left && IsFacingLeft()) || (right && IsFacingRight())) FlipFacing();
            m_flags.SetFlagWord(kDoderDarkWaveWord);
            SetupCombatCore(kDoderDigSlash, false);
            if (m_anim) m_anim->PlaySequence("dash", 1, 1.0f, true);
            m_ballsFired = 0;
            PlaySound(kDoderSoundDodge);
            SetVelocityY(kDoderDodgeHop);
            StopKnockback();
            for (tbActorRef& ref : m_dodgeAttackers) ref.Set(nullptr);
            const DefenseShape* defense = m_combat.GetDefenseShape();
            const tbShape* box = defense ? defense->GetBox(0) : nullptr;
            m_dodgeBox = box ? *box : tbShape(GetPosition(), 0.5f, 1.0f, 0.0f);
            m_dodgeBox.GetHalfExtentsRef().x += kDoderDodgeWiden;
            m_dodgeBox.GetHalfExtentsRef().y += kDoderDodgeTaller;
            m_dodgeBox.GetCenterRef().x += ApplyFacing(kDoderDodgeAhead);
            break;
        }
        case kStateDive:
            m_flags.SetFlagWord(kDoderDiveWord);
            StopKnockback();
            PlaySound(kDoderSoundDive);
            if (m_anim) m_anim->PlaySequence("downThrustAntic", 1, 1.0f, true);
            SetVelocityY(kDoderDiveHop);
            SetupCombatCore(kDoderDive, false);
            m_diveCancel = false;
            break;
        case kStateDiveLanding:
            m_flags.SetFlagWord(kDoderLandingWord);
            m_combat.SetAttackEnabled(false);
            if (m_anim) m_anim->PlaySequence("downThrust", -1, 1.0f, false);
            break;
        case kStateStoneStrike: EnterStoneStrike(); break;
        case kStateFailedDig:
            if (m_anim) m_anim->PlaySequence("dirtDigSlash", 1, 0.0f, true);
            EnterStagger();
            break;
        default: break;
    }
}

void btDoderUvedir::EnterStoneStrike() {
    const bool turned = IsFacingLeft();
    TryTurnAround();
    // A dig straight after a dig, facing the same way, goes on with the chain.
    if (turned != IsFacingLeft() || m_state.GetPreviousState() != kStateStoneStrike) m_chainKicks = 0;
    m_flags.SetFlagWord(kDoderDigStart);
    if (m_anim) m_anim->PlaySequence("dirtDigSlash", 1, 1.0f, true);
    SetupCombatCore(kDoderDirtDigSlash, false);
    m_digTimer = 0.0f;
    ReleaseRocks();
    m_rocksThrown = false;
    if (IsOnGround()) {
        m_flags.SetFlagWord(kDoderDigGround);
    } else {
        m_flags.SetFlagWord(kDoderDigAir);
        if (GetJumpHoldTime() > 0.0f || m_state.GetPreviousState() == kStateJump) m_flags.SetFlags(kJumpPhysics);
    }
}

void btDoderUvedir::UpdateState() {
    if (IsDestroyPending() || IsCopyActor()) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kStateDigSlash:
        case kStateDigSlashAir: UpdateDigSlash(t, dt); return;
        case kStateDarkWave: UpdateDarkWave(t, dt); return;
        case kStateDodge: UpdateDodge(t, dt); return;
        case kStateDive: UpdateDive(t, dt); return;
        case kStateDiveLanding:
            // The landing shakes the sprite a moment, with the attack off.
            if (m_anim) {
                tbVector3 offset = m_anim->GetOffset();
                offset.x = t < kDoderLandingShake ? tbRandom::Range(-kDoderLandingJitter, kDoderLandingJitter) : 0.0f;
                m_anim->SetOffset(offset);
            }
            if (t >= kDoderLandingShake) EndMove();
            return;
        case kStateStoneStrike: UpdateStoneStrike(t, dt); return;
        case kStateFailedDig: UpdateStagger(dt); return;
        case kStateParryCounter:
            btPlayer::UpdateState();
            if (!m_parryEffectShown && IsPlayingParryAttack()) ShowParryEffect();
            return;
        case kStateLaunchedUp:
            btPlayer::UpdateState();
            if (t < kDoderLaunchedDownLock)
                m_flags.ClearFlags(kAllow_Down);
            else
                m_flags.SetFlags(kAllow_Down);
            return;
        default: btPlayer::UpdateState(); return;
    }
}

void btDoderUvedir::UpdateIdlePose() {
    btPlayer::UpdateIdlePose();
    if (!m_anim) return;
    if (m_anim->HasFinished("tauntUpIntro")) m_anim->PlaySequence("tauntUp", -1, 1.0f, false);
    const bool charged = m_charge >= GetChargeTime();
    if (m_anim->IsPlaying("idle") && m_anim->GetSequenceTime() >= kChargePoseAfter && charged && HasChargePose()) {
        m_anim->PlaySequence("charge", -1, 1.0f, false);
    } else if (m_anim->IsPlaying("charge") && !charged) {
        m_anim->PlaySequence("idle", -1, 1.0f, false);
    }
}

void btDoderUvedir::OnExitState() {
    switch (m_state.GetPreviousState()) {
        case kStateDigSlash:
        case kStateDigSlashAir: ResetAttackMask(); break;
        case kStateDive: SetFallingByte(false); break;
        case kStateDiveLanding:
            m_combat.SetAttackEnabled(true);
            AlignSpriteToBody();
            break;
        case kStateStoneStrike: ReleaseRocks(); break;
        case kStateFailedDig: RestoreSpriteOffset(); break;
        default: break;
    }
    btPlayer::OnExitState();
}

void btDoderUvedir::UpdateControl(f32 dt) {
    KeepAIDigSlashOffLostSlide();
    ReleaseAIParryOverOwnLostFall();
    // Parried 3.5 inside the middle pit's right lip with a foe walking at him, he was pushed
    // through the parry and its miss all the way over it, as the dark knight was.
    ReleaseAIParryPushLost(kDoderAIParryPushNear, kDoderAIParryPushHeadroom, kDoderAIParryPushReach,
                           kDoderAIParryPushStep);
    if (m_state.GetState() == kStateDive && !m_diveCancel) {
        const f32 hopLeft = kDoderDiveDropAt - m_state.GetTimeInState();
        KeepAIDiveOffLostDrop(hopLeft > 0.0f ? hopLeft : 0.0f);
    }
    btPlayer::UpdateControl(dt);
}

void btDoderUvedir::KeepAIDigSlashOffLostSlide() {
    // In the air the slash drifts the way the stick is held, and down on ground it slides on
    // with that drift: pressed over the citadel's side platforms (2.4 wide) toward the floor, it
    // carried him on past the platform's corner into the side gap. Landed, it runs on the way
    // the stick is held and slides under its friction: come down out of a blow's burst by a side
    // platform's inner corner, the steering pressed toward the floor again and ran him over it.
    if (m_state.GetState() == kStateDigSlashAir) ReleaseAIStickOverLostSlide(kAIDigSlashSlide);
}

void btDoderUvedir::UpdateDigSlash(f32 t, f32 dt) {
    if (t >= kDoderSwishTime && t - dt < kDoderSwishTime) PlaySound(kDoderSoundSwish);
    if (IsOnGround()) {
        ApplyFriction(kDoderFriction * dt);
        m_flags.SetFlags(kTurningRun);
        m_flags.ClearFlags(kRunBySpeedRule);
        if (AnimEnded()) {
            m_flags.SetFlags(kAllow_Run);
            RequestState(kStateIdle);
        }
        return;
    }
    m_flags.ClearFlags(kTurningRun | kAllow_Jump);
    m_flags.SetFlags(kRunBySpeedRule);
    m_speedX = 0.0f;
    if (AnimEnded()) RequestState(kStateAir);
}

void btDoderUvedir::FireBall() {
    ++m_ballsFired;
    PlaySound(kDoderSoundBall);
    tbEnv* env = GetEnv();
    if (!env) return;
    ProjectileParams params;
    params.anbPath = kBundle;
    params.animName = "darkWaveBall";
    params.palette = GetPaletteIndex();
    params.attackMask = kDoderBallAttackMask;
    params.size = tbVector3(1.0f, 1.0f, 0.0f);
    params.lifetime = kBallLifetime;
    params.flags = kDoderBallFlags;
    params.attack = kDoderDarkWaveBall;
    const tbVector3 at = WrapAttackPoint(GetPosition() + tbVector3(ApplyFacing(kDoderBallAhead), kDoderBallDrop, 0.0f));
    auto* ball = new (std::nothrow) Projectile(env, at, tbVector3(ApplyFacing(kBallSpeed), 0.0f, 0.0f), params);
    if (!ball) return;
    if (IsFacingLeft()) ball->FaceLeft();
    SetActorScreenWrapRecursive(ball, false);
    ModifyCombatCore(&ball->GetCombat(), true, false);
    env->AddActor(ball);
    m_objectRefs.Add(kBallGroup, ball);
    // His own swing does not strike through the ball's hit again at once.
    AttackData::TimeoutEntry timeout = m_combat.GetAttackData().GetTimeoutEntry();
    timeout.m_seconds = kDoderBallTimeout;
    ball->GetCombat().AddDamageTimeout(timeout, 0.0f);
}

void btDoderUvedir::UpdateDarkWave(f32 t, f32 dt) {
    (void)t;
    const bool ground = IsOnGround();
    if (!ground) {
        if (m_anim && !m_anim->IsPlaying("darkWave")) m_anim->PlaySequence("darkWave", 1, 1.0f, false);
        SetVelocityY(kDoderDarkWaveHang);
    } else {
        ApplyFriction(kDoderFriction * dt);
    }
    if (m_ballsFired == 0 && m_anim && m_anim->GetBoolNode("proj_fire", false) && m_anim->HasFrameChanged()) FireBall();
    if (AnimEnded()) RequestState(ground ? kStateIdle : kStateAir);
}

void btDoderUvedir::QueryDodge() {
    const DefenseShape* defense = m_combat.GetDefenseShape();
    if (const tbShape* box = defense ? defense->GetBox(0) : nullptr) m_dodgeBox.Merge(*box);
    CombatEnv* combat = m_combat.GetCombatEnv();
    if (!combat || !m_combat.GetDefenseShape()) return;
    tbShape probe = m_dodgeBox;
    btDoderUvedirDodgeQuery query(this);
    combat->QueryDefense(&probe, m_combat.GetDefenseShape(), &query);
}

void btDoderUvedir::UpdateDodge(f32 t, f32 dt) {
    if (t >= kDoderDodgeSettle) {
        m_flags.ClearFlags(kDoderDodgeCleared);
        if (m_anim && !m_anim->IsPlaying("darkWave")) m_anim->PlaySequence("darkWave", 1, 1.0f, false);
    }
    if (m_ballsFired == 0) {
        QueryDodge();
        if (m_anim && m_anim->GetBoolNode("proj_fire", false)) FireBall();
    }
    if (!m_anim || !m_anim->IsPlaying("darkWave")) {
        // The hop carries him backwards until the swing begins, at a horizontal speed of its
        // own: the swing's friction then runs that down, never the run he hopped out of.
        m_speedX = ApplyFacing(-kDoderDodgeBack);
        if (m_body) m_body->AddMovementX(m_speedX);
        return;
    }
    if (IsOnGround()) {
        if (WallAhead(0.4f))
            m_speedX = 0.0f;
        else
            ApplyFriction(kDoderFriction * dt);
        if (AnimEnded()) RequestState(kStateIdle);
        return;
    }
    if (VelocityY() <= kDoderDodgeFall || AnimEnded()) RequestState(kStateAir);
}

void btDoderUvedir::UpdateDive(f32 t, f32 dt) {
    (void)dt;
    if (m_anim && m_anim->IsPlaying("downThrustAntic") && AnimEnded()) {
        ApplyGravity();
        m_anim->PlaySequence("downThrust", -1, 1.0f, true);
    }
    const f32 before = t - dt;
    if (t >= kDoderDiveDropAt && before < kDoderDiveDropAt && !m_diveCancel) SetVelocityY(kDoderDiveDrop);
    const f32 vy = VelocityY();
    if (m_anim && m_anim->IsPlaying("downThrust")) {
        SetFallingByte(vy <= 0.0f);
        if (vy < 0.0f && HasPropeller() && IsFighterJumpHeld()) m_diveCancel = true;
        if (m_combat.HasAttackLanded() || (t > kDoderDiveDropAt && vy > 0.0f) || t >= kDoderDiveLimit) {
            m_flags.ClearFlags(kDoderDiveKeepBit);
            m_flags.SetFlags(kDoderLandedBits);
        } else if (!m_flags.HasAnyFlag(kDoderDiveSteerBit)) {
            tbVector3 v = GetBodyVelocity();
            v.x = v.x < -kDoderDiveSteer ? -kDoderDiveSteer : (v.x > kDoderDiveSteer ? kDoderDiveSteer : v.x);
            v.y = kDoderDiveDrop;
            SetVelocity(v);
        }
    }
    if (IsOnGround() && vy <= 0.0f) {
        if (m_diveCancel)
            OnLand();
        else
            RequestState(kStateDiveLanding);
    }
}

void btDoderUvedir::UpdateStoneStrike(f32 t, f32 dt) {
    const bool ground = IsOnGround();
    if (ground) {
        ApplyFriction(kDoderFriction * dt);
        if (WallAhead(0.4f)) m_speedX = 0.0f;
    }
    const bool dug = m_body && (m_body->GetContactFlags() & kDoderDigBlockedContacts) != 0;
    if (!m_rocksThrown && ground && !dug) {
        m_rocksThrown = true;
        m_flags.ClearFlags(kRunBySpeedRule);
        m_flags.SetFlags(kNoTurning);
        if (t < kDoderRocksBy) {
            // The rocks fly at once and the clod follows them out.
            m_digTimer = kDoderDigWait - t;
            ThrowRocks(kDoderRocksLife - t);
            PlaySound(kDoderSoundRocks, 0.95f);
        }
    }
    const f32 before = t - dt;
    if (t >= kDoderRocksBy && before < kDoderRocksBy && !m_rocksThrown) PlaySound(kDoderSoundDigMiss, 0.85f);
    if (m_digTimer > 0.0f && m_rocksThrown) {
        m_digTimer -= dt;
        if (!ground) {
            ReleaseRocks();
            m_rocksThrown = false;
            m_digTimer = 0.0f;
        } else {
            const bool wall = WallAhead(0.05f);
            const f32 step = m_body ? m_body->GetMovement().x * dt : 0.0f;
            for (tbActorRef& ref : m_rocks) {
                if (tbActor* rock = ref.Get(); rock && !wall)
                    rock->SetPosition(rock->GetPosition() + tbVector3(step, 0.0f, 0.0f));
            }
            if (m_digTimer <= 0.0f) KickClod();
        }
    }
    if (t >= kDoderChainRenewFrom && m_chainKicks < kMaxChainKicks && m_itemBuf > 0) m_itemBuf = kBufferFrames;
    if (AnimEnded()) {
        ReleaseRocks();
        const bool again = (IsFighterItemPressed() || m_itemBuf > 0) && CountClods() < kMaxClods;
        m_itemBuf = 0;
        m_state.SetState(again ? int32(kStateStoneStrike) : int32(kStateIdle), true);
    }
}

void btDoderUvedir::ThrowRocks(f32 life) {
    tbEnv* env = GetEnv();
    if (!env) return;
    const f32 facing = DoderSign(IsFacingLeft());
    const tbVector3 aim = WrapAttackPoint(GetPosition() + tbVector3(ApplyFacing(kDoderRockAim), 0.0f, 0.0f));
    for (int32 i = 0; i < kRockCount; ++i) {
        auto* rock = new (std::nothrow)
            DebrisEffect(env, aim + RockOffset(i, facing), RockVelocity(i, m_chainKicks, facing), 0, nullptr);
        if (!rock) continue;
        rock->SetDepthBias(kDoderRockDepth);
        rock->m_minDepthBias = kDoderRockDepth;
        rock->m_gravity = kDoderRockGravity;
        rock->m_life = life;
        if (!IsVisible() && rock->GetAnim()) rock->GetAnim()->SetVisible(false);
        env->AddActor(rock);
        m_rocks[i].Set(rock);
    }
}

void btDoderUvedir::ReleaseRocks() {
    // Let go, the rocks stop where they are and blink out.
    for (tbActorRef& ref : m_rocks) {
        if (auto* rock = static_cast<DebrisEffect*>(ref.Get())) {
            rock->m_velocity = tbVector3();
            rock->m_gravity = 0.0f;
            rock->m_blinkPeriod = kDoderRockReleaseBlink;
            rock->m_life = kDoderRockReleaseLife;
        }
        ref.Set(nullptr);
    }
}

void btDoderUvedir::KickClod() {
    m_digTimer = 0.0f;
    tbEnv* env = GetEnv();
    if (!env) return;
    const f32 facing = DoderSign(IsFacingLeft());
    const f32 speed = KickSpeed(facing, IsFighterInputHeld2(), IsFighterInputHeld3());
    const tbVector3 at = WrapAttackPoint(GetPosition() + tbVector3(ApplyFacing(kDoderClodAhead), kDoderClodDrop, 0.0f));
    auto* clod =
        new (std::nothrow) DirtProjectile(env, nullptr, at, true, DirtProjectile::kKind_BattleDirt, kClodLifetime);
    if (clod) {
        clod->Launch(tbVector3(speed * facing, kClodLaunchY, 0.0f));
        clod->SetThrower(this);
        // It darkens with the scenery when a lightning area strikes, as the fighters do.
        auto* flash = new LightningFlashComponent(clod);
        flash->SetTargets(clod, clod->GetAnim());
        clod->AddComponent(flash, true);
        SetActorScreenWrapRecursive(clod, false);
        ModifyCombatCore(&clod->GetCombatCore(), true, true);
        clod->GetCombatCore().AddAttackMask(kDoderClodAttackBits);
        // His own second hit box does not strike the clod it has just kicked.
        AttackData::TimeoutEntry timeout = m_combat.GetAttackData().GetTimeoutEntry();
        timeout.m_seconds = kDoderShapeTimeout;
        clod->GetCombatCore().AddDamageTimeout(timeout, 0.0f);
        env->AddActor(clod);
        m_objectRefs.Add(kClodGroup, clod);
    }
    ++m_chainKicks;
    ReleaseRocks();
}

void btDoderUvedir::ShowParryEffect() {
    m_parryEffectShown = true;
    if (!tbFileReader::IsAvailable(kParryBundle)) return;
    m_parryEffect.Set(SpawnParryFlare(kParryBundle, kDoderParryEffectDepth));
}
