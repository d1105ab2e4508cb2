#include "npc/SongScrollFall.h"

#include "anim/tbAnimComponent.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformFollowerComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kSongScrollFollow =
    tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale;
constexpr uint32 kSongScrollCurve = 1;
constexpr f32 kSongScrollMargin = 1.4f;

}  // namespace

SongScrollFall::SongScrollFall(tbEnv* env, const tbVector3& start, const tbVector3& offset, f32 flightTime,
                               f32 fallSpeed)
    : tbActor(env, nullptr), m_from(start), m_to(start + offset), m_state(this), m_flightTime(flightTime),
      m_fallSpeed(fallSpeed) {
    SetPosition(start);
    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource("objects/songScrollFall.anb");
    m_anim->PlaySequence("blownAway", -1, 1.0f, true);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, -1.5f));
    m_anim->SetFollowTarget(&GetTransform(), kSongScrollFollow);
    AddComponent(m_anim, true);
    AddComponent(&m_state, false);
    m_state.SetState(kState_Fly);
}

SongScrollFall::~SongScrollFall() = default;

void SongScrollFall::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Fly: m_tween.Start(kSongScrollCurve, m_flightTime); break;
        case kState_Fall: m_anim->PlaySequence("idle", -1, 1.0f, true); break;
        case kState_Gone: SetFlag(kFlag_DestroyPending); break;
        default: break;
    }
}

void SongScrollFall::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Fly:
            m_tween.Update(dt);
            SetPosition(m_from + (m_to - m_from) * m_tween.m_value);
            if (m_tween.IsDone()) m_state.SetState(kState_Fall);
            break;
        case kState_Fall: {
            Translate(tbVector3(0.0f, m_fallSpeed * dt, 0.0f));
            const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
            const tbVector3 at = GetPosition();
            const bool offScreen = camera && !camera->IsPointOnScreen(at.x, at.y, at.z, kSongScrollMargin, false);
            if (m_state.GetTimeInState() > kFallTime || offScreen) m_state.SetState(kState_Gone);
            break;
        }
        default: break;
    }
}
