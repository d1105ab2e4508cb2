#pragma once

#include <string>

/// The level gym of the sample data ("levels/gyms/level_gym", the developer menu's
/// "Gyms|Level#Gym"): ground, a player start and one room per family of level objects, left to
/// right. Room 0 holds the decor tiles and the layer objects: a parallax layer with tiles on
/// it, a turning gear, two torches on the screen's clock, a tile that reacts to hits, a gate
/// that opens for a hero, a layer the camera has not yet revealed, a toggle box with its
/// colour, two line triggers on one layer and a bobbing cloud layer. Its decor comes from
/// kDecorPath, written with it. Room 0 also holds the warps, doors and room controllers
/// (tbSampleWarpGym). Room 1 holds the struck objects (tbSampleStruckObjects), room 2 the
/// blocks and the tile objects over their "PF" layer (tbSampleBlocks), room 3 the riding
/// platforms under a ceiling and over a pool (tbSamplePlatforms), room 4 the belts, draw bridges
/// and grind rails (tbSampleRiders), room 5 the lanterns, the floor mirror and the cork potion
/// (tbSampleKingObjects), with a darkness well, room 6 the dig piles, clods, the big mound, a
/// camp fire and the pieces and rectangle that push treasure (tbSampleDigObjects), room 7 the
/// checkpoint torches and chests and room 8, three screens wide, the camera that scrolls by
/// itself (tbSampleTreasure), room 9 the hazards (tbSampleHazards), room 10 the crushing
/// platforms (tbSampleCrushingPlatforms), room 11 the king's rat ropes (tbSampleRatRope),
/// room 12 the water and rowboats (tbSampleWater), room 13 the struck prizes and launchers
/// (tbSamplePrizeObjects), room 14 the platforms, ladders and rooms that travel
/// (tbSampleTravellers), room 15 the switches and dig blocks (tbSampleSwitchRoom), room 16 the
/// timed launchers and rolling hazards (tbSampleLaunchers), room 17 the linked lifts
/// (tbSampleLifts) and room 18, on the last screen, the screen wrap room (tbSampleWrapRoom).
/// Left of room 0 lies the tower room of the climbing game (tbSampleClimbRoom).
namespace tbSampleLevelGym {

constexpr const char* kLevelPath = "levels/gyms/level_gym.lvb";
constexpr const char* kLayerPath = "levels/gyms/level_gym.ltb";
constexpr const char* kDecorPath = "objects/gymDecor.anb";
/// The left edge, in units, of the rat rope room (the screen after the crushing platforms).
constexpr float kRopeRoomLeft = 500.0f;
/// The left edge, in units, of the water room (after the rat ropes).
constexpr float kWaterRoomLeft = 540.0f;
/// The left edge, in units, of the room of platters, statues, barrels and spin pads (after the water).
constexpr float kPrizeRoomLeft = 580.0f;
/// The left edge, in units, of the room of travelling objects (after the prizes).
constexpr float kTravelRoomLeft = 620.0f;
/// The left edge, in units, of the room of switches and dig blocks (after the travellers).
constexpr float kSwitchRoomLeft = 660.0f;
/// The left edge, in units, of the room of timed launchers and rolling hazards (after the switches).
constexpr float kLauncherRoomLeft = 700.0f;
/// The left edge, in units, of the room of linked lifts (after the launchers).
constexpr float kLiftRoomLeft = 740.0f;
/// The left edge, in units, of the room of bird statues (after the lifts).
constexpr float kBirdRoomLeft = 780.0f;
/// The left edge, in units, of the screen wrap room (the last screen, after the bird statues):
/// its right edge wraps whatever passes it, so no room lies beyond.
constexpr float kWrapRoomLeft = 820.0f;

/// Layers of the gym by index (the spawn points' layer word).
enum Layer : int {
    kLayer_Main = 0,
    kLayer_Sky,
    kLayer_Hills,
    kLayer_Clouds,
    kLayer_ToggleOn,
    kLayer_ToggleOff,
    kLayer_Line,
    kLayer_Hidden,
    kLayerCount,
};
extern const char* const kLayerNames[kLayerCount];

/// The colours the gym draws with (red in the lowest byte), which tests look for on screen.
constexpr unsigned kFlameColor = 0xff1090ffu;
constexpr unsigned kGearColor = 0xffc0a080u;
constexpr unsigned kHitTileColor = 0xffc040a0u;
constexpr unsigned kGateColor = 0xff204070u;
constexpr unsigned kHillColor = 0xff307050u;
constexpr unsigned kCloudColor = 0xfff0f0f0u;
constexpr unsigned kToggleOnColor = 0xffe0e020u;
/// Not the HUD bubbles' red: a frame read back with the HUD over it tells the two apart.
constexpr unsigned kToggleOffColor = 0xff7038c8u;
constexpr unsigned kLineColor = 0xffe020e0u;
constexpr unsigned kHiddenColor = 0xff20e0e0u;
/// The light colour of the toggle box (red lowest).
constexpr unsigned kToggleLight = 0xff30a0ffu;

/// The gym's level and layer files and its decor bundle under the data folder. The bundle
/// holds "idle" (a torch flame, 4 frames of 0.1 s), "hit" (its flare), "closed" and "open"
/// (the gate and the sequence it swaps to), "gear" (4 frames with the "gear" node), "banner"
/// (with "scaleHack") and the bundle's "trigger" and "defense_collision" rectangles.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleLevelGym
