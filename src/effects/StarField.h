#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "scene/tbTransformComponent.h"

class tbAnimComponent;
class tbEnv;

/// A background of 108 twinkling stars round the camera's view, shown and hidden with a
/// blink, drifting sideways with parallax or flying outwards from the centre (a warp). The
/// owner drives it through its state, its mode word and its speed members.
class StarField : public tbComponent, public tbComponentContainer, public tbStateListener {
    TB_COMPONENT_TYPE(StarField)

public:
    static constexpr int32 kStarCount = 108;
    static constexpr uint32 kMode_Drift = 2;
    static constexpr uint32 kMode_Warp = 4;
    static constexpr uint32 kMode_TimedWarp = 8;

    enum State : int32 { kState_Hidden = 0, kState_Appearing = 1, kState_Shown = 2, kState_Vanishing = 3 };

    explicit StarField(tbEnv* env);
    ~StarField() override = default;

    void Update(float dt) override { UpdateComponents(dt); }
    void OnEnterState() override;
    void UpdateState() override;

    /// Ramps the speed to 0 at the rate.
    void SlowToStop(f32 rate);

    tbStateComponent& GetStateComponent() { return m_state; }
    bool IsPopulated() const { return m_populated != 0; }
    tbAnimComponent* GetStar(int32 i) const { return (i >= 0 && i < kStarCount) ? m_stars[i] : nullptr; }
    f32 GetPhase(int32 i) const { return (i >= 0 && i < kStarCount) ? m_phases[i] : 0.0f; }
    const tbVector3& GetOrigin() const { return m_origin; }

    /// The palette number and palette offset of star i.
    static int32 PaletteOf(int32 i);
    static f32 PaletteOffsetOf(int32 i);

    f32 m_speed = 0.0f;
    f32 m_speedLimit = 0.0f;
    f32 m_accel = 0.0f;
    f32 m_modeTimer = 0.0f;
    uint32 m_mode = kMode_Drift;

private:
    void Populate();
    void Scroll(f32 dt);
    /// Half width and half height of the camera's view, and its centre.
    bool ViewOf(tbVector3& centre, f32& hx, f32& hy) const;

    tbAnimComponent* m_stars[kStarCount] = {};
    f32 m_phases[kStarCount] = {};
    tbEnv* m_pEnv;
    tbStateComponent m_state;
    uint8 m_populated = 0;
    tbVector3 m_origin;
    tbTransformComponent m_transform;
};
