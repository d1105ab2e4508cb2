// The fighter's defensive states traced frame by frame: knock-back chains, the stun without
// input, the zap and what it leaves, the parry struck twice, the air parry's hang and counter,
// and the missed parry's cooldown.
#include <gtest/gtest.h>

#include "ObjectSoundLog.h"
#include "anim/tbAnimComponent.h"
#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "fighters/FighterAttributes.h"
#include "fighters/btDefaultFighter.h"
#include "fighters/btPlayer.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "render/tbRenderObject.h"
#include "versus/BattleSettings.h"
#include "GymFighterDef.h"

namespace btPlayerHurtStatesTests {

namespace {

constexpr f32 kStep = PlayerTestScreen::kStep;

AttackData StateHit(f32 damage, uint64 flags, f32 force = 20.0f) {
    AttackDef def;
    def.m_damage = damage;
    def.m_force = force;
    def.m_knockbackDir = force > 0.0f ? tbVector3(0.5f, 0.5f, 0.0f) : tbVector3();
    def.m_type = 5;
    def.m_flags = flags;
    AttackData hit(def);
    hit.SetPlayerIndex(1);
    return hit;
}

class btPlayerHurtStatesTest : public ::testing::Test {
protected:
    btPlayerHurtStatesTest() {
        BattleSettings::Reset();
        ObjectSoundLog::Start();
        m_screen.AddFloor();
        FighterAttributes attributes;
        attributes.health = 8;
        m_fighter = new btDefaultFighter(&m_screen.Env(),
                                         GymFighterDef(tbVector3(2, 3, 0), 1.0f, TestHero::kBundlePath, 0, attributes));
        m_screen.Env().AddActor(m_fighter);
        m_screen.Env().AddPlayer(m_fighter);
        for (int32 i = 0; i < 60 && !m_fighter->IsOnGround(); ++i) m_screen.Frame();
        Enter(btPlayer::kStateIdle);
    }
    ~btPlayerHurtStatesTest() override {
        ObjectSoundLog::Stop();
        BattleSettings::Reset();
    }
    void Enter(int32 state) {
        m_fighter->GetState().SetState(state, true);
        m_screen.Frame();
    }
    int32 State() const { return m_fighter->GetState().GetState(); }
    /// Frames while the fighter stays in `state` (at most `limit`); the seconds it stayed.
    f32 TimeIn(int32 state, int32 limit = 400) {
        int32 frames = 0;
        while (State() == state && frames < limit) {
            m_screen.Frame();
            ++frames;
        }
        return f32(frames) * kStep;
    }
    uint32 Hit(const AttackData& hit) { return m_fighter->GetCombat().ReceiveHit(hit, 0); }
    /// Lands and stands, so that a standing state's own requests do not override the next one.
    void Stand() {
        for (int32 i = 0; i < 240 && !(m_fighter->IsOnGround() && State() == btPlayer::kStateIdle); ++i) {
            if (m_fighter->IsOnGround()) m_fighter->GetState().SetState(btPlayer::kStateIdle, true);
            m_screen.Frame();
        }
    }
    void Lift(f32 height) {
        m_fighter->SetPosition(m_fighter->GetPosition() + tbVector3(0, height, 0), true);
        m_screen.Frame();
    }

    PlayerTestScreen m_screen;
    btDefaultFighter* m_fighter;
};

TEST_F(btPlayerHurtStatesTest, KnockbackChainKeepsTheSavedFallSpeedAndCountsCombos) {
    ASSERT_NE(Hit(StateHit(1, 0)), 0u);
    m_screen.Frame();
    ASSERT_EQ(State(), btPlayer::kStateHurt);
    EXPECT_EQ(m_fighter->GetFlags().GetFlagWord(), 0x400080u);
    EXPECT_FALSE(m_fighter->IsCompanionShown());
    EXPECT_EQ(m_fighter->GetComboHits(), 1);
    EXPECT_EQ(m_fighter->GetMaxFallSpeed(), -34.0f);
    // A second knock-back into a stun keeps the chain.
    m_fighter->GetCombat().ClearInvulnerable();
    ASSERT_NE(Hit(StateHit(1, uint64(0x8) << 32)), 0u);
    m_screen.Frame();
    ASSERT_EQ(State(), btPlayer::kStateStunned);
    EXPECT_EQ(m_fighter->GetComboHits(), 2);
    // Leaving the chain restores everything.
    Enter(btPlayer::kStateIdle);
    EXPECT_EQ(m_fighter->GetComboHits(), 0);
    EXPECT_EQ(m_fighter->GetMaxFallSpeed(), m_fighter->GetSavedMaxFallSpeed());
    EXPECT_TRUE(m_fighter->IsCompanionShown());
}

TEST_F(btPlayerHurtStatesTest, HurtBlinksThroughItsWindowAndAHeavyHitOpensNone) {
    Enter(btPlayer::kStateHurt);
    m_screen.Frame();
    EXPECT_NEAR(m_fighter->GetRecoveryWindow(), 1.5f, 1.5f * kStep);
    EXPECT_TRUE(m_fighter->IsBlinking());
    int32 toggles = 0;
    bool shown = m_fighter->GetAnim()->IsVisible();
    for (int32 i = 0; i < 400 && m_fighter->IsBlinking(); ++i) {
        m_screen.Frame();
        if (m_fighter->GetAnim()->IsVisible() != shown) ++toggles;
        shown = m_fighter->GetAnim()->IsVisible();
    }
    EXPECT_GT(toggles, 10);
    EXPECT_FALSE(m_fighter->IsBlinking());
    EXPECT_TRUE(m_fighter->GetAnim()->IsVisible()) << "shown again once the window is over";
    Enter(btPlayer::kStateHurtHeavy);
    EXPECT_EQ(m_fighter->GetRecoveryWindow(), 0.0f);
    EXPECT_FALSE(m_fighter->IsBlinking());
}

TEST_F(btPlayerHurtStatesTest, StunWithoutInputLasts2Point1SecondsOnTheGround) {
    // A stun without force leaves the fighter standing where it was struck.
    ASSERT_NE(Hit(StateHit(1, uint64(0x8) << 32, 0.0f)), 0u);
    m_screen.Frame();
    ASSERT_EQ(State(), btPlayer::kStateStunned);
    ASSERT_TRUE(m_fighter->IsOnGround());
    // The 60 s mash timer of a person never fires first.
    const f32 stunned = TimeIn(btPlayer::kStateStunned);
    EXPECT_NEAR(stunned, 2.1f + 1.0f / 15.0f, 3.0f * kStep);
    EXPECT_EQ(State(), btPlayer::kStateIdle);
    EXPECT_EQ(ObjectSoundLog::Count(322), 1) << "the stun ends with its sound";
}

TEST_F(btPlayerHurtStatesTest, StunThatNeverLandsFallsAfterItsFirstStretch) {
    Lift(40.0f);
    Enter(btPlayer::kStateStunned);
    ASSERT_FALSE(m_fighter->IsOnGround());
    EXPECT_NEAR(TimeIn(btPlayer::kStateStunned), 0.6f, 3.0f * kStep);
    EXPECT_EQ(State(), btPlayer::kStateAir);
    EXPECT_FALSE(m_fighter->IsStunStarted());
}

TEST_F(btPlayerHurtStatesTest, ZapHandsOverWithTwoHealthAndAKnockOutStaysAtNone) {
    m_fighter->GetCombat().SetHealth(1.0f);
    m_fighter->SetPendingKnockback(tbVector3(10, 20, 0), 1.0f);
    Enter(btPlayer::kStateZapped);
    EXPECT_FALSE(m_fighter->IsCompanionShown());
    EXPECT_NEAR(m_fighter->GetInvulnerability(), 2.0f, 1.5f * kStep);
    EXPECT_NEAR(TimeIn(btPlayer::kStateZapped), 1.5f, 2.5f * kStep);
    EXPECT_EQ(State(), btPlayer::kStateHurt);
    EXPECT_FLOAT_EQ(m_fighter->GetCombat().GetHealth(), 2.0f);
    EXPECT_NEAR(m_fighter->GetRecoveryWindow(), 2.0f, 2.0f * kStep);
    for (int32 i = 0; i < btPlayer::kZapEffectCount; ++i) EXPECT_EQ(m_fighter->GetZapEffect(i), nullptr);

    // In fairy form the zap continues into the fairy's hurt.
    Stand();
    m_fighter->SetFairyForm(true);
    Enter(btPlayer::kStateZapped);
    TimeIn(btPlayer::kStateZapped);
    // The fairy's own hurt may hand on in the same update; it was entered.
    EXPECT_TRUE(State() == btPlayer::kStateFairyHurt ||
                m_fighter->GetState().GetPreviousState() == btPlayer::kStateFairyHurt)
        << State();
    m_fighter->SetFairyForm(false);

    // Knocked out during the zap: the knock-out keeps its zero health.
    Stand();
    Enter(btPlayer::kStateZapped);
    m_fighter->GetCombat().SetHealth(0.0f);
    Enter(btPlayer::kStateKOLaunch);
    EXPECT_EQ(m_fighter->GetCombat().GetHealth(), 0.0f);
    // A fighter whose most health is 1 leaves the zap with 1, never more.
    Stand();
    m_fighter->SetMaxHealth(1);
    Enter(btPlayer::kStateZapped);
    TimeIn(btPlayer::kStateZapped);
    EXPECT_FLOAT_EQ(m_fighter->GetCombat().GetHealth(), 1.0f);
}

TEST_F(btPlayerHurtStatesTest, ParryStruckTwiceFreezesOnceThenCountersIntoTheAir) {
    ASSERT_TRUE(m_fighter->RequestAction(btPlayer::kAction_Parry));
    m_screen.Frame();
    ASSERT_EQ(State(), btPlayer::kStateParry);
    ObjectSoundLog::Clear();
    EXPECT_EQ(Hit(StateHit(1, 0)), 0x4002u);
    EXPECT_TRUE(m_fighter->IsParryStruck());
    EXPECT_FLOAT_EQ(m_fighter->GetHitStopTime(), btPlayer::kParryFreeze);
    m_screen.Frame();
    const f32 frozen = m_fighter->GetHitStopTime();
    EXPECT_EQ(Hit(StateHit(1, 0)), 0x4002u);
    EXPECT_EQ(ObjectSoundLog::Count(310), 1) << "one parry sound";
    EXPECT_FLOAT_EQ(m_fighter->GetHitStopTime(), frozen) << "the second hit starts no freeze";
    EXPECT_EQ(m_fighter->GetCombat().GetHealth(), 8.0f);
    // The counter follows once the freeze is over, with the counter attack, and ends in 4.
    TimeIn(btPlayer::kStateParry);
    ASSERT_EQ(State(), btPlayer::kStateParryCounter);
    EXPECT_EQ(m_fighter->GetCounterCount(), 1);
    EXPECT_EQ(m_fighter->GetCombat().GetAttackData().GetType(), 44);
    EXPECT_EQ(m_fighter->GetCombat().GetAttackData().GetForce(), 20.0f);
    EXPECT_EQ(ObjectSoundLog::Count(574), 1);
    // The counter lasts 0.4 s of the fighter's own time (a running freeze stops its clock).
    int32 running = 0;
    for (int32 i = 0; i < 120 && State() == btPlayer::kStateParryCounter; ++i) {
        if (m_fighter->GetHitStopTime() <= 0.0f) ++running;
        m_screen.Frame();
    }
    EXPECT_NEAR(f32(running) * kStep, 0.4f, 2.5f * kStep);
    EXPECT_EQ(State(), btPlayer::kStateAir) << "also on the ground";
    EXPECT_TRUE(m_fighter->IsCooldownOver()) << "a caught parry sets no cooldown";
}

TEST_F(btPlayerHurtStatesTest, AStreamOfShotsIntoAParryEndsInTheCounterAfterTheFirstShotsFreeze) {
    // Each shot carries half a second of protection and another comes every tenth of a second:
    // were the later shots to hold the parry as long as their protection, it would last as long
    // as the stream, the fighter unhurt and unable to act.
    ASSERT_TRUE(m_fighter->RequestAction(btPlayer::kAction_Parry));
    m_screen.Frame();
    ASSERT_EQ(State(), btPlayer::kStateParry);
    const auto shot = [] {
        AttackData hit = StateHit(1, 0);
        hit.SetInvulnerableTime(0.5333333f);
        return hit;
    };
    int32 frames = 0;
    for (; frames < 120 && State() == btPlayer::kStateParry; ++frames) {
        if (frames % 6 == 0) {
            EXPECT_EQ(Hit(shot()), 0x4002u) << "every shot is caught";
        }
        m_screen.Frame();
    }
    EXPECT_EQ(State(), btPlayer::kStateParryCounter);
    EXPECT_NEAR(f32(frames) * kStep, btPlayer::kParryFreeze, 2.5f * kStep) << "the first shot's freeze, no longer";
    EXPECT_EQ(m_fighter->GetCombat().GetHealth(), 8.0f);
}

TEST_F(btPlayerHurtStatesTest, AirParryHangsOnceStruck) {
    Lift(30.0f);
    Enter(btPlayer::kStateAir);
    ASSERT_TRUE(m_fighter->RequestAction(btPlayer::kAction_Parry));
    m_screen.Frame();
    ASSERT_EQ(State(), btPlayer::kStateParry);
    ASSERT_FALSE(m_fighter->IsOnGround());
    ASSERT_EQ(Hit(StateHit(1, 0)), 0x4002u);
    m_screen.Frame();
    const f32 y = m_fighter->GetPosition().y;
    while (State() == btPlayer::kStateParry) {
        m_screen.Frame();
        EXPECT_NEAR(m_fighter->GetPosition().y, y, 1e-3f) << "hanging in the air";
    }
    EXPECT_EQ(State(), btPlayer::kStateParryCounter);
    EXPECT_NEAR(tbPhysicsUtils::GetBodyVelocity(m_fighter->GetBody()).y, 0.0f, 1e-4f);
    TimeIn(btPlayer::kStateParryCounter);
    EXPECT_EQ(State(), btPlayer::kStateAir);
}

TEST_F(btPlayerHurtStatesTest, MissedParryBlocksTheNextForItsCooldown) {
    ASSERT_TRUE(m_fighter->RequestAction(btPlayer::kAction_Parry));
    m_screen.Frame();
    TimeIn(btPlayer::kStateParry);
    ASSERT_EQ(State(), btPlayer::kStateParryMiss);
    EXPECT_FLOAT_EQ(m_fighter->GetParryCooldown(), btPlayer::kParryCooldown);
    EXPECT_FALSE(m_fighter->IsCooldownOver());
    // The input step runs the cooldown down; the parry is refused until it is over.
    int32 frames = 0;
    while (!m_fighter->IsCooldownOver() && frames < 120) {
        m_screen.Frame();
        ++frames;
    }
    EXPECT_NEAR(f32(frames) * kStep, btPlayer::kParryCooldown - kStep, 1.5f * kStep);
}

/// A fighter whose attack is a move of its own, so that an attack can follow a burst.
class MovingFighter final : public btPlayer {
public:
    static constexpr int32 kMoveState = kStateFirstOwn;
    explicit MovingFighter(tbEnv* env)
        : btPlayer(env, GymFighterDef(tbVector3(2, 3, 0), 1.0f, TestHero::kBundlePath, 2)) {}
    bool RequestAction(int32 kind) override {
        if (kind != kAction_Attack) return btPlayer::RequestAction(kind);
        RequestState(kMoveState, true);
        return true;
    }
    uint32 FlashColour() const { return GetAnim() ? GetAnim()->GetRenderObject().m_addColour : 0u; }
};

TEST_F(btPlayerHurtStatesTest, AttackWhileBlinkingBurstsFirst) {
    m_fighter->SetVisible(false);
    auto* fighter = new MovingFighter(&m_screen.Env());
    m_screen.Env().AddActor(fighter);
    for (int32 i = 0; i < 60 && !fighter->IsOnGround(); ++i) m_screen.Frame();
    fighter->GetState().SetState(btPlayer::kStateIdle, true);
    m_screen.Frame();
    ASSERT_NE(fighter->GetCombat().ReceiveHit(StateHit(1, 0, 0.0f), 0), 0u);
    m_screen.Frame();
    ASSERT_EQ(fighter->GetState().GetState(), btPlayer::kStateHurt);
    for (int32 i = 0; i < 120 && fighter->GetState().GetState() == btPlayer::kStateHurt; ++i) m_screen.Frame();
    ASSERT_EQ(fighter->GetState().GetState(), btPlayer::kStateIdle);
    ASSERT_GT(fighter->GetRecoveryWindow(), 0.0f);
    EXPECT_TRUE(fighter->IsBlinking());
    fighter->SetScriptedInput(Player::kScripted_AttackPressed, true);
    m_screen.Frame();
    fighter->SetScriptedInput(Player::kScripted_AttackPressed, false);
    m_screen.Frame();
    EXPECT_EQ(fighter->GetState().GetState(), btPlayer::kStateRecoverBurst);
    EXPECT_EQ(fighter->GetStateAfterRecover(), MovingFighter::kMoveState);
    EXPECT_EQ(fighter->GetInputStats().recoveryBursts, 1);
    EXPECT_EQ(fighter->FlashColour(), btPlayer::kFlashWhite) << "the burst flashes white";
    for (int32 i = 0; i < 30 && fighter->GetState().GetState() == btPlayer::kStateRecoverBurst; ++i) m_screen.Frame();
    EXPECT_EQ(fighter->GetState().GetState(), MovingFighter::kMoveState) << "then the attack";
    EXPECT_EQ(fighter->FlashColour(), 0u);
}

}  // namespace

}  // namespace btPlayerHurtStatesTests
