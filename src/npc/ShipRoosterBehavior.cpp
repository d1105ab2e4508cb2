#include "npc/ShipRoosterBehavior.h"

#include "anim/tbAnimComponent.h"
#include "framework/SaveManager.h"
#include "math/tbRandom.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "scene/tbSpawnPoint.h"
#include "towns/AirshipHubScene.h"

namespace {

constexpr const char* kRoosterDestinationLines[] = {
    "roosterGentAirship_plains",     "roosterGentAirship_plains",          "roosterGentAirship_plains",
    "roosterGentAirship_plains",     "roosterGentAirship_vuvavaruv",       "roosterGentAirship_ossuary",
    "roosterGentAirship_blastworks", "roosterGentAirship_brassnarwhal",    "roosterGentAirship_cindercitadel",
    "roosterGentAirship_vevavuzu",   "roosterGentAirship_derelictfrigate", "roosterGentAirship_clockwork",
    "roosterGentAirship_flyingm",    "roosterGentAirship_hawfel",          "roosterGentAirship_tower",
};
static_assert(TB_ARRAY_SIZE(kRoosterDestinationLines) ==
                  AirshipHubScene::kLastDestination - AirshipHubScene::kFirstDestination + 1,
              "a line for every destination");

constexpr f32 kRoosterRunOffSpeed = 20.0f;

}  // namespace

ShipRoosterBehavior::ShipRoosterBehavior(const Context& context) : ShipCrewBehavior(context) {
    m_poseIndex = int32(tbRandom::Next() % 3u);
    if (IsUnderAttack()) {
        const tbSpawnPoint* point = m_npc ? m_npc->GetSpawnPoint() : nullptr;
        if (point && point->GetKeptValue(1) == kRanOff) {
            RemoveNPC(false);
            return;
        }
        m_state.SetState(AirshipHubScene::IsInAttackPhase() ? kState_Panic : kState_RunOff);
        return;
    }
    ChooseDestinationLine();
    m_state.SetState(kState_WarRoom);
}

ShipRoosterBehavior::~ShipRoosterBehavior() = default;

const char* ShipRoosterBehavior::DestinationLine(int32 destination) {
    if (destination < AirshipHubScene::kFirstDestination || destination > AirshipHubScene::kLastDestination)
        return nullptr;
    return kRoosterDestinationLines[destination - AirshipHubScene::kFirstDestination];
}

void ShipRoosterBehavior::ChooseDestinationLine() {
    if (const char* line = DestinationLine(AirshipHubScene::GetDestinationId())) SetKey(line);
    m_lineChosen = true;
}

void ShipRoosterBehavior::ShowWarRoomPose() {
    static const char* const kPoses[] = {"warRoom1", "warRoom2", "warRoom3"};
    if (m_anim) m_anim->PlaySequence(kPoses[m_poseIndex], -1, 1.0f, true);
}

void ShipRoosterBehavior::Update(float dt) { m_state.Update(dt); }

void ShipRoosterBehavior::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_WarRoom:
        case kState_Wait: ShowWarRoomPose(); break;
        case kState_Panic:
            if (m_anim) m_anim->PlaySequence("run", -1, 1.5f, true);
            if (m_npcComponent) m_npcComponent->m_interactEnabled = false;
            m_panicTimer = 0.0f;
            if (m_npc) m_home = m_npc->GetPosition();
            break;
        case kState_RunOff:
            if (m_anim) m_anim->PlaySequence("run", -1, 1.5f, true);
            if (m_npc) {
                m_npc->FaceRight();
                if (tbSpawnPoint* point = m_npc->GetSpawnPoint()) point->SetKeptValue(1, kRanOff);
            }
            break;
        default: break;
    }
    if (m_anim) m_anim->Update(0.0f);
}

void ShipRoosterBehavior::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const bool talkEnded = TalkEnded();
    if (talkEnded) {
        if (m_state.GetState() == kState_WarRoom) g_saveSlot.uHubFlags |= kHub_RoosterTalked;
        ChooseDestinationLine();
    }
    switch (m_state.GetState()) {
        case kState_WarRoom: UpdateBow(dt, talkEnded); break;
        case kState_Panic:
            if (IsTrigger("calm")) m_calm = true;
            if (m_calm) {
                if (m_anim && !m_anim->IsPlaying("panic")) m_anim->PlaySequence("panic", -1, 3.0f, true);
            } else {
                StepPanic(kPanic_Rooster, dt);
            }
            if (!AirshipHubScene::IsInAttackPhase()) m_state.SetState(kState_RunOff);
            break;
        case kState_RunOff:
            if (m_npc) m_npc->Translate(tbVector3(m_npc->ApplyFacing(kRoosterRunOffSpeed * dt), 0.0f, 0.0f));
            break;
        case kState_Wait:
            if (!AirshipHubScene::s_instance || !AirshipHubScene::IsNotSettled()) m_state.SetState(kState_WarRoom);
            break;
        default: break;
    }
}

void ShipRoosterBehavior::UpdateBow(f32 dt, bool talkEnded) {
    const bool talking = m_npcComponent && m_npcComponent->m_talking;
    if (talking && m_bowDelay != 0.0f) {
        if (m_bowDelay > 0.0f && m_npc) m_npc->FaceLeft();
        m_bowDelay = 0.0f;
    }
    if (m_bowDelay > 0.0f) {
        m_bowDelay -= dt;
        if (m_bowDelay <= 0.0f) {
            m_bowing = true;
            if (m_anim) m_anim->PlaySequence("surprisedBowIntro", 1, 1.0f, true);
        }
    }
    if (!m_bowing || !m_anim) return;
    if (m_anim->IsPlaying("surprisedBowIntro")) {
        if (talking) {
            ShowWarRoomPose();
            m_bowing = false;
        } else if (m_anim->GetLoopsRemaining() == 0) {
            m_anim->PlaySequence("surprisedBow", 5, 1.0f, true);
        }
    } else if (m_anim->IsPlaying("surprisedBow")) {
        if (talking || talkEnded || m_anim->GetLoopsRemaining() == 0) {
            if (talking || talkEnded) m_npc->FaceLeft();
            ShowWarRoomPose();
            m_bowing = false;
        }
    }
}
