#pragma once

#include "core/tbTypes.h"

class tbSpawnPoint;

/// The museum guards' appearance test, which the haunted rooms count ghosts by. The guard
/// enemy installs its own test; until it does, every guard's spawn point passes.
namespace MuseumStage {

using AppearanceTest = bool (*)(const tbSpawnPoint* point);

void SetGuardAppearanceTest(AppearanceTest test);
/// The installed test of a guard's spawn point; true for every point without one.
bool GuardAppears(const tbSpawnPoint* point);

}  // namespace MuseumStage
