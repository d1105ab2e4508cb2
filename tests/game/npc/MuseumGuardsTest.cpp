// The two museum guards on a small museum: the wall that rises with the haunting and drops behind
// the hero, the thanks when the haunting ends, and the alchemist's timed Hall of Laurels run with
// its results, its retry clock and the slot a failed retry puts back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SampleGameTest.h"
#include "StoryNpcTest.h"
#include "StruckObjectKit.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "npc/MuseumGuardBehavior.h"
#include "npc/MuseumGuardDevove.h"
#include "npc/MuseumWall.h"
#include "npc/NPCComponent.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "pickups/ItemPickup.h"
#include "player/Player.h"
#include "tbLevelWriter.h"
#include "tbSampleGuardPosts.h"
#include "towns/AirshipHubScene.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"

namespace MuseumGuardsTests {

namespace {

constexpr f32 kWallRestY = 3.2f;
/// Enough frames at 60 per second for a two-second wall motion to finish.
constexpr int32 kMotionFrames = 125;

class MuseumGuardsTest : public StoryNpcTest {
protected:
    void SetUp() override {
        StoryNpcTest::SetUp();
        OpenMuseum();
    }

    /// The museum's layers (the playfield pair indexed, so they have a swap palette) and a level
    /// whose "collision_hard1" wall stands from x 10 to 11.6, 6.4 high on the floor.
    void OpenMuseum() {
        m_screen.reset();
        m_screen = std::make_unique<ObjectTestScreen>(
            0, std::vector<ObjectTestScreen::LayerSpec>{
                   {"PF", 0, 0, true}, {"PF_BG", 0, 0, true}, {"trapDoor", 0, 0, false}, {"ghostDoors", 0, 0, false}});
        StruckObjectKit::AddSolid(&m_screen->Env(), -40.0f, 40.0f, 0.0f);
        tbLevelWriter level;
        level.AddCollisionLayer({MuseumWall::kCollisionLayer, 0x1, 0x3, {{100, -64, 16, 64, 0, 0}}});
        std::string error;
        ASSERT_TRUE(level.WriteFile("museum.lvb", &error)) << error;
        m_screen->Env().LoadLevel("museum.lvb");
        ASSERT_NE(WallBody(), nullptr);
    }

    tbPhysicsComponentBox2D* WallBody() {
        const tbLevel* level = m_screen->Env().GetLevel();
        const int32 layer = level ? level->FindLayerIndex(MuseumWall::kCollisionLayer) : -1;
        if (layer < 0 || level->GetLayerBodyCount(layer) == 0) return nullptr;
        return level->GetLayerBodies(layer)[0];
    }
    f32 WallBodyY() { return WallBody()->GetPosition().y; }
    f32 TileY() { return m_screen->Layers().GetLayerOffset(m_screen->Layer(MuseumWall::kTileLayer)).y; }
    tbSpawnPoint* Point(NPCEntity* npc) { return npc->GetSpawnPoint(); }
};

TEST_F(MuseumGuardsTest, TheWallRisesWithTheHauntingAndDropsBehindTheHeroOncePerVisit) {
    ObjectTestHero* hero = AddHero(tbVector3(-4.0f, 1.0f, 0.0f));
    NPCEntity* guard = Npc("museumGuard", tbVector3(0.0f, 1.0f, 0.0f));
    ASSERT_NE(Behavior<MuseumGuardBehavior>(guard), nullptr);
    Frames(2);
    EXPECT_FALSE(m_screen->Layers().IsLayerVisible(m_screen->Layer("ghostDoors")));
    EXPECT_FLOAT_EQ(TileY(), 0.0f);
    EXPECT_NEAR(WallBodyY(), kWallRestY, 0.01f);

    // Not yet haunted, the guard lets the hero walk by.
    hero->SetPosition(tbVector3(25.0f, 1.0f, 0.0f));
    Frames(2);
    EXPECT_TRUE(hero->IsInputEnabled());
    hero->SetPosition(tbVector3(-4.0f, 1.0f, 0.0f));

    g_saveSlot.uDialogueFlags |= MuseumGuardBehavior::kDialogue_Haunted;
    Frames(kMotionFrames);
    EXPECT_FLOAT_EQ(TileY(), MuseumWall::kRaise);
    EXPECT_NEAR(WallBodyY(), kWallRestY + MuseumWall::kRaise, 0.05f);

    // A hair short of the trap line, nothing happens.
    hero->SetPosition(tbVector3(19.1f, 1.0f, 0.0f));
    Frames(2);
    EXPECT_FALSE(Behavior<MuseumGuardBehavior>(guard)->GetWall().IsLowering());
    hero->SetPosition(tbVector3(12.0f, 1.0f, 0.0f));
    hero->SetPosition(tbVector3(19.3f, 1.0f, 0.0f));
    Frames(1);
    EXPECT_TRUE(Behavior<MuseumGuardBehavior>(guard)->GetWall().IsLowering());
    EXPECT_FALSE(hero->IsInputEnabled());
    EXPECT_FLOAT_EQ(Point(guard)->GetKeptValue(0), 1.0f);
    // Short of the walk-on line the hero is walked on; beyond it he is left alone.
    hero->SetPosition(tbVector3(12.0f, 1.0f, 0.0f));
    Frames(1);
    EXPECT_TRUE(hero->IsScriptedButtonHeld(PlayerUtil::kButtonRight));
    hero->SetPosition(tbVector3(17.0f, 1.0f, 0.0f));
    Frames(1);
    EXPECT_FALSE(hero->IsScriptedButtonHeld(PlayerUtil::kButtonRight));

    Frames(kMotionFrames);
    EXPECT_FLOAT_EQ(TileY(), 0.0f);
    EXPECT_NEAR(WallBodyY(), kWallRestY, 0.05f) << "the wall's bodies come back to where they rest";
    EXPECT_TRUE(hero->IsInputEnabled());
    const CheckpointRecord& checkpoint = g_sessionManager.GetCheckpoint();
    EXPECT_TRUE(checkpoint.m_valid);
    EXPECT_NEAR(checkpoint.m_position.x, hero->GetPosition().x, 0.01f);
    EXPECT_NEAR(checkpoint.m_position.y, hero->GetPosition().y - MuseumGuardBehavior::kCheckpointDrop, 0.01f);

    // Spawned again in the same visit, the guard neither lifts the wall nor drops it again.
    tbSpawnPoint* point = Point(guard);
    guard->Destroy();
    Frames(1);
    NPCEntity* again = Respawn(point, tbVector3(0.0f, 1.0f, 0.0f));
    hero->SetPosition(tbVector3(25.0f, 1.0f, 0.0f));
    Frames(kMotionFrames);
    EXPECT_FALSE(Behavior<MuseumGuardBehavior>(again)->GetWall().IsLowering());
    EXPECT_FLOAT_EQ(TileY(), 0.0f);
    EXPECT_NEAR(WallBodyY(), kWallRestY, 0.05f);
    EXPECT_TRUE(hero->IsInputEnabled());
}

TEST_F(MuseumGuardsTest, TheTrapStaysOpenOnceTheGhostRoomsAreCleared) {
    const struct {
        uint32 playerType;
        uint32 rooms;
        bool spent;
    } cases[] = {{0, 0x0F, false}, {0, 0x1F, true}, {1, 0x1F, false}, {1, 0x1FF, true}};
    for (const auto& c : cases) {
        OpenMuseum();
        g_saveSlot = SaveData();
        g_saveSlot.uPlayerType = c.playerType;
        g_saveSlot.uGhostRoomsCleared = c.rooms;
        g_saveSlot.uDialogueFlags = MuseumGuardBehavior::kDialogue_Haunted;
        EXPECT_EQ(MuseumGuardBehavior::IsTrapSpent(), c.spent);
        ObjectTestHero* hero = AddHero(tbVector3(25.0f, 1.0f, 0.0f));
        NPCEntity* guard = Npc("museumGuard", tbVector3(0.0f, 1.0f, 0.0f));
        Frames(1);
        EXPECT_EQ(Behavior<MuseumGuardBehavior>(guard)->GetWall().IsLowering(), !c.spent) << c.rooms;
        EXPECT_EQ(hero->IsInputEnabled(), c.spent);
    }
}

TEST_F(MuseumGuardsTest, WhenTheHauntingEndsTheWallRisesAndTheGuardPaysHisThanks) {
    g_saveSlot.uDialogueFlags |= MuseumGuardBehavior::kDialogue_Haunted;
    ObjectTestHero* hero = AddHero(tbVector3(25.0f, 1.0f, 0.0f));
    NPCEntity* guard = Npc("museumGuard", tbVector3(0.0f, 1.0f, 0.0f));
    auto* behavior = Behavior<MuseumGuardBehavior>(guard);
    Frames(kMotionFrames + 10);
    ASSERT_FLOAT_EQ(TileY(), 0.0f) << "the wall has dropped behind the hero";
    const int32 money = hero->GetMoney();

    g_saveSlot.uProgressFlags |= MuseumGuardBehavior::kProgress_Cleared;
    Frames(1);
    EXPECT_FLOAT_EQ(TileY(), MuseumWall::kRaise) << "at once";
    EXPECT_NEAR(WallBodyY(), kWallRestY + MuseumWall::kRaise, 0.05f);
    EXPECT_FALSE(Shown(MuseumGuardBehavior::kThankDialogue));
    Frames(50);
    EXPECT_TRUE(Shown(MuseumGuardBehavior::kThankDialogue));
    EXPECT_EQ(hero->GetMoney(), money + MuseumGuardBehavior::kThankGold);
    EXPECT_FALSE(WasUnlocked(MuseumGuardBehavior::kAchievement)) << "a second after the payment";
    Frames(62);
    EXPECT_TRUE(WasUnlocked(MuseumGuardBehavior::kAchievement));
    EXPECT_FALSE(behavior->IsWaitingForThanks());
}

TEST_F(MuseumGuardsTest, LeavingBeforeTheAchievementsDelayStillEarnsIt) {
    g_saveSlot.uDialogueFlags |= MuseumGuardBehavior::kDialogue_Haunted;
    AddHero(tbVector3(-4.0f, 1.0f, 0.0f));
    NPCEntity* guard = Npc("museumGuard", tbVector3(0.0f, 1.0f, 0.0f));
    Frames(2);
    g_saveSlot.uProgressFlags |= MuseumGuardBehavior::kProgress_Cleared;
    Frames(55);
    ASSERT_GT(Behavior<MuseumGuardBehavior>(guard)->GetAchievementTimer(), 0.0f);
    guard->Destroy();
    Frames(1);
    EXPECT_TRUE(WasUnlocked(MuseumGuardBehavior::kAchievement));
}

TEST_F(MuseumGuardsTest, AMuseumAlreadyClearedShowsItsRaisedWallAndNeverThanksAgain) {
    g_saveSlot.uDialogueFlags |= MuseumGuardBehavior::kDialogue_Haunted;
    g_saveSlot.uProgressFlags |= MuseumGuardBehavior::kProgress_Cleared;
    g_saveSlot.uGhostRoomsCleared = 0x1F;
    ObjectTestHero* hero = AddHero(tbVector3(25.0f, 1.0f, 0.0f));
    const int32 money = hero->GetMoney();
    Npc("museumGuard", tbVector3(0.0f, 1.0f, 0.0f));
    Frames(2);
    EXPECT_FLOAT_EQ(TileY(), MuseumWall::kRaise);
    EXPECT_NEAR(WallBodyY(), kWallRestY + MuseumWall::kRaise, 0.05f);
    for (const char* layer : {"PF", "PF_BG"})
        EXPECT_EQ(m_screen->Layers().GetLayerPaletteSwap(m_screen->Layer(layer)), 1u);
    Frames(120);
    EXPECT_FALSE(Shown(MuseumGuardBehavior::kThankDialogue));
    EXPECT_EQ(hero->GetMoney(), money);
    EXPECT_TRUE(Unlocked().empty());
    EXPECT_TRUE(hero->IsInputEnabled());
}

TEST_F(MuseumGuardsTest, WithNoTimePassingTheWallStaysWhereItIs) {
    AddHero(tbVector3(-4.0f, 1.0f, 0.0f));
    Npc("museumGuard", tbVector3(0.0f, 1.0f, 0.0f));
    Frames(1);
    g_saveSlot.uDialogueFlags |= MuseumGuardBehavior::kDialogue_Haunted;
    Frames(5, 0.0f);
    EXPECT_FLOAT_EQ(TileY(), 0.0f);
    EXPECT_NEAR(WallBodyY(), kWallRestY, 0.01f);
    Frames(kMotionFrames);
    EXPECT_FLOAT_EQ(TileY(), MuseumWall::kRaise);
}

TEST_F(MuseumGuardsTest, AMuseumWithoutItsWallLayersTellsSoAndStillRunsTheTrap) {
    m_screen.reset();
    m_screen = std::make_unique<ObjectTestScreen>();
    StruckObjectKit::AddSolid(&m_screen->Env(), -40.0f, 40.0f, 0.0f);
    g_saveSlot.uDialogueFlags |= MuseumGuardBehavior::kDialogue_Haunted;
    ObjectTestHero* hero = AddHero(tbVector3(25.0f, 1.0f, 0.0f));
    NPCEntity* guard = Npc("museumGuard", tbVector3(0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(m_log.Contains("no \"trapDoor\" layer")) << m_log.Text();
    EXPECT_TRUE(m_log.Contains("no \"collision_hard1\" layer")) << m_log.Text();
    Frames(kMotionFrames + 5);
    EXPECT_FLOAT_EQ(guard->GetSpawnPoint()->GetKeptValue(0), 1.0f);
    EXPECT_TRUE(hero->IsInputEnabled()) << "the drop finished with nothing to move";
}

// The Hall of Laurels, on the same museum.
class HallOfLaurelsTest : public MuseumGuardsTest {
protected:
    using D = MuseumGuardDevove;
    NPCEntity* Devove(const ObjectTestScreen::Properties& keys = {}) {
        return Npc("museumGuardDevove", tbVector3(0.0f, 1.0f, 0.0f), keys);
    }
};

TEST_F(HallOfLaurelsTest, TheFirstRunClosesTheWallBehindTheHeroWithoutAClock) {
    ObjectTestHero* hero = AddHero(tbVector3(-4.0f, 1.0f, 0.0f));
    NPCEntity* guard = Devove();
    auto* behavior = Behavior<D>(guard);
    ASSERT_NE(behavior, nullptr);
    EXPECT_TRUE(behavior->IsArmed());
    EXPECT_NE(g_saveSlot.uDialogueFlags & D::kDialogue_Haunted, 0u);
    EXPECT_FLOAT_EQ(g_sessionManager.GetChallengeClock().m_challengeTimeLimit, D::kTimeLimit);
    Frames(1);
    EXPECT_FLOAT_EQ(TileY(), MuseumWall::kRaise) << "held up while the run is armed";
    EXPECT_NEAR(WallBodyY(), kWallRestY + MuseumWall::kRaise, 0.05f);
    for (const char* layer : {"PF", "PF_BG"})
        EXPECT_EQ(m_screen->Layers().GetLayerPaletteSwap(m_screen->Layer(layer)), 1u);

    hero->SetPosition(tbVector3(8.5f, 1.0f, 0.0f));
    Frames(1);
    EXPECT_TRUE(hero->IsScriptedButtonHeld(PlayerUtil::kButtonRight)) << "walked in";
    EXPECT_FALSE(hero->IsInputEnabled());
    hero->SetPosition(tbVector3(13.0f, 1.0f, 0.0f));
    Frames(1);
    EXPECT_TRUE(behavior->IsClosed());
    EXPECT_FALSE(hero->IsScriptedButtonHeld(PlayerUtil::kButtonRight));
    EXPECT_EQ(g_sessionManager.GetMuseumStage(), int32(D::kStage_FirstRun));
    Frames(kMotionFrames);
    EXPECT_FLOAT_EQ(TileY(), 0.0f);
    EXPECT_NEAR(WallBodyY(), kWallRestY, 0.05f);
    const CheckpointRecord& checkpoint = g_sessionManager.GetCheckpoint();
    EXPECT_TRUE(checkpoint.m_valid);
    EXPECT_NEAR(checkpoint.m_position.x, guard->GetPosition().x + D::kCheckpointX, 0.01f);
    EXPECT_FALSE(behavior->IsClockRunning()) << "the first run is not timed";
}

TEST_F(HallOfLaurelsTest, TheResultOfARunIsGreetedWithItsTipBestTimeAchievementAndSong) {
    const struct {
        int32 stage;
        f32 time;
        uint32 best;
        bool holdsSong;
        const char* key;
        uint16 tip;
        uint32 bestAfter;
        bool achievement;
    } cases[] = {
        {D::kStage_FirstCleared, 100.0f, 0, false, D::kKey_FirstCleared, D::kFirstClearTip, 0, false},
        {D::kStage_RetryFailed, 210.0f, 150, false, D::kKey_RetryFailed, 0, 150, false},
        {D::kStage_RetryCleared, 210.0f, 0, false, D::kKey_Cleared, D::kClearTip, 210, true},
        {D::kStage_RetryCleared, 149.7f, 150, false, D::kKey_Cleared, D::kClearTip, 149, true},
        {D::kStage_RetryCleared, 149.7f, 120, true, D::kKey_Cleared, D::kClearTip, 120, true},
        {D::kStage_RetryCleared, 210.5f, 0, false, D::kKey_Cleared, D::kClearTip, 210, false},
    };
    for (const auto& c : cases) {
        OpenMuseum();
        g_saveSlot = SaveData();
        g_saveSlot.rStats[D::kBestTimeStat] = c.best;
        if (c.holdsSong) g_saveSlot.uSongScrollsCollected = 1u << 3;
        g_sessionManager.SetMuseumStage(c.stage);
        g_sessionManager.GetChallengeClock().m_challengeTime = c.time;
        ClearShown();
        const size_t unlocked = Unlocked().size();
        ObjectTestHero* hero = AddHero(tbVector3(-20.0f, 1.0f, 0.0f));
        NPCEntity* guard = Devove({{"SONG", "3"}});
        auto* behavior = Behavior<D>(guard);
        const std::string label = std::string(c.key) + " " + std::to_string(c.time);
        EXPECT_FALSE(behavior->IsArmed()) << label;
        EXPECT_TRUE(Shown(c.key)) << label;
        EXPECT_EQ(guard->GetNPCComponent().m_tipAmount, c.tip) << label;
        EXPECT_EQ(g_saveSlot.rStats[D::kBestTimeStat], c.bestAfter) << label;
        EXPECT_EQ(Unlocked().size() > unlocked, c.achievement) << label;
        const bool song = c.achievement && !c.holdsSong;
        EXPECT_EQ(behavior->WillGiveSong(), song) << label;
        EXPECT_EQ(g_sessionManager.GetMuseumStage(), int32(D::kStage_Greeted)) << label;
        EXPECT_NEAR(hero->GetPosition().x, guard->GetPosition().x + D::kGreetX, 0.01f) << label;
        EXPECT_FALSE(hero->IsInputEnabled()) << label;

        // The talk is over at once without dialogue tables; the greeting finishes on the next frame.
        Frames(2);
        EXPECT_FALSE(behavior->IsGreetPending()) << label;
        EXPECT_TRUE(hero->IsInputEnabled()) << label;
        EXPECT_STREQ(guard->GetNPCComponent().m_dialogKey, D::kKey_Idle) << label;
        const std::vector<ItemPickup*> scrolls = Actors<ItemPickup>();
        ASSERT_EQ(scrolls.size(), song ? 1u : 0u) << label;
        if (song) {
            EXPECT_EQ(scrolls[0]->GetItemId(), D::kSongScrollItem);
            EXPECT_EQ(scrolls[0]->GetTypeKey(), D::kSongScrollTypeKey);
        }
    }
}

TEST_F(HallOfLaurelsTest, ARetryRunsTheClockFromNothingAndEndsTheHeroAtTheLimit) {
    g_saveSlot.uProgressFlags |= D::kProgress_Cleared;
    ObjectTestHero* hero = AddHero(tbVector3(-4.0f, 1.0f, 0.0f));
    NPCEntity* guard = Devove();
    auto* behavior = Behavior<D>(guard);
    EXPECT_FALSE(behavior->IsArmed());
    EXPECT_STREQ(guard->GetNPCComponent().m_dialogKey, D::kKey_Idle);
    EXPECT_EQ(g_sessionManager.GetMuseumStage(), int32(D::kStage_Greeted));
    Frames(2);
    EXPECT_FLOAT_EQ(TileY(), 0.0f);

    // The retry is accepted in the talk: the wall rises, the rooms are to be cleared again.
    g_saveSlot.uGhostRoomsCleared = 0x1F;
    g_sessionManager.GetChallengeClock().m_challengeTime = 180.0f;
    g_sessionManager.SetMuseumStage(D::kStage_RetryAccepted);
    Frames(1);
    EXPECT_TRUE(behavior->IsArmed());
    EXPECT_EQ(g_saveSlot.uGhostRoomsCleared, 0u);
    EXPECT_EQ(behavior->GetSlotSnapshot().uGhostRoomsCleared, 0u) << "the snapshot is taken anew";
    EXPECT_STREQ(guard->GetNPCComponent().m_dialogKey, D::kKey_Retry);
    Frames(kMotionFrames);
    EXPECT_FLOAT_EQ(TileY(), MuseumWall::kRaise);

    hero->SetPosition(tbVector3(13.0f, 1.0f, 0.0f));
    Frames(1);
    EXPECT_EQ(g_sessionManager.GetMuseumStage(), int32(D::kStage_RetryRunning));
    Frames(kMotionFrames);
    EXPECT_TRUE(behavior->IsClockRunning());
    EXPECT_TRUE(hero->IsInputEnabled());
    gkChallengeClock& clock = g_sessionManager.GetChallengeClock();
    EXPECT_LT(clock.m_challengeTime, 0.1f) << "the time of the run before is not carried over";

    clock.m_challengeTime = D::kTimeLimit - 0.05f;
    Frames(2);
    EXPECT_FALSE(hero->WasKilledByChallenge());
    Frames(2);
    EXPECT_FLOAT_EQ(clock.m_challengeTime, D::kTimeLimit);
    EXPECT_TRUE(hero->WasKilledByChallenge());
}

TEST_F(HallOfLaurelsTest, AFailedRetryPutsTheSlotBackAsItWasWhenTheRetryBegan) {
    g_saveSlot.uProgressFlags |= D::kProgress_Cleared;
    AddHero(tbVector3(-4.0f, 1.0f, 0.0f));
    NPCEntity* guard = Devove();
    Frames(1);
    g_saveSlot.uKeyItemFlags = 0x5;
    g_sessionManager.SetMuseumStage(D::kStage_RetryAccepted);
    Frames(1);
    ASSERT_TRUE(Behavior<D>(guard)->IsArmed());

    // During the run the slot changes; the run fails.
    g_saveSlot.uKeyItemFlags = 0xFF;
    g_saveSlot.uGhostRoomsCleared = 0x3;
    g_saveSlot.fPlayTime = 999.0;
    g_sessionManager.RefCheckpoint().m_levelId = 7;
    g_sessionManager.SetMuseumStage(D::kStage_RetryFailed);
    guard->Destroy();
    Frames(1);
    EXPECT_EQ(g_saveSlot.uKeyItemFlags, 0x5u);
    EXPECT_EQ(g_saveSlot.uGhostRoomsCleared, 0u);
    EXPECT_EQ(g_saveSlot.fPlayTime, 999.0) << "the time played stays";
    EXPECT_EQ(g_sessionManager.GetCheckpoint().m_levelId, int32(GAMESTATE_BLANK));
}

TEST_F(HallOfLaurelsTest, TheDeveloperScenesForceEachResult) {
    const struct {
        int32 scene;
        const char* key;
    } cases[] = {{D::kScene_FirstCleared, D::kKey_FirstCleared},
                 {D::kScene_RetryFailed, D::kKey_RetryFailed},
                 {D::kScene_RetryCleared, D::kKey_Cleared},
                 {D::kScene_HallCleared, D::kKey_Idle}};
    for (const auto& c : cases) {
        OpenMuseum();
        g_saveSlot = SaveData();
        g_sessionManager.SetMuseumStage(D::kStage_FirstRun);
        g_debugSceneOverride = c.scene;
        ClearShown();
        AddHero(tbVector3(-4.0f, 1.0f, 0.0f));
        NPCEntity* guard = Devove();
        EXPECT_NE(g_saveSlot.uProgressFlags & D::kProgress_Cleared, 0u) << c.scene;
        EXPECT_EQ(g_sessionManager.GetMuseumStage(), int32(D::kStage_Greeted)) << c.scene;
        EXPECT_STREQ(guard->GetNPCComponent().m_dialogKey, c.key) << c.scene;
        EXPECT_EQ(Shown(c.key), c.scene != D::kScene_HallCleared) << c.scene;
    }
}

// The sample data's Hall of Laurels, as the game runs it: the guard walks the hero in under the
// raised wall and drops it behind her.
class SampleHallTest : public SampleGameTest {};

TEST_F(SampleHallTest, TheGuardWalksTheHeroInAndDropsTheWallBehindHer) {
    tbActor* heroActor = EnterWithFirstHero(GAMESTATE_HALL_OF_LAURELS);
    auto* hero = dynamic_cast<Player*>(heroActor);
    ASSERT_NE(hero, nullptr);
    gkEnv* screen = Screen();
    tbLayerManager* layers = screen->GetLayerManager(0);
    const int32 trapDoor = layers->GetLayerIndex(MuseumWall::kTileLayer);
    ASSERT_GE(trapDoor, 0);
    StepFrames(2);
    EXPECT_FLOAT_EQ(layers->GetLayerOffset(trapDoor).y, MuseumWall::kRaise) << "held up while the run is armed";

    // A step past the walk-in line; from there the guard walks her on.
    const tbVector3 to(tbSampleGuardPosts::kHallGuardX + MuseumGuardDevove::kWalkInDistance + 0.4f,
                       heroActor->GetPosition().y, 0.0f);
    MoveHero(heroActor, to);
    bool dropped = false;
    for (int32 i = 0; i < 300 && !dropped; ++i) {
        StepFrames(1);
        dropped = g_sessionManager.GetMuseumStage() == MuseumGuardDevove::kStage_FirstRun;
    }
    ASSERT_TRUE(dropped) << "walked in past the trap line";
    EXPECT_GT(heroActor->GetPosition().x, tbSampleGuardPosts::kWallRight);
    for (int32 i = 0; i < 150 && layers->GetLayerOffset(trapDoor).y > 0.0f; ++i) StepFrames(1);
    EXPECT_FLOAT_EQ(layers->GetLayerOffset(trapDoor).y, 0.0f) << "the wall is down";
    EXPECT_GT(heroActor->GetPosition().x, tbSampleGuardPosts::kWallRight) << "behind her";
    EXPECT_TRUE(g_sessionManager.GetCheckpoint().m_valid);
}

}  // namespace

}  // namespace MuseumGuardsTests
