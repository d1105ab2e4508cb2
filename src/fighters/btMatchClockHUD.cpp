#include "fighters/btMatchClockHUD.h"

#include <cmath>
#include <cstdio>

#include "framework/gkEnv.h"
#include "player/HudText.h"
#include "render/tbRenderDevice.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "versus/BattleManager.h"
#include "versus/BattleTargetManager.h"

namespace {

constexpr const char* kMatchClockFont = "fonts/pressStart_8.fnt";

BattleManager* MatchClockBattle() {
    return g_currentEnv ? dynamic_cast<BattleManager*>(g_currentEnv->GetBattleManager()) : nullptr;
}

}  // namespace

void btMatchClockHUD::FormatTimeLeft(f32 seconds, char* out, int32 size) {
    const f32 t = std::isfinite(seconds) && seconds > 0.0f ? std::ceil(seconds) : 0.0f;
    const int32 whole = int32(t);
    std::snprintf(out, size_t(size), "%i:%02i", whole / 60, whole % 60);
}

tbComponent* btMatchClockHUD::Create() { return new btMatchClockHUD(); }

btMatchClockHUD::btMatchClockHUD() {
    int32 width = tbRenderDevice::kBaseWidth, height = tbRenderDevice::kBaseHeight;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetGameResolution(&width, &height);
    // The plates' row, centred on the screen, where the gap between the two halves lies.
    m_y = f32(height) * 0.5f * 0.1f - 1.6f;
    if (height == 240) m_y -= 1.6f;
    m_z = 2.0f;
    m_text = HudText::Make(this, kMatchClockFont, "0:00", kWhite, false);
    m_text->SetAlignFlags(tbRenderObjectFont::kAlign_Centre | tbRenderObjectFont::kAlign_Middle);
    m_text->SetPosition(tbVector3(m_x, m_y, m_z));
}

void btMatchClockHUD::Update(float dt) {
    const BattleManager* battle = MatchClockBattle();
    const bool shown =
        battle && battle->HasTimeLimit() && battle->IsHudVisible() && !BattleTargetManager::IsTargetMatch();
    if (shown) {
        char text[32];
        FormatTimeLeft(battle->GetTimeLeft(), text, int32(sizeof(text)));
        m_text->SetText(text);
        m_text->SetColor(battle->IsFinalCountdown() ? kFinalColor : kWhite);
    }
    m_text->SetVisible(shown);
    UpdateComponents(dt);
}
