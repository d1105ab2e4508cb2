// The level preload lists over archives and bundles made by our writers: what a level's
// entity types, its state, the ending and the challenge mode make resident, re-entry, the
// hero archives at boot, the tower hub's eating boss and the limits of the resident table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "data/tbPakFile.h"
#include "framework/AssetManager.h"
#include "framework/GameEdition.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "maps/ZovaMapNodes.h"
#include "tbAnbBundleWriter.h"
#include "tbLogCapture.h"
#include "tbPakWriter.h"
#include "tbTempFolder.h"
#include "world/tbEnv.h"
#include "world/tbSpawnManager.h"

namespace AssetManagerTests {

namespace {

constexpr int32 kLevel = AssetManager::kAnimGroup_Level;
constexpr const char* kGrass = "levels/tilesets/vale_of_wandering/animatedTiles/movingGrass.anb";

std::vector<uint8> Bundle() {
    tbAnbBundleWriter w;
    const int32 frame = w.AddFrame(tbAnbBundleWriter::SolidPicture(2, 2, 0xffffffffu), 0.0f, 0.0f);
    w.AddSequenceFrame(w.AddSequence("idle"), frame, 0.1f);
    return w.Build();
}

int32 NoWorlds(int32, int32) { return 0; }

void EnterState(int32 state) {
    tbGameFlow::SetWorldFactory(&NoWorlds);
    tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i) {
        tbGameFlow::Update(0.05f);
    }
    ASSERT_EQ(state, tbGameFlow::GetState());
}

class AssetManagerPreload : public ::testing::Test {
protected:
    void SetUp() override {
        g_saveSlot.uPlayerType = 0;
        g_saveSlot.uProgressFlags = 0;
        g_sessionManager.SetFlyingRatWord(0);
        g_gameEdition = kGameEdition_Collection;
        // Loose bundles of the tables, mounted for the whole run as the boot archives are.
        std::vector<std::string> loose = {kGrass,
                                          "objects/dirtBlock.anb",
                                          "objects/dirtBlock_small.anb",
                                          "enemies/flyingRat.anb",
                                          "enemies/amphibian.anb",
                                          "enemies/ghost.anb",
                                          "objects/switchBlockVerticle.anb"};
        tbPakWriter bundles;
        for (const std::string& path : loose) Add(bundles, path, false);
        Write(bundles, "bundles.pak");
        // The first object archive, whose bundles the switch row takes.
        tbPakWriter objects;
        Add(objects, "objects/switch.anb", true);
        Add(objects, "objects/switchBlock.anb", true);
        Write(objects, "vuvavaruv_objects.pak");
        // A level archive with its list: one bundle of its own, one found elsewhere, one skipped.
        tbPakWriter level;
        Add(level, "level/scenery.anb", false);
        Add(level, "level/skip.anb", false);
        AddList(level, {{"level/scenery.anb", 1}, {"objects/dirtBlock.anb", 2}, {"level/skip.anb", 0}});
        Write(level, "level.pak");
        tbPakWriter challenge;
        Add(challenge, "challenge/timer.anb", false);
        AddList(challenge, {{"challenge/timer.anb", 1}});
        Write(challenge, "challenge_global.pak");
        tbPakWriter ending;
        Add(ending, "enemies/superSkeleton.anb", true);
        Write(ending, "village_of_death_objects.pak");
        tbPakWriter hero;
        Add(hero, "player/gorvin.anb", false);
        AddList(hero, {{"player/gorvin.anb", 1}});
        Write(hero, "gorvinPlayer.pak");
        tbPakWriter eating;
        for (const char* name :
             {"enemies/doroDoduzuEating.anb", "enemies/sunfelRuzezeEating.anb", "enemies/zadorazirOdaderEating.anb"}) {
            Add(eating, name, true);
        }
        Write(eating, "towerEating.pak");

        m_assets = AssetManager::Create();
        m_assets->LoadPak("bundles.pak", AssetManager::kPakGroup_Boot);
        m_assets->CommitPlayerAppearance();
    }
    void TearDown() override {
        AssetManager::Destroy();
        AssetManager::SetPreloadHooks(AssetManager::PreloadHooks());
        tbGameFlow::Reset();
        g_saveSlot.uPlayerType = 0;
        g_saveSlot.uProgressFlags = 0;
        g_sessionManager.GetStageResult().m_stageBits[0] = 0;
    }
    void Add(tbPakWriter& pak, const std::string& path, bool copy) {
        std::string error;
        ASSERT_TRUE(pak.AddFile(path, Bundle(), copy, &error)) << error;
    }
    void AddList(tbPakWriter& pak, const std::vector<tbAnimListWriter::Entry>& list) {
        std::string error;
        ASSERT_TRUE(pak.AddAnimList(list, &error)) << error;
    }
    void Write(const tbPakWriter& pak, const char* name) {
        std::string error;
        ASSERT_TRUE(pak.WriteFile(m_folder.File(name), &error)) << error;
    }
    int32 Resident(const char* name, int32 group = kLevel) const { return m_assets->CountResident(name, group); }
    /// The level archive mounted as the gameplay world mounts it, then the preload.
    void Preload(const std::vector<int32>& types) {
        m_assets->LoadPak("level.pak", AssetManager::kPakGroup_Level);
        m_assets->PreloadLevelAssets(nullptr, types.data(), int32(types.size()), "level.pak");
    }

    tbTempFolder m_folder;
    AssetManager* m_assets = nullptr;
};

}  // namespace

TEST_F(AssetManagerPreload, ALevelsTypesAndStateGiveItsResidentBundles) {
    EnterState(GAMESTATE_PLAINS);
    tbLogCapture log;
    Preload({2, 3, 26, 1, 999, -1});
    // The level archive's list (mode 0 skipped), then the types, then the state.
    EXPECT_EQ(1, Resident("level/scenery.anb"));
    EXPECT_EQ(0, Resident("level/skip.anb"));
    EXPECT_EQ(2, Resident("objects/dirtBlock.anb")) << "listed by the level and by type 3";
    EXPECT_EQ(1, Resident("objects/dirtBlock_small.anb"));
    EXPECT_EQ(1, Resident("objects/switch.anb"));
    EXPECT_EQ(1, Resident("objects/switchBlock.anb"));
    EXPECT_EQ(0, Resident("objects/switchBlockVerticle.anb")) << "the first hero's campaign";
    // Type 1 stands for its hero's companions.
    EXPECT_EQ(1, Resident("enemies/amphibian.anb"));
    EXPECT_EQ(1, Resident("enemies/flyingRat.anb"));
    EXPECT_EQ(1, Resident("enemies/ghost.anb"));
    EXPECT_EQ(1, Resident(kGrass));
    EXPECT_EQ(nullptr, m_assets->FindPak(tbHash::HashString("level.pak"))) << "the level archive is unmounted";
    EXPECT_EQ(GAMESTATE_PLAINS, m_assets->GetResidentState());
    // Bundles of archives let go stay whole: they were copy entries.
    EXPECT_EQ(1, m_assets->GetLoadedPakCount());
    EXPECT_EQ("", log.Text()) << "every asset the rows name is here";
}

TEST_F(AssetManagerPreload, CampaignAndSessionDecideRows) {
    EnterState(GAMESTATE_PLAINS);
    g_saveSlot.uPlayerType = 2;
    g_sessionManager.SetFlyingRatWord(3);
    m_assets->CommitPlayerAppearance();
    Preload({26, 33});
    EXPECT_EQ(1, Resident("objects/switchBlockVerticle.anb"));
    EXPECT_EQ(0, Resident("enemies/flyingRat.anb"));
    g_sessionManager.SetFlyingRatWord(0);
}

TEST_F(AssetManagerPreload, ReEnteringTheStateOnlyUnmounts) {
    EnterState(GAMESTATE_PLAINS);
    Preload({2});
    const int32 count = m_assets->GetLoadedAnimCount();
    ASSERT_GT(count, 0);
    Preload({2, 3, 26});
    EXPECT_EQ(count, m_assets->GetLoadedAnimCount());
    EXPECT_EQ(nullptr, m_assets->FindPak(tbHash::HashString("level.pak")));
    EXPECT_EQ(1, Resident(kGrass));
    // A change request makes the next entry preload again.
    m_assets->SetBodySwapChangeRequest(true);
    Preload({3});
    EXPECT_EQ(1, Resident("objects/dirtBlock_small.anb"));
    EXPECT_EQ(2, Resident("level/scenery.anb"));
    EXPECT_GT(m_assets->GetLoadedAnimCount(), count);
}

TEST_F(AssetManagerPreload, TheUnmountedLevelArchiveLivesAsLongAsItsLevel) {
    // A level reads its level and layer files in place from their archive.
    EnterState(GAMESTATE_PLAINS);
    Preload({});
    EXPECT_EQ(nullptr, m_assets->FindPak(tbHash::HashString("level.pak")));
    tbPakFile::Entry entry;
    EXPECT_TRUE(tbPakFile::FindEntry("level/skip.anb", &entry));
    // Re-entry unmounts the archive the new level mounted again and still keeps one.
    m_assets->ReleaseLevelAssets(GAMESTATE_PLAINS);
    Preload({});
    EXPECT_TRUE(tbPakFile::FindEntry("level/skip.anb", &entry));
    m_assets->ReleaseLevelAssets(GAMESTATE_CARTING);
    EXPECT_FALSE(tbPakFile::FindEntry("level/skip.anb", &entry)) << "gone with the level's assets";
}

TEST_F(AssetManagerPreload, ALoadedLevelGivesEachOfItsTypesOnce) {
    EnterState(GAMESTATE_CARTING);
    tbEnv env;
    tbSpawnManager spawns(&env);
    for (const uint32 type : {3u, 2u, 3u, 3u}) {
        ASSERT_NE(nullptr, spawns.AddSpawnPoint(tbSpawnPointDef(type)));
    }
    m_assets->LoadPak("level.pak", AssetManager::kPakGroup_Level);
    m_assets->PreloadLevelAssets(&env, spawns, "level.pak");
    EXPECT_EQ(2, Resident("objects/dirtBlock.anb")) << "the level's list and type 3 once";
    EXPECT_EQ(1, Resident("objects/dirtBlock_small.anb"));
}

TEST_F(AssetManagerPreload, AStateWithoutARowAndNoTypesPreloadsTheLevelArchiveAlone) {
    EnterState(GAMESTATE_CARTING);
    Preload({});
    EXPECT_EQ(1, Resident("level/scenery.anb"));
    EXPECT_EQ(1, Resident("objects/dirtBlock.anb"));
    EXPECT_EQ(2, m_assets->GetLoadedAnimCount());
}

TEST_F(AssetManagerPreload, ChallengeAndEndingRules) {
    EnterState(GAMESTATE_CHALLENGE_05);
    Preload({});
    EXPECT_EQ(1, Resident("challenge/timer.anb"));
    EXPECT_FALSE(m_assets->AreEndingAssetsResident());

    // The king's ending adds nothing; the reaper's takes its bundles in the ending group.
    EnterState(GAMESTATE_CINEMA_ENDING_FLYBY_START);
    g_saveSlot.uPlayerType = 3;
    m_assets->CommitPlayerAppearance();
    const int32 before = m_assets->GetLoadedAnimCount();
    m_assets->PreloadLevelAssets(nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(before, m_assets->GetLoadedAnimCount());
    EXPECT_TRUE(m_assets->AreEndingAssetsResident());
    m_assets->SetEndingAssetsResident(false);
    g_saveSlot.uPlayerType = 2;
    m_assets->SetBodySwapChangeRequest(true);
    m_assets->PreloadLevelAssets(nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(1, Resident("enemies/superSkeleton.anb", AssetManager::kAnimGroup_Ending));
    EXPECT_TRUE(m_assets->AreEndingAssetsResident());
    m_assets->UnloadAnims(AssetManager::kAnimGroup_Level);
    EXPECT_EQ(1, Resident("enemies/superSkeleton.anb", AssetManager::kAnimGroup_Ending));
}

TEST_F(AssetManagerPreload, HeroArchivesRunOncePerEntryAndByEdition) {
    bool done[AssetManager::kPlayerPakEntries] = {};
    m_assets->LoadPlayerPaks(done, 7, AssetManager::kAnimGroup_Boot);
    m_assets->LoadPlayerPaks(done, 7, AssetManager::kAnimGroup_Boot);
    EXPECT_EQ(1, Resident("player/gorvin.anb", AssetManager::kAnimGroup_Boot));
    EXPECT_TRUE(done[7]);
    // The reaper's archive is not asked for in the first hero's edition.
    g_gameEdition = kGameEdition_Gorvin;
    tbLogCapture log;
    m_assets->LoadPlayerPaks(done, 9, AssetManager::kAnimGroup_Boot);
    EXPECT_EQ("", log.Text());
    g_gameEdition = kGameEdition_Collection;
    m_assets->LoadPlayerPaks(done, 9, AssetManager::kAnimGroup_Boot);
    EXPECT_EQ("", log.Text()) << "entry 9 ran already";
    m_assets->LoadPlayerPaks(done, 19, AssetManager::kAnimGroup_Boot);
    m_assets->LoadPlayerPaks(done, -1, AssetManager::kAnimGroup_Boot);
}

TEST_F(AssetManagerPreload, TheTowerHubsEatingBoss) {
    const uint64 doro = 2, sunfel = 8, zadorazir = 4;
    const struct {
        uint64 progress;
        uint32 roll;
        uint64 stageMask;
        bool reaperChange;
        int32 previous;
        const char* boss;
    } cases[] = {
        {0, 0, 0, false, GAMESTATE_PLAINS, nullptr},
        {doro, 5, 0, false, GAMESTATE_PLAINS, "enemies/doroDoduzuEating.anb"},
        {doro | sunfel | zadorazir, 0, 0, false, GAMESTATE_PLAINS, "enemies/doroDoduzuEating.anb"},
        {doro | sunfel | zadorazir, 1, 0, false, GAMESTATE_PLAINS, "enemies/sunfelRuzezeEating.anb"},
        {doro | sunfel | zadorazir, 5, 0, false, GAMESTATE_PLAINS, "enemies/zadorazirOdaderEating.anb"},
        // The boss of the stage just left wins, unless the reaper's NPCs asked for a change.
        {doro | sunfel | zadorazir, 0, zadorazir, false, GAMESTATE_PLAINS, "enemies/zadorazirOdaderEating.anb"},
        {doro | sunfel | zadorazir, 0, zadorazir, true, GAMESTATE_PLAINS, "enemies/doroDoduzuEating.anb"},
        {doro | sunfel, 0, zadorazir, false, GAMESTATE_PLAINS, "enemies/doroDoduzuEating.anb"},
        {doro | sunfel, 0, doro | sunfel, false, GAMESTATE_PLAINS, "enemies/doroDoduzuEating.anb"},
        // After a sepia scene the reaper's map node names the stage; without the map table
        // the node gives no mask.
        {doro | sunfel, 0, sunfel, false, GAMESTATE_SEPIA_DIZADI, "enemies/doroDoduzuEating.anb"},
    };
    for (const auto& c : cases) {
        EnterState(c.previous);
        EnterState(GAMESTATE_TOWER_HUB);
        g_saveSlot.uProgressFlags = c.progress;
        g_sessionManager.GetStageResult().m_stageBits[0] = c.stageMask;
        m_assets->SetReaperNpcChangeRequest(c.reaperChange);
        const char* boss = m_assets->ChooseEatingBoss(c.roll);
        if (c.boss) {
            EXPECT_STREQ(c.boss, boss) << c.progress << " roll " << c.roll << " mask " << c.stageMask;
        } else {
            EXPECT_EQ(nullptr, boss);
        }
    }
    // With the level maps' table the node the slot left from names the stage: the mirror's
    // row 8 (bit 8, the sunfel's), row 2 (bit 2, the doro's), and a row it does not have.
    AssetManager::PreloadHooks hooks;
    hooks.getReaperNodeStageMask = &ZovaMapNodes::GetMirrorStageMask;
    AssetManager::SetPreloadHooks(hooks);
    const struct {
        uint32 node;
        const char* boss;
    } nodes[] = {{8, "enemies/sunfelRuzezeEating.anb"},
                 {2, "enemies/doroDoduzuEating.anb"},
                 {99, "enemies/doroDoduzuEating.anb"}};
    for (const auto& n : nodes) {
        EnterState(GAMESTATE_SEPIA_INTRO);
        EnterState(GAMESTATE_TOWER_HUB);
        g_saveSlot.uProgressFlags = doro | sunfel;
        g_saveSlot.uPreviousMapNode = n.node;
        g_sessionManager.GetStageResult().m_stageBits[0] = doro;
        m_assets->SetReaperNpcChangeRequest(false);
        EXPECT_STREQ(n.boss, m_assets->ChooseEatingBoss(0)) << "node " << n.node;
    }
    g_saveSlot.uPreviousMapNode = 0;
    AssetManager::SetPreloadHooks(AssetManager::PreloadHooks());
    // The preload takes the chosen bundle from the eating archive.
    g_saveSlot.uProgressFlags = sunfel;
    g_sessionManager.GetStageResult().m_stageBits[0] = 0;
    m_assets->SetReaperNpcChangeRequest(false);
    m_assets->PreloadStateAssets(GAMESTATE_TOWER_HUB);
    EXPECT_EQ(1, Resident("enemies/sunfelRuzezeEating.anb"));
}

TEST_F(AssetManagerPreload, AFullTableStopsThePreloadWithOneReport) {
    tbLogCapture log;
    for (int32 i = 0; i < AssetManager::kPreloadedAnims + 10; ++i) m_assets->LoadAnim(kLevel, kGrass, -1, 0);
    EXPECT_EQ(AssetManager::kPreloadedAnims - 1, m_assets->GetLoadedAnimCount());
    const std::string text = log.Text();
    EXPECT_NE(std::string::npos, text.find("full")) << text;
    EXPECT_EQ(text.find("full"), text.rfind("full")) << text;
    m_assets->UnloadAnims(kLevel);
    EXPECT_EQ(0, m_assets->GetLoadedAnimCount());
    m_assets->LoadAnim(kLevel, kGrass, -1, 0);
    EXPECT_EQ(1, m_assets->GetLoadedAnimCount());
}

TEST_F(AssetManagerPreload, BundlesThatWouldOutliveTheirArchiveAreLeftOut) {
    tbLogCapture log;
    // Read in place from an archive that is let go after its list.
    tbPakWriter inPlace;
    Add(inPlace, "level/inPlace.anb", false);
    Write(inPlace, "inPlace.pak");
    tbPakFile* pak = tbPakFile::Acquire("inPlace.pak");
    m_assets->LoadAnim(kLevel, "level/inPlace.anb", -1, 0);
    tbPakFile::Release(pak);
    EXPECT_EQ(0, Resident("level/inPlace.anb"));
    EXPECT_TRUE(log.Contains("level/inPlace.anb")) << log.Text();
    m_assets->LoadAnim(kLevel, "no/such.anb", -1, 0);
    m_assets->LoadObjectPak(4);
    EXPECT_TRUE(log.Contains("no/such.anb")) << log.Text();
    EXPECT_TRUE(log.Contains("alchemy_lab_objects.pak")) << log.Text();
    EXPECT_EQ(0, m_assets->GetLoadedAnimCount());
}

}  // namespace AssetManagerTests
