#pragma once

#include <string>

/// The bird king's fight in the sample data, drawn from simple shapes: his bundle with the
/// bouncing bomb, its burst, the fire pillar's base, segment, intro and outro and the laser
/// beam's segments, ready flash and blast, and his
/// crusher block, four tiles square.
namespace tbSampleBirdKing {

constexpr const char* kBundlePath = "enemies/zovaHawfel.anb";
constexpr const char* kBlockPath = "objects/hawfelBlock.anb";
/// The crusher block's side in units.
constexpr float kBlockSide = 6.4f;

/// Writes the bundles under `folder`; false (with the reason) when one cannot be written.
bool WriteBundles(const std::string& folder, std::string* error);

/// The throne room for the king's stage (game state GAMESTATE_ZVK_WORLD3_HAWFEL_BOSS) and his
/// challenge (GAMESTATE_CHALLENGE_HAWFELZVK): a hall of 40 x 24 units left of the throne room
/// about the origin, the hero's start in the hall, the door ("no_climb_l", raised 4.8 over the
/// doorway until it slams) and the right wall ("no_climb_r"), which close in as the fight goes
/// on, their layers "PF_DOOR" and "PF_WALL", the doorway "PF_DOOR_ENTER", the ceiling "PF_CEIL",
/// the throne's three layers under his seat, a lightning area over the throne room (switched
/// off until the outro's lightning flickers it), the onlookers' hiding places "hide" and "hide2",
/// and two one-way ledges stacked over the room's middle.
constexpr const char* kStagePak = "zvk_w3_hawfel_boss.pak";
constexpr const char* kStageLevelPath = "levels/coreZova/zvk_w3_hawfel_boss.lvb";
constexpr const char* kStageLayerPath = "levels/coreZova/zvk_w3_hawfel_boss.ltb";
constexpr const char* kChallengePak = "challenge_hawfelzvk.pak";
constexpr const char* kChallengeLevelPath = "levels/challenge/challenge_hawfelzvk.lvb";
constexpr const char* kChallengeLayerPath = "levels/challenge/challenge_hawfelzvk.ltb";
constexpr float kFloorTop = -10.4f;
constexpr float kArenaLeft = -20.0f;
/// The door's bottom edge while it is raised.
constexpr float kDoorTop = kFloorTop + 4.8f;
constexpr float kStartX = -40.0f;
constexpr float kKingX = 2.0f, kKingY = -4.0f;
constexpr float kHideXs[2] = {-16.0f, -13.6f};
constexpr unsigned short kTypeKing = 378;
/// The one-way ledges' tops ("ledge_low", "ledge_high"), each a pair of spans, one either side
/// of the room's middle, from kLedgeInner to kLedgeOuter off it. A crusher block that runs along
/// the floor stands 6.6 high, over the best jump of the king's hero: the low ledge is in reach of
/// a jump from the floor, the high one of a jump from the low one, and a hero on the high one is
/// clear both of a block that runs under him along the floor and of one that runs along the
/// ceiling over him. The blocks rise into the room about its middle, 3.2 either side of it: the
/// spans keep a hero's width clear of that. The blocks pass through them, as the king does.
constexpr float kLedgeTops[2] = {kFloorTop + 4.0f, kFloorTop + 8.0f};
constexpr float kLedgeInner = 5.6f, kLedgeOuter = 10.4f;
constexpr unsigned kLedgeCategory = 0x2;

/// Both rooms (their archives); the bundles are WriteBundles'.
bool WriteRooms(const std::string& folder, std::string* error);

}  // namespace tbSampleBirdKing
