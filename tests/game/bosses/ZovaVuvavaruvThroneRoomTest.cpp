// The armoured king's throne room of the sample data, played through: the first hero walks in,
// the king talks, his knights armour him, the door comes down, he fights, and beaten he talks
// again and escapes on a gryphon with the hero on another, which ends the level.
#include <gtest/gtest.h>

#include <vector>

#include "EnemyTestKit.h"
#include "SampleGameTest.h"
#include "StatePath.h"
#include "app/tbGameFlow.h"
#include "bosses/ZovaVuvavaruvBoss.h"
#include "combat/CombatCore.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "tbActorWatch.h"
#include "world/tbLayerManager.h"

namespace ZovaVuvavaruvThroneRoomTests {

namespace {

using V = ZovaVuvavaruvBoss;

class ZovaVuvavaruvThroneRoomTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        // The dialogue tables come with the global assets.
        AssetManager::GetInstance()->LoadGlobalAssets();
    }
    /// Frames until the king stands in `state`, reading every dialogue that opens on the way.
    bool RunBossUntil(V* boss, tbActorWatch& watch, int32 state, f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
            if (DialogueManager::GetInstance().IsRunning()) {
                ReadDialogue();
            } else {
                StepFrames(1);
            }
            if (!watch.Get()) return false;
            const int32 now = boss->GetState();
            StatePath::Note(m_path, now);
            if (now == state) return true;
        }
        return false;
    }
    std::vector<int32> m_path;
};

TEST_F(ZovaVuvavaruvThroneRoomTest, TheKingIsArmouredFightsAndEscapesWhichEndsTheLevel) {
    ASSERT_NE(EnterWithFirstHero(GAMESTATE_ZVK_WORLD1_VUVAVARUV_BOSS), nullptr) << m_log.Text();
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const std::vector<V*> bosses = All<V>(screen, V::kTypeKey);
    ASSERT_EQ(bosses.size(), 1u) << m_log.Text();
    V* boss = bosses[0];
    tbActorWatch watch(boss);
    EXPECT_FALSE(boss->SkipsIntro());
    ASSERT_TRUE(RunBossUntil(boss, watch, V::kState_Walk, 30.0f)) << StatePath::Text(m_path);
    // The fight's start hands over to the first walk in the frame it comes.
    const std::vector<int32> intro = {V::kState_Throne,    V::kState_Summon,     V::kState_JumpIntoArmour,
                                      V::kState_FirstWave, V::kState_SecondWave, V::kState_ArmourStand,
                                      V::kState_Walk};
    EXPECT_EQ(m_path, intro);
    EXPECT_FALSE(m_log.Contains("no layer")) << m_log.Text();
    EXPECT_FALSE(m_log.Contains("no dialogue")) << m_log.Text();
    tbLayerManager* layers = screen->GetLayerManager(0);
    ASSERT_NE(layers, nullptr);
    const int32 door = layers->GetLayerIndex("PF_DOOR");
    ASSERT_GE(door, 0);
    EXPECT_FLOAT_EQ(layers->GetLayerOffset(door).y, V::kDoorDrop);
    EXPECT_GE(layers->GetLayerIndex("THRONE"), 1);

    // A few moves in the real room, then the last blow.
    ASSERT_TRUE(RunBossUntil(boss, watch, V::kState_Idle, 20.0f)) << StatePath::Text(m_path);
    boss->GetCombat().SetHealth(1.0f);
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, boss->GetPosition() + tbVector3(0.0f, 2.0f, 0.0f), 1.0f, 3.0f),
                                 0);
    ASSERT_TRUE(RunBossUntil(boss, watch, V::kState_Escape, 30.0f)) << StatePath::Text(m_path);
    EXPECT_TRUE(RunBossUntil(boss, watch, V::kState_End, 9.0f)) << StatePath::Text(m_path);
    EXPECT_TRUE(boss->IsKingMounted());
    EXPECT_TRUE(boss->IsPlayerMounted());
    for (int32 i = 0; i < 600 && tbGameFlow::GetState() == int32(GAMESTATE_ZVK_WORLD1_VUVAVARUV_BOSS); ++i)
        StepFrames(1);
    EXPECT_NE(tbGameFlow::GetState(), int32(GAMESTATE_ZVK_WORLD1_VUVAVARUV_BOSS)) << "the level is left";
}

TEST_F(ZovaVuvavaruvThroneRoomTest, TheChallengeOpensArmouredWithoutTalkAndEndsAtTheBeatenKing) {
    ASSERT_NE(EnterWithFirstHero(GAMESTATE_CHALLENGE_VUVAVARUVZVK), nullptr) << m_log.Text();
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->IsModeChallenge());
    const std::vector<V*> bosses = All<V>(screen, V::kTypeKey);
    ASSERT_EQ(bosses.size(), 1u) << m_log.Text();
    V* boss = bosses[0];
    tbActorWatch watch(boss);
    EXPECT_TRUE(boss->SkipsIntro());
    ASSERT_TRUE(RunBossUntil(boss, watch, V::kState_Walk, 10.0f)) << StatePath::Text(m_path);
    EXPECT_EQ(m_path, (std::vector<int32>{V::kState_Throne, V::kState_ArmourStand, V::kState_Walk}));
    EXPECT_EQ(boss->GetPiece(0), nullptr);
    boss->GetCombat().SetHealth(1.0f);
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, boss->GetPosition() + tbVector3(0.0f, 2.0f, 0.0f), 1.0f, 3.0f),
                                 0);
    // The challenge's own rules may take the level over once the king is beaten; at the latest he
    // ends it himself, and no escape plays.
    const bool ended = RunBossUntil(boss, watch, V::kState_LevelEnd, 30.0f);
    EXPECT_TRUE(ended || !watch.Get()) << StatePath::Text(m_path);
    EXPECT_TRUE(StatePath::InOrder(m_path, {V::kState_Killed, V::kState_DeathFall, V::kState_Defeated}))
        << StatePath::Text(m_path);
    EXPECT_FALSE(StatePath::InOrder(m_path, {V::kState_OutroTalk})) << StatePath::Text(m_path);
}

}  // namespace

}  // namespace ZovaVuvavaruvThroneRoomTests
