// The moving ladder (waiting for a grab, its wobble, the conveyor rungs, vanishing at the end of
// its path or off screen and coming back blinking, the safe move to the front) and the roller
// platform's push.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SampleObjectScreenTest.h"
#include "ObjectSoundLog.h"
#include "ObjectTestScreen.h"
#include "SplineLevelKit.h"
#include "anim/tbAnimComponent.h"
#include "anim/tbSplineComponent.h"
#include "framework/EntityFactory.h"
#include "framework/SessionManager.h"
#include "framework/TiledRectAnimSeq.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "objects/LevelObjectUtil.h"
#include "objects/MovingLadder.h"
#include "objects/ObjectClasses.h"
#include "objects/RollerPlatform.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/EntitySplineComponent.h"
#include "tbGLTestContext.h"
#include "tbSampleTravellers.h"

namespace MovingLadderTests {

namespace {

/// A ladder that counts its updates.
class CountedLadder : public MovingLadder {
public:
    using MovingLadder::MovingLadder;
    void Update(float dt) override {
        ++updates;
        MovingLadder::Update(dt);
    }
    int32 updates = 0;
};

/// An actor that grabs the ladder during its own update, as a climbing player does.
class Grabber : public tbActor {
public:
    Grabber(tbEnv* env, MovingLadder* ladder) : tbActor(env, nullptr), m_ladder(ladder) {}
    void Update(float dt) override {
        tbActor::Update(dt);
        if (grab) m_ladder->OnPlayerGrab();
        grab = false;
    }
    bool grab = false;

private:
    MovingLadder* m_ladder;
};

TEST(MovingLadderTable, BlinkShowsTheFirstHalfOfEveryFifteenth) {
    const struct {
        f32 time;
        bool visible;
    } cases[] = {{0.0f, true}, {0.02f, true}, {0.05f, false}, {0.07f, true}, {2.04f, false}, {1.14f, true}};
    for (const auto& c : cases) EXPECT_EQ(MovingLadder::IsBlinkVisible(c.time), c.visible) << c.time;
}

class MovingLadderTest : public SampleObjectScreenTest {
protected:
    MovingLadderTest() : SampleObjectScreenTest(&tbSampleTravellers::WriteBundles) {}
    void SetUp() override {
        SampleObjectScreenTest::SetUp();
        ASSERT_TRUE(SplineLevelKit::Load(m_screen->Env(), {{"rise", {{0, 0, 0}, {0, 8, 0}}}}, {}));
    }
    CountedLadder* Make(const ObjectTestScreen::Properties& keys, const tbVector3& at = tbVector3()) {
        return m_screen->Spawn<CountedLadder>(keys, at, tbVector3(16.0f, 48.0f, 0.0f), 0.0f);
    }
    void Run(f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f + 0.5f); ++i) m_screen->Frame(1.0f / 60.0f);
    }
};

TEST_F(MovingLadderTest, AWaitingLadderStartsOnlyAfterAGrabAndItsWobble) {
    CountedLadder* ladder = Make({{"PATH", "rise"}, {"TIME", "2"}, {"WAIT_FOR_PLAYER", "1"}});
    ASSERT_NE(ladder->GetBody(), nullptr);
    EXPECT_EQ(ladder->GetBody()->GetCategoryBits(), 0x40u);
    EXPECT_EQ(ladder->GetBody()->GetCollisionFlags(), 0x300000u);
    const f32 startY = ladder->GetPosition().y;
    Run(1.0f);
    EXPECT_NEAR(ladder->GetPosition().y, startY, 1e-3f) << "waits for a player";
    ladder->OnPlayerGrab();
    EXPECT_FLOAT_EQ(ladder->GetGrabShakeTime(), 0.6f);
    EXPECT_EQ(ObjectSoundLog::Count(146), 1);
    EXPECT_EQ(ObjectSoundLog::Count(346), 1);
    Run(0.3f);
    const f32 left = ladder->GetGrabShakeTime();
    ladder->OnPlayerGrab();
    EXPECT_FLOAT_EQ(ladder->GetGrabShakeTime(), left) << "a second grab does not restart the wobble";
    EXPECT_EQ(ObjectSoundLog::Count(146), 1);
    Run(0.35f);
    EXPECT_FALSE(ladder->IsWaiting());
    Run(0.5f);
    EXPECT_GT(ladder->GetPosition().y, startY + 0.1f) << "rides its path after the wobble";
}

TEST_F(MovingLadderTest, ConveyorRungsRunAtTheirSpeedAndStdLaddersUseTheConveyorArt) {
    CountedLadder* down = Make({{"CONVEYOR", "DOWN"}, {"SPEED", "2.4"}});
    EXPECT_FLOAT_EQ(down->GetConveyorSpeed(), -2.4f);
    ASSERT_GT(down->GetTiles()->GetTileCount(), 1);
    EXPECT_NEAR(down->GetTiles()->GetTile(1)->GetSpeed(), -2.0f, 1e-5f);
    // A box of three tiles draws a fourth row: the cap above it.
    EXPECT_EQ(down->GetTiles()->GetRows(), 4);
    CountedLadder* std = Make({{"STD", "1"}, {"CONVEYOR", "UP"}});
    EXPECT_FLOAT_EQ(std->GetConveyorSpeed(), 4.0f);
    EXPECT_EQ(std->GetBody()->GetCategoryBits(), 0x42u);
    EXPECT_FALSE(std->GetTiles()->GetTile(0)->IsVisible());
}

TEST_F(MovingLadderTest, ALadderVanishesAtItsPathEndOrTenTimesFasterOffScreenAndComesBackBlinking) {
    CountedLadder* ladder = Make({{"PATH", "rise"}, {"TIME", "0.5"}, {"TYPE", "STOP"}});
    ASSERT_TRUE(ladder->StopsAtEnd());
    const tbVector3 start = ladder->GetPosition();
    Run(1.0f);
    ASSERT_EQ(ladder->GetPath()->GetMover()->GetState(), tbSplineComponent::kState_Stopped);
    int32 frames = 0;
    while (ladder->GetBlinkTime() <= 0.0f && frames < 600) {
        m_screen->Frame(1.0f / 60.0f);
        ++frames;
    }
    // 3.5 s at the end (half a second of it already run), then gone and back at the start,
    // blinking and not climbable yet.
    EXPECT_NEAR(frames, 3.0f * 60.0f, 2.0f);
    EXPECT_NEAR(ladder->GetPosition().y, start.y, 0.2f);
    EXPECT_EQ(ladder->GetBody()->GetCategoryBits(), 0u);
    Run(1.5f);
    EXPECT_EQ(ladder->GetBody()->GetCategoryBits(), 0x40u);

    CountedLadder* far = Make({{"PATH", "rise"}, {"TIME", "20"}, {"TYPE", "STOP"}});
    far->SetCullMode(tbActor::kCull_Never);
    m_screen->MoveCamera(500.0f, 500.0f);
    ASSERT_TRUE(far->IsOffScreen());
    Run(0.3f);
    EXPECT_EQ(far->GetBlinkTime(), 0.0f);
    Run(0.1f);
    EXPECT_GT(far->GetBlinkTime(), 0.0f) << "0.35 s off screen counts as 3.5";
    EXPECT_EQ(far->GetBody()->GetCategoryBits(), 0u);
}

TEST_F(MovingLadderTest, AGrabInMidFrameMovesTheLadderFrontWithoutSkippingOrRepeatingItsUpdate) {
    for (bool ladderFirst : {false, true}) {
        CountedLadder* ladder = nullptr;
        Grabber* grabber = nullptr;
        if (ladderFirst) {
            ladder = Make({});
            grabber = new Grabber(&m_screen->Env(), ladder);
            m_screen->AddToScreen(grabber);
        } else {
            // The grabber is made first; the ladder it grabs stands after it.
            grabber = new Grabber(&m_screen->Env(), nullptr);
            m_screen->AddToScreen(grabber);
            ladder = Make({});
            m_screen->Env().RemoveActor(grabber);
            delete grabber;
            grabber = new Grabber(&m_screen->Env(), ladder);
            m_screen->Env().AddActor(grabber, true);
        }
        m_screen->Frame();
        const int32 before = ladder->updates;
        grabber->grab = true;
        m_screen->Frame();
        EXPECT_EQ(ladder->updates, before + 1) << ladderFirst;
        EXPECT_EQ(m_screen->Env().GetRootActor()->GetChildren().GetHead()->Get<tbActor>(), ladder) << ladderFirst;
        m_screen->Frame();
        EXPECT_EQ(ladder->updates, before + 2) << ladderFirst;
    }
}

TEST_F(MovingLadderTest, TheFactoryBuildsItAndThePlayersGrabReachesIt) {
    EntityFactory::ClearRegistry();
    ObjectClasses::Register();
    ASSERT_NE(gkLevelHooks::Get().grabMovingLadder, nullptr);
    tbSpawnPoint* point = m_screen->MakePoint({{"WAIT_FOR_PLAYER", "1"}}, tbVector3(4.0f, 2.0f, 0.0f));
    tbActor* actor = EntityFactory::Create(&m_screen->Env(), point, MovingLadder::kTypeKey, tbVector3(4.0f, 2.0f, 0.0f),
                                           tbVector3(16.0f, 32.0f, 1.0f), 0.0f, 0, 0);
    auto* ladder = dynamic_cast<MovingLadder*>(actor);
    ASSERT_NE(ladder, nullptr);
    m_screen->Env().AddActor(ladder);
    // Another type of actor is left alone; the ladder starts its wobble.
    tbActor stranger(&m_screen->Env(), nullptr);
    gkLevelHooks::Get().grabMovingLadder(&stranger);
    gkLevelHooks::Get().grabMovingLadder(ladder);
    EXPECT_FLOAT_EQ(ladder->GetGrabShakeTime(), MovingLadder::kGrabShakeSeconds);
    tbSpawnPoint* rollerPoint = m_screen->MakePoint({}, tbVector3(8.0f, 2.0f, 0.0f));
    tbActor* roller = EntityFactory::Create(&m_screen->Env(), rollerPoint, RollerPlatform::kTypeKey,
                                            tbVector3(8.0f, 2.0f, 0.0f), tbVector3(32.0f, 16.0f, 1.0f), 0.0f, 0, 0);
    EXPECT_NE(dynamic_cast<RollerPlatform*>(roller), nullptr);
    if (roller) m_screen->Env().AddActor(roller);
    EntityFactory::ClearRegistry();
}

class RollerPlatformTest : public MovingLadderTest {
protected:
    void TearDown() override {
        m_bodies.clear();
        MovingLadderTest::TearDown();
    }
    tbPhysicsCharacterBox2D* Character(const tbVector3& centre) {
        tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(&m_screen->Env());
        const tbVector3 half(0.4f, 0.8f, 0.0f);
        auto* body = tbPhysicsUtils::CreateCharacterBody(
            world, nullptr, tbCharacterBodyDef(centre - tbVector3(0.0f, half.y, 0.0f), half).PlaceBody());
        m_bodies.emplace_back(body);
        return body;
    }
    std::vector<std::unique_ptr<tbPhysicsCharacterBox2D>> m_bodies;
};

TEST_F(RollerPlatformTest, PushCharacterCases) {
    RollerPlatform* roller = m_screen->Spawn<RollerPlatform>({}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(64, 32, 0));
    ASSERT_NE(roller->GetBody(), nullptr);
    EXPECT_FLOAT_EQ(roller->GetPushVelocity().y, -3.6f) << "no PUSH_SPEED pushes at -3.6";
    EXPECT_EQ(roller->GetBody()->GetCategoryBits(), 0x4004u);
    EXPECT_EQ(roller->GetTiles()->GetColumns(), 4);
    m_screen->Frame(1.0f / 60.0f);
    const tbVector3 push = roller->GetPushStep();
    const f32 top = roller->GetBody()->GetPosition().y + roller->GetBody()->GetHalfExtents().y;
    const struct {
        const char* name;
        f32 bottomAboveTop;  // the character's bottom, from the roller's top
        f32 stepY;
        bool normal;
        bool handled;
    } cases[] = {
        {"below the roller", -5.0f, 0.0f, false, false},
        {"jumping up through it", 0.0f, 0.05f, false, false},
        {"rising a hair with a normal", 0.0f, 0.0005f, true, true},
        {"rising with a normal", 0.0f, 0.01f, true, false},
        {"falling onto it", 0.05f, -0.1f, true, true},
    };
    for (const auto& c : cases) {
        tbPhysicsCharacterBox2D* body = Character(tbVector3(0.0f, top + c.bottomAboveTop + 0.8f, 0.0f));
        const f32 bottom = body->GetPosition().y - body->GetHalfExtents().y;
        body->SetMovement(tbVector3(1.0f, c.stepY, 0.0f));
        const bool handled =
            roller->PushCharacter(roller->GetBody(), body, c.normal ? tbVector3(0.0f, -1.0f, 0.0f) : tbVector3());
        EXPECT_EQ(handled, c.handled) << c.name;
        if (!handled) {
            EXPECT_FLOAT_EQ(body->GetMovement().y, c.stepY) << c.name;
            continue;
        }
        EXPECT_FLOAT_EQ(body->GetMovement().x, 1.0f + push.x) << c.name;
        const f32 landing = (top <= bottom - c.stepY) ? top - bottom - 0.005f : 0.0f;
        EXPECT_NEAR(body->GetMovement().y, landing + push.y, 1e-5f) << c.name;
    }
}

}  // namespace

}  // namespace MovingLadderTests
