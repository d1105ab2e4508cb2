#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tbLogCapture.h"
#include "tbMenuLayoutWriter.h"
#include "tbTempFolder.h"
#include "ui/tbMenuFormat.h"

namespace tbMenuFormatTests {

namespace {

// Header at 0 and its mark to 32, page table at 32 (two entries), page "main" at 48 with its two
// items at 96, page "empty" at 656.
std::vector<uint8> TwoPages() {
    tbMenuLayoutWriter writer;
    std::string error;
    tbMenuLayoutWriter::Item play, quit;
    play.name = "play";
    play.id = 1;
    play.down = 2;
    quit.name = "quit";
    quit.id = 2;
    quit.up = 1;
    EXPECT_TRUE(writer.AddPage({"main", {play, quit}}, &error)) << error;
    EXPECT_TRUE(writer.AddPage({"empty", {}}, &error)) << error;
    return writer.Build();
}

void Put32(std::vector<uint8>& bytes, size_t at, uint32 v) { std::memcpy(&bytes[at], &v, 4); }

/// The fix-up works in place on an image that is 8-byte aligned, as the reader's buffers are.
struct Image {
    explicit Image(const std::vector<uint8>& bytes) : words((bytes.size() + 7) / 8), size(uint32(bytes.size())) {
        std::memcpy(words.data(), bytes.data(), bytes.size());
    }
    void* Data() { return words.data(); }
    std::vector<uint8> Bytes() const {
        const uint8* p = reinterpret_cast<const uint8*>(words.data());
        return std::vector<uint8>(p, p + size);
    }
    std::vector<uint64> words;
    uint32 size;
};

}  // namespace

TEST(tbMenuFormat, AGoodLayoutIsFixedUpOnceAndAcceptedAgain) {
    Image image(TwoPages());
    const char* reason = "unset";
    ASSERT_TRUE(tbMenuFormat::FixUp(image.Data(), image.size, &reason));
    EXPECT_EQ(reason, nullptr);
    const tbMenuFormat::Header* header = static_cast<const tbMenuFormat::Header*>(image.Data());
    ASSERT_EQ(header->pageCount, 2u);
    EXPECT_STREQ(header->pages[0]->name, "main");
    EXPECT_EQ(header->pages[0]->items[1].id, 2u);
    EXPECT_EQ(header->pages[1]->itemCount, 0u);
    // A second open of the same in-memory copy finds its addresses and leaves them alone.
    const std::vector<uint8> fixed = image.Bytes();
    EXPECT_TRUE(tbMenuFormat::FixUp(image.Data(), image.size, &reason));
    EXPECT_EQ(image.Bytes(), fixed);
}

TEST(tbMenuFormat, DamagedLayoutsAreRefusedWithTheirReasonAndLeftAsTheyWere) {
    const f32 nan = std::nanf("");
    uint32 nanBits;
    std::memcpy(&nanBits, &nan, 4);
    const struct {
        const char* what;
        std::function<std::vector<uint8>()> make;
        const char* reason;
    } cases[] = {
        {"zeros, one page, page table at 0 (the header)",
         [] {
             std::vector<uint8> b(48, 0);
             b[4] = 1;
             return b;
         },
         "page table starts inside the header"},
        {"page table past the end",
         [] {
             auto b = TwoPages();
             Put32(b, 8, uint32(b.size()) - 8);
             return b;
         },
         "page table runs past the end"},
        {"page count larger than the file",
         [] {
             auto b = TwoPages();
             Put32(b, 4, 0x40000000u);
             return b;
         },
         "page table runs past the end"},
        {"page record on the page table",
         [] {
             auto b = TwoPages();
             Put32(b, 32, 32);
             return b;
         },
         "overlap"},
        {"page record in the header",
         [] {
             auto b = TwoPages();
             Put32(b, 32, 8);
             return b;
         },
         "page record starts inside the header"},
        {"two entries naming one page",
         [] {
             auto b = TwoPages();
             Put32(b, 40, 48);
             return b;
         },
         "overlap"},
        {"items on their own page record",
         [] {
             auto b = TwoPages();
             Put32(b, 48 + 40, 0);
             return b;
         },
         "overlap"},
        {"second page record among the first page's items",
         [] {
             auto b = TwoPages();
             Put32(b, 40, 104);
             return b;
         },
         "overlap"},
        {"item count past the end",
         [] {
             auto b = TwoPages();
             Put32(b, 48 + 32, 0x10000000u);
             return b;
         },
         "run past the end"},
        {"fixed-up flag set in a file",
         [] {
             auto b = TwoPages();
             Put32(b, 0, 1);
             return b;
         },
         "fixed-up flag is set"},
        {"fixed-up flag neither 0 nor 1",
         [] {
             auto b = TwoPages();
             Put32(b, 0, 7);
             return b;
         },
         "neither 0 nor 1"},
        {"an item placed at NaN",
         [nanBits] {
             auto b = TwoPages();
             Put32(b, 96 + 220, nanBits);
             return b;
         },
         "not a finite number"},
        {"a tiled frame of 100000 tiles",
         [] {
             auto b = TwoPages();
             const f32 width = 100000.0f;
             Put32(b, 96 + 252, 4);  // frame style 4
             std::memcpy(&b[96 + 240], &width, 4);
             return b;
         },
         "tiled frame is larger"},
        {"shorter than the header", [] { return std::vector<uint8>(8, 0); }, "shorter than its header"},
    };
    for (const auto& c : cases) {
        // Each is a layout a tool wrote wrong: it carries a good mark.
        std::vector<uint8> bytes = c.make();
        tbMenuFormat::kMark.Sign(bytes.data(), uint32(bytes.size()));
        Image image(bytes);
        const char* reason = nullptr;
        EXPECT_FALSE(tbMenuFormat::FixUp(image.Data(), image.size, &reason)) << c.what;
        ASSERT_NE(reason, nullptr) << c.what;
        EXPECT_NE(std::string(reason).find(c.reason), std::string::npos) << c.what << ": " << reason;
        EXPECT_EQ(image.Bytes(), bytes) << c.what;
    }
}

TEST(tbMenuFormat, ALayoutChangedAfterItWasWrittenIsRefused) {
    for (const bool zeroed : {false, true}) {
        std::vector<uint8> bytes = TwoPages();
        if (zeroed) std::fill(bytes.begin(), bytes.end(), 0);
        bytes[bytes.size() / 2] ^= 0x10;
        Image image(bytes);
        const char* reason = nullptr;
        EXPECT_FALSE(tbMenuFormat::FixUp(image.Data(), image.size, &reason));
        ASSERT_NE(reason, nullptr);
        EXPECT_NE(std::string(reason).find(zeroed ? "not marked" : "do not match the check"), std::string::npos)
            << reason;
        EXPECT_EQ(image.Bytes(), bytes);
    }
}

TEST(tbMenuFormat, ABadLayoutFileIsLoggedWithItsReason) {
    tbTempFolder folder;
    std::vector<uint8> zeros(48, 0);
    zeros[4] = 1;
    folder.WriteFile("zeros.mnb", zeros);
    tbLogCapture log;
    EXPECT_EQ(tbMenuFormat::Acquire("zeros.mnb"), nullptr);
    EXPECT_TRUE(log.Contains("\"zeros.mnb\" is not a usable menu layout: not marked as a file of its format"))
        << log.Text();
    EXPECT_EQ(tbMenuFormat::GetCache().GetLiveCount(), 0);
}

}  // namespace tbMenuFormatTests
