#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "KingTestGym.h"
#include "ObjectSoundLog.h"
#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "effects/NumberEffect.h"
#include "framework/EntityFactory.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SubWeaponUtil.h"
#include "framework/ZovaDefines.h"
#include "framework/gkEnv.h"
#include "heroes/DoroDoduzu.h"
#include "heroes/HealingTearsManager.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/PlayerRules.h"
#include "pickups/ZovaHeart.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbSampleZovaHero.h"
#include "tbTestFrame.h"

namespace DoroDoduzuTests {

namespace {

using K = DoroDoduzu;

using KingGym = KingTestGym;

AttackData Hit(f32 damage) {
    AttackDef def;
    def.m_damage = damage;
    def.m_type = 1;
    return AttackData(def);
}

}  // namespace

TEST(DoroDoduzuTest, TheFactoryBuildsTheKingForHeroTypeThree) {
    KingGym gym;
    gkEnvPlayer* built =
        EntityFactory::CreatePlayer(3, 0, &gym.Screen().Env(), nullptr, 1, tbVector3(), tbVector3(), 0.0f, 0);
    ASSERT_NE(built, nullptr);
    K* king = dynamic_cast<K*>(built->GetActor());
    ASSERT_NE(king, nullptr);
    gym.Screen().Env().AddActor(king);
    EXPECT_EQ(king->GetCharacterType(), 3);
    EXPECT_NE(king->GetTears(), nullptr);
    EXPECT_NE(king->GetLanternFlames(), nullptr);
    EXPECT_EQ(g_saveSlot.uPlayerPotion, 10u);
    uint32 colour = 0;
    king->GetHeroColor(&colour);
    EXPECT_EQ(colour, 0xFF00B8FCu);
}

TEST(DoroDoduzuTest, SessionFlagsScaleRunLadderAndBashClock) {
    const struct {
        int32 flags[2];
        f32 run, ladder, factor;
    } cases[] = {
        {{-1, -1}, 11.0f, 8.3f, 1.0f},    {{161, -1}, 16.5f, 8.3f, 1.0f}, {{161, 162}, 49.5f, 8.3f, 1.0f},
        {{163, 164}, 11.0f, 66.4f, 1.0f}, {{167, -1}, 11.0f, 8.3f, 1.5f}, {{167, 168}, 11.0f, 8.3f, 2.0f},
    };
    for (const auto& c : cases) {
        g_sessionManager.ClearFlags();
        for (int32 flag : c.flags) {
            if (flag >= 0) g_sessionManager.SetFlag(flag, true);
        }
        EXPECT_FLOAT_EQ(K::ScaleRunSpeed(11.0f), c.run) << c.flags[0] << " " << c.flags[1];
        EXPECT_FLOAT_EQ(K::ScaleLadderSpeed(8.3f), c.ladder) << c.flags[0] << " " << c.flags[1];
        EXPECT_FLOAT_EQ(K::ComputeSpeedFactor(), c.factor) << c.flags[0] << " " << c.flags[1];
    }
    g_sessionManager.ClearFlags();
}

TEST(DoroDoduzuTest, TheBashFamilyCarriesItsSpeedInCappedAndOtherStatesStartAtRest) {
    KingGym gym;
    K* king = gym.King();
    king->FlipFacing();
    king->StartBashMomentum(-30.0f);
    gym.Enter(king, K::kState_Bash);
    EXPECT_FLOAT_EQ(king->GetBashSpeed(), -25.0f);
    EXPECT_FALSE(king->HasToldUnknownState()) << "the bash is a move of its own";
    king->StartBashMomentum(30.0f);
    gym.Enter(king, Player::kPlayerState_Idle);
    EXPECT_FLOAT_EQ(king->GetBashSpeed(), 0.0f);
    EXPECT_FALSE(king->HasBashMomentum());
}

TEST(DoroDoduzuTest, AChargeOfMoreThanItsTimeStartsTheChargedBashForTheChargeArmourOnly) {
    KingGym gym;
    const struct {
        int32 armour;
        bool quick;
        f32 held;
        bool starts;
    } cases[] = {{4, false, 0.8f, false},
                 {4, false, 0.81f, true},
                 {1, false, 2.0f, false},
                 {4, true, 0.41f, true},
                 {4, true, 0.4f, false}};
    for (const auto& c : cases) {
        g_sessionManager.ClearFlags();
        if (c.quick) g_sessionManager.SetFlag(218, true);
        g_saveSlot.uPlayerArmor = uint32(c.armour);
        K* king = gym.King(0.0f);
        EXPECT_EQ(king->TryChargedAttack(c.held), c.starts) << c.armour << " " << c.held;
        if (c.starts) {
            EXPECT_TRUE(king->IsChargeByteSet());
            EXPECT_EQ(king->GetState().GetPendingState(), int32(K::kState_BashStart)) << "on ground";
        }
        king->SetFlag(1);
        gym.Frames(1);
    }
    g_sessionManager.ClearFlags();
}

TEST(DoroDoduzuTest, HitsCostEvenAmountsTwoInACompletedSlotAndNothingInTheBubble) {
    KingGym gym;
    K* king = gym.King();
    const struct {
        f32 damage;
        uint32 completed;
        bool bubble;
        f32 cost;
    } cases[] = {{1.0f, 0, false, 2.0f}, {3.0f, 0, false, 4.0f}, {2.0f, 0, false, 2.0f},
                 {5.0f, 1, false, 2.0f}, {0.0f, 1, false, 0.0f}, {3.0f, 0, true, 0.0f}};
    for (const auto& c : cases) {
        g_saveSlot.uGameCompleteCount = c.completed;
        gym.Enter(king, c.bubble ? int32(K::kState_Bubble) : int32(Player::kPlayerState_Idle));
        AttackData attack = Hit(c.damage);
        king->PrepareHit(attack);
        EXPECT_FLOAT_EQ(attack.GetDamage(), c.cost) << c.damage << " completed " << c.completed;
    }
}

TEST(DoroDoduzuTest, ACompletedSlotPaysRelicsInGoldAndDropsAtMostTenThousandWhenHit) {
    KingGym gym;
    K* king = gym.King();
    // Outside a completed slot: two magic and a falling number.
    king->SetMagic(10);
    const int32 numbers = gym.Count(NumberEffect::kTypeKey);
    king->SpendMagic(2);
    EXPECT_EQ(king->GetMagic(), 8);
    EXPECT_EQ(gym.Count(NumberEffect::kTypeKey), numbers + 1);
    // With the free-relic byte the relic costs nothing.
    king->SetFreeRelic(true);
    king->SpendMagicForRelic(25);
    EXPECT_EQ(king->GetMagic(), 8);
    king->SetFreeRelic(false);
    // A completed slot: 2 magic with the cheap-relic armour and three magic upgrades is 220 gold.
    g_saveSlot.uGameCompleteCount = 1;
    g_saveSlot.uPlayerArmor = 3;
    g_saveSlot.uPlayerMagicUpgrade = 3;
    EXPECT_EQ(SubWeaponUtil::GetZovaGoldCost(2), 220);
    king->SetMoney(1000, false);
    king->SpendMagic(2);
    EXPECT_EQ(king->GetMoney(), 780);
    EXPECT_EQ(king->GetMagic(), 8) << "no magic spent";
    // A damaging hit drops the gold it may (all of it below the cap).
    king->SetMoney(25000, false);
    g_saveSlot.uPlayerMoney = 25000;
    AttackData attack = Hit(2.0f);
    king->OnDamaged(attack);
    EXPECT_EQ(king->GetMoney(), 15000);
}

TEST(DoroDoduzuTest, ReachingTheGoldCapInACompletedSlotBlinksHimGoldOnce) {
    KingGym gym;
    g_saveSlot.uGameCompleteCount = 1;
    K* king = gym.King();
    king->SetMoney(99000, false);
    king->AddMoney(998);
    EXPECT_FLOAT_EQ(king->GetGoldBlinkTimer(), 0.0f) << "99,998 is not enough";
    king->AddMoney(1);
    EXPECT_FLOAT_EQ(king->GetGoldBlinkTimer(), 0.4f);
    EXPECT_EQ(king->GetLastSound(), 247);
    gym.Frames(3);
    king->PlaySound(1);
    king->AddMoney(1);
    EXPECT_NE(king->GetLastSound(), 247) << "already gold: no second sound";
    gym.Frames(30);
    EXPECT_FLOAT_EQ(king->GetGoldBlinkTimer(), 0.0f) << "the blink ends after 0.4 s";
}

TEST(DoroDoduzuTest, TheRelicButtonStartsEachTypesStateUnlessItsConditionHolds) {
    KingGym gym;
    K* king = gym.King();
    tbActor* rat = new tbActor(&gym.Screen().Env(), nullptr);
    gym.Screen().Env().AddActor(rat);
    const struct {
        const char* name;
        int32 type, magic, lift;
        bool bombRatOut, bubbleLocked;
        int32 state;  // 0: nothing started
    } cases[] = {
        {"jouster throw", 25, 99, -1, false, false, 123},
        {"heart hammer", 26, 99, -1, false, false, 125},
        {"bomb rat while one is out", 27, 0, -1, true, false, 0},
        {"bomb rat out, lifted", 27, 0, 176, true, false, 117},
        {"bubble within its reuse lock", 29, 99, -1, false, true, 0},
        {"bubble, lifted", 29, 99, 178, false, true, 124},
        {"cape counter", 30, 99, -1, false, false, 122},
        {"too little magic", 31, 3, -1, false, false, 0},
        {"first decree without one", 35, 99, -1, false, false, 0},
    };
    for (const auto& c : cases) {
        g_sessionManager.ClearFlags();
        if (c.lift >= 0) g_sessionManager.SetFlag(c.lift, true);
        gym.Enter(king, Player::kPlayerState_Idle);
        king->GetState().CancelPendingState();
        king->SetSubWeapon(c.type, false, false, false);
        king->SetMagic(c.magic);
        king->SetBombRat(c.bombRatOut ? rat : nullptr);
        king->SetBubbleCooldown(c.bubbleLocked ? 0.3f : 0.0f);
        king->OnRelicPressed(0);
        const int32 started = king->GetState().IsStatePending() ? king->GetState().GetPendingState() : 0;
        EXPECT_EQ(started, c.state) << c.name;
        EXPECT_EQ(king->GetRelicBuffer(), 0) << c.name;
    }
    EXPECT_EQ(king->GetLastSound(), 316) << "the refusal";
    g_sessionManager.ClearFlags();
}

TEST(DoroDoduzuTest, TheRefusalIsNotStartedAgainWhileItStillPlays) {
    ObjectSoundLog::Start();
    {
        KingGym gym;
        K* king = gym.King();
        king->SetSubWeapon(31, false, false, false);
        king->SetMagic(3);
        king->OnRelicPressed(0);
        gym.Frames(5);
        king->OnRelicPressed(0);
        EXPECT_EQ(ObjectSoundLog::Count(kPlayerSound_Refused), 1) << "the first refusal still plays";
        gym.Frames(40);
        king->OnRelicPressed(0);
        EXPECT_EQ(ObjectSoundLog::Count(kPlayerSound_Refused), 2) << "once it has ended, a new press is refused aloud";
    }
    ObjectSoundLog::Stop();
}

TEST(DoroDoduzuTest, ABashAtFullSpeedFallsByFortyFivePerSecondToTheRunSpeed) {
    KingGym gym;
    K* king = gym.King();
    king->StartBashMomentum(25.0f);
    // Past the ease and the bash's first third of a second.
    for (int32 i = 0; i < 20; ++i) king->UpdateHorizontalMomentum(kFrame, false, false);
    f32 previous = king->GetBashSpeed();
    ASSERT_GT(previous, 11.0f);
    int32 frames = 0;
    while (king->GetBashSpeed() > 11.0f && frames < 200) {
        king->UpdateHorizontalMomentum(kFrame, false, false);
        const f32 now = king->GetBashSpeed();
        if (now > 11.0f) {
            EXPECT_NEAR(previous - now, 45.0f * kFrame, 1e-4f);
        }
        previous = now;
        ++frames;
    }
    EXPECT_FLOAT_EQ(king->GetBashSpeed(), 11.0f);
    EXPECT_FLOAT_EQ(king->GetBodyVelocity().x, 0.0f);
    king->UpdateHorizontalMomentum(kFrame, false, false);
    EXPECT_FLOAT_EQ(king->GetBashSpeed(), 11.0f) << "the run speed remains";
}

TEST(DoroDoduzuTest, AGlideOfLaunchTenRisesAtTwentyThenTenAndHoversAtTheTop) {
    KingGym gym;
    K* king = gym.King();
    king->StartGlide(10.0f, 0.0f);
    king->UpdateGlide(0.0f);
    EXPECT_NEAR(king->GetBodyVelocity().y, 20.0f, 1e-4f);
    king->UpdateGlide(0.083333336f);
    EXPECT_NEAR(king->GetBodyVelocity().y, 10.0f, 1e-3f);
    king->UpdateGlide(0.05f);
    king->SetVelocityY(-1.0f);
    king->UpdateGlide(kFrame);
    EXPECT_NEAR(king->GetBodyVelocity().y, 0.8f, 1e-4f) << "the hover";
    for (int32 i = 0; i < 5; ++i) {
        king->SetVelocityY(-1.0f);
        king->UpdateGlide(kFrame);
    }
    king->SetVelocityY(-1.0f);
    king->UpdateGlide(kFrame);
    EXPECT_FLOAT_EQ(king->GetGlideHoverTime(), 4.0f) << "over after 1/12 s";
    EXPECT_FLOAT_EQ(king->GetBodyVelocity().y, -1.0f);
}

TEST(DoroDoduzuTest, BashingTowardNeedsTheFacingAndTheBash) {
    KingGym gym;
    K* king = gym.King();
    EXPECT_FALSE(king->IsBashingToward(1.0f, 0.0f)) << "idle";
    gym.Enter(king, K::kState_Bash);
    king->GetState().CancelPendingState();
    EXPECT_TRUE(king->IsBashingToward(1.0f, 0.0f));
    EXPECT_FALSE(king->IsBashingToward(-1.0f, 0.0f)) << "behind him";
    EXPECT_FALSE(king->IsBashingToward(0.4f, 0.0f)) << "too slight";
    EXPECT_TRUE(king->AcceptsCorkContact(tbVector3(1.0f, 0.0f, 0.0f))) << "the cork potion asks the same";
}

TEST(DoroDoduzuTest, TheCryLaysTearHeartsThatHealHim) {
    KingGym gym;
    g_saveSlot.uPlayerUpgrades = 0x1;
    K* king = gym.King();
    king->SetHealth(4, false);
    const f32 before = king->GetCombatHealth();
    const auto holdDown = [&](int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            king->SetForceDown(true);
            gym.Frames(1);
        }
    };
    holdDown(28);
    EXPECT_FALSE(king->GetTears()->IsActive()) << "not before half a second";
    holdDown(10);
    ASSERT_TRUE(king->GetTears()->IsActive()) << "the cry starts after half a second";
    EXPECT_TRUE(king->IsDownPoseRunning());
    holdDown(200);
    EXPECT_GT(king->GetCombatHealth(), before) << "the hearts came to him";
    gym.Frames(2);
    EXPECT_FALSE(king->GetTears()->IsActive()) << "letting go stops the tears";
}

TEST(DoroDoduzuTest, ARisingHeartHealsTheFirstPlayerAtOnceAndCelebratingCollectsTheRest) {
    KingGym gym;
    K* king = gym.King();
    king->SetHealth(4, false);
    ZovaHeart* rising =
        ZovaHeart::Drop(&gym.Screen().Env(), king->GetPosition() + tbVector3(6.0f, 0.8f, 0.0f), 0.0f, true);
    ASSERT_NE(rising, nullptr);
    tbActorWatch watch(rising);
    gym.Frames(30);
    EXPECT_FLOAT_EQ(king->GetCombatHealth(), 6.0f) << "healed by 2 from afar";
    // A heart thrown aside rests until the king celebrates, which draws it in.
    ZovaHeart::Drop(&gym.Screen().Env(), king->GetPosition() + tbVector3(-8.0f, 0.8f, 0.0f), 0.5f, false);
    gym.Frames(90);
    EXPECT_EQ(gym.Count(ZovaHeart::kTypeKey), 1);
    gym.Enter(king, Player::kPlayerState_Celebrate);
    gym.Frames(60);
    EXPECT_FLOAT_EQ(king->GetCombatHealth(), 8.0f);
}

TEST(DoroDoduzuTest, InAVersusBattleTheHullAbilitiesFollowTheStageBackground) {
    tbGLTestContext gl;
    g_saveSlot.Reset(false);
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    g_saveSlot.uPlayerUpgrades = g_saveSlot.uPlayerUpgradesActive = 0x1FF;
    ObjectTestScreen screen(gkEnv::kMode_Battle);
    const struct {
        int32 variant;
        bool fancy, fancier;
    } cases[] = {{0, false, false}, {1, false, true}, {2, true, false}, {-1, true, true}};
    for (const auto& c : cases) {
        ZovaDefines::SetBattleBackgroundVariant(c.variant);
        EXPECT_EQ(ZovaDefines::IsAbilityActive(219), c.fancy) << c.variant;
        EXPECT_EQ(ZovaDefines::IsAbilityActive(220), c.fancier) << c.variant;
        EXPECT_TRUE(ZovaDefines::IsAbilityActive(213)) << "the other abilities keep the save's word";
    }
    ZovaDefines::SetBattleBackgroundVariant(-1);
    g_saveSlot.Reset(false);
}

TEST(DoroDoduzuTest, EveryStateOfHisIsAMoveOfHisOwnAndAnUnknownNumberGoesBackToIdle) {
    {
        KingGym gym;
        K* king = gym.King();
        for (int32 s = K::kState_Bash; s <= K::kState_Last; ++s) {
            KingGym::Enter(king, s);
            EXPECT_FALSE(king->HasToldUnknownState()) << "state " << s;
            KingGym::Enter(king, Player::kPlayerState_Idle);
        }
    }
    KingGym gym;
    K* king = gym.King();
    // A number far past his table (it once indexed past the told-states words).
    KingGym::Enter(king, K::kState_Last + 200);
    EXPECT_TRUE(king->HasToldUnknownState());
    gym.Frames(3);
    EXPECT_EQ(king->GetPlayerState(), Player::kPlayerState_Idle);
}

}  // namespace DoroDoduzuTests
