#include "framework/ControllerLight.h"

#include "framework/HeroTypeDefs.h"
#include "framework/PaletteManager.h"
#include "framework/SaveManager.h"
#include "input/tbController.h"
#include "input/tbInput.h"

int32 ControllerLight::s_priority[kSlotCount] = {};
uint32 ControllerLight::s_color[kSlotCount] = {};
uint32 ControllerLight::s_defaultColor = 0;

void ControllerLight::Reset() {
    for (int32 i = 0; i < kSlotCount; ++i) {
        s_priority[i] = 0;
        s_color[i] = 0;
    }
    s_defaultColor = 0;
}

void ControllerLight::SetAllPriorities(int32 priority) {
    for (int32& p : s_priority) p = priority;
}

void ControllerLight::Apply(int32 slot, tbController* controller, uint32 colour, int32 priority) {
    s_color[slot] = FilterColor(colour);
    s_priority[slot] = priority;
    controller->SetLightColor(s_color[slot]);
}

void ControllerLight::SetColor(tbController* controller, uint32 colour, int32 priority) {
    if (!controller) return;
    // The keyboard's lighting is shared by every lit device, so a request through it is a
    // request for all of them.
    if ((int32)controller->GetChannel() == tbInput::kKeyboardChannel) {
        for (int32 slot = 0; slot < kSlotCount; ++slot) {
            tbController* each = tbInput::GetController(slot);
            if (each && priority <= s_priority[slot]) Apply(slot, each, colour, priority);
        }
        return;
    }
    const int32 slot = (int32)controller->GetChannel();
    if (slot < 0 || slot >= kSlotCount) return;
    if (priority <= s_priority[slot]) Apply(slot, controller, colour, priority);
}

void ControllerLight::SetColorAll(uint32 colour, int32 priority) {
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        tbController* controller = tbInput::GetController(slot);
        if (controller && s_priority[slot] >= priority) Apply(slot, controller, colour, priority);
    }
}

void ControllerLight::SetDefaultColor(uint32 colour, bool apply) {
    s_defaultColor = FilterColor(colour);
    if (apply) SetColorAll(colour, kPriority_Normal);
}

void ControllerLight::ResetToHeroColor() {
    const uint32 colour = HeroTypeDefs::GetHeroDef(g_saveSlot.uPlayerType).m_lightColor;
    s_defaultColor = FilterColor(colour);
    SetColorAll(colour, kPriority_Normal);
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        tbController* controller = tbInput::GetController(slot);
        if (controller) controller->RefreshLight();
    }
}

void ControllerLight::RestoreDefaultColor() { SetColorAll(s_defaultColor, kPriority_Normal); }

uint32 ControllerLight::FilterColor(uint32 colour) {
    if (PaletteManager::Exists() && PaletteManager::GetInstance()->IsOverrideActive()) return ToSepia(colour);
    return colour;
}

uint32 ControllerLight::ToSepia(uint32 colour) {
    const f32 r = (f32)(colour & 0xFF) / 255.0f;
    const f32 g = (f32)((colour >> 8) & 0xFF) / 255.0f;
    const f32 b = (f32)((colour >> 16) & 0xFF) / 255.0f;
    auto channel = [](f32 value) -> uint32 {
        const int32 v = (int32)(value * 255.0f);
        return (uint32)(v > 255 ? 255 : (v < 0 ? 0 : v));
    };
    const uint32 red = channel(0.393f * r + 0.769f * g + 0.189f * b);
    const uint32 green = channel(0.349f * r + 0.686f * g + 0.168f * b);
    const uint32 blue = channel(0.272f * r + 0.534f * g + 0.131f * b);
    return (colour & 0xFF000000u) | (blue << 16) | (green << 8) | red;
}
