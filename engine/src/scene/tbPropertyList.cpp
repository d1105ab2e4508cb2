#include "scene/tbPropertyList.h"

#include <cstdlib>
#include <cstring>

#include "core/tbHash.h"
#include "core/tbMemory.h"

tbPropertyList::tbPropertyList(const tbProperty* entries, uint32 count) : m_count(count), m_entries(nullptr) {
    if (count == 0) return;
    m_entries = static_cast<tbProperty*>(tbMemory::Alloc(sizeof(tbProperty) * count));
    if (!m_entries) {
        m_count = 0;
        return;
    }
    std::memcpy(m_entries, entries, sizeof(tbProperty) * count);
}

tbPropertyList::~tbPropertyList() { tbMemory::Free(m_entries); }

const tbProperty* tbPropertyList::Find(const tbProperty* entries, uint32 count, uint32 hash) {
    for (uint32 i = 0; i < count; ++i) {
        if (entries[i].m_nameHash == hash) return &entries[i];
    }
    return nullptr;
}

const char* tbPropertyList::GetStringByHash(uint32 hash) const {
    const tbProperty* p = Find(m_entries, m_count, hash);
    return p ? p->m_text : nullptr;
}

const char* tbPropertyList::GetString(const char* name) const { return GetStringByHash(tbHash::HashString(name)); }

bool tbPropertyList::GetBool(const char* name) const {
    const char* text = GetString(name);
    return text && std::strcmp(text, "TRUE") == 0;
}

f32 tbPropertyList::GetFloat(const char* name) const {
    const char* text = GetString(name);
    return text ? (f32)std::atof(text) : 0.0f;
}

int32 tbPropertyList::GetInt(const char* name) const {
    const char* text = GetString(name);
    return text ? std::atoi(text) : 0;
}

bool tbPropertyList::Has(const char* name) const { return GetString(name) != nullptr; }
