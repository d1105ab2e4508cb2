#pragma once

#include "core/tbTypes.h"
#include "menus/OptionMenuObject.h"

/// The window mode (window, borderless, full screen), applied to the render device at once
/// and following the device's mode each frame, so that a mode switched by key shows.
class WindowModeOption : public OptionMenuObject {
public:
    static constexpr f32 kWideBorderless = 8.8f;
    static constexpr f32 kWideShift = 2.4f;

    WindowModeOption(tbMenuManager* menu, uint32 actionId, f32 x, f32 y, f32 z, tbRenderPass* arrowPass);
    void Update(float dt) override;
    void OnAction(int32 input, bool repeat) override;
    void OnValueChanged() override;

private:
    void PlaceValueText();
    f32 m_valueX = kValueTextX;
    bool m_applying = false;
};
