#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCategories.h"

class WaterListener;
class tbActor;
class tbPhysicsCharacterBox2D;

/// How a floating body keeps to the top of the water: it holds its waterline on the surface
/// while the line lies within 0.3 below to 0.1 above it, rises towards the surface from deeper
/// down, and falls when no water holds it. Rafts, lilypads and water lanterns float this way.
class WaterSurfaceFloat {
public:
    enum Result : int32 { kResult_Dry = 0, kResult_Floating = 1, kResult_Rising = 2 };

    static constexpr f32 kBelowSurface = 0.3f;
    static constexpr f32 kAboveSurface = 0.1f;
    static constexpr f32 kRiseGravity = 10.0f;
    static constexpr f32 kRiseSpeedCap = 10.0f;
    static constexpr f32 kDryGravity = -64.0f;
    /// Water bodies of the level.
    static constexpr uint32 kWaterCategory = kPhysCategory_Water;

    /// `waterline` is the floating line's height above the owner's position, `probeHalf` the
    /// half size of the box that looks for the water around the position.
    WaterSurfaceFloat(f32 waterline, const tbVector3& probeHalf, uint32 waterCategories = kWaterCategory)
        : m_waterline(waterline), m_probeHalf(probeHalf), m_categories(waterCategories) {}

    /// One frame of the rule for the owner's body; `at` is where the owner floats from (its
    /// position, less any dip of its own).
    Result Apply(tbActor* owner, tbPhysicsCharacterBox2D* body, const WaterListener* water, const tbVector3& at);

    /// The top of the water found last; meaningful after a floating or rising frame that
    /// found a water body.
    f32 GetSurface() const { return m_surface; }

private:
    f32 m_waterline;
    tbVector3 m_probeHalf;
    uint32 m_categories;
    f32 m_surface = 0.0f;
};
