#include "fighters/GigaOrb.h"

#include <cmath>

#include "player/Player.h"

GigaOrb::GigaOrb(tbEnv* env, tbActor* owner, const tbVector3& position)
    : BattleItemObject(env, owner, position, kEndState) {}

void GigaOrb::UpdateItem(f32 dt) {
    tbVector3 at = GetPosition();
    if (const Player* target = FindNearestOpponent(at)) {
        const tbVector3 d = target->GetPosition() - at;
        const f32 length = std::sqrt(d.x * d.x + d.y * d.y);
        if (length > 1e-4f) {
            const f32 step = std::fmin(length, kSpeed * dt);
            at += tbVector3(d.x / length * step, d.y / length * step, 0.0f);
            SetPosition(at);
        }
    }
    StrikeOpponents(at, kRadius, kDamage, kForce, kLift);
    if (GetAge() >= kLifetime) Finish();
}
