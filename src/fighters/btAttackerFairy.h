#pragma once

#include "anim/tbTween.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "heroes/FollowerWrap.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class OxygenBubbleComponent;
class btPlayer;
class tbAnimComponent;
class tbEnv;

/// The flying companion a battle item gives a fighter for 16 s: it hovers beside its owner, going
/// round behind it when the owner turns to it, picks the nearest opponent in reach and attacks
/// it. The Zuduraza (variant 0) throws bouncing bomb balls, at most eight; the attacker fairy
/// (variant 1) lunges at where the opponent stood, three to seven times. Hits shoot it down.
class btAttackerFairy : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 458;
    enum Variant : int32 { kVariant_Zuduraza = 0, kVariant_Fairy = 1 };
    enum : int32 {
        kState_Appear = 0,
        kState_Vanish = 1,
        kState_Follow = 2,
        kState_Pause = 4,
        kState_Hurt = 5,
        kState_Leave = 6,
        kState_Lunge = 7,
        kState_Throw = 8,
    };
    static constexpr int32 kEndState = kState_Leave;
    static constexpr const char* kZudurazaBundle = "battle/pickupZuduraza.anb";
    static constexpr const char* kFairyBundle = "battle/pickupAttackerFairy.anb";
    static constexpr f32 kLife = 16.0f;
    static constexpr f32 kReachX = 14.4f, kReachY = 19.2f;
    static constexpr int32 kMaxThrows = 8;
    static constexpr f32 kLungeSpeed = 9.0f;
    static constexpr f32 kCatchUpSpeed = 10.0f;
    static constexpr int32 kHurtPalette = 9;
    static const AttackDef kAttack;

    /// One variant's hover and look.
    struct Tuning {
        f32 smoothX, smoothY, sideDistance, hoverHeight;
        bool wobble;
        int32 palette;
        const char* bundle;
    };
    static const Tuning& GetTuning(int32 variant);

    /// `owner` the fighter it serves; `appear` shows it with a puff, else it pauses a moment first.
    btAttackerFairy(tbEnv* env, btPlayer* owner, const tbVector3& position, int32 variant, bool appear, bool faceLeft);
    ~btAttackerFairy() override;

    void Update(float dt) override;
    void OnWrapped(const tbVector3& offset) override;
    void OffsetStoredPositions(const tbVector3& offset) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// Sends it away (the owner's next fairy, or the end of the battle items).
    void Leave() { m_state.SetState(kState_Leave, true); }
    /// The opponent it would choose now: the nearest by |dx| + |dy| within reach, not of the
    /// owner's team (the first of equals).
    tbActor* FindTarget() const;
    /// The battle AI's threat tracker: the seconds to its next lunge (-1 for none coming).
    f32 GetTimeToAttack() const;

    int32 GetVariant() const { return m_variant; }
    int32 GetState() const { return m_state.GetState(); }
    void RequestState(int32 state) { m_state.SetState(state, true); }
    btPlayer* GetOwner() const;
    tbActor* GetTarget() const { return m_target.Get(); }
    int32 GetLungesLeft() const { return m_lungesLeft; }
    int32 GetThrows() const { return m_throws; }
    f32 GetActionTimer() const { return m_actionTimer; }
    void SetActionTimer(f32 seconds) { m_actionTimer = seconds; }
    f32 GetLife() const { return m_life; }
    f32 GetSide() const { return m_side; }
    const tbVector3& GetSavedTarget() const { return m_savedTarget; }
    const tbVector3& GetAimPoint() const { return m_aim; }
    CombatCore& GetCombat() { return m_core; }
    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    void Place(const tbVector3& position, bool appear);
    void StartFollowing();
    void Puff();
    void StartHurtFlash(f32 seconds);
    void UpdateHurtFlash(f32 dt);
    void Search();
    void Hover(f32 dt);
    void Wobble(f32 dt, f32* x, f32* y);
    void EnterLunge();
    void UpdateThrow(f32 t, f32 dt);
    void ThrowBall();
    void Jitter();
    void SetPalette(int32 palette);

    int32 m_variant;
    bool m_catchUp = false;
    int32 m_lungesLeft = 0;
    tbVector3 m_savedTarget;
    tbVector3 m_lungeDir;
    f32 m_actionTimer = 0.0f;
    f32 m_wobbleOffset[2] = {};
    tbStateComponent m_state;
    CombatCore m_core;
    tbAnimComponent* m_anim = nullptr;
    tbSoundComponent m_sound;
    f32 m_switchStart = 0.0f;
    tbVector3 m_follow;
    tbActorRef m_target;
    tbVector3 m_aim;
    tbVector3 m_wobbleStart;
    tbVector3 m_wobbleEnd;
    bool m_wobbleSide[2] = {};
    tbVector3 m_bobCentre;
    f32 m_side = 1.0f;
    f32 m_sideTimer = 0.0f;
    LightningFlashComponent m_lightning;
    tbTween m_sideTween;
    tbTween m_yTween;
    tbTween m_xTween;
    bool m_appear = false;
    OxygenBubbleComponent* m_sweat = nullptr;
    int32 m_throws = 0;
    bool m_ballThrown = false;
    f32 m_age = 0.0f;
    tbActorRef m_owner;
    f32 m_hurtFlash = 0.0f;
    f32 m_life = kLife;
    FollowerWrap m_wrap;
};
