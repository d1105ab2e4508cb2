#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;

/// One animation of the effect table played at a point. The effect table and its art are not
/// built yet: the actor keeps what it was asked to play, draws nothing and leaves after its
/// first update.
class AnimEffect : public tbActor {
public:
    AnimEffect(tbEnv* screen, const tbVector3& position, int32 type, uint32 flags);

    void Update(float dt) override;

    void SetTimeFactor(f32 factor) { m_timeFactor = factor; }
    void SetDepth(f32 depth) { m_depth = depth; }

    int32 GetEffectType() const { return m_type; }
    uint32 GetEffectFlags() const { return m_effectFlags; }
    f32 GetTimeFactor() const { return m_timeFactor; }
    f32 GetDepth() const { return m_depth; }

private:
    int32 m_type;
    uint32 m_effectFlags;
    f32 m_timeFactor = 1.0f;
    f32 m_depth = 0.0f;
};
