// The anchor platform: its drop cycle by range, timer and cooldown, a fall out of the view with
// its one gem, the chain links by length, and the lift that grabs the hero standing on it and
// hauls him to the rirozudo boss.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BlockTestKit.h"
#include "ObjectSoundLog.h"
#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "bosses/RirozudoRuzezeBoss.h"
#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "objects/AnchorPlatform.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbGLTestContext.h"
#include "tbSamplePlatforms.h"

namespace AnchorPlatformTests {

namespace {

using StruckObjectKit::kFrame;
using StruckObjectKit::RunFor;

constexpr f32 kFloor = -10.0f;
constexpr int32 kGemType = 12;

tbActor* MakeGem(const EntityCreateArgs& args) {
    auto* gem = new tbActor(args.GetEnv(), nullptr);
    gem->SetTypeKey(kGemType);
    return gem;
}

class AnchorPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        std::string error;
        ASSERT_TRUE(tbSamplePlatforms::WriteBundles(".", &error)) << error;
        ObjectSoundLog::Start();
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->Camera().AddRoomBounds(tbShape(tbVector3(0.0f, 0.0f, 0.0f), 40.0f, 30.0f, 100.0f), 0, false);
        m_screen->MoveCamera(0.0f, 0.0f);
    }
    void TearDown() override {
        m_screen.reset();
        ObjectSoundLog::Stop();
    }
    AnchorPlatform* Make(f32 x, const ObjectTestScreen::Properties& keys = {}, f32 y = -2.0f) {
        return m_screen->Spawn<AnchorPlatform>(keys, tbVector3(x, y, 0.0f));
    }
    /// The states the anchor passes through, with the frame each begins, over `seconds`.
    struct Step {
        int32 state;
        f32 at;
    };
    std::vector<Step> Trace(AnchorPlatform* anchor, f32 seconds) {
        std::vector<Step> steps;
        f32 t = 0.0f;
        for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
            m_screen->Frame(kFrame);
            t += kFrame;
            if (steps.empty() || steps.back().state != anchor->GetState()) steps.push_back({anchor->GetState(), t});
        }
        return steps;
    }
    static std::vector<int32> States(const std::vector<Step>& steps) {
        std::vector<int32> out;
        for (const Step& s : steps) out.push_back(s.state);
        return out;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(AnchorPlatformTest, DefaultsDropAtTwentyNearAHeroLandAndRiseAtFour) {
    StruckObjectKit::AddSolid(&m_screen->Env(), -30.0f, 30.0f, kFloor);
    AnchorPlatform* far = Make(-20.0f);
    AnchorPlatform* anchor = Make(0.0f);
    EXPECT_EQ(anchor->GetTriggerRangeX(), 8.0f);
    const tbVector3 rest = anchor->GetRestPosition();
    ObjectTestHero::Add(*m_screen, tbVector3(6.0f, kFloor + 1.0f, 0.0f));
    m_screen->Frame(kFrame);
    m_screen->Frame(kFrame);
    ASSERT_EQ(anchor->GetState(), AnchorPlatform::kState_Falling);
    m_screen->Frame(kFrame);
    EXPECT_NEAR(anchor->GetBody()->GetVelocity().y, -20.0f, 1e-4f);
    EXPECT_EQ(far->GetState(), AnchorPlatform::kState_Rest) << "the hero is 26 away";
    EXPECT_EQ(ObjectSoundLog::Count(AnchorPlatform::kSound_Fall), 1);

    const std::vector<Step> steps = Trace(anchor, 6.0f);
    ASSERT_GE(steps.size(), 5u);
    const std::vector<int32> states = States(steps);
    EXPECT_EQ(std::vector<int32>(states.begin(), states.begin() + 5),
              (std::vector<int32>{AnchorPlatform::kState_Falling, AnchorPlatform::kState_Landed,
                                  AnchorPlatform::kState_Rising, AnchorPlatform::kState_Rest,
                                  AnchorPlatform::kState_Falling}))
        << "the hero still stands near: it drops again at once";
    EXPECT_NEAR(steps[2].at - steps[1].at, 0.5f, 0.05f);
    // Back up at 4 from where it landed, three units above the floor.
    EXPECT_NEAR(steps[3].at - steps[2].at, (rest.y - (kFloor + 3.0f)) / 4.0f, 0.35f);
    EXPECT_GE(ObjectSoundLog::Count(AnchorPlatform::kSound_Land), 1);
    EXPECT_GE(ObjectSoundLog::Count(AnchorPlatform::kSound_Rise), 1);
}

TEST_F(AnchorPlatformTest, TimedAndCooldownAnchorsWaitTheirRest) {
    StruckObjectKit::AddSolid(&m_screen->Env(), -30.0f, 30.0f, kFloor);
    // Timed: the first drop at once, without any hero, later ones after more than 2 s of rest.
    AnchorPlatform* timed = Make(-15.0f, {{"TIME_FALL_WAIT", "2"}});
    m_screen->Frame(kFrame);
    m_screen->Frame(kFrame);
    m_screen->Frame(kFrame);
    EXPECT_EQ(timed->GetState(), AnchorPlatform::kState_Falling);
    std::vector<Step> steps = Trace(timed, 14.0f);
    std::vector<f32> rests;
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        if (steps[i].state == AnchorPlatform::kState_Rest) rests.push_back(steps[i + 1].at - steps[i].at);
    }
    ASSERT_GE(rests.size(), 1u);
    for (f32 r : rests) EXPECT_NEAR(r, 2.0f, 0.05f);

    // Cooldown: a hero standing under it; after the first drop it rests 1.5 s each time.
    AnchorPlatform* cooled = Make(15.0f, {{"COOLDOWN", "1.5"}});
    ObjectTestHero::Add(*m_screen, tbVector3(15.0f, kFloor + 1.0f, 0.0f));
    steps = Trace(cooled, 12.0f);
    rests.clear();
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        if (steps[i].state == AnchorPlatform::kState_Rest) rests.push_back(steps[i + 1].at - steps[i].at);
    }
    ASSERT_GE(rests.size(), 1u);
    for (f32 r : rests) EXPECT_NEAR(r, 1.5f, 0.05f);
}

TEST_F(AnchorPlatformTest, FallingOutOfTheViewItRattlesRisesAndLeavesOneGem) {
    ASSERT_TRUE(EntityFactory::RegisterClass("RirozudoPickup", &MakeGem));
    AnchorPlatform* anchor = Make(0.0f, {{"TIME_FALL_WAIT", "1"}, {"SPAWN_RIROZUDO", "1"}});
    std::vector<Step> steps = Trace(anchor, 8.0f);
    const std::vector<int32> states = States(steps);
    ASSERT_GE(states.size(), 4u);
    EXPECT_EQ(states[0], AnchorPlatform::kState_Falling);
    EXPECT_EQ(states[1], AnchorPlatform::kState_FellOut) << "no floor: it falls out of the view";
    EXPECT_EQ(states[2], AnchorPlatform::kState_Rising);
    EXPECT_NEAR(steps[2].at - steps[1].at, 1.0f, 0.05f);
    EXPECT_EQ(m_screen->Env().CountActorsByType(kGemType), 1u);
    Trace(anchor, 12.0f);
    EXPECT_GE(ObjectSoundLog::Count(AnchorPlatform::kSound_Land), 2) << "it fell out again";
    EXPECT_EQ(m_screen->Env().CountActorsByType(kGemType), 1u) << "one gem only";
    EntityFactory::ClearRegistry();
}

TEST_F(AnchorPlatformTest, LinksShownByChainLengthAreCappedAtTheTwentyThereAre) {
    const struct {
        f32 length;
        uint32 links;
    } cases[] = {{-5.0f, 0}, {0.0f, 0}, {1.5f, 1}, {16.0f, 10}, {31.9f, 20}, {50.0f, 20}};
    for (const auto& c : cases) EXPECT_EQ(AnchorPlatform::CountLinks(c.length), c.links) << c.length;

    // A ceiling 8 units above the raised anchor, inside the room.
    AnchorPlatform* probe = Make(0.0f);
    const f32 restY = probe->GetRestPosition().y;
    probe->SetFlag(tbActor::kFlag_DestroyPending);
    m_screen->Frame(kFrame);
    StruckObjectKit::AddSolid(&m_screen->Env(), -5.0f, 5.0f, restY + 9.0f);
    AnchorPlatform* anchor = Make(0.0f);
    m_screen->Frame(kFrame);
    EXPECT_NEAR(anchor->GetChainTop().y, restY + 8.0f, 0.05f);
    EXPECT_EQ(anchor->GetVisibleLinks(), 5u);
    int32 shown = 0;
    for (int32 i = 0; i < AnchorPlatform::kMaxLinks; ++i) shown += anchor->GetLink(i)->IsVisible() ? 1 : 0;
    EXPECT_EQ(shown, 5);
}

TEST_F(AnchorPlatformTest, TheLiftHaulsTheHeroItGrabbedToTheBoss) {
    StruckObjectKit::AddSolid(&m_screen->Env(), -30.0f, 30.0f, kFloor);
    AnchorPlatform* lift = Make(0.0f, {{"RIROZUDOK", "1"}}, kFloor + 1.1f - 4.4f + 0.8f);
    m_screen->Frame(kFrame);
    ASSERT_TRUE(lift->IsLift());
    ASSERT_NE(lift->GetBody(), nullptr);
    const tbVector3 middle = lift->GetBody()->GetPosition();
    const f32 top = middle.y + lift->GetBody()->GetHalfExtents().y - 0.1f;
    // Hero 0 stands far off; hero 1, nearest in x, stands on the lift.
    ObjectTestHero* away = ObjectTestHero::Add(*m_screen, tbVector3(-12.0f, kFloor, 0.0f), 0);
    ObjectTestHero* rider = ObjectTestHero::Add(*m_screen, tbVector3(middle.x + 1.55f, top, 0.0f), 1);
    tbActor* feet = BlockTestKit::AddFaller(&m_screen->Env(), tbVector3(middle.x, top + 0.6f, 0.0f));
    m_screen->Env().AddActor(new RirozudoRuzezeBoss(&m_screen->Env(), nullptr, tbVector3(0.0f, top + 6.0f, 0.0f)));
    for (int32 i = 0; i < 30 && lift->GetState() != AnchorPlatform::kState_Grab; ++i) m_screen->Frame(kFrame);
    ASSERT_EQ(lift->GetState(), AnchorPlatform::kState_Grab);
    EXPECT_EQ(lift->GetLiftHero(), rider) << "the hero standing on it, not hero 0";
    feet->SetFlag(tbActor::kFlag_DestroyPending);
    m_screen->Frame(kFrame);
    EXPECT_NEAR(rider->GetPosition().x, lift->GetPosition().x + 1.4f, 0.05f) << "held within 1.4 of its middle";
    EXPECT_EQ(ObjectSoundLog::Count(AnchorPlatform::kSound_Grab), 1);

    for (int32 i = 0; i < 60 && lift->GetState() != AnchorPlatform::kState_Haul; ++i) m_screen->Frame(kFrame);
    ASSERT_EQ(lift->GetState(), AnchorPlatform::kState_Haul);
    m_screen->Frame(kFrame);
    EXPECT_TRUE(rider->IsLiftHeld());
    EXPECT_FALSE(away->IsLiftHeld());
    EXPECT_EQ(m_screen->Env().GetTransitionCarrier(), static_cast<gkEnvCarrier*>(lift));
    EXPECT_NEAR(lift->GetBody()->GetVelocity().y, AnchorPlatform::kHaulSpeed, 1e-3f);
    tbActorRef watch(lift);
    for (int32 i = 0; i < 120 && watch.Get(); ++i) m_screen->Frame(kFrame);
    EXPECT_FALSE(watch.Get()) << "it ends at the boss";
    EXPECT_EQ(m_screen->Env().GetTransitionCarrier(), nullptr);
    EXPECT_FALSE(rider->IsLiftHeld());
    EXPECT_EQ(rider->GetPlayerState(), AnchorPlatform::kHeroState_LiftArrive);
    EXPECT_NE(away->GetPlayerState(), AnchorPlatform::kHeroState_LiftArrive);
}

}  // namespace

}  // namespace AnchorPlatformTests
