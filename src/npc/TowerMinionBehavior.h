#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"

/// A minion of a cleared stage who waits in the tower ("towerMinion"): it appears only once its
/// stage ("appearOn") is cleared, pays 600 gems for the first talk ("dialogInitial") unless
/// "noReward" is given, and from then on says its "dialog". The plains minion, already heard,
/// still tips a single gem.
class TowerMinionBehavior : public NPCBehavior {
public:
    static constexpr uint16 kFirstTalkTip = 600;
    static constexpr uint16 kPlainsTip = 1;
    static constexpr const char* kPlainsDialog = "plainsMinion_01";
    /// The brass narwhal minion stands raised on its sprite.
    static constexpr uint32 kRaisedMinionBit = 0x8;
    static constexpr f32 kRaisedOffsetY = 0.8f;

    explicit TowerMinionBehavior(const Context& context);

    void Update(float dt) override;

    uint32 GetDialogueBit() const { return m_dialogueBit; }
    bool GivesReward() const { return m_giveReward; }

private:
    const char* Property(const char* name) const;

    uint32 m_dialogueBit = 0;
    bool m_wasTalking = false;
    bool m_giveReward = true;
};
