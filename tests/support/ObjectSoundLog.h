#pragma once

#include <vector>

#include "core/tbTypes.h"

/// A sound project of as many events as the game's table, each half a second of silence
/// that several instances may play at once, started with a callback that records every
/// event id played; for level objects that play their sounds by index.
namespace ObjectSoundLog {

constexpr int32 kEventCount = 900;

/// Starts the sound manager with the project and empties the record; with `eventSeconds` every
/// event lasts that long instead (a music clock that must run).
void Start(f32 eventSeconds = 0.5f);
/// Shuts the sound manager down.
void Stop();
const std::vector<int32>& Played();
void Clear();
/// How many times the event was played since the last Clear.
int32 Count(int32 event);

}  // namespace ObjectSoundLog
