#include "menus/MonitorOption.h"

#include "app/tbGameFlow.h"
#include "render/tbRenderDevice.h"
#include "ui/tbMenuInput.h"

namespace {
tbRenderDevice* MonitorOptionDevice() { return tbRenderDevice::Exists() ? tbRenderDevice::GetInstance() : nullptr; }
int32 DeviceDisplay() { return MonitorOptionDevice() ? MonitorOptionDevice()->GetDisplayIndex() : 0; }
}  // namespace

MonitorOption::MonitorOption(tbMenuManager* menu, uint32 actionId, f32 x, f32 y, f32 z, tbRenderPass* arrowPass)
    : OptionMenuObject(menu, {actionId, "video_monitor", kType_Digits, tbVector3(x, y, z), arrowPass},
                       DeviceDisplay()) {
    m_changeable = false;
}

int32 MonitorOption::DisplayCount() {
    int32 count = MonitorOptionDevice() ? MonitorOptionDevice()->GetNumVideoDisplays() : 1;
    if (count < 1) count = 1;
    return count > kMaxDisplays ? kMaxDisplays : count;
}

void MonitorOption::OnAction(int32 input, bool repeat) {
    if (repeat || tbGameFlow::HasTransition()) return;
    const int32 last = DisplayCount() - 1;
    int32 next = GetIndex();
    if (input == kMenuInput_Left) {
        next = next <= 0 ? last : next - 1;
    } else if (input == kMenuInput_Right || input == kMenuInput_Select) {
        next = next >= last ? 0 : next + 1;
    } else {
        return;
    }
    if (next == GetIndex()) {
        PlayRefuseSound();
        return;
    }
    PlayChangeSound();
    SetValue(next);
    if (tbRenderDevice* device = MonitorOptionDevice()) {
        const int32 mode = device->GetWindowMode();
        if (mode != tbRenderDevice::kMode_Window) device->ApplyWindowMode(mode, next);
    }
}

void MonitorOption::Update(float dt) {
    if (DeviceDisplay() != GetIndex()) SetValue(DeviceDisplay());
    OptionMenuObject::Update(dt);
}
