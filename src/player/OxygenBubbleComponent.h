#pragma once

#include <string>

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class tbActor;
class tbRandomStream;

/// Lets its owner breathe out oxygen bubbles: one every two seconds while enabled, or a burst
/// on request. With the water check on, bubbles are made only where there is water.
class OxygenBubbleComponent : public tbComponent {
public:
    static constexpr f32 kBreathPeriod = 2.0f;
    /// A change of the switch picks a new start of the breath cycle up to this many seconds in.
    static constexpr f32 kMaxDelay = 1.5f;

    explicit OxygenBubbleComponent(tbActor* owner);

    void Update(float dt) override;

    /// A change restarts the breath cycle at a random point; a repeat keeps it.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled != 0; }
    void SetOffset(const tbVector3& offset) { m_offset = offset; }
    const tbVector3& GetOffset() const { return m_offset; }
    /// The sprite of the bubbles it makes from now on.
    void SetAnim(const char* anbPath, const char* animName);
    /// Whether a bubble may be made at the point.
    bool CanSpawnAt(const tbVector3& point) const;
    /// A burst of `count` bubbles about the owner.
    void SpawnBubbles(int32 count);

    tbActor* GetOwner() const { return m_owner; }
    f32 GetTimer() const { return m_timer; }

    /// Make bubbles only where water is.
    uint8 m_waterCheck = 0;
    /// Copied into each bubble.
    uint8 m_popOutsideWater = 1;
    /// Breathing allowed.
    uint8 m_active = 1;
    /// Puts the divers' breath stream back to its first draw, as at the start of a run.
    static void ResetBreathStream();

private:
    /// Where each diver's first breath falls in the cycle: a stream of its own, so that making a
    /// diver does not move the numbers the game draws.
    static tbRandomStream& BreathStream();
    void Release(const tbVector3& at, bool burst);

    tbActor* m_owner;
    uint8 m_enabled = 0;
    f32 m_timer = 0.0f;
    tbVector3 m_offset{0.1f, 0.5f, 0.0f};
    std::string m_anbPath;
    std::string m_animName;
};
