#include "player/CameraBoundComponent.h"

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

CameraBoundComponent::Counter* CameraBoundComponent::s_counter = nullptr;

namespace {

/// Once on screen the actor is culled like any other.
constexpr f32 kCameraBoundComponentViewFactor = 1.0f;

}  // namespace

CameraBoundComponent::CameraBoundComponent(tbEnv* env, tbActor* owner, const tbVector3* anchor)
    : m_anchor(anchor), m_owner(owner), m_env(env) {}

CameraBoundComponent::~CameraBoundComponent() { Deactivate(); }

void CameraBoundComponent::Activate() {
    if (m_registered) return;
    if (!s_counter) {
        static bool s_told = false;
        tbLogOnce(s_told, "CameraBoundComponent: no rappel section runs; bound objects are not counted\n");
        return;
    }
    m_registered = 1;
    s_counter->AddBoundObject();
}

void CameraBoundComponent::Deactivate() {
    if (!m_registered || !s_counter) return;
    m_registered = 0;
    s_counter->RemoveBoundObject();
}

void CameraBoundComponent::Update(float) {
    const tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
    if (m_owner && m_follow) {
        if (m_anchor) m_owner->SetPosition(m_owner->GetPosition() + *m_anchor);
        const tbVector3 p = m_owner->GetPosition();
        if (camera && camera->IsPointOnScreen(p.x, p.y, p.z, 0.0f, false))
            m_owner->SetCullMode(tbActor::kCull_OutsideActive);
    }
    if (m_registered && s_counter && m_releaseNearEdges && m_owner && camera) {
        const f32 x = m_owner->GetPosition().x;
        if (camera->IsLeftOfView(x, kReleaseMargin, kCameraBoundComponentViewFactor, false) ||
            camera->IsRightOfView(x, kReleaseMargin, kCameraBoundComponentViewFactor, false)) {
            s_counter->RemoveBoundObject();
            m_registered = 0;
        }
    }
}
