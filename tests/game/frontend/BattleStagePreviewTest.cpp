// The stage grid's previews read back from the screen: every stage of the stage select, shown in
// the versus set-up's stage step, draws the picture of its own arena (the sample arenas' table
// draws it: the arena's backdrop, pieces, platforms, springs and hazards), and no two stages draw
// the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <SDL.h>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "frontend/BattlePlayerMenu.h"
#include "frontend/BattleSetupMenuEnv.h"
#include "frontend/TitleMenuBattle.h"
#include "tbSampleBattleArenas.h"
#include "versus/BattleSettings.h"
#include "versus/BattleStageTable.h"
#include "versus/BattleUnlocks.h"

namespace BattleStagePreviewTests {

namespace {

namespace arenas = tbSampleBattleArenas;
constexpr f32 kFrame = 1.0f / 60.0f;
/// Where the stage step shows its preview: the picture's middle, in the menus' units.
constexpr f32 kPreviewX = 0.0f, kPreviewY = 4.0f;
/// Every this many pixels of the picture, across and down, is read back.
constexpr int32 kSampleStep = 4;

class BattleStagePreviewTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadPak("global.pak", 0);
        AssetManager::GetInstance()->LoadPak("loctext_global.pak", 0);
        g_saveRecord = SaveRecord();
        BattleUnlocks::SetContentUnlockedForRun(true);
        BattleSettings::ResetOptions();
        for (int32 i = 0; i < BattleSettings::kSlotCount; ++i) BattleSettings::ClearSlot(i, false);
        g_versusLeadPlayer = -1;
    }
    void TearDown() override {
        BattleSettings::ReleaseCharacterTables();
        BattleUnlocks::SetContentUnlockedForRun(false);
        SampleGameTest::TearDown();
    }
    void Frames(int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            m_input.Frame(kFrame);
            tbGameFlow::Update(kFrame);
        }
    }
    void Press(int32 scancode, int32 after) {
        m_input.Key(scancode, true);
        Frames(3);
        m_input.Key(scancode, false);
        Frames(after);
    }
    /// The keyboard and a computer join the versus set-up and start it to its stage step.
    BattleSetupMenuEnv* OpenStageStep() {
        Enter(GAMESTATE_BATTLE_TITLE, 60, kFrame);
        BattleSettings::SetMode(BattleSettings::kKind_Versus);
        Enter(GAMESTATE_BATTLE_SETUP, 120, kFrame);
        BattleSetupMenuEnv* setup = CurrentScreen<BattleSetupMenuEnv>();
        for (int32 i = 0; i < 120 && setup && setup->GetState() != BattleSetupMenuEnv::kState_Characters; ++i)
            Frames(1);
        if (!setup) return nullptr;
        Frames(30);
        Press(kConfirmKey, 30);
        for (int32 i = 0; i < 240 && setup->GetBox(0)->GetMenuState() != BattlePlayerMenu::kState_Choosing; ++i)
            Frames(1);
        Press(SDL_SCANCODE_E, 30);
        BattlePlayerMenu* computer = setup->GetBox(1);
        for (int32 i = 0; i < 12 && !computer->IsReady(); ++i) {
            const bool noLevel =
                computer->GetMenuState() == BattlePlayerMenu::kState_ComputerLevel && computer->GetLevelCursor() < 1;
            Press(noLevel ? SDL_SCANCODE_RIGHT : kConfirmKey, 40);
        }
        for (int32 i = 0; i < 6 && !setup->GetBox(0)->IsReady(); ++i) Press(kConfirmKey, 30);
        Press(SDL_SCANCODE_RETURN, 1);
        for (int32 i = 0; i < 120 && setup->GetState() != BattleSetupMenuEnv::kState_Stage; ++i) Frames(1);

        return setup->GetState() == BattleSetupMenuEnv::kState_Stage ? setup : nullptr;
    }
    /// The drawn preview at the samples, and how many of them show the arena's own picture there
    /// (or at a pixel beside, as the screen's pixels fall between the picture's).
    std::vector<uint32> ReadPreview(const tbAnbBundleWriter::Picture& expected, int32* matching) {
        std::vector<uint32> drawn;
        *matching = 0;
        const auto at = [&expected](int32 px, int32 py) {
            px = px < 0 ? 0 : (px >= expected.width ? expected.width - 1 : px);
            py = py < 0 ? 0 : (py >= expected.height ? expected.height - 1 : py);
            return expected.pixels[size_t(py * expected.width + px)] & 0xFFFFFFu;
        };
        for (int32 py = kSampleStep / 2; py < expected.height; py += kSampleStep) {
            for (int32 px = kSampleStep / 2; px < expected.width; px += kSampleStep) {
                const f32 x = kPreviewX + (f32(px) + 0.5f - expected.width * 0.5f) * 0.1f;
                const f32 y = kPreviewY - (f32(py) + 0.5f - expected.height * 0.5f) * 0.1f;
                const uint32 c = ScreenColour(x, y);
                drawn.push_back(c);
                bool match = false;
                for (int32 dy = -1; dy <= 1 && !match; ++dy) {
                    for (int32 dx = -1; dx <= 1 && !match; ++dx) match = at(px + dx, py + dy) == c;
                }
                *matching += match ? 1 : 0;
            }
        }
        return drawn;
    }
};

TEST_F(BattleStagePreviewTest, EveryStageOfTheGridShowsThePictureOfItsOwnArena) {
    BattleSetupMenuEnv* setup = OpenStageStep();
    ASSERT_NE(setup, nullptr);
    std::vector<std::vector<uint32>> shown;
    for (int32 index = 1; index < BattleStageTable::kStageCount; ++index) {
        const BattleStage& stage = BattleStageTable::GetStage(index);
        if (!stage.battleData) continue;
        SCOPED_TRACE(testing::Message() << "stage " << stage.nameKey);
        const arenas::ArenaDef* arena = arenas::Find(stage.state);
        ASSERT_NE(arena, nullptr);
        setup->ShowSelectedStage(index);
        ASSERT_EQ(BattleSettings::GetOptions().selectedStage, index) << "the stage is in the grid";
        Frames(2);
        RenderFrame();
        int32 matching = 0;
        shown.push_back(ReadPreview(arenas::PreviewPicture(*arena), &matching));
        EXPECT_GE(matching * 10, int32(shown.back().size()) * 9) << matching << " of " << shown.back().size();
    }
    EXPECT_EQ(shown.size(), 29u);
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) EXPECT_NE(shown[i], shown[j]) << i << " and " << j << " alike";
    }
}

}  // namespace

}  // namespace BattleStagePreviewTests
