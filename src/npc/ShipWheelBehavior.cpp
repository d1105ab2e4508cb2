#include "npc/ShipWheelBehavior.h"

#include <cmath>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/ZovaDefines.h"
#include "maps/MapTravelMenu.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "scene/tbSpawnPoint.h"
#include "towns/AirshipWheel.h"
#include "towns/ZadorazirOdaderBoat.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kWheelNodeHashSeed = 123456789u;
constexpr int32 kWheelFirstBossIntroState = 96, kWheelLastBossIntroState = 99;
constexpr f32 kWheelFrameDelay = 1.0f / 60.0f;
const tbVector3 kWheelGravity(0.0f, -110.0f, 0.0f);
constexpr f32 kWheelRunSpeed = 20.0f;

uint32 WheelNodeHash(const char* name) { return tbHash::hashlittle(name, std::strlen(name), kWheelNodeHashSeed); }

int32 WheelMilestonesAnnounced(uint32 hubFlags) {
    int32 count = 0;
    for (int32 k = 0; k < ShipWheelBehavior::kMilestones; ++k)
        count += (hubFlags >> (ShipCrewBehavior::kHub_FirstMilestoneBit + k)) & 1u;
    return count;
}

}  // namespace

ShipWheelBehavior::ShipWheelBehavior(const Context& context) : ShipCrewBehavior(context) {
    m_poseIndex = int32(tbRandom::Next() % 5u);
    const int32 gameState = tbGameFlow::GetState();
    if (gameState >= kWheelFirstBossIntroState && gameState <= kWheelLastBossIntroState) {
        m_state.SetState(kState_BossIntro);
    } else if (gameState == kGameState_EndingFlyBy) {
        m_state.SetState(kState_FlyBy);
    } else if (IsUnderAttack()) {
        m_state.SetState(kState_AttackAlert);
    } else {
        ChooseLine();
        m_state.SetState(kState_Steer);
    }
}

ShipWheelBehavior::~ShipWheelBehavior() { delete m_travelMenu; }

// --- Story and lines ----------------------------------------------------------------------------

int32 ShipWheelBehavior::StoryProgress(int32 met, uint32 hubFlags) {
    if (met <= 0) return 0;
    const int32 announced = WheelMilestonesAnnounced(hubFlags);
    if (announced >= kMilestones) return 3;
    return announced < met ? 2 : 1;
}

int32 ShipWheelBehavior::MilestoneDue(int32 met, uint32 hubFlags) {
    for (int32 k = 1; k <= kMilestones; ++k) {
        if (met >= k && (hubFlags & (1u << (kHub_FirstMilestoneBit - 1 + k))) == 0) return k;
    }
    return 0;
}

int32 ShipWheelBehavior::CountStoryConditionsMet() {
    int32 met = 0;
    for (int32 n = kFirstStoryCondition; n <= kLastStoryCondition; ++n) met += ZovaDefines::IsConditionMet(n) ? 1 : 0;
    return met;
}

bool ShipWheelBehavior::AnnounceMilestone() {
    const int32 k = MilestoneDue(CountStoryConditionsMet(), g_saveSlot.uHubFlags);
    if (k == 0) return false;
    g_saveSlot.uHubFlags |= 1u << (kHub_FirstMilestoneBit - 1 + k);
    return true;
}

bool ShipWheelBehavior::IsFreeToTravel(uint64 progressFlags, uint32 mapReached, uint32 currentNode) {
    const bool b3 =
        (progressFlags & (uint64(1) << 35)) && mapReached < 4 && currentNode == WheelNodeHash("w3_hawfel_boss");
    const bool b2 =
        (progressFlags & (uint64(1) << 22)) && mapReached < 3 && currentNode == WheelNodeHash("w2_vevavuzu_boss");
    const bool b1 =
        (progressFlags & (uint64(1) << 7)) && mapReached < 2 && currentNode == WheelNodeHash("w1_vuvavaruv_boss");
    return !b3 && !b2 && !b1 && mapReached > 1;
}

ShipWheelBehavior::Line ShipWheelBehavior::ChooseLineFor(const LineInputs& in) {
    if ((in.towerFlags & kTower_HelmIntro) == 0) return {"airshipHelmsman_intro_01", kPose_None, false};
    if (in.fancyShip2Active) {
        if ((in.towerFlags & kTower_FancyShip2) == 0) return {"airshipHelmsman_fancyShip2_01", kPose_None, false};
    } else if (in.fancyShip1Active && (in.towerFlags & kTower_FancyShip1) == 0) {
        return {"airshipHelmsman_fancyShip1_01", kPose_None, false};
    }
    const bool heard = in.story == 1;
    if (in.free) {
        if (in.hubFlags & kHub_TravelInfo) {
            if (in.story != 2)
                return {in.story == 1 ? "airshipHelmsman_TSL_01" : "airshipHelmsman_TL_01", kPose_None, heard};
            return {"airshipHelmsman_story_TSL_01", kPose_Thinking, heard};
        }
        return {"airshipHelmsman_02", kPose_Wave, heard};
    }
    if (in.story != 2) return {in.story == 1 ? "airshipHelmsman_SL_01" : "airshipHelmsman_01", kPose_None, heard};
    return {"airshipHelmsman_story_SL_01", kPose_Thinking, heard};
}

void ShipWheelBehavior::ChooseLine() {
    const SaveData& slot = g_saveSlot;
    LineInputs in;
    in.towerFlags = slot.uTowerFlags;
    in.hubFlags = slot.uHubFlags;
    in.fancyShip1Active = ZovaDefines::IsAbilityActive(kFancyShip1);
    in.fancyShip2Active = ZovaDefines::IsAbilityActive(kFancyShip2);
    in.free = IsFreeToTravel(slot.uProgressFlags, slot.uMapReached, slot.uCurrentMapNode);
    in.story = StoryProgress(CountStoryConditionsMet(), slot.uHubFlags);
    const Line line = ChooseLineFor(in);
    SetKey(line.key);
    if (line.storyHeard && m_npc && m_npc->GetSpawnPoint()) m_npc->GetSpawnPoint()->SetKeptValue(0, 1.0f);
    if (line.pose == kPose_None) return;
    if (!m_talkedTo && m_anim) {
        if (line.pose == kPose_Wave) {
            m_anim->PlaySequence("wave", -1, 1.0f, true);
            if (m_npc) m_npc->FaceLeft();
            m_greetPose = true;
        } else {
            m_anim->PlaySequence("thinking", -1, 1.0f, true);
            // Thinking aloud about the story is a greeting only where the king may travel.
            if (in.free) m_greetPose = true;
        }
    }
    SetWheelSpeed(0.0f);
}

// --- The wheel ----------------------------------------------------------------------------------

void ShipWheelBehavior::WheelPlays(const char* sequence, f32 speed) {
    tbAnimComponent* anim = m_wheel ? m_wheel->GetAnim() : nullptr;
    if (!anim) return;
    anim->PlaySequence(sequence, -1, speed, true);
    anim->RewindFrameTime(kWheelFrameDelay);
}

void ShipWheelBehavior::SetWheelSpeed(f32 speed) {
    if (tbAnimComponent* anim = m_wheel ? m_wheel->GetAnim() : nullptr) anim->SetSpeed(speed);
}

void ShipWheelBehavior::RemoveWheel() {
    if (m_wheel) m_wheel->SetFlag(tbActor::kFlag_DestroyPending);
    m_wheel = nullptr;
}

// --- Frame --------------------------------------------------------------------------------------

void ShipWheelBehavior::Update(float dt) {
    if (!m_wheel && m_env) {
        // The wheel he jumped from is gone for the rest of the visit, even while it waits to be
        // deleted.
        auto* wheel = dynamic_cast<AirshipWheel*>(m_env->FindActorByType(AirshipWheel::kTypeKey));
        if (wheel && !wheel->IsDestroyPending() && m_state.GetState() != kState_Jump &&
            m_state.GetState() != kState_CutsceneFall)
            m_wheel = wheel;
    }
    m_state.Update(dt);
}

void ShipWheelBehavior::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Steer:
            RegisterListener();
            m_lookTime = 0.0f;
            if (m_anim && !m_anim->IsPlaying("wave") && !m_anim->IsPlaying("thinking")) {
                m_anim->PlaySequence("steering", -1, 1.0f, true);
                WheelPlays("steering");
            }
            break;
        case kState_AttackAlert:
            if (m_anim) {
                m_anim->SetAnimResource("NPCs/roosterGentZova.anb");
                m_anim->PlaySequence("wave", -1, 1.0f, true);
                tbVector3 offset = m_anim->GetOffset();
                offset.z = 2.3f;
                m_anim->SetOffset(offset);
            }
            if (m_npc) m_npc->FaceRight();
            if (m_npcComponent) m_npcComponent->m_interactEnabled = false;
            break;
        case kState_Watch:
            if (m_anim) m_anim->PlaySequence("steeringIntense", -1, 1.0f, true);
            WheelPlays("steeringIntense");
            break;
        case kState_Run:
            if (m_anim) m_anim->PlaySequence("run", -1, 1.0f, true);
            SetWheelSpeed(0.0f);
            break;
        case kState_Jump:
            if (m_anim) m_anim->PlaySequence("jumpRise", -1, 1.0f, true);
            m_velocity = tbVector3(m_npc ? m_npc->ApplyFacing(20.0f) : 20.0f, 10.0f, 0.0f);
            m_accel = kWheelGravity;
            RemoveWheel();
            break;
        case kState_FlyBy:
            if (m_anim) m_anim->PlaySequence("steering", -1, 2.0f, true);
            WheelPlays("steering", 2.0f);
            break;
        case kState_CutsceneWave:
            if (m_anim) m_anim->PlaySequence("wave", -1, 2.0f, true);
            SetWheelSpeed(0.0f);
            break;
        case kState_CutsceneRun:
            if (m_anim) m_anim->PlaySequence("run", -1, 2.0f, true);
            WheelPlays("steeringIntense", 3.0f);
            break;
        case kState_CutsceneFall:
            if (m_anim) m_anim->PlaySequence("fall", -1, 1.0f, true);
            m_velocity = tbVector3(m_npc ? m_npc->ApplyFacing(20.0f) : 20.0f, 40.0f, 0.0f);
            m_accel = kWheelGravity;
            RemoveWheel();
            break;
        case kState_BossIntro:
            if (m_anim) m_anim->PlaySequence("steering", -1, 1.0f, true);
            m_bossIntroSynced = false;
            break;
        default: break;
    }
    if (m_anim) m_anim->Update(0.0f);
}

void ShipWheelBehavior::Step(f32 dt, bool fallAnim) {
    if (!m_npc) return;
    m_velocity += m_accel * (dt * 0.5f);
    m_npc->Translate(m_velocity * dt);
    m_velocity += m_accel * (dt * 0.5f);
    if (fallAnim && m_velocity.y < 0.0f && m_anim && !m_anim->IsPlaying("jumpFall"))
        m_anim->PlaySequence("jumpFall", -1, 1.0f, true);
}

void ShipWheelBehavior::RunInView(f32 dt, f32 speed, f32 leftMargin, f32 rightMargin) {
    if (!m_npc) return;
    const tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
    if (camera) {
        tbShape view;
        camera->GetViewBounds(view);
        const f32 left = view.GetCenterRef().x - view.GetHalfExtentsRef().x;
        const f32 right = view.GetCenterRef().x + view.GetHalfExtentsRef().x;
        const f32 x = m_npc->GetPosition().x;
        if ((x <= left + leftMargin && m_npc->IsFacingLeft()) || (x >= right - rightMargin && m_npc->IsFacingRight()))
            m_npc->FlipFacing();
    }
    m_npc->Translate(tbVector3(m_npc->ApplyFacing(speed * dt), 0.0f, 0.0f));
}

void ShipWheelBehavior::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 time = m_state.GetTimeInState();
    DialogueManager& dialogue = DialogueManager::GetInstance();
    const ZadorazirOdaderBoat* boat = ZadorazirOdaderBoat::s_instance;
    switch (m_state.GetState()) {
        case kState_Steer: UpdateSteer(dt); break;
        case kState_AttackAlert: {
            if (!dialogue.IsFinished()) m_dialogueSeen = true;
            const bool go =
                (m_dialogueSeen && dialogue.IsFinished()) || (!m_dialogueSeen && time > 2.0f) || IsTrigger("steer");
            if (go && m_anim && !m_anim->IsPlaying("steeringIntense")) {
                m_anim->PlaySequence("steeringIntense", -1, 1.0f, true);
                WheelPlays("steeringIntense");
            }
            if (boat && boat->m_boardingBegan) m_state.SetState(kState_Watch);
            break;
        }
        case kState_Watch:
            if (!m_npc) break;
            m_jumpStart = m_npc->GetPosition();
            m_npc->FaceRight();
            if (boat && time > 0.5f) {
                const tbVector3 d = boat->m_position - m_npc->GetPosition();
                if (std::fabs(d.y) > 1.3f && std::fabs(d.x) < 2.4f) {
                    if (m_wheel) m_wheel->PlayIdle();
                    m_state.SetState(kState_Run);
                }
            }
            if (boat && boat->m_jumpSignal) {
                if (m_wheel) m_wheel->PlayIdle();
                m_state.SetState(kState_Jump);
            }
            break;
        case kState_Run:
            RunInView(dt, kWheelRunSpeed, 11.2f, 9.28f);
            if (boat && time > 0.5f && m_npc && std::fabs(m_npc->GetPosition().x - m_jumpStart.x) < 0.8f) {
                const tbVector3 d = boat->m_position - m_npc->GetPosition();
                if (std::fabs(d.y) < 1.0f || std::fabs(d.x) < 2.4f) {
                    m_npc->SetPosition(m_jumpStart);
                    m_state.SetState(kState_Watch);
                }
            }
            if (boat && boat->m_jumpSignal) m_state.SetState(kState_Jump);
            break;
        case kState_Jump: Step(dt, true); break;
        case kState_CutsceneRun: RunInView(dt, kWheelRunSpeed, 14.4f, 15.68f); break;
        case kState_CutsceneFall: Step(dt, false); break;
        case kState_BossIntro:
            if (!m_bossIntroSynced && m_wheel) {
                m_bossIntroSynced = true;
                WheelPlays("steering");
            }
            break;
        default: break;
    }
}

void ShipWheelBehavior::BackToSteering() {
    if (!m_anim || !m_anim->IsPlaying("idle")) return;
    m_greetPose = false;
    if (m_npc) m_npc->FaceRight();
    m_anim->PlaySequence("steering", -1, 1.0f, true);
    WheelPlays("steering");
}

void ShipWheelBehavior::UpdateSteer(f32 dt) {
    DialogueManager& dialogue = DialogueManager::GetInstance();
    if (m_npcComponent && m_npcComponent->m_talking) {
        m_wasTalking = true;
        m_talkedTo = true;
        if (m_anim && (m_anim->IsPlaying("wave") || m_anim->IsPlaying("thinking")))
            m_anim->PlaySequence("idle", -1, 1.0f, true);
        if (IsTrigger("TriggerTravelInfo")) g_saveSlot.uHubFlags |= kHub_TravelInfo;
    } else if (m_wasTalking) {
        m_wasTalking = false;
        if (IsTrigger("TriggerCarryConversation")) {
            dialogue.ClearCurrentEntry();
        } else if (IsTrigger("TriggerMapSelect")) {
            CloseTravelMenu();
            dialogue.ClearCurrentEntry();
            m_travelMenu = new MapTravelMenu();
            m_travelMenu->Update(0.0f);
            m_travelMenu->Open(nullptr);
            if (m_npcComponent) m_npcComponent->m_busy = true;
            PlayerUtil::SetInputEnabledAllActive(false);
            ChooseLine();
            BackToSteering();
        } else {
            if (IsTrigger("TriggerStoryEnd")) {
                if (m_npc && m_npc->GetSpawnPoint()) m_npc->GetSpawnPoint()->SetKeptValue(0, 1.0f);
                if (AnnounceMilestone()) g_saveManager.Save(true);
            }
            BackToSteering();
            ChooseLine();
            if (m_npcComponent) m_npcComponent->m_busy = false;
        }
    }
    const bool kingIdles = PlayerUtil::GetPlayerActiveCount() > 0 && PlayerUtil::AreAllActivePlayersIdle();
    if (kingIdles && m_anim && m_npc && !(m_npcComponent && m_npcComponent->m_talking)) {
        m_npc->FaceRight();
        static const char* const kPoses[] = {"lookOut", "salute", "shocked", nullptr, "wave"};
        if (m_poseIndex == 3) {
            m_anim->PlaySequence(m_lookTime < 1.0f ? "steeringLookDown" : "steeringShakeHead", -1, 1.0f, false);
        } else if (!m_anim->IsPlaying(kPoses[m_poseIndex])) {
            m_anim->PlaySequence(kPoses[m_poseIndex], -1, 1.0f, true);
            SetWheelSpeed(0.0f);
        }
        m_lookTime += dt;
    } else if (m_lookTime > 0.0f) {
        m_lookTime = 0.0f;
        if (m_anim) m_anim->PlaySequence("steering", -1, 1.0f, false);
    }
    if (m_travelMenu) {
        m_travelMenu->Update(dt);
        if (m_npcComponent) m_npcComponent->m_approachEnabled = false;
        if (m_travelMenu->IsClosed()) {
            PlayerUtil::SetInputEnabledAllActive(true);
            if (m_npcComponent) m_npcComponent->m_busy = false;
            CloseTravelMenu();
        }
    }
    if (m_anim && m_anim->IsPlaying("wave") && !m_greetPose && m_npc) m_npc->FaceRight();
}

void ShipWheelBehavior::CloseTravelMenu() {
    delete m_travelMenu;
    m_travelMenu = nullptr;
}

void ShipWheelBehavior::OnEvent(int32 code) {
    if (code != NPCComponent::kEvent_DialogueEnded) return;
    g_saveSlot.uTowerFlags |= kTower_HelmIntro;
    if (!IsTrigger("TriggerCarryConversation")) return;
    if (ZovaDefines::IsAbilityActive(kFancyShip2)) g_saveSlot.uTowerFlags |= kTower_FancyShip2;
    if (ZovaDefines::IsAbilityActive(kFancyShip1)) g_saveSlot.uTowerFlags |= kTower_FancyShip1;
    ChooseLine();
    if (m_npcComponent) m_npcComponent->StartDialogue(m_npcComponent->m_dialogKey, true);
}
