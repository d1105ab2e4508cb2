#pragma once

/// Registers the bosses' entity classes with the factory.
namespace BossClasses {
void Register();
}
