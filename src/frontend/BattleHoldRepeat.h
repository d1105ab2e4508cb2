#pragma once

#include "core/tbTypes.h"

class tbController;

/// The hold repeat of the versus menus, one per direction: a held direction acts on its first
/// frame, again once it has been held 0.3 s, then every 0.125 s; releasing re-arms the delay.
class BattleHoldRepeat {
public:
    static constexpr f32 kFirst = 0.3f;
    static constexpr f32 kNext = 0.125f;
    enum Direction : int32 { kLeft = 0, kRight = 1, kUp = 2, kDown = 3, kDirectionCount = 4 };

    /// True on the frames the direction acts.
    bool Fire(bool held, f32 dt);
    void Reset();

    /// Whether a direction's menu action or its plain action is held on the controller.
    static bool IsHeld(const tbController* controller, int32 direction);
    /// Feeds the four directions of a controller (null: none held) into `repeats`; `fired` gets
    /// which acted this frame.
    static void ReadAll(const tbController* controller, f32 dt, BattleHoldRepeat* repeats, bool* fired);

private:
    f32 m_timer = 0.0f;
    bool m_active = false;
    bool m_repeated = false;
};
