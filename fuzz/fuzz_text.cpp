// Text markup inside strings from arbitrary bytes: every tag the game's texts use (colours,
// shakes, waves, bounces, soft breaks), nested, cut or unclosed, laid out in a box and without,
// then drawn through frames, as a dialogue line or a menu text would be.
#include <cstdint>
#include <string>
#include <vector>

#include "render/tbRenderPass.h"
#include "tbFontBuilder.h"
#include "tbFuzzArchive.h"
#include "tbFuzzSetup.h"
#include "text/tbFont.h"
#include "text/tbTextComponent.h"
#include "text/tbTextFormatter.h"
#include "text/tbTextTag.h"
#include "text/tbTextTagAlternate.h"
#include "text/tbTextTagBreak.h"
#include "text/tbTextTagColor.h"
#include "text/tbTextTagShake.h"
#include "text/tbTextTagWave.h"

namespace {
volatile float g_sink;

tbTextTagFactoryOf<tbTextTagColor> s_color;
tbTextTagFactoryOf<tbTextTagShake> s_shake;
tbTextTagFactoryOf<tbTextTagWave> s_wave;
tbTextTagFactoryOf<tbTextTagAlternate> s_bounce;
tbTextTagFactoryOf<tbTextTagBreak> s_break;
const tbTextTagRegistryEntry kTags[] = {
    {&s_color, "f"}, {&s_shake, "s"}, {&s_wave, "w"}, {&s_bounce, "a"}, {&s_break, "sbr"},
};

tbFuzzArchive* g_font;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tbFuzzSetUp();
    tbTextFormatter::SetTagRegistry(kTags, int32(TB_ARRAY_SIZE(kTags)));
    tbFontBuilder::Options options;
    options.name = "text";
    options.ranges = {{32, 126}, {0x3042, 0x3044}};
    tbFontBuilder::Result font;
    std::string error;
    if (!tbFontBuilder::Build(options, &font, &error)) return 1;
    std::vector<tbFuzzArchive::File> files = {
        {"fonts/text.fnt", std::vector<uint8>(font.descriptor.begin(), font.descriptor.end()), true}};
    for (size_t i = 0; i < font.pages.size(); ++i) files.push_back({"fonts/" + font.pageNames[i], font.pages[i], true});
    g_font = new tbFuzzArchive(files);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const bool box : {false, true}) {
        tbTextComponent label;
        label.Init(tbTextDef(&passHud, "fonts/text.fnt")
                       .Content(text.c_str())
                       .Box(box, box ? 12.0f : 0.0f, 0.0f)
                       .Align(box ? 0x14u : 0x11u)
                       .VisibleLines(box ? 3 : 0)
                       .UpperCase(size % 2 == 1));
        label.SetVisible(true);
        label.LayOutNow();
        for (int32 frame = 0; frame < 3; ++frame) label.Update(1.0f / 60.0f);
        g_sink = label.GetTextWidth() + label.GetTextHeight() + f32(label.GetLineCount()) +
                 f32(label.GetShownLineCount()) + label.GetCharPositionOrEnd(int32(size / 2)).x;
        label.SetVisibleCharLimit(uint32(size / 3));
        label.Update(1.0f / 60.0f);
    }
    // The game keeps its fonts for the whole run; here every input starts without them.
    tbFont::FreeAll();
    return 0;
}
