#pragma once

#include "core/tbTypes.h"
#include "menus/OptionMenuObject.h"

/// The display the game shows on, among the displays present (at most 4). A count of
/// displays below 1 counts as 1.
class MonitorOption : public OptionMenuObject {
public:
    static constexpr int32 kMaxDisplays = 4;

    MonitorOption(tbMenuManager* menu, uint32 actionId, f32 x, f32 y, f32 z, tbRenderPass* arrowPass);
    void Update(float dt) override;
    void OnAction(int32 input, bool repeat) override;
    static int32 DisplayCount();
};
