#pragma once

#include "core/tbTypes.h"
#include "menus/OptionMenuObject.h"

class tbRenderDevice;

/// One size of the options' resolution list, or its header showing the current size. Each
/// entry is highlighted while the device's screen has its size; selecting it sets that size
/// (a native entry first goes borderless, a windowed one back to a window).
class ResolutionOption : public OptionMenuObject {
public:
    enum Kind : int32 { kKind_Plain = 0, kKind_Windowed = 1, kKind_Native = 2, kKind_Header = 3 };
    static constexpr uint32 kHighlight = 0xFFFFFFFFu;
    static constexpr uint32 kPlain = 0xFF808080u;

    /// The presets offered after the display's own largest mode.
    static constexpr int32 kPresetCount = 5;
    static const int32 kPresets[kPresetCount][2];

    ResolutionOption(tbMenuManager* menu, uint32 actionId, int32 width, int32 height, int32 kind, const tbVector3& at);

    void Update(float dt) override;
    /// Sets the device to this entry's size; nothing for the header or without a device.
    void Apply() const;

    int32 GetWidth() const { return m_width; }
    int32 GetHeight() const { return m_height; }
    int32 GetKind() const { return m_kind; }
    /// The header's text for that size: "<f cn=h3>%i x %-4i%s%s</f>".
    static void HeaderText(char* out, size_t size, int32 width, int32 height, const char* current);
    /// The largest mode (width x height) of the device's current display, 0 x 0 when none.
    static void LargestMode(const tbRenderDevice& device, int32* width, int32* height);

private:
    void RefreshHeader();

    int32 m_width;
    int32 m_height;
    int32 m_kind;
    int32 m_shownWidth = -1;
    int32 m_shownHeight = -1;
};
