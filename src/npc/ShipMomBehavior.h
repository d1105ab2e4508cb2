#pragma once

#include "core/tbTypes.h"
#include "npc/ShipCrewBehavior.h"

/// The king's mother as the airship's cook ("shipMom"). She serves meals from her shop, cooks
/// three rounds after a purchase and presents the dish, speaks her extra line once a visit, and
/// runs about in panic while the ship is attacked (for good in the ending fly-by).
class ShipMomBehavior : public ShipCrewBehavior {
public:
    enum State : int32 { kState_Serve = 0, kState_Panic = 1, kState_EndlessPanic = 2, kState_Cook = 3 };
    /// The upgrade counts at which her shop is sold out.
    static constexpr uint32 kMaxHealthUpgrades = 6;
    static constexpr uint32 kMaxMagicUpgrades = 7;

    explicit ShipMomBehavior(const Context& context);
    ~ShipMomBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnEvent(int32 code) override;

    static bool IsSoldOut();
};
