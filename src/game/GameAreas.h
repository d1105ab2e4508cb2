#pragma once

/// The assembly of the game: hands the framework the parts and tables of the areas above it.
/// The executable calls it once before the application runs; tests that build levels call it
/// too.
class GameAreas {
public:
    static void Install();
    /// Takes back everything Install hands out, and what the areas' own code sets in the same
    /// hooks while it runs: every hook, factory, class table and screen builder is empty again,
    /// as in a fresh process. A test program calls it after each test, so that no test sees a
    /// hook an earlier one installed.
    static void Uninstall();
};
