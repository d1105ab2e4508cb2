#include "framework/InputConfig.h"

#include <gtest/gtest.h>

#include <string>

#include "data/tbFileSettings.h"
#include "framework/SaveManager.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "tbActionMapWriter.h"
#include "tbInputTestScope.h"
#include "tbLogCapture.h"
#include "tbTempFolder.h"
#include "tbVirtualPad.h"

namespace InputConfigTests {

namespace {

constexpr int32 kPadButtonA = 5;
constexpr int32 kPadL = 8, kPadR = 11;
constexpr uint32 kKeyQ = 60, kKeyE = 48, kKeyK = 54;

TEST(InputConfigTest, WritesTenKeysAndReadsThemBack) {
    InputConfig config;
    config.Reset();
    for (int32 j = 0; j < InputConfig::kActionCount; ++j) {
        config.uInputGamepad[j] = uint32(j);
        config.uInputKeyboardAlt[j] = 65000u;
    }
    config.bValidKeyboard = 1;
    tbFileSettings settings;
    config.Write(settings);
    uint32 length = 0;
    char* text = settings.BuildText(&length);
    const std::string file(text, length);
    tbFileReader::FreeBuffer(text);
    EXPECT_EQ(0u, file.find("TBFS=1\nuInputID=1942306\nuVersion=4\nbValid=0\nbControllerEnabled=1\n"
                            "bControllerStickEnabled=1\nuInputGamepad=0 1 2 3 4 5 6 7 8 9 10\n"));
    EXPECT_NE(std::string::npos, file.find("\nbValidKeyboard=1\n"));

    InputConfig read;
    read.Reset();
    read.uInputKeyboard[0] = 77;
    tbFileSettings parsed;
    const char partial[] = "uVersion=2\nuInputGamepad=9 8\nbValid=yes\nuInputKeyboardAlt=1 2 3 4 5 6 7 8 9 10 11 12\n";
    parsed.Parse(partial, uint32(sizeof(partial) - 1));
    read.Read(parsed);
    EXPECT_EQ(2u, read.uVersion);
    EXPECT_EQ(9u, read.uInputGamepad[0]);
    EXPECT_EQ(8u, read.uInputGamepad[1]);
    EXPECT_EQ(0u, read.uInputGamepad[2]);
    EXPECT_EQ(0u, read.bValid);
    EXPECT_EQ(77u, read.uInputKeyboard[0]);
    EXPECT_EQ(11u, read.uInputKeyboardAlt[10]);
}

TEST(InputConfigTest, ValuesOutOfRangeInABlockOfThisVersionTakeTheirDefaultsAndAreLogged) {
    InputConfig read;
    read.Reset();
    tbFileSettings parsed;
    const char text[] =
        "uVersion=4\nbValid=7\nbControllerEnabled=4294967295\nbValidKeyboard=1\n"
        "uInputGamepad=0 31 32 33\nuInputGamepadAlt=4294967295\n"
        "uInputKeyboard=0 138 139 65000 64999\n";
    parsed.Parse(text, uint32(sizeof(text) - 1));
    tbLogCapture log;
    read.Read(parsed);
    EXPECT_EQ(0u, read.bValid);
    EXPECT_EQ(1u, read.bControllerEnabled);
    EXPECT_EQ(1u, read.bValidKeyboard);
    const uint32 pads[] = {0, 31, 32, InputConfig::kNoPadInput};
    for (int32 j = 0; j < 4; ++j) EXPECT_EQ(pads[j], read.uInputGamepad[j]) << j;
    EXPECT_EQ(InputConfig::kNoPadInput, read.uInputGamepadAlt[0]);
    const uint32 keys[] = {0, 138, InputConfig::kNoKey, InputConfig::kNoKey, InputConfig::kNoKey};
    for (int32 j = 0; j < 5; ++j) EXPECT_EQ(keys[j], read.uInputKeyboard[j]) << j;
    for (const char* line :
         {"bValid of 7 is neither 0 nor 1; now 0", "uInputGamepad \"right\" of 33 is no pad input",
          "uInputGamepadAlt \"up\" of 4294967295", "uInputKeyboard \"buttonA\" of 64999 is no key"}) {
        EXPECT_TRUE(log.Contains(line)) << line << "\n" << log.Text();
    }

    // An older block is left to its upgrade, which has rules of its own for the keys.
    InputConfig old;
    old.Reset();
    tbFileSettings older;
    const char two[] = "uVersion=2\nbValidKeyboard=1\nuInputKeyboard=1 2 3 140\n";
    older.Parse(two, uint32(sizeof(two) - 1));
    old.Read(older);
    EXPECT_EQ(140u, old.uInputKeyboard[3]);
    old.Upgrade(2);
    EXPECT_EQ(InputConfig::kNoKey, old.uInputKeyboard[3]);
    EXPECT_EQ(0u, old.bValidKeyboard);
}

class InputConfigControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok());
        // The default map is read from the data folder each time the block is applied.
        m_folder.WriteFile(tbInput::kActionMapFile, m_scope.Map());
    }
    tbTempFolder m_folder;
    tbInputTestScope m_scope;
};

TEST_F(InputConfigControllerTest, UpgradesTakeMissingBindingsFromTheDefaults) {
    InputConfig v1;
    v1.Reset();
    for (uint32& alt : v1.uInputGamepadAlt) alt = 27;
    v1.uInputGamepadAlt[0] = 4;
    v1.bValidKeyboard = 1;
    v1.Upgrade(1);
    EXPECT_EQ(uint32(kPadL), v1.uInputGamepad[9]);
    EXPECT_EQ(uint32(kPadR), v1.uInputGamepad[10]);
    EXPECT_EQ(kKeyQ, v1.uInputKeyboard[9]);
    EXPECT_EQ(kKeyE, v1.uInputKeyboard[10]);
    EXPECT_EQ(4u, v1.uInputGamepadAlt[0]);
    for (int32 j = 1; j < InputConfig::kActionCount; ++j) EXPECT_EQ(InputConfig::kNoPadInput, v1.uInputGamepadAlt[j]);
    EXPECT_EQ(InputConfig::kNoKey, v1.uInputKeyboardAlt[9]);
    EXPECT_EQ(1u, v1.bValidKeyboard);

    InputConfig v2;
    v2.Reset();
    v2.bValidKeyboard = 1;
    v2.uInputKeyboard[3] = 140;
    v2.uInputKeyboardAlt[2] = 131;
    v2.uInputKeyboardAlt[4] = 132;
    v2.Upgrade(2);
    EXPECT_EQ(InputConfig::kNoKey, v2.uInputKeyboard[3]);
    EXPECT_EQ(131u, v2.uInputKeyboardAlt[2]);
    EXPECT_EQ(InputConfig::kNoKey, v2.uInputKeyboardAlt[4]);
    EXPECT_EQ(0u, v2.bValidKeyboard);

    InputConfig v3;
    v3.Reset();
    v3.uInputKeyboard[3] = 140;
    v3.Upgrade(3);
    EXPECT_EQ(140u, v3.uInputKeyboard[3]);
}

TEST_F(InputConfigControllerTest, ApplyingTheBlock) {
    InputConfig& config = g_saveManager.GetInputConfig();
    config.Reset();
    tbController* c = tbInput::GetController(2);
    c->SetBinding("buttonA", 1, false, 0, false);

    // Not the player's own bindings: the defaults return and the block's alternatives clear.
    for (uint32& alt : config.uInputGamepadAlt) alt = 3;
    EXPECT_TRUE(g_saveManager.ApplyInputConfig(2));
    EXPECT_EQ(kPadButtonA, c->GetBindingCode("buttonA", false, 0));
    EXPECT_EQ(int32(kKeyK), c->GetBindingCode("buttonA", true, 0));
    for (uint32 alt : config.uInputGamepadAlt) EXPECT_EQ(InputConfig::kNoPadInput, alt);
    for (uint32 alt : config.uInputKeyboardAlt) EXPECT_EQ(InputConfig::kNoKey, alt);

    config.bValid = 1;
    config.bValidKeyboard = 1;
    for (int32 j = 0; j < InputConfig::kActionCount; ++j) {
        config.uInputGamepad[j] = uint32(j);
        config.uInputGamepadAlt[j] = InputConfig::kNoPadInput;
        config.uInputKeyboard[j] = uint32(10 + j);
        config.uInputKeyboardAlt[j] = uint32(30 + j);
    }
    EXPECT_TRUE(g_saveManager.ApplyInputConfig(2));
    EXPECT_EQ(4, c->GetBindingCode("buttonA", false, 0));
    EXPECT_EQ(-1, c->GetBindingCode("buttonA", false, 1));
    EXPECT_EQ(14, c->GetBindingCode("buttonA", true, 0));
    EXPECT_EQ(34, c->GetBindingCode("buttonA", true, 1));
    EXPECT_EQ(20, c->GetBindingCode("buttonR", true, 0));
}

TEST(InputConfigNoInputTest, ApplyingWithoutControllersChangesNothing) {
    InputConfig& config = g_saveManager.GetInputConfig();
    config.Reset();
    config.uInputGamepadAlt[0] = 3;
    EXPECT_FALSE(g_saveManager.ApplyInputConfig(0));
    EXPECT_EQ(3u, config.uInputGamepadAlt[0]);
    config.Reset();
}

TEST_F(InputConfigControllerTest, GamePadInputCanBeSwitchedOff) {
    tbVirtualPad pad;
    ASSERT_TRUE(pad.IsAttached());
    InputConfig& config = g_saveManager.GetInputConfig();
    config.Reset();
    for (int32 enabled : {1, 0}) {
        config.bControllerEnabled = uint32(enabled);
        g_saveManager.ApplyInputConfigAll();
        m_scope.Frame();
        pad.SetButton(kPadButtonA, true);
        m_scope.Frame();
        EXPECT_EQ(enabled ? 1.0f : 0.0f, tbInput::GetController(0)->ActionPressed("buttonA")) << enabled;
        pad.SetButton(kPadButtonA, false);
        m_scope.Frame();
    }
    config.Reset();
}

}  // namespace

}  // namespace InputConfigTests
