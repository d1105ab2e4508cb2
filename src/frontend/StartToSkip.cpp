#include "frontend/StartToSkip.h"

#include "app/tbGameFlow.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/ObjectUtil.h"
#include "framework/PaletteManager.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderPass.h"
#include "render/tbTexture.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "versus/BattleSettings.h"

namespace {

constexpr const char* kStartToSkipStrings = "loctext/menus.stb";
constexpr const char* kStartToSkipFont = "fonts/pressStart_8.fnt";
constexpr const char* kKey = "start_to_skip";
/// Right-aligned on the lower edge of its box.
constexpr uint32 kAlignFlags = 34;
constexpr f32 kStartToSkipSpacing = 0.2f;
/// The view's lower right corner, less a letter's room on both sides: drawn flush with the
/// corner, the prompt's last letter touched the screen's edge.
constexpr f32 kCornerMargin = 0.8f;
constexpr f32 kX = 20.0f - kCornerMargin;
constexpr f32 kY = -12.0f + kCornerMargin;
/// File select draws its own menu over the menu pass; the prompt then sits in front of it.
constexpr f32 kFileSelectZ = -7.0f;
constexpr const char* kShowButtons[] = {"buttonA", "buttonB", "buttonC", "select"};

}  // namespace

StartToSkip::StartToSkip() {
    m_strings.Load(kStartToSkipStrings, tbPlatform::GetInstance().GetLanguage());
    const bool fileSelect = tbGameFlow::GetState() == GAMESTATE_MENU_FILE_SELECT;
    const char* text = m_strings.GetString(kKey);
    m_text = new tbTextComponent();
    m_text->Init(tbTextDef(fileSelect ? &passSaving : &passMenu, kStartToSkipFont)
                     .Content(text ? text : kKey)
                     .Colour(kWhite)
                     .Align(kAlignFlags));
    m_text->SetSpacing(kStartToSkipSpacing);
    // The prompt fades through its palette rather than by alpha alone.
    if (PaletteManager::Exists()) {
        tbTexture* palette = PaletteManager::GetInstance()->GetPalette(kPalette, true);
        if (palette) m_text->GetRenderObject().SetFadePalettes(&palette, 1);
    }
    m_text->SetPosition(tbVector3(kX, kY, fileSelect ? kFileSelectZ : 0.0f));
    SetOpacity(0.0f);
    AddComponent(m_text, true);
}

StartToSkip::~StartToSkip() { m_strings.Release(); }

void StartToSkip::SetOpacity(f32 opacity) {
    m_opacity = opacity;
    if (m_text) m_text->SetAlpha(opacity);
}

void StartToSkip::ReadController(const tbController* controller, Presses* presses) const {
    if (!controller) return;
    if (controller->ActionPressed("start") != 0.0f) {
        presses->start = true;
        presses->show = true;
    }
    if (!m_anyButtonShows) return;
    for (const char* button : kShowButtons) {
        if (controller->ActionPressed(button) != 0.0f) presses->show = true;
    }
}

StartToSkip::Presses StartToSkip::ReadInput() {
    Presses presses;
    if (!m_allPlayers) {
        ReadController(tbInput::GetControllerForPlayer(0), &presses);
        return presses;
    }
    int32 bound = -1;
    for (int32 slot = 0; slot < kVersusSlots; ++slot) {
        if (!BattleSettings::IsSlotPlaying(slot, true)) continue;
        const BattleSettings::Slot* entry = BattleSettings::GetSlot(slot);
        if (!entry || entry->computerLevel != 0) continue;
        // The first human slot's buttons are the ones the prompt shows.
        if (bound < 0) bound = slot;
        ReadController(tbInput::GetControllerForPlayer(slot), &presses);
    }
    if (bound >= 0 && bound != m_buttonPlayer) {
        m_buttonPlayer = bound;
        ObjectUtil::SetTextButtonInput(m_text, bound, true);
    }
    return presses;
}

void StartToSkip::Update(float dt) {
    if (m_enabled && DialogueManager::GetInstance().IsFinished()) {
        const Presses presses = ReadInput();
        if (m_alwaysShown) m_showTimer = kShowTime;
        if (m_showTimer > 0.0f) {
            m_fadeInTime += dt;
            m_text->SetVisible(true);
            m_showTimer -= dt;
            SetOpacity(Clamp01(m_fadeInTime / kFadeTime));
            m_skipRequested = false;
            if (m_showTimer <= 0.0f) {
                m_showTimer = 0.0f;
                m_fadeInTime = 0.0f;
                m_fadeOutTime = kFadeTime;
            } else if (presses.start) {
                m_skipRequested = true;
            }
        } else {
            m_fadeInTime = 0.0f;
            m_fadeOutTime -= dt;
            if (m_fadeOutTime < 0.0f) m_fadeOutTime = 0.0f;
            SetOpacity(Clamp01(m_fadeOutTime / kFadeTime));
            m_skipRequested = false;
        }
        if (presses.show) m_showTimer = kShowTime;
    } else {
        SetOpacity(0.0f);
        m_text->SetVisible(false);
        m_showTimer = 0.0f;
        m_skipRequested = false;
        m_fadeInTime = 0.0f;
        m_fadeOutTime = 0.0f;
    }
    UpdateComponents(dt);
}
