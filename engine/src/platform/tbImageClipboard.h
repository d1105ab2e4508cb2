#pragma once

#include "core/tbTypes.h"

/// The system clipboard for pictures. SDL's clipboard carries text only, and this platform
/// has no image clipboard of its own: the request is accepted and nothing is put there.
namespace tbImageClipboard {

/// Puts a device-independent bitmap (info header, colour masks, pixels) on the clipboard;
/// false when the clipboard cannot be opened (always, here).
bool PutBitmap(const void* dib, uint32 size);

}  // namespace tbImageClipboard
