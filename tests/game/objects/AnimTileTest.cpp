// The animated decor tile on a gameplay screen with real layers: where it stands and whether
// it shows each frame on a fixed and a parallax layer, the screen clock's and the shared gear
// frames, palette shift by play rate, the Japanese sequence and level data it cannot use.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "objects/AnimTile.h"
#include "render/tbRenderObject.h"
#include "system/tbPlatform.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbTestFrame.h"

namespace AnimTileTests {

namespace {

constexpr const char* kDecor = "decor.anb";

/// A tile that a subclass keeps hidden, as decor that hides itself does.
class HiddenTile : public AnimTile {
public:
    using AnimTile::AnimTile;
    void Hide() { m_visibleEnabled = false; }
};

class AnimTileTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        tbPlatform::GetInstance().SetLanguage(kLanguage_English);
        ObjectTestScreen::WriteDecor(kDecor);
    }
    void TearDown() override {
        m_screen.reset();
        tbPlatform::GetInstance().SetLanguage(kLanguage_English);
    }
    ObjectTestScreen& Screen(int32 mode = 0) {
        m_screen.reset();
        m_screen = std::make_unique<ObjectTestScreen>(mode);
        return *m_screen;
    }
    template <typename T = AnimTile>
    T* Tile(ObjectTestScreen::Properties properties, const tbVector3& position, const char* layer = "PF_MAIN") {
        properties.insert(properties.begin(), {"animResource", kDecor});
        const int32 index = m_screen->Layer(layer);
        tbSpawnPoint* point = m_screen->MakePoint(properties, position, 0, uint32(index));
        T* tile = new T(&m_screen->Env(), point, position, tbVector3(), index);
        m_screen->Env().AddActor(tile);
        return tile;
    }
    static uint32 DrawnFrame(const AnimTile* tile) { return tile->GetAnim()->GetRenderObject().m_frameNumber; }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(AnimTileTest, ItStandsOnItsLayerEveryFrame) {
    // Camera x per frame; a half-parallax layer moves half as far, and its depth is the tile's.
    const f32 cameraX[] = {0.0f, 10.0f, 20.0f, 20.0f};
    struct Case {
        const char* layer;
        f32 parallax, depth;
        tbVector3 atConstruction;
    } const cases[] = {
        {"PF_MAIN", 0.0f, 0.0f, tbVector3(2.0f, 1.2f, 0.0f)},              // layer 0: the offset alone
        {"BG_HILLS", 0.5f, 30.0f, tbVector3(2.0f, 1.2f, 30.0f - 0.001f)},  // any other: on the layer at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        ObjectTestScreen& screen = Screen();
        AnimTile* tile = Tile({{"animSequence", "idle"}}, tbVector3(2.8f, 1.2f, 0.0f), c.layer);
        EXPECT_NEAR(tile->GetPosition().x, c.atConstruction.x, 1e-4f);
        EXPECT_NEAR(tile->GetPosition().y, c.atConstruction.y, 1e-4f);
        EXPECT_NEAR(tile->GetPosition().z, c.atConstruction.z, 1e-4f);
        for (f32 x : cameraX) {
            screen.MoveCamera(x, 0.0f);
            screen.Frame();
            const f32 expectX = 2.0f + c.parallax * x;
            EXPECT_NEAR(tile->GetPosition().x, expectX, 1e-3f) << x;
            EXPECT_NEAR(tile->GetPosition().z, c.depth - AnimTile::kDepthNudge, 1e-4f);
            // The sprite took this frame's place, not the one from before the layers moved.
            EXPECT_NEAR(tile->GetAnim()->GetRenderObject().m_transform.m[3], expectX, 1e-3f) << x;
        }
    }
}

TEST_F(AnimTileTest, ItShowsOnlyWithItsLayer) {
    ObjectTestScreen& screen = Screen();
    AnimTile* tile = Tile({{"animSequence", "idle"}}, tbVector3(), "PF_SECRET");
    HiddenTile* hidden = Tile<HiddenTile>({{"animSequence", "idle"}}, tbVector3(), "PF_SECRET");
    hidden->Hide();
    screen.Frame();
    EXPECT_TRUE(tile->GetAnim()->IsVisible());
    EXPECT_FALSE(hidden->GetAnim()->IsVisible());

    // Hidden after the actors' update: the pass after the layers hides it in the same frame.
    const int32 secret = screen.Layer("PF_SECRET");
    screen.Env().Update(kFrame);
    screen.Layers().SetLayerVisible(secret, false);
    screen.Env().UpdatePostTransformObjects(kFrame);
    EXPECT_FALSE(tile->GetAnim()->IsVisible());
    screen.Layers().SetLayerVisible(secret, true);
    screen.Frame();
    EXPECT_TRUE(tile->GetAnim()->IsVisible());
    EXPECT_FALSE(hidden->GetAnim()->IsVisible());
    EXPECT_EQ(tile->GetAnim()->GetRenderObject().m_flags & tbRenderObject::kFlag_NoRepeat, 0u);
}

TEST_F(AnimTileTest, InAVersusScreenTilesLeaveTheScreenWrapAndStayVisible) {
    ObjectTestScreen& screen = Screen(gkEnv::kMode_Battle);
    AnimTile* tile = Tile({{"animSequence", "idle"}}, tbVector3());
    screen.Frame();
    EXPECT_NE(tile->GetAnim()->GetRenderObject().m_flags & tbRenderObject::kFlag_NoRepeat, 0u);
    EXPECT_TRUE(tile->GetAnim()->IsVisible());
}

TEST_F(AnimTileTest, EnvTimeFramesFollowTheScreenClock) {
    // "idle" has four frames of 0.1 s.
    const struct {
        f32 clock;
        uint32 frame;
    } cases[] = {{0.05f, 0}, {0.12f, 1}, {0.29f, 2}, {0.35f, 3}, {0.47f, 0}, {1.25f, 0}, {1.33f, 1}};
    for (const auto& c : cases) {
        ObjectTestScreen& screen = Screen();
        AnimTile* tile = Tile({{"animSequence", "idle"}, {"envTime", "1"}}, tbVector3());
        EXPECT_TRUE(tile->UsesEnvTime());
        screen.Frame(c.clock);
        EXPECT_EQ(DrawnFrame(tile), c.frame) << c.clock;
    }
    // A torch lit later agrees with one that has burned for a while.
    ObjectTestScreen& screen = Screen();
    AnimTile* first = Tile({{"animSequence", "idle"}, {"envTime", "1"}}, tbVector3());
    for (int32 i = 0; i < 37; ++i) screen.Frame();
    AnimTile* second = Tile({{"animSequence", "idle"}, {"envTime", "1"}}, tbVector3(3.0f, 0.0f, 0.0f));
    for (int32 i = 0; i < 20; ++i) {
        screen.Frame();
        EXPECT_EQ(DrawnFrame(second), DrawnFrame(first)) << i;
    }
}

TEST_F(AnimTileTest, GearsShareTheScreensGearFrameAndBannersAreScaled) {
    ObjectTestScreen& screen = Screen();
    const f32 gearStep = 7.0f / 60.0f + 0.001f;
    AnimTile* first = Tile({{"animSequence", "gear"}}, tbVector3());
    AnimTile* plain = Tile({{"animSequence", "idle"}}, tbVector3());
    EXPECT_TRUE(first->IsGear());
    EXPECT_FALSE(plain->IsGear());
    screen.Frame(gearStep);
    screen.Frame(gearStep);
    AnimTile* second = Tile({{"animSequence", "gear"}}, tbVector3(1.6f, 0.0f, 0.0f));
    int32 changes = 0;
    uint32 last = DrawnFrame(first);
    for (int32 i = 0; i < 6; ++i) {
        screen.Frame(gearStep);
        const uint32 expected = uint32(ObjectTestScreen::kGearFirstFrame + screen.Env().GetTileFrameB());
        EXPECT_EQ(DrawnFrame(first), expected) << i;
        EXPECT_EQ(DrawnFrame(second), expected) << i;
        changes += DrawnFrame(first) != last ? 1 : 0;
        last = DrawnFrame(first);
    }
    EXPECT_EQ(changes, 6) << "a step every 7/60 s";

    AnimTile* banner = Tile({{"animSequence", "banner"}}, tbVector3());
    EXPECT_FLOAT_EQ(banner->GetTransform().GetScale().x, AnimTile::kScaleHack);
    EXPECT_FLOAT_EQ(banner->GetTransform().GetScale().y, AnimTile::kScaleHack);
    EXPECT_FLOAT_EQ(plain->GetTransform().GetScale().x, 1.0f);
}

TEST_F(AnimTileTest, PaletteShiftGrowsWithThePlayRate) {
    struct Case {
        const char* layer;
        const char* rate;  ///< null: the key is absent
        bool disabled;
        f32 shift, applied;  ///< after three frames of 0.1 s
    } const cases[] = {
        {"BG_PAL", nullptr, false, 0.0f, 0.0f},
        {"BG_PAL", "1.0", false, 0.0f, 0.0f},
        {"BG_PAL", "0.5", false, 0.15f, 0.15f},
        {"BG_PAL", "0.5", true, 0.15f, 0.0f},
        {"BG_PAL", "2", false, 0.6f, 0.6f},
        {"PF_MAIN", "0.5", false, 0.0f, 0.0f},  // a layer of plain colour gives no palette
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layer) + " " + (c.rate ? c.rate : "-") + (c.disabled ? " disabled" : ""));
        ObjectTestScreen& screen = Screen();
        ObjectTestScreen::Properties properties = {{"animSequence", "idle"}, {"paletteLayer", "1"}};
        if (c.rate) properties.push_back({"animPlayrate", c.rate});
        if (c.disabled) properties.push_back({"paletteShiftDisable", "1"});
        AnimTile* tile = Tile(properties, tbVector3(), c.layer);
        EXPECT_FLOAT_EQ(tile->GetAnim()->GetSpeed(), c.rate ? f32(std::atof(c.rate)) : 1.0f);
        for (int32 i = 0; i < 3; ++i) screen.Frame(0.1f);
        EXPECT_NEAR(tile->GetPaletteShift(), c.shift, 1e-5f);
        EXPECT_NEAR(tile->GetAnim()->GetRenderObject().m_paletteCyclePhase, c.applied, 1e-5f);
        // The frames are drawn with the layer's palette image.
        EXPECT_EQ(tile->GetAnim()->GetRenderObject().m_palette, screen.Layers().GetLayerPalette(screen.Layer(c.layer)));
    }
}

TEST_F(AnimTileTest, TheJapaneseSequenceFollowsTheLanguageAtFullSpeed) {
    ObjectTestScreen& screen = Screen();
    AnimTile* tile =
        Tile({{"animSequence", "idle"}, {"animSequenceJPN", "idleJPN"}, {"animPlayrate", "2"}}, tbVector3());
    screen.Frame();
    EXPECT_TRUE(tile->GetAnim()->IsPlaying("idle"));
    EXPECT_FLOAT_EQ(tile->GetAnim()->GetSpeed(), 2.0f);
    tbPlatform::GetInstance().SetLanguage(kLanguage_JapaneseKana);
    screen.Frame();
    EXPECT_TRUE(tile->GetAnim()->IsPlaying("idleJPN"));
    EXPECT_FLOAT_EQ(tile->GetAnim()->GetSpeed(), 1.0f);
    tbPlatform::GetInstance().SetLanguage(kLanguage_English);
    screen.Frame();
    EXPECT_TRUE(tile->GetAnim()->IsPlaying("idle"));
    EXPECT_FLOAT_EQ(tile->GetAnim()->GetSpeed(), 1.0f);
}

TEST_F(AnimTileTest, LevelDataItCannotUseIsLoggedNotAsserted) {
    ObjectTestScreen& screen = Screen();
    tbLogCapture log;
    // A layer index beyond the level's layers stands for layer 0.
    const int32 layers = int32(screen.Layers().GetLayerCount());
    for (int32 index : {layers, -1, 200}) {
        tbSpawnPoint* point = screen.MakePoint({{"animResource", kDecor}, {"animSequence", "idle"}});
        auto* tile = new AnimTile(&screen.Env(), point, tbVector3(2.8f, 0.0f, 0.0f), tbVector3(), index);
        screen.Env().AddActor(tile);
        EXPECT_EQ(tile->GetLayerIndex(), 0) << index;
    }
    EXPECT_TRUE(log.Contains("layer 200 is not one of the level's")) << log.Text();
    // Without "animResource" a tile has no sprite; both of its updates do nothing else.
    auto* bare = new AnimTile(&screen.Env(), screen.MakePoint({{"animSequence", "idle"}}), tbVector3(), tbVector3(), 0);
    screen.Env().AddActor(bare);
    // A sequence the bundle lacks leaves the sprite without frames.
    AnimTile* unknown = Tile({{"animSequence", "nothing"}, {"envTime", "1"}}, tbVector3());
    for (int32 i = 0; i < 3; ++i) screen.Frame();
    EXPECT_EQ(bare->GetAnim(), nullptr);
    EXPECT_EQ(unknown->GetAnim()->GetFrameCount(), 0);
    EXPECT_FALSE(log.Contains("tbAssert!")) << log.Text();
}

TEST_F(AnimTileTest, ATileIsRegisteredForItsLifeWithTheScreen) {
    ObjectTestScreen& screen = Screen();
    const int32 before = screen.Env().GetPostTransformObjectCount();
    AnimTile* tile = Tile({{"animSequence", "idle"}}, tbVector3());
    EXPECT_EQ(screen.Env().GetPostTransformObjectCount(), before + 1);
    EXPECT_EQ(tile->GetRegisteredEnv(), &screen.Env());
    tile->DeleteActor();
    EXPECT_EQ(screen.Env().GetPostTransformObjectCount(), before);
}

}  // namespace

}  // namespace AnimTileTests
