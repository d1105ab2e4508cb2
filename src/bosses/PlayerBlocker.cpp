#include "bosses/PlayerBlocker.h"

#include <cmath>

#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "objects/LevelObjectUtil.h"

tbVector3 PlayerBlocker::HalfExtentsFor(const tbVector3& size) {
    return tbVector3(std::fabs(size.x * 0.1f * 0.5f), std::fabs(size.y * 0.1f * 0.5f), 0.0f);
}

PlayerBlocker::PlayerBlocker(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& size)
    : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_OnAreaChange);
    const tbVector3 half = HalfExtentsFor(size);
    m_shape = tbShape(position, half.x, half.y, half.z);
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env);
    if (world)
        m_body = tbPhysicsUtils::CreateBoxBody(world, this, tbBoxBodyDef(position, half).Filter(kCategory, 0).Static());
    if (m_body) {
        m_body->SetCollisionFilter(kCategory, 0);
        m_body->SetTargetTransform(&GetTransform());
        AttachPhysicsComponent(m_body, true);
    }
    // The box's centre ends below the spawn position; the body moves with the actor.
    SetPosition(position - tbVector3(0.0f, kDrop, 0.0f));
}

PlayerBlocker::~PlayerBlocker() = default;
