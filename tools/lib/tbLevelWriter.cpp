#include "tbLevelWriter.h"

#include <cstring>

#include "core/tbBytes.h"
#include "core/tbHash.h"
#include "world/tbLevelFormat.h"
#include "tbByteWriter.h"
#include "tbToolFiles.h"

namespace {

constexpr uint32 kLevelHeaderSize = tbLevelFormat::kHeaderSize;

using tbByteWriter::PutF32;
using tbByteWriter::PutU32;

size_t Align(std::vector<uint8>& out, size_t alignment) {
    while (out.size() % alignment) out.push_back(0);
    return out.size();
}

size_t Reserve(std::vector<uint8>& out, size_t bytes) {
    const size_t at = Align(out, 4);
    out.resize(at + bytes, 0);
    return at;
}

}  // namespace

uint16 tbLevelWriter::AddSpawnPoint(const SpawnPoint& point) {
    m_points.push_back(point);
    return uint16(m_points.size());
}

void tbLevelWriter::AddMarker(const SpawnPoint& marker) { m_markers.push_back(marker); }
void tbLevelWriter::AddCollisionLayer(const CollisionLayer& layer) { m_layers.push_back(layer); }
void tbLevelWriter::AddVariantLayer(const std::string& name, uint32 flags) { m_variants.emplace_back(name, flags); }
void tbLevelWriter::AddProperty(const std::string& name, const std::string& text) {
    m_properties.push_back({name, text});
}
void tbLevelWriter::AddSpline(const std::vector<uint8>& record, const std::string& group) {
    m_splines.push_back(record);
    m_splineGroups.push_back(group);
}

namespace {

using F = tbLevelFormat;

/// The string pool and the property table that points into it, filled as the records are laid out.
struct TextTables {
    std::string pool;
    std::vector<std::pair<uint32, uint32>> properties;  // name hash, pool offset

    void Add(const tbLevelWriter::Property& p) {
        properties.emplace_back(tbHash::HashString(p.name.c_str()), uint32(pool.size()));
        pool += p.text;
        pool.push_back('\0');
    }
};

size_t WriteVariants(std::vector<uint8>& out, const std::vector<std::pair<std::string, uint32>>& variants) {
    const size_t table = Reserve(out, variants.size() * F::kVariantEntrySize);
    for (size_t i = 0; i < variants.size(); ++i) {
        const size_t at = table + i * F::kVariantEntrySize;
        PutU32(out, at + F::VariantField::kName, tbHash::HashString(variants[i].first.c_str()));
        PutU32(out, at + F::VariantField::kFlags, variants[i].second);
    }
    return table;
}

void WriteSpawnRecord(std::vector<uint8>& out, size_t at, const tbLevelWriter::SpawnPoint& r, uint32 firstProperty) {
    using S = F::SpawnField;
    PutU32(out, at + S::kName, tbHash::HashString(r.name.c_str()));
    PutU32(out, at + S::kGroup, tbHash::HashString(r.group.c_str()));
    PutF32(out, at + S::kX, r.x);
    PutF32(out, at + S::kY, r.y);
    PutF32(out, at + S::kParam0, r.param0);
    PutF32(out, at + S::kParam1, r.param1);
    PutF32(out, at + S::kParam2, r.param2);
    tbBytes::WriteU16(out.data() + at + S::kType, r.type);
    tbBytes::WriteU16(out.data() + at + S::kMode, r.mode);
    tbBytes::WriteU16(out.data() + at + S::kOwnerLink, r.ownerLink);
    out[at + S::kLayer] = r.layer;
    out[at + S::kFlags] = r.flags;
    PutU32(out, at + S::kPropertyCount, uint32(r.properties.size()));
    PutU32(out, at + S::kFirstProperty, r.properties.empty() ? 0 : firstProperty);
}

/// Where the collision tables went and how many shapes they hold.
struct CollisionTables {
    size_t layers = 0;
    size_t shapes = 0;
    uint32 shapeCount = 0;
};

CollisionTables WriteCollision(std::vector<uint8>& out, const std::vector<tbLevelWriter::CollisionLayer>& layers) {
    CollisionTables t;
    for (const tbLevelWriter::CollisionLayer& l : layers) t.shapeCount += uint32(l.shapes.size());
    t.layers = Reserve(out, layers.size() * F::kCollisionLayerSize);
    t.shapes = Reserve(out, t.shapeCount * F::kShapeSize);
    uint32 shapeIndex = 0;
    for (size_t i = 0; i < layers.size(); ++i) {
        const tbLevelWriter::CollisionLayer& l = layers[i];
        const size_t at = t.layers + i * F::kCollisionLayerSize;
        PutU32(out, at + F::LayerField::kName, tbHash::HashString(l.name.c_str()));
        PutU32(out, at + F::LayerField::kCategory, l.category);
        PutU32(out, at + F::LayerField::kFlags, l.flags);
        PutU32(out, at + F::LayerField::kShapeCount, uint32(l.shapes.size()));
        PutU32(out, at + F::LayerField::kFirstShape, shapeIndex);
        for (const tbLevelWriter::Shape& s : l.shapes) {
            const size_t sa = t.shapes + size_t(shapeIndex) * F::kShapeSize;
            PutU32(out, sa + F::ShapeField::kX, uint32(s.x));
            PutU32(out, sa + F::ShapeField::kY, uint32(s.y));
            PutU32(out, sa + F::ShapeField::kWidth, uint32(s.width));
            PutU32(out, sa + F::ShapeField::kHeight, uint32(s.height));
            PutU32(out, sa + F::ShapeField::kFlags, s.flags);
            PutU32(out, sa + F::ShapeField::kValue, s.value);
            ++shapeIndex;
        }
    }
    return t;
}

size_t WriteProperties(std::vector<uint8>& out, const std::vector<std::pair<uint32, uint32>>& properties) {
    const size_t table = Reserve(out, properties.size() * F::kPropertySize);
    for (size_t i = 0; i < properties.size(); ++i) {
        PutU32(out, table + i * F::kPropertySize + F::PropertyField::kName, properties[i].first);
        PutU32(out, table + i * F::kPropertySize + F::PropertyField::kText, properties[i].second);
    }
    return table;
}

/// The spline table holds one entry past the last spline: its offset is where the splines end.
size_t WriteSplines(std::vector<uint8>& out, const std::vector<std::vector<uint8>>& splines,
                    const std::vector<std::string>& groups, uint32 entries) {
    const size_t table = Reserve(out, size_t(entries) * F::kSplineEntrySize);
    for (size_t i = 0; i < splines.size(); ++i) {
        const size_t at = Align(out, 4);
        PutU32(out, table + i * F::kSplineEntrySize + F::SplineField::kOffset, uint32(at));
        PutU32(out, table + i * F::kSplineEntrySize + F::SplineField::kGroup, tbHash::HashString(groups[i].c_str()));
        out.insert(out.end(), splines[i].begin(), splines[i].end());
    }
    if (entries) {
        PutU32(out, table + splines.size() * F::kSplineEntrySize + F::SplineField::kOffset, uint32(Align(out, 4)));
    }
    return table;
}

}  // namespace

std::vector<uint8> tbLevelWriter::Build() const {
    std::vector<uint8> out(kLevelHeaderSize, 0);
    TextTables text;
    for (const Property& p : m_properties) text.Add(p);
    std::vector<const SpawnPoint*> records;
    for (const SpawnPoint& p : m_points) records.push_back(&p);
    for (const SpawnPoint& p : m_markers) records.push_back(&p);
    std::vector<uint32> firstProperty;
    for (const SpawnPoint* r : records) {
        firstProperty.push_back(uint32(text.properties.size()));
        for (const Property& p : r->properties) text.Add(p);
    }

    const size_t variants = WriteVariants(out, m_variants);
    const size_t spawns = Reserve(out, records.size() * F::kSpawnRecordSize);
    for (size_t i = 0; i < records.size(); ++i) {
        WriteSpawnRecord(out, spawns + i * F::kSpawnRecordSize, *records[i], firstProperty[i]);
    }
    const CollisionTables collision = WriteCollision(out, m_layers);
    const size_t props = WriteProperties(out, text.properties);
    const uint32 splineEntries = m_splines.empty() ? 0 : uint32(m_splines.size() + 1);
    const size_t splineTable = WriteSplines(out, m_splines, m_splineGroups, splineEntries);
    const size_t poolAt = Align(out, 4);
    out.insert(out.end(), text.pool.begin(), text.pool.end());

    PutU32(out, F::kVariantCount, uint32(m_variants.size()));
    PutU32(out, F::kVariantTable, uint32(variants));
    PutU32(out, F::kSpawnPointCount, uint32(m_points.size()));
    PutU32(out, F::kMarkerCount, uint32(m_markers.size()));
    PutU32(out, F::kSpawnTable, uint32(spawns));
    PutU32(out, F::kCollisionLayerCount, uint32(m_layers.size()));
    PutU32(out, F::kCollisionLayerTable, uint32(collision.layers));
    PutU32(out, F::kShapeCount, collision.shapeCount);
    PutU32(out, F::kShapeTable, uint32(collision.shapes));
    PutU32(out, F::kPropertyCount, uint32(text.properties.size()));
    PutU32(out, F::kPropertyTable, uint32(props));
    PutU32(out, F::kSplineTableCount, splineEntries);
    PutU32(out, F::kSplineTable, uint32(splineTable));
    PutU32(out, F::kStringPoolSize, uint32(text.pool.size()));
    PutU32(out, F::kStringPool, uint32(poolAt));
    F::kMark.Sign(out.data(), uint32(out.size()));
    return out;
}

bool tbLevelWriter::WriteFile(const std::string& path, std::string* error) const {
    return tbToolFiles::Write(path, Build(), error);
}
