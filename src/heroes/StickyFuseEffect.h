#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class tbAnimComponent;
class tbTransformComponent;

/// What a stuck alchemist bomb wears: a shield drawn over it and two small orbiters circling
/// it, which open when the bomb sticks and close when it launches at a target. It has no
/// effect on play.
class StickyFuseEffect : public tbComponent {
    TB_COMPONENT_TYPE(StickyFuseEffect)

public:
    static constexpr const char* kBundle = "playerDevove/stickyFuse.anb";
    static constexpr f32 kOpenSeconds = 0.25f;
    static constexpr f32 kCloseSeconds = 0.1333f;
    static constexpr f32 kOpenRadius = 2.8f;
    static constexpr f32 kClosedRadius = 0.6f;
    static constexpr f32 kShieldDepth = -5.4f;

    explicit StickyFuseEffect(const tbTransformComponent* bomb);
    ~StickyFuseEffect() override;

    void Update(float dt) override;

    void SetDepth(f32 depth, int32 layer);
    void Close();

    /// The orbiter pose for a heading of `degrees` from straight up (atan2(x, y), whole
    /// degrees): its sequence and the turn it is drawn at.
    static const char* OrbiterPose(int32 degrees, f32* turn);

    bool IsClosing() const { return m_closing != 0; }
    f32 GetRadius() const { return m_radius; }
    f32 GetAngle() const { return m_angle; }
    int32 GetLayer() const { return m_layer; }
    tbAnimComponent* GetShield() const { return m_shield; }
    tbAnimComponent* GetOrbiter(int32 d) const { return m_orbiters[d & 1]; }

private:
    tbAnimComponent* m_shield = nullptr;
    tbAnimComponent* m_orbiters[2] = {nullptr, nullptr};
    f32 m_angle = 0.0f;
    tbTween m_tween;
    uint8 m_closing = 0;
    f32 m_radius = 0.0f;
    int32 m_layer = 0;
};
