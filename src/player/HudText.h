#pragma once

#include "core/tbTypes.h"

class tbComponentContainer;
class tbStringTable;
class tbTextComponent;

/// The text pieces every HUD builds the same way: its string table, a key's text with the key
/// itself standing in for a missing one, and a text component on the HUD pass.
namespace HudText {

/// Loads `path` for `language` when it is cached or on disk; a missing table leaves `strings`
/// unloaded, so lookups fall back to their keys.
void LoadStrings(tbStringTable& strings, const char* path, int32 language);
/// The text of `key`, or the key itself.
const char* Lookup(const tbStringTable& strings, const char* key);
/// A text in `font` and `colour` on the HUD pass, drawn by camera 0, added to (and owned by)
/// `owner`.
tbTextComponent* Make(tbComponentContainer* owner, const char* font, const char* text, uint32 colour, bool visible);

}  // namespace HudText
