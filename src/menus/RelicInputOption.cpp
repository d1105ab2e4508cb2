#include "menus/RelicInputOption.h"

#include "framework/SaveRecord.h"
#include "input/tbInput.h"
#include "menus/BindActionTable.h"

namespace {
constexpr const char* kLabelKeys[] = {"option_gk_subweaponInput", "option_dvk_subweaponInput",
                                      "option_ddvk_subweaponInput", "option_zvk_subweaponInput"};
constexpr uint32 kHeroCount = sizeof kLabelKeys / sizeof kLabelKeys[0];

int32 InitialIndex(uint32 hero) { return hero < kHeroCount && (g_saveRecord.uRelicInputType & (1u << hero)) ? 1 : 0; }
}  // namespace

RelicInputOption::RelicInputOption(tbMenuManager* menu, uint32 actionId, uint32 heroType, f32 x, f32 y, f32 z,
                                   tbRenderPass* arrowPass)
    : OptionMenuObject(menu, actionId, LabelKey(heroType), kType_UseOption, InitialIndex(heroType), x, y, z,
                       arrowPass),
      m_hero(heroType) {}

const char* RelicInputOption::LabelKey(uint32 heroType) { return kLabelKeys[heroType < kHeroCount ? heroType : 0]; }

void RelicInputOption::OnValueChanged() {
    if (m_hero >= kHeroCount) return;
    if (GetIndex() != 0) {
        g_saveRecord.uRelicInputType |= 1u << m_hero;
    } else {
        g_saveRecord.uRelicInputType &= ~(1u << m_hero);
    }
    if (g_saveRecord.uRelicInputType != 0) {
        const uint32 ids[] = {BindActionTable::kBindId_SubWeapon};
        ResolveForPlayers(ids, 1);
    }
}

void RelicInputOption::ResolveForPlayers(const uint32* bindIds, int32 count) {
    if (!tbInput::Exists()) return;
    tbController* first = tbInput::GetControllerForPlayer(0);
    tbController* second = tbInput::GetControllerForPlayer(1);
    tbController* players[] = {first, second != first ? second : nullptr};
    for (tbController* controller : players) {
        if (!controller) continue;
        for (bool keyboard : {false, true})
            for (int32 i = 0; i < count; ++i) BindActionTable::ResolveBindingConflicts(keyboard, controller, bindIds[i]);
    }
}
