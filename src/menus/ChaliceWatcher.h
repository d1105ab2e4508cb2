#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class ItemIcon;

/// Keeps a chalice's item icon in step with what the chalice holds, and tells the menus that
/// the inventory changed when it does.
class ChaliceWatcher : public tbComponent {
public:
    ChaliceWatcher(ItemIcon* icon, uint8 chaliceIndex);

    void Update(float dt) override;

private:
    uint8 m_chaliceIndex;
    ItemIcon* m_icon;
    int32 m_lastContents = 0;
};
