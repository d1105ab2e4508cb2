// A function a reader can hold: none in the engine or the game runs over 200 lines or nests its
// braces more than five deep inside its body. A longer one is a state machine whose states want
// functions of their own, or a run of steps that wants small helpers. Nor does one take more
// than nine parameters: a call passing that many values names them in a definition struct.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace FunctionSizeTests {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLines = 200;
constexpr int kMaxDepth = 5;
constexpr int kMaxParameters = 6;

// Functions that keep a longer argument list: each is an interface other modules are written
// against (the entity factory's spawn request, the hero constructor, the money hook, the
// debris and ring presets, the card board's push rules, the course and passer-by spawners),
// so their lists stay as the callers know them.
const char* const kKeptLongLists[] = {
    "DebrisEffect::SpawnBurst",
    "DebrisEffect::SpawnSparkleLine",
    "DebrisEffect::SpawnDirtSpread",
    "DebrisEffect::SpawnRandomPiece",
    "DebrisEffect::SpawnSparkleDrift",
    "DebrisEffect::SpawnDirectedPiece",
    "DebrisEffect::SpawnMoleDirtSpread",
    "DebrisEffect::SpawnOrbitRing",
    "DebrisEffect::SpawnGlideSparkle",
    "DebrisEffect::SpawnSpinningSkull",
    "DebrisEffect::SpawnPipePiece",
    "AnimEffect::SpawnRing",
    "EntityFactory::Create",
    "EntityFactory::CreatePlayer",
    "CardGameManager::StepPushFeedback",
    "CardGameManager::BuildPushActions",
    "CardGameAI::ApplyPush",
    "CardGameAI::FindHintPath",
    "GigaRirirBoss::PushSpawn",
    "NPCPasserbyCreator::Spawn",
    "GorvinRuzeze::AddMoney",
    "Player::Player",
    "Player::AddMoney",
};

bool KeepsLongList(const std::string& name) {
    for (const char* kept : kKeptLongLists) {
        if (name == kept) return true;
    }
    return false;
}

struct Function {
    std::string name;
    std::string file;
    int line = 0;   ///< the line of the body's opening brace
    int lines = 0;  ///< from the opening brace's line to the closing brace's, both counted
    int depth = 0;  ///< the deepest brace inside the body, the body's own brace not counted
    int parameters = 0;
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Blanks out comments, string and character literals and preprocessor lines, keeping every line
/// break, so that braces in them count for nothing and line numbers stay true.
std::string StripNoise(const std::string& src) {
    std::string out = src;
    const size_t n = src.size();
    auto blank = [&](size_t from, size_t to) {
        for (size_t k = from; k < to && k < n; ++k)
            if (out[k] != '\n') out[k] = ' ';
    };
    bool lineStart = true;
    for (size_t i = 0; i < n;) {
        const char c = src[i];
        if (c == '/' && i + 1 < n && src[i + 1] == '/') {
            size_t end = src.find('\n', i);
            if (end == std::string::npos) end = n;
            blank(i, end);
            i = end;
            continue;
        }
        if (c == '/' && i + 1 < n && src[i + 1] == '*') {
            size_t end = src.find("*/", i + 2);
            end = end == std::string::npos ? n : end + 2;
            blank(i, end);
            i = end;
            continue;
        }
        const bool identBefore = i > 0 && (std::isalnum(static_cast<unsigned char>(src[i - 1])) || src[i - 1] == '_');
        if (c == 'R' && i + 1 < n && src[i + 1] == '"' && !identBefore) {
            const size_t open = src.find('(', i);
            const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
            size_t end = src.find(close, open);
            end = end == std::string::npos ? n : end + close.size();
            blank(i, end);
            i = end;
            continue;
        }
        // A quote between digits is a digit separator (1'000), not a character literal.
        const bool separator = c == '\'' && i > 0 && std::isalnum(static_cast<unsigned char>(src[i - 1])) &&
                               i + 1 < n && std::isxdigit(static_cast<unsigned char>(src[i + 1]));
        if ((c == '"' || c == '\'') && !separator) {
            size_t end = i + 1;
            while (end < n && src[end] != c) end += src[end] == '\\' ? 2 : 1;
            blank(i, end + 1);
            i = end + 1;
            continue;
        }
        if (c == '#' && lineStart) {
            size_t end = i;
            for (;;) {
                end = src.find('\n', end);
                if (end == std::string::npos) {
                    end = n;
                    break;
                }
                if (end > 0 && src[end - 1] == '\\') {
                    ++end;
                    continue;
                }
                break;
            }
            blank(i, end);
            i = end;
            continue;
        }
        if (c == '\n')
            lineStart = true;
        else if (!std::isspace(static_cast<unsigned char>(c)))
            lineStart = false;
        ++i;
    }
    return out;
}

/// The text with every run of white space one blank, and none at either end.
std::string Squeezed(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

size_t MatchingBrace(const std::string& s, size_t open) {
    int depth = 0;
    for (size_t k = open; k < s.size(); ++k) {
        if (s[k] == '{')
            ++depth;
        else if (s[k] == '}' && --depth == 0)
            return k;
    }
    return s.size() - 1;
}

/// The qualified name before the first parameter list of a function's head, and where that list
/// opens (npos when the head has none).
std::string FunctionName(const std::string& head, size_t* listOpen = nullptr) {
    static const std::regex name(
        R"(((?:[A-Za-z_~]\w*(?:<[^()]*>)?::)*(?:operator\s*[^\w\s(]+|operator\s+\w+|~?[A-Za-z_]\w*))\s*$)");
    for (size_t k = head.find('('); k != std::string::npos; k = head.find('(', k + 1)) {
        std::smatch m;
        const std::string before = head.substr(0, k);
        if (std::regex_search(before, m, name)) {
            if (listOpen) *listOpen = k;
            return std::regex_replace(m[1].str(), std::regex(R"(\s)"), "");
        }
    }
    if (listOpen) *listOpen = std::string::npos;
    return "?";
}

/// The parameters of the list opening at `open`: its commas outside nested brackets, plus one,
/// and none for "()" or "(void)".
int CountParameters(const std::string& head, size_t open) {
    if (open == std::string::npos) return 0;
    int depth = 0, commas = 0;
    std::string inside;
    for (size_t k = open; k < head.size(); ++k) {
        const char c = head[k];
        if (c == '(' || c == '<' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == '>' || c == ']' || c == '}') {
            if (--depth == 0) break;
        } else if (c == ',' && depth == 1) {
            ++commas;
        }
        if (k > open) inside += c;
    }
    const std::string bare = Squeezed(inside);
    if (bare.empty() || bare == "void") return 0;
    return commas + 1;
}

/// Every function body at namespace or class level of one source; lambdas and local classes count
/// as part of the function they sit in.
std::vector<Function> ScanFunctions(const std::string& text, const std::string& file) {
    static const std::regex templatePrefix(R"(^template\s*<[\s\S]*?>\s*)");
    static const std::regex container(R"(^(typedef\s+)?(namespace|extern|class|struct|union|enum)\b)");
    static const std::regex namedType(R"(\b(class|struct)\s+\w+[^()]*$)");
    static const std::regex initializer(R"(^[^(]*=|=\s*$)");
    static const std::regex memberInit(R"(\)[^)]*[^:]:[^:][\s\S]*[\w>]\s*$)");
    static const std::regex qualifierEnd(R"(\b(const|noexcept|override|final|mutable)\s*$)");
    const std::string s = StripNoise(text);
    std::vector<Function> found;
    std::vector<size_t> lineStarts = {0};
    for (size_t k = 0; k < s.size(); ++k)
        if (s[k] == '\n') lineStarts.push_back(k + 1);
    auto lineOf = [&](size_t pos) {
        return static_cast<int>(std::upper_bound(lineStarts.begin(), lineStarts.end(), pos) - lineStarts.begin());
    };
    int containers = 0;  // open namespace and class braces
    size_t headStart = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == ';') {
            headStart = i + 1;
        } else if (c == '}') {
            if (containers > 0) --containers;
            headStart = i + 1;
        } else if (c == '{') {
            const std::string head = Squeezed(s.substr(headStart, i - headStart));
            const std::string bare = std::regex_replace(head, templatePrefix, "");
            if (std::regex_search(bare, container) || std::regex_search(bare, namedType)) {
                ++containers;
                headStart = i + 1;
                continue;
            }
            if (head.find('(') == std::string::npos || std::regex_search(head, initializer)) {
                i = MatchingBrace(s, i);  // a table or a brace initializer
                headStart = i + 1;
                continue;
            }
            if (std::regex_search(head, memberInit) && !std::regex_search(head, qualifierEnd)) {
                i = MatchingBrace(s, i);  // a member's brace initializer in a constructor's list
                continue;
            }
            const size_t close = MatchingBrace(s, i);
            int depth = 0, deepest = 0;
            for (size_t k = i; k <= close; ++k) {
                if (s[k] == '{')
                    deepest = std::max(deepest, ++depth);
                else if (s[k] == '}')
                    --depth;
            }
            Function f;
            size_t listOpen = std::string::npos;
            f.name = FunctionName(head, &listOpen);
            f.parameters = CountParameters(head, listOpen);
            f.file = file;
            f.line = lineOf(i);
            f.lines = lineOf(close) - f.line + 1;
            f.depth = deepest - 1;
            found.push_back(f);
            i = close;
            headStart = i + 1;
        }
    }
    return found;
}

std::vector<Function> ScanTree(const fs::path& root, const std::vector<std::string>& folders) {
    std::vector<Function> all;
    for (const std::string& folder : folders) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const fs::path& path = entry.path();
            if (path.extension() != ".cpp" && path.extension() != ".h") continue;
            const std::string rel = fs::relative(path, root).generic_string();
            for (const Function& f : ScanFunctions(ReadText(path), rel)) all.push_back(f);
        }
    }
    return all;
}

bool Breaks(const Function& f) { return f.lines > kMaxLines || f.depth > kMaxDepth; }

TEST(FunctionSizeTest, ScannerMeasuresLengthAndDepth) {
    const std::string lines201 = [] {
        std::string body;
        for (int k = 0; k < 199; ++k) body += "    x();\n";
        return body;
    }();
    const std::string source =
        "namespace a {\n"
        "struct Row { int v; };\n"
        "constexpr Row kRows[] = {{1}, {2}};\n"
        "class Boss {\n"
        "    void Inline() { if (x) { y(); } }\n"
        "};\n"
        "Boss::Boss() : m_a{0}, m_b(1) {\n"
        "}\n"
        "// a brace in a comment {\n"
        "void Boss::Deep() {\n"
        "    const char* t = \"{{{{\";\n"
        "    if (a) { if (b) { if (c) { if (d) { if (e) { if (f) { g(); } } } } } }\n"
        "}\n"
        "void Boss::Many(std::map<int, int> m, int (*f)(int, int), int a = g(1, 2), int b, int c, int d,\n"
        "                int e, int h, int i, int j) {\n"
        "}\n"
        "void Boss::Long() {\n" +
        lines201 +
        "}\n"
        "}  // namespace a\n";
    const std::vector<Function> found = ScanFunctions(source, "x.cpp");
    ASSERT_EQ(found.size(), 5u);
    EXPECT_EQ(found[0].name, "Inline");
    EXPECT_EQ(found[0].depth, 1);
    EXPECT_EQ(found[1].name, "Boss::Boss");
    EXPECT_EQ(found[1].lines, 2);
    EXPECT_EQ(found[2].name, "Boss::Deep");
    EXPECT_EQ(found[2].depth, 6);
    EXPECT_EQ(found[2].line, 10);
    EXPECT_EQ(found[2].parameters, 0);
    EXPECT_EQ(found[3].name, "Boss::Many");
    EXPECT_EQ(found[3].parameters, 10);
    EXPECT_EQ(found[4].name, "Boss::Long");
    EXPECT_EQ(found[4].lines, 201);
    EXPECT_TRUE(Breaks(found[2]));
    EXPECT_TRUE(Breaks(found[4]));
    EXPECT_FALSE(Breaks(found[0]));
}

TEST(FunctionSizeTest, NoFunctionTooLongOrTooDeep) {
    const std::vector<Function> all = ScanTree(TB_SOURCE_DIR, {"engine/src", "src"});
    ASSERT_GT(all.size(), 1000u) << "the scan found almost no functions: is TB_SOURCE_DIR the tree?";
    std::ostringstream report;
    int broken = 0;
    for (const Function& f : all) {
        if (!Breaks(f)) continue;
        ++broken;
        report << "\n  " << f.file << ":" << f.line << " " << f.name << ": " << f.lines << " lines, nested " << f.depth
               << " deep";
    }
    EXPECT_EQ(broken, 0) << "functions over " << kMaxLines << " lines or nested over " << kMaxDepth
                         << " braces deep; split their states or steps into functions of their own:" << report.str();
}

TEST(FunctionSizeTest, NoFunctionTakesTooManyParameters) {
    const std::vector<Function> all = ScanTree(TB_SOURCE_DIR, {"engine/src", "src"});
    // TB_LIST_PARAMETERS=<path prefix> lists every definition taking 7 or more parameters under
    // that prefix ("engine/src", "src/bosses", or empty for the whole tree), for working the
    // longest lists down.
    const char* listPrefix = std::getenv("TB_LIST_PARAMETERS");
    std::ostringstream report;
    int broken = 0, seven = 0, ten = 0, listed = 0;
    std::set<std::string> kept;
    for (const Function& f : all) {
        seven += f.parameters >= 7;
        ten += f.parameters >= 10;
        if (listPrefix && f.parameters >= 7 && f.file.compare(0, std::strlen(listPrefix), listPrefix) == 0) {
            ++listed;
            std::cout << "  " << f.file << ":" << f.line << " " << f.name << ": " << f.parameters << "\n";
        }
        if (f.parameters >= 7 && KeepsLongList(f.name)) kept.insert(f.name);
        if (f.parameters <= kMaxParameters || KeepsLongList(f.name)) continue;
        ++broken;
        report << "\n  " << f.file << ":" << f.line << " " << f.name << ": " << f.parameters << " parameters";
    }
    // A kept list that got shorter, or a function that is gone, leaves the table.
    for (const char* name : kKeptLongLists) {
        EXPECT_TRUE(kept.count(name) == 1) << name << " no longer takes a long list: take it out of kKeptLongLists";
    }
    std::cout << "function definitions taking 7 or more parameters: " << seven << ", 10 or more: " << ten << "\n";
    if (listPrefix) std::cout << "listed under \"" << listPrefix << "\": " << listed << "\n";
    EXPECT_EQ(broken, 0) << "functions taking over " << kMaxParameters
                         << " parameters; pass their values in a definition struct:" << report.str();
}

}  // namespace

}  // namespace FunctionSizeTests
