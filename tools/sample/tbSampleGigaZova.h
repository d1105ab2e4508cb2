#pragma once

#include <string>

/// The giant king in the sample data, drawn from simple shapes: "enemies/gigaZova.anb" with
/// every sequence of the head, face, body, ring, lasers, hands and the falling crown; the head
/// carries three defence boxes and the eye points, the eyes their emission points, the body the
/// two arm anchors.
namespace tbSampleGigaZova {

constexpr const char* kBundlePath = "enemies/gigaZova.anb";
/// The outro's marchers (the soldiers of the court and the kneeling knights).
constexpr const char* kMarcherPath = "NPCs/tospel.anb";
constexpr const char* kKnightPath = "NPCs/ironRuzeze.anb";
constexpr const char* kKneelPath = "enemies/ironRuzezeEndingZova.anb";
/// The length in seconds of every frame.
constexpr float kFrameSeconds = 0.05f;
/// Frames of the sequences that play once.
constexpr int kOnceFrames = 4;
/// The eye sequences hold one frame per look direction (0 ahead, 1..8 around).
constexpr int kEyeFrames = 9;
/// Node points in pixels (the anim reads them x 0.1).
constexpr float kEyeLeftX = 16.0f, kEyeRightX = -16.0f, kEyeY = 28.8f;
constexpr float kEmissionY = 2.0f;
constexpr float kArmX = 40.0f, kArmY = 24.0f;

/// The challenge's arena (GAMESTATE_CHALLENGE_GIGAZVK): one walled room whose floor's top row is
/// breakable blocks, the king's point (linked to its "winch" point) and the "no_bounce2" layer.
constexpr const char* kArenaPak = "challenge_gigazvk.pak";
constexpr const char* kArenaLevelPath = "levels/challenge/challenge_gigazvk.lvb";
constexpr const char* kArenaLayerPath = "levels/challenge/challenge_gigazvk.ltb";
constexpr float kArenaFloorTop = -9.6f;
constexpr float kArenaStartX = -12.0f;

bool WriteArena(const std::string& folder, std::string* error);
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleGigaZova
