#include "guests/GuestSteering.h"

#include <cmath>

#include "combat/AttackData.h"
#include "framework/gkEnv.h"
#include "objects/LevelObjectUtil.h"
#include "player/PlayerHUD.h"
#include "scene/tbActor.h"

f32 GuestSteering::Approach(f32 speed, f32 target, f32 rate, f32 dt) {
    f32 t = rate * dt;
    if (t > 1.0f) t = 1.0f;
    if (t < 0.0f) t = 0.0f;
    return speed + (target - speed) * t;
}

f32 GuestSteering::Brake(f32 speed, f32 deceleration, f32 dt) {
    const f32 step = std::fabs(deceleration) * dt;
    if (std::fabs(speed) <= step) return 0.0f;
    return speed > 0.0f ? speed - step : speed + step;
}

f32 GuestSteering::ThrowSide(const AttackData& attack, f32 x) {
    const bool left = attack.HasFlags(0x2) ? attack.GetOrigin().x > x : attack.GetKnockbackDir().x < 0.0f;
    return left ? -1.0f : 1.0f;
}

uint32 GuestSteering::LightenHitFlags(uint32 flags) { return (flags & 0x8u) ? ((flags & ~0x8u) | 0x4u) : flags; }

void GuestSteering::FollowHealth(tbEnv* env, tbActor* target, f32 rate) {
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env);
    PlayerHUD* hud = screen ? dynamic_cast<PlayerHUD*>(screen->GetHud(0)) : nullptr;
    if (!hud) return;
    hud->SetHealthTarget(target);
    if (rate >= 0.0f) hud->SetHealthTargetRate(rate);
}

void GuestSteering::SetHealthRate(tbEnv* env, f32 rate) {
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env);
    if (PlayerHUD* hud = screen ? dynamic_cast<PlayerHUD*>(screen->GetHud(0)) : nullptr) hud->SetHealthTargetRate(rate);
}
