// The rappelling guest: its drop into the rope fight, its hit answers and throws, the rise at
// half health, the feint, the defeat's sweep and carry, the hop offsets, the floor smash, and
// the rappel section that makes it and waits for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "enemies/FlyingRat.h"
#include "framework/gkEnv.h"
#include "guests/BrakkleRappel.h"
#include "guests/BrakkleRappelManager.h"
#include "guests/GuestSteering.h"
#include "guests/PlayerRappelRope.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/KnockbackComponent.h"
#include "tbActorWatch.h"
#include "tbLevelWriter.h"
#include "tbLogCapture.h"
#include "tbSampleGuestHeroes.h"
#include "tbSamplePoints.h"
#include "tbSampleVehicles.h"
#include "tbTestFrame.h"
#include "tbToolFiles.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"

namespace BrakkleRappelTests {

namespace {

using G = BrakkleRappel;

/// A chasm with its two section points and a ledge of the hard collision layer under the heroes.
std::vector<uint8> ChasmLevel() {
    tbLevelWriter w;
    w.AddCollisionLayer({G::kHardLayer, 0x1, 0x2, {tbLevelWriter::Shape{-400, 0, 800, 40, 0, 0}}});
    w.AddSpawnPoint(tbSamplePoints::At("rappel", 1, 0.0f, 4.0f, {{"rappel", "1"}}, 0.0f));
    w.AddSpawnPoint(tbSamplePoints::At("bike", 1, 0.0f, -40.0f, {{"bike", "1"}}, 0.0f));
    return w.Build();
}

class BrakkleRappelTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        const tbTempFolder& folder = m_screen.Folder();
        ASSERT_TRUE(tbSampleGuestHeroes::Write(folder.Path(), &error)) << error;
        ASSERT_TRUE(tbSampleVehicles::Write(folder.Path(), &error)) << error;
        ASSERT_TRUE(tbToolFiles::Write(folder.File("chasm.lvb"), ChasmLevel(), &error)) << error;
        m_screen.Reset(gkEnv::kMode_Stage);
        m_screen.Env().LoadLevel("chasm.lvb");
        m_screen.Env().GetSpawnManager()->SetEnabled(false);
        tbRandom::Seed(105);
    }
    TestHero* Hero(const tbVector3& at = tbVector3(-4.0f, 2.0f, 0.0f)) {
        TestHero* hero = m_screen.AddHero(0, nullptr, at);
        hero->Enter(Player::kPlayerState_Idle);
        return hero;
    }
    G* Guest(const tbVector3& at = tbVector3(4.0f, 2.0f, 0.0f)) { return G::Create(&m_screen.Env(), at); }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen.Frame(kFrame);
    }
    /// Frames until the guest leaves `state` (at most `limit`); the frames played.
    int32 FramesWhile(G* guest, int32 state, int32 limit) {
        int32 n = 0;
        while (guest->GetState() == state && n < limit) {
            m_screen.Frame(kFrame);
            ++n;
        }
        return n;
    }
    static AttackData Hit(f32 damage, f32 knockX, const tbVector3& origin, uint32 flags = 0) {
        AttackDef def;
        def.m_damage = damage;
        def.m_knockbackDir = tbVector3(knockX, 0.0f, 0.0f);
        def.m_flags = flags;
        AttackData hit(def);
        hit.SetOrigin(origin);
        return hit;
    }

    PlayerTestScreen m_screen;
};

TEST_F(BrakkleRappelTest, ItDropsFromAboveItsHomeIntoTheRopeFight) {
    Hero();
    G* guest = Guest();
    Frames(2);
    ASSERT_EQ(guest->GetState(), G::kState_DropIn);
    EXPECT_NEAR(guest->GetPosition().y, guest->GetHome().y + G::kDropHeight, 0.01f);
    FramesWhile(guest, G::kState_DropIn, 120);
    ASSERT_EQ(guest->GetState(), G::kState_Descend);
    FramesWhile(guest, G::kState_Descend, 200);
    Frames(2);
    // In the fight (a hero this close draws a punch at once).
    EXPECT_TRUE(guest->GetState() == G::kState_RopeFight || guest->GetState() == G::kState_Punch) << guest->GetState();
    EXPECT_NEAR(guest->GetPosition().y, guest->GetHome().y, 0.5f);
    EXPECT_FALSE(guest->IsScripted());
}

TEST_F(BrakkleRappelTest, HitsThrowItAwayFromTheBlowAndAScriptedGuestSurvivesOne) {
    // The side a hit throws to: with hit flag 0x2 by where it came from, else by its knock-back.
    const struct {
        uint32 flags;
        f32 knockX, originX;
        f32 side;
    } sides[] = {{0x2, 1.0f, 5.0f, -1.0f}, {0x2, -1.0f, -5.0f, 1.0f}, {0, -1.0f, -5.0f, -1.0f}, {0, 1.0f, 5.0f, 1.0f}};
    for (const auto& s : sides)
        EXPECT_EQ(GuestSteering::ThrowSide(Hit(1, s.knockX, tbVector3(s.originX, 0, 0), s.flags), 0.0f), s.side)
            << s.flags << " " << s.knockX;
    EXPECT_EQ(GuestSteering::LightenHitFlags(0x4Bu), 0x47u);
    EXPECT_EQ(GuestSteering::LightenHitFlags(0x45u), 0x45u);

    Hero();
    G* guest = Guest();
    Frames(2);
    guest->SetMode(G::kState_SwingHold, 0, G::kHero_Quibb);
    Frames(2);
    AttackData lethal = Hit(guest->GetCombat().GetHealth() + 5.0f, 1.0f, guest->GetPosition() - tbVector3(2, 0, 0));
    guest->PrepareHit(lethal);
    EXPECT_FLOAT_EQ(lethal.GetDamage(), 0.0f) << "a scripted guest is not beaten by one blow";
    guest->OnDamaged(Hit(1.0f, -1.0f, guest->GetPosition()));
    Frames(1);
    EXPECT_EQ(guest->GetState(), G::kState_Hurt);
    EXPECT_LT(guest->GetVelocity().x, 0.0f);
    // The hurt state also starts the guests' own push, the way the blow points.
    const auto* push = guest->FindComponent<KnockbackComponent>();
    ASSERT_NE(push, nullptr);
    EXPECT_TRUE(push->IsRunning());
    EXPECT_LT(push->GetSpeed(), 0.0f);
    EXPECT_GT(push->GetSpeed(), -G::kHitPushSpeed) << "its own speed, slowing from the first frame";
    EXPECT_FLOAT_EQ(push->GetDeceleration(), -G::kHitPushBrake);
    EXPECT_TRUE(guest->PushesItselfWhenHit());
}

TEST_F(BrakkleRappelTest, AtHalfHealthItRisesOutOfTheFightOnceAndComesBackWhole) {
    Hero();
    G* guest = Guest();
    Frames(2);
    guest->RequestState(G::kState_RopeFight);
    Frames(2);
    const f32 full = guest->GetCombat().GetMaxHealth();
    guest->GetCombat().SetHealth(full * 0.75f);
    guest->OnDamaged(Hit(1.0f, 1.0f, guest->GetPosition()));
    Frames(1);
    FramesWhile(guest, G::kState_Hurt, 60);
    EXPECT_EQ(guest->GetState(), G::kState_RopeFight) << "above half it fights on";
    guest->GetCombat().SetHealth(full * 0.5f);
    guest->OnDamaged(Hit(1.0f, 1.0f, guest->GetPosition()));
    Frames(1);
    FramesWhile(guest, G::kState_Hurt, 60);
    EXPECT_EQ(guest->GetState(), G::kState_Rise);
    EXPECT_TRUE(guest->IsHalfHealthSet());
    // Struck while rising it does not go hurt; sent back, it returns to the fight; later it stays in.
    guest->OnDamaged(Hit(1.0f, 1.0f, guest->GetPosition()));
    Frames(1);
    EXPECT_EQ(guest->GetState(), G::kState_Rise);
    guest->RequestState(G::kState_Return);
    Frames(1);
    FramesWhile(guest, G::kState_Return, 120);
    EXPECT_EQ(guest->GetState(), G::kState_RopeFight);
    EXPECT_FLOAT_EQ(guest->GetCombat().GetHealth(), full);
    guest->GetCombat().SetHealth(full * 0.25f);
    guest->OnDamaged(Hit(1.0f, 1.0f, guest->GetPosition()));
    Frames(1);
    FramesWhile(guest, G::kState_Hurt, 60);
    EXPECT_EQ(guest->GetState(), G::kState_RopeFight);
}

TEST_F(BrakkleRappelTest, AFeintingWindUpReturnsToTheRopeWithoutSwinging) {
    Hero();
    G* guest = Guest();
    Frames(2);
    int32 feints = 0, swings = 0;
    for (int32 round = 0; round < 12 && (feints == 0 || swings == 0); ++round) {
        guest->RequestState(G::kState_WindUp);
        Frames(1);
        ASSERT_EQ(guest->GetState(), G::kState_WindUp);
        const bool feint = guest->IsFeint();
        FramesWhile(guest, G::kState_WindUp, 120);
        EXPECT_EQ(guest->GetState(), feint ? G::kState_RopeFight : G::kState_WreckingBall) << round;
        (feint ? feints : swings) += 1;
    }
    EXPECT_GT(feints, 0);
    EXPECT_GT(swings, 0);
}

TEST_F(BrakkleRappelTest, ASummonedGuestSwingsOutAwayFromTheHeroHoldsThenChasesIt) {
    Hero(tbVector3(-6.0f, 2.0f, 0.0f));
    G* guest = Guest(tbVector3(0.0f, 2.0f, 0.0f));
    Frames(1);
    guest->SetMode(G::kState_Summoned, 0, G::kHero_Grobble);
    Frames(1);
    ASSERT_EQ(guest->GetState(), G::kState_Summoned);
    EXPECT_TRUE(guest->IsScripted());
    for (int32 i = 0; i < 60 && guest->GetState() == G::kState_Summoned; ++i) Frames(1);
    Frames(1);
    ASSERT_EQ(guest->GetState(), G::kState_SwingOut);
    EXPECT_EQ(guest->GetSwingCount(), 1);
    const tbVector3 anchor = m_screen.Env().GetGameCamera()->GetPosition();
    EXPECT_FLOAT_EQ(guest->GetChasePoint().x, anchor.x + 3.2f) << "one step of 3.2 away from the hero on the left";
    for (int32 i = 0; i < 240 && guest->GetState() == G::kState_SwingOut; ++i) Frames(1);
    Frames(1);
    ASSERT_EQ(guest->GetState(), G::kState_SwingHold);
    for (int32 i = 0; i < 120 && guest->GetState() == G::kState_SwingHold; ++i) Frames(1);
    Frames(1);
    EXPECT_EQ(guest->GetState(), G::kState_Chase);
    // Dismissed, it leaves by the wrecking ball, climbs away and, off screen, is gone.
    tbActorWatch watch(guest);
    guest->Dismiss();
    Frames(1);
    EXPECT_EQ(guest->GetState(), G::kState_WreckingBall);
    int32 frames = 0;
    while (!watch.IsDeleted() && frames < 8 * 60 + 60) {
        Frames(1);
        ++frames;
    }
    EXPECT_TRUE(watch.IsDeleted());
    EXPECT_GE(frames, 36) << "the swing lasts 0.6 s before it leaves";
}

TEST_F(BrakkleRappelTest, DroppedFromTheShipAGuestDriftsInLandsAndLetsGoOfItsRope) {
    const struct {
        int32 hero;
        f32 driftSign;
    } rows[] = {{G::kHero_Quibb, -1.0f}, {G::kHero_Vurl, -1.0f}};
    for (const auto& r : rows) {
        G* guest = G::Create(&m_screen.Env(), tbVector3(4.0f, 6.0f, 0.0f), true);
        guest->SetMode(G::kState_ShipDrop, 0, r.hero);
        for (int32 i = 0; i < 240 && guest->GetState() != G::kState_ShipLand; ++i) {
            Frames(1);
            if (i == 10) {
                EXPECT_EQ(guest->GetVelocity().x > 0 ? 1.0f : -1.0f, r.driftSign) << r.hero;
            }
        }
        ASSERT_EQ(guest->GetState(), G::kState_ShipLand) << r.hero;
        EXPECT_EQ(guest->GetBaseMode(), G::kBase_Ground);
        Frames(1);
        EXPECT_EQ(guest->GetRope()->GetRopeState(), PlayerRappelRope::kState_Retract);
        guest->SetFlag(tbActor::kFlag_DestroyPending);
        Frames(1);
    }
}

TEST_F(BrakkleRappelTest, BeatenItSweepsTheEnemiesSparesPlatformsAndHeroesAndIsDoneAtThreeSeconds) {
    TestHero* hero = Hero();
    G* guest = Guest();
    auto* rat = new FlyingRat(&m_screen.Env(), nullptr, tbVector3(-2, 5, 0), 0);
    m_screen.Env().AddActor(rat);
    tbActorWatch ratWatch(rat);
    auto* platform = new FlyingRat(&m_screen.Env(), nullptr, tbVector3(2, 5, 0), 0);
    platform->SetTypeKey(29);
    m_screen.Env().AddActor(platform);
    Frames(2);
    const f32 heroHealth = hero->GetCombatHealth();
    guest->RequestState(G::kState_Defeat);
    Frames(1);
    ASSERT_EQ(guest->GetState(), G::kState_Defeat);
    EXPECT_TRUE(ratWatch.IsDeleted() || rat->GetCombat().GetHealth() == 0.0f);
    EXPECT_GT(platform->GetCombat().GetHealth(), 0.0f);
    EXPECT_FLOAT_EQ(hero->GetCombatHealth(), heroHealth);
    // Three rats per active player come to carry the ropes, and none of them is swept.
    ASSERT_EQ(guest->GetRatCount(), G::kRatsPerPlayer);
    for (int32 i = 0; i < guest->GetRatCount(); ++i) {
        auto* carrier = dynamic_cast<FlyingRat*>(guest->GetRat(i));
        ASSERT_NE(carrier, nullptr);
        EXPECT_FALSE(carrier->GetCombat().IsDead());
    }
    Frames(1);
    EXPECT_EQ(dynamic_cast<FlyingRat*>(guest->GetRat(0))->GetState(), FlyingRat::kRatState_Hold);
    // Done 3.0 s after the defeat, whether or not the rats reached a rope (the hero has none).
    Frames(int32(G::kCarryTime * 60.0f) - 4);
    EXPECT_FALSE(guest->IsDone());
    Frames(4);
    EXPECT_TRUE(guest->IsDone());
    Frames(1);
    EXPECT_EQ(dynamic_cast<FlyingRat*>(guest->GetRat(0))->GetState(), FlyingRat::kRatState_Snip);
}

TEST_F(BrakkleRappelTest, HopsLandByTheirHerosOffsetTowardTheSideTheyCameFrom) {
    const struct {
        int32 hero;
        f32 offset, delay;
    } rows[] = {{0, 0.8f, 0.4f}, {1, 0.4f, 1.0f}, {2, -0.8f, 1.5f}, {3, -0.8f, 1.75f}};
    for (const auto& r : rows) {
        G* guest = G::Create(&m_screen.Env(), tbVector3(6.0f, 0.0f, 0.0f), false);
        guest->SetMode(G::kState_PoseLoop, 0, r.hero);
        guest->HopTo(tbVector3(0.0f, 0.0f, 0.0f));
        // Coming from the right it lands right of the point by a positive offset.
        EXPECT_FLOAT_EQ(guest->GetLerpEnd().x, r.offset) << r.hero;
        EXPECT_FLOAT_EQ(G::HopDelay(r.hero), r.delay) << r.hero;
        guest->SetFlag(tbActor::kFlag_DestroyPending);
        Frames(1);
    }
}

TEST_F(BrakkleRappelTest, TheFloorSmashTakesTheWholeHardLayersCollisionAway) {
    tbLevel* level = m_screen.Env().GetLevel();
    ASSERT_NE(level, nullptr);
    const int32 layer = level->FindLayerIndex(G::kHardLayer);
    ASSERT_GE(layer, 0);
    ASSERT_GT(level->GetLayerBodyCount(layer), 0u);
    Hero();
    G* guest = G::Create(&m_screen.Env(), tbVector3(2.0f, 0.5f, 0.0f), false);
    guest->SetMode(G::kState_FloorSmash, 0, G::kHero_Vurl);
    for (int32 i = 0; i < 240 && level->GetLayerBodies(layer)[0]->GetCategoryBits() != 0; ++i) Frames(1);
    for (uint32 b = 0; b < level->GetLayerBodyCount(layer); ++b)
        EXPECT_EQ(level->GetLayerBodies(layer)[b]->GetCategoryBits(), 0u) << b;
}

TEST_F(BrakkleRappelTest, TheRappelSectionMakesItsRivalAndWaitsForItsRiseAndItsDefeat) {
    Hero();
    auto* section = new BrakkleRappelManager(&m_screen.Env(), nullptr);
    m_screen.Env().AddActor(section);
    section->GetStateComponent().SetState(BrakkleRappelManager::kState_Setup);
    Frames(2);
    G* guest = section->GetGuest();
    ASSERT_NE(guest, nullptr);
    EXPECT_EQ(G::GetInstance(), guest);
    EXPECT_NE(guest->GetRope(), nullptr);
    for (int32 i = 0; i < 300 && section->GetState() != BrakkleRappelManager::kState_Descent; ++i) Frames(1);
    ASSERT_EQ(section->GetState(), BrakkleRappelManager::kState_Descent);
    EXPECT_EQ(section->GetMode(), BrakkleRappelManager::kMode_WaitGuest);
    guest->RequestState(G::kState_Rise);
    Frames(2);
    EXPECT_EQ(section->GetMode(), BrakkleRappelManager::kMode_Waves);
    guest->RequestState(G::kState_Defeat);
    Frames(3);
    EXPECT_EQ(section->GetState(), BrakkleRappelManager::kState_GuestBeaten);
    for (int32 i = 0; i < 240 && !guest->IsDone(); ++i) Frames(1);
    Frames(2);
    EXPECT_EQ(section->GetState(), BrakkleRappelManager::kState_ToBikes);
}

}  // namespace

}  // namespace BrakkleRappelTests
