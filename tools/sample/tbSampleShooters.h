#pragma once

#include <string>
#include <vector>

#include "tbLevelWriter.h"

/// The shooters' bundles of the sample data, drawn from simple shapes: the dragon whelps and
/// their fireball, the gryphon and its fireball, the wakub with its gear (and the first hero's
/// gear), the mawlem mage, the wizard and his spells, and the dirt clods' and boomerang beams' looks of the rival knight,
/// the dark boomerang boss and their versus fighters. Every sequence and node these classes
/// play and read.
namespace tbSampleShooters {

constexpr const char* kWhelpPath = "enemies/dragonWhelp.anb";
constexpr const char* kWhelpIcePath = "enemies/dragonWhelpIce.anb";
constexpr const char* kWhelpFirePath = "enemies/dragonWhelpFire.anb";
constexpr const char* kWhelpFireballPath = "objects/dragonFireball.anb";
constexpr const char* kGryphonPath = "enemies/gryphon.anb";
constexpr const char* kGryphonBallPath = "enemies/gryphonBall.anb";
constexpr const char* kWakubPath = "enemies/wakub.anb";
constexpr const char* kHeroGearPath = "playerCustom/boomerangGear.anb";
constexpr const char* kMagePath = "enemies/mawlemMage.anb";
constexpr const char* kRivalPath = "enemies/doderUvedir.anb";
constexpr const char* kRivalSwapPath = "enemies/doderUvedirBSwap.anb";
constexpr const char* kRivalBattlePath = "battle/btDoderUvedir.anb";
constexpr const char* kRiririPath = "enemies/darkRirir.anb";
constexpr const char* kRiririBattlePath = "battle/btDarkRirir.anb";
constexpr const char* kWizardPath = "enemies/wizardVask.anb";
/// The wizard's balls, and the heroes' fire and frost, which are the same spells.
constexpr const char* kFireBallPath = "objects/fireBall.anb";
constexpr const char* kBattleFireBallPath = "battle/btMagicFireBall.anb";
constexpr const char* kIceBallPath = "objects/iceBall.anb";
constexpr const char* kEarthBallPath = "objects/earthBall.anb";
constexpr const char* kGearBallPath = "objects/gearBall.anb";
constexpr const char* kBattleGearBallPath = "battle/gearBall.anb";
constexpr const char* kGoldBallPath = "objects/goldBall.anb";
constexpr const char* kDarkBallPath = "objects/darkBall.anb";
constexpr const char* kDarkLanternPath = "objects/darkLantern.anb";
/// The decor tile the gold ball gilds: plain, gilding and gilded, in two looks.
constexpr const char* kGildTilePath = "objects/gildTile.anb";

/// Points in pixels from the feet (y up): the whelp's "fire_pos", the gryphon's
/// "fireball_point", the wakub's "gun_point".
constexpr float kFirePosX = 8.0f, kFirePosY = 4.0f;
constexpr float kFireballPointX = 10.0f, kFireballPointY = 12.0f;
constexpr float kGunPointX = 6.0f, kGunPointY = 14.0f;
/// The wizard's "fireball_point", from its body's centre: its hand, ahead of it at chest height.
constexpr float kWizardHandX = 10.0f, kWizardHandY = 4.0f;

bool WriteBundles(const std::string& folder, std::string* error);

/// The enemy gym's shooters' room, `left` its left edge and `floorTop` its floor's top in
/// units: floor and walls.
std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop);
/// Whelps of every element and behaviour, a dark gryphon and a credits gryphon, wakubs that
/// throw alternately and one that stands, and a mage.
void AddRoomPoints(tbLevelWriter& w, float left, float floorTop);

}  // namespace tbSampleShooters
