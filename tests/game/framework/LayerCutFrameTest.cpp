// The layer draws skip quads that cannot show (no pixel, every texel thrown away, behind
// what nearer layers wrote into the depth buffer): scenes of the sample data read back from the
// main target are the same, byte for byte, with and without leaving them out.
#include <GLES2/gl2.h>

#include <set>
#include <vector>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "render/tbBackdropBase.h"
#include "render/tbRenderTarget.h"
#include "world/tbLayerOcclusion.h"

namespace LayerCutFrameTests {

namespace {

class LayerCutFrameTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        // The backdrop base would leave the sky's quads, which the cut skips, out as well.
        tbBackdropBase::SetEnabled(false);
    }

    void TearDown() override {
        tbBackdropBase::SetEnabled(true);
        tbLayerOcclusion::SetEnabled(true);
        SampleGameTest::TearDown();
    }

    std::vector<uint32> Draw(bool cut) {
        tbLayerOcclusion::SetEnabled(cut);
        tbLayerOcclusion::ResetSkipped();
        RenderFrame();
        uint32 w = 0, h = 0;
        tbRenderTarget::GetTargetSize(0, &w, &h);
        return tbGLTestContext::ReadPixels(0, 0, int32(w), int32(h));
    }
};

TEST_F(LayerCutFrameTest, ScenesDrawTheSameFrameWithAndWithoutTheLeftOutQuads) {
    LoadMenuAssets();
    BuildHeroes();
    const struct {
        const char* what;
        int32 state;
        bool leavesOut;  ///< the scene has layer quads behind nearer ones
    } scenes[] = {
        {"the first stage", GAMESTATE_PLAINS, true},
        {"the title menu", GAMESTATE_MENU_TITLE, false},
        {"a versus arena", GAMESTATE_BATTLE_GYM, false},
    };
    for (const auto& scene : scenes) {
        Enter(scene.state, 200, kFrameStep);
        ASSERT_EQ(scene.state, tbGameFlow::GetState()) << scene.what;
        StepFrames(60);
        const std::vector<uint32> whole = Draw(false);
        ASSERT_EQ(0u, tbLayerOcclusion::GetSkippedQuads()) << scene.what;
        const std::vector<uint32> cut = Draw(true);
        if (scene.leavesOut) {
            EXPECT_GT(tbLayerOcclusion::GetSkippedQuads(), 0u) << scene.what;
        }
        ASSERT_EQ(whole.size(), cut.size());
        size_t differ = 0;
        std::set<uint32> colours;
        for (size_t i = 0; i < whole.size(); ++i) {
            if (whole[i] != cut[i]) ++differ;
            if (colours.size() < 64) colours.insert(whole[i]);
        }
        // A scene, not a cleared screen: the comparison would say nothing about a blank one.
        EXPECT_GE(colours.size(), 16u) << scene.what;
        EXPECT_EQ(0u, differ) << scene.what << ": pixels that differ";
    }
}

}  // namespace

}  // namespace LayerCutFrameTests
