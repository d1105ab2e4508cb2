#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "objects/AnimTile.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class tbSoundComponent;

/// A decor piece of the airship that spins when it is hit, faster with each hit from the same
/// side and the other way round at once from the other, and slows down again.
class AirshipSpinner : public AnimTile, public tbStateListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 389;
    enum State : int32 { kState_Idle = 0, kState_Spinning = 1, kState_Slowing = 2 };
    static constexpr f32 kPush = 0.4f;
    static constexpr f32 kMaxSpeed = 2.0f;
    /// The spin speed the anim rate follows is held to this.
    static constexpr f32 kMaxRateSpeed = 1.5f;

    AirshipSpinner(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                   int32 layerIndex);
    ~AirshipSpinner() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;

    void UpdateSpinRate(f32 dt);

    int32 GetState() const { return m_state.GetState(); }
    f32 GetSpeed() const { return m_speed; }
    f32 GetTimeLeft() const { return m_timeLeft; }
    CombatCore* GetCombat() const { return m_combat; }

private:
    tbStateComponent m_state;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    f32 m_timeLeft = 0.0f;
    f32 m_speed = 0.0f;
    f32 m_push = kPush;
    f32 m_timeAtHit = 1.0f;
};
