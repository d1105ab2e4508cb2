#include "objects/ConfettiHorn.h"

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformFollowerComponent.h"
#include "sound/tbSoundComponent.h"

namespace {

constexpr f32 kConfettiHornOffscreen = 10.0f;
constexpr f32 kConfettiHornSlotStep = 0.7f;

tbVector3 ConfettiHornLerp(const tbVector3& a, const tbVector3& b, f32 t) { return a + (b - a) * t; }

}  // namespace

void ConfettiHorn::VolleyTable::Fill(int32 n, f32 step) {
    if (n > kMax) n = kMax;
    for (int32 i = 0; i < n; ++i) {
        delay[i] = step * f32(i);
        order[i] = i;
    }
    for (int32 k = 0; k < 2 * n; ++k) {
        const int32 a = int32(tbRandom::Next() % uint32(n));
        const int32 b = int32(tbRandom::Next() % uint32(n));
        if (a == b) continue;
        const int32 keep = order[a];
        order[a] = order[b];
        order[b] = keep;
    }
}

void ConfettiHorn::VolleyTable::Take(int32 n, f32 step, int32 wrap) {
    if (counter == 0) Fill(n, step);
    if (++counter >= wrap) counter = 0;
}

ConfettiHorn::ConfettiHorn(tbEnv* env, const Place& place, const Look& look)
    : tbActor(env, nullptr), m_state(this), m_delay(place.delay), m_side(place.side) {
    uint32 slot = place.slot;
    // The volley tables are read at 2 x slot - 2 and slot - 1: a slot outside 1..3 would read
    // before or past them.
    if (slot < 1 || slot > 3) {
        tbLog("ConfettiHorn: slot %u is outside 1..3; clamped\n", slot);
        slot = slot < 1 ? 1u : 3u;
    }
    m_slot = slot;
    SetCullMode(kCull_Never);
    AddComponent(&m_state, false);
    m_anim = new tbAnimComponent(look.pass ? look.pass : &passWorld);
    m_anim->SetAnimResource(look.bundle);
    m_anim->SetFollowTarget(
        &GetTransform(), tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, kSpriteDepth));
    AddComponent(m_anim, true);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    const f32 s = f32(m_slot);
    const bool side = place.side;
    m_start =
        place.point + tbVector3(side ? -kConfettiHornOffscreen : kConfettiHornOffscreen, -kConfettiHornOffscreen, 0.0f);
    m_end = place.point +
            tbVector3(side ? -kConfettiHornSlotStep * s : kConfettiHornSlotStep * s, -kConfettiHornSlotStep * s, 0.0f);
    if (!side) FlipFacing();
    SetPosition(m_start);
    m_state.SetState(kState_Wait);
}

ConfettiHorn::~ConfettiHorn() { RemoveComponent(&m_state); }

tbVector3 ConfettiHorn::NodePoint(bool lifted) const {
    tbVector3 node = GetPosition() + m_anim->GetNodePosition("confetti");
    if (lifted) node.y += kRepeatLift;
    return node;
}

void ConfettiHorn::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_SlideIn:
            m_anim->PlaySequence("intro", 1, 1.0f, true);
            m_tween.m_begin = 0.0f;
            m_tween.m_change = 1.0f;
            m_tween.Start(kTweenCurve_Linear, kSlideTime);
            break;
        case kState_Settle: m_anim->PlaySequence("settle", 1, 1.0f, true); break;
        case kState_Blow:
            m_anim->PlaySequence("idle", -1, 1.0f, true);
            if (m_slot == 1 && !IsRepeatedBlow()) LevelObjectUtil::PlaySound(m_sound, kSoundFanfare);
            ++m_bursts;
            Burst();
            break;
        case kState_SlideOut: {
            m_anim->PlaySequence("Outro", 1, 1.0f, true);
            m_tween.m_begin = 0.0f;
            m_tween.m_change = 1.0f;
            m_tween.Start(kTweenCurve_Linear, kSlideTime);
            const tbVector3 start = m_start;
            m_start = m_end;
            m_end = start;
            break;
        }
        case kState_Gone: SetFlag(kFlag_DestroyPending); break;
        default: break;
    }
}

void ConfettiHorn::UpdateState() {
    BeforeStep();
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Wait:
            SetPosition(m_start);
            if (t > m_delay) m_state.SetState(kState_SlideIn);
            break;
        case kState_SlideIn:
            m_tween.Update(dt);
            SetPosition(ConfettiHornLerp(m_start, m_end, m_tween.m_value));
            if (m_tween.IsDone()) m_state.SetState(kState_Settle);
            break;
        case kState_Settle:
            SetPosition(m_end);
            if (LevelObjectUtil::IsSequenceDone(m_anim, "settle")) m_state.SetState(kState_Blow);
            break;
        case kState_Blow:
            SetPosition(m_end);
            if (t >= kBlowTime) m_state.SetState(kState_SlideOut);
            break;
        case kState_SlideOut:
            m_tween.Update(dt);
            SetPosition(ConfettiHornLerp(m_start, m_end, m_tween.m_value));
            if (tbGameFlow::GetState() == kCreditsState) {
                if (t >= kCreditsHideTime) {
                    m_anim->SetVisible(false);
                    m_state.SetState(kState_Blow);
                }
            } else if (m_tween.IsDone()) {
                m_state.SetState(kState_Gone);
            }
            break;
        default: break;
    }
}
