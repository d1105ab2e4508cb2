#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class tbEnv;

/// What the king hero keeps of the sparkle trail he leaves on the card sorceress's space blocks
/// (entity type 413): the sparkle at his feet, the spot it stands on and how long he has been
/// away from it. The area that owns the blocks makes and ends the sparkles through the hook;
/// without one he leaves none.
struct DoroDoduzuBlockTrail {
    static constexpr int32 kSpaceBlockType = 413;

    /// One frame of the trail: `onBlock` whether he stands on a space block, `feet` where.
    using UpdateFn = void (*)(tbEnv* env, DoroDoduzuBlockTrail& trail, bool onBlock, const tbVector3& feet, f32 dt);
    static inline UpdateFn s_update = nullptr;

    tbActorRef trail;
    tbVector3 spot;
    f32 elapsed = 0.0f;
};
