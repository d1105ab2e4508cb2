#include "input/tbActionMap.h"

#include <cstring>

#include "core/tbAssert.h"
#include "core/tbHash.h"

namespace {

uint32 ReadWord(const uint8* p) {
    uint32 v;
    std::memcpy(&v, p, 4);
    return v;
}

void WriteWord(uint8* p, uint32 v) { std::memcpy(p, &v, 4); }

uint32 InputWord(int32 binding, int32 input) { return 9u + 6u * uint32(binding) + 2u * uint32(input); }

}  // namespace

bool tbActionMap::Bind(void* data, uint32 size) {
    Unbind();
    if (!data || size < kHeaderBytes) {
        tbLog("tbActionMap: map of %u bytes is too short\n", size);
        return false;
    }
    uint8* bytes = static_cast<uint8*>(data);
    const uint32 count = ReadWord(bytes + 4);
    const uint32 offset = ReadWord(bytes + 8);
    if (offset > size || count > (size - offset) / kRecordBytes || count > 0x7fffffffu) {
        tbLog("tbActionMap: %u actions at offset %u do not fit in %u bytes\n", count, offset, size);
        return false;
    }
    m_data = bytes;
    m_table = bytes + offset;
    m_count = int32(count);
    // The flag tells tools that the map was taken into use; the offset itself stays an offset.
    WriteWord(bytes, 1);
    return true;
}

std::vector<uint8> tbActionMap::BuildImage(const std::vector<Record>& records) {
    std::vector<uint8> image(kSignedHeaderBytes + kRecordBytes * records.size(), 0);
    WriteWord(image.data() + 4, uint32(records.size()));
    WriteWord(image.data() + 8, kSignedHeaderBytes);
    for (size_t a = 0; a < records.size(); ++a) {
        uint8* record = image.data() + kSignedHeaderBytes + a * kRecordBytes;
        const char* name = records[a].name ? records[a].name : "";
        const size_t length = std::strlen(name);
        std::memcpy(record, name, length < 31 ? length : 31);
        WriteWord(record + 32, HashName(name));
        for (int32 b = 0; b < kBindings; ++b) {
            for (int32 i = 0; i < kInputs; ++i) {
                WriteWord(record + 4 * InputWord(b, i), records[a].inputs[b][i][0]);
                WriteWord(record + 4 * (InputWord(b, i) + 1), records[a].inputs[b][i][1]);
            }
        }
    }
    kMark.Sign(image.data(), uint32(image.size()));
    return image;
}

void tbActionMap::Unbind() {
    m_data = nullptr;
    m_table = nullptr;
    m_count = 0;
}

uint32 tbActionMap::HashName(const char* name) {
    return name ? tbHash::hashlittle(name, std::strlen(name), kNameHashSeed) : 0;
}

int32 tbActionMap::FindHash(uint32 hash) const {
    for (int32 a = 0; a < m_count; ++a)
        if (GetNameHash(a) == hash) return a;
    return -1;
}

uint8* tbActionMap::Word(int32 action, uint32 word) const {
    TB_ASSERT(action >= 0 && action < m_count);
    return m_table + uint32(action) * kRecordBytes + word * 4u;
}

uint32 tbActionMap::GetNameHash(int32 action) const { return ReadWord(Word(action, 8)); }

uint32 tbActionMap::GetInputType(int32 action, int32 binding, int32 input) const {
    return ReadWord(Word(action, InputWord(binding, input)));
}

uint32 tbActionMap::GetInputCode(int32 action, int32 binding, int32 input) const {
    return ReadWord(Word(action, InputWord(binding, input) + 1));
}

void tbActionMap::SetInput(int32 action, int32 binding, int32 input, uint32 type, uint32 code) {
    WriteWord(Word(action, InputWord(binding, input)), type);
    WriteWord(Word(action, InputWord(binding, input) + 1), code);
}

void tbActionMap::SetInputType(int32 action, int32 binding, int32 input, uint32 type) {
    WriteWord(Word(action, InputWord(binding, input)), type);
}
