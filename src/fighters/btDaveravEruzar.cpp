#include "fighters/btDaveravEruzar.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatEnv.h"
#include "combat/DefenseShape.h"
#include "core/tbList.h"
#include "core/tbAssert.h"
#include "data/tbFileReader.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "enemies/Projectile.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/FighterDef.h"
#include "fighters/BattleAIAttackParameters.h"
#include "fighters/BattleAIOpportunity.h"
#include "fighters/BattleAIScoreCurve.h"
#include "framework/GameStateTable.h"
#include "framework/ObjectUtil.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "heroes/ThrowingSickle.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbShapeQuery.h"
#include "render/tbRenderPass.h"
#include "versus/BattleSettings.h"
#include "versus/BattleCostumeTable.h"
#include "versus/BattleUnlocks.h"
#include "world/tbGameCamera.h"

namespace {

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef kScytheSlash = {1.0f, 20.0f, {0.3f, 1.35f, 0.0f}, 0, 26, 0.083333336f, 1.0f, 0x80};
const AttackDef kScytheDashSlash = {1.0f, 20.0f, {1.0f, 1.0f, 0.0f}, 3, 27, 0.0f, 1.0f, 0};
const AttackDef kScytheKick = {1.0f, 0.0f, {1.0f, 0.5f, 0.0f}, 0, 30, 0.0f, 1.0f, 0};
const AttackDef kScytheProbe = {1.0f, 0.0f, {1.0f, 1.0f, 0.0f}, 0, 28, 0.0f, 1.0f, 0};

constexpr int32 kScytheDashAttackType = 27;
constexpr int32 kScytheLandingSound = 831, kScytheJumpSound = 806;
constexpr int32 kScytheChargeFlash = 14;
constexpr f32 kScytheOverheadHeight = 3.5f, kScytheFairyOverhead = -0.1f;
constexpr int32 kScytheSoundSlash = 809, kScytheSoundHover = 779, kScytheSoundTarget = 226, kScytheSoundDash = 327,
                kScytheSoundStrike = 324, kScytheSoundThrough = 370, kScytheSoundSpin = 808, kScytheSoundHop = 198,
                kScytheSoundWallKick = 325, kScytheSoundDashLand = 305;
constexpr f32 kScytheSearchDrop = 1.6f, kScytheSearchLength = 10.4f, kScytheSearchHalfHeight = 7.2f;
constexpr f32 kScytheUpSplit = 0.8f, kScytheRayInsetX = 0.2f, kScytheRayInsetY = 0.05f;
constexpr f32 kScytheReachMarginX = 2.0f, kScytheReachMarginY = 1.7f;
constexpr f32 kScytheClimbGap = 0.8f, kScytheClimbWindow = 0.1f;
/// The wall climb: his hop as he pushes off (lower in water), the push's speed, the pull up.
constexpr f32 kScytheOffWallHop = 5.0f, kScytheOffWallHopInWater = 2.0f, kScytheOffWallPush = 12.0f;
constexpr f32 kScytheClimbSpeed = 10.0f;
/// Frames of the climb: its top, the top it jumps to above the camera's view (this far above
/// him), the drop down cuts to, and the last frame from which down still drops.
constexpr int32 kScytheClimbTopFrame = 6, kScytheClimbViewTopFrame = 7, kScytheClimbDropFrame = 8;
constexpr int32 kScytheClimbLastDropFrame = 9;
constexpr f32 kScytheClimbViewMargin = 3.2f;
/// The probe for the wall just past his front, a little below his top; a taller one lower
/// down for a ledge that refuses climbers.
constexpr f32 kScytheWallProbeGap = 0.1f, kScytheWallProbeDrop = 0.2f;
constexpr f32 kScytheWallProbeWidth = 0.25f, kScytheWallProbeHeight = 0.5f;
constexpr f32 kScytheRefusedProbeY = 0.3f, kScytheRefusedProbeHeight = 1.1f;
/// Off the wall's top this soon into the climb, he vaults instead of playing the climb's end.
constexpr f32 kScytheVaultWindow = 0.13333334f;
/// Every permission a state can give: a hazard on the wall takes them all.
constexpr uint32 kScytheAllPermissions = 0x80000C7Fu;
/// The attack mask the climb takes while a jump waits in the buffer.
constexpr uint32 kScytheClimbJumpAttackMask = 12u;
constexpr uint32 kScytheUpRayMask = 5u, kScytheDownRayMask = 0x11A07u;
/// The search box reaches far in depth: only its x and y matter.
constexpr f32 kScytheSearchDepth = 100.0f;
/// With no body yet his rays start from a plain fighter's size.
constexpr tbVector3 kScytheStandInHalfExtents = {0.5f, 1.0f, 0.5f};
/// Defence bits the search looks at: a fighter's (his team's are skipped), an object's (a
/// platter is skipped), and the three low bits one of which a strikable defence holds.
constexpr uint32 kScytheDefense_Fighter = 0x1u, kScytheDefense_Object = 0x4u, kScytheDefense_Struck = 0x7u;
/// The platter's type key: a serving dish stands in the defence list but is no target.
constexpr int32 kScythePlatterTypeKey = 14;
/// The dash's path as the search samples it: from in front of him (higher for the up aim),
/// along a slope, in steps of a box the size of a target's reach.
constexpr f32 kScythePathSlope = 0.75f;
constexpr f32 kScytheUpPathStartX = 1.5f, kScytheUpPathStartY = 1.7f;
constexpr f32 kScytheDownPathStartX = 1.4f, kScytheDownPathStartY = 0.8f;
constexpr int32 kScythePathSteps = 5;
constexpr f32 kScythePathStep = 1.6f;
constexpr f32 kScythePathBoxWidth = 2.0f, kScythePathBoxHeight = 1.7f, kScythePathBoxDepth = 1.0f;
constexpr uint32 kScytheHazardBit = 0x80u;
constexpr uint32 kScytheLedgeMask = 0x8287u, kScythePitMask = 0x82E7u, kScythePitBit = 0x20u;
constexpr f32 kScytheGlowLarge = 2.24f, kScytheGlowAngle = 1.1344640254974365f;
constexpr f32 kScytheGlowDepth = 0.79999995f;

using ScytheParams = BattleAIAttackParameters;
using ScytheCurve = BattleAIScoreCurve;

ScytheParams ScytheMelee(f32 sizeX, f32 sizeY, f32 offsetY) {
    ScytheParams p = ScytheParams::Melee(sizeX, sizeY, offsetY);
    return p;
}

ScytheParams ScytheThrow(f32 offsetY) {
    ScytheParams p;
    p.m_type = ScytheParams::kProjectileAttack;
    p.m_sizeX = 0.9f;
    p.m_sizeY = 0.9f;
    p.m_offsetX = 1.2f;
    p.m_offsetY = offsetY;
    p.m_speedX = 22.0f;
    p.m_time = 0.5f;
    return p;
}

ScytheParams ScytheKindSeven() {
    ScytheParams p;
    // Read by the AI as a hook move without numbers.
    p.m_type = 7;
    return p;
}

f32 ScytheToward(f32 value, f32 step) {
    return value > 0.0f ? std::max(0.0f, value - step) : std::min(0.0f, value + step);
}

/// The actor a combat core belongs to: the one it names, or the player that listens to it.
tbActor* ScytheCoreOwner(CombatCore* core) {
    if (tbActor* owner = core->GetOwnerEntity()) return owner;
    return dynamic_cast<Player*>(core->GetListener());
}

const tbTexture* ScythePalette(int32 index) {
    return PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(index, true) : nullptr;
}

/// Knocked off with his feet more than this above the ledge's top, his recovery move goes at
/// once: drifted in and sunk first, it starts from too low (from 0.5 to 2 the same came back).
constexpr f32 kReaperAIRecoverAtOnceAbove = 1.0f;

}  // namespace

const BattleAIAttackEntry btDaveravEruzar::s_attackParameters[kAttackRowCount] = {
    BattleAIAttackEntry::Row(0, "Slash", {kStateSlash, kStateSlashRise})
        .Class(0)
        .Flags(0x7)
        .Time(0.06666667f)
        .Records(ScytheMelee(4.4f, 1.4f, 0.0f), ScytheMelee(4.4f, 1.25f, -0.05f), ScytheMelee(4.9f, 1.25f, -0.05f))
        .Curve(ScytheCurve::Kind1(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(1, "Dash Slash", {kStateDashSlash, kStateDashSlashSpin})
        .Class(0)
        .Flags(0x3)
        .Time(0.1f)
        .Records(ScytheMelee(2.4f, 1.2f, -0.2f), ScytheKindSeven(), ScytheKindSeven())
        .Curve(ScytheCurve::Kind1(1.0f, 2.0f)),
    BattleAIAttackEntry::Row(2, "Sickle", {kStateSickleThrow, kStateSickleBlocked})
        .Class(1)
        .Flags(0x7)
        .Time(0.18333334f)
        .Records(ScytheMelee(4.2f, 0.8f, 0.3f), ScytheThrow(-0.2f), ScytheThrow(0.0f))
        .Curve(ScytheCurve::Kind3(1.0f, 1.5f)),
};

btDaveravEruzar::btDaveravEruzar(tbEnv* env, const FighterDef& def)
    : btPlayer(env, def), m_snapPosition(def.position), m_lastPosition(def.position) {
    if (!IsCopyActor()) {
        SetCharacterType(kCharacterId);
        m_maxFallSpeed = kMaxFallSpeed;
        m_landSound = kScytheLandingSound;
        m_jumpSoundId = kScytheJumpSound;
        SetKnockbackScale(1.1f);
        SetDepthBase(0.002f);
        SetChargeFlashPreset(kScytheChargeFlash);
        // The reaper has no down action: the input step never asks for one.
        SetDownGate(false);
        SetOverheadBase(kScytheFairyOverhead);
    }
    const char* glow = WearsAltCostume() ? kGlowBundleAlt : kGlowBundle;
    const tbTexture* tint = ScythePalette(def.palette);
    for (tbAnimComponent** piece : {&m_glowTip, &m_glowEnd}) {
        auto* anim = new (std::nothrow) tbAnimComponent(&passWorld);
        if (!anim) continue;
        if (tbFileReader::IsAvailable(glow)) anim->SetAnimResource(glow, tint);
        if (m_anim) anim->SetOffset(m_anim->GetOffset());
        anim->GetRenderObject().m_drawDepth = kScytheGlowDepth;
        anim->SetVisible(false);
        AddComponent(anim, true);
        *piece = anim;
    }
    SetArrowHeight(kScytheOverheadHeight);
    m_combat.SetAttackShapeCount(2);
    SetAttacks(kAttackRowCount, s_attackParameters);
}

btDaveravEruzar::~btDaveravEruzar() {
    for (tbActorRef& ref : m_targetRefs) ref.Set(nullptr);
    for (tbActorRef& ref : m_pitVictims) ref.Set(nullptr);
    for (tbActorRef& ref : m_parryEffects) ref.Set(nullptr);
}

bool btDaveravEruzar::WearsAltCostume() const { return WearsCostume(BattleCostumeTable::kCostume_ReaperJ); }

int32 btDaveravEruzar::SicklePalette(int32 palette, bool altCostume) {
    switch (palette) {
        case 826: return 1251;
        case 827:
        case 828:
        case 829: return 1252 + (palette - 827);
        case 901:
        case 902:
        case 903: return 1258 + (palette - 901);
        case 904:
        case 905:
        case 906: return 1255 + (palette - 904);
        case 907:
        case 908:
        case 909: return 1261 + (palette - 907);
        case 1111: return 1128;
        case 1327: return 1246;
        case 1329: return 1249;
        case 1330: return 1250;
        case 391: return altCostume ? 1247 : 418;
        case 1328: return altCostume ? 1248 : 1247;
        default: return 418;
    }
}

f32 btDaveravEruzar::StepCarry(f32 carry, f32 dt, bool heldAgainst, f32 runSpeed, bool* handedOver) {
    *handedOver = false;
    if (carry == 0.0f) return 0.0f;
    carry = ScytheToward(carry, kCarryDecay * dt);
    if (heldAgainst) carry = ScytheToward(carry, kCarryBrake * dt);
    if (std::fabs(carry) > runSpeed) return carry;
    *handedOver = true;
    return 0.0f;
}

const btPlayer* btDaveravEruzar::GetPitVictim(int32 index) const {
    return (index >= 0 && index < 8) ? static_cast<const btPlayer*>(m_pitVictims[index].Get()) : nullptr;
}

tbActor* btDaveravEruzar::GetSickle() const {
    for (int32 i = 0; i < FighterData::GetCapacity(FighterData::kGroup_Sickle); ++i) {
        tbActor* sickle = m_objectRefs.Get(FighterData::kGroup_Sickle, i);
        if (sickle && !sickle->IsDestroyPending()) return sickle;
    }
    return nullptr;
}

f32 btDaveravEruzar::GetSpeedY() const { return m_body ? GetBodyVelocity().y : 0.0f; }

void btDaveravEruzar::SetSpeedY(f32 y) {
    if (m_body) SetVelocityY(y);
}

int32 btDaveravEruzar::GetAIOffStagePress(const tbVector3& toLedge) const {
    if (toLedge.y < -kReaperAIRecoverAtOnceAbove) return kAIOffStage_Recovery;
    return toLedge.y > 0.0f ? kAIOffStage_DriftOnly : kAIOffStage_None;
}

bool btDaveravEruzar::InWater() const { return IsInWater(); }

bool btDaveravEruzar::OnSlipperyGround() const { return (GetMoveFlags() & kMove_OnIce) != 0; }

uint32 btDaveravEruzar::ProbeCategories(const tbVector3& offset, f32 hx, f32 hy, uint32 mask) const {
    tbPhysicsWorldComponent* world = m_body ? m_body->GetPhysicsWorld() : nullptr;
    if (!world) return 0;
    tbShapeQuery query(mask, 0, true);
    world->QueryShapeInto(query, tbShape(GetPosition() + offset, hx, hy, m_body->GetHalfExtents().z), mask, true, false,
                          0);
    return query.m_hit ? query.m_foundCategories : 0u;
}

// --- Per-frame overrides ---------------------------------------------------------------------------

f32 btDaveravEruzar::PreUpdate(f32 dt) {
    if (m_body) {
        const tbVector3 p = GetPosition();
        m_lastStepY = p.y - m_lastPosition.y;
        m_lastPosition = p;
    }
    if (m_state.GetState() == kStateWallClimb)
        m_sinceClimb = 0.0f;
    else if (m_sinceClimb < 1.0f)
        m_sinceClimb += dt;
    SearchDashSlashTarget();
    SearchBackTarget();
    return btPlayer::PreUpdate(dt);
}

void btDaveravEruzar::UpdateControl(f32 dt) {
    SearchDashSlashTarget();
    if (IsOnGround() && m_body) {
        m_lastGroundCategories = m_body->GetGroundCategories();
        m_groundMemoryTime = 0.1f;
    } else if (m_groundMemoryTime > 0.0f) {
        m_groundMemoryTime -= dt;
        if (m_groundMemoryTime <= 0.0f) m_lastGroundCategories = 0;
    }
    KeepAIDashOffLostFall();
    KeepAIDropOffBody();
    btPlayer::UpdateControl(dt);
}

void btDaveravEruzar::KeepAIDropOffBody() {
    // Off the citadel's upper left block toward the left side platform, a foe come up out of the
    // side gap onto the platform's corner while he fell held his drift back, and he came down in
    // the gap beside the floor's end. Let go over the floor under the block, he lands there.
    const BattleAIBrain* brain = GetBrain();
    if (!brain || !ReadsVirtualPad() || IsOnGround() || !brain->GetNavigator().IsFlightDropMetByBody(this)) return;
    using B = BattleAICommandInput;
    m_aiInput.Release(brain->GetNavigator().GetFlightLandX() < GetPosition().x ? B::kButton_Left : B::kButton_Right);
}

void btDaveravEruzar::PostUpdate(f32 dt) {
    btPlayer::PostUpdate(dt);
    if (tbActor* sickle = GetSickle()) {
        if (HasActorFlag1())
            sickle->SetFlag(kFlag_UnscaledTime);
        else
            sickle->ClearFlag(kFlag_UnscaledTime);
    }
}

void btDaveravEruzar::UpdateMovementPhysics(f32 dt) {
    btPlayer::UpdateMovementPhysics(dt);
    TryStartWallClimb();
}

uint32 btDaveravEruzar::ComputeHitFlags(const AttackData& hit) {
    // The scythe held up guards against the level's plain hazards, never against a fighter.
    if (m_anim && m_anim->GetBoolNode("guard", false) && !hit.IsFromPlayer() &&
        (hit.GetType() == 1 || hit.GetType() == 44)) {
        return 0;
    }
    return btPlayer::ComputeHitFlags(hit);
}

void btDaveravEruzar::OnLand() {
    m_climbCount = 0;
    btPlayer::OnLand();
    SetCeilingStop(true);
    // On ice the speed he carried slides on along the ground.
    if (m_carrySpeed != 0.0f && OnSlipperyGround()) m_speedX = m_carrySpeed;
    m_carrySpeed = 0.0f;
}

void btDaveravEruzar::OnDownHeld(f32 time, bool up) {
    btPlayer::OnDownHeld(time, up);
    if (m_anim && m_anim->IsPlaying("locketSitIntro")) {
        m_anim->GetRenderObject().m_drawDepth = -0.75f;
        PlaceOnLedge();
    }
}

void btDaveravEruzar::PlaceOnLedge() {
    if (!m_body || !IsInputEnabled()) return;
    const tbVector3 half = m_body->GetHalfExtents();
    const tbVector3 p = GetPosition();
    if (OverlapsLevel(p - tbVector3(0.0f, 0.2f, 0.0f), 0.1f, half.y, half.z)) return;
    tbPhysicsWorldComponent* world = m_body->GetPhysicsWorld();
    if (!world) return;
    // The middle hangs over nothing: the sit moves onto the ledge the feet reach.
    const tbVector3 foot(p.x, p.y - half.y - 0.2f, p.z);
    for (f32 side : {ApplyFacing(1.0f), ApplyFacing(-1.0f)}) {
        const tbRayCastResult hit = world->RayCast(foot, foot + tbVector3(0.8f * side, 0.0f, 0.0f), kScytheLedgeMask);
        if (!hit.m_hit) continue;
        SetPosition(tbVector3(hit.m_point.x + 0.2f * side, p.y, p.z));
        return;
    }
}

void btDaveravEruzar::OnVictimHit(btPlayer* victim, const AttackData* hit) {
    const int32 index = victim ? victim->GetPlayerIndex() : -1;
    if (index >= 0 && index < 8) {
        bool overPit = false;
        if (hit && hit->GetType() == kScytheDashAttackType && m_body && m_body->GetPhysicsWorld()) {
            const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
            tbShape view;
            if (camera) camera->GetViewBounds(view);
            const f32 bottom = (camera ? view.GetMin().y : GetPosition().y) - 10.0f;
            const f32 side = m_body->GetHalfExtents().x - 0.2f;
            overPit = true;
            for (f32 dx : {side, -side}) {
                const tbVector3 from = GetPosition() + tbVector3(dx, 0.0f, 0.0f);
                const tbRayCastResult ray =
                    m_body->GetPhysicsWorld()->RayCast(from, tbVector3(from.x, bottom, from.z), kScythePitMask);
                overPit = overPit && ray.m_hit && ray.m_hitComponent &&
                          (ray.m_hitComponent->GetCategoryBits() & kScythePitBit) != 0;
            }
            if (overPit) m_pitVictims[index].Set(victim);
        }
        if (!hit || hit->GetType() != kScytheDashAttackType) m_pitVictims[index].Set(nullptr);
    }
    btPlayer::OnVictimHit(victim, hit);
}

bool btDaveravEruzar::IsEffectRecordActive(const btPlayer* victim, const AttackData* hit) const {
    if (victim && !hit && GetPitVictim(victim->GetPlayerIndex()) == victim) return true;
    return btPlayer::IsEffectRecordActive(victim, hit);
}

bool btDaveravEruzar::RequestAction(int32 kind) {
    switch (kind) {
        case kAction_Attack:
            if (m_dashSlashArmed && !IsOnGround()) {
                m_flags.SetFlags(kNoTurning);
                RequestState(kStateDashSlash, true);
            } else {
                RequestState(kStateSlash, true);
            }
            return true;
        case kAction_Special: RequestState(GetSickle() ? kStateSickleBlocked : kStateSickleThrow, true); return true;
        default: return btPlayer::RequestAction(kind);
    }
}

int32 btDaveravEruzar::GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity) const {
    const bool ground = IsOnGround();
    switch (row) {
        case 0:
            if (!ground && m_dashSlashArmed) return GetBlockReasonOr(row, opportunity, 4);
            if (!ground && m_backTargetFound && opportunity && opportunity->target) {
                const tbActor* other = opportunity->target;
                const bool inFront = ApplyFacing(other->GetPosition().x - GetPosition().x) > 0.0f;
                if (!inFront && GetTargetRef(IsFacingLeft() ? 1 : 0) == other)
                    return GetBlockReasonOr(row, opportunity, 4);
            }
            break;
        case 1:
            if (ground) return m_flags.HasAnyFlag(kAllow_Jump) ? GetBlockReasonOr(row, opportunity, 2) : 5;
            if (!m_dashSlashArmed && !m_backTargetFound) return 5;
            break;
        case 2:
            if (GetSickle()) return GetBlockReasonOr(row, opportunity, 1);
            break;
        default: break;
    }
    return btPlayer::GetMoveBlockReason(row, opportunity);
}

// --- The dash-slash target search ----------------------------------------------------------------

tbActor* btDaveravEruzar::GetTargetRef(int32 half) const { return m_targetRefs[half & 1].Get(); }

void btDaveravEruzar::SetTargetRef(int32 half, tbActor* owner) { m_targetRefs[half & 1].Set(owner); }

/// One dash-slash search: the aim and where it starts, the box it looks in, the probe hit that
/// asks each core whether it can be struck, the ray corners, the two aims' ends (each cast once,
/// when a box first needs it) and the best target so far.
struct btDaveravEruzar::TargetSearch {
    f32 aim;
    tbVector3 position, origin, animOffset;
    tbShape box;
    AttackData probe{kScytheProbe};
    tbPhysicsWorldComponent* world;
    f32 cx, cy;
    bool climbing;
    bool cast[2] = {false, false};
    tbVector3 ends[2];
    SearchResult best;
    f32 bestDistance = 0.0f;

    /// Where the dash up or down would stop: its reach, cut at the nearest wall a corner's ray meets.
    const tbVector3& ClippedEnd(bool up) {
        const int32 i = up ? 0 : 1;
        if (cast[i]) return ends[i];
        cast[i] = true;
        const tbVector3 reach(kDashReachX * aim, up ? kDashReachY : -kDashReachY, 0.0f);
        const f32 ny = up ? cy : -cy;
        const tbVector3 corners[3] = {tbVector3(-cx, ny, 0.0f), tbVector3(cx, ny, 0.0f),
                                      tbVector3(cx * aim, -ny, 0.0f)};
        f32 nearest = 1.0f;
        for (const tbVector3& corner : corners) {
            if (!world) break;
            const tbRayCastResult hit = world->RayCast(position + corner, position + reach + corner,
                                                       up ? kScytheUpRayMask : kScytheDownRayMask);
            if (hit.m_hit && hit.m_fraction < nearest) nearest = hit.m_fraction;
        }
        ends[i] = position + reach * nearest;
        return ends[i];
    }

    /// Whether the dash's slanted path, sampled in steps from in front of him, crosses `target`.
    bool PathCrosses(bool up, const tbShape& target) const {
        const f32 slope = up ? kScythePathSlope : -kScythePathSlope;
        const tbVector3 pathStart = position + animOffset +
                                    (up ? tbVector3(kScytheUpPathStartX * aim, kScytheUpPathStartY, 0.0f)
                                        : tbVector3(kScytheDownPathStartX * aim, kScytheDownPathStartY, 0.0f));
        for (int32 k = 0; k < kScythePathSteps; ++k) {
            const tbVector3 at = pathStart + tbVector3(aim, slope, 0.0f) * (kScythePathStep * f32(k));
            if (tbShape(tbVector3(at.x, at.y, target.GetCenterRef().z), kScythePathBoxWidth, kScythePathBoxHeight,
                        kScythePathBoxDepth)
                    .Overlaps2D(target))
                return true;
        }
        return false;
    }
};

btDaveravEruzar::SearchResult btDaveravEruzar::FindTarget(f32 aim, const tbVector3& position) const {
    if (IsFairyForm() || IsInDeathState()) return SearchResult();
    CombatEnv* registry = const_cast<CombatCore&>(m_combat).GetCombatEnv();
    if (!registry) return SearchResult();
    TargetSearch search;
    search.aim = aim;
    search.position = position;
    search.world = m_body ? m_body->GetPhysicsWorld() : nullptr;
    search.origin = position - tbVector3(0.0f, kScytheSearchDrop, 0.0f);
    const tbVector3& origin = search.origin;
    search.box.SetFromCorners(tbVector3(aim > 0.0f ? origin.x : origin.x - kScytheSearchLength,
                                        origin.y - kScytheSearchHalfHeight, -kScytheSearchDepth),
                              tbVector3(aim > 0.0f ? origin.x + kScytheSearchLength : origin.x,
                                        origin.y + kScytheSearchHalfHeight, kScytheSearchDepth));
    search.probe.SetAttacker(const_cast<btDaveravEruzar*>(this));
    search.probe.SetPlayerIndex(m_playerIndex);
    search.probe.SetOrigin(position);
    const tbVector3 half = m_body ? m_body->GetHalfExtents() : kScytheStandInHalfExtents;
    search.cx = std::max(0.0f, half.x - kScytheRayInsetX);
    search.cy = std::max(0.0f, half.y - kScytheRayInsetY);
    search.animOffset = m_anim ? m_anim->GetOffset() : tbVector3();
    search.climbing = m_state.GetState() == kStateWallClimb || m_sinceClimb < kScytheClimbWindow;
    tbList* lists[2] = {&registry->GetManualDefenseList(), &registry->GetDefenseList()};
    for (tbList* list : lists) {
        tbListIterator it(*list);
        while (DefenseShape* shape = it.NextItem<DefenseShape>()) {
            CombatCore* core = shape->GetOwner();
            if (!core || core == &m_combat || (shape->GetMask() & kScytheDefense_Struck) == 0) continue;
            tbActor* owner = ScytheCoreOwner(core);
            if (NeverDashSlashes(shape->GetMask(), owner)) continue;
            for (int32 slot = 0; slot < CombatShape::kCombatShapeCount; ++slot) {
                if (const tbShape* raw = shape->GetBox(slot)) ConsiderTargetBox(search, core, owner, slot, *raw);
            }
        }
    }
    return search.best;
}

// An object that is a platter, or a fighter of his own team.
bool btDaveravEruzar::NeverDashSlashes(uint32 mask, const tbActor* owner) const {
    if ((mask & kScytheDefense_Object) != 0) return owner && owner->GetTypeKey() == kScythePlatterTypeKey;
    if ((mask & kScytheDefense_Fighter) != 0) {
        const auto* fighter = dynamic_cast<const Player*>(owner);
        return fighter && fighter->GetTeamMask() == GetTeamMask();
    }
    return false;
}

// One box of a defence: a hit the probe lands, on the dash's path and within its clipped reach,
// becomes the best target when it is the first, aims up where the best aims down, or is nearer
// with the same aim.
void btDaveravEruzar::ConsiderTargetBox(TargetSearch& search, CombatCore* core, tbActor* owner, int32 slot,
                                        const tbShape& raw) const {
    const tbVector3& c = raw.GetCenterRef();
    if (c.x == 0.0f && c.y == 0.0f && c.z == 0.0f) return;
    tbShape box;
    if (!tbShape::GetAxisAlignedBounds(raw, &box)) {
        tbLog("Warning! Can't Dash slash Target because non-AABB Collision\n");
        return;
    }
    if (!box.Overlaps2D(search.box)) return;
    search.probe.SetTargetCore(core);
    if (core->TestHit(search.probe, uint8(slot)) == 0) return;
    const tbVector3 lo = box.GetMin(), hi = box.GetMax();
    const tbVector3& position = search.position;
    // A low target near the floor keeps the up aim: the aim follows the box's top
    // alone, so the player can always tell which way the dash will go.
    const bool up = hi.y > position.y - kScytheUpSplit;
    const f32 distance = (box.GetCenterRef() - search.origin).Length();
    if (search.best.found) {
        if (!up && search.best.up) return;
        if (up == search.best.up && distance > search.bestDistance) return;
    }
    if (!search.PathCrosses(up, box)) return;
    if (search.climbing && std::fabs(box.GetCenterRef().x - position.x) < kScytheClimbGap) return;
    const tbVector3 end = search.ClippedEnd(up);
    if (search.aim > 0.0f ? end.x < lo.x - kScytheReachMarginX : end.x > hi.x + kScytheReachMarginX) return;
    if (up ? lo.y > end.y + kScytheReachMarginY : end.y - kScytheReachMarginY > hi.y) return;
    SearchResult& best = search.best;
    best.found = true;
    best.up = up;
    best.point = box.GetCenterRef();
    best.halfExtents = box.GetHalfExtentsRef();
    best.core = core;
    best.owner = owner;
    search.bestDistance = distance;
}

void btDaveravEruzar::SearchDashSlashTarget() {
    if (m_state.GetState() == kStateDashSlash && !m_state.IsStatePending()) return;
    const bool wasArmed = m_dashSlashArmed;
    const CombatCore* wasCore = m_targetCore;
    const bool wasUp = m_aimUp;
    const tbVector3 wasPoint = m_targetPoint;
    const f32 wasFacing = m_aimFacing;
    m_snapPending = false;
    m_dashSlashArmed = false;
    m_targetPoint = tbVector3();
    f32 aim = ApplyFacing(1.0f);
    if ((aim > 0.0f && IsHoldingLeft()) || (aim < 0.0f && IsHoldingRight())) aim = -aim;
    m_aimFacing = aim;
    const tbVector3 position = GetPosition();
    const SearchResult found = FindTarget(aim, position);
    if (found.found) {
        m_targetPoint = found.point;
        m_targetHalfExtents = found.halfExtents;
        m_aimGraceTime = kAimGraceTime;
        m_dashSlashArmed = true;
        m_snapPosition = position;
        m_aimUp = found.up;
        m_targetCore = found.core;
        SetTargetRef(aim > 0.0f ? 1 : 0, found.owner);
    } else {
        m_targetCore = nullptr;
    }
    if (m_brain) SearchBackTarget();
    const bool changed = (m_glowTip && !m_glowTip->IsVisible()) || m_targetCore != wasCore || m_aimUp != wasUp;
    const bool show = m_dashSlashArmed && m_targetCore && !IsOnGround() &&
                      (m_slashCancelWindow || m_flags.HasAnyFlag(kAllow_Attack)) && IsInputEnabled() &&
                      !m_flags.HasAnyFlag(0x100000u);
    if (show) {
        const_cast<CombatCore*>(m_targetCore)->NotifyDashTargeted(this, 0);
        if (changed) {
            PlaySound(kScytheSoundTarget);
            if (m_targetCore != wasCore) ReleaseDashSlashGlow(wasUp);
        }
        ShowDashSlashGlow(changed, m_aimUp, m_targetPoint.x, m_targetPoint.y, m_aimFacing, m_targetHalfExtents.x);
    } else {
        HideGlow(wasUp);
    }
    if (!found.found && m_aimGraceTime > 0.0f) {
        // A target lost for a moment stays armed; the dash then starts where it was last seen.
        m_snapPending = true;
        m_dashSlashArmed = wasArmed;
        m_aimGraceTime -= GetDeltaTime();
        m_targetPoint = wasPoint;
        m_aimFacing = wasFacing;
        m_targetCore = nullptr;
    }
    if (!m_dashSlashArmed) {
        for (int32 half = 0; half < 2; ++half)
            if (!m_backTargetFound || half != (aim > 0.0f ? 0 : 1)) SetTargetRef(half, nullptr);
    }
}

void btDaveravEruzar::SearchBackTarget() {
    f32 aim = ApplyFacing(1.0f);
    if ((aim > 0.0f && IsHoldingLeft()) || (aim < 0.0f && IsHoldingRight())) aim = -aim;
    const SearchResult found = FindTarget(-aim, GetPosition());
    m_backTargetFound = found.found;
    if (found.found) SetTargetRef(-aim > 0.0f ? 1 : 0, found.owner);
}

void btDaveravEruzar::ShowDashSlashGlow(bool changed, bool up, f32 x, f32 y, f32 aim, f32 halfWidth) {
    if (!m_glowTip || !m_glowEnd) return;
    const f32 s = aim >= 0.0f ? -1.0f : 1.0f;
    m_glowTip->SetVisible(true);
    const tbTexture* tint = ScythePalette(m_paletteIndex);
    for (tbAnimComponent* piece : {m_glowTip, m_glowEnd}) {
        if (tint) piece->SetOverridePalette(tint);
        piece->SetScale(tbVector3(s, 1.0f, 1.0f));
    }
    if (halfWidth >= kScytheGlowLarge) {
        if (changed)
            m_glowTip->PlaySequence(up ? "upIntro" : "downIntro", 1, 1.0f, false);
        else
            m_glowTip->PlaySequence(up ? "up" : "down", -1, 1.0f, false);
        m_glowTip->SetPosition(tbVector3(x, y, -2.0f));
        m_glowTip->Update(0.0f);
        return;
    }
    m_glowEnd->SetVisible(true);
    if (changed) {
        m_glowTip->PlaySequence(up ? "upEndIntro" : "downTipIntro", 1, 1.0f, false);
        m_glowEnd->PlaySequence(up ? "upTipIntro" : "downEndIntro", 1, 1.0f, false);
    } else if (m_glowTip->GetLoopsRemaining() == 0) {
        m_glowTip->PlaySequence(up ? "upEnd" : "downTip", -1, 1.0f, false);
        m_glowEnd->PlaySequence(up ? "upTip" : "downEnd", -1, 1.0f, false);
    }
    const f32 r = std::min(std::max(halfWidth, 0.6f), kScytheGlowLarge) + 0.8f;
    const f32 a = s * (up ? -1.0f : 1.0f) * kScytheGlowAngle;
    const tbVector3 d(std::sin(a) * r, std::cos(a) * r, 0.0f);
    m_glowTip->SetPosition(tbVector3(x + d.x, y + d.y, -2.0f));
    m_glowEnd->SetPosition(tbVector3(x - d.x, y - d.y, -2.0f));
    m_glowTip->Update(0.0f);
    m_glowEnd->Update(0.0f);
}

void btDaveravEruzar::ReleaseDashSlashGlow(bool up) {
    tbEnv* env = GetEnv();
    if (!env || !m_glowTip || !m_glowEnd) return;
    const bool endShown = m_glowEnd->IsVisible();
    const char* bundle = WearsAltCostume() ? kGlowBundleAlt : kGlowBundle;
    const auto fade = [&](tbAnimComponent* piece, const char* sequence) {
        if (!piece->IsVisible()) return;
        auto* copy = new (std::nothrow) AnimEffect(env, piece->GetPosition(), bundle, sequence, 0, false);
        if (!copy) return;
        if (tbAnimComponent* anim = copy->GetAnim()) {
            anim->GetRenderObject().m_palette = piece->GetRenderObject().m_palette;
            anim->SetScale(piece->GetScale());
        }
        env->AddActor(copy);
    };
    fade(m_glowTip, endShown ? (up ? "upEndOutro" : "downTipOutro") : (up ? "upOutro" : "downOutro"));
    fade(m_glowEnd, up ? "upTipOutro" : "downEndOutro");
}

void btDaveravEruzar::HideGlow(bool up) {
    if (m_glowTip && m_glowTip->IsVisible()) ReleaseDashSlashGlow(up);
    if (m_glowTip) m_glowTip->SetVisible(false);
    if (m_glowEnd) m_glowEnd->SetVisible(false);
}

void btDaveravEruzar::PlayAirPose(int32 phase) {
    if (!m_anim || m_anim->IsPlaying("spin") || !IsInputEnabled()) return;
    const int32 s = m_state.GetState();
    const bool rise = phase == 0 || (phase != 1 && (s == kStateJump || s == kStateJumpRise));
    const char* name = rise ? "jumpRise" : "fall";
    if (m_dashSlashArmed && !m_snapPending)
        name = m_aimUp ? (rise ? "dashSlashAimUpRise" : "dashSlashAimUpFall")
                       : (rise ? "dashSlashAimDownRise" : "dashSlashAimDownFall");
    if (!m_anim->HasSequence(name)) name = rise ? "jumpRise" : "fall";
    m_anim->PlaySequence(name, -1, 1.0f, false);
    m_anim->Update(0.0f);
}

// --- Carried speed and the wall climb -------------------------------------------------------------

bool btDaveravEruzar::IsOffViewInDirection(f32 direction) const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera || direction == 0.0f) return false;
    const f32 x = GetPosition().x;
    return direction > 0.0f ? camera->IsRightOfView(x, -1.0f, 1.0f, false)
                            : camera->IsLeftOfView(x, -1.0f, 1.0f, false);
}

void btDaveravEruzar::UpdateCarry(f32 dt) {
    if (m_body && GetBodyVelocity().y <= 0.0f) SetCeilingStop(true);
    if (m_carrySpeed == 0.0f) {
        m_flags.SetFlags(kRunBySpeedRule);
        return;
    }
    const bool against = (m_carrySpeed > 0.0f && IsHoldingLeft()) || (m_carrySpeed < 0.0f && IsHoldingRight());
    bool handedOver = false;
    const f32 carry = StepCarry(m_carrySpeed, dt, against, m_move.maxRunSpeed, &handedOver);
    const bool wall = m_body && m_body->IsTouchingWall(carry < 0.0f);
    if (!handedOver && !wall) {
        m_carrySpeed = carry;
        if (m_body) m_body->SetMovement(tbVector3(m_carrySpeed, 0.0f, 0.0f));
        return;
    }
    // Handed over to the base's air steering at run speed.
    if (m_body) m_body->SetMovement(tbVector3(ApplyFacing(m_move.maxRunSpeed), 0.0f, 0.0f));
    m_carrySpeed = 0.0f;
    m_flags.SetFlags(kRunBySpeedRule);
    m_carryJustEnded = true;
}

void btDaveravEruzar::TryStartWallClimb() {
    if (IsFairyForm() || !m_body) return;
    if (IsFighterInputHeld1()) {
        if (!IsOnGround()) m_body->ClearCollisionFlags(0, 0x60);
        return;
    }
    const bool right = IsFighterInputHeld3() || IsFighterRightPressed();
    const bool left = IsFighterInputHeld2() || IsFighterLeftPressed();
    if (!m_flags.HasAnyFlag(kGrabAllowed)) {
        const f32 vx = GetBodyVelocity().x;
        if (!IsOnGround() && m_state.GetState() != kStateDashSlash && m_flags.HasAnyFlag(kRunBySpeedRule)) {
            if (right || vx > 0.0f)
                m_body->AddCollisionFlags(0, 0x20);
            else if (left || vx < 0.0f)
                m_body->AddCollisionFlags(0, 0x40);
            else
                m_body->ClearCollisionFlags(0, 0x60);
        } else {
            m_body->ClearCollisionFlags(0, 0x60);
        }
        return;
    }
    if (IsHoldingRight() || IsFighterRightPressed())
        m_body->AddCollisionFlags(0, 0x20);
    else if (IsHoldingLeft() || IsFighterLeftPressed())
        m_body->AddCollisionFlags(0, 0x40);
    else
        m_body->ClearCollisionFlags(0, 0x60);
    const bool facingLeft = IsFacingLeft();
    if (!m_body->IsTouchingWall(facingLeft) || !(facingLeft ? left : right)) return;
    const uint32 categories = m_body->GetWallCategories(facingLeft);
    if ((categories & kClimbable) == 0 || (categories & kClimbRefused) != 0) return;
    const tbVector3 half = m_body->GetHalfExtents();
    if (!OverlapsLevel(GetPosition() + tbVector3(ApplyFacing(0.2f), half.y - 0.4f, 0.0f), half.x, 0.7f, half.z)) return;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera && camera->IsAboveView(GetPosition().y + 2.0f, 0.0f, 1.0f, false)) return;
    m_speedX = 0.0f;
    m_flags.ClearFlags(0x80010C7Fu);
    m_flags.SetFlags(kNoTurning);
    SetVelocity(tbVector3());
    m_body->ClearMovement();
    RequestState(kStateWallClimb);
}

// --- Pieces of the moves ------------------------------------------------------------------------

void btDaveravEruzar::ThrowSickle() {
    tbEnv* env = GetEnv();
    if (!env) return;
    m_carrySpeed = 0.0f;
    m_projectileSpawned = true;
    const tbVector3 node = m_anim ? m_anim->GetNodePosition("projectile_point") : tbVector3();
    const tbVector3 point =
        WrapAttackPoint(GetPosition() + tbVector3(node.x, node.y, 0.0f) + tbVector3(0.0f, -0.8f, 0.0f));
    ThrowingSickle::Def def;
    def.position = point;
    def.direction = tbVector3(ApplyFacing(1.0f), 0.0f, 0.0f);
    def.owner = this;
    def.battle = true;
    auto* sickle = new ThrowingSickle(env, def);
    sickle->SetPaletteIndex(SicklePalette(m_paletteIndex, WearsAltCostume()));
    SetActorScreenWrapRecursive(sickle, false);
    ModifyCombatCore(&sickle->GetCombat(), true, false);
    m_objectRefs.Add(FighterData::kGroup_Sickle, sickle);
    env->AddActor(sickle);
    SpendMagicForRelic(13);
}

void btDaveravEruzar::KickPuff(const char* bundle, const char* sequence, const tbVector3& at, f32 lifetime) {
    tbEnv* env = GetEnv();
    // A puff whose picture is missing from the data is left out rather than stopping the fight.
    if (!env || !tbFileReader::IsAvailable(bundle)) return;
    ProjectileParams params;
    params.anbPath = bundle;
    params.animName = sequence;
    params.palette = 0;
    params.attackMask = 12;
    params.size = tbVector3(1.0f, 1.0f, 0.0f);
    params.lifetime = lifetime;
    params.flags = 14;
    params.attack = kScytheKick;
    auto* puff = new Projectile(env, at, tbVector3(), params);
    if (HasActorFlag1()) puff->SetFlag(kFlag_UnscaledTime);
    if (IsFacingLeft()) puff->FlipFacing();
    env->AddActor(puff);
}

void btDaveravEruzar::JumpOffHit(const tbVector3& offset) {
    KickPuff("effects/downThrustSpak.anb", "blockBreak", GetPosition() + offset + tbVector3(0.0f, -2.3f, 0.0f),
             0.26666668f);
}

void btDaveravEruzar::LeaveCloak() {
    tbEnv* env = GetEnv();
    if (!env || !m_anim) return;
    // The cloak is a sequence of his own art: the slot's character data names only the select
    // screen's icon, which holds no cloak.
    const char* bundle = m_anim->GetPath();
    if (!bundle) return;
    auto* cloak = new (std::nothrow)
        AnimEffect(env, GetPosition() + m_anim->GetOffset(), bundle, "deathCloak", 0, IsFacingLeft());
    if (!cloak) return;
    if (tbAnimComponent* anim = cloak->GetAnim())
        anim->GetRenderObject().m_palette = m_anim->GetRenderObject().m_palette;
    if (HasActorFlag1()) cloak->SetFlag(kFlag_UnscaledTime);
    env->AddActor(cloak);
}

void btDaveravEruzar::ShowParryCounter() {
    tbEnv* env = GetEnv();
    if (!env || !m_anim) return;
    m_parryEffectShown = true;
    const tbVector3 offset = m_anim->GetOffset();
    const char* flare = WearsAltCostume() ? kParryBundleAlt : kParryBundle;
    if (tbFileReader::IsAvailable(flare)) {
        auto* effect = new (std::nothrow)
            AnimEffect(env, GetPosition() + tbVector3(offset.x, offset.y, 0.0f), flare, "Default", 0, IsFacingLeft());
        if (effect) {
            effect->FollowTransform(this);
            if (tbAnimComponent* anim = effect->GetAnim())
                anim->GetRenderObject().m_palette = m_anim->GetRenderObject().m_palette;
            effect->SetDepth(-1.0f);
            env->AddActor(effect);
            m_parryEffects[0].Set(effect);
        }
    }
    if (const char* own = m_anim->GetPath()) {
        auto* spin = new (std::nothrow) AnimEffect(env, GetPosition() - offset + tbVector3(0.0f, -0.8f, 0.0f), own,
                                                   "scytheSpin", 0, IsFacingLeft());
        if (spin) {
            if (tbAnimComponent* anim = spin->GetAnim())
                anim->GetRenderObject().m_palette = m_anim->GetRenderObject().m_palette;
            env->AddActor(spin);
            m_parryEffects[1].Set(spin);
        }
    }
    PlaySound(kScytheSoundSpin);
}

void btDaveravEruzar::EndDash(bool ceiling) {
    if (ceiling) {
        m_carrySpeed = kDashCarry * m_dashDir.x;
        // Up against the ceiling he slides along it rather than stopping dead.
        SetCeilingStop(false);
        if (m_dashDir.y > 0.5f) SetSpeedY(8.0f);
    } else {
        if (!IsOffViewInDirection(m_dashDir.x)) m_carrySpeed = kDashCarry * m_dashDir.x;
        SetSpeedY(m_dashDir.y > 0.5f ? 10.0f : -4.0f);
    }
    RequestState(kStateAir);
    m_dashSlashArmed = false;
}

void btDaveravEruzar::OnAttackLanded(CombatCore* target, uint32 flags) {
    const bool stunPending = m_state.IsStatePending() && IsStunStateId(m_state.GetPendingState());
    btPlayer::OnAttackLanded(target, flags);
    if (stunPending) return;
    KnockbackComponent& recoil = GetKnockback();
    if (m_state.GetState() != kStateDashSlash) {
        if (recoil.GetSpeed() != 0.0f) recoil.SetSpeed(recoil.GetSpeed() * ((flags & 2) ? 0.85f : 0.55f));
        if ((flags & 2) && recoil.GetSpeed() != 0.0f) m_speedX = 0.0f;
        return;
    }
    HideGlow(m_aimUp);
    recoil.SetSpeed(0.0f);
    const auto ignoreTarget = [&](f32 seconds) {
        if (target) m_combat.AddDamageTimeout(target->GetAttackData().GetTimeoutEntry(), seconds);
    };
    if (flags & 0x40000) {
        ignoreTarget(0.7f);
        recoil.SetSpeed(0.0f);
        return;
    }
    if (flags & 0x80000) {
        if (m_flippedOnHit) return;
        m_flippedOnHit = true;
        FlipFacing();
        m_dashDir = tbVector3(ApplyFacing(1.0f), 1.0f, 0.0f);
        m_velocityFade.SetX(0.0f, 0.0f);
        if (m_anim && !m_anim->IsPlaying("dashSlashUp")) m_anim->PlaySequence("dashSlashUp", 1, 1.0f, true);
        return;
    }
    if (flags & 0x200) {
        PlaySound(kScytheSoundThrough);
        ignoreTarget(0.5f);
        return;
    }
    // A striking hit: a short freeze, then the spin.
    if (m_hitStopTime <= 0.0f) m_hitStopTime = kHitStopTime;
    m_spinAfterHit = true;
    if (flags & 2) ignoreTarget(0.13333334f);
    m_sound.Stop(kScytheSoundDash, true);
    PlaySound(kScytheSoundStrike);
}

// --- States --------------------------------------------------------------------------------------

void btDaveravEruzar::OnEnterState() {
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    m_flippedOnHit = false;
    if (state == kStateParryCounter) m_parryEffectShown = false;
    if (state >= kStateFirstOwn) {
        EnterOwnState(state, previous);
    } else if (state == kStateJump) {
        EnterJump(previous);
    } else {
        btPlayer::OnEnterState();
        if (state == kStateAir) {
            m_flags.SetFlags(kGrabAllowed);
            PlayAirPose(1);
            if (m_carrySpeed != 0.0f) m_flags.ClearFlags(0x90000u);
        }
    }
    m_carryJustEnded = false;
}

void btDaveravEruzar::EnterOwnState(int32 state, int32 previous) {
    const bool ground = IsOnGround();
    switch (state) {
        case kStateSlash: EnterSlash(previous, ground); break;
        case kStateSickleThrow: EnterSickleThrow(ground); break;
        case kStateSickleBlocked:
            EnterStagger();
            if (m_anim) m_anim->PlaySequence(ground ? "useItem" : "useItemAir", 1, 0.0f, true);
            if (previous == kStateJump && (m_carrySpeed != 0.0f || m_carryJustEnded)) m_flags.ClearFlags(kJumpPhysics);
            break;
        case kStateFly: EnterFly(); break;
        case kStateDashSlash: EnterDashSlash(); break;
        case kStateDashSlashSpin: EnterDashSlashSpin(); break;
        case kStateDashSlashLand:
            m_flags.SetFlagWord(0x2C00088);
            if (m_anim) m_anim->PlaySequence("dashSlashLand", 1, 1.0f, true);
            m_speedX = ApplyFacing(m_move.maxRunSpeed);
            PlaySound(kScytheSoundDashLand);
            m_carrySpeed = 0.0f;
            break;
        case kStateWallClimb: EnterWallClimb(); break;
        case kStateWallVault: EnterWallVault(previous); break;
        default: btPlayer::OnEnterState(); break;
    }
}

void btDaveravEruzar::EnterSlash(int32 previous, bool ground) {
    if (previous == kStateWallClimb) SetSpeedY(-5.0f);
    TryTurnAround();
    ResetAttackMask();
    if (ground) {
        m_flags.SetFlagWord(0x2C80080);
    } else {
        m_flags.SetFlagWord(0x1C90080);
        if (GetJumpHoldTime() > 0.0f && m_carrySpeed == 0.0f) m_flags.SetFlags(kJumpPhysics);
        if (m_carrySpeed != 0.0f) m_flags.ClearFlags(kRunBySpeedRule);
        m_speedX = 0.0f;
    }
    if (m_anim) m_anim->PlaySequence("slashStanding", 1, 1.0f, true);
    SetupCombatCore(kScytheSlash, false);
    m_combat.GetAttackData().SetAttacker(this);
    PlaySound(kScytheSoundSlash);
    m_attackBuf = 0;
}

void btDaveravEruzar::EnterSickleThrow(bool ground) {
    if ((!IsFacingLeft() && IsHoldingLeft()) || (IsFacingLeft() && IsHoldingRight())) FlipFacing();
    if (ground && m_body && !OnSlipperyGround()) m_body->ClearMovement();
    if (m_anim) m_anim->PlaySequence(ground ? "useItem" : "useItemAir", 1, 1.0f, false);
    m_projectileSpawned = false;
    m_carrySpeed = 0.0f;
    if (ground) {
        m_flags.SetFlagWord(0x2480888);
    } else {
        SetBodyGravity(-48.0f);
        m_flags.SetFlagWord(0x480880);
        if (GetJumpHoldTime() > 0.0f)
            m_flags.SetFlags(kJumpPhysics);
        else
            m_flags.ClearFlags(kJumpPhysics);
    }
}

void btDaveravEruzar::EnterFly() {
    if (m_anim) m_anim->PlaySequence("flyIntro", 1, 1.0f, false);
    PlaySound(kScytheSoundHover, 0.75f);
    ResetAttackMask();
    m_flags.SetFlagWord(0x400490);
    if (m_body) SetVelocity(tbVector3());
    SetBodyGravity(0.0f);
    m_tween.Start(kTweenCurve_InSine, kHoverTweenTime);
    m_speedX = 0.0f;
    m_carrySpeed = 0.0f;
}

void btDaveravEruzar::EnterDashSlash() {
    m_hitStopTime = 0.0f;
    m_spinAfterHit = false;
    m_attackBuf = 0;
    ResetAttackMask();
    m_flags.SetFlagWord(0xC00000);
    m_velocityFade.Reset();
    // The target was only remembered: the dash starts from where it was last seen. The
    // wind-up holds the body still, so the step back is a placement, not a velocity.
    if (m_snapPending) {
        SetPosition(m_snapPosition);
        m_snapPending = false;
    }
    if (m_anim) m_savedSpriteOffset = m_anim->GetOffset();
    FaceDirection(m_aimFacing != 0.0f ? m_aimFacing : ApplyFacing(1.0f));
    m_dashDir = tbVector3(ApplyFacing(1.0f), m_aimUp ? 0.75f : -0.75f, 0.0f);
    if (m_anim) {
        m_anim->PlaySequence("dashSlashStart", 1, 1.0f, true);
        m_anim->Update(0.0f);
    }
    m_tween.Start(kTweenCurve_OutSine, kDashTweenTime);
    SetupCombatCore(kScytheDashSlash, false);
    m_combat.GetAttackData().SetKnockbackDir(m_dashDir);
    if (m_body) SetVelocity(tbVector3());
    SetBodyGravity(0.0f);
    PlaySound(kScytheSoundDash);
}

void btDaveravEruzar::EnterDashSlashSpin() {
    m_flags.SetFlagWord(0xC10080);
    if (m_anim) m_anim->PlaySequence("spin", -1, 2.0f, true);
    m_speedX = 0.0f;
    m_spinDrift = ApplyFacing(-1.0f);
    PlaySound(kScytheSoundSpin);
    m_tween.Start(kTweenCurve_OutSine, InWater() ? 0.46666667f : 0.3f);
    ApplyGravity();
    SetSpeedY(18.0f);
    m_moveTimer = 0.0f;
    m_spinCeilingHit = false;
    SetCeilingStop(false);
    m_carrySpeed = 0.0f;
}

void btDaveravEruzar::EnterWallClimb() {
    m_flags.SetFlagWord(0x400048);
    ++m_climbCount;
    if (m_anim) m_anim->PlaySequence("wallClimb", 1, 1.0f, true);
    m_carrySpeed = ApplyFacing(-kWallJumpCarry);
    SetSpeedY(0.0f);
    SetBodyGravity(0.0f);
    PlaySound(kScytheSoundThrough);
    m_combat.SetAttackMask(0);
    SetupCombatCore(kScytheKick, false);
    m_moveTimer = 0.0f;
    m_tween.Start(kTweenCurve_OutSine, 0.25f);
    if (m_body) m_body->AddCollisionFlags(0xA0000, 0);
}

void btDaveravEruzar::EnterWallVault(int32 previous) {
    m_flags.SetFlagWord(0x4004C0);
    PlaySound(kScytheSoundSpin);
    if (m_anim) m_anim->PlaySequence("spin", -1, 2.0f, true);
    m_carrySpeed = 0.0f;
    m_jumpBuf = 0;
    m_tween.Start(kTweenCurve_OutSine, InWater() ? 0.41666666f : 0.3f);
    SetSpeedY(18.0f);
    m_vaultLift = 0.0f;
    if (previous == kStateWallClimb && m_lastStepY > 0.0f && m_state.GetDeltaTime() > 0.0f)
        m_vaultLift = m_lastStepY / m_state.GetDeltaTime();
    ApplyGravity();
    m_moveTimer = 0.0f;
}

void btDaveravEruzar::EnterJump(int32 previous) {
    const uint8 airJumps = m_airJumpCount;
    btPlayer::OnEnterState();
    m_flags.ClearFlags(kAllow_Attack);
    if (previous == kStateWallClimb && m_carrySpeed != 0.0f) {
        // The wall jump: away from the wall with the climb's carried speed, the air jump kept.
        m_airJumpCount = airJumps;
        if (m_anim) m_anim->PlaySequence("jumpRise", -1, 1.0f, true);
        FaceDirection(m_carrySpeed);
        m_flags.ClearFlags(0x90400u);
        m_flags.SetFlags(kGrabAllowed);
        if (f32(m_airJumpCount) < m_move.airJumps) m_flags.SetFlags(kAllow_Jump);
        m_flags.ClearFlags(kJumpPhysics);
        SetSpeedY(kWallJumpRise);
        if (m_body) {
            // Facing away now: the wall is behind.
            const tbVector3 half = m_body->GetHalfExtents();
            if (ProbeCategories(tbVector3(ApplyFacing(-0.1f), 0.0f, 0.0f), half.x - 0.1f, 0.5f, kClimbable) & 0x200u)
                PlaySound(kScytheSoundWallKick);
        }
        m_jumpHoldTime = 1.0f;
        m_climbCount = 0;
        KickPuff("effects/flipSpak.anb", "wallKickOut", GetPosition() + tbVector3(ApplyFacing(-0.6f), -1.4f, 0.0f),
                 0.33333334f);
        return;
    }
    if (previous == kStateWallClimb && m_climbCount > 0) {
        m_airJumpCount = airJumps;
        if (m_anim) m_anim->PlaySequence("spin", -1, 1.0f, false);
        SetSpeedY(22.0f);
        if (m_body) m_body->SetMovement(tbVector3(ApplyFacing(-1.0f), 0.0f, 0.0f));
        m_flags.ClearFlags(kJumpPhysics);
        return;
    }
    if (m_anim && m_anim->IsPlaying("jumpAirStart")) {
        // No air jump of its own: the hover takes its place.
        RequestState(kStateFly);
        return;
    }
    const uint32 ground = m_body && IsOnGround() ? m_body->GetGroundCategories() : 0u;
    if ((ground & 0x8000u) != 0) {
        JumpOffHit(tbVector3());
    } else if ((m_lastGroundCategories & 0x8000u) != 0) {
        JumpOffHit(GetRespawnPoint() - GetPosition());
    }
}

void btDaveravEruzar::UpdateState() {
    if (IsDestroyPending() || IsCopyActor()) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    const int32 state = m_state.GetState();
    const bool ground = IsOnGround();
    switch (state) {
        case kStateSlash: UpdateSlash(dt, t); return;
        case kStateSickleThrow: UpdateSickleThrow(ground, dt, t); return;
        case kStateSickleBlocked: UpdateSickleBlocked(ground, dt); return;
        case kStateFly: UpdateFly(dt, t); return;
        case kStateDashSlash: UpdateDashSlash(dt, t); return;
        case kStateDashSlashSpin: UpdateDashSpin(dt, t); return;
        case kStateDashSlashLand: UpdateDashSlashLand(dt); return;
        case kStateWallClimb: UpdateWallClimb(dt, t); return;
        case kStateWallVault: UpdateWallVault(dt); return;
        case kStateJump: UpdateJump(dt, t); return;
        case kStateAir:
            PlayAirPose(1);
            UpdateCarry(dt);
            btPlayer::UpdateState();
            return;
        case kStateIdle: UpdateIdle(); return;
        case kStateKOLaunch:
        case kStateKOAir:
            btPlayer::UpdateState();
            if (m_anim && m_anim->IsPlaying("getHit") && GetSpeedY() <= 2.0f) {
                if (!WearsAltCostume()) LeaveCloak();
                m_anim->PlaySequence("deathFall", 1, 1.0f, false);
                m_anim->Update(0.0f);
            }
            return;
        case kStateParryCounter:
            btPlayer::UpdateState();
            if (!m_parryEffectShown && IsPlayingParryAttack()) ShowParryCounter();
            return;
        case kStateDropIn:
            m_carrySpeed = 0.0f;
            m_snapPending = false;
            btPlayer::UpdateState();
            return;
        default: btPlayer::UpdateState(); return;
    }
}

void btDaveravEruzar::UpdateSickleThrow(bool ground, f32 dt, f32 t) {
    if (t <= 0.25f) {
        m_parrySlideFactor = 1.0f - m_state.GetProgress(1.0f / 6.0f);
        SetSpeedY(0.0f);
    } else {
        m_parrySlideFactor = 1.0f;
        ApplyGravity();
    }
    if (m_anim && !m_projectileSpawned && m_anim->GetBoolNode("projectile", false, m_anim->PeekFrameAfter(-dt)))
        ThrowSickle();
    if (ground) {
        ApplyFriction(dt * 40.0f);
        if (m_anim && m_anim->GetLoopsRemaining() == 0) {
            m_flags.SetFlags(kAllow_Run);
            RequestState(kStateIdle);
        }
    } else {
        m_flags.SetFlags(kRunBySpeedRule);
        m_speedX = 0.0f;
        if (m_anim && m_anim->GetLoopsRemaining() == 0) RequestState(kStateAir);
    }
}

void btDaveravEruzar::DriftWithCarry(f32 dt) {
    if (m_body) m_speedX = m_body->GetMovement().x;
    UpdateCarry(dt);
    if (m_carrySpeed == 0.0f)
        m_flags.SetFlags(kRunBySpeedRule);
    else
        m_flags.ClearFlags(kRunBySpeedRule);
}

void btDaveravEruzar::UpdateSickleBlocked(bool ground, f32 dt) {
    UpdateStagger(dt);
    if (!ground) {
        DriftWithCarry(dt);
    }
}

void btDaveravEruzar::UpdateFly(f32 dt, f32 t) {
    if (m_anim && m_anim->IsPlaying("flyIntro") && m_anim->GetLoopsRemaining() == 0)
        m_anim->PlaySequence("fly", -1, 1.0f, false);
    if (m_tween.IsDone()) m_flags.SetFlags(kAllow_Attack);
    f32 rise = (1.0f - m_tween.m_value) * 17.5f + 1.5f;
    m_tween.Update(dt);
    const f32 move = IsHoldingRight() ? 9.0f : (IsHoldingLeft() ? -9.0f : 0.0f);
    if (!m_tween.IsDone() && rise <= 0.0f) rise = 0.0f;
    SetSpeedY(rise);
    if (m_body) m_body->SetMovement(tbVector3(move, 0.0f, 0.0f));
    if (t >= kHoverTime || (m_tween.IsDone() && !IsFighterJumpHeld())) {
        m_jumpHoldTime = 10.0f;
        SetSpeedY(kHoverEndSpeed);
        m_flags.SetFlags(kGrabAllowed);
        RequestState(kStateJumpRise);
    }
}

void btDaveravEruzar::UpdateDashSlashLand(f32 dt) {
    ApplyFriction(m_move.maxRunSpeed / 20.0f * 60.0f * dt);
    if (m_anim && m_anim->GetLoopsRemaining() == 0) {
        if ((!IsFacingLeft() && IsHoldingLeft()) || (IsFacingLeft() && IsHoldingRight())) {
            RequestState(kStateSkid);
        } else {
            m_flags.SetFlags(kAllow_Run);
            RequestState(kStateIdle);
        }
    }
}

void btDaveravEruzar::UpdateIdle() {
    if (m_anim) {
        if (m_anim->IsPlaying("locketSitIntro") && m_anim->GetLoopsRemaining() == 0)
            m_anim->PlaySequence("locketSit", -1, 1.0f, false);
        if (m_anim->IsPlaying("locketSitOutro") && m_anim->GetLoopsRemaining() == 0) {
            m_anim->PlaySequence("idle", -1, 1.0f, false);
            m_anim->GetRenderObject().m_drawDepth = 1.0f;
        }
        if (m_anim->IsPlaying("locketSit") && m_anim->GetSequenceTime() >= kLocketUnlockTime &&
            tbGameFlow::GetState() == GAMESTATE_BATTLE_TOWERHUB && !IsComputerSlot()) {
            BattleUnlocks::Grant(kLocketUnlock, true, m_playerIndex);
        }
    }
    btPlayer::UpdateState();
}

void btDaveravEruzar::UpdateSlash(f32 dt, f32 t) {
    if (!m_anim) return;
    if (IsOnGround()) {
        ResetAirActions();
        if (m_carrySpeed != 0.0f && OnSlipperyGround()) m_speedX = m_carrySpeed;
        m_carrySpeed = 0.0f;
        if (m_jumpBuf > 0 && m_anim->GetBoolNode("buffer", false)) RearmJumpBuffer();
        if (m_attackBuf > 0 && m_anim->GetBoolNode("bufferAttack", false)) RearmAttackBuffer();
        if (m_anim->GetBoolNode("cancel", false))
            m_flags.SetFlags(kAllow_Jump);
        else
            m_flags.ClearFlags(kAllow_Jump);
        if (t <= 1.0f / 15.0f && m_airJumpCount == 0 && m_jumpBuf > 0) {
            // An early jump turns the slash into a rising one: the slash plays on while the
            // base's jump rise lifts the fighter.
            m_anim->Restart(1, 1.0f);
            m_jumpHoldTime = 0.0f;
            m_jumpBuf = 0;
            m_flags.SetFlags(kNoTurning | kJumpPhysics);
            PlaySound(m_jumpSoundId, m_jumpSoundVolume);
            SetSpeedY(0.0f);
            SetSpeedY(m_move.jumpSpeed);
        }
        ApplyFriction(m_move.maxRunSpeed / 18.0f * 60.0f * dt);
        m_flags.SetFlags(0x2000000u);
        m_flags.ClearFlags(0x80010000u);
        if (m_anim->GetLoopsRemaining() == 0) {
            m_flags.SetFlags(kAllow_Run);
            RequestState(kStateIdle);
        }
        return;
    }
    if (m_attackBuf > 0 && m_anim->GetBoolNode("bufferAttack", false)) RearmAttackBuffer();
    if (m_anim->GetFrame() == 0 || (m_attackBuf > 0 && IsInputEnabled())) {
        m_slashCancelWindow = true;
        if (m_dashSlashArmed) RequestState(kStateDashSlash, true);
    } else {
        m_slashCancelWindow = false;
    }
    DriftWithCarry(dt);
    m_flags.ClearFlags(0x2000008u);
    if (m_anim->GetLoopsRemaining() == 0 && !m_state.IsStatePending())
        RequestState(m_flags.HasAnyFlag(kJumpPhysics) && GetSpeedY() > 0.0f ? kStateJumpRise : kStateAir);
}

void btDaveravEruzar::UpdateDashSlash(f32 dt, f32 t) {
    if (!m_body) return;
    if (t >= kDashFastUntil) m_flags.SetFlags(kGrabAllowed);
    if (t >= 0.3f) RearmAttackBuffer();
    if (t < kDashWindUp) {
        SetVelocity(tbVector3());
        return;
    }
    if (m_hitStopTime > 0.0f && m_anim && m_anim->GetFrameTag() != 0) {
        m_hitStopTime -= dt;
        if (m_hitStopTime <= 0.0f) {
            AlignSpriteToBody();
            if (m_spinAfterHit) RequestState(kStateDashSlashSpin);
        } else if (m_spinAfterHit) {
            const int32 step = m_state.GetUpdateCount() % 3;
            const tbVector3 offset = m_anim->GetOffset();
            m_anim->SetOffset(tbVector3(m_savedSpriteOffset.x + (step == 0 ? 0.08f : (step == 2 ? -0.08f : 0.0f)),
                                        offset.y, offset.z));
        }
        SetVelocity(tbVector3());
        return;
    }
    if (m_anim && m_anim->IsPlaying("dashSlashStart")) {
        AlignSpriteToBody();
        m_anim->PlaySequence(m_aimUp ? "dashSlashUp" : "dashSlashDown", 1, 1.0f, true);
    }
    const f32 v = (1.0f - m_tween.m_value) * 24.0f + 12.0f;
    if (IsOnGround() && !m_aimUp && !(m_anim && m_anim->IsPlaying("dashSlashStart"))) {
        RequestState(kStateDashSlashLand);
        return;
    }
    if (m_body->IsTouchingCeiling() && t >= kDashFastUntil) {
        EndDash(true);
        return;
    }
    SetVelocity(tbVector3(v * m_dashDir.x, v * m_dashDir.y, 0.0f));
    if (t > kDashFastUntil) {
        if (m_tween.m_value >= 0.25f) m_flags.SetFlags(kAllow_Climb);
        m_tween.Update(dt);
        if (m_tween.m_value >= 0.8f && m_glowTip && m_glowTip->IsVisible()) HideGlow(m_aimUp);
        if (m_tween.IsDone()) EndDash(false);
    }
}

void btDaveravEruzar::UpdateDashSpin(f32 dt, f32 t) {
    const f32 end = InWater() ? kSpinTimeInWater : kSpinTime;
    if (m_anim && GetSpeedY() <= 4.0f) m_anim->SetSpeed(1.0f);
    m_moveTimer += dt;
    if (m_tween.IsDone() || m_moveTimer >= 0.13333334f) {
        m_flags.SetFlags(kRunBySpeedRule);
        if (m_airJumpCount == 0 && m_move.airJumps > 0.0f) m_flags.SetFlags(kAllow_Jump);
    }
    if (t >= 0.25f) {
        RearmAttackBuffer();
        if (m_itemBuf > 0) m_itemBuf = kBufferFrames;
    }
    if (m_moveTimer <= 0.33333334f) {
        m_tween.Update(dt);
        if (m_body && m_body->IsTouchingCeiling()) m_spinCeilingHit = true;
        SetSpeedY(m_spinCeilingHit ? 0.8f : (1.0f - m_tween.m_value) * 40.0f + 0.8f);
        if (m_body) m_body->SetMovement(tbVector3((1.0f - m_tween.m_value) * 20.0f * m_spinDrift, 0.0f, 0.0f));
    } else if (GetSpeedY() <= 4.0f) {
        m_flags.SetFlags(kGrabAllowed);
    }
    if (t > 0.5f) m_flags.SetFlags(0x410u);
    if (IsOnGround() && t >= 0.05f) {
        OnLand();
        return;
    }
    if (t >= end) {
        m_flags.SetFlags(0x410u | 0x80000040u);
        m_climbCount = 0;
        RequestState(kStateAir);
    }
}

void btDaveravEruzar::UpdateWallClimb(f32 dt, f32 t) {
    if (!m_anim || !m_body) return;
    // No jump off the wall on the frames where he is not yet on it.
    if (m_anim->GetBoolNode("aerial", false))
        m_flags.ClearFlags(kAllow_Jump);
    else
        m_flags.SetFlags(kAllow_Jump);
    const bool climbing = m_anim->IsPlaying("wallClimb");
    if (climbing) {
        MoveOnWall(dt);
    } else {
        SetSpeedY(0.0f);
    }
    if (climbing && SkipClimbFrames()) return;
    if (FinishWallClimb(climbing)) return;
    KeepToWall(t);
}

// The climb's own motion: the push off the wall with its hop, the pull up, or holding still.
void btDaveravEruzar::MoveOnWall(f32 dt) {
    m_moveTimer += dt;
    if (m_anim->GetBoolNode("offWall", false)) {
        if (GetSpeedY() == 0.0f && !m_body->IsTouchingCeiling() && !IsOnGround()) {
            SetSpeedY(InWater() ? kScytheOffWallHopInWater : kScytheOffWallHop);
            PlaySound(kScytheSoundHop);
        }
        m_tween.Update(dt);
        m_body->SetMovement(tbVector3(ApplyFacing((1.0f - m_tween.m_value) * -kScytheOffWallPush), 0.0f, 0.0f));
        ApplyGravity();
        if (IsOnGround()) OnLand();
    } else if (m_anim->GetBoolNode("climb", false)) {
        SetSpeedY(kScytheClimbSpeed);
        m_flags.SetFlags(kAllow_Attack);
    } else {
        SetSpeedY(0.0f);
    }
}

// The climb cuts short: to its top under a ceiling or above the camera's view, to its drop when
// down is pressed. True when it jumped to one of them.
bool btDaveravEruzar::SkipClimbFrames() {
    const int32 frame = m_anim->GetFrame();
    if (frame < kScytheClimbTopFrame && m_body->IsTouchingCeiling()) {
        m_anim->SetFrame(kScytheClimbTopFrame);
        m_anim->Update(0.0f);
        return true;
    }
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (frame < kScytheClimbViewTopFrame && camera &&
        camera->IsAboveView(GetPosition().y + kScytheClimbViewMargin, 0.0f, 1.0f, false)) {
        m_anim->SetFrame(kScytheClimbViewTopFrame);
        m_anim->Update(0.0f);
        return true;
    }
    if (frame < kScytheClimbLastDropFrame && IsDownPressed()) {
        m_anim->SetFrame(kScytheClimbDropFrame);
        m_anim->SetFrameTimeLeft(0.0f);
        m_anim->Update(0.0f);
        SetSpeedY(0.0f);
        return true;
    }
    return false;
}

// The climb's end plays out into a landing or a vault; a climb played out goes to the air.
// True when the climb is over for this frame.
bool btDaveravEruzar::FinishWallClimb(bool climbing) {
    if (m_anim->IsPlaying("wallClimbEnd")) {
        if (IsOnGround()) {
            OnLand();
            return true;
        }
        if (m_anim->GetLoopsRemaining() == 0) {
            m_carrySpeed = 0.0f;
            RequestState(kStateWallVault);
        }
        return true;
    }
    if (!climbing || m_anim->GetLoopsRemaining() == 0) {
        m_carrySpeed = 0.0f;
        RequestState(kStateAir);
        return true;
    }
    return false;
}

// The wall beside him: a hazard knocks him off, its top ends the climb (a vault when it comes at
// once), a ledge that refuses climbers holds him at the top frame.
void btDaveravEruzar::KeepToWall(f32 t) {
    const tbVector3 half = m_body->GetHalfExtents();
    const uint32 wall =
        ProbeCategories(tbVector3(ApplyFacing(half.x + kScytheWallProbeGap), half.y - kScytheWallProbeDrop, 0.0f),
                        kScytheWallProbeWidth, kScytheWallProbeHeight, kClimbable);
    const bool onWall = wall != 0;
    if (IsGrabbable() && (wall & kScytheHazardBit) != 0) {
        m_flags.ClearFlags(kScytheAllPermissions);
        RequestState(kStateKOAir);
        return;
    }
    const bool climbFrame = m_anim->GetBoolNode("climb", false);
    if (climbFrame && !onWall) {
        if (t < kScytheVaultWindow) {
            m_carrySpeed = 0.0f;
            RequestState(kStateWallVault);
        } else {
            m_anim->PlaySequence("wallClimbEnd", 1, 1.0f, false);
        }
        return;
    }
    if (climbFrame && ProbeCategories(tbVector3(ApplyFacing(half.x + kScytheWallProbeGap), kScytheRefusedProbeY, 0.0f),
                                      kScytheWallProbeWidth, kScytheRefusedProbeHeight, kClimbRefused) != 0) {
        m_anim->SetFrame(kScytheClimbTopFrame);
        m_anim->Update(0.0f);
        return;
    }
    if (m_jumpBuf > 0) m_combat.SetAttackMask(kScytheClimbJumpAttackMask);
}

void btDaveravEruzar::UpdateWallVault(f32 dt) {
    m_moveTimer += dt;
    if (m_moveTimer >= 1.0f / 15.0f) m_flags.SetFlags(0x10010u);
    if (m_moveTimer >= 0.13333334f && f32(m_airJumpCount) < m_move.airJumps) m_flags.SetFlags(kAllow_Jump);
    if (m_body && m_body->IsTouchingCeiling()) {
        if (GetSpeedY() >= 0.0f) m_moveTimer = 1.0f;
        if (m_anim) m_anim->SetSpeed(1.0f);
        m_tween.m_progress = 1.0f;
        m_flags.SetFlags(kGrabAllowed);
    } else if (m_moveTimer <= 0.4f) {
        m_tween.Update(dt);
        SetSpeedY(m_vaultLift + 0.8f + (1.0f - m_tween.m_value) * (InWater() ? 32.0f : 30.0f));
        if (m_tween.IsDone()) m_flags.SetFlags(kGrabAllowed);
    } else if (GetSpeedY() <= 4.0f) {
        m_flags.SetFlags(kGrabAllowed);
        if (m_anim) m_anim->SetSpeed(1.0f);
    }
    if (IsOnGround()) {
        OnLand();
        return;
    }
    if (GetSpeedY() <= -24.0f) {
        m_climbCount = 0;
        m_flags.SetFlags(kGrabAllowed);
        RequestState(kStateAir);
    }
}

void btDaveravEruzar::UpdateJump(f32 dt, f32 t) {
    UpdateCarry(dt);
    const int32 previous = m_state.GetPreviousState();
    if (t < 0.13333334f) {
        RearmAttackBuffer();
    } else {
        PlayAirPose(0);
        m_flags.SetFlags(kAllow_Attack);
        if (previous == kStateWallClimb) {
            if (t < 0.23333333f) {
                if (m_itemBuf > 0) m_itemBuf = kBufferFrames;
            } else {
                m_flags.SetFlags(kAllow_Special);
            }
        }
    }
    if (m_state.PassedTime(0.13333334f)) RearmAttackBuffer();
    if ((m_climbCount == 0 && GetSpeedY() <= 5.0f) || m_carrySpeed != 0.0f) m_flags.SetFlags(kGrabAllowed);
    btPlayer::UpdateState();
    if (m_state.IsStatePending() && m_state.GetPendingState() == kStateAir) RearmAttackBuffer();
}

void btDaveravEruzar::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    const int32 next = m_state.GetState();
    switch (left) {
        case kStateSlash: return;
        case kStateDashSlash:
            // The dash drives the body's own velocity; whatever follows moves him by its own
            // steering (the carry, the spin's drift, the run), so the dash's speed ends here. Left
            // on, it outlives the landing and holds him against a wall whatever way he runs.
            if (m_body) SetVelocityX(0.0f);
            if (next != kStateDashSlashSpin) {
                SetVisible(true);
                if (m_anim) m_anim->GetRenderObject().m_drawDepth = 1.0f;
            }
            ApplyGravity();
            return;
        case kStateWallVault: ApplyGravity(); return;
        case kStateDashSlashSpin:
            SetCeilingStop(true);
            ApplyGravity();
            return;
        case kStateDashSlashLand:
        case kStateSickleThrow: ApplyGravity(); return;
        case kStateSickleBlocked: RestoreSpriteOffset(); return;
        case kStateFly: ApplyGravity(); return;
        case kStateWallClimb:
            if (next != kStateJump) m_carrySpeed = 0.0f;
            ApplyGravity();
            if (m_body) m_body->ClearCollisionFlags(0xA0000, 0);
            return;
        case kStateIdle: {
            const bool sitting = m_anim && (m_anim->IsPlaying("locketSitIntro") || m_anim->IsPlaying("locketSit") ||
                                            m_anim->IsPlaying("locketSitOutro"));
            if (sitting) {
                m_anim->GetRenderObject().m_drawDepth = 1.0f;
                if (next == 8 || next == 9 || next == 10 || next == 19 || next == 20)
                    DebrisEffect::SpawnThrownLocket(GetEnv(), GetPosition() + tbVector3(ApplyFacing(0.8f), -0.2f, 0.0f),
                                                    ApplyFacing(1.0f), HasActorFlag1());
            }
            btPlayer::OnExitState();
            return;
        }
        default: btPlayer::OnExitState(); return;
    }
}
