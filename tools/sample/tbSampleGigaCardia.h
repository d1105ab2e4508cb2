#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// The giant card sorceress's sample bundles, drawn from simple shapes: hers (her idle and
/// casting sequences, the two card rings drawn with her, "hand_left" and "hand_right" on every
/// frame, her body box and her three attack boxes), her crystals' and projectiles', and the
/// space blocks' sparkle.
namespace tbSampleGigaCardia {

constexpr const char* kPath = "enemies/gigaCardia.anb";
constexpr const char* kCrystalPath = "enemies/gigaCardiaCrystal.anb";
constexpr const char* kSpacePath = "effects/space.anb";
/// The figure in pixels (centred on the origin).
constexpr int kW = 96, kH = 96;
constexpr int kCrystalSize = 16, kBlockSize = 16;
/// The sorceress herself, before and after her giant form.
constexpr const char* kEsperPath = "NPCs/cardiaEsper.anb";
constexpr int kEsperW = 24, kEsperH = 32;

/// Her own bundle: her intro's, match's, flight's and outro's sequences, each frame with the
/// hand nodes her transformation's particles leave from.
std::vector<uint8> EsperBundle();

/// Her challenge's arena: a room floored with a row of space blocks, her spawn point above
/// them and the "no_bounce2" layer she switches off.
constexpr const char* kChallengePak = "challenge_cardiazvk.pak";
constexpr const char* kChallengeStem = "levels/challenge/challenge_cardiazvk";
/// The king hero's encounter with her: the same room on a plain floor.
constexpr const char* kEncounterPak = "zvk_encounter_gigacardia.pak";
constexpr const char* kEncounterStem = "levels/coreZova/zvk_encounter_gigacardia";
/// Where her spawn point stands in the arena.
constexpr float kBossX = 6.0f, kBossY = 2.0f;

bool WriteBundles(const std::string& folder, std::string* error);
bool WriteChallenge(const std::string& folder, std::string* error);
bool WriteEncounter(const std::string& folder, std::string* error);
/// The bundles and the arena.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleGigaCardia
