#pragma once

#include <string>

/// The first hero's double in the sample data, drawn from simple shapes: the boss bundle and
/// the scene actor's with every sequence the double plays, the nodes its relics leave from
/// ("projectile_point", "anchor_throw", "throw_point") and its "world_collision_boss" box.
namespace tbSampleGorvinBoss {

constexpr const char* kBossPath = "player/GorvinRuzezeBoss.anb";
constexpr const char* kActorPath = "player/GorvinRuzezeActor.anb";

/// The length in seconds of every frame of the double's sequences.
constexpr float kFrameSeconds = 0.05f;
/// Frames of the sequences that play once.
constexpr int kOnceFrames = 4;
/// The relic nodes' place in pixels from the feet (x ahead, y up).
constexpr float kNodeX = 8.0f, kNodeY = 16.0f;

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleGorvinBoss
