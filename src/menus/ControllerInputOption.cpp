#include "menus/ControllerInputOption.h"

#include "framework/SaveManager.h"
#include "input/tbInput.h"

namespace {
int32 InitialIndex() {
    return SaveManager::Exists() && SaveManager::GetInstance()->GetInputConfig().bControllerEnabled ? 1 : 0;
}
}  // namespace

ControllerInputOption::ControllerInputOption(tbMenuManager* menu, uint32 actionId, f32 x, f32 y, f32 z,
                                             tbRenderPass* arrowPass)
    : OptionMenuObject(menu, {actionId, "option_controllerInput", kType_DisabledEnabled, tbVector3(x, y, z), arrowPass},
                       InitialIndex()) {}

void ControllerInputOption::OnValueChanged() {
    const bool on = GetIndex() != 0;
    if (SaveManager::Exists()) SaveManager::GetInstance()->GetInputConfig().bControllerEnabled = on ? 1 : 0;
    if (!tbInput::Exists()) return;
    for (int32 channel = 0; channel < TB_CONTROLLERS_MAX; ++channel) tbInput::GetController(channel)->SetEnabled(on);
}
