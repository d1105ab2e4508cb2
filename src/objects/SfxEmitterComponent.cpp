#include "objects/SfxEmitterComponent.h"

#include "anim/tbAnimComponent.h"
#include "scene/tbActor.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr int32 kSfxEmitterScene = 0;

}  // namespace

SfxEmitterComponent::SfxEmitterComponent(tbActor* owner, tbAnimComponent* anim) : m_anim(anim), m_owner(owner) {}

SfxEmitterComponent::~SfxEmitterComponent() = default;

void SfxEmitterComponent::Update(float dt) {
    m_sound.Update(dt);
    if (!m_anim || !m_anim->HasFrameChanged() || !m_anim->HasNode(kEventNode)) return;
    f32 value = -1.0f;
    m_anim->GetNodePositionAndValue(kEventNode, &value);
    const int32 event = int32(value);
    if (event < 0) return;
    if (m_owner && m_anim->HasNode(kOnScreenNode)) {
        const tbGameCamera* camera = m_owner->GetEnv() ? m_owner->GetEnv()->GetGameCamera() : nullptr;
        const tbVector3& at = m_owner->GetPosition();
        if (!camera || !camera->IsPointOnScreen(at.x, at.y, at.z, 0.0f, false)) return;
        const tbAnimComponent* sprite = m_owner->FindComponent<tbAnimComponent>();
        if (sprite && !sprite->IsVisible()) return;
    }
    if (tbSoundManager::GetInstance().GetSceneCount() <= kSfxEmitterScene) return;
    tbSoundHandle handle;
    m_sound.Play(handle, event, kSfxEmitterScene);
    if (m_volume != 1.0f && handle.GetEvent()) handle.GetEvent()->SetVolume(m_volume);
    handle.Release();
    m_lastEvent = event;
}
