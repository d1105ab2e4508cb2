#pragma once

#include "core/tbTypes.h"

/// The inputs a menu reacts to. 0 to 4 also number the direction slots of a tbMenuAction.
enum tbMenuInput : int32 {
    kMenuInput_None = 0,
    kMenuInput_Up = 1,
    kMenuInput_Down = 2,
    kMenuInput_Left = 3,
    kMenuInput_Right = 4,
    kMenuInput_Select = 5,
    kMenuInput_Secondary = 6,
    kMenuInput_Cancel = 7,
    kMenuInput_PageLeft = 8,
    kMenuInput_PageRight = 9,
    kMenuInput_Count = 10,
};

constexpr uint32 kMenuInputDirCount = 5;
