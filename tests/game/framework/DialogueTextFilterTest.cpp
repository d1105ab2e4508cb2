// The word lists that modifier flags switch on, the three replace helpers with their growth
// bounds, and the placeholders "@a" to "@z".
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/DialogueHooks.h"
#include "framework/DialogueTextFilter.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "system/tbPlatform.h"

namespace DialogueTextFilterTests {

namespace {

constexpr int32 kSize = DialogueTextFilter::kTextBufferSize;

class DialogueTextFilterTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        tbPlatform::GetInstance().SetLanguage(0);
        g_saveSlot = SaveData();
        g_sessionManager.Reset();
        g_sessionManager.ClearFlags();
        DialogueHooks::Get() = DialogueHooks();
    }

    /// The filter's result for a text, with the flags set and in the language.
    std::string Filter(const std::string& text, std::initializer_list<int32> flags = {}, int32 language = 0) {
        g_sessionManager.ClearFlags();
        for (int32 flag : flags) g_sessionManager.SetFlag(flag, true);
        tbPlatform::GetInstance().SetLanguage(language);
        std::memset(m_buffer, 0, sizeof(m_buffer));
        std::strncpy(m_buffer, text.c_str(), kSize - 1);
        DialogueTextFilter::FilterText(m_buffer);
        return m_buffer;
    }

    char m_buffer[kSize];
};

}  // namespace

TEST_F(DialogueTextFilterTest, WordListsByFlagAndLanguage) {
    const struct {
        int32 flag, language;
        const char* in;
        const char* out;
    } cases[] = {
        {207, 0, "Can you help me", "Can yoosa help meesa"},
        {207, 0, "Your sword", "Yoosa sword"},
        {207, 3, "You're rude to me", "Yoosa wude to meesa"},
        {209, 0, "Ruzeze has magic", "Butt has butt"},
        {0, 0, "Gorvin and gorvin", "Butt and butt"},
        {0, 1, "Le destin de Gorvin", "Le prout de Prout"},
        {0, 4, "Gorvin vida", "Chufla chufla"},
        {0, 5, "Gorvin", "Gorvin"},
        {209, 5, "騎士団と騎士", "危惧衆とイカ"},
        {208, 6, "ヘスマリンです。", "おつぼねさまでござる。"},
        {208, 0, "ヘスマリンです。", "ヘスマリンです。"},
        {207, 0, "Nothing to change.", "Nothing to change."},
    };
    for (const auto& c : cases) EXPECT_EQ(Filter(c.in, {c.flag}, c.language), c.out) << c.in << " " << c.flag;
    EXPECT_EQ(Filter("Ruzeze"), "Ruzeze");  // no flag, no list
}

TEST_F(DialogueTextFilterTest, GrowingReplacementsStopAtTheBuffer) {
    // Each " me" grows by three; the text holds room for fewer than all of them.
    std::string text;
    while (text.size() + 3 < 2040) text += " me";
    std::strcpy(m_buffer, text.c_str());
    EXPECT_TRUE(DialogueTextFilter::ReplaceGrowing(m_buffer, " me", " meesa"));
    const size_t length = std::strlen(m_buffer);
    EXPECT_LE(length, 2047u);
    EXPECT_GT(length, text.size());
    EXPECT_EQ(std::string(m_buffer).substr(0, 12), " meesa meesa");
    EXPECT_FALSE(DialogueTextFilter::ReplaceGrowing(m_buffer, "absent", "longer text"));

    std::strcpy(m_buffer, std::string(2047, 'a').c_str());
    EXPECT_TRUE(DialogueTextFilter::ReplaceGrowing(m_buffer, "a", "bb"));
    EXPECT_EQ(std::strlen(m_buffer), 2047u);
    // A pair whose replacement is no longer than its pattern is replaced in place.
    std::strcpy(m_buffer, "Gorvin!");
    EXPECT_TRUE(DialogueTextFilter::ReplaceGrowing(m_buffer, "Gorvin", "Chufla"));
    EXPECT_STREQ(m_buffer, "Chufla!");
}

TEST_F(DialogueTextFilterTest, KanaWordsAfterHiraganaStay) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"きしがいる", "ぶしがいる"},  // at the start
        {"あきし", "あきし"},          // after a hiragana letter
        {"ナきし", "ナぶし"},          // after katakana
        {"王きし", "王ぶし"},          // after kanji
        {"aきし", "aぶし"},           {"きしときし", "ぶしときし"},
    };
    for (const auto& c : cases) {
        std::strcpy(m_buffer, c.in);
        DialogueTextFilter::ReplaceKana(m_buffer, "きし", "ぶし");
        EXPECT_STREQ(m_buffer, c.out) << c.in;
    }
    std::strcpy(m_buffer, "あきし");
    EXPECT_FALSE(DialogueTextFilter::ReplaceKana(m_buffer, "きし", "ぶし"));
    // Growth that would not fit leaves the rest as it was.
    std::string full(2046, 'x');
    full = "きし" + full.substr(0, 2040);
    std::strcpy(m_buffer, full.c_str());
    DialogueTextFilter::ReplaceKana(m_buffer, "きし", "きぐしゅう");
    EXPECT_LE(std::strlen(m_buffer), 2047u);
}

TEST_F(DialogueTextFilterTest, PlaceholdersFromTheSlotAndTheSession) {
    g_saveSlot.rStats[0] = 12;
    g_saveSlot.rStats[2] = 3;
    g_saveSlot.rStats[6] = 61;
    g_saveSlot.uPassByWins = 4;
    g_saveSlot.uMealTicketCollected = 0x7;
    g_saveSlot.uMealTicketTurnedIn = 0x1;
    g_saveSlot.uDeathCount = 5000000000ull;
    g_saveSlot.fPlayTime = 3725.5;
    g_sessionManager.GetLevelState().m_chestWord = 77;
    std::memcpy(g_sessionManager.GetLevelState().m_area, "Mira", 5);
    g_sessionManager.GetSceneBlock().m_word0 = 8;
    g_sessionManager.GetPlayerRecord(0).m_battleWord = 5000;
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"@d and @m", "12 and 0"},
        {"@c@k", "7777"},
        {"@q tickets", "2 tickets"},
        {"@t", "1:02:05"},
        {"@w wins", "4 wins"},
        {"@p", "Rival"},
        {"Hi @r!", "Hi Mira!"},
        {"@x", "3"},
        {"@z", "999"},
        {"@g", "8"},
        {"@f", "180"},
        {"50@% and @", "50@% and @"},
        {"no placeholder", "no placeholder"},
    };
    for (const auto& c : cases) EXPECT_EQ(Filter(c.in), c.out) << c.in;

    g_sessionManager.SetNpcFlag(true);
    EXPECT_EQ(Filter("@x"), "5000000000");
    g_saveSlot.fPlayTime = 4000000.0;
    EXPECT_EQ(Filter("@t").substr(0, 4), "999:");

    // The king campaign reads its own values.
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    g_saveSlot.rStageCollectables[0] = 0x1FFF;  // 13 collectables
    EXPECT_EQ(Filter("@q/@s/@w"), "20/10/61");
    g_saveSlot.rStageCollectables[1] = 0xFFFFFFFFu;
    g_saveSlot.rStageCollectables[2] = 0xFFFFFFFFu;
    g_saveSlot.rStageCollectables[3] = 0xFFFFFFFFu;
    g_saveSlot.rStageCollectables[4] = 0xFFFFFFFFu;
    EXPECT_EQ(Filter("@q/@s"), "135/135");
    EXPECT_EQ(Filter("@f"), "0");  // no king stage table: no division
    DialogueHooks::Get().getKingStageCounts = [](int32* completed, int32* counted) {
        *completed = 3;
        *counted = 8;
    };
    EXPECT_EQ(Filter("@f"), "37");

    // Card battles won, from index 1 to "cardia2" without the teaching battles.
    EXPECT_EQ(Filter("@j"), "0");
    DialogueHooks::Get().getCardBattleName = [](int32 index) -> const char* {
        static const char* const names[] = {"tutorial", "first", "teacherB", "second", "cardia2", "later"};
        return index < 6 ? names[index] : nullptr;
    };
    g_saveSlot.rCardBattleWon = (1ull << 1) | (1ull << 4) | (1ull << 5);
    EXPECT_EQ(Filter("@j"), "66");
}

TEST_F(DialogueTextFilterTest, JapaneseShowsFullWidthPlaceholdersButTheName) {
    g_saveSlot.rStats[0] = 12;
    std::memcpy(g_sessionManager.GetLevelState().m_area, "Mi ra", 6);
    EXPECT_EQ(Filter("@d", {}, 5), "１２");
    EXPECT_EQ(Filter("@r", {}, 5), "Mi ra");
    EXPECT_EQ(Filter("@t", {}, 5), "０：００：００");
    EXPECT_EQ(Filter("@d", {}, 6), "12");
}

TEST_F(DialogueTextFilterTest, PlaceholdersNeverWritePastTheBuffer) {
    // A name of 128 bytes without a terminator, three times into a nearly full text.
    std::memset(g_sessionManager.GetLevelState().m_area, 'n', DialogueTextFilter::kNameAreaSize);
    const std::string text = std::string(1900, '.') + "@r@r@r";
    const std::string out = Filter(text);
    EXPECT_EQ(out.size(), 2047u);
    EXPECT_EQ(out.substr(1900, 128), std::string(128, 'n'));
    EXPECT_EQ(m_buffer[2047], '\0');
}

}  // namespace DialogueTextFilterTests
