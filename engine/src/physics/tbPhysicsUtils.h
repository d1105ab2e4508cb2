#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbAnimShapeBodyDef.h"
#include "physics/tbBoxBodyDef.h"
#include "physics/tbCharacterBodyDef.h"

class tbActor;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbPhysicsComponentBox2D;
class tbPhysicsWorldComponent;

/// Body factories and the small kinematics formulas game code aims jumps and throws with.
class tbPhysicsUtils {
public:
    /// A character body in `world` as `def` says, its owner placed on the box's centre.
    static tbPhysicsCharacterBox2D* CreateCharacterBody(tbPhysicsWorldComponent* world, tbActor* owner,
                                                        const tbCharacterBodyDef& def);
    /// A character whose box is the rectangle node `def.shapeName` of the animation's current
    /// frame (pixels x 0.1, scaled by the owner's x scale); the animation's draw offset loses the
    /// node's offset so the picture stays on the body. Null, with a log line, when the frame
    /// has no such rectangle.
    static tbPhysicsCharacterBox2D* CreateCharacterFromAnimShape(tbPhysicsWorldComponent* world, tbActor* owner,
                                                                 const tbAnimShapeBodyDef& def);
    /// The same box as a plain rigid body (CreateBoxBody) centred at `def.position`, with the
    /// def's filter and gravity share; null, with a log line, when the frame has no such rectangle.
    static tbPhysicsComponentBox2D* CreateBodyFromAnimShape(tbPhysicsWorldComponent* world, tbActor* owner,
                                                            const tbAnimShapeBodyDef& def);
    /// While set, the shape factories above keep both parts of the node's offset non-negative;
    /// game code sets it around one object's construction.
    static void SetPositiveShapeOffsets(bool on) { s_positiveShapeOffsets = on; }
    static bool ArePositiveShapeOffsets() { return s_positiveShapeOffsets; }

    /// A box body (static or dynamic) centred at `def.position` in world units, friction and
    /// density 1; the owner, when given, is placed half a height above it and kept as the user
    /// word.
    static tbPhysicsComponentBox2D* CreateBoxBody(tbPhysicsWorldComponent* world, tbActor* owner,
                                                  const tbBoxBodyDef& def);
    /// A trigger: reports begin contacts and never takes part in the solve.
    static tbPhysicsComponentBox2D* CreateBoxComponent(const tbVector3& position, const tbVector3& halfExtents,
                                                       tbPhysicsWorldComponent* world, intptr_t userWord, bool solid);
    /// A fast dynamic box without gravity, swept continuously, that collides with nothing until its
    /// filter is set.
    static tbPhysicsComponentBox2D* CreateBulletBody(const tbVector3& position, const tbVector3& halfExtents,
                                                     tbPhysicsWorldComponent* world, intptr_t userWord);

    /// The velocity of a throw from `from` that lands on `to`, rising at least at minUpSpeed.
    static tbVector3 ComputeLaunchVelocity(const tbVector3& from, const tbVector3& to, f32 gravity, f32 minUpSpeed,
                                           bool preferLater);
    /// A flat arc toward `to`: the horizontal speed of a 45-degree throw over the distance,
    /// the vertical one that meets the target's height when the distance is covered.
    static tbVector3 ComputeArcVelocity(const tbVector3& from, const tbVector3& to, f32 gravity);
    /// The start speed that covers distance in time under acceleration; 0 for a time of 0.
    static f32 SpeedForDistance(f32 time, f32 acceleration, f32 distance);
    /// v t + a t^2 / 2.
    static tbVector3 DisplacementAfterTime(const tbVector3& velocity, const tbVector3& acceleration, f32 time);
    /// position + velocity x time.
    static tbVector3 Extrapolate(const tbVector3& position, const tbVector3& velocity, f32 time);
    /// (to - from) / time; zero for a time of 0.
    static tbVector3 RateOfChange(const tbVector3& from, const tbVector3& to, f32 time);

    /// The velocity a body moves by: a character's own (its mover integrates it each step),
    /// a plain body's rigid-body one. A character's Box2D body is kinematic: a velocity given
    /// to it as well would carry the character a second time in the world step of that frame.
    static void SetBodyVelocity(tbPhysicsComponentBox2D* body, const tbVector3& velocity);
    /// The velocity SetBodyVelocity gives, read back from the same place.
    static tbVector3 GetBodyVelocity(const tbPhysicsComponentBox2D* body);

private:
    static bool s_positiveShapeOffsets;
};
