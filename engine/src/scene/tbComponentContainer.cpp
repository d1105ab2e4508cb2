#include "scene/tbComponentContainer.h"

#include "scene/tbComponent.h"

tbComponentContainer::~tbComponentContainer() {
    while (tbListNode* node = m_components.GetHead()) {
        tbComponent* c = node->Get<tbComponent>();
        m_components.Remove(node);
        if (!c) break;
        if (c->m_owned) delete c;
    }
}

void tbComponentContainer::AddComponent(tbComponent* c, bool owned) {
    m_components.PushBack(&c->m_node);
    c->m_owner = this;
    c->m_owned = owned ? 1 : 0;
}

void tbComponentContainer::InsertComponent(tbComponent* c, tbComponent* before, bool owned) {
    m_components.InsertBefore(&c->m_node, before ? &before->m_node : nullptr);
    c->m_owner = this;
    c->m_owned = owned ? 1 : 0;
}

void tbComponentContainer::RemoveComponent(tbComponent* c) {
    c->m_owner = nullptr;
    m_components.Remove(&c->m_node);
}

tbComponent* tbComponentContainer::FindComponent(int32 typeId) const {
    for (tbListNode* n = m_components.GetHead(); n; n = n->GetNext()) {
        tbComponent* c = n->Get<tbComponent>();
        if (c && c->IsType(typeId)) return c;
    }
    return nullptr;
}

uint32 tbComponentContainer::FindComponents(uint32 count, tbComponent** out, int32 typeId) const {
    uint32 found = 0;
    for (tbListNode* n = m_components.GetHead(); n && found < count; n = n->GetNext()) {
        tbComponent* c = n->Get<tbComponent>();
        if (c && c->IsType(typeId)) out[found++] = c;
    }
    return found;
}

void tbComponentContainer::DestroyComponentOfType(int32 typeId) {
    tbComponent* c = FindComponent(typeId);
    if (!c) return;
    m_components.Remove(&c->m_node);
    c->m_owner = nullptr;
    delete c;
}

void tbComponentContainer::UpdateComponents(float dt) {
    m_components.ForEach<tbComponent>([dt](tbComponent* c) { c->Update(dt); });
}
