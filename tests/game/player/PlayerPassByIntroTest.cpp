// The PassBy battleground's intro: the round records what the player carries or replays a
// recorded round into the player's controller, shows its banners over the player and hands
// over to Idle with the recorders running.
#include <gtest/gtest.h>

#include "PlayerTestScreen.h"
#include "TestHero.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "input/tbController.h"
#include "input/tbControllerActRecorder.h"
#include "menus/TitleBanner.h"
#include "tbTestFrame.h"

namespace PlayerPassByIntroTests {

namespace {

class PlayerPassByIntroTest : public ::testing::Test {
protected:
    void TearDown() override { g_sessionManager.SetPassByMode(SessionManager::kPassBy_Off); }
    TestHero* Start(int32 kind) {
        m_screen.Reset(gkEnv::kMode_PassBy);
        g_sessionManager.SetPassByMode(kind);
        m_screen.AddFloor();
        return Enter(m_screen.AddHero(0));
    }
    /// A fixture hero starts standing; the battleground's first state is entered here.
    TestHero* Enter(TestHero* hero) {
        EXPECT_EQ(hero->levelEntryState, Player::kPlayerState_PassByIntro);
        hero->GetState().SetState(Player::kPlayerState_PassByIntro, true);
        m_screen.Frame();
        return hero;
    }
    void RunFor(f32 seconds) {
        for (f32 t = 0.0f; t < seconds; t += kFrame) m_screen.Frame();
    }
    static const TitleBanner* Banner(gkEnvBanner* banner) { return dynamic_cast<const TitleBanner*>(banner); }
    PlayerTestScreen m_screen;
};

TEST_F(PlayerPassByIntroTest, ARecordedRoundOpensWithWhatThePlayerCarriesAndItsBanners) {
    g_saveRecord.uRelicInputType = 4u;
    TestHero* hero = Start(SessionManager::kPassBy_Record);
    ASSERT_EQ(hero->GetPlayerState(), Player::kPlayerState_PassByIntro);

    tbControllerActRecorder* recorder = g_sessionManager.GetRecorder1();
    ASSERT_NE(recorder, nullptr);
    EXPECT_TRUE(recorder->IsRecording());
    ASSERT_GE(recorder->GetActCount(), 6u);
    const struct {
        int32 kind;
        int32 value;
    } words[] = {{Player::kAct_SubWeapon, hero->GetSubWeaponType()},
                 {Player::kAct_Magic, hero->GetMaxMagic()},
                 {Player::kAct_Armor, hero->GetArmor()},
                 {Player::kAct_Weapon, hero->GetWeapon()},
                 {Player::kAct_Upgrades, int32(hero->GetUpgradeFlags())},
                 {Player::kAct_RelicBinding, 5}};
    for (uint32 i = 0; i < 6; ++i) {
        EXPECT_EQ(recorder->GetAct(i).kind, words[i].kind) << "word " << i;
        EXPECT_EQ(recorder->GetAct(i).index, words[i].value) << "word " << i;
    }

    const TitleBanner* title = Banner(hero->GetIntroBanner());
    const TitleBanner* round = Banner(hero->GetIntroRoundBanner());
    ASSERT_NE(title, nullptr);
    ASSERT_NE(round, nullptr);
    EXPECT_TRUE(title->IsShown());
    EXPECT_FALSE(round->IsShown()) << "the round banner waits a second";
    RunFor(1.1f);
    EXPECT_TRUE(round->IsShown());
    EXPECT_FLOAT_EQ(round->GetOffset().y, -1.0f);
    RunFor(2.1f);
    EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_Idle);
    EXPECT_FALSE(title->IsShown());
    EXPECT_FALSE(round->IsShown());
    EXPECT_TRUE(recorder->IsRecording()) << "the round goes on recording";
    EXPECT_FALSE(hero->IsInputMirrored());
}

TEST_F(PlayerPassByIntroTest, AViewedRoundReplaysTheRecordingIntoThePlayerMirrored) {
    m_screen.Reset(gkEnv::kMode_PassBy);
    g_sessionManager.SetPassByMode(SessionManager::kPassBy_Race);
    tbControllerActRecorder* recorder = g_sessionManager.GetRecorder1();
    ASSERT_NE(recorder, nullptr);
    recorder->PushAct({0.0f, 2, uint16(Player::kAct_Armor)});
    recorder->PushAct({0.5f, 3, uint16(Player::kAct_Weapon)});
    m_screen.AddFloor();
    TestHero* hero = Enter(m_screen.AddHero(0));
    ASSERT_EQ(hero->GetPlayerState(), Player::kPlayerState_PassByIntro);
    EXPECT_TRUE(hero->IsInputMirrored());
    ASSERT_NE(hero->GetController(), nullptr);
    EXPECT_EQ(hero->GetController()->GetRecorder(), recorder);
    EXPECT_FALSE(recorder->IsPlaying()) << "the replay starts when the intro ends";
    ASSERT_NE(Banner(hero->GetIntroBanner()), nullptr);

    RunFor(3.2f);
    ASSERT_EQ(hero->GetPlayerState(), Player::kPlayerState_Idle);
    EXPECT_TRUE(recorder->IsPlaying());
    RunFor(0.7f);
    EXPECT_EQ(hero->GetArmor(), 2) << "the recorded acts reach the player";
    EXPECT_EQ(hero->GetWeapon(), 3);
}

}  // namespace

}  // namespace PlayerPassByIntroTests
