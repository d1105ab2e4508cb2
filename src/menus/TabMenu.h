#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class tbAnimComponent;
class tbRenderPass;

/// The inventory tab menu in its plainest form: the hero's lower panel and armour icon placed
/// as sprites, with no pages, cursor or input of its own.
class TabMenu : public tbComponent {
    TB_COMPONENT_TYPE(TabMenu)

public:
    TabMenu(uint32 heroType, tbRenderPass* pass);
    ~TabMenu() override;

    void Update(float dt) override;

    tbAnimComponent* GetPanel() const { return m_panel; }
    tbAnimComponent* GetArmor() const { return m_armor; }

private:
    tbAnimComponent* m_panel;
    tbAnimComponent* m_armor;
};
