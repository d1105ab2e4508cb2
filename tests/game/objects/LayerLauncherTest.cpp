// The layer launcher: its delay or its trigger distance, the tremble, the launch at a hero at
// 20 units a second (straight up for a hero on its own place, a burst where it stands with no
// hero at all), the burst at the edge of the view, its answers to attacks, and the tower's
// moving room.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "BlockTestKit.h"
#include "ObjectSoundLog.h"
#include "ObjectTestScreen.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "objects/LayerLauncher.h"
#include "objects/MovingRoom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/Player.h"
#include "scene/tbActorRef.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"

namespace LayerLauncherTests {

namespace {

using BlockTestKit::TileCentre;

int32 NoWorlds(int32, int32) { return 0; }

/// The game flow in a state, without worlds of its own.
void EnterState(int32 state) {
    tbGameFlow::SetWorldFactory(&NoWorlds);
    tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i) {
        tbGameFlow::Update(0.05f);
    }
}

class LayerLauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        ObjectSoundLog::Start();
        m_screen = std::make_unique<ObjectTestScreen>(0, BlockTestKit::Layers());
    }
    void TearDown() override {
        m_screen.reset();
        ObjectSoundLog::Stop();
    }
    LayerLauncher* Make(const ObjectTestScreen::Properties& keys, int32 column = 12, int32 row = 7, bool tile = true) {
        const tbVector3 centre = TileCentre(column, row);
        if (tile) BlockTestKit::PutTile(*m_screen, "PF", centre, BlockTestKit::kTile);
        const tbVector3 at(centre.x, centre.y - 0.8f, 0.0f);
        auto* launcher = new LayerLauncher(&m_screen->Env(), m_screen->MakePoint(keys, at), at);
        m_screen->Env().AddActor(launcher);
        return launcher;
    }
    Player* Hero(const tbVector3& at) {
        auto* hero = new Player(&m_screen->Env(), nullptr, at, 0);
        m_screen->Env().AddActor(hero);
        m_screen->Env().AddPlayer(hero);
        return hero;
    }
    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(LayerLauncherTest, ItTremblesAfterItsDelayAndFliesAtAHero) {
    LayerLauncher* launcher = Make({});
    EXPECT_EQ(BlockTestKit::TileAt(*m_screen, "PF", TileCentre(12, 7)), 0);
    EXPECT_EQ(launcher->GetBody()->GetCategoryBits(), 4u);
    Hero(tbVector3(12.0f, 0.0f, 0.0f));
    BlockTestKit::RunFor(*m_screen, 0.95f);
    EXPECT_EQ(launcher->GetState(), LayerLauncher::kState_Wait);
    BlockTestKit::RunFor(*m_screen, 0.1f);
    EXPECT_EQ(launcher->GetState(), LayerLauncher::kState_Tremble);
    EXPECT_EQ(ObjectSoundLog::Count(LayerLauncher::kSound_Tremble), 1);
    BlockTestKit::RunFor(*m_screen, 0.3f);
    EXPECT_NE(launcher->GetTile().GetMesh().GetPosition().x, launcher->GetPosition().x) << "the square jitters";
    BlockTestKit::RunFor(*m_screen, 0.25f);
    ASSERT_EQ(launcher->GetState(), LayerLauncher::kState_Fly);
    EXPECT_EQ(ObjectSoundLog::Count(LayerLauncher::kSound_Launch), 1);
    const tbVector3 v = launcher->GetVelocity();
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), 20.0f, 1e-3f);
    EXPECT_GT(v.x, 19.0f) << "at the hero to its right";
    EXPECT_EQ(launcher->GetCombat()->GetAttackMask(), 1u);
    EXPECT_EQ(launcher->GetCombat()->GetDefenseMask(), 4u);
    EXPECT_FLOAT_EQ(launcher->GetDepth(), LayerLauncher::kFlyDepth);

    // It bursts within 0.8 of the view's edge (the view reaches x 20).
    tbActorRef watch(launcher);
    f32 lastX = 0.0f;
    for (int32 i = 0; i < 120 && watch.Get(); ++i) {
        lastX = launcher->GetPosition().x;
        m_screen->Frame();
    }
    EXPECT_EQ(watch.Get(), nullptr);
    EXPECT_NEAR(lastX, 20.0f - 0.8f, 0.8f);
    EXPECT_EQ(BlockTestKit::TileAt(*m_screen, "PF", TileCentre(12, 7)), 0) << "the tile stays out";
}

TEST_F(LayerLauncherTest, ADistanceWaitsForAHeroAndTheLaunchHasASafeAim) {
    LayerLauncher* waiting = Make({{"DISTANCE", "3"}});
    EXPECT_FLOAT_EQ(waiting->GetDistance(), 4.8f);
    Player* hero = Hero(tbVector3(6.0f, 0.0f, 0.0f));
    BlockTestKit::RunFor(*m_screen, 3.0f);
    EXPECT_EQ(waiting->GetState(), LayerLauncher::kState_Wait) << "however long it takes";
    hero->SetPosition(tbVector3(waiting->GetPosition().x, waiting->GetPosition().y, 0.0f), false);
    BlockTestKit::RunFor(*m_screen, 0.6f);
    ASSERT_EQ(waiting->GetState(), LayerLauncher::kState_Fly);
    const tbVector3 v = waiting->GetVelocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
    EXPECT_NEAR(v.y, 20.0f, 1e-3f) << "a hero on its own place: straight up";
}

TEST_F(LayerLauncherTest, WithNoHeroToFlyAtItBurstsWhereItStands) {
    LayerLauncher* launcher = Make({{"TIME", "0.2"}});
    tbActorRef watch(launcher);
    const tbVector3 start = launcher->GetPosition();
    tbVector3 last = start;
    for (int32 i = 0; i < 60 && watch.Get(); ++i) {
        last = launcher->GetPosition();
        m_screen->Frame();
    }
    EXPECT_EQ(watch.Get(), nullptr);
    EXPECT_EQ(last.x, start.x) << "it never flew";
    EXPECT_EQ(last.y, start.y);
    EXPECT_EQ(ObjectSoundLog::Count(LayerLauncher::kSound_Launch), 0);
}

TEST_F(LayerLauncherTest, ItsAnswersAndWhatEndsAFlight) {
    LayerLauncher* launcher = Make({});
    AttackData roll;
    roll.SetType(35);
    EXPECT_EQ(launcher->GetHitFlags(roll), 0x40001u);
    AttackData slash;
    slash.SetType(5);
    EXPECT_EQ(launcher->GetHitFlags(slash), 0x45u);
    launcher->OnKilled(slash);
    m_screen->Frame();
    EXPECT_EQ(launcher->GetState(), LayerLauncher::kState_Wait) << "only a flying block bursts";

    LayerLauncher* none = Make({}, 3, 3, false);
    EXPECT_TRUE(none->IsDestroyPending()) << "no tile under it";
}

TEST_F(LayerLauncherTest, InTheTowerTheMovingRoomHoldsItsElevatorBlocks) {
    g_saveSlot.uPlayerType = kPlayerType_Devedid;
    EnterState(GAMESTATE_TOWER_OF_END_4);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_TOWER_OF_END_4);
    auto* room = new MovingRoom(&m_screen->Env(), nullptr, tbVector3());
    m_screen->Env().AddActor(room);
    LayerLauncher* block = Make({{"ELEVATOR_BLOCK", "1"}, {"TIME", "0.1"}});
    EXPECT_TRUE(block->IsInMovingRoom());
    BlockTestKit::RunFor(*m_screen, 0.5f);
    EXPECT_EQ(block->GetState(), LayerLauncher::kState_Wait) << "held while the room is not halted";
    EXPECT_FLOAT_EQ(block->GetDepth(), LayerLauncher::kHiddenDepth);
    EXPECT_EQ(block->GetBody()->GetCategoryBits(), 0u);
    EXPECT_EQ(block->GetTile().GetMesh().m_stencilTest, 1);
    room->SetHalted(true);
    m_screen->Frame();
    EXPECT_EQ(block->GetBody()->GetCategoryBits(), 4u);
    EXPECT_FLOAT_EQ(block->GetDepth(), LayerLauncher::kFlyDepth);

    // The first hero's campaign has no moving room there.
    g_saveSlot.uPlayerType = kPlayerType_Gorvin;
    LayerLauncher* plain = Make({}, 4, 4);
    EXPECT_FALSE(plain->IsInMovingRoom());
    tbGameFlow::Reset();
}

}  // namespace

}  // namespace LayerLauncherTests
