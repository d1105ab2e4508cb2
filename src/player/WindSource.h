#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

/// Blows inside a box in one direction while active. Active sources sit in one list for the whole
/// program, in the order they were switched on; every `WindReceiver` walks it each frame.
class WindSource : public tbComponent {
public:
    static constexpr f32 kDefaultMaxSpeed = 20.0f;
    static constexpr f32 kDefaultStrength = 5.0f;

    WindSource();
    ~WindSource() override;
    WindSource(const WindSource&) = delete;
    WindSource& operator=(const WindSource&) = delete;

    /// This frame's velocity increment: direction x strength x dt.
    void Update(float dt) override;

    /// Switching on appends the source to the list, switching off takes it out; a repeat does nothing.
    void SetActive(bool active);
    bool IsActive() const { return m_active; }
    void SetArea(const tbShape& area) { m_area.Assign(area); }
    const tbShape& GetArea() const { return m_area; }
    const tbVector3& GetStep() const { return m_step; }

    /// The active sources, made on first use.
    static tbList& GetSourceList();

    /// The speed along the direction the wind may give a receiver's target.
    f32 m_maxSpeed = kDefaultMaxSpeed;
    /// A unit vector in practice.
    tbVector3 m_direction{0.0f, 1.0f, 0.0f};
    /// The acceleration along the direction, in units per second squared.
    f32 m_strength = kDefaultStrength;
    /// 0 blows on every receiver; otherwise only on receivers whose mask is 0 or shares a bit.
    uint32 m_categoryMask = 0;
    /// The player whose wind it is (-1 none); the fighters read it.
    int32 m_ownerIndex = -1;

private:
    tbListNode m_node;
    bool m_active = false;
    tbShape m_area;
    tbVector3 m_step;
};
