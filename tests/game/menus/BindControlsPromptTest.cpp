// The binding prompt of the options' keyboard editor driven by scripted keys: binding every
// action (reserved and repeated keys refused, alternates left empty), binding one chosen
// action against the controller's current inputs, restoring the defaults, and a second
// co-op player whose changes stay on the controller.
#include <gtest/gtest.h>

#include <algorithm>

#include <SDL.h>

#include <cstdio>
#include <string>

#include <vector>

#include "anim/tbAnimComponent.h"
#include "MenuTestScope.h"
#include "data/tbFileReader.h"
#include "anim/tbAnimFrame.h"
#include "framework/InputButtonAnim.h"
#include "framework/InputConfig.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "input/tbKeyboard.h"
#include "menus/BindActionTable.h"
#include "menus/BindControlsPrompt.h"
#include "menus/OptionsMenu.h"
#include "menus/RelicInputNote.h"
#include "framework/TiledRectAnim.h"
#include "render/tbRenderDevice.h"
#include "text/tbTextComponent.h"
#include "tbTestFrame.h"
#include "tbWait.h"

namespace BindControlsPromptTests {

namespace {

using Sounds = std::vector<MenuTestScope::Sound>;

int32 KeyIndex(SDL_Keycode key) { return tbKeyboard::FindKeyForKeycode(key); }

class BindControlsPromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Error();
        m_controller = tbInput::GetControllerForPlayer(0);
        ASSERT_NE(m_controller, nullptr);
        m_controller->LoadActionMap(tbInput::kActionMapFile);
        InputConfig& config = g_saveManager.GetInputConfig();
        config.Reset();
        config.bValid = config.bValidKeyboard = 0;
    }
    void TearDown() override {
        g_sessionManager.SetCoop(false);
        m_controller->LoadActionMap(tbInput::kActionMapFile);
    }
    void Frames(OptionsMenu& menu, int32 count) {
        for (int32 i = 0; i < count; ++i) {
            m_scope.Frame();
            menu.Update(kFrame);
        }
    }
    void Press(OptionsMenu& menu, int32 scancode) {
        m_scope.Key(scancode, true);
        Frames(menu, 1);
        m_scope.Key(scancode, false);
        Frames(menu, 1);
    }
    /// The keyboard editor's prompt, entered through the controls page.
    BindControlsPrompt* OpenKeyboardEditor(OptionsMenu& menu) {
        Frames(menu, 2);
        for (uint32 id : {5u, 14u}) {
            menu.OnSelectAction(id);
            Frames(menu, 4);
        }
        m_scope.TakeSounds();
        return menu.GetBindPrompt();
    }
    MenuTestScope m_scope;
    tbController* m_controller = nullptr;
};

}  // namespace

TEST_F(BindControlsPromptTest, EveryRowStandsInsideTheFrameAndTheFrameOnTheScreen) {
    for (const uint32 quick : {0u, 1u}) {
        g_saveRecord.uRelicQuickSelect = quick;
        OptionsMenu menu(false, 0, OptionsMenu::kMode_Story);
        BindControlsPrompt* prompt = OpenKeyboardEditor(menu);
        ASSERT_NE(prompt, nullptr);
        int32 width = tbRenderDevice::kBaseWidth, height = tbRenderDevice::kBaseHeight;
        if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetGameResolution(&width, &height);
        const f32 bottom = -0.05f * f32(height);
        // The frame's edge tiles are its border: every label (its text hangs a line below its
        // point) stands between the top and the bottom one, and the frame ends on the screen.
        const TiledRectAnim* frame = prompt->GetFrame();
        ASSERT_NE(frame, nullptr);
        const f32 frameTop = frame->GetPosition().y;
        const f32 frameBottom = frameTop - 1.6f * f32(frame->GetHeight());
        EXPECT_GE(frameBottom, bottom) << "quick select " << quick;
        f32 lowest = 1000.0f;
        for (int32 row = 0; row < BindControlsPrompt::kRows; ++row) {
            const tbTextComponent* label = prompt->GetLabel(row);
            if (!label) continue;
            const f32 y = label->GetPosition().y;
            lowest = std::min(lowest, y);
            EXPECT_LE(y, frameTop - 1.6f + 0.01f) << "quick select " << quick << ", row " << row;
            EXPECT_GE(y - label->GetLineHeight(), frameBottom + 1.6f - 0.01f)
                << "quick select " << quick << ", row " << row;
        }
        ASSERT_LT(lowest, 1000.0f);
        EXPECT_GT(lowest, bottom + 1.0f) << "quick select " << quick << ": the last row is on the screen";
        // A row's second input stands a little above its first, and the widest cap (the three
        // letters of the space bar's) ends at least a pixel before the frame's right border tile.
        const f32 innerRight = frame->GetPosition().x + 1.6f * f32(frame->GetWidth() - 1);
        for (int32 row = 0; row < BindControlsPrompt::kRows; ++row) {
            const InputButtonAnim* primary = prompt->GetButton(row, 0);
            const InputButtonAnim* alternate = prompt->GetButton(row, 1);
            if (!primary || !alternate) continue;
            EXPECT_NEAR(alternate->GetAnim()->GetPosition().y - primary->GetAnim()->GetPosition().y, 0.3f, 1e-4f)
                << "row " << row;
            for (const InputButtonAnim* cap : {primary, alternate}) {
                if (!cap->GetAnim()->IsVisible()) continue;
                EXPECT_LE(cap->GetAnim()->GetPosition().x + cap->GetFrameWidth(), innerRight - 0.1f) << "row " << row;
                // Nor may a cap hang down over the bottom border tile (frame pixels run down).
                const tbAnimFrame* drawn = cap->GetAnim()->GetCurrentFrame();
                ASSERT_NE(drawn, nullptr);
                const f32 capBottom =
                    cap->GetAnim()->GetPosition().y -
                    (drawn->GetCentreY() + 0.5f * drawn->GetHeight()) * 0.1f * cap->GetAnim()->GetScale().y;
                EXPECT_GE(capBottom, frameBottom + 1.6f - 0.01f) << "quick select " << quick << ", row " << row;
            }
        }
    }
    g_saveRecord.uRelicQuickSelect = 0;
}

TEST_F(BindControlsPromptTest, BindingEveryActionRefusesReservedAndRepeatedKeys) {
    OptionsMenu menu(false, 0, OptionsMenu::kMode_Story);
    BindControlsPrompt* prompt = OpenKeyboardEditor(menu);
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(prompt->IsKeyboard());
    menu.OnSelectAction(23);
    Frames(menu, 3);
    ASSERT_EQ(menu.GetState(), OptionsMenu::kState_BindAll);
    ASSERT_EQ(prompt->GetMode(), BindControlsPrompt::kMode_All);
    m_scope.TakeSounds();

    // Escape is reserved and the wheel belongs to the quick-select rows: both refused.
    Press(menu, SDL_SCANCODE_ESCAPE);
    SDL_Event wheel = {};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    tbKeyboard::OnSdlEvent(wheel);
    Frames(menu, 2);
    EXPECT_EQ(m_scope.TakeSounds(), (Sounds{{83, 1}, {83, 1}}));
    EXPECT_EQ(prompt->GetRow(), 0);
    EXPECT_EQ(prompt->GetSlot(), 0);

    // Without the quick select the rows of bind ids 9 and 10 are skipped.
    const SDL_Scancode keys[] = {SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_SCANCODE_E, SDL_SCANCODE_R, SDL_SCANCODE_T,
                                 SDL_SCANCODE_G, SDL_SCANCODE_J, SDL_SCANCODE_F, SDL_SCANCODE_V};
    const SDL_Keycode codes[] = {SDLK_q, SDLK_w, SDLK_e, SDLK_r, SDLK_t, SDLK_g, SDLK_j, SDLK_f, SDLK_v};
    const int32 rows[] = {0, 1, 2, 3, 4, 5, 6, 9, 10};
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        ASSERT_EQ(prompt->GetRow(), rows[i]) << i;
        // The attack rows tell which heroes fire their sub-weapon with attack.
        const uint32 bindId = BindActionTable::GetBindActionTable()[rows[i]].bindId;
        EXPECT_EQ(prompt->GetNote()->IsShown(), bindId == 5 || bindId == 6) << rows[i];
        if (i == 1) {
            m_scope.TakeSounds();
            // The key just given to the row above is refused and that row's label flashes.
            Press(menu, SDL_SCANCODE_Q);
            EXPECT_EQ(m_scope.TakeSounds(), (Sounds{{83, 1}}));
            EXPECT_GT(prompt->GetFlash(0), 0.0f);
            EXPECT_EQ(prompt->GetLabel(0)->GetColor(), BindControlsPrompt::kFlashColour);
            EXPECT_EQ(prompt->GetSlot(), 0);
        }
        Press(menu, keys[i]);
        EXPECT_EQ(prompt->GetSlot(), 1) << i;
        // The alternate is left alone: after its wait it becomes empty.
        Frames(menu, 30);
    }
    EXPECT_TRUE(prompt->m_done);
    EXPECT_FALSE(prompt->GetNote()->IsShown());
    EXPECT_EQ(prompt->GetMode(), BindControlsPrompt::kMode_Idle);
    const Sounds sounds = m_scope.TakeSounds();
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back(), (MenuTestScope::Sound{85, 1}));
    Frames(menu, 2);
    EXPECT_EQ(menu.GetState(), OptionsMenu::kState_BindEditor);

    const InputConfig& config = g_saveManager.GetInputConfig();
    EXPECT_EQ(config.bValidKeyboard, 1u);
    const BindAction* table = BindActionTable::GetBindActionTable();
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        const BindAction& row = table[rows[i]];
        EXPECT_EQ(m_controller->GetBindingCode(row.action, true, 0), KeyIndex(codes[i])) << row.action;
        EXPECT_EQ(config.uInputKeyboard[row.bindId], uint32(KeyIndex(codes[i]))) << row.action;
        EXPECT_EQ(config.uInputKeyboardAlt[row.bindId], InputConfig::kNoKey) << row.action;
    }
}

TEST_F(BindControlsPromptTest, BindingOneActionChecksTheControllersInputsAndDefaultsComeBack) {
    OptionsMenu menu(false, 0, OptionsMenu::kMode_Story);
    BindControlsPrompt* prompt = OpenKeyboardEditor(menu);
    ASSERT_NE(prompt, nullptr);
    const int32 defaultDown = m_controller->GetBindingCode("down", true, 0);
    menu.OnSelectAction(22);
    Frames(menu, 3);
    ASSERT_EQ(prompt->GetMode(), BindControlsPrompt::kMode_Choose);
    m_scope.TakeSounds();

    // Choose "down" and bind it to Q at once; the alternate wait ends the binding.
    Press(menu, SDL_SCANCODE_DOWN);
    EXPECT_EQ(prompt->GetRow(), 1);
    Press(menu, SDL_SCANCODE_RETURN);
    EXPECT_EQ(prompt->GetMode(), BindControlsPrompt::kMode_One);
    Frames(menu, 2);
    Press(menu, SDL_SCANCODE_Q);
    EXPECT_EQ(m_controller->GetBindingCode("down", true, 0), KeyIndex(SDLK_q));
    EXPECT_EQ(g_saveManager.GetInputConfig().uInputKeyboard[1], uint32(KeyIndex(SDLK_q)));
    Frames(menu, 30);
    EXPECT_EQ(prompt->GetMode(), BindControlsPrompt::kMode_Choose);
    EXPECT_EQ(m_scope.TakeSounds(), (Sounds{{72, 1}, {78, 1}, {84, 1}}));

    // "left" may not take the key "down" now holds: "down" flashes and nothing changes.
    Press(menu, SDL_SCANCODE_DOWN);
    Press(menu, SDL_SCANCODE_RETURN);
    ASSERT_EQ(prompt->GetRow(), 2);
    Frames(menu, 2);
    const int32 left = m_controller->GetBindingCode("left", true, 0);
    m_scope.TakeSounds();
    Press(menu, SDL_SCANCODE_Q);
    EXPECT_EQ(m_scope.TakeSounds(), (Sounds{{83, 1}}));
    EXPECT_GT(prompt->GetFlash(1), 0.0f);
    EXPECT_EQ(m_controller->GetBindingCode("left", true, 0), left);
    EXPECT_EQ(prompt->GetMode(), BindControlsPrompt::kMode_One);

    // Backspace cancels the row, then ends the choosing, which stores the keyboard.
    Press(menu, SDL_SCANCODE_BACKSPACE);
    EXPECT_EQ(prompt->GetMode(), BindControlsPrompt::kMode_Choose);
    Press(menu, SDL_SCANCODE_BACKSPACE);
    EXPECT_TRUE(prompt->m_done);
    EXPECT_EQ(g_saveManager.GetInputConfig().bValidKeyboard, 1u);
    EXPECT_EQ(m_scope.TakeSounds(), (Sounds{{77, 1}, {85, 1}}));
    Frames(menu, 2);
    ASSERT_EQ(menu.GetState(), OptionsMenu::kState_BindEditor);

    menu.OnSelectAction(24);
    EXPECT_EQ(m_controller->GetBindingCode("down", true, 0), defaultDown);
    EXPECT_EQ(g_saveManager.GetInputConfig().bValidKeyboard, 0u);
}

TEST_F(BindControlsPromptTest, ASecondCoopPlayersBindingsStayOffTheSavedBlock) {
    OptionsMenu menu(false, 0, OptionsMenu::kMode_Story);
    Frames(menu, 2);
    g_sessionManager.SetCoop(true);
    BindControlsPrompt* prompt = new BindControlsPrompt(menu.GetMenuManager(), 1);
    menu.AddComponent(prompt, true);
    EXPECT_FALSE(prompt->IsSaving());
    tbController* controller = tbInput::GetControllerForPlayer(1);
    ASSERT_NE(controller, nullptr);
    const InputConfig before = g_saveManager.GetInputConfig();

    prompt->ShowKeyboard();
    prompt->SetMode(BindControlsPrompt::kMode_All);
    Frames(menu, 1);
    for (int32 i = 0; i < 9 && !prompt->m_done; ++i) {
        Press(menu, SDL_SCANCODE_A + i);
        Frames(menu, 30);
    }
    EXPECT_TRUE(prompt->m_done);
    EXPECT_EQ(controller->GetBindingCode("up", true, 0), KeyIndex(SDLK_a));
    const InputConfig& after = g_saveManager.GetInputConfig();
    EXPECT_EQ(after.bValidKeyboard, before.bValidKeyboard);
    for (int32 j = 0; j < InputConfig::kActionCount; ++j) {
        EXPECT_EQ(after.uInputKeyboard[j], before.uInputKeyboard[j]) << j;
        EXPECT_EQ(after.uInputKeyboardAlt[j], before.uInputKeyboardAlt[j]) << j;
    }
}

TEST_F(BindControlsPromptTest, ARebindingIsReadBackFromInputBinAfterARestart) {
    g_saveManager.Init();
    auto idle = [] {
        return tbWaitUntil([] { return g_saveManager.GetPendingWrites() == 0 && !g_saveManager.IsLoadPending(); });
    };
    ASSERT_TRUE(idle());
    std::remove((std::string(tbFileReader::GetSaveFolder()) + SaveManager::kInputFileName).c_str());
    {
        OptionsMenu menu(false, 0, OptionsMenu::kMode_Story);
        BindControlsPrompt* prompt = OpenKeyboardEditor(menu);
        ASSERT_NE(prompt, nullptr);
        menu.OnSelectAction(22);
        Frames(menu, 3);
        // "up" gets U, its alternate is left empty; Backspace ends the editing and saves.
        Press(menu, SDL_SCANCODE_RETURN);
        Frames(menu, 2);
        Press(menu, SDL_SCANCODE_U);
        Frames(menu, 30);
        Press(menu, SDL_SCANCODE_BACKSPACE);
        ASSERT_TRUE(prompt->m_done);
    }
    ASSERT_TRUE(idle());

    // A new start: the defaults, then the file.
    g_saveManager.GetInputConfig().Reset();
    m_controller->LoadActionMap(tbInput::kActionMapFile);
    g_saveManager.Load(true);
    ASSERT_TRUE(idle());
    g_saveManager.ApplyLoadedData();
    const InputConfig& config = g_saveManager.GetInputConfig();
    EXPECT_EQ(config.bValidKeyboard, 1u);
    EXPECT_EQ(config.uInputKeyboard[0], uint32(KeyIndex(SDLK_u)));
    EXPECT_EQ(config.uInputKeyboardAlt[0], InputConfig::kNoKey);
    EXPECT_EQ(config.uInputKeyboard[1], uint32(m_controller->GetBindingCode("down", true, 0)));
    EXPECT_EQ(m_controller->GetBindingCode("up", true, 0), KeyIndex(SDLK_u));
}

}  // namespace BindControlsPromptTests
