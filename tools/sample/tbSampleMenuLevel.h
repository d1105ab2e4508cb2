#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// The level and tile layers a menu screen stands in front of: a level of named markers and no
/// collision, and a layer file of plain tile layers, each a band of one colour.
namespace tbSampleMenuLevel {

struct Marker {
    const char* name;
    float x, y;
};
/// `splines` are stored spline records (tbSplineWriter) the level carries as its paths.
std::vector<uint8> Level(const std::vector<Marker>& markers, const std::vector<std::vector<uint8>>& splines = {});

struct Layer {
    const char* name;
    float depth;
    uint32 colour;
};
/// Empty (with `error` set) when the file cannot be built.
std::vector<uint8> Layers(const std::vector<Layer>& layers, std::string* error);

}  // namespace tbSampleMenuLevel
