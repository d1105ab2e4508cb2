#include "effects/EffectClasses.h"

#include <new>

#include "effects/LightningArea.h"
#include "effects/RainWeather.h"
#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"

namespace {

/// (screen, spawn point, position, size in pixels).
tbActor* MakeLightningArea(const EntityCreateArgs& args) {
    return new (std::nothrow) LightningArea(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3));
}

/// (screen, spawn point, position, extents).
tbActor* MakeRainWeather(const EntityCreateArgs& args) {
    return new (std::nothrow) RainWeather(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3));
}

}  // namespace

void EffectClasses::Register() {
    EntityFactory::RegisterClass("LightningArea", &MakeLightningArea);
    EntityFactory::RegisterClass("RainWeather", &MakeRainWeather);
}
