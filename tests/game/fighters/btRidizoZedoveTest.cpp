// The alchemist fighter on a plain floor: the shared jet's ramp, braking, steering and wall stop,
// the three throws a trip through the air allows, the burst straight up and its bounce off a
// hit, the jet's guard, the third ground throw's end pose and the staff's three uses.
#include <gtest/gtest.h>

#include <vector>

#include "FighterTestKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/Explosion.h"
#include "heroes/RidizoZedoveBomb.h"
#include "fighters/FighterAttributes.h"
#include "fighters/btRidizoZedove.h"
#include "framework/gkEnv.h"
#include "heroes/FighterData.h"
#include "heroes/JetMotion.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbSampleAlchemistFighter.h"
#include "tbSampleBattleGym.h"
#include "tbSampleDevoveBombs.h"
#include "tbSampleEffects.h"
#include "tbToolFiles.h"
#include "versus/BattleUnlocks.h"

namespace btRidizoZedoveTests {

namespace {

bool WriteAlchemistData(const std::string& folder, std::string* error) {
    return tbSampleAlchemistFighter::Write(folder, error) && tbSampleEffects::Write(folder, error) &&
           tbSampleDevoveBombs::WriteBundles(folder, error) &&
           tbToolFiles::Write(folder + "/" + tbSampleBattleGym::kFighterBundle, tbSampleBattleGym::FighterBundle(),
                              error);
}

class btRidizoZedoveTest : public FighterTestKit<btRidizoZedove> {
protected:
    btRidizoZedoveTest() : FighterTestKit(&WriteAlchemistData, tbSampleAlchemistFighter::kBundle) {}

    btRidizoZedove* Standing() { return StandingFighter(); }
    btRidizoZedove* Flying() {
        btRidizoZedove* a = AddFighter(tbVector3(0, 30, 0));
        Frame();
        Enter(a, btPlayer::kStateAir);
        return a;
    }
    void Frame() { m_screen.Frame(); }
    static tbPhysicsCharacterBox2D* Body(btPlayer* fighter) {
        return static_cast<tbPhysicsCharacterBox2D*>(fighter->GetBody());
    }
};

TEST_F(btRidizoZedoveTest, JetRampsGravityBrakesAndStopsAtAWall) {
    btRidizoZedove* a = Flying();
    JetMotion jet(a, Body(a), &a->GetFlags(), true, 20.0f);
    // The ramp: r = t / 0.15 of a -128 gravity.
    jet.Update(true, false, 0.075f);
    EXPECT_NEAR(Body(a)->m_acceleration.y, -64.0f, 1e-3f);
    jet.Update(true, false, 0.2f);
    EXPECT_NEAR(Body(a)->m_acceleration.y, -128.0f, 1e-3f);

    const struct {
        const char* what;
        f32 speed;
        bool faceLeft, leftHeld;
        f32 after;  // after one update of 0.1 s
        bool runControl;
    } cases[] = {{"full along the facing", 20.0f, false, false, 20.0f, false},
                 {"slow: brakes by itself", 3.0f, false, false, 0.0f, true},
                 {"against the facing", -20.0f, false, false, -15.5f, false},
                 {"held left turns the owner and it carries on", -20.0f, false, true, -20.0f, false},
                 {"none: nothing to do", 0.0f, true, true, 0.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.faceLeft) {
            a->FaceLeft();
        } else {
            a->FaceRight();
        }
        a->GetFlags().ClearFlags(JetMotion::kFlag_RunControl);
        JetMotion j(a, Body(a), &a->GetFlags(), true, 20.0f);
        j.SetSpeed(c.speed);
        j.SetHeld(c.leftHeld, false);
        j.Update(false, true, 0.1f);
        EXPECT_NEAR(j.GetSpeed(), c.after, 1e-3f);
        EXPECT_EQ(a->GetFlags().HasAnyFlag(JetMotion::kFlag_RunControl), c.runControl);
        if (c.leftHeld) {
            EXPECT_TRUE(a->IsFacingLeft()) << "the held direction turned the owner";
        }
    }

    // A wall on the jet's side stops it dead.
    btRidizoZedove* b = Standing();
    m_screen.AddBlock(b->GetPosition() + tbVector3(1.3f, 0.0f, 0.0f), tbVector3(0.5f, 3.0f, 1.0f));
    for (int32 i = 0; i < 30 && !Body(b)->IsTouchingWallRight(); ++i) {
        Body(b)->AddMovementX(5.0f);
        Frame();
    }
    ASSERT_TRUE(Body(b)->IsTouchingWallRight());
    JetMotion wall(b, Body(b), &b->GetFlags(), true, 20.0f);
    wall.SetSpeed(20.0f);
    wall.Update(false, true, 0.01f);
    EXPECT_EQ(wall.GetSpeed(), 0.0f);
}

TEST_F(btRidizoZedoveTest, ThreeAirThrowsThenNoneUntilAFall) {
    btRidizoZedove* a = Flying();
    for (int32 i = 0; i < btRidizoZedove::kMaxThrows; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(a->RequestAction(btPlayer::kAction_Attack));
        Frame();
        ASSERT_EQ(State(a), btRidizoZedove::kStateThrowAir);
        ASSERT_LT(FramesUntil(60, [&] { return State(a) != btRidizoZedove::kStateThrowAir; }), 60);
    }
    EXPECT_EQ(a->GetAirThrows(), 3);
    EXPECT_FALSE(a->RequestAction(btPlayer::kAction_Attack)) << "a fourth is not made";
    EXPECT_EQ(a->GetMoveBlockReason(1), 5);
    ASSERT_EQ(State(a), btPlayer::kStateAir);
    const int32 frames = FramesUntil(60, [&] { return a->GetAirThrows() == 0; });
    EXPECT_NEAR(frames * PlayerTestScreen::kStep, btRidizoZedove::kThrowResetFall, 3.0f * PlayerTestScreen::kStep);
    EXPECT_TRUE(a->RequestAction(btPlayer::kAction_Attack));
}

TEST_F(btRidizoZedoveTest, ThirdGroundThrowEndsTheSeriesAndBombsFly) {
    btRidizoZedove* a = Standing();
    const char* poses[] = {"throwStanding", "throwStanding", "throwStandingEnd"};
    for (const char* pose : poses) {
        SCOPED_TRACE(pose);
        a->RequestAction(btPlayer::kAction_Attack);
        Frame();
        EXPECT_TRUE(a->GetAnim()->IsPlaying(pose));
        // The next throw chains from the cancel frame.
        ASSERT_LT(FramesUntil(40, [&] { return a->GetAnim()->GetBoolNode("cancel", false); }), 40);
    }
    EXPECT_GE(a->GetObjectRefs().CountLive(btRidizoZedove::kBombGroup), 1);
    ASSERT_LT(FramesUntil(60, [&] { return State(a) == btPlayer::kStateIdle; }), 60);
    EXPECT_EQ(a->GetGroundThrows(), 0);
}

TEST_F(btRidizoZedoveTest, BurstWithoutADirectionRisesStraightAndOnlyABurstHitsTheJet) {
    btRidizoZedove* a = Standing();
    Enter(a, btRidizoZedove::kStateBurstCharge);
    ASSERT_LT(FramesUntil(10, [&] { return State(a) == btRidizoZedove::kStateBurstJet; }), 10);
    EXPECT_EQ(a->GetJet().GetSpeed(), 0.0f);
    EXPECT_TRUE(a->GetCombat().GetAttackData().HasFlags(2)) << "knocks away from where it went off";
    EXPECT_NEAR(a->GetBodyVelocity().y, btRidizoZedove::kBurstRise, 2.5f);
    EXPECT_NEAR(a->GetBodyVelocity().x, 0.0f, 1e-3f);
    AttackData slash, burst;
    slash.SetType(1);
    burst.SetType(btRidizoZedove::kBurstType);
    EXPECT_FALSE(a->CanBeHit(slash));
    EXPECT_TRUE(a->CanBeHit(burst));

    // A burst that lands a hit bounces up and turns three quarters of the jet back.
    a->GetJet().SetSpeed(20.0f);
    a->OnAttackLanded(nullptr, 2);
    EXPECT_NEAR(a->GetJet().GetSpeed(), -15.0f, 1e-3f);
    EXPECT_NEAR(a->GetBodyVelocity().y, btRidizoZedove::kBurstBounce, 1e-3f);
}

TEST_F(btRidizoZedoveTest, AClashOnTheJetTurnsItTheWayThePushGoesAndLiftsASlowRise) {
    const struct {
        const char* what;
        f32 riseBefore;
        bool jetting;
        f32 jetAfter, riseAfter;
    } cases[] = {{"rising fast: only the jet changes", 25.0f, true, -4.0f, 25.0f},
                 {"falling: lifted", -3.0f, true, -4.0f, btRidizoZedove::kClashLift},
                 {"off the jet: untouched", -3.0f, false, 20.0f, -3.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        btRidizoZedove* a = Flying();
        btRidizoZedove* b = AddFighter(a->GetPosition() + tbVector3(2, 0, 0), 1);
        if (c.jetting) Enter(a, btRidizoZedove::kStateBurstJet);
        a->GetJet().SetSpeed(20.0f);
        tbVector3 v = Body(a)->GetVelocity();
        v.y = c.riseBefore;
        Body(a)->SetVelocity(v);
        // The rival stands to the right, so the clash pushes to the left. A fighter's own core
        // names no owner, so the rival's is named here as a thrown weapon's would be.
        b->GetCombat().SetOwnerEntity(b);
        a->OnAttackRegistered(&b->GetCombat(), 0);
        ASSERT_TRUE(a->GetKnockback().IsRunning());
        EXPECT_LT(a->GetKnockback().GetSpeed(), 0.0f);
        EXPECT_NEAR(a->GetJet().GetSpeed(), c.jetAfter, 1e-3f);
        EXPECT_NEAR(a->GetBodyVelocity().y, c.riseAfter, 1e-3f);
        a->Destroy();
        b->Destroy();
        Frame();
    }
}

TEST_F(btRidizoZedoveTest, KnockOutsByABurstOrOfItsLastVictimCountAndTheSecondUnlocks) {
    btRidizoZedove* a = Standing();
    btRidizoZedove* victim = AddFighter(tbVector3(4, 1, 0), 1);
    AttackData slash, burst;
    slash.SetType(1);
    burst.SetType(btRidizoZedove::kBurstType);
    ASSERT_TRUE(BattleUnlocks::MayRecord());
    const bool unlockedBefore = BattleUnlocks::IsUnlocked(btRidizoZedove::kBurstUnlockEntry);

    a->RecordDamageDealt(victim, &slash);
    a->RecordDamageDealt(victim, nullptr);
    EXPECT_EQ(a->GetBurstTally(), 0) << "a slash, and a victim no burst struck, count nothing";

    a->RecordDamageDealt(victim, &burst);
    EXPECT_EQ(a->GetBurstTally(), 1);
    EXPECT_EQ(BattleUnlocks::IsUnlocked(btRidizoZedove::kBurstUnlockEntry), unlockedBefore);
    a->OnVictimHit(victim, &burst);
    a->RecordDamageDealt(victim, nullptr);
    EXPECT_EQ(a->GetBurstTally(), 2) << "the victim a burst struck last";
    EXPECT_TRUE(BattleUnlocks::IsUnlocked(btRidizoZedove::kBurstUnlockEntry));
    // A later slash on the same victim clears its mark.
    a->OnVictimHit(victim, &slash);
    a->RecordDamageDealt(victim, nullptr);
    EXPECT_EQ(a->GetBurstTally(), 2);
    if (!unlockedBefore) BattleUnlocks::Grant(btRidizoZedove::kBurstUnlockEntry, false, 0);
}

TEST_F(btRidizoZedoveTest, FromAfarTheBrainSometimesJetsFirstNearbyItNeverDoes) {
    btRidizoZedove* a = Standing();
    a->GetFlags().ClearFlags(btPlayer::kAllow_Jump);  // no walk: runs (2) before walks (1)
    const std::vector<int32> jetFirst{4, 5, 2, 1, 6, 3, 7, 10}, jetLater{2, 1, 4, 5, 6, 3, 7, 10};
    int32 codes[btPlayer::kMaxMovementChoices];
    int32 count = 0;
    tbRandom::Seed(7);
    int32 firsts = 0;
    for (int32 i = 0; i < 40; ++i) {
        a->GetAIMovementChoices(codes, &count, tbVector3(), tbVector3(9.7f, 0, 0));
        const std::vector<int32> got(codes, codes + count);
        ASSERT_TRUE(got == jetFirst || got == jetLater) << i;
        firsts += got == jetFirst;
        // Afar begins past 9.6 units.
        a->GetAIMovementChoices(codes, &count, tbVector3(), tbVector3(9.5f, 0, 0));
        EXPECT_EQ(std::vector<int32>(codes, codes + count), jetLater) << i;
    }
    EXPECT_GT(firsts, 0);
    EXPECT_LT(firsts, 40) << "without a brain the chance is 0.4";
}

// A computer reads another alchemist's ground bomb by its burst: it flies through whoever stands
// nearer its thrower, strikes around the place its fuse ends, and the throw itself strikes
// nobody close in.
TEST_F(btRidizoZedoveTest, AComputerReadsABombByItsBurstAndAThrowCloseInByItsBomb) {
    btRidizoZedove* thrower = Standing();
    btRidizoZedove* reader = StandingFighter(tbVector3(20, 1, 0), 1);
    thrower->FaceDirection(1.0f);
    thrower->RequestAction(btPlayer::kAction_Attack);
    ASSERT_LT(FramesUntil(40, [&] { return thrower->GetObjectRefs().CountLive(btRidizoZedove::kBombGroup) > 0; }), 40);
    const tbActor* bomb = nullptr;
    for (int32 i = 0; !bomb && i < FighterData::GetCapacity(btRidizoZedove::kBombGroup); ++i)
        bomb = thrower->GetObjectRefs().Get(btRidizoZedove::kBombGroup, i);
    ASSERT_NE(bomb, nullptr);
    tbVector3 burst;
    f32 fuse = 0.0f;
    ASSERT_TRUE(btRidizoZedove::GetAIBombBurst(bomb, thrower->GetPosition().y - 1.4f, &burst, &fuse));
    EXPECT_GT(burst.x - thrower->GetPosition().x, 8.0f) << "it bursts at its fuse's end, far out";
    const f32 y = reader->GetPosition().y;
    struct Case {
        f32 fromBurst;
        bool strikes;
    };
    const Case cases[] = {{-5.0f, false}, {-2.0f, true}, {0.0f, true}, {2.0f, true}, {4.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fromBurst);
        reader->SetPosition(tbVector3(burst.x + c.fromBurst, y, 0.0f));
        // The flight's own reading (the box it passes through) is what the fighter corrects.
        const f32 impact = reader->GetAIThreatImpact(bomb, 0.05f);
        if (c.strikes)
            EXPECT_NEAR(impact, fuse, 0.05f);
        else
            EXPECT_LT(impact, 0.0f);
    }
    // The throw's own strike, as its notes foretell it, is nothing close in; farther off it stands.
    ASSERT_EQ(State(thrower), btRidizoZedove::kStateThrow);
    reader->SetPosition(thrower->GetPosition() + tbVector3(3.0f, 0.0f, 0.0f));
    EXPECT_LT(reader->GetAIThreatImpact(thrower, 0.2f), 0.0f);
    reader->SetPosition(thrower->GetPosition() + tbVector3(9.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(reader->GetAIThreatImpact(thrower, 0.2f), 0.2f);
}

// A bomb thrown down from the air does not burst on the ground: it hops on along it, slowed, and
// bursts where its fuse ends. Read at its first frame from low and from high over the floor, and
// again as it hops, the burst is foretold there and then.
TEST_F(btRidizoZedoveTest, AComputerReadsAnAirBombByWhereItsFuseEndsOnTheGround) {
    const f32 feet = Standing()->GetPosition().y - 1.4f;
    const struct {
        f32 x, height;
        int32 player;
    } cases[] = {{-12.0f, 1.0f, 1}, {2.0f, 4.0f, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        btRidizoZedove* thrower = AddFighter(tbVector3(c.x, feet + 1.4f + c.height, 0), c.player);
        Frame();
        Enter(thrower, btPlayer::kStateAir);
        thrower->FaceDirection(1.0f);
        ASSERT_TRUE(thrower->RequestAction(btPlayer::kAction_Attack));
        const auto liveBomb = [&]() -> const RidizoZedoveBomb* {
            for (int32 i = 0; i < FighterData::GetCapacity(btRidizoZedove::kBombGroup); ++i)
                if (const auto* b = dynamic_cast<const RidizoZedoveBomb*>(
                        thrower->GetObjectRefs().Get(btRidizoZedove::kBombGroup, i)))
                    return b;
            return nullptr;
        };
        ASSERT_LT(FramesUntil(40, [&] { return liveBomb() != nullptr; }), 40);
        // Each reading: where and when it says the bomb bursts, and the frame it was made.
        struct Reading {
            tbVector3 at;
            f32 fuse = 0.0f;
            int32 frame = -1;
        } first, hopping;
        ASSERT_TRUE(btRidizoZedove::GetAIBombBurst(liveBomb(), feet, &first.at, &first.fuse));
        first.frame = 0;
        const Explosion* blast = nullptr;
        int32 frame = 0;
        FramesUntil(60, [&] {
            ++frame;
            const RidizoZedoveBomb* bomb = liveBomb();
            if (bomb && hopping.frame < 0 && bomb->GetVelocity().y > 0.0f &&
                btRidizoZedove::GetAIBombBurst(bomb, feet, &hopping.at, &hopping.fuse))
                hopping.frame = frame;
            tbActor* found[8];
            const uint32 count = m_screen.Env().FindActorsByType(8, found, Explosion::kTypeKey);
            for (uint32 i = 0; i < count && !blast; ++i)
                if (static_cast<const Explosion*>(found[i])->GetPlayerIndex() == c.player)
                    blast = static_cast<const Explosion*>(found[i]);
            return blast != nullptr;
        });
        ASSERT_NE(blast, nullptr);
        ASSERT_GT(hopping.frame, 0) << "it hopped along the floor before it burst";
        for (const Reading& r : {first, hopping}) {
            SCOPED_TRACE(r.frame);
            EXPECT_NEAR(r.fuse, (frame - r.frame) / 60.0f, 0.05f) << "it bursts as its fuse ends";
            EXPECT_NEAR(r.at.x, blast->GetPosition().x, 0.5f);
            EXPECT_NEAR(r.at.y, blast->GetPosition().y, 1.0f);
        }
    }
}

TEST_F(btRidizoZedoveTest, StaffThreeTimesAnAirtime) {
    btRidizoZedove* a = Flying();
    for (int32 i = 0; i < btRidizoZedove::kMaxStaffUses; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(a->RequestAction(btPlayer::kAction_Special));
        Frame();
        ASSERT_EQ(State(a), btRidizoZedove::kStateStaff);
        if (i == 0) {
            ASSERT_LT(FramesUntil(30, [&] { return a->GetAnim()->IsPlaying("staffOfSurgingRise"); }), 30);
            Frame();
            EXPECT_GT(a->GetBodyVelocity().y, 0.0f) << "the staff lifts him";
        }
    }
    EXPECT_FALSE(a->RequestAction(btPlayer::kAction_Special));
    a->ResetAirActions();
    EXPECT_TRUE(a->RequestAction(btPlayer::kAction_Special));
}

// A caught parry's counter winds up once and strikes inside its 0.4 s, on the ground and in the
// air: its intro looped for the whole counter, so neither its blow nor its smoke bomb ever came.
TEST_F(btRidizoZedoveTest, TheParrysCounterStrikesAfterItsWindUp) {
    for (const bool air : {false, true}) {
        SCOPED_TRACE(air ? "in the air" : "on the ground");
        btRidizoZedove* a = air ? Flying() : Standing();
        Enter(a, btPlayer::kStateParryCounter);
        ASSERT_EQ(State(a), btPlayer::kStateParryCounter);
        // The counter lasts 0.4 s: 24 frames.
        const auto striking = [&] {
            return a->GetAnim()->IsPlaying("parryAttack") || a->GetAnim()->IsPlaying("parryAttackAir");
        };
        EXPECT_LT(FramesUntil(24, striking), 24);
        EXPECT_EQ(State(a), btPlayer::kStateParryCounter);
    }
}

TEST(btRidizoZedoveTables, SmokeCounterPaletteByTime) {
    constexpr int32 kOwn = 512;
    const struct {
        f32 t;
        int32 palette;
    } cases[] = {{0.0f, -1}, {0.2f, -1}, {0.21666667f, 8}, {0.9f, 8},
                 {1.0f, 7},  {1.99f, 7}, {2.0f, kOwn},     {5.0f, kOwn}};
    for (const auto& c : cases) EXPECT_EQ(btRidizoZedove::ParryPaletteAt(c.t, kOwn), c.palette) << c.t;
}

TEST_F(btRidizoZedoveTest, TheJetsColoursEndAtTheNextControlStepAfterIt) {
    btRidizoZedove* a = Standing();
    Enter(a, btRidizoZedove::kStateBurstCharge);
    ASSERT_LT(FramesUntil(10, [&] { return State(a) == btRidizoZedove::kStateBurstJet; }), 10);
    ASSERT_LT(FramesUntil(30, [&] { return a->GetAnim()->IsPlaying("burstJet2"); }), 30);
    EXPECT_FALSE(a->IsPaletteFlashPending());
    // The jet ends in a hurt: the flash is marked, and the next control step ends it.
    a->GetState().SetState(btPlayer::kStateHurt, true);
    a->GetState().Update(0.0f);
    EXPECT_TRUE(a->IsPaletteFlashPending());
    a->UpdateControl(1.0f / 60.0f);
    EXPECT_FALSE(a->IsPaletteFlashPending());
}

}  // namespace

}  // namespace btRidizoZedoveTests
