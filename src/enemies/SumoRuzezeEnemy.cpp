#include "enemies/SumoRuzezeEnemy.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbHash.h"
#include "effects/SpakEffect.h"
#include "enemies/Projectile.h"
#include "enemies/ProjectileTweenComponent.h"
#include "framework/PaletteManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "pickups/PickupUtil.h"
#include "player/WaterListener.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr tbVector3 kSumoHalfSize(1.2f, 1.5f, 1.0f);
constexpr tbVector3 kSumoWaterHalf(1.08f, 1.35f, 0.0f);
constexpr tbVector3 kSumoSpriteOffset(0.0f, -1.5f, 2.0f);
constexpr tbVector3 kSumoCloudOffset(0.0f, 0.2f - 1.5f, 2.0f);
constexpr f32 kSumoDensity = 3.0f;
constexpr uint32 kSumoPriority = 5, kSumoCategory = 0x40010, kSumoMask = 0x82C7;
constexpr uint32 kSumoEnemyFlags = 0x300103;
constexpr uint32 kSumoAttackMask = 13;
constexpr f32 kSumoWalkSpeed = 4.5f, kSumoBackSpeed = 1.8f, kSumoPatrolSpeed = 2.25f;
constexpr f32 kSumoLungeSpeed = 16.5f, kSumoCloudSpeed = 8.0f;
constexpr f32 kSumoJumpSpeed = 30.0f, kSumoCeilingCap = 19.0f, kSumoFallState = -10.0f;
constexpr f32 kSumoHopRise = 7.8f, kSumoHopFirstLift = 0.8f;
constexpr f32 kSumoLedgeDepth = 0.7f, kSumoLedgeOffset = 0.9f;
constexpr f32 kSumoHopCooldownMin = 2.1f, kSumoHopCooldownSpread = 1.1f;

enum SumoSound : int32 {
    kSumoSound_GroundSpark = 330,
    kSumoSound_Thwomp = 745,
    kSumoSound_Impact = 744,
    kSumoSound_LargeJump = 198,
    kSumoSound_Charge = 341,
};

AttackDef MakeSumoAttack(f32 damage, const tbVector3& direction, uint64 flags) {
    AttackDef def;
    def.m_damage = damage;
    def.m_force = 25.0f;
    def.m_knockbackDir = direction;
    def.m_type = 37;
    def.m_invulnerableTime = 0.13333334f;
    def.m_damageTimeout = 0.25f;
    def.m_flags = flags;
    return def;
}

AttackDef MakeShockAttack() {
    AttackDef def;
    def.m_damage = 2.0f;
    def.m_force = 30.0f;
    def.m_knockbackDir = tbVector3(0.5f, 0.5f, 0.0f);
    def.m_type = 2;
    def.m_damageTimeout = 0.25f;
    return def;
}

PauseModeRule MakeSumoPause() {
    PauseModeRule rule;
    rule.farDx = 5.0f;
    return rule;
}

struct SumoKindRow {
    const char* name;
    uint32 hash;
};
// The names' hashes, made once at start.
const SumoKindRow kSumoKinds[] = {
    {"normal", tbHash::HashString("normal")},
    {"shock", tbHash::HashString("shock")},
    {"cloud", tbHash::HashString("cloud")},
};

bool SumoWithin(f32 value, f32 low, f32 high) { return value >= low && value <= high; }

f32 SumoHopCooldown() { return kSumoHopCooldownMin + kSumoHopCooldownSpread * tbRandom::UnitF(); }

}  // namespace

const AttackDef SumoRuzezeEnemy::kLungeAttack = MakeSumoAttack(2.0f, tbVector3(1.0f, 0.0f, 0.0f), 0x2000);
const AttackDef SumoRuzezeEnemy::kSlamAttack = MakeSumoAttack(1.0f, tbVector3(0.0f, -1.0f, 0.0f), 0x2002);
const AttackDef SumoRuzezeEnemy::kShockAttack = MakeShockAttack();
const PauseModeRule SumoRuzezeEnemy::kPauseRule = MakeSumoPause();

int32 SumoRuzezeEnemy::KindFromName(const char* name) {
    if (!name) return kKind_Normal;
    const uint32 hash = tbHash::HashString(name);
    for (int32 i = 0; i < 3; ++i) {
        if (kSumoKinds[i].hash == hash) return i;
    }
    return kKind_Normal;
}

int32 SumoRuzezeEnemy::PaletteFor(int32 kind, bool japanese) {
    if (kind == kKind_Shock) return japanese ? 359 : 16;
    return kind == kKind_Cloud ? 19 : 15;
}

uint32 SumoRuzezeEnemy::KindFlagsFor(int32 kind) {
    if (kind == kKind_Shock) return 0xE0A;
    return kind == kKind_Cloud ? 0x160A : 0x60A;
}

bool SumoRuzezeEnemy::InLungeWindow(const tbVector3& v) {
    return SumoWithin(std::fabs(v.x), 0.8f, 6.1f) && SumoWithin(v.y, 0.0f, 3.0f);
}

int32 SumoRuzezeEnemy::DecideHop(const Situation& s) {
    if (!(s.kindFlags & kKindFlag_Hop) || s.hopCooldown > 0.0f) return 0;
    const f32 far = s.longHop ? 19.2f : 10.0f;
    if (SumoWithin(std::fabs(s.v.x), 0.8f, far) && SumoWithin(s.v.y, -4.7f, 5.0f)) return kSumoState_HopReady;
    return 0;
}

int32 SumoRuzezeEnemy::DecideHighJump(const Situation& s, f32 minimumX) {
    if (!(s.kindFlags & kKindFlag_HighJump) || s.ceilingBlocked || s.knockback || !s.clearAbove) return 0;
    const f32 ax = std::fabs(s.v.x);
    if (s.targetAbove && s.targetOnGround && SumoWithin(ax, minimumX, 7.0f)) return kSumoState_HighJump;
    if ((s.targetJumping && s.facingTarget) || s.wallBlocked) {
        const bool xOk = s.wallBlocked || SumoWithin(ax, minimumX, 10.4f);
        const bool yOk = s.wallBlocked || SumoWithin(s.v.y, -12.8f, 4.8f);
        if (xOk && yOk) return kSumoState_HighJump;
    }
    return 0;
}

int32 SumoRuzezeEnemy::DecideActions(const Situation& s) {
    if (s.knockback) return 0;
    if (const int32 state = DecideHighJump(s, 2.8f)) return state;
    if (const int32 state = DecideHop(s)) return state;
    if ((s.kindFlags & kKindFlag_Lunge) && s.attackCooldown <= 0.0f && InLungeWindow(s.v)) {
        return kSumoState_AttackReady;
    }
    return 0;
}

f32 SumoRuzezeEnemy::HopLengthX(f32 targetDx, f32 dy, f32 facing) {
    const f32 adjust = facing < 0.0f ? -0.8f : 0.8f;
    return std::fabs(dy) > 1.5f ? targetDx + adjust : targetDx - adjust;
}

f32 SumoRuzezeEnemy::LungeSpeed(f32 t) {
    if (t < 0.2f) return kSumoLungeSpeed;
    const f32 speed = kSumoLungeSpeed * (0.3f - t) / 0.1f;
    return speed > 0.0f ? speed : 0.0f;
}

f32 SumoRuzezeEnemy::KnockbackSide(bool awayFromOrigin, bool originRight, f32 knockbackX) {
    const bool left = awayFromOrigin ? originRight : knockbackX < 0.0f;
    return left ? -1.0f : 1.0f;
}

SumoRuzezeEnemy::SumoRuzezeEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                 const tbVector3& facing)
    : EnemyEntity(env, spawnPoint, position), m_knockback(nullptr, 0.0f, 0.0f), m_lightningFlash(this) {
    SetTypeKey(kTypeKey);
    bool patrol = false;
    if (spawnPoint) {
        m_kind = KindFromName(spawnPoint->GetProperty("type"));
        // 0 is no idle time: the -1 stays.
        const f32 idle = spawnPoint->GetPropertyFloat("idleTime", 0.0f);
        if (idle != 0.0f) m_idleTime = idle;
        patrol = spawnPoint->HasProperty("patrol");
    }
    // Every kind stops its lunge at ledges unless told otherwise.
    m_kindFlags = KindFlagsFor(m_kind) | kKindFlag_LedgeStop;
    if (spawnPoint && spawnPoint->HasProperty("noEdge")) m_kindFlags &= ~uint32(kKindFlag_LedgeStop);
    m_hopCooldown = SumoHopCooldown();
    m_homeHeight = position.y;
    if (facing.x < 0.0f) FaceLeft();
    m_state.SetState(patrol ? kSumoState_Patrol : 1);

    tbAnimComponent* anim = MakeSprite(kBundle, kSumoSpriteOffset);
    anim->PlaySequence("idle", -1, 1.0f, true);
    const int32 palette = PaletteFor(m_kind, g_sessionManager.IsJapanese());
    SetPalette(uint16(palette));
    if (PaletteManager::Exists()) {
        if (const tbTexture* texture = PaletteManager::GetInstance()->GetPalette(palette, true))
            anim->SetOverridePalette(texture);
    }
    if (m_kind == kKind_Cloud) {
        m_cloud = PickupUtil::AddSprite(this, kCloudBundle, kSumoCloudOffset);
        if (m_cloud) {
            m_cloud->PlaySequence("idle", -1, 1.0f, true);
            m_cloud->SetVisible(false);
        }
    }
    MakeCharacter(position, &kSumoHalfSize, kSumoDensity, kSumoPriority, kSumoCategory);
    if (m_pBody) {
        m_pBody->SetCollisionFilter(kSumoCategory, kSumoMask);
        m_pBody->SetFriction(1.0f);
    }
    SetGravity(kGravity);
    m_combat.Init(env, anim, 6.0f, 0x40002, 1);
    SetTouchAttack(false);
    m_knockback.SetTargets(env, m_pBody);
    AddComponent(&m_knockback, false);
    if (gkEnv* screen = GetScreen()) {
        m_waterListener = new WaterListener(screen, this, m_pBody, kSumoWaterHalf,
                                            WaterListener::kOption_Bubbles | WaterListener::kOption_Splashes);
        AddComponent(m_waterListener, true);
    }
    m_lightningFlash.SetTargets(this, anim);
    AddComponent(&m_lightningFlash, false);
    SetEnemyFlags(kSumoEnemyFlags);
    InitPhysics();
}

SumoRuzezeEnemy::~SumoRuzezeEnemy() {
    RemoveComponent(&m_lightningFlash);
    RemoveComponent(&m_knockback);
}

bool SumoRuzezeEnemy::IsInWater() const { return m_waterListener && m_waterListener->IsInWater(); }

bool SumoRuzezeEnemy::IsLedge(f32 offset) const { return TestCollisionAt(kSumoLedgeDepth, ApplyFacing(offset)); }

void SumoRuzezeEnemy::TickCooldowns() {
    const f32 dt = m_state.GetDeltaTime();
    if (m_attackCooldown > 0.0f) m_attackCooldown -= dt;
    if (m_hopCooldown > 0.0f) m_hopCooldown -= dt;
}

void SumoRuzezeEnemy::RollAttackCooldown() { m_attackCooldown = 0.53333336f + 0.53333336f * tbRandom::UnitF(); }

void SumoRuzezeEnemy::SetRetreatMode(int32 mode) {
    m_retreatMode = mode;
    m_state.SetState(kSumoState_Pause, true);
}

SumoRuzezeEnemy::Situation SumoRuzezeEnemy::Gather(const tbVector3& v) {
    Situation s;
    s.v = v;
    s.kindFlags = m_kindFlags;
    s.attackCooldown = m_attackCooldown;
    s.hopCooldown = m_hopCooldown;
    s.longHop = m_longHop;
    s.knockback = m_knockback.IsRunning();
    s.ceilingBlocked = m_ceilingBlocked;
    s.wallBlocked = m_wallBlocked;
    if (m_kindFlags & kKindFlag_HighJump) {
        s.clearAbove = IsClearAbove(3.4f);
        s.targetAbove = IsBelowTarget(-2.8f);
        s.targetOnGround = IsTargetOnGround();
        s.targetJumping = IsTargetJumpStarting();
        s.facingTarget = IsFacingTarget();
    }
    return s;
}

bool SumoRuzezeEnemy::TryHighJump(const tbVector3& v, f32 minimumX) {
    if (!GetTarget() || !DecideHighJump(Gather(v), minimumX)) return false;
    m_ceilingReference = std::fabs(v.y);
    m_state.SetState(kSumoState_HighJump);
    return true;
}

bool SumoRuzezeEnemy::TryHop(const tbVector3& v) {
    if (!GetTarget() || !DecideHop(Gather(v))) return false;
    m_longHop = false;
    m_state.SetState(kSumoState_HopReady);
    return true;
}

bool SumoRuzezeEnemy::TryActions(const tbVector3& v) {
    if (m_knockback.IsRunning()) return false;
    if (!GetTarget()) return false;
    if (TryHighJump(v, 2.8f) || TryHop(v)) return true;
    if ((m_kindFlags & kKindFlag_Lunge) && m_attackCooldown <= 0.0f && InLungeWindow(v)) {
        m_state.SetState(kSumoState_AttackReady);
        return true;
    }
    return false;
}

bool SumoRuzezeEnemy::TryAirAttack(const tbVector3& v) {
    if (!(m_kindFlags & kKindFlag_Lunge) || m_attackCooldown > 0.0f) return false;
    if (GetPosition().y - m_jumpStart.y <= 3.2f || !InLungeWindow(v)) return false;
    m_state.SetState(kSumoState_AttackReady);
    return true;
}

void SumoRuzezeEnemy::SpawnShockWaves() {
    tbEnv* env = GetEnv();
    if (!env) return;
    PlaySound(kSumoSound_GroundSpark);
    ProjectileParams params;
    params.anbPath = kShockBundle;
    params.animName = "projectile";
    params.size = tbVector3(0.8f, 0.8f, 0.0f);
    params.attackMask = 1;
    params.flags = 12;
    params.lifetime = 0.33333334f;
    params.attack = kShockAttack;
    tbVector3 at = GetPosition() + (m_pAnim ? m_pAnim->GetOffset() : tbVector3());
    at.z = GetPosition().z;
    at.y -= 0.8f;
    const int32 id = m_combat.GetAttackData().GetId();
    for (const f32 side : {1.0f, -1.0f}) {
        auto* wave = new Projectile(env, at, tbVector3(), params);
        wave->SetAttackId(id);
        if (side < 0.0f) wave->FaceLeft();
        wave->AddComponent(new ProjectileTweenComponent(wave->GetPhysics(), 21, 0.3f, 6.4f * side, 0.0f, 0.0f), true);
        env->AddActor(wave);
    }
}

void SumoRuzezeEnemy::StartHopTweens() {
    m_hopX.m_begin = 0.0f;
    m_hopX.m_change = 1.0f;
    m_hopX.Start(18, 0.4f);
    m_hopY.m_begin = 0.0f;
    m_hopY.m_change = 1.0f;
    m_hopY.Start(1, 0.25f);
    m_tweenPrevious = tbVector3();
}

void SumoRuzezeEnemy::PlayWalk(f32 direction) {
    if (!m_pAnim) return;
    const f32 sign = direction * ApplyFacing(1.0f) >= 0.0f ? 1.0f : -1.0f;
    if (!m_pAnim->IsPlaying("walk")) {
        m_pAnim->PlaySequence("walk", -1, sign, true);
    } else if (sign != m_walkPlaySign) {
        m_pAnim->SetSpeed(sign);
        m_pAnim->SetFrameElapsed(0.0f);
    }
    m_walkPlaySign = sign;
}

void SumoRuzezeEnemy::Walk(f32 speed) {
    if (!m_pBody) return;
    m_pBody->AddMovementX(m_state.IsStatePending() ? 0.0f : speed * m_walkDir);
}

bool SumoRuzezeEnemy::Pace(const tbVector3& v, bool approach) {
    const f32 ax = std::fabs(v.x);
    const f32 facing = ApplyFacing(1.0f);
    m_turnTimer += m_state.GetDeltaTime();
    bool standStill = false;
    if (ax <= 5.0f) {
        if (!approach || !m_knockback.IsRunning()) {
            m_walkDir = -facing;
            if (approach && (m_turnTimer >= 0.3f || (m_pAnim && m_pAnim->IsPlaying("idle")))) standStill = true;
            m_turnTimer = 0.0f;
        }
    } else if (ax >= 9.6f) {
        m_walkDir = facing;
        m_turnTimer = 0.0f;
    } else if (m_turnTimer >= 1.2f) {
        m_walkDir = -m_walkDir;
        m_turnTimer = 0.0f;
    }
    const f32 moving = m_knockback.GetSpeed() + m_walkDir * kSumoWalkSpeed;
    const f32 moveDir = moving < 0.0f ? -1.0f : 1.0f;
    const bool blocked = m_pBody && m_pBody->IsBlockedHorizontally(moveDir);
    const bool ledge = approach && !m_knockback.IsRunning() && IsLedge(kSumoLedgeOffset);
    if (blocked || ledge || IsPastScreenEdge(moveDir, 0.0f)) {
        m_knockback.Start(0.0f, 0.0f, 0.0f);
        if (GetTargetDistance() > 12.8f) {
            m_state.SetState(kSumoState_Patrol);
        } else if (moveDir * facing > 0.0f) {
            SetRetreatMode(0);
        } else if (ax > 5.0f) {
            m_walkDir = -m_walkDir;
            m_turnTimer = 0.0f;
        } else {
            SetRetreatMode(std::fabs(v.y) < 4.2f ? 1 : 0);
        }
        return true;
    }
    if (approach && standStill) m_walkDir = 0.0f;
    return TryActions(v);
}

void SumoRuzezeEnemy::OnEnterState() {
    tbAnimComponent* anim = m_pAnim;
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    const bool fromAir = previous >= kSumoState_HighJump && previous <= kSumoState_BounceFall;
    m_lungeStopped = false;
    if (state != kState_Death) m_combat.SetAttackMask(1);
    switch (state) {
        case 1:
            anim->PlaySequence("idle", -1, 1.0f);
            m_airAttack = false;
            break;
        case kSumoState_Approach:
            PlayWalk(ApplyFacing(1.0f));
            m_walkDir = ApplyFacing(1.0f);
            m_turnTimer = 0.0f;
            m_airAttack = m_wallBlocked = false;
            m_homeHeight = GetPosition().y;
            break;
        case kSumoState_BackOff:
            anim->PlaySequence("walk", -1, -1.0f, true);
            m_walkPlaySign = -1.0f;
            m_airAttack = false;
            break;
        case kSumoState_Pause:
            anim->PlaySequence("idle", -1, 1.0f);
            m_airAttack = m_wallBlocked = false;
            break;
        case kSumoState_Patrol:
            PlayWalk(ApplyFacing(1.0f));
            m_walkDir = ApplyFacing(1.0f);
            m_airAttack = false;
            break;
        case kSumoState_AttackReady: EnterAttackReady(fromAir); break;
        case kSumoState_Lunge: EnterLunge(); break;
        case kSumoState_HopReady:
            anim->PlaySequence("walkDefensive", 1, 0.0f, true);
            anim->SetFrame(3);
            m_longHop = false;
            if (fromAir) {
                SetVelocityY(0.0f);
                SetGravity(0.0f);
            }
            break;
        case kSumoState_Hop: EnterHop(); break;
        case kSumoState_CloudRide: EnterCloudRide(); break;
        case kSumoState_ButtSlam:
            anim->PlaySequence("buttSlam", -1, 1.0f, true);
            m_combat.SetAttack(kSlamAttack);
            m_combat.SetAttackMask(kSumoAttackMask);
            PlaySound(kSumoSound_Charge);
            SetVelocityY(-22.0f);
            m_slamRearm = 0.0f;
            break;
        case kSumoState_Landing:
            PlaySound(kSumoSound_Impact);
            StartHitStopSaved(0.1f);
            if (m_kindFlags & kKindFlag_ShockWaves) SpawnShockWaves();
            break;
        case kSumoState_HighJump: EnterHighJump(); break;
        case kSumoState_Bounce:
            anim->PlaySequence("jumpRise", 1, 1.0f, true);
            PlaySound(kSumoSound_LargeJump);
            m_walkDir = ApplyFacing(1.0f);
            m_jumpStart = GetPosition();
            m_ceilingBlocked = false;
            break;
        case kSumoState_Fall:
        case kSumoState_BounceFall: anim->PlaySequence("jumpFall", -1, 1.0f); break;
        case kState_Death:
            anim->SetSpeed(0.0f);
            m_knockback.Start(0.0f, 0.0f, 0.0f);
            m_combat.SetAttackEnabled(false);
            if (IsInWater()) m_waterListener->SpawnBubbles(6);
            EnemyEntity::OnEnterState();
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

// Readied in the air it hangs there for an air attack.
void SumoRuzezeEnemy::EnterAttackReady(bool fromAir) {
    SetTargetLockTime(2.0f);
    FaceTarget(0.8f);
    m_pAnim->PlaySequence("attackReady", -1, 1.0f, true);
    if (fromAir) {
        SetVelocityY(0.0f);
        SetGravity(0.0f);
        m_airAttack = true;
    }
}

void SumoRuzezeEnemy::EnterLunge() {
    RollAttackCooldown();
    m_pAnim->PlaySequence("attack", -1, 1.0f, true);
    m_combat.SetAttack(kLungeAttack);
    m_combat.SetAttackMask(kSumoAttackMask);
    PlaySound(kSumoSound_Thwomp);
    SetVelocityY(0.0f);
}

// The hop lands just short of the target, or just past it when their heights differ.
void SumoRuzezeEnemy::EnterHop() {
    m_hopCooldown = tbRandom::Range(2.1f, 3.2f);
    m_pAnim->PlaySequence("jumpRise", 1, 1.0f, true);
    PlaySound(kSumoSound_LargeJump);
    StartHopTweens();
    FaceTarget(0.0f);
    SetVelocityY(0.0f);
    SetGravity(0.0f);
    m_jumpStart = GetPosition();
    const tbVector3 v = GetVectorFromTarget();
    m_hopVector = tbVector3(HopLengthX(-v.x, v.y, ApplyFacing(1.0f)), kSumoHopRise, 0.0f);
}

void SumoRuzezeEnemy::EnterCloudRide() {
    m_hopCooldown = tbRandom::Range(2.1f, 3.2f);
    m_pAnim->PlaySequence("walkDefensive", 1, 0.0f, true);
    m_pAnim->SetFrame(1);
    if (m_cloud) {
        m_cloud->PlaySequence("intro", 1, 1.0f, true);
        m_cloud->SetVisible(true);
    }
    m_cloudDir = ApplyFacing(1.0f);
    StartHopTweens();
    FaceTarget(0.0f);
    SetVelocityY(0.0f);
    SetGravity(0.0f);
}

void SumoRuzezeEnemy::EnterHighJump() {
    m_pAnim->PlaySequence("jumpRise", 1, 1.0f, true);
    PlaySound(kSumoSound_LargeJump);
    m_walkDir = ApplyFacing(1.0f);
    m_ceilingBlocked = false;
    m_jumpStart = GetPosition();
    LaunchFromLilypad();
    SetVelocity(tbVector3(0.0f, kSumoJumpSpeed, 0.0f));
}

void SumoRuzezeEnemy::OnExitState() {
    // The component has switched already: the state left is the previous one.
    const int32 state = m_state.GetPreviousState();
    const int32 next = m_state.GetState();
    switch (state) {
        case kSumoState_AttackReady:
            if (next != kSumoState_Lunge) SetGravity(kGravity);
            break;
        case kSumoState_HopReady:
        case kSumoState_Hop: SetGravity(kGravity); break;
        case kSumoState_Lunge:
            SetTouchAttack(false);
            SetGravity(kGravity);
            break;
        case kSumoState_CloudRide:
            SetGravity(kGravity);
            if (m_cloud) m_cloud->SetVisible(false);
            break;
        default: break;
    }
    EnemyEntity::OnExitState();
}

void SumoRuzezeEnemy::UpdateAir(bool bounce) {
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    const f32 t = m_state.GetTimeInState();
    const bool water = IsInWater();
    const tbVector3 v = GetTarget() ? GetVectorFromTarget() : tbVector3();
    TickCooldowns();
    const bool rising = state == kSumoState_HighJump || state == kSumoState_Bounce;
    if (rising || state == kSumoState_BounceFall) {
        if (state == kSumoState_HighJump && m_pBody) m_pBody->AddMovementX(kSumoWalkSpeed * m_walkDir);
        if (TryAirAttack(v)) return;
        if (m_pBody && m_pBody->IsTouchingCeiling()) {
            if (GetVelocity().y > kSumoCeilingCap) SetVelocityY(kSumoCeilingCap);
            m_ceilingBlocked = true;
        } else if (state == kSumoState_HighJump && t < 0.05f) {
            SetVelocity(tbVector3(0.0f, kSumoJumpSpeed, 0.0f));
        }
        if (IsRelaunching(water, t)) SetVelocity(tbVector3(0.0f, kSumoJumpSpeed, 0.0f));
    }
    if (rising) {
        if (GetVelocity().y <= kSumoFallState) {
            m_state.SetState(state == kSumoState_HighJump ? kSumoState_Fall : kSumoState_BounceFall);
            return;
        }
        if (state == kSumoState_HighJump) {
            if (IsOnGround() && t >= 0.15f) m_state.SetState(kSumoState_Approach);
            return;
        }
    }
    if (bounce) {
        if (!m_state.IsStatePending() && TryHop(v)) return;
        if (Pace(v, false)) return;
        if (!m_knockback.IsRunning() && m_pBody) {
            m_pBody->AddMovementX(kSumoWalkSpeed * m_walkDir);
            if (previous == kSumoState_HighJump) m_pBody->AddMovementX(kSumoWalkSpeed * m_walkDir);
        }
    } else if (!m_knockback.IsRunning() && previous == kSumoState_HighJump) {
        if (m_pBody) m_pBody->AddMovementX(kSumoWalkSpeed * m_walkDir);
        if (TryAirAttack(v)) return;
    }
    if (ApplyAirborneRules(water)) {
        m_state.SetState(kState_Death);
        return;
    }
    if (!IsOnGround() || m_state.IsStatePending()) return;
    if (state == kSumoState_Bounce && t < 0.1f) return;
    if (GetPosition().y != m_homeHeight && m_hopCooldown < 1.1666666f) m_hopCooldown = 1.1666666f;
    m_state.SetState(kSumoState_Approach);
}

void SumoRuzezeEnemy::UpdateState() {
    const int32 state = m_state.GetState();
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    const bool hasTarget = GetTarget() != nullptr;
    const tbVector3 v = hasTarget ? GetVectorFromTarget() : tbVector3(1000.0f, 0.0f, 0.0f);
    switch (state) {
        case 1: UpdateIdle(dt, hasTarget, v); break;
        case kSumoState_Approach: UpdateApproach(t, dt, hasTarget, v); break;
        case kSumoState_BackOff: UpdateBackOff(t, hasTarget, v); break;
        case kSumoState_Pause: UpdatePause(t, hasTarget, v); break;
        case kSumoState_Patrol: UpdatePatrol(t, hasTarget, v); break;
        case kSumoState_AttackReady:
            if (m_state.PassedTime(0.11666667f)) m_state.SetState(kSumoState_Lunge);
            break;
        case kSumoState_Lunge: UpdateLunge(t); break;
        case kSumoState_HopReady:
            if (m_state.PassedTime(0.13333334f)) m_state.SetState(kSumoState_Hop);
            break;
        case kSumoState_Hop:
        case kSumoState_CloudRide: UpdateHop(state, t, dt, v); break;
        case kSumoState_ButtSlam:
            if (m_slamRearm > 0.0f) {
                m_slamRearm -= dt;
                if (m_slamRearm <= 0.0f) m_combat.SetAttackMask(1);
            }
            if (GetVelocity().y < -50.0f) SetVelocityY(-50.0f);
            if (IsOnGround() && t > 0.0f) m_state.SetState(kSumoState_Landing);
            break;
        case kSumoState_Landing:
            if (m_state.PassedTime(0.26666668f)) m_state.SetState(kSumoState_Approach);
            break;
        case kSumoState_HighJump:
        case kSumoState_Fall: UpdateAir(false); break;
        case kSumoState_Bounce:
        case kSumoState_BounceFall: UpdateAir(true); break;
        default: EnemyEntity::UpdateState(); break;
    }
    // Walked off a ledge.
    if (state == 1 || (state >= kSumoState_Approach && state <= kSumoState_HopReady)) {
        if (!m_state.IsStatePending() && GetVelocity().y <= -1.0f) m_state.SetState(kSumoState_Fall);
    }
}

void SumoRuzezeEnemy::UpdateIdle(f32 dt, bool hasTarget, const tbVector3& v) {
    if (m_idleTime > 0.0f) {
        if (m_state.GetPreviousState() == kSumoState_Lunge && !IsFacingTarget()) {
            m_idleTime = 0.0f;
        } else {
            m_idleTime -= dt;
        }
    } else if (hasTarget) {
        FaceTarget(0.0f);
        if (std::fabs(v.x) <= 16.0f && GetTargetDistance() <= 16.0f) m_state.SetState(kSumoState_Approach);
    }
}

void SumoRuzezeEnemy::UpdateApproach(f32 t, f32 dt, bool hasTarget, const tbVector3& v) {
    TickCooldowns();
    if (!hasTarget) return;
    FaceTarget(0.0f);
    if (std::fabs(v.x) > 16.0f && t >= 1.0f) {
        m_state.SetState(1);
        return;
    }
    if (std::fabs(v.y) < m_ceilingReference || m_ceilingReference <= 6.4f) m_ceilingBlocked = false;
    if (Pace(v, true)) return;
    if (m_pauseTimer > 0.0f && !m_knockback.IsRunning()) {
        m_pauseTimer -= dt;
        if (m_pauseTimer <= 0.0f && m_pAnim->IsPlaying("idle")) PlayWalk(m_walkDir);
        return;
    }
    if (m_knockback.IsRunning()) return;
    if (m_walkDir == 0.0f) {
        if (!m_pAnim->IsPlaying("idle")) m_pAnim->PlaySequence("idle", -1, 1.0f);
    } else {
        PlayWalk(m_walkDir);
        Walk(kSumoWalkSpeed);
    }
}

void SumoRuzezeEnemy::UpdateBackOff(f32 t, bool hasTarget, const tbVector3& v) {
    TickCooldowns();
    m_walkDir = -ApplyFacing(1.0f);
    if (t >= 0.5f && !IsFacingTarget()) {
        m_state.SetState(kSumoState_Approach);
    } else if (IsLedge(-kSumoLedgeOffset) || (m_pBody && m_pBody->IsBlockedHorizontally(m_walkDir)) || t >= 1.75f) {
        m_state.SetState(kSumoState_Pause);
    } else {
        Walk(kSumoBackSpeed);
    }
    if (hasTarget && !m_state.IsStatePending()) TryActions(v);
}

void SumoRuzezeEnemy::UpdatePause(f32 t, bool hasTarget, const tbVector3& v) {
    TickCooldowns();
    const PauseModeRule::Verdict verdict = kPauseRule.Decide(m_retreatMode, t, std::fabs(v.x), std::fabs(v.y),
                                                             IsFacingTarget(), !IsLedge(kSumoLedgeOffset));
    if (verdict == PauseModeRule::kVerdict_GiveUp) {
        m_state.SetState(kSumoState_Patrol);
    } else if (verdict == PauseModeRule::kVerdict_Resume) {
        m_state.SetState(kSumoState_Approach);
    } else if (m_retreatMode == PauseModeRule::kMode_Near && t >= kPauseRule.settleTime) {
        m_wallBlocked = true;
        if ((m_kindFlags & kKindFlag_PauseJump) && hasTarget && !TryHop(v)) TryHighJump(v, 0.0f);
    }
    if (hasTarget && !m_state.IsStatePending()) TryActions(v);
}

void SumoRuzezeEnemy::UpdatePatrol(f32 t, bool hasTarget, const tbVector3& v) {
    TickCooldowns();
    m_walkDir = ApplyFacing(1.0f);
    const bool blocked = m_pBody && m_pBody->IsBlockedHorizontally(m_walkDir);
    if (IsLedge(kSumoLedgeOffset) || blocked || IsPastScreenEdge(m_walkDir, 0.0f)) {
        m_knockback.Start(0.0f, 0.0f, 0.0f);
        if (IsLedge(-kSumoLedgeOffset)) {
            SetRetreatMode(2);
            return;
        }
        if (IsFacingLeft())
            FaceRight();
        else
            FaceLeft();
        m_walkDir = -m_walkDir;
    } else if (t >= 0.7f && hasTarget) {
        const f32 d = GetTargetDistance();
        if (d <= 8.0f || (d <= 24.0f && IsFacingTarget())) m_state.SetState(kSumoState_Approach);
    }
    Walk(kSumoPatrolSpeed);
    if (hasTarget && !m_state.IsStatePending()) TryActions(v);
}

void SumoRuzezeEnemy::UpdateLunge(f32 t) {
    SetVelocityY(0.0f);
    if ((m_kindFlags & kKindFlag_LedgeStop) && IsOnGround() && IsLedge(kSumoLedgeOffset)) {
        m_lungeStopped = true;
    }
    if (!m_lungeStopped && m_pBody) m_pBody->AddMovementX(ApplyFacing(LungeSpeed(t)));
    if (m_state.PassedTime(0.3f)) {
        if (m_lungeStopped) {
            m_state.SetState(kSumoState_BackOff);
        } else {
            m_idleTime = 0.53333336f;
            m_state.SetState(1);
        }
    }
}

void SumoRuzezeEnemy::UpdateHop(int32 state, f32 t, f32 dt, const tbVector3& v) {
    if (state == kSumoState_CloudRide && t >= 0.4f) {
        if (std::fabs(v.x) > 4.2f) m_cloudDir = v.x < 0.0f ? 1.0f : -1.0f;
        MoveByVelocity(tbVector3(kSumoCloudSpeed * m_cloudDir, 0.0f, 0.0f));
        if (m_cloud) {
            if (m_state.PassedTime(1.2f)) m_cloud->PlaySequence("outro", 1, 1.0f, true);
            if (m_cloud->HasFinished("outro")) {
                m_state.SetState(kSumoState_ButtSlam);
            } else if (m_cloud->HasFinished("intro")) {
                m_cloud->PlaySequence("idle", -1, 1.0f, true);
            }
        }
        return;
    }
    m_hopX.Update(dt);
    m_hopY.Update(dt);
    const f32 gainX = m_hopX.m_value - m_tweenPrevious.x, gainY = m_hopY.m_value - m_tweenPrevious.y;
    m_tweenPrevious = tbVector3(m_hopX.m_value, m_hopY.m_value, 0.0f);
    f32 stepY = gainY * kSumoHopRise;
    if (m_state.IsFirstFrameInState()) stepY += kSumoHopFirstLift;
    Translate(tbVector3(gainX * m_hopVector.x, stepY, 0.0f));
    if (m_kind == kKind_Cloud && state == kSumoState_Hop && m_state.PassedTime(0.4f)) {
        m_state.SetState(kSumoState_CloudRide);
    } else if (state == kSumoState_Hop && m_kind != kKind_Cloud && m_state.PassedTime(0.5f)) {
        m_state.SetState(kSumoState_ButtSlam);
    }
}

uint32 SumoRuzezeEnemy::GetHitFlags(const AttackData& attack) {
    if (attack.GetType() == 8) return 66;
    return EnemyEntity::GetHitFlags(attack) | 0x800000;
}

void SumoRuzezeEnemy::OnDamaged(const AttackData& attack) {
    const int32 state = m_state.GetState();
    if (state == 1 || state == kSumoState_Patrol || state == kSumoState_AttackReady || state == kSumoState_Lunge ||
        state == kSumoState_HopReady) {
        m_state.SetState(m_airAttack ? kSumoState_Fall : kSumoState_Approach);
    }
    if (IsInWater()) m_waterListener->SpawnBubbles(3);
    m_hopCooldown = m_hopCooldown - 0.4f > 0.0f ? m_hopCooldown - 0.4f : 0.0f;
    if (attack.GetType() == 2 && m_hopCooldown <= 0.0f) m_longHop = true;
    m_idleTime = 0.0f;
    TargetAttacker(attack);
    EnemyEntity::OnDamaged(attack);
    m_walkDir = ApplyFacing(1.0f);
    m_turnTimer = 0.0f;
    if (m_airAttack || state == kSumoState_HighJump || state == kSumoState_Fall) SetVelocityY(14.0f);
    f32 speed = 30.0f;
    const bool originRight = attack.GetOrigin().x > GetPosition().x;
    if (attack.GetType() == 34) {
        speed = 44.0f;
        m_pauseTimer = 0.11666667f;
    }
    if (attack.GetType() == 4 || attack.GetType() == 40) {
        m_walkDir = originRight ? 1.0f : -1.0f;
        m_pauseTimer = 0.06666667f;
    }
    const f32 side = KnockbackSide(attack.HasFlags(0x2), originRight, attack.GetKnockbackDir().x);
    m_knockback.Start(side * speed, 0.16666667f, side * 200.0f);
}

void SumoRuzezeEnemy::OnInvulnerabilityHit(const AttackData& attack) {
    if (m_combat.GetHealth() <= 0.0f || m_combat.IsDead() || attack.GetType() != 8) return;
    const bool originRight = attack.GetOrigin().x > GetPosition().x;
    if (KnockbackSide(attack.HasFlags(0x2), originRight, attack.GetKnockbackDir().x) < 0.0f) {
        FaceRight();
    } else {
        FaceLeft();
    }
}

void SumoRuzezeEnemy::OnKilled(const AttackData& attack) {
    m_combat.SetAttackEnabled(false);
    EnemyEntity::OnKilled(attack);
}

void SumoRuzezeEnemy::OnAttackLanded(CombatCore* target, uint32 flags) {
    const int32 state = m_state.GetState();
    if (state == kSumoState_Lunge) {
        if (tbEnv* env = GetEnv()) {
            const tbVector3 at = GetPosition() + tbVector3(ApplyFacing(2.7f), 0.3f, 0.0f);
            env->AddActor(new SpakEffect(env, at, ApplyFacing(1.0f), 7, 0.0f));
        }
        m_attackCooldown = 1.6666666f;
        if (m_hopCooldown < 0.23333333f) m_hopCooldown = 0.23333333f;
    } else if (state == kSumoState_ButtSlam && (flags & 0x80)) {
        const tbActor* owner = target ? target->GetOwnerEntity() : nullptr;
        if (!owner && target) owner = dynamic_cast<const tbActor*>(target->GetListener());
        const int32 key = owner ? owner->GetTypeKey() : 0;
        if (key == 262 || key == 263) {
            if (m_attackCooldown < 0.53333336f) m_attackCooldown = 0.53333336f;
            Jolt(42.0f, 0.53333336f);
        } else if (m_slamRearm <= 0.0f) {
            m_slamRearm = 0.033333335f;
        }
    }
    EnemyEntity::OnAttackLanded(target, flags);
}

void SumoRuzezeEnemy::Jolt(f32 strength, f32 seconds) {
    EnemyEntity::Jolt(strength, seconds);
    m_state.SetState(kSumoState_Bounce);
}
