#pragma once

/// What the guest area hands the framework at start: the factory classes of the guest
/// controller and the posing scene, and the course's clear, which sends the guest boss out.
namespace GuestClasses {
void Register();
}  // namespace GuestClasses
