// The potion master's bottle: its answers to each kind of blow lit and unlit, the contact in
// the same update as a bat that leaves it whole, the fuses that burst it in mid-air, its blast
// by light and campaign, made once however many contacts come, and the water belt's break
// with the cascades of a lit bottle in the reaper's and the king's campaigns.
#include <gtest/gtest.h>

#include <string>

#include "anim/tbAnimComponent.h"
#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "SampleBundleCache.h"
#include "bosses/BossClasses.h"
#include "bosses/PotionMasterBottle.h"
#include "framework/gkEnv.h"
#include "combat/AttackData.h"
#include "effects/Explosion.h"
#include "effects/WaterCascadeExplosion.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "objects/ConveyorBelt.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbRootChildren.h"
#include "tbSamplePotionMaster.h"
#include "tbSampleRiders.h"

namespace PotionMasterBottleTests {

namespace {

using B = PotionMasterBottle;

class PotionMasterBottleTest : public ::testing::Test {
protected:
    PotionMasterBottleTest() {
        std::string error;
        if (!SampleBundleCache::Write(&tbSamplePotionMaster::WriteBundles, ".", &error)) ADD_FAILURE() << error;
        Explosion::ClearRecent();
    }

    /// A bottle thrown from `at` with the velocity given.
    B* Throw(EnemyTestKit& kit, const tbVector3& at, bool lit, const tbVector3& velocity) {
        auto* bottle = new B(kit.ScreenEnv(), nullptr, at, lit);
        bottle->SetVelocity(velocity.x, velocity.y, velocity.z);
        kit.AddToScreen(bottle);
        return bottle;
    }
    static int32 Blasts() { return int32(Explosion::GetRecent().size()); }
    bool RunUntilGone(EnemyTestKit& kit, tbActorWatch& watch, f32 seconds) {
        return FrameRun::StepThenLook(
            FrameRun::FramesIn(seconds), [&] { kit.Frames(1); },
            [&] { return watch.IsLeaving() || watch.IsDeleted(); });
    }

    tbGLTestContext m_gl;
};

TEST_F(PotionMasterBottleTest, EachBlowAnswersByItsTypeAndTheBottlesLight) {
    const struct {
        int32 type;
        bool lit;
        uint32 flags;
        tbVector3 velocity;
        f32 fuse;
        uint32 attackMask;
    } rows[] = {
        // A bat: a lit bottle flies back at the enemies, an unlit one pops straight up.
        {5, true, 0x102, {-6.0f, B::kLitBatSpeedY, 0.0f}, 0.0f, 2},
        {5, false, 0x102, {0.0f, B::kUnlitBatSpeedY, 0.0f}, 0.0f, 1},
        // The reaper's slash and fire light a fuse and send it up.
        {26, false, 0x102, {0.0f, B::kFuseSpeedY, 0.0f}, B::kSlashFuse, 3},
        {32, true, 0x2, {0.0f, B::kFuseSpeedY, 0.0f}, B::kFireFuse, 3},
        // His dash slash only damages; his blink slash and anything else pass through.
        {27, false, 0x1, {6.0f, 10.0f, 0.0f}, 0.0f, 1},
        {28, true, 0x0, {6.0f, 10.0f, 0.0f}, 0.0f, 1},
        {1, false, 0x0, {6.0f, 10.0f, 0.0f}, 0.0f, 1},
    };
    for (const auto& r : rows) {
        EnemyTestKit kit(false);
        B* bottle = Throw(kit, tbVector3(0.0f, 4.0f, 0.0f), r.lit, tbVector3(6.0f, 10.0f, 0.0f));
        AttackData blow = EnemyTestKit::Blow(r.type, tbVector3(), 1.0f, 0.5f);
        blow.SetPlayerIndex(1);
        EXPECT_EQ(bottle->GetCombat().ReceiveHit(blow, 0), r.flags) << r.type << " lit " << r.lit;
        EXPECT_NEAR(bottle->GetVelocity().x, r.velocity.x, 1e-4f) << r.type << " lit " << r.lit;
        EXPECT_NEAR(bottle->GetVelocity().y, r.velocity.y, 1e-4f) << r.type << " lit " << r.lit;
        EXPECT_FLOAT_EQ(bottle->GetFuse(), r.fuse) << r.type;
        EXPECT_EQ(bottle->GetCombat().GetAttackMask(), r.attackMask) << r.type << " lit " << r.lit;
        EXPECT_EQ(bottle->GetCombat().GetAttackData().GetPlayerIndex(), r.type == 5 ? 1 : -1) << r.type;
        EXPECT_FALSE(bottle->IsDestroyPending()) << "no blow breaks it at once: " << r.type;
    }
}

TEST_F(PotionMasterBottleTest, AContactInTheUpdateOfABatLeavesItWholeAndTheNextBreaksIt) {
    EnemyTestKit kit;
    // Lying on the floor it touches it in every update; struck in one, it stays whole in that one.
    B* bottle = Throw(kit, tbVector3(0.0f, 0.0f, 0.0f), false, tbVector3());
    tbActorWatch watch(bottle);
    AttackData bat = EnemyTestKit::Blow(5, tbVector3(), 1.0f, 1.0f);
    bat.SetPlayerIndex(0);
    bottle->GetCombat().ReceiveHit(bat, 0);
    bottle->SetVelocity(0.0f, 0.0f, 0.0f);
    kit.Frames(1);
    ASSERT_FALSE(watch.IsLeaving()) << "kept whole by the bat";
    EXPECT_FALSE(bottle->WasStruck()) << "the mark lasts one update";
    EXPECT_EQ(Blasts(), 0);
    // The next contact breaks it, with a blast that counts as the batter's.
    kit.Frames(1);
    ASSERT_TRUE(watch.IsLeaving() || watch.IsDeleted());
    kit.Frames(1);
    ASSERT_EQ(Blasts(), 1);
    EXPECT_EQ(Explosion::GetRecent()[0].type, B::kExplosion_Poison);
    EXPECT_EQ(Explosion::GetRecent()[0].playerIndex, 0);
}

TEST_F(PotionMasterBottleTest, OnlyALitBottlesFlashPaletteRuns) {
    for (bool lit : {false, true}) {
        EnemyTestKit kit(false);
        B* bottle = Throw(kit, tbVector3(0.0f, 0.0f, 0.0f), lit, tbVector3());
        bottle->GetBody()->m_acceleration.y = 0.0f;
        kit.Frames(12);
        EXPECT_NEAR(bottle->GetAnim()->GetRenderObject().m_paletteCyclePhase, lit ? 0.2f : 0.0f, 0.02f) << lit;
    }
}

TEST_F(PotionMasterBottleTest, AFuseBurstsItInMidAirAfterItsTime) {
    const struct {
        int32 type;
        f32 fuse;
    } rows[] = {{26, B::kSlashFuse}, {32, B::kFireFuse}};
    for (const auto& r : rows) {
        Explosion::ClearRecent();
        EnemyTestKit kit(false);
        B* bottle = Throw(kit, tbVector3(0.0f, 0.0f, 0.0f), false, tbVector3());
        bottle->GetBody()->m_acceleration.y = 0.0f;
        tbActorWatch watch(bottle);
        bottle->GetCombat().ReceiveHit(EnemyTestKit::Blow(r.type, tbVector3()), 0);
        kit.Frames(FrameRun::FramesIn(r.fuse) - 1);
        EXPECT_FALSE(watch.IsLeaving()) << r.type << " before its fuse";
        ASSERT_TRUE(RunUntilGone(kit, watch, 0.1f)) << r.type;
        kit.Frames(1);
        EXPECT_EQ(Blasts(), 1) << r.type;
    }
}

TEST_F(PotionMasterBottleTest, ItsBlastAndCascadesGoByLightCampaignAndWhatBrokeIt) {
    const struct {
        uint32 hero;
        bool lit, cascade;
        int32 blast, cascades;
    } rows[] = {
        {0, true, true, B::kExplosion_Small, 0},   {0, false, true, B::kExplosion_Poison, 0},
        {2, true, true, B::kExplosion_Poison, 2},  {3, false, true, B::kExplosion_Small, 0},
        {3, true, false, B::kExplosion_Poison, 0},
    };
    for (const auto& r : rows) {
        Explosion::ClearRecent();
        EnemyTestKit kit(false);
        g_saveSlot.uPlayerType = r.hero;
        B* bottle = Throw(kit, tbVector3(0.0f, 0.0f, 0.0f), r.lit, tbVector3());
        bottle->Shatter(true, r.cascade);
        bottle->Shatter(true, r.cascade);
        kit.Frames(1);
        ASSERT_EQ(Blasts(), 1) << "hero " << r.hero << " lit " << r.lit;
        EXPECT_EQ(Explosion::GetRecent()[0].type, r.blast) << "hero " << r.hero << " lit " << r.lit;
        EXPECT_EQ(int32(tbRootChildren::LiveOfClass<WaterCascadeExplosion>(kit.Env()).size()), r.cascades)
            << "hero " << r.hero << " lit " << r.lit;
    }
}

TEST_F(PotionMasterBottleTest, AWaterBeltBreaksItAndALitOneSendsItsCascadesInTheReapersCampaign) {
    BossClasses::Register();
    std::string error;
    ASSERT_TRUE(tbSampleRiders::WriteBundles(".", &error)) << error;
    EnemyTestKit kit;
    g_saveSlot.uPlayerType = 2;
    kit.Spawn<ConveyorBelt>({{"WATER", ""}}, tbVector3(0.0f, 0.8f, 0.0f), tbVector3(128.0f, 16.0f, 0.0f));
    B* bottle = Throw(kit, tbVector3(0.0f, 3.0f, 0.0f), true, tbVector3());
    tbActorWatch watch(bottle);
    ASSERT_TRUE(RunUntilGone(kit, watch, 1.0f));
    EXPECT_EQ(tbRootChildren::LiveOfClass<WaterCascadeExplosion>(kit.Env()).size(), 2u);
    kit.Frames(1);
    EXPECT_EQ(Blasts(), 1) << "one blast though the belt and the floor touch it in one frame";
}

}  // namespace

}  // namespace PotionMasterBottleTests
