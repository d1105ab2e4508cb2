#include "scene/tbEntityFactory.h"

tbEntityFactory::CreateFn tbEntityFactory::s_create = nullptr;

tbActor* tbEntityFactory::Create(tbEnv* env, tbSpawnPoint* point, uint32 type, const tbVector3& position,
                                 const tbVector3& creation, f32 creationFloat, uint32 layerIndex, int32 reserved) {
    return s_create ? s_create(env, point, type, position, creation, creationFloat, layerIndex, reserved) : nullptr;
}
