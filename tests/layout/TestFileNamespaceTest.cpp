// The test files of a folder are compiled several to one translation unit: each keeps its code in
// a namespace named after the file, so that two files' helpers of one name never meet (a clash at
// best, at worst a call that quietly takes the other file's overload).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace TestFileNamespaceTests {

namespace fs = std::filesystem;

TEST(TestFileNamespace, EveryTestFileKeepsItsCodeInANamespaceNamedAfterIt) {
    const fs::path root = fs::path(TB_SOURCE_DIR) / "tests";
    int files = 0;
    for (const char* folder : {"engine", "game", "tools", "layout"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file() || name.size() < 8 || name.substr(name.size() - 8) != "Test.cpp") continue;
            ++files;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string space = name.substr(0, name.size() - 4) + "s";
            const std::string body = text.str();
            EXPECT_NE(body.find("\nnamespace " + space + " {\n"), std::string::npos)
                << entry.path().string() << " opens no namespace " << space;
            EXPECT_NE(body.find("\n}  // namespace " + space + "\n"), std::string::npos)
                << entry.path().string() << " does not close namespace " << space << " at its end";
        }
    }
    EXPECT_GT(files, 0) << "no test files found under " << root.string();
}

}  // namespace TestFileNamespaceTests
