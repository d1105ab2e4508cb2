#include "data/tbAnimList.h"

#include <cstring>

#include "core/tbAssert.h"
#include "core/tbBytes.h"
#include "data/tbPakFile.h"

bool tbAnimList::Read(const tbPakFile& pak, const char* pakName) {
    m_entries.clear();
    tbPakFile::Entry entry;
    if (!pak.FindOwnEntry(kPath, &entry)) return false;
    return Parse(entry.data, entry.size, pakName);
}

bool tbAnimList::Parse(const uint8* data, uint32 size, const char* source) {
    m_entries.clear();
    const char* fault = nullptr;
    uint32 count = 0;
    if (!data || size < kHeaderSize) {
        fault = "too short for a list";
    } else if (tbBytes::ReadU32(data) != kMagic) {
        fault = "not an animation list";
    } else if (tbBytes::ReadU32(data + 4) != kVersion) {
        fault = "an animation list of another version";
    } else {
        count = tbBytes::ReadU32(data + 8);
        if (!tbBytes::InRange(kHeaderSize, uint64(count) * kEntrySize, size)) fault = "more entries than bytes";
    }
    if (!fault) m_entries.reserve(count);
    for (uint32 i = 0; !fault && i < count; ++i) {
        const uint8* at = data + kHeaderSize + uint64(i) * kEntrySize;
        const uint32 offset = tbBytes::ReadU32(at + 4);
        const uint32 length = tbBytes::ReadU32(at + 8);
        // The name and its end byte lie in the list, and the name holds no 0 byte of its own.
        if (length == 0 || !tbBytes::InRange(offset, uint64(length) + 1, size) || data[uint64(offset) + length] != 0 ||
            std::memchr(data + offset, 0, length) != nullptr) {
            fault = "a name outside the list";
            break;
        }
        m_entries.push_back({reinterpret_cast<const char*>(data + offset), int32(tbBytes::ReadU32(at))});
    }
    if (!fault) return true;
    tbLog("tbAnimList: the animation list of %s is damaged (%s); nothing of it is preloaded\n",
          source ? source : "an archive", fault);
    m_entries.clear();
    return false;
}
