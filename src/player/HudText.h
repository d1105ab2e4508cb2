#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class tbAnimComponent;
class tbComponentContainer;
class tbStringTable;
class tbTextComponent;

/// The pieces every HUD builds the same way: its string table, a key's text with the key itself
/// standing in for a missing one, and text and picture components on the HUD pass.
namespace HudText {

/// Loads `path` for `language` when it is cached or on disk; a missing table leaves `strings`
/// unloaded, so lookups fall back to their keys.
void LoadStrings(tbStringTable& strings, const char* path, int32 language);
/// The text of `key`, or the key itself.
const char* Lookup(const tbStringTable& strings, const char* key);
/// A text in `font` and `colour` on the HUD pass, drawn by camera 0, added to (and owned by)
/// `owner`.
tbTextComponent* Make(tbComponentContainer* owner, const char* font, const char* text, uint32 colour, bool visible);

/// A picture with no bundle yet on the HUD pass at `at`, added to (and owned by) `owner`, for an
/// owner that gives it its bundle later.
tbAnimComponent* MakeEmptyAnim(tbComponentContainer* owner, const tbVector3& at, bool visible);
/// A picture of `path` playing `sequence` in a loop on the HUD pass at `at`, added to (and owned
/// by) `owner`. A missing bundle or sequence leaves it hidden and says so under `who`.
tbAnimComponent* MakeAnim(tbComponentContainer* owner, const char* who, const char* path, const char* sequence,
                          const tbVector3& at, bool visible);

}  // namespace HudText
