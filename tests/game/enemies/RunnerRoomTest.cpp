// The runners' and crawlers' room of the enemy gym, played over the sample data through the game
// flow: every rat, wind-up rat, scarab, turtle, spider, rail rider and wall crawler is built from
// its point with its keys, and they take up their parts around the hero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "enemies/DudadiRaz.h"
#include "enemies/RailRiderEnemy.h"
#include "enemies/ScarabEnemy.h"
#include "enemies/Spider.h"
#include "enemies/TurtleEnemy.h"
#include "enemies/WallCrawler.h"
#include "enemies/WindUpRat.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbSampleParts.h"
#include "tbTestFrame.h"

namespace RunnerRoomTests {

namespace {

/// Room 13 of the gym: rooms are 40 wide from -40.
constexpr f32 kRunnerRoomLeft = -40.0f + 13.0f * 40.0f;

class RunnerRoomTest : public SampleGameTest {};

}  // namespace

TEST_F(RunnerRoomTest, EveryKindIsBuiltAndTakesUpItsPart) {
    tbActor* heroActor = EnterWithFirstHero(GAMESTATE_ENEMY_GYM);
    auto* hero = dynamic_cast<gkEnvPlayer*>(heroActor);
    ASSERT_TRUE(hero && hero->GetBody());
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    // Enemies act only in the hero's room. The hero stands on the safe strip, far from the gap's
    // pit, and takes no harm through the watch: what is watched is the enemies' own doing.
    PutHeroInRoom(heroActor, kRunnerRoomLeft + 26.4f, kRunnerRoomLeft + tbSampleParts::kRoomW * 0.5f);
    hero->ExtendInvulnerability(60.0f);
    for (int32 i = 0; i < 120 && FindAll(screen, WallCrawler::kTypeKey).size() < 4; ++i) StepFrames(1);

    for (const char* name : {"ratUpdateSpawn", "ratRoomLock"}) {
        EXPECT_NE(Named(screen, DudadiRaz::kTypeKey, name), nullptr) << name;
    }
    auto* windUpA = static_cast<WindUpRat*>(Named(screen, WindUpRat::kTypeKey, "windUpA"));
    auto* windUpB = static_cast<WindUpRat*>(Named(screen, WindUpRat::kTypeKey, "windUpB"));
    auto* windUpOffset = static_cast<WindUpRat*>(Named(screen, WindUpRat::kTypeKey, "windUpOffset"));
    ASSERT_TRUE(windUpA && windUpB && windUpOffset);
    EXPECT_FLOAT_EQ(windUpA->GetTimeOn(), 2.0f);
    EXPECT_FLOAT_EQ(windUpA->GetTimeOff(), 1.0f);

    // The spiked beetle's own type row makes a scarab of the spiked kind.
    const struct {
        const char* name;
        int32 kind;
        f32 speed;
        bool challenge;
    } scarabs[] = {
        {"scarabSlow", ScarabEnemy::kKind_Scarab, 4.0f, false},
        {"scarabFast", ScarabEnemy::kKind_Scarab, 8.0f, false},
        {"scarabChallenge", ScarabEnemy::kKind_Scarab, -1.0f, true},
        {"beetleSpiked", ScarabEnemy::kKind_Spiked, -1.0f, false},
    };
    for (const auto& s : scarabs) {
        auto* scarab = static_cast<ScarabEnemy*>(Named(screen, ScarabEnemy::kTypeKey, s.name));
        ASSERT_NE(scarab, nullptr) << s.name;
        EXPECT_EQ(scarab->GetKind(), s.kind) << s.name;
        EXPECT_EQ(scarab->IsChallenge(), s.challenge) << s.name;
        if (s.speed > 0.0f) {
            EXPECT_FLOAT_EQ(scarab->GetWalkSpeed(), s.speed) << s.name;
        }
    }
    for (const char* name : {"turtleLeft", "turtleRight"}) {
        EXPECT_NE(Named(screen, TurtleEnemy::kTypeKey, name), nullptr) << name;
    }
    auto* spider = static_cast<Spider*>(Named(screen, Spider::kTypeKey, "spiderEdge"));
    ASSERT_NE(spider, nullptr);
    auto* jumper = static_cast<RailRiderEnemy*>(Named(screen, RailRiderEnemy::kTypeKey, "riderJump"));
    auto* waiter = static_cast<RailRiderEnemy*>(Named(screen, RailRiderEnemy::kTypeKey, "riderDelay"));
    ASSERT_TRUE(jumper && waiter);
    EXPECT_EQ(jumper->GetOptions() & RailRiderEnemy::kOption_Jump, RailRiderEnemy::kOption_Jump);
    EXPECT_FLOAT_EQ(waiter->GetStartDelay(), 1.5f);
    auto* floorCrawler = static_cast<WallCrawler*>(Named(screen, WallCrawler::kTypeKey, "crawlerFloor"));
    auto* ceilingCrawler = static_cast<WallCrawler*>(Named(screen, WallCrawler::kTypeKey, "crawlerCeiling"));
    auto* leaper = static_cast<WallCrawler*>(Named(screen, WallCrawler::kTypeKey, "crawlerJump"));
    ASSERT_TRUE(floorCrawler && ceilingCrawler && leaper);
    ASSERT_NE(Named(screen, WallCrawler::kTypeKey, "crawlerNoSwitch"), nullptr);
    EXPECT_LT(floorCrawler->GetDown().y, -0.5f) << "a crawler placed upright clings to the floor";
    EXPECT_GT(ceilingCrawler->GetDown().y, 0.5f) << "one turned half round clings to the ledge above it";
    EXPECT_FLOAT_EQ(leaper->GetLeapInterval(), 6.0f);

    EXPECT_EQ(windUpA->GetState(), windUpB->GetState()) << "rats with the same keys keep the same clock";
    EXPECT_FLOAT_EQ(windUpA->GetOffset(), windUpB->GetOffset());

    // Six seconds of play: the riders drop onto the rail and ride it, the delayed one only once
    // its wait is over.
    const f32 waiterStart = waiter->GetPosition().x;
    bool jumperRode = false, waiterRode = false;
    f32 waiterEarlyMove = 0.0f, waiterMove = 0.0f;
    for (int32 i = 0; i < 360; ++i) {
        StepFrames(1);
        ASSERT_EQ(Screen(), screen) << "the gym goes on undisturbed";
        jumper = static_cast<RailRiderEnemy*>(Named(screen, RailRiderEnemy::kTypeKey, "riderJump"));
        waiter = static_cast<RailRiderEnemy*>(Named(screen, RailRiderEnemy::kTypeKey, "riderDelay"));
        if (jumper && jumper->GetState() == RailRiderEnemy::kState_Ride) jumperRode = true;
        if (!waiter) continue;
        if (waiter->GetState() == RailRiderEnemy::kState_Ride) waiterRode = true;
        const f32 moved = std::fabs(waiter->GetPosition().x - waiterStart);
        if (i < 60) waiterEarlyMove = std::max(waiterEarlyMove, moved);
        waiterMove = std::max(waiterMove, moved);
    }
    EXPECT_TRUE(jumperRode) << "a rider drops onto the rail and rides it";
    EXPECT_TRUE(waiterRode);
    EXPECT_LT(waiterEarlyMove, 0.3f) << "the delayed one sits still on it first";
    EXPECT_GT(waiterMove, 2.0f) << "and then sets off";
    spider = static_cast<Spider*>(Named(screen, Spider::kTypeKey, "spiderEdge"));
    ASSERT_NE(spider, nullptr) << "the spider stays on its ledge";
    EXPECT_GT(spider->GetDripsSpilled(), 0) << "and spills its drips as it walks";
    EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ENEMY_GYM));

    RenderFrame();
    const tbVector3 at = spider->GetPosition() + tbVector3(0.0f, 0.4f, 0.0f);
    EXPECT_NE(DrawnColour(at), DrawnColour(at + tbVector3(0.0f, 3.2f, 0.0f))) << "the spider is drawn";
}

}  // namespace RunnerRoomTests
