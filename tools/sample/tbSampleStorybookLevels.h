#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/tbTypes.h"

/// The king's storybook talk levels ("levels/coreZova/zvk_dadtalk_*"): one room each with the
/// storybook controller's point and the figures each talk names ("zvk", "kp", "g1", "g2";
/// "tr", "tr1" and a passer-by; "hawfel"), standing on the floor, and the talks' texts; and the
/// four boss introductions' levels ("levels/coreZova/zvk_bossintro_*"): the airship's six layers,
/// its wheel, its crew (the first level with a figure of every kind the crew search meets), the
/// king's point on the deck, a floor, the door, tree, vine or window layers each script moves,
/// the "door_pos" marker and the collision layers the scripts switch.
namespace tbSampleStorybookLevels {

constexpr float kFloorTop = -6.0f;
/// The level file of a talk or boss-introduction state, without its extension; empty for
/// another state.
std::string LevelBase(int32 state);
/// Rows of "loctext/menus.stb": the three talks (the hawfel's longer than twenty lines) and the
/// key of a storybook level of no talk.
std::vector<std::pair<std::string, std::string>> MenuStrings();
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleStorybookLevels
