#pragma once

#include <string>

class tbLevelWriter;

/// The screen wrap room of the level gym and the bundles of its pieces: the wrap edge effect
/// ("idle"), a strip bundle for tiled rectangles ("center", "corner", "bar" and the one-column
/// caps "columnTop", "columnMiddle" and "columnBottom") and a sprite whose frames ask for sound
/// events ("sfxEvent"), one of them only while its owner is on screen ("onScreen").
namespace tbSampleWrapRoom {

constexpr const char* kEdgePath = "effects/screenWrap.anb";
constexpr const char* kStripPath = "objects/stripTiles.anb";
constexpr const char* kEmitterPath = "objects/soundEmitter.anb";
/// The sound event the emitter's first frame names, and one no project holds.
constexpr int kEmitterEvent = 62;
constexpr int kUnknownEvent = 9999;
/// The strip pieces' colours (red lowest), each its own so that a frame tells them apart.
constexpr unsigned kCenterColor = 0xff406080u;
constexpr unsigned kCornerColor = 0xff80c0e0u;
constexpr unsigned kBarColor = 0xff60a0c0u;
constexpr unsigned kEdgeColor = 0xffe0a0ffu;

bool WriteBundles(const std::string& folder, std::string* error);

}  // namespace tbSampleWrapRoom
