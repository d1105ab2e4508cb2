// The burner: its timetable on the screen clock (phases by time, two burners half a cycle apart
// always opposite however late one is built), timing keys that cannot be used keep the
// defaults, the weight trigger, the valve mode, riding a named platform that may go away, and
// the first position kept in the spawn point, and the flame lighting a blob inside it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "EnemyTestKit.h"
#include "ObjectSoundLog.h"
#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "core/tbHash.h"
#include "enemies/BlobEnemy.h"
#include "framework/gkEnv.h"
#include "objects/Burner.h"
#include "objects/PlatformUtil.h"
#include "objects/Valve.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSampleHazards.h"
#include "tbTestFrame.h"

namespace BurnerTests {

namespace {

class BurnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleHazards::WriteBundles(".", &error)) << error;
        ObjectSoundLog::Start();
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->MoveCamera(0.0f, 0.0f);
    }
    void TearDown() override {
        m_screen.reset();
        ObjectSoundLog::Stop();
    }
    Burner* Make(f32 x, const ObjectTestScreen::Properties& keys) {
        return m_screen->Spawn<Burner>(keys, tbVector3(x, 0.0f, 0.0f), 0.0f);
    }
    tbSpawnPoint* Named(const char* name, const tbVector3& at) {
        tbSpawnPoint* point = m_screen->MakePoint({}, at);
        point->SetNameHash(tbHash::hashlittle(name, std::strlen(name), kNameHashSeed));
        return point;
    }
    void RunFor(f32 seconds) {
        for (f32 t = 0.0f; t < seconds; t += kFrame) m_screen->Frame(kFrame);
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST(BurnerPhaseTest, TheClockPlacesATimedBurnerInItsCycle) {
    // Off 1.0, warm-up 0.3, flame 0.5, cool-down 0.2: a cycle of 2.0.
    const struct {
        f32 clock, offset;
        int32 state;
        f32 carry;
    } cases[] = {{0.5f, 0.0f, Burner::kState_Off, 0.5f},   {1.1f, 0.0f, Burner::kState_WarmUp, 0.1f},
                 {1.5f, 0.0f, Burner::kState_Flame, 0.2f}, {1.9f, 0.0f, Burner::kState_CoolDown, 0.1f},
                 {4.5f, 0.0f, Burner::kState_Off, 0.5f},   {0.5f, 1.0f, Burner::kState_Flame, 0.2f},
                 {0.0f, -0.5f, Burner::kState_Flame, 0.2f}};
    for (const auto& c : cases) {
        const Burner::Phase phase = Burner::PhaseAt(c.clock, c.offset, 1.0f, 0.3f, 0.5f, 0.2f);
        EXPECT_EQ(phase.state, c.state) << c.clock << " + " << c.offset;
        EXPECT_NEAR(phase.carry, c.carry, 1e-4f) << c.clock << " + " << c.offset;
    }
    EXPECT_EQ(Burner::PhaseAt(3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f).state, Burner::kState_Off) << "an empty cycle";
}

TEST_F(BurnerTest, TwoBurnersHalfACycleApartStayOppositeHoweverLateOneIsBuilt) {
    // A cycle of 2.0 s: off 1.0, warm-up 0.3, flame 0.5, cool-down 0.2.
    Burner* first = Make(-4.8f, {{"TIMEOFF", "1.0"}, {"TIMEON", "0.5"}});
    RunFor(0.7f);
    Burner* second = Make(4.8f, {{"TIMEOFF", "1.0"}, {"TIMEON", "0.5"}, {"TIMEOFFSET", "1.0"}});
    int32 bothOff = 0, firstOff = 0, bothBurning = 0;
    for (int32 i = 0; i < 240; ++i) {
        m_screen->Frame(kFrame);
        const bool a = first->GetState() == Burner::kState_Off, b = second->GetState() == Burner::kState_Off;
        firstOff += a ? 1 : 0;
        bothOff += (a && b) ? 1 : 0;
        bothBurning +=
            (first->GetState() == Burner::kState_Flame && second->GetState() == Burner::kState_Flame) ? 1 : 0;
    }
    EXPECT_GT(firstOff, 100);
    EXPECT_LE(bothOff, 4) << "off halves of the cycle overlap only at their edges";
    EXPECT_EQ(bothBurning, 0);
}

TEST_F(BurnerTest, AFreshTimedBurnerTakesItsStateAndCarryFromTheClock) {
    RunFor(1.1f);
    const f32 clock = m_screen->Env().GetTime();
    Burner* burner = Make(0.0f, {{"TIMEOFF", "1.0"}, {"TIMEON", "0.5"}});
    const Burner::Phase expected = Burner::PhaseAt(clock, 0.0f, 1.0f, Burner::kWarmUp, 0.5f, Burner::kCoolDown);
    m_screen->Frame(kFrame);
    EXPECT_EQ(burner->GetState(), expected.state);
}

TEST_F(BurnerTest, TimingKeysThatCannotBeUsedKeepTheirDefaults) {
    const struct {
        const char* key;
        const char* text;
        f32 onTime, offTime, flameTime;
    } cases[] = {{"TIMEOFF", "-2", Burner::kDefaultOnTime, Burner::kDefaultOffTime, Burner::kDefaultFlameTime},
                 {"TIMEON", "-1", Burner::kDefaultOnTime, Burner::kDefaultOffTime, Burner::kDefaultFlameTime},
                 {"ONTIME", "-0.5", Burner::kDefaultOnTime, Burner::kDefaultOffTime, Burner::kDefaultFlameTime},
                 {"TIMEOFF", "1.5", Burner::kDefaultOnTime, 1.5f, Burner::kDefaultFlameTime}};
    for (const auto& c : cases) {
        tbLogCapture log;
        Burner* burner = Make(0.0f, {{c.key, c.text}});
        EXPECT_FLOAT_EQ(burner->GetOnTime(), c.onTime) << c.key << " " << c.text;
        EXPECT_FLOAT_EQ(burner->GetOffTime(), c.offTime) << c.key << " " << c.text;
        EXPECT_FLOAT_EQ(burner->GetFlameTime(), c.flameTime) << c.key << " " << c.text;
        burner->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen->Frame(kFrame);
    }
}

TEST_F(BurnerTest, AValveBurnerBurnsUntilTheValveTurns) {
    auto* valve =
        new Valve(&m_screen->Env(), Named("gasValve", tbVector3(8.0f, 0.0f, 0.0f)), tbVector3(8.0f, 0.0f, 0.0f));
    m_screen->AddToScreen(valve);
    Burner* burner = Make(0.0f, {{"VALVE", "gasValve"}});
    m_screen->Frame(kFrame);
    EXPECT_EQ(burner->GetState(), Burner::kState_Flame);
    EXPECT_EQ(burner->GetValve(), valve);
    RunFor(2.0f);
    EXPECT_EQ(burner->GetState(), Burner::kState_Flame) << "a valve at rest keeps it burning";

    valve->SetSpeed(1.0f);
    RunFor(0.1f);
    EXPECT_EQ(burner->GetState(), Burner::kState_CoolDown);
    RunFor(0.3f);
    EXPECT_EQ(burner->GetState(), Burner::kState_Off);
    RunFor(0.5f);
    EXPECT_EQ(burner->GetState(), Burner::kState_Off) << "still turning";
    valve->SetSpeed(0.0f);
    RunFor(0.1f);
    EXPECT_EQ(burner->GetState(), Burner::kState_WarmUp);
}

TEST_F(BurnerTest, AWeightBurnerLightsWhenThePlayerStepsOffOrStaysTooLong) {
    for (const bool stay : {false, true}) {
        Burner* burner = Make(0.0f, {{"S", ""}});
        ASSERT_NE(burner->GetBody(), nullptr);
        ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(0.0f, 20.0f, 0.0f));
        m_screen->Frame(kFrame);
        // Feet on the burner's top.
        const tbVector3 top(burner->GetBody()->GetPosition().x, PlatformUtil::GetTop(burner->GetBody()), 0.0f);
        hero->SetPosition(top);
        m_screen->Frame(kFrame);
        hero->SetPosition(top);
        const f32 standFor = stay ? 0.6f : 0.3f;
        for (f32 t = 0.0f; t < standFor; t += kFrame) {
            hero->SetPosition(top);
            m_screen->Frame(kFrame);
        }
        if (!stay) {
            EXPECT_EQ(burner->GetState(), Burner::kState_Off);
            EXPECT_GT(burner->GetStandTime(), 0.2f);
            hero->SetPosition(tbVector3(12.0f, 20.0f, 0.0f));
            m_screen->Frame(kFrame);
            m_screen->Frame(kFrame);
        }
        EXPECT_EQ(burner->GetState(), Burner::kState_WarmUp) << (stay ? "stayed" : "stepped off");
        burner->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen->Env().RemovePlayer(hero);
        hero->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen->Frame(kFrame);
    }
}

TEST_F(BurnerTest, ARidingBurnerFollowsItsPlatformAndStaysWhenItGoes) {
    const tbVector3 platformAt(6.4f, 0.0f, 0.0f);
    auto* platform = new tbActor(&m_screen->Env(), Named("lift", platformAt));
    platform->SetPosition(platformAt);
    m_screen->AddToScreen(platform);
    tbActorWatch watch(platform);
    Burner* burner = Make(3.2f, {{"PLATFORM", "lift"}, {"S", ""}});
    EXPECT_EQ(burner->GetPlatform(), platform);
    m_screen->Frame(kFrame);
    const tbVector3 offset = burner->GetPosition() - platform->GetPosition();
    for (int32 i = 0; i < 30; ++i) {
        platform->SetPosition(platform->GetPosition() + tbVector3(0.0f, 0.1f, 0.0f));
        m_screen->Frame(kFrame);
    }
    EXPECT_NEAR(burner->GetPosition().y - platform->GetPosition().y, offset.y, 0.15f);

    platform->SetFlag(tbActor::kFlag_DestroyPending);
    m_screen->Frame(kFrame);
    ASSERT_TRUE(watch.IsDeleted());
    EXPECT_EQ(burner->GetPlatform(), nullptr);
    const tbVector3 left = burner->GetPosition();
    m_screen->Frame(kFrame);
    EXPECT_NEAR(burner->GetPosition().y, left.y, 1e-3f);
}

TEST_F(BurnerTest, ARebuiltBurnerStartsFromItsFirstPlace) {
    tbSpawnPoint* point = m_screen->MakePoint({{"S", ""}}, tbVector3(3.2f, 0.8f, 0.0f));
    auto* first = new Burner(&m_screen->Env(), point, tbVector3(3.2f, 0.0f, 0.0f), 0.0f);
    m_screen->AddToScreen(first);
    const tbVector3 firstPlace = first->GetPosition();
    EXPECT_FLOAT_EQ(point->GetKeptValue(0), 3.2f);
    first->SetFlag(tbActor::kFlag_DestroyPending);
    m_screen->Frame(kFrame);
    // The level hands the moved spawn record's place back; the burner ignores it.
    auto* second = new Burner(&m_screen->Env(), point, tbVector3(40.0f, 12.0f, 0.0f), 0.0f);
    m_screen->AddToScreen(second);
    EXPECT_NEAR(second->GetPosition().x, firstPlace.x, 1e-4f);
    EXPECT_NEAR(second->GetPosition().y, firstPlace.y, 1e-4f);
}

TEST(BurnerBlobTest, TheFlameSetsABlobInItAblazeAndNotOneBesideIt) {
    tbGLTestContext gl;
    EnemyTestKit kit;
    std::string error;
    ASSERT_TRUE(tbSampleHazards::WriteBundles(".", &error)) << error;
    // Off for 0.1 s, then warm-up and three seconds of flame.
    auto* burner = new Burner(kit.ScreenEnv(), kit.Screen().MakePoint({{"TIMEOFF", "0.1"}, {"TIMEON", "3"}}),
                              tbVector3(0.0f, 0.0f, 0.0f), 0.0f);
    kit.AddToScreen(burner);
    kit.Frames(2);
    const tbVector3 flame = burner->GetPosition() + tbVector3(0.0f, 3.2f, 0.0f);
    BlobEnemy* inside = kit.Spawn<BlobEnemy>({}, flame, tbVector3(1, 1, 1), BlobEnemy::kBlobType_Normal);
    BlobEnemy* beside =
        kit.Spawn<BlobEnemy>({}, flame + tbVector3(8.0f, 0.0f, 0.0f), tbVector3(1, 1, 1), BlobEnemy::kBlobType_Normal);
    tbActorWatch insideWatch(inside), besideWatch(beside);
    kit.Frames(3);
    ASSERT_FALSE(insideWatch.IsLeaving());
    EXPECT_FALSE(inside->IsFlame()) << "no flame before it burns";
    kit.RunFor(0.6f);
    ASSERT_EQ(burner->GetState(), Burner::kState_Flame);
    ASSERT_FALSE(insideWatch.IsLeaving());
    ASSERT_FALSE(besideWatch.IsLeaving());
    EXPECT_TRUE(inside->IsFlame());
    EXPECT_FALSE(beside->IsFlame());
}

}  // namespace

}  // namespace BurnerTests
