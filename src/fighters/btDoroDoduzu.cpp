#include "fighters/btDoroDoduzu.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "enemies/EnemyTotemPiece.h"
#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"
#include "anim/tbParticleEffectComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/AttackShape.h"
#include "effects/AnimEffect.h"
#include "effects/ParticlePresets.h"
#include "effects/SpakEffect.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttackParameters.h"
#include "fighters/BattleAIAttacks.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAIScoreCurve.h"
#include "framework/ObjectUtil.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "heroes/DoroDoduzu.h"
#include "heroes/DoroDoduzuBombRat.h"
#include "heroes/DoroDoduzuCrown.h"
#include "objects/FloatingCrown.h"
#include "effects/PaletteFlashComponent.h"
#include "heroes/ZovaPoseThrone.h"
#include "objects/BlockObject.h"
#include "objects/LavaGooPool.h"
#include "objects/Rowboat.h"
#include "objects/VariableBlockObject.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsFixtureData.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbRayCastResult.h"
#include "physics/tbShapeQuery.h"
#include "math/tbShape.h"
#include "versus/BattleCostumeTable.h"
#include "scene/tbTransformComponent.h"
#include "world/tbGameCamera.h"

namespace {

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef kZovaBash = {1.0f, 24.0f, {0.5f, 1.15f, 0.0f}, 0, 34, 0.15000001f, 0.33333334f, 0x20000};
const AttackDef kZovaRoll = {1.0f, 20.0f, {0.3f, 1.2f, 0.0f}, 0, 35, 0.083333336f, 0.4f, 0x20000};
const AttackDef kZovaSpin = {1.0f, 24.0f, {0.0f, -1.0f, 0.0f}, 4, 4, 0.0f, 0.41666666f, 0x2002};

constexpr int32 kZovaBashAttackType = 34;
constexpr int32 kZovaJumpSound = 734, kZovaChargeFlash = 17;
constexpr f32 kZovaOverheadHeight = 4.0f;
constexpr f32 kZovaLadderSpeed = 8.3f;
constexpr f32 kZovaTransformCrownTime = 3.0f;
constexpr int32 kZovaFlag_FastRails = 243;
constexpr f32 kZovaRailSlopeDrop = -0.1f;
constexpr int32 kZovaImpactSparkRow = 7;
constexpr f32 kZovaImpactSparkAhead = 0.8f, kZovaImpactSparkBeyond = 0.6f, kZovaImpactSparkRaise = 0.3f;
constexpr int32 kZovaHotBlockType = 343;
/// The breakable blocks that the bash goes through.
constexpr int32 kZovaBreakableBlockTypes[] = {73, 74};
constexpr int32 kZovaHitRowboat = 2;
constexpr int32 kZovaGuardedType = 168, kZovaPlatterType = 14, kZovaBubbleType = 422, kZovaBattleTargetType = 425;
constexpr uint32 kZovaTweenCurve = 16;
constexpr f32 kZovaStartTime = 0.13333334f;
constexpr f32 kZovaWallGrace = 0.033333335f;
constexpr f32 kZovaStopTime = 0.13333334f, kZovaSkidTime = 0.2f;
constexpr f32 kZovaBounceHold = 0.1f;
constexpr f32 kZovaRecoilKick = 0.01f, kZovaRecoilGroundEnd = 0.23333333f, kZovaRecoilAirEnd = 0.35f;
constexpr f32 kZovaDeceleration = 45.0f, kZovaRollBrake = 170.0f;
constexpr f32 kZovaMomentumFadeStart = 0.33333334f;
constexpr f32 kZovaSpinAirSpeed = 11.0f;
constexpr f32 kZovaSpinHover = 0.083333336f, kZovaSpinHoverRise = 0.8f, kZovaSpinCeiling = 7.0f;
constexpr f32 kZovaLowCeilingRise = 4.0f;
constexpr f32 kZovaImpulseLaunch = 38.5f;
constexpr f32 kZovaRatSpawnBack = 1.4f;
constexpr f32 kZovaRedirectTime = 0.13333334f, kZovaDetonateTime = 0.21666667f;
/// The attack row that sends a bomb rat on; the others carry the king himself.
constexpr int32 kZovaRedirectRow = 4;
/// How far off the target a computer king starts a move that carries him along.
constexpr f32 kZovaLineUpReach = 4.0f;
constexpr uint32 kZovaOneWayCategory = 0x800;
constexpr uint32 kZovaProbeMask = 0x8205;
constexpr uint32 kZovaPlainWallCategories = kZovaOneWayCategory | 0x10000;
constexpr uint32 kZovaSlipCategory = 0x80000;
constexpr uint32 kZovaCanJumpGround = 0xc047;
/// Ground the roll kicks dust off, and how often.
constexpr uint32 kZovaDustyGround = 0x100000;
constexpr f32 kZovaDustPeriod = 0.05f;
constexpr int32 kZovaSoundBash = 728, kZovaSoundBounce = 729, kZovaSoundRecoil = 730, kZovaSoundRoll = 736,
                kZovaSoundRebound = 737, kZovaSoundPogo = 739, kZovaSoundSpin = 740, kZovaSoundThrow = 695,
                kZovaSoundJolt = 325, kZovaSoundRedirect = 374;

struct ZovaRatPalette {
    int32 king, rat;
};
constexpr ZovaRatPalette kZovaRatPalettes[] = {
    {798, 1006}, {799, 1007},  {800, 1008},  {801, 1009},  {865, 1013},  {866, 1014},
    {867, 1015}, {868, 1010},  {869, 1011},  {870, 1012},  {871, 1016},  {872, 1017},
    {873, 1018}, {1110, 1127}, {1296, 1002}, {1297, 1003}, {1298, 1004}, {1299, 1005},
};

using ZovaParams = BattleAIAttackParameters;
using ZovaCurve = BattleAIScoreCurve;

ZovaParams ZovaMelee(f32 sizeX, f32 sizeY, f32 offsetY) { return ZovaParams::Melee(sizeX, sizeY, offsetY); }

ZovaParams ZovaRollFlight(f32 size, f32 offsetX) {
    ZovaParams p;
    ZovaParams::MakeMeleeGrenade(&p, {size, {25.0f, 0.0f, 0.0f}, {0.0f, -70.0f, 0.0f}, 0.367f, offsetX, 0.1f, 22.0f},
                                 0.0f);
    return p;
}

BattleAIAttackEntry ZovaRow(BattleAIAttackEntry row, int32 second) {
    row.m_ints[0] = 1;
    row.m_ints[1] = second;
    row.m_ints[2] = -1;
    return row;
}

BattleAIAttackEntry ZovaSpinRow() {
    ZovaParams melee = ZovaMelee(1.2f, 2.0f, -1.0f);
    melee.m_word = 2;
    ZovaParams near;
    near.m_type = ZovaParams::kDropAttack;
    near.m_sizeX = 0.8f;
    near.m_sizeY = 0.75f;
    near.m_offsetY = -1.65f;
    ZovaParams far = near;
    far.m_sizeX = 5.0f;
    far.m_sizeY = 5.9f;
    far.m_offsetY = -2.6f;
    return ZovaRow(BattleAIAttackEntry::Row(1, "Spin", {110, 105})
                       .Class(16)
                       .Flags(0x7)
                       .Time(0.13333334f)
                       .Records(melee, near, far)
                       .Curve(ZovaCurve::Kind1(1.0f, 1.5f)),
                   1);
}

BattleAIAttackEntry ZovaRatBashRow() {
    ZovaParams flight;
    ZovaParams::MakeGrenade(&flight, {0.6f, {22.0f, 22.0f, 0.0f}, {0.0f, -96.0f, 0.0f}, 2.0f, 0.0f, 0.0f, 0.0f}, -1);
    return ZovaRow(BattleAIAttackEntry::Row(5, "Rat Bash", {102, 104})
                       .Class(16)
                       .Flags(0x7)
                       .Records(ZovaMelee(4.2f, 1.2f, -0.2f), flight, flight)
                       .Curve(ZovaCurve::Kind3(1.0f, 1.5f)),
                   0);
}

/// The box the chooser aims at: a player's body, else a small box round the position.
void ZovaTargetBox(const tbActor* target, tbVector3* centre, tbVector3* half) {
    *centre = target->GetPosition();
    *half = tbVector3(0.5f, 0.5f, 1.0f);
    const auto* player = dynamic_cast<const gkEnvPlayer*>(target);
    if (const tbPhysicsComponentBox2D* body = player ? player->GetBody() : nullptr) *half = body->GetHalfExtents();
}

// The two movements the king offers his brain: the bash (kind 4) and the spin (kind 5).
const BattleAIMovementConfig kZovaMovements[] = {
    {4, {8.8f, 0.0f, 0.0f}, 1, -1, -1, 0x1601, 3, 0x806, {}},
    {5, {6.76f, 4.95f, 0.0f}, 1, -1, -1, 0x1600, 2, 8, {1, 0, 0, 0}},
};

}  // namespace

const BattleAIAttackEntry btDoroDoduzu::s_attackParameters[kAttackRowCount] = {
    ZovaRow(BattleAIAttackEntry::Row(0, "Bash", {102, 104})
                .Class(0)
                .Flags(0x7)
                .Time(0.1f)
                .Records(ZovaMelee(4.2f, 1.6f, 0.0f), ZovaParams::None(), ZovaParams::None())
                .Curve(ZovaCurve::Kind1(1.0f, 2.0f)),
            0),
    ZovaSpinRow(),
    BattleAIAttackEntry::Row(2, "Roll", {107})
        .Class(0)
        .Flags(0x10046)
        .Records(ZovaMelee(4.2f, 1.2f, -0.2f), ZovaRollFlight(1.35f, 0.6f), ZovaRollFlight(1.15f, 1.2f))
        .Curve(ZovaCurve::Kind3(1.0f, 1.5f)),
    BattleAIAttackEntry::Row(3, "Rat", {111})
        .Class(1)
        .Flags(0x47)
        .Time(0.18333334f)
        .Records(ZovaMelee(2.0f, 0.7f, 0.7f),
                 ZovaParams::Grenade({0.6f, {8.0f, 35.0f, 0.0f}, {0.0f, -96.0f, 0.0f}, 4.0f, 0.6f, 0.1f, 9.0f}),
                 ZovaParams::Grenade({0.6f, {8.0f, 35.0f, 0.0f}, {0.0f, -96.0f, 0.0f}, 2.0f, 0.6f, 0.1f, 9.0f}))
        .Curve(ZovaCurve::Kind3(1.0f, 1.5f)),
    BattleAIAttackEntry::Row(4, "Redirect", {94})
        .Class(1)
        .Flags(0x7)
        .Records(ZovaMelee(4.2f, 1.2f, -0.2f), ZovaParams::None(), ZovaParams::None())
        .Curve(ZovaCurve::Kind3(1.0f, 1.5f)),
    ZovaRatBashRow(),
};

btDoroDoduzu::btDoroDoduzu(tbEnv* env, const FighterDef& def) : btPlayer(env, def) {
    SetCharacterType(kCharacterId);
    m_ladderSpeed = kZovaLadderSpeed;
    m_jumpSoundId = kZovaJumpSound;
    SetChargeFlashPreset(kZovaChargeFlash);
    m_combat.RefillHealth();
    m_combat.SetAttackShapeCount(2);
    // The crown costume: a crown floats over his head, drawn before his state runs.
    if (m_anim && WearsCostume(BattleCostumeTable::kCostume_KingCrown)) {
        m_floatingCrown = new (std::nothrow) FloatingCrown(m_anim, this, FloatingCrown::kKind_Baron);
        if (m_floatingCrown) {
            m_floatingCrown->SetShown(true);
            InsertComponent(m_floatingCrown, &m_state, true);
        }
    }
    ParticlePresets::AddSweatPair(env, this, m_sweat);
    // The king rides grind rails on a thin box at his feet.
    if (m_body) {
        const f32 lift = m_anim ? m_anim->GetOffset().y : 0.0f;
        m_rail.Init(m_screen, m_body, m_body->GetHalfExtents().x, 0.4f, 0.0f, tbVector3(0.0f, -lift - 0.4f, 0.0f));
        if (g_sessionManager.IsFlagSet(kZovaFlag_FastRails)) m_rail.m_speedScale = 2.0f;
        m_rail.m_slopeDrop = kZovaRailSlopeDrop;
        m_rail.m_noMove = 0;
        m_body->SetShouldCollide(&btDoroDoduzu::KeepsContact);
    }
    SetArrowHeight(kZovaOverheadHeight);
    m_bashTween.m_progress = 1.0f;
    m_rollTween.m_progress = 1.0f;
    SetAttacks(kAttackRowCount, s_attackParameters);
    if (BattleAIBrain* brain = GetBrain())
        brain->SetMovementConfigurations(int32(sizeof(kZovaMovements) / sizeof(kZovaMovements[0])), kZovaMovements);
}

btDoroDoduzu::~btDoroDoduzu() {
    if (tbActor* throne = m_throne.Get()) throne->SetFlag(kFlag_DestroyPending);
    m_throne.Set(nullptr);
    DoroDoduzu::SetAbilitySwitches(true, false, false);
    m_bashVictim.Set(nullptr);
    m_droppedCrown.Set(nullptr);
}

int32 btDoroDoduzu::RatPalette(int32 kingPalette) {
    for (const ZovaRatPalette& row : kZovaRatPalettes)
        if (row.king == kingPalette) return row.rat;
    return kDefaultRatPalette;
}

DoroDoduzuBombRat* btDoroDoduzu::GetBombRat() const {
    return static_cast<DoroDoduzuBombRat*>(m_objectRefs.Get(kRatGroup, 0));
}

// --- Overrides ----------------------------------------------------------------------------------

uint32 btDoroDoduzu::ComputeHitFlags(const AttackData& attack) {
    if (m_state.GetState() == kState_ShoulderBashRecoil) {
        tbActor* attacker = attack.GetAttacker();
        if (attacker && attacker->GetTypeKey() == EnemyTotemPiece::kTypeKey &&
            static_cast<EnemyTotemPiece*>(attacker)->HasRecentlyBlocked(this))
            return 0;
    }
    return btPlayer::ComputeHitFlags(attack);
}

void btDoroDoduzu::UpdateControl(f32 dt) {
    if (auto* block = dynamic_cast<BlockObject*>(m_bashVictim.Get())) {
        // The bash ran into it: its heat strikes once the bash's own update is over.
        if (CombatCore* core = block->GetCombat()) m_combat.ReceiveHit(core->GetAttackData(), 0);
    }
    m_bashVictim.Set(nullptr);
    // A corner counts as a wall on a side where no one-way wall was met.
    if (!m_oneWayLeft) m_wallLeft |= m_cornerLeft;
    if (!m_oneWayRight) m_wallRight |= m_cornerRight;
    m_oneWayLeft = m_oneWayRight = false;
    if (m_droppedCrown.Get() && !IsInDeathState()) {
        if (auto* crown = static_cast<DoroDoduzuCrown*>(m_droppedCrown.Get())) crown->Vanish();
        m_droppedCrown.Set(nullptr);
    }
    KeepAIGuard();
    KeepAIOutOfOwnBlast();
    btPlayer::UpdateControl(dt);
}

void btDoroDoduzu::MoveBetweenPoints(f32 dt, bool follower, const tbVector3& from, const tbVector3& to, f32 fraction) {
    btPlayer::MoveBetweenPoints(dt, follower, from, to, fraction);
    // A scripted move skips the control step: keep up what it would have kept.
    UpdateInputBuffers(dt);
    if (m_momentumClock > 0.0f) m_momentumClock = std::max(m_momentumClock, kBashHoldTime);
    if (m_bashTween.m_duration * m_bashTween.m_progress < 1.0f / 30.0f) m_bashTween.Update(1.0f / 30.0f);
    if (PaletteFlashComponent* flash = GetPaletteFlash()) flash->Update(dt);
    if (m_floatingCrown) m_floatingCrown->Update(dt);
}

void btDoroDoduzu::UpdateMovementPhysics(f32 dt) {
    btPlayer::UpdateMovementPhysics(dt);
    const int32 state = m_state.GetState();
    if ((state == kState_RatThrow || state == kStateStagger) && IsOnGround()) m_flags.ClearFlags(kJumpPhysics);
}

void btDoroDoduzu::PostUpdate(f32 dt) {
    btPlayer::PostUpdate(dt);
    m_wallLeft = m_wallRight = m_cornerLeft = m_cornerRight = 0;
    if (m_tauntByte && m_anim) {
        // The throne rises under him, then he sits on it until he lets go.
        if (m_anim->IsPlaying("throneRise") && m_anim->GetLoopsRemaining() == 0 && !m_anim->IsPlaying("cry"))
            m_anim->PlaySequence("throneIdle", -1, 1.0f, true);
        tbActor* throne = m_throne.Get();
        if (throne && (m_anim->IsPlaying("throneIdle") || m_anim->IsPlaying("throneRise")))
            throne->SetPosition(GetPosition() + tbVector3(0.0f, m_anim->GetOffset().y, 0.0f));
    }
    if (DoroDoduzuBombRat* rat = GetBombRat()) {
        if (HasActorFlag1())
            rat->SetFlag(kFlag_UnscaledTime);
        else
            rat->ClearFlag(kFlag_UnscaledTime);
    }
}

bool btDoroDoduzu::IsSweating() const { return m_sweat[0] && m_sweat[0]->IsEmitting(); }

void btDoroDoduzu::SetSweating(bool on) {
    for (tbParticleEffectComponent* sweat : m_sweat)
        if (sweat) sweat->SetEmitting(on);
}

void btDoroDoduzu::OnDownHeld(f32 time, bool up) {
    const f32 held = std::max(time, GetDownPoseTime());
    const f32 threshold = GetHoldThreshold();
    if (!up) {
        if (held <= threshold) {
            btPlayer::OnDownHeld(time, up);
            return;
        }
        if (!m_tauntByte) {
            m_tauntByte = true;
            ++m_tauntCount;
            if (m_anim) m_anim->PlaySequence("cry", -1, 1.0f, true);
            SetSweating(true);
        }
        return;
    }
    if (m_tauntByte || held <= threshold || IsFairyForm()) return;
    m_tauntByte = true;
    if (m_anim) m_anim->PlaySequence("throneRise", 1, 1.0f, true);
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 at = GetPosition() + tbVector3(0.0f, m_anim ? m_anim->GetOffset().y : 0.0f, 0.0f);
    auto* throne = new ZovaPoseThrone(env, this, at, IsFacingLeft() ? -1.0f : 1.0f, m_paletteIndex);
    m_throne.Set(throne);
    env->AddActor(throne);
}

void btDoroDoduzu::OnDownReleased() {
    if (m_tauntByte) SetSweating(false);
    btPlayer::OnDownReleased();
}

void btDoroDoduzu::Jolt(f32 speedY, f32 seconds) {
    if (IsFairyForm()) {
        btPlayer::Jolt(speedY, seconds);
        return;
    }
    const int32 state = m_state.GetState();
    if (IsDeathStateId(state) || (state >= 49 && state <= 51)) return;
    btPlayer::Jolt(speedY, seconds);
    m_airBashCount = 0;
    m_spinKind = kSpin_FromJolt;
    m_state.SetState(kState_SpinAttack, true);
    m_flags.ClearFlags(0x80010c7fu);
    PlaySound(kZovaSoundJolt);
}

void btDoroDoduzu::ApplyImpulse(f32 x, f32 y, f32 z) {
    btPlayer::ApplyImpulse(x, y, z);
    if (y == 0.0f) return;
    m_spinKind = kSpin_FromImpulse;
    m_state.SetState(kState_SpinAttack, true);
    m_velocityFade.SetY(45.0f, 0.43333334f);
    m_airBashCount = 0;
}

void btDoroDoduzu::EnterLowGravity() {
    m_move.jumpSpeed = 18.0f;
    m_move.maxRiseSpeed = 12.0f;
    m_move.jumpMinHold = 1.0f / 60.0f;
    m_move.jumpMaxHold = 0.46666667f;
    m_gravity = -40.0f;
    ApplyGravity();
    m_spinLaunchSpeed = 19.174999f;
    m_pogoHighSpeed = 16.225f;
    m_pogoMidSpeed = 9.9000006f;
    m_pogoLowSpeed = 5.5f;
    m_lowGravity = true;
}

void btDoroDoduzu::ApplyAirGravity() {
    if (m_lowGravity)
        ApplyGravity();
    else
        SetBodyGravity(kAirGravity);
}

void btDoroDoduzu::ResetAirActions() {
    if (m_state.GetState() != kStateLaunchedUp) m_airBashCount = 0;
    m_jumpHoldTime = 0.0f;
    // A spin launched from the ground touches it again in its first frames: only its own
    // landing ends it.
    if (m_state.GetState() != kState_SpinAttack) ClearSpinChannel();
    btPlayer::ResetAirActions();
}

bool btDoroDoduzu::TryStartSamuraiSlash(int32 direction) const {
    // The bash knocks loose what it runs into on the side it faces.
    if (m_state.GetState() != kState_ShoulderBash || direction == 0) return false;
    return (direction > 0) == !IsFacingLeft();
}

bool btDoroDoduzu::CanCollide(const tbCollisionContact& contact) {
    // The engine asks only about soft categories: true lets the body pass through.
    auto* owner = contact.other ? reinterpret_cast<tbActor*>(contact.other->GetUserIndex()) : nullptr;
    auto* pool = owner && owner->GetTypeKey() == LavaGooPool::kTypeKey ? dynamic_cast<LavaGooPool*>(owner) : nullptr;
    if (pool && std::fabs(contact.normal.x) > 0.3f && pool->IsSideContact(contact.normal.x)) {
        RequestState(kStateKOAir, true);
        return true;
    }
    return btPlayer::CanCollide(contact);
}

bool btDoroDoduzu::KeepsContact(tbPhysicsComponentBox2D* self, tbPhysicsComponentBox2D* other,
                                const tbVector3& direction) {
    const auto* king =
        self ? dynamic_cast<const btDoroDoduzu*>(reinterpret_cast<tbActor*>(self->GetUserIndex())) : nullptr;
    const tbActor* owner = other ? reinterpret_cast<const tbActor*>(other->GetUserIndex()) : nullptr;
    if (!king || !owner || king->m_state.GetState() != kState_ShoulderBash || std::fabs(direction.x) <= 0.3f)
        return true;
    const int32 type = owner->GetTypeKey();
    for (int32 breakable : kZovaBreakableBlockTypes)
        if (type == breakable) return false;
    const auto* block =
        type == VariableBlockObject::kTypeKey ? dynamic_cast<const VariableBlockObject*>(owner) : nullptr;
    return !(block && block->GetKind() == VariableBlockObject::kKind_Sand);
}

bool btDoroDoduzu::AcceptsOneWayContact(uint32 flags, const tbVector3& n) {
    const bool level = std::fabs(n.x) <= 0.1f, upright = std::fabs(n.y) <= 0.1f;
    if ((flags & 0x800) && !((level && n.y > 0.1f) || (flags & 0x1000))) return false;
    if ((flags & 0x1000) && !((level && n.y < -0.1f) || (flags & 0x800))) return false;
    if ((flags & 0x4000) && !((upright && n.x > 0.1f) || (flags & 0x2000))) return false;
    if ((flags & 0x2000) && !((upright && n.x < -0.1f) || (flags & 0x4000))) return false;
    return true;
}

void btDoroDoduzu::TrackWall(const tbCollisionContact& contact) {
    if (!contact.other || std::fabs(contact.normal.x) <= 0.5f) return;
    const b2Fixture* fixture = contact.otherShape.Get();
    uint32 categories = fixture ? tbPhysicsFixtureData::CategoryOf(fixture) : contact.other->GetCategoryBits();
    const uint32 flags = uint32(contact.other->GetCollisionFlags());
    if ((categories & kZovaOneWayCategory) && (flags & 0x7800) && !AcceptsOneWayContact(flags, contact.normal))
        categories &= ~kZovaOneWayCategory;
    const bool left = contact.normal.x > 0.5f;
    if (categories & kZovaPlainWallCategories) {
        (left ? m_oneWayLeft : m_oneWayRight) = true;
        return;
    }
    // A wall beside him, or one met only above or below his body (a corner).
    bool overlaps = true;
    if (m_body) {
        const tbVector3 own = m_body->GetPosition(), half = m_body->GetHalfExtents();
        const tbVector3 other = contact.other->GetPosition(), otherHalf = contact.other->GetHalfExtents();
        overlaps = own.y + half.y >= other.y - otherHalf.y && own.y - half.y <= other.y + otherHalf.y;
    }
    uint32& word = overlaps ? (left ? m_wallLeft : m_wallRight) : (left ? m_cornerLeft : m_cornerRight);
    word |= categories;
}

void btDoroDoduzu::OnCollision(const tbCollisionContact& contact) {
    auto* owner = contact.other ? reinterpret_cast<tbActor*>(contact.other->GetUserIndex()) : nullptr;
    if (owner && m_state.GetState() == kState_ShoulderBash &&
        (owner->GetTypeKey() == BlockObject::kTypeKey_Hot || owner->GetTypeKey() == kZovaHotBlockType)) {
        const auto* block = dynamic_cast<BlockObject*>(owner);
        if (block && block->GetCombat() && (block->GetCombat()->GetAttackMask() & 1)) m_bashVictim.Set(owner);
    }
    TrackWall(contact);
    const int32 state = m_state.GetState();
    const bool bashing =
        state == kState_ShoulderBash || (state == kState_ShoulderBashStop && m_state.GetTimeInState() <= 0.11666667f);
    auto* boat = owner && owner->GetTypeKey() == Rowboat::kTypeKey ? dynamic_cast<Rowboat*>(owner) : nullptr;
    if (boat && bashing && std::fabs(contact.normal.x) > 0.5f &&
        (boat->GetPosition().x > GetPosition().x) != IsFacingLeft()) {
        // A boat he is not aboard is shoved off, and throws him back the other way.
        if (boat->OnPlayerBash(this, GetPosition().x, 0.0f, 0.0f, ApplyFacing(1.0f))) m_bashHitBits |= kZovaHitRowboat;
    }
    btPlayer::OnCollision(contact);
}

void btDoroDoduzu::OnAttackRegistered(CombatCore* other, uint32 flags) {
    btPlayer::OnAttackRegistered(other, flags);
    if (m_state.GetState() == kState_RollIntro) RequestState(kState_RollHitRebound);
}

bool btDoroDoduzu::FighterQuery118() const {
    // Asks after array 13, though the rat lives in array 12: the answer stays as it always was.
    return m_objectRefs.Get(13, 0) == nullptr;
}

void btDoroDoduzu::GetZeroVector(tbVector3* out) const { *out = tbVector3(m_momentum, 0.0f, 0.0f); }

void btDoroDoduzu::DestroyAttachedEffects() {
    if (auto* crown = static_cast<DoroDoduzuCrown*>(m_droppedCrown.Get())) crown->Vanish();
    m_droppedCrown.Set(nullptr);
    btPlayer::DestroyAttachedEffects();
}

bool btDoroDoduzu::CanBeHit(const AttackData& hit) {
    // Mid-bash only another bash gets through.
    if (m_state.GetState() == kState_ShoulderBash && hit.GetType() != kZovaBashAttackType) return false;
    return btPlayer::CanBeHit(hit);
}

bool btDoroDoduzu::RequestAction(int32 kind) {
    const int32 state = m_state.GetState();
    switch (kind) {
        case kAction_Attack:
            if (state == kState_ShoulderBash) {
                RequestState(kState_RollIntro, false);
            } else if (m_airBashCount != 0 && !IsOnGround()) {
                return false;
            } else {
                RequestState(kState_ShoulderBashStart, true);
            }
            return true;
        case kAction_Special: {
            const DoroDoduzuBombRat* rat = GetBombRat();
            if (!rat) {
                RequestState(kState_RatThrow, true);
            } else if (rat->IsActive()) {
                RequestState(kStateStagger, true);
            } else {
                return false;
            }
            return true;
        }
        default: return btPlayer::RequestAction(kind);
    }
}

void btDoroDoduzu::IgnoreAttackOf(CombatCore* target, f32 seconds) {
    if (!target) return;
    AttackData::TimeoutEntry entry = target->GetAttackData().GetTimeoutEntry();
    entry.m_seconds = 0.0f;
    m_combat.AddDamageTimeout(entry, seconds);
}

void btDoroDoduzu::OnAttackLanded(CombatCore* target, uint32 flags) {
    const int32 state = m_state.GetState();
    const bool stunPending = m_state.IsStatePending() && IsStunStateId(m_state.GetPendingState());
    if (stunPending || m_combat.HasAttackLanded()) {
        m_momentum = m_momentumTarget = 0.0f;
        m_spinSteered = false;
        m_momentumClock = 0.0f;
        m_bashTween.m_progress = 1.0f;
        m_spinClock = -1.0f;
        m_spinAirSpeed = 0.0f;
        btPlayer::OnAttackLanded(target, flags);
        return;
    }
    const tbActor* other = target ? target->GetOwnerEntity() : nullptr;
    if (other && other->GetTypeKey() == kZovaGuardedType) IgnoreAttackOf(target, 0.2f);
    const bool spinning = state == kState_SpinAttack ||
                          ((state == kStateAir || state == kStateJump) && m_anim && m_anim->IsPlaying("spinAttack"));
    bool bounced = false;
    if ((flags & (0x40000 | 0x400)) == 0 && spinning) {
        bounced = true;
        // What he bounced off cannot hurt him as he leaves it.
        IgnoreAttackOf(target, 1.0f / 15.0f);
        m_spinLandHitClock = 0.0f;
        m_flags.ClearFlags(kJumpPhysics);
        if (state != kState_SpinAttack) {
            m_spinSteerDelay = 0.0f;
            RequestState(kState_SpinAttack);
        }
        if (flags & 0x80000) ApplyImpulse(0.0f, 1.0f, 0.0f);
        if (flags & 0x72) {
            PlaySound(kZovaSoundPogo);
            m_airBashCount = 0;
            m_spinKind = kSpin_FromStrike;
            const f32 speed = (flags & 0x40) ? m_pogoHighSpeed : (flags & 0x10) ? m_pogoLowSpeed : m_pogoMidSpeed;
            // Two frames after a launch a weaker bounce keeps the stronger launch.
            if (speed > m_spinLaunch || m_spinFreshFrames == 0) m_spinLaunch = speed;
            m_spinHoverClock = 0.0f;
            m_spinClock = 0.0f;
            m_spinFreshFrames = 2;
            m_velocityFade.Reset();
        }
    }
    if (other && state == kState_ShoulderBash &&
        (other->GetTypeKey() == DoroDoduzuBombRat::kTypeKey || other->GetTypeKey() == kZovaPlatterType ||
         other->GetTypeKey() == kZovaBubbleType)) {
        m_combat.StartHitStop(m_anim, 1.0f / 12.0f, 1);
    }
    btPlayer::OnAttackLanded(target, flags);
    const bool bashing = state == kState_ShoulderBash || state == kState_ShoulderBashStop;
    if (bashing && !bounced && (flags & (0x40000 | 0x400)) == 0 && ((flags & 0x80) == 0 || (flags & 0x70) != 0)) {
        if (flags & 0x800000) {
            RequestState(kState_ShoulderBashRecoil);
            return;
        }
        if (other) {
            IgnoreAttackOf(target, 0.2f);
            const AttackData& attack = target->GetAttackData();
            if (attack.GetType() == 37) m_bashRecoilKnock = 35.0f * attack.GetKnockbackDir().x;
            if (other->GetTypeKey() == kZovaBattleTargetType) {
                StartHitStop(1.0f / 15.0f);
                m_combat.StartHitStop(m_anim, 1.0f / 15.0f, 1);
            }
            if (other->GetTypeKey() == 1) m_bashHitFighter = true;
        }
        m_flags.ClearFlags(0x80000c7fu);
        RequestState(kState_ShoulderBashBounce);
    } else if (state == kState_ShoulderBash && (flags & 0x40000) == 0) {
        StartHitStop(1.0f / 15.0f);
    } else if (state == kState_RollIntro && (flags & (0x40000 | 0x200)) == 0) {
        const bool settling = m_state.IsStatePending() &&
                              (m_state.GetPendingState() == kStateIdle || m_state.GetPendingState() == kStateRun ||
                               m_state.GetPendingState() == kStateAir);
        if (!m_state.IsStatePending() || settling) RequestState(kState_RollHitRebound);
    }
}

// --- The two motion channels ------------------------------------------------------------------------

bool btDoroDoduzu::KeepsMomentum(int32 state) const {
    switch (state) {
        case kStateAir:
        case kStateJump:
        case kStateJumpRise:
        case kStateLaunchedUp:
        case kState_ShoulderBash:
        case kState_ShoulderBashStop:
        case kState_ShoulderBashStart:
        case kState_RollIntro:
        case kState_RollHitRebound:
        case kState_RollWallRebound:
        case kState_RatThrow: return true;
        default: return false;
    }
}

void btDoroDoduzu::ClearMomentumChannel() {
    m_spinSteered = false;
    m_momentum = m_momentumTarget = 0.0f;
    m_momentumClock = 0.0f;
    m_bashTween.m_progress = 1.0f;
}

void btDoroDoduzu::ClearSpinChannel() {
    m_spinClock = -1.0f;
    m_spinAirSpeed = 0.0f;
}

void btDoroDoduzu::EntryPrologue(int32 state) {
    m_entryMomentum = m_momentum;
    m_rollByte = false;
    m_ratsThrown = 0;
    if (!KeepsMomentum(state))
        ClearMomentumChannel();
    else if (std::fabs(m_momentum) > kBashSpeed)
        m_momentum = ApplyFacing(kBashSpeed);
    if (state == kStateAir || state == kStateJumpRise || state == kState_SpinAttack) return;
    if (state == kState_RatThrow) {
        // A throw out of a fresh spin keeps a little of the spin's drift as its run.
        if (m_spinClock < 0.26666668f && m_spinKind == kSpin_FromBash)
            m_spinAirSpeed = std::max(-10.0f, std::min(10.0f, m_spinAirSpeed));
        m_speedX += m_spinAirSpeed;
    }
    ClearSpinChannel();
}

void btDoroDoduzu::RunMomentum(f32 dt, bool stopAtWalls, bool handOver) {
    m_momentumClock += dt;
    const bool tweening = !m_bashTween.IsDone();
    if (tweening) {
        if (m_momentumClock > kBashHoldTime) m_bashTween.Update(dt);
        if (m_momentumTarget != 0.0f) {
            m_momentum = m_momentumTarget =
                ApplyFacing(kBashCruise + (1.0f - m_bashTween.m_value) * (kBashSpeed - kBashCruise));
        }
        if (m_bashTween.IsDone()) ApplyGravity();
    }
    const bool braking = m_state.GetState() == kState_RollIntro && HoldingAgainstFacing();
    const f32 deceleration = braking ? kZovaRollBrake : kZovaDeceleration;
    const f32 run = m_move.maxRunSpeed;
    if (m_momentum != 0.0f && m_momentumClock >= kZovaMomentumFadeStart) {
        m_momentumTarget = 0.0f;
        if (std::fabs(m_momentum) > run) {
            const f32 step = deceleration * dt;
            m_momentum += m_momentum > 0.0f ? -step : step;
            if (std::fabs(m_momentum) <= run) {
                m_momentum = ApplyFacing(run);
                if (m_body) SetVelocityX(0.0f);
            }
        }
    }
    if (stopAtWalls && m_momentum != 0.0f && m_body && m_body->IsTouchingWall(m_momentum < 0.0f)) {
        m_momentum = m_momentumTarget = 0.0f;
        if (handOver) m_flags.SetFlags(kRunBySpeedRule);
    }
    if (!m_body || m_momentum == 0.0f) return;
    if (!m_bashTween.IsDone() || !handOver) {
        m_body->AddMovementX(m_momentum);
        return;
    }
    if (std::fabs(m_momentum) <= run) {
        m_body->AddMovementX(m_momentum);
        m_flags.SetFlags(kRunBySpeedRule);
        if (m_state.GetState() == kStateLaunchedUp) {
            m_speedX += m_momentum;
        } else if ((m_momentum > 0.0f && HoldingRight()) || (m_momentum < 0.0f && HoldingLeft())) {
            m_speedX = m_momentum;
        }
        m_momentum = 0.0f;
    } else {
        m_flags.ClearFlags(kRunBySpeedRule);
        m_body->AddMovementX(m_momentum);
    }
}

void btDoroDoduzu::RunSpin(f32 dt) {
    if (m_spinClock < 0.0f || !m_body) return;
    m_spinClock += dt;
    const f32 t = m_spinClock;
    if (t <= 0.1f) SetVelocityY(m_spinLaunch * (1.0f - t / 0.083333336f) + m_spinLaunch);
    if (!(m_wind.IsPushedSideways() && m_wind.IsPushedVertically())) {
        if (GetBodyVelocity().y <= 0.0f) {
            if (m_spinHoverClock <= kZovaSpinHover) {
                m_spinHoverClock += dt;
                SetVelocityY(kZovaSpinHoverRise);
            } else {
                m_spinHoverClock = 4.0f;
            }
        }
    }
    if (m_body->IsTouchingCeiling() && GetBodyVelocity().y > kZovaSpinCeiling) SetVelocityY(kZovaSpinCeiling);
    if (t >= 0.2f) m_spinSteered = true;
    if (m_flags.HasAnyFlag(kRunBySpeedRule)) return;
    const f32 rate = (m_rollByte ? 9.0f : 100.0f) * dt;
    if (m_spinSteer != 0.0f && m_body->IsTouchingWall(m_spinSteer < 0.0f)) {
        m_spinSteered = true;
        m_spinSteer = 0.0f;
    } else if (t >= m_spinSteerDelay) {
        if (HoldingLeft()) {
            m_spinDirection = -1.0f;
            if (m_spinSteer > -1.0f) {
                m_spinSteered = true;
                m_spinSteer -= rate;
            }
        } else if (HoldingRight()) {
            m_spinDirection = 1.0f;
            if (m_spinSteer < 1.0f) {
                m_spinSteered = true;
                m_spinSteer += rate;
            }
        } else if (m_spinSteered) {
            m_spinSteer = m_spinSteer > 0.0f ? std::max(0.0f, m_spinSteer - rate) : std::min(0.0f, m_spinSteer + rate);
        }
    }
    m_spinSteer = std::max(-1.0f, std::min(1.0f, m_spinSteer));
    m_spinAirSpeed = kZovaSpinAirSpeed * m_spinSteer;
    m_body->AddMovementX(m_spinAirSpeed);
    if (t >= 0.26666668f && std::fabs(m_spinAirSpeed) < 1.0f) m_spinAirSpeed = 0.0f;
}

// --- Helpers ------------------------------------------------------------------------------------------

bool btDoroDoduzu::CanJump() const {
    return m_body && m_body->IsOnGround() && (m_body->GetGroundCategories() & kZovaCanJumpGround) != 0;
}

bool btDoroDoduzu::HoldingAgainstFacing() const { return IsFacingLeft() ? HoldingRight() : HoldingLeft(); }

void btDoroDoduzu::SettleAfterMove() {
    if (!IsOnGround()) {
        RequestState(kStateAir);
        return;
    }
    ResetAirActions();
    const bool left = HoldingLeft(), right = HoldingRight();
    if (!left && !right && !IsRidingRail()) {
        m_speedX = 0.0f;
        m_flags.SetFlags(kAllow_Run);
        RequestState(kStateIdle);
        return;
    }
    m_speedX = right ? m_move.maxRunSpeed : -m_move.maxRunSpeed;
    RequestState(kStateRun, true);
}

// --- States ---------------------------------------------------------------------------------------

void btDoroDoduzu::OnEnterState() {
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    EntryPrologue(state);
    // Attack boxes held at a wall are let go by any state but the bash's impacts.
    if (state != kState_ShoulderBashBounce && state != kState_ShoulderBashRecoil)
        if (AttackShape* shape = m_combat.GetAttackShape()) shape->SetFrozen(false);
    switch (state) {
        case kState_ShoulderBashStart: EnterBashStart(); break;
        case kState_ShoulderBash: EnterBash(); break;
        case kState_ShoulderBashStop: EnterBashStop(); break;
        case kState_ShoulderBashBounce:
        case kState_ShoulderBashRecoil: EnterBashImpact(state); break;
        case kState_RollIntro: EnterRollIntro(); break;
        case kState_RollHitRebound:
        case kState_RollWallRebound: EnterRollRebound(); break;
        case kState_SpinAttack: EnterSpin(previous); break;
        case kStateParryCounter:
            m_fanfareShown = false;
            btPlayer::OnEnterState();
            break;
        case kState_RatThrow: EnterRatThrow(previous); break;
        case kStateStagger: EnterStagger(); break;
        case kStateHurt:
        case kStateHurtHeavy:
        case 10:
            ClearMomentumChannel();
            ClearSpinChannel();
            m_airBashCount = 0;
            btPlayer::OnEnterState();
            break;
        case kStateLaunchedUp:
            btPlayer::OnEnterState();
            m_airBashCount = 0;
            break;
        case kStateJump:
            ClearMomentumChannel();
            if ((previous == kState_RollIntro || previous == kState_ShoulderBash) && IsOnGround()) m_airBashCount = 0;
            btPlayer::OnEnterState();
            break;
        case kStateAir:
            btPlayer::OnEnterState();
            if (BashStarted()) m_flags.ClearFlags(kRunBySpeedRule);
            ApplyAirGravity();
            break;
        case kStateKOGround:
            btPlayer::OnEnterState();
            DropCrown(false);
            break;
        case kStateRespawn:
            if (m_floatingCrown) {
                m_floatingCrown->SetShown(true);
                m_floatingCrown->Update(0.0f);
            }
            btPlayer::OnEnterState();
            break;
        case kStateFairyFly:
        case kStateLineUpTaunt:
            if (m_floatingCrown && IsFairyForm()) m_floatingCrown->SetShown(false);
            btPlayer::OnEnterState();
            break;
        case kStateFairyTransformOut:
            if (m_floatingCrown && IsFairyForm()) m_floatingCrown->SetShown(true);
            btPlayer::OnEnterState();
            break;
        case kStateDropIn:
            ClearMomentumChannel();
            ClearSpinChannel();
            if (m_floatingCrown) m_floatingCrown->SetShown(true);
            btPlayer::OnEnterState();
            break;
        default: btPlayer::OnEnterState(); break;
    }
}

void btDoroDoduzu::EnterBashStart() {
    m_bashHitBits = 0;
    ClearMomentumChannel();
    ClearSpinChannel();
    // A bash pressed out of his spin sets off the way the stick holds, on a computer's pad as on
    // a controller: the spin's end turns him only to the way the stick held before the press.
    TurnToHeldWay();
    if (!IsOnGround()) {
        SetBodyGravity(0.0f);
        if (m_body) SetVelocityY(0.0f);
        ++m_airBashCount;
    }
    if (m_body) SetVelocity(tbVector3());
    m_speedX = 0.0f;
    m_flags.SetFlagWord(0xc00080);
    if (m_anim) m_anim->PlaySequence("shoulderBashStart", 1, 1.0f, true);
    m_velocityFade.Reset();
    PlaySound(kZovaSoundBash);
}

void btDoroDoduzu::EnterBashStop() {
    m_flags.SetFlagWord(0xc004c0);
    m_dustTimer = 0.0f;
    if (CanJump()) {
        m_flags.SetFlags(kAllow_Jump);
        m_airBashCount = 0;
    } else if (!IsOnGround()) {
        m_airBashCount = 1;
    }
    const char* name = m_skidStop ? "shoulderBashSkid" : IsOnGround() ? "shoulderBashStop" : "shoulderBashStopAir";
    if (m_anim) m_anim->PlaySequence(name, -1, 1.0f, true);
    m_flags.ClearFlags(kAllow_Attack);
    m_speedX = m_momentum;
    SetBodyGravity(0.0f);
    if (m_body) SetVelocityY(0.0f);
    ClearMomentumChannel();
}

void btDoroDoduzu::EnterRollIntro() {
    if (m_anim) m_anim->PlaySequence("rollIntro", 1, 1.0f, true);
    m_sound.Stop(kZovaSoundBash, true);
    PlaySound(kZovaSoundRoll);
    ApplyAirGravity();
    SetupCombatCore(kZovaRoll, false);
    ResetAttackMask();
    m_combat.SetAttackEnabled(true);
    m_rollByte = true;
    m_dustTimer = 0.0f;
    // A burst (a press inside the recovery window) stops the bash before the roll, which then
    // runs the way he faces: the burst has turned him to the stick if it was held.
    m_momentum = m_entryMomentum != 0.0f ? std::copysign(kBashSpeed, m_entryMomentum) : ApplyFacing(kBashSpeed);
    m_momentumClock = 0.13333333f;
    m_bashTween.m_begin = 0.0f;
    m_bashTween.m_change = 1.0f;
    m_bashTween.Start(kZovaTweenCurve, 1.0f / 6.0f);
    m_flags.SetFlagWord(0x22c808c0);
}

void btDoroDoduzu::EnterRollRebound() {
    if (m_anim) m_anim->PlaySequence("roll", 1, 1.0f, true);
    ApplyAirGravity();
    SetupCombatCore(kZovaRoll, false);
    ResetAttackMask();
    m_combat.SetAttackEnabled(true);
    m_momentum = 0.0f;
    m_speedX = 0.0f;
    m_rollByte = true;
    ClearMomentumChannel();
    m_rollTween.m_begin = 0.0f;
    m_rollTween.m_change = 1.0f;
    m_rollTween.Start(kTweenCurve_Linear, 0.13333334f);
    m_flags.SetFlagWord(0x22c808c0);
    if (m_body) SetVelocityY(8.7f);
    PlaySound(kZovaSoundRebound);
}

void btDoroDoduzu::EnterRatThrow(int32 previous) {
    m_throwHandedMomentum = false;
    if (!m_bashTween.IsDone() || m_momentum != 0.0f) {
        m_speedX = m_momentum;
        ClearMomentumChannel();
        m_throwHandedMomentum = true;
    } else if (previous == kState_ShoulderBashStop) {
        m_throwHandedMomentum = true;
    }
    if (previous == kState_SpinAttack && m_body && GetBodyVelocity().y > m_move.jumpSpeed)
        SetVelocityY(m_move.jumpSpeed);
    TryTurnAround();
    if (IsOnGround()) {
        if (m_body && !IsRidingRail()) m_body->ClearMovement();
        m_flags.SetFlagWord(0x22480888);
        ApplyGravity();
    } else {
        m_flags.SetFlagWord(0x20480880 | kRunBySpeedRule | (previous == kStateJump ? kJumpPhysics : 0u));
    }
    if (m_anim) m_anim->PlaySequence("throw", 1, 1.0f, true);
    PlaySound(kZovaSoundThrow);
    m_flags.ClearFlags(kAllow_Jump);
    if (m_body && GetBodyVelocity().y > 20.0f) SetVelocityY(20.0f);
    m_ratsThrown = 0;
    m_momentum = 0.0f;
}

void btDoroDoduzu::EnterStagger() {
    if (m_anim) m_anim->PlaySequence("proclamationIdle", 1, 0.0f, true);
    btPlayer::OnEnterState();
    m_detonateArmed = false;
    m_flags.ClearFlags(kAllow_Jump);
    m_redirectDone = false;
    if (m_body && GetBodyVelocity().y > 20.0f) SetVelocityY(20.0f);
    if (DoroDoduzuBombRat* rat = GetBombRat()) {
        PlaySound(kZovaSoundRedirect);
        m_detonateArmed = true;
        m_redirectDone = rat->Redirect();
    }
}

void btDoroDoduzu::EnterBash() {
    ++m_airBashCount;
    m_dustTimer = 0.0f;
    m_skidStop = false;
    ResetAttackMask();
    m_flags.SetFlagWord(0xc00480);
    if (m_anim) m_anim->PlaySequence("shoulderBash", -1, 1.0f, true);
    SetupCombatCore(kZovaBash, false);
    m_combat.SetAttackEnabled(true);
    m_speedX = 0.0f;
    if (m_body) SetVelocity(tbVector3());
    m_momentumClock = 0.0f;
    m_momentum = m_momentumTarget = ApplyFacing(kBashSpeed);
    m_bashTween.m_begin = 0.0f;
    m_bashTween.m_change = 1.0f;
    m_bashTween.Start(kZovaTweenCurve, kBashEaseTime);
    SetBodyGravity(0.0f);
    m_velocityFade.Reset();
}

void btDoroDoduzu::EnterBashImpact(int32 state) {
    m_flags.SetFlagWord(0xc00080);
    SetBodyGravity(0.0f);
    if (m_body) {
        SetVelocity(tbVector3());
        m_body->ClearMovement();
    }
    // The spark flies where the shoulder met the wall: at the wall a sweep was heading for.
    const f32 reach =
        m_sweepDistance != 0.0f ? std::fabs(m_sweepDistance) + kZovaImpactSparkBeyond : kZovaImpactSparkAhead;
    if (tbEnv* env = GetEnv()) {
        const tbVector3 at = GetPosition() + tbVector3(ApplyFacing(reach), kZovaImpactSparkRaise, 0.0f);
        if (auto* spark = new (std::nothrow) SpakEffect(env, at, ApplyFacing(1.0f), kZovaImpactSparkRow, 0.0f)) {
            if (HasActorFlag1()) spark->SetFlag(kFlag_UnscaledTime);
            env->AddActor(spark);
        }
    }
    m_sweepDistance = m_sweepRemaining;
    PlaySound(state == kState_ShoulderBashBounce ? kZovaSoundBounce : kZovaSoundRecoil);
    ClearMomentumChannel();
    m_speedX = 0.0f;
    if (state == kState_ShoulderBashRecoil && m_anim) m_anim->PlaySequence("shoulderBash", 1, 1.0f, true);
}

void btDoroDoduzu::EnterSpin(int32 previous) {
    if (BattleAIBrain* brain = GetBrain()) brain->NotifyMove(5, 8, 0x1600);
    m_flags.SetFlagWord(0x4804c0);
    if (m_anim) m_anim->PlaySequence("spinAttack", -1, 1.0f, true);
    SetupCombatCore(kZovaSpin, previous != kState_ShoulderBashBounce);
    m_spinLandHitClock = 0.0f;
    ApplyGravity();
    ClearMomentumChannel();
    m_combat.SetAttackEnabled(false);
    PlaySound(kZovaSoundSpin);
    m_spinHoverClock = 0.0f;
    m_spinFreshFrames = 2;
    m_spinClock = 0.0f;
    if (m_spinKind == kSpin_FromBash) {
        m_spinDirection = ApplyFacing(1.0f);
        m_spinLaunch = m_spinLaunchSpeed;
        m_spinSteer = ApplyFacing(-0.2f);
    } else if (m_spinKind == kSpin_FromJolt || m_spinKind == kSpin_FromImpulse) {
        const f32 held = HoldingLeft() ? -1.0f : HoldingRight() ? 1.0f : 0.0f;
        if (held != 0.0f && (held < 0.0f) != IsFacingLeft()) FlipFacing();
        m_spinSteer = 0.5f * held;
        m_spinLaunch = kZovaImpulseLaunch;
        m_spinDirection = ApplyFacing(1.0f);
        m_flags.SetFlags(kAllow_Attack);
    } else {
        m_flags.SetFlags(kAllow_Attack);
    }
    m_spinAirSpeed = kZovaSpinAirSpeed;
    m_speedX = 0.0f;
}

void btDoroDoduzu::ThrowRat() {
    tbEnv* env = GetEnv();
    if (!env || !m_anim) return;
    const tbVector3 node = m_anim->GetNodePosition("throw");
    if (node.x == 0.0f && node.y == 0.0f) return;
    const tbVector3 at = WrapAttackPoint(node + m_anim->GetOffset() + GetPosition() +
                                         tbVector3(ApplyFacing(-kZovaRatSpawnBack), 0.0f, 0.0f));
    const f32 facing = IsFacingLeft() ? -1.0f : 1.0f;
    DoroDoduzuBombRat::Def def;
    def.fallback = GetPosition();
    def.position = at;
    def.facing = facing;
    def.flags = GetAttackMask();
    def.playerIndex = m_playerIndex;
    def.battle = true;
    auto* rat = new DoroDoduzuBombRat(env, def);
    SetActorScreenWrapRecursive(rat, false);
    rat->SetPaletteIndex(RatPalette(m_paletteIndex));
    rat->SetLaunchVelocity(tbVector3(kRatThrowSpeedX * facing, kRatThrowSpeedY, 0.0f));
    rat->Update(0.0f);
    env->AddActor(rat);
    ModifyCombatCore(&rat->GetCombat(), true, false);
    m_objectRefs.Add(kRatGroup, rat);
    ApplyGravity();
    ++m_ratsThrown;
    if (IsOnGround()) m_flags.SetFlags(kAllow_Jump);
    if (!m_throwHandedMomentum) m_flags.SetFlags(0x90000);
}

void btDoroDoduzu::DropCrown(bool poppedUp) {
    gkEnv* env = m_screen;
    if (!env || IsFairyForm()) return;
    tbVector3 point = m_anim ? m_anim->GetNodePosition("crown") : tbVector3();
    point.x = ApplyFacing(point.x);
    tbVector3 at = GetPosition() + point - tbVector3(0.0f, poppedUp ? 3.0f : 1.0f, 0.0f);
    // A worn crown leaves from where it floats.
    if (!poppedUp && m_floatingCrown && m_floatingCrown->GetAnim()) {
        const tbVector3 worn = m_floatingCrown->GetAnim()->GetPosition();
        at = tbVector3(worn.x, worn.y, GetPosition().z);
    }
    const f32 toCentre = env->GetCameraTarget().x >= GetPosition().x ? 1.0f : -1.0f;
    const tbVector3 velocity = poppedUp ? tbVector3(0.0f, 52.0f, 0.0f) : tbVector3(15.0f * toCentre, 25.0f, 0.0f);
    auto* crown = new DoroDoduzuCrown(env, at, velocity, kCrownPalette, !poppedUp && m_floatingCrown);
    if (m_floatingCrown) m_floatingCrown->SetShown(false);
    if (crown->GetAnim() && m_anim) crown->GetAnim()->GetRenderObject().m_palette = m_anim->GetRenderObject().m_palette;
    if (poppedUp) crown->SetCullMode(0);
    // Knocked out mid-transformation, his crown is gone sooner.
    if (!poppedUp && IsTransforming()) crown->SetVanishTimer(kZovaTransformCrownTime);
    env->AddActor(crown);
    m_droppedCrown.Set(crown);
}

void btDoroDoduzu::UpdateState() {
    if (IsDestroyPending()) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    const int32 state = m_state.GetState();
    if (m_spinFreshFrames > 0) --m_spinFreshFrames;
    switch (state) {
        case kState_ShoulderBashStart:
            RearmAttackBuffer();
            if (t > kZovaStartTime) RequestState(kState_ShoulderBash);
            break;
        case kState_ShoulderBash: UpdateBash(dt, t); break;
        case kState_ShoulderBashStop: UpdateBashStop(t); break;
        case kState_ShoulderBashBounce: UpdateBounce(t); break;
        case kState_ShoulderBashRecoil: UpdateRecoil(dt, t); break;
        case kState_RollIntro: UpdateRollIntro(dt, t); break;
        case kState_RollHitRebound:
        case kState_RollWallRebound: UpdateRollRebound(state, dt, t); break;
        case kState_SpinAttack: UpdateSpin(dt, t); break;
        case kState_RatThrow: UpdateThrow(dt, t); break;
        case kStateStagger:
            UpdateRedirect(t);
            btPlayer::UpdateState();
            break;
        case kStateParryCounter:
            btPlayer::UpdateState();
            if (!m_fanfareShown && IsPlayingParryAttack()) PlayFanfare();
            break;
        case kStateAir:
            btPlayer::UpdateState();
            if (t > 1.0f / 15.0f && !m_flags.HasAnyFlag(kAllow_Attack)) m_flags.SetFlags(0x30);
            RunMomentum(dt, true, true);
            RunSpin(dt);
            break;
        case kStateJumpRise:
        case kStateLaunchedUp:
            if (state == kStateLaunchedUp) RunMomentum(dt, true, true);
            btPlayer::UpdateState();
            if (state == kStateJumpRise) RunMomentum(dt, true, true);
            break;
        case kStateKOBlastOff:
            btPlayer::UpdateState();
            // A splatted king keeps his crown: he hit the wall, not the sky.
            if (m_state.PassedTime(0.25f) && !IsSplat()) DropCrown(true);
            break;
        default: btPlayer::UpdateState(); break;
    }
    // Floating in low gravity he does not press on along a ceiling, whatever the state asked.
    if (m_lowGravity && m_body && m_body->IsTouchingCeiling() && GetBodyVelocity().y > kZovaLowCeilingRise)
        SetVelocityY(kZovaLowCeilingRise);
}

void btDoroDoduzu::UpdateBashStop(f32 t) {
    if (m_body) SetVelocityY(0.0f);
    m_speedX = 0.0f;
    if (CanJump()) {
        m_flags.SetFlags(kAllow_Jump);
        m_airBashCount = 0;
    } else {
        m_flags.ClearFlags(kAllow_Jump);
    }
    if (t > 1.0f / 15.0f) RearmAttackBuffer();
    if (t > kZovaStopTime) m_flags.SetFlags(kAllow_Attack);
    const f32 p = std::min(1.0f, t * 15.0f);
    if (m_body) m_body->AddMovementX(ApplyFacing((1.0f - p) * kBashCruise));
    if (t < (m_skidStop ? kZovaSkidTime : kZovaStopTime) || m_state.IsStatePending()) return;
    if (!IsOnGround()) {
        RequestState(kStateAir);
        return;
    }
    SettleAfterMove();
    if (m_speedX != 0.0f && (m_speedX < 0.0f) != IsFacingLeft()) FlipFacing();
}

void btDoroDoduzu::UpdateRollIntro(f32 dt, f32 t) {
    if (m_anim && m_anim->IsPlaying("rollIntro") && m_anim->GetLoopsRemaining() == 0)
        m_anim->PlaySequence("roll", 1, 1.0f, true);
    if (m_body && m_body->IsOnGround() && (m_body->GetGroundCategories() & kZovaDustyGround)) {
        m_dustTimer -= dt;
        if (m_dustTimer <= 0.0f) {
            SpawnDust();
            m_dustTimer = kZovaDustPeriod;
        }
    }
    if (t > 0.2f && IsOnGround()) m_airBashCount = 0;
    if (m_anim && m_anim->GetBoolNode("cancel", false)) {
        RearmJumpBuffer();
        RearmAttackBuffer();
        if (CanJump())
            m_flags.SetFlags(kAllow_Jump);
        else
            m_flags.ClearFlags(kAllow_Jump);
    }
    RunMomentum(dt, true, true);
    if (m_body && m_body->IsTouchingWall(IsFacingLeft())) {
        m_momentum = m_speedX = 0.0f;
        ClearMomentumChannel();
        RequestState(kState_RollWallRebound);
        return;
    }
    if (m_anim && m_anim->IsPlaying("roll") && m_anim->GetLoopsRemaining() == 0) {
        SettleAfterMove();
        if (m_speedX != 0.0f && (m_speedX < 0.0f) != IsFacingLeft()) FlipFacing();
    }
}

void btDoroDoduzu::UpdateRollRebound(int32 state, f32 dt, f32 t) {
    if (m_anim && m_anim->GetLoopsRemaining() == 0) {
        SettleAfterMove();
        return;
    }
    const f32 still = state == kState_RollHitRebound ? 0.23333333f : 1.0f / 6.0f;
    if (t > still) {
        m_flags.SetFlags(0x90000);
        return;
    }
    if (!m_body) return;
    if (state == kState_RollWallRebound) {
        m_body->AddMovementX(ApplyFacing(-8.5f));
    } else {
        if (t > 0.13333334f) m_rollTween.Update(dt);
        const f32 v = m_rollTween.m_value;
        m_body->AddMovementX(ApplyFacing(-18.0f * (1.0f - v) * (1.0f - v)));
    }
}

void btDoroDoduzu::PlayFanfare() {
    m_fanfareShown = true;
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 at = GetPosition() + (m_anim ? m_anim->GetOffset() : tbVector3());
    const struct {
        const char* sequence;
        f32 depth;
    } parts[] = {{"trumpets", 1.6f}, {"idle", -1.0f}};
    for (const auto& part : parts) {
        auto* effect = new AnimEffect(env, at, kParryBundle, part.sequence, 0, IsFacingLeft());
        effect->SetDepth(part.depth);
        effect->FollowTransform(this);
        env->AddActor(effect);
    }
}

void btDoroDoduzu::UpdateBash(f32 dt, f32 t) {
    RearmAttackBuffer();
    if (t >= 0.083333336f) m_flags.SetFlags(kAllow_Attack | kAllow_Climb);
    if (HoldingAgainstFacing() && !AIKeepsDash()) {
        m_skidStop = true;
        RequestState(kState_ShoulderBashStop);
    }
    if (CanJump())
        m_flags.SetFlags(kAllow_Jump);
    else
        m_flags.ClearFlags(kAllow_Jump);
    RunMomentum(dt, false, false);
    if (t > 0.2f) RearmJumpBuffer();
    if (!m_body) return;
    const bool left = IsFacingLeft();
    if (t > kZovaWallGrace && m_body->IsTouchingWall(left)) {
        const uint32 categories = m_body->GetWallCategories(left);
        if ((categories & kZovaSlipCategory) == 0) {
            // A solid wall throws the king back up into a spin; a one-way or pass-through one
            // only recoils.
            const bool bouncy = (left ? m_wallLeft : m_wallRight) != 0;
            m_flags.ClearFlags(kAllow_Attack);
            RequestState(bouncy ? kState_ShoulderBashBounce : kState_ShoulderBashRecoil);
            return;
        }
    }
    if (m_state.IsStatePending()) return;
    // Late in the bash, a slippery wall or the view's edge ahead ends it where it is.
    const bool heldUp = t > 0.23333333f &&
                        ((m_body->IsTouchingWall(left) && (m_body->GetWallCategories(left) & kZovaSlipCategory) != 0) ||
                         m_cameraEdgeBlock.IsBlockedOnSide(left));
    if (!heldUp) {
        if (m_sweepActive) {
            // The sweep has reached the wall it found: the bash ends against it.
            FreezeStrikeWithHitStop();
            f32 touch = 0.0f;
            bool bounce = false;
            const bool found = ProbeWall(&touch, &bounce);
            m_sweepActive = false;
            if (found) {
                m_flags.ClearFlags(kAllow_Attack);
                RequestState(m_sweepBounce ? kState_ShoulderBashBounce : kState_ShoulderBashRecoil);
                return;
            }
        } else if (m_bashTween.IsDone() && !m_combat.IsInvulnerable()) {
            m_probeOrigin = GetPosition();
            f32 touch = 0.0f;
            bool bounce = false;
            if (ProbeWall(&touch, &bounce) && dt != 0.0f) {
                // A wall just ahead: the bash carries on into it rather than stopping short.
                m_sweepActive = true;
                m_sweepBounce = bounce;
                m_sweepRemaining = m_sweepDistance = touch - GetPosition().x;
                StrikeAt(touch);
                StepSweep(dt);
                return;
            }
        }
        if (!m_bashTween.IsDone()) return;
    }
    if (IsOnGround()) {
        m_speedX = ApplyFacing(m_move.maxRunSpeed);
        ResetAirActions();
        m_jumpHoldTime = 0.0f;
    } else if (!m_flags.HasAnyFlag(kJumpPhysics)) {
        m_speedX = ApplyFacing(m_move.maxRunSpeed);
    }
    RequestState(kState_ShoulderBashStop);
}

bool btDoroDoduzu::ProbeWall(f32* touch, bool* bounce) {
    tbPhysicsWorldComponent* world = m_screen ? m_screen->GetPhysicsWorld() : nullptr;
    if (!world || !m_body) return false;
    const tbVector3 h = m_body->GetHalfExtents();
    const f32 facing = ApplyFacing(1.0f);
    const tbVector3 centre = m_probeOrigin + tbVector3(facing, 0.1f, 0.0f);
    tbShapeQuery query(kZovaProbeMask, 0, true);
    world->QueryShapeInto(query, tbShape(centre, h.x, h.y - 0.1f, h.z), kZovaProbeMask, true, false, 0);
    tbPhysicsComponentBox2D* wall = nullptr;
    f32 best = m_probeOrigin.x;
    for (int32 i = 0; i < query.m_count && i < tbShapeQuery::kMaxFound; ++i) {
        tbPhysicsComponentBox2D* body = query.m_found[i];
        if (!body || body == m_body) continue;
        const uint32 categories = body->GetCategoryBits();
        if (categories & kZovaSlipCategory) continue;
        const f32 x = body->GetPosition().x, half = body->GetHalfExtents().x;
        const f32 at = facing > 0.0f ? x - half - h.x : x + half + h.x;
        if ((at - best) * facing <= 0.0f) continue;
        best = at;
        wall = body;
        *bounce = (categories & kZovaPlainWallCategories) == 0 ||
                  ((categories & kZovaOneWayCategory) && (body->GetCollisionFlags() & 0x800));
    }
    if (!wall) return false;
    *touch = best;
    // The wall hears of the shoulder coming, as it would of a touch.
    if (tbCollisionListener* listener = wall->GetContactListener()) {
        tbCollisionContact contact;
        contact.other = m_body;
        contact.self = wall;
        contact.otherShape = m_body->GetPrimaryShape();
        contact.ownShape = wall->GetPrimaryShape();
        contact.normal = tbVector3(facing, 0.0f, 0.0f);
        listener->OnCollision(contact);
    }
    auto* owner = reinterpret_cast<tbActor*>(wall->GetUserIndex());
    auto* boat = owner && owner->GetTypeKey() == Rowboat::kTypeKey ? dynamic_cast<Rowboat*>(owner) : nullptr;
    if (boat) {
        *bounce = boat->OnPlayerBash(this, GetPosition().x, 0.0f, 0.0f, facing);
        m_bashHitBits |= kZovaHitRowboat;
    }
    return true;
}

void btDoroDoduzu::StrikeAt(f32 x) {
    // The shoulder reaches the wall before the body does: the attack boxes are built there and
    // held while he sweeps in.
    AttackShape* shape = m_combat.GetAttackShape();
    if (shape) shape->SetFrozen(false);
    tbTransformComponent& transform = GetTransform();
    const tbVector3 home = transform.GetPosition();
    transform.SetPosition(tbVector3(x, home.y, home.z));
    if (m_anim) m_anim->Update(0.0f);
    m_combat.Update(0.0f);
    transform.SetPosition(home);
    if (m_anim) m_anim->Update(0.0f);
    if (shape) shape->SetFrozen(true);
}

void btDoroDoduzu::FreezeStrikeWithHitStop() {
    if (AttackShape* shape = m_combat.GetAttackShape()) shape->SetFrozen(m_hitStopTime > 0.0f);
}

void btDoroDoduzu::StepSweep(f32 dt) {
    const f32 step = 0.35f * m_sweepDistance;
    m_sweepRemaining -= step;
    if ((m_sweepDistance > 0.0f && m_sweepRemaining <= 0.0f) || (m_sweepDistance < 0.0f && m_sweepRemaining > 0.0f))
        m_sweepRemaining = m_sweepDistance = 0.0f;
    if (m_body && dt != 0.0f) m_body->AddMovementX(step / dt);
}

void btDoroDoduzu::UpdateBounce(f32 t) {
    if (t < 0.1f && m_sweepDistance != 0.0f) StepSweep(m_state.GetDeltaTime());
    const f32 hold = m_combat.HasAttackLanded() && !m_combat.IsInvulnerable() ? 1.0f / 60.0f : kZovaBounceHold;
    if (t < hold || m_state.IsStatePending()) return;
    m_spinSteerDelay = m_bashRecoilKnock != 0.0f ? 0.16666667f : 0.0f;
    m_spinKind = kSpin_FromBash;
    if (m_body) SetVelocityY(kBounceRise);
    RequestState(kState_SpinAttack);
}

void btDoroDoduzu::UpdateRecoil(f32 dt, f32 t) {
    if (t < 0.1f && m_sweepDistance != 0.0f) StepSweep(dt);
    if (t > 0.28333333f) RearmAttackBuffer();
    const bool rising = m_body && GetBodyVelocity().y > 0.0f;
    if (IsOnGround() && !rising && t > kZovaRecoilKick) {
        m_speedX = 0.0f;
        ResetAirActions();
    }
    ApplyFriction(10.0f * dt);
    if (!IsFacingLeft() && HoldingRight() && m_speedX <= 0.0f) m_speedX += 20.0f * dt;
    if (IsFacingLeft() && HoldingLeft() && m_speedX > 0.0f) m_speedX -= 20.0f * dt;
    if (m_state.PassedTime(kZovaRecoilKick)) {
        if (tbGameCamera* camera = m_screen ? m_screen->GetGameCamera() : nullptr) camera->AddShake(2.0f, 0.1f);
        m_speedX = (m_bashHitBits & kZovaHitRowboat) ? ApplyFacing(10.0f) : ApplyFacing(-kRecoilBack);
        if (m_body) SetVelocityY(kRecoilRise);
        ApplyGravity();
    }
    if (m_body) m_body->AddMovementX(m_speedX);
    if (m_state.IsStatePending()) return;
    if (t >= kZovaRecoilGroundEnd && IsOnGround() && !rising)
        ReturnToIdle(false);
    else if (t >= kZovaRecoilAirEnd)
        RequestState(kStateAir);
}

void btDoroDoduzu::UpdateSpin(f32 dt, f32 t) {
    if (m_state.PassedTime(1.0f / 15.0f)) {
        ResetAttackMask();
        m_combat.SetAttackEnabled(true);
    }
    if ((m_spinKind == kSpin_FromBash || m_spinKind == kSpin_FromStrike) && m_state.PassedTime(0.23333333f))
        m_flags.SetFlags(kAllow_Attack);
    if (t < 0.23333333f) {
        RearmAttackBuffer();
        RearmJumpBuffer();
    }
    RunSpin(dt);
    const bool rising = GetBodyVelocity().y > 0.0f;
    SetFallingByte(!rising);
    if (IsOnGround() && !rising && m_state.GetUpdateCount() > 1 && !m_state.IsStatePending()) OnLand();
}

void btDoroDoduzu::UpdateThrow(f32 dt, f32 t) {
    const f32 friction = m_throwHandedMomentum ? 93.75f : m_move.maxRunSpeed / 22.0f * 60.0f;
    const bool played = !m_anim || m_anim->GetLoopsRemaining() == 0;
    if (!IsOnGround() && !m_throwHandedMomentum && !IsRidingRail()) {
        m_flags.ClearFlags(0x2000008);
        m_speedX = GetBodyVelocity().x;
        if (played && !m_state.IsStatePending()) RequestState(kStateAir);
    } else {
        ApplyFriction(friction * dt);
        m_flags.ClearFlags(0x30000);
        m_flags.SetFlags(kTurningRun);
        if (IsOnGround()) ResetAirActions();
        if (played && !m_state.IsStatePending()) {
            m_flags.SetFlags(kAllow_Run);
            RequestState(kStateIdle);
        }
    }
    if (t > 1.0f / 6.0f) RearmAttackBuffer();
    if (m_ratsThrown == 0 && m_anim && m_anim->HasNode("throw") && !GetBombRat()) ThrowRat();
}

void btDoroDoduzu::UpdateRedirect(f32 t) {
    DoroDoduzuBombRat* rat = GetBombRat();
    if (t < kZovaRedirectTime && !m_redirectDone && rat) m_redirectDone = rat->Redirect();
    if (!IsFighterItemHeld()) {
        m_detonateArmed = false;
    } else if (m_detonateArmed && m_state.PassedTime(kZovaDetonateTime) && rat) {
        rat->Detonate();
        m_detonateArmed = false;
    }
    if (m_anim && m_anim->IsPlaying("proclamationIdle")) m_staggerShakeTime = 1.0f;
}

void btDoroDoduzu::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    const int32 next = m_state.GetState();
    switch (left) {
        case kState_ShoulderBash:
        case kState_ShoulderBashStart:
            if (left == kState_ShoulderBash) {
                m_sound.Stop(kZovaSoundBash, true);
                if (m_sweepActive) FreezeStrikeWithHitStop();
                m_sweepActive = false;
            }
            if (next < 90) ApplyGravity();
            break;
        case kState_ShoulderBashStop:
            ApplyGravity();
            if (next != kState_ShoulderBashBounce) {
                if (m_skidStop) FlipFacing();
                m_momentum = 0.0f;
            }
            break;
        case kState_ShoulderBashBounce:
        case kState_ShoulderBashRecoil:
            if (left == kState_ShoulderBashRecoil) m_bashHitBits = 0;
            m_sweepRemaining = m_sweepDistance = 0.0f;
            m_sweepActive = false;
            if (AttackShape* shape = m_combat.GetAttackShape()) shape->SetFrozen(false);
            ApplyGravity();
            m_bashRecoilKnock = 0.0f;
            if (next != kState_SpinAttack) m_bashHitFighter = false;
            break;
        case kState_RollIntro:
        case kState_RollHitRebound:
        case kState_RollWallRebound:
            m_rollByte = false;
            SetFallingByte(false);
            ApplyGravity();
            break;
        case kState_SpinAttack:
            m_combat.SetAttackEnabled(true);
            m_spinSteerDelay = 0.0f;
            SetFallingByte(false);
            m_bashHitFighter = false;
            if (next != kStateHurt && !(IsRidingRail() && m_speedX != 0.0f) &&
                (m_spinDirection < 0.0f) != IsFacingLeft())
                FlipFacing();
            break;
        case kState_RatThrow: break;
        case kStateIdle:
            SetSweating(false);
            btPlayer::OnExitState();
            break;
        default: btPlayer::OnExitState(); break;
    }
}

// --- The battle AI's questions -----------------------------------------------------------------

bool btDoroDoduzu::AIQuery138(const BattleAIOpportunity& o) const {
    // A hurt opponent within a bash on his level gets the bash: the throw, its redirect and
    // the roll hold him longer than the stun lasts, and it strikes back first.
    // A rat is not thrown into a rush, from his level or from a step above or below him: the
    // throw's pose is struck before the rat lands.
    if (o.row == 3 && (IsAIRushedBy(nullptr, nullptr, true) || AIThrowOpen())) return false;
    // Nor, from level 5, is one redirected into it, nor either pressed while a king winds up his
    // bash at him from within a dash: it sets off and strikes him in the pose.
    if ((o.row == 3 || o.row == kZovaRedirectRow) && AIRatPoseStruck()) return false;
    // At level 9 none is thrown at a foe coming back into the arena: it cannot be struck yet.
    if (o.row == 3 && AIFoeComingBack(dynamic_cast<const btPlayer*>(o.target))) return false;
    // Inside the recovery window his moves burst first, and a free foe close by strikes first.
    if ((o.row == 0 || o.row == kZovaRedirectRow) && AIBashLate()) return false;
    // His roll is open to a king's dash coming at him, his own dash is not.
    if (o.row == 2 && AIRollsIntoBash()) return false;
    // A foe stunned by his rat stands in its blast, which strikes him too while it burns.
    if ((o.row == 0 || o.row == 2) && AIFoeInOwnBlast(dynamic_cast<const btPlayer*>(o.target))) return false;
    // Against a king standing off, as quick as he is, the bash is never safe to start: the rat.
    if (o.row == 0 && AIStandsOff()) return false;
    const auto* foe = dynamic_cast<const btPlayer*>(o.target);
    if (o.row == 0 || o.row == 1 || !foe || AIHurtLeft(foe) <= 0.0f) return true;
    const tbVector3 d = foe->GetPosition() - GetPosition();
    return std::fabs(d.x) > kDashLength || std::fabs(d.y) > kPunishHeight;
}

int32 btDoroDoduzu::GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity) const {
    const int32 state = m_state.GetState();
    const bool ratOut = GetBombRat() != nullptr;
    switch (row) {
        case 0:
            if (state == kState_ShoulderBash || (m_airBashCount != 0 && !IsOnGround())) return 5;
            break;
        case 1:
            // The spin only follows a bounce: it is never started, only kept up.
            return state == kState_SpinAttack || state == kState_ShoulderBashBounce ? 0 : 5;
        case 2:
            if (state != kState_ShoulderBash) return 5;
            break;
        case 3:
        case 4:
            if (ratOut != (row == 4)) return 5;
            // A special pressed mid-bash cuts the bash short: the rat waits for the bash to end.
            if (state >= kState_ShoulderBash && state <= kState_ShoulderBashRecoil) return 5;
            break;
        case 5: return 5;
        default: break;
    }
    return btPlayer::GetMoveBlockReason(row, opportunity);
}

void btDoroDoduzu::AIQuery136(int32 row, int32* kind, tbVector3* vector, f32* value) const {
    // Every row but the redirect dashes, rolls or bashes level: the king lines up on the
    // target's height within a dash's start of it.
    if (row == kZovaRedirectRow) return;
    *kind = kAIAim_Along;
    *vector = tbVector3(1.0f, 0.0f, 0.0f);
    *value = kZovaLineUpReach;
}

bool btDoroDoduzu::AIQuery140(const BattleAIOpportunity& o) const { return (o.flags & 1) == 0; }

// --- The king's own answers to the attack chooser -------------------------------------------------

f32 btDoroDoduzu::PreUpdate(f32 dt) {
    m_aiAimFrom = m_aiAimTo = tbVector3();
    // A computer king knows where a bash either way would stop at a wall.
    if (GetBrain()) {
        WatchAIRush(dt);
        CastDash(-1.0f, 0.5f * std::max(kDashHalfWidth, kDashHalfHeight), 2, &m_aiAimFrom);
        CastDash(1.0f, 0.5f * std::max(kDashHalfWidth, kDashHalfHeight), 2, &m_aiAimTo);
    }
    return btPlayer::PreUpdate(dt);
}

bool btDoroDoduzu::CastDash(f32 direction, f32 halfWidth, int32 rays, tbVector3* stop) const {
    tbPhysicsWorldComponent* world = m_screen ? m_screen->GetPhysicsWorld() : nullptr;
    if (!world || rays < 1) return false;
    const tbVector3 start = GetPosition() + tbVector3(kDashAhead * direction, kDashRaise, 0.0f);
    const tbVector3 dash(direction * kDashLength, kDashLength, 0.0f);
    const f32 length = dash.Length();
    const tbVector3 across(-dash.y / length, dash.x / length, 0.0f);
    for (int32 i = 0; i < rays; ++i) {
        const f32 side = rays == 1 ? 0.0f : -halfWidth + 2.0f * halfWidth * f32(i) / f32(rays - 1);
        const tbVector3 from = start + across * side;
        const tbRayCastResult hit = world->RayCast(from, from + dash, kDashRayMask);
        if (!hit.m_hit) continue;
        *stop = GetPosition() + dash * hit.m_fraction;
        return true;
    }
    return false;
}

bool btDoroDoduzu::DashMeets(f32 direction, const tbActor* target) const {
    tbPhysicsWorldComponent* world = m_screen ? m_screen->GetPhysicsWorld() : nullptr;
    if (!target) return false;
    tbVector3 centre, half;
    ZovaTargetBox(target, &centre, &half);
    const tbVector3 start = GetPosition() + tbVector3(kDashAhead * direction, kDashRaise, 0.0f);
    const tbVector3 dash(direction * kDashLength, kDashLength, 0.0f);
    const f32 length = dash.Length();
    const tbVector3 across(-dash.y / length, dash.x / length, 0.0f);
    const f32 w = std::max(kDashHalfWidth, kDashHalfHeight);
    for (int32 i = 0; i < 3; ++i) {
        const tbVector3 from = start + across * (-w + w * f32(i));
        f32 f = 0.0f;
        if (!BattleAIAttacks::SegmentHitsBox(from, from + dash, centre, half, &f)) continue;
        if (!world) return true;
        const tbRayCastResult hit = world->RayCast(from, from + dash, kDashRayMask);
        // The target's own body may be what the ray meets.
        if (!hit.m_hit || hit.m_fraction >= f - 1e-3f) return true;
    }
    return false;
}

bool btDoroDoduzu::CanReachOtherRow(const BattleAIOpportunity& o) const {
    return DashMeets(ApplyFacing(1.0f), o.target);
}

f32 btDoroDoduzu::GetAISkill() const { return GetBrain() ? GetBrain()->GetSkill() : 0.0f; }

f32 btDoroDoduzu::ScoreOtherRow(const BattleAIOpportunity& o) const {
    if (!o.target || !GetAttacks().PassesRowTest(o.row, GetAISkill())) return 0.0f;
    tbVector3 centre, half;
    ZovaTargetBox(o.target, &centre, &half);
    const tbVector3 dashHalf(kDashHalfWidth, kDashHalfHeight, 1.0f);
    const bool both = BattleAIAttacks::AllowsBothDirections(o);
    f32 best = 0.0f;
    for (const f32 side : {1.0f, -1.0f}) {
        if (side < 0.0f && !both) break;
        const tbVector3 box = GetPosition() + tbVector3(ApplyFacing(kDashAhead) * side, kDashRaise, 0.0f);
        const bool overlaps =
            std::fabs(box.x - centre.x) <= dashHalf.x + half.x && std::fabs(box.y - centre.y) <= dashHalf.y + half.y;
        if (o.valid && overlaps) return 1.0f;
        best = std::max(best, BattleAIAttacks::ScoreBoxAgainst(box, dashHalf, o.target));
    }
    int32 direction = 0;
    if (ReachesFromWallStop(o, &direction) || ScoreRatBash(o) > 0.5f) return 1.0f;
    return best;
}

bool btDoroDoduzu::ReachesFromWallStop(const BattleAIOpportunity& o, int32* direction) const {
    const BattleAIAttacks& chooser = GetAttacks();
    if (!o.valid || !o.target || !chooser.IsRowSelectable(1)) return false;
    const tbVector3 none;
    const bool left = m_aiAimFrom != none, right = m_aiAimTo != none;
    if (!left && !right) return false;
    tbVector3 centre, half;
    ZovaTargetBox(o.target, &centre, &half);
    const tbVector3 point = !right || (left && std::fabs(m_aiAimFrom.x - centre.x) < std::fabs(m_aiAimTo.x - centre.x))
                                ? m_aiAimFrom
                                : m_aiAimTo;
    // The spin from the point the bash stops at: the king stands there for the test only.
    auto* self = const_cast<btDoroDoduzu*>(this);
    const tbVector3 home = GetPosition();
    self->tbActor::SetPosition(point);
    const bool reachable = chooser.IsReachableAt(1, o.target, 0);
    self->tbActor::SetPosition(home);
    if (reachable) *direction = point.x < home.x ? -1 : 1;
    return reachable;
}

f32 btDoroDoduzu::ScoreRatBash(const BattleAIOpportunity& o) const {
    const BattleAIAttacks& chooser = GetAttacks();
    if (!o.valid || !o.target || !chooser.IsRowSelectable(5)) return 0.0f;
    const DoroDoduzuBombRat* rat = GetBombRat();
    if (!rat || rat->GetState() >= DoroDoduzuBombRat::kState_Sprung) return 0.0f;
    const f32 kingX = GetPosition().x, ratX = rat->GetPosition().x, targetX = o.target->GetPosition().x;
    if (!((kingX < ratX && ratX < targetX) || (targetX < ratX && ratX < kingX))) return 0.0f;
    // The rat's flight once bashed toward the target, and whether its burst there catches him.
    const BattleAIAttackEntry* row = chooser.GetRow(5);
    if (!row) return 0.0f;
    tbVector3 where;
    const f32 facing = targetX < ratX ? -1.0f : 1.0f;
    if (!BattleAIAttacks::PredictFlight(row->m_params[1], rat->GetPosition(), facing, o.target, &where)) return 0.0f;
    const tbVector3 burst(DoroDoduzuBombRat::kHalfSize, DoroDoduzuBombRat::kHalfSize, 1.0f);
    return BattleAIAttacks::ScoreBoxAgainst(where, burst, o.target) >= 1.0f ? 1.0f : 0.0f;
}

bool btDoroDoduzu::CanStartOtherRow(f32 seconds) const {
    (void)seconds;
    BattleAIBrain* brain = GetBrain();
    if (!brain) return true;
    const BattleAIOpportunity& o = brain->GetOpportunity();
    if (!o.valid || !o.target || o.moveKind == BattleAIOpportunity::kMove_Attack) return true;
    const BattleAIAttacks& chooser = GetAttacks();
    if (chooser.IsReachableAt(o.row, o.target, 0) && chooser.GetDistanceValue(o.row, o.target) <= 0.7f &&
        GetPosition().y <= o.target->GetPosition().y + 0.4f)
        return true;
    // Too far or too high for the bash: a roll gets there if it can.
    if (o.row != 2 && chooser.IsAlternativeOpen(2, o, brain->GetSkill())) {
        brain->SwitchRow(2);
        return false;
    }
    return true;
}

f32 btDoroDoduzu::ScoreRedirect(const BattleAIOpportunity& o) const {
    const DoroDoduzuBombRat* rat = GetBombRat();
    if (!GetAttacks().PassesRowTest(4, GetAISkill())) return 0.0f;
    if (!rat || !o.valid || !o.target || !rat->IsWalking()) return 0.0f;
    const f32 ratFacing = rat->IsFacingLeft() ? -1.0f : 1.0f;
    if ((o.target->GetPosition().x - rat->GetPosition().x) * ratFacing > 0.0f) return 0.0f;  // it runs at him already
    const f32 fuse = DoroDoduzuBombRat::kBattleWalkLife - rat->GetAge();
    if (fuse <= 0.4f) return 0.0f;
    tbPhysicsWorldComponent* world = m_screen ? m_screen->GetPhysicsWorld() : nullptr;
    if (!world) return 0.0f;
    const tbVector3 at = rat->GetPosition();
    const tbRayCastResult ground = world->RayCast(at, at - tbVector3(0.0f, 0.9f, 0.0f), kDashRayMask);
    if (!ground.m_hit) return 0.0f;
    // The redirected run, cut where the ground under it ends: the rat walks off no ledge alive.
    f32 run = -ratFacing * DoroDoduzuBombRat::kBattleWalkSpeed * fuse;
    const tbVector3 from = ground.m_point + tbVector3(0.0f, BattleAIAttacks::kProbeHeight + 0.1f, 0.0f);
    const f32 step = 0.5f * DoroDoduzuBombRat::kHalfSize;
    for (f32 along = step; along < std::fabs(run); along += step) {
        const tbVector3 probe = from + tbVector3(along * (run < 0.0f ? -1.0f : 1.0f), 0.0f, 0.0f);
        if (!world->RayCastHit(probe, probe - tbVector3(0.0f, BattleAIAttacks::kProbeHeight + 0.6f, 0.0f),
                               kDashRayMask)) {
            run = run < 0.0f ? -along : along;
            break;
        }
    }
    tbVector3 centre, half;
    ZovaTargetBox(o.target, &centre, &half);
    for (const f32 side : {-BattleAIAttacks::kProbeHalfSize, BattleAIAttacks::kProbeHalfSize}) {
        const tbVector3 start = from + tbVector3(0.0f, side, 0.0f), end = start + tbVector3(run, 0.0f, 0.0f);
        f32 f = 0.0f;
        if (!BattleAIAttacks::SegmentHitsBox(start, end, centre, half, &f)) continue;
        const tbRayCastResult wall = world->RayCast(start, end, kDashRayMask);
        if (wall.m_hit && wall.m_fraction < f) continue;
        return std::max(0.0f, std::min(1.0f, std::fabs(f * run) / DoroDoduzuBombRat::kBattleWalkSpeed));
    }
    return 0.0f;
}

bool btDoroDoduzu::AIQuery134(f32 seconds) const {
    const BattleAIBrain* brain = GetBrain();
    const bool redirect = brain && brain->GetOpportunity().valid && brain->GetOpportunity().row == kZovaRedirectRow;
    return redirect ? CanStartRedirect(seconds) : CanStartOtherRow(seconds);
}

bool btDoroDoduzu::AIQuery132(const BattleAIOpportunity& o) const {
    return o.row == kZovaRedirectRow ? CanReachRedirect(o) : CanReachOtherRow(o);
}

f32 btDoroDoduzu::AIQuery133(const BattleAIOpportunity& o) const {
    return o.row == kZovaRedirectRow ? ScoreRedirect(o) : ScoreOtherRow(o);
}

int32 btDoroDoduzu::AIQuery135(const BattleAIOpportunity& o) const {
    if (o.row == 4) return 0;
    int32 direction = 0;
    if (ReachesFromWallStop(o, &direction)) {
        // The chooser remembers that this row goes by way of the wall, and which wall.
        auto& chooser = const_cast<btDoroDoduzu*>(this)->GetAttacks();
        chooser.SetCurrentWord(1);
        chooser.SetDirectionValue(f32(direction));
        return 1;
    }
    return ScoreRatBash(o) > 0.5f ? 1 : 0;
}
