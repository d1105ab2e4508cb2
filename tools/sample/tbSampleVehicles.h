#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// The guest vehicles' sample data: "objects/speederBikeObjects.anb" with the bike's "shadow" in
/// its three sizes (largest first) and the "post" the wrecked bike's debris throws.
namespace tbSampleVehicles {

constexpr uint32 kShadowColor = 0xc0101010u;
constexpr int32 kShadowFrames = 3;

std::vector<uint8> BikeObjectsBundle();

/// Writes the bundle under `folder`.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleVehicles
