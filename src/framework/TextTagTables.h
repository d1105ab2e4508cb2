#pragma once

#include "core/tbTypes.h"
#include "text/tbTextFormatter.h"
#include "text/tbTextTag.h"

constexpr int32 kTextTagCount = 6;
constexpr int32 kTextColorNameCount = 52;

/// The game's tags by name.
extern const tbTextTagRegistryEntry g_textTags[kTextTagCount];
/// Names the colour tag accepts; words hold red in the lowest byte, alpha in the highest.
extern const tbNamedColor g_textColorNames[kTextColorNameCount];
