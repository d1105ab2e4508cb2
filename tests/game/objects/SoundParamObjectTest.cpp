// The music parameter object: when it triggers by the camera, which music takes the parameter
// in the village, the village lights' dimming and waiting while no music plays.
#include <gtest/gtest.h>

#include <memory>

#include "ObjectTestScreen.h"
#include "framework/gkEnv.h"
#include "objects/SoundParamObject.h"
#include "tbGLTestContext.h"

namespace SoundParamObjectTests {

namespace {

TEST(SoundParamObjectRules, TriggersMusicAndLights) {
    using S = SoundParamObject;
    const tbVector3 at(10, 5, 0);
    const struct {
        int32 trigger;
        tbVector3 camera;
        bool fires;
    } triggers[] = {
        {S::kTrigger_AtOnce, {-100, -100, 0}, true},  {S::kTrigger_PassedX, {10, 0, 0}, false},
        {S::kTrigger_PassedX, {10.5f, -50, 0}, true}, {S::kTrigger_PassedY, {50, 5, 0}, false},
        {S::kTrigger_PassedY, {-50, 5.5f, 0}, true},  {S::kTrigger_Never, {100, 100, 0}, false},
    };
    for (const auto& t : triggers) {
        EXPECT_EQ(S::IsTriggered(t.trigger, at, t.camera), t.fires) << t.trigger << " " << t.camera.x;
    }

    const struct {
        int32 state;
        uint32 saveWord;
        int32 music;
        bool takes;
    } music[] = {{S::kLitState, 0, 60, true},  {S::kLitState, 0, 64, true}, {S::kLitState, 0, 55, true},
                 {S::kLitState, 0, 61, false}, {S::kLitState, 1, 61, true}, {116, 0, 61, true}};
    for (const auto& m : music) EXPECT_EQ(S::AcceptsMusic(m.state, m.saveWord, m.music), m.takes) << m.music;

    // Red lowest; the step is the low byte of trunc(value x 20).
    const struct {
        f32 value;
        uint32 base, lit;
    } lights[] = {
        {0.0f, 0x80102030u, 0xff102030u},   {1.0f, 0xff506070u, 0xff3c4c5cu},
        {0.99f, 0xff506070u, 0xff3d4d5du},   // 19.8 truncates to 19
        {2.0f, 0xff102030u, 0xff000008u},    // green and blue clamped at 0
        {12.8f, 0xff506070u, 0xff506070u},   // 256: its low byte is 0
        {-0.05f, 0xffffffffu, 0xff000000u},  // -1: a step of 255
    };
    for (const auto& l : lights) EXPECT_EQ(S::DimmedColor(l.base, l.value), l.lit) << l.value;
}

TEST(SoundParamObject, ReadsItsSpawnPropertiesAndWaitsForMusic) {
    tbGLTestContext gl;
    ObjectTestScreen screen;
    const struct {
        ObjectTestScreen::Properties properties;
        int32 trigger, index;
        f32 value;
    } cases[] = {
        {{{"INDEX", "2"}, {"VALUE", "0.5"}}, SoundParamObject::kTrigger_AtOnce, 2, 0.5f},
        {{{"POS_X", "1"}}, SoundParamObject::kTrigger_PassedX, 0, 0.0f},
        {{{"POS_X", ""}}, SoundParamObject::kTrigger_AtOnce, 0, 0.0f},  // present without a value
        {{{"POS_Y", "1"}}, SoundParamObject::kTrigger_PassedY, 0, 0.0f},
        {{{"POS_X", "1"}, {"POS_Y", "1"}}, SoundParamObject::kTrigger_Never, 0, 0.0f},
    };
    for (const auto& c : cases) {
        auto* object = screen.Spawn<SoundParamObject>(c.properties, tbVector3(1, 2, 0));
        EXPECT_EQ(object->GetTrigger(), c.trigger);
        EXPECT_EQ(object->GetIndex(), c.index);
        EXPECT_EQ(object->GetValue(), c.value);
        EXPECT_EQ(object->GetPosition(), tbVector3(1, 2, 0));
        EXPECT_EQ(object->GetCullMode(), 2);
        screen.Frame();
        EXPECT_FALSE(object->IsDone()) << "no world music: it waits";
        object->DeleteActor();
    }
}

}  // namespace

}  // namespace SoundParamObjectTests
