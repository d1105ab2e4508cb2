#include "text/tbTextTagShake.h"

#include <cstdlib>
#include <string>

#include "render/tbRenderDevice.h"
#include "render/tbRenderTarget.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"

namespace {

const tbTextTagAttribute kShakeAttributes[] = {{"offsetx", 0}, {"offsety", 1}, {"", -1}};

// The main target's pixel width and the game's logical width; 0 without a device.
void GetWidths(int32* target, int32* logical) {
    *target = *logical = 0;
    if (!tbRenderDevice::Exists()) return;
    uint32 w = 0, h = 0;
    tbRenderTarget::GetTargetSize(tbRenderTarget::kTarget_Main, &w, &h);
    int32 gh = 0;
    tbRenderDevice::GetInstance()->GetGameResolution(logical, &gh);
    *target = (int32)w;
}

}  // namespace

tbTextTagShake::tbTextTagShake() : tbTextTag(kType_Shake) {
    m_attributes = kShakeAttributes;
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    if (language == 5 || language == 6) {
        int32 target = 0, logical = 0;
        GetWidths(&target, &logical);
        m_autoSize = logical < target;
        m_x = m_y = m_autoSize ? 0.05f : 0.1f;
    } else {
        m_x = m_y = 0.051f;
        m_autoSize = true;
    }
}

void tbTextTagShake::SetAttribute(int32 index, const char* value, int32 valueLength) {
    const f32 v = (f32)std::atoi(std::string(value, (size_t)valueLength).c_str());
    if (index == 0)
        m_x = v;
    else if (index == 1)
        m_y = v;
}

void tbTextTagShake::Apply(tbRenderObjectFont* renderObject, int32, int32) {
    if (m_autoSize) {
        // Small targets need a larger jitter to show at all.
        int32 target = 0, logical = 0;
        GetWidths(&target, &logical);
        m_x = m_y = target >= 500 ? 0.051f : 0.065f;
    }
    renderObject->SetShake(true, m_x, m_y);
}

void tbTextTagShake::Restore(tbRenderObjectFont* renderObject, int32) { renderObject->SetShake(false, 0.0f, 0.0f); }
