#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;
class tbSpawnPoint;

/// The alchemist boss's cane, flung away spinning as he is beaten. It flies straight on,
/// touches nothing, and goes once it is more than 5 units off the view.
class RidizoZedoveCane final : public tbActor, public tbStateListener {
public:
    static constexpr f32 kSpin = 3.0f, kStartAngle = -5.0f, kViewMargin = 5.0f;

    RidizoZedoveCane(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& velocity);
    ~RidizoZedoveCane() override;

    // tbStateListener.
    void OnEnterState() override {}
    void UpdateState() override;
    void OnExitState() override {}

    tbAnimComponent* GetAnim() const { return m_anim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_physics; }

private:
    tbPhysicsCharacterBox2D* m_physics = nullptr;
    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
};
