// Every kind of file of the sample data and save folders, damaged in the four ways a disk or a
// copy leaves a file (cut to half, 64 bytes flipped in the middle, zeroed at its size, empty),
// and the bundles the game's actors and HUD build from also swapped for another bundle; each
// booted through the game flow in a folder of its own: no assertion (one ends the program), the
// file named in the log, and the game at the screen that reads the file, or at the message that
// names it. A file of the save folder is kept aside whole before anything replaces it, and a
// save's damage brings up the load-error prompt.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/tbGameFlow.h"
#include "app/tbMain.h"
#include "data/tbFileReader.h"
#include "data/tbFileSettings.h"
#include "data/tbPakFile.h"
#include "framework/DataFaultNotice.h"
#include "framework/Game.h"
#include "framework/GameEdition.h"
#include "framework/GameStateTable.h"
#include "framework/HighScoreTable.h"
#include "framework/InputConfig.h"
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
#include "text/tbTextComponent.h"
#include "ui/tbDevMenu.h"

namespace DamagedDataTests {

namespace {

enum Damage : int32 { kDamage_Cut, kDamage_Flip, kDamage_Zero, kDamage_Empty, kDamage_Swap, kDamageCount };
constexpr const char* kDamageNames[kDamageCount] = {"Cut", "Flip", "Zero", "Empty", "Swap"};

/// What the game does once the file is damaged.
enum Outcome : int32 {
    kOutcome_GoesOn,      ///< the screen that reads the file stands, with a stand-in
    kOutcome_Notice,      ///< the screen shows the message that names the file
    kOutcome_SavePrompt,  ///< the boot holds on the load-error prompt
};

enum Folder : int32 { kFolder_Data, kFolder_Save };

/// One file kind: a file of the data folder (or an entry of one of its archives) or of the
/// save folder; the state whose screen reads it (none: the boot reads it); what then happens;
/// for a file of the save folder the name it is kept under; for a bundle, the bundle whose
/// bytes the swap puts in its place.
struct FileCase {
    const char* name;
    int32 folder;
    const char* archive;  ///< the archive holding the path, or null
    const char* path;
    int32 state;
    int32 outcome;
    const char* keptAs = nullptr;
    const char* swapWith = nullptr;
};

constexpr int32 kBootOnly = -1;

const FileCase kFiles[] = {
    {"Archive", kFolder_Data, nullptr, "global.pak", GAMESTATE_MENU_TITLE, kOutcome_GoesOn},
    // A screen's archive whose flipped bytes fall in an entry the screen never reads.
    {"ScreenArchive", kFolder_Data, nullptr, "battle_tally.pak", GAMESTATE_BATTLE_TALLY, kOutcome_GoesOn},
    {"Bundle", kFolder_Data, nullptr, "menus/titleScreen.anb", GAMESTATE_MENU_TITLE, kOutcome_GoesOn, nullptr,
     "HUD/HUD.anb"},
    {"TitleLayout", kFolder_Data, nullptr, "menus/title.mnb", GAMESTATE_MENU_TITLE, kOutcome_Notice},
    {"MenuLayout", kFolder_Data, nullptr, "menus/battleSetup.mnb", GAMESTATE_BATTLE_SETUP, kOutcome_GoesOn},
    {"Font", kFolder_Data, nullptr, "fonts/pressStart_8.fnt", GAMESTATE_MENU_TITLE, kOutcome_GoesOn},
    // Its flipped bytes fall inside one glyph line, which still names its character.
    {"LanguageFont", kFolder_Data, nullptr, "fonts/pixelCyr_7.fnt", GAMESTATE_MENU_TITLE, kOutcome_GoesOn},
    {"FontPage", kFolder_Data, nullptr, "fonts/pressStart_8_0.png", GAMESTATE_MENU_TITLE, kOutcome_GoesOn},
    {"ActionMap", kFolder_Data, nullptr, "controls_default.imb", GAMESTATE_MENU_TITLE, kOutcome_GoesOn},
    {"SoundProject", kFolder_Data, nullptr, "sound.fev", kBootOnly, kOutcome_GoesOn},
    {"HudBundle", kFolder_Data, nullptr, "HUD/HUD.anb", GAMESTATE_PLAINS, kOutcome_GoesOn, nullptr, "HUD/hudTiles.anb"},
    {"FighterBundle", kFolder_Data, nullptr, "battle/btGorvinRuzeze.anb", GAMESTATE_BATTLE_GYM, kOutcome_GoesOn,
     nullptr, "HUD/HUD.anb"},
    {"Level", kFolder_Data, nullptr, "levels/gyms/battle_gym.lvb", GAMESTATE_BATTLE_GYM, kOutcome_Notice},
    {"Layers", kFolder_Data, nullptr, "levels/gyms/battle_gym.ltb", GAMESTATE_BATTLE_GYM, kOutcome_GoesOn},
    {"FirstStageLevel", kFolder_Data, "valeOfWandering.pak", "levels/core/valeOfWandering.lvb", GAMESTATE_PLAINS,
     kOutcome_Notice},
    {"FirstStageLayers", kFolder_Data, "valeOfWandering.pak", "levels/core/valeOfWandering.ltb", GAMESTATE_PLAINS,
     kOutcome_GoesOn},
    {"BossStageLayers", kFolder_Data, "challenge_kelbungk.pak", "levels/challenge/challenge_kelbungk.ltb",
     GAMESTATE_CHALLENGE_KELBUNGK, kOutcome_GoesOn},
    {"StringTable", kFolder_Data, "loctext_global.pak", "loctext/menus.stb", GAMESTATE_MENU_TITLE, kOutcome_GoesOn},
    {"Palette", kFolder_Data, "global.pak", "palettes/globalPalette.png", GAMESTATE_MENU_TITLE, kOutcome_GoesOn},
    {"CharacterTable", kFolder_Data, "global.pak", "battle/characterEntry.stb", GAMESTATE_BATTLE_GYM, kOutcome_GoesOn},
    {"SpeakerTable", kFolder_Data, "global.pak", "dialogue/speakers.stb", GAMESTATE_PLAINS, kOutcome_GoesOn},
    {"DialogueTable", kFolder_Data, "loctext_global.pak", "loctext/dialogue.stb", GAMESTATE_PLAINS, kOutcome_GoesOn},
    {"CardData", kFolder_Data, "card_game.pak", "cards/carddata.crd", GAMESTATE_ZVK_WORLD1_CARD_1, kOutcome_GoesOn},
    {"Save", kFolder_Save, nullptr, SaveManager::kSaveFileName, GAMESTATE_MENU_TITLE, kOutcome_SavePrompt,
     SaveManager::kUnusableSaveFileName},
    {"Bindings", kFolder_Save, nullptr, SaveManager::kInputFileName, GAMESTATE_MENU_TITLE, kOutcome_SavePrompt,
     SaveManager::kUnusableInputFileName},
    {"HighScores", kFolder_Save, nullptr, SessionManager::kSessionFileName, GAMESTATE_MENU_TITLE, kOutcome_GoesOn,
     SessionManager::kUnusableSessionFileName},
    {"DevMenuPin", kFolder_Save, nullptr, tbDevMenu::kSettingsFile, Game::kDevMenuState, kOutcome_GoesOn,
     tbDevMenu::kKeptSettingsFile},
};

struct DamageCase {
    const FileCase* file;
    int32 damage;
};

std::vector<DamageCase> AllCases() {
    std::vector<DamageCase> cases;
    for (const FileCase& file : kFiles) {
        for (int32 d = 0; d < kDamageCount; ++d) {
            if (d != kDamage_Swap || file.swapWith) cases.push_back({&file, d});
        }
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

std::vector<uint8> TextBytes(tbFileSettings& settings) {
    uint32 length = 0;
    char* text = settings.BuildText(&length);
    std::vector<uint8> bytes(text, text + length);
    tbFileReader::FreeBuffer(text);
    return bytes;
}

/// The file of the save folder as the game writes it, holding something of the player's.
std::vector<uint8> SaveFolderFile(const std::string& name) {
    tbFileSettings settings;
    if (name == SaveManager::kSaveFileName) {
        SaveRecord* record = new SaveRecord;
        SetSaveDefaults(*record, false);
        record->rSaveSlots[0].uPlayerMoney = 4321;
        WriteSaveRecord(settings, *record, nullptr);
        delete record;
        return TextBytes(settings);
    }
    if (name == SaveManager::kInputFileName) {
        InputConfig config;
        config.Reset();
        config.Write(settings);
        settings.Seal(SaveManager::kInputCheckKey);
        return TextBytes(settings);
    }
    if (name == SessionManager::kSessionFileName) {
        HighScoreTable table;
        table.Insert("ADA", 900, 12.0f, 0, 0, false);
        std::vector<uint8> file(HighScoreTable::kFileBytes);
        table.BuildFile(file.data());
        return file;
    }
    settings.SetString("uAutoBootGameState", "");
    settings.Seal(tbFileSettings::kCheckKey);
    return TextBytes(settings);
}

std::string SaveFolderPath(const std::string& name) { return std::string(tbFileReader::GetSaveFolder()) + name; }

class DamagedDataTest : public ::testing::TestWithParam<DamageCase> {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleDataCopy::Fill(m_gl.Folder().Path(), &error)) << error;
        Game::ResetForTests();
        GameAreas::Install();
        // The edition and its save folder, as the boot world's construction finds them.
        Game::PreInit();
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

    /// Puts the damaged file in place (a new file: the data folder's are links to one copy).
    void DamageFile(const FileCase& file, int32 damage) {
        std::string error;
        if (file.folder == kFolder_Save) {
            m_damaged = Damaged(SaveFolderFile(file.path), damage);
            ASSERT_TRUE(tbToolFiles::Write(SaveFolderPath(file.path), m_damaged, &error)) << error;
            return;
        }
        const std::string archive = m_gl.Folder().File(file.archive ? file.archive : file.path);
        std::vector<uint8> bytes;
        ASSERT_TRUE(tbToolFiles::Read(archive, &bytes, &error)) << error;
        if (!file.archive) {
            std::vector<uint8> swapped;
            if (damage == kDamage_Swap) {
                ASSERT_TRUE(tbToolFiles::Read(m_gl.Folder().File(file.swapWith), &swapped, &error)) << error;
            }
            m_gl.Folder().WriteFile(file.path, damage == kDamage_Swap ? swapped : Damaged(bytes, damage));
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
    /// go on; a load-error prompt is answered once it has been seen, closed directly or, with
    /// `answerKey`, by that key pressed and let go again and again, as a player would.
    void Boot(int32 answerKey = SDL_SCANCODE_UNKNOWN) {
        // The boot world's first stage: the global archives stay loaded for the whole run.
        for (const char* pak : {"global.pak", "global_vram.pak", "global_free.pak"}) {
            m_bootArchives.push_back(tbPakFile::Acquire(pak));
        }
        for (int32 stage = 1; stage <= 6; ++stage) {
            int32 promptCalls = 0;
            ASSERT_TRUE(tbWaitUntil([this, stage, answerKey, &promptCalls] {
                if (Game::OnBootStage(stage)) return true;
                if (gkMessagePrompt* prompt = Game::GetStoragePrompt()) {
                    m_promptKind = prompt->GetKind();
                    if (answerKey == SDL_SCANCODE_UNKNOWN) {
                        prompt->Close();
                    } else {
                        // A prompt that the key never closes holds the boot for good.
                        if (++promptCalls > kMostPromptCalls) return true;
                        m_keyDown = !m_keyDown;
                        m_input.Key(answerKey, m_keyDown);
                        m_input.Frame();
                    }
                }
                tbSoundManager::GetInstance().UpdateEventSystem(kStep);
                return false;
            })) << "stage "
                << stage;
            ASSERT_LE(promptCalls, kMostPromptCalls) << "the prompt never answered the key";
        }
        RunUntil(Game::kSplashState);
    }

    void RunUntil(int32 state) {
        for (int32 i = 0; i < kMostFrames && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i) {
            Frame();
        }
    }

    /// The kept file of the save folder, as it was when it was kept.
    void ExpectKept(const FileCase& file) {
        std::vector<uint8> kept;
        std::string error;
        ASSERT_TRUE(tbToolFiles::Read(SaveFolderPath(file.keptAs), &kept, &error))
            << file.path << " was not kept as " << file.keptAs << ": " << error;
        EXPECT_EQ(kept, m_damaged) << file.keptAs << " holds another file";
    }

    static constexpr f32 kStep = 1.0f / 60.0f;
    static constexpr int32 kMostFrames = 240;
    /// Far more of the boot stage's calls than the prompt takes to open and close.
    static constexpr int32 kMostPromptCalls = 2000;
    /// Four seconds of play: the fighters of a gym meet and push, and the HUD fills.
    static constexpr int32 kFramesOfPlay = 240;
    static constexpr int32 kFramesOfMenu = 30;
    tbGLTestContext m_gl;
    tbInputTestScope m_input;
    int32 m_promptKind = 0;
    bool m_keyDown = false;
    std::vector<tbPakFile*> m_bootArchives;
    std::vector<uint8> m_damaged;
};

TEST_P(DamagedDataTest, TheGameGoesOnOrNamesTheFile) {
    const FileCase& file = *GetParam().file;
    DamageFile(file, GetParam().damage);
    tbLogCapture log;
    Boot();
    ASSERT_EQ(tbGameFlow::GetState(), Game::kSplashState) << log.Text();
    if (file.state != kBootOnly) {
        tbGameFlow::ChangeState(file.state, kTransition_BoxOpen, kTransition_BoxClose);
        RunUntil(file.state);
        EXPECT_EQ(tbGameFlow::GetState(), file.state);
    }
    const bool plays = file.state >= 0 && g_gameStates[file.state].worldType == kWorldType_Gameplay;
    for (int32 i = 0; i < (plays ? kFramesOfPlay : kFramesOfMenu); ++i) Frame();

    EXPECT_TRUE(log.Contains(file.path) || (file.archive && log.Contains(file.archive)))
        << "the log never names the file:\n"
        << log.Text();
    const DataFaultNotice* notice = DataFaultNotice::GetShown();
    if (file.outcome == kOutcome_Notice) {
        ASSERT_NE(notice, nullptr) << log.Text();
        EXPECT_NE(std::strstr(notice->GetText(), file.path), nullptr) << notice->GetText();
    } else {
        EXPECT_EQ(notice, nullptr) << (notice ? notice->GetText() : "");
    }
    if (file.outcome == kOutcome_SavePrompt) {
        EXPECT_EQ(m_promptKind, gkMessagePrompt::kKind_LoadError) << log.Text();
    }
    if (!file.keptAs) return;
    // The save is kept before its first write: one is made now, as play would.
    if (file.outcome == kOutcome_SavePrompt) g_saveManager.Save(false);
    ASSERT_TRUE(tbWaitUntil([] { return g_saveManager.GetPendingWrites() == 0; }));
    ExpectKept(file);
}

INSTANTIATE_TEST_SUITE_P(EveryFileKind, DamagedDataTest, ::testing::ValuesIn(AllCases()), CaseName);

/// A save with its check line and its sealed mark taken out and a value edited reads as a
/// settings text should: only the missing check line tells it from the player's own.
class DamagedSaveTest : public DamagedDataTest {};

TEST_F(DamagedSaveTest, ASaveWithoutItsCheckLineAndAValueEditedIsKeptAndThePlayerTold) {
    const std::vector<uint8> whole = SaveFolderFile(SaveManager::kSaveFileName);
    std::string text(whole.begin(), whole.end());
    for (const char* key : {"\nuSaveCheck=", "\nuSealed="}) {
        const size_t line = text.find(key);
        ASSERT_NE(line, std::string::npos) << key;
        text.erase(line + 1, text.find('\n', line + 1) - line);
    }
    const size_t money = text.find("\nuPlayerMoney_1=4321\n");
    ASSERT_NE(money, std::string::npos);
    text[money + std::strlen("\nuPlayerMoney_1=432")] = '9';
    m_damaged.assign(text.begin(), text.end());
    std::string error;
    ASSERT_TRUE(tbToolFiles::Write(SaveFolderPath(SaveManager::kSaveFileName), m_damaged, &error)) << error;

    tbLogCapture log;
    Boot();
    ASSERT_EQ(tbGameFlow::GetState(), Game::kSplashState) << log.Text();
    EXPECT_TRUE(log.Contains("\"saveData.bin\" is damaged: it has no check line")) << log.Text();
    EXPECT_EQ(m_promptKind, gkMessagePrompt::kKind_LoadError) << log.Text();
    EXPECT_NE(g_saveRecord.rSaveSlots[0].uPlayerMoney, 4329u) << "the edited value was taken";
    g_saveManager.Save(false);
    ASSERT_TRUE(tbWaitUntil([] { return g_saveManager.GetPendingWrites() == 0; }));
    for (const FileCase& file : kFiles) {
        if (std::strcmp(file.path, SaveManager::kSaveFileName) == 0) ExpectKept(file);
    }
}

/// The load-error prompt at boot, answered from the keyboard by the key it names: Escape
/// gives up the read and the boot goes on from the defaults, the damaged save kept.
class DamagedSaveKeyTest : public DamagedDataTest {};

TEST_F(DamagedSaveKeyTest, EscapeLeavesTheLoadErrorPrompt) {
    const FileCase* save = nullptr;
    for (const FileCase& file : kFiles) {
        if (std::strcmp(file.path, SaveManager::kSaveFileName) == 0) save = &file;
    }
    ASSERT_NE(save, nullptr);
    DamageFile(*save, kDamage_Flip);
    tbLogCapture log;
    Boot(SDL_SCANCODE_ESCAPE);
    ASSERT_EQ(tbGameFlow::GetState(), Game::kSplashState) << log.Text();
    EXPECT_EQ(m_promptKind, gkMessagePrompt::kKind_LoadError) << log.Text();
    EXPECT_EQ(Game::GetStoragePrompt(), nullptr);
    g_saveManager.Save(false);
    ASSERT_TRUE(tbWaitUntil([] { return g_saveManager.GetPendingWrites() == 0; }));
    ExpectKept(*save);
}

/// The message's way out, taken with Return: the title without its pages ends the game, a level
/// without its level file goes back to the title.
class DamagedDataWayOutTest : public DamagedDataTest {
protected:
    void PressReturn() {
        m_input.Key(SDL_SCANCODE_RETURN, true);
        Frame();
        m_input.Key(SDL_SCANCODE_RETURN, false);
        Frame();
    }
    void EnterDamaged(const char* name, int32 damage) {
        const FileCase* file = nullptr;
        for (const FileCase& c : kFiles) {
            if (std::strcmp(c.name, name) == 0) file = &c;
        }
        ASSERT_NE(file, nullptr) << name;
        DamageFile(*file, damage);
        Boot();
        tbGameFlow::ChangeState(file->state, kTransition_BoxOpen, kTransition_BoxClose);
        RunUntil(file->state);
        for (int32 i = 0; i < kFramesOfMenu; ++i) Frame();
        ASSERT_NE(DataFaultNotice::GetShown(), nullptr);
    }
};

TEST_F(DamagedDataWayOutTest, TheTitleWithoutItsPagesQuitsOnReturn) {
    EnterDamaged("TitleLayout", kDamage_Zero);
    // Every line of the message within the 40 units of the screen, the file's line broken.
    const tbTextComponent* text = DataFaultNotice::GetShown()->GetTextComponent();
    EXPECT_GE(text->GetLineCount(), 4);
    for (int32 line = 0; line < text->GetLineCount(); ++line) EXPECT_LE(text->GetLineWidth(line), 38.0f) << line;
    tbMain::ClearQuitRequest();
    PressReturn();
    EXPECT_TRUE(tbMain::IsQuitRequested());
    tbMain::ClearQuitRequest();
}

TEST_F(DamagedDataWayOutTest, ALevelWithoutItsLevelFileGoesBackToTheTitleOnReturn) {
    EnterDamaged("FirstStageLevel", kDamage_Cut);
    PressReturn();
    RunUntil(GAMESTATE_MENU_TITLE);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_TITLE);
    EXPECT_EQ(DataFaultNotice::GetShown(), nullptr);
}

}  // namespace

}  // namespace DamagedDataTests
