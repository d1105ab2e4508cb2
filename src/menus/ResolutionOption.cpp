#include "menus/ResolutionOption.h"

#include <cstdio>

#include "render/tbRenderDevice.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuManager.h"

namespace {

void SizeText(char* out, size_t size, int32 width, int32 height) { std::snprintf(out, size, "%i x %i", width, height); }

const char* EntryLabel(int32 width, int32 height, int32 kind) {
    static char label[32];
    if (kind == ResolutionOption::kKind_Header) return "";
    SizeText(label, sizeof label, width, height);
    return label;
}

tbRenderDevice* ResolutionOptionDevice() { return tbRenderDevice::Exists() ? tbRenderDevice::GetInstance() : nullptr; }

}  // namespace

const int32 ResolutionOption::kPresets[kPresetCount][2] = {
    {1920, 1080}, {1600, 900}, {1280, 720}, {1152, 648}, {1024, 576}};

ResolutionOption::ResolutionOption(tbMenuManager* menu, uint32 actionId, int32 width, int32 height, int32 kind,
                                   const tbVector3& at)
    : OptionMenuObject(menu, {actionId, EntryLabel(width, height, kind), kType_None, at, nullptr}, 0), m_width(width),
      m_height(height), m_kind(kind) {
    SetSelectToItem(false);
    if (kind == kKind_Header) RefreshHeader();
}

void ResolutionOption::HeaderText(char* out, size_t size, int32 width, int32 height, const char* current) {
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    const char* separator = language == kLanguage_Russian               ? " -"
                            : language == kLanguage_BrazilianPortuguese ? "-"
                                                                        : " ---";
    std::snprintf(out, size, "<f cn=h3>%i x %-4i%s%s</f>", width, height, separator, current ? current : "");
}

void ResolutionOption::LargestMode(const tbRenderDevice& device, int32* width, int32* height) {
    *width = 0;
    *height = 0;
    int64 best = 0;
    for (const tbRenderDevice::DisplayModeEntry& mode : device.GetDisplayModes()) {
        if (mode.display != device.GetDisplayIndex()) continue;
        const int64 area = int64(mode.width) * int64(mode.height);
        if (area <= best) continue;
        best = area;
        *width = mode.width;
        *height = mode.height;
    }
}

void ResolutionOption::RefreshHeader() {
    tbRenderDevice* device = ResolutionOptionDevice();
    int32 w = 0, h = 0;
    if (device) device->GetScreenSize(&w, &h);
    if (w == m_shownWidth && h == m_shownHeight) return;
    m_shownWidth = w;
    m_shownHeight = h;
    tbMenuManager* menu = GetMenu();
    const char* current = menu && menu->GetStringTable().IsLoaded() ? menu->GetText("resolution_current") : nullptr;
    char text[128];
    HeaderText(text, sizeof text, w, h, current ? current : "resolution_current");
    SetLabel(text);
}

void ResolutionOption::Update(float dt) {
    OptionMenuObject::Update(dt);
    if (m_kind == kKind_Header) {
        RefreshHeader();
        return;
    }
    tbRenderDevice* device = ResolutionOptionDevice();
    int32 w = 0, h = 0;
    if (device) device->GetScreenSize(&w, &h);
    if (tbTextComponent* label = GetLabel()) label->SetColor(w == m_width && h == m_height ? kHighlight : kPlain);
}

void ResolutionOption::Apply() const {
    tbRenderDevice* device = ResolutionOptionDevice();
    if (!device || m_kind == kKind_Header || m_width <= 0 || m_height <= 0) return;
    const int32 mode = device->GetWindowMode();
    if (m_kind == kKind_Native && mode == tbRenderDevice::kMode_Window) {
        device->ApplyWindowMode(tbRenderDevice::kMode_Borderless, device->GetDisplayIndex());
    } else if (m_kind == kKind_Windowed && mode != tbRenderDevice::kMode_Window) {
        device->ApplyWindowMode(tbRenderDevice::kMode_Window, device->GetDisplayIndex());
    }
    device->SetScreenSize(m_width, m_height, false);
}
