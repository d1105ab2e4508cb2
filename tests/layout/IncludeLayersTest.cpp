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

/// What a folder may include: the folders its row names and, through them, what those may include.
std::set<std::string> Reach(const Table& table, const std::string& folder) {
    std::set<std::string> reached;
    std::vector<std::string> open = {folder};
    while (!open.empty()) {
        const std::string node = open.back();
        open.pop_back();
        auto it = table.find(node);
        if (it == table.end()) continue;
        for (const std::string& next : it->second)
            if (reached.insert(next).second) open.push_back(next);
    }
    return reached;
}

/// Names a row gives that another of its names already reaches, as "row: name".
std::vector<std::string> FindRedundant(const Table& table) {
    std::vector<std::string> redundant;
    for (const auto& [folder, allowed] : table)
        for (const std::string& name : allowed)
            for (const std::string& other : allowed)
                if (other != name && Reach(table, other).count(name)) {
                    redundant.push_back(folder + ": " + name + " (through " + other + ")");
                    break;
                }
    return redundant;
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
            // Only a line that starts with '#' can match; the pattern tried at every place of
            // every other line made this the slowest test under the sanitizers.
            const size_t first = line.find_first_not_of(" \t\r\v\f");
            if (first == std::string::npos || line[first] != '#') continue;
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
    for (const std::string& name : FindRedundant(m_table))
        ADD_FAILURE() << "a row names a folder a layer below it already reaches; leave it out: " << name;
}

TEST_F(IncludeLayers, EverySourceIncludesOnlyWhatItsFolderMay) {
    for (const fs::path& library : {m_source / "engine" / "src", m_source / "src"}) {
        std::vector<std::string> loose;
        const auto byFolder = CollectIncludes(library, loose);
        EXPECT_TRUE(loose.empty()) << "source outside a module folder: " << loose.front();
        for (const auto& [folder, includes] : byFolder) {
            if (!m_table.count(folder)) {
                ADD_FAILURE() << library << ": folder " << folder << "/ has no row in the README's module table";
                continue;
            }
            const std::set<std::string> reach = Reach(m_table, folder);
            for (const Include& inc : includes) {
                const size_t slash = inc.target.find('/');
                if (slash == std::string::npos) {
                    ADD_FAILURE() << inc.file << ": \"" << inc.target << "\" does not name its folder";
                    continue;
                }
                const std::string target = inc.target.substr(0, slash);
                if (target == folder) continue;
                EXPECT_TRUE(reach.count(target)) << inc.file << " includes " << inc.target << ", but " << folder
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

TEST(IncludeLayersTable, AFolderReachesTheLayersBelowTheOnesItNames) {
    const Table table = ReadTable(
        "| `a/` | x | |\n"
        "| `b/` | y | `a/` |\n"
        "| `c/` | z | `b/` |\n"
        "| `d/` | w | `a/` `c/` |\n");
    EXPECT_EQ(Reach(table, "c"), (std::set<std::string>{"a", "b"}));
    EXPECT_TRUE(Reach(table, "a").empty());
    EXPECT_FALSE(Reach(table, "b").count("c")) << "nothing reaches up";
    EXPECT_EQ(FindRedundant(table), (std::vector<std::string>{"d: a (through c)"}));
}

}  // namespace

}  // namespace IncludeLayersTests
