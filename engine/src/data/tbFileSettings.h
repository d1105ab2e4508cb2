#pragma once

#include "core/tbTypes.h"
#include "data/tbFileReader.h"

/// A key-value text file ("name=value" lines) kept as an ordered, hashed list of entries with
/// typed getters and setters. Optionally wfLZ-compressed as a whole.
class tbFileSettings {
public:
    enum ReadResult : int32 {
        kRead_Ok = 0,
        kRead_NotOpen = 1,
        /// The text does not begin with the header entry "TBFS=1": a zeroed file, another
        /// kind of file, or one cut inside its first line.
        kRead_NotSettings = 3,
        kRead_EmptyOrNoMemory = 4,
        kRead_Failed = 5,
    };
    static constexpr const char* kHeaderKey = "TBFS";
    /// The entry a sealed text carries beside its seal, covered by it: a sealed text whose seal
    /// line is gone still has it, so its loss is seen. Texts from before seals have neither.
    static constexpr const char* kSealedKey = "uSealed";
    enum SealCheck : int32 { kSeal_None, kSeal_Whole, kSeal_Damaged };
    enum WriteResult : int32 { kWrite_Ok = 0, kWrite_NotOpen = 1, kWrite_Failed = 2 };
    static constexpr uint32 kBucketCount = 32;

    struct Entry;

    tbFileSettings();
    ~tbFileSettings();
    tbFileSettings(const tbFileSettings&) = delete;
    tbFileSettings& operator=(const tbFileSettings&) = delete;

    /// Forgets every entry and frees their memory; the flags stay as set.
    void Clear();
    /// Modes of tbFileReader: 0 data folder, 2 save folder, 4 cloud. Starts from no entries.
    int32 Read(const char* name, int32 mode);
    /// The same from the bytes of a whole file already in memory (decompressed when the
    /// compressed flag is set and the bytes carry a wfLZ header).
    int32 ReadBuffer(const void* bytes, uint32 size);
    /// Modes 1 data folder, 3 save folder, 5 cloud.
    int32 Write(const char* name, int32 mode, bool assertIfNoFile);
    /// Adds the entries of n bytes of text (need not be terminated).
    void Parse(const char* text, uint32 n);
    /// The whole file text (no terminator) in a tbFileReader buffer the caller frees; with
    /// the write-header flag the "TBFS" entry is put first.
    char* BuildText(uint32* length);

    /// Seals the entries as they stand: puts `key` first after the header, holding the number
    /// of the other entries and a hash over them, and kSealedKey. A file cut short or changed
    /// outside the game then no longer matches its seal. Call it once every entry is in.
    void Seal(const char* key);
    /// Whether the entries match the seal under `key`: none when the text carries neither the
    /// seal nor kSealedKey (a text written before seals), damaged when it lacks the seal but
    /// carries kSealedKey or when they do not match.
    int32 CheckSeal(const char* key);
    /// The seal key of the engine's own files of the save folder.
    static constexpr const char* kCheckKey = "uCheck";
    /// Reads a file of the save folder that the program writes sealed under `checkKey`. A file
    /// that does not read or no longer matches its seal is told (tbFileFault), kept aside under
    /// `keptName` before anything can be written over it, and leaves no entries: its reader
    /// starts from its defaults. The read result (kRead_Failed for a broken seal).
    int32 ReadSealed(const char* name, const char* checkKey, const char* keptName);

    /// The entry of name, or null; fastest when names are asked for in file order.
    const Entry* Find(const char* name);
    /// Negative lengths are measured to the terminator; an empty name is ignored.
    void SetValue(const char* name, int32 nameLength, const char* value, int32 valueLength, bool parsing, bool atHead);

    /// Replaces the value of name, or appends a new entry; line breaks in value become blanks.
    void SetString(const char* name, const char* value);
    /// Integers as decimal text.
    void SetInt(const char* name, int32 value);
    void SetUInt(const char* name, uint32 value);
    void SetU64(const char* name, uint64 value);
    /// Floats and doubles are stored as "X" and the hex digits of their bits, so they read back exactly.
    void SetFloat(const char* name, f32 value);
    void SetDouble(const char* name, f64 value);
    /// "true" or "false".
    void SetBool(const char* name, bool value);
    /// count values separated by blanks, in one entry.
    void SetIntArray(const char* name, const int32* values, int32 count);
    void SetUIntArray(const char* name, const uint32* values, int32 count);
    void SetFloatArray(const char* name, const f32* values, int32 count);

    /// The stored text, or null when missing; valid until the entry changes or Clear.
    const char* GetString(const char* name);
    /// The value, or defaultValue when missing (stored too with SetWriteDefaults) or when it does not
    /// read as the kind (then stored in its place and logged with SetRepairLog).
    int32 GetInt(const char* name, int32 defaultValue);
    uint32 GetUInt(const char* name, uint32 defaultValue);
    uint64 GetU64(const char* name, uint64 defaultValue);
    f32 GetFloat(const char* name, f32 defaultValue);
    f64 GetDouble(const char* name, f64 defaultValue);
    /// "true" in any case or "1" is true, any other text false; defaultValue only when missing.
    bool GetBool(const char* name, bool defaultValue);
    /// The number of pieces taken (at most count); a missing key leaves values and gives count.
    int32 GetIntArray(const char* name, int32* values, int32 count);
    int32 GetUIntArray(const char* name, uint32* values, int32 count);
    int32 GetFloatArray(const char* name, f32* values, int32 count);

    /// Names the file in a log line for every value that does not read as the kind asked
    /// for and so takes the caller's default (null, the default: no lines). The name is kept,
    /// not copied.
    void SetRepairLog(const char* fileName) { m_repairLog = fileName; }
    /// Whether a key read twice keeps its last value (on) or both entries (off).
    void SetReplaceDuplicates(bool on) { m_replaceDuplicates = on; }
    /// Whether BuildText puts the "TBFS" header entry first.
    void SetWriteHeader(bool on) { m_writeHeader = on; }
    /// Whether a getter that finds no key stores the default it returns.
    void SetWriteDefaults(bool on) { m_writeDefaults = on; }
    /// Whether files are written, and may be read, wfLZ-compressed as a whole.
    void SetCompressed(bool on) { m_compressed = on; }
    /// Whether the last read found a settings file (one that begins with the header entry).
    bool IsLoaded() const { return m_loaded; }
    int32 GetEntryCount() const { return m_entryCount; }

    /// Entries in file order.
    const Entry* GetFirstEntry() const;
    /// The entry after entry; null after the last.
    const Entry* GetNextEntry(const Entry* entry) const;
    /// An entry's key and its stored text.
    static const char* GetName(const Entry* entry);
    static const char* GetValue(const Entry* entry);

private:
    struct Block;
    struct Bucket {
        Entry* first;  ///< insertion order, linked through each entry's nextInBucket
        Entry* last;
    };

    Entry* FindByHash(uint32 hash);
    /// Entries and the texts they were made with come from the object's own blocks, freed
    /// together by Clear: a file of many keys costs a few allocations, not three per key.
    void* AllocateEntrySpace(size_t size);
    void FreeBlocks();
    void AddToBucket(Entry* entry);
    template <typename T, typename ParseFn>
    int32 GetArray(const char* name, T* values, int32 count, int32 kind, ParseFn parse);
    void LogRepair(const char* name, const char* value, int32 element) const;
    /// The count and hash of every entry but the header and `sealKey`, in list order.
    void Measure(const char* sealKey, uint32* count, uint32* hash) const;

    tbFileReader m_reader;
    Entry* m_first;  ///< file order, linked through each entry's next
    Entry* m_last;
    int32 m_entryCount;
    int32 m_ownedValues;  ///< entries whose value is a heap copy
    Bucket m_buckets[kBucketCount];
    bool m_replaceDuplicates;
    bool m_writeHeader;
    bool m_writeDefaults;
    bool m_loaded;
    bool m_compressed;
    Entry* m_lastFound;
    const char* m_repairLog = nullptr;
    Block* m_blocks;
    char* m_blockCursor;
    size_t m_blockLeft;
    size_t m_nextBlockSize;
};
