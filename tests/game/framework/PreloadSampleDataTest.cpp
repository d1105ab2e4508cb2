// The preload tables against the sample data: every archive a row mounts and every bundle it
// makes resident is written by the sample data, so that a run of the sample game logs no
// missing archive or bundle; every bundle and archive the sources name as a literal, but for
// the names no run loads as they stand; and the other files and rows the game asks for by name.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "data/tbFileReader.h"
#include "data/tbPakFile.h"
#include "data/tbStringTable.h"
#include "framework/AssetManager.h"
#include "framework/PreloadTables.h"
#include "render/tbRenderPass.h"
#include "tbSampleBattleCinema.h"

namespace PreloadSampleDataTests {

namespace {

class PreloadSampleDataTest : public SampleGameTest {
protected:
    /// Every archive of the data folder, opened.
    void OpenArchives() {
        DIR* dir = opendir(".");
        ASSERT_NE(dir, nullptr);
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pak") == 0) m_archives.push_back(name);
        }
        closedir(dir);
        for (const std::string& name : m_archives) m_open.push_back(tbPakFile::Acquire(name.c_str()));
    }
    void TearDown() override {
        for (tbPakFile* pak : m_open) {
            if (pak) tbPakFile::Release(pak);
        }
        SampleGameTest::TearDown();
    }
    bool HasBundle(const char* name) const {
        if (tbFileReader::Exists(name)) return true;
        for (const tbPakFile* pak : m_open) {
            if (pak && pak->FindOwnEntry(name, nullptr)) return true;
        }
        return false;
    }
    void Check(const char* table, const PreloadRow* rows, int32 count, std::set<std::string>& missing) const {
        for (int32 r = 0; r < count; ++r) {
            for (const PreloadItem& item : rows[r].items) {
                if (item.kind == kPreload_End) break;
                if (!item.name) continue;
                const bool archive = item.kind == kPreload_Archive || item.kind == kPreload_AnimList;
                const bool found = archive ? tbFileReader::Exists(item.name) : HasBundle(item.name);
                if (!found) missing.insert(std::string(table) + " row " + std::to_string(r) + ": " + item.name);
            }
        }
    }
    std::vector<std::string> m_archives;
    std::vector<tbPakFile*> m_open;
};

TEST_F(PreloadSampleDataTest, EveryArchiveAndBundleTheTablesNameIsInTheSampleData) {
    OpenArchives();
    std::set<std::string> missing;
    Check("player", g_playerPakRows, kPlayerPakEntryCount, missing);
    Check("entity", g_entityPreloadRows, kEntityPreloadRowCount, missing);
    Check("state", g_statePreloadRows, kStatePreloadRowCount, missing);
    Check("ending", g_endingPreloadRows, kEndingPreloadRowCount, missing);
    Check("tower encounter", g_towerEncounterRows, 2, missing);
    std::string list;
    for (const std::string& line : missing) list += line + "\n";
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing:\n" << list;
}

TEST_F(PreloadSampleDataTest, TheRowsBundlesAndArchivesTheScreensAskForByNameAreThere) {
    AssetManager::GetInstance()->LoadGlobalAssets();
    // The tower hub's edge farmer greets, and praises a pose and a rail slash; his talk looks
    // each up under the heroes' shared prefix.
    tbStringTable dialogue;
    dialogue.Load("loctext/dialogue.stb", 0);
    ASSERT_TRUE(dialogue.IsLoaded());
    for (const char* key : {"DEF_EdgeFarmer_01", "DEF_EdgeFarmer_02", "DEF_EdgeFarmer_03"})
        EXPECT_GE(dialogue.FindRow(key), 0) << key;
    // The versus unlock list draws each kind of unlock and its counter's badge.
    tbAnimComponent icons(&passMenu);
    icons.SetAnimResource("menus/featsIconsBattle.anb");
    for (const char* sequence : {"empty", "character", "stage", "palette", "costume", "unlockCounter"})
        EXPECT_TRUE(icons.HasSequence(sequence)) << sequence;
    // The versus story's intro of an adventure step loads from the archive named by its direction.
    ASSERT_TRUE(tbFileReader::Exists(tbSampleBattleCinema::kIntroStepArchive));
    tbPakFile* intro = tbPakFile::Acquire(tbSampleBattleCinema::kIntroStepArchive);
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->FindOwnEntry((std::string(tbSampleBattleCinema::kIntroStepLevel) + ".lvb").c_str(), nullptr));
    tbPakFile::Release(intro);
}

/// Names in the sources that no run loads as they stand, by file; a null name covers every
/// literal of the file.
struct UnloadedName {
    const char* file;
    const char* name;
};
constexpr UnloadedName kUnloadedNames[] = {
    // The base paths the body-swap look-up builds its variants from: a run asks for the
    // variants, by the names the code that plays them gives.
    {"src/framework/BodySwapVariantTable.cpp", nullptr},
    // Matched against the bundle an NPC of the level already has, never loaded from here.
    {"src/npc/NPCCompanionLists.cpp", nullptr},
    {"src/npc/BattleRecruitBehavior.h", "NPCs/ghostVicar.anb"},
};

bool IsUnloaded(const std::string& file, const std::string& name) {
    for (const UnloadedName& row : kUnloadedNames) {
        if (file == row.file && (!row.name || name == row.name)) return true;
    }
    return false;
}

/// The bundle and archive names that stand as whole string literals in `text`.
std::vector<std::string> NameLiterals(const std::string& text) {
    auto allowed = [](char c) { return std::isalnum(uint8(c)) || c == '_' || c == '/' || c == '-' || c == '.'; };
    auto endsWith = [](const std::string& s, const char* tail) {
        const size_t n = std::strlen(tail);
        return s.size() > n && s.compare(s.size() - n, n, tail) == 0;
    };
    std::vector<std::string> names;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '"') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < text.size() && allowed(text[j])) ++j;
        const std::string name = text.substr(i + 1, j - i - 1);
        if (j < text.size() && text[j] == '"' && (endsWith(name, ".anb") || endsWith(name, ".pak"))) {
            names.push_back(name);
            i = j + 1;
        } else {
            ++i;
        }
    }
    return names;
}

TEST_F(PreloadSampleDataTest, EveryBundleAndArchiveTheSourcesNameIsInTheSampleData) {
    OpenArchives();
    namespace fs = std::filesystem;
    std::set<std::string> missing;
    int32 names = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(TB_SOURCE_DIR) / "src")) {
        const fs::path& path = entry.path();
        if (path.extension() != ".cpp" && path.extension() != ".h") continue;
        const std::string file = fs::relative(path, TB_SOURCE_DIR).generic_string();
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        for (const std::string& name : NameLiterals(text.str())) {
            ++names;
            if (IsUnloaded(file, name)) continue;
            const bool archive = name.compare(name.size() - 4, 4, ".pak") == 0;
            const bool found = archive ? tbFileReader::Exists(name.c_str()) : HasBundle(name.c_str());
            if (!found) missing.insert(name + "  " + file);
        }
    }
    // A scan that found nothing to check has lost the sources, not passed.
    EXPECT_GT(names, 0);
    std::string list;
    for (const std::string& line : missing) list += line + "\n";
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing:\n" << list;
}

}  // namespace

}  // namespace PreloadSampleDataTests
