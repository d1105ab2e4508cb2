#include "enemies/RuzezeMaceEnemy.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbHash.h"
#include "enemies/BehaviorNames.h"
#include "enemies/HopperHitRules.h"
#include "framework/PaletteManager.h"
#include "framework/SaveManager.h"
#include "math/tbMathUtil.h"
#include "minigames/BattleSpawnerEntry.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/WaterListener.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr tbVector3 kRuzezeMaceEnemyHalfSize(0.78f, 1.4f, 1.0f);
constexpr tbVector3 kRuzezeMaceEnemySpriteOffset(0.0f, -1.4f, 2.0f);
constexpr uint32 kRuzezeMaceEnemyPriority = 5, kRuzezeMaceEnemyCategory = kPhysCategory_Enemy | kPhysCategory_Presser;
constexpr f32 kRuzezeMaceEnemyGravityFactor = 3.0f;
constexpr uint32 kRuzezeMaceEnemyEnemyFlags = 0x300103, kRuzezeMaceEnemyStationaryFlags = 0x300102;
constexpr uint16 kHerderPalette = 33;
/// The knight's health, the bird king's herder's, and the masks his body defends and strikes with.
constexpr f32 kRuzezeMaceEnemyHealth = 3.0f, kRuzezeMaceEnemyHerderHealth = 2.0f;
constexpr uint32 kRuzezeMaceEnemyDefenseMask = 2, kRuzezeMaceEnemyAttackMask = 1;
/// The mace's chain and swing speed where the spawn point gives none.
constexpr f32 kRuzezeMaceEnemyChainLength = 6.4f, kRuzezeMaceEnemySwingSpeed = 3.75f;
constexpr tbVector3 kRuzezeMaceEnemyWaterHalfSize(0.702f, 1.26f, 0.0f);
constexpr f32 kRuzezeMaceEnemyTile = 1.6f;
constexpr f32 kRuzezeMaceEnemyMinLength = 2.0f, kRuzezeMaceEnemyMaxLength = 6.0f, kRuzezeMaceEnemyMaxSwingSpeed = 10.0f;
constexpr f32 kMinEngage = 1.6f, kMaxEngage = 40.0f, kPatrolEngage = 6.0f;
constexpr f32 kRuzezeMaceEnemyBackAway = 4.0f, kRuzezeMaceEnemyCloseIn = 12.0f, kRuzezeMaceEnemyFarAway = 12.8f,
              kRuzezeMaceEnemyTurnPause = 1.1f;
constexpr uint32 kRuzezeMaceEnemyHit_Damage = 0x1, kRuzezeMaceEnemyHit_Protect = 0x2,
                 kRuzezeMaceEnemyAnswer_Shield = 10;
constexpr uint64 kRuzezeMaceEnemyHitFlag_Strong = 0x20000, kRuzezeMaceEnemyHitFlag_NoPush = 0x100000,
                 kRuzezeMaceEnemyAttackFlag_FromOrigin = 2;
constexpr int32 kRuzezeMaceEnemyType_KingDown = 40, kRuzezeMaceEnemyType_King = 34;
constexpr int32 kRuzezeMaceEnemyHeroKing = 3;
constexpr f32 kRuzezeMaceEnemyHopSpeed = 10.0f, kRuzezeMaceEnemyHopBounce = 6.0f,
              kRuzezeMaceEnemyHopAcceleration = -40.0f;

enum RuzezeMaceEnemySound : int32 {
    kRuzezeMaceEnemySound_Jump = 198,
    kRuzezeMaceEnemySound_Brandish = 361,
    kRuzezeMaceEnemySound_WallSlam = 421,
    kRuzezeMaceEnemySound_HawfelDeath = 99
};

}  // namespace

const RuzezeMaceEnemy::BehaviorRow RuzezeMaceEnemy::kBehaviors[6] = {
    {"normal", 0, 15, kMaceState_Wait},
    {"patrolStart", 0, 15, kMaceState_Patrol},
    {"patrol", kMaceFlag_PatrolOnly, 18, kMaceState_Patrol},
    {"stationary", kMaceFlag_Stationary, 18, kMaceState_Wait},
    {"noHit", 0, 16, kMaceState_Wait},
    {"engage", kMaceFlag_Engage, 15, kMaceState_Wait},
};

int32 RuzezeMaceEnemy::FindBehavior(const char* name) { return BehaviorNames::Find(kBehaviors, name); }

RuzezeMaceEnemy::RuzezeMaceEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                 const tbVector3& scale)
    : EnemyEntity(env, spawnPoint, position), m_knockback(nullptr, 0.0f, 0.0f), m_lightningFlash(this) {
    m_staggerShake.m_shakeX = m_staggerShake.m_shakeY = 1;
    m_staggerShake.SetDuration(-1.0f);
    ChainMace::Def mace;
    mace.swingDir = 1.0f;
    mace.startAngle = kPi * 0.5f;
    mace.length = kRuzezeMaceEnemyChainLength;
    mace.swingSpeed = kRuzezeMaceEnemySwingSpeed;
    bool engageKey = false, noSpike = false;
    if (spawnPoint) ReadSpawnProperties(*spawnPoint, &mace, &engageKey, &noSpike);
    const BehaviorRow& row = kBehaviors[m_behaviorType];
    m_behaviorFlags = row.flags;
    m_paletteIndex = row.palette;
    f32 health = kRuzezeMaceEnemyHealth;
    if (m_isHawfelHerder) {
        m_paletteIndex = kHerderPalette;
        health = kRuzezeMaceEnemyHerderHealth;
    }
    if (row.firstState == kMaceState_Patrol && !engageKey) m_engageRange = kPatrolEngage;
    m_state.SetState(row.firstState);

    tbAnimComponent* anim = MakeBody(env, position, health);
    SetEnemyFlags(m_behaviorFlags & kMaceFlag_Stationary ? kRuzezeMaceEnemyStationaryFlags
                                                         : kRuzezeMaceEnemyEnemyFlags);
    m_turnTimer = 0.0f;
    if (scale.x < 0.0f) FaceLeft();
    SetTypeKey(m_isHawfelHerder ? kHerderTypeKey : kTypeKey);
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->m_acceleration.y = kGravity;

    MakeMace(env, spawnPoint, position, anim, mace, noSpike);
    m_spawnPos = position;
    m_animBaseOffset = anim->GetOffset();
    m_seenOnScreen = false;
    InitPhysics();
}

// A level's knight takes his behaviour and his mace's swing from the spawn point; a zero or
// missing value keeps the default, and the rest are clamped to what the mace can do.
void RuzezeMaceEnemy::ReadSpawnProperties(const tbSpawnPoint& spawnPoint, ChainMace::Def* mace, bool* engageKey,
                                          bool* noSpike) {
    m_isHawfelHerder = spawnPoint.GetType() == uint32(kHerderTypeKey) ? 1 : 0;
    m_behaviorType = FindBehavior(spawnPoint.GetProperty("type"));
    if (const char* dir = spawnPoint.GetProperty("swingDir")) {
        if (tbHash::HashString(dir) == tbHash::HashString("back")) mace->swingDir = -1.0f;
    }
    const f32 angle = spawnPoint.GetPropertyFloat("swingAngle", 0.0f);
    if (angle != 0.0f) mace->startAngle = kPi * 0.5f - angle * kPi / 180.0f;
    const f32 len = spawnPoint.GetPropertyFloat("length", 0.0f);
    if (len != 0.0f)
        mace->length = std::clamp(len, kRuzezeMaceEnemyMinLength, kRuzezeMaceEnemyMaxLength) * kRuzezeMaceEnemyTile;
    const f32 speed = spawnPoint.GetPropertyFloat("swingSpeed", 0.0f);
    if (speed != 0.0f)
        mace->swingSpeed = std::clamp(speed, -kRuzezeMaceEnemyMaxSwingSpeed, kRuzezeMaceEnemyMaxSwingSpeed);
    const f32 engage = spawnPoint.GetPropertyFloat("engageX", 0.0f);
    if (engage != 0.0f) {
        m_engageRange = std::clamp(engage, kMinEngage, kMaxEngage);
        *engageKey = true;
    }
    const f32 range = spawnPoint.GetPropertyFloat("RANGE_X", 0.0f);
    if (range != 0.0f) m_patrolRange = range * kRuzezeMaceEnemyTile;
    *noSpike = spawnPoint.HasProperty("noSpike");
}

tbAnimComponent* RuzezeMaceEnemy::MakeBody(tbEnv* env, const tbVector3& position, const f32 health) {
    tbAnimComponent* anim = MakeSprite(m_isHawfelHerder ? kHerderBundle : kBundle, kRuzezeMaceEnemySpriteOffset);
    anim->PlaySequence("idle", -1, 1.0f, true);
    SetPalette(m_paletteIndex);
    if (PaletteManager::Exists())
        anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(m_paletteIndex, true));
    MakeCharacter(position, &kRuzezeMaceEnemyHalfSize, kRuzezeMaceEnemyGravityFactor, kRuzezeMaceEnemyPriority,
                  kRuzezeMaceEnemyCategory);
    m_combat.Init(env, anim, health, kRuzezeMaceEnemyDefenseMask, kRuzezeMaceEnemyAttackMask);
    SetTouchAttack(false);
    m_knockback.SetTargets(env, m_pBody);
    AddComponent(&m_knockback, false);
    m_walkDir = 0.0f;
    if (gkEnv* screen = GetScreen()) {
        m_waterListener = new WaterListener(screen, this, m_pBody, kRuzezeMaceEnemyWaterHalfSize,
                                            WaterListener::kOption_Bubbles | WaterListener::kOption_Splashes);
        AddComponent(m_waterListener, true);
    }
    m_lightningFlash.SetTargets(this, anim);
    AddComponent(&m_lightningFlash, false);
    return anim;
}

// The mace hangs from the sprite's chain point and reads the spawn point's own mace settings
// while it starts.
void RuzezeMaceEnemy::MakeMace(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                               const tbAnimComponent* anim, ChainMace::Def def, const bool noSpike) {
    const tbVector3 offset = anim->GetNodePosition("chain_point") + anim->GetOffset();
    def.offset = tbVector3(offset.x, offset.y, 0.0f);
    def.variant = m_isHawfelHerder;
    m_mace = new ChainMace(env, &GetTransform(), def);
    m_mace->SetOwner(this);
    m_mace->LendSpawnPoint(spawnPoint);
    if (noSpike) m_mace->SetUnspiked();
    m_mace->Init(m_paletteIndex);
    m_mace->SetPosition(position);
    m_mace->LendSpawnPoint(nullptr);
    AddChild(m_mace);
}

RuzezeMaceEnemy::~RuzezeMaceEnemy() = default;

void RuzezeMaceEnemy::Jolt(f32 strength, f32 seconds) {
    EnemyEntity::Jolt(strength, seconds);
    m_state.SetState(kMaceState_Bounce);
}

void RuzezeMaceEnemy::OnSpawnedBySpawner() {
    m_spawnerLeap = true;
    m_state.SetState(BattleSpawnerEntry::s_leapIn == 1 ? kMaceState_LeapIn : kMaceState_Engage);
}

void RuzezeMaceEnemy::OnPlatformLost() {
    m_patrolRange = 0.0f;
    SetTypeKey(kDisarmedTypeKey);
    m_state.SetState(kMaceState_Disarm);
}

void RuzezeMaceEnemy::ReleaseMace() {
    if (!m_mace) return;
    ChainMace* mace = m_mace;
    m_mace = nullptr;
    mace->SetOwner(nullptr);
    mace->Break();
    if (m_isHawfelHerder) {
        // The scattering chain outlives the knight on the screen.
        mace->FollowOwnTransform();
        RemoveChild(mace);
        if (GetEnv()) GetEnv()->AddActor(mace);
        PlaySound(kRuzezeMaceEnemySound_HawfelDeath);
    }
}

bool RuzezeMaceEnemy::IsOutsidePatrolZone(f32 direction) const {
    if (m_patrolRange == 0.0f) return false;
    const f32 x = GetPosition().x;
    return direction > 0.0f ? x > m_spawnPos.x + m_patrolRange : x < m_spawnPos.x - m_patrolRange;
}

uint32 RuzezeMaceEnemy::GetHitFlags(const AttackData& attack) {
    const uint32 base = EnemyEntity::GetHitFlags(attack);
    if (!IsDisarmed()) return base;
    if (m_state.GetState() == kMaceState_Disarm) return kRuzezeMaceEnemyAnswer_Shield;
    HopperHitAnswer answer = HopperHitRules::Answer(*this, attack, base, m_bumpCooldown);
    const int32 type = attack.GetType();
    // Every king's down blow staggers the knight, whatever its height, and the king's blow in
    // the face is turned aside like any other.
    if (base != 0 && type == kRuzezeMaceEnemyType_KingDown && !answer.squash && !answer.bump) {
        answer = HopperHitAnswer();
        answer.squash = true;
        answer.flags = base & ~kRuzezeMaceEnemyHit_Damage;
    } else if (answer.frontBlow && type == kRuzezeMaceEnemyType_King) {
        answer.flags = (base & ~kRuzezeMaceEnemyHit_Damage) | kRuzezeMaceEnemyHit_Protect | 0x4;
    }
    if (answer.bump) {
        m_bumpCooldown = HopperHitRules::kBumpCooldown;
        FlipFacing();
    }
    if (answer.squash) m_state.SetState(kMaceState_Stagger);
    if (answer.frontBlow) {
        FlipFacing();
        if (m_state.GetState() == kMaceState_HopTurn && m_state.GetTimeInState() < 0.3f) {
            SetHopVelocityX(3.0f);
            m_state.SetState(kMaceState_Hop);
        }
    }
    return answer.flags;
}

void RuzezeMaceEnemy::OnDamaged(const AttackData& attack) {
    if (m_waterListener && m_waterListener->IsInWater()) m_waterListener->SpawnBubbles(3);
    f32 speed = 15.0f;
    if (attack.HasFlags(kRuzezeMaceEnemyHitFlag_NoPush))
        speed = 0.0f;
    else if (attack.HasFlags(kRuzezeMaceEnemyHitFlag_Strong))
        speed = 50.0f;
    const bool left = attack.HasFlags(kRuzezeMaceEnemyAttackFlag_FromOrigin) ? attack.GetOrigin().x > GetPosition().x
                                                                             : attack.GetKnockbackDir().x < 0.0f;
    const f32 sign = left ? -1.0f : 1.0f;
    if (!(m_behaviorFlags & kMaceFlag_PatrolOnly)) {
        if (m_state.GetState() == kMaceState_Patrol) m_state.SetState(kMaceState_Engage);
        TargetAttacker(attack);
    }
    const bool pinned = m_isHawfelHerder && (m_behaviorFlags & kMaceFlag_Stationary) &&
                        g_saveSlot.uPlayerType == kRuzezeMaceEnemyHeroKing;
    if (!pinned) m_knockback.Start(speed * sign, 1.0f / 6.0f, 200.0f * sign);
    EnemyEntity::OnDamaged(attack);
}

// --- motion -------------------------------------------------------------------------------

void RuzezeMaceEnemy::FallCheck() {
    if (GetVelocity().y <= -1.0f) m_state.SetState(kMaceState_Fall);
}

bool RuzezeMaceEnemy::WayBlocked() const {
    return TestCollisionAt(0.3f, m_walkDir < 0.0f ? -1.0f : 1.0f) ||
           (m_pBody && m_pBody->IsBlockedHorizontally(m_walkDir)) || IsOutsidePatrolZone(m_walkDir) ||
           IsPastScreenEdge(m_walkDir, 0.0f);
}

void RuzezeMaceEnemy::WalkStep(bool turned) {
    if (turned || m_state.IsStatePending() || m_knockback.IsRunning() || !m_pBody) return;
    m_pBody->AddMovementX(m_walkDir < 0.0f ? -kWalkSpeed : kWalkSpeed);
}

void RuzezeMaceEnemy::EngageChoice(const tbVector3& v, bool floorTest, bool bounce, bool& turned) {
    const f32 a = std::fabs(v.x);
    const bool blocked = floorTest ? WayBlocked()
                                   : ((m_pBody && m_pBody->IsBlockedHorizontally(m_walkDir)) ||
                                      IsOutsidePatrolZone(m_walkDir) || IsPastScreenEdge(m_walkDir, 0.0f));
    if (blocked) {
        if (GetTargetDistance() > kRuzezeMaceEnemyFarAway) {
            m_state.SetState(IsDisarmed() ? kMaceState_Hop : kMaceState_Patrol);
        } else if ((m_walkDir > 0.0f) == IsFacingRight()) {
            m_watchMode = 0;
            m_state.SetState(kMaceState_Watch, true);
        } else if (a > 4.8f) {
            m_walkDir = -m_walkDir;
            turned = true;
            m_turnTimer = 0.0f;
        } else {
            m_watchMode = std::fabs(v.y) < 4.2f ? 1 : 0;
            m_state.SetState(kMaceState_Watch, true);
        }
        return;
    }
    if (!KeepDistance(a) && bounce && m_turnTimer >= 1.75f) {
        m_walkDir = -m_walkDir;
        m_turnTimer = 0.0f;
    }
}

bool RuzezeMaceEnemy::KeepDistance(f32 a) {
    if (a <= kRuzezeMaceEnemyBackAway) {
        m_walkDir = ApplyFacing(-1.0f);
    } else if (a >= kRuzezeMaceEnemyCloseIn) {
        m_walkDir = ApplyFacing(1.0f);
    } else {
        return false;
    }
    m_turnTimer = 0.0f;
    return true;
}

void RuzezeMaceEnemy::SetHopVelocityX(f32 x) { SetVelocityX(IsFacingLeft() ? -x : x); }

void RuzezeMaceEnemy::Hop() {
    SetVelocityY(kRuzezeMaceEnemyHopBounce);
    m_hopFrame ^= 1;
    m_pAnim->SetFrame(m_hopFrame);
}

// --- states -------------------------------------------------------------------------------

void RuzezeMaceEnemy::OnEnterState() {
    switch (m_state.GetState()) {
        case kMaceState_Wait:
        case kMaceState_Watch: m_pAnim->PlaySequence("idle", -1, 1.0f); break;
        case kMaceState_Engage:
            m_pAnim->PlaySequence("walk", -1, 1.0f);
            m_walkDir = ApplyFacing(1.0f);
            m_turnTimer = 0.0f;
            break;
        case kMaceState_Patrol:
            m_pAnim->PlaySequence("walk", -1, 1.0f);
            m_walkDir = ApplyFacing(1.0f);
            break;
        case kMaceState_LeapIn:
            m_pAnim->PlaySequence("jumpRise", -1, 1.0f, true);
            SetVelocity(tbVector3(0.0f, 36.0f, 0.0f));
            PlaySound(kRuzezeMaceEnemySound_Jump);
            m_walkDir = ApplyFacing(1.0f);
            break;
        case kMaceState_Bounce:
            if (!IsDisarmed()) m_pAnim->PlaySequence("jumpRise", -1, 1.0f, true);
            PlaySound(kRuzezeMaceEnemySound_Jump);
            m_walkDir = ApplyFacing(1.0f);
            break;
        case kMaceState_Fall: m_pAnim->PlaySequence("jumpFall", -1, 1.0f); break;
        case kMaceState_Disarm:
            SetVelocity(tbVector3());
            m_pAnim->PlaySequence("dizadi", 1, 1.0f);
            PlaySound(kRuzezeMaceEnemySound_Brandish);
            m_combat.SetHealth(1.0f);
            ReleaseMace();
            break;
        case kMaceState_Hop:
            if (tbPhysicsCharacterBox2D* body = GetCharacter()) {
                body->m_acceleration = tbVector3(kRuzezeMaceEnemyHopAcceleration, kRuzezeMaceEnemyHopAcceleration,
                                                 kRuzezeMaceEnemyHopAcceleration);
            }
            m_pAnim->PlaySequence("hop", 1, 0.0f, true);
            break;
        case kMaceState_HopTurn: SetVelocityX(0.0f); break;
        case kMaceState_Stagger:
            m_staggerShake.SetMagnitude(20.0f);
            SetVelocityX(0.0f);
            break;
        case kState_Death:
            m_pAnim->SetSpeed(0.0f);
            m_knockback.Start(0.0f, 0.0f, 0.0f);
            ReleaseMace();
            if (m_waterListener && m_waterListener->IsInWater()) m_waterListener->SpawnBubbles(6);
            EnemyEntity::OnEnterState();
            break;
        default: break;
    }
}

void RuzezeMaceEnemy::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    m_bumpCooldown = m_bumpCooldown <= 0.0f ? 0.0f : m_bumpCooldown - dt;
    if (m_mace && ((m_walkDir > 0.0f && m_mace->IsWallRight()) || (m_walkDir < 0.0f && m_mace->IsWallLeft()))) {
        m_walkDir = -m_walkDir;
    }
    const tbVector3 v = GetVectorFromTarget();
    const f32 a = std::fabs(v.x);
    switch (m_state.GetState()) {
        case kMaceState_Wait:
            if (!(m_behaviorFlags & kMaceFlag_Stationary)) {
                FaceTarget(0.0f);
                if (IsTargetInRangeX(24.0f, false) && GetTargetDistance() <= m_engageRange) {
                    m_state.SetState(kMaceState_Engage);
                }
            }
            FallCheck();
            break;
        case kMaceState_Engage: UpdateEngage(v, a, dt); break;
        case kMaceState_Watch: UpdateWatch(t, v, a); break;
        case kMaceState_Patrol: UpdatePatrol(t); break;
        case kMaceState_LeapIn:
            if (m_pBody) m_pBody->AddMovementX(m_walkDir < 0.0f ? -14.0f : 14.0f);
            if (m_pBody && m_pBody->IsTouchingCeiling() && GetVelocity().y > 19.0f) SetVelocityY(19.0f);
            if (m_waterListener && m_waterListener->IsInWater() && t < 0.1f) SetVelocity(tbVector3(0.0f, 36.0f, 0.0f));
            if (GetVelocity().y <= -10.0f) m_state.SetState(kMaceState_Fall);
            if (IsOnGround() && t > 0.15f) m_state.SetState(kMaceState_Engage);
            break;
        case kMaceState_Bounce: UpdateBounce(t, dt, v); break;
        case kMaceState_Fall: UpdateFall(); break;
        case kMaceState_Disarm:
            if (m_pAnim->GetFrame() == 1 && !m_disarmShaken) {
                if (tbEnv* env = GetEnv()) {
                    if (tbGameCamera* camera = env->GetGameCamera()) camera->AddShake(2.0f, 0.2f);
                }
                m_disarmShaken = true;
            }
            if (m_state.PassedTime(0.5f)) PlaySound(kRuzezeMaceEnemySound_WallSlam);
            if (m_pAnim->HasFinished("dizadi")) {
                m_state.SetState(kMaceState_Hop);
            }
            break;
        case kMaceState_Hop: UpdateHop(); break;
        case kMaceState_HopTurn:
            if (IsOnGround()) Hop();
            if (m_state.PassedTime(0.3f)) FlipFacing();
            SetHopVelocityX(t <= 0.3f ? 0.0f : (t - 0.3f) / 0.3f * kRuzezeMaceEnemyHopSpeed);
            if (t > 0.6f) m_state.SetState(kMaceState_Hop);
            break;
        case kMaceState_Stagger: {
            SetVelocityX(0.0f);
            m_staggerShake.Update(dt);
            const tbVector3& shake = m_staggerShake.GetOffset();
            m_pAnim->SetOffset(m_animBaseOffset + tbVector3(shake.x, shake.y, 0.0f) * 0.05f);
            if (t > 0.1f) {
                m_pAnim->SetOffset(m_animBaseOffset);
                m_state.SetState(kMaceState_Hop);
            }
            break;
        }
        default: EnemyEntity::UpdateState(); break;
    }
}

void RuzezeMaceEnemy::UpdateEngage(const tbVector3& v, f32 a, f32 dt) {
    bool turned = false;
    if (m_turnTimer > 0.0f) m_turnTimer -= dt;
    if (m_spawnerLeap) {
        if (IsTargetInRangeX(24.0f, false)) m_spawnerLeap = false;
    } else if (!IsTargetInRangeX(24.0f, false)) {
        m_state.SetState(kMaceState_Wait);
        FallCheck();
        return;
    }
    FaceTarget(0.0f);
    if (m_behaviorFlags & kMaceFlag_Engage) {
        EngageChoice(v, true, false, turned);
    } else if (WayBlocked()) {
        m_walkDir = -m_walkDir;
        turned = true;
        m_turnTimer = kRuzezeMaceEnemyTurnPause;
    } else if (m_turnTimer < 0.0f) {
        KeepDistance(a);
    }
    WalkStep(turned);
    FallCheck();
}

void RuzezeMaceEnemy::UpdateWatch(f32 t, const tbVector3& v, f32 a) {
    if (t > 1.8f) {
        m_state.SetState(kMaceState_Patrol);
    } else if (t > 0.5f) {
        bool go = false;
        if (m_watchMode == 0)
            go = a <= 3.8f && std::fabs(v.y) <= 1.6f;
        else if (m_watchMode == 1)
            go = IsFacingTarget() && a > 4.8f && std::fabs(v.y) <= 3.2f;
        else
            go = !TestCollisionAt(0.3f, -1.0f) || !TestCollisionAt(0.3f, 1.0f);
        if (go) m_state.SetState(kMaceState_Engage);
    }
    FallCheck();
}

void RuzezeMaceEnemy::UpdatePatrol(f32 t) {
    if (WayBlocked()) {
        if (TestCollisionAt(0.3f, m_walkDir < 0.0f ? 1.0f : -1.0f)) {
            m_watchMode = 2;
            m_state.SetState(kMaceState_Watch, true);
        } else {
            FlipFacing();
            m_walkDir = -m_walkDir;
        }
    } else if (!(m_behaviorFlags & kMaceFlag_PatrolOnly) && t > 0.7f && GetTarget() &&
               GetTargetDistance() <= m_engageRange) {
        m_state.SetState(kMaceState_Engage);
    }
    if (m_pBody) m_pBody->AddMovementX(m_walkDir * kWalkSpeed);
    FallCheck();
}

void RuzezeMaceEnemy::UpdateBounce(f32 t, f32 dt, const tbVector3& v) {
    bool turned = false;
    const bool disarmed = IsDisarmed();
    // The mace swings at double speed through the bounce.
    if (t > 0.33f && m_mace) m_mace->Update(dt);
    if (m_pBody && m_pBody->IsTouchingCeiling() && GetVelocity().y > 19.0f) SetVelocityY(19.0f);
    if (m_waterListener && m_waterListener->IsInWater() && t < 0.1f) SetVelocity(tbVector3(0.0f, 36.0f, 0.0f));
    if (GetVelocity().y <= -10.0f) m_state.SetState(disarmed ? kMaceState_Hop : kMaceState_Fall);
    m_turnTimer += dt;
    if (m_spawnerLeap && IsTargetInRangeX(24.0f, false)) m_spawnerLeap = false;
    if (!disarmed) FaceTarget(0.0f);
    EngageChoice(v, false, true, turned);
    WalkStep(turned);
    f32 rate = 0.6f;
    if (!IsFacingDirection(m_walkDir)) rate = -rate;
    m_pAnim->SetSpeed(rate);
    if (disarmed) {
        m_pAnim->SetSpeed(1.0f);
        SetHopVelocityX(kRuzezeMaceEnemyHopSpeed);
    }
    if (IsOnGround() && t > 0.15f) m_state.SetState(disarmed ? kMaceState_Hop : kMaceState_Engage);
}

void RuzezeMaceEnemy::UpdateFall() {
    if (m_spawnerLeap && m_pBody) m_pBody->AddMovementX(m_walkDir < 0.0f ? -14.0f : 14.0f);
    {
        const f32 floor = (m_waterListener && m_waterListener->IsInWater()) ? -10.0f : -34.0f;
        if (GetVelocity().y < floor) SetVelocityY(floor);
    }
    if (IsBelowCameraBounds()) {
        m_state.SetState(kState_Death);
    } else if (IsOnGround()) {
        m_state.SetState((m_behaviorFlags & kMaceFlag_Stationary)   ? kMaceState_Wait
                         : (m_behaviorFlags & kMaceFlag_PatrolOnly) ? kMaceState_Patrol
                                                                    : kMaceState_Engage);
    }
    if (m_state.IsStatePending() && m_state.GetPreviousState() == kMaceState_LeapIn) m_spawnerLeap = false;
}

void RuzezeMaceEnemy::UpdateHop() {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 p = GetPosition();
    if (!m_seenOnScreen) {
        m_seenOnScreen = camera && camera->IsPointOnScreen(p.x, p.y, p.z, -2.0f, false);
    } else if (IsLeavingCameraBounds(ApplyFacing(2.0f))) {
        m_state.SetState(kMaceState_HopTurn);
    }
    if (IsBelowCameraBounds()) {
        m_state.SetState(kState_Death);
    } else if (IsOnGround()) {
        Hop();
    }
    SetHopVelocityX(kRuzezeMaceEnemyHopSpeed);
    if (IsTouchingWallAhead()) m_state.SetState(kMaceState_HopTurn);
}
