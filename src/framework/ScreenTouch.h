#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class tbEnv;

/// A touch on the screen read in the world of a gameplay screen's camera: what level objects
/// that answer a tap ask (a shop's sign, the mimic's ball).
namespace ScreenTouch {

/// True while player 0's first touch is down inside the square of `half` about `centre`; its
/// world position then goes to `where` (when given).
bool IsDownIn(const tbEnv* env, const tbVector3& centre, f32 half, tbVector3* where = nullptr);

}  // namespace ScreenTouch
