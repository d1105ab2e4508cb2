#include <gtest/gtest.h>

#include <string>

#include "tbFileReader.h"
#include "tbPakFile.h"
#include "tbSampleData.h"
#include "tbTempFolder.h"

TEST(tbSampleData, TheBootArchivesLoad) {
    tbTempFolder folder;
    std::string error;
    ASSERT_TRUE(tbSampleData::Build(folder.File("data"), &error)) << error;
    for (const char* name : {"global", "global_vram", "global_free"}) {
        const std::string path = "data/" + std::string(name) + ".pak";
        tbPakFile* pak = tbPakFile::Acquire(path.c_str());
        ASSERT_NE(pak, nullptr) << name;
        EXPECT_GE(pak->GetEntryCount(), 1u);
        EXPECT_TRUE(tbFileReader::IsAvailable(("sample/" + std::string(name) + ".txt").c_str()));
        tbPakFile::Release(pak);
    }
}
