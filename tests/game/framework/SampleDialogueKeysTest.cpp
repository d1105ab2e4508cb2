// Every dialogue key that a level of the sample data names in its spawn points has a row in the
// sample dialogue table, under its own name or one of the hero prefixes the manager tries: a
// figure whose key has none says nothing when talked to.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "SampleGameTest.h"
#include "core/tbBytes.h"
#include "core/tbHash.h"
#include "data/tbPakFile.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "world/tbLevelFormat.h"

namespace SampleDialogueKeysTests {

namespace {

/// The spawn point properties that hold a dialogue key.
constexpr const char* kDialogueProperties[] = {
    "dialog",    "dialogInitial", "dialogue",    "payOffShortDialog", "guardDialogue", "dialogSit",
    "dialogRun", "dialogOff",     "dialogNoBuy", "dialogBuy",         "dialogCard",    "dialogCardReturn",
};

bool HasAnyRow(const DialogueManager& dialogue, const std::string& key) {
    if (dialogue.HasRow(key.c_str())) return true;
    for (int32 i = 0; i < DialogueManager::kPrefixCount; ++i) {
        if (dialogue.HasRow((std::string(DialogueManager::GetPrefixText(i)) + key).c_str())) return true;
    }
    return false;
}

class SampleDialogueKeysTest : public SampleGameTest {
protected:
    void TearDown() override {
        UnloadDialogue();
        SampleGameTest::TearDown();
    }
};

}  // namespace

TEST_F(SampleDialogueKeysTest, EveryDialogueKeyOfTheSampleLevelsHasARow) {
    ASSERT_TRUE(LoadDialogue());
    const DialogueManager& dialogue = DialogueManager::GetInstance();
    std::set<uint32> names;
    for (const char* name : kDialogueProperties) names.insert(tbHash::HashString(name));
    std::set<std::string> missing, levels;
    int32 keys = 0;
    for (int32 state = 0; state < kGameStateCount; ++state) {
        const GameStateDef& row = g_gameStates[state];
        if (!row.shortName || !row.shortName[0] || !row.levelPath || !row.levelPath[0]) continue;
        const std::string level = std::string(row.levelPath) + ".lvb";
        if (!levels.insert(level).second) continue;
        tbPakFile* pak = tbPakFile::Acquire((std::string(row.shortName) + ".pak").c_str());
        {
            tbLevelFormat file(level.c_str());
            for (uint32 i = 0; file.IsLoaded() && i < file.GetU32(tbLevelFormat::kPropertyCount); ++i) {
                const uint8* entry = file.GetEntry(tbLevelFormat::kPropertyTable, tbLevelFormat::kPropertySize, i);
                if (!names.count(tbBytes::ReadU32(entry))) continue;
                const std::string key = file.GetPoolText(tbBytes::ReadU32(entry + 4));
                if (key.empty()) continue;
                ++keys;
                if (!HasAnyRow(dialogue, key)) missing.insert(std::string(row.displayName) + ": " + key);
            }
        }
        if (pak) tbPakFile::Release(pak);
    }
    EXPECT_GT(keys, 50) << "the sweep found the levels' dialogue keys";
    std::string list;
    for (const std::string& m : missing) list += m + "\n";
    EXPECT_EQ(list, "");
}

}  // namespace SampleDialogueKeysTests
