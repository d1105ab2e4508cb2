#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/tbCommandLine.h"
#include "data/tbFileReader.h"
#include "data/tbPakFile.h"
#include "platform/tbRemoteStorage.h"
#include "tbLogCapture.h"
#include "tbPakWriter.h"
#include "tbTempFolder.h"

namespace tbFileReaderTests {

namespace {

void LoadPak(const tbTempFolder& folder, const char* name,
             const std::vector<std::pair<std::string, std::string>>& files, bool copy) {
    tbPakWriter writer;
    std::string error;
    for (const auto& file : files) ASSERT_TRUE(writer.AddFile(file.first, file.second, copy, &error));
    folder.WriteFile(name, writer.Build());
}

class SaveFolder {
public:
    explicit SaveFolder(const char* name, std::vector<const char*> switches = {}) {
        m_args.push_back(const_cast<char*>("game"));
        for (const char* s : switches) m_args.push_back(const_cast<char*>(s));
        tbCommandLine::Set(int32(m_args.size()), m_args.data());
        tbFileReader::SetSaveFolderName(name);
        tbFileReader::InitSaveFolder();
    }
    ~SaveFolder() {
        tbCommandLine::Set(0, nullptr);
        tbFileReader::InitSaveFolder();  // switches off again
    }

private:
    std::vector<char*> m_args;
};

bool WriteSave(const char* name, const std::string& text, int32 mode = tbFileReader::kMode_WriteSave) {
    tbFileReader writer;
    if (!writer.Open(name, mode, false)) return false;
    const bool wrote = writer.Write(text.data(), int32(text.size()));
    return writer.Close() && wrote;
}

size_t OpenFileCount() {
    size_t count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir)) ++count;
        closedir(dir);
    }
    return count;
}

/// Stands in for the system's flush: notes what each flush was of and what the target file
/// held at that moment, and fails the flushes it is told to.
struct FlushWatch {
    struct Flush {
        bool folder;
        std::string target;
    };
    static std::string s_target;
    static bool s_failFiles, s_failFolders;
    static std::vector<Flush> s_flushes;

    explicit FlushWatch(const std::string& target) {
        s_target = target;
        s_failFiles = s_failFolders = false;
        s_flushes.clear();
        tbFileReader::SetSyncFunction(&Sync);
    }
    ~FlushWatch() { tbFileReader::SetSyncFunction(nullptr); }

    static int32 Sync(int32 fd) {
        struct stat info;
        const bool folder = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
        std::ifstream in(s_target, std::ios::binary);
        s_flushes.push_back({folder, std::string(std::istreambuf_iterator<char>(in), {})});
        if (folder ? s_failFolders : s_failFiles) {
            errno = EIO;
            return -1;
        }
        return fsync(fd);
    }
};
std::string FlushWatch::s_target;
bool FlushWatch::s_failFiles = false;
bool FlushWatch::s_failFolders = false;
std::vector<FlushWatch::Flush> FlushWatch::s_flushes;

}  // namespace

TEST(tbFileReader, ReadAllFromDiskGivesAnAlignedBufferAndAnEmptyFileLogs) {
    tbTempFolder folder;
    folder.WriteFile("data.bin", std::string("hello world"));
    folder.WriteFile("empty.bin", std::string());
    tbFileReader reader;
    const char* data = static_cast<const char*>(reader.ReadAll("data.bin", __FILE__, __LINE__, false));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % tbFileReader::kBufferAlignment, 0u);
    EXPECT_EQ(std::string(data, reader.GetFileSize()), "hello world");
    EXPECT_EQ(reader.GetState(), tbFileReader::kState_Held);
    EXPECT_FALSE(tbFileReader::LastReadFromArchive());
    reader.ReleaseReadAll();

    tbLogCapture log;
    EXPECT_NE(reader.ReadAll("empty.bin", __FILE__, __LINE__, false), nullptr);
    EXPECT_EQ(reader.GetFileSize(), 0u);
    EXPECT_TRUE(log.Contains("read error: \"empty.bin\""));
    EXPECT_EQ(reader.ReadAll("missing.bin", __FILE__, __LINE__, false), nullptr);
}

TEST(tbFileReader, ArchiveEntriesServeInPlaceOrAsACopyThenTheDiskAfterRelease) {
    tbTempFolder folder;
    LoadPak(folder, "inplace.pak", {{"a.txt", "archive a"}}, false);
    LoadPak(folder, "copy.pak", {{"b.txt", "archive b"}}, true);
    folder.WriteFile("a.txt", std::string("disk a"));
    tbPakFile* inPlace = tbPakFile::Acquire("inplace.pak");
    tbPakFile* copy = tbPakFile::Acquire("copy.pak");
    ASSERT_TRUE(inPlace && copy);

    tbFileReader reader;
    const uint8* a = static_cast<const uint8*>(reader.ReadAll("a.txt", __FILE__, __LINE__, true));
    EXPECT_TRUE(tbFileReader::LastReadFromArchive());
    EXPECT_TRUE(a > inPlace->GetBlock() && a < inPlace->GetBlock() + 128);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a), reader.GetFileSize()), "archive a");
    reader.ReleaseReadAll();  // never frees archive memory

    const char* b = static_cast<const char*>(reader.ReadAll("b.txt", __FILE__, __LINE__, true));
    EXPECT_FALSE(tbFileReader::LastReadFromArchive());
    EXPECT_EQ(std::string(b, reader.GetFileSize()), "archive b");
    EXPECT_TRUE(tbFileReader::IsAvailable("b.txt"));
    EXPECT_FALSE(tbFileReader::Exists("b.txt"));
    EXPECT_EQ(reader.GetFileSizeByPath("b.txt"), 9u);
    reader.ReleaseReadAll();

    tbPakFile::Release(inPlace);
    tbPakFile::Release(copy);
    const char* disk = static_cast<const char*>(reader.ReadAll("a.txt", __FILE__, __LINE__, true));
    EXPECT_EQ(std::string(disk, reader.GetFileSize()), "disk a");
    EXPECT_FALSE(tbFileReader::IsAvailable("b.txt"));
}

TEST(tbFileReader, ReadAllToExistingBufTakesFilesThatFillTheBufferExactly) {
    tbTempFolder folder;
    LoadPak(folder, "t.pak", {{"packed.bin", "12345678"}}, false);
    folder.WriteFile("loose.bin", std::string("abcdefgh"));
    tbPakFile* pak = tbPakFile::Acquire("t.pak");
    char buffer[12];
    std::memset(buffer, 'z', sizeof(buffer));
    tbFileReader reader;
    ASSERT_TRUE(reader.ReadAllToExistingBuf("packed.bin", __FILE__, __LINE__, true, buffer, 8));
    EXPECT_EQ(std::string(buffer, 8), "12345678");
    ASSERT_TRUE(reader.ReadAllToExistingBuf("packed.bin", __FILE__, __LINE__, true, buffer, 12));
    EXPECT_EQ(std::string(buffer, 12), std::string("12345678\0\0\0\0", 12));
    ASSERT_TRUE(reader.ReadAllToExistingBuf("loose.bin", __FILE__, __LINE__, true, buffer, 8));
    EXPECT_EQ(std::string(buffer, 8), "abcdefgh");
    EXPECT_FALSE(reader.ReadAllToExistingBuf("missing.bin", __FILE__, __LINE__, false, buffer, 8));
    tbPakFile::Release(pak);
}

TEST(tbFileReaderDeathTest, MisuseAndMissingRequiredFilesAreFatal) {
    tbTempFolder folder;
    folder.WriteFile("nine.bin", std::string("123456789"));
    char buffer[8];
    struct Case {
        const char* regex;
        void (*run)(char*);
    } cases[] = {
        {"!assertIfNoFile.*ReadAll\\(ERROR\\) Could not open file \"gone\"",
         [](char*) {
             tbFileReader r;
             r.ReadAll("gone", __FILE__, __LINE__, true);
         }},
        {"m_fileSize <= destBufSize",
         [](char* b) {
             tbFileReader r;
             r.ReadAllToExistingBuf("nine.bin", __FILE__, __LINE__, true, b, 8);
         }},
        {"IsValid\\(\\)",
         [](char* b) {
             tbFileReader r;
             r.Read(b, 1);
         }},
        {"m_readAll",
         [](char*) {
             tbFileReader r;
             r.ReleaseReadAll();
         }},
        {"strlen\\( filename \\) < kMaxFileLength",
         [](char*) {
             tbFileReader r;
             r.Open(std::string(2048, 'a').c_str(), 0, false);
         }},
    };
    for (const Case& c : cases) EXPECT_EXIT(c.run(buffer), ::testing::ExitedWithCode(255), c.regex);
}

TEST(tbFileReader, StreamsReadExactlyAndZeroByteReadsFail) {
    tbTempFolder folder;
    folder.WriteFile("s.bin", std::string("abcdef"));
    tbFileReader reader;
    ASSERT_TRUE(reader.Open("s.bin", tbFileReader::kMode_ReadData, true));
    EXPECT_EQ(reader.GetSize(), 6u);
    char part[4] = {};
    EXPECT_TRUE(reader.Read(part, 4));
    EXPECT_EQ(std::string(part, 4), "abcd");
    tbLogCapture log;
    EXPECT_FALSE(reader.Read(part, 4));  // only two bytes left
    EXPECT_FALSE(reader.Read(part, 0));
    EXPECT_TRUE(log.Contains("read error: \"s.bin\""));
    EXPECT_TRUE(reader.Close());
    EXPECT_FALSE(reader.IsValid());
}

TEST(tbFileReader, WritesReachTheDiskBeforeTheRenameAndTheFolderAfterIt) {
    tbTempFolder folder;
    SaveFolder save("Flushed");
    const struct {
        int32 mode;
        std::string path;
    } cases[] = {
        {tbFileReader::kMode_WriteSave, std::string(tbFileReader::GetSaveFolder()) + "slot.bin"},
        {tbFileReader::kMode_WriteData, folder.File("slot.bin")},
    };
    const size_t openFiles = OpenFileCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::string name = c.path.substr(folder.Path().size() + 1);
        ASSERT_TRUE(WriteSave("slot.bin", "old", c.mode));
        FlushWatch watch(c.path);
        ASSERT_TRUE(WriteSave("slot.bin", "new", c.mode));
        ASSERT_EQ(FlushWatch::s_flushes.size(), 2u);
        EXPECT_FALSE(FlushWatch::s_flushes[0].folder);
        EXPECT_EQ(FlushWatch::s_flushes[0].target, "old");  // the data first, under its temporary name
        EXPECT_TRUE(FlushWatch::s_flushes[1].folder);
        EXPECT_EQ(FlushWatch::s_flushes[1].target, "new");  // then the rename

        // A failed flush of the data is a failed write: the old file stays.
        FlushWatch::s_failFiles = true;
        tbLogCapture log;
        EXPECT_FALSE(WriteSave("slot.bin", "lost", c.mode));
        EXPECT_EQ(folder.ReadFile(name), "new");
        EXPECT_FALSE(folder.Exists(name + ".tmp"));
        EXPECT_NE(std::string(tbFileReader::GetLastStorageError()).find("could not flush"), std::string::npos);
        EXPECT_TRUE(log.Contains("the previous file is kept"));

        // A failed flush of the folder comes after the rename: reported, the new file in place.
        FlushWatch::s_failFiles = false;
        FlushWatch::s_failFolders = true;
        EXPECT_FALSE(WriteSave("slot.bin", "newer", c.mode));
        EXPECT_EQ(folder.ReadFile(name), "newer");
        EXPECT_TRUE(log.Contains("could not flush its folder"));
    }
    EXPECT_EQ(OpenFileCount(), openFiles);  // no handle kept for a flush outlives its write
}

TEST(tbFileReader, SaveFolderNameTurnsColonsIntoDashes) {
    tbTempFolder folder;
    SaveFolder save("Title: Edition");
    const std::string expected = folder.Path() + "/Tamberlow Games/Title - Edition/";
    EXPECT_EQ(std::string(tbFileReader::GetSaveFolder()), expected);
    struct stat info;
    EXPECT_EQ(::stat(expected.c_str(), &info), 0);
}

TEST(tbFileReader, SaveWritesReplaceTheOldFileWholeOrKeepIt) {
    tbTempFolder folder;
    SaveFolder save("Saves");
    const std::string dir = std::string(tbFileReader::GetSaveFolder());
    ASSERT_TRUE(WriteSave("slot.bin", "first"));
    ASSERT_TRUE(WriteSave("slot.bin", "second version"));
    tbFileReader reader;
    ASSERT_TRUE(reader.Open("slot.bin", tbFileReader::kMode_ReadSave, false));
    EXPECT_EQ(reader.GetSize(), 14u);
    reader.Close();
    EXPECT_FALSE(folder.Exists("Tamberlow Games/Saves/slot.bin.tmp"));

    // A write that fails leaves the previous file as it was and says so.
    tbFileReader failing;
    ASSERT_TRUE(failing.Open("slot.bin", tbFileReader::kMode_WriteSave, false));
    tbLogCapture log;
    EXPECT_FALSE(failing.Write("x", 0));
    EXPECT_FALSE(failing.Close());
    EXPECT_EQ(folder.ReadFile("Tamberlow Games/Saves/slot.bin"), "second version");
    EXPECT_FALSE(folder.Exists("Tamberlow Games/Saves/slot.bin.tmp"));
    EXPECT_NE(std::string(tbFileReader::GetLastStorageError()).find("SDL: "), std::string::npos);

    // A file that cannot be replaced (a folder stands in its place) is a failed save.
    ASSERT_EQ(::mkdir((dir + "blocked.bin").c_str(), 0755), 0);
    ::mkdir((dir + "blocked.bin/inside").c_str(), 0755);
    EXPECT_FALSE(WriteSave("blocked.bin", "data"));
    EXPECT_FALSE(folder.Exists("Tamberlow Games/Saves/blocked.bin.tmp"));
}

TEST(tbFileReader, NoSaveWritePretendsEverySaveWriteSucceeds) {
    tbTempFolder folder;
    SaveFolder save("Quiet", {"-nosavewrite"});
    EXPECT_TRUE(tbFileReader::AreSaveWritesOff());
    tbFileReader writer;
    ASSERT_TRUE(writer.Open("never.bin", tbFileReader::kMode_WriteSave, true));
    EXPECT_TRUE(writer.Write("abc", 3));
    EXPECT_TRUE(writer.Close());
    EXPECT_EQ(writer.GetState(), tbFileReader::kState_Closed);
    EXPECT_FALSE(folder.Exists("Tamberlow Games/Quiet/never.bin"));
    EXPECT_FALSE(folder.Exists("Tamberlow Games/Quiet/never.bin.tmp"));
}

namespace {
class FakeCloud : public tbRemoteStorage {
public:
    bool FileExists(const char* name) override { return m_name == name; }
    int32 FileRead(const char* name, void* data, int32 size) override {
        if (m_name != name) return 0;
        const int32 n = std::min<int32>(size, int32(m_data.size()));
        std::memcpy(data, m_data.data(), size_t(n));
        return n;
    }
    bool FileWrite(const char* name, const void* data, int32 size) override {
        m_name = name;
        m_data.assign(static_cast<const char*>(data), size_t(size));
        return true;
    }
    int32 GetFileSize(const char* name) override { return m_name == name ? int32(m_data.size()) : 0; }
    std::string m_name, m_data;
};
}  // namespace

TEST(tbFileReader, CloudFilesOpenAsTheStoreAnswers) {
    tbFileReader reader;
    EXPECT_FALSE(reader.Open("cloud.bin", tbFileReader::kMode_ReadRemote, false));
    EXPECT_TRUE(reader.Open("cloud.bin", tbFileReader::kMode_WriteRemote, false));  // store missing
    EXPECT_TRUE(reader.Write("zz", 2));
    reader.Close();

    FakeCloud cloud;
    tbRemoteStorage::Set(&cloud);
    EXPECT_FALSE(reader.Open("cloud.bin", tbFileReader::kMode_ReadRemote, false));
    ASSERT_TRUE(reader.Open("cloud.bin", tbFileReader::kMode_WriteRemote, false));
    EXPECT_TRUE(reader.Write("saved", 5));
    reader.Close();
    ASSERT_TRUE(reader.Open("cloud.bin", tbFileReader::kMode_ReadRemote, false));
    EXPECT_EQ(reader.GetSize(), 5u);
    char data[8] = {};
    EXPECT_TRUE(reader.Read(data, 5));
    EXPECT_EQ(std::string(data, 5), "saved");
    EXPECT_FALSE(reader.Read(data, 8));  // a short cloud read is not a success
    reader.Close();
    tbRemoteStorage::Set(nullptr);
}

TEST(tbFileReader, StoreWarningsReachTheDebugLogOnlyWithTheSwitch) {
    tbTempFolder folder;
    {
        SaveFolder save("Quiet");
        tbFileReader::OnStoreWarningMessage(1, "ignored");
        EXPECT_FALSE(folder.Exists("Tamberlow Games/Quiet/steamDebug.log"));
    }
    SaveFolder save("Debug", {"-steamdebug"});
    tbFileReader::OnStoreWarningMessage(2, "cloud quota");
    tbFileReader::OnStoreWarningMessage(0, nullptr);
    EXPECT_EQ(folder.ReadFile("Tamberlow Games/Debug/steamDebug.log"), "[2] cloud quota\n[0] \n");
}

}  // namespace tbFileReaderTests
