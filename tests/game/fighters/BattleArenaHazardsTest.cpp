// The stage hazards of the arenas, in a running match of two held computers: with the set-up's
// hazards on, the village's guard fights from its market roof, the pond king takes his turns,
// the gearwork's spiked wheel rolls, the brewhall's cauldrons pour and the frigate's switch and
// log rafts stand; with them off, none of them is there. A strike on the frigate's switch floats
// its other raft, and the computers' navigation reads the change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "BattleGameTest.h"
#include "combat/AttackData.h"
#include "enemies/GuardEnemy.h"
#include "enemies/VevavuzuFishEnemy.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/btPlayer.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "objects/DropCauldron.h"
#include "objects/RollingDeath.h"
#include "objects/SwitchToggle.h"
#include "objects/WaterBlock.h"
#include "tbRootChildren.h"
#include "tbSampleBattleArenas.h"
#include "versus/BattleManager.h"
#include "versus/BattleNavArena.h"
#include "versus/BattleNavManager.h"
#include "versus/VevavuzuZovaBattle.h"

namespace BattleArenaHazardsTests {

namespace {

namespace arenas = tbSampleBattleArenas;

class BattleArenaHazardsTest : public BattleGameTest {
protected:
    static btPlayer* Fighter(int32 slot) {
        gkEnvPlayer* player = Screen() ? Screen()->GetPlayer(slot) : nullptr;
        return player ? dynamic_cast<btPlayer*>(player->GetActor()) : nullptr;
    }
    /// Two held computers fight on `state` with the hazards `on`, the line-up over.
    void Start(int32 state, bool on) {
        BattleSettings::Reset();
        BattleSettings::SetHazardOption(on ? BattleSettings::kHazards_On : BattleSettings::kHazards_Off);
        for (int32 slot = 0; slot < 2; ++slot) {
            BattleSettings::SetSlotCharacter(slot, 0);
            BattleSettings::SetSlotComputerLevel(slot, 1);
        }
        tbRandom::Seed(13u);
        Enter(state);
        ASSERT_NE(Screen()->GetBattleManager(), nullptr);
        static_cast<BattleManager*>(Screen()->GetBattleManager())->EndLineUp();
        for (int32 slot = 0; slot < 2; ++slot) {
            if (btPlayer* f = Fighter(slot)) f->GetBrain()->SetHeld(true);
        }
    }
    static const arenas::Hazard& HazardOf(int32 state) {
        static const arenas::Hazard none;
        const arenas::ArenaDef* a = arenas::Find(state);
        return a && !a->hazards.empty() ? a->hazards[0] : none;
    }
};

TEST_F(BattleArenaHazardsTest, TheVillageGuardFightsFromTheMarketRoofOnlyWithHazardsOn) {
    const arenas::Hazard& roof = HazardOf(GAMESTATE_BATTLE_VILLAGE);
    ASSERT_EQ(roof.kind, arenas::kHazard_Guard);
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        Start(GAMESTATE_BATTLE_VILLAGE, on);
        f32 left = 1e9f, right = -1e9f;
        for (int32 i = 0; i < 20 * 60; ++i) {
            StepFrames(1);
            for (GuardEnemy* guard : tbRootChildren::LiveOfClass<GuardEnemy>(*Screen())) {
                const tbVector3 at = guard->GetPosition();
                left = std::fmin(left, at.x);
                right = std::fmax(right, at.x);
                EXPECT_GT(at.y, roof.top) << "the guard left his roof at frame " << i;
            }
        }
        EXPECT_EQ(tbRootChildren::LiveOfClass<GuardEnemy>(*Screen()).size(), on ? 1u : 0u);
        if (on) {
            EXPECT_GT(right - left, 1.0f) << "he walks about on it";
        }
    }
}

TEST_F(BattleArenaHazardsTest, ThePondKingTakesHisTurnsOnlyWithHazardsOn) {
    ASSERT_EQ(HazardOf(GAMESTATE_BATTLE_VEVAVUZU_POND).kind, arenas::kHazard_PondKing);
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        Start(GAMESTATE_BATTLE_VEVAVUZU_POND, on);
        size_t fish = 0;
        for (int32 i = 0; i < 22 * 60; ++i) {
            StepFrames(1);
            fish = std::max(fish, tbRootChildren::LiveOfClass<VevavuzuFishEnemy>(*Screen()).size());
        }
        EXPECT_EQ(fish > 0, on) << "his volleys' fish leap out of the pond";
        VevavuzuZovaBattle* king = VevavuzuZovaBattle::s_instance;
        ASSERT_NE(king, nullptr);
        EXPECT_EQ(king->GetSpitCount() >= 1 && king->GetVolleyCount() >= 1, on)
            << king->GetSpitCount() << " spits, " << king->GetVolleyCount() << " volleys";
        if (!on) {
            EXPECT_EQ(king->GetSpitCount() + king->GetVolleyCount(), 0);
        }
    }
}

TEST_F(BattleArenaHazardsTest, TheWheelRollsTheCauldronsPourAndTheSwitchStandsOnlyWithHazardsOn) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        Start(GAMESTATE_BATTLE_GEARWORK_SPIRE, on);
        const auto wheels = [] { return tbRootChildren::LiveOfType<RollingDeath>(*Screen(), RollingDeath::kTypeKey); };
        const f32 startX = wheels().empty() ? 0.0f : wheels()[0]->GetPosition().x;
        for (int32 i = 0; i < 3 * 60; ++i) StepFrames(1);
        ASSERT_EQ(wheels().size(), on ? 1u : 0u);
        if (on) {
            EXPECT_GT(std::fabs(wheels()[0]->GetPosition().x - startX), 3.0f) << "it rolls";
        }

        Start(GAMESTATE_BATTLE_BREWHALL, on);
        int32 drops = 0;
        for (int32 i = 0; i < 6 * 60; ++i) StepFrames(1);
        const auto cauldrons = tbRootChildren::LiveOfClass<DropCauldron>(*Screen());
        for (const DropCauldron* c : cauldrons) drops += c->GetDropCount();
        EXPECT_EQ(cauldrons.size(), on ? 2u : 0u);
        EXPECT_EQ(drops > 0, on) << "they pour";

        Start(GAMESTATE_BATTLE_DERELICT_FRIGATE, on);
        StepFrames(30);
        int32 solidLogs = 0;
        for (const WaterBlock* logs : tbRootChildren::LiveOfClass<WaterBlock>(*Screen())) solidLogs += logs->IsSolid();
        int32 switches = 0;
        for (const SwitchToggle* s : tbRootChildren::LiveOfClass<SwitchToggle>(*Screen()))
            switches += s->GetAnim() != nullptr;
        EXPECT_EQ(switches, on ? 1 : 0) << "the switch, built only with hazards on";
        EXPECT_EQ(solidLogs, on ? 3 : 0) << "one raft of three logs afloat";
    }
}

TEST_F(BattleArenaHazardsTest, StrikingTheFrigatesSwitchFloatsTheOtherRaftAndTheComputersReadIt) {
    Start(GAMESTATE_BATTLE_DERELICT_FRIGATE, true);
    StepFrames(60);
    const auto raftAt = [](f32 x) {
        for (const WaterBlock* logs : tbRootChildren::LiveOfClass<WaterBlock>(*Screen())) {
            if (logs->IsSolid() && std::fabs(logs->GetPosition().x - x) < 3.0f) return true;
        }
        return false;
    };
    const auto readAt = [](f32 x) {
        const BattleNavArena& arena =
            static_cast<BattleManager*>(Screen()->GetBattleManager())->GetNavManager().GetArena();
        for (const BattleNavArena::Box& b : arena.boxes) {
            if (b.kind == BattleNavArena::kBox_Solid && b.left < x && b.right > x && b.top < 0.0f && b.top > -10.0f)
                return true;
        }
        return false;
    };
    const arenas::Switch& sw = arenas::Find(GAMESTATE_BATTLE_DERELICT_FRIGATE)->switches[0];
    const f32 onX = 0.5f * (sw.whileOn[0].left + sw.whileOn[0].right),
              offX = 0.5f * (sw.whileOff[0].left + sw.whileOff[0].right);
    ASSERT_TRUE(raftAt(offX) && !raftAt(onX));
    EXPECT_TRUE(readAt(offX) && !readAt(onX));
    const auto toggles = tbRootChildren::LiveOfClass<SwitchToggle>(*Screen());
    ASSERT_EQ(toggles.size(), 1u);
    toggles[0]->OnDamaged(AttackData());
    StepFrames(60);
    EXPECT_TRUE(raftAt(onX) && !raftAt(offX)) << "the raft crossed to the other side";
    EXPECT_TRUE(readAt(onX) && !readAt(offX)) << "and the navigation read it there";
}

}  // namespace

}  // namespace BattleArenaHazardsTests
