// The gameplay world: the campaign's file names, the pause states that hold the level, the
// music versions, and every level state built over the sample data on a real render device,
// with the first stage and the lava arena looked at closely.
#include <gtest/gtest.h>

#include <string>

#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "data/tbPakFile.h"
#include "framework/AssetManager.h"
#include "framework/ControllerLight.h"
#include "framework/EntityFactory.h"
#include "framework/GameStatePopulator.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "framework/gkWorld.h"
#include "game/GameAreas.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "render/tbRenderDevice.h"
#include "scene/tbComponent.h"
#include "tbGLTestContext.h"
#include "tbInputTestScope.h"
#include "tbLogCapture.h"
#include "tbSampleBundles.h"
#include "tbSampleDataCopy.h"
#include "tbSampleLevel.h"
#include "tbTempFolder.h"
#include "text/tbFont.h"
#include "versus/BattleManager.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"

namespace gkWorldTests {

namespace {

TEST(gkWorldFileNames, ByStateAndCampaign) {
    struct Case {
        int32 state;
        uint32 hero;
        const char* layer;
        const char* level;
        const char* name;
    } const cases[] = {
        {13, 0, "levels/core/valeOfWandering.ltb", "levels/core/valeOfWandering.lvb", "valeOfWandering"},
        {13, 2, "levels/core_v2/valeOfWandering_v2.ltb", "levels/core_v2/valeOfWandering_v2.lvb", "valeOfWandering_v2"},
        {13, 3, "levels/core_v2/valeOfWandering_v2.ltb", "levels/core_v2/valeOfWandering_v2.lvb", "valeOfWandering_v2"},
        {13, 1, "levels/core/valeOfWandering.ltb", "levels/core/valeOfWandering.lvb", "valeOfWandering"},
        {25, 2, "levels/coreZova/zvk_w1_plains_1.ltb", "levels/coreZova/zvk_w1_plains_1.lvb", "zvk_w1_plains_1"},
        {310, 1, "levels/ending/credits_flybyTr.ltb", "levels/ending/credits_flybyTr.lvb", "credits_flybyTr"},
        {310, 3, "levels/ending/credits_vevavuzu_zova.ltb", "levels/ending/credits_vevavuzu_zova.lvb",
         "credits_vevavuzu_zova"},
        {308, 1, "levels/event/village_devove.ltb", "levels/event/village_devove.lvb", "village_devove"},
        {309, 2, nullptr, nullptr, nullptr},  // "_devedid" on all three, below
        {349, 0, "levels/battle_cinema/outro_.ltb", "levels/battle_cinema/outro_.lvb", "battle_outro_"},
        {348, 0, "levels/battle_cinema/intro_LeftRight.ltb", "levels/battle_cinema/intro_LeftRight.lvb",
         "battle_cinema_intro_LeftRight"},
    };
    for (const Case& c : cases) {
        const GameStateDef& row = g_gameStates[c.state];
        gkWorld::FileNames names;
        ASSERT_TRUE(gkWorld::MakeFileNames(c.state, row.levelPath, row.shortName, c.hero, &names)) << c.state;
        if (!c.layer) {
            EXPECT_EQ(std::string(names.layerFile), std::string(row.levelPath) + "_devedid.ltb");
            EXPECT_EQ(std::string(names.levelName), std::string(row.shortName) + "_devedid");
            continue;
        }
        EXPECT_STREQ(names.layerFile, c.layer) << c.state << " " << c.hero;
        EXPECT_STREQ(names.levelFile, c.level) << c.state << " " << c.hero;
        EXPECT_STREQ(names.levelName, c.name) << c.state << " " << c.hero;
    }

    // The versus adventure chooses the story scenes.
    static int32 s_step = 0;
    gkLevelHooks::Get().getBattleAdventureStep = [] { return s_step; };
    gkLevelHooks::Get().getBattleAdventureName = [] { return "Gorvin"; };
    const struct {
        int32 step;
        const char* kind;
    } steps[] = {{1, "RightLeft"}, {19, "UpDown"}, {7, "DownUp"}, {13, "water"}, {0, "LeftRight"}, {10, "LeftRight"}};
    for (const auto& s : steps) {
        s_step = s.step;
        gkWorld::FileNames names;
        ASSERT_TRUE(gkWorld::MakeFileNames(348, "", "battle_menu", 0, &names));
        EXPECT_EQ(std::string(names.levelName), std::string("battle_cinema_intro_") + s.kind) << s.step;
    }
    gkWorld::FileNames outro;
    ASSERT_TRUE(gkWorld::MakeFileNames(349, "", "battle_menu", 0, &outro));
    EXPECT_STREQ(outro.levelFile, "levels/battle_cinema/outro_Gorvin.lvb");
    gkLevelHooks::Get() = gkLevelHooks();
}

TEST(gkWorldFileNames, AnOverlongNameIsLoggedAndNothingIsNamed) {
    // "core_v2" makes the path longer than the text it replaces; every "core" grows by three.
    std::string path = "levels";
    while (path.size() < 500) path += "/core";
    gkWorld::FileNames names;
    tbLogCapture log;
    EXPECT_FALSE(gkWorld::MakeFileNames(13, path.c_str(), "valeOfWandering", 2, &names));
    EXPECT_STREQ(names.layerFile, "");
    EXPECT_STREQ(names.levelFile, "");
    EXPECT_STREQ(names.levelName, "");
    EXPECT_TRUE(log.Contains("does not fit 512 bytes")) << log.Text();
    EXPECT_TRUE(gkWorld::MakeFileNames(13, path.substr(0, 300).c_str(), "valeOfWandering", 0, &names));
}

TEST(gkWorldPause, WhichStatesHoldTheLevel) {
    // state, dialogue pause, pause hold, unheld transition frame -> held
    struct Case {
        int32 state;
        bool dialogue, hold, unheldTransition, held;
    } const cases[] = {
        {0, true, true, false, false},   {7, true, true, false, false},   {2, false, true, false, true},
        {2, true, false, true, true},    {2, false, false, false, false}, {1, false, false, false, false},
        {1, false, true, false, true},   {1, false, true, true, false},   {3, false, true, false, true},
        {4, false, false, false, false}, {8, false, true, false, true},   {6, false, false, true, true},
        {9, false, false, true, true},   {5, false, false, false, true},  {5, false, false, true, false},
        {5, false, true, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gkWorld::HoldsLevel(c.state, c.dialogue, c.hold, c.unheldTransition), c.held)
            << c.state << " " << c.dialogue << c.hold << c.unheldTransition;
    }
}

TEST(gkWorldMusic, CoreTunesSwapOnlyWithTheFlagInEditionsWithTheReaper) {
    struct Case {
        int32 id, edition;
        bool swap;
        int32 result;
    } const cases[] = {{40, 0, true, 0},   {0, 0, true, 40},  {53, 3, true, 9}, {40, 1, true, 40},
                       {40, 0, false, 40}, {11, 0, true, 11}, {20, 3, true, 8}};
    for (const Case& c : cases) EXPECT_EQ(gkWorld::SelectMusicVersion(c.id, c.edition, c.swap), c.result) << c.id;
}

int32 Factory(int32 previous, int32 next) {
    GameStatePopulator::CreateWorldForState(previous, next);
    return 0;
}

/// A component that counts its updates, as a menu held by a pause state does.
class CountingComponent : public tbComponent {
public:
    void Update(float) override { ++updates; }
    int32 updates = 0;
};

/// The world factory over the sample data, with every area installed.
class gkWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleDataCopy::Fill(m_gl.Folder().Path(), &error)) << error;
        AssetManager::Create();
        ControllerLight::Reset();
        GameAreas::Install();
        gkWorld::Install();
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
    }
    void TearDown() override {
        tbGameFlow::Reset();
        AssetManager::Destroy();
        tbFont::FreeAll();
        GameStatePopulator::SetWorldBuilder(kWorldType_Gameplay, nullptr);
        gkLevelHooks::Get() = gkLevelHooks();
    }
    gkWorld* Enter(int32 state) {
        tbGameFlow::SetWorldFactory(&Factory);
        tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
        for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i) {
            tbGameFlow::Update(0.05f);
        }
        return gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
    }

    tbGLTestContext m_gl;
    tbInputTestScope m_input;
};

TEST_F(gkWorldTest, EveryLevelStateBuildsItsWorldInEveryCampaign) {
    tbLogCapture log;
    int32 built = 0;
    for (uint32 hero = 0; hero < 4; ++hero) {
        for (int32 state = 0; state < kGameStateCount; ++state) {
            if (g_gameStates[state].worldType != kWorldType_Gameplay) continue;
            g_saveSlot.uPlayerType = hero;
            gkWorld* world = Enter(state);
            ASSERT_NE(world, nullptr) << state;
            ASSERT_NE(world->GetEnv(), nullptr);
            EXPECT_EQ(world->GetEnv()->GetMode(), g_gameStates[state].screenMode) << state;
            ++built;
            world->Update(1.0f / 60);
            tbGameFlow::DestroyWorlds();
            EXPECT_FALSE(gkWorld::Exists());
            EXPECT_EQ(g_currentEnv, nullptr);
        }
    }
    EXPECT_EQ(built, 4 * 336);
    EXPECT_FALSE(log.Contains("tbAssert!"));
}

TEST_F(gkWorldTest, TheFirstStageLoadsFromItsArchiveWithRoomZeroInView) {
    EntityFactory::Install();
    gkWorld* world = Enter(GAMESTATE_PLAINS);
    ASSERT_NE(world, nullptr);
    // The preload ran after the level's files were read: their archive is unmounted, the
    // state's bundle is resident, and the files the level reads in place stay readable.
    AssetManager* assets = AssetManager::GetInstance();
    EXPECT_EQ(assets->FindPak(tbHash::HashString(tbSampleLevel::kStagePak)), nullptr);
    EXPECT_EQ(assets->GetResidentState(), GAMESTATE_PLAINS);
    EXPECT_EQ(assets->CountResident(tbSampleBundles::kMovingGrassPath, AssetManager::kAnimGroup_Level), 1);
    tbPakFile::Entry entry;
    EXPECT_TRUE(tbPakFile::FindEntry(tbSampleLevel::kStageLayerPath, &entry));
    gkEnv* env = world->GetEnv();
    ASSERT_TRUE(world->GetLayerManager(0)->IsSetup());
    EXPECT_GE(world->GetLayerManager(0)->GetLayerIndex("BG_SKY"), 0);
    tbGameCamera* camera = world->GetCamera();
    ASSERT_EQ(camera->GetRoomCount(), 5u) << "four rooms and the rival knight's";
    EXPECT_STREQ(env->GetLevel()->GetMusic(), tbSampleLevel::kStageMusic);
    EXPECT_EQ(env->GetTreasureGroup(), 1);
    EXPECT_EQ(env->GetSpawnManager()->GetMarkerCount(), 10u);
    EXPECT_NE(env->GetSpawnManager()->FindMarker("cardia_gone"), nullptr);
    EXPECT_NE(env->GetCountdownTimer(), nullptr);
    EXPECT_NE(env->GetSwitchManager(), nullptr);

    // No hero moves the camera: it stays where it starts, inside room 0.
    for (int32 i = 0; i < 10; ++i) world->Update(1.0f / 60);
    tbVector3 position;
    camera->GetPosition(&position);
    EXPECT_TRUE(camera->GetRoom(0)->m_box.ContainsPoint(position));
    const tbShape& raised = camera->GetRoom(2)->m_box;
    EXPECT_NEAR(raised.GetCenterRef().y - camera->GetRoom(1)->m_box.GetCenterRef().y, tbSampleLevel::kRaisedRoomStep,
                0.001f);

    // The clouds drift left under their auto-scroll from the level's type-21 spawn point.
    tbLayerManager* layers = world->GetLayerManager(0);
    const int32 clouds = layers->GetLayerIndex("BG_CLOUDS");
    ASSERT_GE(clouds, 0);
    const f32 before = layers->GetLayerOffset(clouds).x;
    for (int32 i = 0; i < 10; ++i) world->Update(1.0f / 60);
    EXPECT_LT(layers->GetLayerOffset(clouds).x, before);

    // The reaper's campaign loads the second version's archive and files.
    tbGameFlow::DestroyWorlds();
    EXPECT_FALSE(tbPakFile::FindEntry(tbSampleLevel::kStageLayerPath, &entry)) << "gone with its level";
    g_saveSlot.uPlayerType = kPlayerType_Devedid;
    world = Enter(GAMESTATE_PLAINS);
    ASSERT_NE(world, nullptr);
    EXPECT_STREQ(world->GetFileNames().levelFile, tbSampleLevel::kStageV2LevelPath);
    EXPECT_EQ(AssetManager::GetInstance()->FindPak(tbHash::HashString(tbSampleLevel::kStageV2Pak)), nullptr);
    EXPECT_TRUE(world->GetLayerManager(0)->IsSetup());
    EXPECT_EQ(world->GetCamera()->GetRoomCount(), 5u);
}

TEST_F(gkWorldTest, TheLavaArenaFlagsItsBodiesAndRunsOnTheLargeScreen) {
    gkWorld* world = Enter(GAMESTATE_BATTLE_CINDER_CITADEL);
    ASSERT_NE(world, nullptr);
    int32 w = 0, h = 0;
    m_gl.Device()->GetGameResolution(&w, &h);
    EXPECT_EQ(w, 608);
    EXPECT_EQ(h, 342);
    EXPECT_FALSE(m_gl.Device()->IsCroppedHeight());

    tbLevel* level = world->GetEnv()->GetLevel();
    const int32 lava = level->FindLayerIndex("death_lava");
    ASSERT_GE(lava, 0);
    ASSERT_EQ(level->GetLayerBodyCount(lava), 3u);
    const uint64 flags[] = {0x4000, 0x800, 0x2000};
    for (uint32 i = 0; i < 3; ++i) {
        tbPhysicsComponentBox2D* body = level->GetLayerBodies(lava)[i];
        EXPECT_NEAR(body->GetPosition().x, tbSampleLevel::kLavaX[i], 0.001f);
        EXPECT_EQ(body->GetCollisionFlags() & 0x6800u, flags[i]) << body->GetPosition().x;
    }
    tbLayerManager* layers = world->GetLayerManager(0);
    EXPECT_TRUE(layers->IsLayerVisible(layers->GetLayerIndex("PF_HAZARD")));
    EXPECT_FALSE(layers->IsLayerVisible(layers->GetLayerIndex("PF_Water_NOHAZARD")));
    EXPECT_EQ(g_saveSlot.uPlayerType, 0u);

    tbGameFlow::DestroyWorlds();
    m_gl.Device()->GetGameResolution(&w, &h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 240);
    EXPECT_TRUE(m_gl.Device()->IsCroppedHeight());
}

TEST_F(gkWorldTest, AnArenaWithoutHazardsSwitchesItsHazardLayersAndBodiesOff) {
    gkLevelHooks::Get().createBattleManager = [] {
        auto* manager = new BattleManager();
        manager->SetNoHazards(true);
        return static_cast<gkEnvBattle*>(manager);
    };
    gkWorld* world = Enter(GAMESTATE_BATTLE_CINDER_CITADEL);
    ASSERT_NE(world, nullptr);
    tbLayerManager* layers = world->GetLayerManager(0);
    EXPECT_FALSE(layers->IsLayerVisible(layers->GetLayerIndex("PF_HAZARD")));
    EXPECT_TRUE(layers->IsLayerVisible(layers->GetLayerIndex("PF_Water_NOHAZARD")));
    tbLevel* level = world->GetEnv()->GetLevel();
    const int32 hard = level->FindLayerIndex("collision_hard_hazard");
    EXPECT_EQ(level->GetLayerBodies(hard)[0]->GetCategoryBits(), 0u);
}

TEST_F(gkWorldTest, TransitionFramesHoldTheWorldUntilARoundOverBannerHasShown) {
    gkWorld* world = Enter(GAMESTATE_PLAINS);
    ASSERT_NE(world, nullptr);
    world->Update(1.0f);  // past the start delay
    ASSERT_TRUE(
        tbGameFlow::ChangeState(GAMESTATE_PLAINS, kTransition_FadeClose, kTransition_FadeClose, 0.1f, 0.1f, 0.0f));
    world->Update(1.0f / 60);
    EXPECT_EQ(world->GetPauseState(), gkWorld::kPause_Transition);
    EXPECT_TRUE(world->WasHeld());

    world = Enter(GAMESTATE_PLAINS);  // the change goes through: a new world
    ASSERT_NE(world, nullptr);
    world->Update(1.0f);
    EXPECT_EQ(world->GetPauseState(), gkWorld::kPause_None);
    auto* banner = new CountingComponent();
    world->SetPauseState(gkWorld::kPause_RoundOver, banner);
    world->Update(1.0f / 60);
    EXPECT_EQ(banner->updates, 1);
    EXPECT_TRUE(world->WasHeld());
    EXPECT_FALSE(world->IsTransitionHoldEnabled());
    world->SetPauseState(gkWorld::kPause_None, nullptr);  // the world owned the banner and deletes it

    ASSERT_TRUE(
        tbGameFlow::ChangeState(GAMESTATE_PLAINS, kTransition_FadeClose, kTransition_FadeClose, 0.1f, 0.1f, 0.0f));
    world->Update(1.0f / 60);
    EXPECT_EQ(world->GetPauseState(), gkWorld::kPause_None) << "no hold any more";
    EXPECT_FALSE(world->WasHeld());

    // The menu pause holds only with the pause-hold byte; the map travel never holds.
    CountingComponent menu;
    world->SetPauseState(gkWorld::kPause_Travel, &menu);
    world->SetPauseHold(true);
    world->Update(1.0f / 60);
    EXPECT_FALSE(world->WasHeld());
    EXPECT_EQ(menu.updates, 0);
    world->ClosePause();
}

}  // namespace

}  // namespace gkWorldTests
