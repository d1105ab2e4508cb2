#include "ui/tbMenuFormat.h"

#include <cstddef>
#include <cstring>

#include "core/tbAssert.h"

static_assert(sizeof(tbMenuFormat::Item) == tbMenuFormat::kItemSize, "item records are 280 bytes");
static_assert(sizeof(tbMenuFormat::Page) == tbMenuFormat::kPageSize, "page records are 48 bytes");
static_assert(sizeof(tbMenuFormat::Header) == tbMenuFormat::kHeaderSize, "the header is 16 bytes");
static_assert(offsetof(tbMenuFormat::Item, targets) == 200 && offsetof(tbMenuFormat::Item, id) == 216 &&
                  offsetof(tbMenuFormat::Item, width) == 240 && offsetof(tbMenuFormat::Item, languageMask) == 276,
              "item fields sit where the file has them");

namespace {

bool InRange(uint64 offset, uint64 length, uint32 size) { return offset <= size && length <= size - offset; }

template <size_t N>
void Terminate(char (&text)[N]) {
    text[N - 1] = 0;
}

}  // namespace

tbReferenceHash<tbMenuFormat>& tbMenuFormat::GetCache() {
    static tbReferenceHash<tbMenuFormat> s_cache;
    return s_cache;
}

tbMenuFormat* tbMenuFormat::Acquire(const char* path) { return GetCache().Acquire(path, nullptr); }

void tbMenuFormat::Release() { GetCache().Release(this); }

bool tbMenuFormat::FixUp(void* data, uint32 size) {
    if (!data || size < kHeaderSize) return false;
    uint8* base = static_cast<uint8*>(data);
    Header* header = reinterpret_cast<Header*>(base);
    if (header->fixedUp == 1) return true;
    if (header->fixedUp != 0) return false;
    const uint64 tableOffset = header->pageTableOffset & 0xFFFFFFFFu;
    if (!InRange(tableOffset, uint64(header->pageCount) * 8u, size) || (tableOffset & 7u)) return false;
    uint64* table = reinterpret_cast<uint64*>(base + tableOffset);
    // Everything is checked before anything changes, so a bad file stays as it was.
    for (uint32 p = 0; p < header->pageCount; ++p) {
        const uint64 pageOffset = table[p] & 0xFFFFFFFFu;
        if (!InRange(pageOffset, kPageSize, size) || (pageOffset & 7u)) return false;
        const Page* page = reinterpret_cast<const Page*>(base + pageOffset);
        const uint64 itemsOffset = pageOffset + (page->itemsOffset & 0xFFFFFFFFu);
        if (!InRange(itemsOffset, uint64(page->itemCount) * kItemSize, size) || (itemsOffset & 3u)) return false;
    }
    for (uint32 p = 0; p < header->pageCount; ++p) {
        Page* page = reinterpret_cast<Page*>(base + (table[p] & 0xFFFFFFFFu));
        page->items = reinterpret_cast<Item*>(reinterpret_cast<uint8*>(page) + (page->itemsOffset & 0xFFFFFFFFu));
        Terminate(page->name);
        for (uint32 i = 0; i < page->itemCount; ++i) {
            Item& item = page->items[i];
            Terminate(item.name);
            Terminate(item.text);
            Terminate(item.animPath);
            Terminate(item.animName);
            Terminate(item.colorName);
        }
        reinterpret_cast<Page**>(table)[p] = page;
    }
    header->pages = reinterpret_cast<Page**>(table);
    header->fixedUp = 1;
    return true;
}

tbMenuFormat::tbMenuFormat(const char* path) : tbReferenceCounted(path) {
    void* data = m_reader.ReadAll(path, __FILE__, __LINE__, false);
    if (!data) {
        tbLog("tbMenuFormat: cannot read menu layout \"%s\"\n", path);
        return;
    }
    if (!FixUp(data, m_reader.GetFileSize())) {
        tbLog("tbMenuFormat: \"%s\" is not a valid menu layout\n", path);
        m_reader.ReleaseReadAll();
        return;
    }
    m_header = static_cast<Header*>(data);
}

tbMenuFormat::~tbMenuFormat() {
    // The reader was used in read-all mode; ReleaseReadAll checks it ("m_readAll").
    if (m_header) m_reader.ReleaseReadAll();
}

const tbMenuFormat::Page* tbMenuFormat::GetPage(uint32 index) const {
    if (!m_header || index >= m_header->pageCount) return nullptr;
    return m_header->pages[index];
}

const tbMenuFormat::Page* tbMenuFormat::FindPage(const char* name) const {
    for (uint32 p = 0; p < GetPageCount(); ++p)
        if (name && strcmp(m_header->pages[p]->name, name) == 0) return m_header->pages[p];
    return nullptr;
}
