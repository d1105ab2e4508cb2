#include "bosses/GigaHesmalinGround.h"

#include <new>

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/gkWorld.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kGroundCategory = kPhysCategory_Level;

}  // namespace

GigaHesmalinGround::GigaHesmalinGround(tbEnv* env, const tbVector3& position, int32 index, f32 value)
    : tbActor(env, nullptr), m_index(index), m_value(value) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetPosition(position);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateBoxBody(position, tbVector3(kHalfWidth, kHalfHeight, 0.0f), world, nullptr,
                                                0.0f, kGroundCategory, 0xFFFF, true);
        if (m_pBody) {
            m_pBody->SetStatic();
            AttachPhysicsComponent(m_pBody, true);
        }
    }
}

void GigaHesmalinGround::GetTopPoint(tbVector3* out) const {
    *out = GetPosition() + tbVector3(0.0f, kHalfHeight, 0.0f);
}

int32 GigaHesmalinGround::SpawnOn(tbEnv* env, bool withBodies) {
    (void)withBodies;
    if (!env) return 0;
    tbShape view;
    if (const tbGameCamera* camera = env->GetGameCamera()) {
        camera->GetViewBounds(view);
    } else {
        view.SetCenter(tbVector3());
        view.SetHalfExtents(tbVector3(20.0f, 12.0f, 0.0f));
    }
    int32 made = 0;
    for (int32 i = 0; i < kCount; ++i) {
        const tbVector3 at(view.GetMin().x + kSpacing * f32(i), view.GetMin().y + kSpacing, 0.0f);
        auto* piece = new (std::nothrow) GigaHesmalinGround(env, at, i, 0.0f);
        if (!piece) break;
        env->AddActor(piece);
        ++made;
    }
    return made;
}

int32 GigaHesmalinGround::Spawn(bool fromCheckpoint, bool withBodies) {
    (void)fromCheckpoint;
    static bool s_told = false;
    tbLogOnce(s_told, "GigaHesmalinGround: the giant fight is not built; its ground row only stands\n");
    gkEnv* env = gkWorld::Exists() ? gkWorld::GetInstance()->GetEnv() : nullptr;
    return SpawnOn(env, withBodies);
}
