#include "enemies/WizardFireBall.h"

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"

namespace {
bool s_wizardFireBallLogged = false;
}

WizardFireBall::WizardFireBall(tbEnv* screen, const tbVector3& position, const tbVector3& velocity, int32 kind)
    : tbActor(screen, nullptr), m_velocity(velocity), m_kind(kind) {
    SetPosition(position);
    tbLogOnce(s_wizardFireBallLogged, "WizardFireBall: the fire ball is not built; the shot goes out at once\n");
}

void WizardFireBall::Update(float dt) {
    tbActor::Update(dt);
    if (!IsDestroyPending()) Destroy();
}
