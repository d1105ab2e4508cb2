#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/tbList.h"

namespace tbListTests {

namespace {
struct Item {
    explicit Item(int v) : value(v), node(this) {}
    int value;
    tbListNode node;
};

std::vector<int> Values(tbList& list) {
    std::vector<int> out;
    list.ForEach<Item>([&](Item* i) { out.push_back(i->value); });
    return out;
}
}  // namespace

TEST(tbList, PushInsertRemoveKeepOrderAndSize) {
    tbList list;
    Item a(1), b(2), c(3), d(4);
    list.PushBack(&b.node);
    list.PushFront(&a.node);
    list.PushBack(&d.node);
    list.InsertBefore(&c.node, &d.node);
    EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(list.GetSize(), 4);
    EXPECT_EQ(list.FrontItem<Item>(), &a);

    list.Remove(&a.node);
    list.Remove(&d.node);
    EXPECT_EQ(Values(list), (std::vector<int>{2, 3}));
    EXPECT_EQ(list.GetHead(), &b.node);
    EXPECT_EQ(list.GetTail(), &c.node);
    EXPECT_EQ(a.node.GetList(), nullptr);
    EXPECT_EQ(a.node.GetNext(), nullptr);
}

TEST(tbList, RemovingAnUnlinkedNodeDoesNothing) {
    tbList list;
    Item a(1), loose(2);
    list.PushBack(&a.node);
    list.Remove(&loose.node);
    EXPECT_EQ(list.GetSize(), 1);
}

TEST(tbList, EmptyListFrontIsNull) {
    tbList list;
    EXPECT_EQ(list.Front(), nullptr);
}

TEST(tbList, NodeDestructorUnlinks) {
    tbList list;
    Item a(1);
    {
        Item b(2);
        list.PushBack(&a.node);
        list.PushBack(&b.node);
    }
    EXPECT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list.GetTail(), &a.node);
}

// A walk must visit everything that is still linked when its turn comes, whoever removes what.
TEST(tbList, WalkSurvivesRemovalAndDeletionDuringTheCall) {
    struct Case {
        const char* name;
        int victimOffset;  // which item the visited item 2 removes: 0 itself, 1 the next one
        bool deleteIt;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"removes itself", 0, false, {1, 2, 3, 4}},
        {"deletes itself", 0, true, {1, 2, 3, 4}},
        {"removes the next one", 1, false, {1, 2, 4}},
        {"deletes the next one", 1, true, {1, 2, 4}},
    };
    for (const Case& c : cases) {
        tbList list;
        std::vector<Item*> items;
        for (int i = 1; i <= 4; ++i) {
            items.push_back(new Item(i));
            list.PushBack(&items.back()->node);
        }
        std::vector<int> visited;
        list.ForEach<Item>([&](Item* it) {
            visited.push_back(it->value);
            if (it->value != 2) return;
            Item*& victim = items[1 + c.victimOffset];
            if (c.deleteIt) {
                delete victim;
                victim = nullptr;
            } else {
                list.Remove(&victim->node);
            }
        });
        EXPECT_EQ(visited, c.expected) << c.name;
        for (Item* it : items) delete it;
    }
}

// A level torn down in the middle of a walk frees its lists under live iterators; the walks end
// and their iterators go out of scope without reading the freed list. The storage is scribbled
// after the list's destructor so any later read of it lands on garbage.
TEST(tbList, IteratorsOutliveTheirList) {
    alignas(tbList) unsigned char storage[sizeof(tbList)];
    tbList* list = new (storage) tbList;
    Item a(1), b(2), c(3);
    list->PushBack(&a.node);
    list->PushBack(&b.node);
    list->PushBack(&c.node);
    std::vector<int> visited;
    {
        tbListIterator outer(*list);
        visited.push_back(outer.NextItem<Item>()->value);
        {
            tbListIterator inner(*list);
            visited.push_back(inner.NextItem<Item>()->value);
            list->~tbList();
            std::memset(storage, 0xA5, sizeof(storage));
            EXPECT_EQ(inner.Next(), nullptr);
        }
        EXPECT_EQ(outer.Next(), nullptr);
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 1}));
    EXPECT_FALSE(a.node.IsLinked());
    EXPECT_FALSE(c.node.IsLinked());
}

TEST(tbListDeathTest, FirstPushOnAListWithAWrongSizeAsserts) {
    EXPECT_EXIT(
        {
            tbList list;
            Item a(1);
            list.DebugSetSize(2);
            list.PushBack(&a.node);
        },
        ::testing::ExitedWithCode(255), "engine/src/tbList: 374\nif\\(!\\(m_size == 0\\)\\)");
    EXPECT_EXIT(
        {
            tbList list;
            Item a(1);
            list.DebugSetSize(1);
            list.PushFront(&a.node);
        },
        ::testing::ExitedWithCode(255), "engine/src/tbList: 309");
}

namespace {
bool ValueLess(const void* a, const void* b) {
    return static_cast<const Item*>(a)->value / 10 < static_cast<const Item*>(b)->value / 10;
}
}  // namespace

TEST(tbList, SortIsAscendingAndReversesEqualKeys) {
    // Keys are value / 10; the units digit tells equal keys apart by their first order.
    const std::vector<std::vector<int>> cases = {
        {},
        {10},
        {10, 11, 12, 13},
        {30, 10, 20},
        {21, 10, 22, 30, 11, 23, 0},
        {50, 41, 30, 21, 10, 1, 42, 31, 22, 11, 2},
    };
    for (const auto& input : cases) {
        std::vector<std::unique_ptr<Item>> items;
        tbList list;
        for (int v : input) {
            items.push_back(std::make_unique<Item>(v));
            list.PushBack(&items.back()->node);
        }
        list.Sort(&ValueLess);
        std::vector<int> expected(input.rbegin(), input.rend());
        std::stable_sort(expected.begin(), expected.end(), [](int a, int b) { return a / 10 < b / 10; });
        EXPECT_EQ(Values(list), expected);
        EXPECT_EQ(list.GetSize(), int32(input.size()));
        std::vector<int> backwards;
        for (tbListNode* n = list.GetTail(); n; n = n->GetPrev()) backwards.push_back(n->Get<Item>()->value);
        EXPECT_EQ(std::vector<int>(backwards.rbegin(), backwards.rend()), expected) << "back links mended";
    }
}

}  // namespace tbListTests
