#pragma once

#include "npc/ArmorSmithBehavior.h"

/// The goat armourer ("goatarmorer"): the armour smith's free offer, set once.
class GoatArmorerBehavior : public ArmorSmithBehavior {
public:
    explicit GoatArmorerBehavior(const Context& context) : ArmorSmithBehavior(context) {}

    void Update(float dt) override;
};
