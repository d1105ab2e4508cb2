#include "objects/PlatformUtil.h"

#include <cmath>

#include "core/tbAssert.h"
#include "framework/gkEnvPlayer.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbActor.h"

namespace PlatformUtil {

tbPhysicsCharacterBox2D* AttachAnimBody(tbActor* owner, tbAnimComponent* anim, const tbVector3& position,
                                        uint32 category, uint32 mask, const char* who) {
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(owner->GetEnv());
    if (!world) {
        tbLog("%s: a screen without physics; the platform stands without a body\n", who);
        owner->SetPosition(position);
        return nullptr;
    }
    tbPhysicsCharacterBox2D* body = tbPhysicsUtils::CreateCharacterFromAnimShape(
        world, owner, tbAnimShapeBodyDef(position, anim, "world_collision"));
    if (!body) {
        owner->SetPosition(position);
        return nullptr;
    }
    body->m_pusher = 1;
    body->m_acceleration = tbVector3();
    body->SetCollisionFilter(category, mask);
    owner->AttachPhysicsComponent(body, true);
    return body;
}

f32 GetTop(const tbPhysicsComponentBox2D* body) {
    if (!body || !body->GetPrimaryShape().IsValid()) return body ? body->GetPosition().y : 0.0f;
    return body->GetPosition().y + body->GetHalfExtents().y - kBoxMargin;
}

bool StandsOn(gkEnvPlayer* player, const tbPhysicsComponentBox2D* body) {
    if (!player || !body || !body->GetPrimaryShape().IsValid() || !player->IsOnGround()) return false;
    const tbVector3 centre = body->GetPosition();
    const tbVector3 half = body->GetHalfExtents() - tbVector3(kBoxMargin, kBoxMargin, 0.0f);
    f32 feet = player->GetActor()->GetPosition().y;
    f32 x = player->GetActor()->GetPosition().x;
    f32 width = 0.0f;
    if (const tbPhysicsComponentBox2D* own = player->GetBody()) {
        if (own->GetPrimaryShape().IsValid()) {
            const tbVector3 ownHalf = own->GetHalfExtents() - tbVector3(kBoxMargin, kBoxMargin, 0.0f);
            feet = own->GetPosition().y - ownHalf.y;
            x = own->GetPosition().x;
            width = ownHalf.x;
        }
    }
    return std::fabs(feet - (centre.y + half.y)) <= kStandTolerance && std::fabs(x - centre.x) <= half.x + width;
}

}  // namespace PlatformUtil
