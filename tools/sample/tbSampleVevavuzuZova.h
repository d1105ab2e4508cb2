#pragma once

#include <string>

#include "tbLayerWriter.h"
#include "tbLevelWriter.h"

/// The pond's fish king in the sample data, drawn from simple shapes: the king with every
/// sequence of his fight (his mouth marked by the "spit" point), the blob of ichor he spits and
/// the guest of his outro.
namespace tbSampleVevavuzuZova {

constexpr const char* kKingPath = "enemies/vevavuzuZova.anb";
constexpr const char* kSpitPath = "effects/spitDrop.anb";
/// The vevavuzu guy who swims in with a small fish at the outro's talk.
constexpr const char* kGuestPath = "NPCs/vevavuzuGuyZova.anb";

/// The bundles (what the boss tests read).
bool WriteBundles(const std::string& folder, std::string* error);

/// The pond arena for the king's stage (game state GAMESTATE_ZVK_WORLD2_VEVAVUZU_BOSS) and his
/// challenge (GAMESTATE_CHALLENGE_VEVAVUZUZVK): the pond's room of 40 x 24 units about the
/// origin and, left of it, the shore room the hero comes in by ("player_start" at kStartX),
/// whose ground runs on as the hero's bank in the pond's room (its top a tile over the water, so
/// that a boat drifted against it is stepped down onto, not walked into), the water
/// ("water", category 0x100) from the bank to the right wall over a bed below the room, two
/// rowboats on it (the first with apples), the king (type 357) standing in the water on the
/// right, and the layers "PF", "PF_BG" (the far bank), "PF_WATER", "treeFG" (the leaves of the
/// king's tree, where his fish rest) and "waterFG".
constexpr const char* kStagePak = "zvk_w2_vevavuzu_boss.pak";
constexpr const char* kStageLevelPath = "levels/coreZova/zvk_w2_vevavuzu_boss.lvb";
constexpr const char* kStageLayerPath = "levels/coreZova/zvk_w2_vevavuzu_boss.ltb";
constexpr const char* kChallengePak = "challenge_vevavuzuzvk.pak";
constexpr const char* kChallengeLevelPath = "levels/challenge/challenge_vevavuzuzvk.lvb";
constexpr const char* kChallengeLayerPath = "levels/challenge/challenge_vevavuzuzvk.ltb";
constexpr float kWaterTop = -8.8f;
constexpr float kBankRight = -12.0f;
/// Over a rowboat's gunwale, which stands about a unit out of the water.
constexpr float kBankTop = kWaterTop + 1.6f;
constexpr float kStartX = -40.0f;
constexpr float kKingX = 12.0f, kKingY = -12.0f;
constexpr float kBoatXs[2] = {-6.0f, 2.0f};
constexpr unsigned short kTypeKing = 357, kTypeRowboat = 341;

/// The bundles and both arenas.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleVevavuzuZova
