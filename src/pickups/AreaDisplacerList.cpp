#include "pickups/AreaDisplacerList.h"

#include "core/tbAssert.h"

AreaDisplacerList* AreaDisplacerList::s_singleton = nullptr;

AreaDisplacerList::AreaDisplacerList() {
    TB_ASSERT(s_singleton == NULL);
    s_singleton = this;
}

AreaDisplacerList::~AreaDisplacerList() {
    m_zones.Clear();
    s_singleton = nullptr;
}

void AreaDisplacerList::Add(Zone* zone) {
    if (!zone || zone->node.IsLinked()) return;
    if (!s_singleton) new AreaDisplacerList();
    s_singleton->m_zones.PushBack(&zone->node);
}

void AreaDisplacerList::Remove(Zone* zone) {
    if (!zone || !s_singleton || zone->node.GetList() != &s_singleton->m_zones) return;
    s_singleton->m_zones.Remove(&zone->node);
    if (s_singleton->m_zones.IsEmpty()) delete s_singleton;
}

int32 AreaDisplacerList::GetCount() const {
    int32 count = 0;
    for (const tbListNode* node = m_zones.GetHead(); node; node = node->GetNext()) ++count;
    return count;
}
