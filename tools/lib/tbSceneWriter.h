#pragma once

#include <vector>

#include "core/tbTypes.h"

/// Builds scene-format blobs: a 24-byte header with the root node at offset 24, then the
/// other nodes, their children arrays and the data blocks, in that order (so everything a
/// bundle keeps when trimmed comes before the first data block).
class tbSceneWriter {
public:
    /// A node of `type` with `extra` bytes of fields after its 16-byte header. The first
    /// node added is the root.
    int AddNode(uint32 type, uint32 extra);
    void AddChild(int parent, int child);
    void SetU32(int node, uint32 field, uint32 value);
    void SetF32(int node, uint32 field, f32 value);
    /// A block of raw bytes, 16-byte aligned in the blob.
    int AddData(const std::vector<uint8>& bytes);
    /// The offset field at `field` of the node refers to the data block.
    void PointToData(int node, uint32 field, int data);
    void PointToNode(int node, uint32 field, int target);

    std::vector<uint8> Build() const;

private:
    struct Node {
        uint32 type;
        std::vector<uint8> fields;  // from offset 16
        std::vector<int> children;
        std::vector<std::pair<uint32, int>> dataPointers;
        std::vector<std::pair<uint32, int>> nodePointers;
    };
    std::vector<Node> m_nodes;
    std::vector<std::vector<uint8>> m_data;
};
