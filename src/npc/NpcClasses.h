#pragma once

/// Registers the NPC classes with the entity factory.
namespace NpcClasses {

void Register();

}  // namespace NpcClasses
