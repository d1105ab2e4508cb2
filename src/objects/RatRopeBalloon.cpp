#include "objects/RatRopeBalloon.h"

#include <new>

#include "objects/BalloonCloud.h"
#include "world/tbEnv.h"

BalloonCloud* RatRopeBalloon::SpawnCloud(tbEnv* env, const tbVector3& position) {
    if (!env) return nullptr;
    BalloonCloud* cloud = new (std::nothrow) BalloonCloud(env, position);
    if (!cloud) return nullptr;
    cloud->SetSharedSpeed(&m_climbSpeed);
    env->AddActor(cloud);
    return cloud;
}
