// The claw fighter on a plain floor: its move requests by burrow and ground, the dig pile that
// swallows hits and its unlock, the slide's speed and stop rules, the dive onto soft and hard
// ground, the Erupt's rise, and what the computer makes of its pile and its swipe.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FighterTestKit.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/BattleAIMoveNotes.h"
#include "fighters/BattleAIOpportunity.h"
#include "fighters/btSunfelRuzeze.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/ProximityDisplacerListener.h"
#include "tbSampleBattleGym.h"
#include "tbSampleEffects.h"
#include "tbSampleSunfelFighter.h"
#include "tbToolFiles.h"
#include "versus/BattleUnlocks.h"

namespace btSunfelRuzezeTests {

namespace {

bool WriteSunfelData(const std::string& folder, std::string* error) {
    return tbSampleSunfelFighter::Write(folder, error) && tbSampleEffects::Write(folder, error) &&
           tbToolFiles::Write(folder + "/" + tbSampleBattleGym::kFighterBundle, tbSampleBattleGym::FighterBundle(),
                              error);
}

using Sunfel = btSunfelRuzeze;

class btSunfelRuzezeTest : public FighterTestKit<btSunfelRuzeze> {
protected:
    btSunfelRuzezeTest() : FighterTestKit(&WriteSunfelData, tbSampleSunfelFighter::kBundle) {}

    void Frame() { m_screen.Frame(); }
    static f32 SpeedY(const btPlayer* fighter) { return fighter->GetBodyVelocity().y; }
    Sunfel* Burrowed() {
        Sunfel* mole = StandingFighter();
        Enter(mole, Sunfel::kStateDigIn);
        EXPECT_LT(FramesUntil(60, [&] { return State(mole) == Sunfel::kStateBurrowed; }), 60);
        return mole;
    }
    static AttackData Hit(int32 type, f32 invulnerable = 0.0f) {
        AttackData hit;
        hit.SetType(type);
        hit.SetDamage(1.0f);
        hit.SetInvulnerableTime(invulnerable);
        return hit;
    }
};

TEST_F(btSunfelRuzezeTest, MoveRequestsByBurrowGroundAndDown) {
    const struct {
        const char* what;
        bool burrowed;
        int32 action;
        int32 state;
        int32 exitState;
    } cases[] = {
        {"attack on the ground", false, btPlayer::kAction_Attack, Sunfel::kStateSwipe, btPlayer::kStateJump},
        {"special without down", false, btPlayer::kAction_Special, Sunfel::kStateDive, btPlayer::kStateJump},
        {"full charge", false, btPlayer::kAction_FullChargeRelease, Sunfel::kStateSlide, btPlayer::kStateJump},
        {"jump while burrowed", true, btPlayer::kAction_Jump, Sunfel::kStatePileExit, btPlayer::kStateJump},
        {"special while burrowed", true, btPlayer::kAction_Special, Sunfel::kStatePileExit, Sunfel::kStateErupt},
        {"attack while burrowed", true, btPlayer::kAction_Attack, -1, btPlayer::kStateJump}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sunfel* mole = c.burrowed ? Burrowed() : StandingFighter();
        mole->GetState().SetState(mole->GetState().GetState(), false);
        EXPECT_TRUE(mole->RequestAction(c.action));
        if (c.state >= 0) {
            EXPECT_EQ(mole->GetState().GetPendingState(), c.state);
            EXPECT_EQ(mole->GetExitState(), c.exitState);
        } else {
            EXPECT_FALSE(mole->GetState().IsStatePending() &&
                         mole->GetState().GetPendingState() != Sunfel::kStateBurrowed);
        }
        mole->SetFlag(tbActor::kFlag_DestroyPending);
        Frame();
    }
    EXPECT_FALSE(StandingFighter()->RequestAction(btPlayer::kAction_Jump)) << "a plain jump is the base's";
}

TEST_F(btSunfelRuzezeTest, DigPileSwallowsOneHitThenBreaks) {
    Sunfel* mole = Burrowed();
    ASSERT_EQ(mole->GetDigPileCount(), 1);
    AttackData hit = Hit(1);
    mole->PrepareHit(hit);
    EXPECT_FLOAT_EQ(hit.GetDamage(), 0.0f) << "a pile takes the damage";
    AttackData piercing = Hit(Sunfel::kPiercingType);
    mole->PrepareHit(piercing);
    EXPECT_GT(piercing.GetDamage(), 0.0f) << "type 51 passes the pile";

    const f32 health = mole->GetCombatHealth();
    mole->OnDamaged(Hit(1));
    EXPECT_EQ(mole->GetDigPileCount(), 0);
    EXPECT_FLOAT_EQ(mole->GetCombatHealth(), health) << "the absorbed hit does no harm";
    EXPECT_EQ(State(mole), Sunfel::kStateBurrowed);
    AttackData second = Hit(1);
    mole->PrepareHit(second);
    EXPECT_GT(second.GetDamage(), 0.0f) << "no pile is left to swallow the next";
}

TEST_F(btSunfelRuzezeTest, TheComputersSwipeFromThePileJumpsOutOfIt) {
    // Under the ground the attack does nothing; only the swipe jumps, and only from a pile.
    const struct {
        bool burrowed;
        int32 row;
        bool jumps;
    } cases[] = {{true, 0, true}, {true, Sunfel::kEruptRow, false}, {false, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "burrowed " << c.burrowed << " row " << c.row);
        Sunfel* mole = c.burrowed ? Burrowed() : StandingFighter();
        mole->BeginAIAttack(c.row);
        EXPECT_EQ(mole->GetAIInput().Get(BattleAICommandInput::kButton_Jump) != BattleAICommandInput::kUp, c.jumps);
        mole->SetFlag(tbActor::kFlag_DestroyPending);
        Frame();
    }
}

TEST_F(btSunfelRuzezeTest, TheComputerDigsInNowhereNearAFoeInItsSwing) {
    // Digging in holds him open: a foe swinging near lands its blow before he is under.
    const struct {
        f32 across;
        bool swinging;
        bool digs;
    } cases[] = {{3.0f, false, true}, {3.0f, true, false}, {-5.0f, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "across " << c.across << " swinging " << c.swinging);
        Sunfel* mole = StandingFighter();
        Sunfel* foe = StandingFighter(tbVector3(c.across, 1, 0), 1);
        for (int32 i = 0; i < 10; ++i) Frame();
        if (c.swinging) Enter(foe, Sunfel::kStateSwipe);
        BattleAIOpportunity o;
        o.target = foe;
        o.row = Sunfel::kDigRow;
        o.valid = true;
        EXPECT_EQ(mole->AIQuery133(o) > 0.0f, c.digs);
        mole->SetFlag(tbActor::kFlag_DestroyPending);
        foe->SetFlag(tbActor::kFlag_DestroyPending);
        Frame();
    }
}

TEST_F(btSunfelRuzezeTest, TheComputerJumpsToSwipeAtNoFoeNotYetFree) {
    // From the ground the slide row jumps and swipes in the air: a foe knocked reeling, or on
    // its respawn point, is free and swiping by the time he comes down beside it.
    const struct {
        int32 foeState;
        bool chosen;
    } cases[] = {{Sunfel::kStateIdle, true},
                 {Sunfel::kStateSwipe, true},
                 {Sunfel::kStateHurt, false},
                 {Sunfel::kStateRecoverBurst, false},
                 {Sunfel::kStateRespawn, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "foe in " << c.foeState);
        Sunfel* mole = StandingFighter();
        Sunfel* foe = StandingFighter(tbVector3(6, 1, 0), 1);
        for (int32 i = 0; i < 10; ++i) Frame();
        if (c.foeState == Sunfel::kStateHurt) {
            AttackDef def;
            def.m_damage = 1.0f;
            def.m_type = 5;
            AttackData hit(def);
            hit.SetPlayerIndex(0);
            ASSERT_NE(foe->GetCombat().ReceiveHit(hit, 0), 0u);
            Frame();
        } else if (c.foeState != Sunfel::kStateIdle) {
            Enter(foe, c.foeState);
        }
        ASSERT_EQ(State(foe), c.foeState);
        ASSERT_TRUE(mole->IsOnGround());
        EXPECT_EQ(mole->AIQuery138(Opportunity(foe, Sunfel::kSlideRow)), c.chosen);
        mole->SetFlag(tbActor::kFlag_DestroyPending);
        foe->SetFlag(tbActor::kFlag_DestroyPending);
        Frame();
    }
}

TEST_F(btSunfelRuzezeTest, TheComputerSwipesInTheAirOnlyBesideAFoeOrWithinTheClawsReachBelow) {
    // Falling onto a foe right under him, he is shoved off its head across before the claw is
    // out: neither the swipe nor the slide row (which swipes in the air) starts until the fall
    // brings him beside it or near enough above. He drops from 6 above the foe and is asked once
    // he has come down to `above`.
    const struct {
        f32 across, above;
        int32 row;
        bool chosen;
    } cases[] = {{0.1f, 4.0f, 0, false},
                 {0.1f, 4.0f, Sunfel::kSlideRow, false},
                 {-0.3f, 4.0f, 0, false},
                 {1.2f, 4.0f, 0, true},
                 {0.1f, 2.2f, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.across << " across, " << c.above << " above, row " << c.row);
        Sunfel* foe = StandingFighter(tbVector3(c.across, 1, 0), 1);
        Sunfel* mole = AddFighter(tbVector3(0, foe->GetPosition().y + 6.0f, 0), 0);
        const auto height = [&] { return mole->GetPosition().y - foe->GetPosition().y; };
        for (int32 i = 0; i < 60 && (SpeedY(mole) >= 0.0f || height() > c.above); ++i) Frame();
        ASSERT_FALSE(mole->IsOnGround());
        ASSERT_LT(SpeedY(mole), 0.0f);
        ASSERT_LE(height(), c.above);
        EXPECT_EQ(mole->AIQuery138(Opportunity(foe, c.row)), c.chosen) << height() << " above";
        mole->SetFlag(tbActor::kFlag_DestroyPending);
        foe->SetFlag(tbActor::kFlag_DestroyPending);
        Frame();
    }
}

TEST_F(btSunfelRuzezeTest, ABrainWatchingTheSwipeForeseesItsBlowOnlyWhileItsBoxIsOut) {
    Sunfel* mole = StandingFighter();
    BattleAIMoveNotes notes;
    auto watch = [&] {
        m_screen.Frame();
        notes.Watch(0, mole, PlayerTestScreen::kStep);
    };
    auto boxOut = [&] {
        const AttackShape* shape = mole->GetCombat().GetAttackShape();
        return mole->GetCombat().IsAttackEnabled() && shape && shape->GetBox(0);
    };
    // One whole swipe seen, then the next one up to the moment its box is out.
    Enter(mole, Sunfel::kStateSwipe);
    for (int32 i = 0; i < 120 && State(mole) == Sunfel::kStateSwipe; ++i) watch();
    ASSERT_NE(State(mole), Sunfel::kStateSwipe);
    Enter(mole, Sunfel::kStateSwipe);
    for (int32 i = 0; i < 30 && !boxOut(); ++i) watch();
    ASSERT_TRUE(boxOut());
    const tbShape* box = mole->GetCombat().GetAttackShape()->GetBox(0);
    const tbVector3 centre = box->GetCenterRef(), half(0.5f, 0.5f, 0.0f);
    EXPECT_GE(notes.NextStrike(0, mole, centre, half, 1.0f).time, 0.0f) << "the blow in front of it";
    // Its frames cut short: the blow the notes saw now does not come this time.
    mole->GetCombat().SetAttackEnabled(false);
    EXPECT_LT(notes.NextStrike(0, mole, centre, half, 1.0f).time, 0.0f);
}

TEST_F(btSunfelRuzezeTest, TenthAbsorbedHitOfAHumanUnlocks) {
    ASSERT_TRUE(BattleUnlocks::MayRecord());
    const bool before = BattleUnlocks::IsUnlocked(Sunfel::kUnlockEntry);
    Sunfel* mole = Burrowed();
    for (int32 i = 0; i < Sunfel::kUnlockHits; ++i) {
        if (i + 1 == Sunfel::kUnlockHits) {
            EXPECT_EQ(BattleUnlocks::IsUnlocked(Sunfel::kUnlockEntry), before);
        }
        Enter(mole, Sunfel::kStateDigIn);
        ASSERT_LT(FramesUntil(60, [&] { return State(mole) == Sunfel::kStateBurrowed; }), 60);
        mole->OnDamaged(Hit(1));
    }
    EXPECT_EQ(mole->GetAbsorbedHitCount(), Sunfel::kUnlockHits);
    EXPECT_TRUE(BattleUnlocks::IsUnlocked(Sunfel::kUnlockEntry));
    if (!before) BattleUnlocks::Grant(Sunfel::kUnlockEntry, false, 0);
}

TEST_F(btSunfelRuzezeTest, SlideSpeedByTimeAndBrake) {
    const struct {
        f32 t, moveTween;
        bool stopping;
        f32 brake, speed;
    } cases[] = {{0.1f, 0.0f, false, 0.0f, 33.5f}, {0.5f, 1.0f, false, 0.0f, 21.5f}, {0.5f, 1.0f, true, 0.5f, 21.5f},
                 {0.7f, 1.0f, true, 0.0f, 13.0f},  {0.7f, 1.0f, true, 0.5f, 6.5f},   {1.0f, 1.0f, true, 1.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_FLOAT_EQ(Sunfel::SlideSpeed(c.t, c.moveTween, c.stopping, c.brake), c.speed);
    }
}

TEST_F(btSunfelRuzezeTest, SlideBrakesByItselfAndEnds) {
    Sunfel* mole = StandingFighter();
    Enter(mole, Sunfel::kStateSlide);
    const int32 limit = 180;
    const int32 frames = FramesUntil(limit, [&] { return State(mole) != Sunfel::kStateSlide; });
    ASSERT_LT(frames, limit);
    EXPECT_GE((frames + 1) * PlayerTestScreen::kStep, Sunfel::kSlideMaxTime) << "no input: brakes at 1.67 s";
    EXPECT_GT(mole->GetPosition().x, 20.0f) << "slid along its facing";
}

TEST_F(btSunfelRuzezeTest, DiveDigsIntoSoftGroundAndLandsOnHard) {
    // The kit's floor is solid ground (category 1), which takes a dig.
    Sunfel* mole = AddFighter(tbVector3(0, 6, 0));
    Frame();
    Enter(mole, Sunfel::kStateDive);
    // Per state: how much wider than his body the displacer box is, and whether others can
    // shove him. The dive's growth is kept into the dig-in, which grows it once more.
    struct Seen {
        int32 state;
        float grow;
        int32 notPushed;
        bool operator==(const Seen& o) const {
            return state == o.state && std::fabs(grow - o.grow) < 1e-4f && notPushed == o.notPushed;
        }
    };
    const auto look = [&] {
        const ProximityDisplacerListener& box = mole->GetDisplacer();
        return Seen{State(mole), box.m_halfExtents.x - mole->GetBody()->GetHalfExtents().x, box.m_notPushed};
    };
    std::vector<Seen> seen;
    for (int32 i = 0; i < 120 && State(mole) != Sunfel::kStateBurrowed; ++i) {
        if (seen.empty() || seen.back().state != State(mole)) seen.push_back(look());
        Frame();
    }
    seen.push_back(look());
    const float grow = Sunfel::kDisplacerGrowX;
    EXPECT_EQ(seen, (std::vector<Seen>{{Sunfel::kStateDive, grow, 1},
                                       {Sunfel::kStateDigIn, 2.0f * grow, 1},
                                       {Sunfel::kStateBurrowed, 0.0f, 0}}));

    // Ice shares no bit with the diggable categories: the dive only lands.
    m_screen.AddBlock(tbVector3(40, 0, 0), tbVector3(6, 1, 1), kPhysCategory_Ice);
    Sunfel* other = AddFighter(tbVector3(40, 8, 0), 1);
    Frame();
    Enter(other, Sunfel::kStateDive);
    ASSERT_LT(FramesUntil(120, [&] { return State(other) != Sunfel::kStateDive; }), 120);
    EXPECT_EQ(State(other), Sunfel::kStateDiveLand);
    EXPECT_EQ(other->GetDisplacer().m_notPushed, 0) << "a dive that only lands lets go of the box";
    EXPECT_FLOAT_EQ(other->GetDisplacer().m_halfExtents.x, other->GetBody()->GetHalfExtents().x);
    EXPECT_FALSE(other->IsOnDiggableGround()) << std::hex << other->GetBody()->GetGroundCategories();
}

TEST_F(btSunfelRuzezeTest, EruptReleasedEarlyCapsItsRise) {
    Sunfel* mole = Burrowed();
    mole->RequestAction(btPlayer::kAction_Special);
    ASSERT_LT(FramesUntil(60, [&] { return State(mole) == Sunfel::kStateErupt; }), 60);
    f32 t = 0.0f;
    while (t < 0.2f) {
        Frame();
        t += PlayerTestScreen::kStep;
        if (t > Sunfel::kEruptMinTime + PlayerTestScreen::kStep) {
            EXPECT_LE(SpeedY(mole), Sunfel::kEruptCap + 1e-3f) << t;
        } else if (t < Sunfel::kEruptMinTime) {
            EXPECT_NEAR(SpeedY(mole), Sunfel::kEruptRise, 1e-3f) << "the first rise is always full, at " << t;
        }
    }
    AttackData hit = Hit(1);
    EXPECT_FALSE(mole->CanBeHit(hit)) << "only another Erupt reaches it";
    hit.SetSubKind(Sunfel::kEruptSubKind);
    EXPECT_EQ(mole->CanBeHit(hit), mole->btPlayer::CanBeHit(hit));
}

TEST_F(btSunfelRuzezeTest, VerticalWrapEndsADiveOrEruptInAFall) {
    const struct {
        int32 state;
        tbVector3 offset;
        bool falls;
    } cases[] = {{Sunfel::kStateDive, {0, 30, 0}, true},
                 {Sunfel::kStateDive, {40, 0, 0}, false},
                 {Sunfel::kStateSwipe, {0, 30, 0}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        Sunfel* mole = AddFighter(tbVector3(0, 10, 0));
        Enter(mole, c.state);
        mole->OnWrapped(c.offset);
        EXPECT_EQ(mole->GetState().IsStatePending() && mole->GetState().GetPendingState() == btPlayer::kStateAir,
                  c.falls);
        EXPECT_EQ(mole->IsAIAttackStateActive(Sunfel::kDigRow), false) << "the plain dive is no dig attack";
        mole->SetFlag(tbActor::kFlag_DestroyPending);
        Frame();
    }
}

TEST_F(btSunfelRuzezeTest, UpTauntHoldsTheThumbsUpAfterItsIntro) {
    EXPECT_TRUE(UpTauntLeadsInto(StandingFighter(), "thumbsUpIntro", "thumbsUp"));
}

TEST_F(btSunfelRuzezeTest, TheIndicatorSitsLowOnTheDigPileAndRisesAgainOutOfIt) {
    Sunfel* mole = StandingFighter();
    EXPECT_FLOAT_EQ(mole->GetArrowHeight(), Sunfel::kOverheadHeight);
    Enter(mole, Sunfel::kStateDigIn);
    ASSERT_LT(FramesUntil(60, [&] { return State(mole) == Sunfel::kStateBurrowed; }), 60);
    EXPECT_FLOAT_EQ(mole->GetArrowHeight(), Sunfel::kBurrowedOverheadHeight);
    Enter(mole, Sunfel::kStatePileExit);
    EXPECT_FLOAT_EQ(mole->GetArrowHeight(), Sunfel::kOverheadHeight);
}

}  // namespace

}  // namespace btSunfelRuzezeTests
