#include "bosses/RidizoZedoveCane.h"

#include "anim/tbAnimComponent.h"
#include "bosses/RidizoZedoveBoss.h"
#include "framework/BodySwap.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

RidizoZedoveCane::RidizoZedoveCane(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                   const tbVector3& velocity)
    : tbActor(env, spawnPoint), m_state(this) {
    m_state.SetState(0, true);
    AddComponent(&m_state, false);
    SetPosition(position);
    SetCullMode(kCull_Never);
    const char* path = BodySwap::GetVariantPath(RidizoZedoveBoss::kBundleEntry, 0);
    m_anim = PickupUtil::AddSprite(this, path ? path : RidizoZedoveBoss::kBundle, tbVector3(0.0f, 0.0f, -8.0f));
    if (m_anim) {
        m_anim->PlaySequence("caneSpin", -1, 3.0f, true);
        m_anim->SetAngle(kStartAngle);
    }
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        if (m_anim && m_anim->HasNode("world_collision")) {
            m_physics = tbPhysicsUtils::CreateCharacterFromAnimShape(
                world, this, tbAnimShapeBodyDef(position, m_anim, "world_collision").Gravity(2.5f));
        }
        if (m_physics) {
            // It meets nothing on its way and falls no more than it rises.
            m_physics->SetCollisionFilter(0, 0);
            m_physics->SetVelocity(velocity);
            m_physics->m_acceleration.y = 0.0f;
            m_physics->SetTargetTransform(&GetTransform());
            AttachPhysicsComponent(m_physics, true);
        }
    }
    FaceDirection(velocity.x);
}

RidizoZedoveCane::~RidizoZedoveCane() { RemoveComponent(&m_state); }

void RidizoZedoveCane::UpdateState() {
    if (m_anim) m_anim->SetAngle(m_anim->GetAngle() - kSpin * GetDeltaTime());
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 at = GetPosition();
    if (!camera || !camera->IsPointOnScreen(at.x, at.y, at.z, kViewMargin, true)) SetFlag(kFlag_DestroyPending);
}
