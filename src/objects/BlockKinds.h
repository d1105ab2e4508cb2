#pragma once

#include "core/tbTypes.h"

/// The block kinds as data: the bundle each kind draws (big and small), its break sounds, and
/// the type keys other objects recognise blocks by.
namespace BlockKinds {

constexpr int32 kKindCount = 24;

struct Row {
    const char* bigBundle;
    const char* smallBundle;
    /// Played when the block breaks (-1: none), then the second one (-1: none).
    int32 breakSound;
    int32 secondSound;
};

/// Row `kind`, null outside 0..23.
const Row* Get(int32 kind);
/// The bundle of a kind and variant (0 big, 1 small); null outside the table.
const char* GetBundle(int32 kind, int32 variant);
/// The type keys of blocks.
bool IsBlockTypeKey(int32 key);

/// The snowy stages' and the tower's dirt palettes.
constexpr int32 kPalette_DirtSnow = 147;
constexpr int32 kPalette_DirtTower = 148;
/// The palette dirt is drawn in during a game state: a snowy stage's, the tower's, or -1 for the
/// art's own.
int32 GetDirtPalette(int32 gameState);

}  // namespace BlockKinds
