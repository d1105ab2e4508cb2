#include "ui/tbMenuManager.h"

#include <cstring>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformFollowerComponent.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "text/tbTextFormatter.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuDebugRect.h"
#include "ui/tbMenuFormat.h"
#include "ui/tbMenuFrame.h"
#include "ui/tbMenuImplementor.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuListener.h"

namespace {

enum RowKind { kKind_Plain, kKind_Start, kKind_Page, kKind_ButtonC };

struct PolledRow {
    const char* action;
    int32 input;
    uint32 family;
    RowKind kind;
};

// Polled in this order every frame: of two rows that give the same (or an opposite) input,
// the earlier one acts.
constexpr PolledRow kPolledRows[] = {
    {"up", kMenuInput_Up, 1, kKind_Plain},
    {"down", kMenuInput_Down, 1, kKind_Plain},
    {"left", kMenuInput_Left, 1, kKind_Plain},
    {"right", kMenuInput_Right, 1, kKind_Plain},
    {"upMenu", kMenuInput_Up, 2, kKind_Plain},
    {"downMenu", kMenuInput_Down, 2, kKind_Plain},
    {"leftMenu", kMenuInput_Left, 2, kKind_Plain},
    {"rightMenu", kMenuInput_Right, 2, kKind_Plain},
    {"start", kMenuInput_Select, 0, kKind_Start},
    {"buttonL", kMenuInput_PageLeft, 0, kKind_Page},
    {"buttonR", kMenuInput_PageRight, 0, kKind_Page},
    {"selectMenu", kMenuInput_Select, 2, kKind_Plain},
    {"cancelMenu", kMenuInput_Secondary, 2, kKind_Plain},
    {"buttonA", kMenuInput_Select, 1, kKind_Plain},
    {"buttonB", kMenuInput_Secondary, 1, kKind_Plain},
    {"buttonC", kMenuInput_Select, 1, kKind_ButtonC},
};

constexpr f32 kIdleSecondaryTime = 0.5f;
constexpr f32 kTileSize = 1.6f;
constexpr f32 kLayoutScale = 0.1f;
// An item's picture and label move and scale with its placement.
constexpr uint32 kItemFollow =
    tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale;

tbMenuManager::GameHooks s_menuHooks;

tbMenuAction* ActionOf(const tbMenuItem* item) {
    return item ? static_cast<tbMenuAction*>(item->FindComponent(tbMenuAction::GetStaticTypeId())) : nullptr;
}

uint32 LookUpColour(const char* name) {
    if (!name[0] || !g_namedColors) return kWhite;
    for (int32 i = 0; i < g_namedColorCount; ++i)
        if (g_namedColors[i].name && strcmp(g_namedColors[i].name, name) == 0) return g_namedColors[i].colour;
    return kWhite;
}

}  // namespace

void tbMenuManager::SetGameHooks(const GameHooks& hooks) { s_menuHooks = hooks; }
const tbMenuManager::GameHooks& tbMenuManager::GetGameHooks() { return s_menuHooks; }

tbMenuManager::tbMenuManager(tbMenuImplementor* implementor) : m_pImplementor(implementor), m_renderPass(&passMenu) {}

tbMenuManager::~tbMenuManager() {
    RemoveAllItems();
    if (m_layoutRef) m_layoutRef->Release();
    m_layoutRef = nullptr;
    m_stringTable.Release();
}

// ---------------------------------------------------------------------------------------------
// Items

void tbMenuManager::RemoveAllItems() {
    while (tbListNode* node = m_items.GetHead()) {
        m_items.Remove(node);
        delete node->Get<tbMenuItem>();
    }
    m_pSelection = nullptr;
    m_previousSelection = nullptr;
}

void tbMenuManager::AddItem(tbMenuItem* item) { m_items.PushBack(&item->GetMenuNode()); }

void tbMenuManager::RemoveItem(tbMenuItem* item) {
    if (!item || item->GetMenuNode().GetList() != &m_items) return;
    m_items.Remove(&item->GetMenuNode());
}

tbMenuItem* tbMenuManager::FindItemByName(const char* name) const {
    const uint32 hash = tbHash::HashString(name);
    for (tbListNode* n = m_items.GetHead(); n; n = n->GetNext())
        if (n->Get<tbMenuItem>()->GetNameHash() == hash) return n->Get<tbMenuItem>();
    return nullptr;
}

tbMenuItem* tbMenuManager::FindItemById(uint32 id) const {
    for (tbListNode* n = m_items.GetHead(); n; n = n->GetNext())
        if (n->Get<tbMenuItem>()->GetId() == id) return n->Get<tbMenuItem>();
    return nullptr;
}

tbMenuAction* tbMenuManager::FindActionById(uint32 id) const { return ActionOf(FindItemById(id)); }

tbMenuItem* tbMenuManager::GetSelectedItem() const {
    return m_pSelection ? FindItemById(m_pSelection->GetValue()) : nullptr;
}

uint32 tbMenuManager::GetSelectedId() const { return m_pSelection ? m_pSelection->GetValue() : 0; }

// ---------------------------------------------------------------------------------------------
// Selection and events

void tbMenuManager::CopyPlacement(const tbMenuItem* item) {
    const tbTransformComponent* visual = item ? item->GetVisual() : nullptr;
    if (!visual) return;
    m_anchor.SetPosition(visual->GetPosition());
    m_anchor.SetScale(visual->GetScale());
    m_anchor.SetAngle(visual->GetAngle());
}

void tbMenuManager::SetSelection(uint32 id, bool immediate, bool held) {
    tbMenuAction* current = m_pSelection;
    m_previousSelection = current;
    if (current && !m_pImplementor) TB_ASSERT_TEXT("m_pSelection == NULL || m_pImplementor");
    if (current && m_pImplementor && !m_pImplementor->CanChangeSelection(current->GetValue(), id)) return;

    tbMenuItem* item = FindItemById(id);
    if (m_pImplementor) {
        m_pImplementor->OnSelectionChanged(id);
        // The implementor may have rebuilt the items.
        item = FindItemById(id);
        if (item) {
            CopyPlacement(item);
            if (tbMenuAction* action = ActionOf(item)) m_pSelection = action;
        }
    }
    if (m_listener) m_listener->OnSelectionChanged(item, immediate);
    if (m_pSelection != current) {
        if (current) current->OnDeselected();
        if (m_pSelection) m_pSelection->Activate(held);
    }
}

void tbMenuManager::Select(uint32 id) {
    if (m_pImplementor) m_pImplementor->OnSelectAction(id);
    if (m_listener) m_listener->OnItemSelected(FindItemById(id));
}

void tbMenuManager::Secondary(uint32 id) {
    if (m_pImplementor) m_pImplementor->OnSecondaryAction(id);
    if (m_listener) m_listener->OnItemSecondary(FindItemById(id));
}

void tbMenuManager::UpdateCursorTarget() { CopyPlacement(GetSelectedItem()); }

void tbMenuManager::SetListenerVisible(bool visible) {
    if (m_listener) m_listener->SetVisible(visible);
}

tbVector3 tbMenuManager::GetInputDirection(int32 input) {
    switch (input) {
        case kMenuInput_Up: return tbVector3(0.0f, 1.0f, 0.0f);
        case kMenuInput_Down: return tbVector3(0.0f, -1.0f, 0.0f);
        case kMenuInput_Left: return tbVector3(-1.0f, 0.0f, 0.0f);
        case kMenuInput_Right: return tbVector3(1.0f, 0.0f, 0.0f);
        default: return tbVector3(0.0f, 0.0f, 0.0f);
    }
}

// ---------------------------------------------------------------------------------------------
// Navigation editing

void tbMenuManager::InsertAction(uint32 insertId, uint32 previousId, uint32 nextId, uint32 direction,
                                 uint32 oppositeDirection) {
    tbMenuAction* pInsertAction = FindActionById(insertId);
    tbMenuAction* pPreviousAction = FindActionById(previousId);
    tbMenuAction* pNextAction = FindActionById(nextId);
    if (!(pInsertAction && pPreviousAction && pNextAction)) {
        TB_ASSERT_TEXT("pInsertAction && pPreviousAction && pNextAction", "ids %u %u %u", insertId, previousId, nextId);
        return;
    }
    pPreviousAction->SetTarget(direction, insertId);
    pInsertAction->SetTarget(direction, nextId);
    pNextAction->SetTarget(oppositeDirection, insertId);
    pInsertAction->SetTarget(oppositeDirection, previousId);
}

void tbMenuManager::AppendAction(uint32 insertId, uint32 afterId, uint32 direction, uint32 oppositeDirection) {
    tbMenuAction* pAppendAction = FindActionById(afterId);
    if (!pAppendAction) {
        if (afterId != 0) TB_ASSERT_TEXT("pAppendAction", "id %u", afterId);
        return;
    }
    uint32 next = pAppendAction->GetTarget(direction);
    if (next == 0) next = afterId;
    InsertAction(insertId, afterId, next, direction, oppositeDirection);
}

void tbMenuManager::RemoveAction(uint32 id, bool deleteItem) {
    tbMenuItem* item = FindItemById(id);
    tbMenuAction* action = ActionOf(item);
    if (action) {
        for (uint32 d = 0; d < kMenuInputDirCount; ++d) {
            const uint32 target = action->GetTarget(d);
            if (target == 0) continue;
            tbMenuAction* neighbour = FindActionById(target);
            if (!neighbour) continue;
            uint32 back = 0;
            while (back < kMenuInputDirCount && neighbour->GetTarget(back) != id) ++back;
            if (back != 0 && back < kMenuInputDirCount) neighbour->SetTarget(back, action->GetTarget(back));
        }
    }
    if (deleteItem && item) {
        RemoveItem(item);
        if (action && m_pSelection == action) m_pSelection = nullptr;
        if (action && m_previousSelection == action) m_previousSelection = nullptr;
        delete item;
    }
}

// ---------------------------------------------------------------------------------------------
// Polling

void tbMenuManager::Update(float dt) {
    m_lastDt = dt;
    m_items.ForEach<tbMenuItem>([dt](tbMenuItem* item) { item->UpdateComponents(dt); });
    m_held = false;
    if (!m_enabled || tbGameFlow::IsChangingState()) return;
    Poll();
}

void tbMenuManager::MarkHandled(int32 input, bool* handled) const {
    handled[input] = true;
    switch (input) {
        case kMenuInput_Up: handled[kMenuInput_Down] = true; break;
        case kMenuInput_Down: handled[kMenuInput_Up] = true; break;
        case kMenuInput_Left: handled[kMenuInput_Right] = true; break;
        case kMenuInput_Right: handled[kMenuInput_Left] = true; break;
        case kMenuInput_Select:
        case kMenuInput_Secondary:
            handled[input == kMenuInput_Select ? kMenuInput_Secondary : kMenuInput_Select] = true;
            handled[kMenuInput_Cancel] = handled[kMenuInput_PageLeft] = handled[kMenuInput_PageRight] = true;
            break;
        case kMenuInput_PageLeft: handled[kMenuInput_PageRight] = true; break;
        case kMenuInput_PageRight: handled[kMenuInput_PageLeft] = true; break;
        default: break;
    }
}

void tbMenuManager::RouteUnselected(int32 input, bool pressed) {
    if (input == kMenuInput_Select) {
        Select(0);
    } else if (input == kMenuInput_Secondary && pressed) {
        Secondary(0);
    } else if (input == kMenuInput_Cancel && pressed) {
        if (m_pImplementor) m_pImplementor->OnCancelAction(0);
    } else if ((input == kMenuInput_PageLeft || input == kMenuInput_PageRight) && pressed) {
        if (m_pImplementor) m_pImplementor->OnPageAction(input == kMenuInput_PageLeft ? -1 : 1);
    } else if (m_forwardUnhandled && m_pImplementor) {
        m_pImplementor->OnUnboundDirection(input);
    }
}

void tbMenuManager::Poll() {
    bool handled[kMenuInput_Count] = {};
    bool idle = false;
    const bool swapped = s_menuHooks.isConfirmCancelSwapped && s_menuHooks.isConfirmCancelSwapped();
    for (const PolledRow& row : kPolledRows) {
        if ((m_familyFilter == kFamily_SkipMenu && row.family == 2) ||
            (m_familyFilter == kFamily_SkipPad && row.family == 1))
            continue;
        if (row.kind == kKind_Page && !(s_menuHooks.isRelicQuickSelect && s_menuHooks.isRelicQuickSelect())) continue;
        if (row.kind == kKind_Start && m_ignoreStart) continue;

        const char* name = row.action;
        if (s_menuHooks.remapActionName) {
            if (const char* remapped = s_menuHooks.remapActionName(name)) name = remapped;
        }
        if (m_startCancels && strcmp(name, "selectMenu") == 0) name = "selectMenuBPadOnly";

        int32 input = row.input;
        if (m_startCancels && row.kind == kKind_Start) input = kMenuInput_Cancel;
        if (row.kind == kKind_ButtonC && m_buttonCFollowsSwap)
            input = swapped ? kMenuInput_Select : kMenuInput_Secondary;

        bool pressed = false;
        bool held = false;
        for (uint32 p = m_firstPlayer; p < m_firstPlayer + m_playerCount && tbInput::Exists(); ++p) {
            if (p >= TB_CONTROLLERS_MAX) break;
            tbController* controller = tbInput::GetControllerForPlayer(int32(p));
            if (!controller) continue;
            if (m_idleSecondary && controller->GetIdleTime() >= kIdleSecondaryTime) idle = true;
            if (!controller->IsEnabled()) continue;
            const int32 action = controller->FindAction(name);
            if (action < 0) continue;
            if (controller->ActionPressedByIndex(action) != 0.0f) pressed = true;
            if (controller->ActionHeldTimeByIndex(action) != 0.0f) held = true;
        }
        m_held = held;

        const bool horizontal = input == kMenuInput_Left || input == kMenuInput_Right;
        if (m_verticalFirst && horizontal && (handled[kMenuInput_Up] || handled[kMenuInput_Down])) continue;

        if (m_idleSecondary && idle) {
            if (m_pImplementor) m_pImplementor->OnSecondaryAction(0);
            if (m_listener) m_listener->OnItemSecondary(FindItemById(0));
            continue;
        }
        if (!(pressed || held) || handled[input]) continue;
        MarkHandled(input, handled);

        if (m_pSelection && (!m_pImplementor || m_pImplementor->AcceptsSelectionInput())) {
            m_pSelection->OnInput(input, held);
        } else {
            RouteUnselected(input, pressed);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Layouts and pages

void tbMenuManager::LoadStringTable(const char* path) {
    if (!path || !path[0]) return;
    m_stringTable.Load(path, tbPlatform::GetInstance().GetLanguage());
}

void tbMenuManager::SetLayout(const char* layoutPath, const char* stringTablePath) {
    LoadStringTable(stringTablePath);
    // Acquired before the old one is let go, so the same path stays loaded.
    tbMenuFormat* layout = layoutPath ? tbMenuFormat::Acquire(layoutPath) : nullptr;
    if (m_layoutRef) m_layoutRef->Release();
    m_layoutRef = layout;
}

void tbMenuManager::LoadPage(const char* name) {
    if (!m_layoutRef) {
        TB_ASSERT_TEXT("m_layoutRef", "LoadPage(%s) without a layout", name ? name : "null");
        return;
    }
    tbVector3 screenOffset;
    if (m_applyScreenOffset && tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetScreenOffset(&screenOffset);

    for (uint32 p = 0; p < m_layoutRef->GetPageCount(); ++p) {
        const tbMenuFormat::Page* page = m_layoutRef->GetPage(p);
        if (name && strcmp(page->name, name) != 0) continue;
        for (uint32 i = 0; i < page->itemCount; ++i) {
            const tbMenuFormat::Item& record = page->items[i];
            if (record.skip != 0 || record.platform > 1) continue;
            if (record.variant != 0 && record.variant != m_variant) continue;

            AddItem(BuildItem(*page, record, screenOffset));
        }
    }

    if (m_pImplementor) {
        m_pImplementor->OnPageBuilt(0);
        if (m_pSelection) {
            CopyPlacement(GetSelectedItem());
            m_pImplementor->OnSelectionChanged(m_pSelection->GetValue());
        }
    }
    if (m_listener && m_pSelection) m_listener->OnSelectionChanged(GetSelectedItem(), true);
}

tbMenuItem* tbMenuManager::BuildItem(const tbMenuFormat::Page& page, const tbMenuFormat::Item& record,
                                     const tbVector3& screenOffset) {
    tbMenuItem* item = new tbMenuItem();
    item->SetId(record.id);
    item->SetName(record.name);
    item->SetPage(page.name);

    const tbVector3 position = tbVector3(record.x * kLayoutScale, record.y * kLayoutScale, record.z) + screenOffset;
    tbTransformComponent* visual = new tbTransformComponent();
    visual->SetPosition(position);
    item->AddComponent(visual, true);
    if (record.animPath[0]) AddItemAnim(item, record, visual);
    if (record.text[0]) AddItemLabel(item, record, visual);
    AddItemFrame(item, record, position);
    const uint32* t = record.targets;
    if (t[0] || t[1] || t[2] || t[3]) AddItemAction(item, record);
    return item;
}

void tbMenuManager::AddItemAnim(tbMenuItem* item, const tbMenuFormat::Item& record, tbTransformComponent* visual) {
    tbAnimComponent* anim = new tbAnimComponent(m_renderPass);
    anim->SetAnimResource(record.animPath);
    if (record.animName[0]) anim->PlaySequence(record.animName, -1, 1.0f, false);
    anim->SetFollowTarget(visual, kItemFollow);
    anim->GetRenderObject().m_drawDepth = record.depth;
    item->AddComponent(anim, true);
    if (s_menuHooks.localizeMenuAnim) s_menuHooks.localizeMenuAnim(anim);
}

void tbMenuManager::AddItemLabel(tbMenuItem* item, const tbMenuFormat::Item& record, tbTransformComponent* visual) {
    const char* text = record.text;
    if (m_stringTable.IsLoaded() && strcmp(text, " ") != 0 && strlen(text) > 1) {
        if (const char* looked = m_stringTable.GetString(text)) text = looked;
    }
    uint32 align = tbRenderObjectFont::kAlign_Left | tbRenderObjectFont::kAlign_Top;
    if (record.flags & tbMenuFormat::kFlag_CentreX)
        align = tbRenderObjectFont::kAlign_Centre | tbRenderObjectFont::kAlign_Top;
    if (record.flags & tbMenuFormat::kFlag_CentreY)
        align = (align & ~uint32(tbRenderObjectFont::kAlign_Top)) | tbRenderObjectFont::kAlign_Middle;
    if (record.flags & tbMenuFormat::kFlag_AlignRight)
        align = (align & ~uint32(tbRenderObjectFont::kAlign_Left)) | tbRenderObjectFont::kAlign_Right;
    tbTextComponent* label = new tbTextComponent();
    label->Init(tbTextDef(m_renderPass, kDefaultFont)
                    .Content(text)
                    .Colour(LookUpColour(record.colorName))
                    .Box(record.width > 0.0f, record.width > 0.0f ? record.width : 0.0f, 0.0f)
                    .Align(align)
                    .UpperCase(true)
                    .FontOption(record.languageMask));
    label->GetRenderObject().SetPixelSnap(true);
    label->SetFollowTarget(visual, kItemFollow);
    label->SetDepth(record.depth);
    label->SetVisible(true);
    label->Relayout();
    label->Update(1.0f / 60.0f);
    if (label->GetLineCount() > 1) {
        label->SetSpacing(0.2f);
        label->Relayout();
    }
    item->AddComponent(label, true);
}

void tbMenuManager::AddItemFrame(tbMenuItem* item, const tbMenuFormat::Item& record, const tbVector3& position) {
    if (record.frameStyle == -1) {
        tbMenuDebugRect* rect = new tbMenuDebugRect(m_renderPass, position);
        item->AddComponent(rect, true);
    } else if (record.frameStyle != 0 && s_menuHooks.createFrame) {
        if (tbMenuFrame* frame = s_menuHooks.createFrame(record.frameStyle)) {
            if (record.frameTileData > 0) frame->m_useTileOffsets = true;
            frame->SetSize(int32(record.width), int32(record.height), 1);
            f32 fx = position.x, fy = position.y;
            if (record.flags & tbMenuFormat::kFlag_CentreX) fx -= record.width * 0.5f * kTileSize;
            if (record.flags & tbMenuFormat::kFlag_CentreY) fy += record.height * 0.5f * kTileSize;
            frame->SetPosition(fx, fy, position.z);
            frame->SetDepth(record.depth);
            item->AddComponent(frame, true);
        }
    }
}

void tbMenuManager::AddItemAction(tbMenuItem* item, const tbMenuFormat::Item& record) {
    const uint32* t = record.targets;
    tbMenuAction* action = new tbMenuAction(this, record.id);
    action->SetTarget(kMenuInput_Up, t[0]);
    action->SetTarget(kMenuInput_Down, t[1]);
    action->SetTarget(kMenuInput_Left, t[2]);
    action->SetTarget(kMenuInput_Right, t[3]);
    item->AddComponent(action, true);
    if (!m_pSelection) m_pSelection = action;
}

void tbMenuManager::RemovePage(const char* name) {
    const uint32 hash = tbHash::HashString(name);
    bool selectionGone = false;
    m_items.ForEach<tbMenuItem>([&](tbMenuItem* item) {
        if (name && item->GetPageHash() != hash) return;
        tbMenuAction* action = ActionOf(item);
        if (action && action == m_pSelection) selectionGone = true;
        if (action && action == m_previousSelection) m_previousSelection = nullptr;
        RemoveItem(item);
        delete item;
    });
    if (selectionGone) {
        m_pSelection = nullptr;
        if (m_listener) m_listener->OnSelectionChanged(nullptr, true);
    }
}

void tbMenuManager::RefreshTexts() {
    if (m_stringTable.IsLoaded()) m_stringTable.RefreshLanguage(tbPlatform::GetInstance().GetLanguage());
    if (s_menuHooks.localizeMenuAnim) {
        m_items.ForEach<tbMenuItem>([](tbMenuItem* item) {
            if (tbAnimComponent* anim = item->FindComponent<tbAnimComponent>()) s_menuHooks.localizeMenuAnim(anim);
        });
    }
    if (m_pImplementor) m_pImplementor->OnTextsRefreshed();
}

void tbMenuManager::SetItemsVisible(bool visible) {
    m_items.ForEach<tbMenuItem>([visible](tbMenuItem* item) { item->SetVisible(visible, false, false); });
}

tbTransformComponent* tbMenuManager::MoveItemVisual(uint32 id, const tbVector3& delta) {
    tbMenuItem* item = FindItemById(id);
    tbTransformComponent* visual = item ? item->GetVisual() : nullptr;
    if (visual) visual->SetPosition(visual->GetPosition() + delta);
    return visual;
}

tbTransformComponent* tbMenuManager::SetItemVisualPosition(uint32 id, const tbVector3& position) {
    tbMenuItem* item = FindItemById(id);
    tbTransformComponent* visual = item ? item->GetVisual() : nullptr;
    if (visual) visual->SetPosition(position);
    return visual;
}
