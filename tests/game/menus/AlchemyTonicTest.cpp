// The tonic drunk in the sample level by an alchemist: below the largest maximum health it
// raises it, from there on it heals, and it is refused at full health, with none held, without
// a player or while the world does not let play be held for it. Nothing refused is used up.
#include <gtest/gtest.h>

#include <vector>

#include "ObjectTestHero.h"
#include "SampleGameTest.h"
#include "framework/DevoveItemTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkMenuPlayerHooks.h"
#include "framework/gkWorld.h"
#include "menus/AlchemyTonic.h"
#include "sound/tbSoundComponent.h"
#include "tbActorWatch.h"

namespace AlchemyTonicTests {

namespace {

using AlchemyTonicTest = SampleGameTest;

std::vector<int32> s_raises;
void RecordRaise(gkEnvPlayer*, int32 amount, bool, bool) { s_raises.push_back(amount); }

}  // namespace

TEST_F(AlchemyTonicTest, TonicsRaiseTheMaximumThenHealAndAreRefusedWhenUseless) {
    Enter(13);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    ASSERT_NE(Screen(), nullptr);
    auto* hero = new ObjectTestHero(Screen(), tbVector3(0.0f, 0.0f, 0.0f), 0, 1);
    Screen()->AddActor(hero);
    Screen()->AddPlayer(hero);
    tbActorWatch watch(hero);
    g_sessionManager.SetPlayerCount(1);
    world->SetMenuGateFlag(true);
    const gkMenuPlayerHooks saved = gkMenuPlayerHooks::Get();
    gkMenuPlayerHooks::Get().addMaxHealth = &RecordRaise;
    ASSERT_TRUE(AlchemyTonic::IsAllowed(hero)) << "pause allowed " << world->IsPauseAllowed();

    enum Health { kFull, kHurt };
    const struct {
        uint32 upgrades, special, potions;
        Health health;
        bool player;
        AlchemyTonic::Result result;
        uint32 potionsAfter, specialAfter, drunk;
        size_t raises;
    } cases[] = {
        {5, 0, 3, kFull, true, AlchemyTonic::kResult_MaxHealthRaised, 2, 1, 1, 1},
        {4, 1, 1, kHurt, true, AlchemyTonic::kResult_MaxHealthRaised, 0, 2, 1, 1},
        {6, 0, 2, kHurt, true, AlchemyTonic::kResult_Healed, 1, 0, 1, 0},
        {6, 2, 2, kFull, true, AlchemyTonic::kResult_FullHealth, 2, 2, 0, 0},
        {5, 0, 0, kHurt, true, AlchemyTonic::kResult_NoneHeld, 0, 0, 0, 0},
        {5, 0, 2, kHurt, false, AlchemyTonic::kResult_NotNow, 2, 0, 0, 0},
    };
    tbSoundComponent sound;
    for (const auto& c : cases) {
        s_raises.clear();
        SaveData& slot = SaveManager::GetSaveSlot();
        slot.uPlayerType = 1;
        slot.uPlayerHealthUpgrade = c.upgrades;
        slot.uPlayerHealthSpecial = c.special;
        slot.uPlayerPotion = c.potions;
        slot.rStats[AlchemyTonic::kTonicStatistic] = 0;
        slot.uEquipmentNotify = 0;
        ASSERT_FALSE(watch.IsDeleted());
        hero->SetMaxHealth(AlchemyTonic::GetMaxHealth());
        hero->SetCombatHealth(f32(hero->GetMaxHealth()) - (c.health == kHurt ? 4.0f : 0.0f));
        const f32 before = hero->GetCombatHealth();
        const AlchemyTonic::Result result = AlchemyTonic::Drink(c.player ? hero : nullptr, sound, 1);
        EXPECT_EQ(result, c.result) << c.upgrades << " " << c.special << " " << c.potions;
        EXPECT_EQ(slot.uPlayerPotion, c.potionsAfter);
        EXPECT_EQ(slot.uPlayerHealthSpecial, c.specialAfter);
        EXPECT_EQ(slot.rStats[AlchemyTonic::kTonicStatistic], c.drunk);
        EXPECT_EQ(s_raises.size(), c.raises);
        if (c.result == AlchemyTonic::kResult_Healed) {
            EXPECT_FLOAT_EQ(hero->GetCombatHealth(), before + 2.0f);
        }
        // Raised or refused for the moment, the tonic counts as looked at.
        const bool seen = c.result == AlchemyTonic::kResult_MaxHealthRaised || c.result == AlchemyTonic::kResult_NotNow;
        EXPECT_EQ(DevoveItemTable::IsSeen(AlchemyTonic::kTonicItem), seen) << int32(c.result);
    }
    // Resting at a camp fire a tonic may be drunk while pausing is not allowed; a world that
    // does not let play be held refuses it.
    world->SetPauseAllowed(false);
    EXPECT_FALSE(AlchemyTonic::IsAllowed(hero));
    world->SetInventoryForced(true);
    EXPECT_TRUE(AlchemyTonic::IsAllowed(hero));
    world->SetMenuGateFlag(false);
    EXPECT_FALSE(AlchemyTonic::IsAllowed(hero));
    world->SetInventoryForced(false);
    world->SetPauseAllowed(true);
    gkMenuPlayerHooks::Get() = saved;
}

}  // namespace AlchemyTonicTests
