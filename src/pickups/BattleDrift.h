#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class Pickup;
class Player;
class tbEnv;
class tbGameCamera;
class tbPhysicsComponentBox2D;

/// What the versus money that drifts about (gems, money bags, floating gem holders) shares: a
/// scrolling stage must not leave it behind at the trailing edge of the view, and when a wall
/// pins it there it escapes up or down instead; a celebrating fighter takes it.
class BattleDrift {
public:
    /// The battle stage's scroll velocity on that screen; zero outside a versus battle.
    static tbVector3 GetStageScroll(tbEnv* env);
    /// The stage scrolls sideways at `scroll`, the point lies within 1.0 of the view's trailing
    /// edge (the right edge while the stage scrolls left) or beyond it, and a body moving at `vx`
    /// is not ahead of the scroll (faster than it, or with `orEqual` at least as fast).
    static bool IsAtTrailingEdge(const tbGameCamera* camera, f32 x, f32 vx, f32 scroll, bool orEqual);
    /// The x speed that carries a body at the trailing edge back into the view: the scroll times
    /// 2.5 to 3.5, plus, toward the scroll, `lo` to `hi` times the size of `vx` clamped to 5..25.
    static f32 TrailingPushSpeed(f32 vx, f32 scroll, f32 lo = 1.0f, f32 hi = 1.2f);
    /// The body touches a wall on the side `direction` points to.
    static bool IsPinned(const tbPhysicsComponentBox2D* body, f32 direction);
    /// The vertical way out kept in `sign`: chosen once (-1 at or above the camera's centre
    /// height, else +1), then +1 on ground and -1 under a ceiling. Returns the new sign.
    static f32 EscapeSign(f32& sign, const tbGameCamera* camera, f32 y, const tbPhysicsComponentBox2D* body);
    /// The speed of an escape in that direction: 5 to 25.
    static f32 EscapeSpeed(f32 sign);
    /// A co-op drift slows down after 3 s in the state, or at once while `brake` is set: the x
    /// speed falls toward 0 by `brake` (2 when 0) per second.
    static void ApplyCoopBrake(tbPhysicsComponentBox2D* body, f32 brake, f32 timeInState, f32 dt);
    /// The first active player, in index order, that is celebrating and is either the one the
    /// level record names or the last active player, and whose reward the pickup grants; null
    /// when none takes it.
    static Player* FindCelebratingTaker(Pickup* pickup);
};
