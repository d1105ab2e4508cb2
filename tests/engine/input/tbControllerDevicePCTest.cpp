#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>

#include "core/tbCommandLine.h"
#include "input/tbController.h"
#include "input/tbControllerDevicePC.h"
#include "input/tbInput.h"
#include "platform/tbKeyboardLighting.h"
#include "tbInputTestScope.h"
#include "tbLogCapture.h"

namespace tbControllerDevicePCTests {

TEST(tbControllerDevicePC, StickDeadZoneAndMouseMapping) {
    struct StickCase {
        tbVector3 raw;
        tbVector3 expected;
    };
    const StickCase sticks[] = {
        {{32767.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {{7849.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{-3000.0f, 3000.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{0.0f, 32767.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
    };
    for (const StickCase& s : sticks) {
        const tbVector3 v = tbControllerDevicePC::ApplyDeadZone(s.raw);
        EXPECT_NEAR(v.x, s.expected.x, 1e-5f);
        EXPECT_NEAR(v.y, s.expected.y, 1e-5f);
        EXPECT_EQ(v.z, 0.0f);
    }
    // Diagonals are not clamped.
    EXPECT_GT(tbControllerDevicePC::ApplyDeadZone(tbVector3(32767.0f, 32767.0f, 0.0f)).x, 0.9f);

    const tbVector3 corner = tbControllerDevicePC::MapMouseToTouch(101.0f, 51.0f, 100.0f, 50.0f, 800.0f, 480.0f);
    EXPECT_NEAR(corner.x, -1.0f, 0.01f);
    EXPECT_NEAR(corner.y, 1.0f, 0.01f);
    EXPECT_EQ(corner.z, -1.0f);
    EXPECT_EQ(tbControllerDevicePC::MapMouseToTouch(100.0f, 60.0f, 100.0f, 50.0f, 800.0f, 480.0f),
              tbVector3(-2.0f, -2.0f, -2.0f));
    EXPECT_EQ(tbControllerDevicePC::MapMouseToTouch(899.0f, 60.0f, 100.0f, 50.0f, 800.0f, 480.0f),
              tbVector3(-2.0f, -2.0f, -2.0f));
}

TEST(tbControllerDevicePC, MappingGuidsAreRewrittenOnlyWhereAsked) {
    char text[] =
        "030000005e0400008e02000014010000,X360 Controller,a:b0,platform:Windows,\r\n"
        "# comment line\n"
        "050000005e040000fd02000030110000,Xbox One,a:b0,";
    tbControllerDevicePC::NormalizeMappingGuid(text);
    EXPECT_EQ(std::string(text, 33), "5e048e02000000000000504944564944,");
    EXPECT_NE(std::strstr(text, ",X360 Controller,a:b0,platform:Windows,\r\n# comment line\n0500"), nullptr);
    EXPECT_NE(std::strstr(text, "050000005e040000fd02000030110000,Xbox One"), nullptr);

    char untouched[] = "no guid here\nshort\n";
    tbControllerDevicePC::NormalizeMappingGuid(untouched);
    EXPECT_STREQ(untouched, "no guid here\nshort\n");
}

TEST(tbControllerDevicePC, GlyphsAndKinds) {
    const int32 glyphs[] = {12, 13, 14, 15, 4, 1, 3, 2, 10, 5, 8, 11, 6, 9, 7, 5, 0};
    for (int32 code = 0; code < 17; ++code) EXPECT_EQ(tbControllerDevicePC::GetButtonGlyphIndex(code), glyphs[code]);
    struct KindCase {
        int32 sdlType;
        const char* name;
        int32 kind;
    };
    const KindCase kinds[] = {
        {SDL_CONTROLLER_TYPE_PS4, "Anything", 11},
        {SDL_CONTROLLER_TYPE_XBOXONE, "Anything", 5},
        {SDL_CONTROLLER_TYPE_UNKNOWN, "Sony PS3 pad", 2},
        {SDL_CONTROLLER_TYPE_UNKNOWN, "my xbox one pad", 5},
        {SDL_CONTROLLER_TYPE_UNKNOWN, "Generic XBOX pad", 1},
        {SDL_CONTROLLER_TYPE_UNKNOWN, "Joycon(L)", 8},
        {SDL_CONTROLLER_TYPE_UNKNOWN, "Virtual Controller", 0},
    };
    for (const KindCase& k : kinds)
        EXPECT_EQ(tbControllerDevicePC::ClassifyController(k.sdlType, k.name), k.kind) << k.name;
}

TEST(tbControllerDevicePC, MappingLinesAreAddedAndRejectedLinesLogged) {
    tbSdlInputScope sdl;
    ASSERT_TRUE(sdl.Ok());
    tbLogCapture log;
    const std::string text =
        "03000000aaaa0000bbbb000000010000,Test Pad,a:b0,b:b1,platform:Linux,\r\n"
        "not a mapping\n\n"
        "03000000cccc0000dddd000000010000,Other Pad,a:b0,platform:Linux,";
    EXPECT_EQ(tbControllerDevicePC::AddMappingText(text.data(), text.size()), 2);
    EXPECT_TRUE(log.Contains("Warning: Binding 2 Failed\n"));
    // The Linux form of the GUID is kept, so SDL finds the mapping under the GUID it reports.
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString("03000000aaaa0000bbbb000000010000"));
    ASSERT_NE(mapping, nullptr);
    EXPECT_NE(std::strstr(mapping, "Test Pad"), nullptr);
    SDL_free(mapping);
}

TEST(tbControllerDevicePC, LightingIsSentOnlyWhenTheColourChanges) {
    tbKeyboardLighting::SetInstalled(true);
    tbInputTestScope scope;
    ASSERT_TRUE(scope.Ok());
    tbControllerDevicePC* device = tbInput::GetDevice();
    ASSERT_TRUE(device->IsLightingActive());
    tbController* c = tbInput::GetController(0);
    c->SetLightColor(0xFF0000FFu);
    EXPECT_EQ(c->GetLightColor(), 0xFF0000FFu);
    scope.Frame();
    const int32 counts[] = {132, 15, 30, 1, 20};
    const int32 types[] = {2, 2, 3, 1, 2};
    for (int32 kind = 0; kind < 5; ++kind) {
        const tbKeyboardLighting::Applied a = tbKeyboardLighting::GetApplied(kind);
        EXPECT_EQ(a.colour, 0xFF0000FFu);
        EXPECT_EQ(a.callCount, 1);
        EXPECT_EQ(a.colourCount, counts[kind]);
        EXPECT_EQ(a.effectType, types[kind]);
    }
    scope.Frame();
    EXPECT_EQ(tbKeyboardLighting::GetApplied(0).callCount, 1);
    c->RefreshLight();
    scope.Frame();
    EXPECT_EQ(tbKeyboardLighting::GetApplied(0).callCount, 2);
    // A controller without the keyboard and without merge does not own the lighting.
    tbInput::GetController(3)->SetKeyboard(nullptr);
    tbInput::GetController(3)->SetLightColor(0xFF00FF00u);
    EXPECT_EQ(c->GetLightColor(), 0xFF0000FFu);
}

TEST(tbControllerDevicePC, NoChromaOrNoLibraryMeansNothingIsSent) {
    char program[] = "game";
    char noChroma[] = "-NoChroma";
    char* argv[] = {program, noChroma};
    for (int32 run = 0; run < 2; ++run) {
        tbKeyboardLighting::SetInstalled(run == 1 ? false : true);
        tbCommandLine::Set(run == 0 ? 2 : 1, argv);
        tbInputTestScope scope;
        ASSERT_TRUE(scope.Ok());
        EXPECT_FALSE(tbInput::GetDevice()->IsLightingActive());
        tbInput::GetController(0)->SetLightColor(0xFFFFFFFFu);
        scope.Frame();
        EXPECT_EQ(tbKeyboardLighting::GetApplied(0).callCount, 0);
    }
    tbCommandLine::Set(0, nullptr);
    tbKeyboardLighting::SetInstalled(true);
}

}  // namespace tbControllerDevicePCTests
