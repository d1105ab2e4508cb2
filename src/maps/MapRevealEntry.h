#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"

class MapRevealItem;
struct tbVector3;

/// A reveal item's place in a map screen's reveal queue. Lower keys are revealed first:
/// markers, then paths by their left end, nodes, the cloud and new encounters last.
class MapRevealEntry {
public:
    static constexpr f32 kKey_Marker = 0.0f;
    static constexpr f32 kKey_NodeBase = 1000.0f;
    static constexpr f32 kKey_Cloud = 2000.0f;
    static constexpr f32 kKey_Encounter = 3000.0f;

    explicit MapRevealEntry(MapRevealItem* item = nullptr, f32 key = 0.0f) : m_node(this), m_item(item), m_key(key) {}
    MapRevealEntry(const MapRevealEntry&) = delete;
    MapRevealEntry& operator=(const MapRevealEntry&) = delete;

    /// The order a reveal queue is sorted in (`tbList::Sort`).
    static bool KeyLess(const void* a, const void* b);

    /// The item's reveal position, or the zero vector without an item.
    void GetPosition(tbVector3& out) const;

    f32 GetKey() const { return m_key; }
    void SetKey(f32 key) { m_key = key; }
    MapRevealItem* GetItem() const { return m_item; }
    void SetItem(MapRevealItem* item) { m_item = item; }
    tbListNode& GetNode() { return m_node; }
    bool IsQueued() const { return m_node.IsLinked(); }

    uint8 m_keyed = 0;
    uint8 m_needsCameraPan = 0;
    uint8 m_playsWithEqualKeys = 0;
    uint8 m_started = 0;

private:
    tbListNode m_node;
    MapRevealItem* m_item;
    f32 m_key;
};
