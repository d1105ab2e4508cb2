#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class tbActor;
class tbAnimComponent;

/// The ring of shield segments around the king hero while his cape counter is up: eight
/// segments on a circle wobble, blink and draw together over the counter's time until a pop
/// plays in the middle. It owns and updates its nine sprites itself.
class DizadiOverlay : public tbComponent {
    TB_COMPONENT_TYPE(DizadiOverlay)

public:
    static constexpr const char* kBundle = "playerZova/capeCounter.anb";
    static constexpr int32 kSegmentCount = 8;
    static constexpr f32 kStartRadius = 3.2f;
    /// The ring holds its size this long before it starts closing.
    static constexpr f32 kCloseDelay = 1.1f;
    /// The closing takes the counter's time less this.
    static constexpr f32 kCloseShortening = 1.2f;
    static constexpr f32 kPopAt = 0.85f;

    /// `owner` is kept for the creator; every sprite follows `actor`'s transform around `offset`.
    DizadiOverlay(int32 owner, tbActor* actor, f32 duration, const tbVector3& offset);
    ~DizadiOverlay() override;

    void Update(float dt) override;
    /// The blink and the placement alone, for frames the hero's components are not updated.
    void RefreshSegments(float dt);

    /// The radius the ring has at `time` with the closing at `closed` (0 open, 1 shut).
    static f32 RadiusAt(f32 time, f32 closed);

    int32 GetOwner() const { return m_owner; }
    f32 GetTime() const { return m_time; }
    f32 GetDuration() const { return m_duration; }
    const tbTween& GetTween() const { return m_tween; }
    tbAnimComponent* GetSegment(int32 i) const { return m_segments[i]; }
    tbAnimComponent* GetPop() const { return m_pop; }

private:
    void PlaceSegment(int32 i, f32 radius);

    int32 m_owner;
    tbActor* m_actor;
    tbVector3 m_offset;
    tbTween m_tween;
    f32 m_time = 0.0f;
    f32 m_duration;
    int32 m_blink = 3;
    tbAnimComponent* m_segments[kSegmentCount] = {};
    tbAnimComponent* m_pop = nullptr;
};
