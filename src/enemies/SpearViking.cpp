#include "enemies/SpearViking.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "enemies/SpearVikingProjectile.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbRayCastResult.h"
#include "pickups/PickupUtil.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr tbVector3 kVikingSpriteOffset(0.0f, 0.0f, 2.0f);
constexpr uint32 kVikingPriority = 5, kVikingMask = 0x8AC7;
constexpr f32 kVikingRayDepth = 25.6f;
constexpr f32 kVikingFirstWait = 0.2f, kVikingThrowTime = 0.3f;

enum SpearVikingSound : int32 {
    kVikingSound_Jump = 245,
    kVikingSound_Throw = 198,
};

/// The world clock of the viking's screen (0 off a gameplay screen).
f32 VikingClock(const tbEnv* env) {
    const auto* screen = dynamic_cast<const gkEnv*>(env);
    return screen ? screen->GetTime() : 0.0f;
}

}  // namespace

f32 SpearViking::CyclePhase(f32 time, f32 offset, f32 cycle) {
    if (cycle <= 0.0f) return 0.0f;
    f32 phase = std::fmod(time + offset, cycle);
    if (phase < 0.0f) phase += cycle;
    return phase >= cycle ? 0.0f : phase;
}

int32 SpearViking::CycleEventBetween(f32 previousPhase, f32 phase, f32 cycle) {
    if (cycle <= 0.0f) return kCycle_None;
    const f32 half = cycle * 0.5f;
    if (phase < previousPhase) return kCycle_ToNear;
    if (previousPhase < half && phase >= half) return kCycle_ToFar;
    return kCycle_None;
}

f32 SpearViking::GroundSnap(f32 groundY) { return std::floor((groundY + 0.8f) / kTile) * kTile; }

SpearViking::SpearViking(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing)
    : EnemyEntity(env, spawnPoint, position), m_knockback(nullptr, 0.0f, 0.0f) {
    SetTypeKey(kTypeKey);
    if (facing.x < 0.0f) FaceLeft();
    // A viking made without a spawn point reads every key as absent.
    if (spawnPoint) {
        if (spawnPoint->HasProperty("NO_JUMP")) {
            m_noJump = true;
            m_rangeX = 22.0f;
        }
        const f32 range = spawnPoint->GetPropertyFloat("RANGE_X", 0.0f);
        if (range != 0.0f) m_rangeX = range * kTile;
        m_statue = spawnPoint->HasProperty("STATUE");
        const f32 jump = spawnPoint->GetPropertyFloat("JUMP", 0.0f);
        if (jump != 0.0f) m_jumpDistance = jump * kTile;
        const f32 jumpY = spawnPoint->GetPropertyFloat("JUMP_Y", 0.0f);
        if (jumpY != 0.0f) m_jumpHeight = m_jumpBackHeight = jumpY * kTile;
        const f32 backY = spawnPoint->GetPropertyFloat("JUMPBACK_Y", 0.0f);
        if (backY != 0.0f) m_jumpBackHeight = backY * kTile;
        m_jumpThrow = spawnPoint->GetPropertyFloat("JUMPTHROW", 0.0f);
        m_waitTime = spawnPoint->GetPropertyFloat("TIME", m_waitTime);
        m_jumpCycle = spawnPoint->GetPropertyFloat("JUMP_CYCLE", 0.0f);
        if (m_jumpCycle <= 0.0f) m_jumpCycle = 0.0f;
        m_jumpCycleOffset = spawnPoint->GetPropertyFloat("JUMP_CYCLE_OFFSET", 0.0f);
        m_facingFixed = spawnPoint->HasProperty("FACING");
        if (spawnPoint->HasProperty("NOBLINKSLASH")) AddEnemyFlags(kEnemyFlag_Type29Proof);
    }
    m_state.SetState(kVikingState_Stand);
    tbAnimComponent* anim = MakeSprite(kBundle, kVikingSpriteOffset);
    anim->PlaySequence("idle", -1, 1.0f, true);
    SetPalette(uint16(kPalette));
    if (PaletteManager::Exists()) {
        if (const tbTexture* texture = PaletteManager::GetInstance()->GetPalette(kPalette, true))
            anim->SetOverridePalette(texture);
    }
    MakeCharacter(position, nullptr, 2.0f, kVikingPriority, 0);
    if (m_pBody) m_pBody->SetCollisionFilter(0, kVikingMask);
    SetGravity(kJumpGravity);
    m_combat.Init(env, anim, 3.0f, 2, 1);
    SetTouchAttack(false);
    m_knockback.SetTargets(env, m_pBody);
    AddComponent(&m_knockback, false);
    AddEnemyFlags(0x408);
    m_nearPoint = position + tbVector3(0.0f, 0.4f, 0.0f);
    m_previousClock = VikingClock(env);
    if (m_jumpCycle > 0.0f) {
        m_farPoint = PointBehind(false);
        if (CyclePhase(m_previousClock, m_jumpCycleOffset, m_jumpCycle) > m_jumpCycle * 0.5f) {
            m_atFarPoint = true;
            const tbVector3 start = m_farPoint + tbVector3(0.0f, 0.4f, 0.0f);
            SetPosition(start);
        }
    }
    InitPhysics();
}

SpearViking::~SpearViking() { RemoveComponent(&m_knockback); }

tbVector3 SpearViking::PointBehind(bool halfHeight) const {
    const tbVector3 at = GetPosition();
    const tbVector3 from(at.x - ApplyFacing(m_jumpDistance), at.y, 0.0f);
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    if (!world) return tbVector3(from.x, at.y, at.z);
    const tbRayCastResult hit =
        world->RayCast(from, from - tbVector3(0.0f, kVikingRayDepth, 0.0f), m_pBody ? m_pBody->GetMaskBits() : 1u);
    if (!hit.m_hit) return tbVector3(from.x, at.y, at.z);
    f32 y = GroundSnap(hit.m_point.y);
    if (halfHeight && m_pBody) y += m_pBody->GetHalfExtents().y;
    return tbVector3(from.x, y, at.z);
}

bool SpearViking::RunCycleTest() {
    if (m_jumpCycle <= 0.0f) return false;
    const f32 now = VikingClock(GetEnv());
    const int32 event = CycleEventBetween(CyclePhase(m_previousClock, m_jumpCycleOffset, m_jumpCycle),
                                          CyclePhase(now, m_jumpCycleOffset, m_jumpCycle), m_jumpCycle);
    if (event == kCycle_None) return false;
    m_atFarPoint = event == kCycle_ToFar;
    m_state.SetState(kVikingState_JumpBack);
    return true;
}

void SpearViking::Throw() {
    tbEnv* env = GetEnv();
    if (!env) return;
    const int32 direction = IsFacingLeft() ? SpearVikingProjectile::kDir_Left : SpearVikingProjectile::kDir_Right;
    env->AddActor(new SpearVikingProjectile(env, GetPosition() + tbVector3(0.0f, 0.3f, 0.0f), direction));
    PlaySound(kVikingSound_Throw);
    ++m_throws;
}

void SpearViking::OnWaveStart() {
    m_jumpDistance = 11.2f;
    m_spawnerMade = true;
    m_state.SetState(kVikingState_JumpBack);
}

void SpearViking::OnEnterState() {
    tbAnimComponent* anim = m_pAnim;
    switch (m_state.GetState()) {
        case kVikingState_Stand: anim->PlaySequence("idle", -1, m_statue ? 0.0f : 1.0f); break;
        case kVikingState_JumpBack: {
            PlaySound(kVikingSound_Jump);
            anim->PlaySequence("jumpBack", -1, 1.0f, true);
            if (!m_facingFixed) FaceTarget(0.0f);
            if (m_spawnerMade) TurnToward(-ApplyFacing(1.0f));
            tbVector3 to;
            bool toFar = false;
            if (m_jumpCycle > 0.0f) {
                to = m_atFarPoint ? m_farPoint : m_nearPoint;
                toFar = m_atFarPoint;
                TurnToward(GetPosition().x - to.x);
            } else {
                to = PointBehind(true);
            }
            const f32 minUp = toFar ? m_jumpHeight : m_jumpBackHeight;
            SetVelocity(tbPhysicsUtils::ComputeLaunchVelocity(GetPosition(), to, kJumpGravity, minUp, true));
            m_jumpThrowLeft = m_jumpThrow;
            break;
        }
        case kVikingState_Throw:
            anim->PlaySequence("throw", -1, 1.0f, true);
            Throw();
            break;
        case kVikingState_Wait:
            anim->PlaySequence("idle", -1, 2.0f);
            m_waitCountdown = m_firstWait ? kVikingFirstWait : m_waitTime;
            m_firstWait = false;
            break;
        case kState_Death:
            if (tbEnv* env = GetEnv()) {
                for (const f32 x : {-1.0f, 1.0f}) {
                    for (const f32 y : {-1.0f, 1.0f}) {
                        env->AddActor(new AnimEffect(env, GetPosition() + tbVector3(x, y, 0.0f), "effects/poofs.anb",
                                                     "omniPoof", 0, false));
                    }
                }
            }
            EnemyEntity::OnEnterState();
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void SpearViking::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kVikingState_Stand:
            if (m_jumpCycle <= 0.0f) {
                if (!m_statue && !m_facingFixed && GetTarget()) FaceTarget(0.0f);
                if (IsAnyPlayerNear(m_rangeX)) {
                    m_statue = false;
                    m_state.SetState(m_noJump ? kVikingState_Wait : kVikingState_JumpBack);
                }
            }
            RunCycleTest();
            break;
        case kVikingState_JumpBack:
            if (m_jumpThrowLeft > 0.0f) {
                m_jumpThrowLeft -= dt;
                if (m_jumpThrowLeft <= 0.0f) {
                    m_state.SetState(kVikingState_Throw);
                    break;
                }
            }
            if (t > 0.0f && !m_state.IsFirstFrameInState() && IsOnGround() && GetVelocity().y <= 0.0f) {
                SetVelocityX(0.0f);
                m_state.SetState(kVikingState_Wait);
            }
            break;
        case kVikingState_Throw:
            if (m_state.PassedTime(kVikingThrowTime)) m_state.SetState(kVikingState_Wait);
            RunCycleTest();
            break;
        case kVikingState_Wait:
            if (!m_facingFixed && GetTarget()) FaceTarget(0.0f);
            m_waitCountdown -= dt;
            if (m_waitCountdown <= 0.0f) m_state.SetState(kVikingState_Throw);
            RunCycleTest();
            break;
        default: EnemyEntity::UpdateState(); break;
    }
    m_previousClock = VikingClock(GetEnv());
}

uint32 SpearViking::GetHitFlags(const AttackData& attack) {
    uint32 flags = EnemyEntity::GetHitFlags(attack);
    const int32 type = attack.GetType();
    if (type == 4 || (type == 40 && attack.GetOrigin().y > GetPosition().y + 0.4f)) flags = (flags & ~1u) | 2u | 4u;
    return flags;
}

void SpearViking::OnDamaged(const AttackData& attack) { EnemyEntity::OnDamaged(attack); }
