#pragma once

#include "core/tbTypes.h"

/// The virtual pad the battle AI presses for its fighter: eight buttons (0 up, 1 down, 2 left,
/// 3 right, 4 jump, 5 attack, 6 item, 7 parry), each up (0), pressed this update (1) or held (2).
class BattleAICommandInput {
public:
    static constexpr int32 kButtonCount = 8;
    enum Button : int32 {
        kButton_Up,
        kButton_Down,
        kButton_Left,
        kButton_Right,
        kButton_Jump,
        kButton_Attack,
        kButton_Item,
        kButton_Parry
    };
    enum Value : int32 { kUp = 0, kPressed = 1, kHeld = 2 };

    /// Presses a button for `holdTime` seconds (0: until released); a button already down stays held.
    void Press(int32 button, f32 holdTime = 0.0f);
    void Release(int32 button);
    /// Holds a button down with no new press (a fighter's hook keeping a button that the steer
    /// let go this frame: pressed anew it would read as another press).
    void Hold(int32 button);
    void ReleaseAll();
    /// One AI update: a press becomes a hold, a hold whose time ran out lets go.
    void Update(f32 dt);
    /// 0 for a bad index.
    int32 Get(int32 button) const;
    bool IsDown(int32 button) const { return Get(button) != kUp; }
    /// The way the stick is held: -1 left, 1 right, 0 neither (or both).
    int32 GetStickSide() const;

private:
    int32 m_values[kButtonCount] = {};
    f32 m_holdTimes[kButtonCount] = {};
};
