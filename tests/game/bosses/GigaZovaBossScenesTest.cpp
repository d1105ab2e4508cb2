// The giant king's scripted stretches: the intro from the rise to the fight start (with and
// without the white flash), the first defeat breaking his head while a hand fishes a hero out
// of the pit, and the final defeat through the explosions and the outro to the restart.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "anim/tbAnimComponent.h"
#include "TestHero.h"
#include "bosses/GigaZovaBoss.h"
#include "bosses/GigaZovaHand.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/ZovaDefines.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"
#include "tbSampleGigaZova.h"
#include "tbSampleGuards.h"

namespace GigaZovaBossScenesTests {

namespace {

using GZ = GigaZovaBoss;
using GZH = GigaZovaHand;

class GigaZovaBossScenesTest : public ::testing::Test {
protected:
    explicit GigaZovaBossScenesTest(int32 mode = 0) : m_kit(false, mode) {}
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleGigaZova::Write(".", &error)) << error;
        ASSERT_TRUE(tbSampleGuards::WriteBundles(".", &error)) << error;
        tbRandom::Seed(189);
        m_kit.AddSolid(-30.0f, 30.0f, -12.4f, -10.4f);
        m_point = m_kit.Screen().MakePoint({});
        m_boss = new GZ(m_kit.ScreenEnv(), m_point, tbVector3());
        m_kit.AddToScreen(m_boss);
        m_hero = m_kit.AddHero(tbVector3(8.0f, -10.4f, 0.0f));
    }
    /// Plays frames until the king leaves `state` (at most `seconds`), keeping the hero alive;
    /// returns the states he went through.
    std::vector<int32> Trace(f32 seconds, int32 until) {
        std::vector<int32> trace;
        for (int32 f = 0; f < int32(seconds * 60.0f); ++f) {
            m_hero->GetCombat().SetHealth(m_hero->GetCombat().GetMaxHealth());
            m_kit.Frames(1);
            const int32 state = m_boss->GetState();
            if (trace.empty() || trace.back() != state) trace.push_back(state);
            if (state == until) break;
        }
        return trace;
    }
    tbGLTestContext m_gl{400, 240};
    EnemyTestKit m_kit;
    tbSpawnPoint* m_point = nullptr;
    GZ* m_boss = nullptr;
    TestHero* m_hero = nullptr;
};

class GigaZovaBossChallengeScenesTest : public GigaZovaBossScenesTest {
protected:
    GigaZovaBossChallengeScenesTest() : GigaZovaBossScenesTest(gkEnv::kMode_Challenge) {}
};

TEST_F(GigaZovaBossScenesTest, TheIntroRisesLaughsAndStartsTheFightWithAFlashUnlessCalmEffectsAreChosen) {
    bool flashed = false;
    std::vector<int32> trace;
    for (int32 f = 0; f < 30 * 60 && m_boss->GetState() != GZ::kState_Idle; ++f) {
        m_kit.Frames(1);
        flashed = flashed || m_boss->IsScreenFlashing();
        const int32 state = m_boss->GetState();
        if (trace.empty() || trace.back() != state) trace.push_back(state);
    }
    // The fight start hands over to the first idle in its own frame.
    const std::vector<int32> expected = {16, 17, 18, 19, 20, 21, 1};
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(m_boss->GetStateComponent().GetPreviousState(), GZ::kState_FightStart);
    m_kit.Frames(1);
    EXPECT_TRUE(flashed);
    EXPECT_FLOAT_EQ(m_point->GetKeptValue(0), 3.0f);
    EXPECT_TRUE(m_boss->GetBody()->IsVisible());
    for (bool left : {true, false}) EXPECT_EQ(m_boss->GetHand(left)->GetState(), GZH::kState_Float);

    // With calm screen effects the lightning strikes without the white flash.
    const uint32 saved = SaveManager::GetSaveData().uScreenEffectType;
    SaveManager::GetSaveData().uScreenEffectType = saved | 1u;
    m_boss->GetStateComponent().SetState(GZ::kState_IntroLightning, true);
    m_kit.Frames(1);
    flashed = false;
    for (int32 f = 0; f < 8 * 60 && m_boss->GetState() == GZ::kState_IntroLightning; ++f) {
        m_kit.Frames(1);
        flashed = flashed || m_boss->IsScreenFlashing();
    }
    SaveManager::GetSaveData().uScreenEffectType = saved;
    EXPECT_FALSE(flashed);
    EXPECT_EQ(m_boss->GetState(), GZ::kState_IntroHands);

    // A king made again from the same point skips the intro.
    auto* again = new GZ(m_kit.ScreenEnv(), m_point, tbVector3());
    EXPECT_EQ(again->GetStateComponent().GetPendingState(), GZ::kState_IntroSkipped);
    delete again;
}

TEST_F(GigaZovaBossScenesTest, TheFirstDefeatBreaksTheHeadAndAHandCarriesAHeroOutOfThePitFirst) {
    m_boss->GetStateComponent().SetState(GZ::kState_FightStart, true);
    m_kit.Frames(2);
    ASSERT_EQ(m_boss->GetState(), GZ::kState_Idle);
    EXPECT_TRUE(m_hero->HasFallOutRecovery()) << "the fight puts the fallen back";
    m_boss->OnKilled(EnemyTestKit::Blow(1, tbVector3(), 1.0f));
    m_kit.Frames(1);
    ASSERT_EQ(m_boss->GetState(), GZ::kState_FirstDefeat);
    EXPECT_FALSE(m_hero->HasFallOutRecovery()) << "the hand fetches them while his head breaks";
    // The hero falls into the pit below the room.
    m_hero->SetPosition(tbVector3(6.0f, -14.0f, 0.0f));
    const std::vector<int32> trace = Trace(20.0f, GZ::kState_Idle);
    EXPECT_TRUE(m_hero->HasFallOutRecovery());
    const std::vector<int32> expected = {GZ::kState_FirstDefeat, GZ::kState_BodySinks, GZ::kState_HeadBreak,
                                         GZ::kState_Idle};
    EXPECT_EQ(trace, expected);
    EXPECT_TRUE(m_boss->AreEyesBroken());
    EXPECT_TRUE(m_boss->IsEnraged());
    EXPECT_FALSE(m_boss->GetCombat().IsDead());
    EXPECT_FLOAT_EQ(m_boss->GetCombat().GetHealth(), 20.0f);
    EXPECT_LE(m_boss->GetRescueTime(), 0.0f);
    EXPECT_GT(m_hero->GetPosition().y, m_boss->GetArenaShape().GetMin().y);
}

TEST_F(GigaZovaBossScenesTest, TheFinalDefeatExplodesAndTheOutroEndsInARestart) {
    m_kit.Env().SetDeathHandlingSuppressed(true);  // as an earlier scene may leave it
    m_boss->GetStateComponent().SetState(GZ::kState_FightStart, true);
    m_kit.Frames(2);
    EXPECT_FALSE(m_kit.Env().IsDeathHandlingSuppressed()) << "a hero beaten in the fight is handled";
    EXPECT_FALSE(m_hero->GetScriptBytes().noDeathDrop);
    m_boss->SetEyesBroken(true);
    m_boss->OnKilled(EnemyTestKit::Blow(1, tbVector3(), 1.0f));
    std::vector<int32> trace = Trace(120.0f, GZ::kState_Death);
    // From his death on a hero's death neither drops anything nor ends the stage.
    EXPECT_TRUE(m_kit.Env().IsDeathHandlingSuppressed());
    EXPECT_TRUE(m_hero->GetScriptBytes().noDeathDrop);
    for (int32 s : Trace(120.0f, 39))
        if (s != trace.back()) trace.push_back(s);
    std::vector<int32> expected = {GZ::kState_FinalDefeat, GZ::kState_Death, GZ::kState_FinalRest,
                                   GZ::kState_Explosions};
    for (int32 s = 28; s <= 39; ++s) expected.push_back(s);
    EXPECT_EQ(trace, expected);
    // Both hands were let go: none answers any more.
    EXPECT_EQ(m_boss->GetHand(true), nullptr);
    EXPECT_EQ(m_boss->GetHand(false), nullptr);
    EXPECT_EQ(m_boss->GetHesmalin(), nullptr);
    EXPECT_FLOAT_EQ(GZ::OutroPanDistanceFor(0, 0), 4.8f);
    EXPECT_FLOAT_EQ(GZ::OutroPanDistanceFor(2, 1), 19.2f);
}

TEST(GigaZovaBossOutroTable, TheOutroCountsFollowersOfAtLeastTheMetConditionsRank) {
    int32 ranked = 0, top = -1;
    for (int32 row = 0; row <= 17; ++row) {
        const int32 rank = ZovaDefines::GetCrewRow(row).threshold;
        ranked += rank >= 0 ? 1 : 0;
        top = std::max(top, rank);
    }
    ASSERT_GT(top, 0) << "the table ranks some follower above 0";
    EXPECT_EQ(GZ::CountRankedFollowers(0, 0), ranked) << "every ranked follower has a rank of at least 0";
    EXPECT_EQ(GZ::CountRankedFollowers(top + 1, 0), 0) << "none ranks above the highest rank";
    EXPECT_GE(GZ::CountRankedFollowers(top, 0), 1);
    for (int32 met = 1; met <= top + 1; ++met)
        EXPECT_LE(GZ::CountRankedFollowers(met, 0), GZ::CountRankedFollowers(met - 1, 0)) << met;
}

TEST_F(GigaZovaBossScenesTest, HisDeathLeavesNoEssenceInAnyCampaign) {
    const SaveData saved = g_saveSlot;
    for (uint32 hero : {uint32(kPlayerType_Devove), uint32(kPlayerType_Zova)}) {
        SCOPED_TRACE(hero);
        g_saveSlot.uPlayerType = hero;
        m_boss->GetStateComponent().SetState(GZ::kState_Death, true);
        m_kit.Frames(2);
        EXPECT_EQ(m_boss->GetEssence(), nullptr);
    }
    g_saveSlot = saved;
}

TEST_F(GigaZovaBossChallengeScenesTest, AChallengeSkipsTheIntroAndEndsInTheCelebrationWithoutOutro) {
    EXPECT_EQ(m_boss->GetStateComponent().GetPendingState(), GZ::kState_IntroSkipped);
    std::vector<int32> trace = Trace(10.0f, GZ::kState_Idle);
    const std::vector<int32> start = {GZ::kState_IntroSkipped, GZ::kState_Idle};
    EXPECT_EQ(trace, start);
    m_boss->SetEyesBroken(true);
    m_boss->OnKilled(EnemyTestKit::Blow(1, tbVector3(), 1.0f));
    trace = Trace(30.0f, -1);
    const std::vector<int32> end = {GZ::kState_FinalDefeat, GZ::kState_Death, GZ::kState_FinalRest};
    EXPECT_EQ(trace, end);
}

}  // namespace

}  // namespace GigaZovaBossScenesTests
