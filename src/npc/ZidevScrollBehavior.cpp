#include "npc/ZidevScrollBehavior.h"

#include <cstring>

#include "anim/tbAnimComponent.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsUtils.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbGameCamera.h"
#include "sound/tbSoundManager.h"

ZidevScrollBehavior::PaperMaker ZidevScrollBehavior::s_paperMaker = nullptr;

const uint32 ZidevScrollBehavior::kMilestones[kMilestoneCount] = {0, 0, 0, 0, 3, 6, 10, 16, 22, 28, 32, 36, 39, 40, 41};

namespace {

constexpr f32 kZidevPaperX = -0.4f, kZidevPaperY = 3.2f;

}  // namespace

ZidevScrollBehavior::ZidevScrollBehavior(const Context& context) : NPCBehavior(context) {
    SelectDialogue();
    if (g_saveSlot.uMapEncounterFlags & kWalksIn) PlaceOnArrival();
}

void ZidevScrollBehavior::PlaceOnArrival() {
    NPCEntity* npc = GetNPC();
    NPCComponent* component = GetNPCComponent();
    const gkEnv* screen = dynamic_cast<const gkEnv*>(m_context.env);
    const tbGameCamera* camera = m_context.env ? m_context.env->GetGameCamera() : nullptr;
    if (screen && camera && screen->GetRoomEntryDirection().x != 0.0f) {
        component->m_interactEnabled = false;
        m_walkingIn = 1;
        tbShape view;
        camera->GetViewBounds(view);
        npc->SetPosition(tbVector3(view.GetMax().x + kOffScreen, view.GetMin().y + kOffScreen, npc->GetPosition().z));
        npc->FaceLeft();
        npc->PlaySequence("walk", -1);
        return;
    }
    npc->FaceRight();
    tbVector3 spot = m_context.position;
    const tbSpawnPoint* point = m_context.spawnPoint;
    if (!point || !point->GetFlag()) spot.y -= kStandLower;
    npc->SetPosition(spot);
    component->m_interactEnabled = true;
    m_motion = kMotion_Standing;
    npc->PlaySequence("idle", -1);
}

bool ZidevScrollBehavior::UpdateArrival(f32 dt) {
    NPCEntity* npc = GetNPC();
    const tbVector3 half = m_acceleration * (dt * 0.5f);
    m_velocity = m_velocity + half;
    npc->SetPosition(npc->GetPosition() + m_velocity * dt);
    m_velocity = m_velocity + half;
    const tbVector3& spot = m_context.position;
    if (m_motion == kMotion_Rising || m_motion == kMotion_Falling) {
        if (m_velocity.y < 0.0f && !npc->IsPlaying("jumpFall")) npc->PlaySequence("jumpFall", -1);
        if (m_motion == kMotion_Rising && spot.y < npc->GetPosition().y) m_motion = kMotion_Falling;
        if (m_motion == kMotion_Falling && npc->GetPosition().y <= spot.y) {
            npc->FaceRight();
            npc->SetPosition(spot);
            GetNPCComponent()->m_interactEnabled = true;
            m_acceleration = tbVector3();
            m_velocity = tbVector3();
            m_motion = kMotion_Standing;
            npc->PlaySequence("idle", -1);
        }
        return true;
    }
    if (!m_walkingIn) return false;
    npc->SetPosition(npc->GetPosition() + tbVector3(-kWalkInSpeed * dt, 0.0f, 0.0f));
    if (npc->GetPosition().x <= spot.x + kJumpFrom) {
        m_acceleration.y = kJumpGravity;
        m_walkingIn = 0;
        m_motion = kMotion_Rising;
        npc->PlaySequence("jumpRise", -1);
        m_velocity = tbPhysicsUtils::ComputeLaunchVelocity(npc->GetPosition(), spot, kJumpGravity, kJumpMinUp, true);
    }
    return true;
}

ZidevScrollBehavior::~ZidevScrollBehavior() {
    NPCComponent* component = GetNPCComponent();
    if (component && component->GetListener() == this) component->SetListener(nullptr);
    m_sound.StopAll(false);
}

int32 ZidevScrollBehavior::CountMilestonesAt(uint32 turnedIn) {
    int32 count = 0;
    for (uint32 milestone : kMilestones) count += (milestone != 0 && milestone == turnedIn) ? 1 : 0;
    return count;
}

void ZidevScrollBehavior::SelectDialogue() {
    NPCComponent* component = GetNPCComponent();
    const uint32 pending = g_saveSlot.CountSongScrollsToTurnIn();
    m_exchanged = 0;
    if (!(g_saveSlot.uDialogueFlags & kMet)) {
        component->SetDialogueKey("songScrollsZidev_intro_01");
    } else if (pending == 1) {
        component->SetDialogueKey("songScrollsZidev_scrollNew_01");
        m_excited = 1;
    } else if (pending > 1) {
        component->SetDialogueKey("songScrollsZidev_scrollNewMulti_01");
        m_excited = 1;
    } else if (g_saveSlot.CountSongScrollsTurnedIn() >= kCompleteAt) {
        component->SetDialogueKey("songScrollsZidev_complete_01");
    } else {
        component->SetDialogueKey("songScrollsZidev_greet_01");
    }
}

void ZidevScrollBehavior::OnEvent(int32 code) {
    if (code != 0 || PlayerUtil::GetPlayerActiveCount() == 0) return;
    Player* hero = dynamic_cast<Player*>(PlayerUtil::GetPlayerActive(0));
    if (hero && hero->GetPosition().x < GetNPC()->GetPosition().x - kStopDistance) hero->ResetToIdle();
}

void ZidevScrollBehavior::PlaySound(int32 event) {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (sound.IsInitialised() && sound.GetSceneCount() > 0) m_sound.Play(m_soundHandle, event, 0);
}

void ZidevScrollBehavior::Exchange() {
    NPCEntity* npc = GetNPC();
    npc->PlaySequence("idle", -1);
    m_exchanged = 1;
    m_saveDue = 1;
    int32 count = 0;
    for (int32 s = g_saveSlot.FirstSongScrollToTurnIn(); s <= kLastScroll && count <= kLastScroll;
         s = g_saveSlot.FirstSongScrollToTurnIn()) {
        g_saveSlot.uSongScrollsTurnedIn |= uint64(1) << s;
        const int32 reached = CountMilestonesAt(g_saveSlot.CountSongScrollsTurnedIn());
        if (reached > 0) {
            m_tossCount = uint8(m_tossCount + reached);
            m_tossTimer = 0.0f;
        }
        ++count;
    }
    if (count > 0) {
        npc->PlaySequence("read", -1);
        PlaySound(kReadSound);
        if (PlayerUtil::GetPlayerActiveCount() > 0) {
            if (Player* hero = dynamic_cast<Player*>(PlayerUtil::GetPlayerActive(0)))
                hero->AddMoney(count * kGoldPerScroll, true);
        }
        g_sessionManager.GetLevelState().m_newItem = true;
    }
    if (m_tossCount == 0)
        DialogueManager::GetInstance().ShowDialogue("songScrollsZidev_postExchangeTipStart", true, false);
    DialogueManager::GetInstance().ClearCurrentEntry();
}

void ZidevScrollBehavior::UpdateTossing(f32 dt) {
    NPCEntity* npc = GetNPC();
    NPCComponent* component = GetNPCComponent();
    m_tossTimer -= dt;
    if (m_tossTimer > 0.0f) {
        component->m_interactEnabled = false;
        component->SetDialogueKey(nullptr);
        return;
    }
    const tbAnimComponent* anim = npc->GetAnim();
    if (!npc->IsPlaying("toss")) {
        npc->PlaySequence("toss", 1, 1.0f, true);
        m_paperThrown = false;
    }
    if (anim && anim->IsPlaying("toss") && anim->GetLoopsRemaining() != 0) {
        if (!m_paperThrown && anim->HasFrameChanged() && anim->GetFrame() == kTossFrame) {
            m_paperThrown = true;
            if (s_paperMaker) {
                s_paperMaker(m_context.env, npc->GetPosition() + tbVector3(kZidevPaperX, kZidevPaperY, 0.0f),
                             npc->IsFacingLeft());
            }
        }
        return;
    }
    // Toss done (or the bundle has no "toss", which counts as played through).
    if (m_tossCount > 0) --m_tossCount;
    m_tossTimer = kTossGap;
    if (m_tossCount > 0) {
        npc->PlaySequence("read", -1);
    } else {
        npc->PlaySequence("idle", -1);
        component->m_interactEnabled = true;
        SelectDialogue();
    }
}

void ZidevScrollBehavior::Update(float dt) {
    NPCEntity* npc = GetNPC();
    NPCComponent* component = GetNPCComponent();
    if (!npc || npc->IsDestroyPending()) return;
    m_sound.Update(dt);
    if (m_listenerDelay > 0.0f) {
        m_listenerDelay -= dt;
        if (m_listenerDelay <= 0.0f) component->SetListener(this);
    }
    if (UpdateArrival(dt)) {
        // Arriving: nothing else until he stands on his spot.
    } else if (m_excited) {
        npc->PlaySequence("excited", -1);
        m_excited = 0;
    }
    DialogueManager& dialogue = DialogueManager::GetInstance();
    if (component->IsTalking()) {
        m_talkSeen = 1;
        const char* trigger = dialogue.GetCurrentEntry();
        if (trigger && !m_exchanged && std::strcmp(trigger, "Exchange") == 0) Exchange();
    } else if (m_talkSeen) {
        m_talkSeen = 0;
        g_saveSlot.uDialogueFlags |= kMet;
        if (m_tossCount == 0) npc->PlaySequence("idle", -1);
        if (m_saveDue && SaveManager::Exists()) SaveManager::GetInstance()->Save(true);
        m_saveDue = 0;
        SelectDialogue();
        if (m_tossCount > 0) component->m_interactEnabled = false;
    } else if (m_tossCount > 0) {
        UpdateTossing(dt);
    } else if (npc->IsPlaying("idle") && g_saveSlot.CountSongScrollsToTurnIn() != 0) {
        SelectDialogue();
    }
}
