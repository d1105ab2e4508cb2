#pragma once

#include <string>

/// The alchemist boss in the sample data, drawn from simple shapes: his bundle and its
/// body-swap copy with every sequence he plays (the "throw" point on the throw's third frame,
/// the "summon" point on the cane attack's fourth), his round-table figure, his bombs and the
/// "world_collision" boxes the boss, the bomb and the cane are built from. The scientist boss
/// beside him: his body, the bomb he holds and the science objects he rains down.
namespace tbSampleDevoveBoss {

constexpr const char* kBossPath = "enemies/ridizoZedove.anb";
constexpr const char* kSwapPath = "enemies/ridizoZedoveBSwap.anb";
constexpr const char* kEatingPath = "enemies/ridizoZedoveEating.anb";
constexpr const char* kEatingSwapPath = "enemies/ridizoZedoveEatingBSwap.anb";
constexpr const char* kBombPath = "objects/devoveBomb.anb";
constexpr const char* kZidevPath = "enemies/zidevBoss.anb";
constexpr const char* kZidevBombPath = "enemies/zidevBossBomb.anb";
constexpr const char* kScienceThingsPath = "enemies/zidevScienceThings.anb";
/// The giant alchemist: head, flask, laser and charge, bubbles and phantom bombs.
constexpr const char* kGigaTopPath = "enemies/gigaRidizoZedoveTop.anb";
constexpr const char* kGigaBottomPath = "enemies/gigaDevoveBottom.anb";
constexpr const char* kGigaLaserPath = "enemies/gigaDevoveLaser.anb";
constexpr const char* kGigaBubblePath = "enemies/gigaDevoveProj.anb";
constexpr const char* kGigaVudiPath = "enemies/phantomVudiBomb.anb";
/// The smoke his giant form comes through at the top of the tower: "intro", "idle", "outro".
constexpr const char* kRevealSmokePath = "effects/gigaDevoveRevealSmoke.anb";

/// Every frame of the boss's sequences lasts this long.
constexpr float kFrameSeconds = 0.05f;
/// The frames of the throw (the vanish shows its burst on frame 3 and hides him on frame 5).
constexpr int kThrowFrames = 6;
/// The boss's body: half extents in units about a centre this high above the feet.
constexpr float kHalfX = 0.8f, kHalfY = 1.6f;
/// The scientist's kick lands on its fourth frame.
constexpr int kKickFrames = 5;
/// The science objects: one frame for each kind.
constexpr int kScienceKinds = 9;

bool WriteBundles(const std::string& folder, std::string* error);

/// The scientist's room of the king campaign's alchemist challenge: one walled room of 40 x 24
/// with the hero on the left and the scientist's spawn point (type 400) on the right. The room
/// holds the scientist alone, so he starts his fight himself once the view holds him.
constexpr const char* kScientistPak = "challenge_devovezvk.pak";
constexpr const char* kScientistLevelPath = "levels/challenge/challenge_devovezvk.lvb";
constexpr const char* kScientistLayerPath = "levels/challenge/challenge_devovezvk.ltb";
constexpr float kScientistFloorTop = -9.6f;
constexpr float kScientistStartX = -12.0f, kScientistX = 10.0f;

bool WriteScientistRoom(const std::string& folder, std::string* error);

/// The king campaign's alchemist encounter: the same walled room with the scientist in its
/// middle and the alchemist boss's place (type 123) right of him. In the king's campaign the
/// alchemist stages the scientist's fight first and comes in himself once the scientist is
/// beaten. The hero starts at x -4, so the staging's step back of 12.8 units, which hides him
/// while the bosses meet, leaves him inside the left wall.
constexpr const char* kEncounterPak = "zvk_encounter_devove.pak";
constexpr const char* kEncounterLevelPath = "levels/coreZova/zvk_encounter_devove.lvb";
constexpr const char* kEncounterLayerPath = "levels/coreZova/zvk_encounter_devove.ltb";
constexpr float kEncounterStartX = -4.0f, kEncounterScientistX = 6.0f, kEncounterAlchemistX = 12.0f;

bool WriteEncounter(const std::string& folder, std::string* error);

}  // namespace tbSampleDevoveBoss
