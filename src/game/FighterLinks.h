#pragma once

/// Hands the versus fighters the bosses' classes they fire and swing: the diver's diamond
/// bubble and the whip fighter's whip (btFighterHooks).
namespace FighterLinks {
void Install();
}
