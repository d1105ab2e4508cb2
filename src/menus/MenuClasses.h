#pragma once

/// The menus' parts that the framework reaches through its own interfaces.
namespace MenuClasses {
/// Installs the message prompt factory;
/// GameAreas::Install calls it once.
void Register();
}  // namespace MenuClasses
