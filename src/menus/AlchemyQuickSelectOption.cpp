#include "menus/AlchemyQuickSelectOption.h"

#include "framework/SaveRecord.h"
#include "text/tbTextComponent.h"

AlchemyQuickSelectOption::AlchemyQuickSelectOption(tbMenuManager* menu, uint32 actionId, f32 x, f32 y, f32 z,
                                                   tbRenderPass* arrowPass)
    : SaveFlagOption(menu, {actionId, "option_alchemyQuickSelect", kType_OffOn, tbVector3(x, y, z), arrowPass},
                     &g_saveRecord.uAlchemyQuickSelect) {
    m_changeable = true;
    Follow();
}

void AlchemyQuickSelectOption::Follow() {
    const bool on = g_saveRecord.uRelicQuickSelect != 0;
    if (on == m_changeable) return;
    m_changeable = on;
    const uint32 colour = on ? kWhite : kGreyed;
    GetLabel()->SetColor(colour);
    if (GetValueText()) GetValueText()->SetColor(colour);
}

void AlchemyQuickSelectOption::Update(float dt) {
    if (m_refuseTimer > 0.0f) m_refuseTimer -= dt;
    Follow();
    SaveFlagOption::Update(dt);
}

void AlchemyQuickSelectOption::OnActivate() {
    if (m_refuseTimer > 0.0f) return;
    PlayRefuseSound();
    m_refuseTimer = kRefuseInterval;
}
