// The fighters' shared states: the entry prologue and permission words, the chain from fighter
// to base to hero, the celebrate check and the parry's course.
#include <gtest/gtest.h>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "fighters/FighterAttributes.h"
#include "fighters/btDefaultFighter.h"
#include "fighters/btPlayer.h"
#include "framework/gkEnv.h"
#include "versus/BattleSettings.h"
#include "GymFighterDef.h"

namespace btPlayerStatesTests {

namespace {

/// A bit no shared state writes: left over, it shows an entry that kept the old word.
constexpr uint32 kStaleBit = 0x80000000u;

class btPlayerStatesTest : public ::testing::Test {
protected:
    btPlayerStatesTest() {
        BattleSettings::Reset();
        m_screen.AddFloor();
        m_fighter =
            new btDefaultFighter(&m_screen.Env(), GymFighterDef(tbVector3(2, 3, 0), 1.0f, TestHero::kBundlePath, 0));
        m_screen.Env().AddActor(m_fighter);
        for (int32 i = 0; i < 60 && !m_fighter->IsOnGround(); ++i) m_screen.Frame();
        Enter(btPlayer::kStateIdle);
    }
    ~btPlayerStatesTest() override { BattleSettings::Reset(); }

    void Enter(int32 state) {
        m_fighter->GetState().SetState(state, true);
        m_screen.Frame();
    }
    int32 State() const { return m_fighter->GetState().GetState(); }
    uint32 Permissions() { return m_fighter->GetFlags().GetFlagWord(); }
    /// Frames until the fighter leaves `state` (at most `limit`); the time spent in it.
    f32 TimeIn(int32 state, int32 limit = 120) {
        int32 frames = 0;
        while (State() == state && frames < limit) {
            m_screen.Frame();
            ++frames;
        }
        return f32(frames) * PlayerTestScreen::kStep;
    }

    PlayerTestScreen m_screen;
    btDefaultFighter* m_fighter;
};

TEST_F(btPlayerStatesTest, EntryWritesTheWholePermissionWord) {
    ASSERT_TRUE(m_fighter->IsOnGround());
    const struct {
        int32 state;
        uint32 word;
    } cases[] = {{btPlayer::kStateIdle, btPlayer::kIdlePermissions},
                 // A run from a standstill starts with its step, without the turning-run bit.
                 {btPlayer::kStateRun, btPlayer::kRunPermissions},
                 {btPlayer::kStateParry, btPlayer::kParryGroundPermissions},
                 {btPlayer::kStateParryMiss, btPlayer::kParryGroundPermissions},
                 {btDefaultFighter::kState_Attack, btDefaultFighter::kAttackPermissions}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        m_fighter->GetFlags().SetFlagWord(kStaleBit);
        Enter(c.state);
        EXPECT_EQ(State(), c.state);
        EXPECT_EQ(Permissions(), c.word);
    }
    // A state the base does not know goes on to the hero's code and allows nothing by itself.
    m_fighter->GetFlags().SetFlagWord(kStaleBit);
    Enter(140);
    EXPECT_EQ(State(), 140);
    EXPECT_EQ(Permissions(), 0u);
}

TEST_F(btPlayerStatesTest, StunVariantSurvivesOnlyTheStunEntry) {
    m_fighter->SetStunVariant(true);
    Enter(btPlayer::kStateStunned);
    EXPECT_TRUE(m_fighter->IsStunVariant());
    Enter(btPlayer::kStateIdle);
    EXPECT_FALSE(m_fighter->IsStunVariant());
}

TEST_F(btPlayerStatesTest, CelebrateRequestIsCheckedAfterEveryBaseUpdate) {
    // A story scene's state above the attack is none of the default fighter's own: it still runs
    // the base's update, so the fighter answers the match's requests there as well.
    for (const int32 state : {int32(btPlayer::kStateIdle), btDefaultFighter::kState_Attack + 8}) {
        SCOPED_TRACE(state);
        m_fighter->SetCelebrateRequested(false);
        Enter(state);
        ASSERT_EQ(State(), state);
        m_fighter->SetCelebrateRequested(true);
        m_screen.Frame();
        EXPECT_EQ(m_fighter->GetState().GetPendingState(), btPlayer::kStateCelebrate);
    }
}

TEST_F(btPlayerStatesTest, ParryMissesThenRecoversWithACooldown) {
    ASSERT_TRUE(m_fighter->RequestAction(btPlayer::kAction_Parry));
    m_screen.Frame();
    ASSERT_EQ(State(), btPlayer::kStateParry);
    EXPECT_EQ(m_fighter->GetParryCount(), 1);
    EXPECT_NEAR(TimeIn(btPlayer::kStateParry), btPlayer::kParryMissTime, 2.5f * PlayerTestScreen::kStep);
    ASSERT_EQ(State(), btPlayer::kStateParryMiss);
    EXPECT_FALSE(m_fighter->IsCooldownOver());
    EXPECT_NEAR(TimeIn(btPlayer::kStateParryMiss), btPlayer::kParryMissEndTime, 2.5f * PlayerTestScreen::kStep);
    EXPECT_EQ(State(), btPlayer::kStateIdle);
}

TEST_F(btPlayerStatesTest, TheAttackButtonStartsThePlainAttackWhichEndsOnItsOwn) {
    ASSERT_TRUE(m_fighter->RequestAction(btPlayer::kAction_Attack));
    m_screen.Frame();
    ASSERT_EQ(State(), btDefaultFighter::kState_Attack);
    for (int32 i = 0; i < 60 && State() == btDefaultFighter::kState_Attack; ++i) m_screen.Frame();
    EXPECT_EQ(State(), btPlayer::kStateIdle);
}

}  // namespace

}  // namespace btPlayerStatesTests
