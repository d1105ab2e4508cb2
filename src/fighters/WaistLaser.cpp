#include "fighters/WaistLaser.h"

#include <cmath>

#include "player/Player.h"

WaistLaser::WaistLaser(tbEnv* env, tbActor* owner, const tbVector3& position)
    : BattleItemObject(env, owner, position, kEndState) {}

void WaistLaser::UpdateItem(f32 dt) {
    if (const tbActor* owner = GetOwner()) {
        m_angle += kOrbitRate * dt;
        SetPosition(owner->GetPosition() +
                    tbVector3(std::cos(m_angle) * kOrbitRadius, std::sin(m_angle) * kOrbitRadius * 0.5f, 0.0f));
    }
    m_shotTime -= dt;
    if (m_shotTime <= 0.0f) {
        m_shotTime += kShotTime;
        const tbVector3 at = GetPosition();
        if (const Player* target = FindNearestOpponent(at)) {
            const tbVector3 d = target->GetPosition() - at;
            if (std::fabs(d.x) <= kRange && std::fabs(d.y) <= kLevelSpread) {
                ++m_shots;
                StrikeOpponents(target->GetPosition(), 0.5f, kDamage, kForce, kLift);
            }
        }
    }
    if (GetAge() >= kLifetime) Finish();
}
