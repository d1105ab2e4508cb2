#include "pickups/BagRetrievalBeacon.h"

#include "core/tbAssert.h"
#include "world/tbEnv.h"

BagRetrievalBeacon::BagRetrievalBeacon(tbEnv* env) : tbActor(env, nullptr) { SetCullMode(kCull_Never); }

void BagRetrievalBeacon::Update(float dt) {
    tbActor::Update(dt);
    m_time += dt;
    if (m_time <= kDelay || HasFlag(kFlag_DestroyPending)) return;
    if (tbEnv* env = GetEnv()) {
        tbActor* checkpoints[kMaxFlashes];
        m_flashed = env->FindActorsByType(kMaxFlashes, checkpoints, kCheckpointType);
        // Checkpoints keep no flash of their own yet: the request is counted and logged.
        if (m_flashed > 0) tbLog("BagRetrievalBeacon: %u checkpoints asked to flash\n", m_flashed);
    }
    SetFlag(kFlag_DestroyPending);
}
