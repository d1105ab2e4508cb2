#include "cutscenes/StoryBookSceneEvent.h"

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimFrameSet.h"
#include "core/tbLogOnce.h"
#include "cutscenes/AirshipCrewMember.h"
#include "cutscenes/StorybookSceneController.h"
#include "effects/AnimEffect.h"
#include "framework/ZovaDefines.h"
#include "framework/gkEnv.h"
#include "npc/NPCEntity.h"
#include "objects/AnimTile.h"

namespace {

bool s_storyBookToldUnmatched = false;

}  // namespace

StoryBookSceneEvent::StoryBookSceneEvent(gkEnv* env, StorybookSceneController* owner)
    : CinemaEvent(env, owner), m_controller(owner) {}

StoryBookSceneEvent::~StoryBookSceneEvent() = default;

void StoryBookSceneEvent::Update(float dt) {
    m_dt = dt;
    if (!m_crewSearched) SearchCrew();
    if (!m_wheel && m_env) {
        tbActor* found = nullptr;
        if (m_env->FindActorsByType(1, &found, kWheelTypeKey) > 0) m_wheel = found;
    }
}

void StoryBookSceneEvent::SearchCrew() {
    if (!m_env) return;
    tbActor* found[kCrewCount] = {};
    m_npcCount = uint16(m_env->FindActorsByType(kCrewCount, found, kNpcTypeKey));
    for (uint16 i = 0; i < m_npcCount; ++i) {
        auto* npc = dynamic_cast<NPCEntity*>(found[i]);
        tbAnimComponent* anim = npc ? npc->GetAnim() : nullptr;
        const tbAnimFrameSet* frames = anim ? anim->GetFrameSet() : nullptr;
        const int32 row = frames ? ZovaDefines::FindCrewByAnim(frames->GetNameHash()) : -1;
        if (row < 0) {
            // A figure of no crew row is no crew member: it takes no slot and rides alone.
            tbLogOnce(s_storyBookToldUnmatched,
                      "StoryBookSceneEvent: an NPC whose bundle is no crew row is left out\n");
            continue;
        }
        auto* member = npc->FindComponent<AirshipCrewMember>();
        if (!member) {
            member = new AirshipCrewMember(npc, anim, m_env, row, m_crewMade);
            npc->AddComponent(member, true);
            ++m_crewMade;
        }
        if (!npc->IsDestroyPending()) {
            m_crew[row] = member;
            m_npcs[row] = npc;
        }
    }
    if (m_npcCount > 0) m_crewSearched = true;
}

tbAnimComponent* StoryBookSceneEvent::GetWheelAnim() const {
    const auto* wheel = dynamic_cast<AnimTile*>(m_wheel);
    return wheel ? wheel->GetAnim() : nullptr;
}

void StoryBookSceneEvent::SetCrewState(int32 state) {
    for (AirshipCrewMember* member : m_crew) {
        if (member) member->GetStateMachine().SetState(state);
    }
    if (tbAnimComponent* wheel = GetWheelAnim()) wheel->SetSpeed(0.0f);
}

void StoryBookSceneEvent::SetCrewIdle() { SetCrewState(AirshipCrewMember::kState_Idle); }
void StoryBookSceneEvent::SetCrewWave() { SetCrewState(AirshipCrewMember::kState_Wave); }
void StoryBookSceneEvent::SetCrewCheer() { SetCrewState(AirshipCrewMember::kState_Cheer); }

void StoryBookSceneEvent::ShowCrewAlerts() {
    if (!m_env) return;
    for (int32 row = 0; row < kCrewCount; ++row) {
        AirshipCrewMember* member = m_crew[row];
        NPCEntity* npc = m_npcs[row];
        if (!member || !npc) continue;
        auto* alert = new AnimEffect(m_env, npc->GetPosition(), kExclamation, npc->IsFacingLeft());
        alert->SetAnimOffset(0.0f, kAlertHeight);
        alert->SetDelay(f32(member->GetOrder()) * kAlertStep);
        m_env->AddActor(alert);
    }
}

void StoryBookSceneEvent::SetCrewDepth(f32 depth) {
    for (AirshipCrewMember* member : m_crew) {
        if (member && member->GetAnim()) member->GetAnim()->GetRenderObject().m_drawDepth = depth;
    }
}
