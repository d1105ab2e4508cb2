#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "input/tbKeyboard.h"
#include "tbVirtualPad.h"
#include "tbTestFrame.h"

namespace tbKeyboardTests {

namespace {

SDL_Event KeyEvent(SDL_Scancode scancode, bool down) {
    SDL_Event e;
    std::memset(&e, 0, sizeof(e));
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = scancode;
    return e;
}

SDL_Event ButtonEvent(uint8 button, bool down) {
    SDL_Event e;
    std::memset(&e, 0, sizeof(e));
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    return e;
}

SDL_Event WheelEvent(int32 x, int32 y) {
    SDL_Event e;
    std::memset(&e, 0, sizeof(e));
    e.type = SDL_MOUSEWHEEL;
    e.wheel.x = x;
    e.wheel.y = y;
    return e;
}

class tbKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_sdl.Ok());
        m_keyboard = tbKeyboard::Create();
        m_keyboard->Clear();
    }
    void TearDown() override {
        m_keyboard->Clear();
        tbKeyboard::Destroy();
    }
    tbSdlInputScope m_sdl;
    tbKeyboard* m_keyboard = nullptr;
};

}  // namespace

TEST_F(tbKeyboardTest, PressAndReleaseOnConsecutiveFramesNeverReportsARelease) {
    EXPECT_EQ(m_keyboard->GetIdleTime(), tbKeyboard::kMaxIdleTime);
    tbKeyboard::OnSdlEvent(KeyEvent(SDL_SCANCODE_A, true));
    m_keyboard->Update(kFrame);
    EXPECT_EQ(m_keyboard->GetKeyDown(44), 1.0f);
    EXPECT_EQ(m_keyboard->GetKeyHeldTime(44), 0.0f);
    EXPECT_TRUE(m_keyboard->IsKeyActive(44));
    EXPECT_TRUE(m_keyboard->AnyKeyPressed());
    EXPECT_EQ(m_keyboard->GetIdleTime(), 0.0f);

    tbKeyboard::OnSdlEvent(KeyEvent(SDL_SCANCODE_A, false));
    m_keyboard->Update(kFrame);
    EXPECT_EQ(m_keyboard->GetKeyDown(44), 0.0f);
    EXPECT_EQ(m_keyboard->GetKeyReleased(44), 0.0f);
    EXPECT_EQ(m_keyboard->GetKeyHeldTime(44), 0.0f);
    EXPECT_FLOAT_EQ(m_keyboard->GetIdleTime(), kFrame);
}

TEST_F(tbKeyboardTest, HeldKeyCountsFromTheFrameAfterThePressAndRepeatsAreIgnored) {
    const f32 s = 0.25f;
    tbKeyboard::OnSdlEvent(KeyEvent(SDL_SCANCODE_SPACE, true));
    m_keyboard->Update(s);
    // The system's auto-repeat sends more key-down events: no second press.
    tbKeyboard::OnSdlEvent(KeyEvent(SDL_SCANCODE_SPACE, true));
    m_keyboard->Update(s);
    EXPECT_EQ(m_keyboard->GetKeyDown(6), 0.0f);
    EXPECT_EQ(m_keyboard->GetKeyHeldTime(6), s);
    m_keyboard->Update(s);
    EXPECT_EQ(m_keyboard->GetKeyHeldTime(6), 2 * s);
    tbKeyboard::OnSdlEvent(KeyEvent(SDL_SCANCODE_SPACE, false));
    m_keyboard->Update(s);
    EXPECT_EQ(m_keyboard->GetKeyReleased(6), 2 * s);
    EXPECT_EQ(m_keyboard->GetKeyHeldTime(6), 0.0f);
}

TEST_F(tbKeyboardTest, ATapBetweenTwoFramesReadsAsAOneFramePress) {
    // Down and up again before the frame reads the keys, as a quick tap at a low frame rate:
    // the key reads as pressed in that frame and released in the next, like a one-frame press.
    for (const SDL_Event& down : {KeyEvent(SDL_SCANCODE_K, true), ButtonEvent(SDL_BUTTON_LEFT, true)}) {
        const bool mouse = down.type == SDL_MOUSEBUTTONDOWN;
        const int32 key = mouse ? tbKeyboard::kMouseLeft : 54;
        m_keyboard->Clear();
        tbKeyboard::OnSdlEvent(down);
        tbKeyboard::OnSdlEvent(mouse ? ButtonEvent(SDL_BUTTON_LEFT, false) : KeyEvent(SDL_SCANCODE_K, false));
        EXPECT_EQ(tbKeyboard::GetRawKeys()[key], 0.0f);
        m_keyboard->Update(kFrame);
        EXPECT_EQ(m_keyboard->GetKeyDown(key), 1.0f) << key;
        EXPECT_TRUE(m_keyboard->AnyKeyPressed());
        EXPECT_EQ(m_keyboard->GetIdleTime(), 0.0f);
        m_keyboard->Update(kFrame);
        EXPECT_EQ(m_keyboard->GetKeyDown(key), 0.0f) << key;
        EXPECT_FALSE(m_keyboard->IsKeyActive(key));
        m_keyboard->Update(kFrame);
        EXPECT_FALSE(m_keyboard->AnyKeyPressed());
    }
    // A frame clear drops a tap not yet read, as it drops the frame's presses.
    tbKeyboard::OnSdlEvent(KeyEvent(SDL_SCANCODE_K, true));
    tbKeyboard::OnSdlEvent(KeyEvent(SDL_SCANCODE_K, false));
    m_keyboard->ClearFrameArrays();
    m_keyboard->Update(kFrame);
    EXPECT_FALSE(m_keyboard->AnyKeyPressed());
    // A key held across frames that sees one more down and an up is released, not tapped.
    tbKeyboard::OnSdlEvent(KeyEvent(SDL_SCANCODE_K, true));
    m_keyboard->Update(kFrame);
    m_keyboard->Update(kFrame);
    tbKeyboard::OnSdlEvent(KeyEvent(SDL_SCANCODE_K, true));
    tbKeyboard::OnSdlEvent(KeyEvent(SDL_SCANCODE_K, false));
    m_keyboard->Update(kFrame);
    EXPECT_EQ(m_keyboard->GetKeyDown(54), 0.0f);
    EXPECT_EQ(m_keyboard->GetKeyReleased(54), kFrame);
}

TEST_F(tbKeyboardTest, WheelTicksReadAsPressedForExactlyOneFrame) {
    // A purely horizontal wheel event counts as wheel down.
    for (const SDL_Event& e : {WheelEvent(0, 1), WheelEvent(0, -3), WheelEvent(2, 0)}) {
        const int32 key = e.wheel.y > 0 ? tbKeyboard::kWheelUp : tbKeyboard::kWheelDown;
        tbKeyboard::OnSdlEvent(e);
        m_keyboard->Update(kFrame);
        EXPECT_EQ(m_keyboard->GetKeyDown(key), 1.0f);
        m_keyboard->Update(kFrame);
        EXPECT_EQ(m_keyboard->GetKeyDown(key), 0.0f);
        EXPECT_EQ(m_keyboard->GetKeyHeldTime(key), 0.0f);
        EXPECT_EQ(m_keyboard->GetKeyReleased(key), 0.0f);
        EXPECT_EQ(tbKeyboard::GetRawKeys()[key], 0.0f);
        m_keyboard->Update(kFrame);
        EXPECT_EQ(m_keyboard->GetKeyReleased(key), 0.0f);
    }
}

TEST_F(tbKeyboardTest, EventsLandOnTheKeyTableNumbers) {
    struct Case {
        SDL_Event event;
        int32 key;
    };
    const Case cases[] = {
        {KeyEvent(SDL_SCANCODE_BACKSPACE, true), 0}, {KeyEvent(SDL_SCANCODE_0, true), 21},
        {KeyEvent(SDL_SCANCODE_Z, true), 69},        {KeyEvent(SDL_SCANCODE_KP_ENTER, true), 86},
        {KeyEvent(SDL_SCANCODE_LEFT, true), 91},     {KeyEvent(SDL_SCANCODE_F15, true), 111},
        {KeyEvent(SDL_SCANCODE_LGUI, true), 122},    {KeyEvent(SDL_SCANCODE_RGUI, true), 121},
        {KeyEvent(SDL_SCANCODE_PAUSE, true), 4},     {KeyEvent(SDL_SCANCODE_MENU, true), 131},
        {ButtonEvent(SDL_BUTTON_LEFT, true), 132},   {ButtonEvent(SDL_BUTTON_RIGHT, true), 133},
        {ButtonEvent(SDL_BUTTON_MIDDLE, true), 134}, {ButtonEvent(SDL_BUTTON_X1, true), 135},
        {ButtonEvent(SDL_BUTTON_X2, true), 136},
    };
    for (const Case& c : cases) {
        m_keyboard->Clear();
        tbKeyboard::OnSdlEvent(c.event);
        const f32* raw = tbKeyboard::GetRawKeys();
        for (int32 k = 0; k < tbKeyboard::kKeyCount; ++k)
            EXPECT_EQ(raw[k], k == c.key ? 1.0f : 0.0f) << "event for key " << c.key << ", key " << k;
    }
    // Keys outside the table and other mouse buttons are dropped.
    m_keyboard->Clear();
    tbKeyboard::OnSdlEvent(KeyEvent(SDL_SCANCODE_F20, true));
    tbKeyboard::OnSdlEvent(ButtonEvent(6, true));
    m_keyboard->Update(kFrame);
    EXPECT_FALSE(m_keyboard->AnyKeyPressed());
    EXPECT_EQ(tbKeyboard::FindKeyForKeycode(SDLK_LGUI), 122);
    EXPECT_EQ(tbKeyboard::FindKeyForKeycode(SDLK_F20), -1);
}

TEST_F(tbKeyboardTest, LongestAndSecondHeldKeys) {
    int32 key = 7;
    EXPECT_EQ(m_keyboard->GetLongestHeldKey(&key), 0.0f);
    EXPECT_EQ(key, -1);
    tbKeyboard::OnSdlEvent(KeyEvent(SDL_SCANCODE_A, true));
    m_keyboard->Update(1.0f);
    m_keyboard->Update(1.0f);
    EXPECT_EQ(m_keyboard->GetSecondHeldKey(&key), 1.0f);
    EXPECT_EQ(key, -1);
    tbKeyboard::OnSdlEvent(KeyEvent(SDL_SCANCODE_B, true));
    m_keyboard->Update(1.0f);
    m_keyboard->Update(1.0f);
    EXPECT_EQ(m_keyboard->GetLongestHeldKey(&key), 3.0f);
    EXPECT_EQ(key, 44);
    EXPECT_EQ(m_keyboard->GetSecondHeldKey(&key), 3.0f);
    EXPECT_EQ(key, 45);
}

TEST_F(tbKeyboardTest, ClearForgetsHeldKeysButFrameClearKeepsRawValues) {
    tbKeyboard::OnSdlEvent(KeyEvent(SDL_SCANCODE_A, true));
    m_keyboard->Update(kFrame);
    m_keyboard->Update(kFrame);
    m_keyboard->ClearFrameArrays();
    EXPECT_EQ(m_keyboard->GetKeyHeldTime(44), 0.0f);
    EXPECT_EQ(tbKeyboard::GetRawKeys()[44], 1.0f);
    m_keyboard->Clear();
    EXPECT_EQ(tbKeyboard::GetRawKeys()[44], 0.0f);
    m_keyboard->Update(kFrame);
    EXPECT_FALSE(m_keyboard->IsKeyActive(44));
}

TEST_F(tbKeyboardTest, KeyNames) {
    char buffer[64];
    char* end = tbKeyboard::GetKeyName(buffer, sizeof(buffer), 44);
    EXPECT_STREQ(buffer, "A");
    EXPECT_EQ(end, buffer + 2);
    tbKeyboard::GetKeyName(buffer, sizeof(buffer), tbKeyboard::kMouseLeft);
    EXPECT_STREQ(buffer, "Mouse Left");
    char small[3];
    tbKeyboard::GetKeyName(small, sizeof(small), 5);  // "Escape" truncated, still terminated
    EXPECT_STREQ(small, "Es");
}

TEST(tbKeyboardNoInstance, EventsWithoutAKeyboardLeaveTheRawArrayAlone) {
    std::memset(tbKeyboard::GetRawKeys(), 0, sizeof(f32) * tbKeyboard::kKeyCount);
    tbKeyboard::OnSdlEvent(ButtonEvent(SDL_BUTTON_LEFT, true));
    tbKeyboard::OnSdlEvent(WheelEvent(0, 1));
    for (int32 k = 0; k < tbKeyboard::kKeyCount; ++k) EXPECT_EQ(tbKeyboard::GetRawKeys()[k], 0.0f);
}

TEST(tbKeyboardDeathTest, AccessorWithoutAKeyboardAsserts) {
    EXPECT_EXIT(tbKeyboard::GetInstance(), ::testing::ExitedWithCode(255), "s_singleton");
}

}  // namespace tbKeyboardTests
