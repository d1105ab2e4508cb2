#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

struct AchievementDef;

/// What the developer and checklist screens draw: the heroes' bundles of the other three
/// campaigns, the map markers, the achievement icon bundles, armour icons and lower panels and
/// the versus character entries.
namespace tbSampleDevScreens {

constexpr int32 kFighterCount = 20;

/// A sprite bundle with "idle" and two more sequences ("walk", "jump"), drawn in one colour.
/// Given its path, it also holds the item icons' sequences of that bundle.
std::vector<uint8> HeroLikeBundle(uint32 colour, const char* path = nullptr);
/// One sequence for every icon an achievement names in `bundle`, with "empty" and "JPN".
std::vector<uint8> IconBundle(const char* bundle);
/// "battle/characterEntry.stb": 20 fighter rows and the two random entries (20 random, 21
/// random from all). "IconAnim" names the fighter's own icon, "Portrait" its art, "Anim" its
/// bundle, "Speaker" its speaker key, "Enable" 1 and "ID" the entry's number.
std::vector<uint8> CharacterEntryTable();
/// The speaker key of a sample fighter ("BT_Fighter<n>") and the name it speaks under.
std::string FighterSpeaker(int32 fighter);
const char* FighterName(int32 fighter);
/// The checklist's menu texts: title, subtitles, store sync and every description.
std::vector<std::pair<std::string, std::string>> MenuStrings();
/// A feat's shown name, made from its store name.
std::string FeatName(const char* storeName);
/// A feat's description: which journey it belongs to, and its name.
std::string FeatDescription(const AchievementDef& feat);
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleDevScreens
