#pragma once

#include <string>

class tbLevelWriter;

/// The gems, orbs, bubbles and projectile bundles of the sample data, drawn from simple shapes
/// with the sequences the pickups, orbs and projectiles play, and the gem spawn points of the
/// first stage: each gem kind resting, a bobbing one, timed and sparkle-in gems.
namespace tbSamplePickups {

constexpr const char* kGemsPath = "objects/gems.anb";
constexpr const char* kGemBattlePath = "objects/gemBattle.anb";
constexpr const char* kFlyingGemBattlePath = "objects/flyingGemBattle.anb";
constexpr const char* kLeechOrbPath = "effects/leechOrb.anb";
constexpr const char* kDarknessOrbPath = "objects/darknessOrb.anb";
constexpr const char* kBubblesPath = "objects/digPileBubbles.anb";
constexpr const char* kLightningBallPath = "objects/lightningBall.anb";
constexpr const char* kTospelPath = "battle/btTospel.anb";
constexpr const char* kDeathGemPath = "objects/deathGem.anb";
constexpr const char* kHolderPath = "objects/flyingGemHolder.anb";
constexpr const char* kBossHolderPath = "objects/gemHolderBoss.anb";
constexpr const char* kWallGemsPath = "objects/wallGems.anb";

/// The six gem colours, smallest first (red in the lowest byte).
constexpr unsigned kGemColors[6] = {0xff40c040u, 0xfff08030u, 0xff3030e0u, 0xffe040e0u, 0xff30e0f0u, 0xffc0d8f8u};

bool WriteBundles(const std::string& folder, std::string* error);
/// The death gems, gem holders, wall gems, the four campaigns' money bags ("SMAir", "MDAir",
/// "LGAir"), the meal dishes, the final skull, the reaper's food and the sleep bubble.
bool WriteDeathDropBundles(const std::string& folder, std::string* error);

/// Gem spawn points along a floor whose top is at `floorY`, starting at `left` units: one of
/// each kind ("TYPE"), a treasure ("RIROZUDOID"), timed ones ("TIME" 3 and 6 s), a sparkle-in
/// with its warning, one without gravity and one that falls ("GRAVITY").
void AddGems(tbLevelWriter& level, float left, float floorY);

/// Item spawn points of six kinds along the floor from `left` and a money bag kept from an
/// earlier death (value 350, second value player 0).
void AddItemsAndBags(tbLevelWriter& level, float left, float floorY);

/// A wall gem ("TYPE", "RIROZUDOID") whose body stands centred on `wallGem` (units), and a gem
/// holder ("LOOTDROP") floating at `holder`. The wall gem's body is as solid as the wall it is
/// set in: the level places it inside a wall, never in the way.
void AddWallGemAndHolder(tbLevelWriter& level, float wallGemX, float wallGemY, float holderX, float holderY);

}  // namespace tbSamplePickups
