// Parsing a settings text of 2,000 keys, and the look-ups that follow in file order.
#include <benchmark/benchmark.h>

#include <string>

#include "data/tbFileSettings.h"

namespace {

const std::string& Text() {
    static std::string s_text = [] {
        std::string text = "TBFS=1\n";
        for (int i = 0; i < 2000; ++i) {
            text += "key" + std::to_string(i) + "=" + (i % 3 ? std::to_string(i * 17) : "X3F800000 X40000000") + "\n";
        }
        return text;
    }();
    return s_text;
}

void BM_SettingsParse2000Keys(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        tbFileSettings settings;
        settings.Parse(text.data(), uint32(text.size()));
        benchmark::DoNotOptimize(settings.GetEntryCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_SettingsParse2000Keys);

void BM_SettingsReadInOrder2000Keys(benchmark::State& state) {
    const std::string& text = Text();
    tbFileSettings settings;
    settings.Parse(text.data(), uint32(text.size()));
    std::string names[2000];
    for (int i = 0; i < 2000; ++i) names[i] = "key" + std::to_string(i);
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < 2000; ++i) sum += settings.GetInt(names[i].c_str(), 0);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SettingsReadInOrder2000Keys);

}  // namespace
