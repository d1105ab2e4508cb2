#include "frontend/BattlePauseSubMenu.h"

#include "framework/CornerCursor.h"
#include "framework/MenuSound.h"
#include "framework/TiledRectAnim.h"
#include "menus/MenuLayout.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformFollowerComponent.h"
#include "ui/tbMenuFrame.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"

namespace {

constexpr const char* kSubMenuStrings = "loctext/menus.stb";

}  // namespace

BattlePauseSubMenu::BattlePauseSubMenu(bool framed, int32 player, const char* owner, const char* layout)
    : m_state(this), m_framed(framed) {
    m_menu = new tbMenuManager(this);
    MenuLayout::Open(m_menu, owner, layout, kSubMenuStrings);
    m_menu->SetRenderPass(&passTop);
    if (player >= 0) m_menu->SetPlayers(uint32(player), 1);
    AddComponent(m_menu, true);
    AddComponent(&m_state, false);
    AddComponent(&m_sound, false);
}

BattlePauseSubMenu::~BattlePauseSubMenu() {
    RemoveComponent(&m_sound);
    RemoveComponent(&m_state);
}

void BattlePauseSubMenu::Update(float dt) {
    m_dt = dt;
    UpdateComponents(dt);
}

void BattlePauseSubMenu::PlaySound(int32 event) { MenuSound::Play(m_sound, event, MenuSound::kScene_Interface); }

void BattlePauseSubMenu::Close() { m_state.SetState(m_framed ? kSubState_Closing : kSubState_Idle); }

void BattlePauseSubMenu::FindFrame(uint32 id) {
    tbMenuItem* item = m_menu->FindItemById(id);
    m_frame = item ? dynamic_cast<TiledRectAnim*>(item->FindComponent<tbMenuFrame>()) : nullptr;
}

bool BattlePauseSubMenu::IsFrameDone() const { return !m_frame || !m_frame->IsAnimating(); }

bool BattlePauseSubMenu::UpdateFrameStates(int32 openState) {
    const int32 state = m_state.GetState();
    if (state != kSubState_Opening && state != kSubState_Closing) return false;
    if (IsFrameDone()) m_state.SetState(state == kSubState_Opening ? openState : kSubState_Idle);
    return true;
}

CornerCursor* BattlePauseSubMenu::AddMenuCursor() {
    auto* cursor = new CornerCursor(CornerCursor::kStyle_Default);
    cursor->SetRenderPass(&passTop);
    cursor->SetOffset(0.0f, 0.0f, -4.0f);
    cursor->SetFollowTarget(m_menu->GetRoot(), tbTransformFollowerComponent::kFollow_Position |
                                                   tbTransformFollowerComponent::kFollow_Scale);
    AddComponent(cursor, true);
    m_menu->SetListener(cursor);
    return cursor;
}
