#include "ui/tbMenuFormat.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/tbAssert.h"
#include "data/tbFileFault.h"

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

bool IsFinite(f32 v) { return std::isfinite(v); }

/// A byte range [begin, end) of the image that the fix-up reads or writes.
struct Span {
    uint64 begin, end;
    bool operator<(const Span& other) const { return begin < other.begin; }
};

/// An image fixed up earlier (a second open of the same archive copy) holds addresses into
/// itself; anything else with the flag set is a damaged file.
const char* CheckFixedUp(const uint8* base, uint32 size) {
    const uintptr_t first = uintptr_t(base), last = first + size;
    auto inside = [&](uintptr_t at, uint64 length, uintptr_t align) {
        return at >= first + tbMenuFormat::kSignedHeaderSize && at <= last && length <= last - at && at % align == 0;
    };
    const tbMenuFormat::Header* header = reinterpret_cast<const tbMenuFormat::Header*>(base);
    const uint32 pageCount = header->pageCount;
    const uintptr_t table = uintptr_t(header->pages);
    if (!inside(table, uint64(pageCount) * 8u, 8))
        return "the fixed-up flag is set but the page table is not in the file";
    for (uint32 p = 0; p < pageCount; ++p) {
        const uintptr_t at = uintptr_t(reinterpret_cast<tbMenuFormat::Page* const*>(table)[p]);
        if (!inside(at, tbMenuFormat::kPageSize, 8)) return "the fixed-up flag is set but a page is not in the file";
        const tbMenuFormat::Page* page = reinterpret_cast<const tbMenuFormat::Page*>(at);
        const uint32 itemCount = page->itemCount;
        if (itemCount && !inside(uintptr_t(page->items), uint64(itemCount) * tbMenuFormat::kItemSize, 4))
            return "the fixed-up flag is set but the items of a page are not in the file";
    }
    return nullptr;
}

/// Everything the fix-up will read or write is checked here, before anything changes, so a
/// bad file stays as it was: each table lies inside the file after the header, no two overlap
/// (the fix-up writes addresses into the page table and the page records, and a write into a
/// table still being read would change what it reads), and every count is read once.
const char* CheckOffsets(const uint8* base, uint32 size) {
    const tbMenuFormat::Header* header = reinterpret_cast<const tbMenuFormat::Header*>(base);
    const uint32 pageCount = header->pageCount;
    const uint64 tableOffset = header->pageTableOffset & 0xFFFFFFFFu;
    const uint64 tableLength = uint64(pageCount) * 8u;
    if (tableOffset < tbMenuFormat::kSignedHeaderSize) return "the page table starts inside the header";
    if (!InRange(tableOffset, tableLength, size)) return "the page table runs past the end of the file";
    if (tableOffset & 7u) return "the page table is not 8-byte aligned";

    // The table fits in the file, so the spans are bounded by the file size.
    std::vector<Span> spans;
    spans.reserve(2 + 2 * size_t(pageCount));
    spans.push_back({0, tbMenuFormat::kSignedHeaderSize});
    if (tableLength) spans.push_back({tableOffset, tableOffset + tableLength});
    const uint64* table = reinterpret_cast<const uint64*>(base + tableOffset);
    for (uint32 p = 0; p < pageCount; ++p) {
        const uint64 pageOffset = table[p] & 0xFFFFFFFFu;
        if (pageOffset < tbMenuFormat::kSignedHeaderSize) return "a page record starts inside the header";
        if (!InRange(pageOffset, tbMenuFormat::kPageSize, size)) return "a page record runs past the end of the file";
        if (pageOffset & 7u) return "a page record is not 8-byte aligned";
        spans.push_back({pageOffset, pageOffset + tbMenuFormat::kPageSize});
        const tbMenuFormat::Page* page = reinterpret_cast<const tbMenuFormat::Page*>(base + pageOffset);
        const uint32 itemCount = page->itemCount;
        const uint64 itemsOffset = pageOffset + (page->itemsOffset & 0xFFFFFFFFu);
        const uint64 itemsLength = uint64(itemCount) * tbMenuFormat::kItemSize;
        if (!InRange(itemsOffset, itemsLength, size)) return "the items of a page run past the end of the file";
        if (itemsOffset & 3u) return "the items of a page are not 4-byte aligned";
        if (!itemCount) continue;
        if (itemsOffset < tbMenuFormat::kSignedHeaderSize) return "the items of a page start inside the header";
        spans.push_back({itemsOffset, itemsOffset + itemsLength});
        const tbMenuFormat::Item* items = reinterpret_cast<const tbMenuFormat::Item*>(base + itemsOffset);
        for (uint32 i = 0; i < itemCount; ++i) {
            const tbMenuFormat::Item& item = items[i];
            if (!IsFinite(item.x) || !IsFinite(item.y) || !IsFinite(item.z) || !IsFinite(item.width) ||
                !IsFinite(item.height) || !IsFinite(item.depth))
                return "an item has a position or size that is not a finite number";
            // A tiled frame is sized in whole tiles and allocates per tile.
            if (item.frameStyle != 0 && item.frameStyle != -1 &&
                (std::fabs(item.width) > tbMenuFormat::kMaxFrameTiles ||
                 std::fabs(item.height) > tbMenuFormat::kMaxFrameTiles))
                return "an item's tiled frame is larger than a layout may ask for";
        }
    }
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i)
        if (spans[i].begin < spans[i - 1].end) return "two of its tables overlap";
    return nullptr;
}

}  // namespace

tbReferenceHash<tbMenuFormat>& tbMenuFormat::GetCache() {
    static tbReferenceHash<tbMenuFormat> s_cache;
    return s_cache;
}

tbMenuFormat* tbMenuFormat::Acquire(const char* path) { return GetCache().Acquire(path, nullptr); }

void tbMenuFormat::Release() { GetCache().Release(this); }

bool tbMenuFormat::FixUp(void* data, uint32 size, const char** reason) {
    const char* unused;
    if (!reason) reason = &unused;
    *reason = nullptr;
    if (!data || size < kHeaderSize) {
        *reason = "it is shorter than its header";
        return false;
    }
    uint8* base = static_cast<uint8*>(data);
    Header* header = reinterpret_cast<Header*>(base);
    // An image fixed up before holds addresses where its file held offsets: only its mark
    // can still be compared.
    if ((*reason = header->fixedUp == 1 ? kMark.CheckMarkOnly(base, size) : kMark.Check(base, size)) != nullptr) {
        return false;
    }
    if (header->fixedUp == 1) {
        *reason = CheckFixedUp(base, size);
        return *reason == nullptr;
    }
    if (header->fixedUp != 0) {
        *reason = "its fixed-up flag is neither 0 nor 1";
        return false;
    }
    if ((*reason = CheckOffsets(base, size)) != nullptr) return false;

    const uint32 pageCount = header->pageCount;
    uint64* table = reinterpret_cast<uint64*>(base + (header->pageTableOffset & 0xFFFFFFFFu));
    for (uint32 p = 0; p < pageCount; ++p) {
        Page* page = reinterpret_cast<Page*>(base + (table[p] & 0xFFFFFFFFu));
        page->items = reinterpret_cast<Item*>(reinterpret_cast<uint8*>(page) + (page->itemsOffset & 0xFFFFFFFFu));
        Terminate(page->name);
        const uint32 itemCount = page->itemCount;
        for (uint32 i = 0; i < itemCount; ++i) {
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
        tbFileFault::Report(path, "is missing: the menu layout cannot be read");
        return;
    }
    const char* reason = nullptr;
    if (!FixUp(data, m_reader.GetFileSize(), &reason)) {
        tbFileFault::Report(path, "is not a usable menu layout: %s", reason);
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
