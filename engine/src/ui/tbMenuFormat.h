#pragma once

#include "core/tbReferenceCounted.h"
#include "core/tbReferenceHash.h"
#include "core/tbTypes.h"
#include "data/tbFileMark.h"
#include "data/tbFileReader.h"

/// A menu layout (".mnb"): named pages of item records, read whole and used in place once
/// its offsets are turned into addresses. Shared by path through a reference cache.
class tbMenuFormat : public tbReferenceCounted {
public:
    static constexpr uint32 kHeaderSize = 16;
    /// The layout's mark follows the header, before the page table: "TBMN", the version and
    /// a check over everything after it.
    static constexpr uint32 kSignedHeaderSize = 32;
    static constexpr tbFileMark kMark = {16, 20, 24, kSignedHeaderSize, 0x4E4D4254u /* "TBMN" */, 1};
    static constexpr uint32 kPageSize = 48;
    static constexpr uint32 kItemSize = 280;
    /// The largest tiled frame a layout may ask for, in tiles each way (forty screens).
    static constexpr f32 kMaxFrameTiles = 1024.0f;

    enum ItemFlags : uint32 { kFlag_CentreX = 1, kFlag_CentreY = 2, kFlag_AlignRight = 4 };

    struct Item {
        char name[32];
        char text[64];
        char animPath[64];
        char animName[32];
        char colorName[8];
        uint32 targets[4];  ///< up, down, left, right
        uint32 id;
        f32 x, y, z;
        uint32 reserved[2];
        f32 width;
        f32 height;
        f32 depth;
        int32 frameStyle;
        uint32 flags;
        uint32 skip;
        uint32 platform;
        int32 frameTileData;
        uint32 variant;
        uint32 languageMask;
    };

    struct Page {
        char name[32];
        uint32 itemCount;
        uint32 reserved;
        union {
            uint64 itemsOffset;  ///< from the page record, in the file
            Item* items;         ///< once fixed up
        };
    };

    struct Header {
        uint32 fixedUp;
        uint32 pageCount;
        union {
            uint64 pageTableOffset;
            Page** pages;
        };
    };

    /// Reads and fixes up the layout at path; a missing or unusable file is reported and leaves
    /// the layout unloaded (no pages).
    explicit tbMenuFormat(const char* path);
    ~tbMenuFormat() override;
    bool IsLoaded() const override { return m_header != nullptr; }

    uint32 GetPageCount() const { return m_header ? m_header->pageCount : 0; }
    /// The page at index; null outside the layout or when it is not loaded.
    const Page* GetPage(uint32 index) const;
    /// The first page of that name; null when there is none (or name is null).
    const Page* FindPage(const char* name) const;

    /// Turns the offsets of a layout image into addresses in place. False, with the image
    /// left as it was and `reason` (when given) saying why, when it lacks its mark or its
    /// bytes no longer match their check, when a table lies outside the
    /// image or in the header, two tables overlap, or an item holds a number that is not
    /// finite or a tiled frame larger than kMaxFrameTiles; an image already fixed up is
    /// accepted when its addresses lie inside it.
    static bool FixUp(void* data, uint32 size, const char** reason = nullptr);

    /// The shared layout of path, loaded on first use; null when it does not load. Each Acquire is
    /// paired with a Release.
    static tbMenuFormat* Acquire(const char* path);
    /// Drops one reference; the last one deletes the layout.
    void Release();
    /// The layouts loaded, by path.
    static tbReferenceHash<tbMenuFormat>& GetCache();

private:
    tbFileReader m_reader;
    Header* m_header = nullptr;
};
