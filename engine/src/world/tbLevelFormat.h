#pragma once

#include "core/tbReferenceCounted.h"
#include "core/tbReferenceHash.h"
#include "core/tbTypes.h"
#include "data/tbFileMark.h"
#include "data/tbFileReader.h"

/// A level file (".lvb") held whole while a level loads. Every table, index and text of the
/// file is checked against the file once when it is read; a file that fails is logged and
/// never cached, so the level reading it sees only sound data. Offsets stay offsets from the
/// file start and are resolved on access.
class tbLevelFormat : public tbReferenceCounted {
public:
    static constexpr uint32 kHeaderSize = 0x6C;
    static constexpr uint32 kVariantEntrySize = 8;
    static constexpr uint32 kSpawnRecordSize = 48;
    static constexpr uint32 kCollisionLayerSize = 20;
    static constexpr uint32 kShapeSize = 24;
    static constexpr uint32 kPropertySize = 8;
    static constexpr uint32 kSplineEntrySize = 8;

    enum HeaderField : uint32 {
        kFixedUp = 0x00,
        kVariantCount = 0x04,
        kVariantTable = 0x08,
        kSpawnPointCount = 0x10,
        kMarkerCount = 0x14,
        kSpawnTable = 0x18,
        kCollisionLayerCount = 0x24,
        kCollisionLayerTable = 0x28,
        kShapeCount = 0x34,
        kShapeTable = 0x38,
        kPropertyCount = 0x40,
        kPropertyTable = 0x48,
        kSplineTableCount = 0x54,
        kSplineTable = 0x58,
        kStringPoolSize = 0x64,
        kStringPool = 0x68,
    };
    /// Byte offsets inside the table entries, one set per table.
    struct VariantField {
        enum : uint32 { kName = 0x00, kFlags = 0x04 };
    };
    struct SpawnField {
        enum : uint32 {
            kName = 0x00,
            kGroup = 0x04,
            kX = 0x08,  ///< then y and the three parameters, five floats in a row
            kY = 0x0C,
            kParam0 = 0x10,
            kParam1 = 0x14,
            kParam2 = 0x18,
            kType = 0x1C,
            kMode = 0x1E,
            kOwnerLink = 0x20,
            kLayer = 0x22,
            kFlags = 0x23,
            kPropertyCount = 0x24,
            kFirstProperty = 0x28,
        };
    };
    struct LayerField {
        enum : uint32 { kName = 0, kCategory = 4, kFlags = 8, kShapeCount = 12, kFirstShape = 16 };
    };
    struct ShapeField {
        enum : uint32 { kX = 0, kY = 4, kWidth = 8, kHeight = 12, kFlags = 16, kValue = 20 };
    };
    struct PropertyField {
        enum : uint32 { kName = 0, kText = 4 };
    };
    struct SplineField {
        enum : uint32 { kOffset = 0, kGroup = 4 };
    };
    /// The file's mark in header words the loader does not otherwise read: "TBLV" at 0x20,
    /// the version at 0x30 and a check over everything after the header at 0x44.
    static constexpr tbFileMark kMark = {0x20, 0x30, 0x44, kHeaderSize, 0x564C4254u /* "TBLV" */, 1};

    /// Reads and checks the file; a missing or unusable one is reported and leaves it unloaded.
    explicit tbLevelFormat(const char* path);
    ~tbLevelFormat() override;

    bool IsLoaded() const override { return m_data != nullptr; }

    /// Checks a whole file image; on failure `why` names the first fault.
    static bool Validate(const uint8* data, uint32 size, const char** why);

    const uint8* GetData() const { return m_data; }
    uint32 GetSize() const { return m_size; }
    /// The header word at offset (unchecked: the caller reads the fields the file was checked for).
    uint32 GetU32(uint32 offset) const;
    /// The address of a table entry; the file has been checked, so indices within the
    /// stored counts are inside it.
    const uint8* GetEntry(HeaderField table, uint32 entrySize, uint32 index) const;
    /// A text of the string pool (checked to be terminated inside the pool).
    const char* GetPoolText(uint32 offset) const;
    /// The offset of spline i (0 <= i < spline table count).
    uint32 GetSplineOffset(uint32 index) const;

    /// The level files loaded, by path.
    static tbReferenceHash<tbLevelFormat>& GetCache();

private:
    tbFileReader m_reader;
    const uint8* m_data = nullptr;
    uint32 m_size = 0;
};
