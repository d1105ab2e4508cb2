#pragma once

#include "core/tbTypes.h"
#include "scene/tbTransformFollowerComponent.h"
#include "sound/tbSoundComponent.h"
#include "ui/tbMenuListener.h"

/// What every menu cursor shares: it is a transform follower that a menu manager moves as
/// its listener, with a sound component for the move sound.
class MenuCursor : public tbTransformFollowerComponent, public tbMenuListener {
public:
    MenuCursor() = default;
    ~MenuCursor() override = default;

    /// The follower's offset and the listener's drawing offset are two different things.
    using tbTransformFollowerComponent::SetOffset;
    void SetOffset(f32 x, f32 y, f32 z) override {
        (void)x;
        (void)y;
        (void)z;
    }

    tbSoundComponent& GetSound() { return m_sound; }

    /// The sound event a move plays in sound scene 0; -1 for none (menus set 72).
    int32 m_moveSound = -1;

protected:
    /// The move sound, unless the move is silent or there is none.
    void PlayMoveSound(bool silent);
    /// The sound component and the followed transform: the first step of every update.
    void UpdateBase(f32 dt);

    tbSoundComponent m_sound;
};
