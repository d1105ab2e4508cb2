#include "devscreens/gkDevMenuOption.h"

#include "anim/tbAnimComponent.h"
#include "devscreens/gkDevMenu.h"
#include "framework/HeroTypeDefs.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "input/tbKeyboard.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "versus/BattleSettings.h"

namespace {

int32 Wrap(int32 value, int32 first, int32 last) {
    const int32 count = last - first + 1;
    return first + (((value - first) % count) + count) % count;
}

tbTextComponent* gkDevMenuOptionMakeText(const char* text, uint32 colour, const tbVector3& position) {
    tbTextComponent* label = new tbTextComponent();
    label->Init(
        tbTextDef(&passHud, gkDevMenuOption::kFont).Content(text).Colour(colour).Align(gkDevMenuOption::kLabelAlign));
    label->SetPosition(position);
    return label;
}

}  // namespace

gkDevMenuOption::gkDevMenuOption(const tbVector3& position, const char* label, const char* value)
    : m_label(gkDevMenuOptionMakeText(label, kLabelColour, position)),
      m_valueText(gkDevMenuOptionMakeText(value, kValueColour, position - tbVector3(0.0f, kValueDrop, 0.0f))) {
    AddComponent(m_label, true);
    AddComponent(m_valueText, true);
}

gkDevMenuOption::~gkDevMenuOption() = default;

void gkDevMenuOption::SetKeys(int32 increment, int32 decrement, int32 reverse, int32 clear) {
    m_incrementKey = increment;
    m_decrementKey = decrement;
    m_reverseKey = reverse;
    m_clearKey = clear;
}

void gkDevMenuOption::SetButtons(uint32 increment, uint32 decrement) {
    m_incrementButton = increment;
    m_decrementButton = decrement;
}

bool gkDevMenuOption::KeyPressed(const tbController& pad, int32 key) const {
    return key >= 0 && key < kNoKey && pad.GetKeyDown(key) != 0.0f;
}

bool gkDevMenuOption::KeyHeld(const tbController& pad, int32 key) const {
    return key >= 0 && key < kNoKey && (pad.GetKeyHeldTime(key) > 0.0f || pad.GetKeyDown(key) != 0.0f);
}

bool gkDevMenuOption::IsActive() const { return m_enabled && m_visible && m_owner && m_owner->IsInputActive(); }

int32 gkDevMenuOption::ReadInput(const tbController& pad, int32 value) {
    if (KeyPressed(pad, m_incrementKey) ||
        (m_incrementButton < kNoButton && pad.GetButtonDown(m_incrementButton) != 0.0f)) {
        if (KeyHeld(pad, m_clearKey))
            value = -1;
        else if (KeyHeld(pad, m_reverseKey))
            value -= 1;
        else
            value += 1;
    }
    if (KeyPressed(pad, m_decrementKey) ||
        (m_decrementButton < kNoButton && pad.GetButtonDown(m_decrementButton) != 0.0f))
        value -= 1;
    return value;
}

void gkDevMenuOption::Update(float dt) {
    tbController* pad = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    if (pad && IsActive()) {
        const int32 value = ReadInput(*pad, m_value);
        if (value != m_value) SetValue(value);
    }
    UpdateComponents(dt);
}

int32 gkDevMenuOption::StepLanguage(int32 from, int32 direction) {
    const tbPlatform& platform = tbPlatform::GetInstance();
    int32 language = Wrap(from, 0, kLanguageCount - 1);
    for (int32 tries = 0; tries < kLanguageCount && language != 0 && !platform.IsLanguageAvailable(language); ++tries)
        language = Wrap(language + (direction < 0 ? -1 : 1), 0, kLanguageCount - 1);
    return language;
}

void gkDevMenuOption::Show(int32 value) {
    m_value = value;
    switch (m_kind) {
        case kKind_Language: m_valueText->SetText(tbPlatform::GetInstance().GetLanguageName(value)); break;
        case kKind_Hero: {
            m_valueText->SetText(HeroTypeDefs::GetName(uint32(value)));
            for (int32 i = 0; i < 2; ++i) {
                if (!m_previews[i]) {
                    m_previews[i] = new tbAnimComponent(&passHud);
                    m_previews[i]->SetPosition(m_label->GetPosition() + tbVector3(-3.0f - 2.0f * f32(i), -0.6f, 0.0f));
                    AddComponent(m_previews[i], true);
                }
                m_previews[i]->SetAnimResource(HeroTypeDefs::GetMapMarkerAnim(uint32(value)));
                m_previews[i]->PlaySequence("idle", -1, 1.0f, true);
                m_previews[i]->SetVisible(m_visible);
            }
            if (PaletteManager::Exists())
                m_previews[1]->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kMarkerPalette, true));
            break;
        }
        case kKind_BattleMode: m_valueText->SetText(BattleSettings::GetModeName(value)); break;
        case kKind_Plain: m_valueText->SetTextF("%i", value); break;
        case kKind_Companion:
            // Campaign n builds the companion of hero type n - 1.
            m_valueText->SetText(value > 0 ? HeroTypeDefs::GetName(uint32(value - 1)) : "None");
            break;
    }
}

void gkDevMenuOption::ShowValue(int32 value) { Show(value); }

void gkDevMenuOption::SetValue(int32 value) {
    const int32 direction = value < m_value ? -1 : 1;
    switch (m_kind) {
        case kKind_Language:
            value = StepLanguage(value, direction);
            tbPlatform::GetInstance().SetLanguage(value);
            break;
        case kKind_Hero:
            value = Wrap(value, 0, HeroTypeDefs::kHeroTypeCount - 1);
            g_saveSlot.uPlayerType = uint32(value);
            g_sessionManager.SetPlayersHero();
            break;
        case kKind_BattleMode:
            value = Wrap(value, 0, BattleSettings::kModeCount - 1);
            BattleSettings::SetMode(value);
            break;
        case kKind_Companion:
            value = Wrap(value, 0, kCompanionCampaignCount - 1);
            g_sessionManager.SetCompanionCampaign(value);
            break;
        case kKind_Plain: break;
    }
    Show(value);
}

void gkDevMenuOption::SetVisible(bool visible) {
    m_visible = visible;
    m_label->SetVisible(visible);
    m_valueText->SetVisible(visible);
    for (tbAnimComponent* preview : m_previews)
        if (preview) preview->SetVisible(visible);
}
