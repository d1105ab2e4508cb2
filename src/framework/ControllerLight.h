#pragma once

#include "core/tbTypes.h"

class tbController;

/// The lighting colour of each input device. Many requests compete: a smaller priority number
/// wins and holds its slot until the priorities are reset on the next world change. While the
/// override palette is active every colour is shown in sepia. Colours hold red in the lowest
/// byte, then green, blue and alpha.
class ControllerLight {
public:
    static constexpr int32 kSlotCount = 16;
    enum Priority : int32 {
        kPriority_Urgent = 4,
        kPriority_Normal = 5,
        kPriority_Reset = 10,
    };

    static void SetAllPriorities(int32 priority);
    static void SetColor(tbController* controller, uint32 colour, int32 priority);
    static void SetColorAll(uint32 colour, int32 priority);
    static void SetDefaultColor(uint32 colour, bool apply);
    static void ResetToHeroColor();
    static void RestoreDefaultColor();
    static uint32 FilterColor(uint32 colour);
    static uint32 ToSepia(uint32 colour);
    /// The light word of channels given by name (each 0-255).
    static constexpr uint32 MakeColor(uint32 red, uint32 green, uint32 blue, uint32 alpha = 0xFFu) {
        return (alpha & 0xFFu) << 24 | (blue & 0xFFu) << 16 | (green & 0xFFu) << 8 | (red & 0xFFu);
    }

    static uint32 GetDefaultColor() { return s_defaultColor; }
    static int32 GetPriority(int32 slot) { return s_priority[slot]; }
    static uint32 GetColor(int32 slot) { return s_color[slot]; }
    /// Back to the start-up state: every priority 0, so nothing applies until a reset.
    static void Reset();

private:
    static void Apply(int32 slot, tbController* controller, uint32 colour, int32 priority);

    static int32 s_priority[kSlotCount];
    static uint32 s_color[kSlotCount];
    static uint32 s_defaultColor;
};
