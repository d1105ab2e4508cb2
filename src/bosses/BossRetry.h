#pragma once

#include "core/tbTypes.h"

class tbSpawnPoint;

/// What a boss leaves behind when its fight starts, so that a retry after a death comes back to
/// a started fight: the session checkpoint's last word, and the boss value kept with the boss's
/// spawn point across the level's restart.
namespace BossRetry {

/// The checkpoint's last word while a boss fight is on.
constexpr int32 kFightCheckpointWord = -2;

/// Marks the fight started; `point` (may be null) keeps `bossValue`.
void MarkFightStarted(tbSpawnPoint* point, f32 bossValue = 1.0f);

}  // namespace BossRetry
