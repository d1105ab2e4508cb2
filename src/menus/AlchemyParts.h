#pragma once

#include "core/tbTypes.h"

/// What the alchemist's gear menus share about his bomb parts.
namespace AlchemyParts {

/// The part kinds of his item table, and the word of the slot's equipment each one uses.
enum Kind : int32 { kCasing = 0, kPowder = 1, kFuse = 2, kBurst = 3, kArcana = 4, kTonic = 5 };
/// The armour that scrambles every part picture.
constexpr uint32 kScrambleArmor = 6;

/// An equipment word from the save as an item to picture: outside the item table, nothing.
inline int32 ShownItem(uint32 word) { return word < 254u ? int32(word) : 0; }
/// A random item of a part's kind, as the scrambled armour shows them.
int32 RandomOfKind(int32 kind);
/// Uniform in 0 to 1 from the engine's random stream.
f32 Random01();
bool IsScrambled();

}  // namespace AlchemyParts
