#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/tbTypes.h"

/// The king's storybook talk levels ("levels/coreZova/zvk_dadtalk_*"): one room each with the
/// storybook controller's point and the figures each talk names ("zvk", "kp", "g1", "g2";
/// "tr", "tr1" and a passer-by; "hawfel"), standing on the floor, and the talks' texts; and the
/// first boss introduction's level: the airship's six layers, its wheel and a crew of every
/// kind the crew search meets.
namespace tbSampleStorybookLevels {

constexpr float kFloorTop = -6.0f;
/// The level file of a talk state, without its extension; empty for another state.
std::string LevelBase(int32 state);
/// Rows of "loctext/menus.stb": the three talks (the hawfel's longer than twenty lines) and the
/// key of a storybook level of no talk.
std::vector<std::pair<std::string, std::string>> MenuStrings();
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleStorybookLevels
