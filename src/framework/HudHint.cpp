#include "framework/HudHint.h"

#include "core/tbAssert.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"

namespace {

constexpr const char* kHudHintStrings = "loctext/menus.stb";
constexpr const char* kHudHintFont = "fonts/pressStart_8.fnt";
constexpr uint32 kHudHintColour = 0xFFFFFFFFu;
/// Below the middle of the screen, clear of the heroes' health at the top.
constexpr f32 kHudHintY = -8.4f;
constexpr f32 kHudHintZ = -1.0f;
/// The text wraps inside the view rather than running off its edges.
constexpr f32 kHudHintWidth = 34.0f;

}  // namespace

HudHint::HudHint() {
    m_strings.Load(kHudHintStrings, tbPlatform::GetInstance().GetLanguage());
    m_text = new tbTextComponent();
    m_text->Init(tbTextDef(&passHud, kHudHintFont)
                     .Content(" ")
                     .Colour(kHudHintColour)
                     .Box(true, kHudHintWidth, 0.0f)
                     .Align(tbRenderObjectFont::kAlign_Centre | tbRenderObjectFont::kAlign_Middle)
                     .UpperCase(true));
    tbVector3 origin;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetScreenOffset(&origin);
    m_text->SetPosition(tbVector3(origin.x, origin.y + kHudHintY, origin.z + kHudHintZ));
    m_text->SetVisible(false);
    AddComponent(m_text, true);
}

void HudHint::Show(const char* key) {
    if (!key) return;
    const char* text = m_strings.IsLoaded() && m_strings.FindRow(key) >= 0 ? m_strings.GetString(key) : nullptr;
    if (!text) tbLog("HudHint: the menu texts have no \"%s\"; its key is shown\n", key);
    m_key = key;
    m_text->SetText(text ? text : key);
    m_text->SetVisible(true);
    m_timeLeft = kShowSeconds;
}

void HudHint::ShowCount(const char* key, int32 count) {
    Show(key);
    if (!key) return;
    // The count goes in by hand: a text from the data is never a format of its own.
    std::string text = m_text->GetText() ? m_text->GetText() : "";
    const size_t at = text.find("%i");
    if (at == std::string::npos) return;
    text.replace(at, 2, std::to_string(count));
    m_text->SetText(text.c_str());
}

void HudHint::Update(float dt) {
    if (m_timeLeft > 0.0f) {
        m_timeLeft -= dt;
        if (m_timeLeft <= 0.0f) {
            m_timeLeft = 0.0f;
            m_text->SetVisible(false);
        }
    }
    UpdateComponents(dt);
}
