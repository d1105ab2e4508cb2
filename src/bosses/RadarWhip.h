#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"

class tbAnimComponent;
class tbEnv;

/// The whip fighter's whip: a row of segments from a point on its owner to a target point,
/// framed by the line's angle. Hidden until it is stretched to a target; its owner moves its
/// origin with the animation and updates it.
class RadarWhip final : public tbActor {
public:
    enum State : int32 { kState_Shown = 0, kState_Hidden = 1 };
    static constexpr const char* kBundle = "battle/btRadar.anb";
    static constexpr int32 kSegmentCount = 12;
    static constexpr f32 kSegmentStep = 0.4f;

    /// `owner` is the actor whose position (and facing) the origin offset is taken from.
    RadarWhip(tbEnv* env, tbActor* owner, const tbVector3& originOffset, int32 kind);

    void Update(float dt) override;
    /// Stretches the whip to `target` (shown), or hides it.
    void SetTarget(bool on, const tbVector3& target);
    void SetOriginOffset(const tbVector3& offset) { m_originOffset = offset; }
    /// The arena wrapped: the target moves with it.
    void OnWrapped(const tbVector3& offset) override;

    int32 GetState() const { return m_state; }
    bool IsHidden() const { return m_state == kState_Hidden; }
    const tbVector3& GetTarget() const { return m_target; }
    const tbVector3& GetOriginOffset() const { return m_originOffset; }
    tbVector3 GetOrigin() const;
    tbAnimComponent* GetSegment(int32 i) const { return (i >= 0 && i < kSegmentCount) ? m_segments[i] : nullptr; }

private:
    void Place();

    tbActorRef m_owner;
    tbVector3 m_originOffset;
    tbVector3 m_target;
    int32 m_state = kState_Hidden;
    tbAnimComponent* m_segments[kSegmentCount] = {};
};
