// String tables from arbitrary bytes: the first byte picks a segment, a master loaded with a
// descriptor as the asset manager loads its tables, or a table loaded without one as the
// game's handles load theirs (monolithic, or a "loctext" master with its English and French
// segments cut from the input). Tables are served from an in-memory archive and queried
// through every look-up.
#include <cstdint>
#include <cstring>
#include <vector>

#include "data/tbFileReader.h"
#include "data/tbPakFile.h"
#include "data/tbStringTable.h"
#include "data/tbStringTableFormat.h"
#include "tbFuzzArchive.h"
#include "tbFuzzMark.h"
#include "tbPakWriter.h"

namespace {
volatile size_t g_sink;
void Use(const char* text) {
    if (text) g_sink = std::strlen(text);
}

void AskHandle(const tbStringTable& handle) {
    for (const char* key : {"KEY", "EMPTY", " ", "x"}) {
        Use(handle.GetString(key));
        Use(handle.GetEnglishString(key));
    }
    g_sink = size_t(handle.FindRow("KEY")) + handle.GetRowCount();
    for (int32 row = -1; row <= int32(handle.GetRowCount()) && row < 64; ++row) Use(handle.GetRowText(row));
    Use(handle.GetStringByHash(0x17D67BE1u));
}

// A table the game's handles load themselves, with the tables' own 4 MB buffers.
void LoadWithoutDescriptor(const uint8_t* data, size_t size, bool segmented) {
    std::vector<tbFuzzArchive::File> files;
    const char* path = segmented ? "loctext/fuzz.stb" : "fuzz.stb";
    if (segmented && size >= 4) {
        // Two 16-bit lengths (the master's, English's), then the three parts; French is the rest.
        const uint8_t* rest = data + 4;
        const size_t length = size - 4;
        const size_t masterLength = size_t(data[0] | data[1] << 8);
        const size_t first = masterLength < length ? masterLength : length;
        const size_t englishLength = size_t(data[2] | data[3] << 8);
        const size_t second = first + (englishLength < length - first ? englishLength : length - first);
        using F = tbStringTableFormat;
        files.push_back({"loctext/fuzz.stm", tbFuzzMarked(F::kMasterMark, rest, first), true});
        files.push_back({"loctext/fuzz_eng.stl", tbFuzzMarked(F::kSegmentMark, rest + first, second - first), true});
        files.push_back({"loctext/fuzz_fra.stl", tbFuzzMarked(F::kSegmentMark, rest + second, length - second), true});
    } else {
        files.push_back({path, tbFuzzMarked(tbStringTableFormat::kMasterMark, data, size), true});
    }
    tbFuzzArchive archive(files);
    tbStringTable handle;
    handle.Load(path, segmented ? 1 : 0);
    AskHandle(handle);
    for (const int32 language : {0, 5, 6, 1}) {
        handle.RefreshLanguage(language);
        AskHandle(handle);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    std::vector<uint8> bytes(data + 1, data + size);
    if (data[0] & 1) {
        tbStringTableFormat::ValidateSegment(bytes.data(), uint32(bytes.size()));
        return 0;
    }
    if (data[0] & 2) {
        LoadWithoutDescriptor(data + 1, size - 1, data[0] & 4);
        return 0;
    }
    tbPakWriter writer;
    bytes = tbFuzzMarked(tbStringTableFormat::kMasterMark, bytes.data(), bytes.size());
    writer.AddFile("fuzz.stb", bytes, false, nullptr);
    const std::vector<uint8> pakBytes = writer.Build();
    void* block = tbFileReader::AllocBuffer(pakBytes.size());
    std::memcpy(block, pakBytes.data(), pakBytes.size());
    tbPakFile pak("fuzz.pak", block, uint32(pakBytes.size()));

    std::vector<uint8> buffer(bytes.size() + 16);
    tbStringTableFormat::BufferDesc desc{buffer.data(), nullptr, nullptr, uint32(buffer.size()), 0};
    tbStringTableFormat* table = tbStringTableFormat::Acquire("fuzz.stb", &desc, nullptr, 0);
    if (!table) return 0;
    const int32 rows = int32(table->GetRowCount()), columns = int32(table->GetColumnCount());
    for (int32 r = -1; r <= rows && r < 64; ++r) {
        for (int32 c = -1; c <= columns && c < 16; ++c) {
            Use(table->GetString(r, c));
            g_sink = table->GetCellValue(r, c) + table->HasCell(r, c);
        }
    }
    for (const char* name : {"English", "French", "KEY", "x"}) {
        g_sink = size_t(table->FindRow(name) + table->FindColumn(name));
        Use(table->GetStringByColumnName(0, name));
    }
    Use(table->GetStringByRowHash(0x17D67BE1u, 0));
    tbStringTableFormat::Release(table);
    return 0;
}
