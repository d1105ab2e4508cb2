#pragma once

#include "core/tbTypes.h"

class tbSoundComponent;

/// The menus' sounds: one event played through a menu's sound component and let go at once.
namespace MenuSound {

/// Sound scenes the menus play in.
constexpr int32 kScene_Game = 0;
constexpr int32 kScene_Interface = 1;

/// Plays `event` in `scene`; nothing for a negative event or while no sound system runs.
void Play(tbSoundComponent& sound, int32 event, int32 scene);

}  // namespace MenuSound
