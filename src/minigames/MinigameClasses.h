#pragma once

/// Registers the mini-games' entity classes (the endless spawners, their manager and the spawn zones) with the
/// factory.
namespace MinigameClasses {
void Register();
}
