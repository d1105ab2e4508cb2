#pragma once

#include "core/tbTypes.h"
#include "menus/SaveFlagOption.h"

/// The alchemist's quick select: it can change only while the sub-weapon quick select is on;
/// until then it is greyed and refuses presses (at most one refusal sound per 1/6 s).
class AlchemyQuickSelectOption : public SaveFlagOption {
public:
    static constexpr uint32 kGreyed = 0xFF848078u;
    static constexpr f32 kRefuseInterval = 1.0f / 6.0f;

    AlchemyQuickSelectOption(tbMenuManager* menu, uint32 actionId, f32 x, f32 y, f32 z, tbRenderPass* arrowPass);
    void Update(float dt) override;
    void OnActivate() override;

private:
    void Follow();
    f32 m_refuseTimer = 0.0f;
};
