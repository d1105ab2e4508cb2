#include "objects/CountdownTimerComponent.h"

#include "core/tbAssert.h"

CountdownTimerComponent::CountdownTimerComponent(tbLevel* level, tbLayerManager* layers, const char* name)
    : m_level(level), m_layers(layers), m_name(name ? name : "") {
    static bool s_told = false;
    if (!s_told) {
        s_told = true;
        tbLog("CountdownTimerComponent: the switch-block countdown is not shown yet\n");
    }
}

void CountdownTimerComponent::Reset(f32 value) {
    m_remaining = m_start = value;
    ++m_resets;
}
