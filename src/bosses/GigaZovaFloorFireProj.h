#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbPhysicsCharacterBox2D;

/// The giant king's large spat fireball: it falls under gravity and, where it lands, bursts and
/// sets the floor on fire, one tile a frame each way as far as the floor reaches; the fire burns
/// for five seconds and dies out.
class GigaZovaFloorFireProj final : public EnemyShot, public tbStateListener {
public:
    enum State : int32 { kState_Falling = 0, kState_Burning = 1, kState_Ending = 2 };
    static constexpr const char* kBundle = "enemies/gigaZova.anb";
    static constexpr int32 kMostTiles = 20;
    static constexpr f32 kTile = 1.6f;
    static constexpr f32 kBurnTime = 5.0f;
    static constexpr f32 kGravity = -32.0f;
    static const AttackDef kAttack;

    /// One tile of burning floor: it waits out its delay hidden, flares up, burns until told to
    /// die out and goes once its outro has played.
    class FloorFire final : public tbActor, public CombatListener {
    public:
        static const AttackDef kAttack;
        FloorFire(tbEnv* env, const tbVector3& position, f32 delay);
        ~FloorFire() override;
        void Update(float dt) override;
        /// Plays the outro once unless it plays already.
        void DieOut();
        tbAnimComponent* GetAnim() const { return m_pAnim; }
        CombatCore& GetCombat() { return m_combat; }
        f32 GetDelay() const { return m_delay; }

    private:
        tbAnimComponent* m_pAnim = nullptr;
        CombatCore m_combat;
        f32 m_delay = 0.0f;
    };

    GigaZovaFloorFireProj(tbEnv* env, const tbVector3& position, const tbVector3& velocity);
    ~GigaZovaFloorFireProj() override;

    // CombatListener: never hit.
    uint32 GetHitFlags(const AttackData&) override { return 0; }

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }
    /// The piece `i` tiles to the right (`right`) or to the left; null where none burns.
    FloorFire* GetFire(int32 i, bool right) const;

private:
    void Spread();
    void DieOutAll();

    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    tbStateComponent m_state;
    /// Pair i: the piece i tiles to the right, then i tiles to the left (pair 0 has no left).
    tbActorRef m_fires[kMostTiles][2];
};
