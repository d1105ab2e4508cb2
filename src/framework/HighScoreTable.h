#pragma once

#include "core/tbTypes.h"
#include "data/tbFileMark.h"

/// The best results of three categories, ten ranks and four hero columns, kept as the
/// little-endian image that "session.bin" holds after its mark.
class HighScoreTable {
public:
    static constexpr int32 kCategoryCount = 3;
    static constexpr int32 kRankCount = 10;
    static constexpr int32 kHeroCount = 4;
    static constexpr int32 kEntryBytes = 12;
    static constexpr int32 kInitialsBytes = 4;
    static constexpr int32 kSizeBytes = kCategoryCount * kRankCount * kHeroCount * kEntryBytes;
    static constexpr const char* kDefaultInitials = "TBG";
    /// The file: a 16-byte mark ("TBHS", the version, a check over the table, a spare word),
    /// then the table. Files of older builds are the bare table of kSizeBytes.
    static constexpr int32 kFileHeaderBytes = 16;
    static constexpr int32 kFileBytes = kFileHeaderBytes + kSizeBytes;
    static constexpr tbFileMark kMark = {0, 4, 8, kFileHeaderBytes, 0x53484254u /* "TBHS" */, 1};

    struct Entry {
        char initials[kInitialsBytes];
        uint32 score;
        f32 time;
    };

    HighScoreTable();

    void FillDefaults();
    /// Takes the table from the first `size` bytes of a file image (the defaults stay behind a
    /// short one). An entry no result could have made (initials that are not up to three
    /// printable letters ended by a zero, a time that is not a finite number of seconds from
    /// zero up) is dropped as empty: no initials, score 0, time 0. Returns how many were.
    int32 Load(const uint8* bytes, uint32 size);
    static bool IsEntryValid(const Entry& entry);
    /// The marked file image of the table.
    void BuildFile(uint8* out) const;
    /// Takes the table from a whole file: the marked form, or the bare table an older build
    /// wrote. Null when taken (dropped counts the entries dropped as empty), else what is
    /// wrong; the table then holds the defaults.
    const char* LoadFile(const uint8* bytes, uint32 size, int32* dropped);
    Entry GetEntry(int32 category, int32 rank, int32 hero) const;
    bool Qualifies(uint32 score, f32 time, int32 category, int32 hero, bool byTime) const;
    /// Drops the result that falls out of rank 9; true when anything moved.
    bool Insert(const char* initials, uint32 score, f32 time, int32 category, int32 hero, bool byTime);

    uint8* GetData() { return m_data; }
    const uint8* GetData() const { return m_data; }

    static bool Beats(const Entry& result, const Entry& stored, bool byTime);
    static int32 GetOffset(int32 category, int32 rank, int32 hero) {
        return category * kRankCount * kHeroCount * kEntryBytes + rank * kHeroCount * kEntryBytes + hero * kEntryBytes;
    }

private:
    void SetEntry(int32 category, int32 rank, int32 hero, const Entry& entry);

    uint8 m_data[kSizeBytes];
};
