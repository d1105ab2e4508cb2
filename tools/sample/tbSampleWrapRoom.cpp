#include "tbSampleWrapRoom.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbToolFiles.h"

namespace tbSampleWrapRoom {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

/// One 16-pixel tile with its origin at the top-left corner, as tiled pieces lie.
int32 Tile(Writer& w, uint32 colour) { return w.AddFrame(Writer::SolidPicture(16, 16, colour), 0.0f, 0.0f); }

void Single(Writer& w, const char* name, int32 frame, f32 seconds) {
    const int32 s = w.AddSequence(name);
    w.AddSequenceFrame(s, frame, seconds);
}

std::vector<uint8> Edge() {
    Writer w;
    const int32 s = w.AddSequence("idle");
    w.AddSequenceFrame(s, Tile(w, kEdgeColor), 0.1f);
    w.AddSequenceFrame(s, Tile(w, kEdgeColor & 0xffc0c0c0u), 0.1f);
    return w.Build();
}

std::vector<uint8> Strip() {
    Writer w;
    Single(w, "center", Tile(w, kCenterColor), 0.2f);
    Single(w, "corner", Tile(w, kCornerColor), 0.2f);
    Single(w, "bar", Tile(w, kBarColor), 0.2f);
    Single(w, "columnTop", Tile(w, 0xff2080f0u), 0.2f);
    Single(w, "columnMiddle", Tile(w, 0xff20f080u), 0.2f);
    Single(w, "columnBottom", Tile(w, 0xfff08020u), 0.2f);
    return w.Build();
}

/// "clap": a frame with a known event, a quiet one, a frame with an event no project holds
/// and one that sounds only on screen.
std::vector<uint8> Emitter() {
    Writer w;
    const int32 s = w.AddSequence("clap");
    const int32 frames[4] = {Tile(w, 0xff3030c0u), Tile(w, 0xff3060c0u), Tile(w, 0xff3090c0u), Tile(w, 0xff30c0c0u)};
    for (int32 f : frames) w.AddSequenceFrame(s, f, 0.1f);
    w.AddFrameNode(frames[0], Node::PointValue("sfxEvent", 0.0f, 0.0f, f32(kEmitterEvent)));
    w.AddFrameNode(frames[2], Node::PointValue("sfxEvent", 0.0f, 0.0f, f32(kUnknownEvent)));
    w.AddFrameNode(frames[3], Node::PointValue("sfxEvent", 0.0f, 0.0f, f32(kEmitterEvent)));
    w.AddFrameNode(frames[3], Node::Bool("onScreen", true));
    return w.Build();
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/effects", error) && tbToolFiles::MakeDir(folder + "/objects", error) &&
           tbToolFiles::Write(folder + "/" + kEdgePath, Edge(), error) &&
           tbToolFiles::Write(folder + "/" + kStripPath, Strip(), error) &&
           tbToolFiles::Write(folder + "/" + kEmitterPath, Emitter(), error);
}

}  // namespace tbSampleWrapRoom
