// The flying rapier fighter on a plain floor: the lunge by its charge, the wind box of the fan,
// the charge's turn of thrown attacks from the front, the air blow limit and the dive kick's
// bounce or landing run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "FighterTestKit.h"
#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "fighters/btZadorazirOdader.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/ProximityDisplacerListener.h"
#include "player/WindSource.h"
#include "tbSampleBattleGym.h"
#include "tbSampleRapierFighter.h"
#include "tbToolFiles.h"
#include "versus/BattleSettings.h"
#include "versus/BattleUnlocks.h"

namespace btZadorazirOdaderTests {

namespace {

bool WriteRapierData(const std::string& folder, std::string* error) {
    return tbSampleRapierFighter::Write(folder, error) &&
           tbToolFiles::Write(folder + "/" + tbSampleBattleGym::kFighterBundle, tbSampleBattleGym::FighterBundle(),
                              error);
}

using Rapier = btZadorazirOdader;

class btZadorazirOdaderTest : public FighterTestKit<btZadorazirOdader> {
protected:
    btZadorazirOdaderTest() : FighterTestKit(&WriteRapierData, tbSampleRapierFighter::kBundle) {}

    void Frame() { m_screen.Frame(); }
    Rapier* Flying() {
        Rapier* flier = AddFighter(tbVector3(0, 20, 0));
        Frame();
        Enter(flier, btPlayer::kStateAir);
        return flier;
    }
};

TEST_F(btZadorazirOdaderTest, LungeSpeedAndAttackByCharge) {
    // Attack is never held here, so the hold ends at once: the sample's ground intro outlasts
    // the charge time and its air intro does not.
    const struct {
        bool air;
        bool charged;
        f32 force;
    } cases[] = {{true, false, 20.0f}, {false, true, 24.0f}};
    f32 reach[2] = {};
    int32 lasted[2] = {};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.air);
        Rapier* rapier = c.air ? Flying() : StandingFighter();
        Enter(rapier, Rapier::kStateLungeCharge);
        ASSERT_NE(rapier->GetGleam(), nullptr);
        bool gleamed = false;
        ASSERT_LT(FramesUntil(60,
                              [&] {
                                  gleamed = gleamed || rapier->GetGleam()->IsVisible();
                                  return State(rapier) == Rapier::kStateLunge;
                              }),
                  60);
        EXPECT_EQ(gleamed, c.charged) << "the gleam shows a complete charge";
        EXPECT_EQ(rapier->IsLungeCharged(), c.charged);
        EXPECT_FALSE(rapier->GetGleam()->IsVisible()) << "the gleam shows only while charging";
        EXPECT_FLOAT_EQ(rapier->GetCombat().GetAttackData().GetForce(), c.force);
        const f32 x = rapier->GetPosition().x;
        const int32 frames = FramesUntil(30, [&] { return State(rapier) != Rapier::kStateLunge; });
        lasted[c.charged ? 1 : 0] = frames;
        EXPECT_EQ(State(rapier), Rapier::kStateLungeOutro);
        reach[c.charged ? 1 : 0] = rapier->GetPosition().x - x;
        rapier->SetFlag(tbActor::kFlag_DestroyPending);
        Frame();
    }
    EXPECT_GT(reach[0], 2.0f);
    EXPECT_GT(reach[1], 2.0f * reach[0]) << "70 against 30, and for longer";
    EXPECT_NEAR((lasted[1] - lasted[0]) * PlayerTestScreen::kStep, Rapier::kChargedLungeTime - Rapier::kLungeTime,
                0.5f * PlayerTestScreen::kStep);
}

TEST_F(btZadorazirOdaderTest, WindBoxSpansTheReachAlongTheFan) {
    const tbVector3 p(2.0f, 3.0f, 0.0f);
    const struct {
        int32 direction;
        f32 x0, x1, y0, y1;
    } cases[] = {{1, 0.8f, 2.0f + 1.2f + Rapier::kFanReach, 2.6f, 3.4f},
                 {3, 2.0f - 1.2f - Rapier::kFanReach, 3.2f, 2.6f, 3.4f},
                 {0, 0.8f, 3.2f, 2.6f, 3.4f + Rapier::kFanReach}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        const tbShape box = Rapier::WindBox(p, c.direction, Rapier::kFanReach, -1.2f, 0.4f);
        const tbVector3 centre = box.GetCenterRef();
        const tbVector3 size = box.GetSize();
        EXPECT_NEAR(centre.x - size.x * 0.5f, c.x0, 1e-4f);
        EXPECT_NEAR(centre.x + size.x * 0.5f, c.x1, 1e-4f);
        EXPECT_NEAR(centre.y - size.y * 0.5f, c.y0, 1e-4f);
        EXPECT_NEAR(centre.y + size.y * 0.5f, c.y1, 1e-4f);
    }
}

TEST_F(btZadorazirOdaderTest, ChargeTurnsThrownAttacksFromTheFront) {
    Rapier* rapier = StandingFighter();
    Enter(rapier, Rapier::kStateLungeCharge);
    for (int32 i = 0; i < 5; ++i) Frame();
    const tbVector3 at = rapier->GetPosition();
    const struct {
        int32 type;
        f32 side;
        bool turned;
    } cases[] = {{2, 1.0f, true}, {56, 1.0f, true}, {19, 1.0f, true}, {2, -1.0f, false}, {1, 1.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.side);
        AttackData hit;
        hit.SetType(c.type);
        hit.SetOrigin(at + tbVector3(3.0f * c.side, 0.0f, 0.0f));
        EXPECT_EQ(rapier->ComputeHitFlags(hit) == Rapier::kParriedHitFlags, c.turned);
    }
}

// His computer blows the gusts (which strike nothing, they push) only from the air or at a foe in
// the air, but for one that lunges through them first; on the ground at a foe on the ground it
// keeps to the rows that strike.
TEST_F(btZadorazirOdaderTest, TheComputerBlowsItsGustsOnlyWithSomeoneInTheAir) {
    Rapier* rapier = StandingFighter(tbVector3(-3, 1, 0));
    Rapier* foe = StandingFighter(tbVector3(3, 1, 0), 1);
    const auto allowed = [&](int32 row) { return rapier->AIQuery138(Opportunity(foe, row)); };
    EXPECT_FALSE(allowed(2));
    EXPECT_FALSE(allowed(3));
    EXPECT_TRUE(allowed(0)) << "the strike is no gust";
    foe->SetPosition(tbVector3(3, 8, 0));
    Enter(foe, btPlayer::kStateAir);
    ASSERT_FALSE(foe->IsOnGround());
    EXPECT_TRUE(allowed(2)) << "at a foe in the air";
    EXPECT_TRUE(allowed(3));
    Rapier* flier = Flying();
    EXPECT_TRUE(flier->AIQuery138(Opportunity(StandingFighter(tbVector3(6, 1, 0), 2), 2))) << "from the air";
    // A flier in the air close by lunges through the gusts before they take him, and one
    // floating back in from a knock-out is neither pushed nor struck.
    foe->SetPosition(tbVector3(1, 2.5f, 0));
    Enter(foe, btPlayer::kStateAir);
    ASSERT_FALSE(foe->IsOnGround());
    EXPECT_FALSE(allowed(2)) << "at a flier hopping close by";
    EXPECT_FALSE(allowed(3));
    Rapier* back = StandingFighter(tbVector3(8, 1, 0), 3);
    Enter(back, btPlayer::kStateRespawn);
    ASSERT_EQ(State(back), btPlayer::kStateRespawn);
    EXPECT_FALSE(flier->AIQuery138(Opportunity(back, 2))) << "at a flier coming back in, even from the air";
}

// His charge holds the wind-up past the plain lunge's, so his computer charges no lunge at a
// flier close enough to strike first with a plain one, unless that flier is reeling; from
// farther off, or with the plain strike, it still goes.
TEST_F(btZadorazirOdaderTest, TheComputerChargesNoLungeAtAFlierCloseEnoughToStrikeFirst) {
    Rapier* rapier = StandingFighter(tbVector3(-3, 1, 0));
    Rapier* near = StandingFighter(tbVector3(1, 1, 0), 1);
    Rapier* far = StandingFighter(tbVector3(9, 1, 0), 2);
    EXPECT_FALSE(rapier->AIQuery138(Opportunity(near, Rapier::kAILungeRow))) << "4 across";
    EXPECT_TRUE(rapier->AIQuery138(Opportunity(near, Rapier::kAIStrikeRow))) << "the plain strike";
    EXPECT_TRUE(rapier->AIQuery138(Opportunity(far, Rapier::kAILungeRow))) << "12 across";
    Enter(near, btPlayer::kStateStunned);
    ASSERT_EQ(State(near), btPlayer::kStateStunned);
    EXPECT_TRUE(rapier->AIQuery138(Opportunity(near, Rapier::kAILungeRow))) << "reeling";
}

TEST_F(btZadorazirOdaderTest, ThreeBlowsInTheAirBeforeLanding) {
    Rapier* rapier = Flying();
    for (int32 i = 0; i < Rapier::kMaxAirBlows; ++i) {
        Enter(rapier, Rapier::kStateBlowStart);
        EXPECT_EQ(rapier->GetAirBlowCount(), i + 1);
    }
    EXPECT_EQ(rapier->GetMoveBlockReason(2), 5);
    Enter(rapier, btPlayer::kStateAir);
    rapier->RequestAction(btPlayer::kAction_Special);
    EXPECT_NE(rapier->GetState().GetPendingState(), Rapier::kStateBlowStart) << "the fourth is refused";
    ASSERT_LT(FramesUntil(120, [&] { return rapier->IsOnGround() && State(rapier) != btPlayer::kStateAir; }), 120);
    Frame();
    EXPECT_EQ(rapier->GetAirBlowCount(), 0) << "a landing gives the blows back";
}

TEST_F(btZadorazirOdaderTest, DiveKickBouncesWhenItLandsAndRunsWhenItMisses) {
    Rapier* hitter = Flying();
    Enter(hitter, Rapier::kStateDiveKick);
    for (int32 i = 0; i < 20; ++i) Frame();
    ASSERT_EQ(State(hitter), Rapier::kStateDiveKick);
    hitter->OnAttackLanded(nullptr, 0);
    Frame();
    EXPECT_EQ(State(hitter), btPlayer::kStateLaunchedUp);
    EXPECT_GT(hitter->GetBodyVelocity().y, 30.0f) << "bounced up at " << Rapier::kKickBounce;

    Rapier* misser = AddFighter(tbVector3(30, 8, 0), 1);
    Frame();
    Enter(misser, Rapier::kStateDiveKick);
    ASSERT_LT(FramesUntil(120, [&] { return State(misser) != Rapier::kStateDiveKick; }), 120);
    EXPECT_EQ(State(misser), btPlayer::kStateRun);
}

TEST_F(btZadorazirOdaderTest, FanBlowsAwayAlongTheFacingUntilSpecialIsLetGo) {
    Rapier* rapier = StandingFighter();
    ASSERT_NE(rapier->GetFanSparkles(), nullptr);
    EXPECT_FALSE(rapier->GetFanSparkles()->IsEmitting());
    const int32 made = rapier->GetSparkleRenewals();
    Enter(rapier, Rapier::kStateBlowStart);
    ASSERT_LT(FramesUntil(60, [&] { return State(rapier) == Rapier::kStateBlowing; }), 60);
    Frame();
    // The blow's start makes its sparkles anew, lying along the sideways fan, and they follow him.
    tbParticleEffectComponent* sparkles = rapier->GetFanSparkles();
    ASSERT_NE(sparkles, nullptr);
    EXPECT_GT(rapier->GetSparkleRenewals(), made);
    EXPECT_TRUE(sparkles->IsEmitting());
    EXPECT_EQ(sparkles->GetFollowTarget(), &rapier->GetTransform());
    EXPECT_NE(sparkles->GetFollowFlags(), 0u);
    const WindSource& wind = rapier->GetFanWind();
    EXPECT_TRUE(wind.IsActive());
    EXPECT_FALSE(rapier->IsBlowingIn());
    EXPECT_FLOAT_EQ(wind.m_direction.x, 1.0f) << "blows away along the facing";
    const tbShape& area = wind.GetArea();
    EXPECT_GT(area.GetCenterRef().x + area.GetSize().x * 0.5f, rapier->GetPosition().x + Rapier::kFanReach);
    EXPECT_GT(wind.m_strength, 55.0f - 1e-3f);
    EXPECT_EQ(rapier->GetDisplacer().m_notPushed, 1) << "nobody shoves him while he blows";
    // Special is not held: the blow ends after its shortest time and the wind stops.
    ASSERT_LT(FramesUntil(60, [&] { return State(rapier) != Rapier::kStateBlowing; }), 60);
    EXPECT_EQ(State(rapier), Rapier::kStateBlowEnd);
    EXPECT_FALSE(wind.IsActive());
    EXPECT_FALSE(rapier->GetFanSparkles()->IsEmitting());
    // Done blowing, the last sparkles stay behind.
    ASSERT_LT(FramesUntil(60, [&] { return State(rapier) != Rapier::kStateBlowEnd; }), 60);
    EXPECT_EQ(rapier->GetFanSparkles()->GetFollowFlags(), 0u);
    EXPECT_EQ(rapier->GetDisplacer().m_notPushed, 0);
}

TEST_F(btZadorazirOdaderTest, TurningTheFanMakesItsSparklesAnew) {
    Rapier* rapier = StandingFighter();
    Enter(rapier, Rapier::kStateBlowStart);
    ASSERT_LT(FramesUntil(60, [&] { return State(rapier) == Rapier::kStateBlowing; }), 60);
    Frame();
    for (int32 i = 0; i < 3; ++i) Frame();
    const int32 away = rapier->GetSparkleRenewals();
    // Holding the way behind him turns the fan to blow in.
    rapier->SetScriptedInput(Player::kScripted_LeftHeld, true);
    ASSERT_LT(FramesUntil(10, [&] { return rapier->IsBlowingIn(); }), 10);
    rapier->SetScriptedInput(Player::kScripted_LeftHeld, false);
    ASSERT_NE(rapier->GetFanSparkles(), nullptr);
    EXPECT_EQ(rapier->GetSparkleRenewals(), away + 1);
    EXPECT_TRUE(rapier->GetFanSparkles()->IsEmitting());
}

TEST_F(btZadorazirOdaderTest, ParryCounterShowsItsFlashOnce) {
    Rapier* rapier = StandingFighter();
    Enter(rapier, btPlayer::kStateParryCounter);
    ASSERT_LT(FramesUntil(30, [&] { return rapier->GetParryEffect() != nullptr; }), 30);
    tbActor* flash = rapier->GetParryEffect();
    for (int32 i = 0; i < 3 && State(rapier) == btPlayer::kStateParryCounter; ++i) Frame();
    EXPECT_EQ(rapier->GetParryEffect(), flash) << "one flash per parry";
}

TEST_F(btZadorazirOdaderTest, UpTauntLoopsAfterItsIntroAndItsOutroEndsInTheIdle) {
    Rapier* rapier = StandingFighter();
    tbAnimComponent* anim = rapier->GetAnim();
    EXPECT_TRUE(UpTauntLeadsInto(rapier, "taunt2Intro", "taunt2"));
    anim->PlaySequence("taunt2Outro", 1, 1.0f, true);
    FramesUntil(60, [&] { return !anim->IsPlaying("taunt2Outro"); });
    EXPECT_TRUE(anim->IsPlaying("idle"));
}

TEST_F(btZadorazirOdaderTest, ALungeStepsOverALowLedgeButNotUpAWall) {
    // The floor's top is at -0.5; the block stands in the lunge's way.
    const struct {
        f32 height;
        bool steps;
    } cases[] = {{1.0f, true}, {1.4f, true}, {6.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        tbActor* block =
            m_screen.AddBlock(tbVector3(2.0f, -0.5f + 0.5f * c.height, 0.0f), tbVector3(0.4f, 0.5f * c.height, 1.0f));
        Rapier* rapier = StandingFighter(tbVector3(0.0f, 1.0f, 0.0f));
        const f32 start = rapier->GetPosition().y;
        Enter(rapier, Rapier::kStateLungeCharge);
        ASSERT_LT(FramesUntil(60, [&] { return State(rapier) == Rapier::kStateLunge; }), 60);
        f32 top = start;
        FramesUntil(30, [&] {
            top = std::max(top, rapier->GetPosition().y);
            return State(rapier) != Rapier::kStateLunge;
        });
        // A ledge higher than the body climbs by itself, with room above, is stepped over.
        if (c.steps) {
            EXPECT_GT(top, start + c.height) << "he rose over the ledge";
            EXPECT_GT(rapier->GetPosition().x, 2.4f) << "and went on past it";
        } else {
            EXPECT_LT(rapier->GetPosition().x, 2.0f) << "a wall with no room above stops him";
        }
        rapier->SetFlag(tbActor::kFlag_DestroyPending);
        block->SetFlag(tbActor::kFlag_DestroyPending);
        Frame();
    }
}

TEST_F(btZadorazirOdaderTest, TheFanHangsHimInTheViewButNotAboveIt) {
    tbShape view;
    m_screen.Camera().GetViewBounds(view);
    const struct {
        f32 y;
        bool hangs;
    } cases[] = {{0.5f * (view.GetMin().y + view.GetMax().y), true}, {view.GetMax().y + 2.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        Rapier* rapier = AddFighter(tbVector3(0.0f, c.y, 0.0f));
        Frame();
        Enter(rapier, btPlayer::kStateAir);
        Enter(rapier, Rapier::kStateBlowStart);
        const f32 start = rapier->GetPosition().y;
        for (int32 i = 0; i < 20; ++i) Frame();
        const f32 drop = start - rapier->GetPosition().y;
        if (c.hangs) {
            EXPECT_LT(std::fabs(drop), 0.5f) << "he bobs in place";
        } else {
            EXPECT_GT(drop, 1.0f) << "above the view he falls back in";
        }
        rapier->SetFlag(tbActor::kFlag_DestroyPending);
        Frame();
    }
}

}  // namespace

}  // namespace btZadorazirOdaderTests

namespace btZadorazirOdaderTests {

TEST_F(btZadorazirOdaderTest, TheLungeBargesThroughAFighterInItsWay) {
    Rapier* rapier = StandingFighter(tbVector3(-3, 1, 0));
    Rapier* other = StandingFighter(tbVector3(3, 1, 0), 1);
    EXPECT_FALSE(rapier->GetDisplacer().IsPushing());
    Enter(rapier, Rapier::kStateLunge);
    EXPECT_TRUE(rapier->GetDisplacer().IsPushing());
    EXPECT_FALSE(other->GetDisplacer().IsPushing());
    ASSERT_LT(FramesUntil(30, [&] { return State(rapier) != Rapier::kStateLunge; }), 30);
    EXPECT_FALSE(rapier->GetDisplacer().IsPushing()) << "only the lunge itself pushes through";
}

TEST_F(btZadorazirOdaderTest, AFullPointOfDamageTakenInOneFlightEarnsAHumanFlierHisUnlock) {
    ASSERT_TRUE(BattleUnlocks::MayRecord());
    const auto hurt = [](Rapier* rapier, f32 damage) {
        AttackData hit;
        hit.SetDamageDealt(damage);
        rapier->OnDamaged(hit);
    };
    const struct {
        int32 computerLevel;
        f32 damage;
        bool earned;
    } cases[] = {{0, 1.0f, true}, {0, 0.5f, false}, {3, 1.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.computerLevel << " " << c.damage);
        BattleUnlocks::Grant(Rapier::kFlightDamageUnlock, false, -1);
        BattleSettings::SetSlotComputerLevel(0, c.computerLevel);
        Rapier* rapier = Flying();
        Frame();
        const int32 mark = rapier->GetFlightDamageMark();
        hurt(rapier, c.damage);
        Frame();
        EXPECT_EQ(BattleUnlocks::IsUnlocked(Rapier::kFlightDamageUnlock), c.earned);
        EXPECT_EQ(rapier->GetFlightDamageMark(), mark) << "the mark is what he had when he last stood";
        rapier->SetFlag(tbActor::kFlag_DestroyPending);
        Frame();
    }
    BattleSettings::SetSlotComputerLevel(0, 0);

    // Damage taken before he took off is not the flight's.
    BattleUnlocks::Grant(Rapier::kFlightDamageUnlock, false, -1);
    Rapier* rapier = StandingFighter();
    hurt(rapier, 1.0f);
    int32 settled = 0;
    FramesUntil(600, [&] {
        settled = rapier->IsOnGround() && State(rapier) == 0 ? settled + 1 : 0;
        return settled > 10;
    });
    ASSERT_GT(settled, 10) << "he lands from the hit and stands";
    BattleUnlocks::Grant(Rapier::kFlightDamageUnlock, false, -1);
    EXPECT_EQ(rapier->GetFlightDamageMark(), 2);
    rapier->SetPosition(tbVector3(0, 20, 0));
    if (rapier->GetBody()) rapier->GetBody()->SetPosition(tbVector3(0, 20, 0));
    Enter(rapier, btPlayer::kStateAir);
    Frame();
    EXPECT_FALSE(rapier->IsOnGround());
    EXPECT_FALSE(BattleUnlocks::IsUnlocked(Rapier::kFlightDamageUnlock));
    hurt(rapier, 1.0f);
    Frame();
    EXPECT_TRUE(BattleUnlocks::IsUnlocked(Rapier::kFlightDamageUnlock)) << "the next point in the air is";
    BattleUnlocks::Grant(Rapier::kFlightDamageUnlock, false, -1);
}

}  // namespace btZadorazirOdaderTests
