#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// The art of the variable dig blocks: per kind one bundle of the fifteen border pieces
/// ("midMid", "hLeft", "vTop", ...), each with its "Cracked" form, and "form"; the rectangle
/// forms ("S") hold the nine frame pieces and their "Cracked" forms. The break animations are
/// the block kinds' own bundles. Tests build their fixtures from the same functions.
namespace tbSampleVariableBlocks {

constexpr const char* kDirtPath = "objects/dirtBlockVariable.anb";
constexpr const char* kSandPath = "objects/sandBlockVariable.anb";
constexpr const char* kDoubleDigPath = "objects/doubleDigBlockVariable.anb";
constexpr const char* kDirtRectPath = "objects/dirtBlockVariableS.anb";
constexpr const char* kDoubleDigRectPath = "objects/doubleDigBlockVariableS.anb";
/// Frames of "form" and how long each lasts.
constexpr int32 kFormFrames = 3;
constexpr f32 kFormFrameSeconds = 0.05f;

std::vector<uint8> TileBundle(uint32 colour);
std::vector<uint8> RectBundle(uint32 colour);

/// Writes every bundle under `folder`, making its "objects" folder.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleVariableBlocks
