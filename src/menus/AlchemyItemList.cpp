#include "menus/AlchemyItemList.h"

#include <cmath>
#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "core/tbHash.h"
#include "framework/DevoveItemTable.h"
#include "framework/GearItems.h"
#include "framework/ItemDefines.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/TiledRectAnim.h"
#include "math/tbMathUtil.h"
#include "math/tbShape.h"
#include "menus/ArrowCursor.h"
#include "menus/ItemIcon.h"
#include "menus/TextColorCycle.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "scene/tbTransformComponent.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"

namespace {

constexpr const char* kAlchemyItemListStrings = "loctext/menus.stb";
constexpr const char* kAlchemyItemListSmallFont = "fonts/04b_03_10.fnt";
constexpr const char* kPixelFont = "fonts/pressStart_8.fnt";
constexpr const char* kTouchBundle = "menus/inventoryTouchScreenDevove.anb";
constexpr uint32 kHighlightColour = 0xFFFC7800u;
constexpr int32 kAlchemyItemListArcana = 4;
constexpr int32 kAlchemyItemListBurst = 3;
/// The save's equipment slots, one per item kind.
constexpr int32 kAlchemyItemListEquipmentSlots = 10;
constexpr f32 kAlchemyItemListCursorDx = 0.4f, kAlchemyItemListCursorDy = -0.2f;
/// The highlight box's half size; the arcana's rows are narrower.
constexpr f32 kAlchemyItemListHighlightHalfX = 8.7f, kAlchemyItemListHalfY = 1.6f, kAlchemyItemListArcanaHalfY = 1.1f;
constexpr f32 kAlchemyItemListRowDepth = -1.4f;
/// A touch row's region and the border under it.
constexpr f32 kAlchemyItemListTouchHalfX = 4.2f, kAlchemyItemListTouchHalfY = 0.8f,
              kAlchemyItemListArcanaTouchHalfY = 0.55f, kAlchemyItemListTouchHalfZ = 10.0f;
constexpr f32 kAlchemyItemListBorderDrop = 1.6f, kAlchemyItemListArcanaBorderDrop = 1.2f,
              kAlchemyItemListBorderDepth = -2.0f;
/// The areas either side of the touch list.
constexpr f32 kAlchemyItemListOutsideX = 14.4f, kAlchemyItemListOutsideY = -1.6f;
constexpr f32 kAlchemyItemListOutsideHalfX = 2.7f, kAlchemyItemListOutsideHalfY = 5.0f;
constexpr int32 kAlchemyItemListShapeCount = 4;
/// The frame styles of the touch and the pad layouts.
constexpr int32 kAlchemyItemListTouchFrame = 11, kAlchemyItemListFrame = 2;
constexpr f32 kAlchemyItemListFrameDepth = -1.0f;

int32 AlchemyItemListLanguage() { return tbPlatform::GetInstance().GetLanguage(); }
bool AlchemyItemListIn(int32 v, std::initializer_list<int32> set) {
    for (int32 s : set)
        if (s == v) return true;
    return false;
}
SaveData& AlchemyItemListSlot() { return SaveManager::GetSaveSlot(); }
void MarkGearChanged() { g_sessionManager.GetLevelState().m_newItem = true; }

f32 AlchemyItemListDescriptionSpacing(int32 item) {
    const int32 language = AlchemyItemListLanguage();
    if (language == kLanguage_Korean) return 0.1f;
    if (language == kLanguage_ChineseSimplified || language == kLanguage_ChineseTraditional) return -0.3f;
    return item == 91 ? 0.3f : 0.2f;
}

}  // namespace

AlchemyItemList::Layout AlchemyItemList::GetLayout(int32 kind, bool touch, int32 language) {
    Layout l;
    if (touch) {
        l = kind == kAlchemyItemListArcana
                ? Layout{-7.0f, 7.2f, -2.2f, language == kLanguage_English ? 1.2f : 2.4f, 0.4f, nullptr}
                : Layout{-7.0f, 6.4f, -3.2f, 2.4f, 0.4f, nullptr};
    } else if (kind == kAlchemyItemListArcana) {
        l = {-3.8f, 6.6f, -1.4f, 1.0f, 0.4f, nullptr};
    } else {
        l = {-3.8f, kind == kAlchemyItemListBurst ? 1.2f : 1.8f, -1.3f, 0.8f, 0.4f, nullptr};
    }
    const bool wide = AlchemyItemListIn(language, {kLanguage_JapaneseKanji, kLanguage_JapaneseKana, kLanguage_Korean,
                                                   kLanguage_ChineseSimplified, kLanguage_ChineseTraditional});
    l.font = wide || (touch && language == kLanguage_English) ? kPixelFont : kAlchemyItemListSmallFont;
    if (language == kLanguage_JapaneseKanji) l.textDy = 0.6f;
    if (language == kLanguage_JapaneseKana) l.textDy = 0.44f;
    if (AlchemyItemListIn(language, {kLanguage_ChineseSimplified, kLanguage_ChineseTraditional})) l.textDy = 0.8f;
    if (language == kLanguage_Korean) l.textDy = touch ? 0.6f : 0.8f;
    if (!touch &&
        AlchemyItemListIn(language, {kLanguage_Korean, kLanguage_ChineseSimplified, kLanguage_ChineseTraditional})) {
        l.step -= 0.2f;
        if (language == kLanguage_Korean) {
            l.y0 += kind == kAlchemyItemListArcana ? 1.3f : 1.4f;
        } else {
            l.y0 += kind == kAlchemyItemListArcana ? 1.4f : 1.2f;
        }
    }
    return l;
}

AlchemyItemList::FrameSize AlchemyItemList::GetFrameSize(int32 kind, bool touch, int32 language) {
    if (touch) return {11, 24, -10.8f};
    const bool tall =
        AlchemyItemListIn(language, {kLanguage_Korean, kLanguage_ChineseSimplified, kLanguage_ChineseTraditional});
    if (tall) {
        if (kind == kAlchemyItemListArcana) return {10, 9, language == kLanguage_Korean ? 2.5f : 2.4f};
        return {8, 6, language == kLanguage_Korean ? -0.4f : -0.8f};
    }
    if (kind == kAlchemyItemListArcana) return {10, 8, 1.0f};
    const bool wide = AlchemyItemListIn(
        language, {kLanguage_French, kLanguage_Italian, kLanguage_Spanish, kLanguage_BrazilianPortuguese});
    return {wide ? 9 : 8, 5, -0.6f};
}

void AlchemyItemList::RowName(int32 row, char* out, size_t size) { std::snprintf(out, size, "slot_%i%i", 0, row); }

AlchemyItemList::AlchemyItemList(tbRenderPass* pass, int32 kind, tbTextComponent* nameText, tbTextComponent* descText,
                                 bool touchLayout)
    : m_kind(kind), m_touchLayout(touchLayout), m_touchInput(this), m_nameText(nameText), m_descText(descText) {
    AddComponent(&m_sound, false);
    SetupMenu();
    int32 items[DevoveItemTable::kRowCount];
    const int32 count = CollectOwnedItems(items, DevoveItemTable::kRowCount);
    m_rowCount = count;

    const int32 language = AlchemyItemListLanguage();
    const Layout layout = GetLayout(kind, touchLayout, language);
    const int32 equipped =
        kind >= 0 && kind < kAlchemyItemListEquipmentSlots ? int32(AlchemyItemListSlot().rPlayerEquipment[kind]) : 0;
    int32 initial = 0;
    for (int32 i = 0; i < count; ++i) {
        if (i < kRememberedRows) m_itemIds[i] = items[i];
        if (items[i] == equipped) initial = i;
        const tbVector3 at(layout.x0, layout.y0 + f32(i) * layout.step, kAlchemyItemListRowDepth);
        AddRow(pass, i, items[i], at, layout);
        if (touchLayout) AddTouchRow(pass, i, at, count);
    }
    // Up and down through the rows, wrapping; a single row leads to itself.
    if (!touchLayout && items[0] != 0) LinkRows(count);
    if (tbMenuItem* first = GetRow(initial)) {
        m_highlightCentre = first->GetVisualPosition();
        m_highlightCentre.x = 0.0f;
        m_currentItem = items[initial];
        m_menu->SetSelection(first->GetId(), true, false);
    }
    SetupFrame(pass, language);
    m_notifySnapshot = AlchemyItemListSlot().uEquipmentNotify;
}

// The menu and its strings, and the arrow cursor, or the touch regions in the touch layout.
void AlchemyItemList::SetupMenu() {
    m_menu = new tbMenuManager(this);
    m_menu->LoadStringTable(kAlchemyItemListStrings);
    AddComponent(m_menu, true);
    if (!m_touchLayout) {
        m_cursor = new ArrowCursor();
        m_cursor->m_moveOnSelect = false;
        m_cursor->Update(0.0f);
        AddComponent(m_cursor, true);
        m_cursor->SetFollowTarget(m_menu->GetRoot(), tbTransformFollowerComponent::kFollow_Position);
        m_cursor->SetOffset(kAlchemyItemListCursorDx, kAlchemyItemListCursorDy, 0.0f);
        m_menu->SetListener(m_cursor);
    } else {
        AddComponent(&m_touchInput, false);
    }
    m_highlightHalf =
        tbVector3(kAlchemyItemListHighlightHalfX,
                  m_kind == kAlchemyItemListArcana ? kAlchemyItemListArcanaHalfY : kAlchemyItemListHalfY, 1.0f);
}

// The owned items of the kind in table order; an empty row when there are none.
int32 AlchemyItemList::CollectOwnedItems(int32* items, int32 capacity) const {
    int32 count = 0;
    const int32 first = DevoveItemTable::GetNextOwned(m_kind, 0);
    for (int32 item = first; item != 0 && count < capacity;) {
        items[count++] = item;
        item = DevoveItemTable::GetNextOwned(m_kind, item);
        if (item == first) break;
    }
    if (count == 0) items[count++] = 0;
    return count;
}

// One row: its icon and its name (cycling colours while the item is new), and the action that
// answers with the item.
void AlchemyItemList::AddRow(tbRenderPass* pass, int32 row, int32 item, const tbVector3& at, const Layout& layout) {
    char name[16];
    tbMenuItem* entry = new tbMenuItem();
    RowName(row, name, sizeof name);
    entry->SetName(name);
    entry->SetId(entry->GetNameHash());
    entry->SetPage("alchemy");
    tbTransformComponent* place = new tbTransformComponent();
    place->SetPosition(at);
    entry->AddComponent(place, true);
    ItemIcon* icon = new ItemIcon(pass, at, false, item);
    entry->AddComponent(icon, true);
    tbTextComponent* label = new tbTextComponent();
    const char* itemName =
        item > 0 && m_menu->GetStringTable().IsLoaded() ? m_menu->GetText(ItemDefines::Get(item).nameKey) : nullptr;
    label->Init(tbTextDef(pass, layout.font)
                    .Content(itemName ? itemName : (item > 0 ? ItemDefines::Get(item).nameKey : " "))
                    .Colour(kWhite)
                    .Align(tbRenderObjectFont::kAlign_Left));
    label->SetPosition(at + tbVector3(layout.textDx, layout.textDy, 0.0f));
    label->SetVisible(true);
    entry->AddComponent(label, true);
    if (item > 0 && !DevoveItemTable::IsSeen(item)) entry->AddComponent(new TextColorCycle(label), true);
    tbMenuAction* action = new tbMenuAction(m_menu, entry->GetId());
    action->m_data = uint32(item);
    entry->AddComponent(action, true);
    m_menu->AddItem(entry);
}

// A touch row's region, and the border drawn under every row but the last.
void AlchemyItemList::AddTouchRow(tbRenderPass* pass, int32 row, const tbVector3& at, int32 count) {
    const bool arcana = m_kind == kAlchemyItemListArcana;
    const f32 halfY = arcana ? kAlchemyItemListArcanaTouchHalfY : kAlchemyItemListTouchHalfY;
    m_touchInput.AddRegion(row, tbVector3(0.0f, at.y, 0.0f),
                           tbVector3(kAlchemyItemListTouchHalfX, halfY, kAlchemyItemListTouchHalfZ));
    if (row + 1 >= count) return;
    tbAnimComponent* border = new tbAnimComponent(pass);
    if (MenuAnim::Load(border, kTouchBundle)) {
        border->PlaySequence("subMenuBorder", -1, 0.0f, true);
        border->SetFrame(0);
    }
    border->SetPosition(tbVector3(0.0f, at.y - (arcana ? kAlchemyItemListArcanaBorderDrop : kAlchemyItemListBorderDrop),
                                  kAlchemyItemListBorderDepth));
    AddComponent(border, true);
}

void AlchemyItemList::LinkRows(int32 count) {
    for (int32 i = 0; i < count; ++i) {
        char other[16];
        tbMenuAction* action = m_menu->FindActionById(GetRow(i) ? GetRow(i)->GetId() : 0);
        if (!action) continue;
        RowName((i + count - 1) % count, other, sizeof other);
        action->SetTarget(kMenuInput_Up, tbHash::HashString(other));
        RowName((i + 1) % count, other, sizeof other);
        action->SetTarget(kMenuInput_Down, tbHash::HashString(other));
    }
}

// The list's frame; in the touch layout the areas either side close the list, and the shapes
// are drawn.
void AlchemyItemList::SetupFrame(tbRenderPass* pass, int32 language) {
    if (m_touchLayout) {
        const tbVector3 half(kAlchemyItemListOutsideHalfX, kAlchemyItemListOutsideHalfY, kAlchemyItemListTouchHalfZ);
        m_touchInput.AddRegion(int32(kOutsideArea),
                               tbVector3(-kAlchemyItemListOutsideX, kAlchemyItemListOutsideY, 0.0f), half);
        m_touchInput.AddRegion(int32(kOutsideArea), tbVector3(kAlchemyItemListOutsideX, kAlchemyItemListOutsideY, 0.0f),
                               half);
        m_shapeDraw = new tbShapeDraw(pass, 0, kAlchemyItemListShapeCount);
        AddComponent(m_shapeDraw, true);
    }
    const FrameSize size = GetFrameSize(m_kind, m_touchLayout, language);
    m_frame = new TiledRectAnim(m_touchLayout ? kAlchemyItemListTouchFrame : kAlchemyItemListFrame, m_touchLayout);
    m_frame->SetRenderList(&passMenu);
    m_frame->SetSize(size.width, size.height, true);
    m_frame->SetCenteredPosition(0.0f, size.centreY, kAlchemyItemListFrameDepth);
    m_frame->m_rowsShown = size.height;
    m_frame->SetVisible(true);
    AddComponent(m_frame, true);
}

AlchemyItemList::~AlchemyItemList() {
    // A list deleted while open leaves its item looked at.
    if (m_currentItem > 0) DevoveItemTable::MarkSeen(m_currentItem);
    if (m_touchLayout) RemoveComponent(&m_touchInput);
    RemoveComponent(&m_sound);
}

tbMenuItem* AlchemyItemList::GetRow(int32 row) const {
    char name[16];
    RowName(row, name, sizeof name);
    return m_menu->FindItemByName(name);
}

tbTextComponent* AlchemyItemList::GetRowName(int32 row) const {
    tbMenuItem* item = GetRow(row);
    return item ? item->FindComponent<tbTextComponent>() : nullptr;
}

TextColorCycle* AlchemyItemList::GetRowCycle(int32 row) const {
    tbMenuItem* item = GetRow(row);
    return item ? item->FindComponent<TextColorCycle>() : nullptr;
}

int32 AlchemyItemList::RowOfId(uint32 id) const {
    for (int32 row = 0; row < m_rowCount; ++row) {
        const tbMenuItem* item = GetRow(row);
        if (item && item->GetId() == id) return row;
    }
    return -1;
}

void AlchemyItemList::ShowTexts(int32 item) {
    if (item > 0) {
        SetItemTexts(item, m_nameText, m_descText, m_menu->GetStringTable());
        if (m_descText) m_descText->SetSpacing(AlchemyItemListDescriptionSpacing(item));
    } else {
        if (m_nameText) m_nameText->SetText(" ");
        if (m_descText) m_descText->SetText(" ");
    }
}

void AlchemyItemList::MarkRowSeen(int32 row) {
    const int32 item = row >= 0 && row < kRememberedRows ? m_itemIds[row] : 0;
    if (item <= 0) return;
    if (!DevoveItemTable::IsSeen(item)) DevoveItemTable::MarkSeen(item);
    if (TextColorCycle* cycle = GetRowCycle(row)) cycle->m_bEnabled = 0;
    if (tbTextComponent* name = GetRowName(row)) name->SetColor(kWhite);
}

bool AlchemyItemList::CanChangeSelection(uint32, uint32) { return !m_chosen; }

void AlchemyItemList::OnSelectionChanged(uint32 newId) {
    if (m_skipSelectSound) {
        m_skipSelectSound = false;
    } else {
        MenuSound::Play(m_sound, kSound_Move, MenuSound::kScene_Game);
    }
    if (!m_nameText || !m_descText) return;
    const tbMenuAction* action = m_menu->FindActionById(newId);
    if (!action) return;
    const int32 item = int32(action->m_data);
    if (m_kind >= 0 && m_kind < 10) AlchemyItemListSlot().rPlayerEquipment[m_kind] = uint32(item);
    m_currentItem = item;
    MarkGearChanged();
    ShowTexts(item);
    if (item > 0) MarkRowSeen(RowOfId(newId));
}

void AlchemyItemList::OnSelectAction(uint32 id) {
    if (m_chosen || m_touchLayout) return;
    if (m_selectState == 0) {
        m_selectState = 1;
        return;
    }
    m_chosen = true;
    m_selectState = 2;
    MenuSound::Play(m_sound, kSound_Choose, MenuSound::kScene_Interface);
    m_chosenTime = kChosenBlink;
    m_chosenItem = m_menu->FindItemById(id);
}

void AlchemyItemList::OnSecondaryAction(uint32) {
    // A pad list is left only by choosing.
    if (!m_chosen && !m_touchLayout) MenuSound::Play(m_sound, kSound_Refused, MenuSound::kScene_Interface);
}

void AlchemyItemList::OnTouchArea(int32 id) {
    if (id == int32(kOutsideArea)) {
        if (m_skipSelectSound) {
            m_skipSelectSound = false;
        } else {
            MenuSound::Play(m_sound, kSound_Leave, MenuSound::kScene_Game);
        }
        m_chosen = true;
        return;
    }
    tbMenuItem* entry = GetRow(id);
    if (!entry) {
        m_currentItem = 0;
        return;
    }
    m_chosenTime = kTouchHold;
    if (m_touchLayout) m_selectState = 0;
    const tbVector3 at = entry->GetVisualPosition();
    const bool sameRow = m_chosen && std::fabs(m_highlightCentre.y - at.y) < 1e-4f;
    if (!sameRow) {
        if (m_skipSelectSound) {
            m_skipSelectSound = false;
        } else {
            if (m_sound.IsPlaying(kSound_Move)) m_sound.Stop(kSound_Move, true);
            MenuSound::Play(m_sound, kSound_Move, MenuSound::kScene_Game);
        }
        MarkGearChanged();
    }
    m_highlightCentre = tbVector3(0.0f, at.y, at.z);
    const int32 item = id < kRememberedRows ? m_itemIds[id] : int32(m_menu->FindActionById(entry->GetId())->m_data);
    m_currentItem = item;
    if (m_kind >= 0 && m_kind < 10) AlchemyItemListSlot().rPlayerEquipment[m_kind] = uint32(item);
    ShowTexts(item);
    MarkRowSeen(id);
    m_chosen = true;
}

void AlchemyItemList::OnTouchEnd(int32) {
    if (m_selectState != 0) return;
    m_selectState = 1;
    m_chosenTime = kTouchEndHold;
}

void AlchemyItemList::Update(float dt) {
    const int32 equipped = m_kind >= 0 && m_kind < 10 ? int32(AlchemyItemListSlot().rPlayerEquipment[m_kind]) : 0;
    if (m_currentItem != equipped) {
        // Changed from elsewhere (a quick menu, the touch page): follow it.
        int32 row = -1;
        for (int32 i = 0; i < kRememberedRows && i < m_rowCount; ++i)
            if (m_itemIds[i] == equipped) row = i;
        if (row >= 0) {
            m_skipSelectSound = true;
            if (tbMenuItem* entry = GetRow(row)) m_menu->SetSelection(entry->GetId(), true, false);
            m_skipSelectSound = true;
            OnTouchArea(row);
            m_chosen = false;
            if (m_touchLayout) MarkGearChanged();
        }
        if (!m_touchLayout) {
            m_chosenTime = 0.0f;
            m_selectState = 1;
            if (m_chosenItem) m_chosenItem->SetVisible(true, true, true);
        }
    }
    if (m_chosenTime > 0.0f) {
        m_chosenTime -= dt;
        if (!m_touchLayout && m_cursor) {
            m_cursor->m_timeRunning = true;
            m_cursor->SetVisible(true);
        }
        if (m_chosenItem) {
            const bool shown = int32(std::floor(m_chosenTime * 60.0f)) % 10 < 5;
            m_chosenItem->SetVisible(shown, true, true);
        }
    }
    const uint32 notify = AlchemyItemListSlot().uEquipmentNotify;
    if (notify != m_notifySnapshot) {
        for (int32 row = 0; row < kRememberedRows && row < m_rowCount; ++row) {
            if (m_itemIds[row] <= 0 || !DevoveItemTable::IsSeen(m_itemIds[row])) continue;
            if (TextColorCycle* cycle = GetRowCycle(row)) cycle->m_bEnabled = 0;
            if (tbTextComponent* name = GetRowName(row)) name->SetColor(kWhite);
        }
        m_notifySnapshot = notify;
    }
    if (m_touchLayout && m_currentItem != 0 && m_shapeDraw) {
        tbShape box;
        box.SetCenter(m_highlightCentre);
        box.SetHalfExtents(m_highlightHalf);
        m_shapeDraw->AddRect(box, kHighlightColour, false);
    }
    UpdateComponents(dt);
}
