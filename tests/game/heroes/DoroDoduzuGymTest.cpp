#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <string>
#include <vector>

#include <SDL.h>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SubWeaponUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "heroes/DoroDoduzu.h"
#include "heroes/DoroDoduzuBombRat.h"
#include "heroes/HealingTearsManager.h"
#include "npc/NPCEntity.h"
#include "menus/ConfirmPrompt.h"
#include "menus/InventoryMenu.h"
#include "menus/ShopMenu.h"
#include "menus/ShopMenuItem.h"
#include "objects/Chest.h"
#include "pickups/RirozudoPickup.h"
#include "player/WindReceiver.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/PlayerHUD.h"
#include "scene/tbSpawnPoint.h"
#include "tbSampleZovaGym.h"
#include "tbTestFrame.h"

namespace DoroDoduzuGymTests {

namespace {

using K = DoroDoduzu;
namespace Gym = tbSampleZovaGym;

class DoroDoduzuGymTest : public SampleGameTest {
protected:
    /// Enters the gym as the king; the king once his entrance has ended, or null.
    K* EnterGym() {
        BuildHeroes();
        g_saveSlot.uPlayerType = kPlayerType_Zova;
        Enter(GAMESTATE_ZOVA_GYM, 60, kFrame);
        EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ZOVA_GYM));
        gkEnv* screen = Screen();
        if (!screen) return nullptr;
        for (int32 i = 0; i < 240 && !(screen->GetPlayer(0) && screen->GetPlayer(0)->GetActor()); ++i) StepFrames(1);
        gkEnvPlayer* player = screen->GetPlayer(0);
        auto* king = player ? dynamic_cast<K*>(player->GetActor()) : nullptr;
        if (!king) return nullptr;
        m_entrance.clear();
        for (int32 i = 0; i < 600 && king->GetPlayerState() != Player::kPlayerState_Idle; ++i) {
            if (m_entrance.empty() || m_entrance.back() != king->GetPlayerState())
                m_entrance.push_back(king->GetPlayerState());
            StepFrames(1);
        }
        // The drop ends at the spawn point; he settles on the floor below it.
        for (int32 i = 0; i < 60 && !king->GetBody()->IsOnGround(); ++i) StepFrames(1);
        return king->GetPlayerState() == Player::kPlayerState_Idle ? king : nullptr;
    }
    /// Steps up to `frames` frames until the king is in `state`.
    static bool SeenState(K* king, int32 state, int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            if (king->GetPlayerState() == state) return true;
            StepFrames(1);
        }
        return king->GetPlayerState() == state;
    }
    static void Tap(K* king, int32 input) {
        king->SetScriptedInput(input, true);
        StepFrames(1);
        king->SetScriptedInput(input, false);
    }
    /// Puts the king at `at` in the air, in a falling spin: the bounce without its launch, already
    /// falling.
    static void SpinDownAt(K* king, const tbVector3& at) {
        king->GetBody()->SetPosition(at);
        king->SetPosition(at, true);
        king->SetBounceKind(DoroDoduzu::kBounceKind_SpinOff);
        king->GetState().SetState(K::kState_SpinBounce, true);
        king->GetState().Update(0.0f);
        king->ResetGlideTimer();
        tbPhysicsUtils::SetBodyVelocity(king->GetBody(), tbVector3(0.0f, -12.0f, 0.0f));
    }

    /// Picks the king's sub-weapon `type` in the inventory as a player does: select opens it on
    /// the relics page, the arrows walk to the relic's cell (cells run two to a column, from
    /// type 25) and select closes it again.
    bool PickInInventory(int32 type) {
        auto* hud = Screen() ? dynamic_cast<PlayerHUD*>(Screen()->GetHud(0)) : nullptr;
        auto* menu = hud ? static_cast<InventoryMenu*>(hud->GetInventoryMenu()) : nullptr;
        if (!menu) return false;
        Press(SDL_SCANCODE_M);
        for (int32 i = 0; i < 60 && menu->GetState() != InventoryMenu::kInventoryState_Relics; ++i) Frame();
        if (menu->GetState() != InventoryMenu::kInventoryState_Relics) return false;
        const tbMenuManager* manager = menu->GetMenuManager();
        const int32 cell = type - SubWeaponUtil::kFirstHeirloomSlot;
        for (int32 i = 0; i < InventoryMenu::kGridCells && manager->GetSelectedId() != menu->GetRelicCellId(cell);
             ++i) {
            int32 at = 0;
            while (at < InventoryMenu::kGridCells && menu->GetRelicCellId(at) != manager->GetSelectedId()) ++at;
            Press(at / 2 != cell / 2 ? SDL_SCANCODE_RIGHT : SDL_SCANCODE_DOWN);
            Frame();
        }
        Press(SDL_SCANCODE_M);
        for (int32 i = 0; i < 90 && menu->IsOpen(); ++i) Frame();
        return !menu->IsOpen();
    }

    std::vector<int32> m_entrance;
};

}  // namespace

TEST_F(DoroDoduzuGymTest, TheKingDropsInSinksIntoThePileWalksUnderTheCeilingBashesTheDummyAndSpinsOnARat) {
    K* king = EnterGym();
    ASSERT_NE(king, nullptr);
    const std::vector<int32> entrance = {Player::kPlayerState_EnterOffscreen, K::kState_EnterDrop};
    EXPECT_EQ(m_entrance, entrance) << "the fall-in drop";
    EXPECT_NEAR(king->GetPosition().x, Gym::kStartX, 0.1f);

    // A falling spin onto the dig pile sinks into it and comes out in the bounce.
    SpinDownAt(king, tbVector3(Gym::kSoftTargetX, Gym::kFloorTop + 5.0f, 0.0f));
    EXPECT_TRUE(SeenState(king, K::kState_SinkingSpin, 90)) << king->GetPlayerState();
    EXPECT_TRUE(SeenState(king, K::kState_SpinBounce, 60)) << "out again";
    EXPECT_TRUE(SeenState(king, Player::kPlayerState_Idle, 240)) << king->GetPlayerState();

    // Walking right from the start he passes under the low ceiling.
    king->GetBody()->SetPosition(tbVector3(Gym::kStartX, king->GetPosition().y, 0.0f));
    StepFrames(2);
    king->SetScriptedInput(Player::kScripted_RightHeld, true);
    for (int32 i = 0; i < 180 && king->GetPosition().x < Gym::kLowCeilingRight + 0.4f; ++i) StepFrames(1);
    king->SetScriptedInput(Player::kScripted_RightHeld, false);
    EXPECT_GT(king->GetPosition().x, Gym::kLowCeilingRight) << "walked under the low ceiling";
    StepFrames(10);

    // A bash from there strikes the dummy and rebounds off it.
    Tap(king, Player::kScripted_AttackPressed);
    ASSERT_TRUE(SeenState(king, K::kState_Bash, 20));
    bool recoiled = false;
    for (int32 i = 0; i < 40 && !recoiled; ++i) {
        StepFrames(1);
        recoiled =
            king->GetPlayerState() == K::kState_BashRebound || king->GetPlayerState() == K::kState_BashKnockBounce;
    }
    EXPECT_TRUE(recoiled) << king->GetPlayerState();
    EXPECT_LT(king->GetPosition().x, Gym::kDummyX) << "stopped at the dummy";
    EXPECT_TRUE(SeenState(king, Player::kPlayerState_Idle, 240)) << king->GetPlayerState();

    // The rats come for him; a falling spin onto one bounces him back up (they fly about, so
    // he tries over the nearest a few times).
    bool bounced = false;
    for (int32 attempt = 0; attempt < 8 && !bounced; ++attempt) {
        const std::vector<tbActor*> rats = FindAll(Screen(), 33);
        ASSERT_FALSE(rats.empty());
        const tbVector3 rat = rats.front()->GetPosition();
        SpinDownAt(king, rat + tbVector3(0.0f, 1.6f, 0.0f));
        f32 previous = king->GetPosition().y;
        bool falling = false;
        for (int32 i = 0; i < 45 && !bounced; ++i) {
            StepFrames(1);
            const f32 y = king->GetPosition().y;
            if (y < previous) falling = true;
            bounced = falling && y > previous + 0.05f && king->GetPlayerState() == K::kState_SpinBounce &&
                      !king->GetBody()->IsOnGround();
            previous = y;
        }
    }
    EXPECT_TRUE(bounced) << "a rat bounced him";

    // Dropping onto the rail over the spikes he rides it.
    // (A plain fall: a spin above it comes down on the drill target beside the rail or off a rat.)
    const tbVector3 overRail(0.5f * (Gym::kRailLeft + Gym::kRailRight), Gym::kRailY + 2.0f, 0.0f);
    king->GetBody()->SetPosition(overRail);
    king->SetPosition(overRail, true);
    tbPhysicsUtils::SetBodyVelocity(king->GetBody(), tbVector3());
    king->RequestPlayerState(Player::kPlayerState_Fall);
    bool rode = false;
    for (int32 i = 0; i < 90 && !rode; ++i) {
        StepFrames(1);
        rode = king->IsRidingRail();
    }
    EXPECT_TRUE(rode);

    // Dying throws the crown.
    StepFrames(90);
    king->GetState().SetState(Player::kPlayerState_DeathDown, true);
    StepFrames(2);
    EXPECT_EQ(king->GetCrownsDropped(), 1);
}

TEST_F(DoroDoduzuGymTest, TheChestBehindHimPaysTheGymsMerchantForTheCryAndThenHeCries) {
    K* king = EnterGym();
    ASSERT_NE(king, nullptr);
    EXPECT_EQ(king->GetUpgradeFlags() & K::kUpgrade_Cry, 0u) << "no cry to begin with";
    const std::vector<tbActor*> npcs = FindAll(Screen(), NPCEntity::kTypeKey);
    ASSERT_EQ(npcs.size(), 1u);
    tbSpawnPoint* point = npcs[0]->GetSpawnPoint();
    ASSERT_NE(point, nullptr);
    ASSERT_STREQ(point->GetProperty("shop"), Gym::kMerchantShop);

    // The chest behind him, bashed open and stepped up to, pays out its gems. The bash's knock
    // bounce carries him back off the chest; he walks up to it again from where he bashed.
    Tap(king, Player::kScripted_LeftHeld);
    StepFrames(10);
    const tbVector3 stand = king->GetPosition();
    Tap(king, Player::kScripted_AttackPressed);
    StepFrames(60);
    king->GetBody()->SetPosition(stand);
    king->SetPosition(stand, true);
    king->SetScriptedInput(Player::kScripted_LeftHeld, true);
    EXPECT_TRUE(SeenState(king, Player::kPlayerState_ChestRummage, 120));
    king->SetScriptedInput(Player::kScripted_LeftHeld, false);
    auto* chest = static_cast<Chest*>(FindAll(Screen(), Chest::kTypeKey).at(0));
    for (int32 i = 0; i < 1200 && chest->GetState() != Chest::kState_Done; ++i) StepFrames(1);
    EXPECT_EQ(chest->GetState(), int32(Chest::kState_Done));
    // The gems he did not catch (a rat's blow may knock him off the chest) lie by it: he gathers them.
    const tbVector3 pile = chest->GetPosition() + tbVector3(-1.6f, 1.6f, 0.0f);
    king->GetBody()->SetPosition(pile);
    king->SetPosition(pile, true);
    for (int32 i = 0; i < 60 && !FindAll(Screen(), RirozudoPickup::kTypeKey).empty(); ++i) StepFrames(1);

    // The merchant's first ware is the cry, and the gems he caught pay for it.
    ShopMenu shop(point->GetProperty("shop"));
    shop.Open();
    for (int32 i = 0; i < 60 && shop.GetState() != ShopMenu::kState_Browsing; ++i) {
        StepFrames(1);
        shop.Update(kFrame);
    }
    ASSERT_EQ(shop.GetState(), ShopMenu::kState_Browsing);
    ASSERT_GT(shop.GetEntryCount(), 0);
    ASSERT_EQ(shop.GetEntry(0)->GetItemType(), 213);
    const int32 price = shop.GetEntry(0)->GetPrice();
    const int32 money = king->GetMoney();
    ASSERT_GE(money, price) << "the chest pays for the cry";
    shop.OnSelectAction(shop.GetEntry(0)->GetId());
    for (int32 i = 0; i < 10 && !shop.GetConfirm(); ++i) {
        StepFrames(1);
        shop.Update(kFrame);
    }
    ASSERT_NE(shop.GetConfirm(), nullptr);
    shop.GetConfirm()->OnSelectAction(shop.GetConfirm()->GetMenuManager()->FindItemByName("yes")->GetId());
    for (int32 i = 0; i < 120 && !(king->GetUpgradeFlags() & K::kUpgrade_Cry); ++i) {
        StepFrames(1);
        shop.Update(kFrame);
    }
    EXPECT_EQ(king->GetMoney(), money - price);
    ASSERT_NE(king->GetUpgradeFlags() & K::kUpgrade_Cry, 0u) << "the purchase grants the cry";
    shop.OnSelectAction(shop.GetExitItemId());
    for (int32 i = 0; i < 120 && !shop.IsClosed(); ++i) {
        StepFrames(1);
        shop.Update(kFrame);
    }

    // Holding down, he cries (once the gift's hand-over lets him).
    for (int32 i = 0; i < 240 && !king->GetTears()->IsActive(); ++i) {
        king->SetForceDown(true);
        StepFrames(1);
    }
    EXPECT_TRUE(king->GetTears()->IsActive()) << king->GetPlayerState();
}

TEST_F(DoroDoduzuGymTest, EachSubWeaponPickedInTheInventoryPlaysOnTheDummyRow) {
    K* king = EnterGym();
    ASSERT_NE(king, nullptr);
    EXPECT_EQ(FindAll(Screen(), 131).size(), size_t(Gym::kDummyRowCount)) << "the dummy row";
    EXPECT_EQ(FindAll(Screen(), 268).size(), 1u) << "the spin pad";
    const std::vector<tbActor*> chests = FindAll(Screen(), Chest::kTypeKey);
    EXPECT_EQ(chests.size(), 3u) << "the money chest and the two decree chests";
    g_saveSlot.rChaliceContents[0] = 1;  // an attack decree, as its chest gives it
    const struct {
        int32 type, state, object;  // object: a type key that appears, or 0
        int32 then;                 // a type key the object brings out in turn, or 0
    } uses[] = {
        // First, while the dummies stand: the attack courtier throws its bombs at them.
        {35, K::kState_FirstDecree, 337, 338}, {34, K::kState_Proclamation, 0, 0},
        {25, K::kState_JousterThrow, 358, 0},  {26, K::kState_HeartHammer, 0, 0},
        {27, K::kState_BombRatThrow, 330, 0},  {28, K::kState_DuelChallenge, 0, 0},
        {29, K::kState_Bubble, 0, 0},          {30, K::kState_CapeCounter, 0, 0},
        {31, K::kState_SamuraiSlash, 0, 0},    {32, K::kState_SpinSlash, 0, 0},
        {33, K::kState_SuperSpin, 0, 0},
    };
    for (const auto& use : uses) g_saveSlot.uSubWeaponCollected |= uint64(1) << use.type;
    const f32 floorY = king->GetPosition().y;
    for (const auto& use : uses) {
        // A move may have cost him a life on the way; the screen's king is the one to use.
        king = dynamic_cast<K*>(Screen()->GetPlayer(0)->GetActor());
        ASSERT_NE(king, nullptr);
        king->GetBody()->SetPosition(tbVector3(Gym::kDummyX - 4.0f, floorY, 0.0f));
        // The samurai dash runs left, under the ceiling and over the water, to the wall.
        if (king->IsFacingRight() == (use.type == 31)) king->FlipFacing();
        for (int32 i = 0; i < 240 && king->GetPlayerState() != Player::kPlayerState_Idle; ++i) StepFrames(1);
        StepFrames(30);
        ASSERT_TRUE(PickInInventory(use.type)) << "type " << use.type;
        ASSERT_EQ(king->GetSubWeaponType(), use.type) << "picked in the inventory";
        king->SetMagic(99);
        king->OnRelicPressed(0);
        EXPECT_TRUE(SeenState(king, use.state, 10)) << "type " << use.type << ": " << king->GetPlayerState();
        bool appeared = use.object == 0;
        for (int32 i = 0; i < 90 && !appeared; ++i) {
            StepFrames(1);
            appeared = !FindAll(Screen(), use.object).empty();
        }
        EXPECT_TRUE(appeared) << "type " << use.type << " brings out " << use.object;
        bool followed = use.then == 0;
        for (int32 i = 0; i < 240 && !followed; ++i) {
            StepFrames(1);
            followed = !FindAll(Screen(), use.then).empty();
        }
        EXPECT_TRUE(followed) << "type " << use.type << " then brings out " << use.then;
        if (use.type == 34) {
            for (int32 i = 0; i < 90 && !king->GetTrumpet(0); ++i) StepFrames(1);
            EXPECT_NE(king->GetTrumpet(0), nullptr) << "the heralds' trumpets";
        }
        if (use.type == 29) Tap(king, Player::kScripted_JumpPressed);
        StepFrames(120);
    }
}

TEST_F(DoroDoduzuGymTest, TheAttackDecreeChestOnThePlatformFillsTheFirstDecreePlace) {
    K* king = EnterGym();
    ASSERT_NE(king, nullptr);
    g_saveSlot.rChaliceContents[0] = g_saveSlot.rChaliceContents[1] = 0;
    auto* chest = static_cast<Chest*>(Named(Screen(), Chest::kTypeKey, "chest_decree_attack"));
    ASSERT_NE(chest, nullptr);
    const tbVector3 at(Gym::kAttackDecreeChestX + 1.6f, Gym::kPlatformTop + 1.6f, 0.0f);
    king->GetBody()->SetPosition(at);
    king->SetPosition(at, true);
    king->RequestPlayerState(Player::kPlayerState_Fall);
    StepFrames(1);
    ASSERT_TRUE(SeenState(king, Player::kPlayerState_Idle, 120));
    // Turned to the chest on his left, he bashes it open, walks up to it and stops there.
    Tap(king, Player::kScripted_LeftHeld);
    StepFrames(10);
    Tap(king, Player::kScripted_AttackPressed);
    // The bash's knock bounce may land him where he reaches in already.
    bool rummaged = false;
    for (int32 i = 0; i < 60; ++i) {
        StepFrames(1);
        rummaged = rummaged || king->GetPlayerState() == Player::kPlayerState_ChestRummage;
    }
    king->SetScriptedInput(Player::kScripted_LeftHeld, true);
    for (int32 i = 0; i < 120 && !rummaged && king->GetPosition().x > Gym::kAttackDecreeChestX + 0.2f; ++i) {
        StepFrames(1);
        rummaged = king->GetPlayerState() == Player::kPlayerState_ChestRummage;
    }
    king->SetScriptedInput(Player::kScripted_LeftHeld, false);
    ASSERT_TRUE(rummaged || SeenState(king, Player::kPlayerState_ChestRummage, 60))
        << "chest state " << chest->GetState();
    for (int32 i = 0; i < 1200 && g_saveSlot.rChaliceContents[0] == 0; ++i) StepFrames(1);
    EXPECT_EQ(g_saveSlot.rChaliceContents[0], 1u) << "an attack decree";
    EXPECT_EQ(g_saveSlot.rChaliceContents[1], 0u);
}

TEST_F(DoroDoduzuGymTest, AFallingSpinOnTheGymsWhirlwindCarriesHimToItsPartner) {
    K* king = EnterGym();
    ASSERT_NE(king, nullptr);
    EXPECT_EQ(FindAll(Screen(), 385).size(), 2u) << "the two linked whirlwinds";
    EXPECT_EQ(FindAll(Screen(), 445).size(), 1u) << "the drill target";
    SpinDownAt(king, tbVector3(Gym::kWhirlwindX, Gym::kFloorTop + 6.0f, 0.0f));
    ASSERT_TRUE(SeenState(king, K::kState_TornadoArrive, 120));
    bool arrived = false;
    for (int32 i = 0; i < 300 && !arrived; ++i) {
        StepFrames(1);
        arrived = king->IsWarped() && std::fabs(king->GetPosition().x - Gym::kWhirlwindPartnerX) < 0.5f;
    }
    EXPECT_TRUE(arrived) << king->GetPosition().x;
    EXPECT_TRUE(SeenState(king, K::kState_SpinBounce, 300));
}

TEST_F(DoroDoduzuGymTest, ABubbleInTheFansStreamGoesWithTheWindAndStopsWhereTheStreamEnds) {
    K* king = EnterGym();
    ASSERT_NE(king, nullptr);
    EXPECT_EQ(FindAll(Screen(), 40).size(), 1u) << "the fan over the platform";
    // The rats dive at him at angles drawn from the one random stream that every effect on the
    // screen also draws from: whether one reaches the ride would hang on what else is drawn.
    for (tbActor* rat : FindAll(Screen(), 33)) rat->Destroy();
    g_saveSlot.uSubWeaponCollected |= uint64(1) << 29;
    // Facing right, a bubble out of the wind drifts right; facing left, it drifts along the
    // stream, and that speed of its own is dropped in the wind.
    for (const bool faceRight : {true, false}) {
        const tbVector3 at(Gym::kFanLeft - 1.0f, Gym::kPlatformTop + 1.6f, 0.0f);
        king->GetBody()->SetPosition(at);
        king->SetPosition(at, true);
        if (king->IsFacingRight() != faceRight) king->FlipFacing();
        king->RequestPlayerState(Player::kPlayerState_Fall);
        StepFrames(1);
        for (int32 i = 0; i < 120 && !king->GetBody()->IsOnGround(); ++i) StepFrames(1);
        ASSERT_TRUE(SeenState(king, Player::kPlayerState_Idle, 60));
        StepFrames(20);  // past the last bubble's reuse lock
        ASSERT_FALSE(king->GetWind().IsInWind()) << "standing on the platform, under the stream";
        king->SetSubWeapon(29, true, false, true);
        king->SetMagic(99);
        king->OnRelicPressed(0);
        ASSERT_TRUE(SeenState(king, K::kState_Bubble, 10)) << faceRight;
        for (int32 i = 0; i < 120 && king->GetAnim()->IsPlaying("bubbleIntro"); ++i) StepFrames(1);
        for (int32 i = 0; i < 120 && !king->GetWind().IsInWind(); ++i) StepFrames(1);
        ASSERT_TRUE(king->GetWind().IsInWind()) << faceRight << ": the bubble rises into the stream";
        ASSERT_EQ(king->GetPlayerState(), K::kState_Bubble);
        const f32 from = king->GetPosition().x;
        StepFrames(30);
        EXPECT_EQ(king->IsFacingRight(), faceRight);
        EXPECT_LT(king->GetPosition().x, from - 2.0f) << faceRight << ": carried left by the stream";
        ASSERT_EQ(king->GetPlayerState(), K::kState_Bubble);
        for (int32 i = 0; i < 240 && king->GetPosition().x > Gym::kFanStreamLeft - 1.0f; ++i) StepFrames(1);
        const f32 out = king->GetPosition().x;
        StepFrames(30);
        EXPECT_NEAR(king->GetPosition().x, out, 0.5f) << faceRight << ": past the stream nothing carries him on";
        Tap(king, Player::kScripted_JumpPressed);
        ASSERT_NE(king->GetPlayerState(), K::kState_Bubble) << "popped";
    }
}

TEST_F(DoroDoduzuGymTest, ARatDroppedOnTheGymsSpinPadSpringsOffItAndBurstsWhereItComesDown) {
    K* king = EnterGym();
    ASSERT_NE(king, nullptr);
    const tbVector3 above(Gym::kSpinPadX, Gym::kFloorTop + 2.4f, 0.0f);
    DoroDoduzuBombRat::Def def;
    def.fallback = above;
    def.position = above;
    def.facing = -1.0f;
    // Facing left, away from the whirlwind by the right wall.
    auto* rat = new DoroDoduzuBombRat(Screen(), def);
    rat->SetLaunchVelocity(tbVector3());
    Screen()->AddActor(rat);
    bool sprung = false;
    for (int32 i = 0; i < 120 && !sprung; ++i) {
        StepFrames(1);
        sprung = rat->GetState() == DoroDoduzuBombRat::kState_Sprung;
    }
    ASSERT_TRUE(sprung) << "state " << rat->GetState();
    const f32 padY = rat->GetPosition().y;
    f32 top = padY;
    bool burst = false;
    for (int32 i = 0; i < 240 && !burst; ++i) {
        StepFrames(1);
        top = std::max(top, rat->GetPosition().y);
        burst = rat->GetState() == DoroDoduzuBombRat::kState_Burst;
    }
    EXPECT_GT(top, padY + 3.0f) << "thrown up by the pad";
    EXPECT_TRUE(burst) << "a sprung rat bursts where it lands";
}

TEST_F(DoroDoduzuGymTest, TheSamuraiSlashStandsOnTheGymsWaterStrip) {
    K* king = EnterGym();
    ASSERT_NE(king, nullptr);
    const f32 x = 0.5f * (Gym::kWaterLeft + Gym::kWaterRight);
    king->GetBody()->SetPosition(tbVector3(x, Gym::kWaterTop + 1.5f, 0.0f));
    king->SetPosition(tbVector3(x, Gym::kWaterTop + 1.5f, 0.0f), true);
    king->RequestPlayerState(Player::kPlayerState_Fall);
    StepFrames(1);
    king->SetMagic(99);
    king->GetState().SetState(K::kState_SamuraiSlash, true);
    king->GetState().Update(0.0f);
    bool stood = false;
    for (int32 i = 0; i < 40 && !stood; ++i) {
        StepFrames(1);
        stood = king->IsWaterStanding();
    }
    EXPECT_TRUE(stood) << "the water ray caught him above the strip";
}

TEST_F(DoroDoduzuGymTest, HeSkatesTheGymsRailAndFromItsIceStripOntoTheRail) {
    K* king = EnterGym();
    ASSERT_NE(king, nullptr);
    // The rail hangs at his height over the ice strip's right part: landing on the strip there,
    // the rail takes him on as it does when he drops onto it from above.
    const struct {
        const char* where;
        f32 x, y;
    } drops[] = {{"rail", 0.5f * (Gym::kRailLeft + Gym::kRailRight), Gym::kRailY + 2.0f},
                 {"ice", Gym::kIceLeft + 0.3f, Gym::kFloorTop + 1.0f}};
    for (const auto& d : drops) {
        king->GetBody()->SetPosition(tbVector3(d.x, d.y, 0.0f));
        king->SetPosition(tbVector3(d.x, d.y, 0.0f), true);
        tbPhysicsUtils::SetBodyVelocity(king->GetBody(), tbVector3());
        king->RequestPlayerState(Player::kPlayerState_Fall);
        StepFrames(1);
        ASSERT_TRUE(SeenState(king, K::kState_Skate, 60)) << d.where;
        EXPECT_TRUE(king->IsRailAttached()) << d.where;
        // Still short of the rail's end: ridden off it, he would be thrown clear over the spikes.
        StepFrames(10);
    }
}

TEST_F(DoroDoduzuGymTest, JumpingToTheExitRopeHeGrabsItWithTheTreasureInViewAndLeavesTheGym) {
    K* king = EnterGym();
    ASSERT_NE(king, nullptr);
    // The leap takes the rope's hands on its way down, its top in the fan's stream: the fan is
    // stopped so that its wind does not carry him off the hands.
    for (tbActor* fan : FindAll(Screen(), 40)) fan->SetFlag(tbActor::kFlag_DestroyPending);
    const tbVector3 at(Gym::kExitRopeX - 0.8f, Gym::kFloorTop + 1.6f, 0.0f);
    king->GetBody()->SetPosition(at);
    king->SetPosition(at, true);
    StepFrames(10);
    king->SetScriptedInput(Player::kScripted_JumpPressed, true);
    const bool leapt = SeenState(king, K::kState_BalloonSpinLeap, 40);
    king->SetScriptedInput(Player::kScripted_JumpPressed, false);
    ASSERT_TRUE(leapt) << "the rope called him";
    f32 lastRise = 0.0f;
    for (int32 i = 0; i < 90 && king->GetPlayerState() == K::kState_BalloonSpinLeap; ++i) {
        lastRise = king->GetBodyVelocity().y;
        StepFrames(1);
    }
    ASSERT_EQ(king->GetPlayerState(), int32(K::kState_BalloonGrab));
    EXPECT_LE(lastRise, 0.0f) << "he takes the hands on his way down, not rising past them";
    ASSERT_TRUE(gkWorld::Exists());
    gkWorld* world = gkWorld::GetInstance();
    EXPECT_FALSE(world->IsMusicAllowed()) << "the exit's jingle keeps the gym's tune from starting again";
    EXPECT_FALSE(world->HasMusic());
    bool leaving = false;
    for (int32 i = 0; i < 240 && !leaving; ++i) {
        StepFrames(1);
        leaving = tbGameFlow::IsChangingState() || tbGameFlow::GetState() != int32(GAMESTATE_ZOVA_GYM);
    }
    EXPECT_TRUE(leaving) << "hanging on the rope he leaves the gym";
    EXPECT_TRUE(king->IsExitMarked());
    EXPECT_TRUE(world->KeepsMusicOnExit()) << "the jingle plays on into the next screen";
    EXPECT_FALSE(world->IsPauseAllowed()) << "no pause over the fade";
    for (int32 i = 0; i < 600 && tbGameFlow::IsChangingState(); ++i) StepFrames(1);
}

TEST_F(DoroDoduzuGymTest, AHopToASeatOnceTheMatchHasBegunSitsAtOnceWithoutTheHop) {
    K* king = EnterGym();
    ASSERT_NE(king, nullptr);
    ASSERT_TRUE(gkWorld::Exists());
    gkWorld* world = gkWorld::GetInstance();
    const tbVector3 seat = king->GetPosition() + tbVector3(6.0f, 0.0f, 0.0f);
    world->SetPauseStateOnly(gkWorld::kPause_Card);
    king->MoveToPoint(seat.x, seat.y, seat.z, seat.x - 3.0f, 0.0f, 0.0f);
    // The match holds the level, so the screen no longer steps him: the table does.
    bool sat = false;
    for (int32 i = 0; i < 3 && !sat; ++i) {
        king->Update(kFrame);
        sat = king->GetPlayerState() == K::kState_SitDown;
    }
    world->SetPauseStateOnly(gkWorld::kPause_None);
    ASSERT_TRUE(sat) << "state " << king->GetPlayerState();
    EXPECT_NEAR(king->GetPosition().x, seat.x, 0.05f) << "he is put on the seat, not hopped there";
    EXPECT_NEAR(king->GetPosition().y, seat.y + 1.41f, 0.05f);
    EXPECT_FALSE(king->IsFacingRight()) << "he faces the table";
}

}  // namespace DoroDoduzuGymTests
