#include "towns/AirshipWheel.h"

#include "anim/tbAnimComponent.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbTransformFollowerComponent.h"

namespace {

constexpr f32 kAirshipWheelDepth = 1.9f;

}  // namespace

AirshipWheel::AirshipWheel(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position) : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    const char* path = spawnPoint ? spawnPoint->GetProperty("animResource") : nullptr;
    if (!path) return;
    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(path);
    m_anim->SetFollowTarget(
        &GetTransform(), tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, kAirshipWheelDepth));
    AddComponent(m_anim, true);
    Reset();
}

AirshipWheel::~AirshipWheel() = default;

void AirshipWheel::Reset() {
    if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, true);
}
