// A scene's dialogue in the sample level, scripted as an NPC would run it: the first stage is
// entered through the game flow, its screen loads the dialogue tables, a dialogue starts, the
// world's frames reveal it, answer its question and end it, and the box and text are read back
// from the drawn frame. The world's pause hold and dialogue pause follow the dialogue.
#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tbGameFlow.h"
#include "framework/AssetManager.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/GameStatePopulator.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "framework/gkWorld.h"
#include "game/GameAreas.h"
#include "render/tbRenderPass.h"
#include "render/tbRenderTarget.h"
#include "tbGLTestContext.h"
#include "tbInputTestScope.h"
#include "tbSampleDataCopy.h"
#include "tbSampleDialogue.h"
#include "tbTempFolder.h"
#include "text/tbFont.h"
#include "text/tbTextComponent.h"
#include "tbTestFrame.h"

namespace DialogueLevelTests {

namespace {

int32 Factory(int32 previous, int32 next) {
    GameStatePopulator::CreateWorldForState(previous, next);
    return 0;
}

class DialogueLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleDataCopy::Fill(m_gl.Folder().Path(), &error)) << error;
        ASSERT_TRUE(m_input.Ok());
        AssetManager::Create();
        AssetManager::GetInstance()->LoadLocalizedText();
        AssetManager::GetInstance()->LoadGlobalAssets();
        ControllerLight::Reset();
        GameAreas::Install();
        gkWorld::Install();
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        g_sessionManager.SetPlayersHero();
    }
    void TearDown() override {
        tbGameFlow::Reset();
        AssetManager::Destroy();
        tbFont::FreeAll();
        tbFont::ClearAlternatives();
        GameStatePopulator::SetWorldBuilder(kWorldType_Gameplay, nullptr);
        gkLevelHooks::Get() = gkLevelHooks();
    }
    gkWorld* Enter(int32 state) {
        tbGameFlow::SetWorldFactory(&Factory);
        tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
        for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i) {
            tbGameFlow::Update(0.05f);
        }
        return gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
    }
    void Frame(gkWorld* world) {
        m_input.Frame();
        world->Update(kFrame);
    }
    void Press(gkWorld* world, int32 key) {
        m_input.Key(key, true);
        Frame(world);
        m_input.Key(key, false);
    }
    /// Frames until the current page has shown all of its text.
    void RevealPage(gkWorld* world) {
        DialogueManager& dialogue = DialogueManager::GetInstance();
        for (int32 i = 0; i < 600 && dialogue.IsRunning() && !dialogue.IsLineRevealed(); ++i) Frame(world);
        for (int32 i = 0; i < 4; ++i) Frame(world);
    }

    tbGLTestContext m_gl;
    tbInputTestScope m_input;
};

}  // namespace

TEST_F(DialogueLevelTest, ASceneTalksInTheFirstStage) {
    gkWorld* world = Enter(GAMESTATE_PLAINS);
    ASSERT_NE(world, nullptr);
    DialogueManager& dialogue = DialogueManager::GetInstance();
    ASSERT_TRUE(dialogue.IsLoaded());
    EXPECT_FALSE(world->IsDialogueBusy());
    for (int32 i = 0; i < 10; ++i) Frame(world);

    ASSERT_TRUE(dialogue.ShowDialogue(tbSampleDialogue::kChainKey, false, false));
    EXPECT_TRUE(world->IsDialogueBusy());
    world->GetEnv()->SetDialogueWait(true);
    RevealPage(world);
    EXPECT_FALSE(world->IsPauseHold());

    // The drawn frame holds the box at the top of the screen with the line in it.
    tbRenderTarget::Bind(0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    tbRenderPass::RenderPass(dialogue.GetRenderPass());
    uint32 w = 0, h = 0;
    tbRenderTarget::GetTargetSize(0, &w, &h);
    const std::vector<uint32> pixels = tbGLTestContext::ReadPixels(0, 0, int32(w), int32(h));
    int32 light = 0, drawn = 0;
    for (uint32 y = h * 4 / 5; y < h; ++y) {
        for (uint32 x = w / 8; x < w; ++x) {
            const uint32 c = pixels[size_t(y) * w + x] & 0xFFFFFFu;
            if (c != 0) ++drawn;
            if ((c & 0xFF) > 0x90) ++light;
        }
    }
    EXPECT_GT(drawn, int32(w * h / 10));
    EXPECT_GT(light, 100);
    EXPECT_EQ(std::string(dialogue.GetLine(0)->text->GetText()), "Elder: Welcome to the vale, traveller.");

    // Three pages, one confirm each; the dialogue-wait byte ends with the dialogue.
    for (int32 page = 0; page < 3; ++page) {
        EXPECT_EQ(dialogue.GetLineIndex(), page);
        Press(world, SDL_SCANCODE_K);
        RevealPage(world);
    }
    EXPECT_TRUE(dialogue.IsFinished());
    EXPECT_FALSE(world->IsDialogueBusy());
    Frame(world);
    EXPECT_TRUE(world->IsPauseHold());
    world->SetPauseHold(false);

    // A question while a catch holds the world in pause state 3: the world runs the dialogue
    // and lets go when the answer ends it.
    ASSERT_TRUE(dialogue.ShowDialogue(tbSampleDialogue::kQuestionKey, false, false));
    world->SetPauseState(gkWorld::kPause_Dialogue, nullptr);
    world->SetPauseHold(true);
    RevealPage(world);
    ASSERT_TRUE(dialogue.HasChoicePrompt());
    Press(world, SDL_SCANCODE_LEFT);
    EXPECT_EQ(dialogue.GetSelection(), 2);
    Press(world, SDL_SCANCODE_K);
    EXPECT_TRUE(dialogue.HasEntry("TriggerElderLeave"));
    Frame(world);
    EXPECT_EQ(world->GetPauseState(), gkWorld::kPause_None);

    // Leaving the level stops the dialogue with it.
    ASSERT_TRUE(dialogue.ShowDialogue(tbSampleDialogue::kStoryKey, false, false));
    tbGameFlow::DestroyWorlds();
    EXPECT_EQ(dialogue.GetLineCount(), 0);
    EXPECT_TRUE(dialogue.IsFinished());
}

// The airship's stat keeper asks before she reads: "yes" runs the three record pages with the
// king's numbers filled in from the save slot, "no" ends on her farewell.
TEST_F(DialogueLevelTest, TheStatKeeperReadsTheRecordsOnlyWhenAsked) {
    gkWorld* world = Enter(GAMESTATE_PLAINS);
    ASSERT_NE(world, nullptr);
    DialogueManager& dialogue = DialogueManager::GetInstance();
    g_saveSlot.uPlayerType = 3;
    g_saveSlot.fPlayTime = 3725.5;
    g_saveSlot.rStats[2] = 4;
    for (int32 i = 0; i < 10; ++i) Frame(world);

    struct Case {
        bool yes;
        std::vector<std::string> pages;
    };
    const Case cases[] = {
        {true, {"You have ruled for 1:02:", "card battles", "You have fallen 4 times."}},
        {false, {"Suit yourself."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yes ? "yes" : "no");
        ASSERT_TRUE(dialogue.ShowDialogue("DEF_NPC_statKeeper_01", false, false));
        RevealPage(world);
        ASSERT_TRUE(dialogue.HasChoicePrompt());
        EXPECT_EQ(dialogue.GetSelection(), 0);
        if (!c.yes) Press(world, SDL_SCANCODE_RIGHT);
        Press(world, SDL_SCANCODE_K);
        for (const std::string& page : c.pages) {
            ASSERT_TRUE(dialogue.IsRunning());
            RevealPage(world);
            const std::string text = dialogue.GetLine(dialogue.GetLineIndex())->text->GetText();
            EXPECT_NE(text.find(page), std::string::npos) << text;
            EXPECT_EQ(text.find('@'), std::string::npos) << text;
            Press(world, SDL_SCANCODE_K);
        }
        RevealPage(world);
        EXPECT_TRUE(dialogue.IsFinished());
    }
}

}  // namespace DialogueLevelTests
