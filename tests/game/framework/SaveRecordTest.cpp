#include "framework/SaveRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "data/tbFileReader.h"
#include "data/tbFileSettings.h"
#include "framework/GameEdition.h"
#include "framework/SaveHooks.h"
#include "system/tbPlatform.h"

namespace SaveRecordTests {

namespace {

SaveRecord* MakeDefaults() {
    SaveRecord* record = new SaveRecord;
    std::memset(static_cast<void*>(record), 0, sizeof(SaveRecord));
    SetSaveDefaults(*record, false);
    return record;
}

void FillRandom(const SaveKey* keys, int32 count, void* base, std::mt19937& random) {
    uint8* bytes = static_cast<uint8*>(base);
    for (int32 k = 0; k < count; ++k) {
        const SaveKey& key = keys[k];
        uint8* field = bytes + key.offset;
        const int32 n = key.count ? key.count : 1;
        for (int32 i = 0; i < n; ++i) {
            switch (key.type) {
                case kEngineType_f32: {
                    const f32 value = std::uniform_real_distribution<f32>(-1e6f, 1e6f)(random);
                    std::memcpy(field + i * 4, &value, 4);
                    break;
                }
                case kEngineType_f64: {
                    const f64 value = std::uniform_real_distribution<f64>(-1e9, 1e9)(random);
                    std::memcpy(field, &value, 8);
                    break;
                }
                case kEngineType_u64: {
                    const uint64 value = (uint64(random()) << 32) | random();
                    std::memcpy(field, &value, 8);
                    break;
                }
                case kEngineType_u32:
                case kEngineType_s32: {
                    const uint32 value = random();
                    std::memcpy(field + i * 4, &value, 4);
                    break;
                }
                case kEngineType_char: break;
            }
        }
        if (key.type == kEngineType_char) {
            // Shorter than the capacity less one: that is what a read can hand back.
            const int32 length = int32(random() % uint32(key.count - 1));
            std::memset(field, 0, size_t(key.count));
            for (int32 i = 0; i < length; ++i) field[i] = uint8('A' + random() % 26);
        }
    }
}

std::string BuildText(tbFileSettings& settings) {
    uint32 length = 0;
    char* text = settings.BuildText(&length);
    std::string result(text, length);
    tbFileReader::FreeBuffer(text);
    return result;
}

/// Writes a record, parses the text into a fresh settings object and reads it over `into`.
void RoundTrip(const SaveRecord& from, SaveRecord& into) {
    tbFileSettings out;
    WriteSaveRecord(out, from, nullptr);
    const std::string text = BuildText(out);
    tbFileSettings in;
    in.Parse(text.data(), uint32(text.size()));
    EXPECT_EQ(kSaveText_Whole, CheckSaveText(in));
    ReadSaveRecord(in, into, nullptr);
}

std::string ValueOf(const std::string& text, const std::string& key) {
    const std::string prefix = key + "=";
    size_t at = text.rfind("\n" + prefix);
    at = (at == std::string::npos) ? (text.compare(0, prefix.size(), prefix) == 0 ? 0 : std::string::npos) : at + 1;
    if (at == std::string::npos) return "<missing>";
    const size_t end = text.find('\n', at);
    return text.substr(at + prefix.size(), end - at - prefix.size());
}

class SaveRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        tbPlatform::GetInstance().Reset();
        g_gameEdition = kGameEdition_Collection;
        SaveHooks::Get() = SaveHooks();
    }
    void TearDown() override {
        tbPlatform::GetInstance().Reset();
        g_gameEdition = kGameEdition_Collection;
        SaveHooks::Get() = SaveHooks();
    }
};

TEST_F(SaveRecordTest, RandomRecordsRoundTrip) {
    std::mt19937 random(1234);
    int32 globalCount = 0, slotCount = 0;
    const SaveKey* globalKeys = GetGlobalSaveKeys(&globalCount);
    const SaveKey* slotKeys = GetSlotSaveKeys(&slotCount);
    for (int32 round = 0; round < 4; ++round) {
        SaveRecord* written = MakeDefaults();
        FillRandom(globalKeys, globalCount, written, random);
        for (SaveData& slot : written->rSaveSlots) FillRandom(slotKeys, slotCount, &slot, random);
        SaveRecord* read = MakeDefaults();
        RoundTrip(*written, *read);
        EXPECT_TRUE(SaveRecordsEqual(*written, *read)) << "round " << round;
        // Every byte of every field came back, not only what the equality test looks at.
        for (int32 s = 0; s < kSaveSlot_Count; ++s) {
            for (int32 k = 0; k < slotCount; ++k) {
                const uint8* a = reinterpret_cast<const uint8*>(&written->rSaveSlots[s]) + slotKeys[k].offset;
                const uint8* b = reinterpret_cast<const uint8*>(&read->rSaveSlots[s]) + slotKeys[k].offset;
                ASSERT_EQ(0, std::memcmp(a, b, slotKeys[k].size)) << slotKeys[k].name << "_" << s + 1;
            }
        }
        for (int32 k = 0; k < globalCount; ++k) {
            const uint8* a = reinterpret_cast<const uint8*>(written) + globalKeys[k].offset;
            const uint8* b = reinterpret_cast<const uint8*>(read) + globalKeys[k].offset;
            ASSERT_EQ(0, std::memcmp(a, b, globalKeys[k].size)) << globalKeys[k].name;
        }
        read->rSaveSlots[19].uFavoriteFairy ^= 1;
        EXPECT_FALSE(SaveRecordsEqual(*written, *read));
        delete written;
        delete read;
    }
}

TEST_F(SaveRecordTest, FileHoldsEveryKeyInOrderWithItsTextForm) {
    SaveRecord* record = MakeDefaults();
    record->fVolumeSfx = 1.0f;
    record->sLanguage = -1;
    record->uItemRate = -3;
    record->rSaveSlots[0].fPlayTime = 2.0;
    record->rSaveSlots[19].uDeathCount = 18446744073709551615ull;
    std::strcpy(record->rSaveSlots[2].m_rPlayerName, "Ada");
    tbFileSettings settings;
    WriteSaveRecord(settings, *record, nullptr);
    const std::string text = BuildText(settings);

    // The header pair, the seal over the rest, 73 global keys, then 20 blocks of 97 slot keys,
    // and last the mark that the text is sealed.
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    EXPECT_EQ(1u + 1u + 73u + 20u * 97u + 1u, lines);
    EXPECT_EQ(0u, text.find("TBFS=1\nuSaveCheck=2014 "));
    EXPECT_EQ(text.size() - std::strlen("uSealed=1\n"), text.rfind("uSealed=1\n"));
    EXPECT_NE(std::string::npos, text.find("\nuSaveID=11247750\nuSaveVersion=8\n"));
    EXPECT_EQ(text.find("\nuSaveID="), text.find('\n', std::strlen("TBFS=1\n")));
    EXPECT_LT(text.find("rBattleInputName="), text.find("uGameCompleteCount_1="));
    EXPECT_LT(text.find("uFavoriteFairy_1="), text.find("uGameCompleteCount_2="));

    struct Case {
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"fVolumeSfx", "X3F800000"},
        {"sLanguage", "-1"},
        {"uItemRate", "-3"},
        {"sBattleStock", "5"},
        {"fPlayTime_1", "X4000000000000000"},
        {"uDeathCount_20", "18446744073709551615"},
        {"m_rPlayerName_3", "Ada"},
        {"rBattleInputType",
         "-16843010 -16843010 -16843010 -16843010 -16843010 -16843010 -16843010 "
         "-16843010 -16843010"},
        {"rChaliceContents_7", "0 0"},
        {"uPlayerArmor_20", "1"},
        {"uMapReached_1", "1"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value, ValueOf(text, c.key)) << c.key;
    EXPECT_EQ("<missing>", ValueOf(text, "fPlayTime_21"));

    SaveData extra;
    extra.Reset(false);
    extra.uPlayerMoney = 77;
    tbFileSettings withExtra;
    WriteSaveRecord(withExtra, *record, &extra);
    EXPECT_EQ("77", ValueOf(BuildText(withExtra), "uPlayerMoney_21"));
    delete record;
}

TEST_F(SaveRecordTest, TheSealTellsAWholeTextFromADamagedOne) {
    SaveRecord* record = MakeDefaults();
    // Texts the reader gives back changed (leading blanks, a line end) still match their seal.
    std::strcpy(record->rSaveSlots[0].m_rPlayerName, " \t Ada  ");
    std::strcpy(record->rSaveSlots[1].m_rPlayerName, "Bo\rb");
    record->rSaveSlots[2].uPlayerMoney = 1234;
    tbFileSettings out;
    WriteSaveRecord(out, *record, nullptr);
    const std::string whole = BuildText(out);
    delete record;

    const size_t money = whole.find("uPlayerMoney_3=1234\n");
    ASSERT_NE(std::string::npos, money);
    std::string changed = whole;
    changed[money + std::strlen("uPlayerMoney_3=1")] = '3';
    std::string added = whole + "uPlayerMoney_4=9\n";
    std::string lost = whole;
    lost.erase(money, std::strlen("uPlayerMoney_3=1234\n"));
    std::string keyChanged = whole;
    keyChanged[money] = 'v';
    const struct {
        const char* name;
        std::string text;
        SaveTextCheck check;
    } cases[] = {
        {"whole", whole, kSaveText_Whole},
        {"written before the seal", "TBFS=1\nuSaveID=11247750\nuPlayerMoney_1=40\n", kSaveText_Unsealed},
        {"cut", whole.substr(0, whole.size() / 2), kSaveText_Damaged},
        {"cut at a line end", whole.substr(0, whole.rfind('\n', whole.size() - 2) + 1), kSaveText_Damaged},
        {"a value changed", changed, kSaveText_Damaged},
        {"a key changed", keyChanged, kSaveText_Damaged},
        {"a line added", added, kSaveText_Damaged},
        {"a line lost", lost, kSaveText_Damaged},
        {"a seal that is no seal", "TBFS=1\nuSaveCheck=twelve\nuSaveID=11247750\n", kSaveText_Damaged},
        {"a seal with more after it", "TBFS=1\nuSaveCheck=0 ABCD1234 x\n", kSaveText_Damaged},
    };
    for (const auto& c : cases) {
        tbFileSettings in;
        in.Parse(c.text.data(), uint32(c.text.size()));
        EXPECT_EQ(c.check, CheckSaveText(in)) << c.name;
    }
}

TEST_F(SaveRecordTest, ReaderKeepsWhatTheFileLacksOrCannotSay) {
    SaveRecord* record = MakeDefaults();
    const char text[] =
        "TBFS=1\n"
        "uSaveID=11247750\n"
        "uUnknownFutureKey=12\n"
        "fVolumeMusic=X3E800000\n"
        "uRelicQuickSelect=banana\n"
        "sSuddenDeath=99999999999\n"
        "uAchievementUnlocked=1 2 x\n"
        "uBattleArcadeBestTimes=X3F800000\n"
        "rBattleInputKey=-16843010 7\n"
        "uPlayerMoney_1=500\n"
        "m_rPlayerName_2=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij\n"
        "rBattleInputName=ABC-DEF-GHI-JKL-MNO-PQR-STU-VWX-YZA-\n";
    tbFileSettings settings;
    settings.Parse(text, uint32(sizeof(text) - 1));
    record->uAchievementUnlocked[2] = 9;
    ReadSaveRecord(settings, *record, nullptr);

    EXPECT_EQ(0x3E800000u, [&] {
        uint32 b;
        std::memcpy(&b, &record->fVolumeMusic, 4);
        return b;
    }());
    EXPECT_EQ(0.5f, record->fVolumeSfx);       // missing
    EXPECT_EQ(1u, record->uRelicQuickSelect);  // does not parse
    EXPECT_EQ(1, record->sSuddenDeath);        // out of range for its type
    EXPECT_EQ(1u, record->uAchievementUnlocked[0]);
    EXPECT_EQ(2u, record->uAchievementUnlocked[1]);
    EXPECT_EQ(9u, record->uAchievementUnlocked[2]);  // unreadable element keeps its value
    EXPECT_EQ(1.0f, record->uBattleArcadeBestTimes[0]);
    EXPECT_EQ(0.0f, record->uBattleArcadeBestTimes[1]);
    EXPECT_EQ(-16843010, record->rBattleInputKey[0]);
    EXPECT_EQ(7, record->rBattleInputKey[1]);
    EXPECT_EQ(-16843010, record->rBattleInputKey[2]);
    EXPECT_EQ(500u, record->rSaveSlots[0].uPlayerMoney);
    EXPECT_EQ(1u, record->rSaveSlots[1].uPlayerArmor);
    // Texts are cut to their buffers and always terminated.
    EXPECT_STREQ("ABCDEFGHIJKLMNOPQRSTUVWXYZa", record->rSaveSlots[1].m_rPlayerName);
    EXPECT_EQ(0, std::memcmp(record->rBattleInputName, "ABC-DEF-GHI-JKL-MNO-PQR-STU-VWX-YZA", 35));
    EXPECT_EQ('\0', record->rBattleInputName[35]);
    delete record;
}

TEST_F(SaveRecordTest, FloatsThatAreNotFiniteKeepTheirDefaults) {
    SaveRecord* record = MakeDefaults();
    const double playTime = record->fTotalPlayTime;
    record->uBattleArcadeBestTimes[1] = 4.0f;
    // NaN, +infinity and -infinity as the file's bit patterns, beside readable values.
    const char text[] =
        "TBFS=1\n"
        "uSaveID=11247750\n"
        "fBattleTimeLimit=XFFFFFFFF\n"
        "fTotalPlayTime=X7FF0000000000000\n"
        "uBattleArcadeBestTimes=X3F800000 XFF800000 X40000000\n";
    const f32 limit = record->fBattleTimeLimit;
    tbFileSettings settings;
    settings.Parse(text, uint32(sizeof(text) - 1));
    ReadSaveRecord(settings, *record, nullptr);
    EXPECT_EQ(limit, record->fBattleTimeLimit);
    EXPECT_EQ(playTime, record->fTotalPlayTime);
    EXPECT_EQ(1.0f, record->uBattleArcadeBestTimes[0]);
    EXPECT_EQ(4.0f, record->uBattleArcadeBestTimes[1]);
    EXPECT_EQ(2.0f, record->uBattleArcadeBestTimes[2]);
    delete record;
}

TEST_F(SaveRecordTest, FullPresetNamesAreNeverReadPastTheirBuffer) {
    SaveRecord* record = MakeDefaults();
    // 36 characters with no terminator, followed by more text in memory.
    std::memcpy(record->rBattleInputName, "ABC-DEF-GHI-JKL-MNO-PQR-STU-VWX-YZA-", 36);
    record->rSaveSlots[0].m_rPlayerName[0] = 'Z';
    tbFileSettings settings;
    WriteSaveRecord(settings, *record, nullptr);
    EXPECT_STREQ("ABC-DEF-GHI-JKL-MNO-PQR-STU-VWX-YZA-", settings.GetString("rBattleInputName"));
    delete record;
}

TEST_F(SaveRecordTest, DefaultsAndResets) {
    SaveRecord* record = MakeDefaults();
    EXPECT_EQ(kSaveID, record->uSaveID);
    EXPECT_EQ(12u, record->uRelicInputType);
    EXPECT_EQ(4u, record->uMessagePromptsViewed);
    EXPECT_EQ(0u, record->uInputConfirmCancelSwap);
    EXPECT_EQ(-1, record->sLanguage);
    EXPECT_EQ(-16843010, record->rBattleInputKey2[80]);
    EXPECT_EQ(1u, record->rSaveSlots[7].uArmorCollected);

    record->fVolumeSfx = 0.9f;
    record->uRelicInputType = 15;
    record->uRumbleEnabled = 0;
    SetSaveDefaults(*record, true);
    EXPECT_EQ(0.5f, record->fVolumeSfx);
    EXPECT_EQ(4u, record->uRelicInputType);
    EXPECT_EQ(0u, record->uTouchEnabled);
    EXPECT_EQ(0u, record->uRumbleEnabled);  // not one of the title screen's options

    record->uMessagePromptsViewed = 0xFFFFFFFFu;
    record->uBattleCharsUnlocked = 5;
    record->sBattleStock = 1;
    record->rBattleInputType[3] = 2;
    record->uCampaignsCleared = 3;
    ResetBattleSettings(*record);
    EXPECT_EQ(0xFFFFFFFFu & ~((1u << 19) | (1u << 20) | (1u << 23)), record->uMessagePromptsViewed);
    EXPECT_EQ(0u, record->uBattleCharsUnlocked);
    EXPECT_EQ(5, record->sBattleStock);
    EXPECT_EQ(-16843010, record->rBattleInputType[3]);
    EXPECT_EQ(3u, record->uCampaignsCleared);
    delete record;
}

TEST_F(SaveRecordTest, UpgradeStepsByVersion) {
    struct Case {
        uint32 version;
        uint32 relicIn, clearedIn, promptsIn;
        uint32 relicOut, promptsOut;
        uint64 challengeOut;
    };
    const Case cases[] = {
        {5, 1, 3, 4, 0xF, 0x180, kChallengeUnlock_Gorvin},
        {5, 0, 0, 0, 0xC, 0, kChallengeUnlock_Gorvin},
        {6, 0, 1, 4, 0x8, 0, kChallengeUnlock_Gorvin},
        {7, 0, 1, 4, 0x0, 0, kChallengeUnlock_Gorvin},
        {8, 0, 1, 4, 0x0, 4, 0},
    };
    for (const Case& c : cases) {
        SaveRecord* record = MakeDefaults();
        record->uRelicInputType = c.relicIn;
        record->uCampaignsCleared = c.clearedIn;
        record->uMessagePromptsViewed = c.promptsIn;
        record->uChallengeUnlocked = 0;
        UpgradeSaveRecord(*record, c.version);
        EXPECT_EQ(c.relicOut, record->uRelicInputType) << c.version;
        EXPECT_EQ(c.promptsOut, record->uMessagePromptsViewed) << c.version;
        EXPECT_EQ(c.challengeOut, record->uChallengeUnlocked) << c.version;
        delete record;
    }
}

TEST_F(SaveRecordTest, ValidationClampsWhatAFileCanSpoil) {
    struct Case {
        int32 language;
        bool eleventhOffered;
        int32 expected;
    };
    const Case languages[] = {{40, true, 11}, {40, false, -1}, {-7, true, -1}, {12, true, 11}, {3, true, 3}};
    for (const Case& c : languages) {
        SaveRecord* record = MakeDefaults();
        tbPlatform::GetInstance().SetLanguageAvailable(11, c.eleventhOffered);
        record->sLanguage = c.language;
        ValidateSaveRecord(*record);
        EXPECT_EQ(c.expected, record->sLanguage) << c.language;
        tbPlatform::GetInstance().SetLanguageAvailable(11, true);
        delete record;
    }

    SaveRecord* record = MakeDefaults();
    record->fVolumeMusic = 1.5f;
    record->fVolumeSfx = std::nanf("");
    record->uScreenScaleMode = 7;
    record->uTouchEnabled = 9;
    record->uAchievementPopupAllowed = 0;
    record->uAchievementUnlocked[45] = 1;
    record->uAchievementUnlocked[85] = 1;
    record->uLastCampaignTypePlayed = 1000;
    record->rSaveSlots[4].uPlayerType = 0xFFFFFFFFu;
    record->rSaveSlots[5].uGameCompleteCount = 5000;
    std::memset(record->rSaveSlots[6].m_rPlayerName, 'A', SaveData::kPlayerNameLength);
    ValidateSaveRecord(*record);
    EXPECT_EQ(1.0f, record->fVolumeMusic);
    EXPECT_EQ(0.5f, record->fVolumeSfx);
    EXPECT_EQ(1, record->uScreenScaleMode);
    EXPECT_EQ(1u, record->uTouchEnabled);
    EXPECT_EQ(0u, record->uAchievementPopupAllowed);
    EXPECT_EQ(0xAu, record->uCampaignsCleared);
    EXPECT_EQ(0u, record->uLastCampaignTypePlayed);
    EXPECT_EQ(0u, record->rSaveSlots[4].uPlayerType);
    EXPECT_EQ(100u, record->rSaveSlots[5].uGameCompleteCount);
    EXPECT_EQ(27u, std::strlen(record->rSaveSlots[6].m_rPlayerName));
    delete record;
}

TEST_F(SaveRecordTest, SingleCampaignEditionsPickTheirHero) {
    struct Case {
        int32 edition;
        uint32 heroType;
        uint32 lastCampaign;  // from a record that said 1
    };
    const Case cases[] = {{kGameEdition_Collection, 0, 1}, {kGameEdition_Gorvin, 0, 1}, {kGameEdition_Devove, 1, 1},
                          {kGameEdition_Devedid, 2, 2},    {kGameEdition_Zova, 3, 3},   {kGameEdition_Battle, 0, 1}};
    for (const Case& c : cases) {
        g_gameEdition = c.edition;
        SaveRecord* record = MakeDefaults();
        EXPECT_EQ(c.heroType, record->rSaveSlots[0].uPlayerType) << c.edition;
        record->rSaveSlots[0].uPlayerType = 1;
        record->rSaveSlots[0].Reset(true);
        EXPECT_EQ(c.edition == 0 ? 1u : c.heroType, record->rSaveSlots[0].uPlayerType) << c.edition;
        record->uLastCampaignTypePlayed = 1;
        ValidateSaveRecord(*record);
        EXPECT_EQ(c.lastCampaign, record->uLastCampaignTypePlayed) << c.edition;
        delete record;
    }
}

int32 FindTestCheat(uint32 hash) { return hash == 0xC0FFEE ? 266 : (hash == 0xBEEF ? 3 : -1); }

TEST_F(SaveRecordTest, SlotValidationMarksCheatsAndGrantsKingCardRewards) {
    SaveHooks::Get().findCheat = &FindTestCheat;
    SaveData slot;
    slot.Reset(false);
    slot.uPlayerType = kPlayerType_Zova;
    slot.m_rCheatName = 0xC0FFEE;
    EXPECT_EQ(0, ValidateSlot(slot));
    EXPECT_EQ(1u, slot.uAltModesPlayed & 1u);
    EXPECT_EQ(kPlayerType_Gorvin, slot.uPlayerType);

    slot.Reset(false);
    slot.uPlayerType = kPlayerType_Zova;
    slot.m_rCheatName = 0xBEEF;
    slot.rCardBattleWon = (1ull << 5) | (1ull << 12) | (1ull << 20);
    slot.rCardsLost[94] = 1;     // owned by a positive lost count
    slot.rCardNPCOwns[0] = 127;  // kept by an NPC
    EXPECT_EQ(1, ValidateSlot(slot));
    EXPECT_EQ(kPlayerType_Zova, slot.uPlayerType);
    EXPECT_EQ(1, slot.rCardsCollected[26]);
    EXPECT_EQ(0, slot.rCardsCollected[94]);
    EXPECT_EQ(0, slot.rCardsCollected[127]);
    EXPECT_EQ(0, FixZovaCardRewards(slot));

    slot.uPlayerType = kPlayerType_Devove;
    slot.rCardsCollected[26] = 0;
    EXPECT_EQ(0, FixZovaCardRewards(slot));
}

TEST(SaveRecordDeathTest, CodecRefusesUnsupportedTypes) {
    tbFileSettings settings;
    uint64 value = 0;
    EXPECT_EXIT(WriteSaveElement(settings, kEngineType_u64, "x", 0, &value, 2), ::testing::ExitedWithCode(255),
                "type == kEngineType_u32");
    EXPECT_EXIT(WriteSaveElement(settings, 42, "x", 0, &value, 0), ::testing::ExitedWithCode(255),
                "uh, not supported!");
}

}  // namespace

}  // namespace SaveRecordTests
