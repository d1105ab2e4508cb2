#include "npc/HampufBehavior.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/gkEnvPlayer.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "scene/tbSpawnPoint.h"

namespace {

const tbVector3 kHampufSeatOffset(0.4f, 0.0f, 0.0f);
const tbVector3 kHampufFromOffset(8.0f, 14.0f, 0.0f);
constexpr f32 kHampufDepth = 1.8f;
constexpr f32 kHampufMetDrop = 6.4f;
constexpr f32 kHampufMetReach = 8.0f;
constexpr f32 kHampufFirstFar = 8.0f;
constexpr f32 kHampufFirstNear = 5.6f;
constexpr int32 kHampufSoundSwoop = 385;

}  // namespace

HampufBehavior::HampufBehavior(const Context& context) : KingBehavior(context) {
    m_state.SetState(kState_Above);
    if (!m_npc) return;
    const tbSpawnPoint* point = m_npc->GetSpawnPoint();
    const tbVector3 spawn = point ? point->GetPosition() : m_npc->GetPosition();
    m_seat = spawn + kHampufSeatOffset;
    m_from = m_npc->GetPosition() + kHampufFromOffset;
    m_npc->SetPosition(m_from);
    m_npc->SetCullMode(tbActor::kCull_OnAreaChange);
    m_npcComponent->m_locked = true;
    SetAnimDepth(kHampufDepth);
    m_state.Update(0.0f);
}

HampufBehavior::~HampufBehavior() = default;

void HampufBehavior::Update(float dt) {
    RegisterListener();
    m_state.Update(dt);
    m_sound.Update(dt);
}

void HampufBehavior::OnEvent(int32 code) {
    if (code == NPCComponent::kEvent_DialogueEnded) g_saveSlot.uDialogueFlags |= kDialogue_Met;
}

bool HampufBehavior::IsKingInWindow() const {
    gkEnvPlayer* near = PlayerUtil::GetNearestActivePlayer(m_npc->GetPosition());
    const tbActor* actor = near ? near->GetActor() : nullptr;
    if (!actor) return false;
    const tbVector3 p = actor->GetPosition();
    if (g_saveSlot.uDialogueFlags & kDialogue_Met)
        return p.y >= m_seat.y - kHampufMetDrop && std::fabs(p.x - m_seat.x) <= kHampufMetReach;
    return p.y >= m_seat.y && p.x >= m_seat.x - kHampufFirstFar && p.x <= m_seat.x - kHampufFirstNear;
}

void HampufBehavior::OnEnterState() {
    if (!m_npc) return;
    switch (m_state.GetState()) {
        case kState_Above:
            Play("swoopDown");
            if (m_anim) m_anim->SetVisible(false);
            break;
        case kState_Swoop:
            m_npc->FaceRight();
            Play("swoopDown");
            if (m_anim) m_anim->SetVisible(true);
            m_tweenX.Start(kTweenCurve_Linear, kSwoopSeconds);
            m_tweenY.Start(kTweenCurve_OutQuad, kSwoopSeconds);
            PlaySound(kHampufSoundSwoop);
            break;
        case kState_Seated:
            m_npc->FaceLeft();
            if (m_anim) {
                tbVector3 offset = m_anim->GetOffset();
                offset.y = 0.0f;
                m_anim->SetOffset(offset);
            }
            Play("sitCards");
            m_npcComponent->m_locked = false;
            m_npc->SetCullMode(tbActor::kCull_OnAreaChange);
            break;
        default: break;
    }
}

void HampufBehavior::UpdateState() {
    if (!m_npc) return;
    switch (m_state.GetState()) {
        case kState_Above:
            if (IsKingInWindow()) m_state.SetState(kState_Swoop);
            break;
        case kState_Swoop: {
            const f32 dt = m_state.GetDeltaTime();
            m_tweenX.Update(dt);
            m_tweenY.Update(dt);
            const tbVector3 d = m_seat - m_from;
            m_npc->SetPosition(tbVector3(m_from.x + d.x * m_tweenX.m_value, m_from.y + d.y * m_tweenY.m_value,
                                         m_npc->GetPosition().z));
            if (m_tweenX.IsDone() && m_tweenY.IsDone()) m_state.SetState(kState_Seated);
            break;
        }
        default: break;
    }
}
