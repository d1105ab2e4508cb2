#include "fighters/btRirozudoRuzeze.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "effects/AnimEffect.h"
#include "effects/PaletteFlashComponent.h"
#include "enemies/Projectile.h"
#include "enemies/ProjectileTweenComponent.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttackParameters.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAICommandInput.h"
#include "versus/BattleNavMover.h"
#include "fighters/BattleAIScoreCurve.h"
#include "fighters/btFighterHooks.h"
#include "fighters/btRirozudoAnchor.h"
#include "framework/ObjectUtil.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"

namespace {

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef kRirozudoGun = {1.0f, 24.0f, {0.4f, 1.0f, 0.0f}, 0, 1, 0.0f, 3.0f, 0};
const AttackDef kRirozudoBubbleShot = {1.0f, 20.0f, {0.5f, 1.2f, 0.0f}, 0, 1, 0.083333336f, 1.0f, 0};
const AttackDef kRirozudoSlam = {1.0f, 34.0f, {0.49f, 1.05f, 0.0f}, 4, 4, 0.53333336f, 1.0f, 0x42};
const AttackDef kRirozudoCoin = {1.0f, 34.0f, {0.3f, 0.925f, 0.0f}, 0, 2, 0.25f, 0.5f, 0};

constexpr uint32 kRirozudoFireWord = 0x01C00080, kRirozudoPullThroughWord = 0x00400010;
constexpr uint32 kRirozudoPullJumpWord = 0x004104D0, kRirozudoShotGround = 0x02480880, kRirozudoShotAir = 0x00490880;
constexpr uint32 kRirozudoSlamWord = 0x00490880;
constexpr uint32 kRirozudoMomentumBit = 0x10000, kRirozudoThrowLow = 0x1000000, kRirozudoThrowHigh = 8;
/// The pull jump's rise: its speed, how long it holds, and the hover after it.
constexpr f32 kRirozudoPullJumpSpeed = 30.0f, kRirozudoPullJumpHold = 0.2f, kRirozudoPullJumpHover = 0.3f;
constexpr f32 kRirozudoFriction = 42.0f;
constexpr f32 kRirozudoStickWait = 0.23333333f, kRirozudoPullNear = 6.4f, kRirozudoPullMinTime = 0.1f;
/// Pulled off the ground, he is lifted a hair so the first frame of the pull is in the air.
constexpr f32 kRirozudoPullNudge = 0.001f;
constexpr f32 kRirozudoClimbStep = 25.0f, kRirozudoClimbLimit = 0.8f, kRirozudoClimbAhead = 0.8f,
              kRirozudoClimbUp = 1.6f;
constexpr uint32 kRirozudoClimbMask = 0x8287;
constexpr f32 kRirozudoPullEndMomentum = 15.0f, kRirozudoVerticalExit = 34.0f, kRirozudoSideExitY = 12.0f,
              kRirozudoSideExitSpeed = 10.0f;
constexpr f32 kRirozudoAirExitJump = 1.0f, kRirozudoAirExitRise = 30.0f;
constexpr f32 kRirozudoThroughTime = 0.8f, kRirozudoThroughFast = 37.0f, kRirozudoThroughSlow = 9.0f,
              kRirozudoThroughJitterFrom = 0.6666667f, kRirozudoThroughClamp = 15.0f, kRirozudoThroughLift = 5.0f;
constexpr f32 kRirozudoHoverSpeed = 0.8f, kRirozudoPullJumpEnd = -10.0f;
constexpr f32 kRirozudoSlamRise = 9.0f, kRirozudoSlamRiseTime = 0.28333333f, kRirozudoSlamFall = -49.0f,
              kRirozudoSlamFloat = -2.0f, kRirozudoSlamLimit = 1.5f, kRirozudoSlamFloatLimit = 10.0f,
              kRirozudoSlamSettle = 0.23333333f, kRirozudoSlamBounce = 32.0f, kRirozudoSlamBounceHold = 0.1f,
              kRirozudoSlamPause = 0.25f, kRirozudoSlamMovement = 0.6f;
constexpr uint32 kRirozudoSlamNoPause = 0x4000, kRirozudoSlamBounceFlag = 0x8000, kRirozudoSlamSolid = 0x80,
                 kRirozudoSlamSkip = 0x400;
constexpr int32 kRirozudoBubbleEntity = 110, kRirozudoFishEntity = 351;
constexpr f32 kRirozudoBubbleFloat = 0.2333333f;
constexpr f32 kRirozudoGunDepth = 0.9f, kRirozudoGunAheadX = 4.8f, kRirozudoGunAheadY = 3.1f;
constexpr f32 kRirozudoLift = 0.5f, kRirozudoCoinAnimDrop = -0.4f, kRirozudoCoinRise = 0.3f;
constexpr uint32 kRirozudoCoinCurve = 21, kRirozudoCoinFlags = 0x104;
constexpr f32 kRirozudoParryDepth = -1.0f;
constexpr int32 kRirozudoSoundFire = 552, kRirozudoSoundBubble = 139, kRirozudoSoundShot = 427,
                kRirozudoSoundSlam = 117, kRirozudoSoundImpact = 744, kRirozudoSoundImpact2 = 112;

using RirozudoParams = BattleAIAttackParameters;
using RirozudoCurve = BattleAIScoreCurve;

RirozudoParams RirozudoHook(f32 offsetX, f32 offsetY, const tbVector3& direction) {
    RirozudoParams p;
    p.m_type = RirozudoParams::kHookAttack;
    p.m_sizeX = 1.0f;
    p.m_sizeY = 1.0f;
    p.m_offsetX = offsetX;
    p.m_offsetY = offsetY;
    p.m_speedX = 8.0f;
    p.m_velocity = direction;
    return p;
}

/// The bubble's flight: forward 4.8 in 0.4 s, then up 5.6 until it bursts at 2.1 s.
RirozudoParams RirozudoPath() {
    RirozudoParams p;
    p.m_type = RirozudoParams::kGrenadeAttack;
    p.m_sizeX = 0.8f;
    p.m_sizeY = 0.8f;
    p.m_offsetX = 5.4f;
    p.m_offsetY = 1.15f;
    p.m_rayPoints[0] = tbVector3(0.0f, 0.0f, 0.0f);
    p.m_rayPoints[1] = tbVector3(4.8f, 0.0f, 0.0f);
    p.m_rayPoints[2] = tbVector3(4.8f, 5.6f, 0.0f);
    p.m_rayTimes[1] = 0.4f;
    p.m_rayTimes[2] = 2.1f;
    p.m_rayPointCount = 3;
    p.m_otherFollowRow = -1;
    return p;
}

RirozudoParams RirozudoBreak(f32 vx, f32 vy, int32 k) {
    RirozudoParams p;
    RirozudoParams::MakeGrenade(&p, {0.8f, {vx, vy, 0.0f}, {0.0f, -32.0f, 0.0f}, 1.75f, 0.0f, 0.0f, 0.0f}, k);
    return p;
}

BattleAIAttackEntry RirozudoSlamRow(BattleAIAttackEntry row) {
    row.m_ints[0] = 1;
    row.m_ints[1] = 2;
    row.m_ints[2] = -1;
    return row;
}

f32 RirozudoSign(bool left) { return left ? -1.0f : 1.0f; }

const char* const kRirozudoGunPoses[7][2] = {
    {"shootFwd", "shootFwdAir"},       {"shootFwdHold", "shootFwdAirHold"}, {"shootFwdWithdraw", "shootFwdAirWithdraw"},
    {"shootUp", "shootUpAir"},         {"shootUpHold", "shootUpAirHold"},   {"shootDown", "shootDown"},
    {"shootDownHold", "shootDownHold"}};

/// Knocked off with his feet more than this above the ledge's top, his recovery move goes at once.
constexpr f32 kRirozudoRecoverAtOnceAbove = 1.0f;
/// Off the arena the special is pressed for this long each update while his anchor is out, so
/// that it lets go soon after he leaves the anchor's states.
constexpr f32 kRirozudoPullHold = 0.1f;
/// Off the arena he lets the anchor pull him only where it stuck at least this far above him.
constexpr f32 kRirozudoPullLift = 1.0f;
/// Knocked off within a blow's recovery window, falling, well above the ledge's top and farther
/// than this across from the point inside it, his anchor fired at once goes through the
/// window's burst, which stops his flight outward, and sticks level with him: the pull hangs
/// him there and he falls against the arena's side. His slam instead (its rise and its swing
/// in) carries him onto the ledge. The value lies between the set knock-offs' 4.5 (falling,
/// lost by the anchor) and 3 (rising, back by it); from 2.5 to 4.3 the same came back.
constexpr f32 kRirozudoSlamBackAcross = 4.0f;
/// The slam goes on this frame of the flight (the brain's count of frames in the air): pressed
/// from the 8th to the 11th it lands him on the ledge, sooner it starts too far out and later
/// too low.
constexpr int32 kRirozudoSlamBackFrame = 9;
/// Knocked off within the window with his feet within 1 of the ledge's top, flying out, the
/// anchor fired near the ledge sticks in the arena's side level with him and hangs him under
/// the lip; the slam pressed at once rises over it. On this frame of the flight: from the 2nd
/// to the 4th it comes back, from the 6th both level knock-offs were lost.
constexpr int32 kRirozudoSlamLevelFrame = 3;
/// Frames the slam's down and special stay held.
constexpr int32 kRirozudoSlamBackHold = 6;

}  // namespace

const BattleAIAttackEntry btRirozudoRuzeze::s_attackParameters[kAttackRowCount] = {
    BattleAIAttackEntry::Row(0, "Shot", {kStateBubbleShot})
        .Class(0)
        .Flags(0x7)
        .Time(1.0f / 12.0f)
        .Records(RirozudoParams::Melee(4.9f, 1.65f, 0.35f), RirozudoPath(), RirozudoPath())
        .Curve(RirozudoCurve::Kind1(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(1, "Melee", {kStateBubbleShot})
        .Class(0)
        .Flags(0x7)
        .Time(1.0f / 12.0f)
        .Records(RirozudoParams::Melee(4.9f, 1.65f, 0.35f), RirozudoParams::Melee(4.9f, 1.35f, 0.8f),
                 RirozudoParams::Melee(5.2f, 1.55f, 0.8f))
        .Curve(RirozudoCurve::Kind1(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(2, "Anchor", {kStateWithdraw, kStateAnchorPull, kStateAnchorFire})
        .Class(1)
        .Flags(0x7)
        .Time(0.2333333f)
        .Records(RirozudoParams::Melee(8.0f, 1.65f, 0.35f), RirozudoHook(4.8f, 1.0f, tbVector3(1.0f, 0.0f, 0.0f)),
                 RirozudoHook(4.8f, 1.0f, tbVector3(1.0f, 0.0f, 0.0f)))
        .Curve(RirozudoCurve::Kind1(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(3, "Anchor Up", {kStateWithdraw, kStateAnchorPull, kStateAnchorFire})
        .Class(13)
        .Flags(0x7)
        .Time(0.2333333f)
        .Records(RirozudoParams::MeleeWord(2.8f, 4.0f, 5.0f, 2), RirozudoHook(0.5f, 6.8f, tbVector3(0.0f, 1.0f, 0.0f)),
                 RirozudoHook(0.5f, 6.8f, tbVector3(0.0f, 1.0f, 0.0f)))
        .Curve(RirozudoCurve::Kind3(1.0f, 1.5f)),
    RirozudoSlamRow(BattleAIAttackEntry::Row(4, "Anchor Slam", {kStateGroundSlam})
                        .Class(14)
                        .Flags(0x3)
                        .Time(0.2833333f)
                        .Records(RirozudoParams::MeleeWord(1.8f, 1.6f, -1.8f, 2),
                                 RirozudoParams::Drop(1.7f, 1.05f, -1.9f, 4.8f),
                                 RirozudoParams::Drop(2.4f, 5.4f, -3.85f, 4.8f))
                        .Curve(RirozudoCurve::Kind3(1.0f, 1.5f))),
    BattleAIAttackEntry::Row(5, "Anchor Bubble", {kStateWithdraw, kStateAnchorPull, kStateAnchorFire})
        .Class(1)
        .Flags(0x7)
        .Records(RirozudoParams::None(), RirozudoParams::None(), RirozudoParams::None())
        .Curve(RirozudoCurve::Kind1(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(6, "Anchor Bubble", {kStateWithdraw, kStateAnchorPull, kStateAnchorFire})
        .Class(1)
        .Flags(0x7)
        .Records(RirozudoParams::None(), RirozudoParams::None(), RirozudoParams::None())
        .Curve(RirozudoCurve::Kind1(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(7, "Bubble Break", {kStateWithdraw})
        .Class(16)
        .Flags(0x1000)
        .Records(RirozudoParams::None(), RirozudoBreak(4.0f, -2.0f, 8), RirozudoBreak(4.0f, -2.0f, 8))
        .Curve(RirozudoCurve::Kind1(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(8, "Bubble Break Bounce", {kStateWithdraw})
        .Class(16)
        .Flags(0x1000)
        .Records(RirozudoParams::None(), RirozudoBreak(8.5f, 20.0f, -1), RirozudoBreak(8.5f, 20.0f, -1))
        .Curve(RirozudoCurve::Kind1(1.0f, 2.0f)),
};

btRirozudoRuzeze::btRirozudoRuzeze(tbEnv* env, const FighterDef& def) : btPlayer(env, def) {
    SetCharacterType(kCharacterId);
    SetArrowHeight(kOverheadHeight);
    m_gunAnim = new (std::nothrow) tbAnimComponent(&passWorld);
    if (m_gunAnim) {
        AnimEffect::LoadBundle(m_gunAnim, kGunBundle);
        m_gunAnim->SetFollowTarget(&GetTransform(), 5);
        const tbVector3 offset = m_anim ? m_anim->GetOffset() : tbVector3();
        m_gunAnim->SetOffset(tbVector3(offset.x, offset.y, kRirozudoGunDepth));
        if (m_gunAnim->HasSequence("shoot")) m_gunAnim->PlaySequence("shoot", -1, 1.0f, true);
        m_gunAnim->SetVisible(false);
        AddComponent(m_gunAnim, true);
    }
    SetAttacks(kAttackRowCount, s_attackParameters);
}

btRirozudoRuzeze::~btRirozudoRuzeze() {
    // A live anchor goes before him: it must never read a fighter that is gone.
    DestroyAnchor();
    for (tbActorRef& ref : m_bubbleVictims) ref.Set(nullptr);
    m_parryEffect.Set(nullptr);
}

btRirozudoAnchor* btRirozudoRuzeze::GetAnchor() const { return static_cast<btRirozudoAnchor*>(m_anchor.Get()); }

// --- Tables -------------------------------------------------------------------------------------

bool btRirozudoRuzeze::IsCooldownFlashFrame(f32 timeLeft) {
    const int32 f = int32(timeLeft * 60.0f);
    if (timeLeft > 0.4f) return f % 22 < 10;
    if (timeLeft > 0.3f) return f % 10 >= 5;
    if (timeLeft > 0.13333334f) return f % 8 >= 5;
    return f % 4 >= 2;
}

tbVector3 btRirozudoRuzeze::CoinStart(int32 i) {
    const f32 s = i % 2 == 0 ? 1.0f : -1.0f;
    return i < 2 ? tbVector3(s * 2.7f, -0.2f, 0.0f) : tbVector3(s * 4.2f, -0.4f, 0.0f);
}

tbVector3 btRirozudoRuzeze::CoinEnd(int32 i) {
    const f32 s = i % 2 == 0 ? 1.0f : -1.0f;
    return i < 2 ? tbVector3(s * 0.9f, 4.4f, 0.0f) : tbVector3(s * 1.3f, 3.1f, 0.0f);
}

// --- Overrides ----------------------------------------------------------------------------------

f32 btRirozudoRuzeze::PreUpdate(f32 dt) {
    UpdateCooldownBlink(dt);
    return btPlayer::PreUpdate(dt);
}

void btRirozudoRuzeze::UpdateCooldownBlink(f32 dt) {
    if (m_specialCooldown <= 0.0f) return;
    m_specialCooldown -= dt;
    if (m_specialCooldown <= 0.0f || IsDead()) return;
    const int32 state = m_state.GetState();
    if (state == kStateParry || state == kStateKOBlastOff || state == kStateKOGround || state == kStateKOLaunch) return;
    if (!m_paletteFlash) return;
    if (IsCooldownFlashFrame(m_specialCooldown))
        m_paletteFlash->PlayPreset(0, false, -1.0f);
    else
        m_paletteFlash->Update(1.0f);
}

void btRirozudoRuzeze::PostUpdate(f32 dt) {
    btPlayer::PostUpdate(dt);
    m_objectRefs.SetHiddenAll(kCoinGroup, !IsVisible());
    m_objectRefs.SetHiddenAll(kAnchorGroup, !IsVisible());
}

bool btRirozudoRuzeze::RequestAction(int32 kind) {
    switch (kind) {
        case kAction_Attack:
            m_shotUp = IsFighterInputHeld0();
            RequestState(kStateBubbleShot, true);
            return true;
        case kAction_Special:
            // Down makes it the slam; up is left to the anchor, which then fires straight up.
            if (IsFighterInputHeld1()) {
                RequestState(kStateGroundSlam, true);
                return true;
            }
            // The anchor gun does nothing while it cools down.
            if (m_specialCooldown > 0.0f) return false;
            RequestState(kStateAnchorFire, true);
            return true;
        case kAction_Down: return false;
        default: return btPlayer::RequestAction(kind);
    }
}

int32 btRirozudoRuzeze::GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity) const {
    const bool bubble = GetBubble() != nullptr;
    if ((row == 0 && bubble) || (row == 1 && !bubble)) return 5;
    if ((row == 2 || row == 3 || row == 5 || row == 6) && m_specialCooldown > 0.0f) return 5;
    if (row == 7 || row == 8) return 5;
    return btPlayer::GetMoveBlockReason(row, opportunity);
}

uint32 btRirozudoRuzeze::ComputeHitFlags(const AttackData& hit) {
    // His own anchor never strikes him.
    if (hit.GetAttacker() && hit.GetAttacker() == m_anchor.Get()) return 0;
    return btPlayer::ComputeHitFlags(hit);
}

bool btRirozudoRuzeze::IsMarkedBubble(const AttackData* hit) const {
    tbActor* attacker = hit ? hit->GetAttacker() : nullptr;
    const btFighterHooks& hooks = btFighterHooks::Get();
    return attacker && attacker->GetTypeKey() == kRirozudoBubbleEntity && hooks.getFighterBubbleCore &&
           hooks.getFighterBubbleCore(attacker);
}

void btRirozudoRuzeze::OnVictimHit(btPlayer* victim, const AttackData* hit) {
    const int32 index = victim ? victim->GetPlayerIndex() : -1;
    if (index >= 0 && index < 8) m_bubbleVictims[index].Set(IsMarkedBubble(hit) ? victim : nullptr);
    btPlayer::OnVictimHit(victim, hit);
}

bool btRirozudoRuzeze::IsEffectRecordActive(const btPlayer* victim, const AttackData* hit) const {
    const int32 index = victim ? victim->GetPlayerIndex() : -1;
    if (hit ? IsMarkedBubble(hit) : (index >= 0 && index < 8 && m_bubbleVictims[index].Get() == victim)) return true;
    return btPlayer::IsEffectRecordActive(victim, hit);
}

f32 btRirozudoRuzeze::AIQuery133(const BattleAIOpportunity& o) const {
    if (o.row != kRowAnchorCaught && o.row != kRowAnchorNearBubble) return btPlayer::AIQuery133(o);
    const auto* target = dynamic_cast<const btPlayer*>(o.target);
    const tbActor* bubble = GetBubble();
    if (!target || m_specialCooldown > 0.0f) return 0.0f;
    const int32 side = target->GetPosition().x < GetPosition().x ? -1 : 1;
    if (!GetAttacks().IsReachableAt(kRowAnchor, target, side)) return 0.0f;
    if (o.row == kRowAnchorCaught) {
        if (GetBubbleVictim(target->GetPlayerIndex()) == target) return 1.0f;
        // The bubble on the anchor's way to the target.
        if (!bubble) return 0.0f;
        const f32 bx = bubble->GetPosition().x, x = GetPosition().x, tx = target->GetPosition().x;
        return (bx - x) * (tx - bx) > 0.0f ? 0.8f : 0.0f;
    }
    if (!bubble) return 0.0f;
    const tbVector3 d = bubble->GetPosition() - target->GetPosition();
    return d.x * d.x + d.y * d.y < kAnchorBubbleNear * kAnchorBubbleNear ? 0.8f : 0.0f;
}

void btRirozudoRuzeze::StopKnockback() {
    m_sideMomentum = 0.0f;
    btPlayer::StopKnockback();
}

void btRirozudoRuzeze::OnDamaged(const AttackData& hit) {
    m_sideMomentum = 0.0f;
    btPlayer::OnDamaged(hit);
}

void btRirozudoRuzeze::OnWrapped(const tbVector3& offset) {
    const int32 state = m_state.GetState();
    if (state == kStateGroundSlam && offset.y != 0.0f) RequestState(kStateAir, true);
    if ((state == kStateAnchorFire || state == kStateAnchorPull) && offset.x != 0.0f) m_wrappedInThrow = true;
    btPlayer::OnWrapped(offset);
}

void btRirozudoRuzeze::OffsetStoredPositions(const tbVector3& offset) {
    m_pullStart += offset;
    if (btRirozudoAnchor* anchor = GetAnchor()) {
        anchor->OffsetStoredPositions(offset);
        anchor->SetPosition(anchor->GetPosition() + offset);
    }
    btPlayer::OffsetStoredPositions(offset);
}

void btRirozudoRuzeze::ReleaseBubble(tbActor* bubble) {
    if (bubble && m_objectRefs.Get(kBubbleGroup, 0) == bubble) m_objectRefs.Clear(kBubbleGroup);
}

void btRirozudoRuzeze::OnAttackLanded(CombatCore* target, uint32 flags) {
    const bool hurtPending = m_state.IsStatePending() && IsStunStateId(m_state.GetPendingState());
    if (hurtPending || m_combat.IsDead() || m_combat.IsLandedByExtraShape()) {
        btPlayer::OnAttackLanded(target, flags);
        return;
    }
    const bool slam = m_state.GetState() == kStateGroundSlam && !(flags & kRirozudoSlamSkip);
    if (slam) {
        const tbActor* entity = target ? target->GetOwnerEntity() : nullptr;
        const int32 type = entity ? entity->GetTypeKey() : -1;
        if (flags & kRirozudoSlamSolid) {
            m_slamLanded = true;
            SetVelocity(tbVector3());
        }
        if (type == kRirozudoBubbleEntity || type == kRirozudoFishEntity || (flags & kRirozudoSlamSolid) || m_slamHit)
            flags |= kRirozudoSlamBounceFlag;
    }
    btPlayer::OnAttackLanded(target, flags);
    if (slam && !m_slamHit && !(flags & (kRirozudoSlamNoPause | kRirozudoSlamBounceFlag))) {
        // One pause a slam.
        m_combat.SetInvulnerableTime(kRirozudoSlamPause);
        StartHitStop(kRirozudoSlamPause);
        if (m_anim) m_anim->SetFrameTimeLeft(kRirozudoSlamPause);
        m_slamHit = true;
    }
}

// --- States -------------------------------------------------------------------------------------

void btRirozudoRuzeze::PlayGunPose() {
    if (!m_anim) return;
    const int32 pose = m_gunPose < 0 ? 0 : (m_gunPose > 6 ? 6 : m_gunPose);
    m_anim->PlaySequence(kRirozudoGunPoses[pose][m_airPose], 1, 1.0f, true);
}

void btRirozudoRuzeze::ShowGun(bool shown) {
    if (m_gunAnim) m_gunAnim->SetVisible(shown);
}

tbVector3 btRirozudoRuzeze::GunPoint() const {
    // The sprite follows his scale, so its node already stands mirrored when he faces left
    // (and its offset is in the world's own axes): mirroring it again put the muzzle behind him.
    const tbVector3 node = m_anim ? m_anim->GetNodePosition("gun_point") : tbVector3();
    const tbVector3 offset = m_anim ? m_anim->GetOffset() : tbVector3();
    return tbVector3(node.x + offset.x, node.y + offset.y, 0.0f);
}

void btRirozudoRuzeze::OnEnterState() {
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    btPlayer::OnEnterState();
    if (state == kStateParryCounter) m_parryEffectShown = false;
    if (state == kStateKOBlastOff) m_specialCooldown = 0.0f;
    if (state == kStateJumpRise && previous == kStateAnchorPull) m_flags.ClearFlags(kJumpPhysics);
    if (state < kStateFirstOwn) return;
    switch (state) {
        case kStateAnchorFire: EnterAnchorFire(); break;
        case kStateWithdraw:
            m_gunPose = 2;
            PlayGunPose();
            m_flags.ClearFlags(kRirozudoMomentumBit);
            break;
        case kStateAnchorPull:
            m_specialCooldown = kHoldCooldown;
            m_speedX = 0.0f;
            m_pullStart = GetPosition();
            m_pulling = false;
            m_pullTime = 0.0f;
            if (previous == kStateAnchorFire) m_gunPose = m_gunPose + 1 > 6 ? 1 : m_gunPose + 1;
            PlayGunPose();
            if (m_throwDirection.x != 0.0f && m_body) m_body->AddCollisionFlags(kRirozudoThrowLow, kRirozudoThrowHigh);
            break;
        case kStatePullThrough:
            m_flags.SetFlagWord(kRirozudoPullThroughWord);
            SetVelocity(tbVector3(0.0f, 1.0f, 0.0f));
            m_speedX = 0.0f;
            if (m_throwDirection.x == 0.0f) {
                if (m_anim) m_anim->PlaySequence("jumpRise", -1, 1.0f, true);
            } else {
                m_sideMomentum = RirozudoSign(IsFacingLeft());
                m_tween.m_begin = 0.0f;
                m_tween.m_change = 1.0f;
                m_tween.Start(kTweenCurve_OutCubic, kRirozudoThroughTime);
                if (m_anim) m_anim->PlaySequence("moveFwd", -1, 1.0f, true);
            }
            break;
        case kStatePullJump:
            m_flags.SetFlagWord(kRirozudoPullJumpWord);
            if (m_anim) m_anim->PlaySequence("jumpRise", -1, 1.0f, true);
            m_speedX = 0.0f;
            m_pullTime = 0.0f;
            SetVelocityY(kRirozudoPullJumpSpeed);
            break;
        case kStateBubbleShot:
            TryTurnAround();
            SetupCombatCore(kRirozudoBubbleShot, false);
            m_shotCount = 0;
            m_gunShown = false;
            if (IsOnGround()) {
                m_flags.SetFlagWord(kRirozudoShotGround);
                if (m_anim) m_anim->PlaySequence("shootFwdProjectile", 1, 1.0f, true);
            } else {
                m_flags.SetFlagWord(kRirozudoShotAir);
                if (m_anim) m_anim->PlaySequence("shootFwdAirProjectile", 1, 1.0f, true);
            }
            if (m_sideMomentum != 0.0f) m_flags.SetFlags(kRirozudoMomentumBit);
            PlaySound(kRirozudoSoundShot);
            if (m_gunAnim) {
                AnimEffect::LoadBundle(m_gunAnim, kGunBundle);
                if (m_gunAnim->HasSequence("shoot")) m_gunAnim->PlaySequence("shoot", -1, 1.0f, true);
            }
            ShowGun(false);
            break;
        case kStateGroundSlam: EnterGroundSlam(); break;
        default: break;
    }
}

void btRirozudoRuzeze::EnterAnchorFire() {
    m_sideMomentum = 0.0f;
    SetVelocity(tbVector3());
    StopKnockback();
    TryTurnAround();
    m_attackBuf = 0;
    m_flags.SetFlagWord(kRirozudoFireWord);
    SetupCombatCore(kRirozudoGun, false);
    m_wrappedInThrow = false;
    m_shotCount = 0;
    m_gunPose = 0;
    m_airPose = IsOnGround() ? 0 : 1;
    SetBodyGravity(0.0f);
    PlaySound(kRirozudoSoundFire);
    if (IsFighterInputHeld0()) {
        m_gunPose = 3;
        m_throwDirection = tbVector3(0.0f, 1.0f, 0.0f);
    } else {
        if (IsFighterInputHeld2() && IsFacingRight()) FlipFacing();
        if (IsFighterInputHeld3() && IsFacingLeft()) FlipFacing();
        m_throwDirection = tbVector3(RirozudoSign(IsFacingLeft()), 0.0f, 0.0f);
        if (m_gunAnim) {
            AnimEffect::LoadBundle(m_gunAnim, kBundle);
            const char* gun = m_airPose ? "shootFwdAirAnchor" : "shootFwdAnchor";
            if (m_gunAnim->HasSequence(gun)) m_gunAnim->PlaySequence(gun, 1, 1.0f, true);
            if (m_anim) m_gunAnim->SetOverridePalette(m_anim->GetRenderObject().m_palette);
        }
    }
    PlayGunPose();
    if (m_body) m_body->AddCollisionFlags(kRirozudoThrowLow, kRirozudoThrowHigh);
}

void btRirozudoRuzeze::EnterGroundSlam() {
    m_flags.SetFlagWord(kRirozudoSlamWord);
    PlaySound(kRirozudoSoundSlam);
    if (m_anim) m_anim->PlaySequence("groundSlamIntro", -1, 1.0f, true);
    m_combat.SetAttack(kRirozudoSlam);
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.Start(kTweenCurve_InQuad, kRirozudoSlamRiseTime);
    ResetMaxFallSpeed();
    m_combat.SetAttackEnabled(false);
    m_slamLanded = m_slamFloat = m_slamHit = false;
    m_coinTimer = 0.0f;
    if (IsOnGround()) m_speedX = 0.0f;
}

void btRirozudoRuzeze::UpdateState() {
    if (IsDestroyPending() || IsCopyActor()) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kStateAnchorFire: UpdateAnchorFire(t, dt); return;
        case kStateWithdraw:
            m_flags.ClearFlags(kRirozudoMomentumBit);
            if (AnimEnded()) {
                if (m_anim && m_anim->IsPlaying("shootFwdWithdraw"))
                    ReturnToIdle(true);
                else
                    RequestState(kStateAir);
            }
            return;
        case kStateAnchorPull: UpdatePull(t, dt); return;
        case kStatePullThrough: UpdatePullThrough(t, dt); return;
        case kStatePullJump:
            if (t <= kRirozudoPullJumpHold) {
                SetVelocityY(kRirozudoPullJumpSpeed);
            } else if (VelocityY() <= 0.0f && m_pullTime <= kRirozudoPullJumpHover) {
                m_pullTime += dt;
                SetVelocityY(kRirozudoHoverSpeed);
            }
            if (IsOnGround() && t > dt)
                OnLand();
            else if (VelocityY() <= kRirozudoPullJumpEnd)
                RequestState(kStateAir);
            return;
        case kStateBubbleShot: UpdateBubbleShot(t, dt); return;
        case kStateGroundSlam: UpdateGroundSlam(t, dt); return;
        case kStateAir:
            UpdateSideMomentum(dt);
            btPlayer::UpdateState();
            return;
        case kStateParryCounter:
            btPlayer::UpdateState();
            ShowParryFlareOnce(&m_parryEffectShown, &m_parryEffect, kParryBundle, kRirozudoParryDepth);
            return;
        case kStateLaunchedUp:
            btPlayer::UpdateState();
            if (t < kCoinDelay)
                m_flags.ClearFlags(kAllow_Special);
            else
                m_flags.SetFlags(kAllow_Special);
            return;
        default: btPlayer::UpdateState(); return;
    }
}

void btRirozudoRuzeze::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    const int32 next = m_state.GetState();
    if (left == kStateAnchorFire || left == kStateAnchorPull) {
        ShowGun(false);
        if (m_body) m_body->ClearCollisionFlags(kRirozudoThrowLow, kRirozudoThrowHigh);
        if (next < kStateAnchorFire || next > kStatePullThrough) ApplyGravity();
        if (next != kStateAnchorFire && next != kStateAnchorPull) DestroyAnchor();
    } else if (left == kStateWithdraw) {
        ApplyGravity();
    } else if (left == kStatePullThrough) {
        if (!IsStunStateId(next)) SetVelocity(tbVector3(0.0f, VelocityY(), 0.0f));
        ApplyGravity();
        AlignSpriteToBody();
        if (m_anim) {
            tbVector3 offset = m_anim->GetOffset();
            offset.x = 0.0f;
            m_anim->SetOffset(offset);
        }
    } else if (left == kStateBubbleShot) {
        ShowGun(false);
    } else if (left == kStateGroundSlam) {
        m_combat.SetAttackEnabled(true);
        ApplyGravity();
        if (m_anim) {
            tbVector3 offset = m_anim->GetOffset();
            offset.x = 0.0f;
            m_anim->SetOffset(offset);
        }
    }
    btPlayer::OnExitState();
}

void btRirozudoRuzeze::UpdateSideMomentum(f32 dt) {
    if (m_sideMomentum == 0.0f) return;
    const bool slam = m_state.GetState() == kStateGroundSlam;
    if (!slam) m_flags.ClearFlags(kRirozudoMomentumBit);
    const f32 step = kSideMomentumFade * dt;
    m_sideMomentum =
        m_sideMomentum > 0.0f ? std::fmax(0.0f, m_sideMomentum - step) : std::fmin(0.0f, m_sideMomentum + step);
    if (m_body) m_body->AddMovementX(m_sideMomentum);
    const f32 threshold = slam ? kRirozudoSlamMovement : 0.0f;
    if (std::fabs(m_sideMomentum) <= threshold || (m_body && m_body->IsBlockedHorizontally(m_sideMomentum))) {
        SetVelocity(tbVector3(0.0f, VelocityY(), 0.0f));
        m_sideMomentum = 0.0f;
        if (!slam) m_flags.SetFlags(kRirozudoMomentumBit);
    }
}

void btRirozudoRuzeze::UpdateAnchorFire(f32 t, f32 dt) {
    if (IsOnGround()) ApplyFriction(kRirozudoFriction * dt);
    UpdateSideMomentum(dt);
    // Once a throw, on the gun's firing frame.
    if (m_shotCount == 0 && !GetAnchor() && m_anim && m_anim->GetBoolNode("shoot", false)) {
        m_shotCount = 1;
        FireAnchor();
    }
    if (!GetAnchor()) {
        if (m_gunPose == 0 && t >= 2.0f / 60.0f) ShowGun(true);
    } else {
        ShowGun(false);
    }
    if (AnimEnded()) RequestState(GetAnchor() ? int32(kStateAnchorPull) : int32(kStateIdle));
}

void btRirozudoRuzeze::FireAnchor() {
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 gun = GunPoint();
    m_atWrapEdge = IsFrontInWrapArea();
    const tbVector3 origin = (m_gunPose == 0 && m_atWrapEdge) ? WrapAttackPoint(GetPosition() + gun) : tbVector3();
    btRirozudoAnchor::Def def;
    def.originOffset = gun;
    def.direction = m_throwDirection;
    def.linkCount = kChainLinks;
    def.palette = m_anim ? m_anim->GetRenderObject().m_palette : nullptr;
    def.overrideOrigin = origin;
    auto* anchor = new (std::nothrow) btRirozudoAnchor(env, this, def);
    if (!anchor) return;
    m_anchor.Set(anchor);
    anchor->SetAttackActive(true);
    anchor->SetOutSpeed(kAnchorOutSpeed);
    anchor->SetReelSpeed(kAnchorReelSpeed);
    anchor->GetCombat().GetAttackData().SetForce(24.0f);
    anchor->GetCombat().GetAttackData().SetTimeout(0.5f);
    anchor->SetShakeOnStick(false);
    ShowGun(false);
    ModifyCombatCore(&anchor->GetCombat(), true, true);
    env->AddActor(anchor);
    m_objectRefs.Add(kAnchorGroup, anchor);
    SetActorScreenWrapRecursive(anchor, m_gunPose == 3);
    if (IsOnGround() && m_body) {
        SetBodyGravity(0.0f);
        SetPosition(GetPosition() + tbVector3(0.0f, kRirozudoLift, 0.0f));
    }
}

void btRirozudoRuzeze::DestroyAnchor() {
    btRirozudoAnchor* anchor = GetAnchor();
    m_anchor.Set(nullptr);
    if (!anchor) return;
    anchor->SetFlag(kFlag_DestroyPending);
}

void btRirozudoRuzeze::CountAirPull() {
    if (++m_pullCount >= kAirPullLimit) {
        m_specialCooldown = kAirPullCooldown;
        m_pullCount = 0;
    }
}

void btRirozudoRuzeze::FinishPull() {
    if (m_airPose == 0 && IsOnGround()) {
        RequestState(m_speedX != 0.0f ? kStateRun : kStateIdle);
        return;
    }
    if (VelocityY() > 0.0f) {
        CountAirPull();
        if (!IsFighterItemHeld()) {
            m_jumpHoldTime = kRirozudoAirExitJump;
            SetVelocityY(kRirozudoAirExitRise);
            RequestState(kStateJumpRise);
        } else {
            RequestState(kStatePullJump);
        }
        return;
    }
    RequestState(IsOnGround() ? (m_speedX != 0.0f ? kStateRun : kStateIdle) : kStateAir);
}

void btRirozudoRuzeze::UpdatePull(f32 t, f32 dt) {
    btRirozudoAnchor* anchor = GetAnchor();
    if (!anchor) {
        FinishPull();
        return;
    }
    const bool special = IsFighterItemHeld();
    anchor->SetReelRequest(special);
    if (anchor->HasOverrideOrigin()) anchor->SetOverrideOrigin(WrapAttackPoint(GetPosition() + GunPoint()));
    if (!anchor->IsReeling()) {
        AwaitAnchorHold(anchor, t, special);
    } else if (m_pulling && !PullTowardAnchor(anchor, dt, special)) {
        return;
    }
    const bool finished = anchor->IsFinished(!anchor->IsReeling());
    if (finished || (m_wrappedInThrow && !m_atWrapEdge)) {
        if (m_pulling && m_throwDirection.y <= 0.0f)
            RequestState(kStatePullThrough);
        else
            FinishPull();
    }
}

// The anchor out, not yet reeling: stuck a moment, it reels back in, or with the item held it
// pulls him after it (lifted off the ground); broken loose, it reels back.
void btRirozudoRuzeze::AwaitAnchorHold(btRirozudoAnchor* anchor, f32 t, bool special) {
    if (anchor->IsStuck() && t >= kRirozudoStickWait) {
        if (!special) {
            anchor->Retract(kAnchorReelSpeed);
            return;
        }
        anchor->StartPull();
        m_pulling = true;
        m_pullTime = 0.0f;
        if (IsOnGround()) {
            m_airPose = 1;
            PlayGunPose();
            SetPosition(GetPosition() + tbVector3(0.0f, kRirozudoPullNudge, 0.0f));
            SetVelocity(tbVector3());
            SetBodyGravity(0.0f);
        }
    } else if (!anchor->IsStuck() && anchor->IsBroken()) {
        anchor->Retract(kAnchorReelSpeed);
    }
}

// Pulled along the throw: through once at the anchor, over or under a step in the way, stopped
// by a wall or a ceiling, or let go once the item is released after the least pull. False when
// the pull has ended for this frame.
bool btRirozudoRuzeze::PullTowardAnchor(btRirozudoAnchor* anchor, f32 dt, bool special) {
    m_pullTime += dt;
    SetVelocity(m_throwDirection * kPullSpeed);
    const tbVector3 to = anchor->GetPosition() - GetPosition();
    const f32 along = to.x * m_throwDirection.x + to.y * m_throwDirection.y;
    if (along <= 0.0f || to.Length() <= kRirozudoPullNear) {
        RequestState(kStatePullThrough);
        return false;
    }
    if (m_throwDirection.x != 0.0f && m_body && m_body->IsBlockedHorizontally(m_throwDirection.x)) {
        if (ClimbPastStep()) return true;
        SetVelocity(tbVector3(0.0f, VelocityY(), 0.0f));
        GiveUpPull(anchor);
        return false;
    }
    if (m_throwDirection.y != 0.0f && m_body && m_body->IsBlockedVertically(m_throwDirection.y)) {
        SetVelocity(tbVector3(VelocityY() * 0.0f, 0.0f, 0.0f));
        GiveUpPull(anchor);
        return false;
    }
    if (!special && m_pullTime >= kRirozudoPullMinTime) {
        m_pulling = false;
        anchor->Retract(kAnchorReelSpeed);
        m_sideMomentum = kRirozudoPullEndMomentum * m_throwDirection.x;
        if (m_throwDirection.y != 0.0f) {
            SetVelocity(tbVector3(0.0f, kRirozudoVerticalExit * m_throwDirection.y, 0.0f));
            if (m_body) m_body->ClearCollisionFlags(kRirozudoThrowLow, 0);
            FinishPull();
        } else {
            SetVelocity(tbVector3(0.0f, kRirozudoSideExitY, 0.0f));
            m_speedX = kRirozudoSideExitSpeed * m_throwDirection.x;
            RequestState(kStatePullThrough);
        }
        return false;
    }
    return true;
}

// A step in the way of a sideways pull: climb over it, or duck under it, by a little, while the
// pull has not strayed too far from its start. False when there is room for neither.
bool btRirozudoRuzeze::ClimbPastStep() {
    tbPhysicsWorldComponent* world = m_screen ? m_screen->GetPhysicsWorld() : nullptr;
    const tbVector3 half = m_body->GetHalfExtents();
    const tbVector3 ahead = GetPosition() + tbVector3(m_throwDirection.x * kRirozudoClimbAhead, half.y, 0.0f);
    const auto room = [&](f32 dy) {
        return world && !world->QueryShape(tbShape(ahead + tbVector3(0.0f, dy, 0.0f), half.x, half.y, half.z),
                                           kRirozudoClimbMask, 0, false, 0);
    };
    const f32 climbed = GetPosition().y - m_pullStart.y;
    if (room(kRirozudoClimbUp) && climbed < kRirozudoClimbLimit) {
        m_body->ClearCollisionFlags(kRirozudoThrowLow, 0);
        SetVelocityY(kRirozudoClimbStep);
        return true;
    }
    if (room(-kRirozudoClimbUp) && -climbed < kRirozudoClimbLimit) {
        SetVelocityY(-kRirozudoClimbStep);
        return true;
    }
    return false;
}

void btRirozudoRuzeze::GiveUpPull(btRirozudoAnchor* anchor) {
    m_pulling = false;
    anchor->Retract(kAnchorReelSpeed);
    FinishPull();
}

void btRirozudoRuzeze::UpdatePullThrough(f32 t, f32 dt) {
    const f32 facing = RirozudoSign(IsFacingLeft());
    if (m_throwDirection.x != 0.0f) {
        m_tween.Update(dt);
        tbVector3 v = GetBodyVelocity();
        v.x = ((1.0f - m_tween.m_value) * kRirozudoThroughFast + kRirozudoThroughSlow) * facing;
        SetVelocity(v);
        if (m_tween.IsDone()) ApplyGravity();
    }
    if (t >= kRirozudoThroughJitterFrom && m_anim) {
        tbVector3 offset = m_anim->GetOffset();
        offset.x = (int32(t * 60.0f) % 2 == 0) ? 0.2f : -0.2f;
        m_anim->SetOffset(offset);
    }
    if (IsOnGround() && t > dt) {
        OnLand();
        return;
    }
    const bool blocked = m_body && m_body->IsBlockedHorizontally(m_throwDirection.x);
    if (!IsFighterItemHeld() || blocked || t >= kRirozudoThroughTime) {
        const f32 vx = GetBodyVelocity().x;
        m_sideMomentum = vx < -kRirozudoThroughClamp ? -kRirozudoThroughClamp
                                                     : (vx > kRirozudoThroughClamp ? kRirozudoThroughClamp : vx);
        if (m_tween.IsDone()) SetVelocityY(kRirozudoThroughLift);
        RequestState(kStateAir);
    }
}

void btRirozudoRuzeze::FireBubble() {
    tbEnv* env = GetEnv();
    const btFighterHooks& hooks = btFighterHooks::Get();
    if (!env || !hooks.createBubble || !hooks.getFighterBubbleCore) return;
    PlaySound(kRirozudoSoundBubble);
    const tbVector3 at = WrapAttackPoint(GetPosition() + GunPoint());
    tbActor* bubble = hooks.createBubble(
        env, at, RirozudoSign(IsFacingLeft()), kRirozudoBubbleFloat,
        [](void* owner, tbActor* diamond) { static_cast<btRirozudoRuzeze*>(owner)->ReleaseBubble(diamond); }, this);
    CombatCore* core = bubble ? hooks.getFighterBubbleCore(bubble) : nullptr;
    if (!core) return;
    SetActorScreenWrapRecursive(bubble, false);
    ModifyCombatCore(core, true, true);
    m_objectRefs.Add(kBubbleGroup, bubble);
    core->AddDamageTimeout(m_combat.GetAttackData().GetTimeoutEntry(), 0.0f);
    env->AddActor(bubble);
    ++m_shotCount;
}

void btRirozudoRuzeze::UpdateBubbleShot(f32 t, f32 dt) {
    (void)t;
    const bool ground = IsOnGround();
    if (ground) {
        if (m_sideMomentum != 0.0f) m_speedX = m_sideMomentum;
        ApplyFriction(kRirozudoFriction * dt);
        m_sideMomentum = 0.0f;
    } else {
        UpdateSideMomentum(dt);
    }
    if (m_shotCount == 0 && !m_shotUp && !GetBubble() && m_anim && m_anim->GetBoolNode("shoot", false)) FireBubble();
    MatchAnimToGround("shootFwdProjectile", "shootFwdAirProjectile");
    const bool gun = m_anim && m_anim->GetBoolNode("bubble", false) && !GetBubble() && !m_shotUp;
    if (gun && m_gunAnim) {
        const tbVector3 offset = m_anim->GetOffset();
        m_gunAnim->SetOffset(
            tbVector3(offset.x + kRirozudoGunAheadX, offset.y + kRirozudoGunAheadY, kRirozudoGunDepth));
        m_gunShown = true;
    }
    ShowGun(gun);
    if (AnimEnded()) {
        if (ground) {
            ResetAirActions();
            RequestState(kStateIdle);
        } else {
            RequestState(kStateAir);
        }
    }
}

void btRirozudoRuzeze::SpawnCoins(bool second) {
    tbEnv* env = GetEnv();
    if (!env) return;
    if (!second) m_coinTimer = kCoinDelay;
    ProjectileParams params;
    params.anbPath = kCoinBundle;
    params.animName = "roll";
    params.collisionCategory = 6;
    params.size = tbVector3(0.4f, 0.4f, 0.0f);
    params.flags = kRirozudoCoinFlags;
    params.attack = kRirozudoCoin;
    const f32 facing = RirozudoSign(IsFacingLeft());
    const tbVector3 animOffset = m_anim ? m_anim->GetOffset() : tbVector3();
    // The four coins of a shower are one attack: a foe caught by two of them is hit once, and
    // the second pair carries on the first pair's id.
    if (!second) m_coinAttackId = 0;
    for (int32 i = second ? 2 : 0; i < (second ? 4 : 2); ++i) {
        const tbVector3 startOffset = CoinStart(i);
        tbVector3 start = GetPosition() + tbVector3(animOffset.x, animOffset.y, 0.0f) + startOffset;
        const bool front = (startOffset.x > 0.0f) == (facing > 0.0f);
        if (front) start = WrapAttackPoint(start);
        auto* coin = new (std::nothrow) Projectile(env, start, tbVector3(), params);
        if (!coin) continue;
        ModifyCombatCore(&coin->GetCombat(), true, false);
        if (m_coinAttackId == 0)
            m_coinAttackId = coin->GetCombat().GetAttackData().GetId();
        else
            coin->GetCombat().GetAttackData().SetId(m_coinAttackId);
        env->AddActor(coin);
        if (tbAnimComponent* anim = coin->GetAnim()) {
            tbVector3 offset = anim->GetOffset();
            offset.y = kRirozudoCoinAnimDrop;
            anim->SetOffset(offset);
            if (!IsVisible()) anim->SetVisible(false);
        }
        SetActorScreenWrapRecursive(coin, false);
        m_objectRefs.Register(kCoinGroup, coin);
        if (startOffset.x < 0.0f) coin->FaceLeft();
        if (tbPhysicsComponentBox2D* body = coin->GetPhysics()) {
            const tbVector3 to = GetPosition() + CoinEnd(i) - body->GetPosition();
            coin->AddComponent(
                new ProjectileTweenComponent(body, kRirozudoCoinCurve, kRirozudoCoinRise, to.x, to.y, 0.0f), true);
        }
        ++m_coinsSpawned;
    }
}

void btRirozudoRuzeze::LandSlam() {
    if (m_anim) m_anim->PlaySequence("groundSlamImpact", -1, 1.0f, true);
    PlaySound(kRirozudoSoundImpact);
    PlaySound(kRirozudoSoundImpact2);
    SpawnCoins(false);
}

void btRirozudoRuzeze::UpdateGroundSlam(f32 t, f32 dt) {
    const bool intro = m_anim && m_anim->IsPlaying("groundSlamIntro");
    const bool impact = m_anim && m_anim->IsPlaying("groundSlamImpact");
    if (m_anim) {
        tbVector3 offset = m_anim->GetOffset();
        const bool shake =
            (t >= 0.2333333f && t < 0.3333333f) || (impact && IsOnGround() && m_anim->GetSequenceTime() < 1.0f / 12.0f);
        offset.x = shake ? ((int32(t * 60.0f) % 2 == 0) ? 0.2f : -0.2f) : 0.0f;
        m_anim->SetOffset(offset);
    }
    if (intro) UpdateSideMomentum(dt);
    if (m_coinTimer > 0.0f) {
        m_coinTimer -= dt;
        if (m_coinTimer <= 0.0f) SpawnCoins(true);
    }
    if (!m_slamLanded) {
        if (!m_tween.IsDone()) {
            m_tween.Update(dt);
            SetVelocityY((1.0f - m_tween.m_value) * kRirozudoSlamRise);
        } else if (intro) {
            m_combat.SetAttackEnabled(true);
            m_maxFallSpeed = kRirozudoSlamFall;
            if (!IsOnGround()) {
                if (IsFighterJumpHeld() && HasPropeller()) {
                    m_flags.SetFlags(kRirozudoMomentumBit);
                    m_slamFloat = true;
                    if (VelocityY() < kRirozudoSlamFloat) SetVelocityY(kRirozudoSlamFloat);
                } else if (!m_slamFloat) {
                    SetVelocityY(kRirozudoSlamFall);
                    m_flags.ClearFlags(kRirozudoMomentumBit);
                }
            } else {
                m_flags.ClearFlags(kRirozudoMomentumBit);
                LandSlam();
            }
        }
        if (t >= (m_slamFloat ? kRirozudoSlamFloatLimit : kRirozudoSlamLimit)) {
            RequestState(kStateAir);
            return;
        }
        if (impact && m_anim->GetSequenceTime() >= kRirozudoSlamSettle) {
            m_sideMomentum = 0.0f;
            RequestState(IsOnGround() ? kStateIdle : kStateAir);
        }
        return;
    }
    // The slam struck something solid: it bounces off it.
    if (intro) {
        LandSlam();
        SetBodyGravity(0.0f);
    } else if (impact) {
        if (m_anim->GetSequenceTime() < kRirozudoSlamBounceHold) {
            SetVelocityY(0.0f);
        } else {
            SetVelocityY(kRirozudoSlamBounce);
            RequestState(kStateJumpRise);
        }
    } else if (VelocityY() <= 0.0f) {
        RequestState(kStateAir);
    }
}

int32 btRirozudoRuzeze::GetAISlamBackFrame(const tbVector3& toLedge) const {
    if (GetRecoveryWindow() <= 0.0f || VelocityY() > 0.0f) return 0;
    if (toLedge.y < -kRirozudoRecoverAtOnceAbove && std::fabs(toLedge.x) > kRirozudoSlamBackAcross)
        return kRirozudoSlamBackFrame;
    if (std::fabs(toLedge.y) <= kRirozudoRecoverAtOnceAbove) return kRirozudoSlamLevelFrame;
    return 0;
}

bool btRirozudoRuzeze::UpdateAISlamBack() {
    const BattleAIBrain* brain = GetBrain();
    if (!brain || IsOnGround() || brain->GetOpportunity().moveKind != BattleAIOpportunity::kMove_Recover) {
        m_aiSlamBack = false;
        m_aiSlamJudged = false;
        return false;
    }
    // Judged once, on the flight's first frame the brain steers back: the same as its first
    // answer off the arena (which, for the slam, presses nothing).
    if (!m_aiSlamJudged) {
        m_aiSlamJudged = true;
        m_aiSlamBack = false;
        tbVector3 toLedge;
        if (!brain->FindWayBack(&toLedge)) return false;
        m_aiSlamDir = toLedge.x < 0.0f ? -1 : 1;
        m_aiSlamFrame = GetAISlamBackFrame(toLedge);
        m_aiSlamBack = m_aiSlamFrame > 0;
    }
    if (!m_aiSlamBack) return false;
    const int32 n = brain->GetAirborneCount();
    if (n < m_aiSlamFrame || n > m_aiSlamFrame + kRirozudoSlamBackHold) return false;
    if (n == m_aiSlamFrame && !CanAct()) {
        m_aiSlamBack = false;
        return false;
    }
    using B = BattleAICommandInput;
    m_aiInput.Release(B::kButton_Up);
    m_aiInput.Press(m_aiSlamDir < 0 ? B::kButton_Left : B::kButton_Right);
    m_aiInput.Press(B::kButton_Down);
    if (n == m_aiSlamFrame) m_aiInput.Press(B::kButton_Item, kRirozudoPullHold);
    if (n == m_aiSlamFrame + kRirozudoSlamBackHold) m_aiInput.Release(B::kButton_Down);
    return true;
}

bool btRirozudoRuzeze::UpdateAICustomAttack(f32 dt) {
    (void)dt;
    if (UpdateAISlamBack()) return true;
    // His recovery move is the anchor: held on, it pulls him to where it stuck; let go after
    // the brain's short press, it reels back in while he hangs and then falls. Stuck well
    // above him it lifts him onto the ledge's height; stuck level with him (the arena's side)
    // the pull only holds him under the lip, where the reeling in leaves him drifting in.
    const BattleAIBrain* brain = GetBrain();
    const btRirozudoAnchor* anchor = GetAnchor();
    const int32 state = m_state.GetState();
    if (!brain || IsOnGround() || !anchor || (state != kStateAnchorFire && state != kStateAnchorPull) ||
        brain->GetOpportunity().moveKind != BattleAIOpportunity::kMove_Recover)
        return false;
    if (anchor->IsStuck() && !m_pulling && anchor->GetPosition().y < GetPosition().y + kRirozudoPullLift) {
        GetAIInput().Release(BattleAICommandInput::kButton_Item);
        return true;
    }
    GetAIInput().Press(BattleAICommandInput::kButton_Item, kRirozudoPullHold);
    return true;
}

int32 btRirozudoRuzeze::GetAIOffStagePress(const tbVector3& toLedge) const {
    if (GetAISlamBackFrame(toLedge) > 0) return kAIOffStage_DriftOnly;
    return toLedge.y < -kRirozudoRecoverAtOnceAbove ? kAIOffStage_Recovery : kAIOffStage_None;
}
