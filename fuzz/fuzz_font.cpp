// Font descriptors from arbitrary bytes, loaded as the text code loads "fonts/*.fnt" (pages
// named "fuzz_0.png" and "fuzz_1.png" exist beside it as small PNGs): then every glyph look-up,
// kerning pair and page query the formatter makes.
#include <cstdint>
#include <vector>

#include "tbFontBuilder.h"
#include "tbFuzzArchive.h"
#include "tbFuzzSetup.h"
#include "text/tbFont.h"

namespace {
volatile float g_sink;
std::vector<uint8>* g_pages[2];
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tbFuzzSetUp();
    g_pages[0] = new std::vector<uint8>(tbFontBuilder::EncodePng(16, 8, std::vector<uint32>(16 * 8, 0xFFFFFFFFu)));
    g_pages[1] = new std::vector<uint8>(tbFontBuilder::EncodePng(4, 4, std::vector<uint32>(4 * 4, 0xFF0000FFu)));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    tbFuzzArchive archive({{"fonts/fuzz.fnt", std::vector<uint8>(data, data + size), true},
                           {"fonts/fuzz_0.png", *g_pages[0], true},
                           {"fonts/fuzz_1.png", *g_pages[1], true}});
    const tbFont* font = tbFont::Get("fonts/fuzz.fnt");
    g_sink = font->GetLineHeight() + font->GetBase() + font->GetScaleWidth() + font->GetPadding()[3];
    for (int32 p = -1; p <= font->GetPageCount(); ++p) g_sink = float(font->GetPageWidth(p) + font->GetPageHeight(p));
    for (int32 g = 0; g < font->GetGlyphCount(); ++g) {
        const tbFontGlyph* glyph = font->GetGlyph(g);
        const f32* quad = font->GetVertexData() + size_t(glyph->quadIndex) * 4 * tbFont::kFloatsPerVertex;
        g_sink = quad[0] + quad[4 * tbFont::kFloatsPerVertex - 1] + glyph->xAdvance;
    }
    uint32 previous = 0;
    for (uint32 code : {0u, 32u, 63u, 65u, 66u, 97u, 0x3042u, 0xFFFFu, 0x10000u, 0xFFFFFFFFu}) {
        bool missing = false;
        const tbFont* from = nullptr;
        if (const tbFontGlyph* glyph = font->FindGlyph(code, &missing, &from)) g_sink = glyph->xAdvance;
        g_sink = font->GetKerning(previous, code) + font->GetKerning(code, previous);
        previous = code;
    }
    for (int32 b = 0; b < tbFont::kBucketCount; ++b) {
        for (const tbFontGlyph* g = font->GetBucket(b); g; g = g->next) g_sink = g->code;
    }
    tbFont::FreeAll();
    return 0;
}
