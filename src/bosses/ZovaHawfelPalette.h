#pragma once

#include "core/tbTypes.h"

class tbAnimComponent;

/// The palette cycling of the bird king's pieces (his bombs, fire pillars and blocks): a piece
/// cycles only while it shows its own palette, otherwise its cycle rests.
namespace ZovaHawfelPalette {

/// With `on` and `anim` showing the palette manager's palette `palette`: the cycle's span
/// becomes `span` and its phase falls by `rate` x `dt`; otherwise span 1 and phase 0.
void Cycle(tbAnimComponent* anim, int32 palette, bool on, f32 span, f32 rate, f32 dt);

}  // namespace ZovaHawfelPalette
