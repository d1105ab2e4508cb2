#include "menus/RelicQuickSelectOption.h"

#include "framework/SaveRecord.h"
#include "menus/BindActionTable.h"
#include "menus/RelicInputOption.h"

RelicQuickSelectOption::RelicQuickSelectOption(tbMenuManager* menu, uint32 actionId, f32 x, f32 y, f32 z,
                                               tbRenderPass* arrowPass)
    : SaveFlagOption(menu, {actionId, "option_subweaponQuickSelect", kType_OffOn, tbVector3(x, y, z), arrowPass},
                     &g_saveRecord.uRelicQuickSelect) {}

void RelicQuickSelectOption::OnValueChanged() {
    SaveFlagOption::OnValueChanged();
    if (g_saveRecord.uRelicQuickSelect == 0) return;
    const uint32 ids[] = {BindActionTable::kBindId_SubWeaponR, BindActionTable::kBindId_SubWeaponL};
    RelicInputOption::ResolveForPlayers(ids, 2);
}
