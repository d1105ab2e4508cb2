#include "towns/ShadowKid.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "effects/PaletteFlashComponent.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr tbVector3 kShadowKidSpriteOffset(0.0f, 0.0f, -0.6f);
constexpr f32 kShadowKidHopUp = 8.0f, kShadowKidHopUpSpread = 4.0f, kShadowKidHopSide = 8.0f;
constexpr f32 kShadowKidJumpMin = 8.0f, kShadowKidJumpMax = 18.0f;
constexpr f32 kShadowKidRunMin = 8.0f, kShadowKidRunMax = 12.0f;
constexpr f32 kShadowKidLeapAfter = 0.3f, kShadowKidTurnAfter = 1.5f;
constexpr int32 kShadowKidSparkle = 7;
constexpr int32 kShadowKidFlashPalette = 449, kShadowKidFlashCount = 7, kShadowKidFlashPreset = 10;
constexpr int32 kShadowKidFlashIndex = 8;
constexpr f32 kShadowKidNearX = 0.8f;

struct ShadowKidRun {
    const char* name;
    f32 speedFactor;
};
constexpr ShadowKidRun kShadowKidRuns[] = {{"run1", 1.0f}, {"run2", 1.0f}, {"run3", 0.5f}, {"run4", 1.2f}};

}  // namespace

ShadowKid::ShadowKid(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& direction)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    m_state.SetState(kState_Idle);
    tbAnimComponent* anim = MakeSprite(kBundle, kShadowKidSpriteOffset);
    anim->PlaySequence("idle", -1, 1.0f, true);
    MakeCharacter(position, nullptr, 1.0f, 0, 0);
    if (m_pBody) m_pBody->SetCollisionFilter(0, kMask);
    const bool sepia = spawnPoint && spawnPoint->HasProperty("SEPIA");
    const bool runAround = spawnPoint && spawnPoint->HasProperty("runAround");
    m_sepia = sepia ? 1 : 0;
    if (runAround) m_state.SetState(kState_RunAround);
    SetGravity((spawnPoint && spawnPoint->HasProperty("FLOAT")) ? 0.0f : kGravity);

    m_combat.Init(env, anim, 1.0f, 2, 0);
    SetTouchAttack(false);
    if (!sepia && !runAround) {
        m_flash = new (std::nothrow)
            PaletteFlashComponent(anim, kShadowKidFlashPalette, kShadowKidFlashPalette, kShadowKidFlashCount);
        if (m_flash) {
            m_flash->SetEntryIndex(kShadowKidFlashIndex);
            m_flash->PlayPreset(kShadowKidFlashPreset, false, -1.0f);
            AddComponent(m_flash, true);
        }
    }
    if (direction.x > 0.0f) FaceLeft();
    InitPhysics();
}

ShadowKid::~ShadowKid() = default;

f32 ShadowKid::Gravity() const {
    const tbPhysicsCharacterBox2D* body = GetCharacter();
    return body ? body->m_acceleration.y : kGravity;
}

void ShadowKid::SetDestination(const tbVector3& destination) {
    m_destination = destination;
    FaceTowardX(destination.x);
}

void ShadowKid::Hop(f32 scale) {
    m_state.SetState(kState_Hop);
    const f32 up = (kShadowKidHopUp + kShadowKidHopUpSpread * tbRandom::UnitF()) * scale;
    SetVelocity(tbVector3(ApplyFacing(kShadowKidHopSide * tbRandom::UnitF()), up, 0.0f));
}

void ShadowKid::Launch() {
    const f32 gravity = Gravity() < 0.0f ? Gravity() : kGravity;
    tbVector3 v = tbPhysicsUtils::ComputeLaunchVelocity(GetPosition(), m_destination, gravity, 0.0f, true);
    v.x = std::max(-kMaxLaunchX, std::min(kMaxLaunchX, v.x));
    SetVelocity(v);
}

f32 ShadowKid::DistanceSqToDestination() const {
    const tbVector3 d = m_destination - GetPosition();
    return d.x * d.x + d.y * d.y;
}

void ShadowKid::Vanish() {
    if (tbEnv* env = GetEnv()) {
        if (auto* sparkle = new (std::nothrow) AnimEffect(env, GetPosition(), kShadowKidSparkle, false))
            env->AddActor(sparkle);
    }
    SetFlag(kFlag_DestroyPending);
}

bool ShadowKid::IsBelowView() const {
    const tbEnv* env = GetEnv();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    return camera && camera->IsBelowView(GetPosition().y, kBelowViewMargin, 1.0f, false);
}

void ShadowKid::OnEnterState() {
    tbAnimComponent* anim = m_pAnim;
    switch (m_state.GetState()) {
        case kState_Jump:
            anim->PlaySequence("jumpRise", -1, 1.0f, true);
            if (HasDestination()) {
                Launch();
            } else {
                SetVelocityY(tbRandom::Range(kShadowKidJumpMin, kShadowKidJumpMax) * m_speedScale);
            }
            break;
        case kState_Fall: anim->PlaySequence("jumpFall", -1, 1.0f, true); break;
        case kState_Idle:
            anim->PlaySequence("idle", -1, 1.0f, true);
            SetVelocityX(0.0f);
            if (m_sepia) {
                // Kids side by side would otherwise sway in step.
                anim->SetFrameTimeLeft(tbRandom::Range(0.0f, 0.2333f));
                anim->SetSpeed(tbRandom::Range(0.5f, 1.25f));
            }
            break;
        case kState_Run: {
            if (HasDestination()) FaceTowardX(m_destination.x);
            m_combat.SetAttackMask(1);
            const ShadowKidRun& run = kShadowKidRuns[tbRandom::Next() % 4u];
            const f32 speed = tbRandom::Range(kShadowKidRunMin, kShadowKidRunMax) * run.speedFactor;
            anim->PlaySequence(run.name, -1, 1.0f, true);
            SetVelocityX(ApplyFacing(speed * m_speedScale));
            break;
        }
        case kState_Hop: anim->PlaySequence("jumpRise", -1, 1.0f, true); break;
        case kState_RunAround: {
            f32 speed = tbRandom::Range(kShadowKidRunMin, kShadowKidRunMax);
            const tbSpawnPoint* point = GetSpawnPoint();
            if (const char* sequence = point ? point->GetProperty("animSequence") : nullptr) {
                anim->PlaySequence(sequence, -1, 1.0f, false);
                if (anim->IsPlaying("run3")) speed *= 0.5f;
                if (anim->IsPlaying("run4")) speed *= 1.2f;
            }
            SetVelocityX(ApplyFacing(speed * m_speedScale));
            break;
        }
        default: EnemyEntity::OnEnterState(); break;
    }
}

void ShadowKid::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Jump:
        case kState_Hop:
            if (GetVelocity().y < 0.0f) m_state.SetState(kState_Fall);
            break;
        case kState_Fall:
            if (m_state.GetPreviousState() == kState_Hop && IsOnGround()) {
                m_state.SetState(kState_Run);
            } else if (HasDestination()) {
                if (m_pBody) m_pBody->SetCollisionFilter(0, kMask);
                if (IsOnGround()) {
                    m_state.SetState(kState_Run);
                } else if (DistanceSqToDestination() < kArriveDistanceSq) {
                    Vanish();
                }
            } else if (IsBelowView()) {
                SetFlag(kFlag_DestroyPending);
            }
            break;
        case kState_Idle: {
            if (!m_sepia) break;
            FaceTarget(kShadowKidNearX);
            const tbVector3 v = GetVectorFromTarget();
            if (std::fabs(v.x) <= kSpookX && v.y <= kSpookY) {
                FaceTarget(0.0f);
                FlipFacing();
                m_state.SetState(kState_Run);
            }
            break;
        }
        case kState_Run:
            if (m_sepia && Gravity() == 0.0f) {
                SetGravity(kGravity);
                m_state.SetState(kState_Jump);
            } else if (HasDestination()) {
                if (m_state.GetTimeInState() > kShadowKidLeapAfter) {
                    if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
                    m_state.SetState(kState_Jump);
                }
                if (DistanceSqToDestination() < kRunArriveDistanceSq) Vanish();
            } else if (!IsOnGround() || (m_pBody && m_pBody->IsTouchingAnyWall())) {
                // A ledge or a wall: it leaps and passes through the scenery.
                if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
                m_state.SetState(kState_Jump);
            }
            break;
        case kState_RunAround:
            if (m_state.GetTimeInState() > kShadowKidTurnAfter || IsTouchingWallAhead()) {
                FlipFacing();
                m_state.SetState(kState_RunAround, true);
            }
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}
