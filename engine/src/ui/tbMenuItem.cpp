#include "ui/tbMenuItem.h"

#include <cstring>

#include "anim/tbAnimComponent.h"
#include "core/tbHash.h"
#include "scene/tbTransformComponent.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuFrame.h"

namespace {
constexpr uint32 kMaxVisualsPerKind = 32;
constexpr uint32 kMaxTexts = 5;
}  // namespace

tbMenuItem::tbMenuItem() : m_menuNode(this) {}

void tbMenuItem::SetName(const char* name) {
    strncpy(m_name, name ? name : "", kNameLength - 1);
    m_name[kNameLength - 1] = 0;
    m_nameHash = tbHash::HashString(m_name);
}

bool tbMenuItem::IsNamed(const char* name) const { return tbHash::HashString(name) == m_nameHash; }

void tbMenuItem::SetPage(const char* pageName) { m_pageHash = tbHash::HashString(pageName); }

tbTransformComponent* tbMenuItem::GetVisual() const {
    // The first plain transform; the visuals are followers and come after it.
    return static_cast<tbTransformComponent*>(FindComponent(tbTransformComponent::GetStaticTypeId()));
}

tbVector3 tbMenuItem::GetVisualPosition() const {
    const tbTransformComponent* visual = GetVisual();
    return visual ? visual->GetPosition() : tbVector3();
}

void tbMenuItem::SetVisible(bool visible, bool force, bool update) {
    if (m_visible == visible && !force) return;
    m_visible = visible;
    tbComponent* found[kMaxVisualsPerKind];
    uint32 n = FindComponents(kMaxVisualsPerKind, found, tbAnimComponent::GetStaticTypeId());
    for (uint32 i = 0; i < n; ++i) {
        tbAnimComponent* anim = static_cast<tbAnimComponent*>(found[i]);
        if (anim->IsVisible() != visible) anim->SetVisible(visible);
        if (update) anim->Update(0.0f);
    }
    n = FindComponents(kMaxVisualsPerKind, found, tbTextComponent::GetStaticTypeId());
    for (uint32 i = 0; i < n; ++i) {
        tbTextComponent* text = static_cast<tbTextComponent*>(found[i]);
        text->SetVisible(visible);
        if (update) text->Update(0.0f);
    }
    n = FindComponents(kMaxVisualsPerKind, found, tbMenuFrame::GetStaticTypeId());
    for (uint32 i = 0; i < n; ++i) {
        tbMenuFrame* frame = static_cast<tbMenuFrame*>(found[i]);
        frame->SetHidden(visible);
        if (update) frame->Update(0.0f);
    }
}

void tbMenuItem::SetText(const char* text) {
    tbComponent* found[kMaxTexts];
    const uint32 n = FindComponents(kMaxTexts, found, tbTextComponent::GetStaticTypeId());
    for (uint32 i = 0; i < n; ++i) {
        tbTextComponent* component = static_cast<tbTextComponent*>(found[i]);
        component->SetText(text ? text : "", 0);
        component->Relayout();
    }
}

void tbMenuItem::SetTextBoxWidth(f32 width) {
    tbComponent* found[kMaxTexts];
    const uint32 n = FindComponents(kMaxTexts, found, tbTextComponent::GetStaticTypeId());
    for (uint32 i = 0; i < n; ++i) static_cast<tbTextComponent*>(found[i])->SetBox(true, width, 0.0f, nullptr);
}

void tbMenuItem::SetTextColor(uint32 colour) {
    tbComponent* found[kMaxTexts];
    const uint32 n = FindComponents(kMaxTexts, found, tbTextComponent::GetStaticTypeId());
    for (uint32 i = 0; i < n; ++i) static_cast<tbTextComponent*>(found[i])->SetColor(colour);
}
