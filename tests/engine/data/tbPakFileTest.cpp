#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/tbBytes.h"
#include "core/tbLogOnce.h"
#include "core/tbReferenceHash.h"
#include "data/tbFileFault.h"
#include "data/tbFileReader.h"
#include "data/tbPakFile.h"
#include "tbLogCapture.h"
#include "tbPakWriter.h"
#include "tbTempFolder.h"

namespace tbPakFileTests {

namespace {

std::vector<uint8> MakePak(const std::vector<std::pair<std::string, std::string>>& files) {
    tbPakWriter writer;
    std::string error;
    for (const auto& file : files) EXPECT_TRUE(writer.AddFile(file.first, file.second, false, &error)) << error;
    return writer.Build();
}

std::string ReadAllText(const char* path) {
    tbFileReader reader;
    const char* data = static_cast<const char*>(reader.ReadAll(path, __FILE__, __LINE__, false));
    return data ? std::string(data, reader.GetFileSize()) : std::string("<none>");
}

}  // namespace

TEST(tbPakFile, AcquireSharesOneObjectAndTheLastReleaseUnregisters) {
    tbTempFolder folder;
    folder.WriteFile("a.pak", MakePak({{"x/one.txt", "first"}, {"two.bin", "second"}}));
    tbPakFile* pak = tbPakFile::Acquire("a.pak");
    ASSERT_NE(pak, nullptr);
    EXPECT_EQ(pak->GetEntryCount(), 2u);
    EXPECT_EQ(tbBytes::ReadU32(pak->GetBlock()), 1u);  // marked fixed up
    EXPECT_EQ(tbPakFile::Acquire("a.pak"), pak);
    EXPECT_EQ(pak->GetReferenceCount(), 2);
    EXPECT_EQ(ReadAllText("x/one.txt"), "first");

    tbPakFile::Release(pak);
    EXPECT_EQ(ReadAllText("two.bin"), "second");
    tbPakFile::Release(pak);
    EXPECT_EQ(tbPakFile::GetCache().Find("a.pak"), nullptr);
    EXPECT_FALSE(tbPakFile::FindEntry("x/one.txt", nullptr));
}

TEST(tbPakFile, EmptyArchiveAndPreMarkedArchiveLoad) {
    tbTempFolder folder;
    folder.WriteFile("empty.pak", MakePak({}));
    std::vector<uint8> marked = MakePak({{"m.txt", "marked"}});
    tbBytes::WriteU32(&marked[0], 1);
    folder.WriteFile("marked.pak", marked);

    tbPakFile* empty = tbPakFile::Acquire("empty.pak");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetEntryCount(), 0u);
    tbPakFile* pre = tbPakFile::Acquire("marked.pak");
    ASSERT_NE(pre, nullptr);
    EXPECT_EQ(std::memcmp(pre->GetBlock() + 8, marked.data() + 8, marked.size() - 8), 0);
    EXPECT_EQ(ReadAllText("m.txt"), "marked");
    tbPakFile::Release(pre);
    tbPakFile::Release(empty);
}

TEST(tbPakFile, CorruptArchivesAreRefusedWithALogLine) {
    tbTempFolder folder;
    const std::vector<uint8> good = MakePak({{"f.txt", "0123456789"}});
    struct Case {
        const char* name;
        std::vector<uint8> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"short header", std::vector<uint8>(good.begin(), good.begin() + 20)});
    cases.push_back({"truncated data", std::vector<uint8>(good.begin(), good.end() - 20)});
    std::vector<uint8> count = good;
    tbBytes::WriteU32(&count[4], 0x40000000u);
    cases.push_back({"huge count", count});
    std::vector<uint8> table = good;
    tbBytes::WriteU64(&table[8], 0xFFFFFFF8u);
    cases.push_back({"table outside", table});
    std::vector<uint8> entry = good;
    tbBytes::WriteU64(&entry[32], good.size() - 8);
    cases.push_back({"entry outside", entry});
    std::vector<uint8> size = good;
    tbBytes::WriteU32(&size[tbBytes::ReadU64(&good[32])], 0xFFFFFFF0u);
    cases.push_back({"entry size", size});
    cases.push_back({"zeroed", std::vector<uint8>(good.size(), 0)});
    cases.push_back({"empty", {}});
    std::vector<uint8> version = good;
    tbBytes::WriteU32(&version[tbPakFile::kVersionOffset], tbPakFile::kVersion + 1);
    cases.push_back({"another version", version});

    for (const Case& c : cases) {
        // One file for every case: each case starts as a fresh run would.
        tbFileFault::Reset();
        tbLogOnceReset();
        folder.WriteFile("bad.pak", c.bytes);
        tbLogCapture log;
        EXPECT_EQ(tbPakFile::Acquire("bad.pak"), nullptr) << c.name;
        EXPECT_TRUE(log.Contains("\"bad.pak\" ")) << c.name << ": " << log.Text();
        EXPECT_TRUE(log.Contains("is not a usable archive")) << c.name << ": " << log.Text();
        EXPECT_FALSE(tbPakFile::FindEntry("f.txt", nullptr)) << c.name;
    }
}

TEST(tbPakFile, AnEntryWhoseBytesNoLongerMatchTheirCheckReadsAsMissing) {
    tbTempFolder folder;
    std::vector<uint8> pak = MakePak({{"f.txt", "0123456789"}, {"g.txt", "abcdef"}});
    const uint64 entry = tbBytes::ReadU64(&pak[32]);
    pak[entry + tbPakFile::kEntryHeaderSize + 3] ^= 0x20;
    folder.WriteFile("flipped.pak", pak);
    tbLogCapture log;
    tbPakFile* archive = tbPakFile::Acquire("flipped.pak");
    ASSERT_NE(archive, nullptr);
    // Told as the archive loads, before (and without) any read of the damaged file.
    EXPECT_TRUE(
        log.Contains("\"flipped.pak\" is damaged: 1 of its 2 files are not read: 1 whose bytes do not match "
                     "their check"))
        << log.Text();
    EXPECT_FALSE(log.Contains("f.txt")) << log.Text();
    EXPECT_EQ(ReadAllText("f.txt"), "<none>");
    EXPECT_FALSE(tbFileReader::IsAvailable("f.txt"));
    EXPECT_EQ(ReadAllText("g.txt"), "abcdef");
    EXPECT_TRUE(log.Contains("\"f.txt\" is damaged in the archive \"flipped.pak\"")) << log.Text();
    char told[tbFileFault::kLineLength];
    EXPECT_TRUE(tbFileFault::Find("f.txt", told, sizeof(told)));
    tbPakFile::Release(archive);
}

TEST(tbPakFile, AnEntryWithADamagedNameHashOrFlagWordIsNotRead) {
    tbTempFolder folder;
    const std::vector<uint8> good = MakePak({{"f.txt", "0123456789"}, {"g.txt", "abcdef"}});
    const uint64 entry = tbBytes::ReadU64(&good[32]);
    struct Case {
        const char* name;
        uint32 offset;
        uint32 value;
        bool restamp;  // the header's check written again, as a writer that knew the flag would
        const char* why;
    };
    const uint32 hash = tbBytes::ReadU32(&good[entry + tbPakFile::kEntryHashOffset]);
    const Case cases[] = {
        {"name hash", tbPakFile::kEntryHashOffset, hash ^ 0x00010000u, false,
         "1 whose name hash or flags do not match their check"},
        // A changed copy flag would change who owns the bytes a read is handed.
        {"copy flag", tbPakFile::kEntryFlagsOffset, tbPakFile::kEntryFlag_Copy, false,
         "1 whose name hash or flags do not match their check"},
        {"unknown flag", tbPakFile::kEntryFlagsOffset, 0x100u, true, "1 with flags this reader does not know"},
        {"reserved word", 28, 0xFFu, false, "1 whose name hash or flags do not match their check"},
    };
    for (const Case& c : cases) {
        tbFileFault::Reset();
        tbLogOnceReset();
        std::vector<uint8> pak = good;
        tbBytes::WriteU32(&pak[entry + c.offset], c.value);
        if (c.restamp)
            tbBytes::WriteU32(&pak[entry + tbPakFile::kEntryHeaderCheckOffset],
                              tbPakFile::EntryHeaderCheck(&pak[entry]));
        folder.WriteFile("bad.pak", pak);
        tbLogCapture log;
        tbPakFile* archive = tbPakFile::Acquire("bad.pak");
        ASSERT_NE(archive, nullptr) << c.name;
        EXPECT_TRUE(log.Contains(std::string("\"bad.pak\" is damaged: 1 of its 2 files are not read: ") + c.why))
            << c.name << ": " << log.Text();
        EXPECT_EQ(ReadAllText("f.txt"), "<none>") << c.name;
        EXPECT_EQ(ReadAllText("g.txt"), "abcdef") << c.name;
        tbPakFile::Release(archive);
    }
}

TEST(tbPakFile, UnloadLeavesTheOtherArchivesRecordOfASharedPath) {
    tbTempFolder folder;
    folder.WriteFile("first.pak", MakePak({{"shared.txt", "from first"}, {"a.txt", "a"}}));
    folder.WriteFile("second.pak", MakePak({{"shared.txt", "from second"}}));
    tbPakFile* first = tbPakFile::Acquire("first.pak");
    tbPakFile* second = tbPakFile::Acquire("second.pak");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(ReadAllText("shared.txt"), "from first");
    // Releasing the second archive must take its own record, not the first one found.
    tbPakFile::Release(second);
    EXPECT_EQ(ReadAllText("shared.txt"), "from first");
    tbPakFile::Release(first);
    EXPECT_EQ(ReadAllText("shared.txt"), "<none>");

    first = tbPakFile::Acquire("first.pak");
    second = tbPakFile::Acquire("second.pak");
    tbPakFile::Release(first);
    EXPECT_EQ(ReadAllText("shared.txt"), "from second");
    tbPakFile::Release(second);
}

TEST(tbPakFile, AMissingArchiveIsToldAndLeavesItsFilesMissing) {
    tbTempFolder folder;
    tbLogCapture log;
    EXPECT_EQ(tbPakFile::Acquire("missing.pak"), nullptr);
    EXPECT_TRUE(log.Contains("\"missing.pak\" is missing")) << log.Text();
}

TEST(tbPakWriter, RefusesTwoPathsOfOneHash) {
    tbPakWriter writer;
    std::string error;
    EXPECT_TRUE(writer.AddFile("same.txt", std::string("1"), false, &error));
    EXPECT_FALSE(writer.AddFile("same.txt", std::string("2"), false, &error));
    EXPECT_NE(error.find("already"), std::string::npos);
    EXPECT_EQ(writer.GetFileCount(), 1u);
}

namespace {
struct Counted : tbReferenceCounted {
    explicit Counted(const char* path, bool ok = true) : tbReferenceCounted(path), m_ok(ok) { ++s_live; }
    ~Counted() override { --s_live; }
    bool IsLoaded() const override { return m_ok; }
    bool m_ok;
    static int s_live;
};
int Counted::s_live = 0;
}  // namespace

TEST(tbReferenceHash, AssignCountsBeforeReleasingAndFailedLoadsAreNotKept) {
    tbReferenceHash<Counted> cache;
    Counted* a = cache.Acquire("a", nullptr);
    Counted* target = nullptr;
    cache.Assign(target, a);
    EXPECT_EQ(a->GetReferenceCount(), 2);
    cache.Assign(target, target);  // self-assignment keeps the object alive
    EXPECT_EQ(cache.Find("a"), a);
    cache.Assign(target, nullptr);
    EXPECT_EQ(Counted::s_live, 1);
    cache.Release(a);
    EXPECT_EQ(Counted::s_live, 0);
    EXPECT_EQ(cache.Acquire("b", nullptr, false), nullptr);
    EXPECT_EQ(cache.GetLiveCount(), 0);
    EXPECT_EQ(Counted::s_live, 0);
    cache.Release(nullptr);
}

}  // namespace tbPakFileTests
