#include "npc/ArenaGuardBehavior.h"

#include "app/tbGameFlow.h"
#include "framework/DialogueManager.h"
#include "framework/FairyObjectLists.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "npc/MuseumWall.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/Player.h"
#include "scene/tbActorRef.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"

ArenaGuardBehavior::ArenaGuardBehavior(const Context& context) : NPCBehavior(context) {
    FairyObjectLists::s_fairyNpcTarget.Set(context.npc);
    const tbLayerManager* layers = context.env ? context.env->GetLayerManager(0) : nullptr;
    const tbLevel* level = context.env ? context.env->GetLevel() : nullptr;
    m_trapDoorLayer = layers ? layers->GetLayerIndex(MuseumWall::kTileLayer) : -1;
    m_collisionLayer = level ? level->FindLayerIndex(MuseumWall::kCollisionLayer) : -1;
    // It runs only while the trap door opens.
    m_tween.Start(kTweenCurve_Linear, kFallTime);
}

ArenaGuardBehavior::~ArenaGuardBehavior() { FairyObjectLists::s_fairyNpcTarget.Set(nullptr); }

int32 ArenaGuardBehavior::ArenaModeFor(int32 gateMode) {
    switch (gateMode) {
        case kGate_Arena: return kArena_Run;
        case kGate_Battle: return kArena_Fight;
        case kGate_View: return kArena_View;
        default: return kArena_None;
    }
}

void ArenaGuardBehavior::ShowResult() {
    m_resultShown = 1;
    bool shown = true;
    switch (g_sessionManager.GetPassByMode()) {
        case kArena_Fight:
            m_wasFight = 1;
            switch (g_sessionManager.GetMatchResult()) {
                case kResult_Draw:
                    ShowDialogue("SPArena_Passmaster_19");
                    ++g_saveSlot.uPassByDraws;
                    break;
                case kResult_Won:
                    ShowDialogue("SPArena_Passmaster_13");
                    ++g_saveSlot.uPassByWins;
                    m_wonPending = 1;
                    break;
                default:
                    ShowDialogue("SPArena_Passmaster_14");
                    ++g_saveSlot.uPassByLosses;
                    break;
            }
            break;
        case kArena_View: ShowDialogue("SPArena_Passmaster_27"); break;
        case kArena_Run:
            ShowDialogue(g_sessionManager.GetRecordingWord() != 0 ? "SPArena_Passmaster_23" : "SPArena_Passmaster_26");
            break;
        default: shown = false; break;
    }
    g_sessionManager.SetPassByMode(kArena_None);
    if (!shown) return;
    NPCEntity* npc = GetNPC();
    if (Player* hero = GetMainPlayer()) {
        hero->FaceActor(*npc);
        hero->SetInputEnabled(false);
        hero->SetPosition(npc->GetPosition() + tbVector3(kGreetX, kGreetY, 0.0f), false);
    }
    m_waitResult = 1;
}

void ArenaGuardBehavior::UpdateResultTalk() {
    if (!IsDialogueFinished()) return;
    if (m_offerShown || !m_wasFight || !g_sessionManager.HasBothTestFiles()) {
        m_waitResult = 0;
        if (Player* hero = GetMainPlayer()) hero->SetInputEnabled(true);
        return;
    }
    DialogueManager::GetInstance().ClearCurrentEntry();
    m_offerShown = 1;
    SetKey(kOfferKey);
    GetNPCComponent()->m_autoTalk = true;
}

void ArenaGuardBehavior::OpenTrapDoor(f32 dt) {
    m_tween.Update(dt);
    if (tbLayerManager* layers = m_context.env->GetLayerManager(0); layers && m_trapDoorLayer >= 0)
        layers->SetLayerOffset(m_trapDoorLayer, 0.0f, kTrapDrop * m_tween.m_value, 0.0f);
    if (tbLevel* level = m_context.env->GetLevel(); level && m_collisionLayer >= 0) {
        tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(m_collisionLayer);
        for (uint32 i = 0; bodies && i < level->GetLayerBodyCount(m_collisionLayer); ++i) {
            if (bodies[i]) bodies[i]->SetCollisionFilter(0, 0);
        }
    }
    if (m_fallTime == 0.0f) ShakeCamera(kShakeMagnitude, kFallTime);
    if (Player* hero = GetMainPlayer()) {
        hero->SetInputEnabled(false);
        hero->SetScriptedInput(PlayerUtil::kButtonRight, true);
    }
    m_fallTime += dt;
    if (m_fallTime <= kFallTime || m_arenaStarted) return;
    const int32 mode = ArenaModeFor(m_gateMode);
    if (mode == kArena_None) return;
    m_arenaStarted = 1;
    g_sessionManager.SetPassByMode(mode);
    tbGameFlow::ChangeState(kArenaState, kFadeOut, kFadeIn, -1.0f, -1.0f);
}

void ArenaGuardBehavior::Update(float dt) {
    if (!m_resultShown) ShowResult();
    if (m_wonPending && IsDialogueFinished()) {
        m_wonPending = 0;
        if (Player* hero = GetMainPlayer()) hero->AddMoney(kWinGold, true);
        PlaySound(kSound_Paid);
    }
    if (m_waitResult) UpdateResultTalk();
    if (m_gateMode != kGate_None) OpenTrapDoor(dt);
}
