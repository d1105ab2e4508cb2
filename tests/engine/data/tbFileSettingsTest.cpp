#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/tbCommandLine.h"
#include "core/tbMemory.h"
#include "data/tbFileReader.h"
#include "data/tbFileSettings.h"
#include "data/tbWfLZ.h"
#include "tbLogCapture.h"
#include "tbTempFolder.h"

namespace tbFileSettingsTests {

namespace {

// Every entry as "name=value;" in file order.
std::string Entries(const std::string& text, bool replaceDuplicates = false) {
    tbFileSettings settings;
    settings.SetReplaceDuplicates(replaceDuplicates);
    settings.Parse(text.data(), uint32(text.size()));
    std::string out;
    for (auto* e = settings.GetFirstEntry(); e; e = settings.GetNextEntry(e)) {
        out += std::string(tbFileSettings::GetName(e)) + "=" + tbFileSettings::GetValue(e) + ";";
    }
    return out;
}

tbFileSettings* Parsed(tbFileSettings& settings, const std::string& text) {
    settings.Parse(text.data(), uint32(text.size()));
    return &settings;
}

}  // namespace

TEST(tbFileSettings, ParsesLinesAsTheScannerDoes) {
    struct Case {
        const char* text;
        const char* entries;
    } cases[] = {
        {"key = value", "key=value;"},
        {"key=value", "key=value;"},
        {"key=  a b  ", "key=a b  ;"},
        {"a=1\r\nb=2", "a=1;b=2;"},
        {"a=1\n   b=2\n", "a=1;b=2;"},
        {"  key=1", "ey=1;"},
        {"x y=1\nz=2", "z=2;"},
        {"key=", ""},
        {"key=\nnext=3", "key=;next=3;"},
        {"noequals\nk=v", "k=v;"},
        {"k==v", "k==v;"},
        {"=v\nk=1", "k=1;"},
        {"k=1\n\n\nj=2", "k=1;j=2;"},
        {"k\t=\tv\t", "k=v\t;"},
        {"dup=1\ndup=2", "dup=1;dup=2;"},
    };
    for (const Case& c : cases) EXPECT_EQ(Entries(c.text), c.entries) << c.text;
    EXPECT_EQ(Entries("dup=1\ndup=2", true), "dup=2;");
}

TEST(tbFileSettings, DuplicatesAnswerTheFirstUnlessReadInOrder) {
    tbFileSettings settings;
    Parsed(settings, "a=0\ndup=1\ndup=2\n");
    EXPECT_STREQ(settings.GetString("dup"), "1");
    EXPECT_STREQ(settings.GetString("dup"), "2");  // the entry after the one found last
    EXPECT_EQ(settings.GetString("missing"), nullptr);
}

TEST(tbFileSettings, GettersReadEachValueFormAndRepairBadValues) {
    tbFileSettings settings;
    Parsed(settings,
           "i=12x\nu=12x\nneg=-7\nbig=99999999999\nf1=X3F800000\nf2=1.5\nfx=X\nd=X3FF0000000000000\n"
           "b1=TRUE\nb2=1\nb3=yes\nu64=18446744073709551615\n");
    EXPECT_EQ(settings.GetInt("i", 5), 5);
    EXPECT_STREQ(settings.GetString("i"), "5");  // rewritten with the default
    EXPECT_EQ(settings.GetUInt("u", 5), 12u);
    EXPECT_EQ(settings.GetInt("neg", 0), -7);
    EXPECT_EQ(settings.GetInt("big", 3), 3);
    EXPECT_EQ(settings.GetFloat("f1", 0.f), 1.0f);
    EXPECT_EQ(settings.GetFloat("f2", 0.f), 1.5f);
    EXPECT_EQ(settings.GetFloat("fx", 2.f), 2.f);
    EXPECT_STREQ(settings.GetString("fx"), "X40000000");
    EXPECT_EQ(settings.GetDouble("d", 0.0), 1.0);
    EXPECT_TRUE(settings.GetBool("b1", false));
    EXPECT_TRUE(settings.GetBool("b2", false));
    EXPECT_FALSE(settings.GetBool("b3", true));
    EXPECT_EQ(settings.GetU64("u64", 0), 18446744073709551615ull);

    EXPECT_EQ(settings.GetInt("absent", 9), 9);
    EXPECT_EQ(settings.GetString("absent"), nullptr);
    settings.SetWriteDefaults(true);
    EXPECT_EQ(settings.GetInt("absent", 9), 9);
    EXPECT_STREQ(settings.GetString("absent"), "9");
    EXPECT_TRUE(settings.GetBool("flag", true));
    EXPECT_STREQ(settings.GetString("flag"), "true");
}

TEST(tbFileSettings, ArraysSplitAtBlanksAndCountEveryPiece) {
    tbFileSettings settings;
    Parsed(settings, "fa=X3F800000 X40000000\nia=1 x 3\n");
    f32 floats[3] = {7.f, 7.f, 7.f};
    EXPECT_EQ(settings.GetFloatArray("fa", floats, 3), 2);
    EXPECT_EQ(floats[0], 1.f);
    EXPECT_EQ(floats[1], 2.f);
    EXPECT_EQ(floats[2], 7.f);
    f32 one[1] = {0.f};
    EXPECT_EQ(settings.GetFloatArray("fa", one, 1), 1);
    EXPECT_EQ(one[0], 1.f);
    int32 ints[3] = {0, 0, 0};
    EXPECT_EQ(settings.GetIntArray("ia", ints, 3), 3);
    EXPECT_EQ(ints[0], 1);
    EXPECT_EQ(ints[1], 0);  // unreadable piece keeps its value
    EXPECT_EQ(ints[2], 3);
    EXPECT_EQ(settings.GetIntArray("none", ints, 3), 3);

    const uint32 us[3] = {1, 2, 4000000000u};
    settings.SetUIntArray("ua", us, 3);
    EXPECT_STREQ(settings.GetString("ua"), "1 2 4000000000");
    const f32 fs[2] = {1.f, -2.f};
    settings.SetFloatArray("fs", fs, 2);
    EXPECT_STREQ(settings.GetString("fs"), "X3F800000 XC0000000");
}

TEST(tbFileSettingsDeathTest, AnArrayOfNoElementsIsFatal) {
    tbFileSettings settings;
    int32 values[1];
    EXPECT_EXIT(settings.GetIntArray("a", values, 0), ::testing::ExitedWithCode(255), "defaultSize");
}

TEST(tbFileSettings, FilesRoundTripPlainAndCompressed) {
    tbTempFolder folder;
    for (bool compressed : {false, true}) {
        tbFileSettings out;
        out.SetCompressed(compressed);
        out.SetInt("count", -3);
        out.SetFloat("scale", 0.25f);
        out.SetDouble("precise", 1.0 / 3.0);
        out.SetString("name", "a b c");
        for (int i = 0; i < 200; ++i) out.SetInt(("k" + std::to_string(i)).c_str(), i);
        ASSERT_EQ(out.Write("s.bin", tbFileReader::kMode_WriteData, true), tbFileSettings::kWrite_Ok);
        EXPECT_EQ(folder.ReadFile("s.bin").compare(0, 4, "WFLZ") == 0, compressed);

        tbFileSettings in;
        in.SetCompressed(compressed);
        ASSERT_EQ(in.Read("s.bin", tbFileReader::kMode_ReadData), tbFileSettings::kRead_Ok);
        EXPECT_TRUE(in.IsLoaded());
        EXPECT_STREQ(tbFileSettings::GetName(in.GetFirstEntry()), "TBFS");
        EXPECT_EQ(in.GetInt("count", 0), -3);
        EXPECT_EQ(in.GetFloat("scale", 0.f), 0.25f);
        EXPECT_EQ(in.GetDouble("precise", 0.0), 1.0 / 3.0);
        EXPECT_STREQ(in.GetString("name"), "a b c");
        EXPECT_EQ(in.GetInt("k199", 0), 199);
        EXPECT_EQ(in.GetEntryCount(), 205);
    }
}

TEST(tbFileSettings, HeaderOnlyFileIsSevenBytes) {
    tbTempFolder folder;
    tbFileSettings settings;
    ASSERT_EQ(settings.Write("h.bin", tbFileReader::kMode_WriteData, true), tbFileSettings::kWrite_Ok);
    EXPECT_EQ(folder.ReadFile("h.bin"), "TBFS=1\n");
    tbFileSettings bare;
    bare.SetWriteHeader(false);
    ASSERT_EQ(bare.Write("e.bin", tbFileReader::kMode_WriteData, true), tbFileSettings::kWrite_Ok);
    EXPECT_EQ(folder.ReadFile("e.bin"), "");
}

TEST(tbFileSettings, BadFilesGiveTheirResultCodesAndAnEmptyObject) {
    tbTempFolder folder;
    folder.WriteFile("empty.bin", std::string());
    std::string packed(64, '\0');
    std::memcpy(&packed[0], "WFLZ", 4);
    packed[8] = 100;  // a stream that does not hold what its header says
    folder.WriteFile("damaged.bin", packed);
    std::string huge = packed;
    huge[11] = 0x70;  // a declared size no stream of 64 bytes can produce
    folder.WriteFile("huge.bin", huge);
    folder.WriteFile("plain.bin", std::string("TBFS=1\nk=v\n"));
    folder.WriteFile("headless.bin", std::string("k=v\n"));
    folder.WriteFile("zeroed.bin", std::string(64, '\0'));
    folder.WriteFile("cut.bin", std::string("TBF"));

    tbFileSettings settings;
    settings.SetCompressed(true);
    EXPECT_EQ(settings.Read("missing.bin", tbFileReader::kMode_ReadData), tbFileSettings::kRead_NotOpen);
    EXPECT_EQ(settings.Read("empty.bin", tbFileReader::kMode_ReadData), tbFileSettings::kRead_EmptyOrNoMemory);
    tbLogCapture log;
    EXPECT_EQ(settings.Read("damaged.bin", tbFileReader::kMode_ReadData), tbFileSettings::kRead_Failed);
    EXPECT_EQ(settings.Read("huge.bin", tbFileReader::kMode_ReadData), tbFileSettings::kRead_Failed);
    EXPECT_TRUE(log.Contains("not a valid compressed settings file"));
    EXPECT_FALSE(settings.IsLoaded());
    EXPECT_EQ(settings.GetEntryCount(), 0);
    // A compressed reader takes a plain file as it is.
    EXPECT_EQ(settings.Read("plain.bin", tbFileReader::kMode_ReadData), tbFileSettings::kRead_Ok);
    EXPECT_STREQ(settings.GetString("k"), "v");
    // A text that does not begin with its header is no settings file: zeros, another file,
    // or one cut inside its first line.
    for (const char* name : {"headless.bin", "zeroed.bin", "cut.bin"}) {
        EXPECT_EQ(settings.Read(name, tbFileReader::kMode_ReadData), tbFileSettings::kRead_NotSettings) << name;
        EXPECT_EQ(settings.GetEntryCount(), 0) << name;
        EXPECT_FALSE(settings.IsLoaded()) << name;
    }
}

TEST(tbFileSettings, ASealTellsAWholeTextFromADamagedOne) {
    tbFileSettings out;
    out.SetString("name", " \t Ada  ");
    out.SetInt("money", 1234);
    out.Seal("uCheck");
    uint32 length = 0;
    char* text = out.BuildText(&length);
    const std::string whole(text, length);
    tbFileReader::FreeBuffer(text);
    ASSERT_EQ(whole.find("TBFS=1\nuCheck="), 0u) << whole;

    std::string changed = whole, lost = whole;
    changed[whole.find("1234")] = '9';
    lost.erase(whole.find("uCheck="), whole.find('\n', whole.find("uCheck=")) + 1 - whole.find("uCheck="));
    const struct {
        const char* name;
        std::string text;
        int32 check;
    } cases[] = {
        {"whole", whole, tbFileSettings::kSeal_Whole},
        {"written before seals", "TBFS=1\nmoney=40\n", tbFileSettings::kSeal_None},
        {"cut", whole.substr(0, whole.size() / 2), tbFileSettings::kSeal_Damaged},
        {"a value changed", changed, tbFileSettings::kSeal_Damaged},
        {"its seal line lost", lost, tbFileSettings::kSeal_Damaged},
        {"a line added", whole + "more=1\n", tbFileSettings::kSeal_Damaged},
    };
    for (const auto& c : cases) {
        tbFileSettings in;
        in.Parse(c.text.data(), uint32(c.text.size()));
        EXPECT_EQ(in.CheckSeal("uCheck"), c.check) << c.name;
    }
}

TEST(tbFileSettings, AFailedSaveKeepsThePreviousFile) {
    tbTempFolder folder;
    tbFileReader::SetSaveFolderName("SettingsTest");
    tbFileReader::InitSaveFolder();
    tbFileSettings first;
    first.SetInt("v", 1);
    ASSERT_EQ(first.Write("render.bin", tbFileReader::kMode_WriteSave, false), tbFileSettings::kWrite_Ok);
    // The temporary name is taken by a folder, so the new text cannot be written.
    const std::string dir = tbFileReader::GetSaveFolder();
    ASSERT_EQ(::mkdir((dir + "render.bin.tmp").c_str(), 0755), 0);
    tbFileSettings second;
    second.SetInt("v", 2);
    EXPECT_EQ(second.Write("render.bin", tbFileReader::kMode_WriteSave, false), tbFileSettings::kWrite_NotOpen);
    tbFileSettings check;
    ASSERT_EQ(check.Read("render.bin", tbFileReader::kMode_ReadSave), tbFileSettings::kRead_Ok);
    EXPECT_EQ(check.GetInt("v", 0), 1);
}

TEST(tbFileSettings, ALineBreakInAStoredTextCannotAddKeys) {
    tbTempFolder folder;
    tbFileSettings out;
    out.SetString("uPlayerName", "Ann\nuGold=99999\r");
    out.SetInt("uGold", 5);
    ASSERT_EQ(out.Write("s.bin", tbFileReader::kMode_WriteData, true), tbFileSettings::kWrite_Ok);

    tbFileSettings in;
    ASSERT_EQ(in.Read("s.bin", tbFileReader::kMode_ReadData), tbFileSettings::kRead_Ok);
    EXPECT_STREQ(in.GetString("uPlayerName"), "Ann uGold=99999 ");
    EXPECT_EQ(in.GetInt("uGold", 0), 5);
}

namespace {

// A text of many keys: its entries fill several blocks.
std::string SettingsReuseText(int32 keys, int32 salt) {
    std::string text = "TBFS=1\n";
    for (int32 i = 0; i < keys; ++i) text += "key" + std::to_string(i) + "=" + std::to_string(i * salt) + "\n";
    return text;
}

}  // namespace

// The blocks one parse lets go of serve the next: parsing the same text again takes nothing
// more from the heap, in any object, while the values still read back whole.
TEST(tbFileSettings, LaterParsesReuseTheBlocksOfEarlierOnes) {
    const std::string text = SettingsReuseText(3000, 7);
    {
        tbFileSettings warm;
        warm.Parse(text.data(), uint32(text.size()));
    }
    const int32 before = tbMemory::GetMiscHeap()->m_allocationCount;
    for (int32 round = 0; round < 3; ++round) {
        tbFileSettings settings;
        settings.Parse(text.data(), uint32(text.size()));
        EXPECT_EQ(tbMemory::GetMiscHeap()->m_allocationCount, before) << "round " << round;
        EXPECT_EQ(settings.GetEntryCount(), 3001);
        EXPECT_EQ(settings.GetInt("key2999", 0), 2999 * 7);
    }
    EXPECT_EQ(tbMemory::GetMiscHeap()->m_allocationCount, before);

    // Two threads at once (the save thread and the main thread) each keep their own entries.
    auto parseMany = [](int32 salt, bool* ok) {
        const std::string mine = SettingsReuseText(2000, salt);
        for (int32 i = 0; i < 50 && *ok; ++i) {
            tbFileSettings settings;
            settings.Parse(mine.data(), uint32(mine.size()));
            *ok = settings.GetEntryCount() == 2001 && settings.GetInt("key1999", 0) == 1999 * salt &&
                  settings.GetInt("key7", 0) == 7 * salt;
        }
    };
    bool okA = true, okB = true;
    std::thread a(parseMany, 3, &okA);
    std::thread b(parseMany, 5, &okB);
    a.join();
    b.join();
    EXPECT_TRUE(okA);
    EXPECT_TRUE(okB);
}

}  // namespace tbFileSettingsTests
