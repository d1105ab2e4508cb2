#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ReaperTestGym.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "data/tbPakFile.h"
#include "effects/PaletteFlashComponent.h"
#include "framework/EntityFactory.h"
#include "framework/PaletteManager.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "heroes/DaveravEruzar.h"
#include "heroes/FighterData.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbStateComponent.h"
#include "tbSampleHero.h"
#include "player/PlayerRules.h"
#include "tbSampleDataCopy.h"
#include "tbTestFrame.h"

namespace DaveravEruzarTests {

namespace {

using R = DaveravEruzar;

AttackData Hit(f32 damage) {
    AttackDef def;
    def.m_damage = damage;
    def.m_type = 1;
    return AttackData(def);
}

/// A plain actor that stands for a live curio object in the fighter record.
tbActor* LiveObject(ReaperTestGym& gym) {
    auto* object = new tbActor(&gym.Screen().Env(), nullptr);
    gym.Screen().Env().AddActor(object);
    return object;
}

constexpr int32 kHubState = 117;
constexpr int32 kPetType = 318;

int32 NoWorlds(int32, int32) { return 0; }

int32 Pending(R* reaper) {
    return reaper->GetState().IsStatePending() ? reaper->GetState().GetPendingState() : reaper->GetPlayerState();
}

}  // namespace

TEST(DaveravEruzarTest, TheFactoryBuildsTheReaperForHeroTypeTwo) {
    ReaperTestGym gym;
    gkEnvPlayer* built =
        EntityFactory::CreatePlayer(2, 0, &gym.Screen().Env(), nullptr, 1, tbVector3(), tbVector3(), 0.0f, 0);
    ASSERT_NE(built, nullptr);
    R* reaper = dynamic_cast<R*>(built->GetActor());
    ASSERT_NE(reaper, nullptr);
    gym.Screen().Env().AddActor(reaper);
    EXPECT_EQ(reaper->GetCharacterType(), 2);
    EXPECT_FLOAT_EQ(reaper->GetLadderClimbSpeed(), 7.0f);
    EXPECT_EQ(reaper->GetMaxMagic(), 40);
    EXPECT_EQ(reaper->GetMagic(), 40);
    EXPECT_FALSE(reaper->IsSecondCycle());
    EXPECT_NE(reaper->GetLanternFlames(), nullptr);
    EXPECT_NE(reaper->GetPaletteFlash(), nullptr);
    EXPECT_NE(reaper->GetBlinkTrail(), nullptr);
}

TEST(DaveravEruzarTest, SessionFlagsScaleLadderRunAndDash) {
    const struct {
        int32 flags[2];
        f32 ladder, run, factor;
    } cases[] = {
        {{-1, -1}, 7.0f, 1.0f, 1.0f},   {{163, -1}, 14.0f, 1.0f, 1.0f}, {{163, 164}, 56.0f, 1.0f, 1.0f},
        {{161, -1}, 7.0f, 1.5f, 1.0f},  {{161, 162}, 7.0f, 4.5f, 1.0f}, {{167, -1}, 7.0f, 1.0f, 1.5f},
        {{167, 168}, 7.0f, 1.0f, 2.0f},
    };
    for (const auto& c : cases) {
        g_sessionManager.ClearFlags();
        for (int32 flag : c.flags) {
            if (flag >= 0) g_sessionManager.SetFlag(flag, true);
        }
        EXPECT_FLOAT_EQ(R::ScaleLadderSpeed(7.0f), c.ladder) << c.flags[0] << " " << c.flags[1];
        EXPECT_FLOAT_EQ(R::ScaledMovement().maxRunSpeed, kReaperMovement.maxRunSpeed * c.run) << c.flags[0];
        EXPECT_FLOAT_EQ(R::ComputeSpeedFactor(), c.factor) << c.flags[0] << " " << c.flags[1];
    }
    g_sessionManager.ClearFlags();
}

TEST(DaveravEruzarTest, DarknessMaximumFollowsUpgradesAndChallengeStagesKeepTheirOwn) {
    // The maximum is 40 + 20 per upgrade, three counted. A challenge stage keeps what the player
    // base left unless that is 50, which is what the base leaves there before the challenge's
    // own rules run: so the meter is the computed one there too.
    const struct {
        uint32 upgrades;
        int32 mode;
        int32 max;
    } cases[] = {
        {0, gkEnv::kMode_Stage, 40},     {1, gkEnv::kMode_Stage, 60},     {3, gkEnv::kMode_Stage, 100},
        {7, gkEnv::kMode_Stage, 100},    {0, gkEnv::kMode_Challenge, 40}, {1, gkEnv::kMode_Challenge, 60},
        {2, gkEnv::kMode_Challenge, 80},
    };
    for (const auto& c : cases) {
        ReaperTestGym gym({}, c.mode);
        g_saveSlot.uPlayerMagicUpgrade = c.upgrades;
        R* reaper = gym.Reaper();
        EXPECT_EQ(reaper->GetMaxMagic(), c.max) << c.upgrades << " mode " << c.mode;
        EXPECT_EQ(reaper->GetMagic(), c.max) << c.upgrades << " mode " << c.mode;
    }
}

TEST(DaveravEruzarTest, CurioCostsFollowTheSessionModifiersAndTheFreeRelicByte) {
    ReaperTestGym gym;
    R* reaper = gym.Reaper();
    // Curio 13 costs 10, 20 costs 25, 24 costs 6: flag 75 frees them, 76 halves (at least 1),
    // 77 doubles.
    const struct {
        int32 flag;
        bool free;
        int32 costs[3];
    } cases[] = {
        {-1, false, {10, 25, 6}},  {75, false, {0, 0, 0}}, {76, false, {5, 12, 3}},
        {77, false, {20, 50, 12}}, {-1, true, {0, 0, 0}},
    };
    const int32 curios[3] = {13, 20, 24};
    for (const auto& c : cases) {
        g_sessionManager.ClearFlags();
        if (c.flag >= 0) g_sessionManager.SetFlag(c.flag, true);
        reaper->SetFreeRelic(c.free);
        for (int32 i = 0; i < 3; ++i) {
            EXPECT_EQ(R::GetCurioCost(curios[i]), cases[0].costs[i]) << "the raw cost takes no modifier";
            EXPECT_EQ(reaper->GetCurioUseCost(curios[i]), c.costs[i]) << "flag " << c.flag << " curio " << curios[i];
        }
    }
    reaper->SetFreeRelic(false);
    g_sessionManager.ClearFlags();

    // Paying a curio takes its darkness; in the second cycle half of it comes out of his health.
    reaper->SetMagic(40);
    EXPECT_TRUE(reaper->SpendMagicForRelic(20));
    EXPECT_EQ(reaper->GetMagic(), 15);
}

TEST(DaveravEruzarTest, UsingACurioAsksDarknessHonoursItsLiveLimitAndDismissesTheSkeleton) {
    ReaperTestGym gym;
    // The stone's bundle comes with the first hero's.
    std::string error;
    ASSERT_TRUE(tbSampleHero::Write(".", &error)) << error;
    R* reaper = gym.Reaper();

    // Too little darkness: the refusal sound and no move; the free-relic byte lets it through.
    reaper->SetMagic(9);
    reaper->UseRelic(13);
    EXPECT_EQ(reaper->GetLastSound(), kPlayerSound_Refused);
    EXPECT_EQ(Pending(reaper), Player::kPlayerState_Idle);
    reaper->SetFreeRelic(true);
    reaper->UseRelic(13);
    EXPECT_EQ(Pending(reaper), 102);
    EXPECT_FLOAT_EQ(reaper->GetDarknessTimer(), 2.0f);
    reaper->SetFreeRelic(false);
    gym.Frames(30);

    // Stones: two may live, four with the upgrade; over the limit nothing happens, silently.
    reaper->SetMagic(40);
    FighterData& fighter = reaper->GetFighterData();
    fighter.Register(FighterData::kGroup_Stone, LiveObject(gym));
    fighter.Register(FighterData::kGroup_Stone, LiveObject(gym));
    const int32 soundBefore = reaper->GetLastSound();
    reaper->UseRelic(19);
    EXPECT_EQ(Pending(reaper), Player::kPlayerState_Idle);
    EXPECT_EQ(reaper->GetLastSound(), soundBefore);
    g_saveSlot.rSubWeaponUpgradeLevel[19] = 1;
    reaper->UseRelic(19);
    EXPECT_EQ(Pending(reaper), 108);
    gym.Frames(30);

    // With the skeleton out, its curio dismisses it even on an empty meter.
    reaper->SetMagic(0);
    fighter.Register(FighterData::kGroup_Summon, LiveObject(gym));
    reaper->UseRelic(23);
    EXPECT_EQ(Pending(reaper), R::kState_SkeletonDismiss);
}

TEST(DaveravEruzarTest, AThrownCurioSpendsItsDarknessOnlyAtItsReleaseFrame) {
    const struct {
        int32 curio;
        int32 group;
    } cases[] = {{13, FighterData::kGroup_Sickle},
                 {14, FighterData::kGroup_Wheel},
                 {19, FighterData::kGroup_Stone},
                 {24, FighterData::kGroup_Caltrops}};
    for (const auto& c : cases) {
        ReaperTestGym gym;
        // The stone's bundle comes with the first hero's.
        std::string error;
        ASSERT_TRUE(tbSampleHero::Write(".", &error)) << error;
        R* reaper = gym.Reaper();
        gym.Frames(2);
        g_saveSlot.rSubWeaponUpgradeLevel[c.curio] = 2;
        const int32 cost = R::GetCurioCost(c.curio);
        const int32 magic = reaper->GetMagic();
        const int32 statBefore = g_saveSlot.rStats[c.curio + 1];
        reaper->UseRelic(c.curio);
        gym.Frames(2);
        EXPECT_EQ(g_saveSlot.rStats[c.curio + 1], statBefore + cost) << "counted on entry, curio " << c.curio;
        EXPECT_EQ(reaper->GetMagic(), magic) << "nothing spent before the release, curio " << c.curio;
        int32 frames = 0;
        while (!reaper->IsCurioReleased() && frames++ < 60) gym.Frames(1);
        ASSERT_TRUE(reaper->IsCurioReleased()) << c.curio;
        EXPECT_EQ(reaper->GetMagic(), magic - cost) << c.curio;
        EXPECT_EQ(reaper->GetFighterData().CountLive(c.group), 1) << c.curio;
        gym.Frames(2);
        EXPECT_EQ(reaper->GetMagic(), magic - cost) << "one pose releases once, curio " << c.curio;
        g_saveSlot.rSubWeaponUpgradeLevel[c.curio] = 0;
    }
}

TEST(DaveravEruzarTest, ACurioPoseInterruptedBeforeItsReleaseSpendsNothing) {
    ReaperTestGym gym;
    R* reaper = gym.Reaper();
    gym.Frames(2);
    const int32 magic = reaper->GetMagic();
    const int32 statBefore = g_saveSlot.rStats[25];
    reaper->UseRelic(24);
    gym.Frames(2);
    ASSERT_EQ(reaper->GetPlayerState(), R::kCurioState_Caltrops);
    // Something outside the pose (a hurt, a scene) takes the hero before the release frame.
    reaper->FindComponent<tbStateComponent>()->SetState(Player::kPlayerState_Idle, true);
    gym.Frames(30);
    EXPECT_EQ(reaper->GetMagic(), magic);
    EXPECT_EQ(g_saveSlot.rStats[25], statBefore + R::GetCurioCost(24));
    EXPECT_EQ(reaper->GetFighterData().CountLive(FighterData::kGroup_Caltrops), 0);
}

TEST(DaveravEruzarTest, TheSecondCycleTradesDarknessForHealthAndScalesDamage) {
    ReaperTestGym gym;
    g_saveSlot.uGameCompleteCount = 1;
    R* reaper = gym.Reaper();
    ASSERT_TRUE(reaper->IsSecondCycle());
    EXPECT_TRUE(reaper->IsDamageScaled());
    EXPECT_FLOAT_EQ(reaper->GetDamageFactor(), 16.0f);
    CombatCore& combat = reaper->GetCombat();

    // Paying from health never kills: what would leave nothing leaves one.
    const struct {
        f32 health;
        int32 spend;
        f32 left;
    } spends[] = {{1.5f, 3, 1.5f}, {3.0f, 5, 1.0f}, {10.0f, 4, 6.0f}};
    for (const auto& s : spends) {
        combat.SetHealth(s.health);
        EXPECT_TRUE(reaper->SpendMagic(s.spend));
        EXPECT_FLOAT_EQ(combat.GetHealth(), s.left) << s.health << " spend " << s.spend;
    }
    // Darkness pickups heal: 12 -> 12, 30 -> 60, 60 -> 30, else half as much again.
    const struct {
        int32 amount;
        f32 healed;
    } heals[] = {{12, 12.0f}, {30, 60.0f}, {60, 30.0f}, {4, 6.0f}};
    for (const auto& h : heals) {
        combat.SetMaxHealth(200.0f);
        combat.SetHealth(10.0f);
        reaper->AddMagic(h.amount);
        EXPECT_FLOAT_EQ(combat.GetHealth(), 10.0f + h.healed) << h.amount;
    }
    // A curio costs half its darkness in health.
    combat.SetHealth(50.0f);
    EXPECT_TRUE(reaper->SpendMagicForRelic(20));
    EXPECT_FLOAT_EQ(combat.GetHealth(), 38.0f);
    // Hits: 1 becomes 20, 2 and more times 15, anything else is left.
    const struct { f32 damage, taken; } hits[] = {{1.0f, 20.0f}, {1.5f, 1.5f}, {3.0f, 45.0f}};
    for (const auto& h : hits) {
        AttackData attack = Hit(h.damage);
        reaper->PrepareHit(attack);
        EXPECT_FLOAT_EQ(attack.GetDamage(), h.taken) << h.damage;
    }
}

TEST(DaveravEruzarTest, TheRegeneratingBitRefillsOneDarknessEveryThirteenFifteenthsOfASecond) {
    ReaperTestGym gym;
    R* reaper = gym.Reaper();
    reaper->SetArmourBits(R::kArmourBit_Regenerate);
    reaper->SetMagic(10);
    reaper->SetDarknessTimer(0.0f);
    reaper->UpdateDarknessTimer(0.1f);
    EXPECT_EQ(reaper->GetMagic(), 11);
    EXPECT_FLOAT_EQ(reaper->GetDarknessTimer(), 0.8666667f);
    reaper->UpdateDarknessTimer(0.8f);
    EXPECT_EQ(reaper->GetMagic(), 11);
    reaper->UpdateDarknessTimer(0.1f);
    EXPECT_EQ(reaper->GetMagic(), 12);
    // A full meter gains nothing and keeps the timer at its start.
    reaper->SetMagic(reaper->GetMaxMagic());
    reaper->UpdateDarknessTimer(5.0f);
    EXPECT_EQ(reaper->GetMagic(), reaper->GetMaxMagic());
    EXPECT_FLOAT_EQ(reaper->GetDarknessTimer(), 0.8666667f);
    // Without the bit the meter stays.
    reaper->SetArmourBits(0);
    reaper->SetMagic(10);
    reaper->UpdateDarknessTimer(5.0f);
    EXPECT_EQ(reaper->GetMagic(), 10);
}

TEST(DaveravEruzarTest, ARailJumpCarriesItsSpeedForAFifthOfASecondThenSheds13PerSecond) {
    ReaperTestGym gym;
    R* reaper = gym.Reaper();
    reaper->GetBody()->SetPosition(tbVector3(0.0f, 20.0f, 0.0f));
    ReaperTestGym::Enter(reaper, Player::kPlayerState_Fall);
    reaper->SetAirMomentum(30.0f, 2);
    for (int32 i = 0; i < 12; ++i) reaper->UpdateAirMomentum(kFrame);
    EXPECT_FLOAT_EQ(reaper->GetCarriedSpeed(), 30.0f);
    for (int32 i = 0; i < 6; ++i) reaper->UpdateAirMomentum(kFrame);
    EXPECT_NEAR(reaper->GetCarriedSpeed(), 28.7f, 0.25f);
    EXPECT_EQ(reaper->GetLaunchKind(), 2);
}

TEST(DaveravEruzarTest, TheChargingArmourReleasesChargedSlashesFromTheirTimes) {
    ReaperTestGym gym;
    R* reaper = gym.Reaper();
    // Without the charging armour a release is never a move.
    EXPECT_FALSE(reaper->ReleaseCharge(2.0f));
    reaper->SetArmor(R::kArmour_Charge);
    const struct {
        f32 time;
        bool ladder;
        bool started;
        int32 state;
    } cases[] = {
        {0.3f, false, false, Player::kPlayerState_Idle},
        {R::kChargeTime, false, true, R::kState_Slash},
        {1.3f, false, true, R::kState_Slash},
        {R::kFullChargeTime, false, true, R::kState_ChargedSlash},
        {0.5f, true, true, R::kState_LadderSlash},
        {R::kFullChargeTime, true, true, R::kState_ChargedLadderSlash},
    };
    for (const auto& c : cases) {
        reaper->GetState().CancelPendingState();
        if (c.ladder) {
            reaper->GetFlags().SetFlags(0x100000u);
        } else {
            reaper->GetFlags().ClearFlags(0x100000u);
        }
        EXPECT_EQ(reaper->ReleaseCharge(c.time), c.started) << c.time << " ladder " << c.ladder;
        EXPECT_EQ(Pending(reaper), c.state) << c.time << " ladder " << c.ladder;
    }
    reaper->GetState().CancelPendingState();
    reaper->GetFlags().ClearFlags(0x100000u);
    reaper->SetChargeDisabled(true);
    EXPECT_FALSE(reaper->ReleaseCharge(R::kFullChargeTime));
}

TEST(DaveravEruzarTest, HoldingTheAttackButtonSlashesOnThePressAndChargesOnTheRelease) {
    ReaperTestGym gym;
    R* reaper = gym.Reaper();
    reaper->SetArmor(R::kArmour_Charge);
    // The press swings at once; a release after 0.3 s adds nothing.
    reaper->SetScriptedInput(Player::kScripted_AttackPressed, true);
    reaper->SetScriptedInput(Player::kScripted_AttackHeld, true);
    gym.Frames(1);
    reaper->SetScriptedInput(Player::kScripted_AttackPressed, false);
    EXPECT_TRUE(gym.SeenState(reaper, R::kState_Slash, 2));
    EXPECT_TRUE(reaper->IsAttackState());
    EXPECT_EQ(g_sessionManager.GetPlayerRecord(0).m_moveCount, 1);
    gym.Frames(17);
    reaper->SetScriptedInput(Player::kScripted_AttackHeld, false);
    bool charged = false;
    for (int32 i = 0; i < 40 && !charged; ++i) {
        gym.Frames(1);
        charged = reaper->GetPlayerState() == R::kState_ChargedSlash;
    }
    EXPECT_FALSE(charged);
    EXPECT_TRUE(gym.SeenState(reaper, Player::kPlayerState_Idle, 60));

    // Held past 80 frames the glow runs and the release swings the heavy slash.
    reaper->SetScriptedInput(Player::kScripted_AttackPressed, true);
    reaper->SetScriptedInput(Player::kScripted_AttackHeld, true);
    gym.Frames(1);
    reaper->SetScriptedInput(Player::kScripted_AttackPressed, false);
    gym.Frames(85);
    EXPECT_TRUE(reaper->GetPaletteFlash()->IsPlaying(14));
    reaper->SetScriptedInput(Player::kScripted_AttackHeld, false);
    EXPECT_TRUE(gym.SeenState(reaper, R::kState_ChargedSlash, 3));
    EXPECT_TRUE(gym.SeenState(reaper, Player::kPlayerState_Idle, 60));
    EXPECT_FALSE(reaper->GetPaletteFlash()->IsPlaying(14));
}

TEST(DaveravEruzarTest, TheRegeneratingBitThrowsAScytheWaveSevenFramesIntoASlash) {
    ReaperTestGym gym;
    R* reaper = gym.Reaper();
    reaper->SetArmourBits(R::kArmourBit_Regenerate);
    gym.Press(reaper, Player::kScripted_AttackPressed);
    ASSERT_TRUE(gym.SeenState(reaper, R::kState_Slash, 2));
    gym.Frames(3);
    EXPECT_EQ(reaper->GetSlashWaves(), 0);
    gym.Frames(6);
    EXPECT_EQ(reaper->GetSlashWaves(), 1);
    EXPECT_TRUE(reaper->HasThrownSlashWave());
}

TEST(DaveravEruzarTest, HoldingDownCrossesTheArmsOnlyPastSixTenthsOfASecond) {
    ReaperTestGym gym;
    g_saveSlot.uPlayerArmor = uint32(R::kArmour_Costume);
    R* reaper = gym.Reaper();
    ASSERT_NE(reaper->GetArmourBits() & R::kArmourBit_ArmsCrossed, 0u);
    EXPECT_FALSE(reaper->CanStartDownPose(0.6f));
    EXPECT_TRUE(reaper->CanStartDownPose(0.61f));
    // Down held frame by frame, as the controller's held button is.
    const auto holdDown = [&](int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            reaper->SetForceDown(true);
            gym.Frames(1);
        }
    };
    holdDown(35);
    EXPECT_FALSE(reaper->IsPoseRunning());
    EXPECT_TRUE(reaper->GetAnim()->IsPlaying("idleDown"));
    holdDown(2);
    EXPECT_TRUE(reaper->IsPoseRunning());
    EXPECT_TRUE(reaper->GetAnim()->IsPlaying("idleDownArmsCrossedIntro"));
    holdDown(30);
    EXPECT_TRUE(reaper->GetAnim()->IsPlaying("idleDownArmsCrossed"));
    gym.Frames(2);
    EXPECT_FALSE(reaper->IsPoseRunning());
    EXPECT_GT(reaper->GetDanceTimer(), 1.0f);
}

TEST(DaveravEruzarTest, HoldingDownInTheHubPetsOnlyAPetAtRest) {
    tbGameFlow::SetWorldFactory(&NoWorlds);
    tbGameFlow::ChangeState(kHubState, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != kHubState || tbGameFlow::IsChangingState()); ++i) {
        tbGameFlow::Update(0.05f);
    }
    ASSERT_EQ(tbGameFlow::GetState(), kHubState);
    for (const int32 petState : {0, 1}) {
        ReaperTestGym gym;
        g_saveSlot.uPlayerArmor = uint32(R::kArmour_Costume);
        R* reaper = gym.Reaper();
        // The hub's pet as its least form: an actor of its type whose state component says
        // whether it rests, standing just ahead of him.
        auto* pet = new tbActor(&gym.Screen().Env(), nullptr);
        pet->SetTypeKey(kPetType);
        auto* state = new tbStateComponent(nullptr);
        pet->AddComponent(state, true);
        state->SetState(petState, true);
        state->Update(0.0f);
        pet->SetPosition(
            tbVector3(reaper->GetPosition().x + 1.8f - pet->ApplyFacing(0.5f), reaper->GetPosition().y, 0.0f));
        gym.Screen().Env().AddActor(pet);
        for (int32 i = 0; i < 40; ++i) {
            reaper->SetForceDown(true);
            gym.Frames(1);
        }
        EXPECT_EQ(reaper->GetAnim()->IsPlaying("petIntro") || reaper->GetAnim()->IsPlaying("pet"), petState == 0)
            << "pet state " << petState;
        EXPECT_EQ(reaper->GetAnim()->IsPlaying("idleDownArmsCrossedIntro"), petState != 0) << "pet state " << petState;
    }
    tbGameFlow::Reset();
}

TEST(DaveravEruzarTest, TheRescuingArmourTurnsASpikeHitIntoTheHurtTeleport) {
    ReaperTestGym gym;
    R* reaper = gym.Reaper();
    reaper->SetArmor(R::kArmour_Rescue);
    reaper->HitBySpikes(1);
    EXPECT_TRUE(gym.SeenState(reaper, R::kState_HurtTeleport, 3));
    EXPECT_GT(reaper->GetCombat().GetHealth(), 0.0f);
}

TEST(DaveravEruzarTest, OnlyTheRescuingArmourWithHealthLeftSurvivesAPit) {
    const struct {
        int32 armour;
        f32 health;
        bool rescued;
    } cases[] = {{R::kArmour_Rescue, 3.0f, true}, {R::kArmour_Rescue, 0.0f, false}, {R::kArmour_Grind, 3.0f, false}};
    for (const auto& c : cases) {
        ReaperTestGym gym;
        R* reaper = gym.Reaper();
        reaper->SetArmor(c.armour);
        reaper->GetCombat().SetHealth(c.health);
        EXPECT_EQ(reaper->TrySurvivePit(), c.rescued) << c.armour << " at " << c.health;
        EXPECT_EQ(Pending(reaper) == R::kState_HurtTeleport, c.rescued) << c.armour << " at " << c.health;
    }
}

TEST(DaveravEruzarTest, TheGrindingArmourGrindsALandingWithDownHeld) {
    for (const bool down : {true, false}) {
        ReaperTestGym gym;
        R* reaper = gym.Reaper();
        reaper->SetArmor(R::kArmour_Grind);
        reaper->GetBody()->SetPosition(tbVector3(0.0f, 4.0f, 0.0f));
        ReaperTestGym::Enter(reaper, Player::kPlayerState_Fall);
        bool grinding = false;
        for (int32 i = 0; i < 90 && !grinding; ++i) {
            reaper->SetScriptedInput(Player::kScripted_DownHeld, down);
            gym.Frames(1);
            grinding = reaper->GetPlayerState() == R::kState_GroundGrind || Pending(reaper) == R::kState_GroundGrind;
        }
        EXPECT_EQ(grinding, down) << "down held " << down;
        if (!down) {
            EXPECT_EQ(reaper->GetPlayerState(), Player::kPlayerState_Idle);
        }
    }
}

TEST(DaveravEruzarTest, EmotionsRepaintHimAndEmotionZeroGivesBackHisOwnPalette) {
    ReaperTestGym gym;
    std::string error;
    ASSERT_TRUE(tbSampleDataCopy::Fill(".", &error)) << error;
    tbPakFile* global = tbPakFile::Acquire("global.pak");
    auto palettes = std::make_unique<PaletteManager>();
    R* reaper = gym.Reaper();
    reaper->ResetPalette();
    const tbTexture* own = reaper->GetAnim()->GetRenderObject().m_palette;
    EXPECT_NE(own, nullptr);
    reaper->PrepareEmotionPalettes();
    EXPECT_NE(reaper->GetEmotionPalette(3), nullptr);
    reaper->SetEmotion(3);
    EXPECT_EQ(reaper->GetEmotion(), 3);
    EXPECT_EQ(reaper->GetAnim()->GetRenderObject().m_palette, reaper->GetEmotionPalette(3));
    // An emotion outside the seven changes nothing.
    reaper->SetEmotion(R::kEmotionCount);
    EXPECT_EQ(reaper->GetEmotion(), 3);
    reaper->SetEmotion(0);
    EXPECT_EQ(reaper->GetEmotion(), 0);
    EXPECT_EQ(reaper->GetAnim()->GetRenderObject().m_palette, own);
    reaper->Destroy();
    gym.Frames(2);
    palettes.reset();
    tbPakFile::Release(global);
}

TEST(DaveravEruzarTest, ASavedSubWeaponThatIsNoCurioSelectsNone) {
    const struct {
        uint32 saved;
        int32 selected;
    } cases[] = {{40, 0}, {5, 0}, {13, 13}, {24, 24}, {0, 0}};
    for (const auto& c : cases) {
        ReaperTestGym gym;
        g_saveSlot.uPlayerSubWeaponCurrent = c.saved;
        R* reaper = gym.Reaper();
        EXPECT_EQ(reaper->GetSubWeaponType(), c.selected) << c.saved;
    }
}

TEST(DaveravEruzarTest, EveryStateOfHisIsAMoveOfHisOwn) {
    ReaperTestGym gym;
    R* reaper = gym.Reaper();
    for (int32 s = R::kState_Slash; s <= R::kState_Last; ++s) {
        ReaperTestGym::Enter(reaper, s);
        EXPECT_FALSE(reaper->HasToldUnknownState()) << "state " << s;
        ReaperTestGym::Enter(reaper, Player::kPlayerState_Idle);
    }
}

}  // namespace DaveravEruzarTests
