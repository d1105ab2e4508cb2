#pragma once

/// Registers the pickups' entity classes with the factory and installs the money drop hook.
namespace PickupClasses {
void Register();
}
