#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// The bundles of the sprite-look components in the sample data: the scrolling preview
/// picture with its "preview" window, the shadow double's frames with their "shadowRuzeze"
/// and "shadowExclude" marks, and the angler fish's young.
namespace tbSampleSpriteLooks {

constexpr const char* kPreviewPath = "effects/previewScroll.anb";
constexpr const char* kPreviewSequence = "preview";

/// The preview frame: a grid of kPreviewColumns x kPreviewRows quads of kPreviewCell pixels,
/// its lower-left corner at the sprite origin, each quad in its own colour.
constexpr int32 kPreviewCell = 16;
constexpr int32 kPreviewColumns = 4;
constexpr int32 kPreviewRows = 3;
/// The "preview" window: centre and half extents in pixels (y up).
constexpr float kWindowX = 32.0f, kWindowY = 24.0f, kWindowHalfX = 14.0f, kWindowHalfY = 12.0f;

/// The colour of quad (column, row), row 0 the top one.
uint32 PreviewColour(int32 column, int32 row);
std::vector<uint8> BuildPreviewBundle();

constexpr const char* kShadowPath = "effects/shadowLook.anb";
/// The shadow bundle's sequences: "idle" (two frames) and "jumpRise" (one), every frame marked
/// "shadowRuzeze"; "attack" whose first frame is marked "shadowRuzeze" and second
/// "shadowExclude", both with "attack_collision" and "defense_collision" boxes; and "vanish",
/// the shadow's own, three frames of kShadowOwnFrameSeconds.
constexpr float kShadowOwnFrameSeconds = 0.05f;
std::vector<uint8> BuildShadowBundle();

/// The angler fish's young: "swim", four frames.
constexpr const char* kMiniAnglerPath = "enemies/miniAngler.anb";
std::vector<uint8> BuildMiniAnglerBundle();

bool WriteBundles(const std::string& folder, std::string* error);

}  // namespace tbSampleSpriteLooks
