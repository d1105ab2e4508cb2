#pragma once

#include "core/tbTypes.h"

class tbPakFile;
class tbStringTableFormat;

/// A light handle on a shared string table that remembers the language it selected.
class tbStringTable {
public:
    static constexpr uint32 kMaxPath = 64;

    tbStringTable();
    ~tbStringTable();
    tbStringTable(const tbStringTable&) = delete;
    tbStringTable& operator=(const tbStringTable&) = delete;

    /// Acquires the table (own buffers) and selects `language`; show-missing is turned on.
    void Load(const char* path, int32 language);
    void Release();
    /// Selects a language: a column of a monolithic table, or the segment of a segmented one
    /// (made available from the language archive when that exists).
    void RefreshLanguage(int32 language);
    bool IsCurrentLanguage(int32 currentLanguage) const { return m_language == currentLanguage; }

    const char* GetString(const char* key) const;
    const char* GetEnglishString(const char* key) const;
    const char* GetStringByRow(int32 row) const;
    const char* GetStringByHash(uint32 hash) const;
    /// 0 when not loaded (as callers expect), else the row or -1.
    int32 FindRow(const char* key) const;
    uint32 GetRowCount() const;
    const char* GetRowText(int32 row) const;
    void SetShowMissing(bool on);
    bool IsLoaded() const { return m_loaded; }
    bool IsSegmented() const { return m_segmented; }
    int32 GetLanguage() const { return m_language; }
    tbStringTableFormat* GetFormat() const { return m_format; }

    /// The engine-wide reference to the current language archive, held by the game while it
    /// needs it; refreshing uses it instead of acquiring the archive again.
    static void SetLanguageArchive(tbPakFile* archive);
    static tbPakFile* GetLanguageArchive();

private:
    char m_path[kMaxPath];
    int32 m_language;
    int32 m_column;
    bool m_loaded;
    bool m_segmented;
    tbStringTableFormat* m_format;
};
