#include "physics/tbPhysicsShape.h"

#include <box2d/box2d.h>

#include "physics/tbPhysicsFixtureData.h"

static_assert(tbPhysicsShape::kBroadPhaseMargin == b2_aabbExtension, "the margin the engine reports is the library's");

tbVector3 tbPhysicsShape::GetHalfExtents() const {
    if (!m_fixture) return tbVector3();
    b2AABB box;
    m_fixture->GetShape()->ComputeAABB(&box, m_fixture->GetBody()->GetTransform(), 0);
    const b2Vec2 half = box.GetExtents();
    return tbVector3(half.x + b2_aabbExtension, half.y + b2_aabbExtension, 0.0f);
}

void tbPhysicsShape::SetCollisionFilter(uint32 category, uint32 mask) {
    tbPhysicsFixtureData* data = tbPhysicsFixtureData::MutableOf(m_fixture);
    if (!data || (data->category == category && data->mask == mask)) return;
    data->category = category;
    data->mask = mask;
    m_fixture->Refilter();
}

void tbPhysicsShape::GetCollisionFilter(uint32& category, uint32& mask) const {
    const tbPhysicsFixtureData& data = tbPhysicsFixtureData::Of(m_fixture);
    category = data.category;
    mask = data.mask;
}

void tbPhysicsShape::RemoveCategoryBits(uint32 bits) {
    const tbPhysicsFixtureData& data = tbPhysicsFixtureData::Of(m_fixture);
    SetCollisionFilter(data.category & ~bits, data.mask);
}

void tbPhysicsShape::RemoveMaskBits(uint32 bits) {
    const tbPhysicsFixtureData& data = tbPhysicsFixtureData::Of(m_fixture);
    SetCollisionFilter(data.category, data.mask & ~bits);
}

uint32 tbPhysicsShape::GetCategoryBits() const { return tbPhysicsFixtureData::Of(m_fixture).category; }
uint32 tbPhysicsShape::GetMaskBits() const { return tbPhysicsFixtureData::Of(m_fixture).mask; }

void tbPhysicsShape::SetGroupIndex(int16 group) {
    tbPhysicsFixtureData* data = tbPhysicsFixtureData::MutableOf(m_fixture);
    if (!data || data->group == group) return;
    data->group = group;
    m_fixture->Refilter();
}

int16 tbPhysicsShape::GetGroupIndex() const { return tbPhysicsFixtureData::Of(m_fixture).group; }
