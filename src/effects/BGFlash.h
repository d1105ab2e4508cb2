#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class tbShapeDraw;

/// Fills the view behind the sprites with one random colour after another while its owner
/// keeps it running, and gives the controller lights the same colour. The owner embeds it,
/// adds it to itself without ownership, turns it on, sets `m_time` and turns it off once the
/// time has run out.
class BGFlash : public tbComponent {
    TB_COMPONENT_TYPE(BGFlash)

public:
    static constexpr f32 kColorInterval = 0.08f;
    static constexpr f32 kDepth = 11.0f;
    static constexpr int32 kLightPriority = 5;

    BGFlash();
    /// A running flash gives the lights back while a screen still runs.
    ~BGFlash() override;

    void SetActive(bool on);
    bool IsActive() const { return m_active; }
    void Update(float dt) override;

    /// Turns it on for that many seconds.
    void Start(f32 seconds);
    /// Turns it off.
    void Stop() { SetActive(false); }
    /// On, with time left.
    bool IsRunning() const { return m_active && m_time > 0.0f; }
    /// Turns it off once its time has run out; owners call it each frame.
    void StopWhenDone();
    uint32 GetColor() const { return m_color; }
    const tbShapeDraw* GetDrawer() const { return m_drawer; }

    /// The remaining flash time; the owner writes it.
    f32 m_time = 0.0f;

private:
    static void RestoreLights();

    bool m_active = false;
    tbShapeDraw* m_drawer = nullptr;
    f32 m_colorTimer = 0.0f;
    uint32 m_color = 0xff000000u;
    f32 m_colorInterval = kColorInterval;
};
