#pragma once

/// The passes of play that a full-screen list opened over a level hides while it is up: the
/// backdrop, the HUD, the world and its effects, and the save icon. The menu and overlay passes
/// it draws in stay on.
namespace MenuScreenPasses {

void SetPlayHidden(bool hidden);

}  // namespace MenuScreenPasses
