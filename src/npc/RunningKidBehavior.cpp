#include "npc/RunningKidBehavior.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "npc/NPCEntity.h"
#include "scene/tbSpawnPoint.h"

namespace {

constexpr f32 kKidRunAnimRate = 1.5f;
constexpr f32 kKidChairReach = 0.5f;
constexpr f32 kKidKingSide = 4.0f;
constexpr f32 kKidTalkWait = 0.3f;

bool s_kidNoMarkerTold = false;

}  // namespace

RunningKidBehavior::RunningKidBehavior(const Context& context) : KingBehavior(context) {
    m_state.SetState(kState_Wander);
    m_state.Update(0.0f);
}

RunningKidBehavior::~RunningKidBehavior() = default;

void RunningKidBehavior::Update(float dt) {
    RegisterListener();
    m_state.Update(dt);
    m_sound.Update(dt);
}

void RunningKidBehavior::OnEnterState() {
    if (!m_npc) return;
    switch (m_state.GetState()) {
        case kState_Wander: {
            const tbSpawnPoint* point = m_npc->GetSpawnPoint();
            m_npc->SetWanderFrozen(false);
            m_npc->SetWanderAlwaysMove(true);
            m_npc->SetWanderRange((point ? point->GetPropertyFloat("wanderRangeX", 0.0f) : 0.0f) *
                                  NPCEntity::kWanderRangeScale);
            m_npc->SetWanderTimer(0.0f);
            break;
        }
        case kState_Run:
            m_npc->SetWanderFrozen(true);
            m_npc->SetWanderRange(0.0f);
            m_hasChair = FindMarker("chair_kid", &m_chair, s_kidNoMarkerTold);
            Play("walk", -1, kKidRunAnimRate);
            if (!m_hasChair) {
                // Nowhere to run: he goes on wandering and the players keep control.
                GiveControl();
                m_state.SetState(kState_Wander);
            }
            break;
        case kState_Seated: {
            tbVector3 seat;
            if (FindMarker("chair_playkid", &seat, s_kidNoMarkerTold))
                WalkKing(seat, seat - tbVector3(kKidKingSide, 0.0f, 0.0f));
            Play("sitCards");
            StartLine(kTalk);
            ReleaseAfterDialogue(true);
            m_npc->FaceRight();
            const tbVector3 at = m_npc->GetPosition();
            m_npc->SetPosition(tbVector3(m_chair.x, at.y, at.z));
            m_talkWait = 0.0f;
            break;
        }
        default: break;
    }
}

void RunningKidBehavior::UpdateState() {
    if (!m_npc) return;
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Wander:
            if (IsTrigger("TriggerKidToChair")) {
                TakeControl();
                m_state.SetState(kState_Run);
            }
            break;
        case kState_Run:
            if (m_anim) m_anim->SetSpeed(kKidRunAnimRate);
            TakeControl();
            m_npc->FaceTowardX(m_chair.x);
            m_npc->Translate(tbVector3(m_npc->ApplyFacing(kRunSpeed * dt), 0.0f, 0.0f));
            if (std::fabs(m_npc->GetPosition().x - m_chair.x) <= kKidChairReach) m_state.SetState(kState_Seated);
            break;
        case kState_Seated:
            if (IsTrigger("triggerrun")) {
                m_state.SetState(kState_Wander);
                break;
            }
            if (m_talkWait == 0.0f && IsDialogueFinished()) {
                m_talkWait = kKidTalkWait;
            } else if (m_talkWait > 0.0f) {
                m_talkWait -= dt;
                if (m_talkWait <= 0.0f) m_state.SetState(kState_Wander);
            }
            break;
        default: break;
    }
}
