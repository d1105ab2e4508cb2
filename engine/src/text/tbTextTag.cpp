#include "text/tbTextTag.h"

#include <cstring>

tbTextTag::tbTextTag(uint32 type) : m_type(type), m_openNode(this), m_closedNode(this) {}

tbTextTag::~tbTextTag() = default;

void tbTextTag::SetAttribute(int32, const char*, int32) {}

void tbTextTag::OnParsed() {}

void tbTextTag::Begin(tbRenderObjectFont*) {}

void tbTextTag::SetTime(f32 dt) { m_timeStep = dt; }

void tbTextTag::Apply(tbRenderObjectFont*, int32, int32) {}

void tbTextTag::Restore(tbRenderObjectFont*, int32) {}

void tbTextTag::OnTextHidden() {}

f32 tbTextTag::GetAdvance() const { return 0.0f; }

int32 tbTextTag::FindAttribute(const char* name, int32 nameLength) const {
    if (!m_attributes || nameLength <= 0) return -1;
    for (const tbTextTagAttribute* a = m_attributes; a->index >= 0; ++a) {
        if (strlen(a->name) >= (size_t)nameLength && memcmp(a->name, name, (size_t)nameLength) == 0) return a->index;
    }
    return -1;
}
