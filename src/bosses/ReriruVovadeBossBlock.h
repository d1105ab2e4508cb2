#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbCameraShakeRandom.h"

class tbAnimComponent;
class tbPhysicsComponentBox2D;
class tbSoundComponent;

/// One block of the reriru vovade's ceiling: it rests, steps down a row with a tremble when
/// she slams a wall, and falls when pushed out of the lowest row or when the ceiling
/// collapses. Only a falling block hurts and can be struck; it breaks into a poof and now and
/// then leaves an item.
class ReriruVovadeBossBlock final : public tbActor,
                                    public tbStateListener,
                                    public tbCollisionListener,
                                    public CombatListener {
public:
    static constexpr const char* kBundle = "enemies/reriruVovadeBossBlock.anb";
    static constexpr f32 kHalfSize = 0.64f;
    static constexpr f32 kStep = 1.6f;
    static constexpr f32 kStepTime = 0.5f;
    static constexpr f32 kTrembleTime = 0.25f;
    /// A fall shorter than this ignores contacts and lethal hits.
    static constexpr f32 kFallGrace = 0.1f;
    static constexpr int32 kItemId = 4;
    static constexpr uint32 kItemOdds = 12;
    static const AttackDef kBlockAttack;
    enum State : int32 {
        kState_Rest = 0,
        kState_StepDown = 1,
        kState_Tremble = 2,
        kState_Fall = 3,
        kState_Wait = 4,
        kState_Break = 5,
        kState_Removed = 6,
    };

    ReriruVovadeBossBlock(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~ReriruVovadeBossBlock() override;

    void Update(float dt) override;

    /// Falls after `delay` seconds (silently and without an item when delayed), at once for 0.
    void Drop(f32 delay);
    void StepDown();

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    // tbCollisionListener.
    void OnCollision(const tbCollisionContact& contact) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    CombatCore& GetCombat() { return m_combat; }
    tbPhysicsComponentBox2D* GetBody() const { return m_pBody; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    bool IsDelayed() const { return m_delayed; }

private:
    void SetBodyVelocity(const tbVector3& v);

    tbStateComponent m_state;
    CombatCore m_combat;
    tbCameraShakeRandom m_shake;
    tbPhysicsComponentBox2D* m_pBody = nullptr;
    tbSoundComponent* m_sound = nullptr;
    tbAnimComponent* m_pAnim = nullptr;
    tbVector3 m_home;
    f32 m_delay = 0.0f;
    bool m_delayed = false;
};
