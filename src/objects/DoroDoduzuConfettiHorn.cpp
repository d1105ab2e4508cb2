#include "objects/DoroDoduzuConfettiHorn.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/DoroDoduzuConfetti.h"
#include "objects/LevelObjectUtil.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformFollowerComponent.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr int32 kDoroDoduzuConfettiHornStateBattleTally = 342;
constexpr int32 kDoroDoduzuConfettiHornStateStageTally = 303;
constexpr int32 kDoroDoduzuConfettiHornStateCredits = 300;
constexpr f32 kOffscreen = 10.0f;
constexpr f32 kSlotStep = 0.7f;
constexpr f32 kResultsSpacing = 2.5f;
constexpr f32 kResultsHeight = 12.0f;
constexpr f32 kCameraSpacing = 4.0f;

DoroDoduzuConfettiHorn::BurstTable g_burstTable = {};

tbVector3 DoroDoduzuConfettiHornLerp(const tbVector3& a, const tbVector3& b, f32 t) { return a + (b - a) * t; }

bool IsResults(int32 state) { return DoroDoduzuConfetti::IsResultsState(state); }

}  // namespace

DoroDoduzuConfettiHorn::BurstTable& DoroDoduzuConfettiHorn::GetBurstTable() { return g_burstTable; }

void DoroDoduzuConfettiHorn::ResetBurstTable() { g_burstTable = {}; }

const char* DoroDoduzuConfettiHorn::BundleFor(int32 gameState, bool* menuPass) {
    if (menuPass) *menuPass = gameState == kDoroDoduzuConfettiHornStateBattleTally;
    if (gameState == kDoroDoduzuConfettiHornStateBattleTally) return "battle/trumpet.anb";
    if (gameState == kDoroDoduzuConfettiHornStateStageTally || gameState == kDoroDoduzuConfettiHornStateCredits)
        return "menus/trumpet.anb";
    return "enemies/doroDoduzuTrumpet.anb";
}

DoroDoduzuConfettiHorn::DoroDoduzuConfettiHorn(tbEnv* env, const tbVector3& point, bool side, uint32 slot, f32 delay)
    : tbActor(env, nullptr), m_state(this), m_delay(delay), m_side(side) {
    // The table is read at 2 x slot - 2 and slot - 1: a slot outside 1..3 would read before or
    // past it.
    if (slot < 1 || slot > 3) {
        tbLog("DoroDoduzuConfettiHorn: slot %u is outside 1..3; clamped\n", slot);
        slot = slot < 1 ? 1u : 3u;
    }
    m_slot = slot;
    SetCullMode(kCull_Never);
    AddComponent(&m_state, false);
    bool menuPass = false;
    const char* bundle = BundleFor(tbGameFlow::GetState(), &menuPass);
    m_anim = new tbAnimComponent(menuPass ? &passMenu : &passWorld);
    m_anim->SetAnimResource(bundle);
    m_anim->SetFollowTarget(
        &GetTransform(), tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, kSpriteDepth));
    AddComponent(m_anim, true);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    const f32 s = f32(m_slot);
    m_start = point + tbVector3(side ? -kOffscreen : kOffscreen, -kOffscreen, 0.0f);
    m_end = point + tbVector3(side ? -kSlotStep * s : kSlotStep * s, -kSlotStep * s, 0.0f);
    if (!side) FlipFacing();
    SetPosition(m_start);
    m_state.SetState(kState_Wait);
}

DoroDoduzuConfettiHorn::~DoroDoduzuConfettiHorn() { RemoveComponent(&m_state); }

void DoroDoduzuConfettiHorn::OnEnterState() {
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
            if (m_slot == 1 && m_state.GetPreviousState() != kState_SlideOut) {
                LevelObjectUtil::PlaySound(m_sound, kSoundFanfare);
            }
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

void DoroDoduzuConfettiHorn::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Wait:
            if (t > m_delay) m_state.SetState(kState_SlideIn);
            break;
        case kState_SlideIn:
            m_tween.Update(dt);
            SetPosition(DoroDoduzuConfettiHornLerp(m_start, m_end, m_tween.m_value));
            if (m_tween.IsDone()) m_state.SetState(kState_Settle);
            break;
        case kState_Settle:
            if (LevelObjectUtil::IsSequenceDone(m_anim, "settle")) m_state.SetState(kState_Blow);
            break;
        case kState_Blow:
            if (t >= kBlowTime) m_state.SetState(kState_SlideOut);
            break;
        case kState_SlideOut:
            m_tween.Update(dt);
            SetPosition(DoroDoduzuConfettiHornLerp(m_start, m_end, m_tween.m_value));
            if (tbGameFlow::GetState() == kDoroDoduzuConfettiHornStateCredits) {
                // The credits keep the horn: it blows again, unseen, every 6 s.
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

tbVector3 DoroDoduzuConfettiHorn::BurstPoint() const {
    const f32 z = GetPosition().z;
    const f32 s = f32(m_slot);
    if (IsResults(tbGameFlow::GetState())) {
        const f32 x = kResultsSpacing * (s + 1.0f);
        return tbVector3(m_side ? -x : x, kResultsHeight, z);
    }
    tbVector3 c;
    f32 top = 0.0f;
    if (const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        tbShape view;
        camera->GetViewBounds(view);
        c = camera->GetPosition();
        top = c.y + view.GetHalfExtentsRef().y;
    }
    const f32 step = m_mode == kMode_Cards ? kCameraSpacing * s : kCameraSpacing * (s + 1.0f);
    return tbVector3(c.x - (m_side ? step : -step), top, z);
}

tbVector3 DoroDoduzuConfettiHorn::SpawnPoint(bool lifted) const {
    tbVector3 node = GetPosition() + m_anim->GetNodePosition("confetti");
    if (lifted) node.y += kRepeatLift;
    return node + tbVector3(tbRandom::Range(-1.0f, 1.0f), tbRandom::Range(-1.0f, 1.0f), 0.0f);
}

void DoroDoduzuConfettiHorn::FillTable(int32 n) {
    const bool results = IsResults(tbGameFlow::GetState());
    const f32 step = results ? 1.0f : (m_mode == kMode_Cards ? 0.6f : 1.2f);
    for (int32 i = 0; i < n; ++i) {
        g_burstTable.delay[i] = step * f32(i);
        g_burstTable.order[i] = i;
    }
    for (int32 k = 0; k < 2 * n; ++k) {
        const int32 a = int32(tbRandom::Next() % uint32(n));
        const int32 b = int32(tbRandom::Next() % uint32(n));
        if (a != b) {
            const int32 keep = g_burstTable.order[a];
            g_burstTable.order[a] = g_burstTable.order[b];
            g_burstTable.order[b] = keep;
        }
    }
}

void DoroDoduzuConfettiHorn::Burst() {
    ++m_bursts;
    m_burstCount = 0;
    m_burstTarget = BurstPoint();
    const int32 n = m_mode == kMode_Cards ? 3 : kVolley;
    if (g_burstTable.counter == 0) FillTable(n);
    if (++g_burstTable.counter >= kVolley) g_burstTable.counter = 0;
    const bool lifted = m_state.GetPreviousState() == kState_SlideOut;
    const f32 bias = m_anim->GetRenderObject().m_drawDepth;

    if (m_mode == kMode_FlyingRats) {
        if (m_slot == 2) return;
        // The horn launches no flying rat: the burst is logged and nothing is made.
        tbLog("DoroDoduzuConfettiHorn: slot %u would launch a flying rat (type 33) toward (%.2f, %.2f)\n", m_slot,
              m_burstTarget.x, m_burstTarget.y);
        return;
    }
    if (m_mode == kMode_Cards) {
        // The horn throws no cards: the burst is logged and nothing is made.
        tbLog("DoroDoduzuConfettiHorn: slot %u would throw cards toward (%.2f, %.2f), first after %.2f s\n", m_slot,
              m_burstTarget.x, m_burstTarget.y, g_burstTable.delay[g_burstTable.order[m_slot - 1]]);
        return;
    }
    for (int32 j = 0; j < 6 + int32(tbRandom::Next() % 5u); ++j) {
        const tbVector3 spawn = SpawnPoint(lifted);
        if (j == 0) m_firstSpawn = spawn;
        const f32 r = tbRandom::Range(0.0f, 1.0f);
        const tbVector3 target = m_burstTarget + tbVector3(4.0f * r - 2.0f, r, 0.0f);
        const bool first = j < 2;
        const f32 delay = first ? g_burstTable.delay[g_burstTable.order[2 * m_slot + uint32(j) - 2]] : 0.0f;
        auto* piece = new (std::nothrow) DoroDoduzuConfetti(GetEnv(), spawn, target, m_side, delay, !first);
        if (!piece) {
            tbLog("DoroDoduzuConfettiHorn: out of memory for a confetti piece\n");
            return;
        }
        if (!first) piece->GetAnim()->GetRenderObject().m_drawDepth = bias + (2.0f * r - 3.0f);
        GetEnv()->AddActor(piece);
        ++m_burstCount;
    }
}
