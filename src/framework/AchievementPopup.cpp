#include "framework/AchievementPopup.h"

#include <cstdio>

#include "framework/AchievementDefines.h"
#include "framework/SessionManager.h"
#include "framework/TiledRectAnim.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "text/tbTextComponent.h"

namespace {
f32 AchievementPopupScreenOffsetY() {
    tbVector3 offset;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetScreenOffset(&offset);
    return offset.y;
}
}  // namespace

tbRenderPass* AchievementPopup::GetRenderPass() { return &passEffects; }

AchievementPopup::AchievementPopup(int32 index, f32 delay) : m_index(index) {
    m_remaining = kDisplayTime;
    m_startDelay = delay;
    m_busy = 1;
    const char* title = g_sessionManager.GetMenuStrings().GetString("achievement_all_title");
    std::snprintf(m_text, sizeof(m_text), kTextFormat, title ? title : "", AchievementDefines::GetName(index));

    const f32 offsetY = AchievementPopupScreenOffsetY();
    m_label = new tbTextComponent();
    m_label->Init(tbTextDef(GetRenderPass(), kFontPath)
                      .Content(m_text)
                      .Colour(kTextColour)
                      .Box(true, kTextBoxWidth, kTextBoxHeight)
                      .Align(kTextAlign));
    m_label->SetPosition(GetTextPosition(offsetY));
    m_label->SetVisible(false);

    m_frame = new TiledRectAnim(kFrameTileStyle, 0);
    m_frame->SetRenderList(GetRenderPass());
    m_frame->SetSize(kFrameColumns, kFrameRows, 1);
    const tbVector3 at = GetFramePosition(offsetY);
    m_frame->SetPosition(at.x, at.y, at.z);
    m_frame->SetHidden(true);
    m_frame->m_stepCount = kColumnsPerStep;
    m_frame->m_stepInterval = kFrameStepTime;
    m_frame->StartGrowColumns();
}

AchievementPopup::~AchievementPopup() {
    delete m_label;
    delete m_frame;
}

bool AchievementPopup::IsTextVisible() const { return m_label->IsVisible(); }

int32 AchievementPopup::GetOpenColumns() const { return m_frame->m_columnsShown; }

void AchievementPopup::Update(float dt, bool first) {
    m_started = true;
    // A pop-up that follows another in the same frame shows no opening animation.
    if (!first) {
        m_frame->m_columnsShown = kFrameColumns;
        m_frame->ApplyReveal();
    }
    if (!m_frame->IsAnimating()) m_label->SetVisible(true);
    m_frame->Update(dt);
    m_label->Update(dt);
    if (m_remaining > 0.0f) m_remaining -= dt;
}
