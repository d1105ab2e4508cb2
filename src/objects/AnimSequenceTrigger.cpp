#include "objects/AnimSequenceTrigger.h"

#include <cfloat>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "framework/PlayerUtil.h"
#include "math/tbShape.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"

namespace {

constexpr int32 kAnimSequenceTriggerSoundScene = 0;

}  // namespace

AnimSequenceTrigger::AnimSequenceTrigger(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                         const tbVector3& extents, int32 layerIndex)
    : AnimTile(env, spawnPoint, position, extents, layerIndex), m_halfExtents(kDefaultHalfWidth, FLT_MAX, FLT_MAX) {
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_useY = (spawnPoint && spawnPoint->HasProperty("USE_Y")) ? 1 : 0;
    if (spawnPoint && spawnPoint->GetKeptValue(0) == kFiredValue) {
        m_fired = 1;
        LoopTriggeredSequence();
    }
    if (!m_pAnim) return;
    // The zone is drawn with the art; without it the tile keeps the default zone.
    const tbSceneNode node = m_pAnim->GetFrameCount() > 0 || m_pAnim->GetSequenceNameHash() == 0
                                 ? m_pAnim->GetNodeProperty("trigger")
                                 : tbSceneNode();
    if (!node.IsValid() || node.GetType() != tbAnimComponent::kNodeType_Rect) {
        tbLog("AnimSequenceTrigger %08x: its animation has no \"trigger\" rectangle; the default zone is used\n",
              spawnPoint ? spawnPoint->GetNameHash() : 0u);
        return;
    }
    const tbVector3 size = m_pAnim->GetRectNodeSize("trigger");
    m_halfExtents.x = size.x;
    if (m_useY) m_halfExtents.y = size.y;
    m_offset = m_pAnim->GetRectNodePosition("trigger");
}

AnimSequenceTrigger::~AnimSequenceTrigger() = default;

tbShape AnimSequenceTrigger::GetZone() const {
    return tbShape(GetPosition() + m_offset, m_halfExtents.x, m_halfExtents.y, m_halfExtents.z);
}

void AnimSequenceTrigger::LoopTriggeredSequence() {
    const tbSpawnPoint* point = GetSpawnPoint();
    const char* sequence = point ? point->GetProperty("animSequenceTrigger") : nullptr;
    if (m_pAnim && sequence) m_pAnim->PlaySequence(sequence, -1, 1.0f, false);
}

void AnimSequenceTrigger::Trigger() {
    if (m_fired) return;
    m_fired = 1;
    tbSpawnPoint* point = GetSpawnPoint();
    if (point) point->SetKeptValue(0, kFiredValue);
    LoopTriggeredSequence();
    const char* sfx = point ? point->GetProperty("triggerSFX") : nullptr;
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (!sfx || !sound.IsInitialised() || sound.GetSceneCount() <= kAnimSequenceTriggerSoundScene) return;
    const int32 event = sound.FindEvent(sfx);
    if (event < 0) return;
    tbSoundHandle handle;
    m_sound->Play(handle, event, kAnimSequenceTriggerSoundScene);
    handle.Release();
}

void AnimSequenceTrigger::Update(float dt) {
    if (!m_fired && PlayerUtil::IsAnyActivePlayerInShape(GetZone())) Trigger();
    AnimTile::Update(dt);
}
