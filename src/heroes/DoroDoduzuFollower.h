#pragma once

#include "anim/tbTween.h"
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

class OxygenBubbleComponent;
class Player;
class tbAnimComponent;
class tbParticleEffectComponent;
class tbSoundComponent;

/// The courtier a royal decree summons: it floats behind the king and acts on its own. The
/// attack courtier (kind 0) throws bombs at the nearest enemy in reach, the regeneration
/// courtier (kind 1) blows kisses that heal the king and give him magic (gold once his campaign
/// was completed). A limited courtier leaves after 8 throws or 12 kisses; the king dismisses
/// it, or bids the regeneration courtier farewell with a last volley of kisses. Entity type 337.
class DoroDoduzuFollower : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 337;
    static constexpr const char* kAttackBundle = "playerZova/decreeAttack.anb";
    static constexpr const char* kHealBundle = "playerZova/decreeRegeneration.anb";
    enum Kind : int32 { kKind_Attack = 0, kKind_Heal = 1 };
    enum State : int32 {
        kState_Appear = 0,
        kState_Vanish = 1,
        kState_Return = 2,
        kState_Follow = 3,
        kState_Settle = 4,
        kState_Placed = 5,
        kState_Dismiss = 6,
        kState_Throw = 7,
        kState_Kiss = 8,
        kState_FarewellApproach = 9,
        kState_FarewellKisses = 10,
    };
    /// The reach of the attack courtier: |dx| and |dy| from it.
    static constexpr f32 kReachX = 14.4f, kReachY = 19.2f;
    static constexpr int32 kThrowQuota = 8, kKissQuota = 12;
    static constexpr f32 kSideDistance = 3.6f, kHoverHeight = 1.6f;
    static constexpr int32 kIgnoredEnemyType = 23;

    DoroDoduzuFollower(tbEnv* env, Player* king, const tbVector3& position, int32 kind, bool appearWithPuff,
                       bool faceLeft);
    ~DoroDoduzuFollower() override;

    void Update(float dt) override;
    void OnWrapped(const tbVector3& offset) override;
    void OffsetStoredPositions(const tbVector3& offset) override;

    // What the king asks.
    /// Gone at once in a puff.
    void RequestVanish() { m_state.SetState(kState_Vanish, true); }
    /// Gone in a puff, as when a new decree replaces it.
    void Dismiss() { m_state.SetState(kState_Dismiss, true); }
    /// The regeneration courtier's farewell: its quota is lifted and it kisses the king until
    /// he dismisses it. Other kinds ignore it.
    void BidFarewell();
    bool IsRegeneration() const { return m_kind == kKind_Heal; }

    tbVector3 GetVectorToZova() const;
    f32 GetDistanceSqToZova() const;
    tbVector3 GetFlatDirectionToZova() const;

    /// What a kiss gives the king: (heal, magic, money) for state 8 or a farewell kiss, in a
    /// slot completed `completed` times.
    struct Reward {
        int32 heal, magic, money;
    };
    static Reward KissReward(bool farewell, uint32 completed);
    /// The aim point a courtier at `self` facing right (`facingRight`) takes on an enemy at
    /// `enemy`: 3.2 short of it on the courtier's side in x, at the enemy's height.
    static tbVector3 AimPoint(const tbVector3& enemy, bool facingRight);

    // CombatListener: nothing ever hits it.
    uint32 GetHitFlags(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    int32 GetKind() const { return m_kind; }
    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    int32 GetActionCount() const { return m_actions; }
    bool IsLimited() const { return m_limited; }
    f32 GetCooldown() const { return m_cooldown; }
    tbActor* GetTarget() const { return m_target.Get(); }
    const tbVector3& GetAim() const { return m_aim; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    f32 GetSideSign() const { return m_side; }
    void SetEscort(tbActor* escort) { m_escort.Set(escort); }

private:
    Player* King() const;
    tbActor* HoverTarget() const;
    f32 Facing() const { return IsFacingRight() ? 1.0f : -1.0f; }
    void FaceTowardX(f32 x);
    void Puff();
    void RandomToggles();
    void StartJitter(f32 seconds);
    void Jitter(f32 dt);
    void Hover(f32 dt, tbActor* target);
    void Act();
    bool FindTarget();
    void FlyBack(f32 dt, f32 t);
    void UpdateThrow(f32 t);
    void ThrowBomb();
    void UpdateKiss(f32 t, f32 dt);
    void UpdateFarewellApproach(f32 t, f32 dt);
    void UpdateFarewellKisses(f32 dt, f32 t);
    void GiveReward(bool farewell);
    void RiseHeart(f32 dy);
    void SettleWrapOffsets();
    void FollowKingWrap();
    void UpdateTurnAndDepth();

    int32 m_kind;
    tbStateComponent m_state;
    CombatCore m_combat;
    LightningFlashComponent m_lightning;
    tbSoundComponent* m_sound = nullptr;
    tbAnimComponent* m_anim = nullptr;
    OxygenBubbleComponent* m_sweatBubbles = nullptr;
    tbParticleEffectComponent* m_sweat[2] = {nullptr, nullptr};
    tbTween m_sideTween;
    tbTween m_wanderX;
    tbTween m_wanderY;
    bool m_speedClamp = false;
    f32 m_cooldown = 1.0f;
    f32 m_wanderOffset[2] = {0.0f, 0.0f};
    f32 m_wanderTarget[2] = {0.0f, 0.0f};
    bool m_wander = false;
    f32 m_stiffX, m_stiffY;
    tbVector3 m_smooth;
    f32 m_sideStart = 0.0f;
    f32 m_side = 1.0f;
    f32 m_sideTimer = 0.0f;
    tbVector3 m_base;
    tbVector3 m_from;
    tbVector3 m_to;
    bool m_toggle[2] = {false, false};
    tbVector3 m_flight;
    f32 m_flightTimer = 0.0f;
    tbVector3 m_pendingFlight;
    f32 m_diagonalTimer = 0.0f;
    bool m_slowing = false;
    bool m_wobbling = false;
    f32 m_wobbleTarget = 0.0f;
    f32 m_wobbleStep = 0.3f;
    tbActorRef m_target;
    tbVector3 m_aim;
    int32 m_actions = 0;
    bool m_actionDone = false;
    bool m_limited = true;
    tbActorRef m_king;
    tbActorRef m_escort;
    FollowerWrap m_wrap;
    bool m_wrappedDepth = false;
    bool m_appearWithPuff;
    bool m_lastFacing = true;
    f32 m_kissTimer = 0.0f;
};
