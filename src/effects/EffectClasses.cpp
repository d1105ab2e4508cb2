#include "effects/EffectClasses.h"

#include <new>

#include "combat/gkAttackListener.h"
#include "effects/BGPaletteLight.h"
#include "effects/LightningArea.h"
#include "effects/RainWeather.h"
#include "effects/ScreenShakeBorder.h"
#include "effects/SpakEffect.h"
#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "world/tbEnv.h"

namespace {

/// (screen, spawn point, position, size in pixels).
tbActor* MakeLightningArea(const EntityCreateArgs& args) {
    return new (std::nothrow) LightningArea(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3));
}

/// (screen, spawn point, position, extents).
tbActor* MakeRainWeather(const EntityCreateArgs& args) {
    return new (std::nothrow) RainWeather(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3));
}

/// (screen, spawn point, position).
tbActor* MakeScreenShakeBorder(const EntityCreateArgs& args) {
    return new (std::nothrow) ScreenShakeBorder(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

/// (screen, spawn point, position): the level's palette-lit flash rows build the light that
/// follows a cycling layer.
tbActor* MakeBGPaletteLight(const EntityCreateArgs& args) {
    return new (std::nothrow) BGPaletteLight(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

void MakeHitSpark(tbEnv* screen, const gkAttackListener::HitSpark& hit) {
    if (!screen) return;
    SpakEffect* spark = new SpakEffect(screen, hit.position, hit.facing, hit.row, hit.delay);
    spark->SetMirrored(hit.mirrored);
    spark->SetUpsideDown(hit.upsideDown);
    spark->SetLethal(hit.lethal);
    screen->AddActor(spark);
}

}  // namespace

void EffectClasses::Register() {
    gkAttackListener::SetSparkMaker(&MakeHitSpark);
    EntityFactory::RegisterClass("LightningArea", &MakeLightningArea);
    EntityFactory::RegisterClass("RainWeather", &MakeRainWeather);
    EntityFactory::RegisterClass("ScreenShakeBorder", &MakeScreenShakeBorder);
    EntityFactory::RegisterClass("BGPalLitFlash", &MakeBGPaletteLight);
}
