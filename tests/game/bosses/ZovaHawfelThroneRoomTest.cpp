// The bird king in the throne room of the sample data: he waits cloaked while the hero is in the
// hall, and once the hero comes into his room the intro's lines drive his rise, his reveal with
// the door slamming and the onlookers' panic, and the cloak thrown off into the fight; beaten,
// the villain comes and goes and the bird carries the hero off the right of the screen, which
// ends the level. In the challenge the intro and the outro are skipped.
#include <gtest/gtest.h>

#include <vector>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "scene/tbSpawnPoint.h"
#include "StatePath.h"
#include "app/tbGameFlow.h"
#include "bosses/HesmalinNPC.h"
#include "bosses/ZovaHawfelBoss.h"
#include "combat/CombatCore.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "player/Player.h"
#include "tbActorWatch.h"
#include "tbSampleBirdKing.h"

namespace ZovaHawfelThroneRoomTests {

namespace {

using Boss = ZovaHawfelBoss;

class ZovaHawfelThroneRoomTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        // The dialogue tables come with the global assets.
        AssetManager::GetInstance()->LoadGlobalAssets();
    }
    /// Frames until the king stands in `state`, each shown line confirmed once it is typed (or,
    /// with `close`, every dialogue closed as it opens); `each` runs after every frame.
    template <typename Each>
    bool RunKingUntil(Boss* king, tbActorWatch& watch, int32 state, f32 seconds, bool close, Each each) {
        for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
            StepFrames(1);
            if (close) {
                DialogueManager::GetInstance().CloseNow();
            } else if (IsLineTyped() && DialogueManager::GetInstance().GetLineTime() > 1.2f) {
                // Each line stays long enough for what it cues (the door falls a second into
                // its line).
                ConfirmLine();
            }
            if (!watch.Get()) return false;
            StatePath::Note(m_path, king->GetState());
            each();
            if (king->GetState() == state) return true;
        }
        return false;
    }
    bool RunKingUntil(Boss* king, tbActorWatch& watch, int32 state, f32 seconds, bool close = false) {
        return RunKingUntil(king, watch, state, seconds, close, [] {});
    }
    Boss* TheKing(gkEnv* screen) {
        const std::vector<Boss*> kings = All<Boss>(screen, Boss::kTypeKey);
        return kings.size() == 1 ? kings[0] : nullptr;
    }
    /// The multiply colour the hero's sprite is drawn with.
    static uint32 HeroTint(tbActor* hero) {
        auto* player = dynamic_cast<Player*>(hero);
        return player && player->GetAnim() ? player->GetAnim()->GetRenderObject().m_tint : 0u;
    }
    std::vector<int32> m_path;
};

constexpr uint32 kLit = 0xffffffffu, kSilhouette = 0xff000000u;

TEST_F(ZovaHawfelThroneRoomTest, TheHeroIsDrawnInHisOwnColoursInTheHallAndThroughTheIntro) {
    tbActor* hero = EnterWithFirstHero(GAMESTATE_ZVK_WORLD3_HAWFEL_BOSS);
    ASSERT_NE(hero, nullptr) << m_log.Text();
    Boss* king = TheKing(Screen());
    ASSERT_NE(king, nullptr) << m_log.Text();
    tbActorWatch watch(king);
    // A storm left running over the hall painted him black for all but its short strikes.
    int32 dark = 0;
    for (int32 i = 0; i < 4 * 60; ++i) {
        StepFrames(1);
        if (HeroTint(hero) != kLit) ++dark;
    }
    EXPECT_EQ(dark, 0) << "frames the hero was not drawn lit in the hall";
    PutHeroInRoom(hero, tbSampleBirdKing::kArenaLeft + 6.0f, 0.0f);
    ASSERT_TRUE(RunKingUntil(king, watch, Boss::kState_Idle, 60.0f, false, [&] {
        if (HeroTint(hero) != kLit) ++dark;
    })) << StatePath::Text(m_path);
    EXPECT_EQ(dark, 0) << "frames the hero was not drawn lit through the intro";
}

TEST_F(ZovaHawfelThroneRoomTest, TheKingRisesAtTheLinesCuesFightsAndBeatenHisBirdCarriesTheHeroOff) {
    tbActor* hero = EnterWithFirstHero(GAMESTATE_ZVK_WORLD3_HAWFEL_BOSS);
    ASSERT_NE(hero, nullptr) << m_log.Text();
    gkEnv* screen = Screen();
    Boss* king = TheKing(screen);
    ASSERT_NE(king, nullptr) << m_log.Text();
    tbActorWatch watch(king);
    EXPECT_FALSE(king->SkipsIntro());
    // Cloaked on his throne while the hero is still in the hall.
    StepFrames(30);
    EXPECT_EQ(king->GetState(), Boss::kState_Dormant);
    EXPECT_EQ(king->GetPosition().x, king->GetSeatPos().x);
    PutHeroInRoom(hero, tbSampleBirdKing::kArenaLeft + 6.0f, 0.0f);
    ASSERT_TRUE(RunKingUntil(king, watch, Boss::kState_Idle, 60.0f))
        << Boss::kState_Idle << " " << StatePath::Text(m_path);
    EXPECT_TRUE(StatePath::InOrder(m_path, {Boss::kState_IntroTalk, Boss::kState_Rise, Boss::kState_Reveal,
                                            Boss::kState_CloakThrow, Boss::kState_Idle}))
        << StatePath::Text(m_path);
    // The door slammed behind the hero and the throne sank away; the onlookers hide.
    EXPECT_FLOAT_EQ(king->GetDoorDrop(), -4.8f);
    EXPECT_NEAR(king->GetLayerOffset(0).y, -4.8f, 1e-4f);
    EXPECT_NEAR(king->GetLayerOffset(2).y, -12.8f, 1e-4f);
    ASSERT_NE(king->GetAudience(0), nullptr);
    ASSERT_NE(king->GetAudience(1), nullptr);
    EXPECT_EQ(king->GetSpawnPoint()->GetKeptValue(0), 1.0f) << "a later attempt skips the talk";

    king->GetCombat().SetHealth(0.0f);
    king->GetStateComponent().SetState(Boss::kState_Death, true);
    bool villainCame = false, struckDark = false;
    ASSERT_TRUE(RunKingUntil(king, watch, Boss::kState_LevelEnd, 90.0f, false, [&] {
        villainCame = villainCame || king->GetVillain() != nullptr;
        struckDark = struckDark || (king->GetState() == Boss::kState_Lightning && HeroTint(hero) == kSilhouette);
    })) << StatePath::Text(m_path);
    // The villain's lightning shows the hero as a silhouette for its flicker, and lets him go.
    EXPECT_TRUE(struckDark);
    EXPECT_EQ(HeroTint(hero), kLit);
    EXPECT_TRUE(StatePath::InOrder(
        m_path, {Boss::kState_Death, Boss::kState_Defeated, Boss::kState_OutroTalk, Boss::kState_Lightning,
                 Boss::kState_VillainTalk, Boss::kState_Transform, Boss::kState_VillainLeaves, Boss::kState_BirdTalk,
                 Boss::kState_FlyDown, Boss::kState_WaitForRider, Boss::kState_FlyAway}))
        << StatePath::Text(m_path);
    EXPECT_TRUE(villainCame);
    EXPECT_EQ(king->GetVillain(), nullptr) << "the villain has left";
    // The first hero rides the bird off.
    EXPECT_TRUE(king->IsRiderLanded());
    auto* player = dynamic_cast<gkEnvPlayer*>(hero);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetPlayerState(), Boss::kRiderPlayerState);
    EXPECT_NEAR(hero->GetPosition().x, king->GetPosition().x, 0.5f);
}

TEST_F(ZovaHawfelThroneRoomTest, InTheChallengeTheTalksAreSkippedAndBeatenHeClearsIt) {
    tbActor* hero = EnterWithHero(GAMESTATE_CHALLENGE_HAWFELZVK, kPlayerType_Zova);
    ASSERT_NE(hero, nullptr) << m_log.Text();
    gkEnv* screen = Screen();
    ASSERT_TRUE(screen->IsModeChallenge());
    Boss* king = TheKing(screen);
    ASSERT_NE(king, nullptr) << m_log.Text();
    tbActorWatch watch(king);
    EXPECT_TRUE(king->SkipsIntro());
    PutHeroInRoom(hero, tbSampleBirdKing::kArenaLeft + 6.0f, 0.0f);
    bool talked = false;
    ASSERT_TRUE(RunKingUntil(king, watch, Boss::kState_Idle, 20.0f, false, [&] {
        talked = talked || DialogueManager::GetInstance().IsRunning();
    })) << StatePath::Text(m_path);
    EXPECT_FALSE(talked);
    EXPECT_FALSE(StatePath::InOrder(m_path, {Boss::kState_Rise})) << StatePath::Text(m_path);
    king->GetCombat().SetHealth(0.0f);
    king->GetStateComponent().SetState(Boss::kState_Death, true);
    // The hero's celebration clears the challenge, which may leave before his own wait ends.
    RunKingUntil(king, watch, Boss::kState_LevelEnd, 40.0f, true);
    EXPECT_TRUE(StatePath::InOrder(m_path, {Boss::kState_Death, Boss::kState_Defeated})) << StatePath::Text(m_path);
    EXPECT_FALSE(StatePath::InOrder(m_path, {Boss::kState_OutroTalk})) << "no outro in the challenge";
    for (int32 i = 0; i < 60 * 10 && tbGameFlow::GetState() == int32(GAMESTATE_CHALLENGE_HAWFELZVK); ++i) StepFrames(1);
    EXPECT_NE(tbGameFlow::GetState(), int32(GAMESTATE_CHALLENGE_HAWFELZVK));
}

}  // namespace

}  // namespace ZovaHawfelThroneRoomTests
