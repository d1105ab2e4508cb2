#include "npc/EntranceGuardBehavior.h"

#include "anim/tbAnimComponent.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"

namespace {

constexpr const char* kEntranceGuardScoldings[EntranceGuardBehavior::kScoldings] = {
    "NPC_divozevo_stayout_01", "NPC_divozevo_stayout_02", "NPC_divozevo_stayout_03"};

void EntranceGuardHoldWalk(bool held) {
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        if (gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i))
            player->SetScriptedInput(PlayerUtil::kButtonRight, held);
    }
}

}  // namespace

EntranceGuardBehavior::EntranceGuardBehavior(const Context& context) : NPCBehavior(context) {
    m_keepOut = context.spawnPoint && context.spawnPoint->HasProperty("keepout") ? 1 : 0;
    if (g_saveSlot.uProgressFlags & kProgress_Introduced) return;
    PlayerUtil::MoveAllActiveBy(kSetBack, 0.0f, 0.0f);
    if (PlayerUtil::IsCoop()) PlayerUtil::MoveAllActiveBy(kCoopSetBack, 0.0f, 0.0f);
    PlayerUtil::SetInputEnabledAllActive(false);
    m_walkInTimer = kWalkInTime;
    StopMusic();
    PlayMusic(kMusic);
}

void EntranceGuardBehavior::UpdateWalkIn(f32 dt) {
    m_walkInTimer -= dt;
    const NPCEntity* npc = GetNPC();
    if (m_walkInTimer < kWalkInTime) {
        for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
            gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
            if (!player) continue;
            player->SetScriptedInput(PlayerUtil::kButtonRight, true);
            if (m_keepOut && npc && player->GetActor()->GetPosition().x > npc->GetPosition().x - kPostReach)
                m_walkInTimer = 0.0f;
        }
    }
    if (m_walkInTimer > 0.0f) return;
    NPCComponent* component = GetNPCComponent();
    SetKey("NPC_divozevo_02");
    component->m_autoTalk = true;
    component->Update(0.0f);
    m_waitIntro = 1;
    EntranceGuardHoldWalk(false);
    // Every later talk.
    SetKey("NPC_divozevo_01");
}

bool EntranceGuardBehavior::IsTrespassing(const Player& hero) const {
    const NPCEntity* npc = GetNPC();
    const f32 x = npc->GetPosition().x;
    const f32 heroX = hero.GetPosition().x;
    return npc->IsFacingLeft() ? heroX > x + kPostReach : heroX < x - kPostReach;
}

void EntranceGuardBehavior::UpdateKeepOut() {
    NPCEntity* npc = GetNPC();
    NPCComponent* component = GetNPCComponent();
    Player* hero = GetMainPlayer();
    if (m_stopStage > kStop_Watching) npc->ResetIdleClock();
    if (!hero) return;
    switch (m_stopStage) {
        case kStop_Watching:
            if (npc->GetPosition().y > hero->GetPosition().y || !IsDialogueFinished() ||
                !(g_saveSlot.uProgressFlags & kProgress_Introduced) || !IsTrespassing(*hero))
                break;
            m_postX = npc->GetPosition().x;
            hero->ClearContactFlags();
            hero->SetInputEnabled(false);
            m_stopStage = kStop_Talking;
            component->m_locked = true;
            npc->PlaySequence("celebrate", -1, kAlarmSpeed);
            npc->FaceTowardX(hero->GetPosition().x);
            ShowDialogue("NPC_divozevo_stop_01");
            break;
        case kStop_Talking:
            if (IsDialogueFinished()) m_stopStage = kStop_Fetching;
            break;
        case kStop_Fetching:
            npc->FaceRight();
            npc->PlaySequence("walk", -1, kFetchWalkSpeed, false);
            if (hero->GetPosition().x + kFetchReach > npc->GetPosition().x) {
                npc->MoveByVelocity(tbVector3(kFetchSpeed, 0.0f, 0.0f));
                break;
            }
            hero->StartHurtLoop();
            hero->FaceLeft();
            m_stopStage = kStop_Carrying;
            if (tbAnimComponent* anim = npc->GetAnim()) anim->SetSpeed(kCarryWalkSpeed);
            break;
        case kStop_Carrying:
            npc->FaceLeft();
            hero->MoveByVelocity(tbVector3(kCarrySpeed, 0.0f, 0.0f));
            npc->MoveByVelocity(tbVector3(kCarrySpeed, 0.0f, 0.0f));
            if (npc->GetPosition().x > m_postX) break;
            m_stopStage = kStop_SettingDown;
            hero->StartLunge();
            npc->SetPosition(tbVector3(m_postX, npc->GetPosition().y, 0.0f));
            npc->PlaySequence("celebrate", -1, kAlarmSpeed);
            break;
        case kStop_SettingDown:
            if (hero->GetPlayerState() != Player::kPlayerState_Idle) break;
            m_stopStage = kStop_Scolding;
            ShowDialogue(kEntranceGuardScoldings[m_stopCount < kScoldings ? m_stopCount : kScoldings - 1]);
            if (m_stopCount < kScoldings - 1) ++m_stopCount;
            break;
        case kStop_Scolding:
            if (!IsDialogueFinished()) break;
            npc->PlaySequence("idle", -1);
            hero->ClearScriptedInput();
            hero->SetInputEnabled(true);
            component->m_locked = false;
            m_stopStage = kStop_Watching;
            break;
        default: break;
    }
}

void EntranceGuardBehavior::Update(float dt) {
    if (m_walkInTimer > 0.0f) {
        UpdateWalkIn(dt);
    } else if (m_waitIntro) {
        if (IsDialogueFinished()) {
            g_saveSlot.uProgressFlags |= kProgress_Introduced;
            PlayerUtil::SetInputEnabledAllActive(true);
            m_waitIntro = 0;
        }
    }
    if (m_keepOut) UpdateKeepOut();
}
