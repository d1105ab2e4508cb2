#include "enemies/MiniAnglerFish.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "world/tbEnv.h"

namespace {

const tbVector3 kMiniAnglerFishSpriteOffset(0.0f, 0.0f, 0.0f);
constexpr f32 kMiniAnglerFishHealth = 1.0f;
constexpr uint32 kMiniAnglerFishDefenseMask = 2, kMiniAnglerFishAttackMask = 1;
/// No body: no crush detector, no hazards.
constexpr uint32 kMiniAnglerFishFlags = EnemyEntity::kEnemyFlag_NoCrush | EnemyEntity::kEnemyFlag_HazardProof;
constexpr f32 kTargetLock = 1.0f;
constexpr f32 kDashDepth = -3.0f;
constexpr f32 kTurnDelayBase = 0.8f, kTurnDelayRange = 0.4f;
const tbVector3 kDriftDirection(0.8f, -0.6f, 0.0f);
constexpr f32 kPoofSide = 0.8f;
constexpr int32 kEffect_OmniPoof = 0;

}  // namespace

MiniAnglerFish::MiniAnglerFish(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 facing, bool dash,
                               bool drift)
    : EnemyEntity(env, spawnPoint, position), m_dash(dash), m_drift(drift) {
    m_turnDelay = kTurnDelayBase + tbRandom::Float(1.0f) * kTurnDelayRange;
    SetCullMode(kCull_Never);
    tbAnimComponent* anim = MakeSprite(kBundle, kMiniAnglerFishSpriteOffset);
    SetPalette(kPalette);
    m_combat.Init(env, anim, kMiniAnglerFishHealth, kMiniAnglerFishDefenseMask, kMiniAnglerFishAttackMask);
    m_combat.SetRoundUpDamage(true);
    SetTouchAttack(true);
    SetEnemyFlags(kMiniAnglerFishFlags);
    if (!drift) SetTarget(PlayerUtil::GetRandomActivePlayer());
    if (facing < 0.0f) FaceLeft();
    SetPosition(position);
    m_state.SetState(kMini_Swim);
}

MiniAnglerFish::~MiniAnglerFish() = default;

void MiniAnglerFish::OnEnterState() {
    switch (m_state.GetState()) {
        case kMini_Swim:
            if (m_pAnim) m_pAnim->PlaySequence("swim", -1, 1.0f);
            m_velocity = tbVector3(ApplyFacing(kSwimSpeed), 0.0f, 0.0f);
            break;
        case kState_Death:
            for (f32 side : {-kPoofSide, kPoofSide}) {
                tbEnv* env = GetEnv();
                if (!env) break;
                auto* poof = new AnimEffect(env, GetPosition() + tbVector3(side, 0.0f, 0.0f), kEffect_OmniPoof, false);
                poof->SetCullMode(tbActor::kCull_Never);
                env->AddActor(poof);
            }
            EnemyEntity::OnEnterState();
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void MiniAnglerFish::Swim(f32 dt) {
    SetTargetLockTime(kTargetLock);
    tbVector3 d;
    gkEnvPlayer* target = m_drift ? nullptr : GetTarget();
    if (target) {
        d = target->GetActor()->GetPosition() - GetPosition();
    } else {
        // A homing fish with no one to home on drifts like a drifting one.
        d = tbVector3(ApplyFacing(kDriftDirection.x), kDriftDirection.y, 0.0f);
    }
    const f32 angle = std::atan2(d.y, d.x);
    const f32 time = m_state.GetTimeInState();
    if (m_dash) {
        if (m_pAnim) {
            tbVector3 offset = m_pAnim->GetOffset();
            offset.z = kDashDepth;
            m_pAnim->SetOffset(offset);
        }
        if (!m_turned && time > m_turnDelay) {
            m_turned = true;
            FlipFacing();
        }
        if (time <= m_turnDelay) {
            m_acceleration.x = ApplyFacing(kPush);
            m_velocity.y = kDashDrop;
        } else {
            m_acceleration.x = ApplyFacing(kDashPush);
            m_acceleration.y = kSteer * std::sin(angle);
        }
    } else if (time < kHomingTime && (m_velocity.x >= 0.0f) == (d.x >= 0.0f)) {
        m_acceleration = tbVector3(kSteer * std::cos(angle), kSteer * std::sin(angle), 0.0f);
    } else if (time >= kPushFrom && time < kHomingTime && m_velocity.x < kPushBelow) {
        m_acceleration.x = ApplyFacing(kPush);
    }
    m_velocity = m_velocity + m_acceleration * (dt * 0.5f);
    SetPosition(GetPosition() + m_velocity * dt);
    m_velocity = m_velocity + m_acceleration * (dt * 0.5f);
}

void MiniAnglerFish::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    Swim(dt);
    if (m_state.GetState() == kMini_Swim) {
        if (!IsOnScreen(kViewMargin)) m_state.SetState(kState_Death);
        return;
    }
    EnemyEntity::UpdateState();
}
