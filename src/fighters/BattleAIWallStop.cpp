#include "fighters/BattleAIWallStop.h"

#include <cmath>

void BattleAIWallStop::Note(f32 x, const tbVector3& foe) {
    m_x = x;
    m_foe = foe;
    m_age = 0.0f;
}

void BattleAIWallStop::Age(f32 dt) {
    if (m_age >= 0.0f) m_age += dt;
}

bool BattleAIWallStop::Blocks(f32 x, const tbVector3& foe) const {
    if (m_age < 0.0f || m_age > kMemory) return false;
    const tbVector3 moved = foe - m_foe;
    if (moved.x * moved.x + moved.y * moved.y > kSameFoe * kSameFoe) return false;
    // The wall lies between the fighter and the foe, on the way there.
    return (m_x - x) * (foe.x - x) >= 0.0f && std::fabs(foe.x - x) > std::fabs(m_x - x);
}
