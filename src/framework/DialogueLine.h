#pragma once

#include "core/tbTypes.h"

class tbAnimComponent;
class tbTextComponent;

/// One page of a dialogue: up to a box's lines of one row's text, with the speaker's portraits
/// and voice. The pages of one row share the row's text, which the first page owns.
struct DialogueLine {
    int32 row = -1;
    tbAnimComponent* portrait = nullptr;
    tbAnimComponent* portraitJapanese = nullptr;
    tbTextComponent* text = nullptr;
    bool ownsText = false;
    int32 linesPerPage = 3;
    int32 firstLine = 0;
    /// The characters the page shows, counted when it was laid out.
    int32 charCount = 0;
    int32 voiceEvent = -1;
    /// The row's "Trigger" cell, null when empty.
    const char* trigger = nullptr;
    /// The row's "Branch" cell: set on the row's last page only.
    const char* choices = nullptr;
    f32 revealed = 0.0f;
    /// The speaker-name prefix, shown at once.
    int32 prefixChars = 0;
};
