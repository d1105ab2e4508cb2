#include "bosses/GroundPieceBody.h"

#include "anim/tbAnimComponent.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbActor.h"

namespace GroundPieceBody {

tbPhysicsCharacterBox2D* Make(tbActor* owner, tbAnimComponent* anim, tbVector3* position, const tbVector3& fallbackHalf,
                              uint32 category, tbVector3* half) {
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(owner->GetEnv());
    if (!world) return nullptr;
    tbVector3& p = *position;
    if (half) *half = fallbackHalf;
    tbPhysicsCharacterBox2D* body = nullptr;
    const f32 before = anim ? anim->GetOffset().y : 0.0f;
    if (anim && anim->HasNode("world_collision")) {
        body = tbPhysicsUtils::CreateCharacterFromAnimShape(
            world, owner, tbAnimShapeBodyDef(p, anim, "world_collision").HalfExtentsOut(half));
    }
    if (body) {
        // The shape's offset moved the sprite; the piece moves the other way to stay put.
        p.y -= before - anim->GetOffset().y;
    } else {
        body = tbPhysicsUtils::CreateCharacterBody(world, owner, tbCharacterBodyDef(p, fallbackHalf).PlaceBody());
    }
    if (!body) return nullptr;
    body->SetCollisionFilter(category, 0);
    // A moving piece carries and lifts whoever stands on it.
    body->m_pusher = 1;
    body->m_acceleration = tbVector3();
    body->SetPosition(p);
    body->SetTargetTransform(&owner->GetTransform());
    owner->AttachPhysicsComponent(body, true);
    return body;
}

}  // namespace GroundPieceBody
