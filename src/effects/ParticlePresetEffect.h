#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class tbTransformComponent;

/// One effect asked for by number (the bomb's soap bubble), as a component that follows its
/// owner. No table says which particles a number stands for, so it draws nothing: it keeps its
/// number, the transform it follows and its scale, and counts as running from Start until Stop,
/// which is what its owner waits on.
class ParticlePresetEffect : public tbComponent {
    TB_COMPONENT_TYPE(ParticlePresetEffect)

public:
    explicit ParticlePresetEffect(int32 preset);

    void Update(float dt) override { (void)dt; }

    /// Follows the transform with the follower flags of tbTransformFollowerComponent.
    void SetFollow(const tbTransformComponent* target, uint32 flags);
    void SetScale(f32 scale) { m_scale = scale; }
    void Start() { m_emitting = true; }
    void Stop() { m_emitting = false; }
    bool IsEmitting() const { return m_emitting; }
    /// True once its emission has stopped.
    bool IsFinished() const { return !m_emitting; }

    int32 GetPreset() const { return m_preset; }
    const tbTransformComponent* GetFollowTarget() const { return m_target; }
    uint32 GetFollowFlags() const { return m_followFlags; }
    f32 GetScale() const { return m_scale; }

private:
    int32 m_preset;
    const tbTransformComponent* m_target = nullptr;
    uint32 m_followFlags = 0;
    f32 m_scale = 1.0f;
    bool m_emitting = false;
};
