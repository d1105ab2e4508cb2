#pragma once

/// Hands fishing what it makes and asks of the areas above it: the catches (items, gems and
/// the lava fish), the lava pools under a hook, and the blocks' pull on a line that struck them.
namespace FishingLinks {
void Install();
}
