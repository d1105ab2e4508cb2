#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"

class tbEnv;

/// The wall a museum guard drops behind the hero: the tile layer "trapDoor" that draws it and
/// the bodies of the level's collision layer "collision_hard1". Where the level places it, it
/// blocks the way; raised by kRaise the way is free. It rises and drops over two seconds on a
/// linear curve, its bodies moved along with the tiles. A missing layer leaves its part of the
/// wall inert, told once.
class MuseumWall {
public:
    static constexpr f32 kRaise = 6.4f;
    static constexpr f32 kMotionTime = 2.0f;
    static constexpr const char* kTileLayer = "trapDoor";
    static constexpr const char* kCollisionLayer = "collision_hard1";

    enum Finished : int32 { kFinished_None = 0, kFinished_Raise = 1, kFinished_Lower = 2 };

    /// Finds the two layers of the screen.
    void Bind(tbEnv* env);
    /// Makes the layer's bodies movers of their own (no step up or down), registered and
    /// stepped once; with `raised` the bodies and the tiles start kRaise up.
    void PrepareBodies(bool raised);
    /// Bodies and tiles kRaise up at once.
    void RaiseAtOnce();

    /// A rise from where the wall rests, on the running tween.
    void BeginRaise() { m_raising = 1; }
    /// A drop back down from kRaise, on a freshly started tween.
    void BeginLower();
    /// One frame of the motion; nothing moves (and nothing is divided) with dt 0. Answers which
    /// motion finished on this frame; both flags clear then.
    Finished Step(f32 dt);

    bool IsRaising() const { return m_raising != 0; }
    bool IsLowering() const { return m_lowering != 0; }
    const tbVector3& GetOffset() const { return m_lastOffset; }
    int32 GetTileLayer() const { return m_trapDoorLayer; }
    int32 GetCollisionLayer() const { return m_collisionLayer; }

private:
    void ApplyTiles(const tbVector3& offset) const;
    /// Every body of the collision layer moves by `delta` over `dt`.
    void MoveBodies(const tbVector3& delta, f32 dt) const;

    tbEnv* m_env = nullptr;
    tbTween m_wallTween;
    tbVector3 m_lastOffset;
    int32 m_trapDoorLayer = -1;
    int32 m_collisionLayer = -1;
    uint8 m_raising = 0;
    uint8 m_lowering = 0;
};
