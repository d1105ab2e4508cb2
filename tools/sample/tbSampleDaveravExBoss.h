#pragma once

#include <string>

/// The reaper's mirror boss in the sample data, drawn from simple shapes: its bundle with every
/// sequence its encounter and moves play, its body box "world_collision_boss", its
/// "defense_collision" and "attack_collision" boxes and the nodes "projectile" (on the action
/// frame of the curio throws and the scythe wheel), "projectile_point", "cancel" (on the last
/// frame of the slashes and summons) and "card_pos"; and the thrown coin "objects/card.anb".
namespace tbSampleDaveravExBoss {

constexpr const char* kBossPath = "enemies/daveravEruzarPlayerBoss.anb";
constexpr const char* kCardPath = "objects/card.anb";
constexpr float kFrameSeconds = 0.05f;
/// Frames of the sequences that play once; the projectile frame is the third.
constexpr int kOnceFrames = 4;
constexpr int kActionFrame = 2;

/// The bundles alone (the curio effects and the dash-slash glow come with the reaper hero's).
bool WriteBundles(const std::string& folder, std::string* error);

/// The king's encounter with the mirror: two walled rooms 40 by 24 units side by side. The first
/// holds the hero's start on the left, the staged mirror (type 124, "bossType" 1, which the
/// king's campaign builds as the mirror) on the floor at the right and a lightning area over the
/// room; the second, where a king who has beaten the staged mirror starts at "duel_start", holds
/// the duel's mirror ("bossType" 0) and, in the doorway between the rooms, the bar of the layer
/// "PF_HIDDEN" that drops to shut it.
constexpr const char* kEncounterPak = "zvk_encounter_devedid.pak";
constexpr const char* kEncounterLevelPath = "levels/coreZova/zvk_encounter_devedid.lvb";
constexpr const char* kEncounterLayerPath = "levels/coreZova/zvk_encounter_devedid.ltb";
constexpr float kLeft = -20.0f, kTop = 12.0f, kFloorTop = -9.6f;
constexpr float kStartX = -14.0f, kBossX = 10.0f;
constexpr unsigned short kTypeBoss = 124;
constexpr float kDuelRight = 60.0f, kDuelStartX = 26.0f, kDuelBossX = 30.0f;
constexpr const char* kDuelStartMarker = "duel_start";
constexpr const char* kHiddenLayer = "PF_HIDDEN";
/// The doorway's height: how far the duel's bar drops.
constexpr float kGateDrop = 4.8f;

/// The bundles and the encounter.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleDaveravExBoss
