// The battle items on the fighters of the battle gym: the pickup's queue, the fairy rod's
// targets and star field, the bomb basket's count, the magnet's levels, the lightning that
// outlives a knock-out, the time slow by team, the mirror's shuffle and the bonus bubble.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/btDefaultFighter.h"
#include "fighters/BonusBubbleItem.h"
#include "fighters/PropellerPack.h"
#include "fighters/VantrixCardItem.h"
#include "effects/DebrisEffect.h"
#include "effects/ScreenFreezeEffect.h"
#include "objects/Bomb.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "pickups/ItemPickup.h"
#include "fighters/btAttackerFairy.h"
#include "fighters/btPlayer.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "input/tbInput.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "text/tbTextComponent.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"

namespace btPlayerItemsTests {

namespace {

constexpr int32 kItemMagnet = 236, kItemLightning = 240, kItemRod = 241, kItemTimeSlow = 242;
constexpr int32 kItemBasket = 246, kItemPotion = 235;

class btPlayerItemsTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadGlobalAssets();
        BattleSettings::Reset();
        for (int32 slot = 0; slot < 4; ++slot) {
            BattleSettings::SetSlotCharacter(slot, 0);
            if (slot > 0) BattleSettings::SetSlotComputerLevel(slot, 1);
        }
        tbInput::SetPlayerChannel(0, tbInput::kKeyboardChannel);
        Enter(GAMESTATE_BATTLE_GYM);
        m_gymItems = ClearBattleItemPickups();
        ASSERT_NE(Screen(), nullptr);
        m_manager = dynamic_cast<BattleManager*>(Screen()->GetBattleManager());
        ASSERT_NE(m_manager, nullptr);
        m_manager->EndLineUp();
        // The computers stand where they are: the items are these tests' only action.
        for (int32 slot = 1; slot < 4; ++slot) {
            if (btPlayer* fighter = Fighter(slot); fighter && fighter->GetBrain()) fighter->GetBrain()->SetHeld(true);
        }
        for (int32 i = 0; i < 120; ++i) Frame();
        for (int32 slot = 0; slot < 4; ++slot) {
            if (btPlayer* fighter = Fighter(slot)) {
                fighter->SetTeam(slot);
                m_fighters.push_back(fighter);
            }
        }
        ASSERT_GE(m_fighters.size(), 2u);
    }
    void TearDown() override {
        BattleSettings::Reset();
        SampleGameTest::TearDown();
    }
    btPlayer* Fighter(int32 slot) {
        gkEnvPlayer* player = Screen() ? Screen()->GetPlayer(slot) : nullptr;
        return player ? dynamic_cast<btPlayer*>(player->GetActor()) : nullptr;
    }
    BattleManager* m_manager = nullptr;
    std::vector<btPlayer*> m_fighters;
    int32 m_gymItems = 0;
};

TEST_F(btPlayerItemsTest, APickedItemAppliesLaterWhereItsSourceWasLast) {
    btPlayer* fighter = m_fighters[0];
    auto* source = new tbActor(Screen(), nullptr);
    source->SetPosition(tbVector3(3.0f, 4.0f, 0.0f));
    Screen()->AddActor(source);
    fighter->ApplyBattleItem(source, kItemMagnet, false, tbVector3());
    EXPECT_EQ(fighter->GetPendingItemCount(), 1);
    EXPECT_EQ(fighter->GetMagnetTime(), 0.0f) << "nothing happens at the touch";
    for (int32 i = 0; i < 10; ++i) Frame();
    source->SetPosition(tbVector3(-2.0f, 5.0f, 0.0f));
    Frame();
    EXPECT_NEAR(fighter->GetPendingItemPosition(0).x, -2.0f, 1e-4f) << "the record follows the source";
    source->SetFlag(tbActor::kFlag_DestroyPending);
    int32 frames = 11;
    while (fighter->GetMagnetTime() == 0.0f && frames < 120) {
        if (fighter->GetPendingItemCount() == 1) {
            EXPECT_NEAR(fighter->GetPendingItemPosition(0).x, -2.0f, 1e-4f) << "a gone source leaves its point";
        }
        Frame();
        ++frames;
    }
    EXPECT_GT(fighter->GetMagnetTime(), 0.0f);
    EXPECT_GE(frames, 44) << "the item waits about 0.8 s";
    EXPECT_LE(frames, 52);
    EXPECT_EQ(fighter->GetPendingItemCount(), 0);
    EXPECT_EQ(fighter->GetItemsUsed(), 1);
}

TEST_F(btPlayerItemsTest, TheGymsPickupsHandTheirItemToTheFighterThatTakesThem) {
    EXPECT_EQ(m_gymItems, 18) << "one pickup of each item from the potion to the orb";
    btPlayer* fighter = m_fighters[0];
    auto* pickup = new ItemPickup(Screen(), nullptr, fighter->GetPosition(), kItemMagnet);
    Screen()->AddActor(pickup);
    int32 frames = 0;
    while (fighter->GetMagnetTime() == 0.0f && frames++ < 180) Frame();
    EXPECT_GT(fighter->GetMagnetTime(), 0.0f) << "the touched magnet reaches its fighter";
    EXPECT_GE(frames, 45) << "a moment after the touch";
}

TEST_F(btPlayerItemsTest, ATakenItemBurstsWhereItLayAndItsNameStandsOverTheFightersItActsOn) {
    btPlayer* fighter = m_fighters[0];
    // As a bonus bubble or the item drops let it out: a walking item.
    auto* pickup = new ItemPickup(Screen(), nullptr, fighter->GetPosition(), kItemMagnet);
    Screen()->AddActor(pickup);
    pickup->HopOut();
    tbActorRef held(pickup);
    // The walking item's taking: gone from sight in a burst of pieces where it lay.
    const tbVector3 lay = pickup->GetPosition();
    const auto piecesThere = [&lay] {
        int32 n = 0;
        for (tbActor* actor : FindAll(Screen(), 0)) {
            const tbVector3 d = actor->GetPosition() - lay;
            n += dynamic_cast<DebrisEffect*>(actor) && d.x * d.x + d.y * d.y < 4.0f ? 1 : 0;
        }
        return n;
    };
    const int32 pieces = piecesThere();
    for (int32 i = 0; i < 240 && held.Get() && pickup->GetState() != Pickup::kState_Collected; ++i) Frame();
    const bool gone = !held.Get() || held.Get()->IsDestroyPending();
    ASSERT_TRUE(gone || pickup->GetState() == Pickup::kState_Collected) << "the fighter takes it";
    EXPECT_TRUE(gone || (pickup->GetAnim() && !pickup->GetAnim()->IsVisible())) << "out of sight";
    EXPECT_GT(piecesThere(), pieces) << "a burst where it lay";
    for (int32 i = 0; i < 120 && fighter->GetMagnetTime() == 0.0f; ++i) Frame();
    ASSERT_GT(fighter->GetMagnetTime(), 0.0f);
    const tbTextComponent* callout = fighter->GetItemCallout();
    ASSERT_NE(callout, nullptr);
    EXPECT_TRUE(callout->IsVisible());
    EXPECT_STREQ(callout->GetText(), "Magnet") << "the item's name, over its taker";
    for (int32 i = 0; i < 100; ++i) Frame();
    EXPECT_FALSE(callout->IsVisible()) << "for a moment";

    // Every item that acts on its taker names itself, with a text of its own.
    for (int32 id : {235, 236, 237, 238, 239, 240, 242, 244, 245, 246, 247, 248, 250, 252}) {
        fighter->ApplyBattleItem(nullptr, id, true, fighter->GetPosition());
        ASSERT_NE(fighter->GetItemCallout(), nullptr) << id;
        const std::string text = fighter->GetItemCallout()->GetText();
        EXPECT_FALSE(text.empty() || text.rfind("battle_item_", 0) == 0) << id << ": " << text;
        Frame();
    }
    // The rod's small shapes say what made them.
    btPlayer* other = m_fighters[1];
    other->SetTeam(9);
    other->SetInvulnerableBlinkTime(0.0f);
    fighter->ApplyBattleItem(nullptr, kItemRod, true, tbVector3());
    ASSERT_EQ(other->GetState().GetPendingState(), btPlayer::kStateFairyTransformIn);
    ASSERT_NE(other->GetItemCallout(), nullptr);
    EXPECT_STREQ(other->GetItemCallout()->GetText(), "Fairy rod");
    EXPECT_TRUE(other->GetItemCallout()->IsVisible());
}

TEST_F(btPlayerItemsTest, TheMagnetWeakensAsItsTimeRunsOut) {
    const struct {
        f32 left;
        btPlayer::MagnetLevel level;
    } rows[] = {{20.0f, btPlayer::kMagnetFull},  {1.2f, btPlayer::kMagnetFull}, {1.1f, btPlayer::kMagnetMedium},
                {0.7f, btPlayer::kMagnetMedium}, {0.5f, btPlayer::kMagnetLow},  {0.0f, btPlayer::kMagnetLow}};
    for (const auto& row : rows) EXPECT_EQ(btPlayer::GetMagnetLevel(row.left), row.level) << row.left;
    btPlayer* fighter = m_fighters[0];
    fighter->ApplyBattleItem(nullptr, kItemMagnet, true, tbVector3());
    Frame();
    EXPECT_TRUE(fighter->GetWindSource(0).IsActive());
    EXPECT_TRUE(fighter->GetWindSource(1).IsActive());
    EXPECT_GT(fighter->GetWindSource(0).m_direction.x * fighter->GetWindSource(1).m_direction.x, -1.01f);
    EXPECT_LT(fighter->GetWindSource(0).m_direction.x * fighter->GetWindSource(1).m_direction.x, 0.0f)
        << "the two halves push outward, one each way";
}

TEST_F(btPlayerItemsTest, ThePotionsColoursRunWithItsTimeLeftAndFasterAtItsEnd) {
    btPlayer* fighter = m_fighters[0];
    fighter->ApplyBattleItem(nullptr, kItemPotion, true, tbVector3());
    const struct { f32 left, speed; } rows[] = {{5.0f, 2.5f}, {3.0f, 1.5f}, {1.5f, 3.0f}, {0.5f, 1.0f}};
    for (const auto& row : rows) {
        fighter->SetInvulnerableBlinkTime(row.left);
        Frame();
        EXPECT_NEAR(fighter->GetPaletteCycleSpeed(), row.speed, 0.1f) << row.left << " s left";
    }
    const f32 phase = fighter->GetAnim()->GetRenderObject().m_paletteCyclePhase;
    Frame();
    EXPECT_GT(fighter->GetAnim()->GetRenderObject().m_paletteCyclePhase, phase) << "the cycle runs";
    fighter->SetInvulnerableBlinkTime(0.0f);
    Frame();
    EXPECT_EQ(fighter->GetPaletteCycleSpeed(), 0.0f);
    EXPECT_EQ(fighter->GetAnim()->GetRenderObject().m_paletteCyclePhase, 0.0f) << "back at rest";
}

TEST_F(btPlayerItemsTest, TheBombBasketAddsFiveUpToTen) {
    btPlayer* fighter = m_fighters[0];
    const struct { int32 following, expected; } rows[] = {{0, 5}, {5, 10}, {7, 10}};
    for (const auto& row : rows) {
        for (int32 k = 0; k < btPlayer::kFollowerCount; ++k) {
            if (tbActor* old = fighter->GetFollower(k)) old->SetFlag(tbActor::kFlag_DestroyPending);
            fighter->SetFollower(k, nullptr);
        }
        Frame();
        std::vector<tbActor*> placed;
        for (int32 k = 0; k < row.following; ++k) {
            auto* bomb = new tbActor(Screen(), nullptr);
            Screen()->AddActor(bomb);
            fighter->SetFollower(k, bomb);
        }
        fighter->ApplyBattleItem(nullptr, kItemBasket, true, tbVector3());
        EXPECT_EQ(fighter->GetFollowerCount(), row.expected) << row.following << " following";
    }
}

TEST_F(btPlayerItemsTest, BasketBombsTrailTheFighterAndANewBasketBurnsTheOldOnesDown) {
    btPlayer* fighter = m_fighters[0];
    fighter->ApplyBattleItem(nullptr, kItemBasket, true, tbVector3());
    ASSERT_EQ(fighter->GetFollowerCount(), 5);
    tbActorRef first, last;
    first.Set(fighter->GetFollower(0));
    last.Set(fighter->GetFollower(4));
    auto* bomb = dynamic_cast<Bomb*>(first.Get());
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->GetOwner(), fighter) << "a basket bomb holds its fighter";
    // Walk away: the bombs follow along the trail, the first nearest.
    fighter->SetScriptedInput(Player::kScripted_RightHeld, true);
    for (int32 i = 0; i < 90; ++i) Frame();
    fighter->SetScriptedInput(Player::kScripted_RightHeld, false);
    ASSERT_TRUE(first.Get() && last.Get());
    const f32 x = fighter->GetPosition().x;
    EXPECT_LT(first.Get()->GetPosition().x, x);
    EXPECT_LT(last.Get()->GetPosition().x, first.Get()->GetPosition().x) << "each trails the one before";
    // A gone follower leaves no gap.
    fighter->GetFollower(1)->SetFlag(tbActor::kFlag_DestroyPending);
    Frame();
    Frame();
    EXPECT_EQ(fighter->GetFollowerCount(), 4);
    EXPECT_NE(fighter->GetFollower(3), nullptr);
    EXPECT_EQ(fighter->GetFollower(4), nullptr);
    // A second basket burns the followers down and makes four plus five new ones.
    fighter->ApplyBattleItem(nullptr, kItemBasket, true, tbVector3());
    EXPECT_EQ(fighter->GetFollowerCount(), 9);
    EXPECT_NE(fighter->GetFollower(0), first.Get());
    Frame();
    EXPECT_TRUE(first.Get() == nullptr || bomb->GetState() == Bomb::kState_Exploding) << "the old bomb goes off";
}

TEST_F(btPlayerItemsTest, TheCardFliesAtARandomOpponentOfTheBestPlace) {
    btPlayer* thrower = m_fighters[0];
    ASSERT_GE(m_fighters.size(), 4u);
    const struct {
        int32 places[3];
        int32 teamOfFirst;
        std::vector<int32> targets;
    } rows[] = {
        {{2, 3, 4}, 1, {1}},     // the leader
        {{2, 2, 4}, 1, {1, 2}},  // a shared best place
        {{11, 12, 13}, 1, {}},   // nobody placed 10 or better
        {{1, 5, 5}, 0, {2, 3}},  // the leader is a teammate
    };
    for (const auto& row : rows) {
        for (int32 i = 0; i < 3; ++i) {
            m_fighters[size_t(i + 1)]->SetPlace(row.places[i]);
            m_fighters[size_t(i + 1)]->SetTeam(i + 1);
        }
        m_fighters[1]->SetTeam(row.teamOfFirst);
        btPlayer* out[8] = {};
        int32 count = 0;
        thrower->CollectCardTargets(out, &count);
        std::vector<int32> got;
        for (int32 i = 0; i < count; ++i) got.push_back(out[i]->GetPlayerIndex());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, row.targets) << "places " << row.places[0] << ", " << row.places[1] << ", " << row.places[2];
    }
    // With no target the card is still thrown, at nobody.
    for (int32 i = 1; i < 4; ++i) m_fighters[size_t(i)]->SetPlace(11);
    thrower->ApplyBattleItem(nullptr, 248, true, tbVector3());
    ASSERT_NE(thrower->GetCard(), nullptr);
    EXPECT_EQ(static_cast<VantrixCardItem*>(thrower->GetCard())->GetTarget(), nullptr);
}

TEST_F(btPlayerItemsTest, OnlyAHumanOutsidePracticeMarksAnItemUsed) {
    const struct {
        int32 slot;
        int32 kind;
        bool marked;
    } rows[] = {{0, 0, true}, {1, 0, false}, {0, 1, false}};
    for (const auto& row : rows) {
        SaveManager::GetSaveData().uBattleItemUsed = 0;
        BattleSettings::SetMode(row.kind);
        m_fighters[size_t(row.slot)]->ApplyBattleItem(nullptr, kItemMagnet, true, tbVector3());
        const int32 index = BattleManager::GetItemIndex(kItemMagnet);
        ASSERT_GE(index, 0);
        EXPECT_EQ((SaveManager::GetSaveData().uBattleItemUsed >> index) & 1u, row.marked ? 1u : 0u)
            << "slot " << row.slot << ", battle kind " << row.kind;
    }
    BattleSettings::SetMode(0);
}

TEST_F(btPlayerItemsTest, TheFairyRodTurnsOnlyReachableOpponents) {
    btPlayer* user = m_fighters[0];
    btPlayer* other = m_fighters[1];
    // Nobody reachable: teammates, then an opponent with a potion.
    for (btPlayer* fighter : m_fighters) fighter->SetTeam(user->GetTeam());
    user->ApplyBattleItem(nullptr, kItemRod, true, tbVector3());
    EXPECT_EQ(user->GetLastItemSound(), 316) << "the empty rod";
    EXPECT_EQ(user->GetStarCount(), 0);
    EXPECT_EQ(other->GetFairyTime(), 0.0f);
    other->SetTeam(9);
    other->ApplyBattleItem(nullptr, kItemPotion, true, tbVector3());
    user->ApplyBattleItem(nullptr, kItemRod, true, tbVector3());
    EXPECT_EQ(user->GetLastItemSound(), 316) << "a potion keeps the rod off";
    EXPECT_EQ(other->GetFairyTime(), 0.0f);
    // Reachable: turned, with stars; a second rod rebuilds the field instead of adding to it.
    other->SetInvulnerableBlinkTime(0.0f);
    other->GetState().SetState(btPlayer::kStateKODown, true);
    Frame();
    user->ApplyBattleItem(nullptr, kItemRod, true, tbVector3());
    EXPECT_EQ(user->GetLastItemSound(), 316) << "a knocked-out opponent is no fairy";
    other->GetState().SetState(btPlayer::kStateIdle, true);
    Frame();
    user->ApplyBattleItem(nullptr, kItemRod, true, tbVector3());
    EXPECT_EQ(other->GetFairyTime(), btPlayer::kFairyRodTime);
    EXPECT_EQ(other->GetState().GetPendingState(), btPlayer::kStateFairyTransformIn);
    EXPECT_EQ(user->GetStarCount(), btPlayer::kStarFieldSize);
    user->ApplyBattleItem(nullptr, kItemRod, true, tbVector3());
    EXPECT_EQ(user->GetStarCount(), btPlayer::kStarFieldSize);
    for (int32 i = 0; i < 90; ++i) Frame();
    EXPECT_EQ(user->GetStarCount(), 0) << "the stars go after 1.25 s";
}

TEST_F(btPlayerItemsTest, AKnockedOutFighterStillGetsItsQueuedLightning) {
    btPlayer* user = m_fighters[0];
    btPlayer* other = m_fighters[1];
    user->ApplyBattleItem(nullptr, kItemLightning, false, tbVector3());
    user->ApplyBattleItem(nullptr, kItemMagnet, false, tbVector3());
    user->GetState().SetState(btPlayer::kStateKODown, true);
    Frame();
    Frame();
    ASSERT_TRUE(user->IsInDeathState());
    EXPECT_EQ(user->GetPendingItemCount(), 1) << "the magnet is dropped, the lightning kept";
    bool struck = false;
    for (int32 i = 0; i < 90 && !struck; ++i) {
        Frame();
        struck = other->GetState().GetState() == btPlayer::kStateZapped ||
                 other->GetState().GetPendingState() == btPlayer::kStateZapped;
    }
    EXPECT_TRUE(struck);
}

TEST_F(btPlayerItemsTest, TheTimeSlowCountsTheOtherTeams) {
    btPlayer* user = m_fighters[0];
    btPlayer* other = m_fighters[1];
    user->ApplyBattleItem(nullptr, kItemTimeSlow, true, tbVector3());
    EXPECT_EQ(user->GetSlowedCount(), 0);
    EXPECT_EQ(other->GetSlowedCount(), 1);
    auto* frost = dynamic_cast<ScreenFreezeEffect*>(Screen()->GetFreezeEffect());
    ASSERT_NE(frost, nullptr) << "the frost";
    EXPECT_FLOAT_EQ(frost->GetSpawnInterval(), 1.0f / 30.0f);
    EXPECT_EQ(frost->GetColour(), BattleSettings::GetPlayerColor(user->GetPlayerIndex()));
    Frame();
    EXPECT_TRUE(user->HasFlag(tbActor::kFlag_UnscaledTime)) << "its own side runs on real time";
    EXPECT_FALSE(other->HasFlag(tbActor::kFlag_UnscaledTime));
    EXPECT_TRUE(user->IsItemDimOn());
}

TEST_F(btPlayerItemsTest, TheMirrorGivesEveryFighterAnothersPoint) {
    for (size_t n : {size_t(1), size_t(2), m_fighters.size()}) {
        if (n > m_fighters.size()) continue;
        for (int32 i = 0; i < 60; ++i) Frame();
        std::vector<tbVector3> before;
        for (size_t i = 0; i < m_fighters.size(); ++i) {
            m_fighters[i]->SetActive(i < n);
            m_fighters[i]->SetPosition(tbVector3(-6.0f + 4.0f * f32(i), 2.0f, 0.0f), true);
            before.push_back(m_fighters[i]->GetPosition());
        }
        m_fighters[0]->RunMirrorShuffle();
        for (size_t i = 0; i < n; ++i) {
            const tbStateComponent& state = m_fighters[i]->GetState();
            EXPECT_FALSE(
                m_fighters[i]->IsDeathStateId(state.IsStatePending() ? state.GetPendingState() : state.GetState()))
                << "fighter " << i << " of " << n << " is knocked out by the teleport";
            const tbVector3 now = m_fighters[i]->GetPosition();
            if (n == 1) {
                EXPECT_NEAR(now.x, before[i].x, 1e-4f) << "alone, nobody moves";
                continue;
            }
            EXPECT_GT(std::abs(now.x - before[i].x), 1.0f) << "fighter " << i << " of " << n << " kept its point";
            bool another = false;
            for (size_t j = 0; j < n; ++j) another |= j != i && std::abs(now.x - before[j].x) < 1e-3f;
            EXPECT_TRUE(another) << "fighter " << i << " of " << n;
        }
    }
}

TEST_F(btPlayerItemsTest, TheMirrorCirclesInToTheMiddleThenBreaksAndGoes) {
    btPlayer* user = m_fighters[0];
    const tbVector3 centre = Screen()->GetCameraTarget();
    user->ApplyBattleItem(nullptr, 244, true, centre + tbVector3(12.0f, 4.0f, 0.0f));
    tbAnimComponent* mirror = user->GetMirrorAnim();
    ASSERT_NE(mirror, nullptr);
    EXPECT_GT(user->GetMirrorRadius(), 10.0f);
    for (int32 i = 0; i < 100; ++i) Frame();
    const tbVector3 at = mirror->GetPosition() - Screen()->GetCameraTarget();
    EXPECT_LT(std::sqrt(at.x * at.x + at.y * at.y), 0.5f) << "drawn in to the view's middle";
    EXPECT_TRUE(mirror->IsVisible());
    int32 frames = 0;
    while (user->GetMirrorTime() > 0.0f && frames++ < 120) Frame();
    ASSERT_EQ(user->GetMirrorTime(), 0.0f);
    for (int32 i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(mirror->IsPlaying("cracked") || !mirror->IsVisible()) << "the shuffle breaks it";
    for (int32 i = 0; i < 60 && mirror->IsVisible(); ++i) Frame();
    EXPECT_FALSE(mirror->IsVisible()) << "the broken mirror goes";
}

TEST_F(btPlayerItemsTest, ABubbleRevivalNeverTakesTheDeathCountBelowZero) {
    btPlayer* fighter = m_fighters[1];
    ASSERT_EQ(fighter->GetDeathCount(), 0);
    fighter->ReleaseFromBubble(true);
    EXPECT_EQ(fighter->GetDeathCount(), 0);
    EXPECT_GT(fighter->GetFairyTime(), 0.0f);
    EXPECT_EQ(fighter->GetState().GetPendingState(), btPlayer::kStateFairyFly) << "it flies on, not knocked out";
    fighter->ReleaseFromBubble(false);
    EXPECT_EQ(fighter->GetState().GetPendingState(), btPlayer::kStateKODown);
}

TEST_F(btPlayerItemsTest, ItemObjectsTakeTheirOwnEndStates) {
    btPlayer* fighter = m_fighters[0];
    for (int32 id : {238, 245, 247, 248, 250}) fighter->ApplyBattleItem(nullptr, id, true, tbVector3());
    tbActorRef griffin, laser, pack, card, hawfel;
    griffin.Set(fighter->GetCompanion());
    laser.Set(fighter->GetLaser());
    pack.Set(fighter->GetPropeller());
    card.Set(fighter->GetCard());
    hawfel.Set(fighter->GetHawfel());
    ASSERT_TRUE(griffin.Get() && laser.Get() && pack.Get() && card.Get() && hawfel.Get());
    EXPECT_EQ(static_cast<VantrixCardItem*>(card.Get())->GetCombat().GetAttackPlayerIndex(), fighter->GetPlayerIndex())
        << "the card's hits are its thrower's";
    EXPECT_EQ(static_cast<btAttackerFairy*>(griffin.Get())->GetVariant(), btAttackerFairy::kVariant_Zuduraza);
    Frame();
    EXPECT_TRUE(fighter->HasPropeller()) << "a worn pack counts as held";
    // A second companion sends the first away before it comes.
    fighter->ApplyBattleItem(nullptr, 239, true, tbVector3());
    ASSERT_NE(griffin.Get(), nullptr);
    Frame();
    EXPECT_EQ(static_cast<btAttackerFairy*>(griffin.Get())->GetState(), btAttackerFairy::kState_Leave);
    tbActorRef fairy;
    fairy.Set(fighter->GetCompanion());
    ASSERT_NE(fairy.Get(), griffin.Get());
    // The practice reset: companion 6, propeller 1, laser 2, the rest removed and the follower
    // bombs gone off.
    fighter->ApplyBattleItem(nullptr, kItemBasket, true, tbVector3());
    auto* follower = dynamic_cast<Bomb*>(fighter->GetFollower(0));
    ASSERT_NE(follower, nullptr);
    tbActorRef bomb;
    bomb.Set(follower);
    fighter->ResetItems();
    Frame();
    EXPECT_TRUE(bomb.Get() == nullptr || follower->GetState() == Bomb::kState_Exploding);
    EXPECT_EQ(laser.Get(), nullptr);
    EXPECT_EQ(pack.Get(), nullptr);
    EXPECT_EQ(card.Get(), nullptr);
    EXPECT_EQ(hawfel.Get(), nullptr);
    ASSERT_NE(fairy.Get(), nullptr);
    EXPECT_EQ(static_cast<btAttackerFairy*>(fairy.Get())->GetState(), btAttackerFairy::kState_Leave)
        << "the companion leaves";
    Frame();
    EXPECT_FALSE(fighter->HasPropeller());
    for (int32 i = 0; i < 40 && fairy.Get(); ++i) Frame();
    EXPECT_EQ(fighter->GetCompanion(), nullptr);
}

TEST_F(btPlayerItemsTest, ABonusBubbleHoldsAFighterAndReleasesItAsAFairy) {
    btPlayer* fighter = m_fighters[1];
    auto* bubble = new BonusBubbleItem(Screen(), nullptr, fighter->GetPosition());
    Screen()->AddActor(bubble);
    bubble->Trap(fighter);
    Frame();
    EXPECT_EQ(fighter->GetState().GetState(), btPlayer::kStateBubbleTrapped);
    EXPECT_TRUE(fighter->IsOutOfPlay());
    EXPECT_TRUE(fighter->IsFairyForm()) << "held in the small form";
    // The small shape says what made it, held and then released.
    ASSERT_NE(fighter->GetItemCallout(), nullptr);
    EXPECT_STREQ(fighter->GetItemCallout()->GetText(), "Bonus bubble");
    EXPECT_TRUE(fighter->GetItemCallout()->IsVisible());
    for (int32 i = 0; i < 120 && fighter->GetItemCallout()->IsVisible(); ++i) Frame();
    EXPECT_FALSE(fighter->GetItemCallout()->IsVisible());
    bubble->Burst(true);
    EXPECT_GT(fighter->GetFairyTime(), 0.0f) << "released as a fairy";
    Frame();
    EXPECT_FALSE(fighter->IsOutOfPlay());
    EXPECT_TRUE(fighter->GetItemCallout()->IsVisible()) << "named again as it flies off";
}

TEST_F(btPlayerItemsTest, TheHawfelPaletteFallsBackToThePlayersEntry) {
    EXPECT_EQ(btPlayer::GetHawfelPalette(0, 3), 1055);
    EXPECT_EQ(btPlayer::GetHawfelPalette(7, 0), 1083);
    EXPECT_EQ(btPlayer::GetHawfelPalette(9, 2), 1057) << "an unknown team takes player 3's entry";
    EXPECT_EQ(btPlayer::GetHawfelPalette(-1, 1), 1054);
}

// --- The small form --------------------------------------------------------------------------

using btPlayerFairyTest = btPlayerItemsTest;

int32 StateOf(const btPlayer* fighter) { return fighter->GetState().GetState(); }

/// Frames until the fighter is in `state`, at most `limit`; -1 when it never got there.
template <typename Step>
int32 FramesUntilWith(Step step, btPlayer* fighter, int32 state, int32 limit) {
    for (int32 i = 0; i < limit; ++i) {
        if (StateOf(fighter) == state) return i;
        step();
    }
    return StateOf(fighter) == state ? limit : -1;
}

TEST_F(btPlayerFairyTest, ADashHurtsBrieflyAndCannotBeRepeatedAtOnce) {
    btPlayer* fairy = m_fighters[0];
    fairy->GetState().SetState(btPlayer::kStateFairyTransformIn, true);
    const int32 transform = FramesUntilWith([this] { Frame(); }, fairy, btPlayer::kStateFairyFly, 120);
    ASSERT_GE(transform, 40) << "the transform takes 0.75 s";
    EXPECT_TRUE(fairy->IsFairyForm());
    EXPECT_EQ(fairy->GetFairyTime(), btPlayer::kFairyRodTime);
    fairy->SetScriptedInput(Player::kScripted_AttackPressed, true);
    Frame();
    Frame();
    fairy->SetScriptedInput(Player::kScripted_AttackPressed, false);
    ASSERT_EQ(StateOf(fairy), btPlayer::kStateFairyDash);
    bool hurtEarly = false, hurtLate = false;
    for (int32 i = 0; i < 40 && StateOf(fairy) == btPlayer::kStateFairyDash; ++i) {
        const f32 t = fairy->GetState().GetTimeInState();
        const bool hurts = fairy->GetCombat().GetAttackMask() != 0;
        if (t < 0.3f) hurtEarly |= hurts;
        if (t > 0.36f) hurtLate |= hurts;
        Frame();
    }
    EXPECT_TRUE(hurtEarly);
    EXPECT_FALSE(hurtLate) << "the dash stops hurting after a third of a second";
    ASSERT_EQ(StateOf(fairy), btPlayer::kStateFairyFly);
    // Straight after the dash the button is refused, later it dashes again.
    fairy->SetScriptedInput(Player::kScripted_AttackPressed, true);
    Frame();
    EXPECT_EQ(StateOf(fairy), btPlayer::kStateFairyFly) << "no re-dash within 0.46667 s";
    const int32 wait = FramesUntilWith([this] { Frame(); }, fairy, btPlayer::kStateFairyDash, 60);
    fairy->SetScriptedInput(Player::kScripted_AttackPressed, false);
    EXPECT_GE(wait, 24);
    EXPECT_LE(wait, 32);
}

TEST_F(btPlayerFairyTest, TheTransformShakesTheSpriteAboutItsRestingHeight) {
    btPlayer* fairy = m_fighters[0];
    fairy->GetState().SetState(btPlayer::kStateFairyTransformIn, true);
    Frame();
    f32 low = 1e9f, high = -1e9f;
    for (int32 i = 0; i < 30 && StateOf(fairy) == btPlayer::kStateFairyTransformIn; ++i) {
        Frame();
        low = std::min(low, fairy->GetSpriteOffset().y);
        high = std::max(high, fairy->GetSpriteOffset().y);
    }
    EXPECT_GE(low, -0.8f - 0.4f - 1e-4f);
    EXPECT_LE(high, -0.8f + 0.4f + 1e-4f);
    EXPECT_GT(high - low, 0.1f) << "it shakes";
}

TEST_F(btPlayerFairyTest, AFairyThatSinksToTheGroundStandsUntilItFliesOff) {
    btPlayer* fairy = m_fighters[0];
    fairy->GetState().SetState(btPlayer::kStateFairyTransformIn, true);
    ASSERT_GE(FramesUntilWith([this] { Frame(); }, fairy, btPlayer::kStateFairyFly, 120), 0);
    fairy->SetScriptedInput(Player::kScripted_DownHeld, true);
    for (int32 i = 0; i < 240 && !fairy->GetBody()->IsOnGround(); ++i) Frame();
    ASSERT_TRUE(fairy->GetBody()->IsOnGround());
    Frame();
    fairy->SetScriptedInput(Player::kScripted_DownHeld, false);
    for (int32 i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(fairy->GetAnim()->IsPlaying("idleStanding"));
    const f32 y = fairy->GetPosition().y;
    fairy->SetScriptedInput(Player::kScripted_UpHeld, true);
    for (int32 i = 0; i < 20; ++i) Frame();
    fairy->SetScriptedInput(Player::kScripted_UpHeld, false);
    EXPECT_GT(fairy->GetPosition().y, y + 0.5f) << "up lifts it off";
    EXPECT_TRUE(fairy->GetAnim()->IsPlaying("idle"));
}

TEST_F(btPlayerFairyTest, ADashTurnsAtAWallOnlyOnceItsHoldHasRunOut) {
    btPlayer* fairy = m_fighters[0];
    fairy->GetState().SetState(btPlayer::kStateFairyTransformIn, true);
    ASSERT_GE(FramesUntilWith([this] { Frame(); }, fairy, btPlayer::kStateFairyFly, 120), 0);
    for (f32 hold : {0.0f, 0.25f}) {
        FramesUntilWith([this] { Frame(); }, fairy, btPlayer::kStateFairyFly, 120);
        for (int32 i = 0; i < 40; ++i) Frame();
        fairy->SetPosition(tbVector3(17.5f, 2.0f, 0.0f), true);
        fairy->SetScriptedInput(Player::kScripted_RightHeld, true);
        fairy->SetScriptedInput(Player::kScripted_AttackPressed, true);
        ASSERT_GE(FramesUntilWith([this] { Frame(); }, fairy, btPlayer::kStateFairyDash, 10), 0);
        fairy->SetScriptedInput(Player::kScripted_AttackPressed, false);
        fairy->SetScriptedInput(Player::kScripted_RightHeld, false);
        EXPECT_TRUE(fairy->HasDashTrail()) << "the dash leaves after-images";
        fairy->SetFairyDashHold(hold);
        int32 turnedAt = -1;
        for (int32 i = 0; i < 28 && StateOf(fairy) == btPlayer::kStateFairyDash && turnedAt < 0; ++i) {
            Frame();
            if (fairy->GetFairyDashDirectionVector().x < 0.0f) turnedAt = i;
        }
        ASSERT_GE(turnedAt, 0) << "hold " << hold << ": the dash never turned at the wall";
        if (hold > 0.0f)
            EXPECT_GE(turnedAt, 13) << "the hold keeps the dash on its way";
        else
            EXPECT_LE(turnedAt, 8) << "without a hold it turns at once";
        FramesUntilWith([this] { Frame(); }, fairy, btPlayer::kStateFairyFly, 60);
        EXPECT_FALSE(fairy->HasDashTrail());
    }
}

TEST_F(btPlayerFairyTest, ADashThatStrikesSomethingTurnsRoundAndStaysADirection) {
    btPlayer* fairy = m_fighters[0];
    btPlayer* other = m_fighters[1];
    fairy->GetState().SetState(btPlayer::kStateFairyTransformIn, true);
    ASSERT_GE(FramesUntilWith([this] { Frame(); }, fairy, btPlayer::kStateFairyFly, 120), 0);
    fairy->SetScriptedInput(Player::kScripted_RightHeld, true);
    fairy->SetScriptedInput(Player::kScripted_AttackPressed, true);
    ASSERT_GE(FramesUntilWith([this] { Frame(); }, fairy, btPlayer::kStateFairyDash, 10), 0);
    fairy->SetScriptedInput(Player::kScripted_AttackPressed, false);
    fairy->SetScriptedInput(Player::kScripted_RightHeld, false);
    ASSERT_GT(fairy->GetFairyDashDirectionVector().x, 0.9f);
    // Any struck object with an owner sends the fairy back: here another fighter's card.
    auto* struck = new VantrixCardItem(Screen(), other, fairy->GetPosition(), nullptr);
    Screen()->AddActor(struck);
    fairy->OnAttackLanded(&struck->GetCombat(), 0);
    const tbVector3 dir = fairy->GetFairyDashDirectionVector();
    EXPECT_NEAR(dir.x, -1.0f, 1e-4f) << "it bounces back the way it came";
    EXPECT_NEAR(dir.Length(), 1.0f, 1e-4f) << "still a direction, not a far point";
    tbVector3 knock;
    fairy->GetFairyDashDirection(&knock);
    EXPECT_NEAR(knock.x, -1.0f, 1e-4f) << "whoever it strikes now is knocked along the new way";
}

TEST_F(btPlayerFairyTest, AFairyKnockBackFliesOnAndTheFormEndsWithItsTime) {
    btPlayer* fairy = m_fighters[0];
    fairy->GetState().SetState(btPlayer::kStateFairyTransformIn, true);
    ASSERT_GE(FramesUntilWith([this] { Frame(); }, fairy, btPlayer::kStateFairyFly, 120), 0);
    fairy->GetState().SetState(btPlayer::kStateFairyHurt, true);
    Frame();
    EXPECT_GE(FramesUntilWith([this] { Frame(); }, fairy, btPlayer::kStateFairyFly, 120), 0) << "15 returns to 84";
    // The rod's time runs out: transform out, then the normal form again.
    int32 frames = 0;
    while (fairy->GetFairyTime() > 0.0f && frames++ < 700) Frame();
    EXPECT_TRUE(FramesUntilWith([this] { Frame(); }, fairy, btPlayer::kStateFairyTransformOut, 5) >= 0 ||
                StateOf(fairy) == btPlayer::kStateJumpRise);
    FramesUntilWith([this] { Frame(); }, fairy, btPlayer::kStateJumpRise, 90);
    Frame();
    EXPECT_FALSE(fairy->IsFairyForm());
}

}  // namespace

}  // namespace btPlayerItemsTests
