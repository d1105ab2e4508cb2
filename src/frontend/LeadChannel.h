#pragma once

#include "core/tbTypes.h"

/// Binding player 1 to the controller that was used to enter a mode: the title screens try the
/// most recently used channels in turn and give player 1 the first on which start or the
/// confirm button is pressed this frame.
namespace LeadChannel {

constexpr int32 kChannelCount = 16;

/// Returns the channel bound, or -1 when nothing was pressed (the channels stay as they were).
int32 BindPlayerOne();

}  // namespace LeadChannel
