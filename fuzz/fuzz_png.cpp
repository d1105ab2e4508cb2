// Palette and font-page images from arbitrary bytes, read through tbTexture as the palette
// manager and the fonts read theirs, on a real GL context: the image is loaded as a palette,
// then converted as a sprite through itself and through a fixed palette, and decoded as a
// font page is.
#include <cstdint>
#include <vector>

#include "render/tbTexture.h"
#include "tbFuzzArchive.h"
#include "tbFuzzRenderDevice.h"
#include "tbFuzzSetup.h"

namespace {
volatile int32 g_sink;
constexpr const char* kPath = "palettes/fuzz.png";
tbTexture* g_fixed = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tbFuzzSetUp();
    tbFuzzStartRenderDevice();
    const uint32 colours[4] = {0xff000000u, 0xff0000ffu, 0xff00ff00u, 0xffff0000u};
    g_fixed = new tbTexture();
    g_fixed->CreateFromPixels(colours, 4, 1, tbTexture::kFormat_RGBA8888, nullptr, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    tbFuzzArchive archive(kPath, data, size);

    std::vector<uint8> pixels;
    uint32 width = 0, height = 0;
    const char* reason = nullptr;
    if (tbTexture::DecodePng(data, size, &pixels, &width, &height, &reason)) {
        g_sink = int32(pixels.size() == size_t(width) * height * 4);
    }

    tbTexture palette;
    if (!palette.LoadPng(kPath, nullptr)) return 0;
    // The palette manager marks the used colours; every length from none to the whole row.
    palette.SetPaletteLength(f32(size % (uint32(palette.GetWidth()) + 1)));
    g_sink = palette.FindColorIndex(0xff00ff00u) + palette.GetHeight();
    tbTexture throughItself;
    throughItself.LoadPng(kPath, &palette);
    tbTexture throughFixed;
    throughFixed.LoadPng(kPath, g_fixed);
    g_sink = int32(throughItself.GetData() ? throughItself.GetData()[0] : 0) +
             int32(throughFixed.GetData() ? throughFixed.GetData()[0] : 0);
    palette.UploadAll();
    palette.RenewId();
    return 0;
}
