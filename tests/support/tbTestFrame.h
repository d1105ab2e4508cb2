#pragma once

#include "core/tbTypes.h"

/// One frame of the game's fixed step: the time most tests advance the game by at a time.
constexpr f32 kFrame = 1.0f / 60.0f;
