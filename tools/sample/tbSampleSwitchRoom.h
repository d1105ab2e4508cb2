#pragma once

#include "tbLevelWriter.h"

/// The level gym's room of switches and dig blocks: two buttons on number 1 (one a block "S",
/// one turned onto a wall) and log blocks they drive (plain, "ON" and 3 x 2), a toggle on 2
/// with an art layer and its log block, a lever with countdown blocks, secret dirt in the
/// floor (a 2 x 2 block, two "ID" groups, a "BARREL" tile beside a barrel) with its jingle, and
/// dig groups of each kind that re-form.
namespace tbSampleSwitchRoom {

/// The room's objects; `floorY` is the top of the room's ground, `top` its upper edge.
void AddGymRoom(tbLevelWriter& level, float left, float floorY);

}  // namespace tbSampleSwitchRoom
