#pragma once

#include <gtest/gtest.h>

#include "BattleGameTest.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "fighters/btPlayer.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "versus/BattleManager.h"
#include "versus/BattleMatchFlow.h"
#include "versus/BattleResults.h"
#include "versus/BattleSettings.h"

/// A versus match on a stage of the sample data, played headless at the fixed step by the test:
/// the fighters stand still unless the test strikes them, and no items drop unless it asks.
class BattleMatchTest : public BattleGameTest {
protected:
    static constexpr int32 kStage = GAMESTATE_BATTLE_COLOSSEUM_FLAT;

    void TearDown() override {
        BattleResults::Reset();
        BattleGameTest::TearDown();
    }
    /// `fighters` fighters of character 0 in the first slots (the slots the test already set up
    /// keep their own), on the stage, the line-up over. A roulette rule, when one is given,
    /// changes that set-up as it is drawn.
    void EnterMatch(int32 mode, int32 stock, f32 minutes, int32 rouletteRule = 0, int32 fighters = 2) {
        BattleSettings::SetBattleMode(mode);
        BattleSettings::Options& options = BattleSettings::GetOptions();
        options.stock = stock;
        options.timeLimit = minutes;
        options.gems = 5;
        if (rouletteRule != 0) BattleSettings::SetRouletteRule(rouletteRule);
        for (int32 slot = 0; slot < fighters; ++slot) {
            if (!BattleSettings::IsPlayerActive(slot)) BattleSettings::SetSlotCharacter(slot, 0);
        }
        Enter(kStage);
        ClearBattleItemPickups();
        ASSERT_EQ(tbGameFlow::GetState(), kStage);
        m_manager = dynamic_cast<BattleManager*>(Screen()->GetBattleManager());
        ASSERT_NE(m_manager, nullptr);
        for (int32 slot = 0; slot < fighters; ++slot) ASSERT_NE(Fighter(slot), nullptr) << slot;
        EXPECT_EQ(m_manager->GetBattleState(), BattleMatchFlow::kState_LineUp);
        ASSERT_TRUE(RunWhile([this] { return m_manager->GetBattleState() < BattleMatchFlow::kState_Fighting; }, 600));
        EXPECT_TRUE(m_manager->IsFightOn());
    }
    btPlayer* Fighter(int32 slot) {
        gkEnvPlayer* player = Screen() ? Screen()->GetPlayer(slot) : nullptr;
        return player ? dynamic_cast<btPlayer*>(player->GetActor()) : nullptr;
    }
    /// Frames while `holds` (at most `frames`); false when it still holds after them.
    template <typename F>
    bool RunWhile(F holds, int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            if (!holds()) return true;
            StepFrames(1);
        }
        return !holds();
    }
    int32 State() const { return m_manager->GetBattleState(); }
    /// Slot `from` strikes slot `victim` down: once it stands in the match again, a lethal blow
    /// every half second until one lands through the blink that follows a respawn.
    bool KnockOut(int32 victim, int32 from) {
        btPlayer* fighter = Fighter(victim);
        if (!fighter) return false;
        const int32 deaths = fighter->GetDeathCount();
        if (!RunWhile([fighter] { return fighter->GetPlayerState() != 0; }, 1200)) return false;
        for (int32 blow = 0; blow < 20 && fighter->GetDeathCount() == deaths; ++blow) {
            fighter->SetProtectTime(0.0f);
            AttackDef def;
            def.m_damage = 100.0f;
            def.m_force = 10.0f;
            def.m_knockbackDir = tbVector3(0.2f, 0.5f, 0.0f);
            def.m_type = 5;
            AttackData hit(def);
            hit.SetPlayerIndex(from);
            fighter->GetCombat().ReceiveHit(hit, 0);
            RunWhile([fighter, deaths] { return fighter->GetDeathCount() == deaths; }, 30);
        }
        return fighter->GetDeathCount() == deaths + 1;
    }
    static const BattleResults::Record& Record(int32 slot) { return *BattleResults::Get(slot, false); }
    BattleManager* m_manager = nullptr;
};
