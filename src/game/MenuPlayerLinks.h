#pragma once

/// Hands the gear menus the player operations they call (gkMenuPlayerHooks).
namespace MenuPlayerLinks {
void Install();
}
