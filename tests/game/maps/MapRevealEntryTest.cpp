#include <gtest/gtest.h>

#include <vector>

#include "core/tbList.h"
#include "maps/MapRevealEntry.h"
#include "maps/MapRevealItem.h"
#include "math/tbVector3.h"

namespace MapRevealEntryTests {

namespace {

struct FakeItem final : MapRevealItem {
    FakeItem(int32 id, f32 key) : id(id), entry(this, key) {}
    void StartReveal() override {}
    bool IsRevealing() const override { return false; }
    int32 GetRevealKind() const override { return kKind_Node; }
    int32 id;
    MapRevealEntry entry;
};

std::vector<int32> Order(tbList& queue) {
    std::vector<int32> ids;
    queue.ForEach<MapRevealEntry>([&](MapRevealEntry* e) { ids.push_back(static_cast<FakeItem*>(e->GetItem())->id); });
    return ids;
}

}  // namespace

TEST(MapRevealEntry, QueueRevealsMarkersPathsNodesCloudThenEncountersNewestFirst) {
    FakeItem encounterA(1, MapRevealEntry::kKey_Encounter);
    FakeItem node(2, MapRevealEntry::kKey_NodeBase + 12.0f);
    FakeItem cloud(3, MapRevealEntry::kKey_Cloud);
    FakeItem path(4, 3.5f);
    FakeItem encounterB(5, MapRevealEntry::kKey_Encounter);
    FakeItem marker(6, MapRevealEntry::kKey_Marker);
    tbList queue;
    for (FakeItem* item : {&encounterA, &node, &cloud, &path, &encounterB, &marker})
        queue.PushBack(&item->entry.GetNode());
    queue.Sort(&MapRevealEntry::KeyLess);
    EXPECT_EQ(Order(queue), (std::vector<int32>{6, 4, 2, 3, 5, 1}));
}

TEST(MapRevealEntry, PositionComesFromTheItemAndAnEntryLeavesItsQueueWhenDestroyed) {
    MapRevealEntry bare;
    tbVector3 out(1, 2, 3);
    bare.GetPosition(out);
    EXPECT_FLOAT_EQ(out.x + out.y + out.z, 0.0f);

    tbList queue;
    {
        FakeItem gone(1, 5.0f);
        queue.PushBack(&gone.entry.GetNode());
        EXPECT_TRUE(gone.entry.IsQueued());
    }
    EXPECT_TRUE(queue.IsEmpty());
}

}  // namespace MapRevealEntryTests
