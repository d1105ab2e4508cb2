// The diving-suit fighter and his anchor on a plain floor: the cooldown's blink table, the
// anchor's hit rules, threat answers and finish tests, the actions by held direction and
// cooldown, the anchor that sticks unaided and is reeled in or pulls him, the anchor gone when
// he leaves the anchor states or is deleted, the three air pulls' cooldown, the one bubble, the
// slam's two pairs of coins and its single hit pause.
#include <gtest/gtest.h>

#include <set>

#include "FighterTestKit.h"
#include "anim/tbAnimComponent.h"
#include "bosses/RirozudoRuzezeFloatProjectile.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "enemies/Projectile.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/btFighterFactory.h"
#include "fighters/btRirozudoAnchor.h"
#include "fighters/btRirozudoRuzeze.h"
#include "framework/gkEnv.h"
#include "tbRootChildren.h"
#include "tbSampleBattleGym.h"
#include "tbSampleRirozudoBoss.h"
#include "tbSampleRirozudoFighter.h"
#include "tbToolFiles.h"

namespace btRirozudoRuzezeTests {

namespace {

bool WriteRirozudoData(const std::string& folder, std::string* error) {
    return tbSampleRirozudoFighter::Write(folder, error) && tbSampleRirozudoBoss::Write(folder, error) &&
           tbToolFiles::Write(folder + "/" + tbSampleBattleGym::kFighterBundle, tbSampleBattleGym::FighterBundle(),
                              error);
}

class btRirozudoRuzezeTest : public FighterTestKit<btRirozudoRuzeze> {
protected:
    btRirozudoRuzezeTest() : FighterTestKit(&WriteRirozudoData, tbSampleRirozudoFighter::kBundle) {}

    void Frame() { m_screen.Frame(); }
    /// A computer diver, whose held buttons the tests set on his virtual pad.
    btRirozudoRuzeze* PadDiver(const tbVector3& at = tbVector3(0, 1, 0)) {
        BattleSettings::SetSlotComputerLevel(0, 5);
        btRirozudoRuzeze* diver = StandingFighter(at);
        EXPECT_NE(diver->GetBrain(), nullptr);
        return diver;
    }
    btRirozudoAnchor* AddAnchor(btRirozudoRuzeze* owner, const tbVector3& direction) {
        btRirozudoAnchor::Def def;
        def.originOffset = tbVector3(1.0f, 0.5f, 0.0f);
        def.direction = direction;
        def.linkCount = 8;
        auto* anchor = new btRirozudoAnchor(&m_screen.Env(), owner, def);
        m_screen.Env().AddActor(anchor);
        return anchor;
    }
    int32 CountLiveAnchors() { return tbRootChildren::CountLiveOfClass<btRirozudoAnchor>(m_screen.Env()); }
    int32 CountLiveCoins() { return tbRootChildren::CountLiveOfClass<Projectile>(m_screen.Env()); }
};

TEST(btRirozudoRuzezeTableTest, TheCooldownBlinksFasterAsItRunsOut) {
    // The frame count of the time left: on 10 of 22 above 0.4 s, then 5 of 10, 3 of 8, 2 of 4.
    const struct {
        f32 left;
        bool on;
    } cases[] = {{0.5f, true},  {0.6f, false}, {0.35f, false}, {0.32f, true}, {0.2f, false},
                 {0.25f, true}, {0.1f, true},  {0.05f, true},  {0.02f, false}};
    for (const auto& c : cases) EXPECT_EQ(btRirozudoRuzeze::IsCooldownFlashFrame(c.left), c.on) << c.left;

    // Coins: the inner pair first, the outer pair rising less.
    EXPECT_FLOAT_EQ(btRirozudoRuzeze::CoinStart(0).x, 2.7f);
    EXPECT_FLOAT_EQ(btRirozudoRuzeze::CoinStart(1).x, -2.7f);
    EXPECT_FLOAT_EQ(btRirozudoRuzeze::CoinStart(3).y, -0.4f);
    EXPECT_FLOAT_EQ(btRirozudoRuzeze::CoinEnd(2).x, 1.3f);
    EXPECT_FLOAT_EQ(btRirozudoRuzeze::CoinEnd(1).y, 4.4f);
}

TEST_F(btRirozudoRuzezeTest, TheAnchorsHitRulesThreatAndFinish) {
    btRirozudoRuzeze* diver = StandingFighter();
    btRirozudoAnchor* anchor = AddAnchor(diver, tbVector3(1, 0, 0));
    Frame();
    const struct {
        int32 type;
        uint32 flags;
    } hits[] = {{28, 0}, {2, 0}, {7, 0}, {57, 0}, {4, 65}, {5, 1}, {49, 1}};
    for (const auto& c : hits) {
        AttackData attack;
        attack.SetType(c.type);
        EXPECT_EQ(anchor->GetHitFlags(attack), c.flags) << c.type;
    }
    // Flying out: its full speed, and the time left until it sticks.
    EXPECT_EQ(anchor->GetState(), btRirozudoAnchor::kState_Out);
    EXPECT_FLOAT_EQ(anchor->GetThreatVelocity().x, btRirozudoAnchor::kDefaultSpeed);
    EXPECT_NEAR(anchor->GetThreatTime(), 1.0f / 6.0f + 1.0f / 60.0f - anchor->GetStateComponent().GetTimeInState(),
                1e-4f);
    EXPECT_EQ(anchor->GetThreatOffset().x, 0.0f);
    EXPECT_FALSE(anchor->IsFinished(true));
    // Nothing to hit: it sticks anyway after a sixth of a second.
    const int32 flight = FramesUntil(20, [&] { return anchor->IsStuck(); });
    EXPECT_GE(flight, 8);
    EXPECT_LE(flight, 11);
    EXPECT_FLOAT_EQ(anchor->GetThreatVelocity().x, 1.0f) << "stuck: the unit direction";
    EXPECT_FLOAT_EQ(anchor->GetThreatTime(), 0.3f);
    anchor->Retract(60.0f);
    Frame();
    EXPECT_FLOAT_EQ(anchor->GetReelSpeed(), 60.0f);
    EXPECT_FLOAT_EQ(anchor->GetThreatVelocity().x, -btRirozudoAnchor::kDefaultSpeed) << "reeling: negated on x";
    const f32 dx = anchor->GetPosition().x - diver->GetPosition().x;
    EXPECT_NEAR(anchor->GetThreatTime(), dx / btRirozudoAnchor::kDefaultSpeed, 1e-3f);
    EXPECT_FALSE(anchor->IsFinished(false));
    ASSERT_LT(FramesUntil(30, [&] { return anchor->IsFinished(true); }), 30);
    EXPECT_TRUE(anchor->IsPastOrigin(anchor->GetPosition(), btRirozudoAnchor::kOriginMargin));
    ASSERT_LT(FramesUntil(3, [&] { return anchor->IsFinished(false); }), 3);
    EXPECT_FALSE(anchor->GetAnim()->IsVisible());
    for (int32 i = 0; i < anchor->GetLinkCount(); ++i) EXPECT_FALSE(anchor->GetLink(i)->IsVisible()) << i;

    // An upward anchor reels back negated on y.
    btRirozudoAnchor* up = AddAnchor(diver, tbVector3(0, 1, 0));
    Frame();
    up->Retract(0.0f);
    Frame();
    EXPECT_FLOAT_EQ(up->GetThreatVelocity().y, -btRirozudoAnchor::kDefaultSpeed);
    EXPECT_FLOAT_EQ(up->GetReelSpeed(), btRirozudoAnchor::kDefaultSpeed) << "no speed given keeps the reel speed";
}

TEST_F(btRirozudoRuzezeTest, ActionsByHeldDirectionAndCooldown) {
    btRirozudoRuzeze* diver = PadDiver();
    EXPECT_TRUE(diver->RequestAction(btPlayer::kAction_Special));
    EXPECT_EQ(diver->GetState().GetPendingState(), btRirozudoRuzeze::kStateAnchorFire);
    EXPECT_TRUE(diver->RequestAction(btPlayer::kAction_Attack));
    EXPECT_EQ(diver->GetState().GetPendingState(), btRirozudoRuzeze::kStateBubbleShot);
    EXPECT_FALSE(diver->IsShotUp());
    EXPECT_FALSE(diver->RequestAction(btPlayer::kAction_Down));
    diver->SetSpecialCooldown(0.5f);
    diver->GetState().SetState(btPlayer::kStateIdle, true);
    EXPECT_FALSE(diver->RequestAction(btPlayer::kAction_Special)) << "the gun cools down";
    EXPECT_EQ(diver->GetMoveBlockReason(2), 5);
    EXPECT_EQ(diver->GetMoveBlockReason(7), 5);
    EXPECT_EQ(diver->GetMoveBlockReason(1), 5) << "no bubble to melee";
    diver->GetAIInput().Press(BattleAICommandInput::kButton_Down);
    EXPECT_TRUE(diver->RequestAction(btPlayer::kAction_Special));
    EXPECT_EQ(diver->GetState().GetPendingState(), btRirozudoRuzeze::kStateGroundSlam) << "down makes it the slam";
    diver->GetAIInput().Release(BattleAICommandInput::kButton_Down);
    diver->GetAIInput().Press(BattleAICommandInput::kButton_Up);
    diver->SetSpecialCooldown(0.0f);
    diver->GetState().SetState(btPlayer::kStateIdle, true);
    EXPECT_TRUE(diver->RequestAction(btPlayer::kAction_Special));
    EXPECT_EQ(diver->GetState().GetPendingState(), btRirozudoRuzeze::kStateAnchorFire) << "up fires the anchor up";
    diver->RequestAction(btPlayer::kAction_Attack);
    EXPECT_TRUE(diver->IsShotUp());
}

// Thrown up at a free foe close above him, the anchor lifts him into the foe's blow: the
// cautious levels keep it for foes farther across, level or below him, or reeling.
TEST_F(btRirozudoRuzezeTest, TheCautiousComputerKeepsTheAnchorUpFromAFreeFoeCloseOverhead) {
    const struct {
        int32 level;
        f32 dx, dy;
        bool hurt, offered;
    } cases[] = {
        {9, 2.0f, 2.5f, false, false}, {9, -2.5f, 1.0f, false, false}, {9, 3.5f, 2.5f, false, true},
        {9, 1.0f, 0.0f, false, true},  {9, 2.0f, 2.5f, true, true},    {5, 2.0f, 2.5f, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", foe at " << c.dx << ", " << c.dy
                                        << (c.hurt ? ", stunned" : ""));
        BattleSettings::SetSlotComputerLevel(0, c.level);
        btRirozudoRuzeze* diver = StandingFighter(tbVector3(0, 1, 0));
        ASSERT_NE(diver->GetBrain(), nullptr);
        btRirozudoRuzeze* foe = AddFighter(tbVector3(c.dx, 1, 0), 1);
        if (c.hurt) Enter(foe, btPlayer::kStateStunned);
        ASSERT_EQ(State(foe) == btPlayer::kStateStunned, c.hurt);
        const tbVector3 to = diver->GetPosition() + tbVector3(c.dx, c.dy, 0.0f);
        foe->GetBody()->SetPosition(foe->GetBody()->GetPosition() + (to - foe->GetPosition()));
        foe->SetPosition(to, true);
        EXPECT_EQ(diver->AIQuery138(Opportunity(foe, btRirozudoRuzeze::kRowAnchorUp)), c.offered);
        EXPECT_TRUE(diver->AIQuery138(Opportunity(foe, btRirozudoRuzeze::kRowAnchor))) << "the other rows stay";
        diver->SetFlag(tbActor::kFlag_DestroyPending);
        foe->SetFlag(tbActor::kFlag_DestroyPending);
        Frame();
    }
}

// His shot's records follow the bubble, which leaves 5.4 ahead, and never say that the gun's
// blow strikes a foe beside him: against one standing still there the shot is his way in,
// toward that foe's side; a foe farther off, or one that has only just stopped, is left to the
// records.
TEST_F(btRirozudoRuzezeTest, TheComputerShootsPointBlankAtAFoeStandingStillBesideHim) {
    const struct {
        f32 dx;
        bool justStopped;
        int32 row;
        bool wayIn;
    } cases[] = {
        {1.4f, false, btRirozudoRuzeze::kRowShot, true},    {-1.4f, false, btRirozudoRuzeze::kRowShot, true},
        {1.4f, true, btRirozudoRuzeze::kRowShot, false},    {3.5f, false, btRirozudoRuzeze::kRowShot, false},
        {1.4f, false, btRirozudoRuzeze::kRowAnchor, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "foe at " << c.dx << (c.justStopped ? ", just stopped" : "") << ", row "
                                        << c.row);
        btRirozudoRuzeze* foe = StandingFighter(tbVector3(c.dx, 1, 0), 1);
        for (int32 i = 0; i < 40; ++i) Frame();
        BattleSettings::SetSlotComputerLevel(0, 9);
        btRirozudoRuzeze* diver = StandingFighter(tbVector3(0, 1, 0));
        if (c.justStopped) Enter(foe, btPlayer::kStateIdle);
        ASSERT_EQ(State(foe), btPlayer::kStateIdle);
        ASSERT_NEAR(foe->GetPosition().x - diver->GetPosition().x, c.dx, 0.3f);
        diver->GetAttacks().SetCurrentAttack(c.row, foe);
        EXPECT_EQ(diver->AIQuery135(Opportunity(foe, c.row)) != 0, c.wayIn);
        if (c.wayIn) {
            EXPECT_EQ(diver->GetAttacks().GetCurrentWord(), 1);
            EXPECT_EQ(diver->GetAttacks().GetDirectionValue(), c.dx < 0.0f ? -1.0f : 1.0f);
        }
        diver->SetFlag(tbActor::kFlag_DestroyPending);
        foe->SetFlag(tbActor::kFlag_DestroyPending);
        Frame();
    }
}

TEST_F(btRirozudoRuzezeTest, TheAnchorIsReeledInWithoutSpecialAndGoesWhenHeLeaves) {
    btRirozudoRuzeze* diver = StandingFighter();
    Enter(diver, btRirozudoRuzeze::kStateAnchorFire);
    ASSERT_LT(FramesUntil(30, [&] { return diver->GetAnchor() != nullptr; }), 30);
    btRirozudoAnchor* anchor = diver->GetAnchor();
    EXPECT_EQ(diver->GetThrowDirection().x, 1.0f);
    EXPECT_EQ(anchor->GetDirection().x, 1.0f);
    ASSERT_LT(FramesUntil(30, [&] { return State(diver) == btRirozudoRuzeze::kStateAnchorPull; }), 30);
    EXPECT_NEAR(diver->GetSpecialCooldown(), btRirozudoRuzeze::kHoldCooldown, 0.05f) << "every hold cools the gun";
    ASSERT_LT(FramesUntil(60, [&] { return State(diver) != btRirozudoRuzeze::kStateAnchorPull; }), 60)
        << "reeled in and done";
    EXPECT_EQ(diver->GetAnchor(), nullptr);
    Frame();
    EXPECT_EQ(CountLiveAnchors(), 0);

    // Knocked out of the hold by any other state, the anchor goes at once.
    diver->SetSpecialCooldown(0.0f);
    Enter(diver, btRirozudoRuzeze::kStateAnchorFire);
    ASSERT_LT(FramesUntil(30, [&] { return diver->GetAnchor() != nullptr; }), 30);
    Enter(diver, btPlayer::kStateHurt);
    EXPECT_EQ(diver->GetAnchor(), nullptr);
    EXPECT_EQ(CountLiveAnchors(), 0);

    // Deleted with a live anchor, he takes it with him.
    btRirozudoRuzeze* second = StandingFighter(tbVector3(-12, 1, 0), 1);
    Enter(second, btRirozudoRuzeze::kStateAnchorFire);
    ASSERT_LT(FramesUntil(30, [&] { return second->GetAnchor() != nullptr; }), 30);
    second->SetFlag(tbActor::kFlag_DestroyPending);
    Frame();
    Frame();
    EXPECT_EQ(CountLiveAnchors(), 0);
}

TEST_F(btRirozudoRuzezeTest, TheAnchorLeavesTheMuzzleTheSameWayFacingEitherSide) {
    // The gun is drawn facing right and mirrored with him: facing left, the chain must still
    // leave the muzzle in front of him and the anchor start the same lead ahead of it.
    struct Case {
        bool air;
        bool left;
    };
    const Case cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    f32 muzzleRight[2] = {}, leadRight[2] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.air ? "in the air" : "on the ground") +
                     (c.left ? ", facing left" : ", facing right"));
        btRirozudoRuzeze* diver = c.air ? AddFighter(tbVector3(0, 8, 0)) : StandingFighter();
        Frame();
        ASSERT_EQ(diver->IsOnGround(), !c.air);
        if (c.left)
            diver->FaceLeft();
        else
            diver->FaceRight();
        Enter(diver, btRirozudoRuzeze::kStateAnchorFire);
        ASSERT_LT(FramesUntil(30, [&] { return diver->GetAnchor() != nullptr; }), 30);
        const btRirozudoAnchor* anchor = diver->GetAnchor();
        const f32 ahead = c.left ? -1.0f : 1.0f;
        EXPECT_EQ(anchor->GetDirection().x, ahead);
        const f32 muzzle = ahead * (anchor->GetChainOrigin().x - diver->GetPosition().x);
        const f32 lead = ahead * (anchor->GetPosition().x - anchor->GetChainOrigin().x);
        EXPECT_GT(muzzle, 0.0f) << "the chain leaves the gun in front of him";
        if (!c.left) {
            muzzleRight[c.air] = muzzle;
            leadRight[c.air] = lead;
        } else {
            EXPECT_NEAR(muzzle, muzzleRight[c.air], 1e-3f) << "the muzzle mirrors the one facing right";
            EXPECT_NEAR(lead, leadRight[c.air], 1e-3f) << "the anchor starts as far ahead of it";
        }
        diver->SetFlag(tbActor::kFlag_DestroyPending);
        Frame();
    }
}

TEST_F(btRirozudoRuzezeTest, APullingAnchorIsDoneOnceItsOwnerReachesItAndShowsOnlyLinksBehindIt) {
    btRirozudoRuzeze* diver = StandingFighter();
    btRirozudoAnchor* anchor = AddAnchor(diver, tbVector3(1, 0, 0));
    ASSERT_LT(FramesUntil(20, [&] { return anchor->IsStuck(); }), 20);
    Frame();
    // Only the links between the gun and the anchor show.
    const f32 reach = anchor->GetPosition().x - anchor->GetChainOrigin().x;
    int32 shown = 0;
    for (int32 i = 0; i < anchor->GetLinkCount(); ++i) shown += anchor->GetLink(i)->IsVisible() ? 1 : 0;
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, anchor->GetLinkCount()) << "a link past the gun stays hidden (reach " << reach << ")";
    anchor->StartPull();
    Frame();
    EXPECT_TRUE(anchor->IsReeling());
    EXPECT_FALSE(anchor->IsFinished(true));
    // The owner dragged up to the anchor passes the chain origin over it: done.
    diver->SetPosition(anchor->GetPosition());
    ASSERT_LT(FramesUntil(3, [&] { return anchor->IsFinished(false); }), 3);
    EXPECT_TRUE(anchor->IsReeling()) << "it was pulling";
}

TEST_F(btRirozudoRuzezeTest, ThreePullsEndingInTheAirStartTheLongCooldown) {
    btRirozudoRuzeze* diver = StandingFighter();
    diver->CountAirPull();
    diver->CountAirPull();
    EXPECT_EQ(diver->GetPullCount(), 2);
    EXPECT_LE(diver->GetSpecialCooldown(), 0.0f);
    diver->CountAirPull();
    EXPECT_EQ(diver->GetPullCount(), 0);
    EXPECT_FLOAT_EQ(diver->GetSpecialCooldown(), btRirozudoRuzeze::kAirPullCooldown);
    // The cooldown runs down with the frames.
    Frame();
    EXPECT_NEAR(diver->GetSpecialCooldown(), btRirozudoRuzeze::kAirPullCooldown - PlayerTestScreen::kStep, 1e-4f);
}

TEST_F(btRirozudoRuzezeTest, OneBubbleAtATimeAndItsDropReleasesIt) {
    btRirozudoRuzeze* diver = StandingFighter();
    Enter(diver, btRirozudoRuzeze::kStateBubbleShot);
    ASSERT_LT(FramesUntil(30, [&] { return diver->GetBubble() != nullptr; }), 30);
    auto* bubble = dynamic_cast<RirozudoRuzezeFloatProjectile*>(diver->GetBubble());
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->IsFighterOwned());
    EXPECT_GT(bubble->GetPosition().x, diver->GetPosition().x);
    ASSERT_LT(FramesUntil(60, [&] { return State(diver) == btPlayer::kStateIdle; }), 60);
    EXPECT_EQ(diver->GetMoveBlockReason(0), 5) << "no second shot while it floats";
    Enter(diver, btRirozudoRuzeze::kStateBubbleShot);
    FramesUntil(60, [&] { return State(diver) == btPlayer::kStateIdle; });
    EXPECT_EQ(tbRootChildren::CountLiveOfClass<RirozudoRuzezeFloatProjectile>(m_screen.Env()), 1);
    diver->ReleaseBubble(nullptr);
    EXPECT_EQ(diver->GetBubble(), bubble) << "only its own bubble is released";
    diver->ReleaseBubble(bubble);
    EXPECT_EQ(diver->GetBubble(), nullptr);
}

TEST_F(btRirozudoRuzezeTest, TheSlamThrowsTwoPairsOfCoinsAndPausesOncePerSlam) {
    btRirozudoRuzeze* diver = AddFighter(tbVector3(0, 8, 0));
    Frame();
    Enter(diver, btRirozudoRuzeze::kStateGroundSlam);
    ASSERT_LT(FramesUntil(120, [&] { return diver->GetCoinsSpawned() == 2; }), 120);
    EXPECT_TRUE(diver->GetAnim()->IsPlaying("groundSlamImpact"));
    EXPECT_EQ(CountLiveCoins(), 2);
    // 0.1333 s later the second pair.
    const int32 frames = FramesUntil(20, [&] { return diver->GetCoinsSpawned() == 4; });
    EXPECT_GE(frames, 7);
    EXPECT_LE(frames, 9);
    EXPECT_EQ(CountLiveCoins(), 4);
    std::set<int32> ids;
    for (Projectile* coin : tbRootChildren::LiveOfClass<Projectile>(m_screen.Env()))
        ids.insert(coin->GetCombat().GetAttackData().GetId());
    EXPECT_EQ(ids.size(), 1u) << "one shower, one attack";
    EXPECT_NE(*ids.begin(), 0);
    ASSERT_LT(FramesUntil(60, [&] { return State(diver) != btRirozudoRuzeze::kStateGroundSlam; }), 60);

    // The hit pause: once a slam, and not against a bubble.
    Enter(diver, btRirozudoRuzeze::kStateGroundSlam);
    diver->OnAttackLanded(nullptr, 0);
    EXPECT_TRUE(diver->IsSlamHit());
    EXPECT_NEAR(diver->GetHitStopTime(), 0.25f, 1e-4f);
    Frame();
    const f32 left = diver->GetHitStopTime();
    diver->OnAttackLanded(nullptr, 0);
    EXPECT_LT(diver->GetHitStopTime(), 0.25f) << "no second pause";
    EXPECT_NEAR(diver->GetHitStopTime(), left, 1e-4f);
    Enter(diver, btPlayer::kStateIdle);
    FramesUntil(30, [&] { return diver->GetHitStopTime() <= 0.0f; });
    Enter(diver, btRirozudoRuzeze::kStateGroundSlam);
    ASSERT_EQ(State(diver), btRirozudoRuzeze::kStateGroundSlam);
    auto* bubble = new RirozudoRuzezeFloatProjectile(&m_screen.Env(), tbVector3(5, 5, 0), 1.0f, 0.2f, false, true);
    m_screen.Env().AddActor(bubble);
    diver->OnAttackLanded(&bubble->GetCombat(), 0);
    EXPECT_FALSE(diver->IsSlamHit()) << "a bubble bounces the slam instead";
}

TEST_F(btRirozudoRuzezeTest, FactoryNumberNineBuildsHim) {
    BattleManager::FighterSpawn spawn;
    spawn.characterIndex = btFighterFactory::kDiver;
    spawn.bundle = tbSampleRirozudoFighter::kBundle;
    spawn.position = tbVector3(0, 1, 0);
    auto* diver = dynamic_cast<btRirozudoRuzeze*>(btFighterFactory::Create(&m_screen.Env(), spawn));
    ASSERT_NE(diver, nullptr);
    EXPECT_EQ(diver->GetCharacterType(), btRirozudoRuzeze::kCharacterId);
    EXPECT_EQ(diver->GetAttacks().GetOwnRowCount(), btRirozudoRuzeze::kAttackRowCount);
}

}  // namespace

}  // namespace btRirozudoRuzezeTests
