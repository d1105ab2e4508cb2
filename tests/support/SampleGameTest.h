#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "tbGLTestContext.h"
#include "tbInputTestScope.h"
#include "tbActorWatch.h"
#include "tbLogCapture.h"

class gkEnv;
class gkWorld;
class tbActor;

/// A test that runs the game over freshly generated sample data, set up as the executable sets
/// itself up: the asset manager with the boot texts, the areas, the entity factory and the world
/// builders, an empty session and save slot, the game flow building worlds by state. Everything
/// is torn down again so that the next test starts clean.
class SampleGameTest : public ::testing::Test {
protected:
    SampleGameTest() = default;
    /// A device of another size: the game's own window is 16:9, which shows less of a room's
    /// height than the 5:3 of the default.
    SampleGameTest(int32 width, int32 height) : m_gl(width, height) {}

    void SetUp() override;
    void TearDown() override;

    /// Changes to `state` and runs frames of `step` seconds, at most `frames`, until the game
    /// stands in it with no change under way.
    static void Enter(int32 state, int32 frames = 20, f32 step = 0.05f);
    /// Runs frames of `step` seconds, at most `frames`, until the game stands in `state`.
    static void RunUntil(int32 state, int32 frames, f32 step = 0.05f);
    /// The frame of the tests that play: a sixtieth of a second.
    static constexpr f32 kFrameStep = 1.0f / 60.0f;
    /// `n` frames of the game flow, with no input frame between them.
    static void StepFrames(int32 n);
    /// One frame of the game flow of `step` seconds, after freeing what the frame before queued
    /// for deletion, as the main loop's present does.
    static void UpdateFrame(f32 step);
    /// One frame of the keyboard and then of the game flow.
    void Frame();
    /// Presses `key` for one frame and lets it go for the next.
    void Press(int32 key);
    /// Reveals and confirms (with the confirm key) every page of the dialogue that runs, at most
    /// eight; the first line's text.
    std::string ReadDialogue();
    /// The key of the default action map that confirms a dialogue line: its "buttonA", which
    /// never skips a dialogue as "start" does.
    static constexpr int32 kConfirmKey = 14;  // SDL_SCANCODE_K
    /// Frames until the shown line is fully typed, at most `frames`; false when no dialogue runs
    /// then or its line is still typing.
    bool WaitForLine(int32 frames = 600);
    /// A dialogue runs and its shown line is typed to its last letter.
    static bool IsLineTyped();
    /// Confirms the shown line once it is fully typed, as a player would with the confirm
    /// button: the dialogue goes on to its next line or ends. False when no line was shown.
    bool ConfirmLine();
    /// The menus' assets over the boot texts: the global assets and "global.pak", and the
    /// keyboard with the default action map as player 0's controller.
    static void LoadMenuAssets();
    /// The global assets and the dialogue manager's tables, for a test that talks; false when
    /// the tables did not load. `UnloadDialogue` puts the manager back as it was.
    static bool LoadDialogue();
    static void UnloadDialogue();
    /// The gameplay world and its screen; null while no level runs.
    static gkWorld* World();
    static gkEnv* Screen();
    /// Takes the battle item pickups off the screen (the battle gym lays one of each out), for
    /// the fighters' tests that they would disturb; how many it took.
    static int32 ClearBattleItemPickups();
    static constexpr int32 kFirstBattleItem = 234, kLastBattleItem = 253;
    /// Moves the camera into the room of 20 x 12 half-extents about `centreX`, as a hero
    /// walking there would take it.
    static void ShowRoom(f32 centreX);
    /// Puts the hero and its body at `to` at once, as if it had always stood there.
    static void MoveHero(tbActor* heroActor, const tbVector3& to);
    /// Lets the hero land (at most 240 frames), then moves it to `x`, a little above where it
    /// stood, and shows the room about `roomCentreX`: a room's enemies act only with the hero in it.
    static void PutHeroInRoom(tbActor* heroActor, f32 x, f32 roomCentreX);
    /// The heroes' creators for the player type: until a test calls it, a level's player point
    /// builds nothing.
    static void BuildHeroes();
    /// Draws the frame as the game shows it and binds the main target for reading.
    void RenderFrame();
    /// The colour (RGB, red lowest) the last rendered frame shows at a world point, seen through
    /// the gameplay camera; 0 outside the target.
    static uint32 DrawnColour(const tbVector3& world);
    /// The same at a point of the screen camera, the units of the HUD and the menus.
    static uint32 ScreenColour(f32 x, f32 y);
    /// How many pixels of the bound target show this colour (alpha ignored).
    static int32 CountTargetColour(uint32 colour);
    /// How many points of a box of the screen camera's view, a tenth of a unit apart, are light
    /// (every channel at least 0xC0) in the last rendered frame: the letters of a white text.
    static int32 CountScreenLight(f32 left, f32 bottom, f32 right, f32 top);
    /// Builds the heroes and enters `state` with player type 0, then updates the world a
    /// sixtieth of a second at a time, at most `frames`, until its player point has built the
    /// hero; null when no level runs or no hero came.
    static tbActor* EnterWithFirstHero(int32 state, int32 frames = 240);
    /// The same with the hero of `playerType` (a challenge's rules may still seat their own).
    static tbActor* EnterWithHero(int32 state, uint32 playerType, int32 frames = 240);

    /// The actors of an entity type on the screen, at most 32.
    template <typename T>
    static std::vector<T*> All(gkEnv* env, int32 type) {
        std::vector<T*> out;
        for (tbActor* actor : FindAll(env, type)) out.push_back(static_cast<T*>(actor));
        return out;
    }
    static std::vector<tbActor*> FindAll(gkEnv* env, int32 type);
    /// Enters `state` (frames of `step` seconds) and finds the one actor of `type` there; null,
    /// with the failure told, when the game is not in the state or not exactly one stands there.
    static tbActor* EnterAndFindOne(int32 state, int32 type, f32 step = 0.05f);
    /// The actor of an entity type built from the spawn point of that name; null when none is.
    static tbActor* Named(gkEnv* env, int32 type, const char* name);
    /// Frames, at most `seconds` of them, until the watched actor's state (`stateOf`) is
    /// `state`, each new state kept in `path`; `afterFrame`, when given, runs after each frame.
    /// False when the time runs out or the actor goes.
    static bool RunStatesUntil(const tbActorWatch& watch, const std::function<int32()>& stateOf, int32 state,
                               f32 seconds, std::vector<int32>& path, const std::function<void()>& afterFrame = {});

    tbGLTestContext m_gl;
    tbInputTestScope m_input;
    tbLogCapture m_log;
};
