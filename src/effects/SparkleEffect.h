#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class tbEnv;
class tbRenderPass;

/// Scatters small sparkles round a point, one every fifteenth of a second, each on the next
/// side of the centre, the last one on the centre itself: an object or a boss glitters.
class SparkleEffect : public tbComponent {
    TB_COMPONENT_TYPE(SparkleEffect)

public:
    static constexpr const char* kBundle = "effects/pickupSparkle.anb";
    static constexpr const char* kSequence = "sparkle";

    /// `count` sparkles about `position`, each within `spread` of it (x and y), at `depth`.
    SparkleEffect(tbEnv* screen, const tbVector3& position, uint8 count, const tbVector3& spread, f32 depth);
    /// The glitter round a character given a gift or an upgrade: twenty sparkles two units out,
    /// just in front of it.
    static SparkleEffect* MakeGlitter(tbEnv* screen, const tbVector3& position);
    /// Half the glitter, over the same spread and depth: the brief flash of something that bursts,
    /// scatters or leaves.
    static SparkleEffect* MakeShortGlitter(tbEnv* screen, const tbVector3& position);

    void Update(float dt) override;

    bool IsDone() const { return m_count == 0; }
    void Restart(uint8 count);
    void Stop() { m_count = 0; }
    void SetInterval(f32 seconds) { m_interval = seconds; }
    uint8 GetCount() const { return m_count; }
    uint8 GetQuadrant() const { return m_quadrant; }

    tbEnv* m_env;
    tbVector3 m_position;
    tbVector3 m_spread;
    uint8 m_count;
    uint8 m_quadrant;
    f32 m_timer = 0.0f;
    f32 m_interval = 1.0f / 15.0f;
    f32 m_depth;
    bool m_ignoreTimeScale = false;
    tbRenderPass* m_renderPass = nullptr;
};
