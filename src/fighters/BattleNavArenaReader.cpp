#include "fighters/BattleNavArenaReader.h"

#include <box2d/box2d.h>

#include "framework/ScreenWrapArea.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsFixtureData.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/JoltSource.h"
#include "versus/BattleNavArena.h"

namespace {

/// Bodies of characters that move by themselves, never ground to plan on.
constexpr uint32 kBattleNavActorCategories = kPhysCategory_Player | kPhysCategory_Enemy;
constexpr uint32 kBattleNavSolidCategories = kPhysCategory_Level | kPhysCategory_Platform | kPhysCategory_Goo |
                                             kPhysCategory_Ice | kPhysCategory_MovingLayer | kPhysCategory_Carrier |
                                             kPhysCategory_Block | kPhysCategory_Hot | kPhysCategory_Mud;

void BattleNavAddPortal(const ScreenWrapArea* area, BattleNavArena* out) {
    if (!area || area->IsWarp() || !area->IsActive() || !area->WrapsEntering()) return;
    const tbVector3 lo = area->GetBox().GetMin(), hi = area->GetBox().GetMax();
    out->AddPortal(lo.x, lo.y, hi.x, hi.y, area->GetOffset().x, area->GetOffset().y);
}

}  // namespace

int32 BattleNavArenaReader::KindOfCategory(uint32 category) {
    if (category & kBattleNavActorCategories) return -1;
    if (category & kPhysCategory_Kill) return BattleNavArena::kBox_Kill;
    if (category & kPhysCategory_Spring) return BattleNavArena::kBox_Spring;
    if (category & kOneWayCategories) return BattleNavArena::kBox_OneWay;
    if (category & kPhysCategory_Hazard) return BattleNavArena::kBox_Hazard;
    if (category & kBattleNavSolidCategories) return BattleNavArena::kBox_Solid;
    return -1;
}

bool BattleNavArenaReader::Read(gkEnv* env, BattleNavArena* out) {
    *out = BattleNavArena();
    tbPhysicsWorldComponent* physics = env ? env->GetPhysicsWorld() : nullptr;
    b2World* world = physics ? physics->GetWorld() : nullptr;
    if (!world) return false;
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        if (body->GetType() == b2_dynamicBody || !body->IsEnabled()) continue;
        const bool moving = body->GetType() != b2_staticBody;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            if (fixture->IsSensor()) continue;
            const int32 kind = KindOfCategory(tbPhysicsFixtureData::CategoryOf(fixture));
            if (kind < 0) continue;
            b2AABB box;
            fixture->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
            // Polygons carry a skin; the box is the solid the bodies meet.
            const f32 skin = fixture->GetShape()->m_type == b2Shape::e_polygon ? fixture->GetShape()->m_radius : 0.0f;
            const f32 left = box.lowerBound.x + skin, bottom = box.lowerBound.y + skin;
            const f32 right = box.upperBound.x - skin, top = box.upperBound.y - skin;
            if (kind == BattleNavArena::kBox_Spring) {
                // A pad's jolt is its own; one that gives none is only ground.
                const tbPhysicsComponentBox2D* component = tbPhysicsComponentBox2D::FromBody(body);
                const auto* pad = component ? dynamic_cast<const JoltSource*>(component->GetOwner()) : nullptr;
                if (pad && pad->GetJoltSpeed() > 0.0f && pad->GetJoltTime() > 0.0f) {
                    out->AddSpring(left, bottom, right, top, pad->GetJoltSpeed(), pad->GetJoltTime());
                    continue;
                }
                out->AddBox(left, bottom, right, top, BattleNavArena::kBox_Solid, moving);
                continue;
            }
            out->AddBox(left, bottom, right, top, kind, moving);
        }
    }
    for (const ScreenWrapArea* area = ScreenWrapArea::GetFirst(); area; area = ScreenWrapArea::GetNext(area)) {
        BattleNavAddPortal(area, out);
        BattleNavAddPortal(area->GetPartner(), out);
    }
    return true;
}
