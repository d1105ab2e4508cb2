#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "maps/MapRevealEntry.h"
#include "maps/MapRevealItem.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class tbAnimComponent;
class tbEnv;

/// A hero's marker on a level map: it walks from node to node, bumps toward a refused way,
/// celebrates a cleared stage, clashes with an encounter and shakes after losing one.
class MapEntity : public tbActor, public tbStateListener, public MapRevealItem {
public:
    enum State : int32 {
        kState_Idle = 0,
        kState_Walk = 1,
        kState_Tween = 2,
        kState_Bump = 3,
        kState_NextStep = 4,
        kState_Celebrate = 5,
        kState_Clash = 6,
        kState_Shake = 7,
        kState_Defeated = 8,
        kState_Hidden = 9,
        kState_BlinkIn = 10,
        kState_Hop = 11,
    };
    static constexpr f32 kWalkSpeedX = 29.0f;
    static constexpr f32 kWalkSpeedY = 28.0f;
    static constexpr f32 kBumpTime = 0.15f;
    static constexpr f32 kBumpReach = 0.3f;
    static constexpr f32 kHopHeight = 0.5f;
    static constexpr f32 kShakeReach = 0.25f;
    static constexpr f32 kShakeTime = 1.5f;
    static constexpr f32 kBlinkPeriod = 0.05f;
    static constexpr f32 kBlinkTime = 0.4f;
    static constexpr f32 kBurstAt = 0.06f;
    static constexpr f32 kBurstRise = 1.1f;
    static constexpr uint32 kAlchemistHero = 1;  ///< his map bursts in eight bombs
    static constexpr f32 kOthersAt = 0.25f;
    static constexpr f32 kShakeAt = 1.0f;
    static constexpr f32 kCelebrateTime = 1.5f;
    static constexpr f32 kCameraShake = 6.0f;
    static constexpr f32 kCameraShakeTime = 0.4f;
    static constexpr f32 kAnimZ = -0.5f;
    enum Sound : int32 {
        kSound_Walk = 254,
        kSound_WalkBack = 306,
        kSound_Bump = 253,
    };

    /// A negative second palette means no palettes at all.
    MapEntity(tbEnv* env, const char* animFile, const char* animName, int32 palette, int32 secondPalette);
    ~MapEntity() override;

    void WalkTo(f32 x, f32 y, f32 z);
    void MoveTo(f32 x, f32 y, f32 z, f32 duration, uint32 curve, f32 delay);
    void Bump(const tbVector3& direction);
    bool IsMoving() const;
    void GetOffsetTo(tbVector3& out) const { out = m_moveFrom - GetPosition(); }
    void SetStateClash() { m_state.SetState(kState_Clash); }
    void SetStateDefeated() { m_state.SetState(kState_Defeated); }
    void SetStateShake() { m_state.SetState(kState_Shake); }
    void SetStateHidden() { m_state.SetState(kState_Hidden); }
    void SetStateIdle() { m_state.SetState(kState_Idle); }
    void SetStateHop() { m_state.SetState(kState_Hop); }
    void SetDepth(f32 depth);

    int32 GetState() const { return m_state.GetState(); }
    int32 GetPendingState() const { return m_state.IsStatePending() ? m_state.GetPendingState() : -1; }
    tbStateComponent& GetStateComponent() { return m_state; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    const tbVector3& GetWalkTarget() const { return m_target; }
    MapRevealEntry& GetRevealEntry() { return m_revealEntry; }

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // MapRevealItem.
    void StartReveal() override;
    bool IsRevealing() const override;
    int32 GetRevealKind() const override { return kKind_Entity; }

protected:
    /// The walk of state 1 at the given speeds; true on arrival.
    bool StepWalk(f32 speedX, f32 speedY);
    void SetAnimOffset(f32 x, f32 y);
    void PlaySound(int32 event);

    tbStateComponent m_state;
    tbAnimComponent* m_anim = nullptr;
    tbSoundComponent m_sound;
    MapRevealEntry m_revealEntry;
    tbVector3 m_target;
    tbVector3 m_moveFrom;
    f32 m_tweenDelay = 0.0f;
    tbTween m_tween;
    f32 m_blinkTimer = 0.0f;
    f32 m_celebrateSoundTimer = 0.0f;
    f32 m_celebrateEffectTimer = 0.0f;
    f32 m_animZ = kAnimZ;

private:
    void UpdateCelebrate();
};
