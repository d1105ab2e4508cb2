#pragma once

#include <string>

#include "core/tbTypes.h"
#include "framework/gkEnvTimer.h"

class tbLayerManager;
class tbLevel;

/// The countdown that the timed switch blocks of a level share, found by its name ("pf_timer").
/// It keeps its level, layers, name and values; nothing counts it down or shows it yet.
class CountdownTimerComponent : public gkEnvTimer {
    TB_COMPONENT_TYPE(CountdownTimerComponent)

public:
    CountdownTimerComponent(tbLevel* level, tbLayerManager* layers, const char* name);

    void Update(float) override {}
    void Reset(f32 value) override;

    const std::string& GetName() const { return m_name; }
    tbLevel* GetLevel() const { return m_level; }
    tbLayerManager* GetLayers() const { return m_layers; }
    f32 GetRemaining() const { return m_remaining; }
    f32 GetStartValue() const { return m_start; }
    int32 GetResetCount() const { return m_resets; }

private:
    tbLevel* m_level;
    tbLayerManager* m_layers;
    std::string m_name;
    f32 m_remaining = 0.0f;
    f32 m_start = 0.0f;
    int32 m_resets = 0;
};
