#include "fighters/btRadar.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "effects/AnimEffect.h"
#include "effects/SpakEffect.h"
#include "enemies/Projectile.h"
#include "enemies/ProjectileTweenComponent.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttackParameters.h"
#include "fighters/BattleAIAttacks.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/BattleAIOpportunity.h"
#include "fighters/BattleAIScoreCurve.h"
#include "fighters/btFighterHooks.h"
#include "framework/ObjectUtil.h"
#include "framework/PhysicsAxisFollower.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "render/tbRenderPass.h"
#include "scene/tbStateComponent.h"
#include "versus/BattleNavGraph.h"
#include "versus/BattleUnlocks.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef kRadarLash = {1.0f, 20.0f, {0.55f, 1.25f, 0.0f}, 0, 1, 1.0f / 12.0f, 1.5f, 0};
const AttackDef kRadarDrop = {1.0f, 34.0f, {0.0f, -1.0f, 0.0f}, 0, 4, 0.0f, 0.5f, 0x42};
const AttackDef kRadarSpin = {1.0f, 34.0f, {0.3f, 0.8f, 0.0f}, 0, 2, 1.0f / 12.0f, 0.5f, 0};
const AttackDef kRadarElectrify = {0.0f, 24.0f, {0.6f, 0.85f, 0.0f}, 12, 59, 0.25f, 1.5f, 0xA};

constexpr uint32 kRadarLashGround = 0x03404080, kRadarLashAir = 0x01494080, kRadarDropWord = 0x00480080;
constexpr uint32 kRadarLandingWord = 0x00400084, kRadarReboundWord = 0x00400080, kRadarPowerWord = 0x00480080;
constexpr uint32 kRadarGrappleWord = 0x00490000, kRadarBallWord = 0x00400438, kRadarBallStopWord = 0x00400004;
constexpr uint32 kRadarSteerBit = 0x10000, kRadarJumpBit = 0x8;
constexpr f32 kRadarFriction = 31.0f;
constexpr f32 kRadarDropHang = 0.1833333f, kRadarDropFall = -50.0f, kRadarDropGlide = -2.0f, kRadarDropLimit = 1.0f,
              kRadarDropGlideLimit = 10.0f;
constexpr f32 kRadarLandingShake = 0.25f, kRadarReboundHold = 0.1f, kRadarReboundRise = 32.0f;
constexpr f32 kRadarPowerHalt = 1.0f / 6.0f, kRadarPowerEnd = 0.8666667f, kRadarPowerExitRise = 9.0f,
              kRadarSecondStrikeWithin = 1.0f / 3.0f, kRadarSecondStrikeGap = 0.15f, kRadarNoMoreStrikes = 10.0f,
              kRadarPowerSink = -7.0f;
constexpr f32 kRadarGrappleRise = 12.0f, kRadarGrappleHold = 14.0f, kRadarGrappleHoldTime = 0.15f,
              kRadarSwingTweenFrom = 0.3666667f, kRadarHookBlink = 0.3f;
constexpr f32 kRadarHookAheadX = 11.2f, kRadarHookAheadY = 5.2f, kRadarSwingEndPush = 24.0f;
constexpr f32 kRadarBallSettle = 0.05f, kRadarBallStopTime = 0.1333333f, kRadarBallStopFriction = 5.0f;
/// The ball rises this long as it rolls out, and this long again after its bounce.
constexpr f32 kRadarBallStartRise = 1.0f / 6.0f, kRadarBallBounceRise = 0.25f;
constexpr f32 kRadarDropStartHop = 8.0f, kRadarDropStartGravity = -25.0f, kRadarDropStartAt = 0.35f;
constexpr f32 kRadarSpinAheadX = 0.8f, kRadarSpinDrop = -0.8f, kRadarSpinReach = 4.8f, kRadarSpinTime = 0.2666667f;
constexpr uint32 kRadarSpinCurve = 21;
constexpr f32 kRadarHookDepth = 0.8f, kRadarParryDepth = -1.0f;
constexpr f32 kRadarBoltSide = 4.2f, kRadarBoltFollow = 0.6f, kRadarQuarterTurn = 1.5707964f;
constexpr int32 kRadarSoundLash = 92, kRadarSoundDrop = 393, kRadarSoundLand = 110, kRadarSoundPower = 409,
                kRadarSoundPowerHum = 578, kRadarSoundGrapple = 550, kRadarSoundBall = 404, kRadarSoundBounce = 238,
                kRadarSoundDropStart = 247, kRadarFighterSoundBolt = 451;

using RadarParams = BattleAIAttackParameters;
using RadarCurve = BattleAIScoreCurve;

RadarParams RadarCustom() {
    RadarParams p;
    p.m_type = RadarParams::kNoAttack;
    return p;
}

BattleAIAttackEntry RadarDropRow(BattleAIAttackEntry row) {
    row.m_ints[0] = 1;
    row.m_ints[1] = 2;
    row.m_ints[2] = -1;
    return row;
}

}  // namespace

const BattleAIAttackEntry btRadar::s_attackParameters[kAttackRowCount] = {
    BattleAIAttackEntry::Row(0, "Lash", {kStateLash, kStateLashAir})
        .Class(0)
        .Flags(0x7)
        .Time(0.25f)
        .Records(RadarParams::Melee(11.9f, 1.45f, -0.05f), RadarParams::Melee(11.9f, 1.45f, -0.05f),
                 RadarParams::Melee(11.9f, 1.45f, -0.05f))
        .Curve(RadarCurve::Kind1(0.25f, 2.0f)),
    RadarDropRow(BattleAIAttackEntry::Row(1, "Drop", {kStateDrop, kStateDropLanding, kStateDropStart})
                     .Class(2)
                     .Flags(0x3)
                     .Time(1.0f / 6.0f)
                     .Records(RadarParams::MeleeWord(1.5f, 1.9f, -1.2f, 2),
                              RadarParams::Drop(1.45f, 1.85f, -1.2f, 4.8f),
                              RadarParams::Drop(1.45f, 6.85f, -3.7f, 4.8f))
                     .Curve(RadarCurve::Kind3(1.0f, 1.0f))),
    BattleAIAttackEntry::Row(2, "Electrify", {kStatePowerUp, kStateDropStart})
        .Class(5)
        .Flags(0x7)
        .Time(0.3166667f)
        .Records(RadarCustom(), RadarCustom(), RadarCustom())
        .Curve(RadarCurve::Kind2(1.0f, 0.75f)),
    BattleAIAttackEntry::Row(3, "Swing", {kStateGrapple})
        .Class(1)
        .Flags(0x807)
        .Records(RadarCustom(), RadarCustom(), RadarCustom())
        .Curve(RadarCurve::Kind4(1.0f, 3.0f)),
};

btRadar::btRadar(tbEnv* env, const FighterDef& def) : btPlayer(env, def) {
    SetCharacterType(kCharacterId);
    SetHasChargeAttack(true);
    SetChargePose(true);
    SetArrowHeight(kOverheadHeight);
    SetOverheadBase(kFairyOverhead);
    if (env && btFighterHooks::Get().createWhip) {
        const tbVector3 node = m_anim ? m_anim->GetNodePosition("whip_point") : tbVector3();
        tbActor* whip = btFighterHooks::Get().createWhip(env, this, node + tbVector3(1.0f, -0.4f, 0.0f));
        // His own: no screen holds it; he runs its update and deletes it.
        if (whip) m_whip.Set(whip);
    }
    m_hookAnim = new (std::nothrow) tbAnimComponent(&passWorld);
    if (m_hookAnim) {
        AnimEffect::LoadBundle(m_hookAnim, kHookBundle);
        if (m_hookAnim->HasSequence("Default")) m_hookAnim->PlaySequence("Default", -1, 1.0f, true);
        m_hookAnim->SetOffset(tbVector3(0.0f, 0.0f, kRadarHookDepth));
        m_hookAnim->SetVisible(false);
        AddComponent(m_hookAnim, true);
    }
    SetAttacks(kAttackRowCount, s_attackParameters);
    DrawAIWaits();
}

btRadar::~btRadar() {
    tbActor* whip = m_whip.Get();
    m_whip.Set(nullptr);
    delete whip;
    m_parryEffect.Set(nullptr);
}

bool btRadar::IsWhipHidden() const {
    const btFighterHooks& hooks = btFighterHooks::Get();
    return !m_whip.Get() || !hooks.isWhipHidden || hooks.isWhipHidden(m_whip.Get());
}

void btRadar::SetWhipTarget(bool on, const tbVector3& target) {
    if (tbActor* whip = m_whip.Get(); whip && btFighterHooks::Get().setWhipTarget)
        btFighterHooks::Get().setWhipTarget(whip, on, target);
}

// --- Tables -------------------------------------------------------------------------------------

f32 btRadar::SkyBoltTop(f32 y, f32 viewTop) { return y >= viewTop ? y + kSkyBoltAbove : viewTop; }

f32 btRadar::SkyBoltSpeed(f32 y, f32 top) {
    // The distance the bolts fall, whatever the signs of the two heights.
    return std::fabs(top - y) / kSkyBoltLife;
}

tbVector3 btRadar::BurstOffset(int32 i) {
    static const tbVector3 kOffsets[8] = {{1, -1, 0},    {1, 1, 0}, {-1, -1, 0},  {-1, 1, 0},
                                          {0, -0.4f, 0}, {0, 0, 0}, {0.1f, 0, 0}, {0, 0, 0}};
    return (i >= 0 && i < 8) ? kOffsets[i] : tbVector3();
}

tbVector3 btRadar::BurstVelocity(int32 i) {
    static const tbVector3 kVelocities[8] = {{30, -28, 0}, {30, 28, 0}, {-30, -28, 0}, {-30, 28, 0},
                                             {0, -32, 0},  {0, 32, 0},  {-32, 0, 0},   {32, 0, 0}};
    return (i >= 0 && i < 8) ? kVelocities[i] : tbVector3();
}

f32 btRadar::SwingPush(f32 tween) { return (1.0f - tween) * 16.0f + 18.0f; }

f32 btRadar::SwingRise(f32 swingTime) {
    const f32 k = swingTime / 0.35f;
    return (k < 1.0f ? k : 1.0f) * 30.0f - 20.0f;
}

// --- Overrides ----------------------------------------------------------------------------------

void btRadar::UpdateControl(f32 dt) {
    if (m_skyBoltCooldown >= 0.0f) m_skyBoltCooldown -= dt;
    if (m_aiElectrifyWait > 0.0f) m_aiElectrifyWait -= dt;
    if (m_aiSwingWait > 0.0f) m_aiSwingWait -= dt;
    if (m_burst1 > 0.0f) m_burst1 -= dt;
    if (m_burst2 > 0.0f) m_burst2 -= dt;
    for (f32* burst : {&m_burst1, &m_burst2}) {
        if (*burst < 0.0f) {
            ElectrifyBurst();
            *burst = 0.0f;
            m_attackWindow = kBurstWindow;
        }
    }
    if (tbActor* whip = GetWhip()) {
        UpdateWhipOrigin();
        whip->Update(dt);
    }
    if (m_hookBlink > 0.0f && m_hookAnim) {
        m_hookBlink -= dt;
        m_hookAnim->ToggleVisible();
        if (m_hookBlink <= 0.0f) {
            m_hookAnim->SetVisible(false);
            m_hookBlink = 0.0f;
        }
    }
    KeepAIBallOffLostFall();
    btPlayer::UpdateControl(dt);
}

// --- The computer's custom moves ---------------------------------------------------------------

namespace {

constexpr f32 kRadarColumnHeight = 100.0f, kRadarColumnHalfWidth = 1.4f, kRadarElectrifyReach = 6.4f;
constexpr f32 kRadarElectrifyScoreHalf = 5.3f, kRadarSwingScoreHalf = 1.0f;

bool RadarTargetOverlaps(const tbActor* target, const tbVector3& centre, const tbVector3& half) {
    tbVector3 at, size;
    BattleAIAttacks::GetTargetBox(target, &at, &size);
    return std::fabs(at.x - centre.x) <= half.x + size.x && std::fabs(at.y - centre.y) <= half.y + size.y;
}

/// Seconds `foe` stays hurt or stunned from now; 0 when it is neither.
f32 RadarHurtLeft(const btPlayer& foe) {
    const int32 state = foe.GetState().GetState();
    if (state == btPlayer::kStateHurt || state == btPlayer::kStateHurtHeavy)
        return std::fmax(0.0f, foe.GetHitStunTime() - foe.GetState().GetTimeInState());
    return state == btPlayer::kStateStunned ? std::fmax(0.0f, foe.GetStunTime()) : 0.0f;
}

}  // namespace

void btRadar::DrawAIWaits() {
    m_aiElectrifyWait = 2.0f + 10.0f * tbRandom::UnitF();
    m_aiSwingWait = 6.0f + 14.0f * tbRandom::UnitF();
}

void btRadar::ResetForRespawn() {
    btPlayer::ResetForRespawn();
    DrawAIWaits();
    m_aiFoeQuiet = 0.0f;
}

bool btRadar::AIQuery132(const BattleAIOpportunity& o) const {
    if (o.row != kElectrifyRow) return true;
    if (!o.target) return false;
    const tbVector3 at = GetPosition();
    return RadarTargetOverlaps(o.target, at + tbVector3(0.0f, kRadarColumnHeight, 0.0f),
                               tbVector3(kRadarColumnHalfWidth, kRadarColumnHeight, 1.0f)) ||
           RadarTargetOverlaps(o.target, at, tbVector3(kRadarElectrifyReach, kRadarElectrifyReach, 1.0f));
}

f32 btRadar::AIQuery133(const BattleAIOpportunity& o) const {
    if (!o.target || o.row < 0 || o.row >= kAttackRowCount) return 0.0f;
    const f32 skill = m_brain ? m_brain->GetSkill() : 1.0f;
    if (!m_attacks.PassesRowTest(o.row, skill)) return 0.0f;
    if (o.row == kElectrifyRow) {
        if (m_aiElectrifyWait > 0.0f) return 0.0f;
        if (GetMoveBlockReason(o.row) == 0 && AIQuery132(o)) return 1.0f;
        return BattleAIAttacks::ScoreBoxAgainst(
            GetPosition(), tbVector3(kRadarElectrifyScoreHalf, kRadarElectrifyScoreHalf, 1.0f), o.target);
    }
    if (m_aiSwingWait > 0.0f) return 0.0f;
    // Up to a platform the swing carries him toward the hook, ahead and up on the target's side;
    // at a reeling foe it is wished for only beside him.
    const auto* foe = dynamic_cast<const btPlayer*>(o.target);
    if (!foe || !IsAISwingUpToPlatform(*foe))
        return BattleAIAttacks::ScoreBoxAgainst(GetPosition(),
                                                tbVector3(kRadarSwingScoreHalf, kRadarSwingScoreHalf, 1.0f), o.target);
    const f32 side = o.target->GetPosition().x < GetPosition().x ? -1.0f : 1.0f;
    const tbVector3 half(0.5f * kRadarHookAheadX, 0.5f * kRadarHookAheadY + kRadarSwingScoreHalf, 1.0f);
    return BattleAIAttacks::ScoreBoxAgainst(GetPosition() + tbVector3(side * half.x, 0.5f * kRadarHookAheadY, 0.0f),
                                            half, o.target);
}

bool btRadar::IsAISwingUpToPlatform(const btPlayer& foe) const {
    // A foe standing on a platform ahead and above is out of his lash's reach up, and the swing
    // is how he gets up there without a jump that its lash meets on the way; one lashing away up
    // there strikes him in the arc (a tapping person did in most such swings).
    const tbVector3 offset = foe.GetPosition() - GetPosition();
    const f32 across = std::fabs(offset.x);
    const bool quiet = foe.GetPlayerIndex() == m_aiQuietFoe && m_aiFoeQuiet >= kAISwingQuietFor;
    return quiet && foe.IsOnGround() && offset.y > kAISwingAboveFrom && offset.y <= kRadarHookAheadY &&
           across > kAISwingAcrossFrom && across <= kRadarHookAheadX;
}

bool btRadar::IsAIDropWasted(const btPlayer& foe) { return foe.GetState().GetState() == kStateRespawn; }

bool btRadar::AIQuery138(const BattleAIOpportunity& o) const {
    const auto* foe = dynamic_cast<const btPlayer*>(o.target);
    if (o.row == kDropRow) return !foe || !IsAIDropWasted(*foe);
    if (o.row != kElectrifyRow && o.row != kSwingRow) return true;
    if (!foe) return false;
    const int32 state = foe->GetState().GetState();
    const bool reeling = state == kStateHurt || state == kStateHurtHeavy || state == kStateStunned;
    // The grapple swings him in at the foe and holds him in its arc: a free foe lashes him out of
    // it (in the traced matches against a tapping person, the most struck of his moves).
    if (o.row == kSwingRow) return reeling || IsAISwingUpToPlatform(*foe);
    // His charge stands him still for a third of a second: a free foe's lash strikes him in it
    // (in the traced matches against a tapping person nearly half his power-ups were struck).
    // A foe standing in his column well above him (on a platform over his head) is out of its
    // own blows' reach and not out of his sky bolts': a brain that jumps up at it instead is
    // lashed back down at every try.
    // A foe at the end of its hurt is no longer held: his own lash keeps it reeling, the charge
    // lets it go (against a tapping person no such charge struck, and it lashed him in a third).
    if (reeling) return RadarHurtLeft(*foe) >= kAIElectrifyStrikeAfter;
    const tbVector3 offset = foe->GetPosition() - GetPosition();
    return std::fabs(offset.x) < kRadarColumnHalfWidth && offset.y > kAIElectrifyAbove;
}

void btRadar::BeginAIAttack(int32 row) {
    if (row == kElectrifyRow) {
        m_aiElectrifyWait = 2.0f + 10.0f * tbRandom::UnitF();
    } else if (row == kSwingRow) {
        m_aiSwingWait = 6.0f + 14.0f * tbRandom::UnitF();
    }
}

namespace {

/// Standing, running or skidding on the ground: starting nothing and parrying nothing.
bool RadarStandsFree(const btPlayer& fighter) {
    const int32 state = fighter.GetState().GetState();
    return fighter.IsOnGround() &&
           (state == btPlayer::kStateIdle || state == btPlayer::kStateRun || state == btPlayer::kStateSkid);
}

}  // namespace

bool btRadar::IsAIStandOff(const btPlayer& foe) const {
    if (!RadarStandsFree(*this) || !RadarStandsFree(foe) || !CanAct()) return false;
    const tbVector3 offset = foe.GetPosition() - GetPosition();
    return std::fabs(offset.x) <= kAIStandOffReach && std::fabs(offset.y) < kAIStandOffLevel;
}

bool btRadar::UpdateAICustomAttack(f32 dt) {
    using B = BattleAICommandInput;
    if (m_aiStandOffLash) {
        // The lash's press was a tap: let go, and the brain goes on.
        m_aiInput.ReleaseAll();
        m_aiStandOffLash = false;
        return false;
    }
    const BattleAIBrain* brain = GetBrain();
    const auto* foe = brain ? dynamic_cast<const btPlayer*>(brain->GetTarget()) : nullptr;
    if (!foe || !RadarStandsFree(*foe) || foe->GetPlayerIndex() != m_aiQuietFoe) {
        m_aiFoeQuiet = 0.0f;
        m_aiQuietFoe = foe ? foe->GetPlayerIndex() : -1;
        return false;
    }
    m_aiFoeQuiet += dt;
    if (m_aiFoeQuiet < m_aiStandOffPatience || brain->IsPressingRow() || !IsAIStandOff(*foe)) return false;
    // On the lip of an end that kills (come down on a corner, his middle past it) the lash's
    // stand lets him slip off, as any move there does: the brain steps him back in first, and
    // the lash waits for that (landed on the citadel's right platform's corner from the block
    // above, at a foe standing on the platform, he lashed and slid down the side gap).
    if (brain->GetNavigator().GetDeadlyLipSide(this) != 0) return false;
    m_aiFoeQuiet = 0.0f;
    m_aiStandOffPatience = kAIStandOffPatience + kAIStandOffPatienceSpread * tbRandom::UnitF();
    m_aiInput.ReleaseAll();
    // The lash turns him toward the direction held as it starts.
    m_aiInput.Press(foe->GetPosition().x < GetPosition().x ? B::kButton_Left : B::kButton_Right);
    m_aiInput.Press(B::kButton_Attack);
    m_aiStandOffLash = true;
    return true;
}

void btRadar::PostUpdate(f32 dt) {
    btPlayer::PostUpdate(dt);
    m_objectRefs.SetHiddenAll(kSpinGroup, !IsVisible());
}

void btRadar::ResetAirActions() {
    m_grappleCount = 0;
    btPlayer::ResetAirActions();
}

void btRadar::GetAIMovementChoices(int32* codes, int32* count, const tbVector3& from, const tbVector3& to) {
    btPlayer::GetAIMovementChoices(codes, count, from, to);
    if (*count < kMaxMovementChoices) codes[(*count)++] = kGrappleTravel;
}

void btRadar::OnWrapped(const tbVector3& offset) {
    if (m_state.GetState() == kStateDrop) RequestState(kStateAir, true);
    if (tbActor* whip = GetWhip()) {
        whip->OnWrapped(offset);
        UpdateWhipOrigin();
        whip->Update(0.0f);
    }
    m_hookPoint += offset;
    btPlayer::OnWrapped(offset);
}

bool btRadar::RequestAction(int32 kind) {
    const int32 state = m_state.GetState();
    switch (kind) {
        case kAction_Attack: RequestState(IsOnGround() ? kStateLash : kStateLashAir, true); return true;
        case kAction_Special:
            // A second grapple waits for a landing or a ball bounce: swallowed, not refused.
            if (m_grappleCount == 0) RequestState(kStateGrapple);
            return true;
        case kAction_Down:
            if (state == kStateDrop || state == kStateDropLanding) return true;
            if (state == kStateGrapple || state == kStateBall) {
                m_returnState = kStateDrop;
                RequestState(kStateDropStart, true);
                return true;
            }
            RequestState(kStateDrop, true);
            return true;
        case kAction_FullChargeRelease: RequestState(kStatePowerUp); return true;
        default: return btPlayer::RequestAction(kind);
    }
}

bool btRadar::IsAIRowLost(int32 row, int32 direction) const {
    const BattleAIBrain* brain = GetBrain();
    if (!brain || !brain->GetNavigator().GetGraph()) return false;
    if (row == kSwingRow) return IsAISwingRowLost(direction);
    if ((row == kLashRow || row == kElectrifyRow) && IsOnGround()) return IsAIStandPushedOff();
    // The power-up's charge starts with the attack's press, which in the air is a lash.
    if (row == kLashRow || row == kElectrifyRow) return IsAILashAirLost(direction);
    if (row != kDropRow) return false;
    if (IsOnGround()) return IsAIDropJumpLost(direction);
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    // His own drift is his speed across, not the body's (which shows only a blow's): both count.
    const f32 body = GetBodyVelocity().x, own = GetHorizontalSpeed();
    const f32 drift = (std::fabs(own) > std::fabs(body) ? own : body) * kRadarDropHang;
    return IsAIDropDriftLost(drift, feet) || IsAIAirDropTurnedLost(direction, feet);
}

bool btRadar::IsAIDropDriftLost(f32 drift, f32 feet) const {
    // The hang holds his height, not his drift across: the plunge starts up to that much on.
    // Pressed on a route's jump across the citadel's left gap (0.2 wider than his box), the plunge
    // from 0.1 past where the graph's body, a margin wider than his, is held by the floor's corner
    // went down the gap: a drop is looked at that margin either side too. The drift may stop
    // anywhere on its way (pressed at a jump's top toward the right platform, it stopped a frame
    // in, over the side gap, where it would have ended over the platform): looked at all along.
    const BattleAINavigator& navigator = GetBrain()->GetNavigator();
    const f32 x = GetPosition().x;
    const f32 margin = BattleAINavigator::MoverOf(this).margin;
    const f32 way = drift < 0.0f ? -1.0f : 1.0f;
    for (f32 d = 0.0f; d <= std::fabs(drift) + 0.5f * kAIDropJumpStep; d += kAIDropJumpStep) {
        const f32 from = x + way * std::fmin(d, std::fabs(drift));
        for (const f32 shift : {0.0f, -margin, margin}) {
            if (navigator.IsFallLost(navigator.FitBody(from + shift, feet), feet)) return true;
        }
    }
    return false;
}

bool btRadar::IsAIAirDropTurnedLost(int32 direction, f32 feet) const {
    // In a blow's recovery window the press bursts first, and the burst steers him the way the
    // press holds the stick, the row's way, whatever his drift: over the citadel's side gaps,
    // drifting toward ground, bursts toward a foe behind him carried him 0.65 back over the gap,
    // where the hang and the plunge went down it.
    const f32 speed = GetMovement().maxRunSpeed;
    const bool bursts = GetRecoveryWindow() > 0.0f;
    if (bursts && direction != 0 && IsAIDropDriftLost(f32(direction) * speed * kRecoveryBurstHold, feet)) return true;
    // A body beside him pushes him off it through the burst and the hang, about as fast as his
    // stick would carry him, however the stick is held: beside the middle pit's left lip and over
    // the right gap's floor side, bodies rising or landing beside him pushed him 0.5 to 1.6 in.
    const f32 pushed = speed * (kRadarDropHang + (bursts ? kRecoveryBurstHold : 0.0f));
    for (const int32 side : {-1, 1}) {
        if (BattleAINavigator::IsBodyBeside(this, side, kAIStandPushNear, kAIStandPushHeadroom) &&
            IsAIDropDriftLost(-f32(side) * pushed, feet))
            return true;
    }
    // A body under him, whose box his own comes down on, shoves the plunge off it to the other
    // side: plunged from his ball over the citadel's left gap 0.3 short of the floor's end, onto a
    // foe standing on the floor's corner, he was shoved 0.6 back and down the gap.
    const BattleNavMover self = BattleAINavigator::MoverOf(this);
    const f32 x = GetPosition().x, reach = self.halfWidth - self.margin;
    for (const int32 side : {-1, 1}) {
        const f32 near = x + f32(side) * reach;
        if (BattleAINavigator::IsOtherBodyIn(this, std::fmin(x, near), std::fmax(x, near), feet - kAIPlungeBodyDepth,
                                             feet) &&
            IsAIDropDriftLost(-f32(side) * kAIPlungeShove, feet))
            return true;
    }
    return false;
}

bool btRadar::IsAILashAirLost(int32 direction) const {
    // The lash in the air stops his drift across: while it runs only the stick moves him, and the
    // brain holds it the row's way just long enough to turn him to the foe, then up at its aim or
    // not at all. Pressed on a route's jump over the citadel's middle pit as it left the lip, and
    // on one from the left platform over the side gap, it held him over the void short of the far
    // side; pressed just past the floor's right end, the turn back to a foe on the floor took him
    // off the right platform's corner into the gap. Looked at along that turn, as the drop's hang.
    const BattleAINavigator& navigator = GetBrain()->GetNavigator();
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    if (navigator.IsFlightOverVoid(GetPosition().x, feet)) return true;
    // The turn leaves him drifting at his run speed, and a lash that comes down before it ends
    // slides on at that speed under his ground friction: pressed over the citadel's left platform
    // a unit and a half above it, drifting toward the floor across the side gap, he landed in the
    // lash 0.9 short of the platform's end and slid 1.6 on, off it into the gap.
    const f32 run = GetMovement().maxRunSpeed, body = GetBodyVelocity().x;
    const f32 landing = direction != 0 ? f32(direction) * std::fmax(run, f32(direction) * body) : body;
    const f32 slide = landing * std::fabs(landing) / (2.0f * kRadarFriction);
    return IsAIDropDriftLost(f32(direction) * run * kAILashTurnHold + slide, feet);
}

bool btRadar::IsAIStandPushedOff() const {
    // His lash and his power-up hold him where he stands, and a body coming down on him pushes
    // him along the ground meanwhile: on the citadel's floor at the middle pit's lips, another
    // fighter landing beside him pushed him 1.1 into the pit in a third of a second. Not started
    // where such a body, beside him or coming down within two units over his head, has an end
    // that kills behind him within the push's reach.
    const BattleAINavigator& navigator = GetBrain()->GetNavigator();
    for (const int32 side : {-1, 1}) {
        if (BattleAINavigator::IsBodyBeside(this, side, kAIStandPushNear, kAIStandPushHeadroom) &&
            navigator.IsEdgeDeadly(this, -side, kAIStandPushRoom))
            return true;
    }
    return false;
}

bool btRadar::IsAIDropJumpLost(int32 direction) const {
    // From the ground the brain jumps first, steering at its target, and the drop hangs him and
    // plunges him wherever that has taken him: pressed on the citadel's floor 0.6 to 1.1 short of
    // the middle pit's lips and the right gap toward a foe past them, the jump drifted him 1.3 to
    // 1.5 on and the hang 1.1 more, and the plunge went in. Looked at along that way from where he
    // stands, from the jump's height (the plunge comes straight down from there), the graph's
    // margin either side.
    // A body beside him as he jumps pushes him the other way, however the stick is held: jumping at
    // a foe beside him on the citadel's floor 1.1 and 2 short of the middle pit's lips, away from
    // the pit, the push drifted him 2.6 and 3.1 back through the jump and the hang, into it.
    if (IsAIStandPushedOff()) return true;
    const BattleAINavigator& navigator = GetBrain()->GetNavigator();
    const BattleNavMover mover = BattleAINavigator::MoverOf(this);
    const f32 way = direction != 0 ? f32(direction) : (IsFacingLeft() ? -1.0f : 1.0f);
    const f32 feet = GetPosition().y - mover.halfHeight + kAIDropJumpRise;
    for (f32 d = 0.0f; d <= kAIDropJumpCarry + 0.5f * kAIDropJumpStep; d += kAIDropJumpStep) {
        const f32 x = GetPosition().x + way * d;
        for (const f32 shift : {0.0f, -mover.margin, mover.margin}) {
            if (navigator.IsFallLost(navigator.FitBody(x + shift, feet), feet)) return true;
        }
    }
    return false;
}

bool btRadar::IsAISwingLost(int32 direction) const {
    // The swing's pull and its end push fling him on about 17 the way it is swung (17 to 18.4
    // seen) before its ball comes back: swung at a foe knocked off past the citadel's ends, or
    // out of its side gaps, it flung him out past the arena's end, and the ball fell short of it.
    const BattleAINavigator& navigator = GetBrain()->GetNavigator();
    const BattleNavGraph* graph = navigator.GetGraph();
    int32 way = direction != 0 ? direction : (IsFacingLeft() ? -1 : 1);
    // Looked at from a little over the feet: the swing rises, and the ground under them is no wall.
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight + kAISwingLift;
    const f32 from = GetPosition().x;
    // Swung at a wall he is pressed against, its ball comes back off it the other way (swung from
    // the right side gap at the floor's face, it flung him out past the right platform). A wall
    // farther on the swing's rise may clear.
    if (!graph->IsBodyClear(from + f32(way) * kAISwingWallNear, feet)) way = -way;
    for (f32 d = kAISwingCarryShort; d <= kAISwingCarryLong + 0.5f * kAISwingCarryStep; d += kAISwingCarryStep) {
        const f32 x = from + f32(way) * d;
        if (navigator.IsFallLost(navigator.FitBody(x, feet), feet)) return true;
    }
    return false;
}

bool btRadar::IsAISwingRowLost(int32 direction) const {
    // In a blow's recovery window the press bursts first, and the grapple turns him to the stick
    // held as the burst ends, which by then is the brain's steer, not the row's: pressed on the
    // citadel's floor near its ends toward a foe beside him, the steer held the other way as the
    // burst ended and the swing flung him out past the side platforms.
    if (GetRecoveryWindow() > 0.0f) return IsAISwingLost(-1) || IsAISwingLost(1);
    return IsAISwingLost(direction);
}

bool btRadar::IsAIClimbLost(int32 row, int32 direction) const {
    // Out of a side gap the swing is no way back: toward the floor's face it bounces him out the
    // other way, away from it it flings him past the platform and the arena's end.
    const BattleAIBrain* brain = GetBrain();
    if (row != kSwingRow || !brain || !brain->GetNavigator().GetGraph()) return false;
    return IsAISwingLost(direction);
}

bool btRadar::CanAIRecover() const {
    // The way back's up-and-special is his swing (pressed in a blow's burst window, the burst
    // and then the swing): knocked down beside a side platform's inner end, it swung him toward
    // that platform's end and on out past the arena's end, and the ball fell back short of the
    // platform's outer end. Not pressed where the swing is lost; a swing already spent is
    // swallowed and harms nothing.
    const BattleAIBrain* brain = GetBrain();
    if (IsOnGround() || m_grappleCount != 0) return true;
    if (!brain || !brain->GetNavigator().GetGraph()) return true;
    // The swing turns him the way the stick is held as it starts, and the press holds it toward
    // the ledge it steers for, not as it was held the frame before: in the citadel's left side
    // gap, the stick turned from the floor to the left platform's end as the way back pressed,
    // and the swing flung him out past the arena's left end.
    const int32 way = IsFighterInputHeld2() ? -1 : (IsFighterInputHeld3() ? 1 : 0);
    if (IsAISwingLost(way)) return false;
    tbVector3 toLedge;
    if (!brain->FindWayBack(&toLedge) || toLedge.x == 0.0f) return true;
    return !IsAISwingLost(toLedge.x < 0.0f ? -1 : 1);
}

bool btRadar::IsAIBallLost(int32 way, f32 spare) const {
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (!graph) return false;
    const BattleAINavigator& navigator = brain->GetNavigator();
    const BattleNavMover mover = BattleAINavigator::MoverOf(this);
    constexpr f32 dt = BattleNavGraph::kFlightStep;
    f32 x = GetPosition().x, feet = GetPosition().y - mover.halfHeight;
    f32 vy = VelocityY(), speed = m_speedX, rise = m_ballRise;
    for (f32 t = 0.0f; t < kAIBallLook; t += dt) {
        speed = std::clamp(speed + f32(way) * kBallSteer * dt, -kBallSpeedMax, kBallSpeedMax);
        if (graph->IsBodyClear(x + speed * dt, feet))
            x += speed * dt;
        else
            speed = -speed;
        vy = rise > 0.0f ? kBallRise : std::max(vy + mover.gravity * dt, mover.maxFall);
        rise -= dt;
        const f32 next = feet + vy * dt;
        const int32 below = vy <= 0.0f ? graph->FindSurfaceBelow(x, feet) : -1;
        if (below >= 0 && graph->GetSurface(below).y >= next) {
            for (const f32 shift : {0.0f, -spare, spare}) {
                if (navigator.IsFallLost(navigator.FitBody(x + shift, feet), feet)) return true;
            }
            return false;
        }
        if (vy <= 0.0f || graph->IsBodyClear(x, next)) feet = next;
    }
    return navigator.IsFallLost(navigator.FitBody(x, feet), feet);
}

void btRadar::KeepAIBallOffLostFall() {
    // The ball rolls on at its speed with the stick let go and turns slowly: steered back in from
    // past the citadel's ends at a foe on the floor, with the stick held toward him until the
    // brain's drift look saw the gap, it overshot the side platform's 2.4 and came down in the
    // side gap beside it.
    if (m_state.GetState() != kStateBall || IsOnGround() || m_ballContact > 0.0f) {
        m_aiBallStick = kAIBallStickFree;
        return;
    }
    const BattleAIBrain* brain = GetBrain();
    if (!brain || !ReadsVirtualPad() || !brain->GetNavigator().GetGraph()) return;
    using B = BattleAICommandInput;
    const int32 held = m_aiInput.GetStickSide();
    const int32 kept = m_aiBallStick != kAIBallStickFree ? m_aiBallStick : held;
    int32 way = kept;
    // The way it is steered must be lost as the roll is reckoned, the way it is turned to safe
    // with room to spare: near a corner the reckoning misses by a few frames.
    if (IsAIBallLost(kept, 0.0f)) {
        way = kAIBallStickFree;
        for (const int32 other : {0, -1, 1}) {
            if (other != kept && !IsAIBallLost(other, kAIBallLandSpare)) {
                way = other;
                break;
            }
        }
    }
    // Lost every way, the brain's way back has the stick.
    m_aiBallStick = way == held && m_aiBallStick == kAIBallStickFree ? kAIBallStickFree : way;
    if (m_aiBallStick == kAIBallStickFree) return;
    m_aiInput.Release(B::kButton_Left);
    m_aiInput.Release(B::kButton_Right);
    if (way != 0) m_aiInput.Press(way < 0 ? B::kButton_Left : B::kButton_Right);
}

int32 btRadar::GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity) const {
    if (row == kSwingRow && m_grappleCount != 0) return 5;
    return btPlayer::GetMoveBlockReason(row, opportunity);
}

void btRadar::OnAttackLanded(CombatCore* target, uint32 flags) {
    const bool hurtPending = m_state.IsStatePending() && IsStunStateId(m_state.GetPendingState());
    if (hurtPending || m_combat.IsLandedByExtraShape()) {
        btPlayer::OnAttackLanded(target, flags);
        return;
    }
    const int32 state = m_state.GetState();
    if (state == kStateDrop && (flags & 0x80) &&
        (!m_state.IsStatePending() || m_state.GetPendingState() == kStateDropLanding)) {
        flags &= ~0x80000C7Fu;
        RequestState(kStateDropRebound, true);
    }
    if (state == kStatePowerUp) flags |= 0x8000;
    btPlayer::OnAttackLanded(target, flags);
}

// --- The whip -----------------------------------------------------------------------------------

void btRadar::UpdateWhipOrigin() {
    tbActor* whip = GetWhip();
    if (!whip || IsWhipHidden() || !m_anim || !btFighterHooks::Get().setWhipOrigin) return;
    tbVector3 node = m_anim->GetNodePosition("whip_point");
    node.x = std::fabs(node.x);
    btFighterHooks::Get().setWhipOrigin(whip, node + tbVector3(1.0f, -0.4f, 0.0f));
}

tbVector3 btRadar::HookPoint() const {
    if (m_anim && m_anim->GetBoolNode("whip_end", false)) {
        const tbVector3 end = m_anim->GetNodePosition("whip_end");
        return GetPosition() + tbVector3(ApplyFacing(end.x), end.y, 0.0f);
    }
    return GetPosition() + tbVector3(ApplyFacing(kRadarHookAheadX), kRadarHookAheadY, 0.0f);
}

// --- Lightning ----------------------------------------------------------------------------------

tbActor* btRadar::MakeBolt(const tbVector3& at, const tbVector3& velocity, ProjectileParams params) {
    tbEnv* env = GetEnv();
    if (!env) return nullptr;
    params.anbPath = kBoltBundle;
    params.collisionCategory = 7;
    params.attack = kRadarElectrify;
    auto* bolt = new (std::nothrow) Projectile(env, at, velocity, params);
    if (!bolt) return nullptr;
    bolt->SetTypeKey(kBoltEntity);
    ModifyCombatCore(&bolt->GetCombat(), true, true);
    bolt->GetCombat().GetAttackData().SetId(m_sharedAttackId);
    SetActorScreenWrapRecursive(bolt, false);
    if (!IsVisible()) SetActorVisibleRecursive(bolt, false);
    return bolt;
}

void btRadar::CallSkyBolts() {
    tbEnv* env = GetEnv();
    if (!env) return;
    f32 viewTop = GetViewTopLimit();
    if (const tbGameCamera* camera = env->GetGameCamera()) {
        tbShape view;
        camera->GetViewBounds(view);
        viewTop = view.GetCenterRef().y + view.GetHalfExtentsRef().y;
    }
    const f32 y = GetPosition().y;
    const f32 top = SkyBoltTop(y, viewTop);
    const f32 speed = SkyBoltSpeed(y, top);
    ProjectileParams look;
    look.animName = "lightningBolt";
    look.size = tbVector3(1.0f, 1.0f, 0.0f);
    look.hitSound = kRadarFighterSoundBolt;
    look.lifetime = kSkyBoltLife;
    look.flags = 14;
    for (int32 i = 0; i < 2; ++i) {
        const tbVector3 at(GetPosition().x - (i == 0 ? kRadarBoltSide : 0.0f), top, 0.0f);
        auto* bolt = static_cast<Projectile*>(MakeBolt(at, tbVector3(0.0f, -speed, 0.0f), look));
        if (!bolt) continue;
        bolt->SetRotation(-kRadarQuarterTurn);
        if (bolt->GetPhysics() && m_body) {
            auto* follow = new PhysicsAxisFollower(bolt->GetPhysics(), m_body, 1);
            follow->SetOffset(tbVector3(i == 0 ? -kRadarBoltFollow : kRadarBoltFollow, 0.0f, 0.0f));
            bolt->AddComponent(follow, true);
        }
        env->AddActor(bolt);
    }
}

void btRadar::ElectrifyBurst() {
    tbEnv* env = GetEnv();
    if (!env) return;
    ++m_burstsDone;
    auto* spark = new (std::nothrow) SpakEffect(env, GetPosition(), IsFacingLeft() ? -1.0f : 1.0f, 2, 0.0f);
    if (spark) {
        if (!IsVisible()) SetActorVisibleRecursive(spark, false);
        env->AddActor(spark);
    }
    ProjectileParams look;
    look.size = tbVector3(0.2f, 0.2f, 0.0f);
    look.lifetime = 0.1333333f;
    look.flags = 12;
    for (int32 i = 0; i < 8; ++i) {
        const bool angled = i < 4;
        const tbVector3 v = BurstVelocity(i);
        look.animName = angled ? "lightningBoltAngle" : "lightningBolt";
        auto* bolt = static_cast<Projectile*>(MakeBolt(GetPosition() + BurstOffset(i), v, look));
        if (!bolt) continue;
        if (angled && v.y > 0.0f) bolt->FlipVertical();
        if (!angled && v.x == 0.0f) bolt->SetRotation(kRadarQuarterTurn);
        env->AddActor(bolt);
    }
}

void btRadar::SpawnSpinProjectiles() {
    tbEnv* env = GetEnv();
    if (!env) return;
    ProjectileParams params;
    params.anbPath = kSpinBundle;
    params.animName = "projectile";
    params.collisionCategory = 6;
    params.size = tbVector3(0.8f, 0.8f, 0.0f);
    params.lifetime = 0.3f;
    params.flags = 4;
    params.attack = kRadarSpin;
    const tbVector3 animOffset = m_anim ? m_anim->GetOffset() : tbVector3();
    const f32 facing = IsFacingLeft() ? -1.0f : 1.0f;
    for (f32 s : {1.0f, -1.0f}) {
        tbVector3 start = GetPosition() + tbVector3(animOffset.x, animOffset.y, 0.0f) +
                          tbVector3(kRadarSpinAheadX * s, kRadarSpinDrop, 0.0f);
        if (s == facing) start = WrapAttackPoint(start);
        auto* wave = new (std::nothrow) Projectile(env, start, tbVector3(), params);
        if (!wave) continue;
        ModifyCombatCore(&wave->GetCombat(), true, false);
        wave->GetCombat().GetAttackData().SetId(m_combat.GetAttackData().GetTimeoutEntry().m_id);
        env->AddActor(wave);
        SetActorScreenWrapRecursive(wave, false);
        m_objectRefs.Register(kSpinGroup, wave);
        if (s < 0.0f) wave->FaceLeft();
        if (tbPhysicsComponentBox2D* body = wave->GetPhysics())
            wave->AddComponent(
                new ProjectileTweenComponent(body, kRadarSpinCurve, kRadarSpinTime, kRadarSpinReach * s, 0.0f, 0.0f),
                true);
    }
}

// --- States -------------------------------------------------------------------------------------

void btRadar::OnVictimHit(btPlayer* victim, const AttackData* hit) {
    (void)hit;
    if (!victim) return;
    const tbStateComponent& struck = victim->GetState();
    if (struck.GetState() != kStateStunned) {
        if (struck.IsStatePending() && struck.GetPendingState() == kStateStunned) ++m_pendingHurtCount;
        return;
    }
    // The victim still names the attacker before this hit: only his own follow-ups count.
    if (victim->GetLastAttacker() != m_playerIndex || IsComputerSlot()) return;
    ++m_hurtCount;
    if (m_pendingHurtCount > 1 && m_hurtCount >= m_pendingHurtCount)
        BattleUnlocks::Grant(kComboUnlockEntry, true, m_playerIndex);
}

void btRadar::OnEnterState() {
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    btPlayer::OnEnterState();
    if (state == kStateParryCounter) m_parryEffectShown = false;
    if (state == kStateJump && previous == kStateBall && m_anim) m_anim->PlaySequence("jumpAirStart", 1, 1.0f, true);
    if (state < kStateFirstOwn) return;
    switch (state) {
        case kStateLash:
        case kStateLashAir:
            TryTurnAround();
            m_speedX = 0.0f;
            m_flags.SetFlagWord(state == kStateLash ? kRadarLashGround : kRadarLashAir);
            SetupCombatCore(kRadarLash, false);
            if (m_anim) m_anim->PlaySequence("whipAttack", 1, 1.0f, true);
            if (previous != kStateLash && previous != kStateLashAir) PlaySound(kRadarSoundLash, 0.8f);
            break;
        case kStateDrop:
            m_flags.SetFlagWord(kRadarDropWord);
            if (m_anim) m_anim->PlaySequence("dropAttack", 1, 1.0f, true);
            if (previous != kStateDrop) PlaySound(kRadarSoundDrop);
            SetupCombatCore(kRadarDrop, false);
            m_combat.SetAttackEnabled(false);
            m_glide = false;
            m_fromDropStart = previous == kStateDropStart;
            break;
        case kStateDropLanding:
        case kStateDropRebound:
            m_flags.SetFlagWord(state == kStateDropLanding ? kRadarLandingWord : kRadarReboundWord);
            m_combat.SetAttackEnabled(false);
            if (m_anim) m_anim->PlaySequence(state == kStateDropLanding ? "dropLand" : "ballOutro", -1, 1.0f, true);
            SetVelocity(state == kStateDropLanding ? tbVector3(0.0f, VelocityY(), 0.0f) : tbVector3());
            m_speedX = 0.0f;
            PlaySound(kRadarSoundLand);
            ResetAirActions();
            SpawnSpinProjectiles();
            break;
        case kStatePowerUp:
            m_pendingHurtCount = m_hurtCount = 0;
            TryTurnAround();
            m_skyBoltCooldown = 0.0f;
            m_burst1 = m_burst2 = 0.0f;
            m_flags.SetFlagWord(kRadarPowerWord);
            if (!IsOnGround()) m_flags.SetFlags(kRadarSteerBit);
            if (m_anim) m_anim->PlaySequence("powerUpTransition", 1, 1.0f, true);
            PlaySound(kRadarSoundPower);
            SetupCombatCore(kRadarElectrify, false);
            m_combat.SetAttackEnabled(false);
            m_sharedAttackId = m_combat.GetAttackData().GetTimeoutEntry().m_id;
            break;
        case kStateGrapple:
            // A computer's swing sets off the way its pad holds the stick, as a person's does the
            // controller's: out of his ball it went the roll's way.
            TurnToHeldWay();
            m_flags.SetFlagWord(kRadarGrappleWord);
            if (m_anim) m_anim->PlaySequence("grappleStart", 1, 1.0f, true);
            m_swingTween.m_begin = 0.0f;
            m_swingTween.m_change = 1.0f;
            m_swingTween.Start(16, 1.0f / 15.0f);
            m_swingTime = 0.0f;
            ++m_grappleCount;
            SetVelocityY(kRadarGrappleRise);
            PlaySound(kRadarSoundGrapple);
            m_hookBlink = 0.0f;
            break;
        case kStateBall:
            m_flags.SetFlagWord(kRadarBallWord);
            if (m_anim) m_anim->PlaySequence("ballMode", -1, 1.0f, true);
            m_ballRise = kRadarBallStartRise;
            m_bounceCount = 0;
            SetVelocityY(kBallRise);
            m_speedX = ApplyFacing(kBallSpeed);
            m_ballContact = 0.0f;
            m_wasOnGround = false;
            PlaySound(kRadarSoundBall, 0.5f);
            break;
        case kStateBallStop:
            m_flags.SetFlagWord(kRadarBallStopWord);
            if (m_anim) m_anim->PlaySequence("ballOutro", 1, 1.0f, true);
            break;
        case kStateDropStart:
            m_flags.SetFlagWord(0);
            if (m_anim) m_anim->PlaySequence("ballOutroAir", 1, 1.0f, true);
            SetBodyGravity(kRadarDropStartGravity);
            SetVelocity(tbVector3(0.0f, kRadarDropStartHop, 0.0f));
            m_speedX = 0.0f;
            PlaySound(kRadarSoundDropStart);
            break;
        default: break;
    }
}

void btRadar::UpdateState() {
    if (IsDestroyPending() || IsCopyActor()) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kStateLash: UpdateLash(false, t, dt); return;
        case kStateLashAir: UpdateLash(true, t, dt); return;
        case kStateDrop: UpdateDrop(t, dt); return;
        case kStateDropLanding:
            if (m_anim) {
                tbVector3 offset = m_anim->GetOffset();
                offset.x = t < kRadarLandingShake ? tbRandom::Range(-0.1f, 0.1f) : 0.0f;
                m_anim->SetOffset(offset);
            }
            if (t >= kRadarLandingShake) RequestState(kStateIdle);
            return;
        case kStateDropRebound:
            if (t < kRadarReboundHold) {
                SetVelocityY(0.0f);
            } else {
                SetVelocityY(kRadarReboundRise);
                RequestState(kStateJumpRise);
            }
            return;
        case kStatePowerUp: UpdatePowerUp(t, dt); return;
        case kStateGrapple: UpdateGrapple(t, dt); return;
        case kStateBall: UpdateBall(t, dt); return;
        case kStateBallStop:
            ApplyFriction(kRadarBallStopFriction);
            if (t >= kRadarBallStopTime) RequestState(kStateIdle);
            return;
        case kStateDropStart: UpdateDropStart(t, dt); return;
        case kStateParryCounter:
            btPlayer::UpdateState();
            ShowParryFlareOnce(&m_parryEffectShown, &m_parryEffect, kParryBundle, kRadarParryDepth);
            return;
        case kStateAir:
        case kStateJumpRise:
            btPlayer::UpdateState();
            // Bouncing off a drop, the down attack waits a moment.
            if (m_state.GetPreviousState() == kStateDropRebound) LockDownAttackFor(t, 0.3f);
            return;
        case kStateJump:
            LockDownAttackFor(t, 0.25f);
            btPlayer::UpdateState();
            return;
        case kStateLaunchedUp:
            btPlayer::UpdateState();
            LockDownAttackFor(t, 0.3f);
            return;
        default: btPlayer::UpdateState(); return;
    }
}

void btRadar::LockDownAttackFor(f32 t, f32 seconds) {
    if (t < seconds)
        m_flags.ClearFlags(kAllow_Down);
    else
        m_flags.SetFlags(kAllow_Down);
}

void btRadar::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    switch (left) {
        case kStateDrop:
            ResetGravity();
            m_combat.SetAttackEnabled(true);
            break;
        case kStateDropLanding:
        case kStateDropRebound:
            m_combat.SetAttackEnabled(true);
            AlignSpriteToBody();
            break;
        case kStatePowerUp:
            m_burst1 = m_burst2 = 0.0f;
            ResetGravity();
            m_combat.SetAttackEnabled(true);
            m_speedX = 0.0f;
            break;
        case kStateGrapple:
            ResetGravity();
            m_hookBlink = kRadarHookBlink;
            SetWhipTarget(false, tbVector3());
            break;
        case kStateDropStart: ApplyGravity(); break;
        default: break;
    }
    btPlayer::OnExitState();
}

void btRadar::UpdateLash(bool air, f32 t, f32 dt) {
    (void)t;
    if (air && m_anim) {
        if (m_anim->GetBoolNode("gravity", false)) ApplyGravity();
        if (m_anim->GetBoolNode("pop", false)) SetVelocityY(11.0f);
    }
    if (!IsOnGround()) {
        MatchAnimToGround("whipAttack", "whipAttackAir");
        m_flags.ClearFlags(0x2000008);
        m_flags.SetFlags(kRadarSteerBit);
        m_speedX = 0.0f;
        if (AnimEnded()) RequestState(kStateAir);
        return;
    }
    ResetAirActions();
    MatchAnimToGround("whipAttack", "whipAttackAir");
    ApplyFriction(kRadarFriction * dt);
    m_flags.SetFlags(0x2000000);
    m_flags.ClearFlags(kRadarSteerBit);
    if (AnimEnded()) {
        m_flags.SetFlags(kAllow_Run);
        RequestState(kStateIdle);
    }
}

void btRadar::UpdateDrop(f32 t, f32 dt) {
    (void)dt;
    if (t < kRadarDropHang && !m_fromDropStart) {
        SetVelocityY(0.0f);
        SetBodyGravity(0.0f);
        return;
    }
    ApplyGravity();
    if (IsFighterJumpHeld() && HasPropeller()) {
        m_flags.SetFlags(kRadarSteerBit);
        m_glide = true;
        if (VelocityY() < kRadarDropGlide) SetVelocityY(kRadarDropGlide);
    } else if (!m_glide) {
        SetVelocityY(kRadarDropFall);
        m_flags.ClearFlags(kRadarSteerBit);
    }
    m_combat.SetAttackEnabled(true);
    if (m_state.IsStatePending()) return;
    if (IsOnGround() && t > dt) {
        RequestState(kStateDropLanding);
    } else if (t >= (m_glide ? kRadarDropGlideLimit : kRadarDropLimit)) {
        RequestState(kStateAir);
    }
}

void btRadar::UpdatePowerUp(f32 t, f32 dt) {
    const bool ground = IsOnGround();
    if (ground) {
        ApplyFriction(kRadarFriction * dt);
        MatchAnimToGround("powerUpIdle", "powerUpIdleAir");
        m_flags.ClearFlags(kRadarSteerBit);
    }
    if (t >= kRadarPowerHalt && t - dt < kRadarPowerHalt) {
        m_speedX = 0.0f;
        if (!ground) {
            SetVelocityY(0.0f);
            SetBodyGravity(0.0f);
        }
        m_flags.ClearFlags(kRadarSteerBit);
    }
    const f32 progress = t < kRadarPowerHalt ? t / kRadarPowerHalt : 1.0f;
    if (VelocityY() < kRadarPowerSink * (1.0f - progress)) SetVelocityY(kRadarPowerSink * (1.0f - progress));
    // The window after each burst: his body strikes for a twelfth of a second.
    if (m_attackWindow > 0.0f) m_attackWindow -= dt;
    m_combat.SetAttackEnabled(m_attackWindow > 0.0f && m_attackWindow <= 1.0f / 12.0f);
    const bool idle = m_anim && (m_anim->IsPlaying("powerUpIdle") || m_anim->IsPlaying("powerUpIdleAir"));
    if (idle && m_skyBoltCooldown < 0.0f) {
        if (m_burst1 > 0.0f) m_burst2 = m_burst1;
        CallSkyBolts();
        m_burst1 = kBurstDelay;
        m_skyBoltCooldown = t < kRadarSecondStrikeWithin ? kRadarSecondStrikeGap : kRadarNoMoreStrikes;
    }
    if (t >= 0.25f && t - dt < 0.25f) PlaySound(kRadarSoundPowerHum);
    if (!idle && AnimEnded() && m_anim) m_anim->PlaySequence(ground ? "powerUpIdle" : "powerUpIdleAir", -1, 1.0f, true);
    if (t >= kRadarPowerEnd) {
        if (ground) {
            RequestState(kStateIdle);
        } else {
            SetVelocityY(kRadarPowerExitRise);
            RequestState(kStateAir);
        }
    }
}

void btRadar::UpdateGrapple(f32 t, f32 dt) {
    if (t >= kRadarSwingTweenFrom) m_flags.SetFlags(0x28);
    if (!m_anim) return;
    if (m_anim->IsPlaying("grappleStart")) {
        if (t < kRadarGrappleHoldTime) SetVelocityY(kRadarGrappleHold);
        if (m_anim->GetBoolNode("ring", false)) {
            m_hookPoint = HookPoint();
            if (m_hookAnim) m_hookAnim->ToggleVisible();
        }
        if (!AnimEnded()) return;
        m_anim->PlaySequence("whipSwingForward", 1, 1.0f, true);
        m_flags.ClearFlags(kRadarSteerBit);
        SetVelocity(tbVector3());
        SetBodyGravity(0.0f);
        StopKnockback();
        m_hookPoint = HookPoint();
        if (tbActor* whip = GetWhip()) {
            SetWhipTarget(true, m_hookPoint);
            UpdateWhipOrigin();
            whip->Update(0.0f);
        }
        if (m_hookAnim) {
            m_hookAnim->SetOffset(tbVector3(ApplyFacing(m_hookPoint.x - GetPosition().x),
                                            m_hookPoint.y - GetPosition().y, kRadarHookDepth));
            m_hookAnim->SetVisible(true);
        }
        return;
    }
    if (m_anim->IsPlaying("whipSwingForward") && !AnimEnded()) {
        m_swingTime += dt;
        if (m_swingTime > kRadarSwingTweenFrom) m_swingTween.Update(dt);
        if (m_body) m_body->AddMovementX(ApplyFacing(SwingPush(m_swingTween.m_value)));
        SetVelocityY(SwingRise(m_swingTime));
        if (m_anim->GetBoolNode("bounce", false) && !m_state.IsStatePending() && m_body &&
            m_body->IsBlockedHorizontally(ApplyFacing(1.0f))) {
            FlipFacing();
            RequestState(kStateBall);
        }
        return;
    }
    if (m_body) m_body->AddMovementX(ApplyFacing(kRadarSwingEndPush));
    RequestState(kStateBall);
}

void btRadar::UpdateBall(f32 t, f32 dt) {
    (void)t;
    if (IsFighterInputHeld2())
        m_speedX -= kBallSteer * dt;
    else if (IsFighterInputHeld3())
        m_speedX += kBallSteer * dt;
    m_speedX = m_speedX < -kBallSpeedMax ? -kBallSpeedMax : (m_speedX > kBallSpeedMax ? kBallSpeedMax : m_speedX);
    if (m_body && m_body->IsBlockedHorizontally(m_speedX)) m_speedX = -m_speedX;
    const bool ground = IsOnGround() && VelocityY() <= 0.0f;
    if (!ground) {
        m_flags.SetFlags(kRadarJumpBit);
        m_ballContact = 0.0f;
    } else {
        m_flags.ClearFlags(kRadarJumpBit);
        if (m_bounceCount >= 1) {
            // The second contact stops the ball.
            RequestState(kStateBallStop);
            return;
        }
        if (m_ballContact == 0.0f) {
            PlaySound(kRadarSoundBounce);
            if (tbEnv* env = GetEnv()) {
                const f32 lift = m_anim ? m_anim->GetOffset().y + 0.1f : 0.1f;
                auto* spark = new (std::nothrow) SpakEffect(env, GetPosition() + tbVector3(0.0f, lift, 0.0f),
                                                            IsFacingLeft() ? -1.0f : 1.0f, 1, 0.0f);
                if (spark) {
                    if (!IsVisible()) SetActorVisibleRecursive(spark, false);
                    env->AddActor(spark);
                }
            }
        }
        m_ballContact += dt;
        if (m_ballContact >= kRadarBallSettle) {
            // The bounce: up again, and a fresh grapple is allowed.
            ++m_bounceCount;
            m_grappleCount = 0;
            m_ballRise = kRadarBallBounceRise;
            m_ballContact = 0.0f;
        }
    }
    if (m_ballContact == 0.0f && m_body) m_body->AddMovementX(m_speedX);
    if (m_ballRise > 0.0f) {
        m_ballRise -= dt;
        SetVelocityY(kBallRise);
    }
}

void btRadar::UpdateDropStart(f32 t, f32 dt) {
    (void)dt;
    if (m_anim && m_anim->IsPlaying("ballOutroAir") && m_bounceCount == 0 && VelocityY() > 2.0f) m_bounceCount = 1;
    if (t >= kRadarDropStartAt) {
        ApplyGravity();
        RequestState(m_returnState);
    }
}
