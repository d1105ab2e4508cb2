#include "menus/VsyncOption.h"

#include "render/tbRenderDevice.h"

namespace {
tbRenderDevice* VsyncOptionDevice() { return tbRenderDevice::Exists() ? tbRenderDevice::GetInstance() : nullptr; }
}  // namespace

int32 VsyncOption::DeviceValue() {
    const tbRenderDevice* device = VsyncOptionDevice();
    if (!device) return 1;
    if (device->IsVariableVsync()) return 0;
    return device->IsVsync() ? 1 : 2;
}

VsyncOption::VsyncOption(tbMenuManager* menu, uint32 actionId, f32 x, f32 y, f32 z, tbRenderPass* arrowPass)
    : OptionMenuObject(menu, {actionId, "video_vsync", kType_Vsync, tbVector3(x, y, z), arrowPass}, DeviceValue()) {
    m_wrapMax = 2;
}

void VsyncOption::Update(float dt) {
    if (m_promptShown) return;
    OptionMenuObject::Update(dt);
}

void VsyncOption::OnValueChanged() {
    tbRenderDevice* device = VsyncOptionDevice();
    const int32 value = GetIndex();
    if (device) {
        device->SetVsync(value == 1);
        device->SetVariableVsync(value == 0);
    }
    if (value == 0 && !m_promptShown) m_wantsNote = true;
}
