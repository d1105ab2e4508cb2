#include "text/tbTextTagAlternate.h"

#include <cstdlib>
#include <string>

#include "text/tbRenderObjectFont.h"

namespace {

const tbTextTagAttribute kAlternateAttributes[] = {{"offsety", 0}, {"speed", 1}, {"", -1}};

}  // namespace

tbTextTagAlternate::tbTextTagAlternate() : tbTextTag(kType_Wave) { m_attributes = kAlternateAttributes; }

void tbTextTagAlternate::SetAttribute(int32 index, const char* value, int32 valueLength) {
    const f32 v = (f32)std::atoi(std::string(value, (size_t)valueLength).c_str());
    if (index == 0)
        m_amplitude = v;
    else if (index == 1)
        m_speed = v;
}

void tbTextTagAlternate::Apply(tbRenderObjectFont* renderObject, int32, int32) {
    m_phase += m_speed * m_timeStep;
    renderObject->SetAlternate(true, m_phase, m_amplitude);
}

void tbTextTagAlternate::Restore(tbRenderObjectFont* renderObject, int32) {
    renderObject->SetAlternate(false, 0.0f, 0.0f);
}
