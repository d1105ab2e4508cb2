#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbCameraShakeRandom.h"

class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// The kelbun boss's digging tool, flung out of its hands as it dies: it spins through the
/// air, lands with a tremble and lies there until it leaves the view.
class VezadIzivavGorvin final : public tbActor, public tbStateListener {
public:
    enum State : int32 { kState_Flying = 0, kState_Landed = 1 };
    static constexpr int32 kLandFrame = 12;

    VezadIzivavGorvin(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& velocity);
    ~VezadIzivavGorvin() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    int32 GetState() const { return m_state.GetState(); }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    tbAnimComponent* GetSprite() const { return m_sprite; }
    const tbVector3& GetVelocity() const { return m_velocity; }

private:
    tbStateComponent m_state;
    tbAnimComponent* m_sprite = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbSoundComponent* m_sound = nullptr;
    tbCameraShakeRandom m_tremble;
    tbVector3 m_velocity;
    tbVector3 m_savedOffset;
};
