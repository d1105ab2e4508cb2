#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;

/// The wizard's fire ball, which the first hero's ember baton also shoots. Its flight and
/// burn are not built: the shot says so once and removes itself on its first update.
class WizardFireBall : public tbActor {
public:
    WizardFireBall(tbEnv* screen, const tbVector3& position, const tbVector3& velocity, int32 kind);

    void Update(float dt) override;

    const tbVector3& GetVelocity() const { return m_velocity; }
    int32 GetKind() const { return m_kind; }

private:
    tbVector3 m_velocity;
    int32 m_kind;
};
