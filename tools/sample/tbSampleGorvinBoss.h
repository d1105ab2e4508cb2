#pragma once

#include <string>

/// The first hero's double in the sample data, drawn from simple shapes: the boss bundle and
/// the scene actor's with every sequence the double plays, the nodes its relics leave from
/// ("projectile_point", "anchor_throw", "throw_point") and its "world_collision_boss" box.
namespace tbSampleGorvinBoss {

constexpr const char* kBossPath = "player/GorvinRuzezeBoss.anb";
constexpr const char* kActorPath = "player/GorvinRuzezeActor.anb";
/// The laboratory's assistants (the hub host's minions too): "idle", "celebrate" and "walk".
constexpr const char* kAssistantPath = "NPCs/devoveMinion.anb";

/// The length in seconds of every frame of the double's sequences.
constexpr float kFrameSeconds = 0.05f;
/// Frames of the sequences that play once.
constexpr int kOnceFrames = 4;
/// The relic nodes' place in pixels from the feet (x ahead, y up).
constexpr float kNodeX = 8.0f, kNodeY = 16.0f;

/// His laboratory duel and its challenge, one arena each: a room of 40 x 24 units with its
/// floor and walls, the alchemist boss's place (which brings the double in) on the right, the
/// walk markers "marker_1".."marker_4" across the floor and the empty background layers
/// "bossBG1".."bossBG5". The challenge's room lies about the origin and the hero starts in it,
/// on the left. The laboratory has its crowd as well, two assistants (NPCs) watching the duel
/// by the walls, and is entered from a hall: the hall is a room of the same size about the
/// origin, with the hero's start on a floor 14.4 above the laboratory's, and the laboratory is
/// the room right of it. The hero walks off the hall's floor at its right edge and drops in;
/// the double waits until the view has followed him.
constexpr const char* kLabPak = "alchemyLab.pak";
constexpr const char* kLabLevelPath = "levels/core/alchemyLab.lvb";
constexpr const char* kLabLayerPath = "levels/core/alchemyLab.ltb";
constexpr const char* kChallengePak = "challenge_devovedvk.pak";
constexpr const char* kChallengeLevelPath = "levels/challenge/challenge_devovedvk.lvb";
constexpr const char* kChallengeLayerPath = "levels/challenge/challenge_devovedvk.ltb";
/// World units: the floor's top, the hero's start and the alchemist boss's place.
constexpr float kFloorTop = -9.6f;
constexpr float kStartX = -10.0f, kPlaceX = 8.0f;
/// The place stands on the alchemist boss's floor of devove blocks (his grid's rows 4 to 8
/// below the room's top); the double drops from it to the room's floor.
constexpr float kPlaceY = 12.0f - 11.2f;
/// The laboratory's room and what stands in it lie this far right of the challenge's; the
/// hall's floor, where the laboratory's hero starts, ends at the laboratory's left wall.
constexpr float kLabX = 40.0f, kHallFloorTop = 4.8f;
/// The assistants' places, in the challenge's room (the laboratory's lie kLabX right of them).
constexpr float kAssistantX[] = {-16.0f, 16.0f};

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleGorvinBoss
