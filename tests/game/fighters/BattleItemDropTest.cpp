// The battle items and the stage hazards of a running match in the battle gym of the sample
// data: the manager's spawner drops the items the set-up has in play, the bonus bubble catches a
// knocked-out fighter and lets it go, the item objects strike, a dropped platter holds loot, and
// the pond stage's king spits and sends his fish.
#include <gtest/gtest.h>

#include <SDL.h>

#include "SampleGameTest.h"
#include "bosses/Platter.h"
#include "combat/AttackData.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleItemMaker.h"
#include "fighters/BonusBubbleItem.h"
#include "fighters/GigaOrb.h"
#include "fighters/PropellerPack.h"
#include "fighters/VantrixCardItem.h"
#include "fighters/WaistLaser.h"
#include "pickups/BattleAnvil.h"
#include "fighters/btPlayer.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "input/tbInput.h"
#include "pickups/Pickup.h"
#include "scene/tbActorRef.h"
#include "tbSampleBattleGym.h"
#include "versus/BattleItemTable.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"
#include "versus/VevavuzuZovaBattle.h"
#include "bosses/VevavuzuZovaBossSpit.h"
#include "enemies/VevavuzuFishEnemy.h"

namespace BattleItemDropTests {

namespace {

constexpr int32 kPotionRow = 7, kPotion = 235;

class BattleItemDropTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadGlobalAssets();
        BattleSettings::Reset();
        BattleSettings::ResetOptions();
        for (int32 slot = 0; slot < 2; ++slot) {
            BattleSettings::SetSlotCharacter(slot, 0);
            if (slot > 0) BattleSettings::SetSlotComputerLevel(slot, 1);
        }
        tbInput::SetPlayerChannel(0, tbInput::kKeyboardChannel);
    }
    void TearDown() override {
        BattleSettings::ResetOptions();
        BattleSettings::Reset();
        SampleGameTest::TearDown();
    }
    /// The gym with the fight on: its own pickups gone, the line-up over, the fighters landed.
    void EnterGym() {
        Enter(GAMESTATE_BATTLE_GYM);
        ClearBattleItemPickups();
        ASSERT_NE(Screen(), nullptr);
        m_manager = dynamic_cast<BattleManager*>(Screen()->GetBattleManager());
        ASSERT_NE(m_manager, nullptr);
        m_manager->EndLineUp();
        for (int32 i = 0; i < 30; ++i) Frame();
    }
    btPlayer* Fighter(int32 slot) {
        gkEnvPlayer* player = Screen() ? Screen()->GetPlayer(slot) : nullptr;
        return player ? dynamic_cast<btPlayer*>(player->GetActor()) : nullptr;
    }
    /// The live battle item pickups of `item` on the screen.
    int32 CountPickups(int32 item) {
        tbActor* found[64] = {};
        const uint32 count = Screen()->FindActorsByType(64, found, Pickup::kTypeKey);
        int32 n = 0;
        for (uint32 i = 0; i < count; ++i) {
            const auto* pickup = dynamic_cast<Pickup*>(found[i]);
            n += (pickup && !pickup->IsDestroyPending() && pickup->GetItemId() == item) ? 1 : 0;
        }
        return n;
    }
    BattleManager* m_manager = nullptr;
};

TEST_F(BattleItemDropTest, AtFrequencyThreeTheItemInPlayDropsOverTheFloorAndHops) {
    BattleSettings::GetOptions().itemFrequency = 3;
    BattleSettings::GetOptions().itemEnableMask = 1u << uint32(BattleItemTable::Get(kPotionRow)->itemId);
    EnterGym();
    int32 frames = 0;
    while (CountPickups(kPotion) == 0 && frames < 60 * 9) {
        Frame();
        ++frames;
    }
    ASSERT_EQ(CountPickups(kPotion), 1) << "the potion, the one item in play, came";
    EXPECT_GE(frames, 60 * 6) << "one interval into the fight";
    EXPECT_EQ(m_manager->GetItemSpawner().GetDropCount(), 1);
    Frame();
    Frame();
    tbActor* found[64] = {};
    const uint32 count = Screen()->FindActorsByType(64, found, Pickup::kTypeKey);
    for (uint32 i = 0; i < count; ++i) {
        auto* pickup = dynamic_cast<Pickup*>(found[i]);
        if (!pickup || pickup->GetItemId() != kPotion) continue;
        EXPECT_EQ(pickup->GetState(), Pickup::kState_BattleFirst) << "it hops out as a live battle item";
    }
}

TEST_F(BattleItemDropTest, ABubbleCatchesAKnockedOutFighterAndRevivesItUnlessStruck) {
    EnterGym();
    for (bool struck : {false, true}) {
        btPlayer* fighter = Fighter(1);
        ASSERT_NE(fighter, nullptr);
        fighter->GetState().SetState(btPlayer::kStateKODown, true);
        auto* bubble = new BonusBubbleItem(Screen(), nullptr, fighter->GetPosition(), kPotion);
        Screen()->AddActor(bubble);
        tbActorRef ref;
        ref.Set(bubble);
        Frame();
        Frame();
        ASSERT_EQ(bubble->GetHeld(), fighter) << "the knocked-out fighter is caught";
        EXPECT_NE(bubble->GetBubbleSprite(), nullptr) << "it is drawn";
        EXPECT_EQ(fighter->GetState().GetState(), btPlayer::kStateBubbleTrapped);
        for (int32 i = 0; i < 30; ++i) Frame();
        EXPECT_NEAR(fighter->GetPosition().x, bubble->GetPosition().x, 1e-3f) << "it floats with the bubble";
        const int32 before = CountPickups(kPotion);
        if (struck) {
            AttackData own;
            own.SetPlayerIndex(1);
            EXPECT_EQ(bubble->GetHitFlags(own), 0u) << "the prisoner cannot free itself";
            AttackData blow;
            blow.SetPlayerIndex(0);
            ASSERT_NE(bubble->GetHitFlags(blow), 0u);
            bubble->OnDamaged(blow);
            EXPECT_EQ(fighter->GetState().GetPendingState(), btPlayer::kStateKODown) << "its knock-out goes on";
        } else {
            for (int32 i = 0; i < 60 * 6 && ref.Get(); ++i) Frame();
            EXPECT_EQ(ref.Get(), nullptr) << "the hold ran out and the bubble popped";
            EXPECT_GT(fighter->GetFairyTime(), 0.0f) << "revived as a fairy";
        }
        Frame();
        EXPECT_EQ(CountPickups(kPotion), before + 1) << "its item bursts out";
        ClearBattleItemPickups();
        for (int32 i = 0; i < 600 && fighter->IsInDeathState(); ++i) Frame();
    }
}

TEST_F(BattleItemDropTest, AFightersBlowPopsABubble) {
    EnterGym();
    btPlayer* fighter = Fighter(0);
    ASSERT_NE(fighter, nullptr);
    for (int32 i = 0; i < 120 && !(fighter->IsOnGround() && fighter->GetState().GetState() == 0); ++i) Frame();
    fighter->SetProtectTime(0.0f);
    const f32 facing = fighter->IsFacingLeft() ? -1.0f : 1.0f;
    auto* bubble =
        new BonusBubbleItem(Screen(), nullptr, fighter->GetPosition() + tbVector3(facing * 1.2f, 0.3f, 0.0f));
    Screen()->AddActor(bubble);
    tbActorRef ref;
    ref.Set(bubble);
    Press(SDL_SCANCODE_J);
    for (int32 i = 0; i < 60 && ref.Get(); ++i) Frame();
    EXPECT_EQ(ref.Get(), nullptr) << "the blow popped it";
}

TEST_F(BattleItemDropTest, TheItemObjectsStrikeTheirOwnersOpponentAndLeave) {
    EnterGym();
    btPlayer* owner = Fighter(0);
    btPlayer* rival = Fighter(1);
    ASSERT_TRUE(owner && rival);
    // The rival stands where it is put: its brain would fight the owner and move out of reach.
    ASSERT_NE(rival->GetBrain(), nullptr);
    rival->GetBrain()->SetHeld(true);
    enum Kind { kOrb, kLaser, kCard, kAnvil };
    const struct {
        Kind kind;
        const char* name;
        int32 lifetimeFrames;
    } cases[] = {{kOrb, "orb", int32(GigaOrb::kLifetime * 60) + 2},
                 {kLaser, "laser cube", int32(WaistLaser::kLifetime * 60) + 2},
                 {kCard, "card", int32(VantrixCardItem::kLifetime * 60) + 2},
                 {kAnvil, "anvil", int32(BattleAnvil::kLifetime * 60) + 2}};
    for (const auto& c : cases) {
        for (int32 i = 0; i < 120; ++i) Frame();
        rival->SetHealth(uint8(rival->GetMaxHealth()), true);
        owner->SetProtectTime(0.0f);
        rival->SetProtectTime(0.0f);
        rival->SetPosition(owner->GetPosition() + tbVector3(4.0f, 0.0f, 0.0f), true);
        const f32 ownerHealth = owner->GetCombat().GetHealth();
        const f32 before = rival->GetCombat().GetHealth();
        const tbVector3 near = rival->GetPosition() + tbVector3(-2.0f, 0.0f, 0.0f);
        BattleItemObject* object = nullptr;
        switch (c.kind) {
            case kOrb: object = new GigaOrb(Screen(), owner, near); break;
            case kLaser: object = new WaistLaser(Screen(), owner, owner->GetPosition()); break;
            case kCard: object = new VantrixCardItem(Screen(), owner, owner->GetPosition(), rival); break;
            case kAnvil: object = new BattleAnvil(Screen(), owner, owner->GetPosition()); break;
        }
        Screen()->AddActor(object);
        tbActorRef ref;
        ref.Set(object);
        int32 frames = 0;
        while (rival->GetCombat().GetHealth() >= before && frames < 120) {
            Frame();
            ++frames;
        }
        EXPECT_LT(rival->GetCombat().GetHealth(), before) << c.name << " struck the opponent";
        EXPECT_EQ(owner->GetCombat().GetHealth(), ownerHealth) << c.name << " spares its owner";
        for (int32 i = frames; i < c.lifetimeFrames && ref.Get(); ++i) Frame();
        EXPECT_EQ(ref.Get(), nullptr) << c.name << " leaves when its time is up";
    }
    // The worn pack ends in its end state once its time is up.
    owner->ApplyBattleItem(nullptr, 247, true, tbVector3());
    tbActorRef pack;
    pack.Set(owner->GetPropeller());
    ASSERT_NE(pack.Get(), nullptr);
    int32 worn = 0;
    for (; worn < int32(PropellerPack::kLifetime * 60) + 2 && pack.Get(); ++worn) Frame();
    EXPECT_EQ(pack.Get(), nullptr);
    EXPECT_GE(worn, int32(PropellerPack::kLifetime * 60) - 2) << "worn for its whole time";
    Frame();
    EXPECT_FALSE(owner->HasPropeller());
}

TEST_F(BattleItemDropTest, ADroppedPlatterHoldsLootAndNoneWithoutPlatterItems) {
    EnterGym();
    const struct {
        uint32 mask;
        bool loot;
    } cases[] = {{1u << 2u, true}, {1u << 7u, false}};
    for (const auto& c : cases) {
        BattleSettings::GetOptions().itemEnableMask = c.mask;
        auto* platter = dynamic_cast<Platter*>(BattleItemMaker::Make(Screen(), 0, tbVector3(0.0f, -6.0f, 0.0f)));
        ASSERT_NE(platter, nullptr);
        EXPECT_NEAR(platter->GetPosition().y, tbSampleBattleGym::kFloorTop + Platter::kHalfHeight, 0.05f)
            << "set down on the floor";
        if (c.loot) {
            EXPECT_EQ(platter->GetKind(), Platter::kKind_Apple) << "the apple is the one platter item in play";
        } else {
            EXPECT_EQ(platter->GetKind(), Platter::kKind_None);
        }
        platter->Destroy();
        Frame();
    }
}

TEST_F(BattleItemDropTest, ThePondKingSpitsAtAFighterThenSendsHisFish) {
    EnterGym();
    auto* king = new VevavuzuZovaBattle(Screen(), nullptr, tbVector3(0.0f, -6.0f, 0.0f));
    Screen()->AddActor(king);
    const auto count = [&](int32 key) {
        tbActor* found[32] = {};
        return Screen()->FindActorsByType(32, found, key);
    };
    int32 frames = 0;
    while (count(VevavuzuZovaBossSpit::kTypeKey) == 0 && frames++ < int32(VevavuzuZovaBattle::kTurnTime * 60) + 10)
        Frame();
    EXPECT_EQ(count(VevavuzuZovaBossSpit::kTypeKey), 1u) << "a blob flies at a fighter";
    for (int32 i = 0; i < int32(VevavuzuZovaBattle::kTurnTime * 60) + 10 && king->GetVolleyCount() == 0; ++i) Frame();
    EXPECT_EQ(count(VevavuzuFishEnemy::kTypeKey), uint32(VevavuzuZovaBattle::kVolleyFish)) << "the volley's fish";
}

}  // namespace

}  // namespace BattleItemDropTests
