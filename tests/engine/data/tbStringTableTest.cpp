#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/tbBytes.h"
#include "core/tbHash.h"
#include "data/tbFileReader.h"
#include "data/tbStringTable.h"
#include "data/tbStringTableFormat.h"
#include "tbLogCapture.h"
#include "tbPakWriter.h"
#include "tbStringTableWriter.h"
#include "tbTempFolder.h"

namespace tbStringTableTests {

namespace {

std::vector<uint8> Monolithic() {
    tbStringTableWriter writer({"English", "French"});
    EXPECT_TRUE(writer.AddRow("HELLO", {"Hello", "Bonjour"}, nullptr, {7, 8}));
    EXPECT_TRUE(writer.AddRow("ONLY_EN", {"Only English", ""}, nullptr));
    return writer.BuildTable();
}

void WriteSegmented(const tbTempFolder& folder) {
    ::mkdir(folder.File("loctext").c_str(), 0755);
    tbStringTableWriter master({"Key"});
    master.AddRow("START", {"START"}, nullptr);
    master.AddRow("QUIT", {"QUIT"}, nullptr);
    folder.WriteFile("loctext/menus.stm", master.BuildTable());
    struct Segment {
        const char* suffix;
        std::vector<std::string> columns;
        std::vector<std::string> start, quit;
    } segments[] = {
        {"_eng", {"Text"}, {"Start"}, {"Quit"}},
        {"_deu", {"Text"}, {"Starten"}, {""}},
        {"_jpn", {"Kanji", "Kana"}, {"開始", "かいし"}, {"終了", "しゅうりょう"}},
    };
    for (const Segment& s : segments) {
        tbStringTableWriter segment(s.columns);
        segment.AddRow("START", s.start, nullptr);
        segment.AddRow("QUIT", s.quit, nullptr);
        folder.WriteFile(std::string("loctext/menus") + s.suffix + ".stl", segment.BuildSegment());
    }
}

}  // namespace

TEST(tbStringTable, MonolithicTablesPickTheLanguagesColumn) {
    tbTempFolder folder;
    folder.WriteFile("menus.stb", Monolithic());
    tbStringTable table;
    EXPECT_STREQ(table.GetString(" "), " ");
    EXPECT_EQ(table.GetString("HELLO"), nullptr);
    EXPECT_EQ(table.FindRow("HELLO"), 0);

    table.Load("menus.stb", 1);
    ASSERT_TRUE(table.IsLoaded());
    EXPECT_FALSE(table.IsSegmented());
    EXPECT_STREQ(table.GetString("HELLO"), "Bonjour");
    EXPECT_STREQ(table.GetEnglishString("HELLO"), "Hello");
    EXPECT_STREQ(table.GetString("ONLY_EN"), "ERR3: No string");
    EXPECT_STREQ(table.GetString("MISSING"), "ERR1: No string");
    EXPECT_STREQ(table.GetStringByHash(tbHash::HashString("HELLO")), "Bonjour");
    EXPECT_EQ(table.GetStringByHash(0), std::string("ERR1: No string"));
    EXPECT_STREQ(table.GetRowText(1), "Only English");
    EXPECT_EQ(table.GetRowCount(), 2u);
    table.SetShowMissing(false);
    EXPECT_EQ(table.GetString("ONLY_EN"), nullptr);
    table.RefreshLanguage(3);  // no German column
    EXPECT_STREQ(table.GetString("HELLO"), "ERR2: No string");
    EXPECT_EQ(table.GetFormat()->GetCellValue(0, 1), 8u);
    EXPECT_EQ(table.GetFormat()->GetCellValue(2, 0), 0u);
    EXPECT_EQ(tbStringTableFormat::IsErrorString(table.GetString("HELLO")), 2);
    EXPECT_EQ(tbStringTableFormat::IsErrorString("Hello"), 0);
}

TEST(tbStringTable, SegmentedTablesReadTheLanguageAndEnglishSegments) {
    tbTempFolder folder;
    WriteSegmented(folder);
    char name[64];
    tbStringTableFormat::GetLocalizedSegmentName(name, "loctext/menus.stb", sizeof(name), 3);
    EXPECT_STREQ(name, "loctext/menus_deu.stl");

    tbStringTable table;
    table.Load("loctext/menus.stb", 3);
    ASSERT_TRUE(table.IsSegmented());
    EXPECT_STREQ(table.GetString("START"), "Starten");
    EXPECT_STREQ(table.GetString("QUIT"), "ERR3: No string");
    EXPECT_STREQ(table.GetEnglishString("QUIT"), "Quit");
    EXPECT_STREQ(table.GetRowText(1), "QUIT");

    table.RefreshLanguage(5);
    EXPECT_STREQ(table.GetString("START"), "開始");
    // Kana shares the kanji segment: nothing is read again, column 1 answers.
    std::remove(folder.File("loctext/menus_jpn.stl").c_str());
    table.RefreshLanguage(6);
    EXPECT_STREQ(table.GetString("QUIT"), "しゅうりょう");

    // Every handle of the path shares the resource and sees the replaced segment.
    tbStringTable other;
    other.Load("loctext/menus.stb", 6);
    EXPECT_EQ(other.GetFormat(), table.GetFormat());
    EXPECT_EQ(other.GetFormat()->GetReferenceCount(), 2);
}

TEST(tbStringTable, SegmentsComeFromTheLanguageArchive) {
    tbTempFolder folder;
    WriteSegmented(folder);
    tbStringTableWriter french({"Text"});
    french.AddRow("START", {"Commencer"}, nullptr);
    french.AddRow("QUIT", {"Quitter"}, nullptr);
    tbPakWriter pak;
    ASSERT_TRUE(pak.AddFile("loctext/menus_fra.stl", french.BuildSegment(), false, nullptr));
    folder.WriteFile("loctext_fra.pak", pak.Build());

    tbStringTable table;
    table.Load("loctext/menus.stb", 0);
    EXPECT_STREQ(table.GetString("START"), "Start");
    table.RefreshLanguage(1);
    EXPECT_STREQ(table.GetString("QUIT"), "Quitter");
    EXPECT_FALSE(tbFileReader::IsAvailable("loctext/menus_fra.stl"));  // archive released again
}

TEST(tbStringTableFormat, ALooseFileMayFillItsBufferExactly) {
    tbTempFolder folder;
    const std::vector<uint8> bytes = Monolithic();
    folder.WriteFile("exact.stb", bytes);
    std::vector<uint8> buffer(bytes.size());
    tbStringTableFormat::BufferDesc desc{buffer.data(), nullptr, nullptr, uint32(buffer.size()), 0};
    tbStringTableFormat* table = tbStringTableFormat::Acquire("exact.stb", &desc, nullptr, 0);
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table->GetStringByColumnName(table->FindRow("HELLO"), "French"), "Bonjour");
    EXPECT_TRUE(table->HasCell(0, 1));
    EXPECT_TRUE(table->HasCell(1, 1));  // empty, but show-missing is off
    table->SetShowMissing(true);
    EXPECT_FALSE(table->HasCell(1, 1));
    EXPECT_FALSE(table->HasCell(2, 0));
    tbStringTableFormat::Release(table);
}

TEST(tbStringTableFormat, DamagedTablesAreRefused) {
    const std::vector<uint8> good = Monolithic();
    std::vector<uint8> copy = good;
    ASSERT_TRUE(tbStringTableFormat::ValidateMaster(copy.data(), uint32(copy.size())));
    struct Case {
        const char* name;
        size_t at;
        uint32 value;
        size_t cut;
    } cases[] = {
        {"cut header", 0, 0, good.size() - 40}, {"cut strings", 0, 0, 3},
        {"no row buckets", 36, 0, 0},           {"huge rows", 8, 0x10000000, 0},
        {"texts outside", 24, 0xFFFFFF00u, 0},  {"bucket table outside", 40, 0xFFFFFF00u, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8> bad = good;
        if (c.cut)
            bad.resize(bad.size() - c.cut);
        else
            tbBytes::WriteU32(&bad[c.at], c.value);
        EXPECT_FALSE(tbStringTableFormat::ValidateMaster(bad.data(), uint32(bad.size()))) << c.name;
    }
    // An entry naming a row past the end.
    std::vector<uint8> index = good;
    const uint64 table = tbBytes::ReadU64(&index[40]);
    const uint32 bucketCount = tbBytes::ReadU32(&index[36]);
    for (uint32 b = 0; b < bucketCount; ++b) {
        const uint64 bucket = tbBytes::ReadU64(&index[table + 8 * b]);
        if (tbBytes::ReadU32(&index[bucket + 4]))
            tbBytes::WriteU32(&index[bucket + tbBytes::ReadU64(&index[bucket + 8])], 9);
    }
    EXPECT_FALSE(tbStringTableFormat::ValidateMaster(index.data(), uint32(index.size())));

    tbTempFolder folder;
    std::vector<uint8> cut(good.begin(), good.end() - 3);
    folder.WriteFile("bad.stb", cut);
    tbLogCapture log;
    tbStringTable handle;
    handle.Load("bad.stb", 0);
    EXPECT_FALSE(handle.IsLoaded());
    EXPECT_EQ(handle.GetString("HELLO"), nullptr);
    EXPECT_TRUE(log.Contains("\"bad.stb\" is not a valid string table: damaged")) << log.Text();
}

TEST(tbStringTable, AMissingTableIsLoggedAndItsKeysReadAsMissing) {
    tbTempFolder folder;
    // A "loctext" table loaded without a descriptor is read as segments: a monolithic file
    // there (whose preload failed) gives no segments to read.
    ::mkdir(folder.File("loctext").c_str(), 0755);
    folder.WriteFile("loctext/menus.stb", Monolithic());
    const struct {
        const char* path;
        const char* logged;
    } cases[] = {
        {"nothing.stb", "could not read nothing.stb"},
        {"loctext/menus.stb", "could not read loctext/menus_eng.stl"},
    };
    for (const auto& c : cases) {
        tbLogCapture log;
        tbStringTable handle;
        handle.Load(c.path, 0);
        EXPECT_FALSE(handle.IsLoaded()) << c.path;
        EXPECT_EQ(handle.GetString("HELLO"), nullptr);
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
    }

    // A file larger than the buffer it was given is refused before it is read.
    std::vector<uint8> small(16);
    tbStringTableFormat::BufferDesc desc{small.data(), nullptr, nullptr, uint32(small.size()), 0};
    tbLogCapture log;
    EXPECT_EQ(tbStringTableFormat::Acquire("loctext/menus.stb", &desc, nullptr, 0), nullptr);
    EXPECT_TRUE(log.Contains("more than its buffer of 16")) << log.Text();
}

TEST(tbStringTableDeathTest, AnUnknownLanguageIsFatal) {
    EXPECT_EXIT(tbStringTableFormat::GetLanguageSuffix(12), ::testing::ExitedWithCode(255),
                "language < kLanguage_Count");
}

}  // namespace tbStringTableTests
