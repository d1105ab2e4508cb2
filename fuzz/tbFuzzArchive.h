#pragma once

// Serves fuzz inputs to readers that take a path: the files are put in an archive in memory
// and the archive is mounted, so whole-file reads of those paths are served from it as the
// game's own reads are. A copied entry gives every read its own buffer of exactly the file's
// size, so a read past the end is seen by the address sanitizer.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/tbFileReader.h"
#include "data/tbPakFile.h"
#include "tbPakWriter.h"

class tbFuzzArchive {
public:
    struct File {
        std::string path;
        std::vector<uint8> bytes;
        bool copy;
    };

    explicit tbFuzzArchive(const std::vector<File>& files) {
        tbPakWriter writer;
        for (const File& file : files) writer.AddFile(file.path, file.bytes, file.copy, nullptr);
        const std::vector<uint8> bytes = writer.Build();
        void* block = tbFileReader::AllocBuffer(bytes.size());
        std::memcpy(block, bytes.data(), bytes.size());
        m_pak = new tbPakFile("fuzz.pak", block, uint32(bytes.size()));
    }
    tbFuzzArchive(const char* path, const uint8_t* data, size_t size, bool copy = true)
        : tbFuzzArchive({File{path, std::vector<uint8>(data, data + size), copy}}) {}
    ~tbFuzzArchive() { delete m_pak; }
    tbFuzzArchive(const tbFuzzArchive&) = delete;
    tbFuzzArchive& operator=(const tbFuzzArchive&) = delete;

private:
    tbPakFile* m_pak;
};
