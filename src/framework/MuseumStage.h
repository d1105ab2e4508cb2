#pragma once

#include "core/tbTypes.h"

class tbSpawnPoint;

/// How far the alchemist's Hall of Laurels run has gone: the guards read it to decide whether
/// they appear, and the haunted rooms move it on when the level ends. 0 at start; the rooms
/// set 2 and then 7.
extern int32 g_museumStageCounter;

/// The museum guards' appearance test, which the haunted rooms count ghosts by. The guard
/// enemy installs its own test; until it does, every guard's spawn point passes.
namespace MuseumStage {

using AppearanceTest = bool (*)(const tbSpawnPoint* point);

void SetGuardAppearanceTest(AppearanceTest test);
/// The installed test of a guard's spawn point; true for every point without one.
bool GuardAppears(const tbSpawnPoint* point);

}  // namespace MuseumStage
