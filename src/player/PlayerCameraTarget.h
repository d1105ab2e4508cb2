#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "world/tbCameraTarget.h"

class Player;
class tbActor;

/// The point the game camera looks at for one player: usually the player's position, but it
/// can lag behind and catch up at limited speeds (so the view does not jump when the player is
/// snapped to a ladder or a chest), look at another actor, and show the death position or the
/// entry point while the player is dead or entering the level.
class PlayerCameraTarget : public tbCameraTarget {
public:
    explicit PlayerCameraTarget(Player* owner) : m_owner(owner) {}

    tbVector3 GetTargetPosition() const override;
    void GetPosition(tbVector3* out) const;
    /// Moves the lag's x toward the player at the player's x catch-up speed; true once caught up.
    bool CatchUpX(f32 dt);
    bool CatchUpY(f32 dt);
    /// Called from the player's PostUpdate.
    void Update(f32 dt);

    void SetLookAt(tbActor* actor) { m_lookAt = actor; }
    tbActor* GetLookAt() const { return m_lookAt; }
    /// Added to the player's position until the next update.
    void SetFrameOffset(const tbVector3& offset) { m_frameOffset = offset; }
    /// Added to every answer.
    void SetOffset(const tbVector3& offset) { m_offset = offset; }

private:
    bool CatchUp(f32 dt, int32 axis);

    Player* m_owner;
    tbActor* m_lookAt = nullptr;
    tbVector3 m_frameOffset;
    tbVector3 m_offset;
};
