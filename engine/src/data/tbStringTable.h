#pragma once

#include "core/tbTypes.h"

class tbPakFile;
class tbStringTableFormat;

/// A light handle on a shared string table that remembers the language it selected.
class tbStringTable {
public:
    static constexpr uint32 kMaxPath = 64;

    /// Not loaded until Load.
    tbStringTable();
    /// Gives the shared table back.
    ~tbStringTable();
    tbStringTable(const tbStringTable&) = delete;
    tbStringTable& operator=(const tbStringTable&) = delete;

    /// Acquires the table (own buffers) and selects `language`; show-missing is turned on.
    void Load(const char* path, int32 language);
    /// Gives the shared table back; the handle reads as not loaded until the next Load.
    void Release();
    /// Selects a language: a column of a monolithic table, or the segment of a segmented one
    /// (made available from the language archive when that exists).
    void RefreshLanguage(int32 language);
    bool IsCurrentLanguage(int32 currentLanguage) const { return m_language == currentLanguage; }

    /// The key's text in the selected language; " " stands for itself. Null when not loaded; an
    /// "ERRn: No string" text for a missing row or cell while show-missing is on.
    const char* GetString(const char* key) const;
    /// The same in English, whatever language is selected.
    const char* GetEnglishString(const char* key) const;
    /// A row's text in the selected language (by row number or name hash), as GetString.
    const char* GetStringByRow(int32 row) const;
    const char* GetStringByHash(uint32 hash) const;
    /// 0 when not loaded (as callers expect), else the row or -1.
    int32 FindRow(const char* key) const;
    /// Rows of the table; 0 when not loaded.
    uint32 GetRowCount() const;
    /// Column 0 of a row (its key text in monolithic tables); null when not loaded.
    const char* GetRowText(int32 row) const;
    /// On: an empty cell reads as "ERR3: No string" instead of null, so a missing text shows on screen.
    void SetShowMissing(bool on);
    bool IsLoaded() const { return m_loaded; }
    /// Whether the table keeps each language in a segment file of its own (else one column each).
    bool IsSegmented() const { return m_segmented; }
    int32 GetLanguage() const { return m_language; }
    /// The shared table; null when not loaded.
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
