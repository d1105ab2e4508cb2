#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbPhysicsCharacterBox2D;

/// A red skeleton of the curio keeper's dance. It drops in as a rolling head; told to rise it
/// climbs out of the ground and dances, and told to leave it dances while sliding away from
/// the camera's centre.
class RedSkeletonDancer : public tbActor, public tbStateListener {
public:
    enum State : int32 { kState_Head = 0, kState_Rise = 1, kState_Dance = 2, kState_Leave = 3 };
    static constexpr const char* kBundle = "NPCs/skeletonDancer.anb";
    static constexpr int32 kPalette = 531;
    static constexpr f32 kLeaveSpeed = 8.0f;

    RedSkeletonDancer(tbEnv* env, const tbVector3& position, const tbVector3& velocity, f32 speed);
    ~RedSkeletonDancer() override;
    RedSkeletonDancer(const RedSkeletonDancer&) = delete;
    RedSkeletonDancer& operator=(const RedSkeletonDancer&) = delete;

    void Rise() { m_state.SetState(kState_Rise); }
    void Leave() { m_state.SetState(kState_Leave); }

    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    int32 GetState() const { return m_state.GetState(); }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    f32 GetSpeed() const { return m_speed; }
    /// The x velocity of the leave: away from the camera's x, rightward when on it.
    static f32 LeaveVelocity(f32 cameraX, f32 x) { return cameraX > x ? -kLeaveSpeed : kLeaveSpeed; }

private:
    f32 CameraX() const;

    tbAnimComponent* m_anim = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbStateComponent m_state;
    f32 m_speed = 0.0f;
};
