#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;

/// One of the bard's song scrolls, blown away when he trips: it flies to `start + offset`, then
/// falls at its own speed and goes once it left the screen or after 6 s of falling.
class SongScrollFall : public tbActor, public tbStateListener {
public:
    enum State : int32 { kState_Fly = 0, kState_Fall = 1, kState_Gone = 2 };
    static constexpr f32 kFallTime = 6.0f;

    SongScrollFall(tbEnv* env, const tbVector3& start, const tbVector3& offset, f32 flightTime, f32 fallSpeed);
    ~SongScrollFall() override;

    void OnEnterState() override;
    void UpdateState() override;

    int32 GetState() const { return m_state.GetState(); }
    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    tbAnimComponent* m_anim = nullptr;
    tbVector3 m_from;
    tbVector3 m_to;
    tbTween m_tween;
    tbStateComponent m_state;
    f32 m_flightTime;
    f32 m_fallSpeed;
};
