#include "enemies/PopoutEnemy.h"

#include <cmath>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "enemies/Projectile.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "pickups/PickupUtil.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr uint32 kPopoutCategory = 16, kPopoutMask = 0x82C7;
constexpr f32 kPopoutHealth = 1.0f;
constexpr uint32 kPopoutDefenseMask = 2, kPopoutAttackMask = 1;
constexpr uint32 kPopoutOwnFlags = EnemyEntity::kEnemyFlag_AskedPuff | EnemyEntity::kEnemyFlag_HazardProof;
constexpr tbVector3 kPopoutSpriteOffset{0.0f, 0.0f, 2.0f};
constexpr f32 kPopoutDeathDepth = -0.5f;
/// Placed with its facing, the figure stands a little off its point's centre.
constexpr f32 kPopoutShiftLeftFacing = 0.7f, kPopoutShiftRightFacing = -0.6f;
constexpr uint32 kPopoutAltPersistModes[] = {0, 7, 12};
constexpr int32 kPopoutAttackStomp = 4, kPopoutAttackDown = 40;
constexpr int32 kPopoutAttackHeavyA = 7, kPopoutAttackHeavyB = 34;
constexpr tbVector3 kPopoutDeathFling{9.0f, 22.0f, 0.0f}, kPopoutDeathFlingHeavy{21.0f, 18.0f, 0.0f};
enum PopoutSound : int32 { kPopoutSound_Toss = 271 };  // "EFFECT_SUNFELRUZEZE_FIRE"

const AttackDef kPopoutBoloAttack = [] {
    AttackDef a;
    a.m_damage = 1.0f;
    a.m_force = 25.0f;
    a.m_knockbackDir = tbVector3(1.0f, 0.0f, 0.0f);
    a.m_type = 2;
    a.m_damageTimeout = 0.2f;
    return a;
}();

}  // namespace

tbVector3 PopoutEnemy::DeathVelocity(int32 type, f32 knockX, f32 facing) {
    tbVector3 v =
        (type == kPopoutAttackHeavyA || type == kPopoutAttackHeavyB) ? kPopoutDeathFlingHeavy : kPopoutDeathFling;
    const f32 sign = knockX != 0.0f ? (knockX < 0.0f ? -1.0f : 1.0f) : (facing < 0.0f ? 1.0f : -1.0f);
    v.x *= sign;
    return v;
}

bool PopoutEnemy::RoomBeat(f32 clock, f32 dt, f32 period) {
    if (period <= 0.0f) return false;
    const f32 half = period * 0.5f;
    f32 before = std::fmod(clock - dt, period);
    if (before < 0.0f) before += period;
    f32 now = std::fmod(clock, period);
    if (now < 0.0f) now += period;
    return before > half && now >= 0.0f && now <= half;
}

PopoutEnemy::PopoutEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    int32 first = kPopoutState_Hidden;
    uint16 palette = kPalette;
    if (spawnPoint) {
        if (spawnPoint->GetKeptValue(0) == 1.0f) {
            first = kPopoutState_ClimbOut;
            spawnPoint->SetKeptValue(0, 0.0f);
        }
        const char* quick = spawnPoint->GetProperty("QUICK_CAST");
        if (quick && std::strcmp(quick, "TRUE") == 0) {
            first = kPopoutState_Toss;
        } else if (spawnPoint->HasProperty("START_IDLE")) {
            first = kPopoutState_Idle;
        }
        m_groundTime = spawnPoint->GetPropertyFloat("GROUND_TIME", kGroundTime);
        m_roomTime = spawnPoint->GetPropertyFloat("ROOM_TIME", 0.0f);
        m_timeOffset = spawnPoint->GetPropertyFloat("TIME_OFFSET", 0.0f);
        m_keepFacing = spawnPoint->HasProperty("FACING");
        m_triggerRangeX = spawnPoint->GetPropertyFloat("TRIGGER_RANGE_X", 0.0f);
        for (const uint32 mode : kPopoutAltPersistModes) {
            if (spawnPoint->GetPersistMode() == mode) palette = kPaletteAlt;
        }
    }
    m_state.SetState(first);
    SetPalette(palette);
    tbAnimComponent* anim = MakeSprite(kBundle, kPopoutSpriteOffset);
    if (PaletteManager::Exists()) anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(palette, true));
    anim->PlaySequence("inGround", -1, 1.0f, true);
    MakeCharacter(position, nullptr, 1.0f, 0, kPopoutCategory);
    SetBodyFilter(true);
    m_combat.Init(env, anim, kPopoutHealth, kPopoutDefenseMask, kPopoutAttackMask);
    m_combat.SetDefenseShapeCount(2);
    m_combat.SetAttackShapeCount(2);
    SetTouchAttack(false);
    AddEnemyFlags(kPopoutOwnFlags);
    InitPhysics();
    FaceTarget(0.0f);
    if (facing.x < 0.0f) FaceLeft();
    const tbVector3 p = GetPosition();
    SetPosition(tbVector3(p.x + (IsFacingLeft() ? kPopoutShiftLeftFacing : kPopoutShiftRightFacing), p.y, p.z));
}

PopoutEnemy::~PopoutEnemy() = default;

void PopoutEnemy::OnDestroy() {
    MarkPoint();
    tbActor::OnDestroy();
}

void PopoutEnemy::MarkPoint() {
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(0, m_combat.IsDead() ? 1.0f : 0.0f);
}

void PopoutEnemy::SetBodyFilter(bool solid) {
    if (m_pBody) m_pBody->SetCollisionFilter(solid ? kPopoutCategory : 0, solid ? kPopoutMask : 0);
}

uint32 PopoutEnemy::GetHitFlags(const AttackData& attack) {
    if (m_combat.IsDead()) return 0;
    const int32 type = attack.GetType();
    const bool fromAbove = type == kPopoutAttackDown && attack.GetOrigin().y > GetPosition().y + kStompAbove;
    if (m_combat.GetLastHitSlot() != 0 || m_state.GetState() == kPopoutState_Hidden || type == kPopoutAttackStomp ||
        fromAbove) {
        return kHelmetAnswer;
    }
    return EnemyEntity::GetHitFlags(attack);
}

void PopoutEnemy::OnKilled(const AttackData& attack) {
    EnemyEntity::OnKilled(attack);
    m_combat.SetDead(true);
    m_deathVelocity = DeathVelocity(attack.GetType(), attack.GetKnockbackDir().x, ApplyFacing(1.0f));
}

bool PopoutEnemy::ReadyToRise() {
    if (m_triggerRangeX > 0.0f) {
        if (!GetTarget() || std::fabs(GetTargetPosition().x - GetPosition().x) > m_triggerRangeX) return false;
        // The range starts the first rise only; the ground time takes over after it.
        m_triggerRangeX = 0.0f;
        return true;
    }
    if (m_roomTime > 0.0f) {
        const gkEnv* screen = GetScreen();
        const f32 clock = (screen ? screen->GetTime() : 0.0f) + m_timeOffset;
        return RoomBeat(clock, m_state.GetDeltaTime(), m_roomTime);
    }
    if (m_state.GetTimeInState() <= m_groundTime + m_timeOffset) return false;
    m_timeOffset = 0.0f;
    return true;
}

void PopoutEnemy::TurnToTarget() {
    if (!m_keepFacing) FaceTarget(kFaceRange);
}

void PopoutEnemy::TossBolo() {
    if (!m_pAnim || m_boloCount > 0 || !m_pAnim->HasFrameChanged()) return;
    const tbVector3 node = m_pAnim->GetNodePosition("shoot");
    if (node.x == 0.0f && node.y == 0.0f && node.z == 0.0f) return;
    tbEnv* env = GetEnv();
    if (!env) return;
    PlaySound(kPopoutSound_Toss);
    ProjectileParams params;
    params.anbPath = kBundle;
    params.animName = "bolo";
    params.size = tbVector3(0.4f, 0.4f, 0.0f);
    params.collisionCategory = 0;
    params.collisionMask = 1;
    params.attackMask = 1;
    params.flags |= Projectile::kFlag_Outro;
    params.lifetime = kBoloLife;
    params.attack = kPopoutBoloAttack;
    const tbVector3 at = GetPosition() + m_pAnim->GetOffset() + node;
    auto* bolo =
        new Projectile(env, tbVector3(at.x, at.y, GetPosition().z), MakeFacingVector(kBoloSpeed, 0.0f), params);
    bolo->SetCullMode(GetCullMode());
    env->AddActor(bolo);
    ++m_boloCount;
}

void PopoutEnemy::OnEnterState() {
    switch (m_state.GetState()) {
        case kPopoutState_Hidden:
            m_pAnim->PlaySequence("inGround", -1, 1.0f, true);
            SetVelocity(tbVector3());
            SetBodyFilter(true);
            break;
        case kPopoutState_Rise: {
            m_pAnim->PlaySequence("popUpRise", -1, 1.0f, true);
            const tbVector3 p = GetPosition();
            SetPosition(tbVector3(p.x, p.y - kRiseDrop, p.z));
            SetVelocityY(kRiseSpeed);
            break;
        }
        case kPopoutState_Toss:
            m_pAnim->PlaySequence("toss", 1, 1.0f, true);
            SetVelocity(tbVector3());
            m_boloCount = 0;
            break;
        case kPopoutState_Idle: m_pAnim->PlaySequence("idle", -1, 1.0f, true); break;
        case kPopoutState_Duck:
            m_pAnim->PlaySequence("popUpFall", -1, 1.0f, true);
            SetVelocityY(kDuckSpeed);
            // It sinks through the ground it stands on.
            SetBodyFilter(false);
            m_stored = GetPosition();
            break;
        case kPopoutState_ClimbOut: {
            TurnToTarget();
            m_pAnim->PlaySequence("inGround", -1, 1.0f, true);
            SetVelocity(tbVector3());
            SetBodyFilter(true);
            m_stored = GetPosition();
            SetPosition(tbVector3(m_stored.x, m_stored.y - kClimbDepth, m_stored.z));
            m_climb.m_begin = 0.0f;
            m_climb.m_change = 1.0f;
            m_climb.Start(kTweenCurve_OutSine, kClimbTime);
            if (m_pBody) m_pBody->SetGravityScale(0.0f);
            m_combat.SetAttackEnabled(false);
            break;
        }
        case kState_Death:
            EnemyEntity::OnEnterState();
            m_pAnim->SetVisible(true);
            m_pAnim->PlaySequence("death", -1, 1.0f, true);
            SetVelocity(m_deathVelocity);
            {
                tbVector3 offset = m_pAnim->GetOffset();
                offset.z = kPopoutDeathDepth;
                m_pAnim->SetOffset(offset);
            }
            if (m_pBody) m_pBody->SetGravityScale(1.0f);
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void PopoutEnemy::OnExitState() {
    if (m_state.GetPreviousState() == kPopoutState_ClimbOut) {
        if (m_pBody) m_pBody->SetGravityScale(1.0f);
        m_combat.SetAttackEnabled(true);
    }
    m_firstState = false;
    EnemyEntity::OnExitState();
}

void PopoutEnemy::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    const tbVector3 v = GetVelocity();
    const bool grounded = m_pBody && m_pBody->IsOnGround();
    switch (m_state.GetState()) {
        case kPopoutState_Hidden:
            TurnToTarget();
            if (ReadyToRise()) m_state.SetState(kPopoutState_Rise);
            break;
        case kPopoutState_Rise:
            if (t < kRiseBoost)
                SetVelocityY(kRiseSpeed);
            else if (v.y <= 0.0f && grounded)
                m_state.SetState(kPopoutState_Toss);
            break;
        case kPopoutState_Toss:
            TossBolo();
            if (PickupUtil::IsSequenceDone(m_pAnim, "toss")) m_state.SetState(kPopoutState_Idle);
            break;
        case kPopoutState_Idle:
            TurnToTarget();
            if (m_firstState) {
                if (t > m_timeOffset) {
                    m_timeOffset = 0.0f;
                    m_state.SetState(kPopoutState_Toss);
                }
            } else if (t > kIdleTime) {
                m_state.SetState(kPopoutState_Duck);
            }
            break;
        case kPopoutState_Duck:
            if (v.y <= 0.0f && GetPosition().y <= m_stored.y - kDuckDepth) {
                SetPosition(tbVector3(GetPosition().x, m_stored.y + kDuckRest, GetPosition().z));
                SetVelocityY(0.0f);
                m_state.SetState(kPopoutState_Hidden);
            }
            break;
        case kPopoutState_ClimbOut:
            TurnToTarget();
            m_climb.Update(m_state.GetDeltaTime());
            SetPosition(
                tbVector3(GetPosition().x, m_stored.y - (1.0f - m_climb.m_value) * kClimbDepth, GetPosition().z));
            if (m_state.PassedTime(kClimbHarmless)) m_combat.SetAttackEnabled(true);
            if (t >= kClimbEnd) m_state.SetState(kPopoutState_Hidden);
            break;
        case kState_Death:
            // Removed rather than culled, it marks its point itself.
            if (t > kDeathTime) {
                MarkPoint();
                SetFlag(kFlag_DestroyPending);
            }
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}
