#include <gtest/gtest.h>

#include "platform/tbSoundEventSystem.h"
#include "platform/tbSoundOutput.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "tbLogCapture.h"
#include "tbSoundTestProject.h"

namespace tbSoundSceneTests {

namespace {
using namespace tbSoundTestProject;

const f32 kFrame = 1.0f / 60.0f;

class tbSoundSceneTest : public ::testing::Test {
protected:
    void SetUp() override { Init(); }
    void TearDown() override { Manager().Shutdown(); }
    tbSoundManager& Manager() { return tbSoundManager::GetInstance(); }
    tbSoundScene* Scene(int32 i = 0) { return Manager().GetScene(i); }
    void Run(f32 seconds) {
        for (f32 t = 0.0f; t < seconds - 1e-4f; t += kFrame) Manager().UpdateEventSystem(kFrame);
    }
    static f32 LayerVolume(tbSoundEvent* event) {
        f32 volume = -1.0f;
        event->GetLayerEvent()->GetVolume(&volume);
        return volume;
    }
};

TEST_F(tbSoundSceneTest, HandlesEmptyThemselvesWhenTheEventEnds) {
    tbSoundHandle a, copy;
    Scene()->Play(a, kSelect);
    ASSERT_FALSE(a.IsEmpty());
    copy.Assign(a);
    EXPECT_EQ(copy.GetEvent(), a.GetEvent());
    EXPECT_EQ(a->GetHandleCount(), 2);
    EXPECT_TRUE(Scene()->IsPlaying(kSelect));
    Run(0.4f);
    EXPECT_FALSE(a.IsEmpty());
    Run(0.2f);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_FALSE(Scene()->IsPlaying(kSelect));
    EXPECT_EQ(Scene()->GetPlayingCount(), 0);
}

TEST_F(tbSoundSceneTest, ReleaseLetsTheEventPlayOn) {
    tbSoundHandle a;
    Scene()->Play(a, kSelect);
    tbSoundEvent* event = a.GetEvent();
    a.Release();
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(event->GetHandleCount(), 0);
    EXPECT_TRUE(Scene()->IsPlaying(kSelect));
    tbSoundHandle found;
    Scene()->FindEvent(found, kSelect);
    EXPECT_EQ(found.GetEvent(), event);
    Scene()->FindEvent(found, kRoar);
    EXPECT_TRUE(found.IsEmpty());
}

TEST_F(tbSoundSceneTest, StopTakesEffectAtTheNextUpdate) {
    tbSoundHandle a;
    Scene()->Play(a, kSelect);
    Scene()->Stop(kSelect, false);
    EXPECT_TRUE(Scene()->IsPlaying(kSelect));
    EXPECT_TRUE(Manager().IsEventPlaying(kSelect, 0));
    Manager().UpdateEventSystem(kFrame);
    EXPECT_FALSE(Scene()->IsPlaying(kSelect));
    EXPECT_TRUE(a.IsEmpty());
}

TEST_F(tbSoundSceneTest, StopWithFadeOutPlaysTheFade) {
    tbSoundHandle music;
    Scene()->Play(music, kMusic);
    Manager().StopEvent(kMusic, 0, true);
    Run(0.9f);
    EXPECT_FALSE(music.IsEmpty());
    Run(0.2f);
    EXPECT_TRUE(music.IsEmpty());
}

TEST_F(tbSoundSceneTest, StopAllEmptiesTheSceneAtOnce) {
    tbSoundHandle a, b;
    Scene()->Play(a, kSelect);
    Scene()->Play(b, kRoar);
    Scene(1)->Play(a, kBack);
    Scene()->StopAll(false);
    EXPECT_EQ(Scene()->GetPlayingCount(), 0);
    EXPECT_FALSE(b.IsEmpty());  // freed by the layer's report
    Manager().UpdateEventSystem(kFrame);
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_TRUE(Scene(1)->IsPlaying(kBack));
}

TEST_F(tbSoundSceneTest, AFullPoolIsLoggedAndSkipped) {
    Manager().Shutdown();
    Init(1);  // two slots
    tbSoundHandle a, b, c;
    Scene()->Play(a, kSelect);
    Scene()->Play(b, kSelect);
    tbLogCapture log;
    Scene()->Play(c, kRoar);
    EXPECT_TRUE(c.IsEmpty());
    EXPECT_TRUE(log.Contains("tbSoundManager::Play() error no free event slot for event 3 (2 slots)")) << log.Text();
    Run(0.6f);
    Scene()->Play(c, kRoar);
    EXPECT_FALSE(c.IsEmpty());
}

TEST_F(tbSoundSceneTest, BusyInstancesAreRefusedOrStolen) {
    tbSoundHandle first, second;
    Scene()->Play(first, kRoar);
    tbLogCapture log;
    Scene()->Play(second, kRoar);
    EXPECT_TRUE(second.IsEmpty());
    // The event refuses a second instance by its own rule: skipped without a line.
    EXPECT_EQ(log.Text(), "");
    EXPECT_FALSE(first.IsEmpty());

    tbSoundHandle old, fresh;
    Scene()->Play(old, kBack);
    tbSoundEvent* oldSlot = old.GetEvent();
    Scene()->Play(fresh, kBack);
    EXPECT_TRUE(old.IsEmpty());
    ASSERT_FALSE(fresh.IsEmpty());
    EXPECT_NE(fresh.GetEvent(), oldSlot);
    EXPECT_FALSE(oldSlot->IsInUse());
    EXPECT_EQ(Scene()->GetPlayingCount(), 2);
}

TEST_F(tbSoundSceneTest, VolumesAreClampedThroughTheScene) {
    struct Case {
        f32 base, scale, own, sceneVolume, layer;
    };
    const Case cases[] = {
        {0.8f, 2.0f, 1.0f, 1.0f, 1.0f},
        {0.8f, 0.5f, 0.5f, 0.4f, 0.2f},
        {1.0f, -1.0f, 1.0f, 0.0f, 0.0f},
        {0.5f, 1.0f, 3.0f, 0.5f, 1.0f},
    };
    tbSoundHandle a;
    Scene()->Play(a, kMusic);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        a->SetVolume(c.own);
        Scene()->SetBaseVolume(c.base);
        Scene()->SetVolume(c.scale);
        EXPECT_FLOAT_EQ(Scene()->GetVolume(), c.sceneVolume);
        EXPECT_FLOAT_EQ(a->GetVolume(), c.own);
        EXPECT_FLOAT_EQ(LayerVolume(a.GetEvent()), c.layer);
    }
    tbSoundHandle fresh;
    Scene()->Play(fresh, kSelect);
    EXPECT_FLOAT_EQ(fresh->GetVolume(), 1.0f);
    EXPECT_FLOAT_EQ(LayerVolume(fresh.GetEvent()), 0.5f);
}

TEST_F(tbSoundSceneTest, ScenePauseHoldsItsEvents) {
    tbSoundHandle a, other;
    Scene()->Play(a, kSelect);
    Scene(1)->Play(other, kRoar);
    Scene()->SetPaused(true);
    EXPECT_TRUE(Scene()->IsPaused());
    EXPECT_TRUE(a->IsPaused());
    EXPECT_FALSE(other->IsPaused());
    Run(1.1f);
    EXPECT_FALSE(a.IsEmpty());
    EXPECT_TRUE(other.IsEmpty());
    Scene()->SetEventPaused(kSelect, false);
    EXPECT_FALSE(a->IsPaused());
    Run(0.6f);
    EXPECT_TRUE(a.IsEmpty());
}

TEST_F(tbSoundSceneTest, LoopingUntilToldToStop) {
    tbSoundHandle music;
    Scene()->Play(music, kMusic);
    EXPECT_FALSE(music->StopLooping());  // the sound is not known before the first update
    EXPECT_FLOAT_EQ(music->GetLength(), 0.0f);
    Run(30.0f);
    ASSERT_FALSE(music.IsEmpty());
    EXPECT_FLOAT_EQ(music->GetLength(), 10.0f);
    EXPECT_FLOAT_EQ(music->GetLoopStart(), 2.0f);
    EXPECT_FLOAT_EQ(music->GetLoopEnd(), 8.0f);
    EXPECT_GE(music->GetPlayPosition(), 2.0f);
    EXPECT_LT(music->GetPlayPosition(), 8.0f);
    EXPECT_TRUE(music->StopLooping());
    Run(8.1f);
    EXPECT_TRUE(music.IsEmpty());
}

TEST_F(tbSoundSceneTest, PlayPositionAndTimeQueries) {
    tbSoundHandle music, silent;
    Scene()->Play(music, kMusic);
    EXPECT_FALSE(music->SetPlayPosition(1000));  // no channel before the sound starts
    Run(0.5f);
    EXPECT_NEAR(music->GetPlayPosition(), 0.5f, 0.002f);
    EXPECT_TRUE(Scene()->IsEventBeforeTime(kMusic, 1.0f));
    EXPECT_TRUE(music->SetPlayPosition(1500));
    EXPECT_FLOAT_EQ(music->GetPlayPosition(), 1.5f);
    EXPECT_FALSE(Manager().IsEventBeforeTime(kMusic, 0, 1.0f));
    EXPECT_FALSE(Scene()->IsEventBeforeTime(kSelect, 100.0f));

    Scene()->Play(silent, kSilent);
    EXPECT_FALSE(silent.IsEmpty());
    Manager().UpdateEventSystem(kFrame);
    EXPECT_TRUE(silent.IsEmpty());
}

TEST_F(tbSoundSceneTest, ParametersAndPitchReachTheLayer) {
    tbSoundHandle music;
    Scene()->Play(music, kMusic);
    music->SetParameterValue(1, 0.75f);
    music->SetParameterValue(2, 9.0f);  // the event has two: ignored
    tbSoundEventParameter* parameter = nullptr;
    ASSERT_EQ(music->GetLayerEvent()->GetParameterByIndex(1, &parameter), 0);
    f32 value = 0.0f;
    parameter->GetValue(&value);
    EXPECT_FLOAT_EQ(value, 0.75f);
    music->SetPitch(0.25f);
    music->GetLayerEvent()->GetPitch(&value);
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(tbSoundSceneTest, OperationsOnAFreeSlotDeathTest) {
    tbSoundEvent* free = Manager().GetEventSlot(0);
    ASSERT_FALSE(free->IsInUse());
    EXPECT_EXIT(free->Stop(false), ::testing::ExitedWithCode(255), "m_event");
}

TEST_F(tbSoundSceneTest, ComponentKeepsItsOwnSounds) {
    tbSoundComponent component;
    tbSoundHandle a, b, c, outside;
    component.Play(a, kSelect, 0);
    component.Play(b, kSelect, 1);
    component.Play(c, kMusic, 2);
    Scene()->Play(outside, kBack);
    EXPECT_EQ(component.GetPlayingCount(), 3);
    EXPECT_TRUE(component.IsPlaying(kSelect));
    EXPECT_FALSE(component.IsPlaying(kRoar));
    EXPECT_EQ(component.GetTypeId(), 0);

    component.Stop(kSelect, false);
    EXPECT_FALSE(component.IsPlaying(kSelect));
    EXPECT_TRUE(component.IsPlaying(kMusic));
    Manager().UpdateEventSystem(kFrame);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_FALSE(outside.IsEmpty());

    component.StopAll(false);
    EXPECT_EQ(component.GetPlayingCount(), 0);
    Manager().UpdateEventSystem(kFrame);
    EXPECT_TRUE(c.IsEmpty());
}

TEST_F(tbSoundSceneTest, ADisabledComponentPlaysNothing) {
    tbSoundComponent component;
    component.SetEnabled(false);
    tbSoundHandle a;
    component.Play(a, kSelect, 0);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_FALSE(Scene()->IsPlaying(kSelect));
}

TEST_F(tbSoundSceneTest, SoundsOutliveTheirComponent) {
    tbSoundHandle a;
    {
        tbSoundComponent component;
        component.Play(a, kSelect, 0);
        component.Play(a, kMusic, 0);
    }
    ASSERT_FALSE(a.IsEmpty());
    EXPECT_TRUE(Scene()->IsPlaying(kSelect));
    EXPECT_TRUE(Scene()->IsPlaying(kMusic));
    Run(0.6f);
    EXPECT_FALSE(Scene()->IsPlaying(kSelect));
    EXPECT_FALSE(a.IsEmpty());
}

TEST_F(tbSoundSceneTest, ComponentSceneOutOfRangeDeathTest) {
    tbSoundComponent component;
    tbSoundHandle a;
    EXPECT_EXIT(component.Play(a, kSelect, 3), ::testing::ExitedWithCode(255), "scene < m_sceneCount");
}

}  // namespace

}  // namespace tbSoundSceneTests
