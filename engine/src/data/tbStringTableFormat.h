#pragma once

#include "core/tbReferenceCounted.h"
#include "core/tbTypes.h"
#include "data/tbFileMark.h"
#include "data/tbFileReader.h"

struct tbHeap;
class tbPakFile;
template <typename T>
class tbReferenceHash;

/// A string table: rows (keys) by columns (languages or named fields), found through hash
/// buckets. Monolithic tables hold every language as a column; segmented ones are a master
/// of keys (".stm") plus one localized segment per language (".stl"), of which the current
/// language and English are held. Tables are read whole into caller-provided buffers and
/// checked once; offsets are resolved on access.
class tbStringTableFormat : public tbReferenceCounted {
public:
    static constexpr int32 kInvalidIndex = -1;
    static constexpr int32 kLanguageCount = 12;
    static constexpr uint32 kMasterHeaderSize = 64;
    static constexpr uint32 kSegmentHeaderSize = 24;
    /// A master table's mark lies in header words the loader does not read: "TBST" at 4, the
    /// version at 32, a check over everything after the header at 48. A localized segment's
    /// header has no spare word: its mark follows it and its text table comes after.
    static constexpr tbFileMark kMasterMark = {4, 32, 48, kMasterHeaderSize, 0x54534254u /* "TBST" */, 1};
    static constexpr uint32 kSignedSegmentHeaderSize = 40;
    static constexpr tbFileMark kSegmentMark = {24, 28, 32, kSignedSegmentHeaderSize, 0x4C534254u /* "TBSL" */, 1};
    static constexpr uint32 kOwnBufferSize = 4u * 1024 * 1024;
    static constexpr uint32 kMaxSegmentName = 64;

    /// Where each part of a table is read. A localized size of 0 means a monolithic table.
    struct BufferDesc {
        void* masterBuffer;
        void* localizedBuffer;
        void* englishBuffer;
        uint32 masterBufferSize;
        uint32 localizedBufferSize;
    };

    /// Reads the table at `path`; a part that is missing or damaged is logged and leaves the
    /// table unloaded. Without a descriptor the table uses 4 MB buffers of its own and is
    /// segmented exactly when its path holds "loctext".
    tbStringTableFormat(const char* path, const BufferDesc* descriptor, int32 language);
    /// Frees the buffers it owns.
    ~tbStringTableFormat() override;

    bool IsLoaded() const override { return m_master != nullptr; }
    bool IsSegmented() const { return m_sub != nullptr; }
    int32 GetLanguage() const { return m_language; }

    /// The shared table of path, loaded on first use; null when it does not load. Release gives it back.
    static tbStringTableFormat* Acquire(const char* path, const BufferDesc* descriptor, tbHeap* heap, int32 language);
    /// Drops one reference; the last one deletes the table. Null is ignored.
    static void Release(tbStringTableFormat* table);
    /// The tables loaded, by path.
    static tbReferenceHash<tbStringTableFormat>& GetCache();

    /// Row or column of a name (or name hash); -1 when missing or not loaded.
    int32 FindRow(const char* name) const;
    int32 FindColumn(const char* name) const;
    int32 FindRowByHash(uint32 hash) const;
    uint32 GetRowCount() const;
    uint32 GetColumnCount() const;

    /// A cell's text; "ERR1: No string" for a bad row, "ERR2: ..." for a bad column, and for an empty
    /// cell null (or "ERR3: ..." while show-missing is on).
    const char* GetString(int32 row, int32 column) const;
    const char* GetStringByColumnName(int32 row, const char* columnName) const;
    const char* GetStringByRowHash(uint32 hash, int32 column) const;
    /// Whether the cell exists (and, while show-missing is on, holds a text).
    bool HasCell(int32 row, int32 column) const;
    /// The localized segment's cell; asserts "m_pSubTable".
    const char* GetSubTableString(int32 row, int32 column) const;
    /// Column 0 of the English segment; asserts "m_pEnglishSubTable".
    const char* GetEnglishString(int32 row) const;
    /// The cell's number from the table's value grid; 0 outside the table or without a grid.
    uint32 GetCellValue(int32 row, int32 column) const;

    /// Reads the language's segment unless it is loaded already (languages 5 and 6 share
    /// one). A segment that cannot be read leaves the English one in its place.
    void LoadLanguage(const char* path, int32 language);

    /// On: an empty cell reads as "ERR3: No string" instead of null.
    void SetShowMissing(bool on) { m_showMissing = on; }
    bool GetShowMissing() const { return m_showMissing; }

    /// 1, 2 or 3 for the three "No string" texts, else 0.
    static int32 IsErrorString(const char* text);
    /// "English", "French", ... as the columns of monolithic tables are named.
    static const char* GetLanguageName(int32 language);
    /// The language's file-name suffix of its segment; asserts and gives the first one outside the range.
    static const char* GetLanguageSuffix(int32 language);
    /// P without ".stb", the language's suffix and ".stl"; asserts "language < kLanguage_Count".
    static void GetLocalizedSegmentName(char* out, const char* path, uint32 outSize, int32 language);
    /// Acquires "loctext%s.pak" of the language (tbPakFile::Release gives it back).
    static tbPakFile* LoadLanguagePak(int32 language);

    /// Checks a whole master or segment of `size` bytes and marks it fixed up.
    static bool ValidateMaster(uint8* data, uint32 size);
    static bool ValidateSegment(uint8* data, uint32 size);

private:
    struct Table {
        const uint8* data = nullptr;
        uint32 size = 0;
    };
    /// Reads a part into *buffer; a table of its own takes the buffer once the part is found.
    bool ReadPart(const char* path, void** buffer, uint32 bufferSize, bool segment, Table* out);
    int32 LookupIndex(uint32 hash, uint32 bucketsField, uint32 countField) const;
    const char* CellText(const Table& table, uint32 textsField, uint32 row, uint32 column) const;

    Table m_masterTable;
    const uint8* m_master;
    const uint8* m_sub;
    Table m_subTable;
    Table m_englishTable;
    BufferDesc m_desc;
    int32 m_language;
    bool m_showMissing;
    tbFileReader m_reader;
    bool m_ownsBuffers;  ///< m_desc's buffers are this table's, freed with it
};
