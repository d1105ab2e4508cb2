// Test entry: a headless environment unless the developer's own display is wanted.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tbTempFolder.h"
#include "text/tbFont.h"

namespace {

/// Fonts stay cached for the whole process, as in the game; the game frees them at shutdown,
/// and so does a test program once its tests have run.
class FontCacheRelease : public ::testing::Environment {
public:
    void TearDown() override { tbFont::FreeAll(); }
};

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("TB_HEADLESS", "1", 0);
    if (!std::getenv("DISPLAY")) setenv("EGL_PLATFORM", "surfaceless", 0);
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    // Before any test: the children of death tests must find the run folder to use.
    tbTempFolder::StartRun();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new FontCacheRelease);
    return RUN_ALL_TESTS();
}
