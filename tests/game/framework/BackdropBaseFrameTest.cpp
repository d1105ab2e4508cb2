// On a software rasteriser the world's farthest layers are painted on the CPU into the picture
// a frame starts from and left out of the rasteriser's work: scenes of the sample data read
// back from the main target are the same, byte for byte, with and without.
#include <set>
#include <vector>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "math/tbShape.h"
#include "render/tbBackdropBase.h"
#include "render/tbRenderObject.h"
#include "render/tbRenderPass.h"
#include "render/tbRenderTarget.h"
#include "render/tbShapeDraw.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerBatch.h"
#include "world/tbLayerManager.h"

namespace BackdropBaseFrameTests {

namespace {

/// Hides a layer batch when the world pass reaches it: after the frame's plan was made with the
/// batch in it and before the batch draws.
class HideBatchOnDraw final : public tbRenderObject {
public:
    explicit HideBatchOnDraw(tbLayerBatch* batch) : m_batch(batch) {}
    void Draw() override { m_batch->m_visible = 0; }

private:
    tbLayerBatch* m_batch;
};

class BackdropBaseFrameTest : public SampleGameTest {
protected:
    void TearDown() override {
        tbBackdropBase::SetEnabled(true);
        SampleGameTest::TearDown();
    }

    std::vector<uint32> Draw(bool base) {
        // Shown again before each frame, so that its plan takes the batch in.
        if (m_hiddenInFrame) m_hiddenInFrame->m_visible = 1;
        tbBackdropBase::SetEnabled(base);
        RenderFrame();
        uint32 w = 0, h = 0;
        tbRenderTarget::GetTargetSize(0, &w, &h);
        return tbGLTestContext::ReadPixels(0, 0, int32(w), int32(h));
    }

    /// Draws the scene without and with the base (or with it first, `basedFirst`, after a frame
    /// the caller drew with it, whose pictures the base keeps) and compares; returns the stats
    /// of the frame drawn with it.
    tbBackdropBase::Stats Compare(const char* what, bool basedFirst = false) {
        std::vector<uint32> plain;
        if (!basedFirst) plain = Draw(false);
        tbBackdropBase::ResetStats();
        const std::vector<uint32> based = Draw(true);
        const tbBackdropBase::Stats stats = tbBackdropBase::GetStats();
        if (basedFirst) plain = Draw(false);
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

    tbLayerBatch* m_hiddenInFrame = nullptr;
};

TEST_F(BackdropBaseFrameTest, ScenesDrawTheSameFrameFromTheBase) {
    LoadMenuAssets();
    BuildHeroes();
    const struct {
        const char* what;
        int32 state;
        bool based;  ///< the scene's world has plain layers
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
        Draw(true);
        const tbBackdropBase::Stats stats = Compare(scene.what, true);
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
            // The frame before stood elsewhere: nothing the base kept of it may show.
            Draw(true);
            StepFrames(3);
            const tbBackdropBase::Stats stats = Compare("a frame of the glide", true);
            inBase += stats.quadsInBase;
        }
    }
    EXPECT_GT(inBase, 0u);
}

TEST_F(BackdropBaseFrameTest, DrawsTheBaseCannotStandForDrawTheSameFrameAsWithout) {
    LoadMenuAssets();
    BuildHeroes();
    Enter(GAMESTATE_PLAINS, 200, kFrameStep);
    ASSERT_EQ(GAMESTATE_PLAINS, tbGameFlow::GetState());
    StepFrames(30);
    tbLayerManager* layers = World()->GetLayerManager(0);
    ASSERT_NE(nullptr, layers);
    tbLayerBatch* sky = layers->GetLayerFirstBatch(layers->GetLayerIndex("BG_SKY"));
    ASSERT_NE(nullptr, sky);
    tbVector3 centre;
    Screen()->GetGameCamera()->GetViewCentre(&centre);
    // A box over the middle of the view, where the sky shows between the stage's tiles.
    const tbShape box(tbVector3(centre.x, centre.y, 0.0f), 6.0f, 4.0f, 0.0f);

    enum Fallback { kTranslucentBeforeLayers, kDepthTestBehindLayers, kLayerHidden };
    const struct {
        const char* what;
        Fallback fallback;
        tbRenderPass* shapePass;  ///< null: no shape
        f32 shapeDepth;           ///< from the sky's
        uint32 shapeColour;
    } cases[] = {
        // Farther than the stage's tiles, nearer than the clouds and the sky: it blends while
        // they are still to come.
        {"a translucent shape before the farther layers", kTranslucentBeforeLayers, &passWorld, -20.0f, 0x80ff40c0u},
        // Drawn after every layer, testing depth: the sky's depth hides it.
        {"a shape behind the sky, testing depth after it", kDepthTestBehindLayers, &passWorldBlend, 10.0f, 0xff00ff00u},
        {"the sky hidden after the plan", kLayerHidden, nullptr, 0.0f, 0u},
    };
    for (const auto& c : cases) {
        tbShapeDraw shape(c.shapePass, 2, 0);
        if (c.shapePass) {
            shape.AddRect(box, c.shapeColour, true);
            shape.SetPosition(tbVector3(0.0f, 0.0f, sky->GetSortDepth() + c.shapeDepth));
            shape.Update(0.0f);
        }
        HideBatchOnDraw hide(sky);
        if (c.fallback == kLayerHidden) {
            // First in the world pass.
            hide.m_transform.m[11] = -1000.0f;
            passWorld.AddRenderObject(&hide);
            m_hiddenInFrame = sky;
        }
        const tbBackdropBase::Stats stats = Compare(c.what);
        m_hiddenInFrame = nullptr;
        sky->m_visible = 1;
        EXPECT_EQ(1u, stats.frames) << c.what;
        switch (c.fallback) {
            case kTranslucentBeforeLayers:
                // The stage's tiles had drawn from the base: the clear colour comes back only
                // where nothing at all was drawn yet.
                EXPECT_GT(stats.quadsInBase, 0u) << c.what;
                EXPECT_EQ(1u, stats.abandoned) << c.what;
                break;
            case kDepthTestBehindLayers:
                EXPECT_GT(stats.depthWrites, 0u) << c.what;
                EXPECT_EQ(0u, stats.abandoned) << c.what;
                break;
            case kLayerHidden:
                // The layers in front drew from the base; the sky never came.
                EXPECT_GT(stats.quadsInBase, 0u) << c.what;
                EXPECT_EQ(1u, stats.abandoned) << c.what;
                break;
        }
    }
}

}  // namespace

}  // namespace BackdropBaseFrameTests
