// Battle items once released in a versus battle: the state each item id reaches (on landing,
// or at 0.4 s in the air), the stop at the view's top, and the mirror that never times out
// while the others vanish at 25 s.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "pickups/ItemPickup.h"
#include "tbActorWatch.h"
#include "tbSampleItems.h"
#include "tbSamplePickups.h"
#include "tbTestFrame.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"

namespace PickupBattleStatesTests {

namespace {

class PickupBattleStatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSamplePickups::WriteBundles(".", &error)) << error;
        ASSERT_TRUE(tbSampleItems::Write(".", &error)) << error;
        for (const char* path : {"objects/bomb.anb", "battle/pickupBigBomb.anb"}) {
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            std::filesystem::copy_file("objects/gems.anb", path, std::filesystem::copy_options::overwrite_existing);
        }
        tbRandom::Seed(13);
        ASSERT_TRUE(m_screen.Env().IsModeBattle());
        m_screen.AddFloor();
    }
    ItemPickup* Release(int32 item, const tbVector3& at) {
        auto* pickup = new ItemPickup(&m_screen.Env(), nullptr, at, item);
        m_screen.Env().AddActor(pickup);
        pickup->HopOut();
        return pickup;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
    }

    PlayerTestScreen m_screen{gkEnv::kMode_Battle};
};

TEST_F(PickupBattleStatesTest, EachItemReachesItsStateAfterTheRelease) {
    const struct {
        int32 item;
        int32 state;
        int32 collectStyle;
    } cases[] = {
        {241, Pickup::kState_BattleSwoop, 8},  {244, Pickup::kState_BattleCircle, 8},
        {247, Pickup::kState_BattleFloat, 8},  {252, Pickup::kState_BattleCircleFast, 8},
        {237, Pickup::kState_BattleWander, 8}, {240, Pickup::kState_BattleFlee, 8},
        {251, Pickup::kState_Resting, 11},     {236, Pickup::kState_Resting, 8},
    };
    for (const auto& c : cases) {
        ItemPickup* pickup = Release(c.item, tbVector3(0.0f, 0.0f, 0.0f));
        tbActorWatch watch(pickup);
        Frames(30);
        ASSERT_FALSE(watch.IsLeaving()) << c.item;
        EXPECT_EQ(pickup->GetState(), c.state) << "item " << c.item;
        EXPECT_EQ(pickup->GetCollectStyle(), c.collectStyle) << "item " << c.item;
        pickup->SetFlag(tbActor::kFlag_DestroyPending);
        Frames(1);
    }
}

TEST_F(PickupBattleStatesTest, EggsHopAndTheWalkerWalks) {
    ItemPickup* egg = Release(238, tbVector3(0.0f, 0.0f, 0.0f));
    ItemPickup* walker = Release(245, tbVector3(8.0f, 0.0f, 0.0f));
    bool hopped = false;
    for (int32 i = 0; i < 120; ++i) {
        Frames(1);
        hopped = hopped || egg->GetState() == Pickup::kState_BattleHop;
    }
    EXPECT_TRUE(hopped);
    EXPECT_EQ(egg->GetIdleStyle(), 5);
    EXPECT_EQ(walker->GetIdleStyle(), 7);
    ASSERT_NE(walker->GetPhysics(), nullptr);
    EXPECT_FLOAT_EQ(std::fabs(walker->GetPhysics()->GetLinearVelocity().x), 2.0f) << "walks at 2";
}

TEST_F(PickupBattleStatesTest, TheMirrorNeverTimesOutWhileOthersVanishAt25s) {
    ItemPickup* mirror = Release(244, tbVector3(0.0f, 4.0f, 0.0f));
    tbActorWatch mirrorWatch(mirror);
    tbActorWatch fairy(Release(241, tbVector3(4.0f, 4.0f, 0.0f)));
    bool mirrorVanished = false;
    for (int32 i = 0; i < 26 * 60; ++i) {
        Frames(1);
        // The circling mirror sinks slowly and may leave the view; it never times out.
        if (!mirrorWatch.IsLeaving()) mirrorVanished = mirrorVanished || mirror->GetState() == Pickup::kState_Vanishing;
    }
    EXPECT_FALSE(mirrorVanished);
    EXPECT_TRUE(fairy.IsDeleted());
}

TEST_F(PickupBattleStatesTest, TheFleeingCreatureKeepsAwayFromTheLeaderAndSeeksTheLast) {
    auto* battle = static_cast<BattleManager*>(m_screen.Env().GetBattleManager());
    ASSERT_NE(battle, nullptr);
    for (int32 slot : {0, 1}) BattleSettings::SetSlotCharacter(slot, 0);
    TestHero* hero = m_screen.AddHero(0, nullptr, tbVector3(-2.0f, 1.0f, 0.0f));
    m_screen.Env().AddPlayer(hero);
    // Slot 0 scores 6 against 2 (leading), then 2 against 6 (trailing).
    const struct {
        int32 own, other;
        bool away;
    } cases[] = {{6, 2, true}, {2, 6, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.away ? "leading" : "trailing");
        battle->SetScore(0, c.own);
        battle->SetScore(1, c.other);
        battle->RankPlayers();
        ASSERT_EQ(battle->IsSlotLeading(0), c.away);
        ASSERT_EQ(battle->IsSlotTrailing(0), !c.away);
        ItemPickup* creature = Release(240, tbVector3(0.0f, 4.0f, 0.0f));
        tbActorWatch watch(creature);
        for (int32 i = 0; i < 120 && creature->GetState() != Pickup::kState_BattleFlee; ++i) Frames(1);
        ASSERT_EQ(creature->GetState(), Pickup::kState_BattleFlee);
        Frames(30);
        // The fighter stands below and to the left of it, well inside the 8 units it watches.
        hero->SetPosition(creature->GetPosition() + tbVector3(-2.0f, -3.0f, 0.0f));
        Frames(2);
        const tbVector3 v = creature->GetPhysics()->GetLinearVelocity();
        if (c.away) {
            EXPECT_GT(v.x, 0.0f) << "it turns away from the leader";
            EXPECT_GT(v.y, 0.0f) << "and rises over it";
        } else {
            EXPECT_LT(v.x, 0.0f) << "it turns toward the last fighter";
            EXPECT_LT(v.y, 0.0f) << "and sinks to it";
        }
        creature->SetFlag(tbActor::kFlag_DestroyPending);
        Frames(1);
    }
    BattleSettings::Reset();
}

}  // namespace

}  // namespace PickupBattleStatesTests
