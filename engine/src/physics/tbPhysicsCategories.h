#pragma once

#include "core/tbTypes.h"

/// The collision categories the physics layer itself treats apart: platforms passed from below
/// and the tile layer that carries moving platforms.
constexpr uint32 kOneWayCategories = 0x2 | 0x40;
constexpr uint32 kPlatformLayerCategory = 0x1000;

/// The bit of a physics component's flags that asks for sensor contacts to be reported.
constexpr int32 kFlagSensorReport = 0;
