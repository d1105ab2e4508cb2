#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/tbTypes.h"

/// The sample data of the screens after a stage and of the demo cycle: the stage tally's
/// theatre "menus/tallyScreen.anb", the death tally's path pieces "menus/deathTally.anb" and
/// the king's "menus/deathTallyZova.anb" inside "deathTallyZova.pak", the hall of honour's
/// backdrop "menus/hallOfHonor.anb" with "demo_highscore.pak", the demo end layout
/// "menus/demoEnd.mnb" (its title is item 2) with "demo_end.pak", the versus title
/// "menus/titleScreenBattle.anb", the credits bubbles "effects/creditsBubbles.anb", and their
/// texts.
namespace tbSampleAfterStage {

/// Rows of "loctext/menus.stb" (key, English text).
std::vector<std::pair<std::string, std::string>> MenuStrings();
std::vector<uint8> TallyBundle();
std::vector<uint8> DeathTallyBundle();
std::vector<uint8> KingDeathTallyBundle();
std::vector<uint8> HallOfHonorBundle();
std::vector<uint8> DemoEndLayout();
std::vector<uint8> VersusTitleBundle();
std::vector<uint8> CreditsBubblesBundle();

/// Writes the bundles, the layout and the archives under `folder` (which must exist).
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleAfterStage
