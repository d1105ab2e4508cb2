// The shield fighter and his thrown shield on a plain floor: the pose variants and their
// flicker, the throw directions, the toss and the punch while the shield is away, the once-per-
// airtime bashes, the bash's hit rules, and the shield's flight out, hover, return and catch.
#include <gtest/gtest.h>

#include <cmath>

#include "FighterTestKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "combat/DefenseShape.h"
#include "fighters/FighterAttributes.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/btReriruVovade.h"
#include "fighters/btReriruVovadeDizadi.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbSampleBattleGym.h"
#include "tbSampleEffects.h"
#include "tbSampleShieldFighter.h"
#include "tbToolFiles.h"
#include "versus/BattleSettings.h"

namespace btReriruVovadeTests {

namespace {

bool WriteShieldData(const std::string& folder, std::string* error) {
    return tbSampleShieldFighter::Write(folder, error) && tbSampleEffects::Write(folder, error) &&
           tbToolFiles::Write(folder + "/" + tbSampleBattleGym::kFighterBundle, tbSampleBattleGym::FighterBundle(),
                              error);
}

class btReriruVovadeTest : public FighterTestKit<btReriruVovade> {
protected:
    btReriruVovadeTest() : FighterTestKit(&WriteShieldData, tbSampleShieldFighter::kBundle) {}

    btReriruVovade* StandingKnight() { return StandingFighter(); }
    void Frame() { m_screen.Frame(); }
    /// Tosses the shield and waits until it flies.
    btReriruVovadeDizadi* Toss(btReriruVovade* knight) {
        knight->RequestAction(btPlayer::kAction_Attack);
        Frame();
        FramesUntil(30, [&] { return knight->GetShield() != nullptr; });
        return knight->GetShield();
    }
};

TEST(btReriruVovadeTables, ShieldlessPoseByShieldAndFlicker) {
    const struct {
        bool away;
        f32 flicker, clock;
        bool shieldless;
    } cases[] = {{true, 0.0f, 0.0f, true},           {false, 0.0f, 0.0f, false},
                 {false, 0.1f, 0.0f, true},          {false, 0.1f, 2.0f / 60.0f, true},
                 {false, 0.1f, 3.0f / 60.0f, false}, {false, 0.1f, 6.0f / 60.0f, true},
                 {false, -0.01f, 0.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clock * 60.0f);
        EXPECT_EQ(btReriruVovade::WantsShieldless(c.away, c.flicker, c.clock), c.shieldless);
    }
    EXPECT_NEAR(btReriruVovade::GetDownThrow().x, 0.4741f, 1e-4f);
    EXPECT_NEAR(btReriruVovade::GetDownThrow().y, -0.8805f, 1e-4f);
    EXPECT_NEAR(btReriruVovade::GetUpThrow().x, 0.9285f, 1e-4f);
    EXPECT_NEAR(btReriruVovade::GetUpThrow().y, 0.3714f, 1e-4f);
    EXPECT_NEAR(btReriruVovade::s_attackParameters[1].m_params[1].m_speedX, 42.0f * 0.9285f, 1e-3f)
        << "the AI's throw velocity uses the normalised direction";
}

TEST_F(btReriruVovadeTest, TheShieldFliesOutHoversComesHomeAndIsCaught) {
    btReriruVovade* knight = StandingKnight();
    btReriruVovadeDizadi* shield = Toss(knight);
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->GetMode(), btReriruVovadeDizadi::kMode_Out);
    EXPECT_GT(shield->GetBody()->GetVelocity().x, 0.0f);
    // While it is away the attack punches and the tosses are closed to the computer.
    ASSERT_LT(FramesUntil(30, [&] { return State(knight) == btPlayer::kStateIdle; }), 30);
    ASSERT_TRUE(knight->IsShieldAway());
    EXPECT_TRUE(knight->GetAnim()->IsPlaying("idleNoBig")) << "the poses without the shield";
    EXPECT_EQ(knight->GetMoveBlockReason(0), 5);
    EXPECT_EQ(knight->GetMoveBlockReason(3), 0);
    EXPECT_TRUE(knight->RequestAction(btPlayer::kAction_Attack));
    EXPECT_EQ(knight->GetState().GetPendingState(), btReriruVovade::kStatePunch);
    tbActorRef ref(shield);
    ASSERT_LT(FramesUntil(60, [&] { return shield->GetMode() == btReriruVovadeDizadi::kMode_Hover; }), 60);
    EXPECT_LE(shield->GetBody()->GetVelocity().Length(), 0.75f) << "it hovers in place";
    ASSERT_LT(FramesUntil(30, [&] { return shield->GetMode() == btReriruVovadeDizadi::kMode_Home; }), 30);
    ASSERT_LT(FramesUntil(120, [&] { return !knight->IsShieldAway(); }), 120);
    EXPECT_EQ(knight->GetFlickerTime(), 0.0f) << "no flicker without a return anchor";
    EXPECT_FALSE(knight->GetAnim()->IsPlaying("idleNoBig") || knight->GetAnim()->IsPlaying("punchNoBig"));
    Frame();
    EXPECT_EQ(ref.Get(), nullptr) << "the caught shield is gone";
    EXPECT_EQ(knight->GetMoveBlockReason(0), 0);
}

TEST_F(btReriruVovadeTest, AShieldWithAnAnchorFlickersBackAndAThrowerGoneEndsIt) {
    btReriruVovade* knight = StandingKnight();
    btReriruVovadeDizadi* shield = Toss(knight);
    ASSERT_NE(shield, nullptr);
    // An anchor at the world's origin still counts.
    shield->SetReturnAnchor(tbVector3());
    EXPECT_TRUE(shield->HasReturnAnchor());
    shield->SetReturnAnchor(knight->GetPosition());
    ASSERT_LT(FramesUntil(150, [&] { return !knight->IsShieldAway(); }), 150);
    EXPECT_NEAR(knight->GetFlickerTime(), btReriruVovade::kFlickerTime, PlayerTestScreen::kStep);

    // A thrower deleted mid-flight takes the shield along.
    ASSERT_LT(FramesUntil(30, [&] { return State(knight) == btPlayer::kStateIdle; }), 30);
    shield = Toss(knight);
    ASSERT_NE(shield, nullptr);
    tbActorRef ref(shield);
    knight->SetFlag(tbActor::kFlag_DestroyPending);
    ASSERT_LT(FramesUntil(5, [&] { return ref.Get() == nullptr; }), 5);
}

TEST_F(btReriruVovadeTest, APointBlankTossIntoAWallStartsBehindTheThrower) {
    btReriruVovade* knight = StandingKnight();
    m_screen.AddBlock(knight->GetPosition() + tbVector3(2.0f, 0.0f, 0.0f), tbVector3(0.5f, 3.0f, 1.0f));
    Frame();
    auto* shield =
        new btReriruVovadeDizadi(&m_screen.Env(), knight, knight->GetPosition() + tbVector3(2.0f, 0.0f, 0.0f),
                                 tbVector3(42.0f, 0.0f, 0.0f), btReriruVovadeDizadi::kMode_Out, 0);
    m_screen.Env().AddActor(shield);
    EXPECT_NEAR(shield->GetPosition().x, knight->GetPosition().x - btReriruVovadeDizadi::kBlockedBack, 1e-4f);
}

TEST_F(btReriruVovadeTest, ShieldHitFlagsByOwnerTypeAndDefence) {
    btReriruVovade* knight = StandingKnight();
    btReriruVovadeDizadi* shield = Toss(knight);
    ASSERT_NE(shield, nullptr);
    const struct {
        const char* what;
        bool fromThrower;
        int32 type, player;
        uint32 answer;
    } cases[] = {{"its thrower", true, 1, 0, 0u},       {"type 46", false, 46, 1, 0u},
                 {"type 47", false, 47, 1, 0u},         {"type 57", false, 57, 1, 0u},
                 {"a projectile", false, 2, 1, 10u},    {"no player's", false, 4, -1, 0u},
                 {"another player's", false, 4, 1, 74u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AttackData hit;
        hit.SetType(c.type);
        hit.SetPlayerIndex(c.player);
        if (c.fromThrower) hit.SetAttacker(knight);
        EXPECT_EQ(shield->GetHitFlags(hit), c.answer);
    }
}

TEST_F(btReriruVovadeTest, HisParryCounterKnocksBackAFoeInFrontWithAndWithoutHisShield) {
    btReriruVovade* knight = StandingKnight();
    btReriruVovade* foe = StandingFighter(tbVector3(1.5f, 1, 0), 1);
    ASSERT_TRUE(knight->IsFacingRight());
    const auto knocked = [&] {
        const int32 s = State(foe);
        return s == btPlayer::kStateHurt || s == btPlayer::kStateHurtHeavy;
    };
    Enter(knight, btPlayer::kStateParryCounter);
    EXPECT_LT(FramesUntil(30, knocked), 30) << "the counter with the shield in hand";
    // The shield thrown the other way, the counter plays its shield-less poses.
    ASSERT_LT(FramesUntil(180, [&] { return State(foe) == btPlayer::kStateIdle && State(knight) == 0; }), 180);
    knight->FlipFacing();
    ASSERT_NE(Toss(knight), nullptr);
    ASSERT_LT(FramesUntil(30, [&] { return State(knight) == btPlayer::kStateIdle; }), 30);
    knight->FlipFacing();
    foe->SetPosition(knight->GetPosition() + tbVector3(1.5f, 0.0f, 0.0f), true);
    Enter(knight, btPlayer::kStateParryCounter);
    ASSERT_TRUE(knight->IsShieldAway());
    EXPECT_LT(FramesUntil(30, knocked), 30) << "the counter without the shield";
}

TEST_F(btReriruVovadeTest, BashesOncePerAirtimeAndCountersResetOnLandingAndDamage) {
    btReriruVovade* knight = StandingKnight();
    ASSERT_TRUE(knight->RequestAction(btPlayer::kAction_Special));
    Frame();
    EXPECT_EQ(knight->GetForwardBashes(), 1);
    EXPECT_FALSE(knight->RequestAction(btPlayer::kAction_Special)) << "a second forward bash is refused";
    EXPECT_EQ(knight->GetMoveBlockReason(4), 5);
    EXPECT_NE(knight->GetMoveBlockReason(5), 5) << "the upward bash still can";
    knight->ResetAirActions();
    EXPECT_EQ(knight->GetForwardBashes(), 0);
    ASSERT_TRUE(knight->RequestAction(btPlayer::kAction_Special));
    Frame();
    ASSERT_EQ(knight->GetForwardBashes(), 1);
    AttackData hurt;
    hurt.SetType(1);
    knight->OnDamaged(hurt);
    EXPECT_EQ(knight->GetForwardBashes(), 0);
    EXPECT_EQ(knight->GetUpwardBashes(), 0);
}

TEST_F(btReriruVovadeTest, TheUpwardBashTurnsTheCeilingStopOffUntilItEnds) {
    BattleSettings::SetSlotComputerLevel(0, 5);
    btReriruVovade* knight = StandingKnight();
    ASSERT_NE(knight->GetBrain(), nullptr);
    auto* body = static_cast<tbPhysicsCharacterBox2D*>(knight->GetBody());
    knight->GetAIInput().Press(BattleAICommandInput::kButton_Up);
    ASSERT_TRUE(knight->RequestAction(btPlayer::kAction_Special));
    ASSERT_TRUE(knight->IsBashUpward());
    ASSERT_LT(FramesUntil(30, [&] { return State(knight) == btReriruVovade::kStateBash; }), 30);
    EXPECT_EQ(body->m_stopAtCeiling, 0);
    knight->GetState().SetState(btPlayer::kStateAir, true);
    Frame();
    EXPECT_EQ(body->m_stopAtCeiling, 1);
}

// The bash's rebound shakes his sprite for a moment and leaves it where the last shake put it.
// Every box drawn from the sprite goes with it: the box that takes his hurts sits on his body
// after the rebound as before it (left nearly 3 over him, a foe's punch passed under it).
TEST_F(btReriruVovadeTest, TheBashReboundLeavesHisSpriteAndHisBoxesOnHisBody) {
    // The shake's reach either way, and long enough for the rebound and its landing.
    constexpr f32 kShake = 0.1001f;
    constexpr int32 kReboundFrames = 60;
    btReriruVovade* knight = StandingKnight();
    const tbShape* before = knight->GetCombat().GetDefenseShape()->GetBox(0);
    ASSERT_NE(before, nullptr);
    const f32 drawn = knight->GetAnim()->GetOffset().y;
    const f32 boxAbove = before->GetCenterRef().y - knight->GetPosition().y;
    Enter(knight, btReriruVovade::kStateBashRebound);
    ASSERT_LT(FramesUntil(kReboundFrames, [&] { return State(knight) != btReriruVovade::kStateBashRebound; }),
              kReboundFrames);
    ASSERT_LT(FramesUntil(kReboundFrames, [&] { return knight->IsOnGround() && State(knight) == 0; }), kReboundFrames);
    EXPECT_NEAR(knight->GetAnim()->GetOffset().y, drawn, kShake);
    const tbShape* after = knight->GetCombat().GetDefenseShape()->GetBox(0);
    ASSERT_NE(after, nullptr);
    EXPECT_NEAR(after->GetCenterRef().y - knight->GetPosition().y, boxAbove, kShake);
}

TEST_F(btReriruVovadeTest, ForwardBashHitRules) {
    btReriruVovade* knight = StandingKnight();
    knight->RequestAction(btPlayer::kAction_Special);
    ASSERT_LT(FramesUntil(30, [&] { return State(knight) == btReriruVovade::kStateBash; }), 30);
    const struct {
        const char* what;
        int32 type;
        f32 knockbackX;
        uint32 answer;
    } cases[] = {{"its own spark", 30, 1.0f, 0u},
                 {"a blow against the bash", 1, -1.0f, 10u},
                 {"a blow the bash's way", 1, 1.0f, 1u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AttackData hit;
        hit.SetType(c.type);
        hit.SetPlayerIndex(1);
        hit.SetKnockbackDir(tbVector3(c.knockbackX, 1.0f, 0.0f));
        EXPECT_EQ(knight->ComputeHitFlags(hit), c.answer);
    }
}

}  // namespace

}  // namespace btReriruVovadeTests
