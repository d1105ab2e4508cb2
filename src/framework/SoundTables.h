#pragma once

#include "core/tbTypes.h"
#include "sound/tbSoundManager.h"

constexpr int32 kSoundEventCount = 877;
constexpr int32 kSoundGroupCount = 136;
constexpr int32 kSoundMusicParameterCount = 12;
constexpr int32 kSoundEventChannels = 256;
constexpr int32 kSoundSceneCount = 3;

/// A music parameter of the event project, by name and name hash.
struct SoundMusicParameter {
    const char* name;
    uint32 hash;
    uint32 value;
};

/// Every event the game plays, indexed by event id.
extern const tbSoundEventEntry g_soundEvents[kSoundEventCount];
/// The event groups; the sound manager writes their load state and group.
extern tbSoundGroupEntry g_soundGroups[kSoundGroupCount];
extern const SoundMusicParameter g_soundMusicParameters[kSoundMusicParameterCount];
