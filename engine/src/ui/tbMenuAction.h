#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"
#include "ui/tbMenuInput.h"

class tbMenuManager;

/// The navigation node of one menu item: the item reached in each direction and the repeat
/// timing of a held direction. Game rows derive from it and call the base OnInput for the
/// inputs they leave alone.
class tbMenuAction : public tbComponent {
    TB_COMPONENT_TYPE(tbMenuAction)

public:
    static constexpr f32 kPressDelay = 0.3f;
    static constexpr f32 kHeldDelay = 0.125f;

    /// The action of item id value in manager (not owned); no neighbours until SetTarget.
    tbMenuAction(tbMenuManager* manager, uint32 value);

    /// Runs the held-repeat timer, only in frames the held direction reached this action.
    void Update(float dt) override;
    /// A direction moves the selection to its target (repeating while held after the delay) or tells
    /// the implementor it is unbound; select, secondary, cancel and page go to the manager and
    /// implementor on the press only.
    virtual void OnInput(int32 input, bool held);
    /// The selection moved away: stops the repeat timer.
    virtual void OnDeselected();

    /// The item id reached in a direction (0 to 3; 0 for none); asserts on another direction.
    uint32 GetTarget(uint32 direction) const;
    /// Links direction (0 to 3) to item id (0: none); asserts on another direction.
    void SetTarget(uint32 direction, uint32 id);
    /// The id of the item the action belongs to.
    uint32 GetValue() const { return m_value; }
    tbMenuManager* GetManager() const { return m_manager; }
    /// Seconds since the action was selected (-1 while deselected); a held input repeats once
    /// it passes GetRepeatDelay.
    f32 GetRepeatTimer() const { return m_repeatTimer; }
    f32 GetRepeatDelay() const { return m_repeatDelay; }

    /// The manager's selection bookkeeping.
    void Activate(bool held);

    /// A word of the menu's own (what choosing the item answers, for example).
    uint32 m_data = 0;

private:
    bool m_inputTaken = false;
    f32 m_repeatDelay = kPressDelay;
    uint32 m_targets[kMenuInputDirCount] = {};
    uint32 m_value;
    tbMenuManager* m_manager;
    f32 m_repeatTimer = -1.0f;
};
