#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// The first card house of the king campaign (GAMESTATE_ZVK_WORLD1_CARD_1): a long hall with
/// the challengers on the left (the tospel by his card chair, the hampuf high above her seat, a
/// fire blob), the company in the middle (the running kid and his chair, the wisp keeper, the
/// airship's rooster and bard who tag along) and the champion's table with its trapdoor on the
/// right, then a bar room with the juice barkeep, a horn player and a whirlwind. The hidden
/// winners wait by the door for a won match; the opponents' banners, the table flags and the
/// crowd (tbSampleAirshipDecor) stand in the middle. Every figure is one small bundle holding all the
/// sequences the card houses play.
/// The other three houses (GAMESTATE_ZVK_WORLD2_CARD_1 to 4) share the hall, its tables and
/// markers: the sea house holds its three regulars and the alchemist champion with her lever, the
/// snow house two regulars, the hampuf and the champion's three dogs, and the sky house the
/// tospel, the wisp keeper, a regular and the lantern champion.
namespace tbSampleCardHouse {

constexpr const char* kPak = "zvk_w1_card_1.pak";
constexpr const char* kLevelPath = "levels/coreZova/zvk_w1_card_1.lvb";
constexpr const char* kLayerPath = "levels/coreZova/zvk_w1_card_1.ltb";
/// The figures' bundle, and the props' bundles written with the same sequences.
constexpr const char* kFigurePath = "NPCs/cardHouseZova.anb";
constexpr f32 kFrameSeconds = 0.05f;
constexpr int32 kWidth = 12, kHeight = 20;

/// World units: the hall spans x -40 to 40, its floor's top at kFloorTop.
constexpr float kFloorTop = -9.6f;
constexpr float kStartX = -36.0f;
constexpr float kTospelX = -30.0f, kTospelChairX = -22.0f, kHampufX = -14.0f, kFireBlobX = -8.0f;
constexpr float kKidX = -4.0f, kKidChairX = 0.0f, kTilmalX = 5.0f, kChampionX = 14.0f, kHoleX = 8.0f;
constexpr float kBarkeepX = 30.0f, kWupenkX = 22.0f, kTornadoX = 25.0f, kCardMerchantX = 34.0f;

/// The sequences of the figures' bundle.
const std::vector<std::string>& SequenceNames();
std::vector<uint8> BuildFigure();
/// The figures' bundle under every path the card houses load.
bool WriteBundles(const std::string& folder, std::string* error);
/// The bundles and the four houses' paks.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleCardHouse
