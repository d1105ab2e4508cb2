#pragma once

#include "core/tbTypes.h"

/// One named value attached to a level, a spawn point or a marker: the name is kept only as
/// its hash, the text points into the level's string pool (may be null).
struct tbProperty {
    uint32 m_nameHash;
    const char* m_text;
};

/// The level's named properties (music, theme...). Look-ups take the first entry whose hash
/// matches.
class tbPropertyList {
public:
    /// Copies the entry array (the texts stay in the level's pool); an allocation failure leaves it empty.
    tbPropertyList(const tbProperty* entries, uint32 count);
    ~tbPropertyList();
    tbPropertyList(const tbPropertyList&) = delete;
    tbPropertyList& operator=(const tbPropertyList&) = delete;

    uint32 GetCount() const { return m_count; }
    const tbProperty* GetEntries() const { return m_entries; }

    /// Null when missing.
    const char* GetString(const char* name) const;
    /// GetString by a name hash already made; null when missing.
    const char* GetStringByHash(uint32 hash) const;
    /// True only for the exact text "TRUE".
    bool GetBool(const char* name) const;
    /// The text read by atof (GetInt: atoi); 0 when missing or not a number.
    f32 GetFloat(const char* name) const;
    int32 GetInt(const char* name) const;
    /// Whether the name is present with a text.
    bool Has(const char* name) const;

    /// The first entry of an array whose hash matches, or null; shared with the spawn points.
    static const tbProperty* Find(const tbProperty* entries, uint32 count, uint32 hash);

private:
    uint32 m_count;
    tbProperty* m_entries;
};
