#pragma once

#include "core/tbTypes.h"
#include "npc/HearAllBehavior.h"

struct SaveData;

/// A recruit who talks through his lines as "hearAll" does and, once per newly cleared stage,
/// refills the hero's potions while they are below the campaign's limit ("recruitReward").
struct SaveData;

class RecruitRewardBehavior : public HearAllBehavior {
public:
    static constexpr uint32 kKingLimit = 10, kServingLimit = 10, kLimit = 5;
    static constexpr uint64 kStageBits = 0xFFFu;
    static constexpr int32 kRefillItem = 63;
    static constexpr int32 kSound_Present = 384;
    static constexpr const char* kRefillKey = "Radar_Science_FillUp_01";

    explicit RecruitRewardBehavior(const Context& context) : HearAllBehavior(context) {}

    /// The potions at which the recruit has nothing to give, by the slot.
    static uint32 PotionLimit(const SaveData& slot);
    bool IsRewardPending() const { return m_rewardPending != 0; }

protected:
    void PickFirst() override;
    void OnTalkEnded() override;

private:
    void GiveRefill();

    uint8 m_rewardPending = 0;
};
