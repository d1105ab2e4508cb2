#pragma once

/// What the player area hands the framework at start: the per-physics-step pass that keeps
/// characters apart, and the factory class of the spline controller. The factory's player
/// type is built by the heroes, which register themselves when they land.
namespace PlayerClasses {
void Register();
}  // namespace PlayerClasses
