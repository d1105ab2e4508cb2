#pragma once

/// The town and hub classes the entity factory builds.
namespace TownClasses {

void Register();

}  // namespace TownClasses
