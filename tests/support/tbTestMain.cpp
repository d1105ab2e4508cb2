// Test entry: a headless environment unless the developer's own display is wanted.
#include <gtest/gtest.h>

#include <cstdlib>

#include "math/tbRandom.h"
#include "tbTempFolder.h"
#include "text/tbFont.h"

namespace {

/// Fonts stay cached for the whole process, as in the game; the game frees them at shutdown,
/// and so does a test program once its tests have run.
class FontCacheRelease : public ::testing::Environment {
public:
    void TearDown() override { tbFont::FreeAll(); }
};

/// The engine-wide stream seeds itself from the performance counter, so a test that draws from
/// it without seeding would see other numbers on every run: one run in many would find no blow
/// or no dive. Every test starts from the same seed instead; a test that wants its own seeds it.
class FixedRandomSeed : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { tbRandom::Seed(kTestSeed); }

private:
    static constexpr uint32 kTestSeed = 12345u;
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
    ::testing::UnitTest::GetInstance()->listeners().Append(new FixedRandomSeed);
    return RUN_ALL_TESTS();
}
