#include "enemies/RuzezeEnemy.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "effects/ScreenWrapEffect.h"
#include "enemies/BehaviorNames.h"
#include "enemies/Projectile.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/PaletteManager.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "minigames/BattleSpawnerEntry.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/VelocityFadeComponent.h"
#include "player/WaterListener.h"
#include "render/tbRenderDevice.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr tbVector3 kRuzezeEnemyHalfSize(0.78f, 1.4f, 1.0f);
constexpr tbVector3 kRuzezeEnemySpriteOffset(0.0f, -1.4f, 2.0f);
constexpr f32 kWarpDepth = 8.25f;
constexpr uint32 kRuzezeEnemyPriority = 5, kRuzezeEnemyCategory = kPhysCategory_Enemy | kPhysCategory_Presser;
constexpr f32 kRuzezeEnemyGravityFactor = 3.0f;
constexpr uint32 kRuzezeEnemyEnemyFlags = 0x300103;
constexpr uint32 kActorFlag7 = 7;

// Hit answers.
constexpr uint32 kRuzezeEnemyAnswer_Ignore = 0, kRuzezeEnemyAnswer_Bounce = 6, kRuzezeEnemyAnswer_Blocked = 10,
                 kRuzezeEnemyAnswer_Goo = 66;
constexpr uint64 kRuzezeEnemyHitFlag_Overhead = 0x400, kRuzezeEnemyHitFlag_Near = 0x8000000,
                 kRuzezeEnemyHitFlag_Strong = 0x20000, kRuzezeEnemyHitFlag_NoPush = 0x100000,
                 kRuzezeEnemyAttackFlag_FromOrigin = 2;
constexpr f32 kNearReach = 1.92f, kAboveHead = 0.4f, kWellAbove = 0.8f;
enum RuzezeEnemyAttackType : int32 {
    kRuzezeEnemyType_Down = 4,
    kRuzezeEnemyType_Unblockable6 = 6,
    kRuzezeEnemyType_Unblockable7 = 7,
    kRuzezeEnemyType_Goo = 8,
    kRuzezeEnemyType_Shell = 16,
    kRuzezeEnemyType_Blast = 20,
    kRuzezeEnemyType_Reaper27 = 27,
    kRuzezeEnemyType_King34 = 34,
    kRuzezeEnemyType_King35 = 35,
    kRuzezeEnemyType_KingDown = 40,
};
constexpr f32 kWarpInShield = 0.4166667f;
constexpr uint8 kBlastsToBreak = 3;

// Landed-hit answers of the down thrust's target.
constexpr uint32 kLanded_Broke = 0x80, kLanded_Big = 0x40, kLanded_Small = 0x10, kLanded_Bounce = 0x2,
                 kLanded_Bounce2 = 0x20;

enum RuzezeEnemySound : int32 {
    kRuzezeEnemySound_Thrust = 240,
    kRuzezeEnemySound_Jump = 198,
    kRuzezeEnemySound_Anchor = 315,
    kRuzezeEnemySound_ShieldBreak = 278,
    kRuzezeEnemySound_Slime = 325,
    kRuzezeEnemySound_Bounce = 310,
    kRuzezeEnemySound_Wrap = 566,
};

constexpr int32 kRuzezeEnemyHeroAlchemist = 1, kRuzezeEnemyHeroReaper = 2;
constexpr int32 kAlchemistBombKey = 195;

/// The wrap's streaks: the outro just above the view's bottom, the intro lower than the top
/// (lower still in the cropped layout), hidden until the outro has played.
constexpr f32 kRuzezeEnemyWrapOutroLift = 0.4f;
constexpr f32 kRuzezeEnemyWrapIntroDrop = 3.6f, kRuzezeEnemyWrapIntroDropCropped = 2.1f;
constexpr f32 kWrapIntroDelay = 0.4666667f;
constexpr int32 kRuzezeEnemyAnchorPalette = 130;  // "palettes/anchorIronRuzeze.png"

const tbTexture* RuzezeEnemyPalette(int32 index) {
    return PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(index, true) : nullptr;
}

bool Between(f32 x, f32 lo, f32 hi) { return x >= lo && x <= hi; }

AttackDef MakeAttack(f32 damage, int32 subKind, int32 type) {
    AttackDef def;
    def.m_damage = damage;
    def.m_force = 25.0f;
    def.m_knockbackDir = tbVector3(1.0f, 0.0f, 0.0f);
    def.m_subKind = subKind;
    def.m_type = type;
    def.m_damageTimeout = 0.25f;
    return def;
}

}  // namespace

// Palettes: 15 "palettes/ironRuzeze_default.png", 16 "_alt1", 17 "_alt2", 18 "_alt3", 19 "_alt4",
// 359 "_alt2JPN", 360 "_alt3JPN".
const RuzezeEnemy::BehaviorRow RuzezeEnemy::kBehaviors[5] = {
    {"normal", kRuzezeFlag_Block | kRuzezeFlag_Thrust, 15, -1},
    {"dasher", kRuzezeFlag_Block | kRuzezeFlag_Dash, 16, -1},
    {"leaper", kRuzezeFlag_Block | kRuzezeFlag_Thrust | kRuzezeFlag_Leap | kRuzezeFlag_DownThrust | kRuzezeFlag_Fast,
     17, 359},
    {"tosser", kRuzezeFlag_Block | kRuzezeFlag_Thrust | kRuzezeFlag_Toss, 19, -1},
    {"master", kRuzezeFlag_Block | kRuzezeFlag_Dash | kRuzezeFlag_Leap | kRuzezeFlag_DownThrust, 18, 360},
};

const AttackDef RuzezeEnemy::kThrustAttack = MakeAttack(2.0f, 0, 1);
const AttackDef RuzezeEnemy::kDownThrustAttack = MakeAttack(2.0f, 4, 4);
const AttackDef RuzezeEnemy::kAnchorAttack = MakeAttack(1.0f, 0, 2);

int32 RuzezeEnemy::FindBehavior(const char* name) { return BehaviorNames::Find(kBehaviors, name); }

RuzezeEnemy::RuzezeEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : EnemyEntity(env, spawnPoint, position), m_knockback(nullptr, 0.0f, 0.0f), m_lightningFlash(this) {
    m_state.SetState(kRuzezeState_Wait);
    int32 keyFlags = 0;
    if (spawnPoint) {
        m_behavior = FindBehavior(spawnPoint->GetProperty("type"));
        const f32 idle = spawnPoint->GetPropertyFloat("idleTime", 0.0f);
        if (idle != 0.0f) m_idleTime = idle;
        const f32 bounce = spawnPoint->GetPropertyFloat("bounce_vel", 0.0f);
        if (bounce != 0.0f) m_bounceVelocity = bounce;
        m_warpY = spawnPoint->HasProperty("warpY");
        m_warpAware = spawnPoint->HasProperty("warpAware");
        if (spawnPoint->HasProperty("edge")) keyFlags |= kRuzezeFlag_Edge;
        if (spawnPoint->HasProperty("onebreak")) keyFlags |= kRuzezeFlag_OneBreak;
        if (spawnPoint->HasProperty("jumpChase")) keyFlags |= kRuzezeFlag_JumpChase;
        if (spawnPoint->HasProperty("jumpDown")) keyFlags |= kRuzezeFlag_JumpDown;
    }
    const BehaviorRow& row = kBehaviors[m_behavior];
    m_behaviorFlags = row.flags | keyFlags;
    m_paletteIndex = (row.japanesePalette >= 0 && g_sessionManager.IsJapanese()) ? row.japanesePalette : row.palette;

    tbAnimComponent* anim = MakeSprite(kBundle, kRuzezeEnemySpriteOffset);
    anim->PlaySequence("idle", -1, 1.0f, true);
    SetPalette(uint16(m_paletteIndex));
    if (const tbTexture* palette = RuzezeEnemyPalette(m_paletteIndex)) anim->SetOverridePalette(palette);
    MakeCharacter(position, &kRuzezeEnemyHalfSize, kRuzezeEnemyGravityFactor, kRuzezeEnemyPriority,
                  kRuzezeEnemyCategory);
    m_combat.Init(env, anim, 5.0f, 2, 1);
    SetTouchAttack(false);
    m_knockback.SetTargets(env, m_pBody);
    AddComponent(&m_knockback, false);
    m_walkDir = 0.0f;
    ResetAttackCooldown();
    if (gkEnv* screen = GetScreen()) {
        m_waterListener = new WaterListener(
            screen, this, m_pBody, tbVector3(kRuzezeEnemyHalfSize.x * 0.9f, kRuzezeEnemyHalfSize.y * 0.9f, 0.0f),
            WaterListener::kOption_Bubbles | WaterListener::kOption_Splashes);
        AddComponent(m_waterListener, true);
    }
    m_lightningFlash.SetTargets(this, anim);
    AddComponent(&m_lightningFlash, false);
    m_paceTimer = 0.0f;
    m_specialCooldown = 0.0f;
    SetEnemyFlags(kRuzezeEnemyEnemyFlags);
    if (scale.x < 0.0f) FaceLeft();
    InitPhysics();
    SetFlag(kActorFlag7);
    SetTypeKey(kTypeKey);
    SetKnightGravity(kGravity);
}

RuzezeEnemy::~RuzezeEnemy() = default;

void RuzezeEnemy::ResetAttackCooldown() {
    const f32 r = tbRandom::UnitF();
    m_attackCooldown =
        (m_behaviorFlags & kRuzezeFlag_Dash) ? 0.5333333f + r * 0.9666666f : 0.7f + r * (2.0666666f - 0.7f);
}

// --- hits ---------------------------------------------------------------------------------

uint32 RuzezeEnemy::GetHitFlags(const AttackData& attack) {
    const int32 state = m_state.GetState();
    if (state == kRuzezeState_WarpOut || (state == kRuzezeState_WarpIn && m_state.GetTimeInState() <= kWarpInShield)) {
        return kRuzezeEnemyAnswer_Ignore;
    }
    const int32 type = attack.GetType();
    if (type == kRuzezeEnemyType_Goo) return kRuzezeEnemyAnswer_Goo;
    const tbVector3 at = GetPosition();
    const tbVector3 origin = attack.GetOrigin();
    const tbVector3 knock = attack.GetKnockbackDir();
    if (state == kRuzezeState_BlockUp && !attack.HasFlags(kRuzezeEnemyHitFlag_Overhead)) {
        if (type == kRuzezeEnemyType_Down || (type == kRuzezeEnemyType_KingDown && origin.y > at.y + kAboveHead) ||
            ((type == kRuzezeEnemyType_Blast || type == kRuzezeEnemyType_Reaper27) && origin.y >= at.y + kWellAbove) ||
            type == kRuzezeEnemyType_Reaper27) {
            return kRuzezeEnemyAnswer_Bounce;
        }
        return EnemyEntity::GetHitFlags(attack);
    }
    const bool fromBehind =
        (IsFacingLeft() && origin.x > at.x && knock.x < 0.0f) || (IsFacingRight() && origin.x < at.x && knock.x > 0.0f);
    const bool open = state == kRuzezeState_ThrustReady || state == kRuzezeState_Thrust ||
                      state == kRuzezeState_DashReady || state == kRuzezeState_DashThrust ||
                      state == kRuzezeState_DizadiBreak || state == kRuzezeState_GooStun;
    if (type == kRuzezeEnemyType_Unblockable6 || type == kRuzezeEnemyType_Unblockable7 ||
        type == kRuzezeEnemyType_Shell || type == kRuzezeEnemyType_Down ||
        (type == kRuzezeEnemyType_KingDown && origin.y > at.y + kAboveHead) ||
        (type == kRuzezeEnemyType_Reaper27 && knock.y < 0.0f && origin.y > at.y + kAboveHead) || open || fromBehind ||
        attack.HasFlags(kRuzezeEnemyHitFlag_Overhead) ||
        (attack.HasFlags(kRuzezeEnemyHitFlag_Near) && std::fabs(origin.x - at.x) <= kNearReach)) {
        return EnemyEntity::GetHitFlags(attack);
    }
    return kRuzezeEnemyAnswer_Blocked;
}

f32 RuzezeEnemy::PushSign(const AttackData& attack) const {
    const bool left = attack.HasFlags(kRuzezeEnemyAttackFlag_FromOrigin) ? attack.GetOrigin().x > GetPosition().x
                                                                         : attack.GetKnockbackDir().x < 0.0f;
    return left ? -1.0f : 1.0f;
}

void RuzezeEnemy::TakeFadeIntoVelocity() {
    if (!m_velocityFade) return;
    const f32 y = std::fmin(m_velocityFade->GetFade().y, 16.0f);
    SetVelocityY(y);
    m_velocityFade->SetY(0.0f, 0.0f);
}

void RuzezeEnemy::OnInvulnerabilityHit(const AttackData& attack) {
    if (m_combat.GetHealth() <= 0.0f || m_combat.IsDead()) return;
    const int32 type = attack.GetType();
    if (type == kRuzezeEnemyType_Goo) {
        const bool right = attack.HasFlags(kRuzezeEnemyAttackFlag_FromOrigin) ? attack.GetOrigin().x > GetPosition().x
                                                                              : attack.GetKnockbackDir().x < 0.0f;
        if (right)
            FaceRight();
        else
            FaceLeft();
        m_state.SetState(kRuzezeState_GooStun);
        return;
    }
    const f32 sign = PushSign(attack);
    const f32 speed = (attack.HasFlags(kRuzezeEnemyHitFlag_Strong) ? 30.0f : 15.0f) * sign;
    const f32 deceleration = 200.0f * sign;
    if (type == kRuzezeEnemyType_Blast) {
        // The count never lapses: only a break resets it.
        if (++m_blastHits >= kBlastsToBreak) {
            m_blastHits = 0;
            m_state.SetState(kRuzezeState_DizadiBreak);
        }
    }
    if (m_state.GetState() == kRuzezeState_BlockUp && m_joltFrames > 0) TakeFadeIntoVelocity();
    if (type == kRuzezeEnemyType_King34 || type == kRuzezeEnemyType_King35) {
        const f32 kx = attack.GetKnockbackDir().x;
        if (kx > 0.0f)
            FaceLeft();
        else if (kx < 0.0f)
            FaceRight();
        m_state.SetState(kRuzezeState_DizadiBreak);
    }
    m_knockback.Start(speed, 1.0f / 6.0f, deceleration);
}

void RuzezeEnemy::OnDamaged(const AttackData& attack) {
    const int32 state = m_state.GetState();
    m_blockCooldown = 0.25f;
    if (state >= kRuzezeState_ThrustReady && state <= kRuzezeState_DashThrust) m_state.SetState(kRuzezeState_Advance);
    if (m_waterListener && m_waterListener->IsInWater()) m_waterListener->SpawnBubbles(3);
    f32 speed = 30.0f;
    if (attack.HasFlags(kRuzezeEnemyHitFlag_NoPush))
        speed = 0.0f;
    else if (attack.HasFlags(kRuzezeEnemyHitFlag_Strong))
        speed = 50.0f;
    const f32 sign = PushSign(attack);
    if (state == kRuzezeState_Patrol) m_state.SetState(kRuzezeState_Advance);
    if (state == kRuzezeState_Bounced && m_joltFrames > 0) TakeFadeIntoVelocity();
    TargetAttacker(attack);
    m_knockback.Start(speed * sign, 1.0f / 6.0f, 200.0f * sign);
    EnemyEntity::OnDamaged(attack);
}

void RuzezeEnemy::OnAttackLanded(CombatCore* target, uint32 flags) {
    if (m_state.GetState() == kRuzezeState_DownThrust) {
        if (!((flags & kLanded_Broke) && !(m_behaviorFlags & kRuzezeFlag_OneBreak))) m_downThrustHit = true;
        f32 up = 0.0f;
        if (flags & kLanded_Big)
            up = 37.0f;
        else if (flags & kLanded_Small)
            up = 12.0f;
        else if (flags & (kLanded_Bounce | kLanded_Bounce2))
            up = 24.0f;
        if (up != 0.0f) {
            SetVelocity(tbVector3(0.0f, up, 0.0f));
            PlaySound(kRuzezeEnemySound_Bounce);
        }
    }
    EnemyEntity::OnAttackLanded(target, flags);
}

void RuzezeEnemy::Jolt(f32 strength, f32 seconds) {
    EnemyEntity::Jolt(strength, seconds);
    m_state.SetState(kRuzezeState_Bounced);
    m_joltFrames = 3;
}

void RuzezeEnemy::OnSpawnedBySpawner() {
    m_keepWalking = true;
    m_state.SetState(BattleSpawnerEntry::s_leapIn == 1 ? kRuzezeState_Leap : kRuzezeState_Advance);
}

void RuzezeEnemy::OnWrapped(const tbVector3& offset) {
    if (offset.y <= 0.0f || !m_warpY || m_combat.IsDead() || m_state.GetState() == kState_Death) return;
    tbEnv* env = GetEnv();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (env && camera) {
        tbShape view;
        camera->GetViewBounds(view);
        tbVector3 screenOffset;
        f32 drop = kRuzezeEnemyWrapIntroDrop;
        if (tbRenderDevice::Exists()) {
            tbRenderDevice::GetInstance()->GetScreenOffset(&screenOffset);
            if (tbRenderDevice::GetInstance()->IsCroppedHeight()) drop += kRuzezeEnemyWrapIntroDropCropped;
        }
        ScreenWrapEffect::Def def;
        def.x = GetPosition().x;
        def.z = camera->GetPosition().z;
        def.outroY = view.GetMin().y + kRuzezeEnemyWrapOutroLift;
        def.introY = view.GetMax().y + screenOffset.y - drop;
        def.introDelay = kWrapIntroDelay;
        ScreenWrapEffect::Show(env, def);
    }
    PlaySound(kRuzezeEnemySound_Wrap);
    SetVelocityY(0.0f);
    m_warpShown = true;
    m_state.SetState(kRuzezeState_WarpOut);
}

// --- probes -------------------------------------------------------------------------------

f32 RuzezeEnemy::Gravity() const {
    const tbPhysicsCharacterBox2D* body = GetCharacter();
    return body ? body->m_acceleration.y : kGravity;
}

void RuzezeEnemy::SetKnightGravity(f32 g) {
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->m_acceleration.y = g;
}

f32 RuzezeEnemy::WalkSpeed() const { return kWalkSpeed * ((m_behaviorFlags & kRuzezeFlag_Fast) ? kFastFactor : 1.0f); }

void RuzezeEnemy::TerminalSpeed() {
    const f32 floor = (m_waterListener && m_waterListener->IsInWater()) ? -10.0f : -34.0f;
    if (GetVelocity().y < floor) SetVelocityY(floor);
}

void RuzezeEnemy::FallCheck() {
    if (GetVelocity().y <= -1.0f) {
        m_state.SetState((m_behaviorFlags & kRuzezeFlag_DownThrust) ? kRuzezeState_DownThrust : kRuzezeState_Fall);
    }
}

bool RuzezeEnemy::DropAt(f32 side, f32 depth) const { return TestCollisionAt(depth, side < 0.0f ? -1.0f : 1.0f); }

bool RuzezeEnemy::BlockedInWalk(bool drops, bool screenEdge) const {
    if (drops && DropAt(m_walkDir)) return true;
    if (m_pBody && m_pBody->IsBlockedHorizontally(m_walkDir)) return true;
    return screenEdge && !m_warpAware && IsPastScreenEdge(m_walkDir, 0.0f);
}

bool RuzezeEnemy::IsTargetOnGround() const {
    gkEnvPlayer* target = const_cast<RuzezeEnemy*>(this)->GetTarget();
    return target && target->IsOnGround();
}

bool RuzezeEnemy::HasActorOverhead(int32 typeKey) const {
    tbEnv* env = GetEnv();
    if (!env) return false;
    tbActor* found[10] = {};
    const uint32 n = env->FindActorsByType(10, found, typeKey);
    const tbVector3 at = GetPosition();
    for (uint32 i = 0; i < n; ++i) {
        const tbVector3 d = at - found[i]->GetPosition();
        if (std::fabs(d.x) <= 3.0f && Between(d.y, -11.2f, -4.0f)) return true;
    }
    return false;
}

// --- choices ------------------------------------------------------------------------------

void RuzezeEnemy::UpdateTimers(f32 dt) {
    if (m_attackCooldown > 0.0f) m_attackCooldown -= dt;
    if (m_blockCooldown > 0.0f) m_blockCooldown -= dt;
    if (m_specialCooldown > 0.0f) m_specialCooldown -= dt;
}

void RuzezeEnemy::BeginPause(int32 mode) {
    m_pauseMode = mode;
    m_state.SetState(kRuzezeState_Pause, true);
}

bool RuzezeEnemy::TryThrust(const tbVector3& v, bool checkHeight) {
    const f32 a = std::fabs(v.x);
    if (!(m_behaviorFlags & kRuzezeFlag_Thrust) || m_attackCooldown > 0.0f || !Between(a, 0.8f, 5.0f) ||
        (checkHeight && !Between(v.y, -1.6f, 3.0f)) || m_state.GetState() == kRuzezeState_BlockUp) {
        return false;
    }
    m_state.SetState(kRuzezeState_ThrustReady);
    ResetAttackCooldown();
    return true;
}

bool RuzezeEnemy::TryLeap(const tbVector3& v, f32 least) {
    const f32 a = std::fabs(v.x);
    if (!(m_behaviorFlags & kRuzezeFlag_Leap) || m_specialCooldown > 0.0f || m_leapBlocked || m_knockback.IsRunning() ||
        !Between(a, least, 6.4f) || !Between(v.y, -12.8f, 4.8f) || m_state.GetState() == kRuzezeState_BlockUp ||
        !IsClearAbove(6.4f)) {
        return false;
    }
    m_specialCooldown = 2.0f;
    m_leapHeight = std::fabs(v.y);
    m_state.SetState(kRuzezeState_Leap);
    m_shortJump = false;
    return true;
}

bool RuzezeEnemy::TryJumpDown(const tbVector3& v, f32 least) {
    const f32 a = std::fabs(v.x);
    if (!IsAboveTarget(0.0f) || m_specialCooldown > 0.0f || m_leapBlocked || m_knockback.IsRunning() ||
        !Between(a, least, 20.4f) || m_state.GetState() == kRuzezeState_BlockUp || !IsClearAbove(6.4f)) {
        return false;
    }
    m_specialCooldown = 2.0f;
    m_leapHeight = std::fabs(v.y);
    FaceTarget(0.0f);
    m_shortJump = true;
    m_state.SetState(kRuzezeState_Leap);
    return true;
}

bool RuzezeEnemy::TryDownThrust(const tbVector3& v) {
    if (!(m_behaviorFlags & kRuzezeFlag_DownThrust) || m_downThrustSpent) return false;
    if (GetVelocity().y < -1.0f && v.y > 0.0f && std::fabs(v.x) <= 3.2f) {
        m_state.SetState(kRuzezeState_DownThrust);
        return true;
    }
    return false;
}

bool RuzezeEnemy::TryBlock(const tbVector3& v) {
    if (!(m_behaviorFlags & kRuzezeFlag_Block) || m_blockCooldown > 0.0f) return false;
    const f32 a = std::fabs(v.x);
    const int32 hero = g_saveSlot.uPlayerType;
    bool up = false;
    if (hero != kRuzezeEnemyHeroReaper) {
        up = Between(a, 0.0f, 3.0f) && Between(v.y, -11.2f, -4.0f) && IsTargetFalling() && IsClearAbove(6.4f);
        if (!up && hero == kRuzezeEnemyHeroAlchemist) up = HasActorOverhead(kAlchemistBombKey);
    } else {
        up = Between(a, 0.0f, 8.0f) && Between(v.y, -9.6f, -3.2f) && GetTargetMoveX() != 0.0f && IsClearAbove(6.4f);
    }
    if (up) m_state.SetState(kRuzezeState_BlockUp);
    return up;
}

void RuzezeEnemy::ChooseAction(const tbVector3& v) {
    if (m_knockback.IsRunning()) return;
    if (TryThrust(v, true)) return;
    const f32 a = std::fabs(v.x);
    const int32 state = m_state.GetState();
    if ((m_behaviorFlags & kRuzezeFlag_Dash) && m_attackCooldown <= 0.0f && Between(a, 0.8f, 15.0f) &&
        Between(v.y, -1.6f, 3.0f) && state != kRuzezeState_BlockUp) {
        m_dashRepeats = 2;
        m_state.SetState(kRuzezeState_DashReady);
        ResetAttackCooldown();
        return;
    }
    if ((m_behaviorFlags & kRuzezeFlag_Toss) && m_specialCooldown <= 0.0f && Between(a, 0.0f, 10.0f) &&
        Between(v.y, -12.8f, 12.8f)) {
        m_specialCooldown = 1.4f;
        m_state.SetState(kRuzezeState_Toss);
        return;
    }
    if (TryLeap(v, 4.8f)) return;
    if ((m_behaviorFlags & kRuzezeFlag_JumpDown) && TryJumpDown(v, 0.0f)) return;
    if ((m_behaviorFlags & kRuzezeFlag_DownThrust) && (m_behaviorFlags & kRuzezeFlag_Leap) && a <= 3.2f && v.y > 4.0f &&
        m_pBody && (m_pBody->GetGroundCategories() & kPhysCategory_Platform) && state != kRuzezeState_BlockUp) {
        m_state.SetState(kRuzezeState_HopDown);
        return;
    }
    TryBlock(v);
}

void RuzezeEnemy::PaceRule(const tbVector3& v, bool drops, bool screenEdge) {
    const f32 a = std::fabs(v.x);
    FaceTarget(0.0f);
    m_stopped = false;
    if (m_walkDir != 0.0f && BlockedInWalk(drops, screenEdge)) {
        if (GetTargetDistance() > 12.8f) {
            m_state.SetState(kRuzezeState_Patrol);
        } else if ((m_walkDir > 0.0f) == IsFacingRight()) {
            BeginPause(0);
        } else if (a > 4.8f) {
            m_stopped = true;
            m_walkDir = -m_walkDir;
            m_paceTimer = 0.0f;
        } else {
            BeginPause(std::fabs(v.y) < 4.2f ? 1 : 0);
        }
    } else if (a <= 3.0f) {
        m_walkDir = ApplyFacing(-1.0f);
        m_paceTimer = 0.0f;
    } else if (a >= 8.5f) {
        m_walkDir = ApplyFacing(1.0f);
        m_paceTimer = 0.0f;
    } else if (m_paceTimer >= 1.4f) {
        m_walkDir = -m_walkDir;
        m_paceTimer = 0.0f;
    }
    m_speed = m_state.IsStatePending() ? 0.0f : WalkSpeed();
    if (m_knockback.IsRunning()) m_stopped = true;
    UpdateWalkAnim();
}

void RuzezeEnemy::UpdateWalkAnim() {
    f32 rate = m_speed > 10.0f ? 1.2f : (m_speed >= 4.0f ? 1.0f : 0.6f);
    if (!IsFacingDirection(m_walkDir)) rate = -rate;
    m_pAnim->SetSpeed(rate);
}

void RuzezeEnemy::Walk(f32 speed) {
    if (m_stopped || !m_pBody || m_walkDir == 0.0f) return;
    m_pBody->AddMovementX(m_walkDir > 0.0f ? speed : -speed);
}

bool RuzezeEnemy::InRangeStep(f32 dt, bool& inRange) {
    UpdateTimers(dt);
    inRange = IsTargetInRangeX(24.0f, false);
    if (m_keepWalking) {
        if (inRange) m_keepWalking = false;
    } else if (!inRange && !m_forced) {
        m_state.SetState(kRuzezeState_Wait);
        FallCheck();
        return false;
    }
    return true;
}

void RuzezeEnemy::AirSteps(bool /*ceilingOnly*/) {
    const bool ceiling = m_pBody && m_pBody->IsTouchingCeiling();
    if (ceiling && GetVelocity().y > 19.0f) SetVelocityY(19.0f);
    if (m_waterListener && m_waterListener->IsInWater() && m_state.GetTimeInState() < 0.1f) {
        SetVelocity(tbVector3(0.0f, 36.0f, 0.0f));
    }
}

void RuzezeEnemy::Toss() {
    PlaySound(kRuzezeEnemySound_Anchor);
    tbEnv* env = GetEnv();
    if (!env) return;
    ProjectileParams params;
    params.anbPath = kAnchorBundle;
    params.animName = "idle";
    params.palette = kRuzezeEnemyAnchorPalette;
    params.attackMask = 1;
    params.size = tbVector3(0.4f, 0.4f, 0.0f);
    params.lifetime = 3.0f;
    params.flags = Projectile::kFlag_Front;
    params.attack = kAnchorAttack;
    auto* anchor =
        new Projectile(env, GetPosition() + MakeFacingVector(-0.6f, 0.8f), MakeFacingVector(8.0f, 38.0f), params);
    if (tbPhysicsComponentBox2D* body = anchor->GetPhysics()) {
        body->EnableGravity(true);
        body->SetGravityScale(2.5f);
    }
    anchor->SetCullMode(tbActor::kCull_OutsideView);
    env->AddActor(anchor, false);
}

// --- states -------------------------------------------------------------------------------

void RuzezeEnemy::EnterThrustReady(int32 state, int32 previous) {
    m_pAnim->PlaySequence("thrustReady", -1, 1.0f);
    SetTargetLockTime(2.0f);
    if (!(state == kRuzezeState_DashReady && previous == kRuzezeState_DashThrust)) FaceTarget(0.8f);
    if (previous == kRuzezeState_Bounced) SetKnightGravity(-10.0f);
}

void RuzezeEnemy::EnterThrust() {
    m_pAnim->PlaySequence("thrust", -1, 1.0f);
    m_combat.SetAttack(kThrustAttack);
    PlaySound(kRuzezeEnemySound_Thrust);
    m_tween.Start(kTweenCurve_InSine, 0.2666667f);
    if (m_airThrust) {
        m_airThrust = false;
        SetVelocityY(0.0f);
        SetKnightGravity(0.0f);
    }
}

void RuzezeEnemy::EnterLeap(int32 state) {
    m_pAnim->PlaySequence("jumpRise", -1, 1.0f, true);
    f32 up = state == kRuzezeState_Leap ? 36.0f : 28.0f;
    if (m_shortJump) up *= 0.85f;
    SetVelocity(tbVector3(0.0f, up, 0.0f));
    PlaySound(kRuzezeEnemySound_Jump);
    m_walkDir = ApplyFacing(1.0f);
    m_leapBlocked = false;
    m_downThrustSpent = false;
    if (m_keepWalking) SetVelocity(tbVector3(0.0f, 36.0f, 0.0f));
    LaunchFromLilypad();
}

void RuzezeEnemy::EnterBounced() {
    m_pAnim->PlaySequence("jumpRise", -1, 1.0f, true);
    PlaySound(kRuzezeEnemySound_Jump);
    m_walkDir = ApplyFacing(1.0f);
    m_leapBlocked = false;
    m_downThrustSpent = false;
}

void RuzezeEnemy::EnterDownThrust() {
    m_pAnim->PlaySequence("downThrust", -1, 1.0f);
    m_combat.SetAttack(kDownThrustAttack);
    m_combat.SetAttackMask(13);
    m_downThrustHit = false;
    m_downThrustSpent = true;
}

void RuzezeEnemy::EnterDizadiBreak() {
    m_pAnim->PlaySequence("dizadiBreak", -1, 1.0f);
    m_walkDir = 0.0f;
    PlaySound(kRuzezeEnemySound_ShieldBreak);
    if (m_joltFrames > 0) {
        m_tween.Start(kTweenCurve_InSine, 1.0f);
        SetVelocityY(0.0f);
        SetKnightGravity(0.0f);
    } else {
        m_tween.Start(kTweenCurve_InSine, 0.4f);
    }
}

void RuzezeEnemy::EnterWarpOut() {
    m_pAnim->SetVisible(false);
    SetKnightGravity(0.0f);
    SetVelocity(tbVector3());
    if (m_velocityFade) m_velocityFade->Reset();
    m_knockback.Start(0.0f, 0.0f, 0.0f);
}

void RuzezeEnemy::EnterWarpIn() {
    m_pAnim->PlaySequence("jumpFall", -1, 1.0f);
    m_warpShown = true;
    m_pAnim->SetVisible(true);
    m_walkDir = 0.0f;
    m_warpFrom = GetPosition();
    m_warpTo = m_warpFrom - tbVector3(0.0f, 3.2f, 0.0f);
    m_tween.Start(kTweenCurve_OutSine, 0.4333333f);
    PlaySound(kRuzezeEnemySound_Slime);
    SetKnightGravity(0.0f);
    m_pAnim->SetOffset(tbVector3(kRuzezeEnemySpriteOffset.x, kRuzezeEnemySpriteOffset.y, kWarpDepth));
}

void RuzezeEnemy::OnEnterState() {
    m_edgeStopped = false;
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    switch (state) {
        case kRuzezeState_Wait: m_pAnim->PlaySequence("idle", -1, 1.0f); break;
        case kRuzezeState_Advance:
            m_pAnim->PlaySequence("walk", -1, 1.0f);
            m_walkDir = ApplyFacing(1.0f);
            m_paceTimer = 0.0f;
            break;
        case kRuzezeState_BackOff: m_pAnim->PlaySequence("walk", -1, -1.0f, true); break;
        case kRuzezeState_Pause: m_pAnim->PlaySequence("idle", -1, 1.0f); break;
        case kRuzezeState_Patrol:
            m_pAnim->PlaySequence("walk", -1, 1.0f);
            m_walkDir = ApplyFacing(1.0f);
            break;
        case kRuzezeState_DashReady:
            if (m_dashRepeats > 0) --m_dashRepeats;
            [[fallthrough]];
        case kRuzezeState_ThrustReady: EnterThrustReady(state, previous); break;
        case kRuzezeState_Thrust:
        case kRuzezeState_DashThrust: EnterThrust(); break;
        case kRuzezeState_BlockUp: m_pAnim->PlaySequence("blockUp", -1, 1.0f); break;
        case kRuzezeState_Leap:
        case kRuzezeState_HopDown: EnterLeap(state); break;
        case kRuzezeState_Bounced: EnterBounced(); break;
        case kRuzezeState_Fall: m_pAnim->PlaySequence("jumpFall", -1, 1.0f); break;
        case kRuzezeState_DownThrust: EnterDownThrust(); break;
        case kRuzezeState_Toss: m_pAnim->PlaySequence("throw", -1, 1.0f); break;
        case kRuzezeState_DizadiBreak: EnterDizadiBreak(); break;
        case kRuzezeState_GooStun:
            m_pAnim->PlaySequence("dizadiBreak", -1, 1.0f);
            m_walkDir = 0.0f;
            m_tween.Start(kTweenCurve_OutSine, 0.4333333f);
            PlaySound(kRuzezeEnemySound_Slime);
            break;
        case kRuzezeState_WarpOut: EnterWarpOut(); break;
        case kRuzezeState_WarpIn: EnterWarpIn(); break;
        case kRuzezeState_WarpFall:
            m_pAnim->PlaySequence("jumpFall", -1, 1.0f);
            SetKnightGravity(kGravity);
            break;
        case kState_Death:
            m_pAnim->SetSpeed(0.0f);
            m_knockback.Start(0.0f, 0.0f, 0.0f);
            if (m_waterListener && m_waterListener->IsInWater()) m_waterListener->SpawnBubbles(6);
            EnemyEntity::OnEnterState();
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void RuzezeEnemy::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    switch (left) {
        case kRuzezeState_ThrustReady:
        case kRuzezeState_DizadiBreak: SetKnightGravity(kGravity); break;
        case kRuzezeState_Thrust:
            SetTouchAttack(false);
            SetKnightGravity(kGravity);
            m_airThrust = false;
            break;
        case kRuzezeState_DownThrust:
            m_combat.SetAttackMask(1);
            SetTouchAttack(false);
            SetKnightGravity(kGravity);
            m_airThrust = false;
            break;
        case kRuzezeState_WarpOut:
        case kRuzezeState_WarpIn:
            if (m_state.GetPendingState() != kRuzezeState_WarpIn) {
                m_warpShown = false;
                SetKnightGravity(kGravity);
                m_pAnim->SetOffset(kRuzezeEnemySpriteOffset);
            }
            break;
        default: break;
    }
}

void RuzezeEnemy::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    const int32 state = m_state.GetState();
    m_forced = tbGameFlow::GetState() == GAMESTATE_CINEMA_ENDING_ARMORY || m_warpAware;
    if (IsOnGround() && m_joltFrames != 0) --m_joltFrames;
    const tbVector3 v = GetVectorFromTarget();
    const f32 a = std::fabs(v.x);
    switch (state) {
        case kRuzezeState_Wait: UpdateWait(dt, v); break;
        case kRuzezeState_Advance: UpdateAdvance(dt, v); break;
        case kRuzezeState_BackOff: UpdateBackOff(dt, t, v); break;
        case kRuzezeState_Pause: UpdatePause(dt, t, v, a); break;
        case kRuzezeState_Patrol: UpdatePatrol(dt, t, v); break;
        case kRuzezeState_ThrustReady: {
            const bool bounced = m_state.GetPreviousState() == kRuzezeState_Bounced;
            if (t >= (bounced ? 1.0f / 6.0f : 2.0f / 3.0f)) {
                m_airThrust = bounced;
                m_state.SetState(kRuzezeState_Thrust);
            }
            if (!bounced) FallCheck();
            break;
        }
        case kRuzezeState_DashReady:
            if (m_state.GetPreviousState() == kRuzezeState_DashThrust) {
                if (m_state.PassedTime(0.1333333f)) m_state.SetState(kRuzezeState_DashThrust);
            } else if (t >= 0.3f) {
                m_state.SetState(kRuzezeState_DashThrust);
            }
            FallCheck();
            break;
        case kRuzezeState_Thrust:
            if (t <= 1.0f / 6.0f) {
                if ((m_behaviorFlags & kRuzezeFlag_Edge) && TestCollisionAhead(0.3f, 1.0f)) m_edgeStopped = true;
                if (!m_edgeStopped && m_pBody) m_pBody->AddMovementX(ApplyFacing(10.0f));
            }
            if (t >= 0.3f) m_state.SetState(m_edgeStopped ? kRuzezeState_BackOff : kRuzezeState_Advance);
            FallCheck();
            break;
        case kRuzezeState_DashThrust: UpdateDashThrust(dt, t); break;
        case kRuzezeState_BlockUp: UpdateBlockUp(dt, t, v, a); break;
        case kRuzezeState_Leap:
        case kRuzezeState_HopDown:
            if (state == kRuzezeState_Leap && m_pBody) m_pBody->AddMovementX(m_walkDir < 0.0f ? -14.0f : 14.0f);
            TryDownThrust(v);
            AirSteps(false);
            if (GetVelocity().y <= -10.0f) m_state.SetState(kRuzezeState_Fall);
            if (m_pBody && m_pBody->IsTouchingCeiling()) m_leapBlocked = true;
            if (IsOnGround() && t > 0.15f) m_state.SetState(kRuzezeState_Advance);
            break;
        case kRuzezeState_Bounced:
        case kRuzezeState_WarpFall: UpdateBounced(dt, t, state, v); break;
        case kRuzezeState_Fall: UpdateFall(v); break;
        case kRuzezeState_DownThrust:
            TerminalSpeed();
            if (m_downThrustHit && GetVelocity().y < -10.0f) m_state.SetState(kRuzezeState_Fall);
            if (!m_warpY && IsBelowCameraBounds()) {
                m_state.SetState(kState_Death);
                break;
            }
            if (IsOnGround() && GetVelocity().y <= 0.0f) m_state.SetState(kRuzezeState_Advance);
            break;
        case kRuzezeState_Toss:
            if (m_state.PassedTime(0.1f)) Toss();
            if (t > 0.3f) m_state.SetState(kRuzezeState_Advance);
            break;
        case kRuzezeState_DizadiBreak: UpdateDizadiBreak(dt, t); break;
        case kRuzezeState_GooStun:
            m_tween.Update(dt);
            if (m_pBody) m_pBody->AddMovementX(ApplyFacing((1.0f - m_tween.m_value) * -32.0f));
            FallCheck();
            if (m_tween.IsDone() && t >= 1.0f) m_state.SetState(kRuzezeState_Advance);
            break;
        case kRuzezeState_WarpOut:
            if (t > 0.2833333f) m_state.SetState(kRuzezeState_WarpIn);
            break;
        case kRuzezeState_WarpIn: UpdateWarpIn(dt, t); break;
        default: EnemyEntity::UpdateState(); break;
    }
}

void RuzezeEnemy::UpdateWait(const f32 dt, const tbVector3& v) {
    if (m_idleTime > 0.0f) {
        m_idleTime -= dt;
        FallCheck();
        return;
    }
    FaceTarget(0.0f);
    if (m_behaviorFlags & kRuzezeFlag_JumpDown) TryJumpDown(v, 0.0f);
    if ((IsTargetInRangeX(24.0f, false) && GetTarget() && GetTargetDistance() <= 16.0f) || m_forced) {
        m_state.SetState(kRuzezeState_Advance);
    }
    FallCheck();
}

void RuzezeEnemy::UpdateAdvance(const f32 dt, const tbVector3& v) {
    bool inRange = false;
    m_paceTimer += dt;
    if (!InRangeStep(dt, inRange)) return;
    if (m_warpAware) {
        // Walk away from the middle of the view, toward the wrap.
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        if (camera) {
            if (GetPosition().x < camera->GetPosition().x)
                FaceLeft();
            else
                FaceRight();
        }
    }
    if (std::fabs(v.y) < m_leapHeight || m_leapHeight <= 6.4f) m_leapBlocked = false;
    PaceRule(v, true, true);
    ChooseAction(v);
    Walk(m_speed);
    FallCheck();
}

void RuzezeEnemy::UpdateBackOff(const f32 dt, const f32 t, const tbVector3& v) {
    UpdateTimers(dt);
    m_walkDir = ApplyFacing(-1.0f);
    m_stopped = false;
    if (DropAt(m_walkDir) || (m_pBody && m_pBody->IsBlockedHorizontally(m_walkDir))) {
        m_state.SetState(kRuzezeState_Pause);
    } else if (t > 1.75f) {
        m_state.SetState(kRuzezeState_Pause);
    } else {
        Walk(WalkSpeed() * 0.4f);
    }
    ChooseAction(v);
    FallCheck();
}

void RuzezeEnemy::UpdatePause(const f32 dt, const f32 t, const tbVector3& v, const f32 a) {
    UpdateTimers(dt);
    if (t > 0.5f) {
        switch (m_pauseMode) {
            case 0:
                if ((m_behaviorFlags & kRuzezeFlag_Toss) && !IsFacingX(GetTargetPosition().x)) {
                    m_state.SetState(kRuzezeState_Advance);
                }
                if (std::fabs(v.y) <= 1.6f && a <= 3.8f) m_state.SetState(kRuzezeState_Advance);
                if (m_behaviorFlags & kRuzezeFlag_JumpChase) TryLeap(v, 0.0f);
                break;
            case 1:
                if (((v.x > 0.0f && IsFacingLeft()) || (v.x < 0.0f && IsFacingRight())) && a > 4.8f &&
                    std::fabs(v.y) <= 3.2f) {
                    m_state.SetState(kRuzezeState_Advance);
                }
                break;
            default:
                if (!(DropAt(-1.0f) && DropAt(1.0f))) m_state.SetState(kRuzezeState_Advance);
                break;
        }
    }
    if (t > 3.33334f && m_pauseMode != 2 && !(m_behaviorFlags & kRuzezeFlag_Toss)) {
        m_state.SetState(kRuzezeState_Patrol);
    }
    ChooseAction(v);
    FallCheck();
}

void RuzezeEnemy::UpdatePatrol(const f32 dt, const f32 t, const tbVector3& v) {
    UpdateTimers(dt);
    m_stopped = false;
    const bool blocked = DropAt(ApplyFacing(1.0f)) || (m_pBody && m_pBody->IsBlockedHorizontally(m_walkDir)) ||
                         (!m_warpAware && IsPastScreenEdge(m_walkDir, 0.0f));
    if (!blocked) {
        if (t > 0.7f && GetTarget() && GetTargetDistance() <= 6.0f) m_state.SetState(kRuzezeState_Advance);
    } else if (DropAt(ApplyFacing(-1.0f))) {
        BeginPause(2);
    } else {
        FlipFacing();
        m_walkDir = -m_walkDir;
    }
    const f32 speed =
        (m_warpAware ? kWalkSpeed : kWalkSpeed * 0.5f) * ((m_behaviorFlags & kRuzezeFlag_Fast) ? kFastFactor : 1.0f);
    Walk(speed);
    ChooseAction(v);
    FallCheck();
}

void RuzezeEnemy::UpdateDashThrust(const f32 dt, const f32 t) {
    if ((m_behaviorFlags & kRuzezeFlag_Edge) && TestCollisionAhead(0.8f, 1.0f)) m_edgeStopped = true;
    if (!m_edgeStopped && m_pBody) m_pBody->AddMovementX(ApplyFacing((1.0f - m_tween.m_value) * 12.0f));
    if (m_dashRepeats > 0 && t >= 0.15f) {
        m_state.SetState(kRuzezeState_DashReady);
    } else if (m_tween.IsDone() && t > 0.4f) {
        m_state.SetState(m_edgeStopped ? kRuzezeState_BackOff : kRuzezeState_Advance);
    }
    FallCheck();
    m_tween.Update(dt);
}

void RuzezeEnemy::UpdateBlockUp(const f32 dt, const f32 t, const tbVector3& v, const f32 a) {
    if (m_specialCooldown > 0.0f) m_specialCooldown -= dt;
    ChooseAction(v);
    bool holds = true;
    if (g_saveSlot.uPlayerType == kRuzezeEnemyHeroReaper) {
        if (t >= 1.45f) holds = a <= 9.6f && Between(v.y, -12.8f, -3.2f) && !IsTargetOnGround();
    } else if (t >= 1.1333333f) {
        holds = a <= 3.0f && Between(v.y, -11.2f, -1.0f) && IsTargetMovingVertically();
    }
    if (!holds) {
        m_blockCooldown = 0.25f;
        m_state.SetState(kRuzezeState_Advance);
    }
    if (m_joltFrames == 0) FallCheck();
}

void RuzezeEnemy::UpdateBounced(const f32 dt, const f32 t, const int32 state, const tbVector3& v) {
    if (state == kRuzezeState_WarpFall) TerminalSpeed();
    TryDownThrust(v);
    TryBlock(v);
    AirSteps(false);
    if (state == kRuzezeState_Bounced) {
        if (GetVelocity().y <= -10.0f) m_state.SetState(kRuzezeState_Fall);
        if (m_pBody && m_pBody->IsTouchingCeiling()) m_leapBlocked = true;
    }
    bool inRange = false;
    if (!InRangeStep(dt, inRange)) return;
    PaceRule(v, false, true);
    if (GetVelocity().y <= 0.0f) {
        // Not walking away from the target: the walk's sign differs from the target side.
        const bool away = m_walkDir != 0.0f && ((m_walkDir > 0.0f) == (v.x > 0.0f));
        if (!away) TryThrust(v, false);
    }
    Walk(m_speed);
    if (IsOnGround() && t > 0.15f) m_state.SetState(kRuzezeState_Advance);
}

void RuzezeEnemy::UpdateFall(const tbVector3& v) {
    if (m_keepWalking && m_pBody) m_pBody->AddMovementX(m_walkDir < 0.0f ? -14.0f : 14.0f);
    TryDownThrust(v);
    TerminalSpeed();
    if (!m_warpY && IsBelowCameraBounds()) {
        m_state.SetState(kState_Death);
    } else if (IsOnGround()) {
        m_state.SetState(kRuzezeState_Advance);
    }
    if (m_state.IsStatePending() && m_state.GetPreviousState() == kRuzezeState_Leap) m_keepWalking = false;
}

void RuzezeEnemy::UpdateDizadiBreak(const f32 dt, const f32 t) {
    m_tween.Update(dt);
    const f32 s = m_joltFrames > 0 ? 9.0f : 6.0f;
    if (m_pBody) m_pBody->AddMovementX(ApplyFacing(-s * (1.0f - m_tween.m_value)));
    if (m_joltFrames == 0 || t > 0.4f) {
        SetKnightGravity(kGravity);
        FallCheck();
    }
    const f32 stun = m_joltFrames > 0 ? 1.2f : 1.0f;
    if (t >= stun) {
        if (m_joltFrames > 0) m_blockCooldown = 0.1f;
        m_state.SetState(kRuzezeState_Advance);
    }
}

void RuzezeEnemy::UpdateWarpIn(const f32 dt, const f32 t) {
    if (t < 0.5833333f) {
        m_warpShown = true;
        const tbVector3 p = m_warpFrom + (m_warpTo - m_warpFrom) * m_tween.m_value;
        m_tween.Update(dt);
        SetPosition(p);
    }
    if (m_state.PassedTime(0.5833333f)) {
        SetKnightGravity(kGravity);
        SetVelocityY(0.0f);
    }
    if (m_state.PassedTime(0.7666667f)) {
        m_warpShown = false;
        m_pAnim->SetOffset(kRuzezeEnemySpriteOffset);
    }
    TerminalSpeed();
    if (t >= 0.8f) m_state.SetState(kRuzezeState_WarpFall);
}
