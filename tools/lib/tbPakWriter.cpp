#include "tbPakWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/tbBytes.h"
#include "core/tbHash.h"
#include "data/tbAnimList.h"
#include "data/tbPakFile.h"
#include "tbByteWriter.h"
#include "tbToolFiles.h"

namespace {
constexpr size_t kPakHeaderSize = tbPakFile::kSignedHeaderSize;  // the header and the archive's mark
constexpr size_t kEntryHeaderSize = 32;
constexpr size_t kAlignment = 16;

}  // namespace

bool tbPakWriter::AddFile(const std::string& path, const std::vector<uint8>& data, bool copy, std::string* error) {
    const uint32 hash = tbHash::hashlittle(path.data(), path.size(), kNameHashSeed);
    for (const File& file : m_files) {
        if (file.hash == hash) {
            if (error) {
                *error = file.path == path ? "\"" + path + "\" is already in the archive"
                                           : "\"" + path + "\" and \"" + file.path + "\" have the same name hash";
            }
            return false;
        }
    }
    if (data.size() > 0x7FFFFFF0u) {
        if (error) *error = "\"" + path + "\" is too large for an archive";
        return false;
    }
    m_files.push_back({path, hash, copy, data});
    return true;
}

bool tbPakWriter::AddFile(const std::string& path, const std::string& text, bool copy, std::string* error) {
    return AddFile(path, std::vector<uint8>(text.begin(), text.end()), copy, error);
}

bool tbPakWriter::AddAnimList(const std::vector<tbAnimListWriter::Entry>& entries, std::string* error) {
    for (const tbAnimListWriter::Entry& entry : entries) {
        if (entry.name.empty() || entry.name.find('\0') != std::string::npos) {
            if (error) *error = "an animation list entry needs a name without 0 bytes";
            return false;
        }
    }
    if (!AddFile(tbAnimList::kPath, tbAnimListWriter::Build(entries), false, error)) return false;
    for (const tbAnimListWriter::Entry& entry : entries) m_listed.push_back(entry.name);
    return true;
}

bool tbPakWriter::Import(const std::vector<uint8>& archive, std::string* error) {
    auto fail = [error](const char* why) {
        if (error) *error = std::string("not an archive: ") + why;
        return false;
    };
    if (archive.size() < kPakHeaderSize) return fail("shorter than its header");
    const uint32 count = tbBytes::ReadU32(&archive[4]);
    const uint64 table = tbBytes::ReadU64(&archive[8]);
    if (count && !tbBytes::InRange(table, uint64(count) * 8, archive.size())) return fail("entry table outside");
    std::vector<File> files;
    for (uint32 i = 0; i < count; ++i) {
        const uint64 at = tbBytes::ReadU64(&archive[table + 8 * uint64(i)]);
        if (!tbBytes::InRange(at, kEntryHeaderSize, archive.size())) return fail("entry outside");
        const uint32 size = tbBytes::ReadU32(&archive[at]);
        if (!tbBytes::InRange(at + kEntryHeaderSize, size, archive.size())) return fail("entry data outside");
        const uint8* data = &archive[at + kEntryHeaderSize];
        files.push_back({std::string(), tbBytes::ReadU32(&archive[at + 16]),
                         (tbBytes::ReadU32(&archive[at + 20]) & 1u) != 0, std::vector<uint8>(data, data + size)});
    }
    for (File& file : files) m_files.push_back(std::move(file));
    return true;
}

namespace {
uint32 PathHash(const std::string& path) { return tbHash::hashlittle(path.data(), path.size(), kNameHashSeed); }
}  // namespace

bool tbPakWriter::ReplaceFile(const std::string& path, const std::vector<uint8>& data) {
    for (File& file : m_files) {
        if (file.hash != PathHash(path)) continue;
        file.data = data;
        return true;
    }
    return false;
}

bool tbPakWriter::RemoveFile(const std::string& path) {
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (m_files[i].hash != PathHash(path)) continue;
        m_files.erase(m_files.begin() + long(i));
        return true;
    }
    return false;
}

const std::vector<uint8>* tbPakWriter::FindFile(const std::string& path) const {
    for (const File& file : m_files) {
        if (file.hash == PathHash(path)) return &file.data;
    }
    return nullptr;
}

bool tbPakWriter::IsListed(const std::string& path) const {
    for (const std::string& name : m_listed) {
        if (name == path) return true;
    }
    return false;
}

std::vector<uint8> tbPakWriter::Build() const {
    const size_t count = m_files.size();
    const size_t entryTable = kPakHeaderSize;
    const size_t secondTable = entryTable + 8 * count;
    size_t offset = tbByteWriter::AlignUp(secondTable + 8 * count, kAlignment);
    std::vector<size_t> entryOffsets;
    for (const File& file : m_files) {
        entryOffsets.push_back(offset);
        offset = tbByteWriter::AlignUp(offset + kEntryHeaderSize + file.data.size(), kAlignment);
    }
    std::vector<uint8> out(offset, 0);
    tbBytes::WriteU32(&out[0], 0);
    tbBytes::WriteU32(&out[4], uint32(count));
    tbBytes::WriteU32(&out[tbPakFile::kMagicOffset], tbPakFile::kMagic);
    tbBytes::WriteU32(&out[tbPakFile::kVersionOffset], tbPakFile::kVersion);
    tbBytes::WriteU64(&out[8], count ? entryTable : 0);
    tbBytes::WriteU64(&out[16], count ? secondTable : 0);
    for (size_t i = 0; i < count; ++i) {
        const File& file = m_files[i];
        const size_t at = entryOffsets[i];
        tbBytes::WriteU64(&out[entryTable + 8 * i], at);
        // The second table lists the same entries; the loader does not use it.
        tbBytes::WriteU64(&out[secondTable + 8 * i], at);
        tbBytes::WriteU32(&out[at], uint32(file.data.size()));
        tbBytes::WriteU32(&out[at + tbPakFile::kEntryCheckOffset],
                          tbPakFile::EntryCheck(file.data.data(), uint32(file.data.size())));
        tbBytes::WriteU32(&out[at + tbPakFile::kEntryHashOffset], file.hash);
        tbBytes::WriteU32(&out[at + tbPakFile::kEntryFlagsOffset],
                          (file.copy || IsListed(file.path)) ? tbPakFile::kEntryFlag_Copy : 0u);
        tbBytes::WriteU32(&out[at + tbPakFile::kEntryHeaderCheckOffset], tbPakFile::EntryHeaderCheck(&out[at]));
        if (!file.data.empty()) std::memcpy(&out[at + kEntryHeaderSize], file.data.data(), file.data.size());
    }
    return out;
}

bool tbPakWriter::WriteFile(const std::string& outPath, std::string* error) const {
    return tbToolFiles::Write(outPath, Build(), error);
}
