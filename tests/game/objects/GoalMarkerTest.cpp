// The challenge goal and its buttons: a hero reaching the goal alone clears the stage at once,
// a downward strike lights it from outside its reach, other attacks pass, a player index
// without a flame shows nothing, no flames or clear outside a challenge, and in co-op the two
// buttons held at once; the buttons' orientation by rotation and when each kind lets go.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>

#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "framework/EntityFactory.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "minigames/ChallengeManager.h"
#include "objects/GoalMarker.h"
#include "objects/GoalMarkerSwitch.h"
#include "objects/ObjectClasses.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "tbGLTestContext.h"
#include "tbSampleLevelEvents.h"
#include "tbSampleWarpBundles.h"
#include "tbTestFrame.h"

namespace GoalMarkerTests {

namespace {

constexpr int32 kChallenge = gkEnv::kMode_Challenge;
const tbVector3 kGoal(10.0f, -8.0f, 0.0f);

class GoalMarkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        mkdir("objects", 0755);
        std::string error;
        ASSERT_TRUE(tbSampleWarpBundles::Write(".", &error)) << error;
        Open(kChallenge, false);
    }
    void TearDown() override { m_screen.reset(); }
    void Open(int32 mode, bool coop) {
        m_screen.reset();
        g_sessionManager.Reset();
        g_sessionManager.SetCoop(coop);
        g_saveSlot = SaveData();
        m_screen = std::make_unique<ObjectTestScreen>(mode);
        m_screen->Env().CreateLevelComponents();
    }
    GoalMarker* Make() {
        auto* goal = new GoalMarker(&m_screen->Env(), m_screen->MakePoint({}), kGoal);
        m_screen->Env().AddActor(goal);
        return goal;
    }
    bool IsCleared() const {
        const auto* manager = dynamic_cast<const ChallengeManager*>(m_screen->Env().GetChallengeManager());
        return manager && manager->IsCleared();
    }
    /// A body of the heroes' category resting on the button.
    tbPhysicsComponentBox2D* Press(GoalMarkerSwitch* button) {
        return tbPhysicsUtils::CreateBoxBody(
            m_screen->Env().GetPhysicsWorld(), nullptr,
            tbBoxBodyDef(button->GetBody()->GetPosition() + tbVector3(0.0f, 0.8f, 0.0f), tbVector3(0.3f, 0.3f, 0.5f))
                .Gravity(1.0f)
                .Filter(8, 0xffff));
    }
    void Run(int32 frames) {
        for (int32 i = 0; i < frames; ++i) m_screen->Frame(kFrame);
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(GoalMarkerTest, AHeroReachingTheGoalAloneClearsTheChallengeAtOnce) {
    GoalMarker* goal = Make();
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, kGoal + tbVector3(-5.0f, 0.0f, 0.0f));
    Run(5);
    EXPECT_FALSE(goal->IsLit(0));
    EXPECT_FALSE(goal->GetFlame(0)->IsVisible());
    EXPECT_EQ(goal->GetFlame(1), nullptr) << "one flame alone";

    hero->SetPosition(goal->GetPosition() + tbVector3(GoalMarker::kReachX + 0.7f, 5.0f, 0.0f));
    Run(1);
    EXPECT_TRUE(goal->IsLit(0));
    EXPECT_TRUE(goal->IsDone());
    EXPECT_TRUE(IsCleared());
    EXPECT_TRUE(goal->GetFlame(0)->IsVisible());
    EXPECT_TRUE(goal->GetFlame(0)->IsPlaying("fireIgnite"));
    EXPECT_FALSE(hero->IsInputEnabled()) << "the hero drops out of play at the goal";
    EXPECT_FALSE(hero->IsDisplacerEnabled());
    Run(30);
    EXPECT_TRUE(goal->GetFlame(0)->IsPlaying("fireIdle")) << "the flame burns on once lit";
}

TEST_F(GoalMarkerTest, ADownwardStrikeLightsTheGoalAndOtherAttacksPass) {
    const struct {
        int32 type;
        uint32 answer;
    } cases[] = {{4, 0x21}, {40, 0x21}, {1, 0}, {3, 0}, {5, 0}, {19, 0}};
    GoalMarker* goal = Make();
    for (const auto& c : cases) {
        AttackDef def;
        def.m_type = c.type;
        EXPECT_EQ(goal->GetHitFlags(AttackData(def)), c.answer) << c.type;
    }
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, kGoal + tbVector3(-8.0f, 0.0f, 0.0f));
    hero->SetTypeKey(1);
    Run(1);
    AttackDef strike;
    strike.m_type = 4;
    strike.m_pAttacker = goal;
    goal->OnDamaged(AttackData(strike));
    EXPECT_FALSE(goal->IsLit(0)) << "only a hero's strike lights it";
    strike.m_pAttacker = hero;
    goal->OnDamaged(AttackData(strike));
    EXPECT_TRUE(goal->IsLit(0));
    EXPECT_TRUE(IsCleared());
}

TEST_F(GoalMarkerTest, AFlameOnlyShowsForAnIndexThatHasOne) {
    GoalMarker* goal = Make();
    for (int32 i = 0; i < 3; ++i)
        ObjectTestHero::Add(*m_screen, kGoal + tbVector3(-8.0f - 2.0f * f32(i), 0.0f, 0.0f), i);
    Run(1);
    goal->Ignite(2, nullptr);
    EXPECT_TRUE(goal->IsLit(2));
    EXPECT_FALSE(goal->GetFlame(0)->IsVisible()) << "player 2 has no flame";
    goal->Ignite(1, nullptr);
    EXPECT_FALSE(goal->IsDone());
    goal->Ignite(0, nullptr);
    EXPECT_TRUE(goal->IsDone()) << "as many lit as the screen has players";
    EXPECT_EQ(goal->CountLit(), 3);
    goal->Ignite(7, nullptr);
    EXPECT_EQ(goal->CountLit(), 3) << "indices past the four are ignored";
}

TEST_F(GoalMarkerTest, OutsideAChallengeTheGoalIsLitButShowsAndClearsNothing) {
    Open(gkEnv::kMode_Stage, false);
    GoalMarker* goal = Make();
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, kGoal + tbVector3(-5.0f, 0.0f, 0.0f));
    Run(1);
    hero->SetPosition(goal->GetPosition() + tbVector3(GoalMarker::kReachX, 0.0f, 0.0f));
    Run(1);
    EXPECT_TRUE(goal->IsLit(0));
    EXPECT_FALSE(goal->GetFlame(0)->IsVisible());
    EXPECT_FALSE(goal->IsDone());
}

TEST_F(GoalMarkerTest, InCoopBothButtonsMustBeHeldAtOnce) {
    Open(kChallenge, true);
    GoalMarker* goal = Make();
    ObjectTestHero::Add(*m_screen, kGoal + tbVector3(-10.0f, 0.0f, 0.0f), 0);
    ObjectTestHero::Add(*m_screen, kGoal + tbVector3(-12.0f, 0.0f, 0.0f), 1);
    ASSERT_TRUE(goal->IsCoop());
    ASSERT_NE(goal->GetFlame(1), nullptr);
    EXPECT_EQ(goal->GetFlame(1)->GetScale().x, -1.0f) << "the second flame is mirrored";
    GoalMarkerSwitch* buttons[2] = {goal->GetSwitch(0), goal->GetSwitch(1)};
    ASSERT_NE(buttons[0], nullptr);
    ASSERT_NE(buttons[1], nullptr);
    EXPECT_NEAR(buttons[1]->GetPosition().x - buttons[0]->GetPosition().x, GoalMarker::kSwitchSpacing, 1e-4f);
    EXPECT_EQ(buttons[0]->GetCullMode(), 0);

    // Walking past lights nothing in co-op.
    Run(5);
    EXPECT_EQ(goal->CountLit(), 0);

    tbPhysicsComponentBox2D* first = Press(buttons[0]);
    Run(30);
    EXPECT_TRUE(buttons[0]->IsDown());
    EXPECT_TRUE(goal->IsLit(0));
    EXPECT_TRUE(goal->GetFlame(0)->IsVisible());
    EXPECT_FALSE(goal->IsDone());
    // Stepping off puts the flame out.
    delete first;
    Run(3);
    EXPECT_FALSE(buttons[0]->IsDown());
    EXPECT_FALSE(goal->IsLit(0));
    EXPECT_FALSE(goal->GetFlame(0)->IsVisible());

    tbPhysicsComponentBox2D* second = Press(buttons[1]);
    Run(30);
    EXPECT_TRUE(goal->IsLit(1));
    EXPECT_FALSE(goal->IsDone()) << "one flame at a time is not enough";
    first = Press(buttons[0]);
    Run(30);
    EXPECT_TRUE(goal->IsDone());
    EXPECT_TRUE(IsCleared());
    delete first;
    delete second;
}

TEST_F(GoalMarkerTest, AButtonsOrientationComesFromItsRotation) {
    const struct {
        f32 rotation;
        int32 orientation;
    } cases[] = {
        {0.0f, GoalMarkerSwitch::kOrient_Floor},       {0.009f, GoalMarkerSwitch::kOrient_Floor},
        {-0.009f, GoalMarkerSwitch::kOrient_Floor},    {1.5f, GoalMarkerSwitch::kOrient_WallLeft},
        {1.41f, GoalMarkerSwitch::kOrient_WallLeft},   {-1.5f, GoalMarkerSwitch::kOrient_WallRight},
        {1.4f, GoalMarkerSwitch::kOrient_Ceiling},     {1.6f, GoalMarkerSwitch::kOrient_Ceiling},
        {3.14159f, GoalMarkerSwitch::kOrient_Ceiling}, {0.02f, GoalMarkerSwitch::kOrient_Ceiling},
    };
    for (const auto& c : cases) EXPECT_EQ(GoalMarkerSwitch::OrientationOf(c.rotation), c.orientation) << c.rotation;
}

TEST_F(GoalMarkerTest, AWallButtonIsPressedByAHeroBesideItAndLetsGoAtOnce) {
    for (const f32 rotation : {1.5f, -1.5f}) {
        SCOPED_TRACE(rotation);
        auto* button = new GoalMarkerSwitch(&m_screen->Env(), tbVector3(), rotation);
        m_screen->Env().AddActor(button);
        ASSERT_NE(button->GetBody(), nullptr);
        Run(2);
        EXPECT_FALSE(button->IsDown());
        // A hero's body leaning on the pressed side.
        const f32 side = rotation > 0.0f ? -1.0f : 1.0f;
        const tbVector3 half = button->GetBody()->GetHalfExtents();
        tbPhysicsComponentBox2D* hero = tbPhysicsUtils::CreateBoxBody(
            m_screen->Env().GetPhysicsWorld(), nullptr,
            tbBoxBodyDef(button->GetBody()->GetPosition() + tbVector3(side * (half.x + 0.1f), -0.3f, 0.0f),
                         tbVector3(0.3f, 0.3f, 0.5f))
                .Filter(8, 0)
                .Static());
        Run(2);
        EXPECT_TRUE(button->IsDown());
        delete hero;
        Run(1);
        EXPECT_FALSE(button->IsDown()) << "up in the first frame nothing presses it";
        button->SetFlag(tbActor::kFlag_DestroyPending);
        Run(1);
    }
}

TEST_F(GoalMarkerTest, TheSampleChallengesGoalStandsOnItsGround) {
    EntityFactory::ClearRegistry();
    EntityFactory::Install();
    ObjectClasses::Register();
    std::string error;
    ASSERT_TRUE(
        tbSampleLevelEvents::BuildLevel(tbSampleLevelEvents::kLevel_Challenge).WriteFile("challenge.lvb", &error))
        << error;
    m_screen->Env().LoadLevel("challenge.lvb");
    m_screen->MoveCamera(tbSampleLevelEvents::kGoalX, 0.0f);
    m_screen->Frame(kFrame);
    auto* goal = static_cast<GoalMarker*>(m_screen->Env().FindActorByType(103));
    ASSERT_NE(goal, nullptr);
    EXPECT_NEAR(goal->GetPosition().x, tbSampleLevelEvents::kGoalX, 1e-4f);
    EXPECT_NEAR(goal->GetPosition().y, tbSampleLevelEvents::kGroundY + tbSampleWarpBundles::kGoalHalfY * 0.1f, 0.01f);
    EntityFactory::ClearRegistry();
}

TEST_F(GoalMarkerTest, TheFactoryBuildsTheGoalForType103) {
    EntityFactory::ClearRegistry();
    ObjectClasses::Register();
    tbActor* actor =
        EntityFactory::Create(&m_screen->Env(), m_screen->MakePoint({}), 103, kGoal, tbVector3(), 0.0f, 0, 0);
    EXPECT_NE(dynamic_cast<GoalMarker*>(actor), nullptr);
    delete actor;
    EntityFactory::ClearRegistry();
}

}  // namespace

}  // namespace GoalMarkerTests
