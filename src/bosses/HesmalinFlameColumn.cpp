#include "bosses/HesmalinFlameColumn.h"

#include "anim/tbAnimComponent.h"
#include "bosses/HesmalinBoss.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "data/tbFileReader.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundManager.h"

namespace {

constexpr int32 kHesmalinFlameColumnSound_Burst = 267;
constexpr f32 kBurstVolume = 0.8f;
constexpr int32 kHesmalinFlameColumnSoundScene = 0;
constexpr tbVector3 kBottomOffset(0.0f, 0.0f, -1.5f);
constexpr f32 kRiseStartY = -4.8f, kRiseLength = 25.6f, kFlameDepth = 0.1f;

}  // namespace

HesmalinFlameColumn::HesmalinFlameColumn(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_states(this) {
    SetCullMode(kCull_Never);
    SetPosition(position);
    if (!tbFileReader::IsAvailable(kBundle)) {
        static bool s_told = false;
        tbLogOnce(s_told, "HesmalinFlameColumn: no animation bundle \"%s\"; the column burns unseen\n", kBundle);
    }
    m_bottom = MakeAnim("bottomIntro", 1, kBottomOffset);
    m_offset = m_riseFrom = tbVector3(0.0f, kRiseStartY, kFlameDepth);
    m_riseTo = tbVector3(0.0f, kRiseStartY + kRiseLength, kFlameDepth);
    m_flameCount = kFlameCount;
    for (int32 i = 0; i < m_flameCount; ++i) {
        m_flames[i] =
            MakeAnim(i == 0 ? "top" : "middle", -1, m_offset + tbVector3(0.0f, -kFlameSpacing * f32(i), 0.0f));
        m_flames[i]->SetVisible(false);
    }
    m_burning = false;
    m_rise.m_begin = 0.0f;
    m_rise.m_change = 1.0f;
    m_rise.Start(kTweenCurve_Linear, kRiseTime);
    m_states.SetState(kState_Waiting);
    AddComponent(&m_states, false);
}

HesmalinFlameColumn::~HesmalinFlameColumn() {
    // The sprites are owned components and go with the actor; only the pointers are dropped.
    for (tbAnimComponent*& flame : m_flames) flame = nullptr;
    m_bottom = nullptr;
}

tbAnimComponent* HesmalinFlameColumn::MakeAnim(const char* sequence, int32 loops, const tbVector3& offset) {
    auto* anim = new tbAnimComponent(&passWorld);
    if (tbFileReader::IsAvailable(kBundle)) {
        anim->SetAnimResource(kBundle);
        anim->PlaySequence(sequence, loops, 1.0f, true);
    }
    anim->SetOffset(offset);
    anim->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    AddComponent(anim, true);
    return anim;
}

void HesmalinFlameColumn::OnEnterState() {
    switch (m_states.GetState()) {
        case kState_Waiting: m_bottom->SetVisible(false); break;
        case kState_Burning: {
            m_bottom->SetVisible(true);
            m_bottom->PlaySequence("bottomIntro", 1, 1.0f, true);
            tbSoundManager& sound = tbSoundManager::GetInstance();
            if (sound.IsInitialised() && sound.GetSceneCount() > kHesmalinFlameColumnSoundScene) {
                if (tbSoundEvent* event =
                        sound.Play(kHesmalinFlameColumnSound_Burst, sound.GetScene(kHesmalinFlameColumnSoundScene)))
                    event->SetVolume(kBurstVolume);
            }
            break;
        }
        case kState_Dissipating:
            m_bottom->SetVisible(false);
            for (int32 i = 0; i < m_flameCount; ++i) m_flames[i]->PlaySequence("dissipate", 1, 1.0f, true);
            break;
        default: break;
    }
}

void HesmalinFlameColumn::UpdateState() {
    const f32 dt = m_states.GetDeltaTime();
    if (m_burning && s_hesmalinBoss) {
        m_bottom->SetFrame(s_hesmalinBoss->GetFlickerFrame());
        m_bottom->SetFrameElapsed(s_hesmalinBoss->GetFlickerTime());
    }
    for (int32 i = 0; i < m_flameCount; ++i) {
        const tbVector3 offset = m_offset + tbVector3(0.0f, -kFlameSpacing * f32(i), 0.0f);
        m_flames[i]->SetOffset(offset);
        if (offset.y > kShowAbove) m_flames[i]->SetVisible(true);
    }
    switch (m_states.GetState()) {
        case kState_Waiting:
            if (m_states.GetTimeInState() > m_delay) m_states.SetState(kState_Burning);
            break;
        case kState_Burning:
            if (!m_burning && m_bottom->GetLoopsRemaining() == 0) {
                m_bottom->PlaySequence("bottom", -1, 1.0f, true);
                m_burning = true;
            }
            m_rise.Update(dt);
            m_offset = m_riseFrom + (m_riseTo - m_riseFrom) * m_rise.m_value;
            break;
        case kState_Dissipating:
            if (m_flames[0]->GetLoopsRemaining() == 0) SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}
