#pragma once

#include <string>

/// The king's gym of the sample data ("levels/gyms/zova_gym", the developer menu's
/// "Gyms|Zova#Gym"): one room with ground, walls at both ends, a low ceiling over the left of
/// the floor that the king walks under but bumps his jumps on, a pit with a death zone below it,
/// spikes on the floor past the pit with a grind rail over them, a one-way platform above them, a
/// row of sleeping amphibians on the floor as dummies to strike and be hurt by (the sub-weapons'
/// targets), a spin pad the bomb rat springs from, two chests holding an attack and a healing
/// decree, a row of rats over the
/// pit to chain spins across, a dig pile as a soft target a falling spin sinks into, a chest of
/// money behind the start, and at the far end the upgrade merchant (the king's abilities, the cry
/// first) whom the chest's gems pay, a strip of water on the floor for the samurai slash to
/// stand and dash on, an ice strip past the pit to skate on, an exit rope by the right wall, two whirlwinds of one link id that a falling spin warps between, and a
/// big dig pile the spin drills on as on a pedestal, and a fan in the right wall whose gentle
/// stream blows left above the one-way platform, the wind a bubble drifts with. The king drops
/// in from above ("fall_in").
namespace tbSampleZovaGym {

constexpr const char* kLevelPath = "levels/gyms/zova_gym.lvb";
constexpr const char* kLayerPath = "levels/gyms/zova_gym.ltb";
constexpr const char* kMainLayer = "PF_MAIN";

/// World units.
constexpr float kFloorTop = -8.0f;
constexpr float kWallLeft = -18.4f, kWallRight = 18.4f;
constexpr float kLowCeilingLeft = -12.0f, kLowCeilingRight = -4.8f, kLowCeilingBottom = -4.0f;
constexpr float kPitLeft = 4.8f, kPitRight = 8.0f;
constexpr float kSpikesLeft = 9.6f, kSpikesRight = 12.8f, kSpikesTop = -7.2f;
constexpr float kPlatformLeft = 11.2f, kPlatformRight = 16.0f, kPlatformTop = -3.2f;
constexpr float kDummyX = 0.0f;
/// The dummy row: three amphibians from the dummy toward the pit.
constexpr int kDummyRowCount = 3;
constexpr float kDummySpacing = 1.6f;
/// The spin pad under the one-way platform, and its "bounceHeight".
constexpr float kSpinPadX = 14.4f;
constexpr const char* kSpinPadBounce = "3";
/// The decree chests on the one-way platform.
constexpr float kAttackDecreeChestX = 12.4f, kHealDecreeChestX = 14.8f;
/// Three rats hover over the pit; a dig pile on the floor is the soft target a spin sinks into.
constexpr int kRatRowCount = 3;
constexpr float kRatRowY = -5.6f;
constexpr float kSoftTargetX = -3.2f;
constexpr float kStartX = -14.4f, kStartY = kFloorTop;
/// The grind rail over the spikes: a flat line from one end to the other, 2.0 above the floor.
constexpr float kRailLeft = 8.8f, kRailRight = 13.6f, kRailY = -6.0f;
constexpr const char* kRailSpline = "zova_gym_rail";
/// The upgrade merchant (the "zovaUpgrade" shop) and the chest whose gems buy the cry.
constexpr float kMerchantX = 17.2f, kMoneyChestX = -17.0f;
constexpr const char* kMerchantShop = "zovaUpgrade";
constexpr int kMoneyChestAmount = 6000;
/// The water strip on the floor, the two linked whirlwinds (link id "1", the ride's sound on)
/// and the big dig pile the spin drills on.
constexpr float kWaterLeft = -11.2f, kWaterRight = -6.4f, kWaterTop = -7.2f;
constexpr float kWhirlwindX = -16.0f, kWhirlwindPartnerX = 16.0f;
constexpr const char* kWhirlwindLink = "1";
constexpr float kDrillTargetX = 8.6f;
/// The fan in the right wall: its block stands from kFanLeft to the wall, its stream blows left
/// over the one-way platform (kFanStreamLeft to the block, kFanStreamBottom to kFanStreamTop) at
/// no more than kFanSpeed, just over the head of a king standing there: a bubble rising from
/// the platform floats into it, while the chests stay in calm air.
constexpr float kFanLeft = 16.8f;
constexpr float kFanStreamLeft = kFanLeft - 8.0f;
constexpr float kFanStreamBottom = kPlatformTop + 3.6f, kFanStreamTop = kFanStreamBottom + 1.6f;
constexpr const char* kFanLength = "5";
constexpr const char* kFanSpeed = "6";
/// The exit rope of rats hanging by the right wall over the merchant, a jump above the floor and
/// within reach from the platform's right end: grabbing
/// it the king leaves the gym.
constexpr float kExitRopeX = 18.0f, kExitRopeY = -4.8f;
/// The ice strip on the floor between the pit and the spikes: landing on it he skates, and
/// skating right the rail over the spikes takes him on.
constexpr float kIceLeft = kPitRight, kIceRight = kSpikesLeft;
constexpr unsigned kIceCategory = 0x800;
constexpr unsigned kWaterCategory = 0x100;
constexpr unsigned kSolidCategory = 0x1, kOneWayCategory = 0x2, kDeathZoneCategory = 0x20, kSpikeCategory = 0x80;
constexpr unsigned kTileColor = 0xff2050a0u;

bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleZovaGym
