#pragma once

/// The versus area's entity classes, registered with the entity factory at start.
namespace VersusClasses {
void Register();
}
