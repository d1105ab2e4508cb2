// Line layout of a 1 KiB paragraph with generated bitmap fonts, beside a greedy byte-loop
// line breaker over the same text and advances in the same run. The plain font declares one
// kerning pair, as the text tests' font does; the kerned one has pairs after letters the
// text is full of, so many characters take the font's kerning look-up.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tbFontBuilder.h"
#include "text/tbFont.h"
#include "text/tbTextFormatResults.h"
#include "text/tbTextFormatter.h"

namespace {

constexpr f32 kMaxWidth = 16.0f;  // world units: some 40 characters a line

// A throw-away data folder (the working directory) holding the font, for the whole run.
struct Fixture {
    Fixture() {
        char pattern[] = "/tmp/tbtextbench-XXXXXX";
        if (const char* made = mkdtemp(pattern)) folder = made;
        if (folder.empty() || chdir(folder.c_str()) != 0) return;
        mkdir("fonts", 0755);
        tbFontBuilder::Options o;
        o.name = "plain8";
        o.ranges = {{0x20, 0x7E}};
        o.lineHeight = 8;
        o.kernings = {{'A', 'V', -2}};
        std::string error;
        if (!tbFontBuilder::Write("fonts", o, &error)) return;
        o.name = "kerned8";
        o.kernings = {{'A', 'V', -1}, {'T', 'o', -1}, {'W', 'a', -1}, {'r', 'o', -1},
                      {'r', '.', -1}, {'o', 'v', -1}, {'e', 'r', -1}, {'y', ',', -1}};
        if (!tbFontBuilder::Write("fonts", o, &error)) return;
        fonts[0] = tbFont::Get("fonts/plain8.fnt");
        fonts[1] = tbFont::Get("fonts/kerned8.fnt");
        for (int32 c = 0; c < 256; ++c) {
            const tbFontGlyph* glyph = fonts[0]->FindGlyph((uint32)c);
            advance[c] = glyph ? (f32)glyph->xAdvance * 0.1f : 0.0f;
        }
        const char* const words[] = {"The",  "quick", "brown", "fox,",   "jumps", "over",  "the",   "lazy",
                                     "dog.", "Water", "Tower", "AVENUE", "a",     "well-", "known", "story"};
        for (uint32 i = 0; text.size() < 1024; ++i) {
            if (!text.empty()) text += ' ';
            text += words[(i * 7 + i / 16) % 16];
        }
        text.resize(1024);
    }
    ~Fixture() {
        tbFont::FreeAll();
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    std::string folder, text;
    tbFont* fonts[2] = {nullptr, nullptr};
    f32 advance[256] = {};
};

Fixture& GetFixture() {
    static Fixture s_fixture;
    return s_fixture;
}

void BM_FormatParagraph(benchmark::State& state) {
    Fixture& f = GetFixture();
    const tbFont* font = f.fonts[state.range(0)];
    if (!font || !font->IsLoaded()) {
        state.SkipWithError("the bench font did not load");
        return;
    }
    tbTextLine lines[tbTextFormatter::kMaxLines];
    tbTextFormatResults results;
    for (auto _ : state) {
        results.Clear();
        tbTextFormatInput in;
        in.results = &results;
        in.text = f.text.c_str();
        in.font = font;
        in.maxWidth = kMaxWidth;
        in.lines = lines;
        tbTextFormatter::Format(in);
        benchmark::DoNotOptimize(results.numLines);
        benchmark::ClobberMemory();
    }
    state.counters["lines"] = (double)results.numLines;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.text.size()));
}
BENCHMARK(BM_FormatParagraph)->ArgName("kerned")->Arg(0)->Arg(1);

// The least a line breaker does: one advance per byte from a table, a break at the last
// blank once the line is too wide. No UTF-8, kerning, tags or language rules.
void BM_GreedyByteBreaker(benchmark::State& state) {
    Fixture& f = GetFixture();
    std::vector<uint32> starts(tbTextFormatter::kMaxLines + 1);
    uint32 lines = 0;
    for (auto _ : state) {
        const char* text = f.text.c_str();
        const size_t n = f.text.size();
        uint32 lineCount = 0;
        size_t lineStart = 0, lastBlank = 0;
        f32 width = 0.0f, widthAtBlank = 0.0f;
        starts[0] = 0;
        for (size_t i = 0; i < n && lineCount < (uint32)tbTextFormatter::kMaxLines; ++i) {
            const uint8 c = (uint8)text[i];
            if (c == ' ') {
                lastBlank = i;
                widthAtBlank = width;
            }
            width += f.advance[c];
            if (width > kMaxWidth) {
                const size_t breakAt = lastBlank > lineStart ? lastBlank + 1 : i;
                width = lastBlank > lineStart ? width - widthAtBlank - f.advance[(uint8)' '] : f.advance[c];
                lineStart = breakAt;
                starts[++lineCount] = (uint32)breakAt;
            }
        }
        benchmark::DoNotOptimize(lineCount);
        benchmark::ClobberMemory();
        lines = lineCount + 1;
    }
    state.counters["lines"] = (double)lines;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.text.size()));
}
BENCHMARK(BM_GreedyByteBreaker);

}  // namespace
