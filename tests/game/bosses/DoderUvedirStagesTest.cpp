// The rival knight's stages over the sample data through the game flow in the first hero's
// campaign: his room at the end of the first stage, where the hero's arrival wakes him and his
// intro takes control, shows his line, laughs and starts the fight with control given back; and
// the tower fight's stage with what his scenes there move and open; and the tower's fight itself
// in the challenge arena, from its start to his defeat: the jump series, the wings, the meteor
// rain and the challenge's clear in place of his ending; and his burst out of the tower hub's
// mirror, from the breaking glass through the players' reactions and the dark acolyte's walk to
// the mirror restored.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "anim/tbAnimComponent.h"
#include "bosses/DoderUvedirBoss.h"
#include "bosses/DoderUvedirTurtle.h"
#include "bosses/MeteorProjectile.h"
#include "combat/AttackData.h"
#include "EnemyTestKit.h"
#include "effects/LightningArea.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "minigames/ChallengeManager.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "npc/MirrorNPC.h"
#include "player/Player.h"
#include "tbActorWatch.h"
#include "tbSampleRivalKnight.h"
#include "tbSampleZovaMenus.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"
#include "tbTestFrame.h"

namespace DoderUvedirStagesTests {

namespace {

/// The boss room: the fifth room of the stage, 40 units wide, its centre this far right.
constexpr f32 kRoomCentreX = 120.0f;
constexpr f32 kFloorTop = -8.8f;

class DoderUvedirStagesTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        // The dialogue tables come with the global assets, as the game loads them at boot.
        AssetManager::GetInstance()->LoadGlobalAssets();
    }
    DoderUvedirBoss* Boss() const { return m_boss ? static_cast<DoderUvedirBoss*>(m_boss->Get()) : nullptr; }
    /// Frames until the knight is in `state` or past it into the fight, at most `seconds`; the
    /// dialogue's key is pressed now and then, as a player reading along would.
    bool RunUntil(int32 state, f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
            DoderUvedirBoss* boss = Boss();
            if (boss) {
                const int32 s = boss->GetState();
                if (m_path.empty() || m_path.back() != s) m_path.push_back(s);
                if (s == state || (state == DoderUvedirBoss::kState_FightStart && s > state && s < 80)) return true;
            }
            ReadingFrame(i);
        }
        return false;
    }
    /// Frame `i` of a run: the dialogue's key is pressed on every twelfth one while a dialogue runs.
    void ReadingFrame(int32 i) {
        const bool press = DialogueManager::GetInstance().IsRunning() && i % 12 == 0;
        if (press) m_input.Key(SDL_SCANCODE_K, true);
        Frame();
        if (press) m_input.Key(SDL_SCANCODE_K, false);
    }
    std::string Path() const {
        std::string s;
        for (int32 p : m_path) s += std::to_string(p) + " ";
        return s;
    }

    std::unique_ptr<tbActorWatch> m_boss;
    std::vector<int32> m_path;
};

}  // namespace

TEST_F(DoderUvedirStagesTest, TheBossRoomsIntroRunsIntoTheFight) {
    tbRandom::Seed(13);
    BuildHeroes();
    Enter(GAMESTATE_PLAINS, 60, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_PLAINS));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(FindAll(screen, DoderUvedirBoss::kTypeKey).empty()) << "he waits in his own room";
    tbActor* hero = PlayerUtil::GetPlayerActiveEntity(0);
    ASSERT_NE(hero, nullptr);

    // The hero walks in at the room's left: the view follows and the knight is spawned there.
    hero->SetPosition(tbVector3(kRoomCentreX - 14.0f, kFloorTop + 1.0f, 0.0f));
    ShowRoom(kRoomCentreX);
    for (int32 i = 0; i < 120 && !Named(screen, DoderUvedirBoss::kTypeKey, tbSampleRivalKnight::kPlainsBossName); ++i) {
        Frame();
    }
    tbActor* found = Named(screen, DoderUvedirBoss::kTypeKey, tbSampleRivalKnight::kPlainsBossName);
    ASSERT_NE(found, nullptr);
    m_boss = std::make_unique<tbActorWatch>(found);
    EXPECT_EQ(Boss()->GetBossType(), 0);

    ASSERT_TRUE(RunUntil(DoderUvedirBoss::kState_Intro, 5.0f)) << Path();
    for (int32 i = 0; i < 3; ++i) Frame();
    gkEnvPlayer* player = PlayerUtil::GetPlayerActive(0);
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->IsInputEnabled()) << "the intro takes control";
    ASSERT_TRUE(RunUntil(DoderUvedirBoss::kState_FightStart, 30.0f)) << Path();
    // (His wait ends in the frame that spawns him: the hero already stands in his room.)
    const std::vector<int32> scenes(m_path.begin(), m_path.end() - 1);
    EXPECT_EQ(scenes, (std::vector<int32>{DoderUvedirBoss::kState_Intro, DoderUvedirBoss::kState_IntroLaugh,
                                          DoderUvedirBoss::kState_IntroEnd}))
        << Path();
    EXPECT_TRUE(player->IsInputEnabled()) << "the fight gives control back";
    EXPECT_EQ(Boss()->GetCombat().GetHealth(), 12.0f);
    for (int32 i = 0; i < 120; ++i) Frame();
    EXPECT_NE(Boss(), nullptr);
    EXPECT_GE(Boss()->GetState(), DoderUvedirBoss::kState_Run) << "he fights: " << Path();
    EXPECT_GT(Boss()->GetPosition().y, kFloorTop - 1.0f) << "on his room's floor";
    EXPECT_NEAR(Boss()->GetPosition().x, kRoomCentreX, 20.0f);
}

TEST_F(DoderUvedirStagesTest, TheTowerStageHoldsWhatHisScenesMove) {
    Enter(GAMESTATE_TOWER_OF_END_1, 60, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_TOWER_OF_END_1));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const std::vector<DoderUvedirBoss*> bosses = All<DoderUvedirBoss>(screen, DoderUvedirBoss::kTypeKey);
    ASSERT_EQ(bosses.size(), 1u);
    EXPECT_EQ(bosses[0]->GetBossType(), 2);
    EXPECT_EQ(FindAll(screen, LightningArea::kEntityType).size(), 1u);
    const tbLevel* level = screen->GetLevel();
    ASSERT_NE(level, nullptr);
    const int32 door = level->FindLayerIndex("collision_hard1");
    ASSERT_GE(door, 0);
    EXPECT_GT(level->GetLayerBodyCount(door), 0u);
    tbLayerManager* layers = screen->GetLayerManager(0);
    ASSERT_NE(layers, nullptr);
    for (const char* name : {"finalDoor", "PF_DOOR", "PF_BGStainedGlass"})
        EXPECT_GE(layers->GetLayerIndex(name), 0) << name;
    EXPECT_FALSE(m_log.Contains("DoderUvedirBoss: the level has no")) << "every layer his scenes name is there";
}

TEST_F(DoderUvedirStagesTest, TheTowerKnightFightsHisSeriesWingsAndMeteorsToTheChallengesClear) {
    tbRandom::Seed(7);
    BuildHeroes();
    Enter(GAMESTATE_CHALLENGE_DODERUVEDIRGK, 60, kFrame);
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const std::vector<DoderUvedirBoss*> bosses = All<DoderUvedirBoss>(screen, DoderUvedirBoss::kTypeKey);
    ASSERT_EQ(bosses.size(), 1u);
    m_boss = std::make_unique<tbActorWatch>(bosses[0]);
    ASSERT_EQ(Boss()->GetBossType(), 2);
    // The challenge skips his long scenes: the short intro leads into the fight.
    ASSERT_TRUE(RunUntil(DoderUvedirBoss::kState_FightStart, 20.0f)) << Path();
    ASSERT_EQ(Boss()->GetCombat().GetHealth(), 20.0f);
    auto* hero = dynamic_cast<Player*>(PlayerUtil::GetPlayerActiveEntity(0));
    ASSERT_NE(hero, nullptr);
    std::set<int32> seen;
    size_t meteors = 0;
    int32 blows = 0;
    for (int32 frame = 0; frame < 60 * 240 && Boss() && !Boss()->GetCombat().IsDead(); ++frame) {
        // The hero stands still through minutes of waves, feathers, thrusts and meteor chunks:
        // he is healed after every frame, because a fallen hero fails the challenge and its
        // retry menu would hold the fight where it stands.
        ASSERT_FALSE(hero->IsInDeathState()) << Path();
        hero->GetCombat().RefillHealth();
        DoderUvedirBoss* boss = Boss();
        if (frame % 150 == 149) {
            const tbVector3 from = boss->GetPosition() + tbVector3(-2.0f, 0.0f, 0.0f);
            const int32 type = (frame / 150) % 3 == 0 ? 4 : 1;
            if (boss->GetHitFlags(EnemyTestKit::Blow(type, from)) & 1) {
                const f32 before = boss->GetCombat().GetHealth();
                boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(type, from, 1.0f, 1.0f, 0x2), 0);
                if (boss->GetCombat().GetHealth() < before) ++blows;
            }
        }
        Frame();
        if (!Boss()) break;
        seen.insert(Boss()->GetState());
        if (m_path.empty() || m_path.back() != Boss()->GetState()) m_path.push_back(Boss()->GetState());
        meteors = std::max<size_t>(meteors, FindAll(screen, MeteorProjectile::kTypeKey).size());
        ASSERT_LT(std::fabs(Boss()->GetPosition().x - tbSampleRivalKnight::kBossX), 60.0f) << Path();
    }
    ASSERT_NE(Boss(), nullptr);
    ASSERT_TRUE(Boss()->GetCombat().IsDead()) << Path();
    EXPECT_EQ(blows, 20) << Path();
    // A series of jumps opens the wings, and the flight calls down the meteors.
    for (int32 state :
         {DoderUvedirBoss::kState_Jump, DoderUvedirBoss::kState_DownThrust, DoderUvedirBoss::kState_WingsOpen,
          DoderUvedirBoss::kState_Flight, DoderUvedirBoss::kState_MeteorSummon}) {
        EXPECT_TRUE(seen.count(state)) << state << ": " << Path();
    }
    EXPECT_GE(meteors, 1u);
    // The meteorites of his first rain stay on the floor; in his next flight his thrusts break
    // them, and only then does he call down a second rain.
    EXPECT_GE(std::count(m_path.begin(), m_path.end(), int32(DoderUvedirBoss::kState_MeteorSummon)), 2) << Path();
    EXPECT_TRUE(seen.count(DoderUvedirBoss::kState_Teleport) || seen.count(DoderUvedirBoss::kState_TeleportWave))
        << Path();
    EXPECT_TRUE(RunUntil(DoderUvedirBoss::kState_Defeated, 30.0f)) << Path();
    EXPECT_TRUE(FindAll(screen, MeteorProjectile::kTypeKey).empty()) << "his defeat breaks the meteors";
    // In the challenge his defeat ends in the players' celebration and the clear, and the run
    // goes back to the challenge screen instead of his tower ending.
    const auto* challenge = dynamic_cast<const ChallengeManager*>(screen->GetChallengeManager());
    ASSERT_NE(challenge, nullptr);
    for (int32 i = 0; i < 60 * 10 && !challenge->IsCleared(); ++i) Frame();
    EXPECT_TRUE(challenge->IsCleared()) << Path();
    SampleGameTest::RunUntil(GAMESTATE_MENU_CHALLENGE, 60 * 15, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_MENU_CHALLENGE));
}

TEST_F(DoderUvedirStagesTest, TheHubBurstInBreaksTheMirrorAndHandsControlBack) {
    tbRandom::Seed(17);
    BuildHeroes();
    // The reaper is not playable yet: the first hero stands in the hub for him.
    g_saveSlot.uPlayerType = kPlayerType_Gorvin;
    // His scene has run in this save, so the mirror does not bring him itself.
    g_saveSlot.uDialogueFlags |= MirrorNPC::kDialogue_KnightScene;
    Enter(GAMESTATE_TOWER_HUB, 60, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_TOWER_HUB));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const std::vector<MirrorNPC*> mirrors = All<MirrorNPC>(screen, MirrorNPC::kTypeKey);
    ASSERT_EQ(mirrors.size(), 1u);
    MirrorNPC* mirror = mirrors[0];
    tbActorWatch mirrorWatch(mirror);
    auto* hero = dynamic_cast<Player*>(PlayerUtil::GetPlayerActiveEntity(0));
    ASSERT_NE(hero, nullptr);
    for (int32 i = 0; i < 60 * 5 && hero->GetPlayerState() != Player::kPlayerState_Idle; ++i) Frame();
    ASSERT_TRUE(hero->IsInputEnabled());

    // The mirror brings him once all stages are cleared (its own tests show it); here the test
    // calls him, at the level's "fnk_bust_in" marker. The hub is the reaper's, and in his campaign the knight rides.
    g_saveSlot.uPlayerType = kPlayerType_Devedid;
    DoderUvedirBoss* boss = DoderUvedirBoss::SpawnBustIn(tbVector3());
    ASSERT_NE(boss, nullptr);
    m_boss = std::make_unique<tbActorWatch>(boss);
    EXPECT_NEAR(boss->GetPosition().x, tbSampleZovaMenus::kTowerX, 0.01f);
    ASSERT_TRUE(RunUntil(DoderUvedirBoss::kState_HubBurst, 10.0f)) << Path();
    for (int32 i = 0; i < 3; ++i) Frame();
    EXPECT_FALSE(hero->IsInputEnabled()) << "the scene takes control";
    EXPECT_TRUE(mirror->IsBroken());
    EXPECT_FALSE(mirror->GetAnim()->IsVisible()) << "the glass is gone";
    ASSERT_NE(Boss()->GetTurtle(), nullptr);
    EXPECT_TRUE(Boss()->GetTurtle()->IsRidden()) << "he rides out on his turtle";

    // On to the end of the scene, watching the hero react and the acolyte walk to the mirror.
    bool held = false, surprised = false, angry = false, thunder = false, offMount = false;
    std::unique_ptr<tbActorWatch> acolyte;
    f32 acolyteAtTalk = 1e9f;
    for (int32 i = 0; i < 60 * 90 && Boss(); ++i) {
        const int32 s = Boss()->GetState();
        if (m_path.back() != s) m_path.push_back(s);
        const LightningArea* storm = LightningArea::GetFirst();
        thunder = thunder || (storm && storm->m_flicker != 0);
        if (!acolyte && Boss()->GetAcolyte()) acolyte = std::make_unique<tbActorWatch>(Boss()->GetAcolyte());
        if (s == DoderUvedirBoss::kState_HubAcolyteTalk && acolyte && acolyte->Get()) {
            acolyteAtTalk = std::fabs(acolyte->Get()->GetPosition().x - mirror->GetPosition().x);
        }
        if (DoderUvedirTurtle* turtle = Boss()->GetTurtle()) {
            offMount = offMount || std::fabs(Boss()->GetPosition().x - turtle->GetPosition().x) > 0.5f;
        }
        held = held || hero->GetPlayerState() == Player::kPlayerState_ScriptHold;
        tbAnimComponent* anim = hero->GetAnim();
        surprised = surprised || (anim && anim->IsPlaying("surpriseR"));
        angry = angry || (anim && (anim->IsPlaying("angryReactIntro") || anim->IsPlaying("angryReactIdle")));
        ReadingFrame(i);
    }
    ASSERT_EQ(Boss(), nullptr) << "he leaves when the scene ends: " << Path();
    // (Before his first update the state change that SpawnBustIn asked for is still to come.)
    std::vector<int32> scenes;
    for (int32 s : m_path) {
        if (s >= 0) scenes.push_back(s);
    }
    EXPECT_EQ(scenes, (std::vector<int32>{19, 20, 21, 22, 23, 24, 25, 26, 27, 28})) << Path();
    EXPECT_TRUE(thunder) << "his thunder lights the hub's storm";
    EXPECT_FALSE(offMount) << "he keeps to his turtle's back, in and out";
    EXPECT_TRUE(held) << "the players are held through their reactions";
    EXPECT_TRUE(surprised) << "they start at the hesmalin";
    EXPECT_TRUE(angry) << "and rage at the truth";
    ASSERT_NE(acolyte, nullptr) << "the dark acolyte climbs out";
    EXPECT_LT(acolyteAtTalk, 0.1f) << "and walks up to the mirror";
    for (int32 i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(acolyte->IsDeleted()) << "he takes the acolyte with him";
    EXPECT_EQ(MirrorNPC::SharedAcolyte().Get(), nullptr);
    ASSERT_FALSE(mirrorWatch.IsDeleted());
    EXPECT_FALSE(mirror->IsBroken());
    EXPECT_TRUE(mirror->GetAnim()->IsVisible()) << "the mirror is whole again";
    EXPECT_TRUE(hero->IsInputEnabled()) << "control comes back";
    EXPECT_EQ(hero->GetPlayerState(), Player::kPlayerState_Idle);
    EXPECT_FALSE(m_log.Contains("DoderUvedirBoss: the level has no")) << m_log.Text();
}

}  // namespace DoderUvedirStagesTests
