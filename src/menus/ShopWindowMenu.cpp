#include "menus/ShopWindowMenu.h"

#include "app/tbGameFlow.h"
#include "framework/MenuSound.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/TiledRectAnim.h"
#include "math/tbVector3.h"
#include "menus/MenuLayout.h"
#include "render/tbRenderDevice.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuFrame.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"

namespace {

constexpr const char* kShopWindowNames[4] = {"window1", "window2", "window3", "window4"};

}  // namespace

ShopWindowMenu::ShopWindowMenu() : m_state(this) {
    AddComponent(&m_state, false);
    AddComponent(&m_sound, false);
}

ShopWindowMenu::~ShopWindowMenu() {
    RemoveComponent(&m_state);
    RemoveComponent(&m_sound);
}

bool ShopWindowMenu::IsTextDisplayState() { return tbGameFlow::GetState() == kTextDisplayState; }

f32 ShopWindowMenu::ScreenOffsetY() {
    tbVector3 offset(0.0f, 0.0f, 0.0f);
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetScreenOffset(&offset);
    return offset.y;
}

int32 ShopWindowMenu::Language() { return tbPlatform::GetInstance().GetLanguage(); }

void ShopWindowMenu::PlaySound(int32 event) { MenuSound::Play(m_sound, event, MenuSound::kScene_Game); }

tbTextComponent* ShopWindowMenu::LayoutText(const char* name) const {
    tbMenuItem* item = m_pMenuManager ? m_pMenuManager->FindItemByName(name) : nullptr;
    return item ? item->FindComponent<tbTextComponent>() : nullptr;
}

void ShopWindowMenu::OpenWindows(const char* name, const char* layout) {
    if (!m_pMenuManager) {
        m_pMenuManager = new tbMenuManager(this);
        m_pMenuManager->SetVariant(g_saveSlot.uPlayerType + 1);
        m_pMenuManager->SetApplyScreenOffset(true);
        MenuLayout::Open(m_pMenuManager, name, layout, kStrings);
        MenuLayout::LoadPage(m_pMenuManager, "base");
        AddComponent(m_pMenuManager, true);
    }
    for (int32 i = 0; i < 4; ++i) {
        m_windowItems[i] = m_pMenuManager->FindItemByName(kShopWindowNames[i]);
        m_windowFrames[i] =
            m_windowItems[i] ? dynamic_cast<TiledRectAnim*>(m_windowItems[i]->FindComponent<tbMenuFrame>()) : nullptr;
        if (!m_windowFrames[i]) continue;
        if (i == 3) {
            m_windowFrames[i]->SetVisible(false);
        } else if (!IsTextDisplayState()) {
            m_windowFrames[i]->StartGrowRows();
        }
    }
}

void ShopWindowMenu::ShrinkWindows() {
    for (int32 i = 0; i < 4; ++i) {
        if (!m_windowFrames[i]) continue;
        if (i == 3) {
            m_windowFrames[i]->SetVisible(false);
        } else {
            m_windowFrames[i]->StartShrinkRows();
        }
    }
}

void ShopWindowMenu::DeleteWindowItems() {
    for (int32 i = 0; i < 4; ++i) {
        if (m_windowItems[i]) {
            if (m_pMenuManager) m_pMenuManager->RemoveItem(m_windowItems[i]);
            delete m_windowItems[i];
        }
        m_windowItems[i] = nullptr;
        m_windowFrames[i] = nullptr;
    }
}
