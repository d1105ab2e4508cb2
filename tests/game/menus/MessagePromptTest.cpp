// The message prompt over the sample data: every kind's frame, mode and texts in a few
// languages, the answers of each mode, and the storage-error prompt retrying a save through a
// writer that fails and then succeeds.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "MenuTestScope.h"
#include "data/tbFileReader.h"
#include "data/tbFileSettings.h"
#include "framework/SaveManager.h"
#include "framework/SaveStorage.h"
#include "framework/TiledRectAnim.h"
#include "menus/ConfirmButton.h"
#include "menus/MessageKindTable.h"
#include "menus/MessagePrompt.h"
#include "render/tbRenderPass.h"
#include "render/tbVertexBuffer.h"
#include "system/tbPlatform.h"
#include "system/tbStorageErrorReporter.h"
#include "text/tbTextComponent.h"
#include "tbWait.h"

namespace MessagePromptTests {

namespace {

/// Answers each write with the next of a list of engine results, then writes.
class ScriptedStorage : public SaveStorage {
public:
    explicit ScriptedStorage(std::initializer_list<int32> results) : m_results(results) {}
    int32 Write(tbFileSettings& settings, const char* name, int32 mode) override {
        const size_t n = m_next.fetch_add(1);
        if (n < m_results.size() && m_results[n] != 0) return m_results[n];
        return SaveStorage::Write(settings, name, mode);
    }
    size_t Writes() const { return m_next.load(); }

private:
    std::vector<int32> m_results;
    std::atomic<size_t> m_next{0};
};

class MessagePromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Error();
        tbStorageErrorReporter::GetInstance().Reset();
    }
    void TearDown() override {
        SaveStorage::Install(nullptr);
        tbStorageErrorReporter::GetInstance().Reset();
        tbPlatform::GetInstance().SetLanguage(0);
    }
    /// One frame: input, then the prompt; a little real time for the save thread.
    void Step(MessagePrompt& prompt, int32 frames = 1) {
        for (int32 i = 0; i < frames; ++i) {
            m_scope.Frame();
            prompt.Update(MenuTestScope::kStep);
        }
    }
    /// Frames until the prompt stands in `state`; before each frame the save thread finishes
    /// what it was asked, so the frame a retry's outcome arrives in never hangs on the clock.
    bool StepUntil(MessagePrompt& prompt, int32 state, int32 maxFrames = 600) {
        for (int32 i = 0; i < maxFrames && prompt.GetState() != state; ++i) {
            tbWaitUntil([] { return g_saveManager.GetPendingWrites() == 0 && !g_saveManager.IsLoadPending(); });
            Step(prompt);
        }
        return prompt.GetState() == state;
    }
    void Press(MessagePrompt& prompt, int32 scancode) {
        m_scope.Key(scancode, true);
        Step(prompt);
        m_scope.Key(scancode, false);
        Step(prompt);
    }
    MenuTestScope m_scope;
};

}  // namespace

TEST_F(MessagePromptTest, EveryKindOpensItsFrameAndWaitsInEachLanguage) {
    for (int32 language : {0, 1, 2, 3, 6, 11}) {
        tbPlatform::GetInstance().SetLanguage(language);
        for (int32 kind = 0; kind < kMessageKindCount; ++kind) {
            const MessageKind& row = g_messageKinds[kind];
            MessagePrompt prompt(0.0f, 0.0f, 0.0f, kind, nullptr);
            ASSERT_TRUE(StepUntil(prompt, MessagePrompt::kState_Waiting, 120)) << kind << " in " << language;
            EXPECT_EQ(prompt.GetMode(), row.mode) << kind;
            ASSERT_NE(prompt.GetFrame(), nullptr);
            EXPECT_EQ(prompt.GetFrame()->GetType(), 2);
            EXPECT_GE(prompt.GetFrameWidth(), row.width);
            // The small button frames keep their second row hidden once they have grown open.
            const TiledRectAnim* frame = prompt.GetFrame();
            if (frame->GetHeight() > 1 && frame->GetVertexBuffer()) {
                const f32* v = static_cast<const f32*>(frame->GetVertexBuffer()->GetData());
                const f32 z = v[frame->GetTileIndex(0, 1) * 20 + 2];
                EXPECT_EQ(z == TiledRectAnim::kHiddenZ, kind >= 11 && kind <= 13) << kind;
            }
            EXPECT_EQ(prompt.GetTitleText() != nullptr, row.titleKey != nullptr) << kind;
            ASSERT_NE(prompt.GetBodyText(), nullptr) << kind;
            EXPECT_EQ(prompt.GetOkButton() != nullptr, row.mode == kMessageMode_Ok || row.mode == kMessageMode_YesNo);
            EXPECT_EQ(prompt.GetChoiceYesText() != nullptr, row.mode == kMessageMode_Choice);
            EXPECT_FALSE(prompt.GetAnswer());
        }
    }
}

TEST_F(MessagePromptTest, LongTranslationsWidenTheirFrames) {
    const struct {
        int32 kind, language, width, height;
    } cases[] = {{28, 1, 18, 7}, {28, 0, 16, 7}, {37, 0, 16, 10}, {37, 3, 18, 10}, {37, 6, 16, 10}, {39, 2, 15, 12},
                 {48, 2, 18, 7}, {47, 1, 18, 8}, {47, 11, 18, 8}, {47, 3, 16, 6},  {13, 3, 8, 2},   {13, 0, 7, 2}};
    for (const auto& c : cases) {
        tbPlatform::GetInstance().SetLanguage(c.language);
        MessagePrompt prompt(0.0f, 0.0f, 0.0f, c.kind, nullptr);
        ASSERT_TRUE(StepUntil(prompt, MessagePrompt::kState_Waiting, 120));
        EXPECT_EQ(prompt.GetFrameWidth(), c.width) << c.kind << " in " << c.language;
        EXPECT_EQ(prompt.GetFrameHeight(), c.height) << c.kind << " in " << c.language;
    }
}

TEST_F(MessagePromptTest, ModesCloseAsTheyPrescribe) {
    {
        // Kind 3 shows at once and never closes by itself.
        MessagePrompt prompt(0.0f, 0.0f, 0.0f, 3, nullptr);
        EXPECT_TRUE(prompt.IsWaiting());
        Step(prompt, 600);
        EXPECT_TRUE(prompt.IsWaiting());
        prompt.Close();
        EXPECT_TRUE(StepUntil(prompt, MessagePrompt::kState_Finished));
        EXPECT_FALSE(prompt.GetAnswer());
    }
    {
        // Timed: 3 s.
        MessagePrompt prompt(0.0f, 0.0f, 0.0f, 1, nullptr);
        ASSERT_TRUE(StepUntil(prompt, MessagePrompt::kState_Waiting));
        Step(prompt, 170);
        EXPECT_TRUE(prompt.IsWaiting());
        Step(prompt, 20);
        EXPECT_TRUE(prompt.IsClosing());
    }
    {
        // Choice, not a storage kind: confirm answers yes.
        MessagePrompt prompt(0.0f, 0.0f, 0.0f, 49, nullptr);
        ASSERT_TRUE(StepUntil(prompt, MessagePrompt::kState_Waiting));
        Press(prompt, SDL_SCANCODE_K);
        EXPECT_TRUE(prompt.IsClosing());
        EXPECT_TRUE(prompt.GetAnswer());
    }
    {
        MessagePrompt prompt(0.0f, 0.0f, 0.0f, 50, nullptr);
        ASSERT_TRUE(StepUntil(prompt, MessagePrompt::kState_Waiting));
        Press(prompt, SDL_SCANCODE_J);
        EXPECT_TRUE(prompt.IsClosing());
        EXPECT_FALSE(prompt.GetAnswer());
    }
    {
        // Confirm, after its 0.2 s lock, with sound 77.
        MessagePrompt prompt(0.0f, 0.0f, 0.0f, 40, nullptr);
        ASSERT_TRUE(StepUntil(prompt, MessagePrompt::kState_Waiting));
        m_scope.TakeSounds();
        Press(prompt, SDL_SCANCODE_K);
        EXPECT_TRUE(prompt.IsWaiting()) << "locked";
        Step(prompt, 12);
        Press(prompt, SDL_SCANCODE_K);
        EXPECT_TRUE(prompt.IsClosing());
        const auto sounds = m_scope.TakeSounds();
        ASSERT_FALSE(sounds.empty());
        EXPECT_EQ(sounds.back().event, 77);
    }
}

TEST_F(MessagePromptTest, AnyInputWaitsOutItsLockSoAHeldKeyDoesNotDismissIt) {
    MessagePrompt prompt(0.0f, 0.0f, 0.0f, 8, nullptr);
    m_scope.Key(SDL_SCANCODE_Z, true);  // held from the start
    ASSERT_TRUE(StepUntil(prompt, MessagePrompt::kState_Waiting));
    const struct {
        int32 frames;
        bool press, open;
    } trace[] = {{10, false, true}, {1, true, true}, {30, false, true}, {20, false, true}, {1, true, false}};
    // 0.9 s of lock: a press inside it is ignored, the first one after it closes.
    for (const auto& t : trace) {
        if (t.press) {
            m_scope.Key(SDL_SCANCODE_Z, false);
            Step(prompt);
            m_scope.Key(SDL_SCANCODE_Z, true);
        }
        Step(prompt, t.frames);
        EXPECT_EQ(prompt.IsWaiting(), t.open) << prompt.GetTimer();
    }
    m_scope.Key(SDL_SCANCODE_Z, false);
}

TEST_F(MessagePromptTest, StorageKindsForCodes) {
    const struct {
        int32 code, errorKind, writeKind, readKind;
    } cases[] = {{6, 44, 44, 44}, {7, 43, 43, 43}, {8, 45, 45, 45}, {9, 0, 44, 45},
                 {2, 0, 44, 45},  {0, 0, 0, 0},    {-1, 0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(MessagePrompt::ErrorKindForCode(c.code), c.errorKind) << c.code;
        EXPECT_EQ(MessagePrompt::StorageKindForCode(c.code, false), c.writeKind) << c.code;
        EXPECT_EQ(MessagePrompt::StorageKindForCode(c.code, true), c.readKind) << c.code;
    }
}

TEST_F(MessagePromptTest, TheLastErrorLineIsCutToFitTheFrame) {
    const std::string longError(300, 'x');
    tbFileReader::SetLastStorageError("%s", longError.c_str());
    MessagePrompt prompt(0.0f, 0.0f, 0.0f, 44, nullptr);
    ASSERT_TRUE(StepUntil(prompt, MessagePrompt::kState_Waiting));
    const std::string text = prompt.GetBodyText()->GetText();
    const std::string expected =
        "The save file could not be written.\n\n" + std::string(MessagePrompt::kErrorLineLength, 'x') + "...";
    EXPECT_EQ(text, expected);
    tbFileReader::SetLastStorageError("%s", "");
}

TEST_F(MessagePromptTest, ASaveRetryThatFailsReturnsToTheQuestionAndASecondOneSucceeds) {
    g_saveManager.Init();
    ScriptedStorage storage({tbFileSettings::kWrite_Failed, 0});
    SaveStorage::Install(&storage);
    const std::string file = std::string(tbFileReader::GetSaveFolder()) + SaveManager::kSaveFileName;
    std::remove(file.c_str());

    MessagePrompt prompt(0.0f, 0.0f, 0.0f, 43, &passSystem);
    ASSERT_TRUE(StepUntil(prompt, MessagePrompt::kState_Waiting));
    EXPECT_TRUE(prompt.GetChoiceYesText()->IsVisible());

    // First retry: the writer fails with a write error, so the question comes back as kind 44.
    Press(prompt, SDL_SCANCODE_K);
    EXPECT_EQ(prompt.GetState(), MessagePrompt::kState_SaveRetry);
    EXPECT_FALSE(prompt.GetChoiceYesText()->IsVisible());
    EXPECT_STREQ(prompt.GetBodyText()->GetText(), "Retrying...");
    ASSERT_TRUE(StepUntil(prompt, MessagePrompt::kState_Waiting));
    EXPECT_EQ(prompt.GetKind(), 44);
    EXPECT_STREQ(prompt.GetBodyText()->GetText(), "The save file could not be written.");
    EXPECT_TRUE(prompt.GetChoiceYesText()->IsVisible());
    EXPECT_FALSE(std::ifstream(file).good());

    // The disk has healed: the next retry writes the file and closes the prompt.
    Press(prompt, SDL_SCANCODE_K);
    ASSERT_TRUE(StepUntil(prompt, MessagePrompt::kState_Finished));
    EXPECT_EQ(storage.Writes(), 2u);
    EXPECT_TRUE(std::ifstream(file).good());
    EXPECT_FALSE(prompt.GetAnswer());
}

}  // namespace MessagePromptTests
