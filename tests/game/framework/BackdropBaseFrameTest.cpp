// On a software rasteriser the world's farthest layers are painted on the CPU into the picture
// a frame starts from and left out of the rasteriser's work: scenes of the sample data read
// back from the main target are the same, byte for byte, with and without.
#include <set>
#include <vector>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "render/tbBackdropBase.h"
#include "render/tbRenderTarget.h"

namespace BackdropBaseFrameTests {

namespace {

class BackdropBaseFrameTest : public SampleGameTest {
protected:
    void TearDown() override {
        tbBackdropBase::SetEnabled(true);
        SampleGameTest::TearDown();
    }

    std::vector<uint32> Draw(bool base) {
        tbBackdropBase::SetEnabled(base);
        RenderFrame();
        uint32 w = 0, h = 0;
        tbRenderTarget::GetTargetSize(0, &w, &h);
        return tbGLTestContext::ReadPixels(0, 0, int32(w), int32(h));
    }

    /// Draws the scene without and with the base and compares; returns the stats of the
    /// frame drawn with it.
    tbBackdropBase::Stats Compare(const char* what) {
        const std::vector<uint32> plain = Draw(false);
        tbBackdropBase::ResetStats();
        const std::vector<uint32> based = Draw(true);
        const tbBackdropBase::Stats stats = tbBackdropBase::GetStats();
        EXPECT_EQ(plain.size(), based.size()) << what;
        size_t differ = 0;
        std::set<uint32> colours;
        for (size_t i = 0; i < plain.size() && i < based.size(); ++i) {
            if (plain[i] != based[i]) ++differ;
            if (colours.size() < 64) colours.insert(plain[i]);
        }
        // A scene, not a cleared screen: the comparison would say nothing about a blank one.
        EXPECT_GE(colours.size(), 8u) << what;
        EXPECT_EQ(0u, differ) << what << ": pixels that differ";
        return stats;
    }
};

TEST_F(BackdropBaseFrameTest, ScenesDrawTheSameFrameFromTheBase) {
    LoadMenuAssets();
    BuildHeroes();
    const struct {
        const char* what;
        int32 state;
        bool based;  ///< the scene's world ends in plain layers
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
        const tbBackdropBase::Stats stats = Compare(scene.what);
        if (scene.based) {
            EXPECT_EQ(1u, stats.frames) << scene.what;
            EXPECT_GT(stats.quadsInBase, 0u) << scene.what;
        }
    }
}

TEST_F(BackdropBaseFrameTest, AMovingCameraDrawsTheSameFrames) {
    LoadMenuAssets();
    BuildHeroes();
    Enter(GAMESTATE_PLAINS, 200, kFrameStep);
    ASSERT_EQ(GAMESTATE_PLAINS, tbGameFlow::GetState());
    StepFrames(30);
    // The camera glides to each room in turn: the layers stand at other fractions of a pixel
    // in every frame on the way.
    uint64 inBase = 0;
    for (const f32 centre : {40.0f, 80.0f, 20.0f}) {
        ShowRoom(centre);
        for (int32 i = 0; i < 4; ++i) {
            StepFrames(3);
            inBase += Compare("a frame of the glide").quadsInBase;
        }
    }
    EXPECT_GT(inBase, 0u);
}

}  // namespace

}  // namespace BackdropBaseFrameTests
