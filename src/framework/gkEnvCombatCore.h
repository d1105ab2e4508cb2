#pragma once

#include "scene/tbComponent.h"

/// What the framework's recursive hide and pause write into the combat core of an actor: every
/// combat core answers to this type id, so a search of an actor's components finds them.
class gkEnvCombatCore : public tbComponent {
    TB_COMPONENT_TYPE(gkEnvCombatCore)

public:
    /// Written by the recursive hide (false) and show (true).
    virtual void SetVisible(bool visible) = 0;
    /// Written by the recursive pause (false) and resume (true).
    virtual void SetActive(bool active) = 0;
    /// Written by the screen wrap switch of an actor: false keeps its boxes from wrapping.
    virtual void SetScreenWrap(bool wraps) = 0;
};
