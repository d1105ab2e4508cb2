#include "fighters/btHesmalin.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "data/tbFileReader.h"
#include "effects/AnimEffect.h"
#include "effects/AnimTrailComponent.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttacks.h"
#include "fighters/FighterDef.h"
#include "fighters/BattleAIAttackParameters.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/BattleAIMovementConfig.h"
#include "fighters/BattleAIScoreCurve.h"
#include "fighters/FighterTrailComponent.h"
#include "fighters/btHesmalinProj.h"
#include "framework/ObjectUtil.h"
#include "framework/PaletteManager.h"
#include "framework/SaveRecord.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbRayCastResult.h"
#include "versus/BattleNavArena.h"
#include "versus/BattleNavGraph.h"
#include "versus/BattleNavMover.h"
#include "versus/BattleUnlocks.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef kHesmalinShot = {1.0f, 8.0f, {1.0f, 2.75f, 0.0f}, 0, 1, 1.0f / 12.0f, 0.2f, 0};
const AttackDef kHesmalinDashUp = {1.0f, 24.0f, {0.15f, 1.3f, 0.0f}, 0, 1, 1.0f / 12.0f, 3.0f, 0};
const AttackDef kHesmalinDashDown = {1.0f, 24.0f, {0.15f, 0.9f, 0.0f}, 0, 1, 1.0f / 12.0f, 3.0f, 0};

constexpr uint32 kHesmalinShotWord = 0x2C80080, kHesmalinDashWord = 0xC01080, kHesmalinDashEndWord = 0x404800C0;
constexpr uint32 kHesmalinFlightStartWord = 0x400000, kHesmalinFlightWord = 0x410;
constexpr uint32 kHesmalinNoTurning = 0x80000, kHesmalinWindUp = 0x1000;
constexpr uint32 kHesmalinCollisionLow = 0x1000000, kHesmalinCollisionHigh = 8;
constexpr uint32 kHesmalinReboundFlag = 0x80000;
constexpr uint32 kHesmalinCurveSineIn = 16, kHesmalinCurveSineInOut = 18, kHesmalinCurveQuadOut = 1;
constexpr f32 kHesmalinShotTurn = 1.0f / 3.0f, kHesmalinRecoilTime = 0.3666667f, kHesmalinShotFriction = 27.0f;
constexpr f32 kHesmalinRecoilPush = 19.5f, kHesmalinLiftPush = 18.0f, kHesmalinLiftGravity = -72.0f;
constexpr f32 kHesmalinDashGroundLift = 34.0f, kHesmalinDashBrake = 99.0f, kHesmalinDashGroundGravity = -4.0f;
constexpr f32 kHesmalinDashRearm = 0.3166667f, kHesmalinDashLandFrom = 1.0f / 6.0f, kHesmalinDashLandEnd = 0.25f;
constexpr f32 kHesmalinDashEnd = 0.3833333f, kHesmalinDashJitter = 40.0f, kHesmalinDashJitterTime = 0.2f;
constexpr f32 kHesmalinJitterScale = 0.04f;
constexpr f32 kHesmalinDashEndOpen = 1.0f / 15.0f, kHesmalinDashEndTime = 0.1333333f;
constexpr f32 kHesmalinFlightRead = 1.0f / 15.0f, kHesmalinFlightHold = 0.5666667f, kHesmalinFlightBlockAfter = 0.5f;
constexpr f32 kHesmalinHoverAnimSpeed = 1.5f, kHesmalinDeathFallBelow = 2.0f, kHesmalinLaunchOpen = 0.1333333f;
constexpr f32 kHesmalinAboveViewDrop = 2.8f, kHesmalinParryDepth = -1.0f;
constexpr f32 kHesmalinAIReach = 10.0f;
// A wall face counts as the one a route's jump rises along from this far short of her body's
// front (the jump carries her to it within a few frames, before a row begun now goes off) to
// this far into it (the body stands in the level's skin).
constexpr f32 kHesmalinWallFaceNear = 0.5f, kHesmalinWallFaceSlack = 0.2f;
/// The share of a dash's time after which where it flies counts as where it may end: its wind-up
/// takes the first frames, so it stops a unit or two short of its time's run.
constexpr f32 kHesmalinAIDashLate = 0.7f;
/// The share of a dash's speed across left to her while her body runs through another fighter's:
/// the bodies push apart and damp her run (her dashes down through a foe by the citadel's right
/// platform went a third as fast across, about 10 a second of their 28).
constexpr f32 kHesmalinAIBargedDashShare = 0.35f;
/// The skill (level 8's) from which her dash is kept out of a shot in flight.
constexpr f32 kHesmalinAIShotCarrySkill = 0.8f;
/// Her ball's strike box (half size) and where it leaves her, from her body's middle: ahead and
/// up of the level, up and down shots' hand in the air, and her middle for a hand in the floor.
constexpr f32 kHesmalinBallHalf = 0.5f;
/// The ball's body, which the level stops (its middle bursts 0.3 short of the face it meets,
/// well inside its strike box), and the step its way is looked along for a wall or a floor that
/// stops it before it reaches a foe.
constexpr f32 kHesmalinBallBodyHalf = 0.3f, kHesmalinAIShotStep = 0.1f;
constexpr f32 kHesmalinHandLevel[2] = {1.8f, -1.1f}, kHesmalinHandUp[2] = {1.4f, 0.1f};
constexpr f32 kHesmalinHandDown[2] = {1.4f, -2.5f};
/// Pinned under fire: a foe within this much up or down shoots along her line, and from this
/// near to this far across a stream's next shot lands 0.27 to 0.33 s into the counter of the
/// parry that met the last one (closer, the foe is in reach of what she answers with; farther,
/// its shots give her time to rise anyway).
constexpr f32 kHesmalinAIPinnedLevel = 1.0f, kHesmalinAIPinnedNear = 4.0f, kHesmalinAIPinnedFar = 10.0f;
/// A wall this close behind her body (looked at a hair off the ground) leaves no step back, and
/// each knock from the stream puts her back at its foot.
constexpr f32 kHesmalinAIPinnedRoom = 0.3f, kHesmalinAIPinnedLift = 0.1f;
/// Only a level 9 rises out: from level 7 or at every level, her matches against a sorceress two
/// levels below went one or four of 160 the other way.
constexpr int32 kHesmalinAIRiseOutLevel = 9;
/// The rise needs the body's room this far up, looked at a hair off the wall she stands against
/// (touching its face reads as inside it); it is over once her feet are this far above the foe's
/// middle, above the level ball's box.
constexpr f32 kHesmalinAIPinnedRise = 2.5f, kHesmalinAIPinnedSkin = 0.25f, kHesmalinAIPinnedClear = 0.6f;
constexpr f32 kHesmalinPerchLow = 2.0f, kHesmalinPerchHigh = 2.5f;
/// After this long with neither her nor her foe struck her perch is given up for the second.
constexpr f32 kHesmalinAINoStrikeFor = 30.0f, kHesmalinAIPerchOffFor = 10.0f;
/// Only a foe within this across counts for that time.
constexpr f32 kHesmalinAIStaleReach = 20.0f;
constexpr int32 kHesmalinLevelShotRow = 0, kHesmalinDownShotRow = 2;
/// How far under a top her feet may sink and her body still settle onto it: her hover sinks them
/// a few frames into a one-way top before the ground reads (0.08 on the citadel's right platform).
constexpr f32 kHesmalinAISettleDepth = 0.15f;
/// A shot's recoil eases out over its time (quadratically), so it carries her as far as a third
/// of that time at its full push.
constexpr f32 kHesmalinAIRecoilShare = 1.0f / 3.0f;
/// The step along which that push is looked at for a wall that stops it across.
constexpr f32 kHesmalinAIRecoilStep = 0.1f;
constexpr uint32 kHesmalinAIRayMask = 0x82E7, kHesmalinAIFighterBit = 0x20;
constexpr int32 kHesmalinSoundDash = 688, kHesmalinSoundFlight = 214, kHesmalinSoundShot = 687;
constexpr int32 kHesmalinTrailPalette = 993;
constexpr int32 kHesmalinAnimSwitchShot = 4, kHesmalinAnimSwitchFlight = 5;
constexpr uint32 kHesmalinMinimalEffects = 1u;

using HesmalinParams = BattleAIAttackParameters;
using HesmalinCurve = BattleAIScoreCurve;

/// The diagonal (1, 1) and the dash's way (28, 21), normalised.
const f32 kHesmalinDiagonal = 1.0f / std::sqrt(2.0f);
const tbVector3 kHesmalinDashWay = tbVector3(28.0f, 21.0f, 0.0f) * (1.0f / 35.0f);

HesmalinParams HesmalinBall(f32 y, f32 vx, f32 vy) {
    HesmalinParams p = HesmalinParams::Projectile({0.6f, 0.6f, 1.8f, y, vx, vy, 1.0f});
    return p;
}

HesmalinParams HesmalinDash(f32 x, f32 y, f32 dy) {
    HesmalinParams p;
    p.m_type = HesmalinParams::kDashAttack;
    p.m_sizeX = p.m_sizeY = 1.1f;
    p.m_offsetX = x;
    p.m_offsetY = y;
    p.m_speedX = 8.0f;
    p.m_velocity = tbVector3(kHesmalinDashWay.x, dy, 0.0f);
    return p;
}

HesmalinParams HesmalinCustom() {
    HesmalinParams p;
    p.m_type = HesmalinParams::kNoAttack;
    return p;
}

// The computer's travelling moves: the two dashes, the flight and the hovering jump.
const BattleAIMovementConfig kHesmalinMovements[] = {
    {5, {8.0f, 5.91f, 0.0f}, 1, 3, -1, 0x1F01, 3, 0x10, {0, 4, 0, 0}},
    {6, {8.0f, -6.15f, 0.0f}, 1, 4, -1, 0x1F02, 3, 0x10, {0, 4, 0, 0}},
    {7, {0.0f, 0.0f, 0.0f}, 1, 5, -1, 0x1F03, 5, 0x4400, {0, 4, 0, 0}},
    {8, {0.0f, 14.4f, 0.0f}, 0, 0, 0, 0x1F00, 2, 0, {0, 2, 0, 0}},
};

}  // namespace

const BattleAIAttackEntry btHesmalin::s_attackParameters[kAttackRowCount] = {
    BattleAIAttackEntry::Row(0, "Fireball", {kStateShot, kStateShotAir})
        .Class(0)
        .Flags(0x7)
        .Time(0.2666667f)
        .Records(HesmalinParams::Melee(2.5f, 0.9f, -0.2f), HesmalinBall(-0.3f, kBallSpeed, 0.0f),
                 HesmalinBall(-0.3f, kBallSpeed, 0.0f))
        .Curve(HesmalinCurve::Kind3(1.0f, 1.5f)),
    BattleAIAttackEntry::Row(1, "Fireball Up", {kStateShot, kStateShotAir})
        .Class(10)
        .Flags(0x7)
        .Time(0.2666667f)
        .Records(HesmalinParams::Melee(2.5f, 1.25f, 1.75f),
                 HesmalinBall(2.3f, kBallSpeed* kHesmalinDiagonal, kBallSpeed* kHesmalinDiagonal),
                 HesmalinBall(2.3f, kBallSpeed* kHesmalinDiagonal, kBallSpeed* kHesmalinDiagonal))
        .Curve(HesmalinCurve::Kind3(1.0f, 1.5f)),
    BattleAIAttackEntry::Row(2, "Fireball Down", {kStateShot, kStateShotAir})
        .Class(11)
        .Flags(0x7)
        .Time(0.2666667f)
        .Records(HesmalinParams::Melee(1.0f, 1.0f, -0.8f),
                 HesmalinBall(-1.6f, kBallSpeed* kHesmalinDiagonal, -kBallSpeed* kHesmalinDiagonal),
                 HesmalinBall(-1.6f, kBallSpeed* kHesmalinDiagonal, -kBallSpeed* kHesmalinDiagonal))
        .Curve(HesmalinCurve::Kind3(1.0f, 1.5f)),
    BattleAIAttackEntry::Row(3, "Dash Up", {kStateDash, kStateDashEnd})
        .Class(1)
        .Flags(0x7)
        .Time(1.0f / 12.0f)
        .Records(HesmalinParams::Melee(2.2f, 1.1f, 1.5f), HesmalinDash(1.1f, 1.5f, kHesmalinDashWay.y),
                 HesmalinDash(1.1f, 1.5f, kHesmalinDashWay.y))
        .Curve(HesmalinCurve::Kind1(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(4, "Dash Down", {kStateDash, kStateDashEnd})
        .Class(14)
        .Flags(0x7)
        .Time(1.0f / 12.0f)
        .Records(HesmalinParams::Melee(2.2f, 1.1f, -1.2f), HesmalinDash(1.5f, -1.2f, -kHesmalinDashWay.y),
                 HesmalinDash(1.5f, -1.2f, -kHesmalinDashWay.y))
        .Curve(HesmalinCurve::Kind1(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(5, "Flight", {kStateFlightStart})
        .Class(5)
        .Flags(0x807)
        .Time(0.0f)
        .Records(HesmalinCustom(), HesmalinCustom(), HesmalinCustom())
        .Curve(HesmalinCurve::Kind2(1.0f, 1.3f)),
};

btHesmalin::btHesmalin(tbEnv* env, const FighterDef& def) : btPlayer(env, def) {
    SetCharacterType(kCharacterId);
    SetHasChargeAttack(true);
    m_maxFallSpeed = -20.0f;
    m_gravity = -50.0f;
    ApplyGravity();
    m_combat.SetDefenseShapeCount(2);
    SetArrowHeight(4.8f);
    if (m_leaderTrail) m_leaderTrail->SetRadius(kTrailRadius);
    m_jitter.SetMagnitude(1.0f);
    m_jitter.SetDuration(1.0f);
    m_jitter.m_shakeX = m_jitter.m_shakeY = 1;
    m_bobTween.Start(kHesmalinCurveSineInOut, kBobHalfCycle);
    if (m_anim) m_baseAnimOffsetY = m_anim->GetOffset().y;
    // The after-images copy her own bundle's flight.
    if (m_anim && def.animResource && tbFileReader::IsAvailable(def.animResource)) {
        m_flightTrail = new (std::nothrow) AnimTrailComponent(m_anim, def.animResource, "flight");
        if (m_flightTrail) {
            if (PaletteManager::Exists())
                m_flightTrail->SetPalette(PaletteManager::GetInstance()->GetPalette(kHesmalinTrailPalette, true));
            m_flightTrail->PlayAnim("flight");
            m_flightTrail->SetCopyCount(2);
            m_flightTrail->SetEnabled(false);
            AddComponent(m_flightTrail, true);
        }
    }
    SetAttacks(kAttackRowCount, s_attackParameters);
    if (BattleAIBrain* brain = GetBrain())
        brain->SetMovementConfigurations(int32(sizeof(kHesmalinMovements) / sizeof(kHesmalinMovements[0])),
                                         kHesmalinMovements);
    m_aiTimer = 8.0f + 12.0f * RandomUnit();
}

btHesmalin::~btHesmalin() { m_parryEffect.Set(nullptr); }

f32 btHesmalin::RandomUnit() { return tbRandom::UnitF(); }

btHesmalinProj* btHesmalin::GetBall(int32 i) const {
    return dynamic_cast<btHesmalinProj*>(m_objectRefs.Get(kBallGroup, i));
}

void btHesmalin::Play(const char* name, int32 loops, f32 speed, bool restart) {
    if (m_anim) m_anim->PlaySequence(name, loops, speed, restart);
}

void btHesmalin::CollisionFlags(bool on) {
    if (!m_body) return;
    if (on) {
        m_body->AddCollisionFlags(kHesmalinCollisionLow, kHesmalinCollisionHigh);
    } else {
        m_body->ClearCollisionFlags(kHesmalinCollisionLow, kHesmalinCollisionHigh);
    }
}

void btHesmalin::RearmBuffers(bool jump) {
    for (int32* buffer : {&m_attackBuf, &m_itemBuf, &m_jumpBuf}) {
        if (buffer == &m_jumpBuf && !jump) continue;
        if (*buffer > 0) *buffer = kBufferFrames;
    }
}

void btHesmalin::FlightReset() {
    m_flightSpeed = m_flightTimeLeft = m_flightElapsed = 0.0f;
    if (m_flightTrail) m_flightTrail->SetEnabled(false);
    if (m_anim) m_anim->GetRenderObject().m_addColour = 0;
}

bool btHesmalin::IsAboveView() const {
    const tbEnv* env = GetEnv();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    return camera && camera->IsAboveView(GetPosition().y - kHesmalinAboveViewDrop, -1.0f, 1.0f, false);
}

// --- Tables ---------------------------------------------------------------------------------------

void btHesmalin::FlightButtons(int32 index, int32 out[2]) {
    static const int32 kButtons[8][2] = {{3, -1}, {2, -1}, {0, -1}, {1, -1}, {3, 0}, {2, 0}, {2, 1}, {3, 1}};
    out[0] = out[1] = -1;
    if (index < 0 || index >= 8) return;
    out[0] = kButtons[index][0];
    out[1] = kButtons[index][1];
}

tbVector3 btHesmalin::HeldDirection(const tbVector3& current, bool up, bool down, bool left, bool right, bool flight) {
    tbVector3 d = current;
    const bool horizontal = left || right, vertical = up || down;
    if (left) {
        d.x = -1.0f;
    } else if (right) {
        d.x = 1.0f;
    }
    if (up) {
        d.y = 1.0f;
    } else if (down) {
        d.y = -1.0f;
    }
    if (horizontal && !vertical) d.y = 0.0f;
    if (flight && vertical && !horizontal) d.x = 0.0f;
    return d;
}

const char* btHesmalin::ShotSequence(const tbVector3& aim, bool air) {
    if (aim.y > 0.0f) return air ? "energyShotUpAngleAir" : "energyShotUpAngle";
    if (aim.y < 0.0f) return air ? "energyShotDownAngleAir" : "energyShotDownAngle";
    return air ? "energyShotForwardAir" : "energyShotForward";
}

// --- Overrides ------------------------------------------------------------------------------------

void btHesmalin::UpdateControl(f32 dt) {
    if (m_aiTimer > 0.0f) m_aiTimer -= dt;
    // She never gets the down attack.
    m_flags.ClearFlags(kAllow_Down);
    btPlayer::UpdateControl(dt);
}

void btHesmalin::PostUpdate(f32 dt) {
    btPlayer::PostUpdate(dt);
    m_objectRefs.SetHiddenAll(kBallGroup, HasActorFlag1());
}

void btHesmalin::OnWrapped(const tbVector3& offset) {
    const int32 state = m_state.GetState();
    if (offset.y != 0.0f && state >= kStateDash && state <= kStateFlight) RequestState(kStateAir);
    btPlayer::OnWrapped(offset);
}

void btHesmalin::OnDownReleased() {
    if (m_downPoseActive) AlignSpriteToBody();
    btPlayer::OnDownReleased();
}

void btHesmalin::ResetAirActions() {
    m_dashesUsed = 0;
    m_flightsUsed = 0;
    btPlayer::ResetAirActions();
}

void btHesmalin::OffsetStoredPositionsWithCarried(const tbVector3& offset) {
    btPlayer::OffsetStoredPositionsWithCarried(offset);
    if (m_flightTrail) m_flightTrail->Shift(offset);
}

bool btHesmalin::RequestAction(int32 kind) {
    switch (kind) {
        case kAction_Attack:
            RequestState((IsOnGround() || m_state.GetState() == kStateShot) ? kStateShot : kStateShotAir, true);
            return true;
        case kAction_Special:
            if (m_dashesUsed >= kMaxDashes) return false;
            RequestState(kStateDash);
            return true;
        case kAction_FullChargeRelease:
            if (m_flightsUsed >= kMaxFlights) return false;
            RequestState(kStateFlightStart);
            return true;
        default: return btPlayer::RequestAction(kind);
    }
}

bool btHesmalin::IsCooldownOver() const {
    const int32 state = m_state.GetState();
    if (state == kStateShot || state == kStateShotAir) return false;
    return btPlayer::IsCooldownOver();
}

int32 btHesmalin::GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity) const {
    if ((row == 3 || row == 4) && m_dashesUsed >= kMaxDashes) return 5;
    if (row == kRowDashDown && IsAIDashBackLost()) return 5;
    if (row == kFlightRow && m_flightsUsed >= kMaxFlights) return 5;
    return btPlayer::GetMoveBlockReason(row, opportunity);
}

int32 btHesmalin::GetAIGroundKind() const {
    return (m_flags.HasAnyFlag(kAllow_Jump) ? 0 : 4) + (m_dashesUsed >= kMaxDashes ? 0x60 : 0);
}

bool btHesmalin::GetAIAttackHoldTime(int32 row, f32* seconds) const {
    (void)seconds;
    switch (row) {
        case 0: return std::fabs(m_aimDir.y) <= 0.1f;
        case 1: return m_aimDir.y >= 0.1f;
        case 2: return m_aimDir.y <= -0.1f;
        case 3: return m_dashUp;
        default: return true;
    }
}

bool btHesmalin::GetAIShotRecord(int32 row, int32 index, BattleAIAttackParameters* record) const {
    if (row < 0 || row > 2 || index < 1 || index >= BattleAIAttackEntry::kRecordCount) return false;
    *record = s_attackParameters[row].m_params[index];
    const f32* hand = row == 0 ? kHesmalinHandLevel : (row == 1 ? kHesmalinHandUp : kHesmalinHandDown);
    record->m_sizeX = record->m_sizeY = kHesmalinBallHalf;
    record->m_offsetX = hand[0];
    record->m_offsetY = hand[1];
    // On the ground a hand below her middle lies in the floor: the ball starts from her middle.
    if (IsOnGround() && hand[1] < 0.0f) record->m_offsetX = record->m_offsetY = 0.0f;
    return true;
}

uint32 btHesmalin::GetAIShotBlockMask() const { return btHesmalinProj::kBodyMask; }

bool btHesmalin::IsAIShotCutShort(int32 row, const tbActor* target) const {
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    const auto* foe = dynamic_cast<const gkEnvPlayer*>(target);
    BattleAIAttackParameters record;
    // A foe off the ground may fly into the ball's way short of the wall: only one standing is
    // sure to be where the ball would meet it.
    if (!graph || !foe || !foe->IsOnGround() || !GetAIShotRecord(row, 1, &record)) return false;
    tbVector3 centre, half;
    BattleAIAttacks::GetTargetBox(target, &centre, &half);
    const f32 side = centre.x < GetPosition().x ? -1.0f : 1.0f;
    const f32 rise = row == kRowFireball ? 0.0f : (row == kRowFireballUp ? 1.0f : -1.0f);
    tbVector3 launch = GetPosition() + tbVector3(side * record.m_offsetX, record.m_offsetY, 0.0f);
    const auto meets = [&](f32 x, f32 y) {
        return std::fabs(x - centre.x) <= half.x + kHesmalinBallHalf &&
               std::fabs(y - centre.y) <= half.y + kHesmalinBallHalf;
    };
    const auto stopped = [&](f32 x, f32 y) {
        for (const BattleNavArena::Box& box : graph->GetArena().boxes) {
            if (box.moving || (box.kind != BattleNavArena::kBox_Solid && box.kind != BattleNavArena::kBox_Hazard))
                continue;
            if (x + kHesmalinBallBodyHalf > box.left && x - kHesmalinBallBodyHalf < box.right &&
                y + kHesmalinBallBodyHalf > box.bottom && y - kHesmalinBallBodyHalf < box.top)
                return true;
        }
        return false;
    };
    // A ball whose hand lies in the level leaves from her middle instead.
    if (stopped(launch.x, launch.y)) launch = GetPosition();
    // Along the ball's way (level or on the diagonal), within what it flies before it bursts of
    // age: a way that never meets the foe's box is no strike to keep or lose; one that does is
    // lost when the ball's body runs into a firm box of the level first.
    const f32 life = kBallSpeed * btHesmalinProj::kLifeTime * (row == kRowFireball ? 1.0f : kHesmalinDiagonal);
    f32 meeting = -1.0f;
    for (f32 run = 0.0f; run <= life && meeting < 0.0f; run += kHesmalinAIShotStep) {
        if (meets(launch.x + side * run, launch.y + rise * run)) meeting = run;
    }
    for (f32 run = 0.0f; run < meeting; run += kHesmalinAIShotStep) {
        if (stopped(launch.x + side * run, launch.y + rise * run)) return true;
    }
    return false;
}

bool btHesmalin::GetAIPerch(AIPerch* perch) const {
    if (m_aiPerchOff > 0.0f) return false;
    perch->low = kHesmalinPerchLow;
    perch->high = kHesmalinPerchHigh;
    perch->shotRow = kHesmalinLevelShotRow;
    perch->liftRow = kHesmalinDownShotRow;
    return true;
}

f32 btHesmalin::AIQuery133(const BattleAIOpportunity& o) const {
    if (!o.target || m_aiTimer > 0.0f || o.row < 0 || o.row >= kAttackRowCount || !s_attackParameters[o.row].m_enabled)
        return 0.0f;
    tbVector3 targetHalf(0.5f, 0.5f, 0.5f);
    if (const auto* body = dynamic_cast<const tbPhysicsComponentBox2D*>(o.target->GetActorBody()))
        targetHalf = body->GetHalfExtents();
    const tbShape target(o.target->GetPosition(), targetHalf.x, targetHalf.y, targetHalf.z);
    const tbShape reach(GetPosition(), kHesmalinAIReach, kHesmalinAIReach, kHesmalinAIReach);
    return reach.Overlaps(target) ? 0.8f : 0.0f;
}

tbVector3 btHesmalin::FlightDirection(int32 index) {
    constexpr f32 k = 0.7071068f;
    static const tbVector3 kWays[8] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0},   {0, -1, 0},
                                       {k, k, 0}, {-k, k, 0}, {-k, -k, 0}, {k, -k, 0}};
    return (index >= 0 && index < 8) ? kWays[index] : tbVector3();
}

tbVector3 btHesmalin::SlidePoint(const tbVector3& hit, const tbVector3& normal, const tbVector3& d, f32 fraction) {
    const f32 dn = d.x * normal.x + d.y * normal.y;
    tbVector3 r(d.x - 2.0f * dn * normal.x, d.y - 2.0f * dn * normal.y, 0.0f);
    const f32 length = std::sqrt(r.x * r.x + r.y * r.y);
    if (length > 0.0f) r = r * (1.0f / length);
    const f32 rn = r.x * normal.x + r.y * normal.y;
    const tbVector3 along(r.x - rn * normal.x, r.y - rn * normal.y, 0.0f);
    return hit + along * ((1.0f - fraction) * kAIFlightReach);
}

bool btHesmalin::FindFlightDirection(const tbShape& target, int32* index) const {
    auto* screen = dynamic_cast<gkEnv*>(GetEnv());
    tbPhysicsWorldComponent* world = screen ? screen->GetPhysicsWorld() : nullptr;
    if (!world || !m_body) return false;
    // The flight is reckoned from her body's centre, where her box sits.
    const tbVector3 at = m_body->GetPosition();
    const tbShape reach(GetPosition(), kHesmalinAIReach, kHesmalinAIReach, kHesmalinAIReach);
    if (!reach.Overlaps(target)) return false;
    const tbVector3 half = m_body->GetHalfExtents();
    int32 order[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    ObjectUtil::ShuffleArray(8, order);
    int32 tried = 0;
    for (int32 i = 0; i < 8 && tried < 3; ++i) {
        const int32 way = order[i];
        if (way == 3 && IsOnGround()) continue;
        ++tried;
        const tbVector3 d = FlightDirection(way);
        const tbVector3 end = at + d * kAIFlightReach;
        const tbRayCastResult ray = world->RayCast(at, end, kHesmalinAIRayMask);
        bool slides = false;
        tbVector3 slide;
        if (ray.m_hit) {
            // A fighter in the way is no flight at all.
            if (ray.m_hitComponent && (ray.m_hitComponent->GetCategoryBits() & kHesmalinAIFighterBit)) continue;
            slides = true;
            slide = SlidePoint(ray.m_point, ray.m_normal, d, ray.m_fraction);
        }
        if (OverlapsLevel(end, half.x, half.y, half.z)) continue;
        if (slides && OverlapsLevel(slide, half.x, half.y, half.z)) continue;
        *index = way;
        return true;
    }
    return false;
}

bool btHesmalin::IsAIClimbingRouteWall() const {
    const BattleAIBrain* brain = GetBrain();
    if (!brain || IsOnGround()) return false;
    const BattleAINavigator& navigator = brain->GetNavigator();
    const BattleNavGraph* graph = navigator.GetGraph();
    const BattleNavGraph::Route& route = navigator.GetRoute();
    if (!graph || !navigator.IsInFlight() || navigator.GetStep() < 0 || navigator.GetStep() >= route.count)
        return false;
    const BattleNavGraph::Link& link = graph->GetLink(route.links[navigator.GetStep()]);
    if (link.kind != BattleNavGraph::kLink_Jump || link.landX == link.takeoffX) return false;
    const f32 side = link.landX > link.takeoffX ? 1.0f : -1.0f;
    const BattleNavMover& mover = graph->GetMover();
    const f32 x = GetPosition().x, feet = GetPosition().y - mover.halfHeight, head = GetPosition().y + mover.halfHeight;
    const f32 front = x + side * mover.halfWidth;
    for (const BattleNavArena::Box& box : graph->GetArena().boxes) {
        if (box.moving || (box.kind != BattleNavArena::kBox_Solid && box.kind != BattleNavArena::kBox_Hazard)) continue;
        // The face the jump must rise past, just ahead of her and short of the landing.
        const f32 face = side > 0.0f ? box.left : box.right;
        const f32 ahead = (face - front) * side;
        if (ahead < -kHesmalinWallFaceSlack || ahead > kHesmalinWallFaceNear || (link.landX - face) * side <= 0.0f)
            continue;
        if (box.top > feet && box.bottom < head) return true;
    }
    return false;
}

bool btHesmalin::IsAIDashLost(bool up, int32 side, bool closely) const {
    bool barged = false;
    if (IsAIDashFlightLost(up, side, closely, kHesmalinAIBargedDashShare, &barged)) return true;
    // A body in her way may as well move off it as hold her back: one that jumped clear, or was
    // pushed off, left her dashes down from beside the citadel's middle platform their whole run
    // across, over the middle pit, where held back they read as coming down on the floor's lip.
    return barged && IsAIDashFlightLost(up, side, closely, 1.0f, nullptr);
}

bool btHesmalin::IsAIDashFlightLost(bool up, int32 side, bool closely, f32 bargedShare, bool* barged) const {
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (!graph || side == 0) return false;
    const BattleNavMover mover = BattleAINavigator::MoverOf(this);
    f32 x = GetPosition().x, feet = GetPosition().y - mover.halfHeight;
    // Looked at closely, half a body on the way it goes, a landing and a fall are judged by the
    // body's front: one that comes down on a corner slips off it (her dashes down by the
    // citadel's middle pit came down past the block's end into the pit).
    f32 lead = closely && !up ? f32(side) * mover.halfWidth : 0.0f;
    bool lateLost = false;
    // Flown at the dash's speed for its time: a dash down that comes down on ground ends there;
    // closely, a wall stops it across.
    for (f32 t = 0.0f; t < kHesmalinDashEnd; t += kAIDashStep) {
        const f32 lastFeet = feet;
        const bool through = closely && IsAIBodyInDashWay(x, feet, mover);
        if (through && barged) *barged = true;
        const f32 share = through ? bargedShare : 1.0f;
        const f32 nextX = x + f32(side) * share * kDashSpeed * kAIDashStep;
        feet += (up ? kDashRise : -kDashRise) * kAIDashStep;
        if (!closely || graph->IsBodyClear(nextX, feet)) {
            x = nextX;
        } else if (lead != 0.0f) {
            // Stopped against a wall under its top, she slides down its face: where she falls is
            // her body against the wall, not its front in the wall (her dashes down from over the
            // citadel's right platform met the floor's end below its top and went down the gap).
            x = BattleAINavigator::SlideToWall(*graph, x, feet, f32(side));
            lead = 0.0f;
        }
        if (up) continue;
        if (!closely) {
            const int32 below = graph->FindSurfaceBelow(x, lastFeet);
            if (below >= 0 && graph->GetSurface(below).y >= feet) return graph->GetSurface(below).hazard;
            continue;
        }
        // The dash goes a little less far than its time at full speed: its last part counts too.
        if (t > kHesmalinAIDashLate * kHesmalinDashEnd && brain->GetNavigator().IsFallDeadly(x + lead, feet))
            lateLost = true;
        for (int32 i = 0; i < graph->GetSurfaceCount(); ++i) {
            const BattleNavGraph::Surface& s = graph->GetSurface(i);
            // Down held for the dash drops her through a one-way top.
            if (s.oneWay || s.y > lastFeet || s.y < feet || x + lead < s.left || x + lead > s.right) continue;
            return s.hazard;
        }
    }
    return lateLost || brain->GetNavigator().IsFallDeadly(x + lead, feet);
}

bool btHesmalin::IsAIBodyInDashWay(f32 x, f32 feet, const BattleNavMover& mover) const {
    return BattleAINavigator::IsOtherBodyIn(this, x - mover.halfWidth, x + mover.halfWidth, feet,
                                            feet + 2.0f * mover.halfHeight);
}

bool btHesmalin::IsAIPinnedUnderFire(const btPlayer* foe) const {
    const BattleAIBrain* brain = GetBrain();
    if (!brain || brain->GetLevel() < kHesmalinAIRiseOutLevel) return false;
    if (!m_body || !foe || !IsOnGround() || !CanAct() || m_state.GetState() >= kStateFirstOwn) return false;
    const tbVector3 at = GetPosition(), d = foe->GetPosition() - at;
    if (std::fabs(d.y) > kHesmalinAIPinnedLevel || std::fabs(d.x) < kHesmalinAIPinnedNear ||
        std::fabs(d.x) > kHesmalinAIPinnedFar)
        return false;
    // Her body's box, set a little back (the wall), and up from a hair off the wall (the rise).
    const f32 away = d.x > 0.0f ? -1.0f : 1.0f;
    const tbVector3 centre = m_body->GetPosition(), half = m_body->GetHalfExtents();
    const tbVector3 back = centre + tbVector3(away * kHesmalinAIPinnedRoom, kHesmalinAIPinnedLift, 0.0f);
    const tbVector3 up = centre + tbVector3(-away * kHesmalinAIPinnedSkin, kHesmalinAIPinnedRise, 0.0f);
    if (!OverlapsLevel(back, half.x, half.y, half.z) || OverlapsLevel(up, half.x, half.y, half.z)) return false;
    const bool facesHer = (at.x < foe->GetPosition().x) == foe->IsFacingLeft();
    return facesHer && foe->GetState().GetState() >= kStateFirstOwn;
}

bool btHesmalin::IsAIOwnMoveHeld() const {
    const BattleAIBrain* brain = GetBrain();
    return m_aiRiseOut || (brain && IsAIPinnedUnderFire(dynamic_cast<const btPlayer*>(brain->GetTarget())));
}

void btHesmalin::NoteAIStrikeDrought(f32 dt) {
    const f32 dealt = GetDamageDealt(), health = GetCombat().GetHealth();
    const bool struck = dealt > m_aiDealtSeen || health != m_aiHealthSeen;
    const BattleAIBrain* brain = GetBrain();
    const tbActor* foe = brain ? brain->GetTarget() : nullptr;
    // Farther off, the perch's drift brings her in toward the foe.
    const bool near = foe && std::fabs(foe->GetPosition().x - GetPosition().x) < kHesmalinAIStaleReach;
    m_aiNoStrikeTime = struck || !near ? 0.0f : m_aiNoStrikeTime + dt;
    m_aiDealtSeen = dealt;
    m_aiHealthSeen = health;
    m_aiPerchOff = std::max(0.0f, m_aiPerchOff - dt);
    // Hovering across the lab's acid tank from a tapper of her kind at the floor's wall end, its
    // head under the side ledge, her shots never reached it and it never came out: the perch held
    // her there, lifting on her down shots, for whole matches. Off the perch the brain's travel
    // takes her over to it.
    if (m_aiNoStrikeTime < kHesmalinAINoStrikeFor) return;
    m_aiNoStrikeTime = 0.0f;
    m_aiPerchOff = kHesmalinAIPerchOffFor;
}

bool btHesmalin::UpdateAICustomAttack(f32 dt) {
    NoteAIStrikeDrought(dt);
    using B = BattleAICommandInput;
    const BattleAIBrain* brain = GetBrain();
    const auto* foe = brain ? dynamic_cast<const btPlayer*>(brain->GetTarget()) : nullptr;
    if (!m_aiRiseOut) {
        if (!IsAIPinnedUnderFire(foe)) return false;
        // Let go first: a jump held from before would not go off again.
        m_aiRiseOut = true;
        m_aiInput.ReleaseAll();
        return true;
    }
    // Up past the line (the perch takes her from there), falling or struck, the rise is over.
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    const bool clear = foe && feet > foe->GetPosition().y + kHesmalinAIPinnedClear;
    if (!foe || clear || (!IsOnGround() && GetBodyVelocity().y <= 0.0f) || IsStunStateId(m_state.GetState())) {
        m_aiRiseOut = false;
        return false;
    }
    m_aiInput.Press(B::kButton_Jump);
    return true;
}

bool btHesmalin::IsAIDashBackLost() const {
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (!graph || brain->GetOpportunity().moveKind != BattleAIOpportunity::kMove_Recover) return false;
    tbVector3 toLedge;
    int32 surface = -1;
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    if (!BattleAINavigator::AimAtLedge(*graph, GetPosition().x, feet, &toLedge, &surface)) return false;
    return IsAIDashLost(false, toLedge.x < 0.0f ? -1 : 1, true);
}

bool btHesmalin::CanAIRecover() const {
    const BattleAIBrain* brain = GetBrain();
    const BattleNavGraph* graph = brain ? brain->GetNavigator().GetGraph() : nullptr;
    if (!graph || IsOnGround() || GetBodyVelocity().y > 0.0f) return true;
    // Coming down onto a ledge with her middle just past its end, her feet sunk a hair into its
    // top before the ground reads, she is read off the arena: the dash up pressed as her way back
    // then (toward the ledge, 10 across) flew her over the citadel's right platform and out past
    // its far end over the void. Where her body settles onto a ledge and that dash, either way
    // the stick may turn it, ends over a fall that is lost, her hover lands her instead.
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    const int32 under = graph->FindSurfaceBelow(GetPosition().x, feet + kHesmalinAISettleDepth);
    if (under < 0 || !graph->GetSurface(under).oneWay || graph->GetSurface(under).y < feet) return true;
    tbVector3 toLedge;
    if (!brain->FindWayBack(&toLedge)) return true;
    // Over the ledge's run already the way back steers nowhere across, and the dash goes the way
    // she faces.
    const int32 facing = IsFacingLeft() ? -1 : 1, held = GetAIInput().GetStickSide();
    const int32 toward = toLedge.x < 0.0f ? -1 : (toLedge.x > 0.0f ? 1 : facing);
    if (IsAIDashLost(true, toward, true)) return false;
    return held == 0 || held == toward || !IsAIDashLost(true, held, true);
}

bool btHesmalin::IsAIHoverFall() const {
    // Floating in over a wrap held her for seconds above the gym's pit, shooting at a foe out of
    // reach, where a drop through it comes back in from the room's top at once.
    const BattleAIBrain* brain = GetBrain();
    const f32 feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    return brain && brain->GetNavigator().IsFallDeadly(GetPosition().x, feet);
}

bool btHesmalin::IsAIRowLost(int32 row, int32 direction) const {
    if (row == kRowFireball || row == kRowFireballUp || row == kRowFireballDown)
        return IsAIShotRecoilLost(row, direction);
    return (row == kRowDashUp || row == kRowDashDown) && IsAIDashLost(row == kRowDashUp, direction, true);
}

bool btHesmalin::IsAIShotRecoilLost(int32 row, int32 direction) const {
    const BattleAIBrain* brain = GetBrain();
    if (!brain || !brain->GetNavigator().GetGraph() || IsOnGround() || direction == 0) return false;
    // Her ball flies toward the foe and the recoil pushes her back along it: the up shot's down
    // and out, the level shot's straight out, the down shot's out as it lifts her. Fired in the
    // air by the citadel's right platform at foes on the floor, each shot held her where the last
    // one had pushed her, at the platform's end, and pushed her a unit or two out over the void;
    // she sank below its top drifting back in between and floated down past its end.
    const f32 rise = row == kRowFireballUp ? 1.0f : (row == kRowFireballDown ? -1.0f : 0.0f);
    const f32 length = std::sqrt(1.0f + rise * rise);
    const f32 push = (row == kRowFireballDown ? kHesmalinLiftPush : kHesmalinRecoilPush) * kHesmalinRecoilTime *
                     kHesmalinAIRecoilShare / length;
    // A wall stops the push across, not the up shot's push down: pinned against the face of the
    // floor's right end in the side gap below its top, her up shots at a foe on the platform
    // pushed her down along it.
    const BattleNavGraph& graph = *brain->GetNavigator().GetGraph();
    const f32 down = std::max(0.0f, rise);
    f32 x = GetPosition().x, feet = GetPosition().y - BattleAINavigator::MoverOf(this).halfHeight;
    for (f32 d = 0.0f; d < push; d += kHesmalinAIRecoilStep) {
        feet -= down * kHesmalinAIRecoilStep;
        const f32 nextX = x - f32(direction) * kHesmalinAIRecoilStep;
        if (graph.IsBodyClear(nextX, feet)) x = nextX;
    }
    // Against a face the graph's body, a margin wider than hers, stands in the wall: the fall is
    // judged from where it fits.
    const BattleAINavigator& navigator = brain->GetNavigator();
    return navigator.IsFallLost(navigator.FitBody(x, feet), feet);
}

bool btHesmalin::AIQuery138(const BattleAIOpportunity& o) const {
    const BattleAIBrain* brain = GetBrain();
    const bool shot = o.row == kRowFireball || o.row == kRowFireballUp || o.row == kRowFireballDown;
    const bool dash = o.row == kRowDashUp || o.row == kRowDashDown;
    // A shot or a dash holds her where she is: begun as the route's jump carries her up the face
    // of a wall it clears, it left her under the top (the gym's spiked wall before the corner
    // step, again and again), and the wall takes a shot at a foe beyond it.
    if ((shot || dash) && IsAIClimbingRouteWall()) return false;
    if (shot && brain && brain->GetOpportunity().moveKind == BattleAIOpportunity::kMove_Recover) return false;
    // A level ball the level stops short of a foe standing beyond it is a shot lost (hers at a
    // foe in the gym's corner step burst on the block beside it, one after another). Her down
    // shot is left alone: it is her perch's lift as much as a strike, and refused so it cost her
    // level 9 on the alchemy lab half its matches.
    if (o.row == kRowFireball && IsAIShotCutShort(o.row, o.target)) return false;
    // A dash carries her about ten across whatever the notes have seen of it: none that ends over
    // a fall that kills (not yet seen through, an air move is taken to carry 1.5, and her dashes
    // by the citadel's right platform went on out past its end or down the gap beside it).
    if ((o.row == kRowDashUp || o.row == kRowDashDown) && o.target) {
        const int32 toward = o.target->GetPosition().x < GetPosition().x ? -1 : 1;
        if (IsAIDashLost(o.row == kRowDashUp, toward, false)) return false;
        // At 28 a second she meets a shot coming at her well before its own flight says: her
        // dashes down at another sorceress firing balls struck them in their first few frames.
        // The sharpest brains see it (taken at every level, a level-7 sorceress kept level 9's
        // balls off as well as level 9 did, and 9 beat 7 in half their matches).
        const tbVector3 carry(f32(toward) * kDashSpeed, o.row == kRowDashUp ? kDashRise : -kDashRise, 0.0f);
        if (brain && brain->GetSkill() >= kHesmalinAIShotCarrySkill && brain->IsShotOnCarry(carry, kHesmalinDashEnd))
            return false;
        // Her dash turns to the stick as it begins, and the row turns her toward the target only
        // when she faces away. Within a blow's recovery window the press first goes through a
        // recovery burst, which turns her to the stick too, while her steering holds it where it
        // will: back over the arena from off it, outward to stop her on the ledge, and the dash
        // carried her back off. Such a dash waits until the stick goes its way or the window ends.
        const bool facesTarget = (toward < 0) == IsFacingLeft();
        const int32 away = toward < 0 ? BattleAICommandInput::kButton_Right : BattleAICommandInput::kButton_Left;
        if (GetRecoveryWindow() > 0.0f && facesTarget && m_aiInput.IsDown(away)) return false;
    }
    return true;
}

bool btHesmalin::AIQuery132(const BattleAIOpportunity& o) const {
    if (o.row != kFlightRow) return true;
    if (!o.target) return false;
    tbVector3 targetHalf(0.5f, 0.5f, 0.5f);
    if (const auto* body = dynamic_cast<const tbPhysicsComponentBox2D*>(o.target->GetActorBody()))
        targetHalf = body->GetHalfExtents();
    int32 way = -1;
    const bool found =
        FindFlightDirection(tbShape(o.target->GetPosition(), targetHalf.x, targetHalf.y, targetHalf.z), &way);
    m_aiFlightIndex = found ? way : -1;
    return found;
}

bool btHesmalin::AIQuery134(f32 seconds) const {
    (void)seconds;
    return true;
}

void btHesmalin::BeginAIAttack(int32 row) {
    // Only the flight waits between two uses; her shots and dashes leave its wait alone.
    if (row == kFlightRow) m_aiTimer = 11.0f + 12.0f * RandomUnit();
    // The brain holds up for a plain row at a foe well above, but up held as her shot winds up
    // turns its ball onto the diagonal (at a foe in the gym's corner step, into the spiked wall).
    // At a foe standing her level row flies level; at one in the air the diagonal ball may meet
    // it, and letting go there cost her level 9 a third of its wins over level 7.
    const BattleAIBrain* brain = GetBrain();
    const auto* foe = brain ? dynamic_cast<const gkEnvPlayer*>(brain->GetTarget()) : nullptr;
    if (row == kRowFireball && foe && foe->IsOnGround()) m_aiInput.Release(BattleAICommandInput::kButton_Up);
}

void btHesmalin::ResetForRespawn() {
    btPlayer::ResetForRespawn();
    m_aiRiseOut = false;
    m_aiTimer = 8.0f + 12.0f * RandomUnit();
}

void btHesmalin::OnAttackLanded(CombatCore* target, uint32 flags) {
    const bool hurtPending = m_state.IsStatePending() && IsStunStateId(m_state.GetPendingState());
    btPlayer::OnAttackLanded(target, flags);
    if (!hurtPending && !m_combat.IsLandedByExtraShape() && m_state.GetState() == kStateDash &&
        (flags & kHesmalinReboundFlag) && !m_rebounded) {
        // A dash answered with a rebound turns once and carries on the other way.
        m_rebounded = true;
        FlipFacing();
        m_velocityFade.SetX(0.0f, 0.0f);
        m_speedX = -m_speedX;
    }
    m_knockback.SetSpeed(0.0f);
}

// --- The frame ------------------------------------------------------------------------------------

void btHesmalin::UpdateBob(f32 dt) {
    const int32 state = m_state.GetState();
    if (state == kStateIdle || state == kStateRun || state == kStateSkid) {
        m_bobTween.Update(dt);
        if (m_bobTween.m_value == 1.0f) {
            m_bobTween.Start(kHesmalinCurveSineInOut, kBobHalfCycle);
            m_bobFalling = !m_bobFalling;
        }
        const f32 v = 2.0f * kBobHeight * m_bobTween.m_value;
        m_bobOffset = m_bobFalling ? kBobHeight - v : v - kBobHeight;
    } else {
        m_bobOffset = -kBobHeight;
        m_bobTween.Start(kHesmalinCurveSineInOut, kBobHalfCycle);
        m_bobFalling = false;
    }
    if (IsInDeathState() || IsDead()) m_bobOffset = 0.0f;
}

void btHesmalin::UpdatePrelude(f32 dt) {
    if (m_flightsUsed >= kMaxFlights) m_charge = 0.0f;
    if (!IsOnGround() && !IsTransforming() && !IsInDeathState() && !IsExitingStage()) {
        m_airborneTime += dt;
        if (m_airborneTime >= kAirTimeUnlockAt && !IsComputerSlot())
            BattleUnlocks::Grant(kAirTimeUnlock, true, m_playerIndex);
    } else {
        m_airborneTime = 0.0f;
    }
    UpdateBob(dt);
    if (IsFlying()) UpdateFlightMovement(dt);
    if (!IsTransforming() && m_anim) {
        tbVector3 offset = m_anim->GetOffset();
        offset.y = m_baseAnimOffsetY + m_bobOffset;
        m_anim->SetOffset(offset);
    }
}

void btHesmalin::UpdateFlightMovement(f32 dt) {
    m_flightElapsed += dt;
    m_flightTimeLeft -= dt;
    if (m_flightTimeLeft <= 0.0f) m_flightTween.Update(dt);
    if (IsOnGround() && m_flightDir.y < 0.0f) m_flightSpeed = 0.0f;
    if (m_flightSpeed > 0.0f && IsAboveView() && m_flightDir.y >= 0.0f) {
        m_flightSpeed = m_flightTimeLeft = 0.0f;
        return;
    }
    if (m_flightSpeed > 0.0f && m_flightTimeLeft > kHesmalinFlightHold) {
        m_flags.ClearFlags(kRunControl | kRunBySpeedRule);
        SetBodyGravity(0.0f);
        SetVelocity(tbVector3());
        return;
    }
    if (m_flightSpeed > 0.0f) {
        m_flightSpeed = (1.0f - m_flightTween.m_value) * kFlightSpeed;
        if (m_body) m_body->AddMovement(tbVector3(m_flightDir.x, m_flightDir.y, 0.0f) * m_flightSpeed);
        SetVelocity(tbVector3());
        m_flags.ClearFlags(kJumpPhysics);
        if (m_flightElapsed > kHesmalinFlightBlockAfter && m_body) {
            const bool blockedX = m_flightDir.x != 0.0f && m_body->IsBlockedHorizontally(m_flightDir.x);
            const bool blockedY = m_flightDir.y != 0.0f && m_body->IsBlockedVertically(m_flightDir.y);
            const bool diagonal = m_flightDir.x != 0.0f && m_flightDir.y != 0.0f;
            if (diagonal ? (blockedX && blockedY) : (blockedX || blockedY)) m_flightTimeLeft = m_flightSpeed = 0.0f;
        }
    }
    const int32 state = m_state.GetState();
    if ((state == kStateShot || state == kStateShotAir) && !m_shotFired && m_flightSpeed <= 0.0f) m_flightSpeed = 1.0f;
    if (m_flightSpeed <= 0.0f) {
        if (m_flightDir.x != 0.0f) m_speedX = m_flightDir.x * kFlightEndPush;
        if (m_flightDir.y != 0.0f) SetVelocityY(m_flightDir.y * kFlightEndPush);
        ApplyGravity();
        m_flags.SetFlags(kRunBySpeedRule);
        if (m_flightTrail) m_flightTrail->SetEnabled(false);
        if (m_anim) m_anim->GetRenderObject().m_addColour = 0;
        if (IsOnGround()) {
            ResetAirActions();
            m_flags.SetFlags(kAllow_Jump);
        }
    } else {
        m_flags.ClearFlags(kRunControl | kRunBySpeedRule | kAllow_Jump);
        SetBodyGravity(0.0f);
    }
}

// --- States ---------------------------------------------------------------------------------------

void btHesmalin::OnEnterState() {
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    btPlayer::OnEnterState();
    switch (state) {
        case kStateAir:
            m_flags.ClearFlags(kHesmalinNoTurning);
            if (IsFighterJumpHeld()) {
                if (VelocityY() < kHoverFall) SetVelocityY(kHoverFall);
                Play("hover", -1);
            }
            return;
        case kStateHurt:
        case kStateHurtHeavy:
        case kStateStunned:
        case kStateKOLaunch:
        case kStateKOAir:
        case kStateParry: FlightReset(); return;
        case kStateParryCounter: m_parryEffectShown = false; return;
        case kStateShot:
        case kStateShotAir: EnterShot(previous); return;
        case kStateDash: EnterDash(previous); return;
        case kStateDashEnd:
            Play(m_dashUp ? "dashUpOutro" : "dashDownOutro", 1);
            SetVelocity(tbVector3(GetBodyVelocity().x, GetBodyVelocity().y, 0.0f));
            SetBodyGravity(0.0f);
            m_flags.SetFlagWord(kHesmalinDashEndWord);
            return;
        case kStateFlightStart: EnterFlightStart(); return;
        case kStateFlight:
            if (previous != kStateFlightStart) {
                m_animSwitchDelay = 0;
                Play(IsOnGround() ? "runLoop" : "hover", -1);
            }
            if (m_flightTrail) m_flightTrail->SetEnabled(true);
            return;
        default: return;
    }
}

void btHesmalin::UpdateState() {
    if (IsDestroyPending() || IsCopyActor()) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    UpdatePrelude(dt);
    switch (m_state.GetState()) {
        case kStateShot:
        case kStateShotAir: UpdateShot(dt); return;
        case kStateDash: UpdateDash(t, dt); return;
        case kStateDashEnd: UpdateDashEnd(t, dt); return;
        case kStateFlightStart: UpdateFlightStart(t); return;
        case kStateFlight: UpdateFlight(); return;
        case kStateIdle:
            if (Playing("taunt") && m_anim) {
                tbVector3 offset = m_anim->GetOffset();
                offset.y = 0.5f * std::sin(2.0f * (m_anim->GetSequenceTime() - 0.1f)) - m_collisionOffset.y;
                m_anim->SetOffset(offset);
            }
            if (Playing("tauntUpIntro") && AnimEnded()) Play("tauntUpLoop", -1);
            if (Playing("tauntUpOutro") && AnimEnded()) Play("idle", -1);
            btPlayer::UpdateState();
            return;
        case kStateAir:
            btPlayer::UpdateState();
            m_flags.ClearFlags(kHesmalinNoTurning);
            if (m_anim) m_anim->SetSpeed(1.0f);
            if (Playing("flight") && !IsFlying()) Play("fall", -1);
            if (IsFighterJumpHeld()) {
                if (Playing("fall")) Play("hover", -1);
                if (Playing("hover") && m_anim) m_anim->SetSpeed(kHesmalinHoverAnimSpeed);
                if (VelocityY() < kHoverFall && !IsAboveView()) SetVelocityY(kHoverFall);
            } else if (Playing("hover")) {
                Play("fall", -1);
            }
            return;
        case kStateJump:
            btPlayer::UpdateState();
            if (IsFighterJumpHeld() && VelocityY() <= 0.0f) RequestState(kStateAir);
            return;
        case kStateKOLaunch:
        case kStateKOAir:
            btPlayer::UpdateState();
            if (Playing("getHit") && VelocityY() <= kHesmalinDeathFallBelow) Play("deathFall", 1);
            return;
        case kStateLaunchedUp:
            btPlayer::UpdateState();
            if (t >= kHesmalinLaunchOpen) {
                m_flags.SetFlags(kAllow_Special);
            } else {
                m_flags.ClearFlags(kAllow_Special);
            }
            return;
        case kStateParryCounter:
            btPlayer::UpdateState();
            ShowParryFlareOnce(&m_parryEffectShown, &m_parryEffect, kParryBundle, kHesmalinParryDepth);
            return;
        default: btPlayer::UpdateState(); return;
    }
}

void btHesmalin::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    const int32 next = m_state.GetState();
    switch (left) {
        case kStateShot:
        case kStateShotAir:
            if (m_anim) m_anim->SetLateAdvance(true);
            ApplyGravity();
            if (!IsFlying()) CollisionFlags(false);
            break;
        case kStateDash:
            CollisionFlags(false);
            ApplyGravity();
            break;
        case kStateDashEnd: ApplyGravity(); break;
        case kStateFlightStart:
            if (next != kStateFlight) {
                ApplyGravity();
                CollisionFlags(false);
            }
            break;
        case kStateFlight:
            if (next != kStateShot && next != kStateShotAir) {
                FlightReset();
                ApplyGravity();
                m_flags.SetFlags(kRunBySpeedRule);
                CollisionFlags(false);
            }
            break;
        default: break;
    }
    btPlayer::OnExitState();
}

void btHesmalin::EnterShot(int32 previous) {
    const bool ground = IsOnGround();
    ++m_shotCount;
    if (previous == kStateShot || previous == kStateShotAir) {
        Play(ground ? "energyChargeShotLoop" : "energyChargeShotLoopAir", 1, 1.0f, true);
    } else {
        const bool wasFlight = Playing("flight");
        m_aimDir = m_recoilDir = MakeFacingVector(1.0f, 0.0f);
        m_shotCount = 0;
        Play(ground ? "energyShotIntro" : "energyShotIntroAir", 1, 1.0f, true);
        if (wasFlight && m_anim) m_anim->SetFrame(2);
    }
    SetVelocityY(0.0f);
    SetBodyGravity(0.0f);
    m_generalTween.Start(kHesmalinCurveSineIn, kHesmalinShotTurn);
    if (!(IsFlying() && m_flightDir.y != 0.0f)) CollisionFlags(true);
    m_flags.SetFlagWord(kHesmalinShotWord);
    m_shotFired = false;
    m_animSwitchDelay = 0;
    SetupCombatCore(kHesmalinShot, false);
    if (!(IsFighterJumpHeld() && previous == kStateAir)) TryTurnAround();
}

void btHesmalin::ReleaseBall() {
    tbEnv* env = GetEnv();
    const tbVector3 node = m_anim ? m_anim->GetNodePosition("shoot") : tbVector3();
    const tbVector3 animOffset = m_anim ? m_anim->GetOffset() : tbVector3();
    tbVector3 aim = m_aimDir;
    aim.z = 0.0f;
    const f32 length = std::sqrt(aim.x * aim.x + aim.y * aim.y);
    const tbVector3 velocity = length > 0.0f ? aim * (kBallSpeed / length) : MakeFacingVector(kBallSpeed, 0.0f);
    const tbVector3 at = WrapAttackPoint(GetPosition() + tbVector3(animOffset.x + node.x, animOffset.y + node.y, 0.0f));
    if (env) {
        auto* ball =
            new (std::nothrow) btHesmalinProj(env, at, velocity, tbVector3(), GetPosition(), GetPaletteIndex());
        if (ball) {
            SetActorScreenWrapRecursive(ball, false);
            ModifyCombatCore(&ball->GetCombat(), true, false);
            ball->GetCombat().AddAttackMask(0xC);
            ball->GetCombat().GetAttackData().SetId(m_combat.GetAttackData().GetTimeoutEntry().m_id);
            env->AddActor(ball);
            // With six balls out a seventh still flies, untracked.
            m_objectRefs.Register(kBallGroup, ball);
        }
    }
    m_shotFired = true;
    m_recoilTween.Start(kHesmalinCurveQuadOut, kHesmalinRecoilTime);
    if (IsFlying()) {
        m_recoilDir = tbVector3();
    } else {
        const f32 l = length > 0.0f ? length : 1.0f;
        m_recoilDir = tbVector3(-aim.x / l, -aim.y / l, 0.0f);
    }
}

void btHesmalin::UpdateShot(f32 dt) {
    if (!m_anim) return;
    const bool ground = IsOnGround();
    const int32 previous = m_state.GetPreviousState();
    m_anim->SetLateAdvance(false);
    ReadShotNodes(ground);
    AimOrEndShot(ground);
    SwitchShotForm(ground);
    const bool chained = previous == kStateShot || previous == kStateShotAir;
    const bool recoil =
        !IsFlying() && (chained || m_anim->HasBoolNode("motion") || (m_shotFired && m_recoilDir.y > 0.0f));
    if (recoil) {
        ApplyShotRecoil(dt);
    } else if (!m_shotFired && m_state.GetState() == kStateShot && !IsFlying()) {
        ApplyFriction(dt * kHesmalinShotFriction);
    }
}

// The shot's nodes: buffering, falling, a dash or an attack cancel allowed, and the frame the
// ball leaves her hand.
void btHesmalin::ReadShotNodes(bool ground) {
    if (m_anim->HasBoolNode("buffer")) RearmBuffers(true);
    if (m_anim->HasBoolNode("fall")) ApplyGravity();
    if (m_anim->HasBoolNode("dash")) {
        m_flags.SetFlags(kAllow_Special);
        if (ground) {
            m_flags.SetFlags(kAllow_Jump);
        } else {
            m_flags.ClearFlags(kAllow_Jump);
        }
    }
    if (m_anim->HasBoolNode("cancel") && m_shotCount < 1) m_flags.SetFlags(kAllow_Attack);
    if (m_anim->HasFrameChanged() && !m_shotFired && m_anim->HasNode("shoot")) {
        const tbVector3 node = m_anim->GetNodePosition("shoot");
        if (node.x != 0.0f || node.y != 0.0f) ReleaseBall();
    }
}

// While she aims the held direction steers the shot, fired when the aim plays out; a shot
// played out returns her to flight, the run or the air.
void btHesmalin::AimOrEndShot(bool ground) {
    const bool aiming = Playing("energyShotIntro") || Playing("energyShotIntroAir") ||
                        Playing("energyChargeShotLoop") || Playing("energyChargeShotLoopAir");
    if (aiming) {
        m_aimDir = HeldDirection(m_aimDir, IsFighterInputHeld0(), IsFighterInputHeld1(), IsFighterInputHeld2(),
                                 IsFighterInputHeld3(), false);
        if (m_aimDir.x != 0.0f) FaceDirection(m_aimDir.x);
        m_aimDir.x = IsFacingLeft() ? -1.0f : 1.0f;
        if (AnimEnded()) {
            PlaySound(kHesmalinSoundShot);
            if (m_aimDir.x == 0.0f && m_aimDir.y == 0.0f) m_aimDir = MakeFacingVector(1.0f, 0.0f);
            FaceDirection(m_aimDir.x);
            Play(ShotSequence(m_aimDir, !ground), 1, 1.0f, true);
        }
    } else if (AnimEnded()) {
        if (IsFlying()) {
            RequestState(kStateFlight);
        } else {
            if (ground) ResetAirActions();
            FlightReset();
            RequestState(ground ? kStateRun : kStateAir);
        }
    }
}

// A shot landing or leaving the ground switches to its other form mid-play, no sooner than a
// few updates after the last switch.
void btHesmalin::SwitchShotForm(bool ground) {
    if (m_animSwitchDelay > 0) {
        --m_animSwitchDelay;
        return;
    }
    static const char* const kForms[3][2] = {{"energyShotUpAngle", "energyShotUpAngleAir"},
                                             {"energyShotDownAngle", "energyShotDownAngleAir"},
                                             {"energyShotForward", "energyShotForwardAir"}};
    for (const auto& form : kForms) {
        const char* from = ground ? form[1] : form[0];
        if (Playing(from) && !AnimEnded()) {
            m_anim->SetSequenceByName(ground ? form[0] : form[1]);
            m_animSwitchDelay = kHesmalinAnimSwitchShot;
            break;
        }
    }
}

// The shot's recoil, easing off: a downward shot lifts her (once, as the ball leaves) and
// pushes her sideways; any other pushes her back along the shot.
void btHesmalin::ApplyShotRecoil(f32 dt) {
    CollisionFlags(false);
    m_recoilTween.Update(dt);
    const f32 k = 1.0f - m_recoilTween.m_value;
    if (m_recoilDir.y > 0.0f) {
        auto* body =
            tbPhysicsCharacterBox2D::IsCharacter(m_body) ? static_cast<tbPhysicsCharacterBox2D*>(m_body) : nullptr;
        if (body && body->m_acceleration.y == 0.0f && m_shotFired) {
            SetVelocityY(IsAboveView() ? kLiftSpeedAboveView : kLiftSpeed);
            SetBodyGravity(kHesmalinLiftGravity);
        }
        if (m_body) m_body->AddMovementX(k * m_recoilDir.x * kHesmalinLiftPush);
    } else if (m_body) {
        m_body->AddMovement(tbVector3(m_recoilDir.x, m_recoilDir.y, 0.0f) * (k * kHesmalinRecoilPush));
    }
    if (m_body) m_speedX = m_body->GetMovement().x;
}

void btHesmalin::EnterDash(int32 previous) {
    PlaySound(kHesmalinSoundDash);
    ResetAttackMask();
    m_flags.SetFlagWord(kHesmalinDashWord);
    TurnToHeldWay();
    m_speedX = 0.0f;
    SetVelocity(tbVector3());
    SetBodyGravity(0.0f);
    CollisionFlags(true);
    m_velocityFade.Reset();
    const f32 speed = previous == kStateDashEnd ? 2.0f : 1.0f;
    m_dashFromGround = false;
    m_rebounded = false;
    if (!IsFighterInputHeld1()) {
        m_dashUp = true;
        Play("dashUpIntro", 1, speed, true);
        SetupCombatCore(kHesmalinDashUp, false);
    } else {
        m_dashUp = false;
        Play("dashDownIntro", 1, speed, true);
        SetupCombatCore(kHesmalinDashDown, false);
        if (IsOnGround()) {
            m_dashFromGround = true;
            m_generalTween.Start(kHesmalinCurveSineIn, 0.1f);
        }
    }
    m_dashLanded = false;
    if (m_anim) m_savedAnimOffset = m_anim->GetOffset();
    m_jitter.SetMagnitude(kHesmalinDashJitter);
    m_jitter.SetDuration(kHesmalinDashJitterTime);
    ++m_dashesUsed;
    FlightReset();
}

void btHesmalin::UpdateDash(f32 t, f32 dt) {
    if (m_speedX == 0.0f && m_anim) {
        m_jitter.Update(dt);
        const tbVector3& shake = m_jitter.GetOffset();
        m_anim->SetOffset(m_savedAnimOffset +
                          tbVector3(shake.x * kHesmalinJitterScale, shake.y * kHesmalinJitterScale, 0.0f));
    }
    if ((Playing("dashUpIntro") || Playing("dashDownIntro")) && AnimEnded()) {
        const bool up = Playing("dashUpIntro");
        SetVelocityY(up ? kDashRise : -kDashRise);
        Play(up ? "dashUp" : "dashDown", -1);
        m_speedX = ApplyFacing(kDashSpeed);
        m_flags.ClearFlags(kHesmalinWindUp);
        CollisionFlags(false);
    }
    if (m_dashFromGround && Playing("dashDownIntro")) {
        SetVelocityY((1.0f - m_generalTween.m_value) * kHesmalinDashGroundLift);
        m_generalTween.Update(dt);
    }
    if (m_body) m_body->AddMovementX(m_speedX);
    if (IsOnGround() && Playing("dashDown")) {
        DecelerateX(dt * kHesmalinDashBrake);
        SetBodyGravity(kHesmalinDashGroundGravity);
    } else {
        SetBodyGravity(0.0f);
    }
    if (t >= kHesmalinDashRearm) RearmBuffers(false);
    if (t > kHesmalinDashLandFrom && IsOnGround()) m_dashLanded = true;
    if ((Playing("dashDown") && m_dashLanded && t >= kHesmalinDashLandEnd) || t >= kHesmalinDashEnd)
        RequestState(kStateDashEnd);
}

void btHesmalin::UpdateDashEnd(f32 t, f32 dt) {
    (void)dt;
    SlowDown(300.0f, m_dashUp ? 300.0f : 150.0f);
    if (VelocityY() == 0.0f) ApplyGravity();
    if (m_body) m_body->AddMovementX(m_speedX);
    RearmBuffers(false);
    if (t >= kHesmalinDashEndOpen) m_flags.SetFlags(kAllow_Special);
    if (IsOnGround()) ApplyGravity();
    if (t > kHesmalinDashEndTime) {
        if (IsOnGround()) ResetAirActions();
        RequestState(IsOnGround() ? kStateIdle : kStateAir);
    }
}

void btHesmalin::EnterFlightStart() {
    TryTurnAround();
    m_flags.SetFlagWord(kHesmalinFlightStartWord);
    SetVelocity(tbVector3());
    SetBodyGravity(0.0f);
    CollisionFlags(true);
    m_flightDir = tbVector3();
    Play("flightIntro", 1);
    PlaySound(kHesmalinSoundFlight);
    ++m_flightsUsed;
    tbEnv* env = GetEnv();
    if (!env || !tbFileReader::IsAvailable(kFlightBurstBundle)) return;
    const bool minimal = (g_saveRecord.uScreenEffectType & kHesmalinMinimalEffects) != 0;
    auto* burst = new (std::nothrow) AnimEffect(env, GetPosition(), kFlightBurstBundle,
                                                minimal ? "fireballExplodeMinimal" : "fireballExplode", 0, false);
    if (!burst) return;
    if (HasActorFlag1()) burst->SetFlag(kFlag_UnscaledTime);
    env->AddActor(burst);
}

void btHesmalin::UpdateFlightStart(f32 t) {
    m_flightDir = HeldDirection(m_flightDir, IsFighterInputHeld0(), IsFighterInputHeld1(), IsFighterInputHeld2(),
                                IsFighterInputHeld3(), true);
    if (t < kHesmalinFlightRead) return;
    if (m_flightDir.x == 0.0f && m_flightDir.y == 0.0f) m_flightDir = MakeFacingVector(1.0f, 0.0f);
    m_flightDir.z = 0.0f;
    m_flightDir = m_flightDir * (1.0f / std::sqrt(m_flightDir.x * m_flightDir.x + m_flightDir.y * m_flightDir.y));
    if (m_flightDir.y != 0.0f) CollisionFlags(false);
    m_flightSpeed = kFlightStartSpeed;
    m_flightTimeLeft = kFlightTime;
    m_flightElapsed = 0.0f;
    m_flightTween.Start(kHesmalinCurveSineIn, kFlightSlowdown);
    RequestState(kStateFlight);
}

void btHesmalin::UpdateFlight() {
    if (AnimEnded()) {
        m_flags.SetFlagWord(kHesmalinFlightWord);
        Play("flight", -1);
    }
    if (!IsFlying()) {
        if (IsOnGround()) {
            ResetAirActions();
            RequestState(kStateIdle);
        } else {
            RequestState(kStateAir);
        }
        return;
    }
    if (m_animSwitchDelay > 0) {
        --m_animSwitchDelay;
    } else if (m_state.GetPreviousState() != kStateFlightStart) {
        if (IsOnGround() && Playing("hover")) {
            Play("runLoop", -1);
            m_animSwitchDelay = kHesmalinAnimSwitchFlight;
        } else if (!IsOnGround() && Playing("runLoop")) {
            Play("hover", -1);
            m_animSwitchDelay = kHesmalinAnimSwitchFlight;
        }
    }
}
