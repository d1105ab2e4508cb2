#include "text/tbTextTagWave.h"

#include <cstdlib>
#include <string>

#include "text/tbRenderObjectFont.h"

namespace {

const tbTextTagAttribute kWaveAttributes[] = {{"offsety", 0}, {"increment", 1}, {"speed", 2}, {"", -1}};

}  // namespace

tbTextTagWave::tbTextTagWave() : tbTextTag(kType_Wave) { m_attributes = kWaveAttributes; }

void tbTextTagWave::SetAttribute(int32 index, const char* value, int32 valueLength) {
    const f32 v = (f32)std::atoi(std::string(value, (size_t)valueLength).c_str());
    if (index == 0)
        m_amplitude = v;
    else if (index == 1)
        m_increment = v;
    else if (index == 2)
        m_speed = v;
}

void tbTextTagWave::Apply(tbRenderObjectFont* renderObject, int32, int32) {
    m_phase += m_speed * m_timeStep;
    renderObject->SetWave(true, m_amplitude, m_increment, m_phase);
}

void tbTextTagWave::Restore(tbRenderObjectFont* renderObject, int32) { renderObject->SetWave(false, 0.0f, 0.0f, 0.0f); }
