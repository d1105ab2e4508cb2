#pragma once

/// Hands the screens that run play their pause menu and the pause menu its achievements
/// checklist; both live in areas above the framework.
class PauseScreens {
public:
    static void Install();
};
