#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AchievementLog.h"
#include "CombatFighter.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "effects/PaletteFlashComponent.h"
#include "PlayerTestScreen.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "framework/HeroTypeDefs.h"
#include "combat/CombatCore.h"
#include "core/tbHash.h"
#include "framework/EntityFactory.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "effects/DebrisEffect.h"
#include "heroes/GorvinRuzeze.h"
#include "heroes/GorvinRuzezeTables.h"
#include "heroes/FighterData.h"
#include "minigames/FishingLine.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "pickups/BagRetrievalBeacon.h"
#include "system/tbAchievements.h"
#include "tbActorWatch.h"
#include "tbRootChildren.h"
#include "tbSampleHero.h"
#include "tbSamplePlayer.h"
#include "tbToolFiles.h"
#include "tbTestFrame.h"

namespace GorvinRuzezeTests {

namespace {

using G = GorvinRuzeze;

/// The first hero on the player tests' floor, with his own bundles in the working folder.
class HeroGym {
public:
    explicit HeroGym(int32 mode = gkEnv::kMode_Stage) : m_mode(mode) {
        std::string error;
        EXPECT_TRUE(tbSampleHero::Write(".", &error)) << error;
        EXPECT_TRUE(tbToolFiles::Write(m_screen.Folder().File("moves.lvb"), tbSamplePlayer::MovesLevel(), &error))
            << error;
    }

    /// A hero dropped at x on the floor and settled there; the save slot is set first.
    G* Hero(int32 armour, uint32 upgrades = 0, f32 x = 2.0f) {
        g_saveSlot.uPlayerArmor = uint32(armour);
        g_saveSlot.uPlayerUpgrades = upgrades;
        m_screen.Reset(m_mode);
        m_screen.Env().LoadLevel("moves.lvb");
        G* hero = new G(&m_screen.Env(), nullptr, tbVector3(x, 4.0f, 0.0f), 1.0f, 0);
        m_screen.Env().AddActor(hero);
        m_watch = std::make_unique<tbActorWatch>(hero);
        hero->RequestPlayerState(Player::kPlayerState_Fall);
        Frames(60);
        return hero;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
    }
    /// Lifts the hero off the floor and lets one frame of physics see him in the air.
    void Lift(G* hero, f32 height = 8.0f) {
        hero->SetPosition(hero->GetPosition() + tbVector3(0.0f, height, 0.0f));
        hero->RequestPlayerState(Player::kPlayerState_Fall);
        Frames(1);
    }
    /// Forces a state and runs its entry.
    void Enter(G* hero, int32 state) {
        hero->GetState().SetState(state, true);
        hero->GetState().Update(0.0f);
    }
    PlayerTestScreen& Screen() { return m_screen; }
    bool Alive() const { return m_watch && !m_watch->IsDeleted(); }

private:
    int32 m_mode;
    PlayerTestScreen m_screen;
    std::unique_ptr<tbActorWatch> m_watch;
};

}  // namespace

TEST(GorvinRuzezeTest, FactoryBuildsHimForTheFirstCampaign) {
    HeroGym gym;
    g_saveSlot.uPlayerType = 0;
    gym.Screen().Reset(gkEnv::kMode_Stage);
    gkEnvPlayer* built =
        EntityFactory::CreatePlayer(0, 0, &gym.Screen().Env(), nullptr, 1, tbVector3(), tbVector3(), 0.0f, 0);
    ASSERT_NE(built, nullptr);
    EXPECT_NE(dynamic_cast<G*>(built->GetActor()), nullptr);
    gym.Screen().Env().AddActor(built->GetActor());
}

TEST(GorvinRuzezeTest, ApplyEquipmentByArmourUpgradesAndSessionFlags) {
    const struct {
        int32 armour;
        uint32 upgrades;
        int32 magicUpgrade;
        std::vector<int32> flags;
        int32 maxMagic;
        f32 runSpeed;
        bool heavy, keepMoney, sprint;
        uint32 upgradesKept;
    } cases[] = {
        {0, 7, 0, {}, 30, 9.75f, false, false, false, 7},
        {2, 0, 2, {}, 100, 9.75f, false, false, false, 0},
        {4, 1, 0, {}, 30, 9.75f, true, false, false, 1},
        {6, 0, 1, {}, 40, 9.75f, false, true, false, 0},
        {7, 7, 0, {}, 30, 9.75f, false, false, false, 0},
        {8, 7, 0, {}, 30, 9.75f, false, false, true, 0},
        {0, 0, 0, {161}, 30, 14.625f, false, false, false, 0},
        {0, 0, 0, {162}, 30, 29.25f, false, false, false, 0},
        {0, 0, 0, {161, 162}, 30, 43.875f, false, false, false, 0},
        {1, 0, 0, {203}, 30, 9.75f, false, false, true, 0},
        {4, 0, 0, {163, 164}, 30, 9.75f, true, false, false, 0},
    };
    HeroGym gym;
    for (const auto& c : cases) {
        g_sessionManager.ClearFlags();
        for (int32 flag : c.flags) g_sessionManager.SetFlag(flag, true);
        g_saveSlot.uPlayerMagicUpgrade = uint32(c.magicUpgrade);
        G* hero = gym.Hero(c.armour, c.upgrades);
        SCOPED_TRACE(c.armour);
        EXPECT_EQ(hero->GetMaxMagic(), c.maxMagic);
        EXPECT_EQ(hero->GetMagic(), c.maxMagic) << "a magic bonus fills the bar";
        EXPECT_FLOAT_EQ(hero->GetMovement().maxRunSpeed, c.runSpeed);
        EXPECT_FLOAT_EQ(hero->GetMovement().runAccel, c.heavy ? 18.28125f : 24.375f);
        EXPECT_EQ(hero->IsHeavyArmour(), c.heavy);
        EXPECT_EQ(hero->KeepsMoney(), c.keepMoney);
        EXPECT_EQ(hero->IsSprinter(), c.sprint);
        EXPECT_EQ(hero->GetUpgradeFlags(), c.upgradesKept);
        const bool tuning = c.flags.size() == 2 && c.flags[0] == 163;
        EXPECT_FLOAT_EQ(hero->GetTuning(), tuning ? 48.0f : 6.0f);
    }
    g_sessionManager.ClearFlags();
}

TEST(GorvinRuzezeTest, LocalExchangeBattlegroundFixesMagicAndSharesPlayerZerosPalette) {
    HeroGym gym(gkEnv::kMode_PassBy);
    g_saveSlot.uPlayerMagicUpgrade = 5;
    G* hero = gym.Hero(2);
    EXPECT_EQ(hero->GetMaxMagic(), 30);
    EXPECT_EQ(hero->GetMagic(), 30);
    EXPECT_EQ(hero->ComputePaletteIndex(), HeroTypeDefs::GetPaletteIndex(0, 2, 0, true, -1));
}

TEST(GorvinRuzezeTest, AttackAndDownThrustRouting) {
    enum Place { kGround, kAir, kLadder };
    const struct {
        int32 armour;
        Place place;
        f32 sprint, storedCharge;
        int32 attackState, thrustState;
        bool chargeKept;
    } cases[] = {
        {0, kGround, 0.0f, 0.0f, G::kState_DigSlash, G::kState_DownThrust, false},
        {0, kAir, 0.0f, 0.0f, G::kState_AirDigSlash, G::kState_DownThrust, false},
        {0, kLadder, 0.0f, 0.0f, G::kState_LadderSlash, G::kState_DownThrust, false},
        {3, kGround, 0.0f, 5.0f, G::kState_ChargeRelease, G::kState_DownThrust, false},
        {3, kAir, 0.0f, 5.0f, G::kState_ChargeRelease, G::kState_DownThrust, false},
        // On a ladder the charge waits for the ladder slash to spend it.
        {3, kLadder, 0.0f, 5.0f, G::kState_LadderSlash, G::kState_DownThrust, true},
        {7, kGround, 0.0f, 0.0f, G::kState_Swing, G::kState_HeavyThrust, false},
        {7, kLadder, 0.0f, 0.0f, G::kState_ChaosLadderSlash, G::kState_HeavyThrust, false},
        {8, kGround, 0.0f, 0.0f, G::kState_Punch, G::kState_Drop, false},
        {8, kGround, 0.5f, 0.0f, G::kState_ShoulderBash, G::kState_Drop, false},
        {8, kAir, 0.5f, 0.0f, G::kState_Punch, G::kState_Drop, false},
        {8, kLadder, 0.5f, 0.0f, G::kState_LadderPunch, G::kState_Drop, false},
    };
    HeroGym gym;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "armour " << c.armour << " place " << c.place);
        G* hero = gym.Hero(c.armour);
        if (c.place == kAir) {
            gym.Lift(hero);
            ASSERT_FALSE(hero->IsOnGround());
        }
        if (c.place == kLadder) hero->GetFlags().SetFlags(0x100000u);
        hero->SetSprint(c.sprint);
        hero->SetStoredCharge(c.storedCharge);
        hero->StartAttack();
        EXPECT_EQ(hero->GetState().GetPendingState(), c.attackState);
        EXPECT_EQ(hero->GetStoredCharge() > 0.0f, c.chargeKept);
        EXPECT_TRUE(hero->StartDownThrust());
        EXPECT_EQ(hero->GetState().GetPendingState(), c.thrustState);
    }
}

TEST(GorvinRuzezeTest, ThrustLandingBouncesByTheStruckHitFlags) {
    const struct {
        int32 state, armour;
        bool lowGravity, invulnerable;
        uint32 flags;
        f32 vy;  ///< NAN: the body's speed is left alone
        int32 sound;
        uint8 chain;
        f32 storedCharge;
    } cases[] = {
        {94, 0, false, false, 0x40, 37.0f, 310, 1, 0.0f},
        {94, 0, true, false, 0x40, 37.0f * 0.55f, 310, 1, 0.0f},
        {94, 0, false, false, 0x840, 37.0f * 0.9f, 310, 1, 0.0f},
        {94, 0, false, false, 0x21, 24.0f, 310, 1, 0.0f},
        {94, 0, false, false, 0x2, 24.0f, 310, 1, 0.0f},
        {94, 0, false, false, 0x10, -12.0f, 310, 1, 0.0f},
        {94, 0, false, false, 0x1, NAN, 0, 1, 0.0f},
        {94, 0, false, false, 0x441, NAN, 0, 0, 0.0f},
        {94, 0, false, true, 0x40, NAN, 310, 1, 0.0f},
        // The drop's heavy hit freezes him: the push down waits until the freeze ends.
        {114, 8, false, false, 0xA1, 0.0f, 0, 1, 0.0f},
        {117, 7, false, false, 0x40, 37.0f, 310, 1, 0.0f},
        {90, 0, false, false, 0x40, NAN, 0, 0, 0.0f},
    };
    HeroGym gym;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "state " << c.state << " flags 0x" << std::hex << c.flags);
        G* hero = gym.Hero(c.armour);
        gym.Lift(hero);
        if (c.lowGravity) hero->EnterLowGravity();
        gym.Enter(hero, c.state);
        if (c.invulnerable) hero->GetCombat().SetInvulnerableTime(1.0f);
        const f32 before = hero->GetBodyVelocity().y;
        hero->OnAttackLanded(nullptr, c.flags);
        if (std::isnan(c.vy)) {
            EXPECT_FLOAT_EQ(hero->GetBodyVelocity().y, before);
        } else {
            EXPECT_NEAR(hero->GetBodyVelocity().y, c.vy, 1e-4f);
        }
        if (c.sound) {
            EXPECT_EQ(hero->GetLastSound(), c.sound);
        }
        EXPECT_EQ(hero->GetPogoChain(), c.chain);
        EXPECT_FLOAT_EQ(hero->GetStoredCharge(), c.storedCharge);
        if (c.state == G::kState_Drop) {
            EXPECT_FLOAT_EQ(hero->GetHeldVelocity().y, -12.0f);
        }
    }
}

// The bounce is set between frames, as the combat resolve after the physics step sets it: the
// next frame carries him one frame's travel of it, not two.
TEST(GorvinRuzezeTest, ABounceRisesOneFrameOfItsSpeedInItsFirstFrame) {
    HeroGym gym;
    G* hero = gym.Hero(0);
    gym.Lift(hero, 20.0f);
    gym.Enter(hero, G::kState_DownThrust);
    hero->OnAttackLanded(nullptr, 0x40);
    const tbPhysicsComponentBox2D* body = hero->GetBody();
    ASSERT_NE(body, nullptr);
    const f32 start = body->GetPosition().y;
    gym.Frames(1);
    const f32 first = body->GetPosition().y - start;
    gym.Frames(1);
    const f32 second = body->GetPosition().y - start - first;
    EXPECT_NEAR(first, 37.0f * kFrame, 0.03f);
    EXPECT_LT(first - second, 0.05f) << "the two frames differ only by the gravity's change";
}

TEST(GorvinRuzezeTest, PogoChainCountsOncePerLockAndArmourThreeStoresACharge) {
    HeroGym gym;
    G* hero = gym.Hero(3);
    gym.Lift(hero, 20.0f);
    gym.Enter(hero, G::kState_DownThrust);
    hero->OnAttackLanded(nullptr, 0x40);
    hero->OnAttackLanded(nullptr, 0x40);
    EXPECT_EQ(hero->GetPogoChain(), 1) << "two landings within 1/15 s are one step";
    EXPECT_FLOAT_EQ(hero->GetStoredCharge(), 0.0f);
    gym.Frames(5);
    ASSERT_EQ(hero->GetPlayerState(), G::kState_DownThrust);
    hero->OnAttackLanded(nullptr, 0x40);
    EXPECT_EQ(hero->GetPogoChain(), 0) << "the second step restarts the count";
    EXPECT_FLOAT_EQ(hero->GetStoredCharge(), 10.0f);
    EXPECT_TRUE(hero->GetPaletteFlash()->IsPlaying(2));
    // The charge runs out after ten seconds and the glow goes with it.
    hero->SetStoredCharge(0.05f);
    gym.Frames(10);
    EXPECT_FLOAT_EQ(hero->GetStoredCharge(), 0.0f);
    EXPECT_FALSE(hero->GetPaletteFlash()->IsPlaying(2));
}

TEST(GorvinRuzezeTest, RecoilOfLandedHitsIsScaledByArmourAndState) {
    const struct {
        int32 armour;
        uint32 word;
        f32 scale;
    } cases[] = {{0, 0x800000, 1.0f}, {4, 0x800000, 0.75f}, {0, 0x804000, 0.6f}, {4, 0x804000, 0.6f}};
    HeroGym gym;
    for (const auto& c : cases) {
        G* hero = gym.Hero(c.armour);
        gym.Enter(hero, G::kState_DigSlash);
        hero->GetFlags().SetFlagWord(c.word);
        hero->OnAttackLanded(nullptr, 0x8);
        EXPECT_FLOAT_EQ(hero->GetRecoilSpeed(), -30.0f * c.scale) << c.armour << " 0x" << std::hex << c.word;
    }
}

TEST(GorvinRuzezeTest, GroundDigSlashFreezesOnItsHitAndArmourTwoAddsDamage) {
    HeroGym gym;
    G* hero = gym.Hero(2);
    gym.Enter(hero, G::kState_DigSlash);
    hero->OnAttackLanded(nullptr, 0x1);
    EXPECT_TRUE(hero->IsHitFrozen());
    EXPECT_TRUE(hero->HasLanded());
    EXPECT_TRUE(hero->GetCombat().GetAttackData().HasFlags(0x4000)) << "armour 2 marks every attack";
    const struct { f32 in, out; } hits[] = {{1.0f, 2.0f}, {0.0f, 0.0f}};
    g_sessionManager.ClearFlags();
    for (const auto& h : hits) {
        AttackDef def;
        def.m_damage = h.in;
        AttackData attack(def);
        hero->PrepareHit(attack);
        EXPECT_FLOAT_EQ(attack.GetDamage(), h.out);
    }
}

TEST(GorvinRuzezeTest, LeavingADigSlashOrAPunchGivesBackTheMaskThatStrikesEnemiesAndShots) {
    // The dig reaches only what lies in the ground; what follows it strikes as the hero's own
    // attacks do, so a down thrust after a slash still bounces off an enemy or pops a shot.
    const struct {
        int32 armour, attack;
        bool air;
    } cases[] = {
        {0, G::kState_DigSlash, false},
        {0, G::kState_AirDigSlash, true},
        {8, G::kState_Punch, false},
        {0, G::kState_GritKnuckles, false},
    };
    HeroGym gym;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "state " << c.attack);
        G* hero = gym.Hero(c.armour);
        if (c.air) gym.Lift(hero);
        const uint32 own = hero->GetCombat().GetAttackMask();
        ASSERT_EQ(own & 6u, 6u) << "from the start his blows reach enemies and shots: " << own;
        gym.Enter(hero, c.attack);
        gym.Enter(hero, G::kState_DownThrust);
        EXPECT_EQ(hero->GetCombat().GetAttackMask(), own);
    }
}

TEST(GorvinRuzezeTest, CopyActorKeepsDefaultsAndSkipsItsSetUp) {
    HeroGym gym;
    gym.Screen().Reset(gkEnv::kMode_Stage);
    g_saveSlot.uPlayerArmor = 2;
    G* copy = new G(&gym.Screen().Env(), nullptr, tbVector3(2, 3, 0), 1.0f, 0, true);
    gym.Screen().Env().AddActor(copy);
    EXPECT_TRUE(copy->IsCopyActor());
    EXPECT_FALSE(copy->IsDestroyPending()) << "the copy marker is not the destroy-pending bit";
    EXPECT_EQ(copy->GetPaletteFlash(), nullptr);
    EXPECT_EQ(copy->GetMaxMagic(), 30) << "no armour bonus applied";
    EXPECT_FLOAT_EQ(copy->GetBounceSpeed(0), 37.0f);
}

TEST(GorvinRuzezeTest, CatchModeWithoutTheCompanionSendsHimOnOnce) {
    HeroGym gym;
    G* hero = gym.Hero(0);
    ASSERT_TRUE(hero->IsOnGround());
    hero->SetCatchMode(true, true);
    gym.Enter(hero, Player::kPlayerState_Run);
    EXPECT_EQ(hero->GetState().GetPendingState(), Player::kPlayerState_Idle) << "the change of mode sends him to idle";
    gym.Frames(1);
    EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_Idle);
    EXPECT_FALSE(hero->GetState().IsStatePending()) << "once, not at every entry";
    EXPECT_EQ(hero->GetFlags().GetFlagWord() & ~0x1800Fu, 0u) << "restricted controls";
    EXPECT_EQ(hero->GetLastAnimHash(), tbHash::HashString("idle"));
    EXPECT_TRUE(hero->GetAnim()->IsPlaying("idleLookUp")) << "his own pose changes though no companion is there";
}

// --- Button traces on the floor ---------------------------------------------------------------------

namespace {

/// Presses attack for one frame and holds it for `held` frames in all, then lets go; the
/// states the hero went through, each once.
std::vector<int32> AttackTrace(HeroGym& gym, G* hero, int32 held, int32 after) {
    std::vector<int32> states;
    const auto note = [&] {
        if (states.empty() || states.back() != hero->GetPlayerState()) states.push_back(hero->GetPlayerState());
    };
    hero->SetScriptedInput(Player::kScripted_AttackPressed, true);
    hero->SetScriptedInput(Player::kScripted_AttackHeld, true);
    gym.Frames(1);
    hero->SetScriptedInput(Player::kScripted_AttackPressed, false);
    note();
    for (int32 i = 1; i < held; ++i) {
        gym.Frames(1);
        note();
    }
    hero->SetScriptedInput(Player::kScripted_AttackHeld, false);
    for (int32 i = 0; i < after; ++i) {
        gym.Frames(1);
        note();
    }
    return states;
}

int32 FramesToCharging(HeroGym& gym, G* hero) {
    hero->SetScriptedInput(Player::kScripted_AttackPressed, true);
    hero->SetScriptedInput(Player::kScripted_AttackHeld, true);
    gym.Frames(1);
    hero->SetScriptedInput(Player::kScripted_AttackPressed, false);
    for (int32 i = 0; i < 120; ++i) {
        if (hero->GetPlayerState() == G::kState_Charging) return i;
        gym.Frames(1);
    }
    return -1;
}

}  // namespace

TEST(GorvinRuzezeTest, ChargeHeldSixteenFramesFiresFifteenDoesNot) {
    const struct {
        int32 frames;
        int32 end;
    } cases[] = {{15, Player::kPlayerState_Idle}, {16, G::kState_ChargeRelease}};
    HeroGym gym;
    for (const auto& c : cases) {
        G* hero = gym.Hero(0, G::kUpgrade_Charge);
        ASSERT_GE(FramesToCharging(gym, hero), 0) << "the dig slash ends in the charge";
        for (int32 i = 0; i < 60 && hero->GetAttackHoldTime() < f32(c.frames) / 60.0f - 0.001f; ++i) gym.Frames(1);
        EXPECT_EQ(hero->GetPaletteFlash()->IsPlaying(2), c.frames >= 16) << "the glow starts at 16/60 s";
        hero->SetScriptedInput(Player::kScripted_AttackHeld, false);
        gym.Frames(2);
        EXPECT_EQ(hero->GetPlayerState(), c.end) << c.frames;
    }
}

TEST(GorvinRuzezeTest, ReleasedAttackDuringTheDigSlashDoesNotCharge) {
    HeroGym gym;
    G* hero = gym.Hero(0, G::kUpgrade_Charge);
    const std::vector<int32> states = AttackTrace(gym, hero, 2, 4);
    hero->SetScriptedInput(Player::kScripted_AttackHeld, true);
    gym.Frames(60);
    EXPECT_EQ(states.front(), G::kState_DigSlash);
    EXPECT_NE(hero->GetPlayerState(), G::kState_Charging) << "the hold byte is gone until the next entry";
    hero->SetScriptedInput(Player::kScripted_AttackHeld, false);
    // Without the upgrade the held button never charges.
    G* plain = gym.Hero(0, 0);
    EXPECT_EQ(FramesToCharging(gym, plain), -1);
}

TEST(GorvinRuzezeTest, SwingComboWindowGivesThreeSwingsThenStartsAgain) {
    HeroGym gym;
    G* hero = gym.Hero(7);
    const char* expected[] = {"swing", "swing2", "swing3", "swing"};
    for (const char* name : expected) {
        gym.Enter(hero, G::kState_Swing);
        EXPECT_TRUE(hero->GetAnim()->IsPlaying(name)) << name;
        gym.Frames(20);
    }
    // Past the window the combo starts from the first swing.
    gym.Enter(hero, Player::kPlayerState_Idle);
    gym.Frames(int32(1.3f * 60));
    gym.Enter(hero, G::kState_Swing);
    EXPECT_TRUE(hero->GetAnim()->IsPlaying("swing"));
    gym.Frames(6);
    EXPECT_NE(hero->GetLastSound(), 271) << "no stored charge, no fireball";
    // With a charge stored the swing's projectile frame throws one and spends the charge.
    gym.Enter(hero, Player::kPlayerState_Idle);
    hero->SetStoredCharge(5.0f);
    gym.Enter(hero, G::kState_Swing);
    for (int32 i = 0; i < 6 && hero->GetStoredCharge() > 0.0f; ++i) gym.Frames(1);
    EXPECT_FLOAT_EQ(hero->GetStoredCharge(), 0.0f);
}

TEST(GorvinRuzezeTest, BigStrikeHopsAtMostTwice) {
    HeroGym gym;
    G* hero = gym.Hero(8);
    std::vector<std::string> log;
    auto* target = new CombatFighter(&gym.Screen().Env(), "target", &log, 5.0f, 0xFFFFFFFFu, 0);
    gym.Screen().Env().AddActor(target);
    target->SetPosition(hero->GetPosition() + tbVector3(2.0f, 1.0f, 0.0f));
    target->SetDefenseBox(target->GetPosition(), 1.0f, 1.0f);
    target->hitFlags = 1;
    gym.Frames(1);
    gym.Enter(hero, G::kState_Punch);
    ASSERT_TRUE(hero->GetAnim()->IsPlaying("bigPunch") || hero->GetAnim()->IsPlaying("bigBoot"));
    std::vector<f32> hops;
    for (int32 i = 0; i < 90 && hero->GetPlayerState() == G::kState_Punch; ++i) {
        const uint8 before = hero->GetStrikeHops();
        gym.Frames(1);
        if (hero->GetStrikeHops() != before) hops.push_back(hero->GetBodyVelocity().y);
    }
    ASSERT_LE(hops.size(), 2u);
    ASSERT_GE(hops.size(), 1u);
    EXPECT_NEAR(hops[0], 12.0f, 0.5f);
    if (hops.size() == 2) {
        EXPECT_NEAR(hops[1], 8.0f, 0.5f);
    }
}

TEST(GorvinRuzezeTest, HeavyThrustLandsIntoItsLandingThenTheLandingHook) {
    HeroGym gym;
    G* hero = gym.Hero(7);
    gym.Lift(hero, 6.0f);
    gym.Enter(hero, G::kState_HeavyThrust);
    int32 landing = -1;
    for (int32 i = 0; i < 120 && landing < 0; ++i) {
        gym.Frames(1);
        if (hero->GetPlayerState() == G::kState_HeavyLanding) landing = i;
    }
    ASSERT_GE(landing, 0);
    EXPECT_EQ(hero->GetLastSound(), 262);
    EXPECT_FALSE(hero->GetCombat().IsAttackEnabled());
    gym.Frames(17);
    EXPECT_NE(hero->GetPlayerState(), G::kState_HeavyLanding) << "the landing lasts 16/60 s";
    EXPECT_TRUE(hero->GetCombat().IsAttackEnabled());
}

// --- Relics ------------------------------------------------------------------------------------------

namespace {

/// Counts the achievements unlocked while it lives.
class AchievementLog {
public:
    AchievementLog() {
        s_unlocks.clear();
        tbAchievements::GetInstance()->SetCallbacks(
            nullptr, nullptr, nullptr,
            [](int32 index, const tbAchievements::Record*, float) { s_unlocks.push_back(index); });
    }
    ~AchievementLog() { tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, nullptr); }
    int32 Count(int32 index) const { return int32(std::count(s_unlocks.begin(), s_unlocks.end(), index)); }

private:
    static std::vector<int32> s_unlocks;
};
std::vector<int32> AchievementLog::s_unlocks;

/// A target with an enemy's defence flag, out of the hero's reach; the screen owns it.
CombatFighter* Enemy(PlayerTestScreen& screen) {
    auto* enemy = new CombatFighter(&screen.Env(), "enemy", nullptr, 10.0f, 2u, 0u);
    screen.Env().AddActor(enemy);
    enemy->SetDefenseBox(tbVector3(40.0f, 1.0f, 0.0f), 1.0f, 1.0f);
    return enemy;
}

/// Uses a relic and runs the state it asks for.
void Use(G* hero, int32 type) {
    hero->UseSubWeapon(type);
    hero->GetState().Update(0.0f);
}

}  // namespace

TEST(GorvinRuzezeTest, RelicTableTurnsTypesIntoStatesWithCostsLimitsAndSessionFlags) {
    constexpr int32 kNone = -1;
    const struct {
        int32 type;
        std::vector<int32> flags;
        int32 filled;  ///< a registry group held full by live objects
        uint32 chalice;
        int32 state;  ///< 0: he stays idle
        int32 magic;  ///< left of 30
    } cases[] = {
        {1, {}, kNone, 0, 96, 26},
        {2, {}, kNone, 0, 105, 22},
        {4, {}, kNone, 0, 106, 24},
        {5, {}, kNone, 0, 103, 22},
        {6, {}, kNone, 0, 104, 24},
        {8, {}, kNone, 0, 97, 26},
        {10, {}, kNone, 0, 108, 24},
        {3, {}, kNone, 0, 99, 28},
        {7, {}, kNone, 0, 107, 30},  // the clarion spends when its intro ends
        {9, {}, kNone, 0, 101, 24},
        {11, {}, kNone, 1, 109, 30},
        {12, {}, kNone, 2, 110, 30},
        {11, {}, kNone, 0, 0, 30},
        {0, {}, kNone, 0, 0, 30},
        {13, {}, kNone, 0, 0, 30},
        // Full groups refuse, and cost nothing; their session flags lift the limit.
        {1, {}, FighterData::kGroup_FireShot, 0, 0, 30},
        {1, {179}, FighterData::kGroup_FireShot, 0, 96, 26},
        {4, {}, FighterData::kGroup_AnchorAndOrb, 0, 0, 30},
        {10, {}, FighterData::kGroup_AnchorAndOrb, 0, 0, 30},
        {10, {177}, FighterData::kGroup_AnchorAndOrb, 0, 108, 24},
        {5, {}, FighterData::kGroup_Coin, 0, 0, 30},
        {6, {}, FighterData::kGroup_TrundleCog, 0, 0, 30},
        {6, {176}, FighterData::kGroup_TrundleCog, 0, 104, 24},
        // Free, halved, doubled, and free one by one.
        {8, {75}, kNone, 0, 97, 30},
        {2, {76}, kNone, 0, 105, 26},
        {8, {77}, kNone, 0, 97, 22},
        {8, {13}, kNone, 0, 97, 30},
        {2, {7}, kNone, 0, 105, 30},
        {2, {8}, kNone, 0, 105, 22},
    };
    HeroGym gym;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " group " << c.filled);
        g_sessionManager.ClearFlags();
        g_saveSlot.rChaliceContents[0] = g_saveSlot.rChaliceContents[1] = c.chalice;
        G* hero = gym.Hero(0);
        for (int32 flag : c.flags) g_sessionManager.SetFlag(flag, true);
        hero->SetMagic(30);
        if (c.filled != kNone) {
            for (int32 i = 0; i < FighterData::GetCapacity(c.filled); ++i) {
                hero->GetRelics().Register(c.filled,
                                           gym.Screen().Env().AddActor(new tbActor(&gym.Screen().Env(), nullptr)));
            }
        }
        Use(hero, c.type);
        EXPECT_EQ(hero->GetPlayerState(), c.state == 0 ? int32(Player::kPlayerState_Idle) : c.state);
        EXPECT_EQ(hero->GetMagic(), c.magic);
        EXPECT_FLOAT_EQ(hero->GetAttackHoldTime(), 0.0f);
    }
    g_sessionManager.ClearFlags();
    g_saveSlot.rChaliceContents[0] = g_saveSlot.rChaliceContents[1] = 0;
}

TEST(GorvinRuzezeTest, EmptyChaliceRefusesOnceWhileTheSoundPlaysAndClearsTheBuffers) {
    HeroGym gym;
    g_saveSlot.rChaliceContents[0] = 0;
    G* hero = gym.Hero(0);
    Use(hero, 11);
    EXPECT_EQ(hero->GetPlayerState(), int32(Player::kPlayerState_Idle));
    EXPECT_EQ(hero->GetLastSound(), 316);
    EXPECT_EQ(hero->GetRelicBuffer(), 0);
}

TEST(GorvinRuzezeTest, AnchorFliesAsALiveObjectAndTwoBlockTheThird) {
    HeroGym gym;
    G* hero = gym.Hero(0);
    hero->SetMagic(30);
    Use(hero, 4);
    EXPECT_EQ(hero->GetRelics().CountLive(FighterData::kGroup_AnchorAndOrb), 1);
    EXPECT_EQ(hero->GetLastSound(), 315);
    int32 frames = 0;
    while (hero->GetPlayerState() == G::kState_Anchor && frames < 120) {
        gym.Frames(1);
        ++frames;
    }
    EXPECT_EQ(hero->GetPlayerState(), int32(Player::kPlayerState_Idle)) << "the throw ends on the ground";
    EXPECT_LT(frames, 40);
    Use(hero, 4);
    gym.Frames(30);
    Use(hero, 4);
    EXPECT_EQ(hero->GetPlayerState(), int32(Player::kPlayerState_Idle)) << "two anchors alive";
    EXPECT_EQ(hero->GetMagic(), 18);
    gym.Frames(200);
    EXPECT_EQ(hero->GetRelics().CountLive(FighterData::kGroup_AnchorAndOrb), 0) << "they end after 3 s";
}

TEST(GorvinRuzezeTest, ChaliceContentsHealGuardOrGlowAndEmptyTheChalice) {
    const struct {
        uint32 content;
        bool keep;  ///< session flag 198
        int32 effect;
        uint32 sampled;
        f32 invulnerable;
    } cases[] = {
        {1, false, 134, 1, 2.0f},
        {2, false, 135, 2, 11.2f},
        {3, false, 136, 4, 2.0f},
        {2, true, 135, 2, 11.2f},
    };
    HeroGym gym;
    AchievementLog achievements;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        g_sessionManager.ClearFlags();
        if (c.keep) g_sessionManager.SetFlag(198, true);
        g_saveSlot.uIchorsSampled = 0;
        g_saveSlot.rChaliceContents[1] = c.content;
        G* hero = gym.Hero(0);
        hero->SetMagic(3);
        Use(hero, 12);
        EXPECT_EQ(hero->GetPlayerState(), int32(G::kState_SecondChalice));
        EXPECT_EQ(hero->GetChaliceEffectKind(), c.effect);
        EXPECT_EQ(g_saveSlot.uIchorsSampled, c.sampled);
        EXPECT_EQ(g_saveSlot.rChaliceContents[1], c.keep ? c.content : 0u);
        EXPECT_NEAR(hero->GetInvulnerability(), c.invulnerable, 1e-5f);
        EXPECT_EQ(hero->GetMagic(), c.content == 1 ? hero->GetMaxMagic() : 3);
        // A sparkle falls from above his head at once; at 0.2 s six pieces circle him.
        const tbVector3 at = hero->GetPosition();
        // Sparkle pieces within `reach` of the point `dy` above him.
        auto sparkles = [&](f32 dy, f32 reach) {
            int32 n = 0;
            for (DebrisEffect* piece : tbRootChildren::OfClass<DebrisEffect>(gym.Screen().Env())) {
                if (piece->GetAnimIndex() != DebrisEffect::kAnim_SparklePalette) continue;
                const tbVector3 d = piece->GetPosition() - at - tbVector3(0.0f, dy, 0.0f);
                if (std::sqrt(d.x * d.x + d.y * d.y) < reach) ++n;
            }
            return n;
        };
        EXPECT_EQ(sparkles(2.8f, 0.5f), 1);
        gym.Frames(15);
        EXPECT_EQ(sparkles(0.0f, 2.5f), 6) << "the ring of radius 1.8";
        gym.Frames(65);
        EXPECT_EQ(hero->GetPlayerState(), int32(Player::kPlayerState_Idle)) << "done after 1.2 s";
    }
    EXPECT_EQ(achievements.Count(5), 0);
    g_saveSlot.uIchorsSampled = 3;
    g_saveSlot.rChaliceContents[0] = 3;
    Use(gym.Hero(0), 11);
    EXPECT_EQ(achievements.Count(5), 1) << "all three contents tasted";
    g_sessionManager.ClearFlags();
    g_saveSlot.uIchorsSampled = 0;
}

TEST(GorvinRuzezeTest, WaverBroochPhasesForTwoSecondsAndAHitEndsItAtOnce) {
    HeroGym gym;
    for (bool hit : {false, true}) {
        SCOPED_TRACE(hit);
        G* hero = gym.Hero(0);
        hero->SetMagic(30);
        Use(hero, 2);
        gym.Frames(48);
        EXPECT_EQ(hero->GetPlayerState(), G::kState_WaverBrooch) << "the phase starts after 0.8 s";
        gym.Frames(2);
        EXPECT_EQ(hero->GetPlayerState(), int32(Player::kPlayerState_Idle));
        EXPECT_NEAR(hero->GetWaverTimer(), 2.0f, 0.05f);
        EXPECT_NEAR(hero->GetInvulnerableBlink(), 2.0f, 0.05f);
        if (hit) {
            gym.Frames(30);
            hero->SetInvulnerableBlink(0.0f);
            gym.Frames(1);
            EXPECT_FLOAT_EQ(hero->GetWaverTimer(), 0.0f) << "whatever was left of it";
            EXPECT_NE(hero->GetLastSound(), 318);
        } else {
            gym.Frames(130);
            EXPECT_FLOAT_EQ(hero->GetWaverTimer(), 0.0f);
            EXPECT_EQ(hero->GetLastSound(), 318) << "the phase ran out";
        }
    }
}

TEST(GorvinRuzezeTest, MoneyTakenWhilePhasedOverHazardsCountsTowardItsAchievement) {
    AchievementLog achievements;
    HeroGym gym;
    // A hazard 3 below the floor at x 2; none under x -14.
    const auto hazard = [&] {
        gym.Screen().AddBlock(tbVector3(2.0f, -4.0f, 0.0f), tbVector3(1.5f, 0.5f, 1.0f), kPhysCategory_Hazard);
    };
    const struct {
        f32 x;
        bool phased;
        uint32 counted;
    } cases[] = {{2.0f, true, 1500}, {2.0f, false, 0}, {-14.0f, true, 0}};
    for (const auto& c : cases) {
        SaveManager::GetSaveSlot().uPhaseMoney = 0;
        G* hero = gym.Hero(0, 0, c.x);
        hazard();
        if (c.phased) {
            hero->SetMagic(30);
            Use(hero, 2);
            gym.Frames(50);
            ASSERT_GT(hero->GetWaverTimer(), 0.0f);
        }
        hero->AddMoney(1500);
        EXPECT_EQ(SaveManager::GetSaveSlot().uPhaseMoney, c.counted) << c.x << " " << c.phased;
    }
    EXPECT_EQ(achievements.Count(21), 0) << "1500 is not above 2000";
    SaveManager::GetSaveSlot().uPhaseMoney = 1500;
    G* hero = gym.Hero(0, 0, 2.0f);
    hazard();
    hero->SetMagic(30);
    Use(hero, 2);
    gym.Frames(50);
    hero->AddMoney(600);
    EXPECT_EQ(SaveManager::GetSaveSlot().uPhaseMoney, 2100u);
    EXPECT_EQ(achievements.Count(21), 1);
}

TEST(GorvinRuzezeTest, PhaseKillsAndDaggerKillsCountTowardTheirRelics) {
    HeroGym gym;
    AchievementLog achievements;
    G* hero = gym.Hero(0);
    CombatFighter* enemy = Enemy(gym.Screen());
    tbActorWatch enemyWatch(enemy);
    g_saveSlot.uSubweaponTypeKill = 0;
    hero->SetMagic(30);
    Use(hero, 2);
    gym.Frames(60);
    ASSERT_GT(hero->GetWaverTimer(), 0.0f);
    ASSERT_FALSE(enemyWatch.IsDeleted());
    hero->OnAttackLanded(&enemy->Core(), 0x201);
    EXPECT_EQ(g_saveSlot.uSubweaponTypeKill, 1u << 2);

    // Three dagger kills without touching idle unlock the feat once.
    gym.Lift(hero);
    for (int32 kill = 1; kill <= 4; ++kill) {
        Use(hero, 8);
        ASSERT_EQ(hero->GetPlayerState(), G::kState_RotorDagger);
        ASSERT_FALSE(enemyWatch.IsDeleted());
        hero->OnAttackLanded(&enemy->Core(), 0x201);
        EXPECT_EQ(hero->GetPropellerKills(), kill);
    }
    EXPECT_NE(g_saveSlot.uSubweaponTypeKill & (1u << 8), 0u);
    EXPECT_EQ(achievements.Count(26), 1);
    g_saveSlot.uSubweaponTypeKill = 0;
}

TEST(GorvinRuzezeTest, RotorDaggerDashesThenRisesOnAHitOrEndsOnTheGround) {
    HeroGym gym;
    G* hero = gym.Hero(0);
    hero->SetMagic(30);
    const f32 x0 = hero->GetPosition().x;
    Use(hero, 8);
    gym.Frames(12);
    EXPECT_EQ(hero->GetPlayerState(), G::kState_RotorDagger);
    EXPECT_NEAR(hero->GetPosition().x - x0, 20.0f * 12.0f / 60.0f, 0.3f);
    int32 dashFrames = 12;
    while (hero->GetPlayerState() == G::kState_RotorDagger && dashFrames < 120) {
        gym.Frames(1);
        ++dashFrames;
    }
    EXPECT_GE(dashFrames, 24) << "the dash runs 0.4 s of its pose";
    EXPECT_EQ(hero->GetPlayerState(), int32(Player::kPlayerState_Idle)) << "the landing hook ends it";

    // A hit that stops the dash sends him up: 13 the first two times, 4 the third.
    gym.Lift(hero, 20.0f);
    const f32 rises[] = {13.0f, 13.0f, 4.0f};
    for (f32 rise : rises) {
        Use(hero, 8);
        hero->OnAttackLanded(nullptr, 0x4);
        hero->GetState().Update(0.0f);
        ASSERT_EQ(hero->GetPlayerState(), G::kState_RotorDaggerEnd);
        EXPECT_NEAR(hero->GetBodyVelocity().y, rise, 1e-4f);
    }
    EXPECT_EQ(hero->GetPropellerAirUses(), 3);
}

TEST(GorvinRuzezeTest, FishingRodNeedsTheGroundAndAnAirThrowEndsInAFall) {
    HeroGym gym;
    G* hero = gym.Hero(0);
    hero->SetMagic(30);
    gym.Lift(hero, 30.0f);
    Use(hero, 9);
    EXPECT_EQ(hero->GetPlayerState(), int32(Player::kPlayerState_Fall)) << "no cast in the air";
    Use(hero, 4);
    ASSERT_EQ(hero->GetPlayerState(), G::kState_Anchor);
    EXPECT_EQ(hero->GetFlags().GetFlagWord() & 0xFFFF0000u, 0x490880u & 0xFFFF0000u);
    gym.Frames(17);
    EXPECT_EQ(hero->GetPlayerState(), G::kState_Anchor);
    gym.Frames(3);
    EXPECT_EQ(hero->GetPlayerState(), int32(Player::kPlayerState_Fall)) << "an air throw ends in a fall";
}

TEST(GorvinRuzezeTest, KnuckleChainRisesAfterTheFourthStrikeOnThingsWithoutADefenceShape) {
    HeroGym gym;
    for (bool onEnemies : {false, true}) {
        SCOPED_TRACE(onEnemies);
        G* hero = gym.Hero(0);
        hero->SetMagic(30);
        CombatFighter* enemy = Enemy(gym.Screen());
        tbActorWatch enemyWatch(enemy);
        int32 rose = 0;
        for (int32 strike = 1; strike <= 5 && !rose; ++strike) {
            Use(hero, 3);
            ASSERT_EQ(hero->GetPlayerState(), G::kState_GritKnuckles) << strike;
            ASSERT_FALSE(enemyWatch.IsDeleted());
            CombatCore* target = onEnemies ? &enemy->Core() : nullptr;
            hero->GetCombat().OnAttackLanded(target, hero->GetCombat().GetAttackData(), 0x81, 0, 0);
            for (int32 i = 0; i < 30; ++i) {
                gym.Frames(1);
                if (hero->GetPlayerState() == G::kState_KnuckleRise) rose = strike;
                if (hero->GetPlayerState() != G::kState_GritKnuckles) break;
                if (hero->GetFlags().GetFlagWord() & 0x400u) break;  // spent: the next press chains
            }
            if (!rose) {
                EXPECT_EQ(hero->GetKnuckleChain(), onEnemies ? 1 : strike);
            }
        }
        if (onEnemies) {
            EXPECT_EQ(rose, 0) << "strikes on enemies start the chain again";
        } else {
            EXPECT_EQ(rose, 4);
            EXPECT_NEAR(hero->GetBodyVelocity().y, 15.0f, 0.5f);
        }
    }
}

TEST(GorvinRuzezeTest, ClarionBlowsEightNotesSpendsAfterItsIntroAndCountsItsKills) {
    HeroGym gym;
    AchievementLog achievements;
    G* hero = gym.Hero(0);
    CombatFighter* enemy = Enemy(gym.Screen());
    tbActorWatch enemyWatch(enemy);
    g_saveSlot.uSubweaponTypeKill = 0;
    hero->SetMagic(30);
    Use(hero, 7);
    ASSERT_EQ(hero->GetPlayerState(), G::kState_Clarion);
    EXPECT_TRUE(hero->IsHornBlowing());
    const f32 y0 = hero->GetPosition().y;
    gym.Frames(30);
    EXPECT_EQ(hero->GetMagic(), 30) << "still in the intro";
    EXPECT_GT(hero->GetPosition().y, y0) << "he rises through the first two loops";
    int32 frames = 0;
    while (hero->GetMagic() == 30 && frames++ < 120) gym.Frames(1);
    EXPECT_EQ(hero->GetMagic(), 10);
    EXPECT_EQ(hero->GetLastSound(), 334);
    gym.Frames(40);
    EXPECT_EQ(hero->GetHornNotes(), 8) << "one every 1/15 s for half a second";
    for (int32 kill = 1; kill <= 6; ++kill) {
        ASSERT_FALSE(enemyWatch.IsDeleted());
        hero->OnAttackLanded(&enemy->Core(), 0x201);
    }
    EXPECT_EQ(hero->GetHornKills(), 6);
    EXPECT_EQ(achievements.Count(27), 1) << "at the fifth kill only";
    EXPECT_NE(g_saveSlot.uSubweaponTypeKill & (1u << 7), 0u);
    gym.Frames(120);
    EXPECT_NE(hero->GetPlayerState(), G::kState_Clarion);
    g_saveSlot.uSubweaponTypeKill = 0;
}

TEST(GorvinRuzezeTest, FishingLineIsTheHerosChildAndNeverOutlivesTheCast) {
    HeroGym gym;
    G* hero = gym.Hero(0);
    hero->SetMagic(30);
    Use(hero, 9);
    ASSERT_EQ(hero->GetPlayerState(), G::kState_FishingRod);
    FishingLine* line = hero->GetFishingLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetParent(), hero);
    EXPECT_EQ(hero->GetMagic(), 24);
    // Leaving the cast before the line has ended itself unlinks and deletes it.
    hero->RequestPlayerState(Player::kPlayerState_Idle);
    gym.Frames(1);
    EXPECT_EQ(hero->GetFishingLine(), nullptr);
    EXPECT_TRUE(hero->GetChildren().IsEmpty());

    // A line that lands on the gym floor reels in by itself: the rod comes up and he stands again.
    Use(hero, 9);
    ASSERT_EQ(hero->GetPlayerState(), G::kState_FishingRod);
    int32 frames = 0;
    while (hero->GetPlayerState() != Player::kPlayerState_Idle && frames++ < 120) gym.Frames(1);
    EXPECT_EQ(hero->GetPlayerState(), int32(Player::kPlayerState_Idle));
    EXPECT_TRUE(hero->GetChildren().IsEmpty());
}

TEST(GorvinRuzezeTest, CogAndOrbRelicsThrowTheirObjectsIntoTheirSlots) {
    HeroGym gym;
    G* hero = gym.Hero(0);
    hero->SetMagic(30);
    Use(hero, 6);
    ASSERT_EQ(hero->GetRelics().CountLive(FighterData::kGroup_TrundleCog), 1);
    EXPECT_EQ(hero->GetLastSound(), 331);
    gym.Frames(60);
    Use(hero, 6);
    EXPECT_EQ(hero->GetPlayerState(), int32(Player::kPlayerState_Idle)) << "one cog at a time";
    gym.Frames(400);
    EXPECT_EQ(hero->GetRelics().CountLive(FighterData::kGroup_TrundleCog), 0) << "it goes after its wait";

    hero->SetMagic(30);
    Use(hero, 10);
    EXPECT_EQ(hero->GetRelics().CountLive(FighterData::kGroup_AnchorAndOrb), 1);
    EXPECT_EQ(hero->GetLastSound(), 450);
    gym.Frames(20);
    Use(hero, 4);
    EXPECT_EQ(hero->GetRelics().CountLive(FighterData::kGroup_AnchorAndOrb), 2) << "an orb and an anchor";
    gym.Frames(20);
    Use(hero, 10);
    EXPECT_EQ(hero->GetMagic(), 30 - 6 - 6) << "the two fill the shared slots";
    gym.Frames(200);
    EXPECT_EQ(hero->GetRelics().CountLive(FighterData::kGroup_AnchorAndOrb), 0);
}

TEST(GorvinRuzezeTest, BackFromTheDeathTallyUnderFlag71HeBringsTheBagBeacon) {
    for (const bool fromTally : {true, false}) {
        HeroGym gym;
        // The flow walks through the tally (or the title) into a level state before he is built.
        for (const int32 state :
             {fromTally ? int32(GAMESTATE_MENU_DEATHTALLY) : int32(GAMESTATE_MENU_TITLE), int32(GAMESTATE_PLAINS)}) {
            tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f);
            for (int32 i = 0; i < 10 && tbGameFlow::GetState() != state; ++i) tbGameFlow::Update(kFrame);
        }
        ASSERT_EQ(tbGameFlow::GetPreviousState() == int32(GAMESTATE_MENU_DEATHTALLY), fromTally);
        g_sessionManager.SetFlag(71, true);
        g_saveSlot.uPlayerType = 0;
        G* hero = new G(&gym.Screen().Env(), nullptr, tbVector3(2.0f, 4.0f, 0.0f), 1.0f, 0);
        gym.Screen().Env().AddActor(hero);
        gym.Frames(1);
        EXPECT_EQ(tbRootChildren::CountLiveOfClass<BagRetrievalBeacon>(gym.Screen().Env()), fromTally ? 1 : 0)
            << "from the tally " << fromTally;
    }
}

TEST(GorvinRuzezeTest, ASecondPlayerStartsWithTheRelicOfHisJoinRecordWhenItIsCollected) {
    const struct {
        int32 relic;
        uint64 collected;
        int32 chosen, slot;
    } cases[] = {{5, (1u << 5) | (1u << 1), 5, 3}, {5, 1u << 1, 1, 0}, {13, (1u << 1), 1, 0}, {5, 0, 0, 3}};
    for (const auto& c : cases) {
        HeroGym gym;
        g_saveSlot.uPlayerType = 0;
        g_saveSlot.uSubWeaponCollected = c.collected;
        g_saveSlot.uPlayerSubWeaponCurrent = 2;
        JoinRecord& record = g_sessionManager.GetJoinRecord(1);
        record.m_relic = c.relic;
        record.m_relicSlot = 3;
        G* second = new G(&gym.Screen().Env(), nullptr, tbVector3(2.0f, 4.0f, 0.0f), 1.0f, 1);
        gym.Screen().Env().AddActor(second);
        EXPECT_EQ(second->GetSubWeaponType(), c.chosen) << c.relic << " " << c.collected;
        EXPECT_EQ(g_sessionManager.GetJoinRecord(1).m_relicSlot, c.slot) << c.relic << " " << c.collected;
        EXPECT_EQ(g_saveSlot.uPlayerSubWeaponCurrent, 2u) << "player 0's relic is left alone";
        g_sessionManager.ResetJoinRecords();
    }
}

}  // namespace GorvinRuzezeTests
