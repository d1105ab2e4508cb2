#pragma once

#include "core/tbTypes.h"

/// One row of the message prompt's kinds: its texts, how it is answered and its frame.
struct MessageKind {
    const char* titleKey;  ///< null: no title
    const char* textKey;
    int32 mode;
    int32 width;  ///< frame tiles
    int32 height;
    bool grows;
    f32 z;
};

/// How a message is answered.
enum MessageMode : int32 {
    kMessageMode_Timed = 0,
    kMessageMode_Ok = 1,
    kMessageMode_YesNo = 2,
    kMessageMode_AnyInput = 3,
    kMessageMode_Owner = 4,
    kMessageMode_OwnerPanel = 5,
    kMessageMode_Confirm = 6,
    kMessageMode_Choice = 7,
};

constexpr int32 kMessageKindCount = 51;
extern const MessageKind g_messageKinds[kMessageKindCount];
