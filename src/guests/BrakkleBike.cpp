#include "guests/BrakkleBike.h"

#include <new>

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "guests/BikeCourseSpawns.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

BrakkleBike* BrakkleBike::s_instance = nullptr;

BrakkleBike::BrakkleBike(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position) : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    if (s_instance) tbLog("BrakkleBike: a second guest bike replaces the first\n");
    s_instance = this;
    static bool s_told = false;
    tbLogOnce(s_told, "BrakkleBike: the guest bike does not ride yet; it keeps its place and course state\n");
}

BrakkleBike::~BrakkleBike() {
    if (s_instance == this) s_instance = nullptr;
}

BrakkleBike* BrakkleBike::Create(tbEnv* env) {
    tbSpawnPoint* point = BikeCourseSpawns::Find(env, BikeCourseSpawns::kBike);
    if (!env || !point) {
        tbLog("BrakkleBike: no \"bike\" spawn point; no guest bike\n");
        return nullptr;
    }
    tbVector3 at = point->GetPosition() + tbVector3(kSpawnOffsetX, kSpawnOffsetY, 0.0f);
    if (!point->GetFlag()) at.y -= kUnflaggedDrop;
    BrakkleBike* bike = new (std::nothrow) BrakkleBike(env, nullptr, at);
    if (bike) env->AddActor(bike);
    return bike;
}

f32 BrakkleBike::GetDepthAt(tbEnv* env, f32 x, f32 y, f32 z) {
    (void)x, (void)z;
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (!camera) return 3.0f;
    tbShape view;
    camera->GetViewBounds(view);
    const f32 height = 2.0f * view.GetHalfExtentsRef().y;
    if (height <= 0.0f) return 3.0f;
    f32 t = (view.GetMax().y - y) / height;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return 1.0f + 4.0f * (1.0f - t);
}
