#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbRenderPass;
class tbSoundComponent;

/// A herald's trumpet: it waits, slides in from beyond the screen's corner to its place, settles,
/// blows a volley and slides out again, and is gone. The horns of the results screens and the
/// king's proclamation differ only in their look and their volley, which each leaf makes.
class ConfettiHorn : public tbActor, public tbStateListener {
public:
    enum State : int32 {
        kState_Wait = 0,
        kState_SlideIn = 1,
        kState_Settle = 2,
        kState_Blow = 3,
        kState_SlideOut = 4,
        kState_Gone = 5
    };

    static constexpr f32 kSlideTime = 0.4f;
    static constexpr f32 kBlowTime = 1.0f;
    static constexpr f32 kCreditsHideTime = 5.0f;
    static constexpr f32 kSpriteDepth = -4.0f;
    static constexpr f32 kRepeatLift = 24.0f;
    static constexpr int32 kSoundFanfare = 244;
    /// The credits keep their horns: they blow again, unseen, every 6 s.
    static constexpr int32 kCreditsState = 300;

    /// Delays of a volley's first pieces and the order the horns take them in, shared by every
    /// horn of one kind; the counter counts the horns that have blown and starts a new shuffle
    /// each time it comes round to 0.
    struct VolleyTable {
        static constexpr int32 kMax = 20;
        f32 delay[kMax];
        int32 order[kMax];
        int32 counter;

        /// Delays `step` x i and order i for the first `n`, then 2n random pair swaps (a pick
        /// of the same entry twice swaps nothing).
        void Fill(int32 n, f32 step);
        /// Fills when the counter is 0, then moves it on, back to 0 after `wrap`.
        void Take(int32 n, f32 step, int32 wrap);
    };

    /// Where a horn stands and when it fires.
    struct Place {
        tbVector3 point;
        bool side = false;
        uint32 slot = 1;  ///< 1 to 3 (clamped): its place counted from the screen's centre
        f32 delay = 0.0f;
    };
    /// The horn's sprite bundle and render pass.
    struct Look {
        const char* bundle = nullptr;
        tbRenderPass* pass = nullptr;
    };

    ConfettiHorn(tbEnv* env, const Place& place, const Look& look);
    ~ConfettiHorn() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    uint32 GetSlot() const { return m_slot; }
    bool GetSide() const { return m_side; }
    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    const tbVector3& GetStart() const { return m_start; }
    const tbVector3& GetEnd() const { return m_end; }
    int32 GetBursts() const { return m_bursts; }

protected:
    /// The volley, made on entering the blow.
    virtual void Burst() = 0;
    /// Run before each state step.
    virtual void BeforeStep() {}
    /// The "confetti" node of the sprite in world coordinates, 24 higher for a repeated blow.
    tbVector3 NodePoint(bool lifted) const;
    /// A repeated blow (the credits' horns) follows the slide-out.
    bool IsRepeatedBlow() const { return m_state.GetPreviousState() == kState_SlideOut; }

    tbAnimComponent* m_anim = nullptr;
    tbSoundComponent* m_sound = nullptr;
    tbStateComponent m_state;
    f32 m_delay;
    tbVector3 m_start;
    tbVector3 m_end;
    tbTween m_tween;
    bool m_side;
    uint32 m_slot;
    int32 m_bursts = 0;
};
