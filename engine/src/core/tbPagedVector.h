#pragma once

#include <cstring>
#include <new>

#include "core/tbAssert.h"
#include "core/tbMemory.h"
#include "core/tbTypes.h"

/// A growable array kept in fixed pages, so a stored item never moves; only the page table is
/// reallocated. T must be trivially copyable.
template <typename T>
class tbPagedVector {
public:
    explicit tbPagedVector(uint32 pageSize = 32) : m_pageSize(pageSize) {
        TB_ASSERT(pageSize > 0, "a paged vector needs at least one item per page");
    }
    ~tbPagedVector() { Clear(); }
    tbPagedVector(const tbPagedVector&) = delete;
    tbPagedVector& operator=(const tbPagedVector&) = delete;

    /// False when a page could not be allocated (nothing is stored then).
    bool PushBack(const T& item) {
        if (m_pageSize * m_pageCount < m_numItems + 1 && !AddPage()) return false;
        *Slot(m_numItems) = item;
        ++m_numItems;
        return true;
    }

    /// The stored item, which keeps its address for the vector's life; asserts and gives null past the end.
    T* Get(uint32 index) const {
        if (!(index < m_numItems)) {
            TB_ASSERT_TEXT("index < m_numItems", "paged vector index %u of %u", index, m_numItems);
            return nullptr;
        }
        return Slot(index);
    }

    /// Empties the vector and frees every page. `release`, when given, runs on every stored
    /// item first (last item of a page first) to free what the item owns.
    void Clear(void (*release)(T& item) = nullptr) {
        for (uint32 page = 0; page < m_pageCount; ++page) {
            if (release) {
                const uint32 first = page * m_pageSize;
                for (uint32 i = m_pageSize; i-- > 0;) {
                    if (first + i < m_numItems) release(*Slot(first + i));
                }
            }
            tbMemory::Free(m_pages[page]);
        }
        tbMemory::Free(m_pages);
        m_pages = nullptr;
        m_pageCount = 0;
        m_numItems = 0;
    }

    uint32 GetSize() const { return m_numItems; }
    uint32 GetPageCount() const { return m_pageCount; }
    uint32 GetPageSize() const { return m_pageSize; }

private:
    // Each page: an item count word, then the items.
    static size_t ItemsOffset() { return (sizeof(uint32) + alignof(T) - 1) / alignof(T) * alignof(T); }

    T* Slot(uint32 index) const {
        char* page = static_cast<char*>(m_pages[index / m_pageSize]);
        return reinterpret_cast<T*>(page + ItemsOffset()) + index % m_pageSize;
    }

    bool AddPage() {
        void** table = static_cast<void**>(tbMemory::Alloc(sizeof(void*) * (m_pageCount + 1)));
        void* page = tbMemory::Alloc(ItemsOffset() + sizeof(T) * m_pageSize);
        if (!table || !page) {
            tbMemory::Free(table);
            tbMemory::Free(page);
            tbLog("tbPagedVector: out of memory for a page of %u items\n", m_pageSize);
            return false;
        }
        if (m_pageCount) std::memcpy(table, m_pages, sizeof(void*) * m_pageCount);
        tbMemory::Free(m_pages);
        *static_cast<uint32*>(page) = m_pageSize;
        T* items = reinterpret_cast<T*>(static_cast<char*>(page) + ItemsOffset());
        for (uint32 i = 0; i < m_pageSize; ++i) new (&items[i]) T();
        table[m_pageCount] = page;
        m_pages = table;
        ++m_pageCount;
        return true;
    }

    uint32 m_unused = 0;
    uint32 m_pageSize;
    uint32 m_numItems = 0;
    uint32 m_pageCount = 0;
    void** m_pages = nullptr;
};
