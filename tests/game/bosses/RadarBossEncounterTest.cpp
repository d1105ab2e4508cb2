// The whip boss's two encounters, played over the sample data through the game flow: in the
// first hero's campaign he waits over his arena, drops in, greets the hero and fights; beaten he
// cries, a blow shakes gems out of him, and the hero walking off ends the stage. In the king's
// campaign his arena's first wall stands broken from the start, and his defeat ends the level
// after the celebrations, without a word.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "bosses/RadarBoss.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbShape.h"
#include "pickups/RirozudoPickup.h"
#include "tbActorWatch.h"
#include "tbSampleRadarBoss.h"
#include "tbTestFrame.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

namespace RadarBossEncounterTests {

namespace {

using B = RadarBoss;

class RadarBossEncounterTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadGlobalAssets();
        m_dialogueFlags = g_saveSlot.uDialogueFlags;
        m_encounterFlags = g_saveSlot.uMapEncounterFlags;
        g_saveSlot.uDialogueFlags = 0;
        g_saveSlot.uMapEncounterFlags = 0;
    }
    void TearDown() override {
        g_saveSlot.uDialogueFlags = m_dialogueFlags;
        g_saveSlot.uMapEncounterFlags = m_encounterFlags;
        SampleGameTest::TearDown();
    }
    /// Enters the encounter in `campaign` and finds its boss.
    void EnterEncounter(uint32 campaign, int32 state) {
        g_saveSlot.uPlayerType = campaign;
        BuildHeroes();
        Enter(state, 20, kFrameStep);
        ASSERT_EQ(tbGameFlow::GetState(), state);
        const std::vector<B*> bosses = All<B>(Screen(), B::kTypeKey);
        ASSERT_EQ(bosses.size(), 1u);
        m_boss = std::make_unique<tbActorWatch>(bosses[0]);
    }
    B* Boss() const { return m_boss ? static_cast<B*>(m_boss->Get()) : nullptr; }
    int32 BossState() const { return Boss() ? Boss()->GetState() : -1; }
    /// Frames until `done` holds, at most `seconds`; each shown line is confirmed as a player
    /// would, and the boss's states are recorded.
    template <typename Done>
    bool RunUntil(f32 seconds, Done done) {
        for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
            Frame();
            if (IsLineTyped()) ConfirmLine();
            const int32 now = BossState();
            if (now >= 0 && (m_path.empty() || m_path.back() != now)) m_path.push_back(now);
            if (done()) return true;
        }
        return false;
    }
    std::string PathText() const {
        std::string s;
        for (int32 p : m_path) s += std::to_string(p) + " ";
        return s;
    }
    void Kill() {
        B* boss = Boss();
        ASSERT_NE(boss, nullptr);
        boss->GetCombat().SetHealth(0.5f);
        boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, boss->GetPosition(), 1.0f, 5.0f), 0);
    }
    static bool LayerShown(const char* name) {
        tbLayerManager* layers = Screen()->GetLayerManager(0);
        const int32 index = layers->GetLayerIndex(name);
        return index >= 0 && layers->IsLayerVisible(index);
    }

    std::unique_ptr<tbActorWatch> m_boss;
    std::vector<int32> m_path;
    uint32 m_dialogueFlags = 0, m_encounterFlags = 0;
};

}  // namespace

TEST_F(RadarBossEncounterTest, HeGreetsFightsAndBeatenCriesOutGemsUntilTheHeroWalksOff) {
    EnterEncounter(0, GAMESTATE_ENCOUNTER_RADAR);
    ASSERT_NE(Boss(), nullptr);
    EXPECT_FALSE(Boss()->HasQuickIntro());
    EXPECT_NE(Boss()->GetSwingMarker(0).x, 0.0f) << "the arena's swing markers are read";
    EXPECT_NE(Boss()->GetSwingMarker(1).x, 0.0f);

    ASSERT_TRUE(RunUntil(20.0f, [&] { return BossState() == B::kState_Run; })) << PathText();
    // He waits over the arena until the view reaches it, which happens as the stage opens.
    const std::vector<int32> intro = {B::kState_ArenaLock, B::kState_Ready, B::kState_Run};
    EXPECT_EQ(m_path, intro) << PathText();
    EXPECT_NE(g_saveSlot.uDialogueFlags & B::kDialogue_RadarSeen, 0u);
    gkEnvPlayer* player = PlayerUtil::GetPlayerActive(0);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsInputEnabled()) << "the fight gives the hero his control";

    // He fights a while, then falls.
    RunUntil(4.0f, [] { return false; });
    ASSERT_NE(Boss(), nullptr);
    Kill();
    ASSERT_TRUE(RunUntil(40.0f, [&] { return BossState() == B::kState_Beaten; })) << PathText();
    EXPECT_FALSE(Screen()->IsStageClearRequested());

    // A blow makes him cry out his gems.
    Boss()->OnInvulnerabilityHit(EnemyTestKit::Blow(5, Boss()->GetPosition()));
    // The gems wait a second before they can be picked up.
    RunUntil(0.5f, [] { return false; });
    EXPECT_GE(FindAll(Screen(), RirozudoPickup::kTypeKey).size(), 2u);
    RunUntil(2.0f, [] { return false; });
    EXPECT_EQ(Boss()->GetTearsLeft(), 0);

    // The stage ends once the hero walks to the view's edge.
    EXPECT_TRUE(RunUntil(12.0f, [&] {
        if (Screen()) PlayerUtil::WalkAllActiveToViewEdge(Screen(), false, 1.0f);
        return tbGameFlow::IsChangingState() || !Screen() || Screen()->IsStageClearRequested();
    })) << PathText();
}

TEST_F(RadarBossEncounterTest, TheKingsArenaBreaksAndHisDefeatEndsTheLevelWithoutAWord) {
    EnterEncounter(3, GAMESTATE_ZVK_ENCOUNTER_RADAR);
    ASSERT_NE(Boss(), nullptr);
    EXPECT_TRUE(Boss()->IsKingVariant());
    EXPECT_TRUE(LayerShown("PF_Wall1")) << "the first wall stands";
    EXPECT_FALSE(LayerShown("PF_Wall2"));
    ASSERT_TRUE(RunUntil(25.0f, [&] { return BossState() == B::kState_Run; })) << PathText();

    // Two landings break the next walls.
    Boss()->BreakNextWall();
    Boss()->BreakNextWall();
    EXPECT_TRUE(LayerShown("PF_Wall3"));
    EXPECT_FALSE(LayerShown("PF_Wall1"));

    Kill();
    ASSERT_TRUE(RunUntil(40.0f, [&] { return Screen() && Screen()->IsStageClearRequested(); })) << PathText();
    EXPECT_EQ(BossState(), B::kState_Defeated) << "no defeat talk, no tears";
    EXPECT_NE(g_saveSlot.uMapEncounterFlags & B::kEncounter_RadarBeaten, 0u);
}

}  // namespace RadarBossEncounterTests
