// The animation list an archive carries: written by our pak writer, read back from the
// archive it lies in, and damaged lists refused whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/tbBytes.h"
#include "data/tbAnimList.h"
#include "data/tbFileReader.h"
#include "data/tbPakFile.h"
#include "tbAnimListWriter.h"
#include "tbLogCapture.h"
#include "tbPakWriter.h"

namespace tbAnimListTests {

namespace {

/// An archive adopted from the writer's bytes.
tbPakFile* Adopt(const char* name, const tbPakWriter& writer) {
    const std::vector<uint8> bytes = writer.Build();
    void* block = tbFileReader::AllocBuffer(uint32(bytes.size()));
    std::memcpy(block, bytes.data(), bytes.size());
    return new tbPakFile(name, block, uint32(bytes.size()));
}

}  // namespace

TEST(tbAnimList, ReadsTheListOfItsOwnArchive) {
    std::string error;
    tbPakWriter first;
    ASSERT_TRUE(first.AddFile("objects/crate.anb", std::string("crate"), false, &error)) << error;
    ASSERT_TRUE(first.AddFile("objects/rock.anb", std::string("rock"), false, &error)) << error;
    ASSERT_TRUE(first.AddAnimList({{"objects/crate.anb", 1}, {"enemies/bat.anb", 5}, {"objects/skip.anb", -1}}, &error))
        << error;
    tbPakWriter second;
    ASSERT_TRUE(second.AddAnimList({{"npcs/baker.anb", 3}}, &error)) << error;
    tbPakFile* a = Adopt("first.pak", first);
    tbPakFile* b = Adopt("second.pak", second);
    ASSERT_TRUE(a->IsLoaded() && b->IsLoaded());

    tbAnimList list;
    ASSERT_TRUE(list.Read(*a, "first.pak"));
    ASSERT_EQ(3u, list.GetCount());
    EXPECT_STREQ("objects/crate.anb", list.GetEntry(0).name);
    EXPECT_EQ(1, list.GetEntry(0).paletteMode);
    EXPECT_STREQ("enemies/bat.anb", list.GetEntry(1).name);
    EXPECT_EQ(5, list.GetEntry(1).paletteMode);
    EXPECT_EQ(-1, list.GetEntry(2).paletteMode);
    // Both archives register the list under one path; each reads its own.
    ASSERT_TRUE(list.Read(*b, "second.pak"));
    ASSERT_EQ(1u, list.GetCount());
    EXPECT_STREQ("npcs/baker.anb", list.GetEntry(0).name);

    // A listed bundle of the archive is a copy entry, so it stays whole after the archive goes;
    // the others are read in place.
    tbPakFile::Entry entry;
    ASSERT_TRUE(a->FindOwnEntry("objects/crate.anb", &entry));
    EXPECT_NE(0u, entry.flags & tbPakFile::kEntryFlag_Copy);
    ASSERT_TRUE(a->FindOwnEntry("objects/rock.anb", &entry));
    EXPECT_EQ(0u, entry.flags & tbPakFile::kEntryFlag_Copy);
    EXPECT_FALSE(b->FindOwnEntry("objects/crate.anb", nullptr));
    delete a;
    delete b;
}

TEST(tbAnimList, AnArchiveWithoutAListHasNone) {
    std::string error;
    tbPakWriter writer;
    ASSERT_TRUE(writer.AddFile("notes.txt", std::string("x"), false, &error));
    tbPakFile* pak = Adopt("plain.pak", writer);
    tbLogCapture log;
    tbAnimList list;
    EXPECT_FALSE(list.Read(*pak, "plain.pak"));
    EXPECT_EQ(0u, list.GetCount());
    EXPECT_EQ("", log.Text());
    delete pak;
    EXPECT_FALSE(writer.AddAnimList({{"", 1}}, &error));
    EXPECT_FALSE(writer.AddAnimList({{std::string("a\0b", 3), 1}}, &error));
}

TEST(tbAnimList, DamagedListsAreRefusedWhole) {
    const std::vector<uint8> good = tbAnimListWriter::Build({{"a.anb", 1}, {"bb.anb", 2}});
    const uint32 firstEntry = tbAnimList::kHeaderSize;
    const uint32 secondEntry = tbAnimList::kHeaderSize + tbAnimList::kEntrySize;
    const struct {
        const char* what;
        uint32 size;  ///< bytes of the good list kept
        uint32 at;    ///< a word to overwrite, or ~0u
        uint32 value;
    } cases[] = {
        {"shorter than a header", 8, ~0u, 0},
        {"another magic", 0, 0, 0x12345678u},
        {"another version", 0, 4, 2},
        {"more entries than bytes", 0, 8, 1000000},
        {"a count that wraps", 0, 8, 0xFFFFFFFFu},
        {"a name past the end", 0, firstEntry + 4, 100000},
        {"a name running past the end", 0, secondEntry + 8, 1000},
        {"an empty name", 0, firstEntry + 8, 0},
        {"a name without its end byte", 0, firstEntry + 8, 4},
        {"cut in the last name", uint32(good.size() - 2), ~0u, 0},
    };
    tbAnimList list;
    ASSERT_TRUE(list.Parse(good.data(), uint32(good.size()), "good"));
    ASSERT_EQ(2u, list.GetCount());
    for (const auto& c : cases) {
        std::vector<uint8> bytes = good;
        if (c.size) bytes.resize(c.size);
        if (c.at != ~0u) tbBytes::WriteU32(&bytes[c.at], c.value);
        tbLogCapture log;
        EXPECT_FALSE(list.Parse(bytes.data(), uint32(bytes.size()), "damaged.pak")) << c.what;
        EXPECT_EQ(0u, list.GetCount()) << c.what;
        EXPECT_TRUE(log.Contains("damaged.pak")) << c.what;
    }
    EXPECT_FALSE(list.Parse(nullptr, 0, "none"));
}

}  // namespace tbAnimListTests
