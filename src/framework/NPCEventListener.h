#pragma once

#include "core/tbTypes.h"

/// What the dialogue tells the NPC that listens to it: a trigger handler of the current line
/// runs (kEvent_LineTrigger) or the one of the dialogue's end (kEvent_EndTrigger).
class NPCEventListener {
public:
    enum Event : int32 { kEvent_EndTrigger = 7, kEvent_LineTrigger = 8 };

    virtual ~NPCEventListener() = default;
    virtual void OnEvent(int32 event) = 0;
};
