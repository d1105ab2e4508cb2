#include "world/tbLevelFormat.h"

#include <cstring>

#include "anim/tbSplineFormat.h"
#include "core/tbAssert.h"
#include "core/tbBytes.h"
#include "data/tbFileFault.h"

namespace {

uint32 U32(const uint8* data, uint64 offset) { return tbBytes::ReadU32(data + offset); }

bool TableFits(const uint8* data, uint32 size, uint32 countField, uint32 offsetField, uint64 entrySize,
               uint64 extraCount = 0) {
    const uint64 count = uint64(U32(data, countField)) + extraCount;
    return tbBytes::InRange(U32(data, offsetField), count * entrySize, size);
}

}  // namespace

tbReferenceHash<tbLevelFormat>& tbLevelFormat::GetCache() {
    static tbReferenceHash<tbLevelFormat> s_cache;
    return s_cache;
}

tbLevelFormat::tbLevelFormat(const char* path) : tbReferenceCounted(path) {
    const uint8* data = static_cast<const uint8*>(m_reader.ReadAll(path, __FILE__, __LINE__, false));
    if (!data) {
        tbFileFault::Report(path, "is missing: the level file cannot be read");
        return;
    }
    const uint32 size = m_reader.GetFileSize();
    const char* why = "";
    if (!Validate(data, size, &why)) {
        tbFileFault::Report(path, "is not a usable level file: %s", why);
        m_reader.ReleaseReadAll();
        return;
    }
    m_data = data;
    m_size = size;
}

tbLevelFormat::~tbLevelFormat() {
    if (m_data) m_reader.ReleaseReadAll();
}

bool tbLevelFormat::Validate(const uint8* data, uint32 size, const char** why) {
    auto fail = [why](const char* text) {
        *why = text;
        return false;
    };
    if (const char* mark = kMark.Check(data, size)) return fail(mark);
    if (!TableFits(data, size, kVariantCount, kVariantTable, kVariantEntrySize))
        return fail("variant layer table outside the file");
    const uint64 records = uint64(U32(data, kSpawnPointCount)) + U32(data, kMarkerCount);
    if (!tbBytes::InRange(U32(data, kSpawnTable), records * kSpawnRecordSize, size))
        return fail("spawn record table outside the file");
    if (!TableFits(data, size, kCollisionLayerCount, kCollisionLayerTable, kCollisionLayerSize))
        return fail("collision layer table outside the file");
    if (!TableFits(data, size, kPropertyCount, kPropertyTable, kPropertySize))
        return fail("property table outside the file");
    const uint32 poolSize = U32(data, kStringPoolSize);
    const uint32 pool = U32(data, kStringPool);
    if (!tbBytes::InRange(pool, poolSize, size)) return fail("string pool outside the file");

    const uint32 propertyCount = U32(data, kPropertyCount);
    const uint32 propertyTable = U32(data, kPropertyTable);
    for (uint32 i = 0; i < propertyCount; ++i) {
        const uint32 text = U32(data, propertyTable + uint64(i) * kPropertySize + PropertyField::kText);
        if (text >= poolSize || !std::memchr(data + pool + text, 0, poolSize - text))
            return fail("property text outside the string pool");
    }

    const uint32 spawnTable = U32(data, kSpawnTable);
    for (uint64 i = 0; i < records; ++i) {
        const uint8* record = data + spawnTable + i * kSpawnRecordSize;
        const uint64 count = U32(record, SpawnField::kPropertyCount);
        if (count != 0 && uint64(U32(record, SpawnField::kFirstProperty)) + count > propertyCount)
            return fail("spawn record properties outside the property table");
    }

    const uint32 layerCount = U32(data, kCollisionLayerCount);
    const uint32 layerTable = U32(data, kCollisionLayerTable);
    const uint32 shapeTable = U32(data, kShapeTable);
    for (uint32 i = 0; i < layerCount; ++i) {
        const uint8* layer = data + layerTable + uint64(i) * kCollisionLayerSize;
        const uint64 count = U32(layer, LayerField::kShapeCount);
        if (count == 0) continue;
        if (!tbBytes::InRange(shapeTable, (uint64(U32(layer, LayerField::kFirstShape)) + count) * kShapeSize, size))
            return fail("collision layer shapes outside the file");
    }

    const uint32 splineCount = U32(data, kSplineTableCount);
    if (splineCount != 0) {
        if (!TableFits(data, size, kSplineTableCount, kSplineTable, kSplineEntrySize))
            return fail("spline table outside the file");
        const uint32 table = U32(data, kSplineTable);
        uint32 previous = 0;
        for (uint32 i = 0; i < splineCount; ++i) {
            const uint32 offset = U32(data, table + uint64(i) * kSplineEntrySize + SplineField::kOffset);
            if (offset > size || offset < previous) return fail("spline offsets out of order or outside the file");
            previous = offset;
        }
    }
    return true;
}

uint32 tbLevelFormat::GetU32(uint32 offset) const { return U32(m_data, offset); }

const uint8* tbLevelFormat::GetEntry(HeaderField table, uint32 entrySize, uint32 index) const {
    return m_data + GetU32(table) + uint64(index) * entrySize;
}

const char* tbLevelFormat::GetPoolText(uint32 offset) const {
    return reinterpret_cast<const char*>(m_data + GetU32(kStringPool) + offset);
}

uint32 tbLevelFormat::GetSplineOffset(uint32 index) const {
    return U32(m_data, GetU32(kSplineTable) + uint64(index) * kSplineEntrySize + SplineField::kOffset);
}
