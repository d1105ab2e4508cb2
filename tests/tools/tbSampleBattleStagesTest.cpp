// The versus stages of the sample data as the battle core starts a match on them: the lava
// arena and the plain rooms of the stages without a level of their own start every fighter at
// a respawn marker of its own, and the fighters come to stand on the floor; the giant mirror's
// soft block stands on the soft ledge its reveal shatters.
#include <gtest/gtest.h>

#include <set>

#include "BattleGameTest.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/btPlayer.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "objects/BreakBlock.h"
#include "scene/tbActor.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"

namespace tbSampleBattleStagesTests {

namespace {

using tbSampleBattleStagesTest = BattleGameTest;

TEST_F(tbSampleBattleStagesTest, EveryKindOfStageStandsFourFightersApartOnItsFloor) {
    const struct {
        int32 state;
        const char* name;
    } stages[] = {
        {GAMESTATE_BATTLE_CINDER_CITADEL, "lava arena"},
        {GAMESTATE_BATTLE_PLAINS, "plain room of a menu stage"},
        {GAMESTATE_BATTLE_TARGETS, "plain room of the targets stage"},
    };
    constexpr int32 kSlots = 4;
    for (const auto& stage : stages) {
        SCOPED_TRACE(stage.name);
        BattleSettings::Reset();
        for (int32 slot = 0; slot < kSlots; ++slot) BattleSettings::SetSlotCharacter(slot, 0);
        for (int32 slot = 1; slot < kSlots; ++slot) BattleSettings::SetSlotComputerLevel(slot, 1);
        Enter(stage.state);
        ASSERT_NE(Screen(), nullptr);
        auto* manager = dynamic_cast<BattleManager*>(Screen()->GetBattleManager());
        ASSERT_NE(manager, nullptr);
        // The line-up holds the fighters where they stand; once it ends they drop.
        manager->EndLineUp();
        // The computers press nothing: where they land is what this checks.
        for (int32 slot = 1; slot < kSlots; ++slot) {
            gkEnvPlayer* player = Screen()->GetPlayer(slot);
            auto* fighter = player ? dynamic_cast<btPlayer*>(player->GetActor()) : nullptr;
            if (fighter && fighter->GetBrain()) fighter->GetBrain()->SetHeld(true);
        }
        for (int32 i = 0; i < 60; ++i) Frame();
        std::set<int32> held;
        for (int32 slot = 0; slot < kSlots; ++slot) {
            gkEnvPlayer* fighter = Screen()->GetPlayer(slot);
            ASSERT_NE(fighter, nullptr) << slot;
            held.insert(manager->GetRespawnerHolderOf(slot));
            EXPECT_TRUE(fighter->IsOnGround()) << slot << " at " << fighter->GetActor()->GetPosition().x << ", "
                                               << fighter->GetActor()->GetPosition().y;
        }
        EXPECT_EQ(held.size(), size_t(kSlots)) << "each fighter has a marker of its own";
        EXPECT_EQ(held.count(-1), 0u);
    }
}

TEST_F(tbSampleBattleStagesTest, TheMirrorStagesSoftBlockStandsOnItsSoftLedge) {
    BattleSettings::SetSlotCharacter(0, 0);
    Enter(GAMESTATE_BATTLE_GIGA_MIRROR);
    ASSERT_NE(Screen(), nullptr);
    tbActor* found[4] = {};
    ASSERT_EQ(Screen()->FindActorsByType(4, found, BreakBlock::kTypeKey), 1u);
    EXPECT_FALSE(found[0]->IsDestroyPending()) << "it found its tile";
}

}  // namespace

}  // namespace tbSampleBattleStagesTests
