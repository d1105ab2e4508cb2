#pragma once

/// Hands the effects the pickups, bombs, projectiles, belts and heroes above them that
/// explosions, deaths, chains, runners and smoke clouds reach (EffectHooks).
namespace EffectLinks {
void Install();
}
