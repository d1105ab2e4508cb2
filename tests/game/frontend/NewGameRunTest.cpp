// A new player's first run over the sample data, driven only by the game's own input recorder:
// splash, title (its notices answered), file select, a new file (hero, name, body question),
// the first stage, the pause menu and its quit to the title. Every press is a recording played
// through player 1's controller; each step waits, in game frames, for the state it leads to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrontendScreens.h"
#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/gkWorld.h"
#include "frontend/FileSelectMenuEnv.h"
#include "frontend/TitleMenuEnv.h"
#include "input/tbController.h"
#include "input/tbControllerActRecorder.h"
#include "input/tbInput.h"
#include "menus/MessagePrompt.h"
#include "menus/NameEntryPrompt.h"
#include "menus/PauseMenu.h"
#include "tbActRecordingWriter.h"
#include "ui/tbMenuManager.h"

namespace NewGameRunTests {

namespace {

/// A key of the default map: its number in the engine's key table and the actions it fires.
struct RunKey {
    uint16 key;
    std::vector<const char*> actions;
};
const RunKey kRunConfirm = {54, {"buttonA", "selectMenu", "selectMenuBPadOnly"}};  // K
const RunKey kRunStart = {3, {"start", "selectMenu"}};                             // Return
const RunKey kRunDown = {89, {"down", "downMenu"}};
const RunKey kRunRight = {90, {"right"}};
const RunKey kRunLeft = {91, {"left"}};

class NewGameRunTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        BuildHeroes();
        g_saveRecord = SaveRecord();
        TitleMenuEnv::ResetRunNotices();
        m_controller = tbInput::GetControllerForPlayer(0);
        ASSERT_NE(m_controller, nullptr);
        m_recorder.SetController(m_controller);
        m_controller->SetRecorder(&m_recorder);
    }
    void TearDown() override {
        m_recorder.SetPlaying(false, false);
        if (m_controller) m_controller->SetRecorder(nullptr);
        SampleGameTest::TearDown();
    }

    /// One frame as the main loop runs it: input, the recorder, then the game.
    void Step() {
        m_input.Frame(kFrameStep);
        m_recorder.Update(kFrameStep);
        tbGameFlow::Update(kFrameStep);
    }
    /// Steps until `done` holds, at most `frames`; whether it holds.
    template <typename Done>
    bool StepUntil(Done done, int32 frames) {
        for (int32 i = 0; i < frames && !done(); ++i) Step();
        return done();
    }
    bool ReachState(int32 state, int32 frames = 1800) {
        return StepUntil([state] { return tbGameFlow::GetState() == state && !tbGameFlow::IsChangingState(); }, frames);
    }
    void Settle(int32 frames) {
        for (int32 i = 0; i < frames; ++i) Step();
    }

    /// Plays a recording of one press of a key and its actions: down for a frame, then let go.
    void Press(const RunKey& key) {
        std::vector<tbControllerAct> acts;
        const uint16 keyAct = uint16(key.key + tbControllerActRecorder::kKeyActBase);
        acts.push_back({0.0f, keyAct, tbControllerActRecorder::kPressed});
        for (const char* name : key.actions) {
            const int32 index = m_controller->FindAction(name);
            ASSERT_GE(index, 0) << name;
            acts.push_back({0.0f, uint16(index), tbControllerActRecorder::kPressed});
        }
        acts.push_back({kFrameStep, keyAct, tbControllerActRecorder::kEnded});
        for (const char* name : key.actions) {
            acts.push_back({kFrameStep, uint16(m_controller->FindAction(name)), tbControllerActRecorder::kEnded});
        }
        const std::vector<uint8> image = tbActRecordingWriter::Build(0, acts);
        ASSERT_TRUE(m_recorder.Load(image.data(), uint32(image.size()), false));
        m_recorder.SetRecordKeys(true);
        m_recorder.SetPlaying(true, true);
        ++m_presses;
        // The recorder counts as finished until its first update has played an act.
        Step();
        StepUntil([this] { return m_recorder.IsFinished(); }, 10);
        m_recorder.SetPlaying(false, false);
    }
    /// Presses `actions` until `reached` holds, at most `presses` times (each press waits
    /// `settle` frames for the screen to answer it).
    template <typename Reached>
    bool PressUntil(const RunKey& key, Reached reached, int32 presses, int32 settle = 6) {
        for (int32 i = 0; i < presses && !reached(); ++i) {
            Press(key);
            Settle(settle);
        }
        return reached();
    }

    /// One press, then frames until `reached` holds (screens animate for seconds between pages).
    template <typename Reached>
    bool PressAndWait(const RunKey& key, Reached reached, int32 frames = 900) {
        Press(key);
        return StepUntil(reached, frames);
    }

    tbController* m_controller = nullptr;
    tbControllerActRecorder m_recorder;
    int32 m_presses = 0;
};

}  // namespace

TEST_F(NewGameRunTest, TitleFileSelectNewFileFirstStagePauseAndQuitToTitle) {
    // Boot's last step: the splash, which hands over to the title by itself.
    tbGameFlow::ChangeState(GAMESTATE_MENU_SPLASH, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(ReachState(GAMESTATE_MENU_TITLE)) << "state " << tbGameFlow::GetState();
    TitleMenuEnv* title = CurrentScreen<TitleMenuEnv>();
    ASSERT_NE(title, nullptr);

    // The title's notices each wait for a press.
    auto waiting = [title] { return title->GetMessagePrompt() && title->GetMessagePrompt()->IsWaiting(); };
    for (int32 notice = 0; notice < 8; ++notice) {
        ASSERT_TRUE(
            StepUntil([&] { return title->GetNoticeStep() >= TitleMenuEnv::kNoticeStep_Done || waiting(); }, 600));
        if (!waiting()) break;
        // A notice takes input once it has stood a moment.
        Settle(60);
        Press(kRunConfirm);
        ASSERT_TRUE(StepUntil([&] { return !waiting(); }, 60)) << "notice " << notice << " was not answered";
    }
    ASSERT_EQ(title->GetNoticeStep(), TitleMenuEnv::kNoticeStep_Done);
    ASSERT_TRUE(StepUntil([title] { return title->GetState() == TitleMenuEnv::kState_Menu; }, 600));
    Settle(60);
    Press(kRunConfirm);
    ASSERT_TRUE(ReachState(GAMESTATE_MENU_FILE_SELECT)) << "state " << tbGameFlow::GetState();

    // A new file in the first slot: the hero, the offered name, no to the body question.
    FileSelectMenuEnv* files = CurrentScreen<FileSelectMenuEnv>();
    ASSERT_NE(files, nullptr);
    auto in = [files](int32 state) {
        return [files, state] { return files->GetState() == state && !files->IsStatePending(); };
    };
    ASSERT_TRUE(StepUntil(in(FileSelectMenuEnv::kFileState_Slots), 600));
    Settle(60);
    ASSERT_TRUE(PressAndWait(kRunConfirm, in(FileSelectMenuEnv::kFileState_CharacterSelect)));
    Settle(30);
    ASSERT_TRUE(PressAndWait(kRunConfirm, in(FileSelectMenuEnv::kFileState_NameEntry)));
    NameEntryPrompt* name = files->GetNameEntry();
    ASSERT_NE(name, nullptr);
    const tbMenuManager* keys = name->GetMenuManager();
    // End sits under the last columns of the letters: left from the first column wraps to the
    // last, and down from its bottom row leads to End.
    Press(kRunLeft);
    ASSERT_TRUE(PressUntil(
        kRunDown, [keys] { return keys->GetSelectedId() == NameEntryPrompt::kNameKey_End; }, 8));
    ASSERT_TRUE(PressAndWait(kRunConfirm, in(FileSelectMenuEnv::kFileState_BodyQuestion)));
    Settle(10);
    ASSERT_TRUE(PressAndWait(kRunConfirm, in(FileSelectMenuEnv::kFileState_Slots)));
    EXPECT_EQ(g_saveRecord.uProfCreated, 1u) << "a new file was made";
    EXPECT_STREQ(g_saveRecord.rSaveSlots[0].m_rPlayerName, "GORVIN");

    // Started: its confirmation, then the logo, the storybook and the first stage.
    Settle(10);
    ASSERT_TRUE(PressAndWait(kRunConfirm, in(FileSelectMenuEnv::kFileState_Confirm)));
    Settle(10);
    Press(kRunConfirm);
    ASSERT_TRUE(ReachState(GAMESTATE_PLAINS, 2400)) << "state " << tbGameFlow::GetState();
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    // Playable once the fade into it has ended.
    ASSERT_TRUE(StepUntil(
        [world] { return !tbGameFlow::HasTransition() && world->IsPauseAllowed() && !world->IsPaused(); }, 900));

    // Start pauses it; down to quit to title, which asks first.
    Settle(30);
    Press(kRunStart);
    auto* pause = static_cast<PauseMenu*>(world->GetPauseComponent());
    ASSERT_TRUE(StepUntil(
        [&] {
            pause = static_cast<PauseMenu*>(world->GetPauseComponent());
            return pause && pause->GetState() == PauseMenu::kState_Main;
        },
        300));
    const tbMenuManager* entries = pause->GetMenuManager();
    ASSERT_TRUE(PressUntil(
        kRunDown, [entries] { return entries->GetSelectedId() == 13u; }, 10));
    Press(kRunConfirm);
    ASSERT_TRUE(StepUntil([pause] { return pause->GetState() == PauseMenu::kState_Confirm; }, 60));
    Settle(30);
    EXPECT_EQ(pause->GetState(), PauseMenu::kState_Confirm) << "the question waits for its answer";
    ASSERT_TRUE(PressUntil(
        kRunRight, [entries] { return entries->GetSelectedId() == 21u; }, 2));
    Press(kRunConfirm);
    ASSERT_TRUE(ReachState(GAMESTATE_MENU_TITLE)) << "state " << tbGameFlow::GetState();
    EXPECT_NE(CurrentScreen<TitleMenuEnv>(), nullptr);
    EXPECT_GT(m_presses, 10);
}

}  // namespace NewGameRunTests
