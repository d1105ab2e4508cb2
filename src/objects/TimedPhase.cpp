#include "objects/TimedPhase.h"

#include <cmath>

#include "core/tbAssert.h"
#include "framework/gkEnv.h"
#include "objects/LevelObjectUtil.h"
#include "scene/tbSpawnPoint.h"

f32 TimedPhase::At(f32 clock, f32 offset, f32 cycle) {
    if (!(cycle > 0.0f) || !std::isfinite(cycle)) return 0.0f;
    const f32 sum = clock + (std::isfinite(offset) ? offset : 0.0f);
    f32 t = std::fmod(sum, cycle);
    if (t < 0.0f) t += cycle;
    // fmod of a tiny negative value plus the cycle rounds to the cycle itself.
    return t >= cycle ? 0.0f : t;
}

f32 TimedPhase::ScreenClock(tbEnv* env) {
    const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env);
    return screen ? screen->GetTime() : 0.0f;
}

f32 TimedPhase::OnScreen(tbEnv* env, f32 offset, f32 cycle) { return At(ScreenClock(env), offset, cycle); }

f32 TimedPhase::ReadTime(const tbSpawnPoint* point, const char* key, f32 fallback, const char* who) {
    if (!point || !point->GetProperty(key)) return fallback;
    const f32 value = point->GetPropertyFloat(key, fallback);
    if (!(value >= 0.0f) || !std::isfinite(value)) {
        tbLog("%s: %s %g is no time; it counts as 0\n", who, key, double(value));
        return 0.0f;
    }
    return value;
}
