#include "pickups/AreaDisplacerComponent.h"

#include <cmath>

#include "core/tbAssert.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbShapeQuery.h"
#include "pickups/AreaDisplacerList.h"

void AreaDisplacerComponent::BindBody(tbPhysicsComponentBox2D* body) {
    m_pPhysics = body;
    if (body) m_halfExtents = body->GetHalfExtents();
}

tbShape AreaDisplacerComponent::GetBox() const {
    TB_ASSERT(m_pPhysics, "AreaDisplacer");
    const tbVector3 centre = m_pPhysics ? m_pPhysics->GetPosition() : tbVector3();
    tbVector3 half = m_halfExtents + m_extraExtents;
    if (m_stickyFrames != 0) half.y += kStickyExtraY;
    return tbShape(centre, half.x, half.y, half.z);
}

tbVector3 AreaDisplacerComponent::AreaPush(const tbShape& box) const {
    tbVector3 push;
    const AreaDisplacerList* list = AreaDisplacerList::Get();
    if (!list) return push;
    for (const tbListNode* node = list->GetZones().GetHead(); node; node = node->GetNext()) {
        const AreaDisplacerList::Zone* zone = node->Get<AreaDisplacerList::Zone>();
        if (!zone->area.Overlaps(box)) continue;
        const tbVector3 candidate = zone->direction * zone->pushSpeed;
        if (std::fabs(candidate.x) > std::fabs(push.x)) push.x = candidate.x;
        if (std::fabs(candidate.y) > std::fabs(push.y)) push.y = candidate.y;
    }
    return push;
}

void AreaDisplacerComponent::ApplyWalls(const tbShape& box, tbVector3& push) const {
    tbPhysicsWorldComponent* world = m_pPhysics->GetPhysicsWorld();
    if (!world) return;
    const tbVector3& half = box.GetHalfExtentsRef();
    const tbShape reach(box.GetCenterRef(), half.x, half.y + kWallReachY, half.z);
    tbShapeQuery query(kWallCategory, 0, true, 0);
    world->QueryShapeInto(query, reach, kWallCategory, true, false, 0);
    for (int32 i = 0; i < query.m_count; ++i) {
        const tbPhysicsComponentBox2D* wall = query.m_found[i];
        if (!wall || wall == m_pPhysics) continue;
        const uint64 flags = wall->GetCollisionFlags();
        if (std::fabs(push.y) < kWallPush && (flags & kWall_Right)) push.x = kWallPush;
        if (std::fabs(push.y) < kWallPush && (flags & kWall_Left)) push.x = -kWallPush;
        if (std::fabs(push.y) < kWallPush && (flags & kWall_Down)) push.y = -kWallPush;
        if (std::fabs(push.y) < kWallPush && ((flags & kWall_Up) || !(flags & kWall_Any))) push.y = kWallPush;
    }
}

void AreaDisplacerComponent::Update(float dt) {
    m_dt = dt;
    if (!m_enabled || !m_pPhysics) return;
    const tbShape box = GetBox();
    tbVector3 push = AreaPush(box);

    tbPhysicsCharacterBox2D* character =
        tbPhysicsCharacterBox2D::IsCharacter(m_pPhysics) ? static_cast<tbPhysicsCharacterBox2D*>(m_pPhysics) : nullptr;
    tbVector3 v = m_pPhysics->GetLinearVelocity() + m_pPhysics->GetMovement();
    if (character) v += character->GetVelocity();
    const bool fast = v.x * v.x + v.y * v.y + v.z * v.z >= kFastSpeedSquared;

    if (m_checkWalls && !fast) ApplyWalls(box, push);
    if (m_undoLastPush && !character) m_pPhysics->SetLinearVelocity(m_pPhysics->GetLinearVelocity() - m_lastPush);

    const bool none = push.x == 0.0f && push.y == 0.0f && push.z == 0.0f;
    if (none || fast) {
        if (m_stickyFrames > 0) --m_stickyFrames;
    } else {
        m_stickyFrames = kStickyFrames;
        if (character) {
            m_pPhysics->AddMovement(push);
        } else {
            tbVector3 velocity = m_pPhysics->GetLinearVelocity();
            if ((push.x > 0.0f && velocity.x <= push.x) || (push.x < 0.0f && velocity.x >= push.x)) velocity.x = push.x;
            if ((push.y > 0.0f && velocity.y <= push.y) || (push.y < 0.0f && velocity.y >= push.y)) velocity.y = push.y;
            m_pPhysics->SetLinearVelocity(velocity);
        }
    }
    m_lastPush = push;
}
