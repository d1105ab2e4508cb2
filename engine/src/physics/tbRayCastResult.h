#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbRayCastCallback.h"

class tbPhysicsComponentBox2D;

/// The closest accepted crossing of a segment cast.
class tbRayCastResult : public tbRayCastCallback {
public:
    /// false rejects a crossing (fraction, point, a null context, the crossed body's component).
    typedef bool (*FilterFn)(f32 fraction, f32 x, f32 y, void* context, tbPhysicsComponentBox2D* component);

    /// Accepts bodies with a fixture in a category of mask and the same group, and that filter (may be null) passes.
    tbRayCastResult(uint32 mask = 0, int32 group = 0, FilterFn filter = nullptr)
        : m_categoryMask(mask), m_group(group), m_filter(filter) {}

    /// Keeps the crossing when accepted and closer than the last; always visits the rest.
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override;

    tbPhysicsComponentBox2D* m_hitComponent = nullptr;
    f32 m_fraction = 1.0f;
    uint8 m_hit = 0;
    uint32 m_categoryMask = 0;
    int32 m_group = 0;
    tbVector3 m_point;
    /// The surface normal at the accepted crossing.
    tbVector3 m_normal;
    FilterFn m_filter = nullptr;
};
