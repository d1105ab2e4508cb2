#pragma once

#include "core/tbTypes.h"

/// The front end's music scene: the title and jingle events run in sound scene 2 and are let
/// go at once; every call does nothing while no sound system runs.
namespace FrontendMusic {

constexpr int32 kScene = 2;

void Play(int32 event);
/// Plays an event with one of its parameters set before it is let go (a theme's variant).
void Play(int32 event, int32 parameter, f32 value);
void Stop(int32 event);
/// Stops every event of the music scene with a fade and un-pauses the scene.
void StopAll();
bool IsPlaying(int32 event);

}  // namespace FrontendMusic
