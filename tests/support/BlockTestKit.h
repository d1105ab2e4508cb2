#pragma once

#include <vector>

#include "ObjectTestScreen.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"

class tbActor;
class tbEnv;
class tbPhysicsCharacterBox2D;

/// What the block and tile-object tests share: screens with a "PF" tile layer, tiles put in and
/// read back, falling bodies that stand on things, and frames run for a while.
namespace BlockTestKit {

constexpr f32 kFrame = 1.0f / 60.0f;
/// The test layers' one tile, plain and mirrored (the mirror bits are the code's, one below).
constexpr uint16 kTile = 0x8001;
constexpr uint16 kTileMirrorX = 0xA001;
constexpr uint16 kTileMirrorY = 0xC001;
/// Heroes' physics category and mask.
constexpr uint32 kHeroCategory = 8;
constexpr uint32 kHeroMask = 0x8AE7;

/// "PF" (fixed), "BG_HILLS" (half parallax, depth 30) and "PF_STATIC" (the default layers'
/// "PF_MAIN" under another name).
std::vector<ObjectTestScreen::LayerSpec> Layers();
/// The centre of tile (column, row) of the test layers: column 12, row 7 is the origin.
tbVector3 TileCentre(int32 column, int32 row);
void PutTile(ObjectTestScreen& screen, const char* layer, const tbVector3& at, uint16 word);
uint16 TileAt(ObjectTestScreen& screen, const char* layer, const tbVector3& at);
/// Frames of 1/60 s for about `seconds`.
void RunFor(ObjectTestScreen& screen, f32 seconds);
/// The sample data's block bundles in the working folder.
void WriteBundles();

/// A body of a hero's category and mask, `half` either way, that falls at -32 from `at` onto
/// whatever is below it; it belongs to an actor of the given type key added to the screen.
tbActor* AddFaller(tbEnv* env, const tbVector3& at, f32 half = 0.5f, int32 typeKey = 0);
tbPhysicsCharacterBox2D* BodyOf(tbActor* actor);

}  // namespace BlockTestKit
