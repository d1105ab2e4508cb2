// The tower hub's decor: the wall map's completed locations, the unlock tile, the floating
// upgrade markers and the mirror's windows, which a boss shatters at normal speed even while
// the screen runs in slow motion.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "scene/tbSpawnPoint.h"
#include "tbAnbBundleWriter.h"
#include "tbGLTestContext.h"
#include "tbLevelWriter.h"
#include "tbToolFiles.h"
#include "towns/TowerHubBGMap.h"
#include "towns/TowerHubScene.h"
#include "towns/TowerHubTilmalUpgrades.h"
#include "towns/TowerHubUnlockTile.h"
#include "towns/TowerHubWindow.h"

namespace TowerHubDecorTests {

namespace {

constexpr const char* kDecorBundle = "towerDecor.anb";

/// A bundle of sequences of these names, `frames` frames of 0.1 s each.
void WriteDecorLooks(const std::string& path, const std::vector<std::string>& names, int32 frames = 1) {
    tbAnbBundleWriter w;
    for (const std::string& name : names) {
        const int32 sequence = w.AddSequence(name);
        for (int32 i = 0; i < frames; ++i) {
            const int32 frame = w.AddFrame(tbAnbBundleWriter::SolidPicture(8, 8, 0xff808080u), -4.0f, -4.0f);
            w.AddSequenceFrame(sequence, frame, 0.1f);
        }
    }
    std::string error;
    EXPECT_TRUE(tbToolFiles::MakeDirsFor(path, &error) && tbToolFiles::Write(path, w.Build(), &error)) << error;
}

bool DecorPlaying(const tbAnimComponent* anim, const char* name) {
    return anim && anim->GetSequenceNameHash() == tbHash::HashString(name);
}

TEST(TowerHubDecorRules, MapLocationsLookCompletedByTheirMaskAndTheFlybyByName) {
    const struct {
        const char* loc;
        int32 state;
        uint64 progress;
        bool completed;
    } cases[] = {
        {" ", GAMESTATE_TOWER_HUB, 0, true},  // the blank location has no mask
        {"plains", GAMESTATE_TOWER_HUB, 0, false},
        {"plains", GAMESTATE_TOWER_HUB, 0x1, true},
        {"Plains", GAMESTATE_TOWER_HUB, 0x1, false},  // names match exactly
        {"derelictfrigate", GAMESTATE_TOWER_HUB, 0xFF, false},
        {"derelictfrigate", GAMESTATE_TOWER_HUB, 0x100, true},
        {"tower4", GAMESTATE_TOWER_HUB, 0x800ull | (1ull << 40), true},
        {"Lvuvavaruv", GAMESTATE_TOWER_HUB, 0x2, true},
        {"plains", GAMESTATE_TOWER_HUB, 1ull << 32, false},  // only the low word counts
        // The ending fly-by shows its three locations done and nothing else, whatever the save.
        {"gearworkspire", GAMESTATE_CINEMA_ENDING_FLYBY_TOWERHUB, 0, true},
        {"derelictfrigate", GAMESTATE_CINEMA_ENDING_FLYBY_TOWERHUB, 0, true},
        {"cindercitadel", GAMESTATE_CINEMA_ENDING_FLYBY_TOWERHUB, 0, true},
        {"plains", GAMESTATE_CINEMA_ENDING_FLYBY_TOWERHUB, ~0ull, false},
        {" ", GAMESTATE_CINEMA_ENDING_FLYBY_TOWERHUB, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TowerHubBGMap::IsCompleted(c.loc, c.state, c.progress), c.completed)
            << "'" << c.loc << "' state " << c.state << " progress " << std::hex << c.progress;
    EXPECT_EQ(TowerHubBGMap::GetStageMask(GAMESTATE_SKY_GALLEON), 0x4u);
    EXPECT_EQ(TowerHubBGMap::GetStageMask(GAMESTATE_MENU_LEVELMAP), 0u) << "the lock row is no stage";
}

class TowerHubDecorTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = g_saveSlot;
        g_saveSlot = SaveData();
        WriteDecorLooks(kDecorBundle, {"map_plains", "map_plainsComplete", "closed", "open", "unbroken", "broken"});
        WriteDecorLooks(TowerHubWindow::kShatterBundle, {"shatter"}, 6);
        WriteDecorLooks(TowerHubTilmalUpgrades::kBundle, {"idle"});
    }
    void TearDown() override {
        m_screen.reset();
        g_saveSlot = m_saved;
        tbGameFlow::Reset();
    }
    /// A screen whose level marks the mirror at `mirrorX`.
    void MakeScreen(f32 mirrorX) {
        m_screen = std::make_unique<ObjectTestScreen>();
        tbLevelWriter level;
        tbLevelWriter::SpawnPoint mirror;
        mirror.name = "magic_mirror";
        mirror.x = mirrorX * 10.0f;  // pixels
        level.AddMarker(mirror);
        std::string error;
        ASSERT_TRUE(level.WriteFile("tower.lvb", &error)) << error;
        m_screen->Env().LoadLevel("tower.lvb");
    }
    template <class T>
    T* Tile(const ObjectTestScreen::Properties& properties, const tbVector3& at) {
        return m_screen->Spawn<T>(properties, at, tbVector3(), 0);
    }
    tbGLTestContext m_gl;
    SaveData m_saved;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(TowerHubDecorTest, TheMapTileAndTheUnlockTileShowTheirLooksBySave) {
    MakeScreen(100.0f);
    const ObjectTestScreen::Properties map = {
        {"animResource", kDecorBundle}, {"animSequence", "map_plains"}, {"LOC", "plains"}};
    EXPECT_TRUE(DecorPlaying(Tile<TowerHubBGMap>(map, tbVector3())->GetAnim(), "map_plains"));
    g_saveSlot.uProgressFlags = 0x1;
    EXPECT_TRUE(DecorPlaying(Tile<TowerHubBGMap>(map, tbVector3())->GetAnim(), "map_plainsComplete"));

    const ObjectTestScreen::Properties tile = {{"animResource", kDecorBundle}, {"animSequence", "closed"}};
    const struct {
        uint64 progress;
        uint32 dialogue;
        const char* look;
    } cases[] = {
        {TowerHubScene::kStageMask, 0, "closed"},
        {TowerHubScene::kStageMask & ~uint64(0x2), TowerHubScene::kDialogue_TowerUnlocked, "closed"},
        {TowerHubScene::kStageMask, TowerHubScene::kDialogue_TowerUnlocked, "open"},
    };
    for (const auto& c : cases) {
        g_saveSlot.uProgressFlags = c.progress;
        g_saveSlot.uDialogueFlags = c.dialogue;
        EXPECT_TRUE(DecorPlaying(Tile<TowerHubUnlockTile>(tile, tbVector3())->GetAnim(), c.look)) << c.look;
    }
}

TEST_F(TowerHubDecorTest, UpgradeMarkersFloatForClearedStagesWhoseTicketIsMissing) {
    MakeScreen(100.0f);
    auto* none = m_screen->Spawn<TowerHubTilmalUpgrades>({}, tbVector3());
    EXPECT_EQ(none->GetCount(), 0) << "no stage cleared";

    // Stages 13 (mask 0x1, ticket 0), 14 (0x2, 1) and 21 (0x4, 4) cleared; ticket 1 collected.
    g_saveSlot.uProgressFlags = 0x1 | 0x2 | 0x4;
    g_saveSlot.uMealTicketCollected = 1u << 1;
    auto* some = m_screen->Spawn<TowerHubTilmalUpgrades>({}, tbVector3());
    ASSERT_EQ(some->GetCount(), 2);
    EXPECT_EQ(some->GetColumns(), 2);
    EXPECT_EQ(some->GetIcon(1).stageEntry, 2) << "the entries keep the table's order";

    // A completed campaign clears every stage: nine markers on a three-column grid.
    g_saveSlot.uGameCompleteCount = 1;
    g_saveSlot.uMealTicketCollected = 0;
    auto* all = m_screen->Spawn<TowerHubTilmalUpgrades>({}, tbVector3());
    ASSERT_EQ(all->GetCount(), 9);
    EXPECT_EQ(all->GetColumns(), 3);
    // Icon 5 starts in row 1, column 2 of the grid: tween values 0.5 and 1.0.
    EXPECT_NEAR(all->GetIcon(5).tweenA.m_value, 0.5f, 0.05f);
    EXPECT_NEAR(all->GetIcon(5).tweenB.m_value, 1.0f, 0.05f);
    m_screen->Frame();
    const TowerHubTilmalUpgrades::Icon& first = all->GetIcon(0);
    EXPECT_TRUE(first.anim->IsVisible());
    EXPECT_NEAR(first.anim->GetOffset().z, 6.0f, 1e-4f);
    EXPECT_LE(first.anim->GetOffset().y, 3.3f + 1.76f + 1e-3f);
    g_saveSlot.uMealTicketCollected = 1u << 0;
    m_screen->Frame();
    EXPECT_FALSE(first.anim->IsVisible()) << "a collected ticket's marker hides";
    EXPECT_TRUE(all->GetIcon(1).anim->IsVisible());
}

TEST_F(TowerHubDecorTest, TheMirrorsWindowBreaksBySaveAndShattersOnlyForItsSide) {
    MakeScreen(10.0f);
    const ObjectTestScreen::Properties window = {{"animResource", kDecorBundle}, {"animSequence", "unbroken"}};
    TowerHubWindow* far = Tile<TowerHubWindow>(window, tbVector3(-40.0f, 0.0f, 0.0f));
    EXPECT_EQ(far->GetMirrorSide(), 0);
    TowerHubWindow* near = Tile<TowerHubWindow>(window, tbVector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(near->GetMirrorSide(), 1);
    EXPECT_LT(near->GetTransform().GetScale().x, 0.0f) << "the mirror's window is drawn mirrored";
    EXPECT_EQ(near->GetState(), TowerHubWindow::kState_Unbroken);
    EXPECT_TRUE(DecorPlaying(near->GetAnim(), "unbroken"));

    near->Shatter(0);
    EXPECT_EQ(near->GetState(), TowerHubWindow::kState_Unbroken) << "the other side's boss breaks the other window";
    // The screen runs at a quarter speed; the shatter plays at four times its rate.
    m_screen->Env().SetTimeScale(0.25f);
    near->Shatter(1);
    EXPECT_EQ(near->GetState(), TowerHubWindow::kState_Shattering) << "at once, not at the next update";
    EXPECT_TRUE(near->IsShattering());
    EXPECT_TRUE(DecorPlaying(near->GetShatterAnim(), "shatter"));
    EXPECT_FLOAT_EQ(near->GetShatterAnim()->GetSpeed(), 4.0f);
    for (int32 i = 0; i < 120 && near->GetState() == TowerHubWindow::kState_Shattering; ++i) m_screen->Frame();
    EXPECT_EQ(near->GetState(), TowerHubWindow::kState_Broken);
    EXPECT_FALSE(near->GetShatterAnim()->IsVisible());
    m_screen->Env().SetTimeScale(1.0f);

    // Broken at load: the rival's visit breaks the mirror's window, the far bit the other.
    g_saveSlot.uDialogueFlags = TowerHubScene::kDialogue_RivalSeen;
    TowerHubWindow* seen = Tile<TowerHubWindow>(window, tbVector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(seen->GetState(), TowerHubWindow::kState_Broken);
    EXPECT_FALSE(seen->IsShattering());
    EXPECT_EQ(Tile<TowerHubWindow>(window, tbVector3(-40.0f, 0.0f, 0.0f))->GetState(), TowerHubWindow::kState_Unbroken);
    g_saveSlot.uDialogueFlags = TowerHubWindow::kDialogue_FarBroken;
    EXPECT_EQ(Tile<TowerHubWindow>(window, tbVector3(-40.0f, 0.0f, 0.0f))->GetState(), TowerHubWindow::kState_Broken);
}

}  // namespace

}  // namespace TowerHubDecorTests
