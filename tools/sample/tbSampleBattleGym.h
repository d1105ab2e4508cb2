#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

#include <initializer_list>

#include "tbAnbBundleWriter.h"

/// The battle gym of the sample data ("levels/gyms/battle_gym", game state 3): one arena room
/// with a floor, a wall at each end, two one-way platforms and the four respawners the fighters
/// start at, with what its fighters need: the default fighter's bundle, the match-point crown,
/// the battle HUD's bubbles and icons, and the versus character tables (every character plays
/// the default fighter with its attribute row).
namespace tbSampleBattleGym {

constexpr const char* kLevelPath = "levels/gyms/battle_gym.lvb";
constexpr const char* kLayerPath = "levels/gyms/battle_gym.ltb";
/// The computer fighters' gym (game state 4) and the looping gym (game state 5) are fought in
/// the same arena: their levels are written from the same room, so a fight there stands on its
/// floor and falls through its gap into the same wrap.
constexpr const char* kAILevelPath = "levels/gyms/battle_gymai.lvb";
constexpr const char* kAILayerPath = "levels/gyms/battle_gymai.ltb";
constexpr const char* kLoopLevelPath = "levels/gyms/battle_gym_loop.lvb";
constexpr const char* kLoopLayerPath = "levels/gyms/battle_gym_loop.ltb";
constexpr const char* kFighterBundle = "battle/btDefaultFighter.anb";
/// The small flying fairy every default fighter becomes in the fairy form.
constexpr const char* kFairyBundle = "battle/btDefaultFighterFairy.anb";
/// The recovery burst's circle and the lightning item's bolt, which every fighter plays (the
/// zap on a struck fighter is the item's own bundle, which the item writer makes).
constexpr const char* kRecoverCircleBundle = "effects/battleRecoverCircle.anb";
constexpr const char* kBoltBundle = "battle/boltLightningBolt.anb";
constexpr const char* kCrownBundle = "objects/btWinningCrown.anb";
constexpr const char* kHudBundle = "HUD/HUD_battle.anb";
constexpr const char* kMainLayer = "PF_MAIN";
/// What the knock-outs, the respawn, the wrap and the giant mirror's states show.
constexpr const char* kWrapStreakBundle = "battle/screenWrapVFX.anb";
constexpr const char* kBattlePoofBundle = "battle/battlePoof.anb";
constexpr const char* kSmokePoofBundle = "effects/smokePoof.anb";
constexpr const char* kPinchSparkBundle = "effects/battlePinchedSpak.anb";
constexpr const char* kMirrorSwallowBundle = "enemies/gigaMirror.anb";
constexpr const char* kMirrorAbsorbBundle = "effects/mirrorAbsorb.anb";
constexpr const char* kRespawnPlatformBundle = "battle/teleportPlatform.anb";
/// The lightning item's columns of light over the whole view.
constexpr const char* kBigLightningBundle = "effects/bigLightning.anb";

/// World units.
constexpr float kLeft = -20.0f, kTop = 12.0f, kFloorTop = -8.0f, kBottom = -12.0f;
/// The gap in the floor's left part, under the left platform's outer end, and its wrap areas,
/// below the room and above it.
constexpr float kGapX = -13.6f, kGapHalfWidth = 1.2f, kWrapAreaHeight = 1.6f;
constexpr const char* kGapBottomName = "gap_bottom";
constexpr const char* kGapTopName = "gap_top";
constexpr float kPlatformTop = -3.2f, kPlatformHalfWidth = 3.2f, kPlatformX = 9.6f;
/// The respawners, by number: two over the floor, one over each platform.
constexpr float kRespawnerX[4] = {-6.4f, 6.4f, -kPlatformX, kPlatformX};
constexpr float kRespawnerY[4] = {kFloorTop + 2.4f, kFloorTop + 2.4f, kPlatformTop + 2.4f, kPlatformTop + 2.4f};
/// A ledge out of the left wall and a step in the right wall's foot, to get caught on.
constexpr float kLedgeLeft = -18.4f, kLedgeRight = -15.2f, kLedgeTop = -1.6f, kLedgeBottom = -3.2f;
constexpr float kStepLeft = 16.8f, kStepRight = 18.4f, kStepTop = -6.4f;
/// A low overhang before the step, under which a fighter that grows taller is pinched.
constexpr float kOverhangLeft = 13.2f, kOverhangRight = 15.6f, kOverhangBottom = kFloorTop + 3.6f;
/// The king's grind rail over the left platform (clear of the floor's runs and jumps) and the
/// wall gem set in the step's face.
constexpr float kRailLeft = -12.0f, kRailRight = -7.2f, kRailY = kPlatformTop + 3.6f, kWallGemX = kStepLeft - 0.4f;
constexpr const char* kRailSpline = "king_rail_path";
/// The gem manager and its four gem points: on the floor at both ends and on both platforms.
constexpr const char* kGemManagerName = "gem_manager";
constexpr const char* kGemManagerId = "1";
constexpr float kGemPointX[4] = {-10.4f, 12.0f, -kPlatformX, kPlatformX};
constexpr float kGemPointY[4] = {kFloorTop, kFloorTop, kPlatformTop, kPlatformTop};
/// The fighter's body box; its position is the box's middle.
constexpr float kFighterHalfWidth = 0.7f, kFighterHalfHeight = 1.4f;
constexpr unsigned kSolidCategory = 0x1, kOneWayCategory = 0x2;
/// Two walls hanging above the middle that face each other across it, to climb and jump
/// between; a wall that hurts, over the right platform's outer end; and a pit under the gap.
constexpr float kClimbWallX = 3.6f, kClimbWallWidth = 0.8f, kClimbWallBottom = -4.0f, kClimbWallTop = 4.0f;
constexpr float kHazardWallLeft = 13.6f, kHazardWallRight = 14.4f, kHazardWallBottom = -2.4f, kHazardWallTop = 3.2f;
constexpr float kPitTop = kBottom - 4.0f;
constexpr unsigned kHazardCategory = 0x81, kPitCategory = 0x20;
constexpr unsigned kTileColor = 0xff608040u;

/// The attribute row every character has: the first hero's movement and 8 health.
struct AttributeValue {
    const char* key;
    const char* value;
};
const std::vector<AttributeValue>& AttributeRow();

/// "battle/characterAttributes.stb": a row for no fighter, then a row per character index 1 to
/// 20, a column per attribute key.
std::vector<uint8> CharacterAttributeTable();
std::vector<uint8> FighterBundle();
/// The places in the global palette of the default fighter's body, trim and eye colours: a
/// fighter's own battle palettes hold its colours there.
constexpr int32 kFighterBodyPlace = 2, kFighterTrimPlace = 4, kFighterEyePlace = 6;
/// Every sequence and node of the default fighter, for a fighter bundle that adds its own: the
/// story and match poses named in `own` are left to that bundle.
void AddFighterSequences(tbAnbBundleWriter& w, const std::vector<std::string>& own);
/// A pose of the default fighter's body: taller or shorter by `heightDelta` pixels, its feet
/// `stride` apart and an arm reaching `reach` pixels ahead; its frame index.
int32 AddPoseFrame(tbAnbBundleWriter& w, int32 heightDelta, int32 stride, int32 reach);
/// One frame of a fighter's own sequence, with the nodes it carries.
struct OwnFrame {
    int32 frame;
    float seconds;
    std::initializer_list<tbAnbBundleWriter::Node> nodes;
};
/// A fighter's own sequence, its name noted in `own` (for AddFighterSequences to leave out).
void AddOwnSequence(tbAnbBundleWriter& w, std::vector<std::string>* own, const char* name,
                    std::initializer_list<OwnFrame> frames);
/// A ring of `size` pixels, `thickness` wide, centred on the frame's origin; its frame index.
int32 AddRingFrame(tbAnbBundleWriter& w, int32 size, uint32 colour, int32 thickness);
/// A fighter's parry-counter flare: a "Default" sequence of two shrinking rings.
std::vector<uint8> ParryFlareBundle(uint32 colour);
std::vector<uint8> FairyBundle();
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleBattleGym
