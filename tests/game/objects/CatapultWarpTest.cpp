// The catapult warp on a gameplay screen: whether it stands in the route's two levels by the
// slot's progress bits, the destination of a launch by game state, variant and campaign, a
// hero landing in the basket carried through loading and launch to the game-state change, a
// triggered catapult that fires empty and retracts, and the decor variants that never fire.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "ObjectTestHero.h"
#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/EntityFactory.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "objects/CatapultWarp.h"
#include "objects/ObjectClasses.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"
#include "tbLevelWriter.h"
#include "tbSampleLevelEvents.h"
#include "tbSampleWarpBundles.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"
#include "tbTestFrame.h"

namespace CatapultWarpTests {

namespace {

constexpr uint32 kFirstTrip = 0x1000000, kSecondTrip = 0x2000000;

void GoToState(int32 state) {
    tbGameFlow::Reset();
    tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i) {
        tbGameFlow::Update(0.05f);
    }
}

class CatapultWarpTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        mkdir("objects", 0755);
        std::string error;
        ASSERT_TRUE(tbSampleWarpBundles::Write(".", &error)) << error;
        tbLevelWriter level;
        level.AddCollisionLayer({"ground", 0x1, 0x2, {{-200, 88, 400, 32, 0, 0}}});
        level.AddCollisionLayer({"ladder_hidden", 0x1, 0x2, {{100, 0, 16, 80, 0, 0}}});
        ASSERT_TRUE(level.WriteFile("route.lvb", &error)) << error;
        Open(GAMESTATE_VILLAGE);
    }
    void TearDown() override {
        m_screen.reset();
        tbGameFlow::Reset();
    }
    /// A new screen in a game state, with the route's level loaded.
    void Open(int32 state) {
        m_screen.reset();
        GoToState(state);
        auto layers = ObjectTestScreen::DefaultLayers();
        layers.push_back({"LADDER_HIDE", 0.0f, 0.0f, false});
        m_screen = std::make_unique<ObjectTestScreen>(0, layers);
        m_screen->Env().LoadLevel("route.lvb");
    }
    CatapultWarp* Make(const ObjectTestScreen::Properties& properties = {}, f32 scaleX = 1.0f) {
        m_point = m_screen->MakePoint(properties);
        auto* catapult =
            new CatapultWarp(&m_screen->Env(), m_point, tbVector3(0.0f, -8.0f, 0.0f), tbVector3(scaleX, 1.0f, 1.0f));
        m_screen->Env().AddActor(catapult);
        return catapult;
    }
    tbPhysicsComponentBox2D* LadderBody() const {
        const tbLevel* level = m_screen->Env().GetLevel();
        return level->GetLayerBodies(level->FindLayerIndex("ladder_hidden"))[0];
    }
    /// Frames until the catapult leaves the state or `seconds` pass; the seconds it took.
    f32 RunState(CatapultWarp* catapult, int32 state, f32 seconds) {
        f32 t = 0.0f;
        while (!catapult->IsDestroyPending() && catapult->GetState() == state && t < seconds) {
            m_screen->Frame(kFrame);
            t += kFrame;
        }
        return t;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    tbSpawnPoint* m_point = nullptr;
};

TEST_F(CatapultWarpTest, TheRouteLevelsHaveItOnlyOnceEveryProgressBitIsSet) {
    struct Case {
        int32 state;
        uint64 progress;
        bool present;
    } const cases[] = {
        {GAMESTATE_VILLAGE, 0, false},   {GAMESTATE_VILLAGE, 0xBA, false}, {GAMESTATE_VILLAGE, 0x3B, false},
        {GAMESTATE_VILLAGE, 0xBB, true}, {GAMESTATE_VILLAGE, 0xFFF, true}, {GAMESTATE_ARMORER, 0x0B, false},
        {GAMESTATE_ARMORER, 0xBB, true}, {GAMESTATE_PLAINS, 0, true},      {GAMESTATE_CATAPULT, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " progress " << std::hex << c.progress);
        Open(c.state);
        g_saveSlot.uProgressFlags = c.progress;
        CatapultWarp* catapult = Make();
        EXPECT_EQ(catapult->IsAbsent(), !c.present);
        EXPECT_EQ(catapult->IsDestroyPending(), !c.present);
        EXPECT_EQ(m_point->GetPersistMode(), c.present ? 0u : 13u) << "gone for good";
        // Without the catapult the armorer's ladder is gone too.
        const bool ladder = !(c.state == GAMESTATE_ARMORER && !c.present);
        EXPECT_EQ(m_screen->Layers().IsLayerVisible(m_screen->Layer("LADDER_HIDE")), ladder);
        EXPECT_EQ(LadderBody()->GetCategoryBits() != 0, ladder);
        m_screen->Frame(kFrame);
    }
}

TEST_F(CatapultWarpTest, ALaunchLeadsToTheOtherEndOfTheRoute) {
    struct Case {
        int32 variant, state;
        uint32 hero, dialogue;
        int32 destination;
        uint32 dialogueAfter;
        int32 entry;
    } const cases[] = {
        {0, GAMESTATE_VILLAGE, 0, 0, GAMESTATE_ARMORER, 0, 0},
        {0, GAMESTATE_ARMORER, 0, 0, GAMESTATE_VILLAGE, 0, 0},
        {0, GAMESTATE_PLAINS, 0, 0, GAMESTATE_VILLAGE, 0, 0},
        {0, GAMESTATE_CATAPULT, 0, 0, GAMESTATE_VILLAGE, 0, 0},
        {0, GAMESTATE_CATAPULT, 1, 0, GAMESTATE_ARMORER, 0, 5},
        {0, GAMESTATE_VILLAGE, 1, 0, GAMESTATE_ARMORER, 0, 0},
        // The scholar's repaired catapult: the first trip goes out, the second comes back.
        {2, GAMESTATE_VILLAGE, 0, 0, GAMESTATE_ARMORER, kFirstTrip, 0},
        {2, GAMESTATE_ARMORER, 0, kFirstTrip, GAMESTATE_VILLAGE, kFirstTrip | kSecondTrip, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant << " state " << c.state << " hero " << c.hero);
        g_sessionManager.SetEntryMarker(0);
        g_saveSlot.uPlayerType = c.hero;
        g_saveSlot.uDialogueFlags = c.dialogue;
        EXPECT_EQ(CatapultWarp::ChooseDestination(c.variant, c.state), c.destination);
        EXPECT_EQ(g_saveSlot.uDialogueFlags, c.dialogueAfter);
        EXPECT_EQ(g_sessionManager.GetEntryMarker(), c.entry);
    }
}

TEST_F(CatapultWarpTest, AHeroInTheBasketIsShakenFlungAndSentOnToTheArmorer) {
    g_saveSlot.uProgressFlags = CatapultWarp::kRouteProgressBits;
    CatapultWarp* catapult = Make({}, -1.0f);
    ASSERT_FALSE(catapult->IsAbsent());
    ASSERT_NE(catapult->GetBasket(), nullptr);
    ASSERT_NE(catapult->GetFrame(), nullptr);
    EXPECT_TRUE(catapult->IsFacingLeft());
    uint32 category = 0, mask = 0;
    catapult->GetFrame()->GetCollisionFilter(category, mask);
    EXPECT_EQ(category, CatapultWarp::kFrameCategory);
    EXPECT_EQ(mask, CatapultWarp::kFrameMask);
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(-10.0f, -8.0f, 0.0f));
    m_screen->Frame(kFrame);
    EXPECT_EQ(catapult->GetState(), CatapultWarp::kState_Idle);
    EXPECT_EQ(catapult->GetBasket()->GetCategoryBits(), CatapultWarp::kBasketCategory);

    // A body of the heroes' category drops into the basket.
    const tbVector3 basket = catapult->GetBasket()->GetPosition();
    tbPhysicsComponentBox2D* body =
        tbPhysicsUtils::CreateBoxBody(m_screen->Env().GetPhysicsWorld(), nullptr,
                                      tbBoxBodyDef(basket + tbVector3(0.0f, 1.0f, 0.0f), tbVector3(0.3f, 0.3f, 0.5f))
                                          .Gravity(1.0f)
                                          .Filter(8, 0xffff));
    const f32 landed = RunState(catapult, CatapultWarp::kState_Idle, 2.0f);
    delete body;
    ASSERT_EQ(catapult->GetState(), CatapultWarp::kState_Loading) << "after " << landed << " s";
    EXPECT_FALSE(hero->IsInputEnabled()) << "the players are put in the basket";
    EXPECT_TRUE(hero->IsFacingLeft());
    EXPECT_EQ(hero->GetPosition(), catapult->GetBasketPoint());

    EXPECT_NEAR(RunState(catapult, CatapultWarp::kState_Loading, 2.0f), CatapultWarp::kShakeTime, 2.5f * kFrame);
    ASSERT_EQ(catapult->GetState(), CatapultWarp::kState_Launch);
    EXPECT_EQ(catapult->GetBasket()->GetCategoryBits(), 0u);
    EXPECT_FALSE(m_screen->Camera().IsFollowingTargets());
    EXPECT_TRUE(catapult->GetAnim()->IsPlaying("activate"));
    m_screen->Frame(kFrame);
    EXPECT_TRUE(hero->GetPlayerState() == 65 || hero->GetState().GetPendingState() == 65) << "flung";

    const f32 launched = RunState(catapult, CatapultWarp::kState_Launch, 1.0f);
    EXPECT_EQ(catapult->GetRequestedState(), -1) << "not before 1.2 s (" << launched << ")";
    RunState(catapult, CatapultWarp::kState_Launch, 0.3f);
    EXPECT_EQ(catapult->GetRequestedState(), GAMESTATE_ARMORER);
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_ARMORER);
    // Asked for once: a second request would take the slot's route bits on another step.
    EXPECT_EQ(catapult->GetState(), CatapultWarp::kState_Launch);
}

TEST_F(CatapultWarpTest, ATriggeredCatapultFiresEmptyAndRetracts) {
    g_saveSlot.uProgressFlags = CatapultWarp::kRouteProgressBits;
    CatapultWarp* catapult = Make();
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(-10.0f, -8.0f, 0.0f));
    m_screen->Frame(kFrame);
    catapult->Trigger();
    std::vector<int32> states;
    for (int32 i = 0; i < 300; ++i) {
        m_screen->Frame(kFrame);
        if (states.empty() || states.back() != catapult->GetState()) states.push_back(catapult->GetState());
        if (states.size() == 5) break;
    }
    EXPECT_EQ(states, (std::vector<int32>{CatapultWarp::kState_Loading, CatapultWarp::kState_Launch,
                                          CatapultWarp::kState_Retract, CatapultWarp::kState_Idle}));
    EXPECT_FALSE(catapult->IsTriggered());
    EXPECT_TRUE(hero->IsInputEnabled()) << "nobody was taken";
    EXPECT_EQ(hero->GetPosition().x, -10.0f);
    EXPECT_EQ(catapult->GetRequestedState(), -1);
    EXPECT_EQ(tbGameFlow::GetNextState(), tbGameFlow::kGameStateNone);
}

TEST_F(CatapultWarpTest, TheDecorVariantsNeverFire) {
    struct Case {
        const char* key;
        uint32 dialogue;
        int32 mode;
        int32 variant;
        f32 lowering;
        const char* sequence;
    } const cases[] = {
        {"ZIDEV", 0, 0, CatapultWarp::kVariant_Normal, 0.3f, "idle"},
        {"SCHOLAR", 0, 0, CatapultWarp::kVariant_Broken, 0.0f, "broken"},
        {nullptr, 0, 4, CatapultWarp::kVariant_Normal, 0.3f, "idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key ? c.key : "versus arena");
        m_screen.reset();
        GoToState(GAMESTATE_PLAINS);
        m_screen = std::make_unique<ObjectTestScreen>(c.mode);
        g_saveSlot.uDialogueFlags = c.dialogue;
        ObjectTestScreen::Properties properties;
        if (c.key) properties.push_back({c.key, "1"});
        CatapultWarp* catapult = Make(properties);
        EXPECT_EQ(catapult->GetVariant(), c.variant);
        m_screen->Frame(kFrame);
        catapult->Trigger();
        RunState(catapult, CatapultWarp::kState_Idle, 0.5f);
        EXPECT_EQ(catapult->GetState(), CatapultWarp::kState_Idle);
        EXPECT_TRUE(catapult->GetAnim()->IsPlaying(c.sequence));
    }
    // The scholar's catapult once repaired (or after the story moved on) fires again.
    Open(GAMESTATE_PLAINS);
    for (uint32 dialogue : {0x800000u, kFirstTrip, kSecondTrip}) {
        g_saveSlot.uDialogueFlags = dialogue;
        EXPECT_EQ(Make({{"SCHOLAR", "1"}})->GetVariant(), CatapultWarp::kVariant_Repaired) << std::hex << dialogue;
    }
    g_saveSlot.uDialogueFlags = 0;
    CatapultWarp* broken = Make({{"SCHOLAR", "1"}});
    m_screen->Frame(kFrame);
    broken->Repair();
    broken->Trigger();
    m_screen->Frame(kFrame);
    m_screen->Frame(kFrame);
    EXPECT_EQ(broken->GetState(), CatapultWarp::kState_Loading);
}

TEST_F(CatapultWarpTest, TheSampleVillagesCatapultSendsAHeroToTheArmorer) {
    EntityFactory::ClearRegistry();
    EntityFactory::Install();
    ObjectClasses::Register();
    g_saveSlot.uProgressFlags = CatapultWarp::kRouteProgressBits;
    std::string error;
    ASSERT_TRUE(tbSampleLevelEvents::BuildLevel(tbSampleLevelEvents::kLevel_Village).WriteFile("village.lvb", &error))
        << error;
    m_screen->Env().LoadLevel("village.lvb");
    m_screen->Frame(kFrame);
    auto* catapult = static_cast<CatapultWarp*>(m_screen->Env().FindActorByType(178));
    ASSERT_NE(catapult, nullptr);
    ASSERT_NE(catapult->GetBasket(), nullptr);
    tbPhysicsComponentBox2D* body = tbPhysicsUtils::CreateBoxBody(
        m_screen->Env().GetPhysicsWorld(), nullptr,
        tbBoxBodyDef(catapult->GetBasket()->GetPosition() + tbVector3(0.0f, 1.0f, 0.0f), tbVector3(0.3f, 0.3f, 0.5f))
            .Gravity(1.0f)
            .Filter(8, 0xffff));
    for (int32 i = 0; i < 240 && tbGameFlow::GetNextState() == tbGameFlow::kGameStateNone; ++i) m_screen->Frame(kFrame);
    delete body;
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_ARMORER);
    EntityFactory::ClearRegistry();
}

TEST_F(CatapultWarpTest, TheFactoryBuildsItForType178) {
    EntityFactory::ClearRegistry();
    ObjectClasses::Register();
    g_saveSlot.uProgressFlags = CatapultWarp::kRouteProgressBits;
    tbActor* actor = EntityFactory::Create(&m_screen->Env(), m_screen->MakePoint({}), 178, tbVector3(),
                                           tbVector3(1.0f, 1.0f, 1.0f), 0.0f, 0, 0);
    ASSERT_NE(dynamic_cast<CatapultWarp*>(actor), nullptr);
    m_screen->Env().AddActor(actor);
    EntityFactory::ClearRegistry();
}

}  // namespace

}  // namespace CatapultWarpTests
