#pragma once

#include "sound/tbSoundManager.h"

/// A small sound project and the game tables that go with it, registered as "test.fev".
namespace tbSoundTestProject {

enum EventId {
    kMusic = 0,   ///< 10 s, loops 2..8 s endlessly, 2 parameters, 1 s fade-out
    kSelect = 1,  ///< 0.5 s, two instances
    kBack = 2,    ///< 0.25 s, one instance, steals
    kRoar = 3,    ///< 1 s, one instance, refuses a second
    kSilent = 4,  ///< no sound: ends at the first update
    kEventCount = 5,
};

extern const char kProjectPath[];

/// Registers the project, fills the game tables and starts the manager with them.
void Init(int32 eventChannels = 16, tbSoundPlayCallback callback = nullptr);
/// The game's group table as Init gave it ("MUSIC", "EFFECT", "EFFECT_UI", "EFFECT_M", "AMBIENCE").
tbSoundGroupEntry* Groups();
int32 GroupCount();
/// The init record Init used, for tests that change a field first.
tbSoundInitData MakeInitData(int32 eventChannels, tbSoundPlayCallback callback);

}  // namespace tbSoundTestProject
