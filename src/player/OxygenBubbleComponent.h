#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class tbActor;

/// Releases oxygen bubbles from its owner. The timed stream while enabled comes with the water
/// objects: it keeps its switch and its delay; bubbles asked for rise at once from the owner's
/// place and the offset.
class OxygenBubbleComponent : public tbComponent {
public:
    /// A change of the switch picks a delay of up to this many seconds.
    static constexpr f32 kMaxDelay = 1.5f;

    explicit OxygenBubbleComponent(tbActor* owner) : m_owner(owner) {}

    void Update(float dt) override;

    void SetEnabled(bool on);
    bool IsEnabled() const { return m_enabled; }
    /// Releases `count` bubbles (variant 0) at the owner's place and the offset.
    void SpawnBubbles(int32 count);
    void SetOffset(const tbVector3& offset) { m_offset = offset; }
    const tbVector3& GetOffset() const { return m_offset; }

    tbActor* GetOwner() const { return m_owner; }
    f32 GetDelay() const { return m_delay; }
    int32 GetRequestedBubbles() const { return m_requested; }

private:
    tbActor* m_owner;
    bool m_enabled = false;
    f32 m_delay = 0.0f;
    int32 m_requested = 0;
    tbVector3 m_offset;
};
