#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"

/// The zare who gives the king his gauntlets ("ZareGauntlets"): at the first meeting he calls
/// the heroes over and offers them; later he comments on the armour the king wears, choosing
/// again whenever it changes or a talk with him ends.
class ZareGiftBehavior : public NPCBehavior {
public:
    static constexpr uint32 kDialogue_Offered = 0x4000000u;
    static constexpr int32 kGauntletArmor = 8;
    static constexpr uint32 kLaterArmors = ~0x7Fu;
    static constexpr f32 kCallX = -4.0f, kCallSpacing = 2.0f;

    explicit ZareGiftBehavior(const Context& context);

    void Update(float dt) override;

    /// The key of the next talk by the slot and the king's armour; the first meeting calls the
    /// heroes over and starts the offer.
    void SelectDialogue();

    bool IsIntroPending() const { return m_introPending != 0; }

private:
    uint8 m_talkSeen = 0;
    uint8 m_introPending = 0;
    uint8 m_lastArmor = 1;
};
