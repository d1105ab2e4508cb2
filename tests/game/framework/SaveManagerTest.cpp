#include "framework/SaveManager.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

#include "anim/tbAnimComponent.h"
#include "core/tbCommandLine.h"
#include "data/tbFileReader.h"
#include "data/tbFileSettings.h"
#include "framework/AssetManager.h"
#include "framework/SaveHooks.h"
#include "framework/SaveRecord.h"
#include "framework/SaveStorage.h"
#include "platform/tbRemoteStorage.h"
#include "platform/tbStoreClient.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbRenderTarget.h"
#include "system/tbPlatform.h"
#include "system/tbStorageErrorReporter.h"
#include "system/tbStore.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSampleBundles.h"
#include "tbSampleDataCopy.h"
#include "tbTempFolder.h"
#include "text/tbFont.h"
#include "text/tbTextComponent.h"
#include "tbWait.h"

namespace SaveManagerTests {

namespace {

std::string SavePath(const char* name) { return std::string(tbFileReader::GetSaveFolder()) + name; }

bool FileExists(const char* name) { return std::ifstream(SavePath(name)).good(); }

std::string ReadSaveFile(const char* name) {
    std::ifstream in(SavePath(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteSaveFile(const char* name, const std::string& bytes) {
    std::ofstream out(SavePath(name), std::ios::binary | std::ios::trunc);
    out << bytes;
}

/// A save text with its check line, as the game writes every save.
std::string Sealed(const std::string& text) {
    tbFileSettings settings;
    EXPECT_EQ(tbFileSettings::kRead_Ok, settings.ReadBuffer(text.data(), uint32(text.size())));
    SealSaveText(settings);
    uint32 length = 0;
    char* built = settings.BuildText(&length);
    const std::string sealed(built, length);
    tbFileReader::FreeBuffer(built);
    return sealed;
}

/// The save-folder writes of the engine, held at the door until the test lets them through.
class BlockingStorage : public SaveStorage {
public:
    BlockingStorage() : m_entered(SDL_CreateSemaphore(0)), m_release(SDL_CreateSemaphore(0)) {}
    ~BlockingStorage() override {
        SDL_DestroySemaphore(m_entered);
        SDL_DestroySemaphore(m_release);
    }
    int32 Write(tbFileSettings& settings, const char* name, int32 mode) override {
        SDL_SemPost(m_entered);
        SDL_SemWait(m_release);
        m_writes.fetch_add(1);
        return SaveStorage::Write(settings, name, mode);
    }
    bool WaitEntered() { return SDL_SemWaitTimeout(m_entered, 10000) == 0; }
    void Release(int32 count) {
        for (int32 i = 0; i < count; ++i) SDL_SemPost(m_release);
    }
    int32 Writes() const { return m_writes.load(); }

private:
    SDL_sem* m_entered;
    SDL_sem* m_release;
    std::atomic<int32> m_writes{0};
};

/// Answers each write with the next of a list of engine results, then succeeds.
class FailingStorage : public SaveStorage {
public:
    explicit FailingStorage(std::initializer_list<int32> results) : m_results(results) {}
    int32 Write(tbFileSettings& settings, const char* name, int32 mode) override {
        const size_t n = m_next.fetch_add(1);
        if (n < m_results.size() && m_results[n] != 0) return m_results[n];
        return SaveStorage::Write(settings, name, mode);
    }

private:
    std::vector<int32> m_results;
    std::atomic<size_t> m_next{0};
};

int32 s_reportedCode = 0;
int32 RecordPrompt(int32 code) {
    s_reportedCode = code;
    return 0;
}
bool ClosePrompt(float) { return true; }

class SaveManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        tbPlatform::GetInstance().Reset();
        tbStorageErrorReporter::GetInstance().Reset();
        tbStorageErrorReporter::GetInstance().SetCallbacks(&RecordPrompt, &ClosePrompt);
        s_reportedCode = 0;
        SaveHooks::Get() = SaveHooks();
        g_saveManager.Init();
        Settle();
        g_saveManager.ResetAll();
        g_saveManager.ClearActiveSlot();
        g_saveManager.GetInputConfig().Reset();
        g_battleDataOverride = false;
    }
    void TearDown() override {
        Settle();
        SaveStorage::Install(nullptr);
        tbStorageErrorReporter::GetInstance().Reset();
        tbPlatform::GetInstance().Reset();
        SaveHooks::Get() = SaveHooks();
        g_battleDataOverride = false;
    }

    /// Waits for the save thread to finish everything queued.
    static bool WaitIdle() {
        return tbWaitUntil([] { return g_saveManager.GetPendingWrites() == 0 && !g_saveManager.IsLoadPending(); });
    }
    /// Idle, icon gone and any write error reported.
    static void Settle() {
        ASSERT_TRUE(WaitIdle());
        g_saveManager.Update(10.0f);
        g_saveManager.Update(0.0f);
        tbStorageErrorReporter::GetInstance().UpdateShownPrompt(0.0f);
    }
    static void LoadNow() {
        g_saveManager.Load(true);
        ASSERT_TRUE(WaitIdle());
        g_saveManager.Update(0.0f);
    }

    tbTempFolder m_folder;
};

TEST_F(SaveManagerTest, TenSavesWhileTheThreadIsBusyMakeOneWrite) {
    BlockingStorage storage;
    SaveStorage::Install(&storage);
    g_saveManager.Save(false);
    ASSERT_TRUE(storage.WaitEntered());
    EXPECT_EQ(1, g_saveManager.GetPendingWrites());

    for (uint32 i = 1; i <= 10; ++i) {
        g_saveRecord.uProfEntered = i;
        g_saveManager.Save(false);
    }
    EXPECT_EQ(2, g_saveManager.GetPendingWrites());

    // The icon stays while writes are pending and 0.75 s after the last save.
    g_saveManager.Update(1.0f);
    EXPECT_TRUE(g_saveManager.IsSavingIconShown());
    storage.Release(2);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(2, storage.Writes());
    g_saveManager.Update(0.5f);
    EXPECT_FALSE(g_saveManager.IsSavingIconShown());

    g_saveManager.Save(false);
    storage.Release(1);
    ASSERT_TRUE(WaitIdle());
    g_saveManager.Update(0.5f);
    EXPECT_TRUE(g_saveManager.IsSavingIconShown());
    g_saveManager.Update(0.3f);
    EXPECT_FALSE(g_saveManager.IsSavingIconShown());

    // The waiting job held the newest data.
    tbFileSettings file;
    ASSERT_EQ(0, file.Read(SaveManager::kSaveFileName, tbFileReader::kMode_ReadSave));
    EXPECT_EQ(10u, file.GetUInt("uProfEntered", 0));
}

TEST_F(SaveManagerTest, ACommittingWriteIsNotReplacedByOneThatDoesNot) {
    BlockingStorage storage;
    SaveStorage::Install(&storage);
    g_saveManager.SetActiveSlot(3);
    g_saveManager.Save(false);
    ASSERT_TRUE(storage.WaitEntered());
    g_saveManager.Save(true);
    g_saveManager.Save(false);
    g_saveManager.Save(false);
    EXPECT_EQ(3, g_saveManager.GetPendingWrites());
    g_saveManager.Save(true);  // replaces both queued writes
    EXPECT_EQ(2, g_saveManager.GetPendingWrites());
    storage.Release(2);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(2, storage.Writes());
}

TEST_F(SaveManagerTest, WriteErrorsAreReportedOnceTheWritesAreDone) {
    FailingStorage storage({tbFileSettings::kWrite_NotOpen, 0, tbFileSettings::kWrite_Failed});
    SaveStorage::Install(&storage);
    g_saveManager.Save(false);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(kSaveResult_OpenFailed, g_saveManager.GetLastWriteError());
    g_saveManager.Save(false);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(kSaveResult_OpenFailed, g_saveManager.GetLastWriteError());
    EXPECT_TRUE(FileExists(SaveManager::kSaveFileName));

    g_saveManager.Update(0.1f);  // the icon still shows: nothing reported yet
    EXPECT_EQ(0, s_reportedCode);
    g_saveManager.Update(1.0f);
    EXPECT_EQ(kSaveResult_OpenFailed, s_reportedCode);
    EXPECT_EQ(0, g_saveManager.GetLastWriteError());
    tbStorageErrorReporter::GetInstance().UpdateShownPrompt(0.0f);

    g_saveManager.SaveInput();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(kSaveResult_WriteFailed, g_saveManager.GetLastWriteError());
}

TEST_F(SaveManagerTest, LoadOutcomes) {
    struct Case {
        const char* name;
        const char* file;  // null: no file
        int32 code;
        uint32 money;    // slot 1's money after the load (defaults: 0)
        bool keptAside;  // the next save keeps the old file as kUnusableSaveFileName
        const char* log;
        uint32 zeros = 0;  // a file of this many zero bytes instead
        std::string Bytes() const { return zeros ? std::string(zeros, '\0') : std::string(file); }
    };
    const std::string kForeign = Sealed("TBFS=1\nuSaveID=5\nuPlayerMoney_1=40\n");
    const std::string kCurrent = Sealed("TBFS=1\nuSaveID=11247750\nuSaveVersion=8\nuPlayerMoney_1=40\n");
    const Case cases[] = {
        {"missing", nullptr, kSaveResult_Ok, 0, false, "Bad Save Read: Clearing save data!\n"},
        {"empty", "", kSaveResult_LoadFailed, 0, true, "Bad Save Read: Clearing save data!\n"},
        {"foreign", kForeign.c_str(), kSaveResult_LoadFailed, 0, true,
         "Save ID mismatch: loaded 5 - actual 11247750!\n"},
        {"current", kCurrent.c_str(), kSaveResult_Ok, 40, false, ""},
        // Without a check line nothing tells an edited value from the player's: a file written
        // before saves carried one, or cut short, is unusable and kept.
        {"written before the check line", "TBFS=1\nuSaveID=11247750\nuSaveVersion=8\nuPlayerMoney_1=40\n",
         kSaveResult_LoadFailed, 0, true, "it has no check line"},
        {"unsealed, truncated mid-key", "TBFS=1\nuSaveID=11247750\nuSaveVersion=8\nuPlayerMoney_1=40\nuPlayerMo",
         kSaveResult_LoadFailed, 0, true, "it has no check line"},
        // No settings text at all, or none that names a save: nothing of them is taken.
        {"zeroed", "", kSaveResult_LoadFailed, 0, true, "does not begin as a settings file", 4096},
        {"no header", "uSaveID=11247750\nuPlayerMoney_1=40\n", kSaveResult_LoadFailed, 0, true,
         "does not begin as a settings file"},
        {"cut before its check line", "TBFS=1\nuSave", kSaveResult_LoadFailed, 0, true, "it holds no save id"},
        {"a sealed file without its check line", "TBFS=1\nuSaveID=11247750\nuPlayerMoney_1=40\nuSealed=1\n",
         kSaveResult_LoadFailed, 0, true, "it does not match its check line, or has lost it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(SavePath(SaveManager::kSaveFileName).c_str());
        std::remove(SavePath(SaveManager::kUnusableSaveFileName).c_str());
        if (c.file) WriteSaveFile(SaveManager::kSaveFileName, c.Bytes());
        g_saveRecord.rSaveSlots[0].uPlayerMoney = 99;
        tbLogCapture log;
        LoadNow();
        EXPECT_EQ(c.code, g_saveManager.GetLoadResult());
        EXPECT_TRUE(g_saveManager.HasLoaded());
        EXPECT_EQ(c.money, g_saveRecord.rSaveSlots[0].uPlayerMoney);
        EXPECT_EQ(kSaveID, g_saveRecord.uSaveID);
        EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        g_saveManager.ClearLoadResult();

        g_saveManager.Save(false);
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(c.keptAside, FileExists(SaveManager::kUnusableSaveFileName));
        if (c.keptAside) {
            EXPECT_EQ(c.Bytes(), ReadSaveFile(SaveManager::kUnusableSaveFileName));
        }
        // Only the first write after the load keeps the old file.
        WriteSaveFile(SaveManager::kUnusableSaveFileName, "old");
        g_saveManager.Save(false);
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ("old", ReadSaveFile(SaveManager::kUnusableSaveFileName));
        EXPECT_FALSE(FileExists("saveData.bin.bad1"));
    }
}

TEST_F(SaveManagerTest, EveryUnusableFileIsKeptUnderANameOfItsOwn) {
    // Unreadable, foreign, foreign again: each is kept, none replaces one kept before; a good
    // file in between is replaced as usual.
    const std::string files[] = {"", "TBFS=1\nuSaveID=5\n", Sealed("TBFS=1\nuSaveID=11247750\nuSaveVersion=8\n"),
                                 "TBFS=1\nuSaveID=6\n"};
    for (const std::string& file : files) {
        WriteSaveFile(SaveManager::kSaveFileName, file);
        LoadNow();
        g_saveManager.ClearLoadResult();
        g_saveManager.Save(false);
        ASSERT_TRUE(WaitIdle());
    }
    EXPECT_EQ("", ReadSaveFile("saveData.bin.bad"));
    EXPECT_EQ("TBFS=1\nuSaveID=5\n", ReadSaveFile("saveData.bin.bad1"));
    EXPECT_EQ("TBFS=1\nuSaveID=6\n", ReadSaveFile("saveData.bin.bad2"));
    EXPECT_FALSE(FileExists("saveData.bin.bad3"));
    EXPECT_EQ(0, g_saveManager.GetLastWriteError());
    LoadNow();
    EXPECT_EQ(kSaveResult_Ok, g_saveManager.GetLoadResult());
}

/// Refuses to move the unusable file aside, as a save folder that will not rename it would.
class StuckStorage : public SaveStorage {
public:
    bool MoveAside(const char*, const char*) override { return !stuck; }
    bool stuck = true;
};

TEST_F(SaveManagerTest, AnUnusableFileThatCannotBeKeptIsNeverReplaced) {
    StuckStorage storage;
    SaveStorage::Install(&storage);
    WriteSaveFile(SaveManager::kSaveFileName, "TBFS=1\nuSaveID=5\n");
    LoadNow();
    g_saveManager.ClearLoadResult();
    g_saveManager.Save(false);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(kSaveResult_WriteFailed, g_saveManager.GetLastWriteError());
    EXPECT_EQ("TBFS=1\nuSaveID=5\n", ReadSaveFile(SaveManager::kSaveFileName));
    Settle();
    EXPECT_EQ(kSaveResult_WriteFailed, s_reportedCode);

    // The next save tries again.
    storage.stuck = false;
    g_saveManager.Save(false);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(0, g_saveManager.GetLastWriteError());
    EXPECT_NE(std::string::npos, ReadSaveFile(SaveManager::kSaveFileName).find("uSaveID=11247750"));
}

TEST_F(SaveManagerTest, ADamagedSaveIsUnusableAndKeptAside) {
    g_saveRecord.rSaveSlots[0].uPlayerMoney = 40;
    std::snprintf(g_saveRecord.rSaveSlots[0].m_rPlayerName, SaveData::kPlayerNameLength, "  Two blanks  ");
    g_saveManager.Save(false);
    ASSERT_TRUE(WaitIdle());
    const std::string whole = ReadSaveFile(SaveManager::kSaveFileName);
    ASSERT_EQ(0u, whole.rfind("TBFS=1\nuSaveCheck=", 0)) << "the seal comes first, where a cut file keeps it";
    // The whole file loads as it was written, the name's leading blanks left to the reader.
    g_saveRecord.rSaveSlots[0].uPlayerMoney = 0;
    LoadNow();
    EXPECT_EQ(kSaveResult_Ok, g_saveManager.GetLoadResult());
    EXPECT_EQ(40u, g_saveRecord.rSaveSlots[0].uPlayerMoney);

    const size_t money = whole.find("\nuPlayerMoney_1=40\n");
    ASSERT_NE(std::string::npos, money);
    std::string flipped = whole;
    flipped[money + std::strlen("\nuPlayerMoney_1=4")] ^= 0x01;  // 40 reads 41
    std::string lineLost = whole;
    lineLost.erase(money + 1, std::strlen("uPlayerMoney_1=40\n"));
    std::string sealChanged = whole;
    sealChanged[std::strlen("TBFS=1\nuSaveCheck=")] ^= 0x01;
    // Both marks of the check taken out and a value edited: nothing is left to refuse it by but
    // the missing check line.
    std::string unsealed = flipped;
    for (const char* key : {"\nuSaveCheck=", "\nuSealed="}) {
        const size_t line = unsealed.find(key);
        ASSERT_NE(std::string::npos, line) << key;
        unsealed.erase(line + 1, unsealed.find('\n', line + 1) - line);
    }
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"cut at 40,000 of 85,860 bytes", whole.substr(0, whole.size() * 40000 / 85860)},
        {"a bit flipped", flipped},
        {"a line lost", lineLost},
        {"the seal changed", sealChanged},
        {"the check line removed and a value edited", unsealed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* kept : {"saveData.bin.bad", "saveData.bin.bad1"}) std::remove(SavePath(kept).c_str());
        WriteSaveFile("saveData.bin.bad", "kept before");
        WriteSaveFile(SaveManager::kSaveFileName, c.file);
        g_saveRecord.rSaveSlots[0].uPlayerMoney = 99;
        tbLogCapture log;
        LoadNow();
        EXPECT_EQ(kSaveResult_LoadFailed, g_saveManager.GetLoadResult());
        EXPECT_EQ(0u, g_saveRecord.rSaveSlots[0].uPlayerMoney) << "the defaults, not what came before the damage";
        EXPECT_TRUE(log.Contains("\"saveData.bin\" is damaged")) << log.Text();
        g_saveManager.ClearLoadResult();
        // Kept under the next free number; the file kept before stays.
        g_saveManager.Save(false);
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ("kept before", ReadSaveFile("saveData.bin.bad"));
        EXPECT_EQ(c.file, ReadSaveFile("saveData.bin.bad1"));
        LoadNow();
        EXPECT_EQ(kSaveResult_Ok, g_saveManager.GetLoadResult()) << "the new save is whole";
    }
}

TEST_F(SaveManagerTest, LoadUpgradesAndValidates) {
    WriteSaveFile(SaveManager::kSaveFileName,
                  Sealed("TBFS=1\nuSaveID=11247750\nuSaveVersion=5\nuRelicInputType=1\nuMessagePromptsViewed=4\n"
                         "sLanguage=40\nfVolumeMusic=X3FC00000\nuPlayerType_2=77\nrBattleInputType=-16843010 3\n"
                         "fPlayTime_1=XBFF0000000000000\nuPlayerMoney_3=lots\nrStageTimes_1=X3F800000 X7FC00000\n"));
    tbLogCapture log;
    LoadNow();
    // Each value out of range or unreadable takes its default (or its bound) and says so.
    for (const char* line :
         {"sLanguage of 40 is out of range; now 11", "fVolumeMusic of 1.5 is out of range; now 1",
          "uPlayerType_2 of 77 is out of range; now 0", "fPlayTime_1 of -1 is out of range; now 0",
          "uPlayerMoney_3 holds \"lots\", which does not read", "element 1 of rStageTimes_1 is not a finite number"}) {
        EXPECT_TRUE(log.Contains(line)) << line << "\n" << log.Text();
    }
    EXPECT_EQ(0.0, g_saveRecord.rSaveSlots[0].fPlayTime);
    EXPECT_EQ(0u, g_saveRecord.rSaveSlots[2].uPlayerMoney);
    EXPECT_EQ(1.0f, g_saveRecord.rSaveSlots[0].rStageTimes[0]);
    EXPECT_EQ(0.0f, g_saveRecord.rSaveSlots[0].rStageTimes[1]);
    EXPECT_EQ(0xFu, g_saveRecord.uRelicInputType);
    EXPECT_EQ(2u, g_saveRecord.uChallengeUnlocked);
    EXPECT_EQ(0u, g_saveRecord.uMessagePromptsViewed);
    EXPECT_EQ(kSaveVersion, g_saveRecord.uSaveVersion);
    EXPECT_EQ(11, g_saveRecord.sLanguage);
    EXPECT_EQ(1.0f, g_saveRecord.fVolumeMusic);
    EXPECT_EQ(0u, g_saveRecord.rSaveSlots[1].uPlayerType);
    EXPECT_EQ(-16843010, g_saveRecord.rBattleInputType[0]);
    EXPECT_TRUE(SaveRecord::IsBattlePresetFree(g_saveRecord.rBattleInputType[0]));
    EXPECT_EQ(3, g_saveRecord.rBattleInputType[1]);
}

TEST_F(SaveManagerTest, LoadRunsOnceUnlessForced) {
    WriteSaveFile(SaveManager::kSaveFileName, Sealed("TBFS=1\nuSaveID=11247750\nuSaveVersion=8\nuProfCreated=1\n"));
    LoadNow();
    EXPECT_EQ(1u, g_saveRecord.uProfCreated);
    WriteSaveFile(SaveManager::kSaveFileName, Sealed("TBFS=1\nuSaveID=11247750\nuSaveVersion=8\nuProfCreated=2\n"));
    g_saveManager.Load(false);
    EXPECT_FALSE(g_saveManager.IsLoadPending());
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(1u, g_saveRecord.uProfCreated);
    LoadNow();
    EXPECT_EQ(2u, g_saveRecord.uProfCreated);
}

TEST_F(SaveManagerTest, InputFileChecksAndUpgradesAfterALoad) {
    struct Case {
        const char* name;
        const char* file;
        uint32 valid, validKeyboard, version;
        bool rewritten;
    };
    const Case cases[] = {
        {"missing", nullptr, 0, 0, 4, false},
        {"foreign", "TBFS=1\nuInputID=3\nuVersion=4\nbValid=1\nbValidKeyboard=1\n", 0, 1, 4, false},
        {"current", "TBFS=1\nuInputID=1942306\nuVersion=4\nbValid=1\nbValidKeyboard=1\n", 1, 1, 4, false},
        {"version 2",
         "TBFS=1\nuInputID=1942306\nuVersion=2\nbValid=1\nbValidKeyboard=1\n"
         "uInputKeyboard=1 2 3 140 5 6 7 8 9 10 11\n",
         1, 0, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(SavePath(SaveManager::kInputFileName).c_str());
        if (c.file) WriteSaveFile(SaveManager::kInputFileName, c.file);
        g_saveManager.GetInputConfig().Reset();
        g_saveManager.GetInputConfig().bValid = 1;
        LoadNow();
        ASSERT_TRUE(WaitIdle());
        const InputConfig& config = g_saveManager.GetInputConfig();
        EXPECT_EQ(c.valid, config.bValid);
        EXPECT_EQ(c.validKeyboard, config.bValidKeyboard);
        EXPECT_EQ(c.version, config.uVersion);
        if (c.rewritten) {
            EXPECT_EQ(InputConfig::kNoKey, config.uInputKeyboard[3]);
            tbFileSettings file;
            ASSERT_EQ(0, file.Read(SaveManager::kInputFileName, tbFileReader::kMode_ReadSave));
            EXPECT_EQ(4u, file.GetUInt("uVersion", 0));
            EXPECT_EQ(0u, file.GetUInt("bValidKeyboard", 9));
        }
    }
}

TEST_F(SaveManagerTest, CommitsOnlyEverReachTheActiveSlot) {
    SaveRecord* before = new SaveRecord;
    std::memcpy(static_cast<void*>(before), &g_saveRecord, sizeof(SaveRecord));
    // No slot active: a committing save stores nothing, not even past the last slot.
    EXPECT_FALSE(g_saveManager.HasActiveSlot());
    g_saveSlot.uPlayerMoney = 1234;
    g_saveManager.Save(true);
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(SaveRecordsEqual(*before, g_saveRecord));

    g_saveManager.SetActiveSlot(0);
    g_saveSlot.uPlayerMoney = 50;
    g_saveManager.Save(true);
    EXPECT_EQ(50u, g_saveRecord.rSaveSlots[0].uPlayerMoney);
    g_saveManager.ClearActiveSlot();
    EXPECT_EQ(0u, g_saveSlot.uPlayerMoney);
    g_saveSlot.uPlayerMoney = 7;
    g_saveManager.Save(true);
    EXPECT_EQ(50u, g_saveRecord.rSaveSlots[0].uPlayerMoney);
    ASSERT_TRUE(WaitIdle());
    delete before;
}

void GrantCounter() { ++s_reportedCode; }

TEST_F(SaveManagerTest, SlotSelectionRevertAndCopies) {
    int32 activations = 0;
    static int32* s_activations = nullptr;
    s_activations = &activations;
    SaveHooks::Get().onSlotActivated = [](const SaveData&) { ++*s_activations; };
    SaveHooks::Get().onCardsGranted = &GrantCounter;

    g_saveRecord.rSaveSlots[5].uPlayerMoney = 10;
    g_saveManager.SetActiveSlot(5);
    EXPECT_EQ(1, activations);
    EXPECT_EQ(5u, g_saveManager.GetActiveSlotIndex());
    g_saveSlot.uPlayerMoney = 500;
    g_saveSlot.fPlayTime = 77.0;
    g_saveSlot.uBodyTypeP2 = 3;
    g_saveManager.RevertSlot();
    EXPECT_EQ(10u, g_saveSlot.uPlayerMoney);
    EXPECT_EQ(77.0, g_saveSlot.fPlayTime);
    EXPECT_EQ(3u, g_saveSlot.uBodyTypeP2);

    g_saveSlot.uBodyType = 1;
    g_saveSlot.uBodyTypeP2 = 9;
    g_saveManager.CommitBodySettings();
    EXPECT_EQ(1u, g_saveRecord.rSaveSlots[5].uBodyType);
    EXPECT_EQ(3u, g_saveRecord.rSaveSlots[5].uBodyTypeP2);

    SaveData copy;
    g_saveManager.CopySlotOut(&copy);
    copy.fPlayTime = 1.0;
    copy.uPlayerMoney = 8;
    g_saveManager.CopySlotIn(copy);
    EXPECT_EQ(8u, g_saveSlot.uPlayerMoney);
    EXPECT_EQ(77.0, g_saveSlot.fPlayTime);

    // A committing save repairs the king's card rewards on the stored slot, on this thread.
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    g_saveSlot.rCardBattleWon = 1ull << 12;
    g_saveManager.Save(true);
    EXPECT_EQ(1, g_saveRecord.rSaveSlots[5].rCardsCollected[94]);
    EXPECT_EQ(0, g_saveSlot.rCardsCollected[94]);
    EXPECT_EQ(1, s_reportedCode);
    ASSERT_TRUE(WaitIdle());
    s_reportedCode = 0;
}

TEST_F(SaveManagerTest, DemoModeWritesOnlyTheControls) {
    tbPlatform::GetInstance().SetSavingEnabled(false);
    g_saveManager.SetActiveSlot(1);
    g_saveSlot.uPlayerMoney = 31;
    g_saveManager.Save(true);
    EXPECT_EQ(31u, g_saveRecord.rSaveSlots[1].uPlayerMoney);
    EXPECT_EQ(0, g_saveManager.GetPendingWrites());
    g_saveManager.Update(0.0f);
    EXPECT_FALSE(g_saveManager.IsSavingIconShown());
    g_saveManager.SaveInput();
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(FileExists(SaveManager::kSaveFileName));
    EXPECT_TRUE(FileExists(SaveManager::kInputFileName));
}

TEST_F(SaveManagerTest, TemporaryVersusDataIsNeverSaved) {
    g_saveRecord.sBattleStock = 3;
    g_saveManager.BackupBattleSettings();
    g_battleDataOverride = true;
    g_saveRecord.sBattleStock = 99;
    g_saveManager.Save(false);
    EXPECT_EQ(99, g_saveRecord.sBattleStock);
    ASSERT_TRUE(WaitIdle());
    tbFileSettings file;
    ASSERT_EQ(0, file.Read(SaveManager::kSaveFileName, tbFileReader::kMode_ReadSave));
    EXPECT_EQ(3, file.GetInt("sBattleStock", 0));
}

TEST_F(SaveManagerTest, AWriteCutAtAnyByteKeepsThePreviousFile) {
    g_saveRecord.rSaveSlots[0].uPlayerMoney = 111;
    g_saveManager.Save(false);
    ASSERT_TRUE(WaitIdle());
    const std::string previous = ReadSaveFile(SaveManager::kSaveFileName);
    struct stat before;
    ASSERT_EQ(0, stat(SavePath(SaveManager::kSaveFileName).c_str(), &before));

    SaveRecord* next = new SaveRecord;
    std::memcpy(static_cast<void*>(next), &g_saveRecord, sizeof(SaveRecord));
    next->rSaveSlots[0].uPlayerMoney = 222;
    tbFileSettings settings;
    WriteSaveRecord(settings, *next, nullptr);
    uint32 length = 0;
    tbFileReader::FreeBuffer(settings.BuildText(&length));

    // The file-size limit stops the disk write at exactly `limit` bytes, as a full disk or a
    // crash would.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
    for (uint32 limit = 0; limit < length; ++limit) {
        rlimit cut = saved;
        cut.rlim_cur = limit;
        ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &cut));
        const int32 result =
            SaveStorage::Get().Write(settings, SaveManager::kSaveFileName, tbFileReader::kMode_WriteSave);
        ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &saved));
        ASSERT_NE(tbFileSettings::kWrite_Ok, result) << limit;
        // Same inode, size and time: neither replaced nor touched.
        struct stat now;
        ASSERT_EQ(0, stat(SavePath(SaveManager::kSaveFileName).c_str(), &now));
        ASSERT_TRUE(now.st_ino == before.st_ino && now.st_size == before.st_size &&
                    now.st_mtim.tv_nsec == before.st_mtim.tv_nsec && now.st_mtim.tv_sec == before.st_mtim.tv_sec)
            << limit;
    }
    EXPECT_EQ(previous, ReadSaveFile(SaveManager::kSaveFileName));
    EXPECT_FALSE(FileExists("saveData.bin.tmp"));

    // Through the save thread: the failure is reported and the previous data load again.
    rlimit cut = saved;
    cut.rlim_cur = length / 2;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &cut));
    g_saveRecord.rSaveSlots[0].uPlayerMoney = 222;
    g_saveManager.Save(false);
    const bool idle = WaitIdle();
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &saved));
    std::signal(SIGXFSZ, SIG_DFL);
    ASSERT_TRUE(idle);
    EXPECT_EQ(kSaveResult_WriteFailed, g_saveManager.GetLastWriteError());
    EXPECT_FALSE(FileExists("saveData.bin.tmp"));
    LoadNow();
    EXPECT_EQ(111u, g_saveRecord.rSaveSlots[0].uPlayerMoney);
    delete next;
}

class FakeCloud : public tbStoreClient, public tbRemoteStorage {
public:
    using tbStoreClient::FileExists;
    using tbStoreClient::GetFileSize;
    bool Init() override { return true; }
    bool HasRemoteStorage() const override { return remote; }
    bool FileExists(const char* name) override {
        std::lock_guard<std::mutex> lock(mutex);
        return files.count(name) != 0;
    }
    int32 FileRead(const char* name, void* data, int32 size) override {
        std::lock_guard<std::mutex> lock(mutex);
        const std::string& file = files[name];
        const int32 n = int32(file.size()) < size ? int32(file.size()) : size;
        std::memcpy(data, file.data(), size_t(n));
        return n;
    }
    bool FileWrite(const char* name, const void* data, int32 size) override {
        std::lock_guard<std::mutex> lock(mutex);
        files[name].assign(static_cast<const char*>(data), size_t(size));
        return true;
    }
    int32 GetFileSize(const char* name) override {
        std::lock_guard<std::mutex> lock(mutex);
        return files.count(name) ? int32(files[name].size()) : 0;
    }
    bool remote = true;
    std::mutex mutex;
    std::map<std::string, std::string> files;
};

TEST_F(SaveManagerTest, CloudSavesGoThroughTheStoreWhenItOffersThem) {
    FakeCloud cloud;
    tbStoreClient::Install(&cloud);
    tbRemoteStorage::Set(&cloud);
    ASSERT_TRUE(tbStore::Init());
    tbPlatform::GetInstance().InitLanguageFromStore();
    ASSERT_TRUE(tbPlatform::GetInstance().IsCloudStorageUsable());

    cloud.files[SaveManager::kSaveFileName] = Sealed("TBFS=1\nuSaveID=11247750\nuSaveVersion=8\nuProfCreated=5\n");
    WriteSaveFile(SaveManager::kSaveFileName, Sealed("TBFS=1\nuSaveID=11247750\nuSaveVersion=8\nuProfCreated=6\n"));
    LoadNow();
    EXPECT_EQ(5u, g_saveRecord.uProfCreated);
    g_saveRecord.uProfCreated = 9;
    g_saveManager.Save(false);
    ASSERT_TRUE(WaitIdle());
    EXPECT_NE(std::string::npos, cloud.files[SaveManager::kSaveFileName].find("\nuProfCreated=9\n"));
    EXPECT_NE(std::string::npos, ReadSaveFile(SaveManager::kSaveFileName).find("uProfCreated=6"));

    // A store without remote storage: the save folder serves, and cloud saving is switched off.
    cloud.remote = false;
    cloud.files.clear();
    LoadNow();
    EXPECT_EQ(6u, g_saveRecord.uProfCreated);
    EXPECT_FALSE(tbPlatform::GetInstance().IsCloudStorageUsable());

    tbStore::Shutdown();
    tbRemoteStorage::Set(nullptr);
    tbStoreClient::Install(nullptr);
}

TEST_F(SaveManagerTest, BootSwitches) {
    g_saveRecord.uProfCreated = 4;
    char program[] = "game", noWrite[] = "-nosavewrite", clear[] = "-clearsave";
    char* argv[] = {program, noWrite, clear};
    tbCommandLine::Set(3, argv);
    g_saveManager.Init();
    g_saveManager.Save(false);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(0, g_saveManager.GetLastWriteError());
    EXPECT_FALSE(FileExists(SaveManager::kSaveFileName));
    g_saveManager.ApplyLoadedData();
    EXPECT_EQ(0u, g_saveRecord.uProfCreated);

    char* plain[] = {program};
    tbCommandLine::Set(1, plain);
    g_saveManager.Init();
}

/// The saving icon on a real device over the sample data: its animation and text in the
/// saving pass, at the top right of the screen.
class SavingIconTest : public SaveManagerTest {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleDataCopy::Fill(m_gl.Folder().Path(), &error)) << error;
        // As at boot: the asset manager holds the localized texts the icon reads.
        AssetManager::Create();
        AssetManager::GetInstance()->LoadLocalizedText();
        SaveManagerTest::SetUp();
    }
    void TearDown() override {
        SaveManagerTest::TearDown();
        g_saveManager.DestroySavingIcon();
        AssetManager::Destroy();
        tbFont::FreeAll();
    }
    /// Drawn, white and dark-grey pixels of the saving pass inside a world rectangle of the screen camera.
    struct Count {
        int32 lit = 0, white = 0, dark = 0;
        std::vector<size_t> whiteAt;
    };
    Count Draw(f32 left, f32 top, f32 right, f32 bottom) {
        tbRenderTarget::Bind(0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        tbRenderPass::RenderPass(&passSaving);
        uint32 w = 0, h = 0;
        tbRenderTarget::GetTargetSize(0, &w, &h);
        const std::vector<uint32> pixels = tbGLTestContext::ReadPixels(0, 0, int32(w), int32(h));
        const f32 perUnit = f32(w) / 40.0f;
        Count count;
        for (int32 y = int32((bottom + 12.0f) * perUnit); y < int32((top + 12.0f) * perUnit); ++y) {
            for (int32 x = int32((left + 20.0f) * perUnit); x < int32((right + 20.0f) * perUnit); ++x) {
                const size_t at = size_t(y) * w + size_t(x);
                const uint32 c = pixels[at] & 0xFFFFFFu;
                if (c != 0) ++count.lit;
                if (c == 0xFFFFFFu) {
                    ++count.white;
                    count.whiteAt.push_back(at);
                } else if (c == 0x303030u) {
                    ++count.dark;
                }
            }
        }
        return count;
    }
    // The sample icon is a ring of dark dots, one lit; it sits 0.6 left of and 0.9 below the
    // anchor (15.3, 11.3) on the 40 x 24 screen, its text 1.8 right of it; all of it moves with
    // the device's screen offset.
    f32 OffsetY() const {
        tbVector3 offset;
        m_gl.Device()->GetScreenOffset(&offset);
        return offset.y;
    }
    Count DrawIcon() { return Draw(13.8f, 11.3f + OffsetY(), 15.6f, 9.5f + OffsetY()); }
    Count DrawText() { return Draw(17.0f, 11.4f + OffsetY(), 20.0f, 10.0f + OffsetY()); }

    tbGLTestContext m_gl;
};

TEST_F(SavingIconTest, ShowsWhileAWriteIsPendingAndTurnsItsLitDot) {
    ASSERT_TRUE(g_saveManager.HasSavingIcon());
    EXPECT_STREQ(g_saveManager.GetIconText()->GetText(), "Saving");
    EXPECT_EQ(DrawIcon().dark, 0);

    BlockingStorage storage;
    SaveStorage::Install(&storage);
    g_saveManager.Save(false);
    ASSERT_TRUE(storage.WaitEntered());
    g_saveManager.Update(1.0f / 60.0f);
    g_saveManager.Update(1.0f / 60.0f);
    const Count first = DrawIcon();
    EXPECT_GT(first.dark, 0);
    EXPECT_GT(first.white, 0);
    EXPECT_GT(DrawText().lit, 0);

    // Each of the eight frames lasts 0.08 s: a tenth of a second later another dot is lit.
    for (int32 i = 0; i < 6; ++i) g_saveManager.Update(1.0f / 60.0f);
    const Count later = DrawIcon();
    EXPECT_GT(later.white, 0);
    EXPECT_NE(first.whiteAt, later.whiteAt);

    // Still shown long after the last save while the write is held; gone 0.75 s after it ends.
    g_saveManager.Update(2.0f);
    EXPECT_TRUE(g_saveManager.IsSavingIconShown());
    EXPECT_GT(DrawIcon().dark, 0);
    storage.Release(1);
    ASSERT_TRUE(WaitIdle());
    g_saveManager.Update(1.0f / 60.0f);
    EXPECT_FALSE(g_saveManager.IsSavingIconShown());
    const Count gone = DrawIcon();
    EXPECT_EQ(gone.lit, 0);
    EXPECT_EQ(DrawText().lit, 0);
}

TEST_F(SavingIconTest, LanguagesWithoutThePixelFontUseTheOtherTextAndAStillIcon) {
    const struct {
        int32 language;
        bool alternative;
    } cases[] = {{0, false}, {7, false}, {9, true}, {11, true}};
    for (const auto& c : cases) {
        tbPlatform::GetInstance().SetLanguage(c.language);
        g_saveManager.SaveInput();
        g_saveManager.Update(0.0f);
        g_saveManager.Update(0.0f);
        EXPECT_TRUE(g_saveManager.IsSavingIconShown()) << c.language;
        EXPECT_EQ(g_saveManager.GetIconAlternativeText()->IsVisible(), c.alternative) << c.language;
        EXPECT_EQ(g_saveManager.GetIconText()->IsVisible(), !c.alternative) << c.language;
        EXPECT_STREQ(g_saveManager.GetIconText()->GetText(), "Saving");  // the table follows the language
        const int32 frame = g_saveManager.GetIconAnim()->GetFrame();
        g_saveManager.Update(0.2f);
        EXPECT_EQ(g_saveManager.GetIconAnim()->GetFrame() == frame, c.alternative) << c.language;
        Settle();
    }
}

TEST_F(SaveManagerTest, WithoutTheGamesTextsTheIconShowsNoText) {
    tbGLTestContext gl;
    std::string error;
    ASSERT_TRUE(tbSampleBundles::Write(gl.Folder().Path(), &error)) << error;  // the icon's animation only
    tbLogCapture log;
    g_saveManager.Update(0.0f);
    ASSERT_TRUE(g_saveManager.HasSavingIcon());
    EXPECT_STREQ(g_saveManager.GetIconText()->GetText(), "");
    EXPECT_TRUE(log.Contains("the saving icon shows no text")) << log.Text();
    g_saveManager.DestroySavingIcon();
    tbFont::FreeAll();
}

TEST(SaveManagerDeathTest, SlotIndexIsBounded) {
    EXPECT_EXIT(g_saveManager.SetActiveSlot(20), ::testing::ExitedWithCode(255),
                "m_uActiveSlotIndex < \\(kSaveSlot_Count\\+DEBUG_SLOT_COUNT\\)");
    EXPECT_EXIT(g_saveManager.GetSlot(20), ::testing::ExitedWithCode(255), "uSlotIndex <");
}

}  // namespace

}  // namespace SaveManagerTests
