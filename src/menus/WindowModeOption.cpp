#include "menus/WindowModeOption.h"

#include "app/tbGameFlow.h"
#include "render/tbRenderDevice.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuInput.h"

namespace {
tbRenderDevice* WindowModeOptionDevice() { return tbRenderDevice::Exists() ? tbRenderDevice::GetInstance() : nullptr; }
int32 DeviceMode() { return WindowModeOptionDevice() ? WindowModeOptionDevice()->GetWindowMode() : 0; }
}  // namespace

WindowModeOption::WindowModeOption(tbMenuManager* menu, uint32 actionId, f32 x, f32 y, f32 z, tbRenderPass* arrowPass)
    : OptionMenuObject(menu, {actionId, "video_fullscreen", kType_WindowMode, tbVector3(x, y, z), arrowPass},
                       DeviceMode()) {
    // The widget steps itself: no repeats, no throttle.
    m_changeable = false;
    if (GetValueText()) m_valueX = GetValueText()->GetOffset().x;
    PlaceValueText();
}

void WindowModeOption::OnAction(int32 input, bool repeat) {
    if (repeat || tbGameFlow::HasTransition()) return;
    int32 next = GetIndex();
    if (input == kMenuInput_Left) {
        next = next <= 0 ? 2 : next - 1;
    } else if (input == kMenuInput_Right || input == kMenuInput_Select) {
        next = next >= 2 ? 0 : next + 1;
    } else {
        return;
    }
    PlayChangeSound();
    m_applying = true;
    SetValue(next);
    m_applying = false;
}

void WindowModeOption::OnValueChanged() {
    PlaceValueText();
    if (!m_applying) return;
    if (tbRenderDevice* device = WindowModeOptionDevice())
        device->ApplyWindowMode(GetIndex(), device->GetDisplayIndex());
}

void WindowModeOption::Update(float dt) {
    if (DeviceMode() != GetIndex()) SetValue(DeviceMode());
    OptionMenuObject::Update(dt);
}

void WindowModeOption::PlaceValueText() {
    tbTextComponent* text = GetValueText();
    if (!text) return;
    RefreshText();
    text->Relayout();
    const bool wide = GetIndex() == 1 && text->GetTextWidth() > kWideBorderless;
    SetValueTextX(wide ? m_valueX - kWideShift : m_valueX);
}
