#pragma once

/// The level maps' part of the game's assembly: the menu world builds the map screen of the
/// first three campaigns for the level map state.
namespace MapClasses {

void Register();

}  // namespace MapClasses
