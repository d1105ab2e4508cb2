#pragma once

#include <memory>

#include "ObjectTestScreen.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"

class tbActor;

/// What the alchemist-bomb tests share: a screen shaped like the devove gym (a floor with a
/// raised block, a ceiling, two walls a tile apart), the bundles written, and frames run.
namespace DevoveBombKit {

constexpr f32 kFrame = 1.0f / 60.0f;
/// The floor's top, the ceiling's underside.
constexpr f32 kFloor = 0.0f;
constexpr f32 kCeiling = 12.8f;
/// The raised block: its left and right faces and its top.
constexpr f32 kBlockLeft = 6.4f, kBlockRight = 9.6f, kBlockTop = 3.2f;
/// The two walls' inner faces, one tile apart.
constexpr f32 kGapLeft = -20.8f, kGapRight = -19.2f;

/// Writes the bundles into the working folder and builds the screen; a fresh save slot and
/// session come with it.
std::unique_ptr<ObjectTestScreen> MakeGym();
void RunFor(ObjectTestScreen& screen, f32 seconds);
/// A plain actor of that type key standing at the point, added to the screen.
tbActor* AddMarker(ObjectTestScreen& screen, const tbVector3& at, int32 typeKey);
/// How many actors of the type key are on the screen and not on their way out.
int32 CountLive(ObjectTestScreen& screen, int32 typeKey);

}  // namespace DevoveBombKit
