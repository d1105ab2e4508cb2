#include "framework/HighScoreTable.h"

#include <cmath>
#include <cstring>

#include "core/tbBytes.h"

static_assert(HighScoreTable::kSizeBytes == 1440, "session.bin is 1,440 bytes");

HighScoreTable::HighScoreTable() { FillDefaults(); }

void HighScoreTable::FillDefaults() {
    for (int32 category = 0; category < kCategoryCount; ++category) {
        for (int32 rank = 0; rank < kRankCount; ++rank) {
            Entry entry = {};
            std::memcpy(entry.initials, kDefaultInitials, kInitialsBytes);
            entry.score = uint32(100 - rank);
            entry.time = 1600.0f + 20.0f * f32(rank);
            for (int32 hero = 0; hero < kHeroCount; ++hero) SetEntry(category, rank, hero, entry);
        }
    }
}

int32 HighScoreTable::Load(const uint8* bytes, uint32 size) {
    FillDefaults();
    if (bytes && size) std::memcpy(m_data, bytes, size < uint32(kSizeBytes) ? size : uint32(kSizeBytes));
    int32 dropped = 0;
    for (int32 category = 0; category < kCategoryCount; ++category) {
        for (int32 rank = 0; rank < kRankCount; ++rank) {
            for (int32 hero = 0; hero < kHeroCount; ++hero) {
                if (IsEntryValid(GetEntry(category, rank, hero))) continue;
                SetEntry(category, rank, hero, Entry{});
                ++dropped;
            }
        }
    }
    return dropped;
}

void HighScoreTable::BuildFile(uint8* out) const {
    std::memset(out, 0, kFileHeaderBytes);
    std::memcpy(out + kFileHeaderBytes, m_data, kSizeBytes);
    kMark.Sign(out, kFileBytes);
}

const char* HighScoreTable::LoadFile(const uint8* bytes, uint32 size, int32* dropped) {
    *dropped = 0;
    if (size == uint32(kSizeBytes)) {
        // An older build's file: the bare table. One without a single entry a result could
        // have made (a file of zeros holds only empty ones) is no table at all.
        *dropped = Load(bytes, size);
        for (int32 at = 0; at < kSizeBytes; at += kEntryBytes) {
            if (m_data[at] != '\0') return nullptr;
        }
        FillDefaults();
        return "holds no high-score entry a result could have made";
    }
    if (size != uint32(kFileBytes)) {
        FillDefaults();
        return size == 0 ? "is empty" : "is not of the size of a high-score table";
    }
    if (const char* why = kMark.Check(bytes, size)) {
        FillDefaults();
        return why;
    }
    *dropped = Load(bytes + kFileHeaderBytes, kSizeBytes);
    return nullptr;
}

bool HighScoreTable::IsEntryValid(const Entry& entry) {
    if (!std::isfinite(entry.time) || entry.time < 0.0f) return false;
    for (int32 i = 0; i < kInitialsBytes; ++i) {
        const char c = entry.initials[i];
        if (c == '\0') return true;
        if (c < 0x20 || c > 0x7E) return false;
    }
    return false;
}

HighScoreTable::Entry HighScoreTable::GetEntry(int32 category, int32 rank, int32 hero) const {
    const uint8* p = m_data + GetOffset(category, rank, hero);
    Entry entry;
    std::memcpy(entry.initials, p, kInitialsBytes);
    entry.score = tbBytes::ReadU32(p + 4);
    const uint32 bits = tbBytes::ReadU32(p + 8);
    std::memcpy(&entry.time, &bits, sizeof(bits));
    return entry;
}

void HighScoreTable::SetEntry(int32 category, int32 rank, int32 hero, const Entry& entry) {
    uint8* p = m_data + GetOffset(category, rank, hero);
    std::memcpy(p, entry.initials, kInitialsBytes);
    uint32 bits;
    std::memcpy(&bits, &entry.time, sizeof(bits));
    for (int32 i = 0; i < 4; ++i) {
        p[4 + i] = uint8(entry.score >> (8 * i));
        p[8 + i] = uint8(bits >> (8 * i));
    }
}

bool HighScoreTable::Beats(const Entry& result, const Entry& stored, bool byTime) {
    if (byTime) return result.time < stored.time || (result.time == stored.time && result.score > stored.score);
    return result.score > stored.score || (result.score == stored.score && result.time < stored.time);
}

bool HighScoreTable::Qualifies(uint32 score, f32 time, int32 category, int32 hero, bool byTime) const {
    if (category < 0 || category >= kCategoryCount || hero < 0 || hero >= kHeroCount) return false;
    Entry result = {};
    result.score = score;
    result.time = time;
    for (int32 rank = 0; rank < kRankCount; ++rank) {
        if (Beats(result, GetEntry(category, rank, hero), byTime)) return true;
    }
    return false;
}

bool HighScoreTable::Insert(const char* initials, uint32 score, f32 time, int32 category, int32 hero, bool byTime) {
    if (category < 0 || category >= kCategoryCount || hero < 0 || hero >= kHeroCount) return false;
    // At most three letters reach the file, always terminated, whatever the caller passes.
    Entry carried = {};
    if (initials) {
        for (int32 i = 0; i < kInitialsBytes - 1 && initials[i] != '\0'; ++i) carried.initials[i] = initials[i];
    }
    carried.score = score;
    carried.time = time;
    bool changed = false;
    for (int32 rank = 0; rank < kRankCount; ++rank) {
        const Entry stored = GetEntry(category, rank, hero);
        if (!Beats(carried, stored, byTime)) continue;
        SetEntry(category, rank, hero, carried);
        carried = stored;
        changed = true;
    }
    return changed;
}
