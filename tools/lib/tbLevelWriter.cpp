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

std::vector<uint8> tbLevelWriter::Build() const {
    std::vector<uint8> out(kLevelHeaderSize, 0);
    std::string pool;
    std::vector<std::pair<uint32, uint32>> properties;  // hash, pool offset
    auto addText = [&pool](const std::string& text) {
        const uint32 at = uint32(pool.size());
        pool += text;
        pool.push_back('\0');
        return at;
    };
    for (const Property& p : m_properties) properties.emplace_back(tbHash::HashString(p.name.c_str()), addText(p.text));

    std::vector<const SpawnPoint*> records;
    for (const SpawnPoint& p : m_points) records.push_back(&p);
    for (const SpawnPoint& p : m_markers) records.push_back(&p);
    std::vector<uint32> firstProperty;
    for (const SpawnPoint* r : records) {
        firstProperty.push_back(uint32(properties.size()));
        for (const Property& p : r->properties)
            properties.emplace_back(tbHash::HashString(p.name.c_str()), addText(p.text));
    }

    const size_t variants = Reserve(out, m_variants.size() * 8);
    for (size_t i = 0; i < m_variants.size(); ++i) {
        PutU32(out, variants + i * 8, tbHash::HashString(m_variants[i].first.c_str()));
        PutU32(out, variants + i * 8 + 4, m_variants[i].second);
    }
    const size_t spawns = Reserve(out, records.size() * 48);
    for (size_t i = 0; i < records.size(); ++i) {
        const SpawnPoint& r = *records[i];
        const size_t at = spawns + i * 48;
        PutU32(out, at + 0x00, tbHash::HashString(r.name.c_str()));
        PutU32(out, at + 0x04, tbHash::HashString(r.group.c_str()));
        PutF32(out, at + 0x08, r.x);
        PutF32(out, at + 0x0C, r.y);
        PutF32(out, at + 0x10, r.param0);
        PutF32(out, at + 0x14, r.param1);
        PutF32(out, at + 0x18, r.param2);
        tbBytes::WriteU16(out.data() + at + 0x1C, r.type);
        tbBytes::WriteU16(out.data() + at + 0x1E, r.mode);
        tbBytes::WriteU16(out.data() + at + 0x20, r.ownerLink);
        out[at + 0x22] = r.layer;
        out[at + 0x23] = r.flags;
        PutU32(out, at + 0x24, uint32(r.properties.size()));
        PutU32(out, at + 0x28, r.properties.empty() ? 0 : firstProperty[i]);
    }
    uint32 shapeCount = 0;
    for (const CollisionLayer& l : m_layers) shapeCount += uint32(l.shapes.size());
    const size_t layers = Reserve(out, m_layers.size() * 20);
    const size_t shapes = Reserve(out, shapeCount * 24);
    uint32 shapeIndex = 0;
    for (size_t i = 0; i < m_layers.size(); ++i) {
        const CollisionLayer& l = m_layers[i];
        const size_t at = layers + i * 20;
        PutU32(out, at + 0, tbHash::HashString(l.name.c_str()));
        PutU32(out, at + 4, l.category);
        PutU32(out, at + 8, l.flags);
        PutU32(out, at + 12, uint32(l.shapes.size()));
        PutU32(out, at + 16, shapeIndex);
        for (const Shape& s : l.shapes) {
            const size_t sa = shapes + size_t(shapeIndex) * 24;
            PutU32(out, sa + 0, uint32(s.x));
            PutU32(out, sa + 4, uint32(s.y));
            PutU32(out, sa + 8, uint32(s.width));
            PutU32(out, sa + 12, uint32(s.height));
            PutU32(out, sa + 16, s.flags);
            PutU32(out, sa + 20, s.value);
            ++shapeIndex;
        }
    }
    const size_t props = Reserve(out, properties.size() * 8);
    for (size_t i = 0; i < properties.size(); ++i) {
        PutU32(out, props + i * 8, properties[i].first);
        PutU32(out, props + i * 8 + 4, properties[i].second);
    }
    const uint32 splineEntries = m_splines.empty() ? 0 : uint32(m_splines.size() + 1);
    const size_t splineTable = Reserve(out, size_t(splineEntries) * 8);
    for (size_t i = 0; i < m_splines.size(); ++i) {
        const size_t at = Align(out, 4);
        PutU32(out, splineTable + i * 8, uint32(at));
        PutU32(out, splineTable + i * 8 + 4, tbHash::HashString(m_splineGroups[i].c_str()));
        out.insert(out.end(), m_splines[i].begin(), m_splines[i].end());
    }
    if (splineEntries) PutU32(out, splineTable + m_splines.size() * 8, uint32(Align(out, 4)));
    const size_t poolAt = Align(out, 4);
    out.insert(out.end(), pool.begin(), pool.end());

    PutU32(out, 0x04, uint32(m_variants.size()));
    PutU32(out, 0x08, uint32(variants));
    PutU32(out, 0x10, uint32(m_points.size()));
    PutU32(out, 0x14, uint32(m_markers.size()));
    PutU32(out, 0x18, uint32(spawns));
    PutU32(out, 0x24, uint32(m_layers.size()));
    PutU32(out, 0x28, uint32(layers));
    PutU32(out, 0x34, shapeCount);
    PutU32(out, 0x38, uint32(shapes));
    PutU32(out, 0x40, uint32(properties.size()));
    PutU32(out, 0x48, uint32(props));
    PutU32(out, 0x54, splineEntries);
    PutU32(out, 0x58, uint32(splineTable));
    PutU32(out, 0x64, uint32(pool.size()));
    PutU32(out, 0x68, uint32(poolAt));
    tbLevelFormat::kMark.Sign(out.data(), uint32(out.size()));
    return out;
}

bool tbLevelWriter::WriteFile(const std::string& path, std::string* error) const {
    return tbToolFiles::Write(path, Build(), error);
}
