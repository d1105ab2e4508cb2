#include "npc/DancerBehavior.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "framework/DialogueManager.h"
#include "framework/FairyObjectLists.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "pickups/ItemPickup.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundHandle.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kDancerPartnerOffset = 1.6f, kDancerPartnerWalk = 0.4f;
constexpr f32 kDancerSongHeight = 4.8f;
constexpr f32 kDancerTopDepth = 2.0f, kDancerLandedDepth = 1.8f;
constexpr f32 kDancerLevelMusicParameter = 2.0f;
constexpr uint32 kDancerCrowdMax = 10;

}  // namespace

DancerBehavior::DancerBehavior(const Context& context, bool credits)
    : NPCBehavior(context), m_credits(credits ? 1 : 0) {
    NPCEntity* npc = GetNPC();
    m_home = npc->GetPosition();
    if (m_credits) {
        m_mode = kMode_Dancing;
        m_step = 1;
        SetDrawDepth(kCreditsDepth);
        return;
    }
    const char* key = !(g_saveSlot.uProgressFlags & kTownDanced) ? "NPC_dancer_ddvk_pre_01"
                      : (g_saveSlot.uDialogueFlags & kDanced)    ? "NPC_dancer_01"
                                                                 : "NPC_dancer_ddvk_post_01";
    if (NPCComponent* component = GetNPCComponent()) component->SetDialogueKey(key);
}

void DancerBehavior::SetDrawDepth(f32 z) {
    if (tbAnimComponent* anim = GetNPC()->GetAnim()) {
        tbVector3 offset = anim->GetOffset();
        offset.z = z;
        anim->SetOffset(offset);
    }
}

bool DancerBehavior::LoopsOut() const {
    const tbAnimComponent* anim = GetNPC()->GetAnim();
    return !anim || anim->GetLoopsRemaining() == 0;
}

bool DancerBehavior::InMotion() const {
    const tbAnimComponent* anim = GetNPC()->GetAnim();
    return anim && anim->GetBoolNode("motion", false);
}

void DancerBehavior::Move(f32 x, f32 y) { GetNPC()->MoveByVelocity(tbVector3(x, y, 0.0f)); }

void DancerBehavior::PlayersInput(bool on) { PlayerUtil::SetInputEnabledAllActive(on); }

void DancerBehavior::CrowdReact(int32 kind, bool zovaOnly) {
    if (m_credits || !m_context.env) return;
    tbActor* found[kDancerCrowdMax] = {};
    const uint32 count = m_context.env->FindActorsByType(kDancerCrowdMax, found, kNPCTypeKey);
    const f32 dancerX = GetNPC()->GetPosition().x;
    for (uint32 i = 0; i < count; ++i) {
        auto* npc = dynamic_cast<NPCEntity*>(found[i]);
        if (!npc || npc == GetNPC()) continue;
        const char* cheer = nullptr;
        const char* shortCheer = nullptr;
        if (npc->IsNamed("swamp")) {
            if (zovaOnly) continue;
            cheer = "wave";
            shortCheer = "jazzHands";
        } else if (npc->IsNamed("zova")) {
            cheer = "clap";
            shortCheer = "hey";
        } else if (npc->IsNamed("barkeep")) {
            if (zovaOnly) continue;
            cheer = "celebrate";
            shortCheer = "hey";
        } else {
            continue;
        }
        if (kind == 0) {
            npc->PlaySequence("idle", -1);
            npc->FaceRight();
        } else if (kind == 2) {
            npc->PlaySequence(shortCheer, 1);
        } else {
            npc->PlaySequence(cheer, -1);
            npc->FaceTowardX(dancerX);
        }
    }
}

void DancerBehavior::SendPartners() {
    const int32 count = PlayerUtil::GetPlayerActiveCount();
    gkEnvPlayer* first = count > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr;
    if (!first) return;
    const tbVector3 lead = first->GetActor()->GetPosition();
    const tbVector3 spot(GetNPC()->GetPosition().x - kDancerPartnerOffset, lead.y, lead.z);
    for (int32 i = 1; i < count; ++i) {
        if (gkEnvPlayer* partner = PlayerUtil::GetPlayerActive(i))
            partner->MoveToPoint(spot, kDancerPartnerWalk, false);
    }
}

void DancerBehavior::StepBow(f32 dt, NPCEntity* npc, bool enter) {
    if (enter) {
        npc->FaceRight();
        npc->PlaySequence("end", 1);
    }
    if (!m_credits) {
        if (m_stepTime >= 0.6f && m_stepTime - dt < 0.6f) CrowdReact(2, false);
        if (m_stepTime >= 1.3f) {
            FinishDance();
            return;
        }
    }
    if (LoopsOut() && npc->IsPlaying("end")) npc->PlaySequence("idle", -1);
}

void DancerBehavior::StartDance() {
    m_mode = kMode_Dancing;
    m_enterStep = 1;
    FairyObjectLists::Set(FairyObjectLists::kSlot_DanceTarget, GetNPC());
    DialogueManager::GetInstance().ClearCurrentEntry();
}

void DancerBehavior::NextStep() {
    ++m_step;
    m_stepTime = 0.0f;
    m_enterStep = 1;
}

void DancerBehavior::FinishDance() {
    NPCEntity* npc = GetNPC();
    tbSpawnPoint* point = m_context.spawnPoint;
    const int32 song = point ? point->GetPropertyInt("SONG", 0) : 0;
    if (!g_saveSlot.HasSongScroll(song) && !m_songGiven && m_context.env) {
        auto* scroll = new ItemPickup(m_context.env, point,
                                      npc->GetPosition() + tbVector3(0.0f, kDancerSongHeight, 0.0f), kSongScrollItem);
        scroll->Hold();
        scroll->SetTypeKey(kSongScrollTypeKey);
        npc->AddChild(scroll);
        m_songGiven = 1;
    }
    g_saveSlot.uDialogueFlags |= kDanced;
    if (NPCComponent* component = GetNPCComponent()) component->SetDialogueKey("NPC_dancer_01");
    CrowdReact(0, false);
    PlayersInput(true);
    m_mode = kMode_Done;
    if (gkWorld::Exists()) {
        gkWorld* world = gkWorld::GetInstance();
        world->SetMenuGateFlag(true);
        world->StopMusic();
        world->PlayLevelMusic();
        tbSoundHandle music;
        world->GetMusicEventRef(music);
        if (!music.IsEmpty()) music->SetParameterValue(0, kDancerLevelMusicParameter);
    }
    m_step = 0;
    m_totalTime = 0.0f;
}

void DancerBehavior::Jump(f32 dt, f32 gravity, f32 lowest, f32 landing, bool atHome) {
    NPCEntity* npc = GetNPC();
    m_verticalSpeed = std::max(m_verticalSpeed - gravity * dt, lowest);
    if (m_verticalSpeed <= 0.0f && npc->GetPosition().y <= landing) {
        if (atHome) npc->SetPosition(m_home);
        m_verticalSpeed = 0.0f;
        m_horizontalSpeed = 0.0f;
        if (npc->IsPlaying("danceTransitionHold")) npc->PlaySequence("danceTransitionHoldEnd", 1);
    }
    Move(m_horizontalSpeed, m_verticalSpeed);
}

void DancerBehavior::Hop(f32 dt) {
    NPCEntity* npc = GetNPC();
    const f32 side = npc->IsFacingLeft() ? -1.0f : 1.0f;
    m_verticalSpeed = std::max(m_verticalSpeed - 32.0f * dt, -32.0f);
    m_horizontalSpeed = 23.0f * side * (1.0f - std::min(m_stepTime / 0.8f, 1.0f));
    const f32 landing = m_credits ? m_home.y : m_home.y + kRaisedSpot;
    if (m_verticalSpeed <= 0.0f && npc->GetPosition().y <= landing) {
        m_verticalSpeed = 0.0f;
        m_horizontalSpeed = 0.0f;
        if (npc->IsPlaying("dance1Step")) npc->PlaySequence("dance1StepEnd", 1);
    }
    Move(m_horizontalSpeed, m_verticalSpeed);
    if (LoopsOut() && npc->IsPlaying("dance1StepEnd")) NextStep();
}

void DancerBehavior::RunStep(f32 dt) {
    NPCEntity* npc = GetNPC();
    const bool enter = m_enterStep != 0;
    m_enterStep = 0;
    switch (m_step) {
        case 0: StartDance(npc, enter); break;
        case 1: StepSlideLeft(npc, enter); break;
        case 2: StepSpinRight(npc, enter); break;
        case 3: StepKnockPlayers(npc, enter); break;
        case 4: StepLeapUp(dt, npc, enter); break;
        case 5:
            if (enter) npc->PlaySequence("dance2", -1);
            if (InMotion()) Move(-4.0f, 0.0f);
            if (m_stepTime > 2.0f) NextStep();
            break;
        case 6:
        case 7:
        case 8:
        case 9: StepLeapAcross(dt, npc, enter); break;
        case 10:
            if (enter) npc->PlaySequence("dance2", -1);
            if (m_stepTime >= 1.2f) NextStep();
            break;
        case 11:
        case 12:
            if (enter) {
                if (m_step == 12) npc->FlipFacing();
                npc->PlaySequence("dance1Step", 1);
                m_verticalSpeed = 10.0f;
            }
            Hop(dt);
            break;
        case 13:
            if (enter) npc->PlaySequence("dance2", -1);
            if (InMotion() && !m_credits) Move(5.0f, 0.0f);
            if (m_stepTime >= 1.3f) NextStep();
            break;
        case 14:
            if (enter) npc->PlaySequence("dance1", -1);
            if (m_stepTime >= 1.5f && npc->IsPlaying("dance1")) npc->PlaySequence("danceTransition", -1);
            if (m_stepTime >= 2.25f) NextStep();
            break;
        case 15: StepLeapDown(dt, npc, enter); break;
        default: StepBow(dt, npc, enter); break;
    }
}

void DancerBehavior::StartDance(NPCEntity* npc, bool enter) {
    if (enter) {
        if (gkWorld::Exists()) {
            gkWorld::GetInstance()->PlayMusic(kMusic);
            gkWorld::GetInstance()->SetMenuGateFlag(false);
        }
        npc->PlaySequence("idle", 5, 2.0f);
        PlayersInput(false);
    }
    if (LoopsOut()) NextStep();
}

void DancerBehavior::StepSlideLeft(NPCEntity* npc, bool enter) {
    if (enter) {
        npc->FaceLeft();
        npc->PlaySequence("danceTransition", 1);
    }
    if (InMotion()) Move(m_credits ? -2.0f : -2.5f, 0.0f);
    if (LoopsOut() && npc->IsPlaying("danceTransition")) {
        npc->FaceRight();
        npc->PlaySequence("dance2", 5);
    }
    if (m_stepTime > 2.5f) NextStep();
}

void DancerBehavior::StepSpinRight(NPCEntity* npc, bool enter) {
    if (enter) {
        npc->PlaySequence("spin", 1);
        CrowdReact(1, true);
    }
    if (InMotion()) Move(m_credits ? 2.0f : 3.25f, 0.0f);
    if (LoopsOut() && npc->IsPlaying("spin")) npc->PlaySequence("dance2", 5);
    if (m_stepTime > 2.75f) NextStep();
}

void DancerBehavior::StepKnockPlayers(NPCEntity* npc, bool enter) {
    if (enter) {
        npc->PlaySequence("spin", 1);
        m_targetStereoDepth = 3.0f;
        const int32 count = PlayerUtil::GetPlayerActiveCount();
        for (int32 i = 0; i < count; ++i) {
            if (gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i)) player->StartKnockback();
        }
    }
    if (LoopsOut() && npc->IsPlaying("spin")) npc->PlaySequence("dance1", 7);
    if (m_stepTime >= 3.25f) {
        NextStep();
        if (m_credits) m_step = 11;
    }
}

void DancerBehavior::StepLeapUp(f32 dt, NPCEntity* npc, bool enter) {
    if (enter) {
        npc->PlaySequence("spin", 1);
        m_verticalSpeed = 19.0f;
        m_horizontalSpeed = 0.0f;
    }
    Jump(dt, 48.0f, -28.0f, m_home.y + kRaisedSpot, false);
    if (m_verticalSpeed <= 0.0f) {
        m_targetStereoDepth = 6.0f;
        if (!m_credits) SetDrawDepth(kDancerTopDepth);
    }
    if (LoopsOut()) {
        if (npc->IsPlaying("danceTransitionHoldEnd")) {
            CrowdReact(1, false);
            NextStep();
        } else if (npc->IsPlaying("spin")) {
            npc->FlipFacing();
            npc->PlaySequence("danceTransitionHold", -1);
        }
    }
}

void DancerBehavior::StepLeapAcross(f32 dt, NPCEntity* npc, bool enter) {
    if (enter) {
        if (m_step == 8) npc->FlipFacing();
        npc->PlaySequence("spin", 1);
        m_verticalSpeed = 15.0f;
    }
    m_horizontalSpeed = 11.0f * (npc->IsFacingLeft() ? -1.0f : 1.0f);
    Jump(dt, 49.0f, -32.0f, m_home.y + kRaisedSpot, false);
    if (LoopsOut()) {
        if (npc->IsPlaying("danceTransitionHoldEnd")) {
            NextStep();
        } else if (npc->IsPlaying("spin")) {
            npc->PlaySequence("danceTransitionHold", -1);
        }
    }
}

void DancerBehavior::StepLeapDown(f32 dt, NPCEntity* npc, bool enter) {
    if (enter) {
        npc->FaceRight();
        npc->PlaySequence("spin", 3);
        m_verticalSpeed = 25.0f;
        m_horizontalSpeed = 0.0f;
    }
    Jump(dt, 46.0f, -24.0f, m_home.y, true);
    if (m_verticalSpeed <= 0.0f) {
        m_targetStereoDepth = m_baseStereoDepth;
        SetDrawDepth(kDancerLandedDepth);
    }
    if (LoopsOut()) {
        if (npc->IsPlaying("danceTransitionHoldEnd")) {
            NextStep();
        } else if (npc->IsPlaying("spin")) {
            npc->FlipFacing();
            npc->PlaySequence("danceTransitionHold", -1);
        }
    }
}

void DancerBehavior::Update(float dt) {
    NPCEntity* npc = GetNPC();
    NPCComponent* component = GetNPCComponent();
    if (!npc || npc->IsDestroyPending()) return;
    if (!m_depthRead) {
        // The NPC reads its spawn point's depth after its behaviours are made.
        m_targetStereoDepth = m_baseStereoDepth = npc->GetStereoDepth();
        m_depthRead = 1;
    }
    const bool talking = component && component->IsTalking();
    if (talking && m_mode != kMode_Dancing) {
        if ((g_saveSlot.uProgressFlags & kTownDanced) && !m_partnersSent) {
            SendPartners();
            m_partnersSent = 1;
        }
    } else {
        m_partnersSent = 0;
    }
    DialogueManager& dialogue = DialogueManager::GetInstance();
    const char* trigger = dialogue.GetCurrentEntry();
    if (!m_credits && talking && dialogue.IsFinished() && trigger && std::strcmp(trigger, "Dance") == 0) {
        StartDance();
        return;
    }
    if (!m_credits) {
        const f32 stereo = npc->GetStereoDepth();
        const f32 step = kStereoRate * dt;
        const f32 gap = m_targetStereoDepth - stereo;
        npc->SetStereoDepth(std::fabs(gap) <= step ? m_targetStereoDepth : stereo + (gap > 0.0f ? step : -step));
    }
    if (m_mode == kMode_Done) {
        if (LoopsOut()) npc->PlaySequence("idle", -1);
        return;
    }
    if (m_mode != kMode_Dancing) return;
    m_totalTime += dt;
    m_stepTime += dt;
    RunStep(dt);
}
