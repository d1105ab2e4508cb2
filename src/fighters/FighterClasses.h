#pragma once

/// The fighters area's entity classes, registered with the entity factory at start.
namespace FighterClasses {
void Register();
}
