// The battle manager builds a fighter per active slot through the factory the game installs.
#include <gtest/gtest.h>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/btBolt.h"
#include "fighters/btDarkRirir.h"
#include "fighters/btDaveravEruzar.h"
#include "fighters/btHat.h"
#include "fighters/btReriruVovade.h"
#include "fighters/btRidizoZedove.h"
#include "fighters/btRirir.h"
#include "fighters/btDefaultFighter.h"
#include "fighters/btDoderUvedir.h"
#include "fighters/btFighterFactory.h"
#include "fighters/btGorvinRuzeze.h"
#include "fighters/btHesmalin.h"
#include "fighters/btVezadIzivav.h"
#include "fighters/btVudi.h"
#include "framework/gkEnv.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"

namespace btFighterFactoryTests {

namespace {

TEST(btFighterFactoryTest, EverySlotGetsAFighterOfItsOwnAndIndicesWithoutAClassPlayTheDefault) {
    BattleSettings::Reset();
    PlayerTestScreen screen;
    BattleManager manager;
    manager.SetupArena(&screen.Env(), nullptr, nullptr);
    // Every character has a fighter class of its own now; character 13 (number 14) is one.
    BattleSettings::SetSlotCharacter(0, 13);
    BattleSettings::SetSlotCharacter(5, 13);
    BattleSettings::SetSlotComputerLevel(5, 4);
    EXPECT_EQ(manager.SpawnFighter(1, tbVector3(), 1.0f), nullptr) << "slot 1 does not play";

    const struct {
        int32 slot, characterId;
        bool computer;
    } cases[] = {{0, 13, false}, {5, 13, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        tbActor* actor = manager.SpawnFighter(c.slot, tbVector3(3.0f, 2.0f, 0.0f), -1.0f);
        auto* fighter = dynamic_cast<btPlayer*>(actor);
        ASSERT_NE(fighter, nullptr);
        EXPECT_EQ(dynamic_cast<btDefaultFighter*>(actor), nullptr);
        EXPECT_EQ(fighter->GetPlayerIndex(), c.slot);
        EXPECT_EQ(fighter->GetCharacterType(), c.characterId);
        EXPECT_EQ(fighter->IsComputerControlled(), c.computer);
        EXPECT_TRUE(fighter->IsFacingLeft());
    }
    // The lightning sorcerer's index builds his own fighter.
    BattleSettings::SetSlotCharacter(2, btFighterFactory::kLightningSorcerer - 1);
    auto* bolt = dynamic_cast<btBolt*>(manager.SpawnFighter(2, tbVector3(-3.0f, 2.0f, 0.0f), 1.0f));
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(bolt->GetCharacterType(), btBolt::kCharacterId);
    EXPECT_EQ(bolt->GetAttacks().GetOwnRowCount(), btBolt::kAttackRowCount);
    BattleSettings::SetSlotCharacter(4, btFighterFactory::kDarkKnight - 1);
    auto* knight = dynamic_cast<btDarkRirir*>(manager.SpawnFighter(4, tbVector3(-6.0f, 2.0f, 0.0f), 1.0f));
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight->GetCharacterType(), btDarkRirir::kCharacterId);
    EXPECT_EQ(knight->GetAttacks().GetOwnRowCount(), btDarkRirir::kAttackRowCount);
    BattleSettings::SetSlotCharacter(6, btFighterFactory::kReaper - 1);
    auto* reaper = dynamic_cast<btDaveravEruzar*>(manager.SpawnFighter(6, tbVector3(6.0f, 2.0f, 0.0f), 1.0f));
    ASSERT_NE(reaper, nullptr);
    EXPECT_EQ(reaper->GetCharacterType(), btDaveravEruzar::kCharacterId);
    EXPECT_EQ(reaper->GetAttacks().GetOwnRowCount(), btDaveravEruzar::kAttackRowCount);
    BattleSettings::SetSlotCharacter(1, btFighterFactory::kDarkDigger - 1);
    auto* digger = dynamic_cast<btDoderUvedir*>(manager.SpawnFighter(1, tbVector3(-9.0f, 2.0f, 0.0f), 1.0f));
    ASSERT_NE(digger, nullptr);
    EXPECT_EQ(digger->GetCharacterType(), btDoderUvedir::kCharacterId);
    EXPECT_EQ(digger->GetAttacks().GetOwnRowCount(), btDoderUvedir::kAttackRowCount);
    BattleSettings::SetSlotCharacter(7, btFighterFactory::kHatKnight - 1);
    auto* hat = dynamic_cast<btHat*>(manager.SpawnFighter(7, tbVector3(9.0f, 2.0f, 0.0f), 1.0f));
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->GetAttacks().GetOwnRowCount(), btHat::kAttackRowCount);
    // A slot whose stored character is out of range plays the first row.
    BattleSettings::GetSlot(3)->character = 44;
    EXPECT_EQ(BattleManager::ResolveCharacterIndex(3), BattleManager::kFirstCharacterIndex);
    EXPECT_EQ(BattleManager::ResolveCharacterIndex(0), 14);
    BattleSettings::Reset();
}

TEST(btFighterFactoryTest, ComputerFightersOfTheirOwnGetTheirMovesAndTravelConstants) {
    BattleSettings::Reset();
    PlayerTestScreen screen;
    BattleManager manager;
    manager.SetupArena(&screen.Env(), nullptr, nullptr);
    // The charge flash and overhead height each sets on the base (0: the base's own height).
    const struct {
        int32 number, rows, movements, profileWord;
        f32 profileValue;
        int32 chargeFlash;
        f32 overhead;
    } cases[] = {
        {btFighterFactory::kDigger, btGorvinRuzeze::kAttackRowCount, 3, 24, 20.0f, 2, 0.0f},
        {btFighterFactory::kShieldFighter, btReriruVovade::kAttackRowCount, 2, 27, 10.416f,
         btPlayer::kChargeFlashPreset, 4.6f},
        {btFighterFactory::kAlchemist, btRidizoZedove::kAttackRowCount, 5, 18, 0.96f, 8, 3.3f},
        {btFighterFactory::kBoomerangFighter, btRirir::kAttackRowCount, 2, 24, 15.0f, btRirir::kFlashPreset, 3.6f},
        {btFighterFactory::kFloatingSorceress, btHesmalin::kAttackRowCount, 4, 12, 40.0f, btPlayer::kChargeFlashPreset,
         4.8f},
        {btFighterFactory::kAlchemistGirl, btVudi::kAttackRowCount, 2, 30, 9.0f, 8, 4.8f},
        {btFighterFactory::kSpadeKnight, btVezadIzivav::kAttackRowCount, 2, 6, -0.5f, btPlayer::kChargeFlashPreset,
         5.5f}};
    int32 slot = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        BattleSettings::SetSlotCharacter(slot, c.number - 1);
        BattleSettings::SetSlotComputerLevel(slot, 2);
        auto* fighter = dynamic_cast<btPlayer*>(manager.SpawnFighter(slot, tbVector3(3.0f * slot, 2.0f, 0.0f), 1.0f));
        ++slot;
        ASSERT_NE(fighter, nullptr);
        EXPECT_EQ(fighter->GetCharacterType(), c.number - 1);
        EXPECT_EQ(fighter->GetAttacks().GetOwnRowCount(), c.rows);
        ASSERT_NE(fighter->GetBrain(), nullptr);
        EXPECT_EQ(int32(fighter->GetBrain()->GetMovementConfigurations().size()), c.movements);
        EXPECT_FLOAT_EQ(fighter->GetBrain()->GetMovementProfile().words[c.profileWord], c.profileValue);
        EXPECT_EQ(fighter->GetChargeFlashPreset(), c.chargeFlash);
        if (c.overhead > 0.0f) {
            EXPECT_NEAR(fighter->GetArrowHeight(), c.overhead, 1e-5f);
        }
    }
    // A brain attached anew takes the travel constants of the character it is given; a
    // negative index keeps them.
    auto* last = dynamic_cast<btPlayer*>(screen.Env().GetPlayer(slot - 1)->GetActor());
    ASSERT_TRUE(last && last->GetBrain());
    BattleAIBrain* brain = last->GetBrain();
    ASSERT_NE(brain->GetMovementProfile().words[cases[0].profileWord], cases[0].profileValue);
    brain->Attach(last, cases[0].number - 1);
    EXPECT_FLOAT_EQ(brain->GetMovementProfile().words[cases[0].profileWord], cases[0].profileValue);
    brain->Attach(last, -1);
    EXPECT_FLOAT_EQ(brain->GetMovementProfile().words[cases[0].profileWord], cases[0].profileValue);
    EXPECT_EQ(brain->GetFighter(), last);
    EXPECT_NE(dynamic_cast<btGorvinRuzeze*>(screen.Env().GetPlayer(1)->GetActor()), nullptr);
    EXPECT_NE(dynamic_cast<btReriruVovade*>(screen.Env().GetPlayer(2)->GetActor()), nullptr);
    EXPECT_NE(dynamic_cast<btRidizoZedove*>(screen.Env().GetPlayer(3)->GetActor()), nullptr);
    EXPECT_NE(dynamic_cast<btRirir*>(screen.Env().GetPlayer(4)->GetActor()), nullptr);
    EXPECT_NE(dynamic_cast<btHesmalin*>(screen.Env().GetPlayer(5)->GetActor()), nullptr);
    EXPECT_NE(dynamic_cast<btVudi*>(screen.Env().GetPlayer(6)->GetActor()), nullptr);
    EXPECT_NE(dynamic_cast<btVezadIzivav*>(screen.Env().GetPlayer(7)->GetActor()), nullptr);
    BattleSettings::Reset();
}

}  // namespace

}  // namespace btFighterFactoryTests
