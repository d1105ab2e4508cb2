// Menu layouts from arbitrary bytes: the fix-up on an exact copy, then the layout as menus
// open it from an archive, twice, so that the second open finds the image already fixed up.
#include <cstdint>
#include <cstring>

#include "data/tbFileReader.h"
#include "tbFuzzArchive.h"
#include "tbFuzzMark.h"
#include "tbFuzzSetup.h"
#include "render/tbRenderPass.h"
#include "text/tbFont.h"
#include "ui/tbMenuFormat.h"
#include "ui/tbMenuImplementor.h"
#include "ui/tbMenuManager.h"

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
    const std::vector<uint8> file = tbFuzzMarked(tbMenuFormat::kMark, data, size);
    data = file.data();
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
    // What a menu builds from its pages: every item's text, bundle, frame and neighbours, then
    // the cursor walked along them and the texts refreshed.
    tbMenuImplementor screen;
    tbMenuManager menu(&screen);
    menu.SetRenderPass(&passMenu);
    menu.SetVariant(size ? data[size - 1] & 3 : 0);
    menu.SetLayout("fuzz.mnb", nullptr);
    if (!menu.GetLayout()) return 0;
    menu.LoadPage(nullptr);
    for (uint32 id = 0; id < 16; ++id) {
        if (menu.FindItemById(id)) menu.SetSelection(id, true, false);
    }
    menu.RefreshTexts();
    menu.Update(1.0f / 60.0f);
    menu.RemovePage("main");
    // The game keeps its fonts for the whole run; here every input starts without them.
    tbFont::FreeAll();
    return 0;
}
