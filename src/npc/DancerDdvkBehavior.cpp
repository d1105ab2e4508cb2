#include "npc/DancerDdvkBehavior.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/FairyObjectLists.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvHud.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "pickups/ItemPickup.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundHandle.h"

namespace {

constexpr f32 kDdvkPartnerOffset = 1.6f, kDdvkPartnerWalk = 0.4f;
constexpr f32 kDdvkPauseFrom = 0.4f, kDdvkHeroTurnAt = 1.1f;
constexpr f32 kDdvkHeroPoseAt = 1.0f, kDdvkHeroPoseRate = 0.5f, kDdvkFinishAt = 2.0f;
constexpr f32 kDdvkExitDepth = -1.2f, kDdvkExitSpeed = -6.0f, kDdvkExitRate = 0.3f;
constexpr f32 kDdvkExitLift = 22.0f, kDdvkExitGravity = 52.0f, kDdvkExitLowest = -64.0f;
constexpr int32 kDdvkExitCull = 2;
constexpr int32 kDdvkSound_HeroTurn = 312, kDdvkSound_Exit = 93;
constexpr int32 kDdvkLightSteps = 20;
constexpr f32 kDdvkLightFrames = 60.0f;

/// The leaps of steps 9 and 10: their speeds, before the facing is applied.
constexpr f32 kDdvkLeapX[] = {-3.0f, 17.0f};

}  // namespace

DancerDdvkBehavior::DancerDdvkBehavior(const Context& context) : NPCBehavior(context) {
    NPCEntity* npc = context.npc;
    if (!npc) return;
    m_home = npc->GetPosition();
    m_targetDepth = m_baseDepth = npc->GetStereoDepth();
    if (g_saveSlot.uDialogueFlags & kDanced) npc->Destroy();
}

uint32 DancerDdvkBehavior::PulseColour(f32 seconds) {
    const f32 f = f32(int32(seconds * kDdvkLightFrames) % kDdvkLightSteps) / f32(kDdvkLightSteps);
    const uint32 red = uint32(5.0f * f), green = uint32(100.0f * f) + 20u, blue = uint32(25.0f * f);
    return ControllerLight::MakeColor(red, green, blue);
}

gkEnvPlayer* DancerDdvkBehavior::Hero() const {
    return PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr;
}

void DancerDdvkBehavior::HeroPose(const char* name, f32 rate) {
    if (gkEnvPlayer* hero = Hero()) hero->PlayAnim(name, -1, rate, 0);
}

bool DancerDdvkBehavior::LoopsOut() const {
    const tbAnimComponent* anim = GetNPC()->GetAnim();
    return !anim || anim->GetLoopsRemaining() == 0;
}

bool DancerDdvkBehavior::InMotion() const {
    const tbAnimComponent* anim = GetNPC()->GetAnim();
    return anim && anim->HasBoolNode("motion");
}

void DancerDdvkBehavior::Move(f32 x, f32 y) { GetNPC()->MoveByVelocity(tbVector3(x, y, 0.0f)); }

void DancerDdvkBehavior::SetDrawDepth(f32 z) {
    if (tbAnimComponent* anim = GetNPC()->GetAnim()) {
        tbVector3 offset = anim->GetOffset();
        offset.z = z;
        anim->SetOffset(offset);
    }
}

void DancerDdvkBehavior::PlayersHeld(bool held) {
    PlayerUtil::SetInputEnabledAllActive(!held);
    // The per-player byte that lets a hero use doors and menus while the dance goes on.
    PlayerUtil::SetEnterFlagAllActive(!held);
}

void DancerDdvkBehavior::StartDance() {
    FairyObjectLists::Set(FairyObjectLists::kSlot_DanceTarget, GetNPC());
    m_phase = kPhase_Dancing;
    m_stepEntered = true;
    DialogueManager::GetInstance().ClearCurrentEntry();
}

void DancerDdvkBehavior::NextStep() {
    ++m_step;
    m_stepTime = 0.0f;
    m_stepEntered = true;
}

void DancerDdvkBehavior::PlacePartners() {
    if (PlayerUtil::GetPlayerCount() <= 0) return;
    gkEnvPlayer* first = PlayerUtil::GetPlayer(0);
    if (!first || !first->GetActor()) return;
    const tbVector3 lead = first->GetActor()->GetPosition();
    const tbVector3 spot(GetNPC()->GetPosition().x - kDdvkPartnerOffset, lead.y, lead.z);
    const int32 count = PlayerUtil::GetPlayerActiveCount();
    for (int32 i = 0; i < count; ++i) {
        gkEnvPlayer* partner = PlayerUtil::GetPlayerActive(i);
        if (partner && partner != first) partner->MoveToPoint(spot, kDdvkPartnerWalk, false);
    }
}

void DancerDdvkBehavior::PulseLights() {
    if (!gkWorld::Exists()) return;
    tbSoundHandle music;
    gkWorld::GetInstance()->GetMusicEventRef(music);
    if (music.IsEmpty()) return;
    ControllerLight::SetColorAll(PulseColour(music->GetPlayPosition()), kLightPriority);
}

void DancerDdvkBehavior::FinishDance() {
    if (NPCComponent* component = GetNPCComponent()) component->StartDialogue("NPC_danceDone_01", true);
    if (gkWorld::Exists()) {
        gkWorld::GetInstance()->StopMusic();
        gkWorld::GetInstance()->PlayLevelMusic();
    }
    m_stepTime = 0.0f;
    m_step = kStep_Farewell;
    m_stepEntered = true;
}

void DancerDdvkBehavior::Reward() {
    if (!(g_saveSlot.uPlayerUpgrades & kUpgrade)) {
        gkEnv* screen = GetScreen();
        if (gkEnvHud* hud = screen ? screen->GetHud(0) : nullptr) hud->ShowItemInfoPrompt(kUpgradeItem, 0.0f);
        PlayerUtil::AddUpgradesAll(kUpgrade, kReaperHeroType, true);
    }
    g_sessionManager.GetLevelState().m_newItem = true;
    ItemPickup::CheckFullUpgrades(false);
    g_saveSlot.uDialogueFlags |= kDanced;
    g_saveManager.Save(true);
    PlayerUtil::SetAllActiveIdle(true);
    PlayersHeld(false);
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetMenuGateFlag(true);
}

/// Steps 2 and 4: she holds a pose, the music stops a while and the hero turns his back.
void DancerDdvkBehavior::Pose(f32 dt) {
    if (m_stepTime >= kDdvkPauseFrom && gkWorld::Exists()) gkWorld::GetInstance()->PauseMusic();
    if (!m_once && m_stepTime >= kDdvkHeroTurnAt && m_stepTime - dt < kDdvkHeroTurnAt) {
        m_once = true;
        if (gkEnvPlayer* hero = Hero()) {
            if (tbActor* actor = hero->GetActor()) {
                actor->FaceActor(*GetNPC());
                actor->FlipFacing();
            }
        }
        PlaySound(kDdvkSound_HeroTurn);
    }
}

/// Steps 5 and 7: a slide to the left, then spins while she slides back; the hero takes a pose.
void DancerDdvkBehavior::SlideAndSpin(f32 slideUntil, f32 slideSpeed, f32 spinSpeed, int32 spins,
                                      const char* heroPose) {
    NPCEntity* npc = GetNPC();
    if (m_stepTime <= slideUntil) {
        npc->FaceLeft();
        Move(slideSpeed, 0.0f);
    } else {
        if (npc->IsPlaying("spin") && LoopsOut()) {
            npc->PlaySequence("dance1", -1, 1.0f, false);
            npc->FaceRight();
        } else if (npc->IsFacingLeft() && !npc->IsPlaying("spin")) {
            npc->PlaySequence("spin", spins);
        }
        Move(spinSpeed, 0.0f);
    }
    if (!m_once && m_stepTime > kDdvkHeroPoseAt) {
        m_once = true;
        HeroPose(heroPose, kDdvkHeroPoseRate);
    }
}

void DancerDdvkBehavior::Leap(f32 dt, f32 gravity, f32 lowest, f32 xSpeed, f32 landing) {
    NPCEntity* npc = GetNPC();
    m_vy = std::max(m_vy - gravity * dt, lowest);
    f32 x = npc->ApplyFacing(xSpeed);
    if (m_vy <= 0.0f && npc->GetPosition().y <= landing) {
        m_vy = 0.0f;
        x = 0.0f;
        if (npc->IsPlaying("danceTransitionHold")) npc->PlaySequence("danceTransitionHoldEnd", 1);
    }
    Move(x, m_vy);
    if (!LoopsOut()) return;
    if (npc->IsPlaying("danceTransitionHoldEnd")) {
        npc->FlipFacing();
        NextStep();
    } else if (npc->IsPlaying("spin")) {
        npc->PlaySequence("danceTransitionHold", -1);
    }
}

void DancerDdvkBehavior::LeapHome(f32 dt) {
    NPCEntity* npc = GetNPC();
    m_vy = std::max(m_vy - 46.0f * dt, -24.0f);
    if (m_vy <= 0.0f) {
        m_targetDepth = m_baseDepth;
        SetDrawDepth(1.8f);
        if (npc->GetPosition().y <= m_home.y) {
            npc->SetPosition(m_home);
            m_vy = 0.0f;
            if (npc->IsPlaying("danceTransitionHold")) npc->PlaySequence("danceTransitionHoldEnd", 1);
        }
    }
    Move(0.0f, m_vy);
    if (!LoopsOut()) return;
    if (npc->IsPlaying("danceTransitionHoldEnd")) {
        NextStep();
    } else if (npc->IsPlaying("spin")) {
        npc->FlipFacing();
        npc->PlaySequence("danceTransitionHold", -1);
    }
}

void DancerDdvkBehavior::RunStep(f32 dt) {
    NPCEntity* npc = GetNPC();
    NPCComponent* component = GetNPCComponent();
    const bool enter = m_stepEntered;
    m_stepEntered = false;
    gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
    switch (m_step) {
        case 0: StepOpening(dt, npc, component, world, enter); break;
        case 1:
        case 3: StepSlide(npc, world, enter); break;
        case 2:
        case 4: StepHoldPose(dt, npc, enter); break;
        case 5: StepSpinSlide(npc, world, enter); break;
        case 6:
            if (enter) {
                npc->PlaySequence("danceTransition", 1);
                m_once = false;
            }
            if (LoopsOut() && !npc->IsPlaying("dance2")) npc->PlaySequence("dance2", -1, 1.5f);
            if (m_stepTime >= 3.2f) NextStep();
            break;
        case 7: StepSlashSlide(npc, enter); break;
        case 8:
            if (enter) {
                npc->PlaySequence("danceTransition", 2);
                npc->FaceLeft();
            }
            if (LoopsOut()) NextStep();
            break;
        case 9:
        case 10:
            if (enter) {
                npc->PlaySequence("spin", 1);
                m_vy = 15.0f;
                npc->FaceLeft();
                SetDrawDepth(2.8f);
            }
            Leap(dt, 49.0f, -32.0f, kDdvkLeapX[m_step - 9], m_home.y + kLedgeHeight);
            break;
        case 11:
            if (enter) {
                npc->FaceRight();
                npc->PlaySequence("spin", 2);
                m_vy = 12.0f;
            }
            LeapHome(dt);
            break;
        case kLastDanceStep: StepBow(npc, enter); break;
        case kStep_Farewell: StepFarewell(); break;
        case kStep_Leap: StepLeapAway(dt, npc); break;
        case kStep_Gone: npc->Destroy(); break;
        default: break;
    }
}

void DancerDdvkBehavior::StepOpening(f32 dt, NPCEntity* npc, NPCComponent* component, gkWorld* world, bool enter) {
    if (enter) {
        if (world) {
            world->PlayMusic(kMusic);
            world->SetMenuGateFlag(false);
        }
        npc->PlaySequence("spin", 4);
        PlayersHeld(true);
        SetDrawDepth(1.3f);
    } else if (component) {
        component->ApproachPlayer(m_home.x, dt, true);
    }
    Move(-3.5f, 0.0f);
    if (LoopsOut()) NextStep();
}

void DancerDdvkBehavior::StepSlide(NPCEntity* npc, gkWorld* world, bool enter) {
    if (enter) {
        if (m_step == 1) npc->FaceLeft();
        if (m_step == 3) {
            if (world) world->ResumeMusic();
            SetDrawDepth(1.5f);
        }
        npc->PlaySequence("danceTransition", 1);
    }
    if (InMotion()) Move(m_step == 1 ? 2.5f : 7.5f, 0.0f);
    if (LoopsOut() && npc->IsPlaying("danceTransition")) {
        npc->FaceRight();
        npc->PlaySequence("dance2", 5);
    }
    if (m_stepTime > (m_step == 1 ? 2.5f : 2.2833333f)) NextStep();
}

void DancerDdvkBehavior::StepHoldPose(f32 dt, NPCEntity* npc, bool enter) {
    if (enter) {
        if (m_step == 2) {
            npc->FaceLeft();
        } else {
            npc->FaceRight();
            SetDrawDepth(0.5f);
        }
        npc->PlaySequence("endHold", 1);
        m_once = false;
    }
    Pose(dt);
    if (m_stepTime > 2.5f) NextStep();
}

void DancerDdvkBehavior::StepSpinSlide(NPCEntity* npc, gkWorld* world, bool enter) {
    if (enter) {
        if (world) world->ResumeMusic();
        npc->PlaySequence("dance1", -1);
        m_once = false;
    }
    SlideAndSpin(3.0f, -3.5f, 4.0f, 1, "introIdle");
    if (m_stepTime > 5.5f) NextStep();
}

void DancerDdvkBehavior::StepSlashSlide(NPCEntity* npc, bool enter) {
    if (enter) {
        npc->PlaySequence("dance1", -1, 1.5f);
        m_once = false;
        SetDrawDepth(1.5f);
        npc->FaceLeft();
    }
    SlideAndSpin(1.3f, -6.0f, 2.5f, 4, "blinkSlashIntro");
    if (m_stepTime > 5.0f) NextStep();
}

void DancerDdvkBehavior::StepBow(NPCEntity* npc, bool enter) {
    if (enter) {
        npc->FaceRight();
        npc->PlaySequence("end", 1);
    }
    if (m_stepTime > kDdvkHeroPoseAt) HeroPose("idleDownArmsCrossed", 1.0f);
    if (LoopsOut() && npc->IsPlaying("end")) npc->PlaySequence("idle", -1);
    if (m_stepTime >= kDdvkFinishAt) FinishDance();
}

void DancerDdvkBehavior::StepFarewell() {
    m_stepEntered = false;
    HeroPose("idleDownArmsCrossed", 1.0f);
    m_vy = 0.0f;
    ControllerLight::RestoreDefaultColor();
    if (DialogueManager::GetInstance().IsFinished()) {
        m_stepTime = 0.0f;
        m_step = kStep_Leap;
        m_stepEntered = true;
        m_vy = kDdvkExitLift;
        PlayersHeld(true);
    }
}

void DancerDdvkBehavior::StepLeapAway(f32 dt, NPCEntity* npc) {
    PlayerUtil::SetInputEnabledAllActive(false);
    SetDrawDepth(kDdvkExitDepth);
    npc->SetCullMode(kDdvkExitCull);
    npc->FaceRight();
    if (!npc->IsPlaying("danceTransition")) {
        npc->PlaySequence("danceTransition", 1, kDdvkExitRate);
        PlaySound(kDdvkSound_Exit);
    }
    m_vy = std::max(m_vy - kDdvkExitGravity * dt, kDdvkExitLowest);
    Move(kDdvkExitSpeed, m_vy);
    if (m_stepTime >= kRewardTime) {
        Reward();
        NextStep();
    }
}

void DancerDdvkBehavior::Update(float dt) {
    NPCEntity* npc = GetNPC();
    NPCComponent* component = GetNPCComponent();
    if (!npc || npc->IsDestroyPending()) return;
    m_sound.Update(dt);
    if (!m_depthRead) {
        // The NPC reads its spawn point's depth after its behaviours are made.
        m_targetDepth = m_baseDepth = npc->GetStereoDepth();
        m_depthRead = true;
    }
    if (component && component->m_talking) {
        if (m_phase == kPhase_Dancing) {
            m_playersPlaced = false;
        } else if ((g_saveSlot.uProgressFlags & kPlacePartners) && !m_playersPlaced) {
            PlacePartners();
            m_playersPlaced = true;
        }
    } else {
        m_playersPlaced = false;
    }
    DialogueManager& dialogue = DialogueManager::GetInstance();
    const char* trigger = dialogue.GetCurrentEntry();
    if (trigger && dialogue.IsFinished() && std::strcmp(trigger, "Dance") == 0) {
        StartDance();
        return;
    }
    const f32 stereo = npc->GetStereoDepth();
    const f32 step = kStereoRate * dt;
    const f32 gap = m_targetDepth - stereo;
    npc->SetStereoDepth(std::fabs(gap) <= step ? m_targetDepth : stereo + (gap > 0.0f ? step : -step));
    if (m_phase != kPhase_Dancing) return;
    m_stepTime += dt;
    if (m_step <= kLastDanceStep) PulseLights();
    RunStep(dt);
}
