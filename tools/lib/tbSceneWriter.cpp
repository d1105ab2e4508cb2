#include "tbSceneWriter.h"

#include <cstring>

#include "core/tbBytes.h"
#include "data/tbSceneFormat.h"
#include "tbByteWriter.h"

namespace {
constexpr size_t kSceneHeaderSize = 24;
constexpr size_t kNodeHeaderSize = 16;
}  // namespace

int tbSceneWriter::AddNode(uint32 type, uint32 extra) {
    m_nodes.push_back({type, std::vector<uint8>(extra, 0), {}, {}, {}});
    return int(m_nodes.size() - 1);
}

void tbSceneWriter::AddChild(int parent, int child) { m_nodes[size_t(parent)].children.push_back(child); }

void tbSceneWriter::SetU32(int node, uint32 field, uint32 value) {
    std::vector<uint8>& fields = m_nodes[size_t(node)].fields;
    if (fields.size() < field - kNodeHeaderSize + 4) fields.resize(field - kNodeHeaderSize + 4, 0);
    tbBytes::WriteU32(&fields[field - kNodeHeaderSize], value);
}

void tbSceneWriter::SetF32(int node, uint32 field, f32 value) {
    uint32 bits;
    std::memcpy(&bits, &value, sizeof(bits));
    SetU32(node, field, bits);
}

int tbSceneWriter::AddData(const std::vector<uint8>& bytes) {
    m_data.push_back(bytes);
    return int(m_data.size() - 1);
}

void tbSceneWriter::PointToData(int node, uint32 field, int data) {
    m_nodes[size_t(node)].dataPointers.push_back({field, data});
}

void tbSceneWriter::PointToNode(int node, uint32 field, int target) {
    m_nodes[size_t(node)].nodePointers.push_back({field, target});
}

std::vector<uint8> tbSceneWriter::Build() const {
    std::vector<size_t> nodeAt(m_nodes.size()), childrenAt(m_nodes.size(), 0), dataAt(m_data.size());
    size_t offset = kSceneHeaderSize;
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        nodeAt[i] = offset;
        offset = tbByteWriter::AlignUp(offset + kNodeHeaderSize + m_nodes[i].fields.size(), 8);
    }
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        if (m_nodes[i].children.empty()) continue;
        childrenAt[i] = offset;
        offset += 8 * m_nodes[i].children.size();
    }
    for (size_t i = 0; i < m_data.size(); ++i) {
        offset = tbByteWriter::AlignUp(offset, 16);
        dataAt[i] = offset;
        offset += m_data[i].size();
    }
    std::vector<uint8> out(tbByteWriter::AlignUp(offset, 16), 0);
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        const Node& node = m_nodes[i];
        uint8* at = &out[nodeAt[i]];
        tbBytes::WriteU32(at, node.type);
        tbBytes::WriteU32(at + 4, uint32(node.children.size()));
        tbBytes::WriteU64(at + 8, childrenAt[i]);
        if (!node.fields.empty()) std::memcpy(at + kNodeHeaderSize, node.fields.data(), node.fields.size());
        for (size_t c = 0; c < node.children.size(); ++c) {
            tbBytes::WriteU64(&out[childrenAt[i] + 8 * c], nodeAt[size_t(node.children[c])]);
        }
        for (const auto& p : node.dataPointers) tbBytes::WriteU64(at + p.first, dataAt[size_t(p.second)]);
        for (const auto& p : node.nodePointers) tbBytes::WriteU64(at + p.first, nodeAt[size_t(p.second)]);
    }
    for (size_t i = 0; i < m_data.size(); ++i) {
        if (!m_data[i].empty()) std::memcpy(&out[dataAt[i]], m_data[i].data(), m_data[i].size());
    }
    tbSceneFormat::Sign(out.data(), uint32(out.size()));
    return out;
}
