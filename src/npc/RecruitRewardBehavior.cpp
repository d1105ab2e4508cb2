#include "npc/RecruitRewardBehavior.h"

#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "npc/NPCComponent.h"
#include "npc/NPCHeardLines.h"
#include "pickups/ItemPickup.h"
#include "player/Player.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "world/tbEnv.h"

uint32 RecruitRewardBehavior::PotionLimit(const SaveData& slot) {
    if (slot.uPlayerType == uint32(kPlayerType_Zova)) return kKingLimit;
    return slot.uMealsToServe != 0 ? kServingLimit : kLimit;
}

void RecruitRewardBehavior::PickFirst() {
    const SaveData& slot = g_saveSlot;
    const bool noNewStage = (slot.uProgressFlagsRecruitReward & kStageBits) == (slot.uProgressFlags & kStageBits);
    if (slot.uPlayerPotion >= PotionLimit(slot) || noNewStage) {
        HearAllBehavior::PickFirst();
        return;
    }
    SetKey(kRefillKey);
    m_rewardPending = 1;
}

void RecruitRewardBehavior::GiveRefill() {
    m_rewardPending = 0;
    g_saveSlot.uProgressFlagsRecruitReward = g_saveSlot.uProgressFlags;
    auto* hero = PlayerUtil::GetPlayerCount() > 0 ? dynamic_cast<Player*>(PlayerUtil::GetPlayer(0)) : nullptr;
    if (hero && m_context.env) {
        auto* refill =
            new ItemPickup(m_context.env, nullptr, hero->GetPosition() + hero->GetThrowVelocity(false), kRefillItem);
        m_context.env->AddActor(refill);
        refill->TryCollectBy(hero);
        hero->PresentItem(kRefillItem);
    }
    if (tbSoundManager::GetInstance().GetSceneCount() > 0) {
        tbSoundHandle handle;
        GetNPCComponent()->GetSound().Play(handle, kSound_Present, 0);
        handle.Release();
    }
}

void RecruitRewardBehavior::OnTalkEnded() {
    const bool refilled = m_rewardPending != 0;
    if (refilled) GiveRefill();
    MarkFinishedLine();
    // The refill's key would stay for the next talk where the list does not step on.
    if (refilled) HearAllBehavior::PickFirst();
}
