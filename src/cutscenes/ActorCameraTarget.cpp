#include "cutscenes/ActorCameraTarget.h"

#include "scene/tbActor.h"

tbVector3 ActorCameraTarget::GetTargetPosition() const { return m_actor ? m_actor->GetPosition() : tbVector3(); }
