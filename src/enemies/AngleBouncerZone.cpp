#include "enemies/AngleBouncerZone.h"

#include "framework/gkEnv.h"
#include "scene/tbSpawnPoint.h"

AngleBouncerZone::AngleBouncerZone(tbEnv* env, tbSpawnPoint* spawnPoint, const tbShape& area)
    : tbActor(env, spawnPoint), m_area(area), m_registryNode(this) {
    SetPosition(area.GetCenterRef());
    m_destroy = spawnPoint && spawnPoint->HasProperty("DESTROY");
    if (env && g_currentEnv && static_cast<tbEnv*>(g_currentEnv) == env) {
        g_currentEnv->GetRegistry(gkEnv::kRegistry_BouncerZones).PushBack(&m_registryNode);
    }
}

AngleBouncerZone::~AngleBouncerZone() = default;
