// String tables from arbitrary bytes: the first byte picks a master or a segment. Masters
// are served from an in-memory archive, loaded as the game loads them and then queried
// through every look-up.
#include <cstdint>
#include <cstring>
#include <vector>

#include "data/tbFileReader.h"
#include "data/tbPakFile.h"
#include "data/tbStringTableFormat.h"
#include "tbPakWriter.h"

namespace {
volatile size_t g_sink;
void Use(const char* text) {
    if (text) g_sink = std::strlen(text);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    std::vector<uint8> bytes(data + 1, data + size);
    if (data[0] & 1) {
        tbStringTableFormat::ValidateSegment(bytes.data(), uint32(bytes.size()));
        return 0;
    }
    tbPakWriter writer;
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
