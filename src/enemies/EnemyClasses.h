#pragma once

/// Registers the enemies' entity classes with the factory.
namespace EnemyClasses {
void Register();
}
