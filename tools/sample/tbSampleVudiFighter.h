#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The alchemist girl's bundles of the sample data: the default fighter's body with her book
/// swings (the swing's second frame throws the page at "proj_point"; the air swing's carries
/// "motion"), the page's two looks, her snaps (each snap's last frame opens the next with
/// "cancel"), the bomb burst and both parry attacks; her potion, her burst bomb and her parry flare.
namespace tbSampleVudiFighter {

constexpr const char* kBundle = "battle/btVudi.anb";
constexpr const char* kPotionBundle = "battle/btVudiPotion.anb";
constexpr const char* kBombBundle = "battle/btVudiBomb.anb";
constexpr const char* kParryBundle = "battle/parryVFXVudi.anb";
/// The row of the versus character entry table that names the bundle (character index 17).
constexpr int kEntryRow = 16;
/// The snap intro's length; a snap held past it charges on.
constexpr float kSnapIntroTime = 0.2f;

std::vector<uint8_t> FighterBundle();
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleVudiFighter
