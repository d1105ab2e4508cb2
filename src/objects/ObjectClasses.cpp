#include "objects/ObjectClasses.h"

#include <new>

#include "core/tbTypes.h"
#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "framework/gkLevelHooks.h"
#include "objects/AnimSequenceTrigger.h"
#include "objects/AnimTile.h"
#include "objects/HitAnimTile.h"
#include "objects/LayerHideEntity.h"
#include "objects/LayerMotionEntity.h"
#include "objects/LayerToggleTrigger.h"

namespace {

/// (screen, spawn point, position, extents, stored value): the stored value is the spawn
/// point's value word, the index of the layer it lies on.
template <typename T>
tbActor* MakeOnLayer(const EntityCreateArgs& args) {
    return new (std::nothrow) T(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3), args.GetInt(4));
}

/// (screen, spawn point, position).
template <typename T>
tbActor* MakeAt(const EntityCreateArgs& args) {
    return new (std::nothrow) T(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

struct ObjectClassRow {
    const char* className;
    EntityFactory::CreateFn create;
};

constexpr ObjectClassRow kObjectClasses[] = {
    {"AnimTile", &MakeOnLayer<AnimTile>},                        // 46
    {"AnimSequenceTrigger", &MakeOnLayer<AnimSequenceTrigger>},  // 47
    {"LayerMotionEntity", &MakeAt<LayerMotionEntity>},           // 214
    {"LayerToggleTrigger", &MakeOnLayer<LayerToggleTrigger>},    // 257
    {"HitAnimTile", &MakeOnLayer<HitAnimTile>},                  // 410
    {"LayerHideEntity", &MakeOnLayer<LayerHideEntity>},          // 467
};

}  // namespace

void ObjectClasses::Register() {
    for (const ObjectClassRow& row : kObjectClasses) EntityFactory::RegisterClass(row.className, row.create);
    gkLevelHooks::Get().resetLayerTriggers = &LayerToggleTrigger::ResetShared;
}
