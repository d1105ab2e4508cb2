#include "guests/BikeCourseSpawns.h"

#include "framework/gkEnv.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbSpawnManager.h"

tbSpawnPoint* BikeCourseSpawns::Find(tbEnv* env, const char* property) {
    gkEnv* screen = dynamic_cast<gkEnv*>(env);
    tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    if (!spawns) return nullptr;
    tbSpawnPoint* points[kSearched] = {};
    const uint8 count = spawns->FindSpawnPointsOfType(points, kSearched, kPlayerPointType);
    for (uint8 i = 0; i < count; ++i) {
        if (points[i] && points[i]->HasProperty(property)) return points[i];
    }
    return nullptr;
}
