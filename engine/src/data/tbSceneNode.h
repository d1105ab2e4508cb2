#pragma once

#include "core/tbTypes.h"

/// A node of a scene-format blob, seen through the blob's bounds. Every read is checked
/// against the blob, so a damaged file gives empty nodes and null fields, never a read
/// outside it.
class tbSceneNode {
public:
    tbSceneNode() = default;
    /// The node at offset of a blob of size bytes; invalid when its header does not fit inside.
    tbSceneNode(const uint8* blob, uint32 size, uint32 offset);

    bool IsValid() const { return m_blob != nullptr; }
    /// The node's byte offset in its blob.
    uint32 GetOffset() const { return m_offset; }
    /// Bytes in the whole blob the node lies in.
    uint32 GetBlobSize() const { return m_size; }
    /// The node's first byte; null for an invalid node.
    const uint8* GetAddress() const { return m_blob ? m_blob + m_offset : nullptr; }

    /// The node's type word (its field at 0).
    uint32 GetType() const;
    /// The child count; 0 when the children array is missing.
    uint32 GetSize() const;
    /// Asserts "index < GetSize()"; an empty child slot gives an invalid node.
    tbSceneNode GetChild(uint32 index) const;
    /// The first child whose key matches, from the key block the offset field at 16 refers
    /// to (keys start 8 bytes into the block, one per child).
    tbSceneNode FindChildByKey(uint32 key) const;
    /// Child 2, or an invalid node when there are fewer than three.
    tbSceneNode GetThirdChild() const;

    /// The u32 at a byte offset of the node (0 outside the blob).
    uint32 GetU32(uint32 field) const;
    /// The same bits read as a float.
    f32 GetF32(uint32 field) const;
    /// The blob offset held in an offset field, 0 for none.
    uint64 GetPtrOffset(uint32 field) const;
    /// The bytes an offset field refers to, when `bytes` of them lie inside the blob.
    const uint8* GetPtr(uint32 field, uint32 bytes) const;
    /// The node an offset field refers to.
    tbSceneNode GetNode(uint32 field) const;

private:
    const uint8* m_blob = nullptr;
    uint32 m_size = 0;
    uint32 m_offset = 0;
};
