#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ObjectTestScreen.h"
#include "core/tbTypes.h"
#include "framework/gkEnv.h"
#include "tbGLTestContext.h"

/// A confetti test on an object test screen: a fresh session with player type 0, the game flow
/// standing in the hub state with no worlds, the camera at the origin, the fairy's confetti
/// bundle in the folder and the random draws seeded the same for every test.
class ConfettiScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// The bundles a test needs beyond the fairy's, written before the random draws are seeded.
    virtual void WriteBundles() {}

    /// Moves the game flow (with no worlds) to `state` and runs it until the change is done.
    static void GoToState(int32 state);
    /// A bundle of `count` sequences of `framesEach` 4 x 4 frames, a colour per sequence; with
    /// `node` every frame carries the horns' "confetti" point at (8, 4) pixels.
    static void WriteBundle(const std::string& path, const char* const* sequences, int32 count, int32 framesEach,
                            bool node);

    template <typename T>
    T* Add(T* actor) {
        m_screen->Env().AddActor(actor);
        return actor;
    }
    /// Frames of the screen for `seconds`.
    void Run(f32 seconds);

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};
