#pragma once

#include "core/tbTypes.h"
#include "npc/ShipCrewBehavior.h"

/// The airship's engineer ("shipSelmik") who sells the king's upgrades. After a purchase he
/// steps onto the king's spot and plays the upgrade with sparks and the sounds his frames name;
/// he waves to announce new stock once the first boss is beaten, and panics while the ship is
/// attacked (for good in the ending fly-by).
class ShipSelmikBehavior : public ShipCrewBehavior {
public:
    enum State : int32 { kState_Work = 0, kState_Panic = 1, kState_EndlessPanic = 2 };
    static constexpr uint32 kAllUpgrades = 15;
    /// The upgrades sold before the new stock is announced.
    static constexpr uint32 kFirstUpgrades = 6;
    /// His row of the king's crew table.
    static constexpr int32 kCrewRow = 16;

    explicit ShipSelmikBehavior(const Context& context);
    ~ShipSelmikBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnEvent(int32 code) override;

    /// What the engineer says next, by the slot's upgrades, progress and the announcement.
    struct Choice {
        const char* key;
        bool shopAvailable;
        /// He waves: the new stock is announced by the next talk.
        bool newStock;
    };
    static Choice Choose(uint32 upgrades, bool firstBossBeaten, bool newStockAnnounced);
    /// The ending's fly-by over the airship shows him only once as many recruits (crew rows 8 to
    /// 14) are aboard as his crew row's count asks for.
    static bool FliesByInEnding();
    /// Applies the choice to the NPC and remembers the upgrades it was made for.
    void ChooseDialogue();

private:
    void UpdateWork(f32 dt);

    uint32 m_knownUpgrades = 0;
    bool m_newStockPending = false;
    f32 m_sparkTimer = 0.0f;
};
