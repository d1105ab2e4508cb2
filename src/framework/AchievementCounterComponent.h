#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

/// Unlocks the streak achievement when five events arrive within one five-second window that
/// the first of them opens.
class AchievementCounterComponent : public tbComponent {
public:
    TB_COMPONENT_TYPE(AchievementCounterComponent)

public:
    static constexpr f32 kWindowTime = 5.0f;
    static constexpr uint8 kEventsNeeded = 5;

    AchievementCounterComponent() = default;

    void Update(float dt) override;
    void CountEvent();

    f32 GetWindowTimer() const { return m_windowTimer; }
    uint8 GetCount() const { return m_count; }

private:
    f32 m_windowTimer = 0.0f;
    uint8 m_count = 0;
};
