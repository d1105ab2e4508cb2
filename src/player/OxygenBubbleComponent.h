#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class tbActor;

/// Releases oxygen bubbles from its owner at random intervals while enabled. The bubble
/// actors are not built yet: it keeps its switch, its delay and the bubbles it was asked for,
/// and releases none.
class OxygenBubbleComponent : public tbComponent {
public:
    /// A change of the switch picks a delay of up to this many seconds.
    static constexpr f32 kMaxDelay = 1.5f;

    explicit OxygenBubbleComponent(tbActor* owner) : m_owner(owner) {}

    void Update(float dt) override;

    void SetEnabled(bool on);
    bool IsEnabled() const { return m_enabled; }
    void SpawnBubbles(int32 count) { m_requested += count > 0 ? count : 0; }

    tbActor* GetOwner() const { return m_owner; }
    f32 GetDelay() const { return m_delay; }
    int32 GetRequestedBubbles() const { return m_requested; }

private:
    tbActor* m_owner;
    bool m_enabled = false;
    f32 m_delay = 0.0f;
    int32 m_requested = 0;
};
