#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// Writes a text sound project ("tbsound 1") from flat group and event names such as
/// "EFFECT_M_UI" and "EFFECT_M_UI_LOGO". A group nests under the longest other group whose
/// name starts its own (followed by "_"); an event goes into the longest group that starts
/// its name. The project's group names then join back to the flat names the game looks up.
namespace tbSoundProjectWriter {

struct Event {
    std::string name;
    f32 length;
    bool loops;
    /// Played again while its one instance still plays, it starts over instead of being refused.
    bool restarts = false;
};

/// False (with error) when an event fits no group.
bool Write(const std::vector<std::string>& groups, const std::vector<Event>& events, std::string* text,
           std::string* error);

}  // namespace tbSoundProjectWriter
