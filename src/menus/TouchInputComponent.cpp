#include "menus/TouchInputComponent.h"

#include "input/tbController.h"
#include "input/tbInput.h"
#include "menus/TouchInputListener.h"

TouchInputComponent::TouchInputComponent(TouchInputListener* listener) : m_listener(listener) {}

void TouchInputComponent::AddRegion(int32 id, const tbVector3& centre, const tbVector3& half, bool repeat) {
    Region region;
    region.shape = tbShape(tbVector3(centre.x, centre.y, 0.0f), half.x, half.y, half.z);
    region.id = id;
    region.repeat = repeat;
    m_regions.push_back(region);
}

void TouchInputComponent::Update(float) {
    tbController* controller = tbInput::Exists() ? tbInput::GetController(0) : nullptr;
    if (!controller || !m_listener || !m_enabled) return;
    const bool pressed = controller->GetButtonDown(kTouchButton) != 0.0f;
    const bool held = controller->GetButtonDownTime(kTouchButton) > 0.0f;
    if (m_waitForRelease) {
        if (pressed || held) return;
        m_waitForRelease = false;
    }
    tbVector3 point;
    controller->GetTouchPosition(&point, nullptr, 0, 0);
    point = tbVector3(point.x * kScaleX, point.y * kScaleY, 0.0f);
    // By index: a listener may add areas while it is told about one.
    for (size_t i = 0; i < m_regions.size(); ++i) {
        const bool qualifies = pressed || (m_regions[i].repeat && held);
        if (qualifies && m_regions[i].shape.ContainsPoint(point)) {
            m_regions[i].active = true;
            m_listener->OnTouchArea(m_regions[i].id);
        } else if (m_regions[i].active) {
            m_regions[i].active = false;
            m_listener->OnTouchEnd(m_regions[i].id);
        }
    }
}
