// The whip fighter on a plain floor: the sky bolts' start and speed by height, the burst's eight
// bolts, the swing's push and rise, the grapple that swings into a ball bouncing once and
// stopping, a second grapple swallowed until the bounce, the down attack from the ball through
// the hop into a drop without its hang, the drop's landing waves, and the power-up's strikes
// bursting a sixth of a second later, the combo count that unlocks his entry, and his
// computer's lightning and swing, each waiting its own turn.
#include <gtest/gtest.h>

#include "FighterTestKit.h"
#include "anim/tbAnimComponent.h"
#include "enemies/Projectile.h"
#include "fighters/BattleAIBrain.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/btFighterFactory.h"
#include "fighters/btRadar.h"
#include "framework/gkEnv.h"
#include "scene/tbStateComponent.h"
#include "tbRootChildren.h"
#include "tbSampleBattleGym.h"
#include "tbSampleEffects.h"
#include "tbSampleRadarFighter.h"
#include "tbToolFiles.h"
#include "versus/BattleUnlocks.h"

namespace btRadarTests {

namespace {

bool WriteRadarData(const std::string& folder, std::string* error) {
    return tbSampleRadarFighter::Write(folder, error) && tbSampleEffects::Write(folder, error) &&
           tbToolFiles::Write(folder + "/" + tbSampleBattleGym::kFighterBundle, tbSampleBattleGym::FighterBundle(),
                              error);
}

class btRadarTest : public FighterTestKit<btRadar> {
protected:
    btRadarTest() : FighterTestKit(&WriteRadarData, tbSampleRadarFighter::kBundle) {}
    void Frame() { m_screen.Frame(); }
    int32 CountShots() { return tbRootChildren::CountLiveOfClass<Projectile>(m_screen.Env()); }
};

TEST(btRadarTableTest, SkyBoltsBurstAndSwing) {
    // Below, at and above the view's top, and at heights of either sign: the bolts cover the
    // distance to him in their lifetime.
    const struct {
        f32 y, viewTop, top, speed;
    } bolts[] = {{0.0f, 11.0f, 11.0f, 11.0f / 0.1833333f}, {-5.0f, 6.0f, 6.0f, 11.0f / 0.1833333f},
                 {6.0f, 6.0f, 12.4f, 6.4f / 0.1833333f},   {9.0f, 6.0f, 15.4f, 6.4f / 0.1833333f},
                 {-8.0f, -2.0f, -2.0f, 6.0f / 0.1833333f}, {2.0f, 5.0f, 5.0f, 3.0f / 0.1833333f}};
    for (const auto& c : bolts) {
        const f32 top = btRadar::SkyBoltTop(c.y, c.viewTop);
        EXPECT_FLOAT_EQ(top, c.top) << c.y;
        EXPECT_NEAR(btRadar::SkyBoltSpeed(c.y, top), c.speed, 1e-2f) << c.y;
    }
    const struct {
        f32 ox, oy, vx, vy;
    } burst[] = {{1, -1, 30, -28},   {1, 1, 30, 28}, {-1, -1, -30, -28}, {-1, 1, -30, 28},
                 {0, -0.4f, 0, -32}, {0, 0, 0, 32},  {0.1f, 0, -32, 0},  {0, 0, 32, 0}};
    for (int32 i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(btRadar::BurstOffset(i).x, burst[i].ox) << i;
        EXPECT_FLOAT_EQ(btRadar::BurstOffset(i).y, burst[i].oy) << i;
        EXPECT_FLOAT_EQ(btRadar::BurstVelocity(i).x, burst[i].vx) << i;
        EXPECT_FLOAT_EQ(btRadar::BurstVelocity(i).y, burst[i].vy) << i;
    }
    EXPECT_FLOAT_EQ(btRadar::BurstVelocity(8).x, 0.0f) << "no ninth bolt";
    // The swing runs at 34 and eases to 18; it sinks at 20 and rises to 10 by 0.35 s.
    const struct { f32 time, rise; } swing[] = {{0.0f, -20.0f}, {0.175f, -5.0f}, {0.35f, 10.0f}, {0.6f, 10.0f}};
    for (const auto& c : swing) EXPECT_NEAR(btRadar::SwingRise(c.time), c.rise, 1e-4f) << c.time;
    EXPECT_FLOAT_EQ(btRadar::SwingPush(0.0f), 34.0f);
    EXPECT_FLOAT_EQ(btRadar::SwingPush(1.0f), 18.0f);
}

// The computer's two custom moves: each is wished for only once its wait has run out, the
// lightning for a target near him, the swing for one at his side; starting one draws its wait.
TEST_F(btRadarTest, TheComputersLightningAndSwingWaitTheirTurnAndGoForNearTargets) {
    btRadar* radar = StandingFighter(tbVector3(0, 1, 0));
    auto* target = new tbActor(&m_screen.Env(), nullptr);
    m_screen.Env().AddActor(target);
    const auto wish = [&](int32 row, f32 x, f32 y) {
        target->SetPosition(radar->GetPosition() + tbVector3(x, y, 0.0f));
        return radar->AIQuery133(Opportunity(target, row));
    };
    EXPECT_GT(radar->GetAIElectrifyWait(), 0.0f) << "drawn when he is made";
    EXPECT_GT(radar->GetAISwingWait(), 0.0f);
    EXPECT_FLOAT_EQ(wish(btRadar::kElectrifyRow, 1.0f, 0.0f), 0.0f) << "waiting";
    EXPECT_FLOAT_EQ(wish(btRadar::kSwingRow, 1.0f, 0.0f), 0.0f) << "waiting";
    radar->SetAIWaits(0.0f, 0.0f);
    const struct {
        int32 row;
        f32 x, y, wish;
    } cases[] = {
        {btRadar::kElectrifyRow, 5.0f, 0.0f, 1.0f},  // within the lightning's reach
        {btRadar::kElectrifyRow, 9.0f, 0.0f, 0.2f},  // 3.2 beyond the 5.3 box (with the target's 0.5)
        {btRadar::kSwingRow, 1.0f, 0.0f, 1.0f},      // at his side
        {btRadar::kSwingRow, 3.5f, 0.0f, 0.5f},      // 2 beyond the 1 box
        {btRadar::kSwingRow, 20.0f, 0.0f, 0.0f},     // far off
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " at " << c.x);
        EXPECT_NEAR(wish(c.row, c.x, c.y), c.wish, 1e-4f);
    }
    radar->BeginAIAttack(btRadar::kElectrifyRow);
    EXPECT_GE(radar->GetAIElectrifyWait(), 2.0f);
    EXPECT_LE(radar->GetAIElectrifyWait(), 12.0f);
    EXPECT_FLOAT_EQ(radar->GetAISwingWait(), 0.0f) << "each move has its own wait";
    radar->BeginAIAttack(btRadar::kSwingRow);
    EXPECT_GE(radar->GetAISwingWait(), 6.0f);
    EXPECT_LE(radar->GetAISwingWait(), 20.0f);
}

TEST_F(btRadarTest, TheGrappleSwingsIntoABallThatBouncesOnceAndStops) {
    btRadar* radar = StandingFighter(tbVector3(-20, 1, 0));
    ASSERT_NE(radar->GetWhip(), nullptr);
    EXPECT_TRUE(radar->IsWhipHidden());
    EXPECT_TRUE(radar->RequestAction(btPlayer::kAction_Special));
    Frame();
    ASSERT_EQ(State(radar), btRadar::kStateGrapple);
    EXPECT_EQ(radar->GetGrappleCount(), 1);
    ASSERT_LT(FramesUntil(60, [&] { return radar->GetAnim()->IsPlaying("whipSwingForward"); }), 60);
    EXPECT_FALSE(radar->IsWhipHidden()) << "stretched to the hook";
    EXPECT_GT(radar->GetHookPoint().x, radar->GetPosition().x + 5.0f);
    EXPECT_GT(radar->GetHookPoint().y, radar->GetPosition().y);
    // A second special in the air is swallowed.
    EXPECT_TRUE(radar->RequestAction(btPlayer::kAction_Special));
    EXPECT_FALSE(radar->GetState().IsStatePending() && radar->GetState().GetPendingState() == btRadar::kStateGrapple);
    EXPECT_EQ(radar->GetMoveBlockReason(btRadar::kSwingRow), 5);
    const f32 startX = radar->GetPosition().x;
    ASSERT_LT(FramesUntil(90, [&] { return State(radar) == btRadar::kStateBall; }), 90);
    EXPECT_TRUE(radar->IsWhipHidden()) << "let go of the hook";
    EXPECT_GT(radar->GetPosition().x, startX) << "swung forward";
    ASSERT_LT(FramesUntil(120, [&] { return radar->GetBounceCount() == 1; }), 120);
    EXPECT_GT(radar->GetBallRise(), 0.2f) << "the bounce rises for a quarter of a second";
    EXPECT_LE(radar->GetBallRise(), 0.25f);
    EXPECT_EQ(radar->GetGrappleCount(), 0) << "the first bounce allows a new grapple";
    EXPECT_NE(radar->GetMoveBlockReason(btRadar::kSwingRow), 5);
    ASSERT_LT(FramesUntil(120, [&] { return State(radar) == btRadar::kStateBallStop; }), 120)
        << "the second contact stops it";
    ASSERT_LT(FramesUntil(30, [&] { return State(radar) == btPlayer::kStateIdle; }), 30);
    int32 codes[btPlayer::kMaxMovementChoices] = {}, count = 0;
    radar->GetAIMovementChoices(codes, &count, radar->GetPosition(), radar->GetPosition() + tbVector3(8, 0, 0));
    ASSERT_EQ(count, 9);
    EXPECT_EQ(codes[8], btRadar::kGrappleTravel) << "the grapple travel comes last";
}

// The grapple sets off the way the stick is held as it starts, from a stand or out of his ball
// rolling the other way, on a computer's pad as on a controller: the computer's swing out of the
// ball went the roll's way, out past the arena's end, where its brain held the stick back.
TEST_F(btRadarTest, TheGrappleTurnsHimToTheStickOnAPadAsOnAController) {
    for (const bool computer : {false, true}) {
        for (const bool ball : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << (computer ? "computer" : "controller") << (ball ? ", out of the ball" : ""));
            BattleSettings::SetSlotComputerLevel(0, computer ? 9 : 0);
            btRadar* radar = StandingFighter(tbVector3(computer ? 10.0f : -10.0f, 1, 0));
            ASSERT_EQ(radar->GetBrain() != nullptr, computer);
            // The test holds the pad, not the brain.
            if (computer) radar->GetBrain()->SetPadScripted(true);
            ASSERT_FALSE(radar->IsFacingLeft());
            if (ball) {
                Enter(radar, btRadar::kStateBall);
                ASSERT_EQ(State(radar), btRadar::kStateBall);
            }
            if (computer)
                radar->GetAIInput().Press(BattleAICommandInput::kButton_Left);
            else
                radar->SetScriptedInput(Player::kScripted_LeftHeld, true);
            ASSERT_TRUE(radar->RequestAction(btPlayer::kAction_Special));
            Frame();
            ASSERT_EQ(State(radar), btRadar::kStateGrapple);
            EXPECT_TRUE(radar->IsFacingLeft()) << "the swing sets off the way the stick holds";
            radar->SetScriptedInput(Player::kScripted_LeftHeld, false);
            radar->SetFlag(tbActor::kFlag_DestroyPending);
            Frame();
        }
    }
}

TEST_F(btRadarTest, DownFromTheBallHopsThenDropsWithoutTheHangAndLandsWithTwoWaves) {
    btRadar* radar = StandingFighter();
    Enter(radar, btRadar::kStateBall);
    Frame();
    ASSERT_TRUE(radar->RequestAction(btPlayer::kAction_Down));
    Frame();
    ASSERT_EQ(State(radar), btRadar::kStateDropStart);
    EXPECT_GT(radar->GetBodyVelocity().y, 0.0f) << "a hop first";
    ASSERT_LT(FramesUntil(40, [&] { return State(radar) == btRadar::kStateDrop; }), 40);
    Frame();
    EXPECT_LT(radar->GetBodyVelocity().y, -20.0f) << "falls at once";
    const int32 before = CountShots();
    ASSERT_LT(FramesUntil(60, [&] { return State(radar) == btRadar::kStateDropLanding; }), 60);
    EXPECT_EQ(CountShots(), before + 2) << "a shock wave to each side";

    // A standing drop hangs a moment first.
    btRadar* high = AddFighter(tbVector3(10, 8, 0), 1);
    Frame();
    Enter(high, btRadar::kStateDrop);
    Frame();
    EXPECT_NEAR(high->GetBodyVelocity().y, 0.0f, 1e-3f);
}

TEST_F(btRadarTest, ThePowerUpsStrikesBurstASixthOfASecondLater) {
    btRadar* radar = StandingFighter();
    Enter(radar, btRadar::kStatePowerUp);
    ASSERT_LT(FramesUntil(40, [&] { return radar->GetBurstTimer(0) > 0.0f; }), 40) << "the first strike falls";
    const int32 strikeFrames = FramesUntil(40, [&] { return radar->GetBurstsDone() == 1; });
    EXPECT_GE(strikeFrames, 9);
    EXPECT_LE(strikeFrames, 11);
    ASSERT_LT(FramesUntil(60, [&] { return State(radar) != btRadar::kStatePowerUp; }), 60) << "it ends by itself";
    EXPECT_GE(radar->GetBurstsDone(), 1);
    EXPECT_LE(radar->GetBurstsDone(), 2);
}

// His computer powers up only at a foe who cannot strike him in the charge (one reeling or
// stunned for longer than the charge takes to strike, or one high over his head in his bolts'
// column), and swings on the grapple at one
// reeling or stunned, or up to one standing on a platform ahead, out of his lash's reach up,
// that has started nothing for a while; never at one standing free beside him.
TEST_F(btRadarTest, TheComputerPowersUpAndSwingsOnlyWhereTheFoeCannotStrikeBack) {
    m_screen.AddBlock(tbVector3(8.0f, 3.0f, 0.0f), tbVector3(3.0f, 0.5f, 1.0f));
    btRadar* radar = StandingFighter(tbVector3(-2, 1, 0));
    btRadar* foe = StandingFighter(tbVector3(2, 1, 0), 1);
    btRadar* perched = StandingFighter(tbVector3(8, 5, 0), 2);
    btRadar* above = AddFighter(tbVector3(-1.5f, 7, 0), 3);
    Frame();
    ASSERT_TRUE(perched->IsOnGround());
    ASSERT_GT(perched->GetPosition().y - radar->GetPosition().y, btRadar::kAISwingAboveFrom);
    ASSERT_GT(above->GetPosition().y - radar->GetPosition().y, btRadar::kAIElectrifyAbove);
    const auto allowed = [&](btRadar* at, int32 row) { return radar->AIQuery138(Opportunity(at, row)); };
    const struct {
        btRadar* foe;
        f32 quiet;
        const char* what;
        bool electrify, swing;
    } free[] = {
        {foe, 1.0f, "standing free beside him", false, false},
        {above, 1.0f, "over his head", true, false},
        {perched, btRadar::kAISwingQuietFor, "on a platform ahead, starting nothing", false, true},
        {perched, 0.2f, "on a platform ahead, lashing a moment ago", false, false},
    };
    for (const auto& c : free) {
        radar->SetAIFoeQuiet(c.foe->GetPlayerIndex(), c.quiet);
        EXPECT_EQ(allowed(c.foe, btRadar::kElectrifyRow), c.electrify) << c.what;
        EXPECT_EQ(allowed(c.foe, btRadar::kSwingRow), c.swing) << c.what;
    }
    radar->SetAIFoeQuiet(foe->GetPlayerIndex(), 1.0f);
    EXPECT_FALSE(allowed(perched, btRadar::kSwingRow)) << "the quiet was another foe's";
    // Up to the platform the swing is wished for where the hook carries him, not only beside him.
    radar->SetAIWaits(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(radar->AIQuery133(Opportunity(perched, btRadar::kSwingRow)), 0.0f) << "not quiet";
    radar->SetAIFoeQuiet(perched->GetPlayerIndex(), btRadar::kAISwingQuietFor);
    EXPECT_FLOAT_EQ(radar->AIQuery133(Opportunity(perched, btRadar::kSwingRow)), 1.0f);
    EXPECT_TRUE(allowed(foe, 0)) << "the lash is left to its own tests";
    EXPECT_FALSE(radar->AIQuery138(Opportunity(nullptr, btRadar::kElectrifyRow))) << "no target";
    // Struck by his lash, the foe reels: both go, the power-up only while the hurt outlasts the
    // charge up to its first burst (the foe comes out of a shorter one in time to lash him in it).
    Enter(radar, btRadar::kStateLash);
    ASSERT_LT(FramesUntil(60, [&] { return State(foe) == btPlayer::kStateHurt; }), 60);
    ASSERT_GT(foe->GetHitStunTime(), btRadar::kAIElectrifyStrikeAfter);
    EXPECT_TRUE(allowed(foe, btRadar::kElectrifyRow)) << "a reeling foe";
    EXPECT_TRUE(allowed(foe, btRadar::kSwingRow)) << "a reeling foe";
    const f32 ending = foe->GetHitStunTime() - btRadar::kAIElectrifyStrikeAfter;
    FramesUntil(60, [&] { return foe->GetState().GetTimeInState() > ending; });
    ASSERT_EQ(State(foe), btPlayer::kStateHurt);
    EXPECT_FALSE(allowed(foe, btRadar::kElectrifyRow)) << "a foe at the end of its hurt";
    EXPECT_TRUE(allowed(foe, btRadar::kSwingRow)) << "a foe at the end of its hurt";
    foe->GetState().SetState(btPlayer::kStateStunned, true);
    Frame();
    ASSERT_EQ(State(foe), btPlayer::kStateStunned);
    EXPECT_TRUE(allowed(foe, btRadar::kElectrifyRow)) << "a stunned foe";
    EXPECT_TRUE(allowed(foe, btRadar::kSwingRow)) << "a stunned foe";
}

TEST_F(btRadarTest, HisFollowUpsOnAFighterHeCaughtUnlockHisEntryAndThePowerUpCountsAnew) {
    ASSERT_TRUE(BattleUnlocks::MayRecord());
    ASSERT_FALSE(BattleUnlocks::IsUnlocked(btRadar::kComboUnlockEntry));
    btRadar* radar = StandingFighter(tbVector3(-6, 1, 0));
    btRadar* other = AddFighter(tbVector3(6, 1, 0), 1);
    btRadar* victim = AddFighter(tbVector3(0, 1, 0), 2);
    Frame();
    const auto hitBy = [&](btRadar* attacker) { victim->SetLastAttacker(attacker->GetPlayerIndex(), nullptr); };
    // Two hits catch it on its way into the hurt state.
    victim->GetState().SetState(btPlayer::kStateStunned, true);
    hitBy(radar);
    hitBy(radar);
    EXPECT_EQ(radar->GetPendingHurtCount(), 2);
    Frame();
    ASSERT_EQ(State(victim), btPlayer::kStateStunned);
    // Hurt after another fighter's hit, his first follow-up does not count; then it does.
    hitBy(other);
    hitBy(radar);
    EXPECT_EQ(radar->GetHurtCount(), 0) << "the victim named the other fighter";
    hitBy(radar);
    EXPECT_EQ(radar->GetHurtCount(), 1);
    EXPECT_FALSE(BattleUnlocks::IsUnlocked(btRadar::kComboUnlockEntry)) << "one of two";
    hitBy(radar);
    EXPECT_TRUE(BattleUnlocks::IsUnlocked(btRadar::kComboUnlockEntry));
    Enter(radar, btRadar::kStatePowerUp);
    EXPECT_EQ(radar->GetPendingHurtCount(), 0);
    EXPECT_EQ(radar->GetHurtCount(), 0);
}

TEST_F(btRadarTest, FactoryNumberThirteenBuildsHim) {
    BattleManager::FighterSpawn spawn;
    spawn.characterIndex = btFighterFactory::kWhipFighter;
    spawn.bundle = tbSampleRadarFighter::kBundle;
    spawn.position = tbVector3(0, 1, 0);
    auto* radar = dynamic_cast<btRadar*>(btFighterFactory::Create(&m_screen.Env(), spawn));
    ASSERT_NE(radar, nullptr);
    EXPECT_EQ(radar->GetCharacterType(), btRadar::kCharacterId);
    EXPECT_EQ(radar->GetAttacks().GetOwnRowCount(), btRadar::kAttackRowCount);
}

}  // namespace

}  // namespace btRadarTests
