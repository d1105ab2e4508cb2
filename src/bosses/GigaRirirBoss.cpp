#include "bosses/GigaRirirBoss.h"

#include <new>

#include "bosses/HesmalinBoss.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

GigaRirirBoss* GigaRirirBoss::s_instance = nullptr;

namespace {

constexpr int32 kHerWait = 76, kHerLocket = 77, kHerGlow = 78, kHerReturn = 79;
/// A room of the usual size when the screen has no camera rooms.
constexpr f32 kRoomHalfX = 20.0f, kRoomHalfY = 12.0f;

}  // namespace

GigaRirirBoss::GigaRirirBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                             const tbVector3& cameraPoint, bool fromCheckpoint)
    : tbActor(env, spawnPoint), m_states(this), m_cameraPoint(cameraPoint), m_fromCheckpoint(fromCheckpoint) {
    static bool s_told = false;
    tbLogOnce(s_told,
              "GigaRirirBoss: the giant rival's fight is not built; he only waits and plays his part in the locket "
              "scene\n");
    if (!s_instance) s_instance = this;
    SetCullMode(kCull_Never);
    SetPosition(position);
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (camera && camera->FindRoomAtPoint(cameraPoint)) {
        camera->GetBoundsAtPoint(m_arena, cameraPoint, true);
    } else {
        m_arena.SetCenter(cameraPoint);
        m_arena.SetHalfExtents(tbVector3(kRoomHalfX, kRoomHalfY, 0.0f));
    }
    AddComponent(&m_states, false);
    m_states.SetState(0);
}

GigaRirirBoss::~GigaRirirBoss() {
    if (s_instance == this) s_instance = nullptr;
}

GigaRirirBoss* GigaRirirBoss::Spawn(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                    const tbVector3& cameraPoint, bool fromCheckpoint) {
    if (!env) return nullptr;
    if (s_instance) {
        tbLog("GigaRirirBoss: a giant rival stands already; no second one is made\n");
        return nullptr;
    }
    auto* giant = new (std::nothrow) GigaRirirBoss(env, spawnPoint, position, cameraPoint, fromCheckpoint);
    if (giant) env->AddActor(giant);
    return giant;
}

void GigaRirirBoss::UpdateState() {
    if (m_states.GetState() != kState_Ready || !s_hesmalinBoss) return;
    tbStateComponent& her = s_hesmalinBoss->GetStateComponent();
    if (her.IsStatePending()) return;
    if (her.GetState() == kHerWait) {
        her.SetState(kHerLocket);
    } else if (her.GetState() == kHerGlow && her.GetTimeInState() >= kLocketGlowWait) {
        her.SetState(kHerReturn);
    }
}
