#pragma once

/// Registers the mini-games' entity classes (the endless spawners and their manager) with the
/// factory.
namespace MinigameClasses {
void Register();
}
