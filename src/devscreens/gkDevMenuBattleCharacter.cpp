#include "devscreens/gkDevMenuBattleCharacter.h"

#include <SDL.h>

#include "anim/tbAnimComponent.h"
#include "framework/PaletteManager.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "input/tbKeyboard.h"
#include "render/tbRenderPass.h"
#include "text/tbTextComponent.h"
#include "versus/BattleCharacterTable.h"
#include "versus/BattleSettings.h"

namespace {

int32 gkDevMenuBattleCharacterKey(int32 keycode) { return tbKeyboard::FindKeyForKeycode(keycode); }

}  // namespace

gkDevMenuBattleCharacter::gkDevMenuBattleCharacter(const tbVector3& position, const char* label, const char* value,
                                                   int32 slot)
    : gkDevMenuOption(position, label, value), m_preview(new tbAnimComponent(&passHud)), m_slot(slot) {
    m_preview->SetPosition(position - tbVector3(0.0f, 2.6f, 0.0f));
    AddComponent(m_preview, true);
    m_levelText = new tbTextComponent();
    m_levelText->Init(tbTextDef(&passHud, kFont).Colour(kValueColour).Align(kLabelAlign));
    m_levelText->SetPosition(position - tbVector3(0.0f, 2.0f * kValueDrop, 0.0f));
    AddComponent(m_levelText, true);
    SetKeys(gkDevMenuBattleCharacterKey(SDLK_1 + slot), kNoKey, gkDevMenuBattleCharacterKey(SDLK_LSHIFT),
            gkDevMenuBattleCharacterKey(SDLK_LCTRL));
    Refresh();
}

gkDevMenuBattleCharacter::~gkDevMenuBattleCharacter() = default;

int32 gkDevMenuBattleCharacter::ReadInput(const tbController& pad, int32 value) {
    if (!KeyPressed(pad, m_incrementKey)) return gkDevMenuOption::ReadInput(pad, value);
    BattleSettings::Slot* slot = BattleSettings::GetSlot(m_slot);
    if (!slot) return value;
    if (KeyHeld(pad, gkDevMenuBattleCharacterKey(SDLK_EQUALS))) {
        int32 level = slot->computerLevel;
        if (KeyHeld(pad, gkDevMenuBattleCharacterKey(SDLK_RSHIFT)))
            level = level >= BattleSettings::kMaxComputerLevel ? 0 : level + 1;
        else if (KeyHeld(pad, gkDevMenuBattleCharacterKey(SDLK_LSHIFT)))
            return gkDevMenuOption::ReadInput(pad, value);
        else
            level = level == 0 ? BattleSettings::kMaxComputerLevel : 0;
        BattleSettings::SetSlotComputerLevel(m_slot, level);
        Refresh();
        return value;
    }
    if (KeyHeld(pad, gkDevMenuBattleCharacterKey(SDLK_MINUS))) {
        BattleSettings::SetSlotTeam(m_slot, slot->team + 1);
        BattleSettings::ApplyTeams();
        Refresh();
        return value;
    }
    if (KeyHeld(pad, gkDevMenuBattleCharacterKey(SDLK_SLASH))) {
        BattleSettings::NextColor(m_slot);
        Refresh();
        return value;
    }
    if (KeyHeld(pad, gkDevMenuBattleCharacterKey(SDLK_QUOTE))) {
        BattleSettings::StepSlot(m_slot);
        SetValue(BattleSettings::GetSlot(m_slot)->character);
        return value;
    }
    return gkDevMenuOption::ReadInput(pad, value);
}

void gkDevMenuBattleCharacter::Update(float dt) {
    const tbController* pad = tbInput::Exists() && IsActive() ? tbInput::GetControllerForPlayer(0) : nullptr;
    if (pad) {
        if (KeyHeld(*pad, gkDevMenuBattleCharacterKey(SDLK_MINUS)) &&
            KeyPressed(*pad, gkDevMenuBattleCharacterKey(SDLK_c))) {
            BattleSettings::SetSlotTeam(m_slot, 0);
            BattleSettings::ApplyTeams();
            Refresh();
        }
    }
    if (m_recolourTimer > 0.0f) {
        m_recolourTimer -= dt;
        if (m_recolourTimer <= 0.0f) Recolour();
    }
    gkDevMenuOption::Update(dt);
}

void gkDevMenuBattleCharacter::SetValue(int32 value) {
    if (value > BattleSettings::kCharacterCount - 1) value = BattleSettings::kNoCharacter;
    if (value < BattleSettings::kNoCharacter) value = BattleSettings::kCharacterCount - 1;
    BattleSettings::SetSlotCharacter(m_slot, value);
    Refresh();
}

void gkDevMenuBattleCharacter::SetVisible(bool visible) {
    gkDevMenuOption::SetVisible(visible);
    Refresh();
}

void gkDevMenuBattleCharacter::Refresh() {
    const BattleSettings::Slot* slot = BattleSettings::GetSlot(m_slot);
    if (!slot) return;
    m_value = slot->character;
    m_valueText->SetTextF("%i", slot->character);
    const uint32 colour = BattleSettings::GetPlayerColor(m_slot);
    m_label->SetColor(colour);
    m_levelText->SetColor(colour);
    m_levelText->SetTextF("AI%i", slot->computerLevel);
    m_levelText->SetVisible(m_visible && slot->computerLevel > 0);
    const char* icon = BattleCharacterTable::GetEntryCell(slot->character, BattleCharacterTable::kIconColumn);
    if (icon) {
        m_preview->SetAnimResource(icon);
        m_preview->PlaySequence("idle", -1, 1.0f, true);
        m_preview->SetVisible(m_visible);
    } else {
        m_preview->SetVisible(false);
    }
    Recolour();
}

void gkDevMenuBattleCharacter::Recolour() {
    const BattleSettings::Slot* slot = BattleSettings::GetSlot(m_slot);
    const int32 palette = slot ? BattleSettings::GetCharacterPalette(slot->character) : -1;
    m_preview->SetOverridePalette(
        palette >= 0 && PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(palette, true) : nullptr);
}
