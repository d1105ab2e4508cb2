#include "platform/tbImageClipboard.h"

bool tbImageClipboard::PutBitmap(const void*, uint32) { return false; }
