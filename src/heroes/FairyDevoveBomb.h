#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbEnv;
class tbSoundComponent;
class tbSpawnPoint;

/// The alchemist's fairy's little bomb: it flies diagonally down, bounces on floors and off
/// walls and bursts after a short fuse, on its fourth wall bounce, or as soon as it touches
/// something that could be struck or the fairies' slot-3 character. It deals no damage: its
/// hit test only decides when it bursts.
class FairyDevoveBomb : public tbActor, public CombatListener, public tbStateListener {
public:
    enum State : int32 { kState_Bouncing = 0, kState_Burst };

    static constexpr const char* kBundle = "NPCs/devoveFairyA.anb";
    static constexpr f32 kFuseSeconds = 2.0f / 3.0f;
    static constexpr f32 kMaxFlightSeconds = 8.0f;
    static constexpr int32 kMaxWallBounces = 3;
    static constexpr f32 kGravity = -80.0f;
    static constexpr uint32 kRayMask = kPhysCategory_Level;
    static constexpr int32 kTestAttackType = 19;
    static constexpr f32 kHitHalfExtent = 0.1f;
    /// The slot of the fairies' object lists whose character bursts the bomb, and its reach.
    static constexpr int32 kTargetSlot = 3;
    static constexpr tbVector3 kTargetHalfExtents{2.0f, 4.0f, 1.0f};

    /// The caller adds the bomb to the screen.
    FairyDevoveBomb(tbEnv* screen, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& velocity);
    ~FairyDevoveBomb() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    tbStateComponent& GetStateMachine() { return m_state; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    const tbVector3& GetAcceleration() const { return m_acceleration; }
    int32 GetWallBounces() const { return m_wallBounces; }
    int32 GetFloorBounces() const { return m_floorBounces; }
    f32 GetFuse() const { return m_fuse; }
    bool IsBursting() const { return m_state.GetState() == kState_Burst || m_state.GetPendingState() == kState_Burst; }

private:
    void UpdateBouncing(f32 dt);
    void Burst() { m_state.SetState(kState_Burst); }
    bool TouchesTarget() const;
    tbShape HitBox() const;

    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    LightningFlashComponent m_lightning;
    tbVector3 m_acceleration;
    tbVector3 m_velocity;
    int32 m_wallBounces = 0;
    int32 m_floorBounces = 0;
    f32 m_fuse = kFuseSeconds;
};
