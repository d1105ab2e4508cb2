#pragma once

#include <string>
#include <vector>

#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbSampleArena.h"

/// The hat boss's sample bundles, drawn from simple shapes: the boss in his three looks (the
/// shop's, the king campaign's and the credits' window-break one) with every sequence he
/// plays, a "hatgone" mark on the hat removals' last frames and the crowning's marks, his
/// javelin and crockery, and the crown phase's horse, carpet, stone and halo.
namespace tbSampleHatBoss {

constexpr const char* kPath = "enemies/hatRuzeze.anb";
constexpr const char* kZovaPath = "enemies/hatRuzezeZova.anb";
constexpr const char* kEndingPath = "enemies/hatRuzezeEndingDevedid.anb";
constexpr const char* kJavelinPath = "enemies/hatRuzezeJavelin.anb";
constexpr const char* kTeaCupPath = "enemies/hatRuzezeTeaCup.anb";
constexpr const char* kHorsePath = "enemies/hatRuzezeHorse.anb";
constexpr const char* kCarpetPath = "enemies/hatRuzezeCarpet.anb";
constexpr const char* kStonePath = "enemies/hatRuzezeStone.anb";
constexpr const char* kHaloPath = "enemies/hatRuzezeHalo.anb";
/// The hats that orbit him: the fancy hat, the military hat and the crown.
constexpr const char* kFancyHatPath = "enemies/hatRuzezeFancyHat.anb";
constexpr const char* kMilitaryHatPath = "enemies/hatRuzezeMilitaryHat.anb";
constexpr const char* kCrownHatPath = "enemies/hatRuzezeCrownHat.anb";
/// The sparks that rise about him while his halo shines.
constexpr const char* kHaloSparkPath = "effects/hatRuzezeHaloParticles.anb";
/// The figure in pixels (feet at the origin).
constexpr int kW = 40, kH = 64;

/// The boss's room of the enemy gym, from its left edge in units: he keeps his shop at the
/// room's right, the heroes come in from the left.
constexpr float kBossX = 30.0f;
constexpr unsigned short kTypeBoss = 160;
std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop);
void AddRoomPoints(tbLevelWriter& w, float left, float floorTop);

bool WriteBundles(const std::string& folder, std::string* error);

/// The hat shop's screens, laid to the right of a level's first screen (the armorer's): screens
/// of 40 x 24 units side by side from `left`, their floor's top at `floorTop`.
/// - Screen 0, the shop: the keeper and his first marker, the four shop layers with the counter
///   in the shop's own collision layer, the door layer, the layer marker and, hidden above, the
///   rope "END_ROPE" that takes the king away once the keeper is beaten, and by the door a
///   treasure chest that pays more than the three hats on sale cost.
/// - Screens 1 and 2: the king's stalk markers in their pairs (1 and 2, 3 and 4).
/// - Screen 3, the arena: the rope balloon the king rides up, the rope's markers above it, the
///   drop's landing marker and the heroes' restart spot.
/// - Screen 4, the credits: the keeper's two credit poses.
namespace Shop {
constexpr int32 kScreens = 5;
constexpr float kScreenW = 40.0f;
constexpr float kKeeperX = 28.0f;
constexpr float kMarkerX[7] = {kKeeperX, 52.0f, 66.0f, 92.0f, 106.0f, 140.0f, 132.0f};
/// Heights above the floor: the rope's top marker and where the keeper holds the rope.
constexpr float kRopeY = 16.0f, kRopeHoldY = 15.2f;
/// The hats the shop sells, one per customer standing before the counter.
constexpr int32 kHatsOnSale = 3;
constexpr float kHatSaleX[kHatsOnSale] = {10.0f, 13.0f, 16.0f};
constexpr float kBalloonX = 132.0f, kEndRopeX = 20.0f, kPlayerStartX = 124.0f, kLayerMarkerX = 4.0f;
constexpr float kCreditsX = 172.0f, kCreditsWindowBreakX = 186.0f;
constexpr const char* kEndRopeName = "END_ROPE";
/// The treasure chest by the shop's door: the gems that fall on the hero's side of it alone pay the
/// three hats' price, so that one who picks up the rest too late still buys them at a walk.
constexpr const char* kPurseChestName = "hatPurseChest";
constexpr float kPurseChestX = 8.0f;
constexpr int32 kPurseChestMoney = 7000;
/// Its bit in the level's treasure record, clear of the bits the gyms' chests and gems use.
constexpr int32 kPurseChestTreasureBit = 24;
}  // namespace Shop
void AddShopPoints(tbLevelWriter& w, float left, float floorTop);
/// The shop's collision layers (the counter's and the king's hole's), for the level to add.
std::vector<tbLevelWriter::CollisionLayer> ShopCollisionLayers(float left, float floorTop);
/// The shop's tile layers on the level's grid, drawn with its `image` and the tile `tile`.
void AddShopLayers(tbLayerWriter& w, const tbSampleArena::Grid& grid, uint32 image, uint32 uv, uint16 tile, float left,
                   float floorTop);

/// The first hero's challenge in the hat shop: one walled room with the shop's four layers,
/// its counter in the shop's own collision layer, the door layer, the keeper and his markers.
constexpr const char* kChallengePak = "challenge_hatgk.pak";
constexpr const char* kChallengeLevelPath = "levels/challenge/challenge_hatgk.lvb";
constexpr const char* kChallengeLayerPath = "levels/challenge/challenge_hatgk.ltb";
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleHatBoss
