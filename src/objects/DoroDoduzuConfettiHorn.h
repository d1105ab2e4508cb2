#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbSoundComponent;

/// A trumpet that slides into view, plays a fanfare, blows a burst and slides out again. Six
/// of them (three a side) frame the tallies, the credits and the king's coronation; one shared
/// table of delays and orders spaces the first pieces of a whole volley.
class DoroDoduzuConfettiHorn : public tbActor, public tbStateListener {
public:
    enum State : int32 {
        kState_Wait = 0,
        kState_SlideIn = 1,
        kState_Settle = 2,
        kState_Blow = 3,
        kState_SlideOut = 4,
        kState_Gone = 5
    };
    enum Mode : int32 { kMode_Confetti = 0, kMode_FlyingRats = 1, kMode_Cards = 2 };

    static constexpr int32 kVolley = 6;
    static constexpr f32 kSlideTime = 0.4f;
    static constexpr f32 kBlowTime = 1.0f;
    static constexpr f32 kCreditsHideTime = 5.0f;
    static constexpr f32 kSpriteDepth = -4.0f;
    static constexpr f32 kRepeatLift = 24.0f;
    static constexpr int32 kSoundFanfare = 244;
    static constexpr int32 kSoundRat = 144;

    /// The table every horn reads: delays and orders for a volley, and the horns blown so far.
    struct BurstTable {
        f32 delay[kVolley];
        int32 order[kVolley];
        int32 counter;
    };

    DoroDoduzuConfettiHorn(tbEnv* env, const tbVector3& point, bool side, uint32 slot, f32 delay);
    ~DoroDoduzuConfettiHorn() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    void SetMode(int32 mode) { m_mode = mode; }
    int32 GetMode() const { return m_mode; }
    uint32 GetSlot() const { return m_slot; }
    bool GetSide() const { return m_side; }
    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    const tbVector3& GetStart() const { return m_start; }
    const tbVector3& GetEnd() const { return m_end; }
    /// Where the last burst aimed and how many pieces it made (0 for modes without pieces).
    const tbVector3& GetBurstTarget() const { return m_burstTarget; }
    int32 GetBurstCount() const { return m_burstCount; }
    int32 GetBursts() const { return m_bursts; }
    /// Where the first piece of the last burst was made.
    const tbVector3& GetFirstSpawn() const { return m_firstSpawn; }

    static BurstTable& GetBurstTable();
    /// Clears the shared table, so the next horn starts a new volley.
    static void ResetBurstTable();
    static const char* BundleFor(int32 gameState, bool* menuPass);

private:
    void Burst();
    void FillTable(int32 n);
    tbVector3 BurstPoint() const;
    tbVector3 SpawnPoint(bool lifted) const;

    tbAnimComponent* m_anim = nullptr;
    tbSoundComponent* m_sound = nullptr;
    tbStateComponent m_state;
    f32 m_delay;
    tbVector3 m_start;
    tbVector3 m_end;
    tbTween m_tween;
    bool m_side;
    uint32 m_slot;
    int32 m_mode = kMode_Confetti;
    tbVector3 m_burstTarget;
    tbVector3 m_firstSpawn;
    int32 m_burstCount = 0;
    int32 m_bursts = 0;
};
