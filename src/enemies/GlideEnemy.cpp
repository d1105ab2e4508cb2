#include "enemies/GlideEnemy.h"

#include <cmath>

#include "combat/AttackData.h"
#include "physics/tbPhysicsComponentBox2D.h"

namespace {

constexpr f32 kGlidePi = 3.1415927f;
constexpr f32 kGlideBobRate = 6.0f;
constexpr int32 kGlideStompType = 4, kGlideSpinType = 40;
constexpr uint32 kGlideStompAnswer = 65, kGlideOtherAnswer = 1;

}  // namespace

GlideEnemy::GlideEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 bobScale)
    : EnemyEntity(env, spawnPoint, position), m_home(position), m_bobScale(bobScale) {
    m_speedTween.m_begin = 0.0f;
    m_speedTween.m_change = 1.0f;
}

uint32 GlideEnemy::GetHitFlags(const AttackData& attack) {
    if (EnemyEntity::GetHitFlags(attack) == 0) return 0;
    const int32 type = attack.GetType();
    return (type == kGlideStompType || type == kGlideSpinType) ? kGlideStompAnswer : kGlideOtherAnswer;
}

void GlideEnemy::RestartTween(uint32 curve, f32 seconds) {
    m_speedTween.m_begin = 0.0f;
    m_speedTween.m_change = 1.0f;
    m_speedTween.Start(curve, seconds);
}

void GlideEnemy::EnterGlide(uint32 curve, f32 seconds) {
    m_turning = false;
    RestartTween(curve, seconds);
}

void GlideEnemy::SetBodyVelocity(const tbVector3& v) {
    if (m_pBody) m_pBody->SetLinearVelocity(v);
}

void GlideEnemy::UpdateGlide(f32 dt) {
    m_speedTween.Update(dt);
    const f32 t = m_state.GetTimeInState();
    SetBodyVelocity(tbVector3(ApplyFacing(GetSpeedFactor() * m_swimSpeed),
                              std::sin(kGlideBobRate * t) * kGlidePi * m_bobScale, 0.0f));
    if (!m_turning) {
        if (ShouldStartTurn()) {
            m_turning = true;
            OnTurnStarted();
        }
        return;
    }
    if (m_speedTween.IsDone() && CanFinishTurn()) {
        FlipFacing();
        tbVector3 v = m_pBody ? m_pBody->GetLinearVelocity() : tbVector3();
        v.x = 0.0f;
        SetBodyVelocity(v);
        m_turning = false;
        OnTurnFinished();
    }
}
