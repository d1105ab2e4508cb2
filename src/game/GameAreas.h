#pragma once

/// The assembly of the game: hands the framework the parts and tables of the areas above it.
/// The executable calls it once before the application runs; tests that build levels call it
/// too.
class GameAreas {
public:
    static void Install();
};
