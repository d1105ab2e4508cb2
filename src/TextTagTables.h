#pragma once

#include "tbTypes.h"

constexpr int32 kTextColorNameCount = 52;

/// A name the colour tag accepts and its colour (red in the lowest byte, alpha in the highest).
struct TextColorName {
    const char* name;
    uint32 colour;
};

extern const TextColorName g_textColorNames[kTextColorNameCount];
