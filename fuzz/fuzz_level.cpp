// Level files from arbitrary bytes, loaded as a screen loads its level: collision bodies in a
// physics world, rooms for the game camera, spawn records, properties and splines, then the
// spawn manager's set-up from the records and every look-up the game makes.
#include <cstdint>
#include <cstring>

#include "anim/tbSplineFormat.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbSpawnRecord.h"
#include "tbFuzzArchive.h"
#include "tbFuzzSetup.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"

namespace {
volatile size_t g_sink;
void Use(const char* text) {
    if (text) g_sink = std::strlen(text);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tbFuzzSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    tbFuzzArchive archive("fuzz.lvb", data, size);
    tbPhysicsWorldComponent world(tbVector3(0.0f, -32.0f, 0.0f));
    tbGameCamera camera;
    tbEnv env;
    env.SetGameCamera(&camera);
    tbLevel level(&env);
    level.SetVariant(size ? uint8(data[size - 1] % 5) : 0);
    level.Load("fuzz.lvb", &world);

    Use(level.GetMusic());
    Use(level.GetMusicTheme());
    if (const tbPropertyList* properties = level.GetPropertyList()) {
        g_sink = size_t(properties->GetInt("Flag") + properties->GetFloat("Flag") + properties->GetBool("Flag"));
    }
    for (uint32 i = 0; i < level.GetCollisionLayerCount(); ++i) {
        g_sink = level.GetLayerBodyCount(int32(i)) + level.GetLayerCategory(int32(i));
        tbPhysicsComponentBox2D** bodies = level.GetLayerBodies(int32(i));
        g_sink = bodies ? 1 : 0;
    }
    g_sink = size_t(level.FindLayerIndex("ground"));
    for (uint32 i = 0; i < level.GetSplineCount(); ++i) {
        const tbSplineFormat* spline = level.GetSplines()[i];
        Use(spline->GetName());
        for (f32 v : {0.0f, 0.3f, 0.999f, 1.0f}) {
            const tbVector3 p = spline->GetPointAtValue(v);
            g_sink = size_t(p.x) + spline->FindBezierAtValue(v);
        }
        g_sink = size_t(spline->FindNearestValue(tbVector3(1.0f, 2.0f, 0.0f)) * 100.0f);
        for (uint32 b = 0; b < spline->GetBezierCount() && b < 64; ++b) {
            g_sink = size_t(spline->GetBezierValue(b, true) + spline->GetBezierEnd(b).x);
        }
    }
    level.FindSpline("path");
    for (uint32 i = 0; i < level.GetVariantLayerCount(); ++i) g_sink = level.GetVariantLayers()[i];

    tbSpawnManager spawns(&env);
    spawns.Setup(level);
    Use(spawns.FindMarker("entry") ? "m" : nullptr);
    if (tbSpawnPoint* point = spawns.FindSpawnPoint("deep")) {
        Use(point->GetProperty("TYPE"));
        g_sink = size_t(point->GetPropertyInt("TYPE", 0) + point->GetPropertyFloat("TYPE", 0.0f));
    }
    g_sink = spawns.CountSpawnPointsOfType(7);
    return 0;
}
