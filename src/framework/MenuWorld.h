#pragma once

#include "core/tbTypes.h"
#include "world/tbWorld.h"

class tbEnv;

/// Set whenever a menu world goes; the title menus read and clear it to restart their music.
extern uint8 g_menuMusicRestart;

/// The world of every menu-type game state: one screen chosen by the state, the state's
/// archive loaded for the world's life, and a short hold of the screen while a state change
/// fades in.
class MenuWorld : public tbWorld {
public:
    static constexpr f32 kLevelMapStartDelay = 0.7f;
    static constexpr f32 kHoldBelow = 0.65f;

    /// The argument has no effect.
    explicit MenuWorld(int32 unused);
    ~MenuWorld() override;

    void Update(const float& dt) override;

    /// The screen of a state as the game's areas build it; null leaves the state its plain
    /// name screen.
    using ScreenBuilder = tbEnv* (*)(int32 state);
    static constexpr int32 kMaxScreenBuilders = 8;
    /// Adds a builder (once); the builders are asked in the order they were added, and the
    /// first screen one returns is the state's.
    static void AddScreenBuilder(ScreenBuilder builder);
    static void ClearScreenBuilders();
    /// The older single-builder call: adds the builder; null clears every builder.
    static void SetScreenBuilder(ScreenBuilder builder) {
        if (builder)
            AddScreenBuilder(builder);
        else
            ClearScreenBuilders();
    }

    bool IsCountingPlayTime() const { return m_countPlayTime != 0; }
    f32 GetStartDelay() const { return m_startDelay; }

private:
    void CreateScreen(int32 state);

    int32 m_state;
    uint8 m_countPlayTime = 0;
    f32 m_startDelay = 0.0f;
};
