#include "cutscenes/DevedidSceneBrassNarwhal.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbLogOnce.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "effects/SparkleEffect.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "npc/NPCEntity.h"
#include "objects/CoinFlip.h"

namespace {

constexpr uint32 kNarwhalShuffleCurve = kTweenCurve_InOutQuad;
constexpr uint32 kNarwhalLeaveCurve = kTweenCurve_Linear;
constexpr f32 kNarwhalDelayLow = -0.1f, kNarwhalDelayHigh = 0.3f;
constexpr f32 kNarwhalTweenLow = 0.5f, kNarwhalTweenHigh = 1.0f;
constexpr f32 kNarwhalKidJitter = 1.6f;
constexpr f32 kNarwhalShuffleHold = 0.5f;
constexpr f32 kNarwhalThrowAt = 0.05f;
constexpr tbVector3 kNarwhalSackSpeed(-8.0f, 8.5f, 0.0f);
constexpr f32 kNarwhalFrontDelay = 0.25f, kNarwhalFrontLeaveFor = 5.0f, kNarwhalLeaveRunning = 1.0f;
constexpr const char* kNarwhalShadowKid = "NPCs/shadowKid.anb";
constexpr const char* kNarwhalRuns[] = {"run", "shootUpRun", "run1"};

bool s_narwhalToldFull = false;
bool s_narwhalToldCast = false;

}  // namespace

DevedidSceneBrassNarwhal::DevedidSceneBrassNarwhal(gkEnv* env, CameraController* controller)
    : CinemaEvent(env, controller) {
    m_stateMachine.SetState(kState_Search);
}

void DevedidSceneBrassNarwhal::Append(tbActor* npc) {
    if (m_count >= kMaxQueue) {
        tbLogOnce(s_narwhalToldFull, "DevedidSceneBrassNarwhal: more than %d in the queue; the rest stand\n",
                  kMaxQueue);
        return;
    }
    m_queue[m_count++].Set(npc);
}

void DevedidSceneBrassNarwhal::Search() {
    m_count = 0;
    NPCEntity* npcs[CinemaCast::kSearchCount];
    const uint32 n = CinemaCast::FindNpcs(m_env, npcs, CinemaCast::kSearchCount);
    for (uint32 i = 0; i < n; ++i) {
        NPCEntity* npc = npcs[i];
        if (npc->IsNamed("moneyLine")) {
            Append(npc);
        } else if (npc->IsNamed("nelib")) {
            Append(npc);
            if (!(g_saveSlot.uDonation & kNelibFreed)) {
                CinemaCast::LoadBundle(npc->GetAnim(), kNarwhalShadowKid);
                CinemaCast::Play(npc, "idle", -1, 1.0f, true);
            }
        } else if (npc->IsNamed("nelibKid")) {
            Append(npc);
            CinemaCast::Nudge(npc, tbVector3(tbRandom::Range(-kNarwhalKidJitter, kNarwhalKidJitter), 0.0f, 0.0f));
        } else if (npc->IsNamed("rirozudo")) {
            m_treasurer.Set(npc);
        } else if (npc->IsNamed("moneyFront")) {
            m_front.Set(npc);
            Append(npc);
        }
    }
}

void DevedidSceneBrassNarwhal::StartShuffle(f32 running, bool normalise) {
    for (int32 i = 0; i < m_count; ++i) {
        tbActor* member = m_queue[i].Get();
        m_start[i] = member ? member->GetPosition() : tbVector3();
        m_target[i] = m_start[i] + tbVector3(kStep, 0.0f, 0.0f);
        running += tbRandom::Range(kNarwhalDelayLow, kNarwhalDelayHigh);
        m_delays[i] = running;
        m_tweens[i].Start(kNarwhalShuffleCurve, tbRandom::Range(kNarwhalTweenLow, kNarwhalTweenHigh));
    }
    if (!normalise || m_count == 0) return;
    // The last member starts kLastStart after the first; with a last delay of 0 (or less)
    // there is nothing to scale by and everyone starts at once.
    const f32 last = m_delays[m_count - 1];
    for (int32 i = 0; i < m_count; ++i) {
        m_delays[i] = last > 0.0f ? std::min(std::max(m_delays[i] / last, 0.0f), 1.0f) * kLastStart : 0.0f;
    }
}

bool DevedidSceneBrassNarwhal::MoveMembers(f32 dt, bool frontKeepsSequence) {
    bool busy = false;
    for (int32 i = 0; i < m_count; ++i) {
        tbActor* member = m_queue[i].Get();
        if (m_delays[i] > 0.0f) {
            m_delays[i] -= dt;
            busy = true;
            continue;
        }
        m_tweens[i].Update(dt);
        if (!m_tweens[i].IsDone()) busy = true;
        if (!member) continue;
        if (!(frontKeepsSequence && member == m_front.Get())) {
            const char* sequence = "walk";
            if (m_tweens[i].IsDone()) {
                sequence = "idle";
            } else if (tbAnimComponent* anim = CinemaCast::AnimOf(member)) {
                for (const char* run : kNarwhalRuns) {
                    if (anim->HasSequence(run)) {
                        sequence = run;
                        break;
                    }
                }
            }
            CinemaCast::Play(member, sequence, -1);
        }
        member->SetPosition(m_start[i] + (m_target[i] - m_start[i]) * m_tweens[i].m_value);
    }
    return busy;
}

void DevedidSceneBrassNarwhal::OnEnterState() {
    tbActor* front = m_front.Get();
    switch (m_stateMachine.GetState()) {
        case kState_Shuffle: StartShuffle(0.0f, true); break;
        case kState_Throw: CinemaCast::Play(front, "handOut", -1); break;
        case kState_Leave: {
            if (tbActor* sack = m_sack.Get()) sack->SetFlag(tbActor::kFlag_DestroyPending);
            m_sack.Set(nullptr);
            if (front && m_env) {
                const tbVector3 p = front->GetPosition();
                front->AddComponent(SparkleEffect::MakeShortGlitter(m_env, p), true);
            }
            CinemaCast::Play(front, "walkCoins", -1);
            StartShuffle(kNarwhalLeaveRunning, false);
            for (int32 i = 0; i < m_count; ++i) {
                if (!front || m_queue[i].Get() != front) continue;
                m_target[i] = tbVector3(m_start[i].x + kLeaveDx, m_start[i].y, m_start[i].z);
                m_delays[i] = kNarwhalFrontDelay;
                m_tweens[i].Start(kNarwhalLeaveCurve, kNarwhalFrontLeaveFor);
                front->FlipFacing();
            }
            break;
        }
        default: break;
    }
}

void DevedidSceneBrassNarwhal::UpdateState() {
    const f32 dt = m_stateMachine.GetDeltaTime();
    tbActor* front = m_front.Get();
    tbActor* treasurer = m_treasurer.Get();
    switch (m_stateMachine.GetState()) {
        case kState_Search:
            Search();
            if (m_count > 0) {
                if (!front || !treasurer)
                    CinemaCast::NoteMissing(s_narwhalToldCast, "DevedidSceneBrassNarwhal", "moneyFront or rirozudo");
                m_stateMachine.SetState(kState_Shuffle);
            }
            break;
        case kState_Shuffle:
            if (m_round == kRounds) CinemaCast::Play(front, "handOut", -1);
            if (m_stateMachine.GetTimeInState() > kNarwhalShuffleHold)
                m_stateMachine.SetState(m_round == kRounds ? kState_Throw : kState_Move);
            break;
        case kState_Move:
            if (!MoveMembers(dt, false)) {
                ++m_round;
                m_stateMachine.SetState(kState_Shuffle);
            }
            break;
        case kState_Throw: {
            if (m_stateMachine.PassedTime(kNarwhalThrowAt)) CinemaCast::Play(treasurer, "throw", 1, 1.0f, true);
            tbAnimComponent* anim = CinemaCast::AnimOf(treasurer);
            // One sack a throw: the node shows on one frame of it, and only while no sack flies.
            if (anim && treasurer && !m_sack.Get() && m_throws == 0 && anim->HasFrameChanged() &&
                anim->IsPlaying("throw")) {
                const tbVector3 node = anim->GetNodePosition("throw");
                if (!(node == tbVector3()) && m_env) {
                    auto* sack =
                        new CoinFlip(m_env, treasurer->GetPosition() + node, kNarwhalSackSpeed, CoinFlip::kKind_Sack);
                    sack->SetCullMode(tbActor::kCull_Never);
                    m_env->AddActor(sack);
                    m_sack.Set(sack);
                    ++m_throws;
                }
            }
            if (CinemaCast::HasRunOut(anim)) CinemaCast::Play(treasurer, "typing", -1);
            tbActor* sack = m_sack.Get();
            if (sack && front && std::abs(sack->GetPosition().x - front->GetPosition().x) <= kCatchReach)
                m_stateMachine.SetState(kState_Leave);
            break;
        }
        case kState_Leave:
            if (CinemaCast::HasRunOut(treasurer)) CinemaCast::Play(treasurer, "typing", -1);
            MoveMembers(dt, true);
            break;
        default: break;
    }
}
