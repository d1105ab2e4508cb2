#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"
#include "scene/tbComponent.h"

/// The zare who sent the hero into the guest bike encounter ("grubbel"). Back from it, he tells
/// how it went and, for a win, pays: 1000 gold each of the first ten times, 200 after.
class GrubbelBehavior : public NPCBehavior {
    TB_COMPONENT_TYPE(GrubbelBehavior)

public:
    static constexpr f32 kGatherX = -3.0f, kGatherY = 1.40075f, kGatherSpacing = 1.5f;
    static constexpr uint32 kFullPayouts = 10;
    static constexpr int32 kFullPay = 1000, kLaterPay = 200;
    static constexpr int32 kSound_Paid = 287;

    explicit GrubbelBehavior(const Context& context) : NPCBehavior(context) {}

    void Update(float dt) override;

    /// What the payout numbered `count` (from 1) pays.
    static int32 PayoutFor(uint32 count) { return count <= kFullPayouts ? kFullPay : kLaterPay; }

    bool IsWaitingForTalk() const { return m_waitTalk != 0; }
    bool IsPayPending() const { return m_payPending != 0; }

private:
    uint8 m_checked = 0;
    uint8 m_payPending = 0;
    uint8 m_waitTalk = 0;
};
