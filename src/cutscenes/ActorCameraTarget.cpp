#include "cutscenes/ActorCameraTarget.h"

#include "framework/gkEnv.h"
#include "objects/LevelObjectUtil.h"
#include "scene/tbActor.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

tbVector3 ActorCameraTarget::GetTargetPosition() const { return m_actor ? m_actor->GetPosition() : tbVector3(); }

void ActorCameraTarget::Attach(tbEnv* env, const tbVector3& position) {
    if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) {
        camera->AddTarget(this);
        m_enabled = 1;
    }
    if (gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env)) screen->MoveCameraTo(position);
}
