// The computer fighters' travel in the battle gym of the sample data: the match reads the gym's
// collision into the navigation data when it starts, the graph has the gym's floors, platforms,
// ledge and step as surfaces, and a fighter driven by nothing but the navigator's steer (its
// stick and jump pressed on the fighter's pad) jumps the gap both ways, runs the floor, jumps
// onto both platforms and the ledge with the jump held as long as each needs, and gets back out
// of the gap it was knocked into through the gap's wrap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>

#include "SampleGameTest.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/BattleAINavigator.h"
#include "fighters/BattleAISteer.h"
#include "fighters/btFighterFactory.h"
#include "fighters/btPlayer.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "input/tbInput.h"
#include "tbSampleBattleGym.h"
#include "versus/BattleManager.h"
#include "versus/BattleNavGraph.h"
#include "versus/BattleNavManager.h"
#include "versus/BattleSettings.h"

namespace BattleAINavigatorTests {

namespace {

namespace gym = tbSampleBattleGym;

class BattleAINavigatorTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadGlobalAssets();
        BattleSettings::Reset();
        BattleSettings::SetSlotCharacter(0, 0);
        BattleSettings::SetSlotCharacter(1, 0);
        BattleSettings::SetSlotComputerLevel(1, 1);
        tbInput::SetPlayerChannel(0, tbInput::kKeyboardChannel);
    }
    void TearDown() override {
        BattleSettings::Reset();
        SampleGameTest::TearDown();
    }
    btPlayer* Fighter(int32 slot) {
        gkEnvPlayer* player = Screen() ? Screen()->GetPlayer(slot) : nullptr;
        return player ? dynamic_cast<btPlayer*>(player->GetActor()) : nullptr;
    }
    BattleManager* Battle() { return static_cast<BattleManager*>(Screen()->GetBattleManager()); }
    void EnterGym() {
        Enter(GAMESTATE_BATTLE_GYM);
        ClearBattleItemPickups();
        Battle()->EndLineUp();
        for (int32 slot = 0; slot < 2; ++slot) {
            if (btPlayer* f = Fighter(slot)) f->SetProtectTime(0.0f);
        }
    }
    /// One frame of the person's fighter pushed the way the steer says: its keys held while wanted.
    void SteerFrame(const BattleAISteer& steer) {
        m_input.Key(SDL_SCANCODE_LEFT, steer.moveX < 0);
        m_input.Key(SDL_SCANCODE_RIGHT, steer.moveX > 0);
        m_input.Key(SDL_SCANCODE_UP, steer.up);
        m_input.Key(SDL_SCANCODE_DOWN, steer.down);
        m_input.Key(SDL_SCANCODE_K, steer.jump);
        Frame();
    }
};

TEST_F(BattleAINavigatorTest, TheMatchReadsTheGymsFloorsPlatformsLedgeAndStep) {
    EnterGym();
    BattleNavManager& nav = Battle()->GetNavManager();
    ASSERT_TRUE(nav.HasArena()) << "the match reads its arena when it starts";
    // The wrap areas pair once the level's objects have spawned; the arena is read again then.
    for (int32 i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(GetBattleNavigationData(), &nav);
    EXPECT_FALSE(nav.GetArena().portals.empty()) << "the gap's wrap areas";
    btPlayer* fighter = Fighter(0);
    ASSERT_NE(fighter, nullptr);
    const BattleNavGraph* graph = nav.GetGraph(BattleAINavigator::MoverOf(fighter));
    ASSERT_NE(graph, nullptr);
    const struct {
        const char* name;
        f32 x, y, left, right;
        bool oneWay;
    } cases[] = {
        {"floor left of the gap", gym::kGapX - gym::kGapHalfWidth - 1.0f, gym::kFloorTop, -1e9f,
         gym::kGapX - gym::kGapHalfWidth, false},
        {"floor right of the gap", 0.0f, gym::kFloorTop, gym::kGapX + gym::kGapHalfWidth, 1e9f, false},
        {"left platform", -gym::kPlatformX, gym::kPlatformTop, -gym::kPlatformX - gym::kPlatformHalfWidth,
         -gym::kPlatformX + gym::kPlatformHalfWidth, true},
        {"right platform", gym::kPlatformX, gym::kPlatformTop, gym::kPlatformX - gym::kPlatformHalfWidth,
         gym::kPlatformX + gym::kPlatformHalfWidth, true},
        {"ledge", 0.5f * (gym::kLedgeLeft + gym::kLedgeRight), gym::kLedgeTop, gym::kLedgeLeft, gym::kLedgeRight,
         false},
        // The wall gem's block hangs over the step's first part.
        {"step", 0.5f * (gym::kStepLeft + gym::kStepRight), gym::kStepTop, gym::kWallGemX + 0.8f, gym::kStepRight,
         false},
    };
    for (const auto& c : cases) {
        const int32 s = graph->FindStandingSurface(c.x, c.y, 0.05f);
        ASSERT_GE(s, 0) << c.name;
        const BattleNavGraph::Surface& surface = graph->GetSurface(s);
        if (c.left > -1e8f) {
            EXPECT_NEAR(surface.left, c.left, 0.05f) << c.name;
        }
        if (c.right < 1e8f) {
            EXPECT_NEAR(surface.right, c.right, 0.05f) << c.name;
        }
        EXPECT_EQ(surface.oneWay, c.oneWay) << c.name;
    }
    EXPECT_LT(graph->FindStandingSurface(gym::kGapX, gym::kFloorTop, 0.05f), 0) << "the gap is no floor";
    EXPECT_GT(graph->GetLinkCount(), graph->GetSurfaceCount());
}

TEST_F(BattleAINavigatorTest, SteeredByTheNavigatorAloneAFighterCrossesTheGymAndReachesAPlatform) {
    EnterGym();
    btPlayer* fighter = Fighter(0);
    ASSERT_NE(fighter, nullptr);
    const f32 stand = gym::kFighterHalfHeight;
    const struct {
        const char* name;
        f32 x, y;
    } targets[] = {
        {"over the gap to the far floor", gym::kGapX - gym::kGapHalfWidth - 2.0f, gym::kFloorTop + stand},
        {"back over it", gym::kGapX + gym::kGapHalfWidth + 3.0f, gym::kFloorTop + stand},
        {"along the floor to its far end", 12.0f, gym::kFloorTop + stand},
        // Only a held jump gets this high.
        {"up through the right platform", gym::kPlatformX, gym::kPlatformTop + stand},
        {"across the room onto the ledge", 0.5f * (gym::kLedgeLeft + gym::kLedgeRight), gym::kLedgeTop + stand},
        // The grind rail over it catches a jump that rises too high.
        {"onto the left platform", -gym::kPlatformX, gym::kPlatformTop + stand},
    };
    BattleAINavigator navigator;
    navigator.Reset();
    constexpr int32 kFrameBudget = 600;
    for (const auto& t : targets) {
        const tbVector3 target(t.x, t.y, 0.0f);
        BattleAISteer steer;
        int32 frames = 0;
        bool there = false;
        for (; frames < kFrameBudget && !there; ++frames) {
            navigator.Steer(fighter, target, kFrameStep, &steer);
            there = steer.arrived && fighter->IsOnGround() && std::fabs(fighter->GetPosition().y - t.y) < 0.2f;
            EXPECT_FALSE(steer.lost) << t.name << " at frame " << frames;
            if (!there) SteerFrame(steer);
        }
        EXPECT_TRUE(there) << t.name << ": stopped at " << fighter->GetPosition().x << ", " << fighter->GetPosition().y;
        EXPECT_NEAR(fighter->GetPosition().x, t.x, 1.0f) << t.name;
        SteerFrame(BattleAISteer());
    }
    EXPECT_GT(navigator.GetPlanCount(), 0);
    // The top of a climbing wall is higher than any jump from anywhere near: no route, and the
    // fighter heads straight for it. The search is not run again every frame for it.
    BattleAISteer steer;
    const tbVector3 unreachable(gym::kClimbWallX + 0.5f * gym::kClimbWallWidth, gym::kClimbWallTop + stand, 0.0f);
    const int32 plans = navigator.GetPlanCount();
    for (int32 i = 0; i < 10; ++i) {
        navigator.Steer(fighter, unreachable, kFrameStep, &steer);
        SteerFrame(BattleAISteer());
    }
    EXPECT_TRUE(steer.lost);
    EXPECT_FALSE(steer.arrived);
    EXPECT_EQ(steer.moveX, fighter->GetPosition().x < unreachable.x ? 1 : -1);
    EXPECT_LE(navigator.GetPlanCount() - plans, 2);
}

// Each fighter travels by its own movement: the spade knight's jump winds up before it leaves
// the ground and rises far less than the shared jump figures say. Steered by the navigator alone,
// each fighter reaches every surface of the gym a jump reaches. TB_AI_CHARACTERS (1-based)
// plays others; TB_AI_REPORT prints what each reached.
TEST_F(BattleAINavigatorTest, EveryFighterSteeredByTheNavigatorReachesEachOfTheGymsSurfaces) {
    const bool report = std::getenv("TB_AI_REPORT") != nullptr;
    std::vector<int32> characters = {0, 1, btFighterFactory::kSpadeKnight - 1};
    if (const char* text = std::getenv("TB_AI_CHARACTERS")) {
        characters.clear();
        for (const char* p = text; *p;) {
            characters.push_back(std::atoi(p) - 1);
            while (*p && *p != ',') ++p;
            if (*p == ',') ++p;
        }
    }
    const f32 stand = gym::kFighterHalfHeight;
    const struct {
        const char* name;
        f32 x, y;
    } targets[] = {
        {"the far floor", gym::kGapX - gym::kGapHalfWidth - 2.0f, gym::kFloorTop},
        {"the near floor", gym::kGapX + gym::kGapHalfWidth + 3.0f, gym::kFloorTop},
        {"the right platform", gym::kPlatformX, gym::kPlatformTop},
        {"the ledge", 0.5f * (gym::kLedgeLeft + gym::kLedgeRight), gym::kLedgeTop},
        {"the left platform", -gym::kPlatformX, gym::kPlatformTop},
        {"the floor's far end", 12.0f, gym::kFloorTop},
    };
    for (int32 character : characters) {
        SCOPED_TRACE(character + 1);
        BattleSettings::SetSlotCharacter(0, character);
        EnterGym();
        btPlayer* fighter = Fighter(0);
        ASSERT_NE(fighter, nullptr);
        // The way there is the navigator's alone: the computer opponent is held (a level-1 one
        // left free knocked a fighter out on the floor's far stretch when its way there came a
        // moment later).
        if (btPlayer* opponent = Fighter(1); opponent && opponent->GetBrain()) opponent->GetBrain()->SetHeld(true);
        BattleAINavigator navigator;
        std::string missed;
        int32 reached = 0;
        for (const auto& t : targets) {
            const tbVector3 target(t.x, t.y + stand, 0.0f);
            BattleAISteer steer;
            bool there = false;
            for (int32 frames = 0; frames < 600 && !there; ++frames) {
                fighter = Fighter(0);
                if (!fighter) break;
                navigator.Steer(fighter, target, kFrameStep, &steer);
                there =
                    steer.arrived && fighter->IsOnGround() &&
                    std::fabs(fighter->GetPosition().y - fighter->GetBodyShape().GetHalfExtentsRef().y - t.y) < 0.3f;
                if (!there) SteerFrame(steer);
            }
            reached += there ? 1 : 0;
            if (!there && fighter) {
                char at[64];
                std::snprintf(at, sizeof(at), " (at %.1f, %.1f)", fighter->GetPosition().x, fighter->GetPosition().y);
                missed += std::string(" ") + t.name + at;
            }
            for (int32 i = 0; i < 20; ++i) SteerFrame(BattleAISteer());
        }
        if (report)
            std::printf("navigator: character %2d reached %d of %d surfaces; missed:%s\n", character + 1, reached,
                        int32(sizeof(targets) / sizeof(targets[0])), missed.c_str());
        EXPECT_EQ(missed, "");
    }
}

TEST_F(BattleAINavigatorTest, KnockedIntoTheGapTheFighterSteersForTheNearestLedgeAndStandsAgain) {
    EnterGym();
    btPlayer* fighter = Fighter(0);
    ASSERT_NE(fighter, nullptr);
    // Below the floor in the gap, nearer its right side: nothing is under the body.
    const f32 x = gym::kGapX + 0.6f;
    MoveHero(fighter, tbVector3(x, gym::kFloorTop - 1.5f, 0.0f));
    Frame();
    ASSERT_FALSE(fighter->IsOnGround());
    BattleAINavigator navigator;
    const tbVector3 target(0.0f, gym::kFloorTop + gym::kFighterHalfHeight, 0.0f);
    BattleAISteer steer;
    navigator.Steer(fighter, target, kFrameStep, &steer);
    EXPECT_TRUE(steer.offStage);
    EXPECT_EQ(steer.moveX, 1) << "toward the floor's end right of the gap";
    EXPECT_TRUE(steer.up && steer.special) << "no air jump left: the fighter's own recovery";
    EXPECT_FALSE(steer.lost);
    // Through the wrap and down again, the fighter stands and has the floor's middle in reach.
    int32 frames = 0;
    for (; frames < 600 && !steer.arrived; ++frames) {
        SteerFrame(steer);
        navigator.Steer(fighter, target, kFrameStep, &steer);
    }
    EXPECT_TRUE(steer.arrived) << "at " << fighter->GetPosition().x << ", " << fighter->GetPosition().y;
    EXPECT_TRUE(fighter->IsOnGround());
}

TEST_F(BattleAINavigatorTest, AFighterWithAnAirJumpJumpsTwiceOntoAPlatformItsJumpAloneMisses) {
    EnterGym();
    btPlayer* fighter = Fighter(0);
    ASSERT_NE(fighter, nullptr);
    PlayerMovement move = fighter->GetMovement();
    ASSERT_EQ(move.airJumps, 0.0f);
    move.airJumps = 1.0f;
    // A jump that holding lifts no higher than a tap.
    move.jumpMaxHold = move.jumpMinHold;
    fighter->SetMovement(move);
    // The right platform has no wrap under it: only the second jump gets there.
    const tbVector3 target(gym::kPlatformX, gym::kPlatformTop + gym::kFighterHalfHeight, 0.0f);
    BattleAINavigator navigator;
    BattleAISteer steer;
    bool airJumpLink = false;
    int32 frames = 0;
    for (; frames < 600 && !(steer.arrived && fighter->IsOnGround()); ++frames) {
        navigator.Steer(fighter, target, kFrameStep, &steer);
        if (navigator.HasRoute() && navigator.GetStep() < navigator.GetRoute().count) {
            const BattleNavGraph* graph = GetBattleNavigationData()->GetGraph(BattleAINavigator::MoverOf(fighter));
            airJumpLink =
                airJumpLink || graph->GetLink(navigator.GetRoute().links[navigator.GetStep()]).airJumpAt >= 0.0f;
        }
        EXPECT_FALSE(steer.lost) << "frame " << frames;
        SteerFrame(steer);
    }
    EXPECT_TRUE(airJumpLink);
    EXPECT_TRUE(steer.arrived) << "stopped at " << fighter->GetPosition().x << ", " << fighter->GetPosition().y;
    EXPECT_NEAR(fighter->GetPosition().y, target.y, 0.2f);
}

TEST(BattleAINavigatorPadTest, PressHoldsTheTravelButtonsAndLeavesTheBrainsOwnAlone) {
    using Pad = BattleAICommandInput;
    Pad pad;
    pad.Press(Pad::kButton_Attack);
    pad.Press(Pad::kButton_Parry);
    BattleAISteer steer;
    steer.moveX = -1;
    steer.jump = true;
    BattleAINavigator::Press(steer, &pad);
    EXPECT_EQ(pad.Get(Pad::kButton_Left), Pad::kPressed);
    EXPECT_EQ(pad.Get(Pad::kButton_Right), Pad::kUp);
    EXPECT_EQ(pad.Get(Pad::kButton_Jump), Pad::kPressed);
    // The next frame the jump is held, and let go once the steer stops asking for it.
    pad.Update(1.0f / 60.0f);
    BattleAINavigator::Press(steer, &pad);
    EXPECT_EQ(pad.Get(Pad::kButton_Jump), Pad::kHeld);
    steer.jump = false;
    steer.moveX = 1;
    steer.up = steer.special = true;
    pad.Update(1.0f / 60.0f);
    BattleAINavigator::Press(steer, &pad);
    EXPECT_EQ(pad.Get(Pad::kButton_Jump), Pad::kUp);
    EXPECT_EQ(pad.Get(Pad::kButton_Left), Pad::kUp);
    EXPECT_TRUE(pad.IsDown(Pad::kButton_Right));
    EXPECT_TRUE(pad.IsDown(Pad::kButton_Up));
    EXPECT_EQ(pad.Get(Pad::kButton_Item), Pad::kPressed) << "the recovery move";
    // Attack and parry are the brain's: travel never lets them go.
    EXPECT_TRUE(pad.IsDown(Pad::kButton_Attack));
    EXPECT_TRUE(pad.IsDown(Pad::kButton_Parry));
    // The special is a tap: with the steer no longer asking, it lets go by itself.
    steer.special = false;
    for (int32 i = 0; i < 30; ++i) {
        pad.Update(1.0f / 60.0f);
        BattleAINavigator::Press(steer, &pad);
    }
    EXPECT_FALSE(pad.IsDown(Pad::kButton_Item));
}

// The edge test that keeps a computer from walking to its death, on an arena whose sides kill:
// its outermost end is deadly near it and not farther in; the left end of the lip by the floor,
// with the outer platform under it, is not.
TEST_F(BattleAINavigatorTest, AnEndOverAKillIsDeadlyAndOneOverAPlatformIsNot) {
    Enter(GAMESTATE_BATTLE_COLOSSEUM_FLAT);
    ClearBattleItemPickups();
    Battle()->EndLineUp();
    btPlayer* fighter = Fighter(0);
    ASSERT_NE(fighter, nullptr);
    for (int32 i = 0; i < 240 && !fighter->IsOnGround(); ++i) Frame();
    BattleAINavigator navigator;
    BattleAISteer steer;
    navigator.Steer(fighter, fighter->GetPosition(), kFrameStep, &steer);
    const BattleNavGraph* graph = navigator.GetGraph();
    ASSERT_NE(graph, nullptr);
    int32 outer = 0, lip = -1;
    for (int32 i = 0; i < graph->GetSurfaceCount(); ++i) {
        const BattleNavGraph::Surface& s = graph->GetSurface(i);
        if (s.right > graph->GetSurface(outer).right) outer = i;
        // The lip: raised above the floor beside its left end, the outer platform's end below it.
        if (s.left < -14.0f && s.right > -13.0f && s.right < -11.0f && s.y > -9.0f) lip = i;
    }
    ASSERT_GE(lip, 0);
    const f32 half = graph->GetMover().halfHeight;
    struct Case {
        int32 surface;
        int32 side;
        bool deadly;
    };
    for (const Case& c : {Case{outer, 1, true}, Case{lip, -1, false}}) {
        const BattleNavGraph::Surface s = graph->GetSurface(c.surface);
        SCOPED_TRACE(c.surface);
        const f32 end = c.side > 0 ? s.right : s.left;
        MoveHero(fighter, tbVector3(end - f32(c.side) * 0.3f, s.y + half + 0.05f, 0.0f));
        for (int32 i = 0; i < 30 && !fighter->IsOnGround(); ++i) Frame();
        ASSERT_TRUE(fighter->IsOnGround());
        EXPECT_EQ(navigator.IsEdgeDeadly(fighter, c.side, 1.0f), c.deadly);
        EXPECT_FALSE(navigator.IsEdgeDeadly(fighter, c.side, 0.1f)) << "farther in than asked";
        EXPECT_FALSE(navigator.IsEdgeDeadly(fighter, 0, 1.0f));
    }
}

}  // namespace

}  // namespace BattleAINavigatorTests
