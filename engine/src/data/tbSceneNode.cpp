#include "data/tbSceneNode.h"

#include <cstring>

#include "core/tbAssert.h"
#include "core/tbBytes.h"
#include "data/tbSceneFormat.h"

tbSceneNode::tbSceneNode(const uint8* blob, uint32 size, uint32 offset) {
    if (blob && tbBytes::InRange(offset, tbSceneFormat::kNodeHeaderSize, size)) {
        m_blob = blob;
        m_size = size;
        m_offset = offset;
    }
}

uint32 tbSceneNode::GetU32(uint32 field) const {
    if (!m_blob || !tbBytes::InRange(uint64(m_offset) + field, 4, m_size)) return 0;
    return tbBytes::ReadU32(m_blob + m_offset + field);
}

f32 tbSceneNode::GetF32(uint32 field) const {
    const uint32 bits = GetU32(field);
    f32 value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

uint64 tbSceneNode::GetPtrOffset(uint32 field) const {
    if (!m_blob || !tbBytes::InRange(uint64(m_offset) + field, 8, m_size)) return 0;
    return tbBytes::ReadU64(m_blob + m_offset + field);
}

const uint8* tbSceneNode::GetPtr(uint32 field, uint32 bytes) const {
    const uint64 target = GetPtrOffset(field);
    if (target == 0 || !tbBytes::InRange(target, bytes, m_size)) return nullptr;
    return m_blob + target;
}

tbSceneNode tbSceneNode::GetNode(uint32 field) const {
    const uint64 target = GetPtrOffset(field);
    if (target == 0 || target >= m_size) return tbSceneNode();
    return tbSceneNode(m_blob, m_size, uint32(target));
}

uint32 tbSceneNode::GetType() const { return GetU32(0); }

uint32 tbSceneNode::GetSize() const {
    if (!GetPtr(tbSceneFormat::kChildrenField, 0)) return 0;
    const uint32 count = GetU32(4);
    return GetPtr(tbSceneFormat::kChildrenField, count * 8u) && count <= m_size / 8 ? count : 0;
}

tbSceneNode tbSceneNode::GetChild(uint32 index) const {
    if (index >= GetSize()) {
        TB_ASSERT_TEXT("index < GetSize()");
        return tbSceneNode();
    }
    const uint8* array = GetPtr(tbSceneFormat::kChildrenField, GetSize() * 8u);
    const uint64 child = tbBytes::ReadU64(array + 8 * uint64(index));
    if (child == 0 || child >= m_size) return tbSceneNode();
    return tbSceneNode(m_blob, m_size, uint32(child));
}

tbSceneNode tbSceneNode::FindChildByKey(uint32 key) const {
    const uint32 count = GetSize();
    const uint8* keys = GetPtr(16, 8 + count * 4u);
    if (!keys) return tbSceneNode();
    for (uint32 i = 0; i < count; ++i) {
        if (tbBytes::ReadU32(keys + 8 + 4 * i) == key) return GetChild(i);
    }
    return tbSceneNode();
}

tbSceneNode tbSceneNode::GetThirdChild() const { return GetSize() < 3 ? tbSceneNode() : GetChild(2); }
