#pragma once

#include "scene/tbActorRef.h"

/// The game's current companion actor (the alchemist's companion in the scenes that show her):
/// the scene that makes one points this at it, and it reads null once that actor is gone.
extern tbActorRef g_companionActor;
