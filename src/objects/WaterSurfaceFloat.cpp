#include "objects/WaterSurfaceFloat.h"

#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "objects/PlatformUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbShapeQuery.h"
#include "player/WaterListener.h"
#include "scene/tbActor.h"

WaterSurfaceFloat::Result WaterSurfaceFloat::Apply(tbActor* owner, tbPhysicsCharacterBox2D* body,
                                                   const WaterListener* water, const tbVector3& at) {
    if (!body) return kResult_Dry;
    if (!water || !water->IsInWater()) {
        body->m_acceleration.y = kDryGravity;
        return kResult_Dry;
    }
    const f32 dt = owner->GetDeltaTime();
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(owner->GetEnv());
    tbShapeQuery found;
    if (world)
        world->QueryShapeInto(found, tbShape(at, m_probeHalf.x, m_probeHalf.y, m_probeHalf.z), m_categories, false,
                              false, 0);
    if (found.m_count > 0 && found.m_found[0] && dt != 0.0f) {
        m_surface = PlatformUtil::GetTop(found.m_found[0]);
        const f32 line = at.y + m_waterline;
        if (line >= m_surface - kBelowSurface && line <= m_surface + kAboveSurface) {
            body->m_acceleration.y = 0.0f;
            tbVector3 v = body->GetVelocity();
            v.y = 0.0f;
            body->SetVelocity(v);
            owner->MoveByVelocity(tbVector3(0.0f, (m_surface - line) / dt, 0.0f));
            return kResult_Floating;
        }
    }
    body->m_acceleration.y = kRiseGravity;
    tbVector3 v = body->GetVelocity();
    if (v.y > kRiseSpeedCap) v.y = kRiseSpeedCap;
    if (v.y < -kRiseSpeedCap) v.y = -kRiseSpeedCap;
    body->SetVelocity(v);
    return kResult_Rising;
}
