// On a software rasteriser a figure's quad is drawn only where its texels are not clear, and
// with the shader variant that throws nothing away where none is: scenes of the sample data
// read back from the main target are the same, byte for byte, with and without.
#include <set>
#include <vector>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "render/tbKeptTexelDraw.h"
#include "render/tbRenderTarget.h"

namespace KeptTexelFrameTests {

namespace {

class KeptTexelFrameTest : public SampleGameTest {
protected:
    void TearDown() override {
        tbKeptTexelDraw::SetEnabled(true);
        SampleGameTest::TearDown();
    }

    std::vector<uint32> Draw(bool kept) {
        tbKeptTexelDraw::SetEnabled(kept);
        RenderFrame();
        uint32 w = 0, h = 0;
        tbRenderTarget::GetTargetSize(0, &w, &h);
        return tbGLTestContext::ReadPixels(0, 0, int32(w), int32(h));
    }
};

TEST_F(KeptTexelFrameTest, ScenesDrawTheSameFrameWithTheirFiguresCutToTheirTexels) {
    LoadMenuAssets();
    BuildHeroes();
    const struct {
        const char* what;
        int32 state;
        bool cuts;  ///< the scene has a figure mostly clear (the HUD's strip)
    } scenes[] = {
        {"the first stage", GAMESTATE_PLAINS, true},
        {"the enemy gym", GAMESTATE_ENEMY_GYM, true},
        {"the title menu", GAMESTATE_MENU_TITLE, false},
        {"a versus arena", GAMESTATE_BATTLE_GYM, false},
    };
    for (const auto& scene : scenes) {
        Enter(scene.state, 200, kFrameStep);
        ASSERT_EQ(scene.state, tbGameFlow::GetState()) << scene.what;
        StepFrames(60);
        const std::vector<uint32> whole = Draw(false);
        tbKeptTexelDraw::ResetStats();
        const std::vector<uint32> kept = Draw(true);
        const tbKeptTexelDraw::Stats stats = tbKeptTexelDraw::GetStats();
        if (scene.cuts) {
            EXPECT_GT(stats.cutQuads, 0u) << scene.what;
            EXPECT_GT(stats.opaqueDraws, 0u) << scene.what;
        }
        ASSERT_EQ(whole.size(), kept.size());
        size_t differ = 0;
        std::set<uint32> colours;
        for (size_t i = 0; i < whole.size(); ++i) {
            if (whole[i] != kept[i]) ++differ;
            if (colours.size() < 64) colours.insert(whole[i]);
        }
        // A scene, not a cleared screen: the comparison would say nothing about a blank one.
        EXPECT_GE(colours.size(), 8u) << scene.what;
        EXPECT_EQ(0u, differ) << scene.what << ": pixels that differ";
    }
}

}  // namespace

}  // namespace KeptTexelFrameTests
