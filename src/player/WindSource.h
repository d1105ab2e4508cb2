#pragma once

#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

/// Blows wind over a box while active. Levels have no wind areas that move bodies yet, so the
/// source keeps its area, direction, cap, strength and whether it is linked, and pushes no
/// receiver; the first activation says so once in the log.
class WindSource : public tbComponent {
public:
    static constexpr f32 kDefaultVelocityCap = 20.0f;
    static constexpr f32 kDefaultStrength = 5.0f;
    static constexpr f32 kDefaultRange = 20.0f;

    WindSource() = default;
    ~WindSource() override;
    WindSource(const WindSource&) = delete;
    WindSource& operator=(const WindSource&) = delete;

    void Update(float) override {}

    /// Links the source into the list of blowing sources (on) or takes it out.
    void SetActive(bool on);
    bool IsActive() const { return m_linked; }
    void SetArea(const tbShape& area) { m_area = area; }
    const tbShape& GetArea() const { return m_area; }

    /// How many sources are linked now, over every screen.
    static int32 CountActive() { return s_activeCount; }

    /// A unit vector; the owner writes it.
    tbVector3 m_direction{1.0f, 0.0f, 0.0f};
    /// The speed along the direction the wind may give a receiver.
    f32 m_velocityCap = kDefaultVelocityCap;
    f32 m_strength = kDefaultStrength;
    /// How far past its area the wind still reaches.
    f32 m_range = kDefaultRange;
    /// The player whose wind it is (-1 none); it never pushes its owner.
    int32 m_ownerIndex = -1;

private:
    tbShape m_area;
    bool m_linked = false;
    static int32 s_activeCount;
};
