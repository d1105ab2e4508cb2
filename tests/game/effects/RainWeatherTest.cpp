// The weather object: "clouds" darkening "BG" through its swaps once the camera is above it,
// "rain" building its six layers as the camera passes, "clearrain" hiding them, the idle
// object and the layers a level lacks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ObjectTestScreen.h"
#include "effects/RainWeather.h"
#include "framework/gkEnv.h"
#include "tbGLTestContext.h"
#include "tbLayerWriter.h"
#include "tbLogCapture.h"
#include "world/tbLayerManager.h"
#include "tbTestFrame.h"

namespace RainWeatherTests {

namespace {

constexpr const char* kWeatherLayers = "weather_test.ltb";
const char* const kRain[] = {"BGSpaceRain1", "BGSpaceRain2", "BGSpaceRain3",
                             "BGSpaceRain4", "BGSpaceRain5", "BGSpaceRain6"};

tbLayerWriter::Image Solid(uint32 colour, uint32 w, uint32 h) {
    tbLayerWriter::Image image;
    image.width = w;
    image.height = h;
    image.pixels.assign(w * h, colour);
    return image;
}

/// A sky "BG" of an indexed image with swaps 1-7 and six plain rain layers (or none with
/// `withRain` false), all hidden but the sky.
void WriteWeatherLayers(bool withRain) {
    tbLayerWriter w(16, 25, 15);
    const uint32 plain = w.AddImage(Solid(0xff808080u, 16, 16));
    tbLayerWriter::Image sky = Solid(0xff0000ffu, 16, 16);
    sky.compress = true;
    for (int32 s = 0; s <= 7; ++s) sky.palettes[s] = int32(w.AddImage(Solid(0xff000000u | uint32(0x20 * s), 4, 1)));
    const uint32 skyImage = w.AddImage(sky);
    const uint32 uv = w.AddUvs({0.0f, 0.0f, 1.0f, 1.0f});
    std::vector<std::string> names = {"BG"};
    if (withRain)
        for (const char* name : kRain) names.push_back(name);
    for (const std::string& name : names) {
        tbLayerWriter::Layer layer;
        layer.name = name;
        layer.depth = 40.0f;
        layer.batches = {{1, name == "BG" ? skyImage : plain, 0, 0, uv}};
        layer.roomsAcross = layer.roomsDown = 1;
        std::vector<uint16> room(25 * 15, 0);
        room[0] = 0x8001;
        layer.rooms.push_back(room);
        w.AddLayer(layer);
    }
    std::string error;
    ASSERT_TRUE(w.WriteFile(kWeatherLayers, &error)) << error;
}

class RainWeatherTest : public ::testing::Test {
protected:
    void Load(bool withRain = true) {
        m_screen = std::make_unique<ObjectTestScreen>();
        WriteWeatherLayers(withRain);
        ASSERT_TRUE(m_layers.Load(kWeatherLayers));
        m_layers.SetCamera(&m_screen->Camera());
        m_screen->Env().SetLayerManager(&m_layers);
        if (withRain)
            for (const char* name : kRain) m_layers.SetLayerVisible(m_layers.GetLayerIndex(name), false);
    }
    void TearDown() override {
        if (m_screen) m_screen->Env().SetLayerManager(&m_screen->Layers());
    }
    RainWeather* Make(const char* key, f32 x, f32 y) {
        ObjectTestScreen::Properties keys;
        if (key) keys.push_back({key, "1"});
        return m_screen->Spawn<RainWeather>(keys, tbVector3(x, y, 0), tbVector3());
    }
    uint32 Swap() { return m_layers.GetLayerPaletteSwap(m_layers.GetLayerIndex("BG")); }
    bool Shown(const char* name) { return m_layers.IsLayerVisible(m_layers.GetLayerIndex(name)); }
    std::string RainShown() {
        std::string shown;
        for (int32 i = 0; i < 6; ++i) shown += Shown(kRain[i]) ? char('1' + i) : '-';
        return shown;
    }
    void Run(f32 seconds) {
        for (int32 i = 0, n = int32(seconds / kFrame + 0.5f); i < n; ++i) m_screen->Frame(kFrame);
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    tbLayerManager m_layers;
};

TEST_F(RainWeatherTest, CloudsDarkenTheSkyOnceTheCameraIsAbove) {
    Load();
    RainWeather* clouds = Make("clouds", 0, 10);
    Run(1.0f);
    EXPECT_EQ(clouds->GetState(), RainWeather::kState_CloudsWaiting);
    EXPECT_EQ(Swap(), 0u) << "the camera is below the object";
    m_screen->MoveCamera(0, 20);
    m_screen->Frame(kFrame);  // asks to darken
    m_screen->Frame(kFrame);  // the first step at once
    EXPECT_EQ(clouds->GetState(), RainWeather::kState_CloudsDarkening);
    EXPECT_EQ(Swap(), 1u);
    const struct {
        f32 after;
        uint32 swap;
    } trace[] = {{6.0f, 1}, {0.5f, 2}, {6.25f, 3}, {6.25f, 4}, {6.25f, 5}, {6.25f, 6}, {6.25f, 7}, {30.0f, 7}};
    for (const auto& t : trace) {
        Run(t.after);
        EXPECT_EQ(Swap(), t.swap) << "after " << t.after;
    }
    EXPECT_EQ(clouds->GetStep(), 7);
    EXPECT_TRUE(Shown("BG"));
}

TEST_F(RainWeatherTest, CloudsWaitWhileTheSkyAlreadyShowsASwap) {
    Load();
    m_layers.SetLayerPaletteSwap(m_layers.GetLayerIndex("BG"), 2);
    RainWeather* clouds = Make("clouds", 0, -10);
    Run(1.0f);
    EXPECT_EQ(clouds->GetState(), RainWeather::kState_CloudsWaiting);
    EXPECT_EQ(Swap(), 2u);
}

TEST_F(RainWeatherTest, RainBuildsLayerByLayerAsTheCameraPasses) {
    Load();
    RainWeather* rain = Make("rain", 10, 0);
    m_screen->Frame(kFrame);
    EXPECT_EQ(Swap(), 7u) << "rain darkens the sky at once";
    Run(1.0f);
    EXPECT_EQ(RainShown(), "------");
    m_screen->MoveCamera(11, 0);
    m_screen->Frame(kFrame);
    m_screen->Frame(kFrame);
    EXPECT_EQ(rain->GetState(), RainWeather::kState_RainBuilding);
    EXPECT_EQ(RainShown(), "----5-");
    const struct {
        f32 after;
        const char* shown;
    } trace[] = {{1.9f, "----5-"}, {0.2f, "---45-"}, {2.0f, "--345-"},
                 {2.0f, "-2345-"}, {2.0f, "12345-"}, {10.0f, "12345-"}};
    for (const auto& t : trace) {
        Run(t.after);
        EXPECT_EQ(RainShown(), t.shown) << "after " << t.after;
    }
    m_screen->MoveCamera(171, 0);
    Run(0.1f);
    EXPECT_EQ(rain->GetState(), RainWeather::kState_RainFull);
    EXPECT_EQ(RainShown(), "123456");
}

TEST_F(RainWeatherTest, FullRainComesAtOnceWhenTheCameraIsFarPast) {
    Load();
    m_screen->MoveCamera(200, 0);
    RainWeather* rain = Make("rain", 10, 0);
    Run(0.1f);
    EXPECT_EQ(rain->GetState(), RainWeather::kState_RainFull);
    EXPECT_EQ(RainShown(), "123456");
}

TEST_F(RainWeatherTest, ClearRainHidesTheSkyAndTheRain) {
    Load();
    for (const char* name : kRain) m_layers.SetLayerVisible(m_layers.GetLayerIndex(name), true);
    RainWeather* clear = Make("clearrain", 0, 0);
    m_screen->Frame(kFrame);
    EXPECT_EQ(clear->GetState(), RainWeather::kState_RainCleared);
    EXPECT_EQ(RainShown(), "------");
    EXPECT_FALSE(Shown("BG"));
}

TEST_F(RainWeatherTest, IdleWithoutAKeyAndMissingLayersAreSkippedWithOneLine) {
    Load(false);
    RainWeather* idle = Make(nullptr, 0, 0);
    EXPECT_EQ(idle->GetTypeKey(), 316);
    EXPECT_EQ(idle->GetCullMode(), 0);
    tbLogCapture log;
    RainWeather* rain = Make("rain", -10, 0);
    RainWeather* clear = Make("clearrain", 0, 0);
    Run(8.0f);
    EXPECT_EQ(idle->GetState(), RainWeather::kState_Idle);
    EXPECT_EQ(rain->GetState(), RainWeather::kState_RainBuilding);
    EXPECT_EQ(clear->GetState(), RainWeather::kState_RainCleared);
    // One line per layer and object, however often the layer is asked for.
    size_t lines = 0;
    for (size_t at = log.Text().find("no layer \"BGSpaceRain5\""); at != std::string::npos;
         at = log.Text().find("no layer \"BGSpaceRain5\"", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u);
    EXPECT_FALSE(Shown("BG")) << "the clearing object still hides the layers the level has";
}

}  // namespace

}  // namespace RainWeatherTests
