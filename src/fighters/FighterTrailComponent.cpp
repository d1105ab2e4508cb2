#include "fighters/FighterTrailComponent.h"

#include <cmath>

#include "effects/DebrisEffect.h"
#include "math/tbRandom.h"
#include "player/Player.h"

namespace {

constexpr f32 kFighterTrailPi = 3.1415927f;
constexpr f32 kFighterTrailHalfPi = 1.5707964f;
const tbVector3 kFighterTrailLift(0.0f, 0.25f, 0.0f);
constexpr f32 kFighterTrailStillSpinMin = 20.0f, kFighterTrailStillSpinMax = 25.0f;
constexpr f32 kFighterTrailJitter = 0.25f;

}  // namespace

FighterTrailComponent::FighterTrailComponent(Player* owner) : m_owner(owner) {
    if (m_owner) m_lastPosition = m_owner->GetPosition();
}

void FighterTrailComponent::SetActive(bool on) {
    if (!m_active) m_burstTime = kBurstTime;
    m_active = on;
}

void FighterTrailComponent::Update(float dt) {
    if (!m_active || !m_owner) return;
    m_emitTimer -= dt;
    if (m_burstTime > 0.0f) m_burstTime -= dt;
    if (m_emitTimer > 0.0f) return;
    // However far the timer fell behind, one tick an update.
    m_emitTimer = kEmitInterval;
    const tbVector3 position = m_owner->GetPosition();
    const tbVector3 centre = position + kFighterTrailLift;
    const bool burst = m_burstTime > 0.0f;
    if (burst) {
        m_angle += kBurstSpin * dt;
        Puff(centre, m_angle + kFighterTrailPi);
        m_lastPosition = position;
    } else {
        const tbVector3 moved = position - m_lastPosition;
        const f32 distance = std::sqrt(moved.x * moved.x + moved.y * moved.y + moved.z * moved.z);
        if (distance > kStillDistance) {
            // Away from the motion.
            m_angle = std::atan2(-moved.y / distance, moved.x / distance) - kFighterTrailHalfPi;
        } else {
            m_angle += tbRandom::Range(kFighterTrailStillSpinMin, kFighterTrailStillSpinMax) * dt;
        }
    }
    const f32 angle = burst ? m_angle : m_angle + tbRandom::Range(-kFighterTrailJitter, kFighterTrailJitter);
    Puff(centre, angle);
    m_emitTimer = kEmitInterval;
    m_lastPosition = position;
}

void FighterTrailComponent::Puff(const tbVector3& centre, f32 angle) {
    ++m_puffCount;
    if (tbEnv* env = m_owner->GetEnv())
        DebrisEffect::SpawnDirectedPiece(env, centre, m_radius, angle, m_color, 0.0f, 0.0f);
}
