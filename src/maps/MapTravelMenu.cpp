#include "maps/MapTravelMenu.h"

#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "framework/CornerCursor.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/TiledRectAnim.h"
#include "framework/gkWorld.h"
#include "maps/ZovaMenuLayouts.h"
#include "math/tbMathUtil.h"
#include "menus/MenuLayout.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformComponent.h"
#include "scene/tbTransformFollowerComponent.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuFrame.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"

namespace {

constexpr const char* kMapTravelMenuWindowNames[MapTravelMenu::kFrameCount] = {"window1", "window2", "window3"};
constexpr f32 kMapTravelMenuOpenWait = 0.3f;
constexpr int32 kMapTravelMenuInfoFrameType = 0;
constexpr int32 kInfoFrameWidth = 21;
constexpr int32 kInfoFrameHeight = 2;
constexpr uint32 kMapTravelMenuTitleAlign = 84;
constexpr f32 kTitleBox = 25.6f;
constexpr f32 kCursorHalf = 1.6f;

constexpr int32 kMapTravelMenuSound_Back = 77;
constexpr int32 kMapTravelMenuSound_Move = 72;
constexpr int32 kSound_Travel = 78;
constexpr int32 kFadeOut_Travel = kTransition_WipeRightOpen;
constexpr int32 kFadeIn_Travel = kTransition_WipeLeftClose;

constexpr int32 kMapTravelMenuLanguageJapaneseKanji = 5;
constexpr int32 kLanguageRussian = 7;
constexpr int32 kMapTravelMenuLanguageKorean = 9;
constexpr int32 kMapTravelMenuLanguageChineseSimplified = 10;
constexpr int32 kMapTravelMenuLanguageChineseTraditional = 11;

f32 MapTravelMenuScreenOffsetY() {
    tbVector3 offset(0.0f, 0.0f, 0.0f);
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetScreenOffset(&offset);
    return offset.y;
}

TiledRectAnim* MapTravelMenuFrameOf(tbMenuManager* menu, const char* name) {
    tbMenuItem* item = menu ? menu->FindItemByName(name) : nullptr;
    return item ? dynamic_cast<TiledRectAnim*>(item->FindComponent<tbMenuFrame>()) : nullptr;
}

tbTextComponent* MapTravelMenuTextOf(tbMenuManager* menu, const char* name) {
    tbMenuItem* item = menu ? menu->FindItemByName(name) : nullptr;
    return item ? item->FindComponent<tbTextComponent>() : nullptr;
}

void MapTravelMenuNudge(tbTextComponent* text, f32 dx, f32 dy) {
    if (text) text->SetPosition(text->GetPosition() + tbVector3(dx, dy, 0.0f));
}

}  // namespace

MapTravelMenu::MapTravelMenu() : m_state(this) {
    AddComponent(&m_sound, false);
    AddComponent(&m_state, false);
    m_strings.Load(kStrings, tbPlatform::GetInstance().GetLanguage());
    m_count = ZovaMenuLayouts::GetDestinationCount(g_saveSlot.uMapReached);
    // Closed from the start, so that an owner may open the menu before its first update.
    m_state.ForceState(kState_Closed, true);
}

MapTravelMenu::~MapTravelMenu() {
    DestroyItems();
    if (gkWorld::Exists()) gkWorld::GetInstance()->ForgetPauseComponent(this);
    m_strings.Release();
    RemoveComponent(&m_state);
    RemoveComponent(&m_sound);
}

void MapTravelMenu::Update(float dt) { UpdateComponents(dt); }

void MapTravelMenu::Open(const void* owner) {
    if (m_state.GetState() != kState_Closed || m_state.IsStatePending()) return;
    m_owner = owner;
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseState(kPauseState, this);
    m_state.SetState(kState_Opening);
}

const char* MapTravelMenu::Text(const char* key) const {
    const char* text = key ? m_strings.GetString(key) : nullptr;
    return text ? text : (key ? key : "");
}

void MapTravelMenu::PlaySound(int32 event) {
    m_lastSound = event;
    if (event == kMapTravelMenuSound_Move) ++m_moveSounds;
    MenuSound::Play(m_sound, event, MenuSound::kScene_Game);
}

int32 MapTravelMenu::IndexOf(uint32 id) const {
    for (int32 i = 0; i < m_count; ++i) {
        if (m_items[i] && m_items[i]->GetId() == id) return i;
    }
    return -1;
}

// ---- frames and items ----------------------------------------------------------------------

void MapTravelMenu::CreateFrame() {
    if (!m_menu) {
        m_menu = new tbMenuManager(this);
        m_menu->SetVariant(g_saveSlot.uPlayerType + 1);
        m_menu->SetApplyScreenOffset(true);
        MenuLayout::Open(m_menu, "MapTravelMenu", kLayout, kStrings);
        MenuLayout::LoadPage(m_menu, "base");
        AddComponent(m_menu, true);
    }
    for (int32 i = 0; i < kFrameCount; ++i) {
        m_frames[i] = MapTravelMenuFrameOf(m_menu, kMapTravelMenuWindowNames[i]);
        if (!m_frames[i]) continue;
        m_frames[i]->StartGrowColumns();
        // The two lower frames wait for the destinations.
        if (i > 0) m_frames[i]->SetVisible(false);
    }
}

void MapTravelMenu::BuildItems() {
    if (!m_menu || m_infoFrame) return;
    MenuLayout::LoadPage(m_menu, "info");
    const f32 y = MapTravelMenuScreenOffsetY();
    const int32 language = tbPlatform::GetInstance().GetLanguage();

    m_infoFrame = new TiledRectAnim(kMapTravelMenuInfoFrameType);
    m_infoFrame->SetRenderList(&passScreenOverlay);
    m_infoFrame->SetSize(kInfoFrameWidth, kInfoFrameHeight, true);
    m_infoFrame->SetPosition(-16.8f, y + 7.2f, 1.0f);
    m_infoFrame->SetRowVisible(1, true);
    AddComponent(m_infoFrame, true);

    m_cursor = new CornerCursor(CornerCursor::kStyle_Default);
    m_cursor->SetFollowTarget(m_menu->GetRoot(), tbTransformFollowerComponent::kFollow_Position);
    // The destinations carry no box of their own: the cursor takes its default size on each.
    m_cursor->m_defaultHalfSize = tbVector3(kCursorHalf, kCursorHalf, 1.0f);
    m_cursor->SetHalfSize(m_cursor->m_defaultHalfSize);
    m_cursor->tbTransformFollowerComponent::SetOffset(tbVector3(0.0f, 5.6f, 0.0f));
    AddComponent(m_cursor, true);
    m_menu->SetListener(m_cursor);

    m_titleText = MapTravelMenuTextOf(m_menu, "stage_name");
    if (m_titleText) {
        m_titleText->SetBox(true, kTitleBox, 0.0f, nullptr);
        if (language != kMapTravelMenuLanguageJapaneseKanji) m_titleText->SetSpacing(0.2f);
        m_titleText->SetAlignFlags(kMapTravelMenuTitleAlign);
        f32 dy = -0.8f;
        if (language == kMapTravelMenuLanguageJapaneseKanji || language == kMapTravelMenuLanguageKorean) dy += 0.1f;
        if (language == kMapTravelMenuLanguageChineseSimplified || language == kMapTravelMenuLanguageChineseTraditional)
            dy += 0.3f;
        MapTravelMenuNudge(m_titleText, 0.0f, dy);
    }
    if (language == kLanguageRussian) MapTravelMenuNudge(MapTravelMenuTextOf(m_menu, "info_travel"), -3.2f, 0.0f);

    const f32 iconDrop = language == kMapTravelMenuLanguageJapaneseKanji ? 1.0f : 0.8f;
    const f32 top = y + ZovaMenuLayouts::kTravelTop;
    uint32 ids[kMaxItems] = {};
    for (int32 i = 0; i < m_count; ++i) {
        char name[tbMenuItem::kNameLength];
        std::snprintf(name, sizeof(name), "item_%i%i", i, 0);
        ids[i] = tbHash::HashString(name);
    }
    for (int32 i = 0; i < m_count; ++i) {
        const f32 x = ZovaMenuLayouts::GetDestinationX(m_count, i);
        tbMenuItem* item = new tbMenuItem();
        char name[tbMenuItem::kNameLength];
        std::snprintf(name, sizeof(name), "item_%i%i", i, 0);
        item->SetName(name);
        item->SetId(item->GetNameHash());
        tbTransformComponent* transform = new tbTransformComponent();
        transform->SetPosition(tbVector3(x, top, 2.0f));
        item->AddComponent(transform, true);
        m_icons[i] = MenuAnim::Make(&passMenu, kIconBundle, ZovaMapNodes::kDestinations[i].iconAnim,
                                    tbVector3(x, top - iconDrop, -2.0f));
        // The icon is the menu's, not the item's: the cursor then brackets the item's place
        // instead of asking the icon for a target box it does not carry.
        AddComponent(m_icons[i], true);
        tbMenuAction* action = new tbMenuAction(m_menu, item->GetId());
        action->SetTarget(kMenuInput_Left, ids[ZovaMenuLayouts::GetNeighbour(m_count, i, kMenuInput_Left)]);
        action->SetTarget(kMenuInput_Right, ids[ZovaMenuLayouts::GetNeighbour(m_count, i, kMenuInput_Right)]);
        item->AddComponent(action, true);
        m_menu->AddItem(item);
        m_items[i] = item;
    }
    // The first item stands selected until the choosing state puts back the one remembered.
    const uint32 remembered = m_lastSelection;
    if (m_count > 0) m_menu->SetSelection(m_items[0]->GetId(), true, false);
    if (remembered) m_lastSelection = remembered;
    RefreshIcons();
}

void MapTravelMenu::RefreshIcons() {
    for (int32 i = 0; i < kMaxItems; ++i) {
        tbAnimComponent* icon = m_icons[i];
        if (!icon) continue;
        const bool listed = i < m_count;
        const char* anim = ZovaMapNodes::kDestinations[i].iconAnim;
        if (listed && icon->HasSequence(anim)) icon->PlaySequence(anim, -1, 1.0f, true);
        icon->SetVisible(listed);
    }
}

void MapTravelMenu::RemoveDestinations() {
    if (m_menu) {
        for (tbMenuItem*& item : m_items) {
            if (!item) continue;
            m_menu->RemoveItem(item);
            delete item;
            item = nullptr;
        }
        m_menu->SetListener(nullptr);
    }
    for (tbAnimComponent*& icon : m_icons) {
        if (!icon) continue;
        RemoveComponent(icon);
        delete icon;
        icon = nullptr;
    }
    m_titleText = nullptr;
    if (m_infoFrame) {
        RemoveComponent(m_infoFrame);
        delete m_infoFrame;
        m_infoFrame = nullptr;
    }
    if (m_cursor) {
        RemoveComponent(m_cursor);
        delete m_cursor;
        m_cursor = nullptr;
    }
}

void MapTravelMenu::DestroyItems() {
    RemoveDestinations();
    for (TiledRectAnim*& frame : m_frames) frame = nullptr;
    if (!m_menu) return;
    RemoveComponent(m_menu);
    delete m_menu;
    m_menu = nullptr;
}

// ---- the menu manager's answers ------------------------------------------------------------

bool MapTravelMenu::CanChangeSelection(uint32, uint32) { return m_state.GetState() == kState_Choosing; }

void MapTravelMenu::OnSelectionChanged(uint32 id) {
    const int32 i = IndexOf(id);
    if (i < 0) return;
    m_lastSelection = id;
    if (!m_firstSelection) PlaySound(kMapTravelMenuSound_Move);
    m_firstSelection = false;
    m_choice = i;
    if (m_titleText) {
        std::snprintf(m_title, sizeof(m_title), "%s", Text(ZovaMapNodes::kDestinations[i].titleKey));
        m_titleText->SetColor(kWhite);
        m_titleText->SetText(m_title);
        m_titleText->Relayout();
    }
    if (m_cursor) m_cursor->MoveToItem(m_items[i]);
}

void MapTravelMenu::OnSelectAction(uint32 id) {
    if (m_state.GetState() != kState_Choosing || tbGameFlow::IsChangingState()) return;
    const int32 i = IndexOf(id) >= 0 ? IndexOf(id) : m_choice;
    if (i < 0 || i >= m_count) return;
    PlaySound(kSound_Travel);
    g_sessionManager.GetJoinRecord(0).m_word7 = i;
    tbGameFlow::ChangeState(ZovaMapNodes::kDestinations[i].gameState, kFadeOut_Travel, kFadeIn_Travel);
}

void MapTravelMenu::OnSecondaryAction(uint32) {
    if (m_state.GetState() != kState_Choosing) return;
    PlaySound(kMapTravelMenuSound_Back);
    m_state.SetState(kState_Closing);
}

// ---- states --------------------------------------------------------------------------------

void MapTravelMenu::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Opening:
            m_firstSelection = true;
            CreateFrame();
            if (gkWorld::Exists()) gkWorld::GetInstance()->SetShopOpen(true);
            break;
        case kState_Choosing:
            if (m_state.GetPreviousState() == kState_Opening) BuildItems();
            if (m_menu && m_lastSelection && m_menu->FindItemById(m_lastSelection)) {
                m_firstSelection = true;
                m_menu->SetSelection(m_lastSelection, true, false);
            }
            // A selection that changed nothing leaves the flag up; the next move sounds.
            m_firstSelection = false;
            break;
        case kState_Closing:
            // The destinations go at once; the frames shrink before the menu itself goes.
            RemoveDestinations();
            for (TiledRectAnim* frame : m_frames) {
                if (frame) frame->StartShrinkRows();
            }
            break;
        default: break;
    }
}

void MapTravelMenu::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Opening:
            if (m_frames[0] && m_state.GetTimeInState() < kMapTravelMenuOpenWait) break;
            BuildItems();
            for (int32 i = 1; i < kFrameCount; ++i) {
                if (m_frames[i]) m_frames[i]->SetVisible(true);
            }
            m_state.SetState(kState_Choosing);
            break;
        case kState_Closing:
            if (m_frames[0] && m_frames[0]->IsAnimating()) break;
            if (gkWorld::Exists()) gkWorld::GetInstance()->ClosePause();
            m_state.SetState(kState_Closed);
            break;
        default: break;
    }
}

void MapTravelMenu::OnExitState() {
    if (m_state.GetPreviousState() != kState_Closing) return;
    DestroyItems();
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetShopOpen(false);
}
