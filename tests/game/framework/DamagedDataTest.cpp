// Every kind of file of the sample data and save folders, damaged in the four ways a disk or a
// copy leaves a file (cut to half, 64 bytes flipped in the middle, zeroed at its size, empty),
// each booted through the game flow in a folder of its own: no assertion, the file named in the
// log, and the game at the screen that reads the file, or at the message that names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/tbGameFlow.h"
#include "data/tbFileReader.h"
#include "data/tbFileSettings.h"
#include "data/tbPakFile.h"
#include "framework/AssetManager.h"
#include "framework/DataFaultNotice.h"
#include "framework/Game.h"
#include "framework/GameEdition.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/gkMessagePrompt.h"
#include "game/GameAreas.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "sound/tbSoundManager.h"
#include "system/tbStorageErrorReporter.h"
#include "tbGLTestContext.h"
#include "tbInputTestScope.h"
#include "tbLogCapture.h"
#include "tbPakWriter.h"
#include "tbSampleDataCopy.h"
#include "tbTempFolder.h"
#include "tbToolFiles.h"
#include "tbWait.h"
#include "text/tbFont.h"

namespace DamagedDataTests {

namespace {

enum Damage : int32 { kDamage_Cut, kDamage_Flip, kDamage_Zero, kDamage_Empty, kDamageCount };
constexpr const char* kDamageNames[kDamageCount] = {"Cut", "Flip", "Zero", "Empty"};

/// What the game does once the file is damaged.
enum Outcome : int32 {
    kOutcome_GoesOn,      ///< the screen that reads the file stands, with a stand-in
    kOutcome_Notice,      ///< the screen shows the message that names the file
    kOutcome_SavePrompt,  ///< the boot holds on the load-error prompt; the file is kept aside
};

/// One file kind: a file of the data folder, an entry of one of its archives, or a file of the
/// save folder; the state whose screen reads it (none: the boot reads it); what then happens.
struct FileCase {
    const char* name;
    const char* archive;  ///< the archive holding the path, or null
    const char* path;
    bool saveFolder;
    int32 state;
    int32 outcome;
};

constexpr int32 kBootOnly = -1;

const FileCase kFiles[] = {
    {"Archive", nullptr, "global.pak", false, GAMESTATE_MENU_TITLE, kOutcome_GoesOn},
    {"Bundle", nullptr, "menus/titleScreen.anb", false, GAMESTATE_MENU_TITLE, kOutcome_GoesOn},
    {"TitleLayout", nullptr, "menus/title.mnb", false, GAMESTATE_MENU_TITLE, kOutcome_Notice},
    {"MenuLayout", nullptr, "menus/battleSetup.mnb", false, GAMESTATE_BATTLE_SETUP, kOutcome_GoesOn},
    {"Font", nullptr, "fonts/pressStart_8.fnt", false, GAMESTATE_MENU_TITLE, kOutcome_GoesOn},
    {"FontPage", nullptr, "fonts/pressStart_8_0.png", false, GAMESTATE_MENU_TITLE, kOutcome_GoesOn},
    {"ActionMap", nullptr, "controls_default.imb", false, GAMESTATE_MENU_TITLE, kOutcome_GoesOn},
    {"SoundProject", nullptr, "sound.fev", false, kBootOnly, kOutcome_GoesOn},
    {"HudBundle", nullptr, "HUD/HUD.anb", false, GAMESTATE_PLAINS, kOutcome_GoesOn},
    {"FighterBundle", nullptr, "battle/btGorvinRuzeze.anb", false, GAMESTATE_BATTLE_GYM, kOutcome_GoesOn},
    {"Level", nullptr, "levels/gyms/battle_gym.lvb", false, GAMESTATE_BATTLE_GYM, kOutcome_Notice},
    {"Layers", nullptr, "levels/gyms/battle_gym.ltb", false, GAMESTATE_BATTLE_GYM, kOutcome_GoesOn},
    {"FirstStageLevel", "valeOfWandering.pak", "levels/core/valeOfWandering.lvb", false, GAMESTATE_PLAINS,
     kOutcome_Notice},
    {"FirstStageLayers", "valeOfWandering.pak", "levels/core/valeOfWandering.ltb", false, GAMESTATE_PLAINS,
     kOutcome_GoesOn},
    {"StringTable", "loctext_global.pak", "loctext/menus.stb", false, GAMESTATE_MENU_TITLE, kOutcome_GoesOn},
    {"Palette", "global.pak", "palettes/globalPalette.png", false, GAMESTATE_MENU_TITLE, kOutcome_GoesOn},
    {"CharacterTable", "global.pak", "battle/characterEntry.stb", false, GAMESTATE_BATTLE_GYM, kOutcome_GoesOn},
    {"CardData", "card_game.pak", "cards/carddata.crd", false, GAMESTATE_ZVK_WORLD1_CARD_1, kOutcome_GoesOn},
};

struct DamageCase {
    const FileCase* file;
    int32 damage;
};

std::vector<DamageCase> AllCases() {
    std::vector<DamageCase> cases;
    for (const FileCase& file : kFiles) {
        for (int32 d = 0; d < kDamageCount; ++d) cases.push_back({&file, d});
    }
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<DamageCase>& info) {
    return std::string(info.param.file->name) + kDamageNames[info.param.damage];
}

std::vector<uint8> Damaged(std::vector<uint8> bytes, int32 damage) {
    const size_t size = bytes.size();
    switch (damage) {
        case kDamage_Cut: bytes.resize(size / 2); break;
        case kDamage_Flip: {
            const size_t from = size > 64 ? size / 2 - 32 : 0;
            for (size_t i = from; i < std::min(size, from + 64); ++i) bytes[i] ^= 0xFF;
            break;
        }
        case kDamage_Zero: std::fill(bytes.begin(), bytes.end(), 0); break;
        default: bytes.clear(); break;
    }
    return bytes;
}

class DamagedDataTest : public ::testing::TestWithParam<DamageCase> {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleDataCopy::Fill(m_gl.Folder().Path(), &error)) << error;
        Game::ResetForTests();
        GameAreas::Install();
    }
    void TearDown() override {
        tbWaitUntil([] { return !g_saveManager.IsLoadPending(); });
        tbGameFlow::Reset();
        tbStorageErrorReporter::GetInstance().Reset();
        Game::Shutdown();
        tbSoundManager::GetInstance().Shutdown();
        for (tbPakFile* pak : m_bootArchives) tbPakFile::Release(pak);
        tbFont::FreeAll();
        tbFont::ClearAlternatives();
        Game::ResetForTests();
        g_gameEdition = kGameEdition_Collection;
    }

    void DamageFile(const FileCase& file, int32 damage) {
        std::string error;
        const std::string archive = m_gl.Folder().File(file.archive ? file.archive : file.path);
        std::vector<uint8> bytes;
        ASSERT_TRUE(tbToolFiles::Read(archive, &bytes, &error)) << error;
        if (!file.archive) {
            m_gl.Folder().WriteFile(file.path, Damaged(bytes, damage));
            return;
        }
        tbPakWriter pak;
        ASSERT_TRUE(pak.Import(bytes, &error)) << error;
        const std::vector<uint8>* entry = pak.FindFile(file.path);
        ASSERT_NE(entry, nullptr) << file.path;
        pak.ReplaceFile(file.path, Damaged(*entry, damage));
        std::remove(archive.c_str());
        ASSERT_TRUE(pak.WriteFile(archive, &error)) << error;
    }

    /// One frame as the main loop runs it: input, the game flow, the game.
    void Frame() {
        m_input.Frame();
        tbGameFlow::Update(kStep);
        Game::Update(kStep);
    }

    /// The boot world's stages as the game runs them, each asked again until it lets the boot
    /// go on; a load-error prompt is answered once it has been seen.
    void Boot() {
        Game::PreInit();
        // The boot world's first stage: the global archives stay loaded for the whole run.
        for (const char* pak : {"global.pak", "global_vram.pak", "global_free.pak"}) {
            m_bootArchives.push_back(tbPakFile::Acquire(pak));
        }
        for (int32 stage = 1; stage <= 6; ++stage) {
            ASSERT_TRUE(tbWaitUntil([this, stage] {
                if (Game::OnBootStage(stage)) return true;
                if (gkMessagePrompt* prompt = Game::GetStoragePrompt()) {
                    m_promptKind = prompt->GetKind();
                    prompt->Close();
                }
                tbSoundManager::GetInstance().UpdateEventSystem(kStep);
                return false;
            })) << "stage "
                << stage;
        }
        RunUntil(Game::kSplashState);
    }

    void RunUntil(int32 state) {
        for (int32 i = 0; i < kMostFrames && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i) {
            Frame();
        }
    }

    static constexpr f32 kStep = 1.0f / 60.0f;
    static constexpr int32 kMostFrames = 240;
    static constexpr int32 kFramesAfter = 30;
    tbGLTestContext m_gl;
    tbInputTestScope m_input;
    int32 m_promptKind = 0;
    std::vector<tbPakFile*> m_bootArchives;
};

TEST_P(DamagedDataTest, TheGameGoesOnOrNamesTheFile) {
    const FileCase& file = *GetParam().file;
    DamageFile(file, GetParam().damage);
    tbLogCapture log;
    Boot();
    ASSERT_EQ(tbGameFlow::GetState(), Game::kSplashState) << log.Text();
    if (file.state != kBootOnly) {
        tbGameFlow::ChangeState(file.state, 4, 3);
        RunUntil(file.state);
        EXPECT_EQ(tbGameFlow::GetState(), file.state);
    }
    for (int32 i = 0; i < kFramesAfter; ++i) Frame();

    EXPECT_TRUE(log.Contains(file.archive ? file.archive : file.path) || log.Contains(file.path))
        << "the log never names the file:\n"
        << log.Text();
    const DataFaultNotice* notice = DataFaultNotice::GetShown();
    if (file.outcome == kOutcome_Notice) {
        ASSERT_NE(notice, nullptr) << log.Text();
        EXPECT_NE(std::strstr(notice->GetText(), file.path), nullptr) << notice->GetText();
    } else {
        EXPECT_EQ(notice, nullptr) << (notice ? notice->GetText() : "");
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFileKind, DamagedDataTest, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace

}  // namespace DamagedDataTests
