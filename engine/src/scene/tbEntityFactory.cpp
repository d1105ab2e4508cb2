#include "scene/tbEntityFactory.h"

tbEntityFactory::CreateFn tbEntityFactory::s_create = nullptr;

tbActor* tbEntityFactory::Create(const tbEntitySpawn& spawn) { return s_create ? s_create(spawn) : nullptr; }
