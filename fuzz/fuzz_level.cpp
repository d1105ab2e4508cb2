// Level files from arbitrary bytes, loaded as a screen loads its level: collision bodies in a
// physics world, rooms for the game camera, spawn records, properties and splines, then the
// spawn manager's set-up from the records and every look-up the game makes.
#include <cstdint>
#include <cstring>

#include "anim/tbSplineFormat.h"
#include "framework/EntityCreateArgs.h"
#include "framework/EntityTypeTable.h"
#include "scene/tbActor.h"
#include "scene/tbEntityFactory.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbSpawnRecord.h"
#include "tbFuzzArchive.h"
#include "tbFuzzMark.h"
#include "world/tbLevelFormat.h"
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
void ReadPoint(const tbSpawnPoint* point) {
    for (uint32 i = 0; i < point->GetPropertyCount(); ++i) Use(point->GetProperties()[i].m_text);
    g_sink = size_t(point->GetPropertyInt("TYPE", 0) + point->GetPropertyFloat("SPEED", 1.0f)) +
             point->GetPropertyBool("FLIP") + point->HasProperty("DISP");
    if (point->HasExtents()) g_sink = size_t(point->IsRectCheck().GetHalfExtentsRef().x);
}

tbActor* BuildAsTheFactoryDoes(const tbEntitySpawn& spawn) {
    // Ids outside the table build nothing, as in the game.
    if (spawn.type < 1 || spawn.type > uint32(kEntityTypeCount) || !spawn.point) return nullptr;
    EntityRequest request;
    request.env = spawn.env;
    request.point = spawn.point;
    request.typeId = int32(spawn.type);
    request.position = spawn.position;
    request.extents = spawn.creation;
    request.rotation = spawn.creationFloat;
    const EntityCreateArgs args(request, g_entityTypes[spawn.type - 1]);
    for (int32 i = 0; i < args.GetCount(); ++i) {
        g_sink = size_t(args.GetInt(i) + args.GetFloat(i) + args.GetVector(i).x);
    }
    ReadPoint(spawn.point);
    if (const tbSpawnPoint* owner = spawn.point->GetOwner()) ReadPoint(owner);
    tbActor* actor = new tbActor(spawn.env, spawn.point);
    actor->SetPosition(spawn.position);
    return actor;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tbFuzzSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::vector<uint8> file = tbFuzzMarked(tbLevelFormat::kMark, data, size);
    data = file.data();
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
    // Every spawn point turned into an actor as the game's factory turns them: its type's row
    // resolved against the point, the point's properties read, its owner's too.
    tbEntityFactory::SetCreateFunction(&BuildAsTheFactoryDoes);
    const tbShape everywhere(tbVector3(), 1.0e6f, 1.0e6f, 1.0e6f);
    spawns.SpawnInAreas(everywhere, everywhere);
    for (int32 frame = 0; frame < 3; ++frame) {
        spawns.Update(1.0f / 60.0f);
        env.Update(1.0f / 60.0f);
    }
    tbEntityFactory::SetCreateFunction(nullptr);
    Use(spawns.FindMarker("entry") ? "m" : nullptr);
    if (tbSpawnPoint* point = spawns.FindSpawnPoint("deep")) {
        Use(point->GetProperty("TYPE"));
        g_sink = size_t(point->GetPropertyInt("TYPE", 0) + point->GetPropertyFloat("TYPE", 0.0f));
    }
    g_sink = spawns.CountSpawnPointsOfType(7);
    return 0;
}
