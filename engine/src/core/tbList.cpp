#include "core/tbList.h"

#include "core/tbAssert.h"

tbListNode::~tbListNode() { Unlink(); }

void tbListNode::Unlink() {
    if (m_list) m_list->Remove(this);
}

tbList::~tbList() {
    Clear();
    // A walk may still be on the stack when its list's owner goes (a level torn down from inside
    // an update): the walk ends and its iterator must not reach back into the freed list.
    for (tbListIterator* it = m_iterators; it;) {
        tbListIterator* chain = it->m_chain;
        it->m_list = nullptr;
        it->m_next = nullptr;
        it->m_chain = nullptr;
        it = chain;
    }
    m_iterators = nullptr;
}

void tbList::PushBack(tbListNode* node) {
    if (m_head) {
        m_tail->m_next = node;
        node->m_prev = m_tail;
    } else {
        if (m_size != 0) tbAssert("m_size == 0", "engine/src/tbList", 374, "");
        m_head = node;
    }
    m_tail = node;
    node->m_list = this;
    ++m_size;
}

void tbList::PushFront(tbListNode* node) {
    if (m_head) {
        m_head->m_prev = node;
        node->m_next = m_head;
    } else {
        if (m_size != 0) tbAssert("m_size == 0", "engine/src/tbList", 309, "");
        m_tail = node;
    }
    m_head = node;
    node->m_list = this;
    ++m_size;
}

void tbList::InsertBefore(tbListNode* node, tbListNode* before) {
    if (!before) {
        PushBack(node);
        return;
    }
    node->m_prev = before->m_prev;
    node->m_next = before;
    if (before->m_prev) {
        before->m_prev->m_next = node;
    } else {
        m_head = node;
    }
    before->m_prev = node;
    node->m_list = this;
    ++m_size;
}

void tbList::OnNodeRemoved(tbListNode* node) {
    for (tbListIterator* it = m_iterators; it; it = it->m_chain) {
        if (it->m_next == node) it->m_next = node->m_next;
    }
}

void tbList::Remove(tbListNode* node) {
    if (!node->m_list) return;
    OnNodeRemoved(node);
    if (node->m_prev) {
        node->m_prev->m_next = node->m_next;
    } else {
        m_head = node->m_next;
    }
    if (node->m_next) {
        node->m_next->m_prev = node->m_prev;
    } else {
        m_tail = node->m_prev;
    }
    node->m_prev = nullptr;
    node->m_next = nullptr;
    node->m_list = nullptr;
    if (m_size <= 0) tbAssert("m_size > 0", "engine/src/tbList", 466, "");
    --m_size;
    if (!m_head && m_size != 0) tbAssert("m_size == 0", "engine/src/tbList", 485, "");
}

void tbList::Clear() {
    while (m_head) Remove(m_head);
}

tbListIterator::tbListIterator(tbList& list) : m_list(&list), m_next(list.m_head), m_chain(list.m_iterators) {
    list.m_iterators = this;
}

tbListIterator::~tbListIterator() {
    if (!m_list) return;
    tbListIterator** link = &m_list->m_iterators;
    while (*link && *link != this) link = &(*link)->m_chain;
    if (*link) *link = m_chain;
}

void* tbListIterator::Next() {
    // Skip nodes with no payload (placeholders) rather than ending the walk early.
    while (m_next) {
        tbListNode* node = m_next;
        m_next = node->m_next;
        if (node->m_payload) return node->m_payload;
    }
    return nullptr;
}

void tbList::Sort(bool (*less)(const void* a, const void* b)) {
    if (!less || m_size < 2) return;
    // Work on the forward links only and mend the back links once at the end.
    tbListNode* head = m_head;
    for (int32 width = 1; width < m_size; width *= 2) {
        tbListNode* rest = head;
        tbListNode* newHead = nullptr;
        tbListNode* newTail = nullptr;
        while (rest) {
            tbListNode* left = rest;
            tbListNode* cut = left;
            for (int32 i = 1; i < width && cut->m_next; ++i) cut = cut->m_next;
            tbListNode* right = cut->m_next;
            cut->m_next = nullptr;
            rest = nullptr;
            if (right) {
                cut = right;
                for (int32 i = 1; i < width && cut->m_next; ++i) cut = cut->m_next;
                rest = cut->m_next;
                cut->m_next = nullptr;
            }
            while (left || right) {
                tbListNode* take;
                if (left && (!right || less(left->m_payload, right->m_payload))) {
                    take = left;
                    left = left->m_next;
                } else {
                    take = right;
                    right = right->m_next;
                }
                take->m_next = nullptr;
                if (newTail) {
                    newTail->m_next = take;
                } else {
                    newHead = take;
                }
                newTail = take;
            }
        }
        head = newHead;
    }
    m_head = head;
    tbListNode* prev = nullptr;
    for (tbListNode* node = head; node; node = node->m_next) {
        node->m_prev = prev;
        prev = node;
    }
    m_tail = prev;
}
