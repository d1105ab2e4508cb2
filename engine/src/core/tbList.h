#pragma once

#include "core/tbTypes.h"

class tbList;
class tbListIterator;

/// A link that lives inside the object it links. The payload is set once, by the owner.
class tbListNode {
public:
    /// Payload is what the list hands back for this node (Front, Next); not owned.
    explicit tbListNode(void* payload = nullptr) : m_payload(payload) {}
    /// Unlinks the node, so an object can go without its owner touching the list.
    ~tbListNode();
    tbListNode(const tbListNode&) = delete;
    tbListNode& operator=(const tbListNode&) = delete;

    /// The object the node stands for, handed back by Front, Back and the walks.
    void SetPayload(void* payload) { m_payload = payload; }
    void* GetPayload() const { return m_payload; }
    template <typename T>
    T* Get() const {
        return static_cast<T*>(m_payload);
    }

    /// The list holding the node; null while it is in none.
    tbList* GetList() const { return m_list; }
    bool IsLinked() const { return m_list != nullptr; }
    /// The neighbours in its list; null at either end.
    tbListNode* GetNext() const { return m_next; }
    tbListNode* GetPrev() const { return m_prev; }

    /// Unlinks the node from whatever list holds it.
    void Unlink();

private:
    friend class tbList;
    friend class tbListIterator;
    tbList* m_list = nullptr;
    void* m_payload = nullptr;
    tbListNode* m_prev = nullptr;
    tbListNode* m_next = nullptr;
};

/// Intrusive doubly-linked list. Walks use tbListIterator, which stays valid when the
/// current node, or any other node, is removed or deleted during the walk.
class tbList {
public:
    tbList() = default;
    /// Unlinks every node and ends the walks still alive over the list.
    ~tbList();
    tbList(const tbList&) = delete;
    tbList& operator=(const tbList&) = delete;

    /// The node must not be in a list already (Unlink it first).
    void PushBack(tbListNode* node);
    void PushFront(tbListNode* node);
    /// Links node in front of before; a null before appends.
    void InsertBefore(tbListNode* node, tbListNode* before);
    /// Unlinks the node; a node in no list is left alone. Walks in progress step past it.
    void Remove(tbListNode* node);

    /// Unlinks every node (the objects stay alive).
    void Clear();

    /// Sorts the list in place by a bottom-up merge: runs of 1, 2, 4, ... nodes merge pairwise,
    /// left to right. A merge takes the left head only when less(left, right) holds, so keys
    /// come out ascending and equal keys come out in the reverse of their earlier order.
    void Sort(bool (*less)(const void* a, const void* b));

    /// The first (last) payload, or null when the list is empty.
    void* Front() const { return m_head ? m_head->m_payload : nullptr; }
    void* Back() const { return m_tail ? m_tail->m_payload : nullptr; }
    template <typename T>
    T* FrontItem() const {
        return static_cast<T*>(Front());
    }

    tbListNode* GetHead() const { return m_head; }
    tbListNode* GetTail() const { return m_tail; }
    int32 GetSize() const { return m_size; }
    bool IsEmpty() const { return m_head == nullptr; }

    /// Appends an object whose node is the member `Node`.
    template <typename T, tbListNode T::*Node>
    void PushBackItem(T* item) {
        PushBack(&(item->*Node));
    }

    /// Calls fn(T*) for every payload in order; safe against removal and deletion of any
    /// node during the call.
    template <typename T, typename Fn>
    void ForEach(Fn&& fn);

    /// Test-only access to break the invariants on purpose.
    void DebugSetSize(int32 size) { m_size = size; }

private:
    friend class tbListIterator;
    friend class tbListNode;
    void OnNodeRemoved(tbListNode* node);

    tbListNode* m_head = nullptr;
    tbListNode* m_tail = nullptr;
    int32 m_size = 0;
    tbListIterator* m_iterators = nullptr;
};

/// A walk over a list. Removing the node the walk would visit next moves the walk on to the
/// node after it, so nothing is skipped and no freed node is read. A list that goes while walks
/// over it are alive ends them: they return null and forget the list.
class tbListIterator {
public:
    explicit tbListIterator(tbList& list);
    ~tbListIterator();
    tbListIterator(const tbListIterator&) = delete;
    tbListIterator& operator=(const tbListIterator&) = delete;

    /// The next payload, or null at the end.
    void* Next();
    template <typename T>
    T* NextItem() {
        return static_cast<T*>(Next());
    }

private:
    friend class tbList;
    tbList* m_list;  ///< null once the list is gone
    tbListNode* m_next;
    tbListIterator* m_chain;
};

template <typename T, typename Fn>
void tbList::ForEach(Fn&& fn) {
    tbListIterator it(*this);
    while (void* payload = it.Next()) fn(static_cast<T*>(payload));
}
