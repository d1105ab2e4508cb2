#pragma once

#include <string>
#include <vector>

#include "tbLevelWriter.h"

/// The shooters' bundles of the sample data, drawn from simple shapes: the dragon whelps and
/// their fireball, the gryphon and its fireball, the wakub with its gear (and the first hero's
/// gear), the mawlem mage, and the dirt clods' and boomerang beams' looks of the rival knight,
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

/// Points in pixels from the feet (y up): the whelp's "fire_pos", the gryphon's
/// "fireball_point", the wakub's "gun_point".
constexpr float kFirePosX = 8.0f, kFirePosY = 4.0f;
constexpr float kFireballPointX = 10.0f, kFireballPointY = 12.0f;
constexpr float kGunPointX = 6.0f, kGunPointY = 14.0f;

bool WriteBundles(const std::string& folder, std::string* error);

/// The enemy gym's shooters' room, `left` its left edge and `floorTop` its floor's top in
/// units: floor and walls.
std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop);
/// Whelps of every element and behaviour, a dark gryphon and a credits gryphon, wakubs that
/// throw alternately and one that stands, and a mage.
void AddRoomPoints(tbLevelWriter& w, float left, float floorTop);

}  // namespace tbSampleShooters
