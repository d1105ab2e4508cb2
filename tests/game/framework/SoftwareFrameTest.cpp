// What the software rasteriser's frames save (figures drawn only where their texels are not
// clear, and without the discard where none is; clears made as copies of a cleared target)
// leaves the frame as it was: scenes of the sample data read back from the main target are
// the same, byte for byte, with each saving and without it.
#include <algorithm>
#include <set>
#include <vector>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "render/tbKeptTexelDraw.h"
#include "render/tbRenderTarget.h"

namespace SoftwareFrameTests {

namespace {

/// One saving: how to turn it on and off, and how many times it was made so far.
struct Saving {
    const char* what;
    void (*use)(bool);
    uint64 (*made)();
    /// Scenes that must make it (by state); the others may.
    std::vector<int32> madeIn;
};

uint64 CutQuads() { return tbKeptTexelDraw::GetStats().cutQuads; }
uint64 OpaqueDraws() { return tbKeptTexelDraw::GetStats().opaqueDraws; }

class SoftwareFrameTest : public SampleGameTest {
protected:
    void TearDown() override {
        tbKeptTexelDraw::SetEnabled(true);
        tbRenderTarget::SetClearByCopy(true);
        SampleGameTest::TearDown();
    }

    /// The frame with the saving on or off; on, a first frame lets it take what it keeps
    /// from one frame to the next (the cleared copy) first.
    std::vector<uint32> Draw(const Saving& saving, bool on) {
        saving.use(on);
        if (on) RenderFrame();
        RenderFrame();
        uint32 w = 0, h = 0;
        tbRenderTarget::GetTargetSize(0, &w, &h);
        return tbGLTestContext::ReadPixels(0, 0, int32(w), int32(h));
    }
};

TEST_F(SoftwareFrameTest, ScenesDrawTheSameFrameWithEachSavingAndWithout) {
    LoadMenuAssets();
    BuildHeroes();
    const Saving savings[] = {
        {"figures cut to their kept texels",
         &tbKeptTexelDraw::SetEnabled,
         &CutQuads,
         {GAMESTATE_PLAINS, GAMESTATE_ENEMY_GYM}},
        {"figures without the discard",
         &tbKeptTexelDraw::SetEnabled,
         &OpaqueDraws,
         {GAMESTATE_PLAINS, GAMESTATE_ENEMY_GYM, GAMESTATE_BATTLE_GYM}},
        {"clears as copies",
         &tbRenderTarget::SetClearByCopy,
         &tbRenderTarget::GetCopiedClears,
         {GAMESTATE_PLAINS, GAMESTATE_ENEMY_GYM, GAMESTATE_MENU_TITLE, GAMESTATE_BATTLE_GYM}},
    };
    const struct {
        const char* what;
        int32 state;
    } scenes[] = {
        {"the first stage", GAMESTATE_PLAINS},
        {"the enemy gym", GAMESTATE_ENEMY_GYM},
        {"the title menu", GAMESTATE_MENU_TITLE},
        {"a versus arena", GAMESTATE_BATTLE_GYM},
    };
    for (const auto& scene : scenes) {
        Enter(scene.state, 200, kFrameStep);
        ASSERT_EQ(scene.state, tbGameFlow::GetState()) << scene.what;
        StepFrames(60);
        for (const Saving& saving : savings) {
            const std::vector<uint32> without = Draw(saving, false);
            const uint64 before = saving.made();
            const std::vector<uint32> with = Draw(saving, true);
            const bool mustMake =
                std::find(saving.madeIn.begin(), saving.madeIn.end(), scene.state) != saving.madeIn.end();
            if (mustMake) {
                EXPECT_GT(saving.made(), before) << scene.what << ", " << saving.what;
            }
            ASSERT_EQ(without.size(), with.size());
            size_t differ = 0;
            std::set<uint32> colours;
            for (size_t i = 0; i < without.size(); ++i) {
                if (without[i] != with[i]) ++differ;
                if (colours.size() < 64) colours.insert(without[i]);
            }
            // A scene, not a cleared screen: the comparison would say nothing about a blank one.
            EXPECT_GE(colours.size(), 8u) << scene.what;
            EXPECT_EQ(0u, differ) << scene.what << ", " << saving.what << ": pixels that differ";
        }
    }
}

}  // namespace

}  // namespace SoftwareFrameTests
