#pragma once

#include "core/tbTypes.h"

class tbTexture;

/// One row of the passers-by's table: who walks, what they say and how fast they go.
struct PasserbyRow {
    /// Rows whose ID starts with the same character form one group.
    const char* id = nullptr;
    /// The name hash of the speaker row that gives the sprite's bundle.
    uint32 speakerKey = 0;
    const char* textKey = nullptr;
    /// Units per second.
    f32 speed = 0.0f;
    /// The playback speed of "walk".
    f32 animSpeed = 1.0f;
    /// Looked up and kept; the sprite is drawn in `palette` alone.
    const tbTexture* basePalette = nullptr;
    const tbTexture* palette = nullptr;
    /// The palette's index in the palette manager, -1 when it has none.
    int32 paletteIndex = -1;
};
