#include "fighters/btSunfelRuzeze.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "data/tbFileReader.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "enemies/Projectile.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttackParameters.h"
#include "fighters/BattleAIAttacks.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/BattleAIMovementConfig.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/BattleAIScoreCurve.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/ProximityDisplacerListener.h"
#include "sound/tbSoundComponent.h"
#include "versus/BattleNavGraph.h"
#include "versus/BattleUnlocks.h"
#include "world/tbEnv.h"

namespace {

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef kSunfelSwipe = {1.0f, 20.0f, {0.5f, 1.1f, 0.0f}, 0, 1, 1.0f / 12.0f, 0.5f, 0};
const AttackDef kSunfelSlide = {1.0f, 24.0f, {0.45f, 1.2f, 0.0f}, 0, 1, 0.15f, 0.8f, 0};
const AttackDef kSunfelAttackDive = {1.0f, 20.0f, {0.6f, 1.45f, 0.0f}, 0, 1, 1.0f / 12.0f, 0.5f, 0x2};
const AttackDef kSunfelErupt = {1.0f, 34.0f, {0.44f, 1.15f, 0.0f}, 17, 1, 0.533333f, 1.0f, 0x2};

// Flag words of the states' entries.
constexpr uint32 kSunfelSwipeFlags = 0x2c80080, kSunfelSlideFlags = 0x2c90080, kSunfelBounceFlags = 0x2c80080;
constexpr uint32 kSunfelDiveFlags = 0x6c00080, kSunfelDigInFlags = 0x400080, kSunfelDiveLandFlags = 0x490080;
constexpr uint32 kSunfelBurrowFlags = 0x408000, kSunfelPileExitFlags = 0x400080, kSunfelEruptFlags = 0x490080;
// The belly slide runs level, off ends too, for at least its 0.6 s and its brake (held back from
// the start it stopped 7.5 on, seen in the air on the citadel) and at most its full time (its
// travel record's carry); where in between depends on the stick, which the brain does not hold
// for it. Its way is looked at every half unit, walls 1 over its feet: its start hops it about 2
// up at once, over a step as high as the citadel's hazards (0.8), on which it flew to the pit.
constexpr f32 kSunfelAISlideShortest = 7.0f, kSunfelAISlideLongest = 19.2f, kSunfelAISlideStep = 0.5f;
constexpr f32 kSunfelAISlideWallLift = 1.0f;
// The swipe's lunge: on the ground from its first twelfth of a second it pushes him on at 18 a
// second, easing to nothing over 0.2 s (1.8 in all). Begun in the air it comes as he lands, at
// the citadel's platform ends carrying him off them (up to 1.1 seen before the fall).
constexpr f32 kSunfelSwipeLungeStart = 1.0f / 12.0f, kSunfelSwipeLungeTime = 0.2f, kSunfelSwipeLungeSpeed = 18.0f;
// Stepped a frame at a time the push starts whole, so the lunge sums to more than its even ease
// (1.95 where 1.8; 2 seen on the citadel's floor, which took him 0.7 past the middle pit's lip).
// The computer looks along it every tenth of a unit: the citadel's side gaps are only 0.2 wider
// than his box, and a look every half unit saw his box caught on the far corner all the way.
constexpr f32 kSunfelSwipeLungeFrames = kSunfelSwipeLungeTime * 60.0f;
constexpr f32 kSunfelAISwipeLunge =
    0.5f * kSunfelSwipeLungeSpeed * kSunfelSwipeLungeTime * (kSunfelSwipeLungeFrames + 1.0f) / kSunfelSwipeLungeFrames;
constexpr f32 kSunfelAISwipeStep = 0.1f;
// On the ground the swipe brakes the speed across he runs with at 100 a second for its first
// tenth of a second and stops it then: run at the lunge's way, it slides him up to 0.48 further.
constexpr f32 kSunfelSwipeBrake = 100.0f, kSunfelSwipeBrakeTime = 0.1f;
// Begun in the air with the stick held, the swipe leaves his drift to the stick until he lands:
// at his walk speed, for as long as the fall takes, up to what the citadel's falls showed before
// the lunge (0.7 to 1.1 from over the right platform, 1.5 from a jump off it, which took him
// over its end before he came down). The fall is stepped a sixtieth of a second at a time.
constexpr f32 kSunfelAISwipeDriftMost = 1.5f, kSunfelAIFallStep = 1.0f / 60.0f, kSunfelAIFallLongest = 2.0f;
/// The Erupt's gravity, heavier than a jump's.
constexpr f32 kSunfelEruptGravity = -128.0f;
/// A body this far over his head still stands in a route's jump's way (its rise lifts him toward it).
constexpr f32 kSunfelAIJumpBodyHeadroom = 1.6f;
/// Coming down, his feet sink a little into the top he lands on in the frame before he stands on
/// it (0.02 past the citadel's right platform's, where the graph counts a top as under the feet no
/// more): the ground he comes down on is looked for from this much over them.
constexpr f32 kSunfelAILandingSkin = 0.1f;
/// The way to a route's jump's landing is looked down from every this much for a fall that is lost.
constexpr f32 kSunfelAIJumpVoidStep = 0.25f;
/// A body this far above the drop's take-off, or less, still holds its landing (it comes down there).
constexpr f32 kSunfelAIDropHeadroom = 3.0f;
/// A body this near the drop's way, either side, walks into it by the time he lands.
constexpr f32 kSunfelAIDropWayStep = 0.5f;
/// The way from the lip to the drop's landing is looked down from every this much for a fall that is lost.
constexpr f32 kSunfelAIDropVoidStep = 0.1f;
/// How long the computer holds the jump that takes it out of its pile.
constexpr f32 kSunfelAIExitJump = 0.2f;
// The computer's dig travel. The ground under both is looked for this far down (from just
// above the target's feet and from his middle); a solid layer other than the breakable blocks
// is looked for too while timer B is out, so the travel also runs under those.
constexpr f32 kSunfelDigRay = 8.0f, kSunfelDigRayLift = 1.0f, kSunfelDigOverRay = 12.0f;
constexpr uint32 kSunfelDigMask = 0x82c7, kSunfelDigMaskLate = 0x2c7;
// Under the ground his body still meets a wall standing on it (a block set on the floor between
// them) and turns back there; such a wall is looked for this far above his feet, under any step
// he would walk over.
constexpr f32 kSunfelDigWallLift = 0.5f;
// A target within this box over him is worth a short dig (the pile shields him from its drop).
constexpr f32 kSunfelDigOverHalfX = 1.8f, kSunfelDigOverHalfY = 3.7f, kSunfelDigOverX = 0.0f, kSunfelDigOverY = 5.3f;
constexpr f32 kSunfelDigOverScore = 0.5f;
constexpr f32 kSunfelDigLongMin = 0.8f, kSunfelDigLongMax = 5.0f, kSunfelDigShortMin = 0.2f, kSunfelDigShortMax = 1.0f;
constexpr f32 kSunfelDigAimMin = 0.025f, kSunfelDigAimMax = 0.05f;
// A brain below this difficulty keeps the first point it aimed at; above, a target that crosses
// over or moves this far is aimed at anew.
constexpr f32 kSunfelDigReaimSkill = 0.35f, kSunfelDigReaimShift = 0.3f;
constexpr f32 kSunfelDigStop = 0.4f;
// Under the ground he keeps this much more than half his body inside an end that kills: the pile
// comes out where he stops, and the pile's own slide carries him a little on.
constexpr f32 kSunfelDigEdgeKeep = 0.6f;
// Burrowed, his pile is this wide each way of his middle.
constexpr f32 kSunfelPileHalfWidth = 1.7f;
// Just this far past an end, no ground within this of its top is a gap.
constexpr f32 kSunfelDigGapLook = 0.3f;
// Limits that hold nothing back.
constexpr f32 kSunfelDigNoLimit = 1.0e9f;
// The surface he digs into is looked for from this far above his feet (he may stand a little in).
constexpr f32 kSunfelDigLimitLift = 0.3f;
// Burrowed with the stick let go, the pile's speed across falls by this much a second.
constexpr f32 kSunfelPileBrake = 25.0f;
// A dig the fighter has not started this soon after the press is given up.
constexpr f32 kSunfelDigStartWait = 0.3f;
constexpr f32 kSunfelDigPress = 0.2f;
// Digging in holds him still and open for a moment: a foe already swinging this near lands its
// blow before he is under the ground, so he does not start a dig then.
constexpr f32 kSunfelDigSwingNear = 6.0f;
// From this level the computer digs whenever the ground under both is one, without waiting
// for timer A, and leaves the pile by the Erupt as soon as the target stands within this box
// over him: the flame cannot be struck, while a jump out beside a foe who swings is.
constexpr int32 kSunfelEruptDigLevel = 5;
constexpr f32 kSunfelEruptHalfX = 1.5f, kSunfelEruptBelow = 1.0f, kSunfelEruptAbove = 5.0f;
// A foe that swings on through his counter strikes him the moment it ends, from this near: he
// parries again at once rather than land open in front of it.
constexpr f32 kSunfelCounterSwingNear = 3.0f;
// Within this across a foe walks under the respawn point and swipes before the guard runs out.
constexpr f32 kSunfelGuardFoeNear = 6.0f;
// Standing or walking up this near a foe (and this level with it) who is in a move of its own,
// he is inside its swipe: he parries, at the level's rate.
constexpr f32 kSunfelStepSwingNear = 3.3f, kSunfelStepSwingLevel = 1.5f;
/// As long as the brain's own parry press; only in the first moments out of the counter, while
/// the swing he met is still coming on.
constexpr f32 kSunfelCounterParryPress = 0.05f, kSunfelCounterParryWindow = 0.15f;
// Walking toward a foe whose head only just shows above the ground he stands on (the foe in a
// step below the end of his surface), the bodies' push holds him off the lip he would drop
// from, and the rows' reach, a band about his middle, says the swipe misses a foe that low:
// its claw comes down far enough. A tap as short as the brain's. Only at a foe standing on ground
// lower than this under his feet: one at his own level whose head is that low lies, crouches or
// digs, and one in the air rises or falls past him; the brain's rows judge those.
constexpr f32 kSunfelBlockedSwipePress = 0.05f, kSunfelBlockedSwipeStep = 1.0f;
// A swipe pressed in the recovery window (after a blow or a knock-out) turns into the burst,
// and comes out of it facing the way the burst did: his fall goes on through the burst, and
// coming down over a foe by a wall (the alchemy lab's left nook) he is past it when the swipe
// starts, the claw swinging at the room's wall while the foe strikes his back and pins him
// there. With the foe's middle this far behind him, within the claw's reach across, and up or
// down no farther than his fall takes him before the swipe is out, he holds the stick to it.
constexpr f32 kSunfelBurstSwipeBehind = 0.3f, kSunfelBurstSwipeReach = 3.0f, kSunfelBurstSwipeBelow = 4.5f;
// Falling onto a foe right under him, his box comes down on its head before the claw is out and
// the two are shoved apart across, which way by the smallest offset: on the lab's left floor
// the shove carried him over a jumping tapper, the swipe came out at nothing and the tapper
// struck his back. With the foe's middle this near across and farther below than the claw's
// box reaches, the computer waits for the fall to bring him beside it.
constexpr f32 kSunfelStackedSwipeAcross = 0.5f, kSunfelStackedSwipeBelow = 2.5f;
constexpr uint32 kSunfelBurrowMoves = 0x418, kSunfelAirSwipe = 0x1000000, kSunfelJumpKept = 0x20000;

constexpr int32 kSunfelSoundScratch = 222, kSunfelSoundSlide = 264, kSunfelSoundBounce = 785;
constexpr int32 kSunfelSoundDiveAttack = 329, kSunfelSoundDive = 338, kSunfelSoundDig = 266;
constexpr int32 kSunfelSoundLand = 262, kSunfelSoundPiles = 272, kSunfelSoundPileHit = 314;
constexpr int32 kSunfelSoundPileBreak = 115, kSunfelSoundEruptExit = 775, kSunfelSoundJumpExit = 344;
constexpr int32 kSunfelSoundRockLand = 373, kSunfelSoundFlameLand = 776, kSunfelSoundDiveFall = 265;
constexpr int32 kSunfelSoundJump = 867;
constexpr uint32 kSunfelCurveLinear = 40, kSunfelCurveSineOut = 17;
constexpr f32 kSunfelDiveFall = -58.0f, kSunfelDivePush = 27.0f, kSunfelDiveTimeout = 1.5f;
constexpr int32 kSunfelDivePushes = 5;
constexpr uint32 kSunfelLedgeCategories = 0x8287;
constexpr f32 kSunfelParryDepth = -1.0f;

f32 SunfelRandom(f32 a, f32 b) { return a + tbRandom::Range(0.0f, 1.0f) * (b - a); }

bool SunfelCrossed(f32 t, f32 dt, f32 at) { return t >= at && t - dt < at; }

using SunfelParams = BattleAIAttackParameters;
using SunfelCurve = BattleAIScoreCurve;

SunfelParams SunfelMelee(f32 halfWidth, f32 halfHeight, f32 yOffset, int32 type) {
    SunfelParams record = SunfelParams::Melee(halfWidth, halfHeight, yOffset);
    record.m_type = type;
    return record;
}

BattleAIAttackEntry SunfelSlideRow() {
    SunfelParams grenade;
    SunfelParams::MakeMeleeGrenade(&grenade,
                                   {1.7f, {20.0f, 14.0f, 0.0f}, {0.0f, -92.0f, 0.0f}, 2.0f, 1.7f, -0.8f, 20.0f}, 1.0f);
    BattleAIAttackEntry row = BattleAIAttackEntry::Row(1, "Belly Slide", {btSunfelRuzeze::kStateSlide})
                                  .Class(5)
                                  .Flags(0x10043)
                                  .Time(1.0f / 6.0f)
                                  .Records(SunfelParams::Melee(4.3f, 0.6f, -0.8f), grenade, grenade)
                                  .Curve(SunfelCurve::Kind2(1.0f, 1.3f));
    row.m_ints[0] = 1;
    row.m_ints[1] = 0;
    row.m_ints[2] = -1;
    return row;
}

// The computer's one travelling move: the charged belly slide.
const BattleAIMovementConfig kSunfelMovements[] = {
    {4, {19.2f, 0.0f, 0.0f}, 1, 1, -1, 6912, 3, 32, {1024, 44, 0, 0}},
};

}  // namespace

const BattleAIAttackEntry btSunfelRuzeze::s_attackParameters[kAttackRowCount] = {
    BattleAIAttackEntry::Row(0, "Claw Swipe", {kStateSwipe})
        .Class(0)
        .Flags(0x7)
        .Time(1.0f / 12.0f)
        .Records(SunfelParams::Melee(4.3f, 1.65f, 0.35f), SunfelParams::Melee(4.3f, 1.65f, 0.35f),
                 SunfelParams::Melee(4.3f, 1.65f, 0.35f))
        .Curve(SunfelCurve::Kind1(1.0f, 2.0f)),
    SunfelSlideRow(),
    BattleAIAttackEntry::Row(2, "Erupt", {kStateErupt, kStatePileExit})
        .Class(1)
        .Flags(0x5)
        .Time(0.25f)
        .Records(SunfelParams::Melee(4.7f, 2.4f, 1.6f), SunfelMelee(4.6f, 2.5f, -5.5f, SunfelParams::kDropLandAttack),
                 SunfelMelee(4.6f, 2.5f, -5.5f, SunfelParams::kDropLandAttack))
        .Curve(SunfelCurve::Kind3(1.0f, 1.5f)),
    BattleAIAttackEntry::Row(3, "Dig", {kStateDive, kStateDigIn, kStateBurrowed})
        .Class(1)
        .Flags(0x10105)
        .Time(0.116667f)
        .Records(SunfelParams::Melee(1.8f, 3.9f, 5.5f), SunfelParams::None(), SunfelParams::None())
        .Curve(SunfelCurve::Kind3(1.0f, 1.5f)),
};

btSunfelRuzeze::btSunfelRuzeze(tbEnv* env, const FighterDef& def) : btPlayer(env, def) {
    SetCharacterType(kCharacterId);
    SetHasChargeAttack(true);
    SetArrowHeight(kOverheadHeight);
    SetOverheadBase(kFairyOverhead);
    m_inchOutAllowed = true;
    if (m_body) m_bodyHalfExtents = m_body->GetHalfExtents();
    SetAttacks(kAttackRowCount, s_attackParameters);
    if (BattleAIBrain* brain = GetBrain())
        brain->SetMovementConfigurations(int32(sizeof(kSunfelMovements) / sizeof(kSunfelMovements[0])),
                                         kSunfelMovements);
    m_aiDigTimerA = SunfelRandom(2.0f, 18.0f);
    m_aiDigTimerB = SunfelRandom(6.0f, 18.0f);
    (void)kSunfelSoundJump;
}

btSunfelRuzeze::~btSunfelRuzeze() { m_parryEffect.Set(nullptr); }

bool btSunfelRuzeze::IsPlaying(const char* name) const { return m_anim && m_anim->IsPlaying(name); }

bool btSunfelRuzeze::IsFrame(const char* node) const { return m_anim && m_anim->GetBoolNode(node, false); }

f32 btSunfelRuzeze::VelocityY() const { return GetBodyVelocity().y; }

void btSunfelRuzeze::SetVelocityY(f32 y) {
    tbVector3 v = GetBodyVelocity();
    v.y = y;
    SetVelocity(v);
}

void btSunfelRuzeze::RenewBuffers() {
    RearmJumpBuffer();
    RearmAttackBuffer();
}

bool btSunfelRuzeze::IsOnDiggableGround() const {
    return m_body && m_body->IsOnGround() && (m_body->GetGroundCategories() & kDiggableCategories) != 0;
}

f32 btSunfelRuzeze::SlideSpeed(f32 t, f32 moveTween, bool stopping, f32 brakeTween) {
    if (!stopping || t < kSlideMinTime) return (1.0f - moveTween) * kSlideSpeedBoost + kSlideSpeedBase;
    return (1.0f - brakeTween) * kSlideBrakeSpeed;
}

void btSunfelRuzeze::BreakBlockBelow() {
    if (!m_body || !(m_body->GetGroundCategories() & kPhysCategory_Block)) return;
    auto* spark = static_cast<Projectile*>(
        SpawnGroundSpark(GetPosition() + tbVector3(ApplyFacing(-0.1f), -2.3f - 0.4f, 0.0f), kBlockBreakTime, 0));
    if (!spark) return;
    if (IsFacingLeft()) spark->FaceLeft();
    if (tbAnimComponent* anim = spark->GetAnim()) anim->SetVisible(false);
}

void btSunfelRuzeze::ThrowDirtBurst(f32 below) {
    DebrisEffect::SpawnDirtBurst(GetEnv(), GetPosition() - tbVector3(0.0f, below, 0.0f), GetPaletteIndex(),
                                 HasActorFlag1());
}

void btSunfelRuzeze::HoldDisplacerWide() {
    m_displacer.GrowExtents(tbVector3(kDisplacerGrowX, 0.0f, 0.0f));
    m_displacer.m_notPushed = 1;
}

void btSunfelRuzeze::ReleaseDisplacer() {
    m_displacer.m_notPushed = 0;
    m_displacer.SetExtentsFromBody();
}

// --- Overrides ------------------------------------------------------------------------------------

void btSunfelRuzeze::Update(f32 dt) {
    // A hidden fighter stands still, piles and timers included.
    if (HasActorFlag1()) return;
    m_aiDigTimerA -= dt;
    m_aiDigTimerB -= dt;
    if (m_aiDigTimerB < -5.0f) m_aiDigTimerB = SunfelRandom(6.0f, 18.0f);
    btPlayer::Update(dt);
}

void btSunfelRuzeze::UpdateControl(f32 dt) {
    KeepAIRespawnGuard();
    KeepAIPileInDigLimits();
    KeepAIEruptOffLostFall();
    KeepAIJumpOverBody();
    KeepAIDropOffHeldLanding();
    btPlayer::UpdateControl(dt);
}

bool btSunfelRuzeze::RequestAction(int32 kind) {
    const bool burrowed = IsBurrowed();
    switch (kind) {
        case kAction_Jump:
            if (!burrowed) return false;
            m_exitState = kStateJump;
            RequestState(kStatePileExit, true);
            return true;
        case kAction_Attack:
            if (burrowed) return true;
            RequestState(kStateSwipe, true);
            return true;
        case kAction_Special:
            if (burrowed) {
                m_exitState = kStateErupt;
                RequestState(kStatePileExit, true);
            } else if (IsOnGround() && IsFighterInputHeld1()) {
                if (IsOnDiggableGround()) RequestState(kStateDigIn, true);
            } else {
                RequestState(kStateDive, true);
            }
            return true;
        case kAction_Down: return true;
        case kAction_FullChargeRelease: RequestState(kStateSlide, true); return true;
        default: return btPlayer::RequestAction(kind);
    }
}

int32 btSunfelRuzeze::GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity) const {
    if (row == 0 && IsBurrowed()) return m_flags.HasAnyFlag(kAllow_Jump) ? GetBlockReasonOr(0, opportunity, 2) : 5;
    if (row == 2 && !IsBurrowed()) return 5;
    return btPlayer::GetMoveBlockReason(row, opportunity);
}

bool btSunfelRuzeze::IsCooldownOver() const { return btPlayer::IsCooldownOver() && !IsBurrowed(); }

void btSunfelRuzeze::GetAIMoveDefaults(int32* a, int32* b, int32* c) const {
    *a = int32(m_releasedCharge);
    *b = int32(m_chargeTime);
    *c = 5;
}

int32 btSunfelRuzeze::GetAIOffStagePress(const tbVector3& toLedge) const {
    // Over the void there is nothing for the dive to dig into: pressed, it only takes him down
    // faster. Drifting, he may still come down on a ledge beside him.
    return (void)toLedge, kAIOffStage_DriftOnly;
}

void btSunfelRuzeze::GetAIMovementChoices(int32* codes, int32* count, const tbVector3& from, const tbVector3& to) {
    const bool walk = IsAIWalkChoice(from, to);
    const int32 list[] = {walk ? 1 : 2, 5, walk ? 2 : 1, 6, 3, 4, 7, 10};
    *count = 0;
    for (int32 code : list) {
        if (*count >= kMaxMovementChoices) break;
        codes[(*count)++] = code;
    }
}

void btSunfelRuzeze::PrepareHit(AttackData& hit) {
    // A pile swallows the blow whole: only a piercing attack keeps its damage.
    if (IsBurrowed() && m_digPileCount > 0 && hit.GetType() != kPiercingType) {
        hit.SetDamage(0.0f);
        return;
    }
    btPlayer::PrepareHit(hit);
}

void btSunfelRuzeze::PlayPile() {
    // Without a restart the frame carries over, which only a pile already shown may keep.
    const char* pile = m_digPileCount < 1 ? "digPile3" : "digPile5";
    if (m_anim) m_anim->PlaySequence(pile, -1, 1.0f, !IsPlaying(pile));
}

void btSunfelRuzeze::OnDamaged(const AttackData& hit) {
    if (!IsBurrowed()) {
        btPlayer::OnDamaged(hit);
        return;
    }
    PlaySound(kSunfelSoundPileHit);
    if (m_digPileCount == 0) {
        PlaySound(kSunfelSoundPileBreak);
        ThrowDirtBurst(1.9f);
        btPlayer::OnDamaged(hit);
        return;
    }
    if (!IsComputerSlot() && ++m_absorbedHits >= kUnlockHits) BattleUnlocks::Grant(kUnlockEntry, true, m_playerIndex);
    --m_digPileCount;
    if (m_anim) m_anim->PlaySequence(m_digPileCount < 1 ? "digPile3" : "digPile5", -1, 1.0f, true);
    m_combat.SetInvulnerableTime(0.1f);
    const f32 stop = hit.GetInvulnerableTime();
    if (stop > 0.0f && hit.GetPlayerIndex() >= 0) {
        DebrisEffect::SpawnDirtSpread(GetEnv(), GetPosition() - tbVector3(0.0f, 1.6f, 0.0f), hit.GetKnockbackDir().x, 4,
                                      19.0f, 21.0f, 0.0f, GetPaletteIndex(), HasActorFlag1());
        StartHitStop(stop);
    }
}

bool btSunfelRuzeze::CanBeHit(const AttackData& hit) {
    if (m_state.GetState() == kStateErupt && hit.GetSubKind() != kEruptSubKind) return false;
    return btPlayer::CanBeHit(hit);
}

void btSunfelRuzeze::OnAttackLanded(CombatCore* target, uint32 flags) {
    const bool stunPending = m_state.IsStatePending() && IsStunStateId(m_state.GetPendingState());
    if (stunPending || GetHitStopTime() > 0.0f) {
        btPlayer::OnAttackLanded(target, flags);
        return;
    }
    btPlayer::OnAttackLanded(target, flags);
    const int32 state = m_state.GetState();
    const tbActor* owner = target ? target->GetOwnerEntity() : nullptr;
    if (state == kStateSlide && (flags & kMarkHitFlag) && owner && owner->GetTypeKey() == kSplineEntityType) {
        RequestState(kStateSlideBounce);
        m_velocityFade.Reset();
    } else if (state == kStateErupt) {
        // The flame stops on what it strikes, open to its answer.
        m_combat.ClearInvulnerable();
        StartHitStop(0.15f);
    }
}

void btSunfelRuzeze::OnWrapped(const tbVector3& offset) {
    const int32 state = m_state.GetState();
    if (offset.y != 0.0f && (state == kStateDive || state == kStateErupt)) RequestState(kStateAir);
    btPlayer::OnWrapped(offset);
}

bool btSunfelRuzeze::IsAIAttackStateActive(int32 row) const {
    if (row == kEruptRow) return m_state.GetState() == kStateErupt && !IsOnGround() && VelocityY() <= 0.0f;
    if (row == kDigRow) return IsPlaying("diveStartAttack");
    return btPlayer::IsAIAttackStateActive(row);
}

void btSunfelRuzeze::BeginAIAttack(int32 row) {
    if (row == kSlideRow) m_aiSlidePressedInAir = !IsOnGround();
    // Under the ground the attack does nothing: the swipe's way out of the pile is a jump,
    // which its block reason asks for.
    if (row == 0 && IsBurrowed()) m_aiInput.Press(BattleAICommandInput::kButton_Jump, kSunfelAIExitJump);
}

bool btSunfelRuzeze::IsAIRowPressSpent(int32 row) const {
    // The slide's charge counts from the press: what is left of it once he has landed never
    // fills, and he stood holding it beside a foe reeling from the swipe until it was free.
    const int32 state = m_state.GetState();
    return row == kSlideRow && m_aiSlidePressedInAir && IsOnGround() && state < kStateFirstOwn &&
           state != kStateRecoverBurst;
}

bool btSunfelRuzeze::IsAIDigGroundShared(const tbActor* target) const {
    if (!target || !m_body || (m_aiDigTimerA > 0.0f && !IsAIEruptDigger())) return false;
    tbPhysicsWorldComponent* world = m_body->GetPhysicsWorld();
    if (!world) return false;
    const uint32 mask = m_aiDigTimerB < 0.0f ? kSunfelDigMaskLate : kSunfelDigMask;
    tbVector3 centre, half;
    BattleAIAttacks::GetTargetBox(target, &centre, &half);
    const tbVector3 under(centre.x, centre.y - half.y + kSunfelDigRayLift, GetPosition().z);
    const tbVector3 at = GetPosition();
    const tbVector3 down(0.0f, kSunfelDigRay, 0.0f);
    const tbRayCastResult there = world->RayCast(under, under - down, mask);
    const tbRayCastResult here = world->RayCast(at, at - down, mask);
    if (!there.m_hit || !here.m_hit || !there.m_hitComponent || !here.m_hitComponent) return false;
    if (there.m_hitComponent->GetCategoryBits() != here.m_hitComponent->GetCategoryBits()) return false;
    return !IsAIDigWallBetween(centre.x);
}

bool btSunfelRuzeze::IsAIDigWallBetween(f32 x) const {
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    const f32 y = feet + kSunfelDigWallLift;
    return IsLineBlocked(tbVector3(GetPosition().x, y, 0.0f), tbVector3(x, y, 0.0f),
                         kPhysMask_Firm & ~kPhysCategory_Block);
}

bool btSunfelRuzeze::IsAIEruptDigger() const {
    const BattleAIBrain* brain = GetBrain();
    return brain && brain->GetLevel() >= kSunfelEruptDigLevel;
}

bool btSunfelRuzeze::IsAIEruptUnder(const tbActor* target) const {
    if (!target) return false;
    tbVector3 centre, half;
    BattleAIAttacks::GetTargetBox(target, &centre, &half);
    const f32 up = centre.y - GetPosition().y;
    return std::fabs(centre.x - GetPosition().x) < kSunfelEruptHalfX && up > -kSunfelEruptBelow &&
           up < kSunfelEruptAbove;
}

bool btSunfelRuzeze::IsAIDigOverhead(const tbActor* target) const {
    if (!target || !m_body) return false;
    const tbVector3 over = GetPosition() + tbVector3(kSunfelDigOverX, kSunfelDigOverY, 0.0f);
    if (BattleAIAttacks::ScoreBoxAgainst(over, tbVector3(kSunfelDigOverHalfX, kSunfelDigOverHalfY, 0.0f), target) <=
        kSunfelDigOverScore)
        return false;
    tbPhysicsWorldComponent* world = m_body->GetPhysicsWorld();
    const tbVector3 at = GetPosition();
    return world && world->RayCastHit(at, at - tbVector3(0.0f, kSunfelDigOverRay, 0.0f), kSunfelDigMask);
}

bool btSunfelRuzeze::IsAIDigIntoSwing(const tbActor* target) const {
    const btPlayer* foe = dynamic_cast<const btPlayer*>(target);
    return foe && foe->GetState().GetState() >= kStateFirstOwn &&
           std::fabs(foe->GetPosition().x - GetPosition().x) < kSunfelDigSwingNear;
}

f32 btSunfelRuzeze::AIQuery133(const BattleAIOpportunity& o) const {
    if (o.row != kDigRow || !o.valid) return btPlayer::AIQuery133(o);
    if (IsAIDigIntoSwing(o.target)) return 0.0f;
    return IsAIDigGroundShared(o.target) || IsAIDigOverhead(o.target) ? 1.0f : 0.0f;
}

void btSunfelRuzeze::FindAIDigLimits(const BattleAIBrain* brain, f32* minX, f32* maxX, bool deadlyOnly) const {
    const BattleAINavigator& navigator = brain->GetNavigator();
    const BattleNavGraph* graph = navigator.GetGraph();
    if (!graph) return;
    const BattleNavMover& mover = graph->GetMover();
    const f32 feet = GetPosition().y - mover.halfHeight;
    const int32 surface = graph->FindSurfaceBelow(GetPosition().x, feet + kSunfelDigLimitLift);
    if (surface < 0) return;
    const BattleNavGraph::Surface& ground = graph->GetSurface(surface);
    const f32 keep = mover.halfWidth + kSunfelDigEdgeKeep;
    if (navigator.IsFallDeadly(ground.left - keep, ground.y)) *minX = ground.left + keep;
    if (navigator.IsFallDeadly(ground.right + keep, ground.y)) *maxX = ground.right - keep;
    // A gap with no ground under it is kept off by the whole pile: a wrap's gap in the floor
    // drops him through it again and again, his dive held straight down between its sides, and
    // a pile hanging over its lip slides off.
    const f32 gapKeep = kSunfelPileHalfWidth + kSunfelDigEdgeKeep;
    // (The ground may run on past the end of its surface, under a block too low to stand under.)
    const auto overGap = [&](f32 x) {
        return !IsLineBlocked(tbVector3(x, ground.y + kSunfelDigGapLook, 0.0f),
                              tbVector3(x, ground.y - kSunfelDigGapLook, 0.0f), kPhysMask_Firm);
    };
    // Only, if asked, where a body dropped somewhere in the gap short of the far ground is lost
    // (the citadel's side gap by its right platform), looked at a step at a time along the keep.
    const auto lostAlong = [&](f32 end, f32 side) {
        for (f32 d = kSunfelDigGapLook; d <= gapKeep; d += kSunfelDigGapLook)
            if (navigator.IsFallDeadly(end + side * d, ground.y)) return true;
        return false;
    };
    if ((!deadlyOnly || lostAlong(ground.left, -1.0f)) && overGap(ground.left - kSunfelDigGapLook))
        *minX = std::max(*minX, ground.left + gapKeep);
    if ((!deadlyOnly || lostAlong(ground.right, 1.0f)) && overGap(ground.right + kSunfelDigGapLook))
        *maxX = std::min(*maxX, ground.right - gapKeep);
    if (*minX > *maxX) *minX = *maxX = ground.Middle();
}

bool btSunfelRuzeze::IsAIJumpSwipeBeforeFoeFree(const BattleAIOpportunity& o) const {
    const btPlayer* foe = dynamic_cast<const btPlayer*>(o.target);
    if (o.row != kSlideRow || !foe || !IsOnGround()) return false;
    const int32 state = foe->GetState().GetState();
    return state == kStateHurt || state == kStateHurtHeavy || state == kStateStunned || state == kStateRecoverBurst ||
           state == kStateRespawn;
}

bool btSunfelRuzeze::IsAIAirSwipeOntoFoe(const BattleAIOpportunity& o) const {
    if ((o.row != 0 && o.row != kSlideRow) || !o.target || IsOnGround() || VelocityY() > 0.0f) return false;
    const tbVector3 d = o.target->GetPosition() - GetPosition();
    return std::fabs(d.x) < kSunfelStackedSwipeAcross && d.y < -kSunfelStackedSwipeBelow;
}

bool btSunfelRuzeze::AIQuery138(const BattleAIOpportunity& o) const {
    const BattleAIBrain* brain = GetBrain();
    if (IsAIJumpSwipeBeforeFoeFree(o) || IsAIAirSwipeOntoFoe(o)) return false;
    if (o.row != kDigRow || !brain) return btPlayer::AIQuery138(o);
    // Dug in on the lip of such an end, the pile slides him over it.
    return IsWithinAIDigLimits(brain);
}

bool btSunfelRuzeze::IsAIRowLost(int32 row, int32 direction) const {
    const BattleAIBrain* brain = GetBrain();
    if (!brain || !brain->GetNavigator().GetGraph()) return false;
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    if (row == 0) return IsAISwipeLungeLost(brain->GetNavigator(), feet, direction);
    // In the air the slide row's held attack swipes at once (the charge needs the ground).
    if (row == kSlideRow && !IsOnGround() && IsAISwipeLungeLost(brain->GetNavigator(), feet, direction)) return true;
    // Begun in the air the dig dives straight down, too fast for any drift: over the citadel's
    // middle pit, one pressed on a jump across it took him in.
    if (row == kDigRow) return !IsOnGround() && brain->GetNavigator().IsFallLost(GetPosition().x, feet);
    if (row != kSlideRow || direction == 0) return false;
    return IsAISlideLost(brain->GetNavigator(), GetPosition().x, feet, direction);
}

bool btSunfelRuzeze::IsAISwipeLungeLost(const BattleAINavigator& navigator, f32 feet, int32 direction) const {
    // The lunge goes the way he faces once the swipe has turned him to the stick held as it
    // starts; the brain's way toward its target is looked at too.
    const int32 stick = GetAIInput().GetStickSide();
    const int32 facing = stick != 0 ? stick : (IsFacingLeft() ? -1 : 1);
    return IsAISwipeWayLost(navigator, feet, facing, stick) ||
           (direction != facing && IsAISwipeWayLost(navigator, feet, direction, stick));
}

bool btSunfelRuzeze::IsAISwipeWayLost(const BattleAINavigator& navigator, f32 feet, int32 side, int32 stick) const {
    if (side == 0) return false;
    f32 x = GetPosition().x;
    const f32 from = feet;
    // Begun in the air it lunges from where he comes down: his box may be over ground his middle
    // is not (the citadel's platform ends).
    if (!IsOnGround() && !FindAILanding(navigator, &x, &feet)) return false;
    // The stick held that way drifts him on toward the lunge as he comes down, and so does the
    // speed across he falls with (a blow's, spent by a burst over the citadel's right platform,
    // took him 0.8 on before he landed and the lunge took him off its inner corner). In the air
    // the swipe spends his own speed and leaves him the stick's: what else carries him is the
    // body's, which shows only a blow's. On the ground his run slides him on under the brake.
    f32 drift = AISwipeRunSlide(GetHorizontalSpeed() * f32(side));
    if (!IsOnGround()) {
        const f32 vx = GetBodyVelocity().x, walk = BattleAINavigator::MoverOf(this).walkSpeed;
        const int32 carried = vx > 0.0f ? 1 : (vx < 0.0f ? -1 : 0);
        const f32 speed = std::fmax(side == stick ? walk : 0.0f, side == carried ? std::fabs(vx) : 0.0f);
        const f32 fall = AISwipeFallTime(from, feet);
        drift = std::min(speed * fall, kSunfelAISwipeDriftMost);
        // Landing while the swipe still brakes, the stick held that way gives him his run back at
        // once and the brake slides it on: coming down on the citadel's right platform 1.6 from its
        // inner end, that 0.4 beyond the lunge took his box off the corner.
        if (side == stick && fall < kSunfelSwipeBrakeTime) drift += AISwipeRunSlide(walk);
    }
    return IsAILungeLost(navigator, x, feet, side, drift);
}

bool btSunfelRuzeze::FindAILanding(const BattleAINavigator& navigator, f32* x, f32* feet) const {
    const BattleNavGraph& graph = *navigator.GetGraph();
    const f32 half = BattleAINavigator::MoverOf(this).halfWidth;
    for (const f32 shift : {0.0f, -half, half}) {
        const int32 below = graph.FindSurfaceBelow(*x + shift, *feet + kSunfelAILandingSkin);
        if (below < 0) continue;
        const BattleNavGraph::Surface& s = graph.GetSurface(below);
        *x = std::min(std::max(*x, s.left), s.right);
        *feet = s.y;
        return true;
    }
    return false;
}

bool btSunfelRuzeze::IsAISlideLost(const BattleAINavigator& navigator, f32 x, f32 feet, int32 side) const {
    const BattleNavGraph& graph = *navigator.GetGraph();
    f32 at = x;
    for (f32 run = kSunfelAISlideStep; run <= kSunfelAISlideLongest; run += kSunfelAISlideStep) {
        const f32 next = x + f32(side) * run;
        // A wall ends the slide (it bounces back off it): it stops short of the wall.
        if (!graph.IsBodyClear(next, feet + kSunfelAISlideWallLift)) return navigator.IsFallDeadly(at, feet);
        at = next;
        if (run >= kSunfelAISlideShortest && navigator.IsFallDeadly(at, feet)) return true;
    }
    return false;
}

f32 btSunfelRuzeze::AISwipeFallTime(f32 feet, f32 landing) const {
    const BattleNavMover mover = BattleAINavigator::MoverOf(this);
    f32 vy = VelocityY(), t = 0.0f;
    while (feet > landing && t < kSunfelAIFallLongest) {
        vy = std::max(vy + mover.gravity * kSunfelAIFallStep, mover.maxFall);
        feet += vy * kSunfelAIFallStep;
        t += kSunfelAIFallStep;
    }
    return t;
}

f32 btSunfelRuzeze::AISwipeRunSlide(f32 run) {
    if (run <= 0.0f) return 0.0f;
    // Faster than the brake spends in its time, what is left then stops at once.
    const f32 braked = std::fmin(run, kSunfelSwipeBrake * kSunfelSwipeBrakeTime);
    return braked * braked / (2.0f * kSunfelSwipeBrake) + (run - braked) * kSunfelSwipeBrakeTime;
}

bool btSunfelRuzeze::IsAILungeLost(const BattleAINavigator& navigator, f32 x, f32 feet, int32 side, f32 drift) const {
    const BattleNavGraph& graph = *navigator.GetGraph();
    for (f32 run = kSunfelAISwipeStep; run <= kSunfelAISwipeLunge + drift; run += kSunfelAISwipeStep) {
        const f32 next = x + f32(side) * run;
        // A wall stops the lunge where it stands.
        if (!graph.IsBodyClear(next, feet + kSunfelAISlideWallLift)) return false;
        // A box left on a corner by less than it holds with slips off it.
        if (navigator.IsFallDeadly(next, feet) || navigator.IsFallLost(navigator.FitBody(next, feet), feet))
            return true;
    }
    return false;
}

bool btSunfelRuzeze::IsWithinAIDigLimits(const BattleAIBrain* brain) const {
    f32 minX = -kSunfelDigNoLimit, maxX = kSunfelDigNoLimit;
    FindAIDigLimits(brain, &minX, &maxX);
    const f32 x = GetPosition().x;
    return x >= minX && x <= maxX;
}

void btSunfelRuzeze::KeepAIRespawnGuard() {
    using B = BattleAICommandInput;
    const int32 state = m_state.GetState();
    if (GetInvulnerability() <= 0.0f || GetRecoveryWindow() <= 0.0f || state == kStateHurt ||
        state == kStateHurtHeavy || state == kStateStunned)
        m_aiRespawnGuard = false;
    if (!m_aiRespawnGuard || !GetBrain() || !ReadsVirtualPad()) return;
    // A foe under the respawn point swipes into the burst the moment it drops the guard; with
    // none near, the burst costs nothing.
    const tbActor* foe = GetBrain()->GetTarget();
    if (!foe || std::fabs(foe->GetPosition().x - GetPosition().x) >= kSunfelGuardFoeNear) return;
    for (const int32 button : {B::kButton_Attack, B::kButton_Item, B::kButton_Down}) m_aiInput.Release(button);
}

void btSunfelRuzeze::KeepAIPileInDigLimits() {
    const BattleAIBrain* brain = GetBrain();
    if (!brain || !ReadsVirtualPad() || m_aiDig.active || !IsBurrowed()) return;
    // The brain steers his pile as it would his walk, but the pile runs 2.4 times as fast and,
    // let go, glides on for several units: on the citadel it stopped the stick by the floor's
    // right end and the glide, or the next press toward a foe beyond, took him into the side gap.
    f32 minX = -kSunfelDigNoLimit, maxX = kSunfelDigNoLimit;
    FindAIDigLimits(brain, &minX, &maxX, true);
    const f32 speed = GetHorizontalSpeed();
    const f32 stop = GetPosition().x + speed * std::fabs(speed) / (2.0f * kSunfelPileBrake);
    if (stop >= minX && stop <= maxX) return;
    using B = BattleAICommandInput;
    const bool back = stop > maxX;
    m_aiInput.Release(back ? B::kButton_Right : B::kButton_Left);
    m_aiInput.Press(back ? B::kButton_Left : B::kButton_Right);
}

void btSunfelRuzeze::KeepAIEruptOffLostFall() {
    const BattleAIBrain* brain = GetBrain();
    if (m_state.GetState() != kStateErupt) m_aiEruptStill = 0;
    if (!brain || !ReadsVirtualPad() || m_state.GetState() != kStateErupt || IsOnGround()) return;
    using B = BattleAICommandInput;
    // Let go once, the stick stays so for the rest of the flight: given back on the way down,
    // near the lip, it took him in.
    if (m_aiEruptStill != 0) m_aiInput.Release(m_aiEruptStill < 0 ? B::kButton_Left : B::kButton_Right);
    const BattleAINavigator& navigator = brain->GetNavigator();
    const int32 stick = GetAIInput().GetStickSide();
    if (!navigator.GetGraph() || stick == 0) return;
    // Out of the pile the brain steers the Erupt's flight as a route's and holds the stick toward
    // its far landing: on the citadel it drifted him 4 on from under a foe by the middle pit's lip
    // into the pit. Where that drift is lost and the flight held still is not, the stick is let go.
    if (!IsAIEruptDriftLost(navigator, stick)) return;
    m_aiEruptStill = stick;
    m_aiInput.Release(stick < 0 ? B::kButton_Left : B::kButton_Right);
    if (IsAIEruptDriftLost(navigator, 0) && !IsAIEruptDriftLost(navigator, -stick))
        m_aiInput.Press(stick < 0 ? B::kButton_Right : B::kButton_Left);
}

void btSunfelRuzeze::KeepAIJumpOverBody() {
    const BattleAIBrain* brain = GetBrain();
    const bool rising = m_state.GetState() == kStateJump && !IsOnGround() && VelocityY() > 0.0f;
    if (!brain || !ReadsVirtualPad() || !rising || !brain->GetNavigator().IsInFlight()) {
        m_aiJumpKept = false;
        return;
    }
    using B = BattleAICommandInput;
    const BattleAINavigator& navigator = brain->GetNavigator();
    // Decided while the steer still holds the jump: once let go, the held part of the rise is over.
    if (!m_aiJumpKept && m_aiInput.IsDown(B::kButton_Jump) && navigator.GetGraph())
        m_aiJumpKept = IsAIJumpWayHeldByBody(navigator);
    if (m_aiJumpKept) m_aiInput.Hold(B::kButton_Jump);
}

bool btSunfelRuzeze::IsAIJumpWayHeldByBody(const BattleAINavigator& navigator) const {
    // On the citadel the route's hop from a side platform up onto the floor's end rose some 2.8,
    // slowly across (4.8 a second from a near stand): a foe standing on that end held his box
    // back beside it the whole way, and he came down in the side gap. Held, the jump rises over
    // the body's head.
    // Only over a fall that is lost: a jump over a hazard held back so comes down hurt, not out,
    // and his jumps at the tapper over the alchemy lab's blocks went as planned.
    const BattleNavMover mover = BattleAINavigator::MoverOf(this);
    const f32 x = GetPosition().x, feet = GetPosition().y - mover.halfHeight;
    const f32 landX = navigator.GetFlightLandX();
    const int32 way = landX < x ? -1 : 1;
    if (!navigator.IsFallLostAlong(x, feet, way, 0.0f, std::fabs(landX - x), kSunfelAIJumpVoidStep)) return false;
    const f32 from = x + f32(way) * mover.halfWidth, to = landX + f32(way) * mover.halfWidth;
    return BattleAINavigator::IsOtherBodyIn(this, std::min(from, to), std::max(from, to), feet,
                                            feet + 2.0f * mover.halfHeight + kSunfelAIJumpBodyHeadroom);
}

void btSunfelRuzeze::KeepAIDropOffHeldLanding() {
    const BattleAIBrain* brain = GetBrain();
    if (!brain || !ReadsVirtualPad() || !IsOnGround()) return;
    const BattleAINavigator& navigator = brain->GetNavigator();
    const BattleNavGraph* graph = navigator.GetGraph();
    if (!graph || !navigator.HasRoute() || navigator.IsInFlight()) return;
    const BattleNavGraph::Route& route = navigator.GetRoute();
    if (navigator.GetStep() < 0 || navigator.GetStep() >= route.count) return;
    const BattleNavGraph::Link& link = graph->GetLink(route.links[navigator.GetStep()]);
    if (link.kind != BattleNavGraph::kLink_Drop || link.dir == 0 || link.to < 0 || link.from < 0) return;
    // Short of the end the brain waits for the body itself; past it (walked on, or set down there
    // by a blow's or the Erupt's flight) it walks on, and on the citadel the body on the side
    // platform's inner end held his box in the gap, 1.6 wide, between the floor and the platform.
    if (GetAIInput().GetStickSide() != link.dir || navigator.GetLipSide(this) != link.dir) return;
    if (!IsAIDropLandingHeld(navigator, link)) return;
    using B = BattleAICommandInput;
    m_aiInput.Release(link.dir < 0 ? B::kButton_Left : B::kButton_Right);
    m_aiInput.Press(link.dir < 0 ? B::kButton_Right : B::kButton_Left);
}

bool btSunfelRuzeze::IsAIDropLandingHeld(const BattleAINavigator& navigator, const BattleNavGraph::Link& link) const {
    const BattleNavGraph& graph = *navigator.GetGraph();
    const BattleNavMover mover = BattleAINavigator::MoverOf(this);
    const f32 x = GetPosition().x, feet = GetPosition().y - mover.halfHeight;
    // Only over a fall that is lost: held back over solid ground or a hazard, he lands beside it.
    if (!navigator.IsFallLostAlong(x, feet, link.dir, 0.0f, std::fabs(link.landX - x), kSunfelAIDropVoidStep))
        return false;
    if (navigator.IsLandingCrowded(this, link)) return true;
    const BattleNavGraph::Surface& to = graph.GetSurface(link.to);
    const f32 top = graph.GetSurface(link.from).y + 2.0f * mover.halfHeight + kSunfelAIDropHeadroom;
    const f32 room = mover.halfWidth + kSunfelAIDropWayStep;
    return BattleAINavigator::IsOtherBodyIn(this, std::min(x, link.landX) - room, std::max(x, link.landX) + room, to.y,
                                            top);
}

bool btSunfelRuzeze::IsAIEruptDriftLost(const BattleAINavigator& navigator, int32 stick) const {
    // The Erupt's flight is its own: a full rise while the boost is held, then a capped one
    // under its heavier gravity, the stick drifting him at his walk speed from the first frame
    // (the navigator's flight, which eases into its drift under a jump's gravity, came down short
    // of the pit he fell into). It is flown down to the ground he left.
    const BattleNavGraph& graph = *navigator.GetGraph();
    const BattleNavMover mover = BattleAINavigator::MoverOf(this);
    f32 x = GetPosition().x, feet = GetPosition().y - mover.halfHeight;
    const int32 below = graph.FindSurfaceBelow(x, feet);
    const f32 ground = below >= 0 ? graph.GetSurface(below).y : feet;
    f32 vy = std::min(VelocityY(), kEruptCap);
    f32 boost = m_eruptBoost ? kEruptBoostTime - m_state.GetTimeInState() : 0.0f;
    for (f32 t = 0.0f; t < kSunfelAIFallLongest && (vy > 0.0f || feet > ground); t += kSunfelAIFallStep) {
        const f32 next = x + f32(stick) * mover.walkSpeed * kSunfelAIFallStep;
        if (graph.IsBodyClear(next, feet)) x = next;
        boost -= kSunfelAIFallStep;
        vy = boost > 0.0f ? kEruptRise
                          : std::max(std::min(vy, kEruptCap) + kSunfelEruptGravity * kSunfelAIFallStep, mover.maxFall);
        feet += vy * kSunfelAIFallStep;
    }
    // The navigator's body is wider than his box: a drop that reads as on a lip's corner by
    // less than that is off it.
    const f32 lean = f32(stick) * mover.margin;
    return navigator.IsFallDeadly(navigator.FitBody(x + lean, ground), ground);
}

void btSunfelRuzeze::StartAIDigTravel() {
    m_aiDig = AIDigTravel();
    m_aiDig.active = true;
    m_aiDig.firstStep = true;
    m_aiInput.Press(BattleAICommandInput::kButton_Down, kSunfelDigPress);
    m_aiInput.Press(BattleAICommandInput::kButton_Item, kSunfelDigPress);
}

bool btSunfelRuzeze::IsAICounterIntoSwing(const tbActor* target) const {
    const btPlayer* foe = dynamic_cast<const btPlayer*>(target);
    if (!foe || foe->GetState().GetState() < kStateFirstOwn ||
        std::fabs(foe->GetPosition().x - GetPosition().x) >= kSunfelCounterSwingNear)
        return false;
    // A parry in the air holds him where he is: over the void he would fall from there.
    const BattleAIBrain* brain = GetBrain();
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    if (!IsOnGround() && brain && brain->GetNavigator().IsFallDeadly(GetPosition().x, feet)) return false;
    // On the ground beside an end that kills, the parry's stand lets him slide on off it.
    if (IsOnGround() && brain && brain->IsParryFatal()) return false;
    if (m_state.GetState() == kStateParryCounter) return true;
    return CanAct() && m_state.GetPreviousState() == kStateParryCounter &&
           m_state.GetTimeInState() < kSunfelCounterParryWindow;
}

bool btSunfelRuzeze::IsAIStepIntoSwing(const BattleAIBrain* brain) {
    const btPlayer* foe = dynamic_cast<const btPlayer*>(brain->GetTarget());
    const int32 state = m_state.GetState();
    const bool near = foe && CanAct() && IsOnGround() && (state == kStateRun || state == kStateIdle) &&
                      !brain->IsPressingRow() && GetParryCooldown() <= 0.0f &&
                      foe->GetState().GetState() >= kStateFirstOwn &&
                      std::fabs(foe->GetPosition().x - GetPosition().x) < kSunfelStepSwingNear &&
                      std::fabs(foe->GetPosition().y - GetPosition().y) < kSunfelStepSwingLevel;
    if (!near) {
        m_aiStepParry.drawn = false;
        return false;
    }
    if (!m_aiStepParry.drawn) {
        // Spread evenly at the level's rate, drawn once each time he finds himself there.
        const f32 rate = brain->GetSkill();
        m_aiStepParry.go = std::floor(m_aiStepParry.share + rate) > std::floor(m_aiStepParry.share);
        m_aiStepParry.share += rate;
        m_aiStepParry.drawn = true;
    }
    // Not beside an end that kills, nor on the run toward one: the parry's stand slides him on
    // over it (run at the middle pit's lip, he slid a unit into it). The draw stands, so that
    // the level's rate holds over the ground where he may parry.
    return m_aiStepParry.go && !brain->IsParryFatal();
}

bool btSunfelRuzeze::IsAIWalkHeldByFoeBelow(const BattleAIBrain* brain) const {
    const auto* foe = dynamic_cast<const btPlayer*>(brain->GetTarget());
    const int32 state = m_state.GetState();
    if (!foe || !foe->IsOnGround() || m_aiDig.active || !IsOnGround() || !CanAct() ||
        (state != kStateRun && state != kStateIdle) || brain->IsPressingRow())
        return false;
    const bool right = foe->GetPosition().x > GetPosition().x;
    using B = BattleAICommandInput;
    if (!m_aiInput.IsDown(right ? B::kButton_Right : B::kButton_Left)) return false;
    if (!(right ? m_displacer.WasPushedLeft() : m_displacer.WasPushedRight())) return false;
    tbVector3 centre, half;
    BattleAIAttacks::GetTargetBox(foe, &centre, &half);
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    return centre.y + half.y < GetPosition().y && centre.y - half.y < feet - kSunfelBlockedSwipeStep;
}

int32 btSunfelRuzeze::GetAIBurstSwipeTurn(const BattleAIBrain* brain) const {
    const tbActor* foe = brain->GetTarget();
    if (!foe || IsOnGround() || m_state.GetState() != kStateRecoverBurst || GetStateAfterRecover() != kStateSwipe)
        return 0;
    const f32 behind = (GetPosition().x - foe->GetPosition().x) * (IsFacingLeft() ? -1.0f : 1.0f);
    if (behind < kSunfelBurstSwipeBehind || behind > kSunfelBurstSwipeReach ||
        std::fabs(foe->GetPosition().y - GetPosition().y) > kSunfelBurstSwipeBelow)
        return 0;
    return IsFacingLeft() ? 1 : -1;
}

int32 btSunfelRuzeze::GetAIBurstSwipeAway(const BattleAIBrain* brain) const {
    const BattleAINavigator& navigator = brain->GetNavigator();
    if (!navigator.GetGraph() || m_state.GetState() != kStateRecoverBurst || GetStateAfterRecover() != kStateSwipe)
        return 0;
    // The brain looked at the swipe's lunge as it pressed it; the burst then turned him to the
    // stick the steer held, and the swipe turns again to the one held as it starts. Each way is
    // looked at with the stick held that way, as it will be.
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    const bool leftLost = IsAISwipeWayLost(navigator, feet, -1, -1);
    const bool rightLost = IsAISwipeWayLost(navigator, feet, 1, 1);
    return leftLost == rightLost ? 0 : (leftLost ? 1 : -1);
}

bool btSunfelRuzeze::UpdateAICustomAttack(f32 dt) {
    BattleAIBrain* brain = GetBrain();
    if (!brain) return false;
    const int32 state = m_state.GetState();
    using B = BattleAICommandInput;
    int32 turn = GetAIBurstSwipeAway(brain);
    if (turn == 0) turn = GetAIBurstSwipeTurn(brain);
    if (turn != 0) {
        // The swipe turns to the stick held as it starts; the steer would hold it the old way.
        m_aiInput.Release(turn > 0 ? B::kButton_Left : B::kButton_Right);
        m_aiInput.Press(turn > 0 ? B::kButton_Right : B::kButton_Left);
        return true;
    }
    if (IsAIStepIntoSwing(brain)) {
        if (!m_aiInput.IsDown(B::kButton_Parry)) m_aiInput.Press(B::kButton_Parry, kSunfelCounterParryPress);
        return true;
    }
    if (IsAICounterIntoSwing(brain->GetTarget())) {
        // Pressed anew through the counter, the parry stays in the fighter's buffer and comes
        // before anything else the moment the counter lets him act.
        for (int32 button : {B::kButton_Attack, B::kButton_Item, B::kButton_Jump, B::kButton_Down})
            m_aiInput.Release(button);
        if (!m_aiInput.IsDown(B::kButton_Parry)) m_aiInput.Press(B::kButton_Parry, kSunfelCounterParryPress);
        return true;
    }
    if (IsAIWalkHeldByFoeBelow(brain)) {
        if (!m_aiInput.IsDown(B::kButton_Attack)) m_aiInput.Press(B::kButton_Attack, kSunfelBlockedSwipePress);
        return true;
    }
    if (!m_aiDig.active) {
        // The brain chose the dig and the ground takes one: he digs in from where he stands.
        const tbActor* target = brain->GetTarget();
        if (brain->IsPressingRow() || GetAttacks().GetCurrentRow() != kDigRow || !CanAct() || state >= kStateFirstOwn ||
            !IsOnDiggableGround() || IsAIDigIntoSwing(target) || !IsWithinAIDigLimits(brain))
            return false;
        // A dig for the ground under both runs long; one under a target overhead is short.
        const bool shared = IsAIDigGroundShared(target);
        if (!shared && !IsAIDigOverhead(target)) return false;
        StartAIDigTravel();
        FindAIDigLimits(brain, &m_aiDig.minX, &m_aiDig.maxX);
        m_aiDig.time = shared ? SunfelRandom(kSunfelDigLongMin, kSunfelDigLongMax)
                              : SunfelRandom(kSunfelDigShortMin, kSunfelDigShortMax);
        return true;
    }
    if (state != kStateDigIn && state != kStateBurrowed) {
        // Out of the pile (or the dig never began): the brain takes over again.
        m_aiDig.startAge += dt;
        if (m_aiDig.firstStep && state < kStateFirstOwn && m_aiDig.startAge < kSunfelDigStartWait) return true;
        m_aiDig.active = false;
        m_aiInput.Release(B::kButton_Left);
        m_aiInput.Release(B::kButton_Right);
        return false;
    }
    m_aiDig.firstStep = false;
    StepAIDigTravel(brain, dt);
    return true;
}

void btSunfelRuzeze::StepAIDigTravel(BattleAIBrain* brain, f32 dt) {
    using B = BattleAICommandInput;
    m_aiDig.aimTimer -= dt;
    const tbActor* target = brain->GetTarget();
    if (m_aiDig.aimTimer <= 0.0f && target) {
        tbVector3 centre, half;
        BattleAIAttacks::GetTargetBox(target, &centre, &half);
        const int32 side = centre.x > GetPosition().x ? 1 : -1;
        const bool moved = side != m_aiDig.aimSide || std::fabs(centre.x - m_aiDig.aimX) > kSunfelDigReaimShift;
        if (!m_aiDig.hasAim || (brain->ScaleByDifficulty(0.0f) >= kSunfelDigReaimSkill && moved)) {
            m_aiDig.hasAim = true;
            m_aiDig.aimX = centre.x;
            m_aiDig.aimSide = side;
            m_aiDig.aimTimer = SunfelRandom(kSunfelDigAimMin, kSunfelDigAimMax);
        }
    }
    m_aiDig.time -= dt;
    const f32 dx = m_aiDig.hasAim ? std::clamp(m_aiDig.aimX, m_aiDig.minX, m_aiDig.maxX) - GetPosition().x : 0.0f;
    m_aiInput.Release(dx < 0.0f ? B::kButton_Right : B::kButton_Left);
    if (std::fabs(dx) > kSunfelDigStop)
        m_aiInput.Press(dx < 0.0f ? B::kButton_Left : B::kButton_Right);
    else
        m_aiInput.Release(dx < 0.0f ? B::kButton_Left : B::kButton_Right);
    if (IsBurrowed() && IsAIEruptDigger() && IsAIEruptUnder(target)) {
        m_aiInput.Release(B::kButton_Item);
        m_aiInput.Press(B::kButton_Item, kSunfelDigPress);
        return;
    }
    if (!m_bounced && m_aiDig.time > 0.0f) return;
    // Time is out or a wall turned him back: up out of the pile once it lets him jump.
    if (m_flags.HasAnyFlag(kAllow_Jump)) {
        m_aiInput.Release(B::kButton_Jump);
        m_aiInput.Press(B::kButton_Jump, kSunfelAIExitJump);
    }
}

void btSunfelRuzeze::FighterHook121() {
    m_aiDigTimerA = SunfelRandom(2.0f, 18.0f);
    m_aiDigTimerB = SunfelRandom(6.0f, 18.0f);
}

// --- States -----------------------------------------------------------------------------------------

void btSunfelRuzeze::OnEnterState() {
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    btPlayer::OnEnterState();
    if (state == kStateParryCounter) m_parryEffectShown = false;
    if (state < kStateFirstOwn) return;
    switch (state) {
        case kStateSwipe: EnterSwipe(previous); break;
        case kStateSlide: EnterSlide(previous); break;
        case kStateSlideBounce:
            m_flags.SetFlagWord(kSunfelBounceFlags);
            if (m_anim) m_anim->PlaySequence("slideBounce", 1, 1.0f, true);
            SetVelocityY(16.0f);
            m_slideStop = false;
            PlaySound(kSunfelSoundBounce);
            if (m_body) m_body->AddMovementX(ApplyFacing(-38.0f));
            break;
        case kStateDive: EnterDive(); break;
        case kStateDigIn: EnterDigIn(previous); break;
        case kStateDiveLand: EnterDiveLand(); break;
        case kStateBurrowed: EnterBurrowed(); break;
        case kStatePileExit:
            m_flags.SetFlagWord(kSunfelPileExitFlags);
            SetupCombatCore(kSunfelErupt, false);
            if (m_anim) m_anim->PlaySequence("digPileExit", 1, 1.0f, true);
            SetVelocity(tbVector3());
            m_speedX = 0.0f;
            ApplyGravity();
            PlaySound(m_exitState == kStateErupt ? kSunfelSoundEruptExit : kSunfelSoundJumpExit);
            break;
        case kStateErupt: EnterErupt(); break;
        default: break;
    }
}

void btSunfelRuzeze::EnterSwipe(int32 previous) {
    m_charge = 0.0f;
    // The swipe lunges the way he faces: turned to the stick held as it starts, the computer's
    // pad's as a person's controller's.
    TurnToHeldWay();
    m_attackBuf = 0;
    m_flags.SetFlagWord(kSunfelSwipeFlags);
    SetupCombatCore(kSunfelSwipe, false);
    if (m_anim) m_anim->PlaySequence("slash", 1, 1.0f, true);
    if (!IsOnGround()) {
        m_flags.SetFlags(kSunfelAirSwipe);
        if (previous == kStateJump) m_flags.SetFlags(kSunfelJumpKept);
    }
}

void btSunfelRuzeze::EnterSlide(int32 previous) {
    m_charge = 0.0f;
    TryTurnAround();
    StopKnockback();
    m_attackBuf = 0;
    m_flags.SetFlagWord(kSunfelSlideFlags);
    SetupCombatCore(kSunfelSlide, false);
    if (m_anim) m_anim->PlaySequence("slideStart", 1, 1.0f, true);
    if (previous == kStateBurrowed) BreakBlockBelow();
    SetVelocityY(14.0f);
    m_moveTween.Start(kSunfelCurveLinear, 0.15f);
    m_slideStopTween.Start(kSunfelCurveLinear, 0.15f);
    m_slideStop = false;
    PlaySound(kSunfelSoundSlide);
    m_displacer.m_pushing = 1;
}

void btSunfelRuzeze::EnterDive() {
    TryTurnAround();
    StopKnockback();
    m_attackBuf = 0;
    m_flags.SetFlagWord(kSunfelDiveFlags);
    m_attackDive = GetBrain() ? false : IsFighterInputHeld0();
    if (m_attackDive) {
        SetupCombatCore(kSunfelAttackDive, false);
        if (m_anim) m_anim->PlaySequence("diveStartAttack", 1, 1.0f, true);
        SetVelocityY(29.0f);
        m_flags.SetFlags(0x10000);
        SetSpeedFactor(0.6f);
        m_moveTween.Start(kSunfelCurveLinear, 0.25f);
        PlaySound(kSunfelSoundDiveAttack);
    } else {
        if (m_anim) m_anim->PlaySequence("diveStart", 1, 1.0f, true);
        SetVelocityY(0.0f);
        m_moveTween.Start(kSunfelCurveLinear, 0.2f);
        PlaySound(kSunfelSoundDive);
    }
    m_landingAttempts = 0;
    HoldDisplacerWide();
}

void btSunfelRuzeze::EnterDigIn(int32 previous) {
    m_flags.SetFlagWord(kSunfelDigInFlags);
    if (m_anim) {
        m_anim->PlaySequence("dive", 1, 1.0f, !IsPlaying("dive"));
        if (previous == kStateDive) m_anim->SetFrame(1);
    }
    SetVelocity(tbVector3(0.0f, GetBodyVelocity().y, 0.0f));
    m_speedX = 0.0f;
    m_digPileCount = 1;
    PlaySound(kSunfelSoundDig);
    HoldDisplacerWide();
}

void btSunfelRuzeze::EnterDiveLand() {
    TryTurnAround();
    StopKnockback();
    m_attackBuf = 0;
    m_flags.SetFlagWord(kSunfelDiveLandFlags);
    if (m_anim) m_anim->PlaySequence("diveLand", 1, 1.0f, true);
    ApplyGravity();
    SetVelocityY(10.0f);
    SetSpeedFactor(0.5f);
    PlaySound(kSunfelSoundLand);
}

void btSunfelRuzeze::EnterBurrowed() {
    m_flags.SetFlagWord(kSunfelBurrowFlags);
    if (!IsPlaying("dive")) PlayPile();
    m_speedX = 0.0f;
    m_unacceleratedRun = kBurrowSpeedMultiplier;
    ApplyGravity();
    m_dustTimer = 0.0f;
    m_slideStop = false;
    PlaySound(kSunfelSoundPiles);
    m_displacer.m_pushing = 1;
    // Burrowed, only the dig pile stands above the ground: the indicator sits low on it.
    SetArrowHeight(IsDoubleSize() ? 2.0f * kBurrowedOverheadHeight : kBurrowedOverheadHeight);
}

void btSunfelRuzeze::EnterErupt() {
    SetSpeedFactor(0.5f);
    m_unacceleratedRun = 1.0f;
    const f32 cap = GetMovement().maxRunSpeed;
    m_speedX = m_speedX > cap ? cap : (m_speedX < -cap ? -cap : m_speedX);
    m_flags.SetFlagWord(kSunfelEruptFlags);
    SetupCombatCore(kSunfelErupt, false);
    if (m_anim) m_anim->PlaySequence("flameJump", 1, 1.0f, true);
    m_moveTween.Start(kSunfelCurveLinear, 0.2333333f);
    SetVelocityY(39.0f);
    SetBodyGravity(kSunfelEruptGravity);
    m_eruptBoost = true;
    m_flameLandDelay = 0.0f;
    m_flameLanded = false;
    m_displacer.m_pushing = 1;
}

void btSunfelRuzeze::UpdateState() {
    if (IsDestroyPending() || IsCopyActor()) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kStateSwipe: UpdateSwipe(t, dt); return;
        case kStateSlide: UpdateSlide(t, dt); return;
        case kStateSlideBounce: {
            const f32 p = m_state.GetProgress(0.2f);
            if (m_body) m_body->AddMovementX(ApplyFacing(-((1.0f - p) * 13.0f + 4.0f)));
            if (SunfelCrossed(t, dt, 1.0f / 15.0f)) m_flags.SetFlags(kAllow_Special);
            if (t >= 0.2333333f) EndMove();
            return;
        }
        case kStateDive: UpdateDive(t, dt); return;
        case kStateDigIn:
            m_bounced = false;
            if (AnimEnded() || IsFrame("move")) RequestState(kStateBurrowed);
            return;
        case kStateDiveLand:
            if (t > 0.1f && IsOnGround()) m_flags.ClearFlags(0x10000);
            if (t >= 0.2666667f) EndMove();
            return;
        case kStateBurrowed: UpdateBurrowed(t, dt); return;
        case kStatePileExit:
            if (AnimEnded()) {
                BreakBlockBelow();
                if (m_exitState == kStateJump && m_body) m_body->AddMovementY(34.0f);
                RequestState(m_exitState);
            }
            return;
        case kStateErupt: UpdateErupt(t, dt); return;
        case kStateLaunchedUp:
            btPlayer::UpdateState();
            if (t < 0.1333333f) {
                m_flags.ClearFlags(kAllow_Special);
            } else {
                m_flags.SetFlags(kAllow_Special);
            }
            return;
        case kStateParryCounter:
            btPlayer::UpdateState();
            if (!m_parryEffectShown && IsPlayingParryAttack()) ShowParryEffect();
            return;
        default: btPlayer::UpdateState(); return;
    }
}

void btSunfelRuzeze::UpdateIdlePose() {
    if (m_tauntByte && m_anim && m_anim->GetLoopsRemaining() == 0 && m_anim->IsPlaying("thumbsUpIntro"))
        m_anim->PlaySequence("thumbsUp", -1, 1.0f, false);
    btPlayer::UpdateIdlePose();
}

void btSunfelRuzeze::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    const int32 next = m_state.GetState();
    if (left == kStateRespawn) m_aiRespawnGuard = true;
    switch (left) {
        case kStateSlide:
            m_displacer.m_pushing = 0;
            m_sound.Stop(kSunfelSoundSlide, true);
            SetSpeedFactor(1.0f);
            if (m_body) m_body->SetBoxSize(m_bodyHalfExtents - tbVector3(0.002f, 0.002f, 0.0f));
            if (m_anim) m_anim->SetOffset(tbVector3(0.0f, m_anim->GetOffset().y, m_anim->GetOffset().z));
            break;
        case kStateDive:
            ResetMaxFallSpeed();
            if (next != kStateDigIn) ReleaseDisplacer();
            ApplyGravity();
            break;
        case kStateDigIn: ReleaseDisplacer(); break;
        case kStateDiveLand: SetSpeedFactor(1.0f); break;
        case kStateBurrowed:
            m_unacceleratedRun = 1.0f;
            SetArrowHeight(IsDoubleSize() ? 2.0f * kOverheadHeight : kOverheadHeight);
            if (next != kStatePileExit) {
                m_displacer.m_pushing = 0;
                ThrowDirtBurst(1.1f);
            }
            break;
        case kStatePileExit:
            m_displacer.m_pushing = 0;
            ThrowDirtBurst(1.1f);
            break;
        case kStateErupt:
            m_displacer.m_pushing = 0;
            ApplyGravity();
            break;
        default: break;
    }
    btPlayer::OnExitState();
}

void btSunfelRuzeze::UpdateSwipe(f32 t, f32 dt) {
    if (SunfelCrossed(t, dt, 1.0f / 12.0f)) PlaySound(kSunfelSoundScratch);
    if (IsFrame("buffer")) RenewBuffers();
    if (IsOnGround()) {
        if (t < kSunfelSwipeBrakeTime) {
            ApplyFriction(dt * kSunfelSwipeBrake);
        } else {
            m_speedX = 0.0f;
        }
        if (IsFrame("motion") && !m_combat.IsInvulnerable() && m_body) {
            const f32 p = m_state.GetProgress(kSunfelSwipeLungeTime, kSunfelSwipeLungeStart);
            m_body->AddMovementX(ApplyFacing((1.0f - p) * kSunfelSwipeLungeSpeed));
        }
        m_flags.SetFlags(0x2000000);
        m_flags.ClearFlags(0x10000);
        if (IsFrame("cancel")) m_flags.SetFlags(0x408);
        if (AnimEnded()) {
            m_flags.SetFlags(kAllow_Run);
            RequestState(kStateIdle);
        }
        return;
    }
    m_flags.ClearFlags(0x2000008);
    m_flags.SetFlags(0x10000);
    m_speedX = 0.0f;
    if (IsFrame("cancel")) m_flags.SetFlags(kAllow_Special);
    if (AnimEnded()) RequestState(kStateAir);
}

void btSunfelRuzeze::UpdateSlide(f32 t, f32 dt) {
    if (IsPlaying("slideStart") && AnimEnded()) {
        if (m_anim) m_anim->PlaySequence("slide", -1, 1.0f, true);
        if (m_body) {
            m_body->SetBoxSize(m_bodyHalfExtents + tbVector3(0.8f - 0.002f, -0.002f, 0.0f));
            m_body->AddMovementX(ApplyFacing(-0.8f));
        }
    }
    if (SunfelCrossed(t, dt, 0.1f) && m_anim)
        m_anim->SetOffset(tbVector3(ApplyFacing(-1.2f), m_anim->GetOffset().y, m_anim->GetOffset().z));
    if (t > 1.0f / 3.0f || m_combat.HasAttackLanded()) m_flags.SetFlags(kAllow_Special);
    if (IsPlaying("slideStart") && !IsFrame("motion")) {
        m_moveTween.Update(dt);
        SetVelocityY(24.0f - 10.0f * m_moveTween.m_value);
        SetSpeedFactor(0.8f);
        return;
    }
    m_flags.ClearFlags(0x10000);
    SetSpeedFactor(1.0f);
    m_moveTween.Update(dt);
    const bool facingLeft = IsFacingLeft();
    if (t > kSlideWallTime && m_body && m_body->IsTouchingWall(facingLeft)) {
        RequestState((m_body->GetWallCategories(facingLeft) & kBlastWallCategories) ? int32(kStateKOBlastOff)
                                                                                    : int32(kStateSlideBounce));
    } else {
        const bool against = facingLeft ? IsFighterInputHeld3() : IsFighterInputHeld2();
        if (against || (IsFighterJumpPressed() && IsOnGround()) || t >= kSlideMaxTime) m_slideStop = true;
    }
    bool ended = false;
    if (m_slideStop && t >= kSlideMinTime) {
        m_slideStopTween.Update(dt);
        RenewBuffers();
        ended = m_slideStopTween.IsDone();
    }
    m_speedX = 0.0f;
    if (m_body)
        m_body->AddMovementX(ApplyFacing(SlideSpeed(t, m_moveTween.m_value, m_slideStop, m_slideStopTween.m_value)));
    if (ended) {
        if (IsOnGround()) {
            m_speedX = 0.0f;
            RequestState(kStateIdle);
        } else {
            RequestState(kStateAir);
        }
    }
}

void btSunfelRuzeze::UpdateDive(f32 t, f32 dt) {
    if (!m_attackDive) {
        m_moveTween.Update(dt);
        SetVelocityY((1.0f - m_moveTween.m_value) * 82.0f - 58.0f);
    } else {
        if (t > 0.2333333f) m_moveTween.Update(dt);
        if (t < 0.1f) {
            SetVelocityY(0.0f);
        } else {
            SetSpeedFactor(0.75f);
            if (!AnimEnded())
                SetBodyGravity(-192.0f);
            else if (VelocityY() <= kSunfelDiveFall)
                SetBodyGravity(0.0f);
            if (t < 0.2666667f) SetVelocityY(29.0f);
        }
        if (t > 0.5333333f) m_flags.ClearFlags(0x10000);
        if (SunfelCrossed(t, dt, 0.5333333f)) PlaySound(kSunfelSoundDive);
    }
    if (VelocityY() < kSunfelDiveFall) SetVelocityY(kSunfelDiveFall);
    if ((AnimEnded() || IsFrame("diving")) && IsOnGround()) {
        m_sound.Stop(kSunfelSoundDiveFall, true);
        // A dive onto a ledge's lip slips off it, a few times at most, before it lands.
        if (VelocityY() <= 0.0f && m_landingAttempts < kSunfelDivePushes && !m_attackDive && m_body) {
            const bool frontFree = IsClearAt(1.6f, 1.28f, IsFacingLeft());
            const bool backFree = IsClearAt(1.6f, 1.28f, !IsFacingLeft());
            if (frontFree || backFree) {
                m_body->AddMovementX(ApplyFacing(frontFree ? kSunfelDivePush : -kSunfelDivePush));
                ++m_landingAttempts;
                return;
            }
        }
        RequestState(IsOnDiggableGround() ? kStateDigIn : kStateDiveLand);
        return;
    }
    if (t >= kSunfelDiveTimeout) RequestState(kStateAir);
}

void btSunfelRuzeze::UpdateBurrowed(f32 t, f32 dt) {
    (void)t;
    if (IsPlaying("dive")) {
        RenewBuffers();
        if (AnimEnded()) {
            PlayPile();
            m_flags.SetFlags(kSunfelBurrowMoves);
        }
    } else {
        m_flags.SetFlags(kSunfelBurrowMoves);
    }
    m_bounced = false;
    const bool left = IsFighterInputHeld2(), right = IsFighterInputHeld3();
    if (left || right) {
        m_speedX = ComputeRunSpeed(dt, left, right, false);
    } else {
        DecelerateX(dt * kSunfelPileBrake);
    }
    if (m_body && m_speedX != 0.0f && m_body->IsTouchingWall(m_speedX < 0.0f)) {
        m_bounced = true;
        m_speedX *= -0.7f;
    }
    if (m_body) m_body->AddMovementX(m_speedX);
    if (!IsOnGround()) {
        RequestState(kStateAir);
        return;
    }
    if (m_speedX > 10.0f || m_speedX < -10.0f) {
        m_dustTimer -= dt;
        if (m_dustTimer <= 0.0f) {
            DebrisEffect::SpawnDirtSpread(GetEnv(), GetPosition() + tbVector3(ApplyFacing(1.8f), -1.4f, 0.0f),
                                          ApplyFacing(-1.0f), 2, 10.0f, 14.0f, 0.4f, GetPaletteIndex(),
                                          HasActorFlag1());
            m_dustTimer = 0.1166667f;
        }
    } else {
        m_dustTimer = 0.0f;
    }
}

void btSunfelRuzeze::UpdateErupt(f32 t, f32 dt) {
    if (m_eruptBoost) m_eruptBoost = IsFighterItemHeld();
    if (t <= kEruptMinTime || (m_eruptBoost && t <= kEruptBoostTime)) {
        SetVelocityY(kEruptRise);
    } else if (VelocityY() > kEruptCap) {
        SetVelocityY(kEruptCap);
    }
    if (IsPlaying("flameJump")) {
        if (m_body) m_body->AddMovementX(m_speedX);
        if (IsOnGround() && t > 1.0f / 15.0f && VelocityY() <= 0.0f) {
            if (m_anim) m_anim->PlaySequence("flameLand", 1, 1.0f, true);
            m_flags.SetFlags(0x4);
            m_displacer.m_pushing = 0;
            m_flags.ClearFlags(0x10000);
            PlaySound(kSunfelSoundRockLand);
            PlaySound(kSunfelSoundEruptExit);
            m_combat.SetInvulnerableTime(1.0f / 30.0f);
            m_flameLandDelay = 0.15f;
        }
    }
    if (m_flameLandDelay > 0.0f) {
        m_flameLandDelay -= dt;
        if (m_flameLandDelay <= 0.0f) PlaySound(kSunfelSoundFlameLand);
    }
    if (IsPlaying("flameLand") && AnimEnded()) {
        m_speedX = 0.0f;
        RequestState(kStateIdle);
    }
}

void btSunfelRuzeze::ShowParryEffect() {
    m_parryEffectShown = true;
    if (!tbFileReader::IsAvailable(kParryBundle)) return;
    m_parryEffect.Set(SpawnParryFlare(kParryBundle, kSunfelParryDepth, "Default"));
}
