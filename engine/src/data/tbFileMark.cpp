#include "data/tbFileMark.h"

#include "core/tbBytes.h"
#include "core/tbHash.h"

void tbFileMark::Sign(uint8* data, uint32 size) const {
    if (!data || size < checkedFrom) return;
    tbBytes::WriteU32(data + magicOffset, magic);
    tbBytes::WriteU32(data + versionOffset, version);
    tbBytes::WriteU32(data + checkOffset, ComputeCheck(data, size));
}

uint32 tbFileMark::ComputeCheck(const uint8* data, uint32 size) const {
    return size > checkedFrom ? tbHash::hashlittle(data + checkedFrom, size - checkedFrom, kNameHashSeed)
                              : tbHash::hashlittle(data, 0, kNameHashSeed);
}

const char* tbFileMark::CheckMarkOnly(const uint8* data, uint32 size) const {
    if (!data || size == 0) return "empty";
    if (size < checkedFrom) return "shorter than its header";
    if (tbBytes::ReadU32(data + magicOffset) != magic) return "not marked as a file of its format";
    if (tbBytes::ReadU32(data + versionOffset) != version) return "of another version of its format";
    return nullptr;
}

const char* tbFileMark::Check(const uint8* data, uint32 size) const {
    if (const char* why = CheckMarkOnly(data, size)) return why;
    if (tbBytes::ReadU32(data + checkOffset) != ComputeCheck(data, size)) {
        return "damaged: its bytes do not match the check in its header";
    }
    return nullptr;
}
