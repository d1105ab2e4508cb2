#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class GrindRail;
class tbShape;

/// The giant acolyte's finger flame: it flies until it lands on a rail piece, then runs along
/// the rails of that piece's lane at the x speed of its rail vector, passing from piece to
/// piece. A flame whose piece goes (or that runs off its end) falls on, keeping its run speed.
/// It hurts the players it touches and bursts in a spark when struck.
class GigaRirirRailProj final : public EnemyShot, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 168;
    enum State : int32 { kState_Fly = 0, kState_Ride = 1, kState_Gone = 2 };
    /// Frames a flame keeps to a piece it has just taken before the touch test may drop it.
    static constexpr int32 kRailCooldown = 3;
    static constexpr f32 kFallGravity = -64.0f;
    static constexpr uint32 kMaxRails = 256;

    GigaRirirRailProj(tbEnv* env, const tbVector3& position, const tbVector3& velocity, const tbVector3& railVector);
    ~GigaRirirRailProj() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    int32 GetState() const { return m_state.GetState(); }
    GrindRail* GetRail() const;
    f32 GetRailFraction() const { return m_railFraction; }
    int32 GetRailCooldown() const { return m_railCooldown; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    const tbVector3& GetAcceleration() const { return m_acceleration; }

private:
    tbShape TouchBox(const tbVector3& at) const;
    void FindRail();
    void RideRail(f32 dt);
    void LeaveRail();

    tbStateComponent m_state;
    /// Lights it and its sprite while the weather flashes.
    LightningFlashComponent m_lightningFlash;
    tbVector3 m_velocity, m_acceleration, m_railVector;
    tbActorRef m_rail;
    f32 m_railFraction = 0.0f;
    int32 m_railCooldown = 0;
};
