// Menu layouts from arbitrary bytes: the fix-up on an exact copy, then the layout as menus
// open it from an archive, twice, so that the second open finds the image already fixed up.
#include <cstdint>
#include <cstring>

#include "data/tbFileReader.h"
#include "tbFuzzArchive.h"
#include "tbFuzzSetup.h"
#include "ui/tbMenuFormat.h"

namespace {
volatile size_t g_sink;

void Walk(const tbMenuFormat* layout) {
    for (uint32 p = 0; p < layout->GetPageCount(); ++p) {
        const tbMenuFormat::Page* page = layout->GetPage(p);
        g_sink = std::strlen(page->name);
        for (uint32 i = 0; i < page->itemCount; ++i) {
            const tbMenuFormat::Item& item = page->items[i];
            g_sink = std::strlen(item.name) + std::strlen(item.text) + std::strlen(item.animPath) +
                     std::strlen(item.animName) + std::strlen(item.colorName) + item.id + item.targets[3] +
                     item.languageMask + uint32(item.x + item.width);
        }
    }
    layout->FindPage("main");
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tbFuzzSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    void* image = tbFileReader::AllocBuffer(size);
    if (size) std::memcpy(image, data, size);
    const bool fixed = tbMenuFormat::FixUp(image, uint32(size));
    // A fixed-up image is accepted again as it stands.
    if (fixed && !tbMenuFormat::FixUp(image, uint32(size))) __builtin_trap();
    tbFileReader::FreeBuffer(image);

    tbFuzzArchive archive("fuzz.mnb", data, size, false);
    for (int round = 0; round < 2; ++round) {
        tbMenuFormat* layout = tbMenuFormat::Acquire("fuzz.mnb");
        if (!layout) return 0;
        Walk(layout);
        layout->Release();
    }
    return 0;
}
