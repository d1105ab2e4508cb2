#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The alchemist fighter's bundles of the sample data: the default fighter's body with his
/// burst ("burstJet", and "burstJet2" of ten frames), his throws ("throw", "cancel" and
/// "buffer" nodes), the staff of surging's three parts, the smoke-bomb parry poses; the floating
/// bomb, the smoke-bomb overlay and the two smoke poofs.
namespace tbSampleAlchemistFighter {

constexpr const char* kBundle = "battle/btRidizoZedove.anb";
constexpr const char* kBombBundle = "battle/btDevoveBomb.anb";
constexpr const char* kSmokeBundle = "battle/btDevoveSmokeBomb.anb";
constexpr const char* kSmokePoof = "effects/smokePoof.anb";
constexpr const char* kSmokePoofVertical = "effects/smokePoofVertical.anb";
/// The row of the versus character entry table that names the bundle (character index 2).
constexpr int kEntryRow = 1;

std::vector<uint8_t> FighterBundle();
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleAlchemistFighter
