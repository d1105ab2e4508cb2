#include "menus/TabMenu.h"

#include "anim/tbAnimComponent.h"
#include "framework/HeroTypeDefs.h"

namespace {

tbAnimComponent* MakeSprite(tbRenderPass* pass, const char* bundle, const tbVector3& position) {
    tbAnimComponent* sprite = new tbAnimComponent(pass);
    sprite->SetAnimResource(bundle);
    sprite->PlaySequenceByIndex(0, -1, 1.0f, false);
    sprite->SetPosition(position);
    return sprite;
}

}  // namespace

TabMenu::TabMenu(uint32 heroType, tbRenderPass* pass)
    : m_panel(MakeSprite(pass, HeroTypeDefs::GetBottomScreenAnim(heroType), tbVector3(0.0f, 0.0f, 0.0f))),
      m_armor(MakeSprite(pass, HeroTypeDefs::GetHeroDef(heroType).m_armorAnim, tbVector3(-16.0f, 8.0f, -1.0f))) {}

TabMenu::~TabMenu() {
    delete m_armor;
    delete m_panel;
}

void TabMenu::Update(float dt) {
    m_panel->Update(dt);
    m_armor->Update(dt);
}
