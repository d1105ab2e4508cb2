#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "data/tbFileReader.h"
#include "input/tbController.h"
#include "input/tbControllerActRecorder.h"
#include "input/tbInput.h"
#include "math/tbRandom.h"
#include "tbInputTestScope.h"
#include "tbLogCapture.h"
#include "tbTempFolder.h"
#include "tbTestFrame.h"

namespace tbControllerActRecorderTests {

namespace {

constexpr int32 kBpadDown = 5;
constexpr int32 kDpadDown = 1;
constexpr int32 kKeyJ = 53;

// What every query of one frame answered, for comparing a run with its replay.
struct FrameAnswers {
    std::vector<f32> values;
    bool operator==(const FrameAnswers& o) const { return values == o.values; }
};

FrameAnswers Snapshot(const tbController& c) {
    FrameAnswers f;
    for (int32 a = 0; a < c.GetActionCount(); ++a) {
        f.values.push_back(c.ActionPressedByIndex(a));
        f.values.push_back(c.ActionHeldTimeByIndex(a));
        f.values.push_back(c.ActionReleasedByIndex(a));
    }
    f.values.push_back(c.GetKeyDown(kKeyJ));
    f.values.push_back(c.GetKeyHeldTime(kKeyJ));
    f.values.push_back(c.AnyActionPressed() ? 1.0f : 0.0f);
    return f;
}

struct ScriptStep {
    int32 frame;
    int32 padCode;  // -1: a key instead
    int32 scancode;
    bool down;
};

// Pad presses, a chord, a key and overlapping holds over 40 frames.
const ScriptStep kScript[] = {
    {2, kBpadDown, 0, true},
    {5, kBpadDown, 0, false},
    {6, kDpadDown, 0, true},
    {9, kBpadDown, 0, true},
    {14, kDpadDown, 0, false},
    {15, -1, SDL_SCANCODE_J, true},
    {16, kBpadDown, 0, false},
    {22, -1, SDL_SCANCODE_J, false},
    {23, -1, SDL_SCANCODE_RIGHT, true},
    {24, -1, SDL_SCANCODE_RIGHT, false},
    {30, 14, 0, true},
    {31, 14, 0, false},
};
constexpr int32 kFrames = 40;

struct GameEvent {
    int32 calls = 0;
    int32 kind = 0;
    int32 index = 0;
};

void OnReplayAct(void* userData, int32 kind, int32 index) {
    GameEvent* e = static_cast<GameEvent*>(userData);
    ++e->calls;
    e->kind = kind;
    e->index = index;
}

}  // namespace

TEST(tbControllerActRecorderTest, ARecordedRunReplaysIdenticallyInAFreshInputSystem) {
    std::vector<FrameAnswers> live;
    std::vector<uint8> image;
    std::vector<f32> liveRandom;
    {
        tbInputTestScope scope;
        ASSERT_TRUE(scope.Ok());
        tbVirtualPad pad;
        scope.Frame();
        tbController* c = tbInput::GetController(0);
        tbControllerActRecorder recorder;
        recorder.SetController(c);
        recorder.SetRecordKeys(true);
        recorder.SetRecording(true, true);
        tbControllerActRecorder::SetRunSeed(4242);
        tbRandom::Seed(4242);
        for (int32 frame = 0; frame < kFrames; ++frame) {
            for (const ScriptStep& s : kScript) {
                if (s.frame != frame) continue;
                if (s.padCode >= 0)
                    pad.SetButton(s.padCode, s.down);
                else
                    scope.Key(s.scancode, s.down);
            }
            scope.Frame(kFrame);
            recorder.Update(kFrame);
            live.push_back(Snapshot(*c));
            liveRandom.push_back(tbRandom::Float(1.0f));
        }
        recorder.SetRecording(false, false);
        image.resize(recorder.BuildImage(nullptr, 0));
        recorder.BuildImage(image.data(), uint32(image.size()));
    }
    {
        tbInputTestScope scope;
        ASSERT_TRUE(scope.Ok());
        tbController* c = tbInput::GetController(0);
        tbControllerActRecorder recorder;
        recorder.SetController(c);
        recorder.SetRecordKeys(true);
        tbRandom::Seed(1);
        ASSERT_TRUE(recorder.Load(image.data(), uint32(image.size()), true));
        recorder.SetPlaying(true, true);
        c->SetRecorder(&recorder);
        for (int32 frame = 0; frame < kFrames; ++frame) {
            scope.Frame(kFrame);
            recorder.Update(kFrame);
            EXPECT_EQ(Snapshot(*c).values, live[size_t(frame)].values) << "frame " << frame;
            EXPECT_EQ(tbRandom::Float(1.0f), liveRandom[size_t(frame)]) << "frame " << frame;
        }
        EXPECT_TRUE(recorder.IsFinished());
        c->SetRecorder(nullptr);
    }
}

TEST(tbControllerActRecorderTest, RecordsTimedActsAndStartsWithTheHeldActions) {
    tbInputTestScope scope;
    ASSERT_TRUE(scope.Ok());
    tbVirtualPad pad;
    scope.Frame();
    tbController* c = tbInput::GetController(0);
    const int32 buttonA = c->FindAction("buttonA");
    pad.SetButton(kBpadDown, true);
    scope.Frame();
    scope.Frame();
    tbControllerActRecorder recorder;
    recorder.SetController(c);
    recorder.SetRecording(true, true);
    recorder.SetActDisabled(c->FindAction("selectMenu"), true);
    recorder.SetActDisabled(c->FindAction("selectMenuBPadOnly"), true);
    for (int32 frame = 0; frame < 10; ++frame) {
        if (frame == 3) pad.SetButton(kBpadDown, false);
        if (frame == 5) pad.SetButton(kBpadDown, true);
        if (frame == 8) pad.SetButton(kBpadDown, false);
        scope.Frame();
        recorder.Update(kFrame);
    }
    recorder.PushAct({recorder.GetRecordClock(), 7, tbControllerActRecorder::kGameEvent});
    struct Expected {
        f32 time;
        int32 index;
        int32 kind;
    };
    const Expected expected[] = {
        {0.0f, c->GetActionCount(), 3}, {0.0f, buttonA, 2},       {3 * kFrame, buttonA, 1},
        {5 * kFrame, buttonA, 0},       {8 * kFrame, buttonA, 1}, {10 * kFrame, 7, 5},
    };
    ASSERT_EQ(recorder.GetActCount(), TB_ARRAY_SIZE(expected));
    for (uint32 i = 0; i < recorder.GetActCount(); ++i) {
        const tbControllerAct act = recorder.GetAct(i);
        EXPECT_FLOAT_EQ(act.time, expected[i].time) << i;
        EXPECT_EQ(act.index, expected[i].index) << i;
        EXPECT_EQ(act.kind, expected[i].kind) << i;
    }

    // Playing it back: held from the start act at 1.0, and the game's event goes to the callback.
    std::vector<uint8> image(recorder.BuildImage(nullptr, 0));
    recorder.BuildImage(image.data(), uint32(image.size()));
    tbControllerActRecorder player;
    player.SetController(c);
    ASSERT_TRUE(player.Load(image.data(), uint32(image.size()), false));
    GameEvent event;
    player.SetCallback(OnReplayAct, &event, 2);  // cleared by the reset start below
    player.SetPlaying(true, true);
    player.SetCallback(OnReplayAct, &event, 1);
    player.Update(kFrame);
    EXPECT_EQ(player.GetHeld(buttonA), 1.0f);
    player.Update(kFrame);
    EXPECT_FLOAT_EQ(player.GetHeld(buttonA), 1.0f + kFrame);
    for (int32 i = 0; i < 9; ++i) player.Update(kFrame);
    EXPECT_EQ(event.calls, 1);
    EXPECT_EQ(event.kind, 5);
    EXPECT_EQ(event.index, 7);
    EXPECT_EQ(player.GetPressed(buttonA), 0.0f);
    EXPECT_FALSE(player.IsFinished());
    player.Update(kFrame);
    EXPECT_TRUE(player.IsFinished());
}

TEST(tbControllerActRecorderTest, BadRecordingsAreRefusedOrTheirStrayActsIgnored) {
    tbInputTestScope scope;
    ASSERT_TRUE(scope.Ok());
    tbController* c = tbInput::GetController(0);
    tbControllerActRecorder recorder;
    recorder.SetController(c);
    tbLogCapture log;

    const uint32 truncated[] = {5, 0, 0, 0, 0};  // five acts claimed, one present
    EXPECT_FALSE(recorder.Load(truncated, sizeof(truncated), false));
    EXPECT_EQ(recorder.GetActCount(), 0u);
    EXPECT_FALSE(recorder.Load(truncated, 8, false));

    // Empty recording: finished from the start, nothing reported.
    const uint32 empty[] = {0, 0, 0};
    ASSERT_TRUE(recorder.Load(empty, sizeof(empty), false));
    recorder.SetPlaying(true, true);
    recorder.Update(kFrame);
    EXPECT_TRUE(recorder.IsFinished());

    // Acts beyond this controller's actions and keys are dropped with one log line.
    struct Image {
        uint32 header[3];
        tbControllerAct acts[3];
    } stray = {{3, 0, 0}, {{0.0f, 200, 0}, {0.0f, 255 + 400, 0}, {0.0f, 0, 0}}};
    recorder.SetRecordKeys(true);
    ASSERT_TRUE(recorder.Load(&stray, sizeof(stray), false));
    recorder.SetPlaying(true, true);
    recorder.Update(kFrame);
    EXPECT_EQ(recorder.GetPressed(0), 1.0f);
    EXPECT_EQ(recorder.GetPressed(200), 0.0f);
    EXPECT_TRUE(log.Contains("act index 200 (kind 0) does not fit"));
}

TEST(tbControllerActRecorderTest, SaveWritesTheFileImageToTheSaveFolder) {
    tbTempFolder folder;
    tbInputTestScope scope;
    ASSERT_TRUE(scope.Ok());
    tbFileReader::SetSaveFolderName("Recorder Test");
    tbFileReader::InitSaveFolder();
    tbControllerActRecorder recorder;
    recorder.SetController(tbInput::GetController(0));
    recorder.PushAct({0.5f, 3, 0});
    tbControllerActRecorder::SetRunSeed(99);
    ASSERT_TRUE(recorder.Save("replay.bin"));

    tbFileReader reader;
    ASSERT_TRUE(reader.Open("replay.bin", tbFileReader::kMode_ReadSave, false));
    const uint32 size = reader.GetSize();
    ASSERT_EQ(size, 20u);
    uint32 words[5];
    ASSERT_TRUE(reader.Read(words, int32(size)));
    reader.Close();
    EXPECT_EQ(words[0], 1u);
    EXPECT_EQ(words[1], 99u);
    EXPECT_EQ(words[2], 0u);
}

}  // namespace tbControllerActRecorderTests
