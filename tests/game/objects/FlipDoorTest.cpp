// The flip door on a gameplay screen with test heroes: standing on its step until the trip
// starts, two heroes on the step, who may count as standing, a rider arriving at the exit door
// and thrown out of it (and only there), a partner coming out alone, the door anims per player
// slot and campaign, and a door without its "out" marker.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>

#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "framework/EntityFactory.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "objects/FlipDoor.h"
#include "objects/ObjectClasses.h"
#include "tbGLTestContext.h"
#include "tbLevelWriter.h"
#include "tbLogCapture.h"
#include "tbSampleWarpBundles.h"
#include "tbTestFrame.h"

namespace FlipDoorTests {

namespace {

const tbVector3 kDoorA(0.0f, -8.0f, 0.0f);
const tbVector3 kDoorB(20.0f, -8.0f, 0.0f);
/// Where a hero stands on a door's step.
tbVector3 StepOf(const tbVector3& door) { return door + tbVector3(FlipDoor::kStepX, FlipDoor::kStepY, 0.0f); }

class FlipDoorTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_sessionManager.SetPlayerCount(2);
        g_saveSlot = SaveData();
        mkdir("objects", 0755);
        std::string error;
        ASSERT_TRUE(tbSampleWarpBundles::Write(".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>();
        // Each door's exit is on the other's step.
        tbLevelWriter level;
        auto marker = [&](const char* name, const tbVector3& at) {
            tbLevelWriter::SpawnPoint m;
            m.name = name;
            m.x = at.x * 10.0f;
            m.y = -at.y * 10.0f;
            level.AddMarker(m);
        };
        marker("to_b", StepOf(kDoorB));
        marker("to_a", StepOf(kDoorA));
        ASSERT_TRUE(level.WriteFile("doors.lvb", &error)) << error;
        m_screen->Env().LoadLevel("doors.lvb");
    }
    void TearDown() override { m_screen.reset(); }

    FlipDoor* Make(const tbVector3& at, const char* out) {
        ObjectTestScreen::Properties properties;
        if (out) properties.push_back({"out", out});
        auto* door = new FlipDoor(&m_screen->Env(), m_screen->MakePoint(properties), at);
        m_screen->Env().AddActor(door);
        return door;
    }
    ObjectTestHero* Hero(const tbVector3& at, int32 index) {
        ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, at, index);
        return hero;
    }
    void Settle(ObjectTestHero* hero, const tbVector3& at) {
        hero->EnterState(0);
        hero->SetPosition(at);
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(FlipDoorTest, TheHeroWhoHasStoodLongestOnTheStepRidesThrough) {
    // Frames at which each hero steps on (-1: never), and who rides.
    struct Case {
        int32 firstOn, secondOn;
        bool secondGrounded;
        int32 rider;
    } const cases[] = {
        {0, -1, true, 0}, {0, 30, true, 0}, {30, 0, true, 1}, {-1, 0, false, -1}, {-1, -1, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstOn << " " << c.secondOn << (c.secondGrounded ? "" : " airborne"));
        m_screen.reset();
        SetUp();
        FlipDoor* door = Make(kDoorA, "to_b");
        ObjectTestHero* heroes[2] = {Hero(tbVector3(-10.0f, -6.4f, 0.0f), 0), Hero(tbVector3(-12.0f, -6.4f, 0.0f), 1)};
        m_screen->Frame(kFrame);
        heroes[1]->SetOnGround(c.secondGrounded);
        const int32 on[2] = {c.firstOn, c.secondOn};
        int32 startedAt = -1;
        for (int32 frame = 0; frame < 160 && startedAt < 0; ++frame) {
            for (int32 i = 0; i < 2; ++i) {
                if (heroes[i]->GetPlayerState() == FlipDoor::kStateEnter) continue;
                Settle(heroes[i],
                       on[i] >= 0 && frame >= on[i] ? StepOf(kDoorA) : tbVector3(-10.0f - 2.0f * i, -6.4f, 0.0f));
            }
            m_screen->Frame(kFrame);
            if (heroes[0]->GetDoorCount() + heroes[1]->GetDoorCount() > 0) startedAt = frame;
        }
        if (c.rider < 0) {
            EXPECT_LT(startedAt, 0);
            EXPECT_EQ(door->GetRider(), nullptr);
            continue;
        }
        const int32 stood = startedAt - std::min(on[0] < 0 ? 999 : on[0], on[1] < 0 ? 999 : on[1]);
        // 1.3 s on the step is not enough; 1.333334 s is.
        EXPECT_GT(f32(stood + 1) * kFrame, 1.3f);
        EXPECT_LE(f32(stood) * kFrame, FlipDoor::kStandTime);
        EXPECT_EQ(heroes[c.rider]->GetDoorCount(), 1);
        EXPECT_EQ(heroes[1 - c.rider]->GetDoorCount(), 0);
        EXPECT_EQ(heroes[c.rider]->GetDoor(), door);
        EXPECT_EQ(door->GetRider(), heroes[c.rider]);
        EXPECT_EQ(door->GetExitPoint(), StepOf(kDoorB));
        EXPECT_TRUE(door->GetShownAnim()->IsPlaying("flip"));
        EXPECT_EQ(door->GetShownAnim(), door->GetDoorAnim(c.rider)) << "the rider's own door anim";
        EXPECT_FALSE(door->GetDoorAnim(1 - c.rider)->IsVisible());
        EXPECT_EQ(door->GetStandTime(1 - c.rider), 0.0f) << "nobody counts while a hero rides";
    }
}

TEST_F(FlipDoorTest, OnlyHeroesAtRestOnTheGroundCount) {
    struct Case {
        int32 state;
        bool grounded;
        bool counts;
    } const cases[] = {{0, true, true}, {FlipDoor::kStateFlop, true, true}, {1, true, false}, {0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << (c.grounded ? "" : " airborne"));
        m_screen.reset();
        SetUp();
        FlipDoor* door = Make(kDoorA, "to_b");
        ObjectTestHero* hero = Hero(StepOf(kDoorA), 0);
        m_screen->Frame(kFrame);
        hero->SetOnGround(c.grounded);
        for (int32 i = 0; i < 10; ++i) {
            hero->EnterState(c.state);
            m_screen->Frame(kFrame);
        }
        EXPECT_EQ(door->GetStandTime(0) > 0.0f, c.counts);
    }
}

TEST_F(FlipDoorTest, ARiderIsShownAtTheExitDoorAndThrownOut) {
    FlipDoor* entrance = Make(kDoorA, "to_b");
    FlipDoor* exit = Make(kDoorB, "to_a");
    // The partner of a hero far away.
    ObjectTestHero* lead = Hero(tbVector3(-15.0f, -6.4f, 0.0f), 0);
    ObjectTestHero* hero = Hero(StepOf(kDoorB), 1);
    m_screen->Frame(kFrame);
    lead->EnterState(1);
    hero->SetFlipDoorTarget(StepOf(kDoorB));
    hero->EnterState(FlipDoor::kStateRide);
    int32 frames = 0;
    while (exit->GetRider() == nullptr && frames < 60) {
        m_screen->Frame(kFrame);
        ++frames;
    }
    EXPECT_NEAR(f32(frames) * kFrame, FlipDoor::kExitDelay, 1.5f * kFrame);
    EXPECT_EQ(exit->GetRider(), hero);
    EXPECT_EQ(exit->GetShownAnim(), exit->GetDoorAnim(1));
    EXPECT_TRUE(exit->GetShownAnim()->IsPlaying("flipExit"));
    EXPECT_EQ(exit->GetExitTimer(), -1.0f);
    EXPECT_EQ(entrance->GetRider(), nullptr) << "a ride ends only at the door its exit point is at";
    EXPECT_FALSE(entrance->GetShownAnim()->IsPlaying("flipExit"));

    for (int32 i = 0; i < 60 && hero->GetKnockbackCount() == 0; ++i) m_screen->Frame(kFrame);
    EXPECT_EQ(hero->GetKnockbackCount(), 1);
    EXPECT_TRUE(exit->GetShownAnim()->IsPlaying("idle"));
    EXPECT_NEAR(exit->GetCooldown(), FlipDoor::kCooldown, 1e-5f);
    hero->EnterState(0);
    for (int32 i = 0; i < 30; ++i) m_screen->Frame(kFrame);
    EXPECT_EQ(hero->GetKnockbackCount(), 1);
    EXPECT_EQ(exit->GetRider(), nullptr) << "forgotten once the cooldown is over";
}

TEST_F(FlipDoorTest, APartnerComesOutOnlyWhenNoOtherHeroIsClose) {
    for (const f32 apart : {1.0f, 3.0f}) {
        SCOPED_TRACE(apart);
        m_screen.reset();
        SetUp();
        FlipDoor* exit = Make(kDoorB, "to_a");
        ObjectTestHero* partner = Hero(StepOf(kDoorB), 1);
        ObjectTestHero* lead = Hero(StepOf(kDoorB) + tbVector3(apart, 0.0f, 0.0f), 0);
        m_screen->Frame(kFrame);
        lead->EnterState(1);
        partner->SetFlipDoorTarget(StepOf(kDoorB));
        partner->EnterState(FlipDoor::kStatePartner);
        m_screen->Frame(kFrame);
        const bool alone = apart * apart > FlipDoor::kAlonePartnerSq;
        EXPECT_EQ(exit->GetRider() == partner, alone);
        EXPECT_EQ(exit->GetShownAnim()->IsPlaying("flipExit"), alone);
    }
}

TEST_F(FlipDoorTest, EachPlayerSlotHasItsDoorAnimFromTheCampaignsRecord) {
    for (uint32 hero : {0u, 1u}) {
        SCOPED_TRACE(hero);
        g_saveSlot.uPlayerType = hero;
        FlipDoor* door = Make(kDoorA, "to_b");
        ASSERT_EQ(door->GetDoorAnimCount(), 2);
        EXPECT_STREQ(door->GetDoorAnim(1)->GetPath(),
                     hero == 1 ? "objects/flipDoorDevove.anb" : "objects/flipDoor.anb");
        EXPECT_TRUE(door->GetDoorAnim(0)->IsVisible());
        EXPECT_FALSE(door->GetDoorAnim(1)->IsVisible());
        EXPECT_EQ(door->GetShownAnim(), door->GetDoorAnim(0));
        EXPECT_EQ(door->GetPosition().x, kDoorA.x - FlipDoor::kPanelShift);
    }
}

TEST_F(FlipDoorTest, ADoorWithoutItsMarkerLogsItAndSendsRidersToTheOrigin) {
    for (const char* out : {static_cast<const char*>(nullptr), "missing"}) {
        tbLogCapture log;
        FlipDoor* door = Make(kDoorA, out);
        EXPECT_EQ(door->GetExitPoint(), tbVector3());
        EXPECT_TRUE(log.Contains("FlipDoor")) << (out ? out : "no out");
    }
}

TEST_F(FlipDoorTest, TheFactoryBuildsItForType92) {
    EntityFactory::ClearRegistry();
    ObjectClasses::Register();
    tbActor* actor = EntityFactory::Create(&m_screen->Env(), m_screen->MakePoint({{"out", "to_b"}}), 92, kDoorA,
                                           tbVector3(), 0.0f, 0, 0);
    auto* door = dynamic_cast<FlipDoor*>(actor);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->GetExitPoint(), StepOf(kDoorB));
    delete actor;
    EntityFactory::ClearRegistry();
}

}  // namespace

}  // namespace FlipDoorTests
