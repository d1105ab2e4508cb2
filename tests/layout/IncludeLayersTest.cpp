// The module table in the README is the layering rule; this test holds the sources to it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace IncludeLayersTests {

namespace fs = std::filesystem;

namespace {

using Table = std::map<std::string, std::set<std::string>>;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Rows of the form "| `name/` | what it holds | `a/` `b/` |".
Table ReadTable(const std::string& readme) {
    Table table;
    const std::regex row(R"(^\| `([a-z]+)/` \|[^|]*\|([^|]*)\|\s*$)");
    const std::regex folder("`([a-z]+)/`");
    std::istringstream lines(readme);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (!std::regex_match(line, m, row)) continue;
        std::set<std::string>& allowed = table[m[1]];
        const std::string cell = m[2];
        for (std::sregex_iterator it(cell.begin(), cell.end(), folder), end; it != end; ++it) allowed.insert((*it)[1]);
    }
    return table;
}

/// Empty when the table's edges form no circle; otherwise a folder on one.
std::string FindCircle(const Table& table) {
    std::map<std::string, int> state;  // 1 on the current path, 2 done
    std::string found;
    std::function<bool(const std::string&)> visit = [&](const std::string& node) {
        if (state[node] == 2) return false;
        if (state[node] == 1) {
            found = node;
            return true;
        }
        state[node] = 1;
        auto it = table.find(node);
        if (it != table.end())
            for (const std::string& next : it->second)
                if (visit(next)) return true;
        state[node] = 2;
        return false;
    };
    for (const auto& entry : table)
        if (visit(entry.first)) return found;
    return "";
}

struct Include {
    std::string file;
    std::string target;
};

/// Every quoted include of the sources below root, by the folder the file lives in.
std::map<std::string, std::vector<Include>> CollectIncludes(const fs::path& root, std::vector<std::string>& loose) {
    std::map<std::string, std::vector<Include>> byFolder;
    const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
        const fs::path rel = fs::relative(path, root);
        if (rel.begin() == rel.end() || std::next(rel.begin()) == rel.end()) {
            loose.push_back(rel.string());
            continue;
        }
        const std::string folder = rel.begin()->string();
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (std::regex_search(line, m, include)) byFolder[folder].push_back({rel.string(), m[1]});
        }
    }
    return byFolder;
}

class IncludeLayers : public ::testing::Test {
protected:
    const fs::path m_source = TB_SOURCE_DIR;
    const Table m_table = ReadTable(ReadText(m_source / "README.md"));
};

TEST_F(IncludeLayers, TheTableIsReadAndHasNoCircle) {
    ASSERT_TRUE(m_table.count("core")) << "no module table found in README.md";
    EXPECT_TRUE(m_table.at("core").empty()) << "core includes nothing of ours";
    EXPECT_EQ(FindCircle(m_table), "");
    for (const auto& [folder, allowed] : m_table)
        for (const std::string& target : allowed) EXPECT_TRUE(m_table.count(target)) << folder << " names " << target;
}

TEST_F(IncludeLayers, EverySourceIncludesOnlyWhatItsFolderMay) {
    for (const fs::path& library : {m_source / "engine" / "src", m_source / "src"}) {
        std::vector<std::string> loose;
        const auto byFolder = CollectIncludes(library, loose);
        EXPECT_TRUE(loose.empty()) << "source outside a module folder: " << loose.front();
        for (const auto& [folder, includes] : byFolder) {
            auto row = m_table.find(folder);
            if (row == m_table.end()) {
                ADD_FAILURE() << library << ": folder " << folder << "/ has no row in the README's module table";
                continue;
            }
            for (const Include& inc : includes) {
                const size_t slash = inc.target.find('/');
                if (slash == std::string::npos) {
                    ADD_FAILURE() << inc.file << ": \"" << inc.target << "\" does not name its folder";
                    continue;
                }
                const std::string target = inc.target.substr(0, slash);
                if (target == folder) continue;
                EXPECT_TRUE(row->second.count(target)) << inc.file << " includes " << inc.target << ", but " << folder
                                                       << "/ may not include " << target << "/";
            }
        }
    }
}

TEST(IncludeLayersTable, ACircleOrAForbiddenFolderIsSeen) {
    const Table circle = ReadTable(
        "| `a/` | x | `b/` |\n"
        "| `b/` | y | `c/` |\n"
        "| `c/` | z | `a/` |\n");
    ASSERT_EQ(circle.size(), 3u);
    EXPECT_NE(FindCircle(circle), "");
    const Table layers = ReadTable(
        "| `a/` | x | |\n"
        "| `b/` | y | `a/` |\n"
        "not a row | `c/` |\n");
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(FindCircle(layers), "");
    EXPECT_FALSE(layers.at("a").count("b"));
}

}  // namespace

}  // namespace IncludeLayersTests
