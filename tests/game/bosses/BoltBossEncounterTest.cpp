// The lightning sorcerer's encounter stage, played over the sample data through the game flow in
// the first hero's campaign: the intro lightning walks the hero to the edge, strikes and breaks
// the wall; the hero walks into the arena, the sky darkens step by step, the sorcerer speaks and
// fights; a ground spark's killing blow earns its achievement, the defeat line follows the
// result, and he teleports away, leaving his gem ring and the stage's end.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "NewActors.h"
#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "bosses/BoltBoss.h"
#include "bosses/BoltBossIntroLightning.h"
#include "bosses/LightningBeam.h"
#include "combat/AttackData.h"
#include "effects/GroundSpark.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnvPlayer.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "objects/BreakBlock.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "system/tbAchievements.h"
#include "tbActorWatch.h"
#include "tbSampleLightningSorcerer.h"
#include "text/tbTextComponent.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"
#include "tbTestFrame.h"

namespace BoltBossEncounterTests {

namespace {

namespace S = tbSampleLightningSorcerer;

std::vector<int32> s_unlocked;
void RecordUnlock(int32 index, const tbAchievements::Record*, float) { s_unlocked.push_back(index); }

class BoltBossEncounterTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        // The dialogue tables come with the global assets, as the game loads them at boot.
        AssetManager::GetInstance()->LoadGlobalAssets();
        s_unlocked.clear();
        m_madeAchievements = !tbAchievements::Exists();
        if (m_madeAchievements) tbAchievements::Create();
        tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, &RecordUnlock);
    }
    void TearDown() override {
        tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, nullptr);
        if (m_madeAchievements) tbAchievements::Destroy();
        SampleGameTest::TearDown();
    }

    /// Frames until `done` holds, at most `seconds` of them; the boss's states are recorded.
    template <typename Done>
    bool RunUntil(f32 seconds, Done done) {
        for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
            Frame();
            const int32 now = BossState();
            if (now >= 0 && (m_path.empty() || m_path.back() != now)) m_path.push_back(now);
            if (done()) return true;
        }
        return false;
    }
    static tbActor* Hero() { return PlayerUtil::GetPlayerActiveEntity(0); }
    static int32 IntroState(const tbActorWatch& watch) {
        return watch.Get() ? static_cast<BoltBossIntroLightning*>(watch.Get())->GetState() : -1;
    }
    BoltBoss* Boss() const { return m_boss ? static_cast<BoltBoss*>(m_boss->Get()) : nullptr; }
    int32 BossState() const { return Boss() ? Boss()->GetState() : -1; }
    uint32 SkySwap() const {
        tbLayerManager* layers = Screen()->GetLayerManager(0);
        return layers->GetLayerPaletteSwap(layers->GetLayerIndex("PF"));
    }
    std::string PathText() const {
        std::string s;
        for (int32 p : m_path) s += std::to_string(p) + " ";
        return s;
    }

    bool m_madeAchievements = false;
    std::unique_ptr<tbActorWatch> m_boss;
    std::vector<int32> m_path;
};

}  // namespace

TEST_F(BoltBossEncounterTest, TheWallBreaksTheSkyDarkensAndTheSorcererIsBeatenToTheStageEnd) {
    tbRandom::Seed(92);
    BuildHeroes();
    Enter(GAMESTATE_ENCOUNTER_BOLT, 60, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ENCOUNTER_BOLT));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(g_saveSlot.uPlayerType, 0u);
    const std::vector<BoltBossIntroLightning*> lightnings =
        All<BoltBossIntroLightning>(screen, BoltBossIntroLightning::kTypeKey);
    const std::vector<BoltBoss*> bosses = All<BoltBoss>(screen, BoltBoss::kTypeKey);
    ASSERT_EQ(lightnings.size(), 1u);
    ASSERT_EQ(bosses.size(), 1u);
    EXPECT_EQ(FindAll(screen, BreakBlock::kTypeKey).size(), size_t(S::kEncounterWallBlocks));
    tbActorWatch lightning(lightnings[0]);
    m_boss = std::make_unique<tbActorWatch>(bosses[0]);
    EXPECT_FALSE(bosses[0]->IsSkippingIntro());
    EXPECT_EQ(SkySwap(), 0u) << "the first meeting opens under the clear sky";
    ASSERT_NE(Hero(), nullptr);

    // The intro lightning: the hero is walked to the edge, one beam while he walks and the seven
    // of its table, each where a ray down the view meets the floor; then the wall flies apart.
    NewActors<LightningBeam> beams;
    beams.Take(*screen);
    int32 struck = 0;
    ASSERT_TRUE(RunUntil(8.0f, [&] {
        struck += beams.Take(*screen);
        return IntroState(lightning) == BoltBossIntroLightning::kState_WallBroken;
    }));
    EXPECT_EQ(struck, 1 + BoltBossIntroLightning::kStrikeCount);
    EXPECT_GT(Hero()->GetPosition().x, S::kEncounterLightningX) << "walked toward the right edge";
    ASSERT_NE(lightning.Get(), nullptr);
    ASSERT_NE(lightning.Get()->GetSpawnPoint(), nullptr);
    EXPECT_FLOAT_EQ(lightning.Get()->GetSpawnPoint()->GetKeptValue(0), 1.0f) << "the scene is seen";
    const tbLevel* level = screen->GetLevel();
    const int32 wallLayer = level->FindLayerIndex("collision_hard_break");
    ASSERT_GE(wallLayer, 0);
    ASSERT_GT(level->GetLayerBodyCount(wallLayer), 0u);
    for (uint32 b = 0; b < level->GetLayerBodyCount(wallLayer); ++b) {
        const tbPhysicsComponentBox2D* body = level->GetLayerBodies(wallLayer)[b];
        ASSERT_NE(body, nullptr);
        uint32 category = 1, mask = 1;
        body->GetCollisionFilter(category, mask);
        EXPECT_EQ(category | mask, 0u) << "the wall no longer stops anyone";
    }
    for (tbActor* block : FindAll(screen, BreakBlock::kTypeKey)) {
        EXPECT_EQ(static_cast<BreakBlock*>(block)->GetState(), int32(BreakBlock::kState_Flying));
    }

    // The scene took the hero's control and asked him for his reaction (player state 120), which
    // the first hero has no move of his own for: the broken wall stands him up and hands his
    // control back.
    gkEnvPlayer* player = PlayerUtil::GetPlayerActive(0);
    ASSERT_NE(player, nullptr);
    RunUntil(0.1f, [] { return false; });
    EXPECT_NE(player->GetPlayerState(), BoltBossIntroLightning::kPlayerState_React);
    EXPECT_TRUE(player->IsInputEnabled());

    // Through the broken wall into the arena: the sorcerer wakes once the view reaches him.
    m_path.clear();
    // The hero walks by his own walk button, as the scenes walk players, to a goal past the
    // view's right edge; the view follows him through the room's end.
    ASSERT_TRUE(RunUntil(12.0f,
                         [&] {
                             BoltBoss::WalkPlayersToScreenEdge(screen, true, -4.0f);
                             return BossState() != BoltBoss::kBolt_Waiting;
                         }))
        << "hero at " << Hero()->GetPosition().x;
    EXPECT_GT(Hero()->GetPosition().x, S::kEncounterWallX) << "the hero walked through the wall's place";
    EXPECT_EQ(BossState(), BoltBoss::kBolt_SkyDarkening) << "the encounter stage darkens the sky first";

    // The sky steps: every layer takes swaps 1 to 5 in turn; the red sky stays for the fight.
    std::vector<uint32> swaps = {SkySwap()};
    ASSERT_TRUE(RunUntil(6.0f, [&] {
        if (SkySwap() != swaps.back()) swaps.push_back(SkySwap());
        return BossState() == BoltBoss::kBolt_IntroDialogue;
    })) << PathText();
    EXPECT_EQ(swaps, (std::vector<uint32>{0, 1, 2, 3, 4, 5}));

    // His greeting and the hero's answer, confirmed page by page.
    ASSERT_TRUE(RunUntil(3.0f, [&] { return DialogueManager::GetInstance().IsRunning(); }));
    EXPECT_EQ(ReadDialogue(), "Sorcerer: So the storm brings me a challenger.");
    ASSERT_TRUE(RunUntil(6.0f, [&] { return BossState() == BoltBoss::kBolt_Walk; })) << PathText();
    const std::vector<int32> intro = {BoltBoss::kBolt_Waiting,        BoltBoss::kBolt_SkyDarkening,
                                      BoltBoss::kBolt_IntroLightning, BoltBoss::kBolt_IntroDialogue,
                                      BoltBoss::kBolt_RobeOff,        BoltBoss::kBolt_Walk};
    EXPECT_EQ(m_path, intro) << PathText();
    EXPECT_EQ(SkySwap(), 5u);
    EXPECT_NEAR(screen->GetGameCamera()->GetBoundsOverride().GetCenterRef().x, S::kEncounterArenaX, 0.5f)
        << "the fight holds the camera in the arena";
    EXPECT_TRUE(g_saveSlot.uDialogueFlags & 0x8000) << "the next attempt skips his greeting";

    // A ground spark lands the killing blow.
    BoltBoss* boss = Boss();
    ASSERT_NE(boss, nullptr);
    tbActor spark(screen, nullptr);
    spark.SetTypeKey(GroundSpark::kTypeKey);
    AttackData blow = EnemyTestKit::Blow(1, boss->GetPosition() + tbVector3(-2.0f, 1.0f, 0.0f), 1.0f, 100.0f);
    blow.SetAttacker(&spark);
    boss->GetCombat().ReceiveHit(blow, 0);
    ASSERT_TRUE(RunUntil(30.0f, [&] { return BossState() == BoltBoss::kBolt_Defeated; })) << PathText();
    EXPECT_NE(std::find(s_unlocked.begin(), s_unlocked.end(), 37), s_unlocked.end())
        << "the ground spark's achievement";

    // An unhurt hero: the good defeat's line, then the teleport away and the ring of 2000.
    ASSERT_TRUE(RunUntil(15.0f, [&] { return DialogueManager::GetInstance().IsRunning(); })) << PathText();
    EXPECT_EQ(ReadDialogue(), "Sorcerer: Not a scratch on you... I yield, this time.");
    ASSERT_TRUE(RunUntil(6.0f, [&] { return BossState() == BoltBoss::kBolt_Vanished; })) << PathText();
    ASSERT_NE(Boss(), nullptr);
    EXPECT_EQ(Boss()->GetRingKind(), 5);
    EXPECT_EQ(Boss()->GetRingTotal(), 2000);

    // The stage ends once the hero walks to the view's edge, back toward the broken wall.
    EXPECT_TRUE(RunUntil(10.0f, [&] {
        if (Screen()) BoltBoss::WalkPlayersToScreenEdge(Screen(), false, 1.0f);
        return tbGameFlow::IsChangingState() || tbGameFlow::GetState() != int32(GAMESTATE_ENCOUNTER_BOLT) ||
               (Screen() && Screen()->IsStageClearRequested());
    }));
}

}  // namespace BoltBossEncounterTests
