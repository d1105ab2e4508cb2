// The auto-scroll controller: where the camera goes (defaults, the room's end, a turning marker,
// a wait), which screen walls hold, its ceiling and pit lines, safe positions, `g_autoScroll`,
// and the bounds component that carries a hero standing at the view's left edge along.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ObjectTestScreen.h"
#include "SplineLevelKit.h"
#include "StruckObjectKit.h"
#include "TestHero.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvAutoScroll.h"
#include "math/tbShape.h"
#include "objects/AutoScroll.h"
#include "app/tbGameFlow.h"
#include "world/tbSpawnManager.h"
#include "core/tbHash.h"
#include "framework/GameStateTable.h"
#include "pickups/RirozudoPickup.h"
#include "scene/tbActorRef.h"
#include <utility>
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/AutoScrollBoundsComponent.h"
#include "player/EntitySplineComponent.h"
#include "player/ViewEdgeKeeper.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"
#include "tbLevelWriter.h"
#include "world/tbGameCamera.h"

namespace AutoScrollTests {

namespace {

using StruckObjectKit::kFrame;

/// The room: x from -20 to 80, y from -12 to 28.
const tbShape kRoom(tbVector3(30.0f, 8.0f, 0.0f), 50.0f, 20.0f, 0.0f);

class AutoScrollTest : public ::testing::Test {
protected:
    struct Sample {
        f32 x, y;
        bool left, right;
        tbVector3 velocity;
    };

    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot.Reset(false);
        TestHero::WriteBundles();
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->Camera().SetBoundsOverride(kRoom);
        tbLevelWriter level;
        auto marker = [&](const char* name, f32 x, f32 y, std::vector<tbLevelWriter::Property> keys) {
            tbLevelWriter::SpawnPoint p;
            p.name = name;
            p.x = x * 10.0f;
            p.y = -y * 10.0f;
            p.properties = std::move(keys);
            level.AddMarker(p);
        };
        marker("turn", 40.0f, 0.0f, {{"VEL_X", "0"}, {"VEL_Y", "3"}});
        marker("safe", 12.0f, 2.0f, {});
        marker("safe_far", 60.0f, 2.0f, {});
        std::string error;
        ASSERT_TRUE(level.WriteFile("scroll.lvb", &error)) << error;
        m_screen->Env().LoadLevel("scroll.lvb");
        m_screen->MoveCamera(0.0f, 0.0f);
        m_viewHalf = m_screen->Camera().GetViewWidth() * 0.5f;
    }
    void TearDown() override {
        m_screen.reset();
        EXPECT_EQ(g_autoScroll, nullptr) << "the scroller forgets itself";
    }
    void Restart() {
        m_screen.reset();
        SetUp();
    }
    AutoScroll* Make(const ObjectTestScreen::Properties& keys) {
        return m_screen->Spawn<AutoScroll>(keys, tbVector3(0.0f, 0.0f, 0.0f));
    }
    /// The camera and walls after each of `seconds` of frames, every 0.5 s.
    std::vector<Sample> Trace(AutoScroll* scroll, f32 seconds) {
        std::vector<Sample> samples;
        const int32 frames = int32(seconds / kFrame + 0.5f);
        for (int32 i = 1; i <= frames; ++i) {
            m_screen->Frame();
            if (i % 30 == 0) {
                const tbVector3& at = m_screen->Camera().GetPosition();
                samples.push_back(
                    {at.x, at.y, scroll->IsLeftWallActive(), scroll->IsRightWallActive(), scroll->GetScrollVelocity()});
            }
        }
        return samples;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    f32 m_viewHalf = 0.0f;
};

TEST_F(AutoScrollTest, ScrollTraces) {
    const f32 end = kRoom.GetMax().x;
    struct Case {
        const char* name;
        ObjectTestScreen::Properties keys;
        f32 seconds;
        f32 x, y;
        bool left, right;
        f32 velocityX, velocityY;
    };
    const Case cases[] = {
        {"defaults: right at 5 with both walls", {}, 1.0f, 5.0f, 0.0f, true, true, 5.0f, 0.0f},
        {"a wait of two seconds", {{"WAIT_TIME", "2"}}, 2.0f, 0.0f, 0.0f, true, true, 5.0f, 0.0f},
        {"moving after the wait", {{"WAIT_TIME", "2"}}, 3.0f, 5.0f, 0.0f, true, true, 5.0f, 0.0f},
        {"leftward from the room's start opens the left wall",
         {{"VEL_X", "-4"}},
         1.0f,
         0.0f,
         0.0f,
         false,
         true,
         0.0f,
         0.0f},
        {"the room's end opens the right wall",
         {{"VEL_X", "30"}},
         5.0f,
         end - m_viewHalf,
         0.0f,
         true,
         false,
         0.0f,
         0.0f},
        {"a marker turns the scroll upwards",
         {{"VEL_X", "20"}, {"MARKER1", "turn"}},
         3.0f,
         40.0f,
         3.0f,
         true,
         true,
         0.0f,
         3.0f},
        {"no walls", {{"NO_WALLS", ""}}, 1.0f, 5.0f, 0.0f, false, false, 5.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Restart();
        AutoScroll* scroll = Make(c.keys);
        const std::vector<Sample> trace = Trace(scroll, c.seconds);
        ASSERT_FALSE(trace.empty()) << c.name;
        const Sample& last = trace.back();
        // A marker is passed within one frame's travel.
        EXPECT_NEAR(last.x, c.x, 0.4f) << c.name;
        EXPECT_NEAR(last.y, c.y, 0.3f) << c.name;
        EXPECT_EQ(last.left, c.left) << c.name;
        EXPECT_EQ(last.right, c.right) << c.name;
        EXPECT_NEAR(last.velocity.x, c.velocityX, 0.05f) << c.name;
        EXPECT_NEAR(last.velocity.y, c.velocityY, 0.05f) << c.name;
        EXPECT_EQ(g_autoScroll, scroll) << c.name;
    }
}

TEST_F(AutoScrollTest, MarkersAreReadUntilTheFirstMissingOne) {
    AutoScroll* scroll = Make({{"MARKER1", "turn"},
                               {"MARKER2", "nowhere"},
                               {"MARKER3", "safe"},
                               {"SAFEMARKER1", "safe"},
                               {"SAFEMARKER2", "safe_far"},
                               {"SAFEMARKER4", "safe"}});
    EXPECT_EQ(scroll->GetMarkerCount(), 1);
    EXPECT_EQ(scroll->GetSafeMarkerCount(), 2);
    EXPECT_FLOAT_EQ(scroll->GetMarker(0).velocity.y, 3.0f);
    EXPECT_FLOAT_EQ(scroll->GetMarker(0).position.x, 40.0f);
}

TEST_F(AutoScrollTest, SafePositions) {
    AutoScroll* single = Make({{"SAFEMARKER1", "safe"}});
    const tbVector3 queries[] = {{0.0f, 0.0f, 0.0f}, {70.0f, -10.0f, 0.0f}, {12.0f, 2.0f, 0.0f}};
    for (const tbVector3& q : queries) {
        const tbVector3 safe = single->GetSafePosition(q.x, q.y, q.z);
        EXPECT_FLOAT_EQ(safe.x, 12.0f) << q.x;
        EXPECT_NEAR(safe.y, 2.0f + AutoScroll::kSafeMarkerLift, 1e-5f) << q.x;
    }
    single->SetFlag(tbActor::kFlag_DestroyPending);
    m_screen->Frame();
    AutoScroll* two = Make({{"SAFEMARKER1", "safe"}, {"SAFEMARKER2", "safe_far"}});
    EXPECT_FLOAT_EQ(two->GetSafePosition(55.0f, 0.0f, 0.0f).x, 60.0f) << "the nearest marker";
    AutoScroll* none = Make({});
    const tbVector3 kept = none->GetSafePosition(7.0f, 8.0f, 0.0f);
    EXPECT_FLOAT_EQ(kept.x, 7.0f);
    EXPECT_FLOAT_EQ(kept.y, 8.0f) << "no safe marker: the point as given";
}

TEST_F(AutoScrollTest, CeilingAndPitFollowTheView) {
    AutoScroll* scroll = Make({{"CEILING", ""}, {"PIT", ""}, {"VEL_Y", "0"}});
    ASSERT_NE(scroll->GetCeilingBody(), nullptr);
    ASSERT_NE(scroll->GetPitBody(), nullptr);
    StruckObjectKit::RunFor(*m_screen, 1.0f);
    const tbVector3& at = m_screen->Camera().GetPosition();
    const f32 halfHeight = m_screen->Camera().GetViewHeight() * 0.5f;
    EXPECT_NEAR(scroll->GetPitBody()->GetPosition().y, at.y - halfHeight - 8.8f, 0.01f);
    EXPECT_NEAR(scroll->GetPitBody()->GetPosition().x, at.x, 0.01f) << "without flag 170 it is set there";
    EXPECT_NEAR(scroll->GetCeilingBody()->GetPosition().x, at.x, 0.2f);

    // A hero who drops out of the bottom of the view is taken by the pit line, once.
    auto* hero = new TestHero(&m_screen->Env(), nullptr, tbVector3(at.x, at.y - halfHeight - 8.0f, 0.0f), 0);
    m_screen->AddToScreen(hero);
    m_screen->Env().AddPlayer(hero);
    m_screen->Frame();
    m_screen->Frame();
    EXPECT_EQ(scroll->GetLeftViewCount(), 1);
    EXPECT_TRUE(hero->IsInDeathState());
}

TEST_F(AutoScrollTest, AHeroAtTheLeftEdgeIsCarriedAlong) {
    m_screen->Camera().SetBoundsOverride(tbShape(tbVector3(100.0f, 0.0f, 0.0f), 200.0f, 12.0f, 0.0f));
    StruckObjectKit::AddSolid(&m_screen->Env(), -60.0f, 200.0f, -5.0f);
    const f32 edge = -m_viewHalf;
    auto* hero = new TestHero(&m_screen->Env(), nullptr, tbVector3(edge + 2.0f, -5.0f, 0.0f), 0);
    m_screen->AddToScreen(hero);
    m_screen->Env().AddPlayer(hero);
    ASSERT_TRUE(tbPhysicsCharacterBox2D::IsCharacter(hero->GetBody()));
    const ViewEdgeKeeper& keeper = hero->GetViewKeeper(0);
    StruckObjectKit::RunFor(*m_screen, 0.5f);
    EXPECT_FALSE(keeper.IsPushed()) << "there is no scroller yet";
    AutoScroll* scroll = Make({{"VEL_X", "4"}});
    StruckObjectKit::RunFor(*m_screen, 2.0f);
    EXPECT_TRUE(keeper.IsPushedLeft());
    EXPECT_TRUE(keeper.IsHoldingLeft());
    EXPECT_FALSE(keeper.IsPushedRight());
    EXPECT_FALSE(hero->GetViewKeeper(1).IsPushed()) << "the body is guarded once";
    const f32 half = hero->GetBody()->GetHalfExtents().x;
    const f32 viewLeft = m_screen->Camera().GetPosition().x - m_viewHalf;
    EXPECT_NEAR(hero->GetBody()->GetPosition().x - half, viewLeft, 0.3f) << "held at the view's left edge";
    EXPECT_FLOAT_EQ(keeper.GetScrollCarry().x, 4.0f);
    scroll->SetFlag(tbActor::kFlag_DestroyPending);
    m_screen->Frame();
    EXPECT_EQ(g_autoScroll, nullptr);
    m_screen->Frame();
    EXPECT_FALSE(keeper.IsPushed());
}

TEST_F(AutoScrollTest, BoundsComponentsLeaveTheListWhenDeleted) {
    const int32 before = AutoScrollBoundsComponent::GetRegisteredCount();
    {
        auto first = std::make_unique<AutoScrollBoundsComponent>();
        AutoScrollBoundsComponent second;
        EXPECT_EQ(AutoScrollBoundsComponent::GetRegisteredCount(), before + 2);
        first.reset();
        EXPECT_EQ(AutoScrollBoundsComponent::GetRegisteredCount(), before + 1);
        // Unbound, a component is cleared of its pushes and its block when no scroller runs.
        second.SetBlocked(true);
        second.SetEnabled(false);
        AutoScrollBoundsComponent::UpdateAll(kFrame);
        EXPECT_FALSE(second.IsBlocked());
        EXPECT_TRUE(second.IsEnabled());
    }
    EXPECT_EQ(AutoScrollBoundsComponent::GetRegisteredCount(), before);
}

TEST_F(AutoScrollTest, AnOlderScrollerLeavesTheNewerOnePublished) {
    AutoScroll* first = Make({});
    AutoScroll* second = Make({});
    m_screen->Frame();
    // Both ran this frame; the later one in the list is published.
    ASSERT_EQ(g_autoScroll, second);
    m_screen->Env().RemoveActor(first);
    delete first;
    EXPECT_EQ(g_autoScroll, second) << "the older one does not clear the newer one's place";
    m_screen->Env().RemoveActor(second);
    delete second;
    EXPECT_EQ(g_autoScroll, nullptr);
}

TEST_F(AutoScrollTest, APathScrollCarriesTheViewAlongItsPathAndPausesWhileItWaits) {
    ASSERT_TRUE(SplineLevelKit::Load(m_screen->Env(), {{"route", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}}}, {}));
    AutoScroll* scroll = Make({{"PATH", "route"}, {"TIME", "4"}, {"WAIT_TIME", "1"}});
    ASSERT_NE(scroll->GetPath(), nullptr);
    ASSERT_NE(scroll->GetPath()->GetMover(), nullptr);
    // The wait holds the path where it starts.
    for (int32 i = 0; i < 50; ++i) m_screen->Frame();
    EXPECT_TRUE(scroll->GetPath()->IsFrozen());
    EXPECT_NEAR(scroll->GetPosition().x, 0.0f, 1e-3f);
    for (int32 i = 0; i < 70; ++i) m_screen->Frame();
    EXPECT_FALSE(scroll->GetPath()->IsFrozen());
    const tbGameCamera& camera = m_screen->Camera();
    EXPECT_GT(scroll->GetPosition().x, 1.0f);
    // The view stands where the scroller stood at the frame's start, free of its bounds.
    EXPECT_NEAR(camera.GetPosition().x, scroll->GetPosition().x, 0.5f);
    EXPECT_FALSE(camera.IsUsingBoundsOverride());
    EXPECT_TRUE(camera.IsIgnoringBounds());
    EXPECT_GT(scroll->GetScrollVelocity().x, 0.5f);
    EXPECT_NEAR(scroll->GetScrollVelocity().y, 0.0f, 1e-3f);
}

TEST_F(AutoScrollTest, TheBattleTowersDescentTakesFallersSoonerAndLosesTheGemsBelowTheView) {
    ASSERT_TRUE(SplineLevelKit::Load(m_screen->Env(), {{"route", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}}}, {}));
    const auto run = [&](int32 state) {
        tbGameFlow::Reset();
        tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
        for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i)
            tbGameFlow::Update(0.05f);
        AutoScroll* scroll = Make({{"PATH", "route"}, {"TIME", "20"}, {"TYPE", "REVERSE"}, {"PIT", ""}});
        m_screen->Frame();
        const tbVector3& at = m_screen->Camera().GetPosition();
        const f32 bottom = at.y - m_screen->Camera().GetViewHeight() * 0.5f;
        // A hero a little over 4 below the view: past the descent's line, short of the usual one.
        auto* hero = new TestHero(&m_screen->Env(), nullptr, tbVector3(at.x, bottom - 4.2f, 0.0f), 0);
        m_screen->AddToScreen(hero);
        m_screen->Env().AddPlayer(hero);
        tbActorRef gem(RirozudoPickup::DropMoney(
            &m_screen->Env(), GemDropDef(tbVector3(at.x + 2.0f, bottom - 3.6f, 0.0f), 1u).Side(1.0f)));
        m_screen->Frame();
        m_screen->Frame();
        const bool taken = hero->IsInDeathState(), lost = gem.Get() == nullptr || gem.Get()->IsDestroyPending();
        scroll->SetFlag(tbActor::kFlag_DestroyPending);
        return std::make_pair(taken, lost);
    };
    const auto tower = run(GAMESTATE_BATTLE_TOWER3);
    EXPECT_TRUE(tower.first) << "the descent's pit line is 1.95 tiles below the view";
    EXPECT_TRUE(tower.second) << "a gem below the view is lost";
    Restart();
    ASSERT_TRUE(SplineLevelKit::Load(m_screen->Env(), {{"route", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}}}, {}));
    const auto plain = run(GAMESTATE_BATTLE_TOWER3 - 1);
    EXPECT_FALSE(plain.first) << "elsewhere the line is 3.5 tiles below";
    EXPECT_FALSE(plain.second);
    tbGameFlow::Reset();
}

TEST_F(AutoScrollTest, PastTheTowersMiddleItSpawnsLowerUntilItGoes) {
    tbGameFlow::Reset();
    tbGameFlow::ChangeState(GAMESTATE_TOWER_OF_END_3, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != GAMESTATE_TOWER_OF_END_3 || tbGameFlow::IsChangingState());
         ++i)
        tbGameFlow::Update(0.05f);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_TOWER_OF_END_3));
    tbSpawnManager* spawns = m_screen->Env().GetSpawnManager();
    ASSERT_NE(spawns, nullptr);
    ASSERT_NE(m_screen->Env().GetLayerManager(0), nullptr);
    tbSpawnPoint* crushPoint = m_screen->MakePoint({}, tbVector3(0.0f, 0.0f, 0.0f));
    crushPoint->SetNameHash(tbHash::HashString("crush"));
    auto* crush = new tbActor(&m_screen->Env(), crushPoint);
    m_screen->AddToScreen(crush);
    // The room's middle at the camera's height: the tower event starts at once.
    m_screen->Camera().SetBoundsOverride(tbShape(tbVector3(30.0f, 0.0f, 0.0f), 50.0f, 20.0f, 0.0f));
    AutoScroll* scroll = Make({{"CRUSH", "crush"}, {"VEL_X", "0"}});
    for (int32 i = 0; i < 5 && spawns->GetActivationOffset().y == 0.0f; ++i) m_screen->Frame();
    EXPECT_FLOAT_EQ(spawns->GetActivationOffset().y, -4.8f);
    scroll->Destroy();
    m_screen->Frame();
    EXPECT_FLOAT_EQ(spawns->GetActivationOffset().y, 0.0f) << "a scroller gone hands the view's spawning back";
    tbGameFlow::Reset();
}

}  // namespace

}  // namespace AutoScrollTests
