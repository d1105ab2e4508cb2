#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class PaletteFlashComponent;
class Player;

/// What the guest vehicles share: their equipment rule and the hand-over of a player from one
/// body to the next (a rope to a bike, either to a hero on foot), which carries the health, the
/// protection and the magic along.
class VehicleHandOver {
public:
    /// The first campaign's hero takes a vehicle's player over.
    static constexpr int32 kFirstHeroType = 0;
    static constexpr int32 kBaseMagic = 30;
    static constexpr int32 kMagicPerUpgrade = 10;
    static constexpr int32 kMagicArmour = 2;
    static constexpr int32 kMagicArmourBonus = 50;

    /// Health, protection time, maximum magic and magic of `from` go to `to`.
    static void TakeResources(Player* to, const Player& from);
    /// The magic rule, the movement block, the palette of the player's armour and the armour
    /// flags of a vehicle (its palette flash reset when given).
    static void ApplyVehicleEquipment(Player* vehicle, PaletteFlashComponent* flash);
    /// A first hero at the screen's "battle" spawn point, placed at `at`, facing left, taking
    /// `from`'s resources, in `state`, added to the screen and registered in `from`'s place. Null
    /// (logged) without the point or while no hero creator is registered: the vehicle stays.
    static Player* ToFirstHero(Player* from, const tbVector3& at, int32 state, bool respawnAtGround);
    /// `to` takes `from`'s place in the screen's player table.
    static void Succeed(Player* from, Player* to);
    static int32 GroundRecordMode(const Player& player);
};
