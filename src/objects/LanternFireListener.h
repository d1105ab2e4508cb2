#pragma once

#include "scene/tbComponent.h"

/// The behaviour of an NPC that a falling lantern flame can light: found on NPC entities by
/// this type id and asked for its behaviour name ("fireRuzeze" lights from a lantern).
class LanternFireListener : public tbComponent {
    TB_COMPONENT_TYPE(LanternFireListener)

public:
    static constexpr const char* kFireBehavior = "fireRuzeze";

    virtual const char* GetBehaviorName() const = 0;
    /// A flame landed by the NPC and lit it.
    virtual void OnLanternLit() = 0;
    /// A flame landed too far away.
    virtual void OnLanternMissed() = 0;
};
