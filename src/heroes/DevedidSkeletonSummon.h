#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "effects/HurtFlashComponent.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CrushDetector;
class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// The skull the reaper hero throws: it rises from the ground as a skeleton, turns toward its
/// owner and spits skulls forward in two volleys, then falls apart. The reaper's boss form
/// makes it hostile. The owner is watched: once it is gone the skeleton stops turning.
class DevedidSkeletonSummon : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 291;
    static constexpr const char* kBundle = "playerDevedid/skeletonSummon.anb";
    enum State : int32 {
        kState_Skull = 0,
        kState_Rise = 1,
        kState_Stand = 2,
        kState_Fall = 3,
        kState_Sink = 4,
        kState_BreakApart = 5,
        kState_Poof = 6
    };
    static constexpr int32 kShotQuota = 3, kShotQuotaUpgraded = 5;
    static constexpr f32 kShotGap = 0.46666667f, kShotGapUpgraded = 0.23333333f;
    static constexpr f32 kVolleyRest = 3.0f;
    static constexpr f32 kFirstShotDelay = 1.0f / 15.0f;
    static const AttackDef kAttack;

    DevedidSkeletonSummon(tbEnv* env, const tbVector3& position, const tbVector3& velocity, tbActor* owner,
                          bool upgraded);
    ~DevedidSkeletonSummon() override;

    void MakeHostile();
    /// Falls apart at once, as when its volleys are done.
    void Dismiss();
    void FaceTarget();
    void FireSkull();

    void Update(float dt) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;
    void OnKilled(const AttackData&) override { m_state.SetState(kState_Poof); }

    int32 GetState() const { return m_state.GetState(); }
    int32 GetShotCount() const { return m_shots; }
    int32 GetSkullsFired() const { return m_skullsFired; }
    bool IsSecondVolley() const { return m_secondVolley; }
    bool IsHostile() const { return m_hostile; }
    tbActor* GetOwner() const { return m_owner.Get(); }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    CombatCore& GetCombat() { return m_combat; }

private:
    void UpdateStand(f32 dt);
    bool TouchesHazard() const;
    void Knock(const AttackData& attack);

    bool m_upgraded = false;
    f32 m_fireTimer = 0.0f;
    uint8 m_mode = 0;
    tbAnimComponent* m_anim = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    CrushDetector* m_crush = nullptr;
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    CombatCore m_combat;
    LightningFlashComponent m_lightning;
    HurtFlashComponent m_hurtFlash;
    tbActorRef m_owner;
    int32 m_sharedAttackId = 0;
    bool m_hostile = false;
    bool m_knocked = false;
    bool m_secondVolley = false;
    int32 m_shots = 0;
    int32 m_skullsFired = 0;
    int32 m_palette = 0;
    int32 m_previousState = -1;
    f32 m_idleTime = 0.0f;
    f32 m_knockTime = 0.0f;
    f32 m_knockSpeed = 0.0f;
};
