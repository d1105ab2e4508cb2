#include "tbAnimListWriter.h"

#include "core/tbBytes.h"
#include "data/tbAnimList.h"

std::vector<uint8> tbAnimListWriter::Build(const std::vector<Entry>& entries) {
    const size_t tableEnd = tbAnimList::kHeaderSize + tbAnimList::kEntrySize * entries.size();
    std::vector<uint8> out(tableEnd, 0);
    tbBytes::WriteU32(&out[0], tbAnimList::kMagic);
    tbBytes::WriteU32(&out[4], tbAnimList::kVersion);
    tbBytes::WriteU32(&out[8], uint32(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        const size_t at = tbAnimList::kHeaderSize + tbAnimList::kEntrySize * i;
        tbBytes::WriteU32(&out[at], uint32(entry.paletteMode));
        tbBytes::WriteU32(&out[at + 4], uint32(out.size()));
        tbBytes::WriteU32(&out[at + 8], uint32(entry.name.size()));
        out.insert(out.end(), entry.name.begin(), entry.name.end());
        out.push_back(0);
    }
    return out;
}
