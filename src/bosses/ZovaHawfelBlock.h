#pragma once

#include "anim/tbTween.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbCameraShakeRandom.h"

class Player;
class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;
class tbPhysicsComponentBox2D;

/// The stone block the bird king raises into his arena: it slides in, rumbles, then crawls along
/// the arena's edges, turning a quarter turn at every wall, so that his two blocks circle the
/// room. It crushes only a hero pinned against the level by it (and keeps crushing while they
/// overlap); a hero in its way on open ground is pushed. It is never hit.
class ZovaHawfelBlock final : public tbActor,
                              public CombatListener,
                              public tbStateListener,
                              public tbCollisionListener {
public:
    static constexpr int32 kTypeKey = 382;
    static constexpr const char* kBundle = "objects/hawfelBlock.anb";
    static constexpr int32 kPalette = 578;
    static constexpr int32 kPlayers = 8;
    enum State : int32 {
        kState_WarmUp = 0,
        kState_Run = 1,
        kState_WindDown = 2,
        kState_RiseIn = 3,
        kState_Rest = 4,
        kState_Hidden = 6,
        kState_Gone = 7,
    };
    /// The rise in slides this far along the turn direction.
    static constexpr f32 kRiseDistance = 1.6f * 4.01f;
    /// The rumbles before and after a run.
    static constexpr f32 kRumbleTime = 0.4f;
    static const AttackDef kBlockAttack;

    /// Block 0 starts right and turns up; any other starts left and turns down.
    ZovaHawfelBlock(tbEnv* env, const tbVector3& position, int32 index);
    ~ZovaHawfelBlock() override;

    void RiseIn() { m_state.SetState(kState_RiseIn); }
    void StartRun(f32 runTime, f32 speed);
    void ReverseDirection() { m_dir = m_dir * -1.0f; }
    bool IsReady() const { return m_state.GetState() == kState_Run || m_state.GetState() == kState_Rest; }

    /// The quarter turn at an obstacle: the travel takes the turn direction, and the turn
    /// direction becomes the reverse of the old travel on the other axis.
    static void Turn(tbVector3* dir, tbVector3* turnDir);

    // CombatListener.
    uint32 GetHitFlags(const AttackData&) override { return 0; }
    void PrepareHit(AttackData& attack) override;
    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}
    // tbCollisionListener.
    void OnCollision(const tbCollisionContact& contact) override;

    const tbVector3& GetDirection() const { return m_dir; }
    const tbVector3& GetTurnDirection() const { return m_turnDir; }
    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    CombatCore& GetCombat() { return m_combat; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_physics; }
    bool IsCrushing(int32 index) const { return index >= 0 && index < kPlayers && m_crushing[index].Get() != nullptr; }
    /// The body's contact filter: false lets the block pass into a hero or the bird king that a
    /// wall already holds on the side it presses from.
    static bool FilterContact(tbPhysicsComponentBox2D* self, tbPhysicsComponentBox2D* other, const tbVector3& normal);

private:
    void Jitter(f32 dt);
    void RestoreOffset();
    void RunStep(f32 dt);
    void SlideStep(f32 dt);
    void UpdatePaletteCycle(f32 dt);
    void UpdateCrushing();
    void Crush(Player* player);
    static Player* PlayerOf(const tbPhysicsComponentBox2D* body);

    tbVector3 m_dir, m_turnDir;
    tbVector3 m_moveFrom, m_moveTo;
    tbCameraShakeRandom m_shake;
    tbVector3 m_baseAnimOffset;
    tbTween m_tween;
    CombatCore m_combat;
    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    tbPhysicsCharacterBox2D* m_physics = nullptr;
    LightningFlashComponent m_lightningFlash;
    f32 m_runTime = 0.0f;
    f32 m_speed = 0.0f;
    /// Heroes found squeezed against the block in the last physics step, and heroes it keeps
    /// crushing while they overlap: watched, as a hero may leave the screen meanwhile.
    tbActorRef m_touching[kPlayers];
    tbVector3 m_touchNormal[kPlayers];
    tbActorRef m_crushing[kPlayers];
};
