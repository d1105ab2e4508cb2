#pragma once

#include "core/tbTypes.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbEnv;
struct tbVector3;

/// The line a hero casts with the fishing rod. The fishing itself (the catch, the nibbles, the
/// reel) is not built: the line says so once, answers "finished, nothing hooked" and removes
/// itself on its first update, so the rod's pose ends on its own.
class FishingLine : public tbActor {
public:
    FishingLine(tbEnv* screen, tbActor* listener, tbAnimComponent* anim, const tbVector3& origin, int32 player);

    void Update(float dt) override;

    bool IsHooked() const { return false; }
    bool IsNibbling() const { return false; }
    bool IsFinished() const { return true; }
    void ReelIn() {}
    void RequestState(int32 state) { m_requestedState = state; }

    int32 GetPlayer() const { return m_player; }
    int32 GetRequestedState() const { return m_requestedState; }

private:
    int32 m_player;
    int32 m_requestedState = -1;
};
