// Parsing a settings text of 2,000 keys, and the look-ups that follow in file order, beside
// a plain line split and a std::unordered_map fill of the same text in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/tbFileSettings.h"
#include "tbBenchLines.h"

namespace {

constexpr int kKeyCount = 2000;

const std::string& Text() {
    static std::string s_text = [] {
        std::string text = "TBFS=1\n";
        for (int i = 0; i < kKeyCount; ++i) {
            text += "key" + std::to_string(i) + "=" + (i % 3 ? std::to_string(i * 17) : "X3F800000 X40000000") + "\n";
        }
        return text;
    }();
    return s_text;
}

using tbBenchLines::Line;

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

void BM_LineSplit2000Keys(benchmark::State& state) {
    const std::string& text = Text();
    std::vector<Line> lines;
    lines.reserve(kKeyCount + 1);
    for (auto _ : state) {
        tbBenchLines::Split(text, &lines);
        benchmark::DoNotOptimize(lines.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_LineSplit2000Keys);

// The split lines copied into a fresh hash map of owned strings: what keeping the entries costs
// with the standard containers.
void BM_UnorderedMapFill2000Keys(benchmark::State& state) {
    const std::string& text = Text();
    std::vector<Line> lines;
    lines.reserve(kKeyCount + 1);
    for (auto _ : state) {
        tbBenchLines::Split(text, &lines);
        std::unordered_map<std::string, std::string> map;
        for (const Line& line : lines) map.emplace(line.first, line.second);
        benchmark::DoNotOptimize(map.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_UnorderedMapFill2000Keys);

void BM_SettingsReadInOrder2000Keys(benchmark::State& state) {
    const std::string& text = Text();
    tbFileSettings settings;
    settings.Parse(text.data(), uint32(text.size()));
    std::string names[kKeyCount];
    for (int i = 0; i < kKeyCount; ++i) names[i] = "key" + std::to_string(i);
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < kKeyCount; ++i) sum += settings.GetInt(names[i].c_str(), 0);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SettingsReadInOrder2000Keys);

// The same look-ups in the hash map of the fill above.
void BM_UnorderedMapReadInOrder2000Keys(benchmark::State& state) {
    const std::string& text = Text();
    std::vector<Line> lines;
    tbBenchLines::Split(text, &lines);
    std::unordered_map<std::string, std::string> map;
    for (const Line& line : lines) map.emplace(line.first, line.second);
    std::string names[kKeyCount];
    for (int i = 0; i < kKeyCount; ++i) names[i] = "key" + std::to_string(i);
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < kKeyCount; ++i) {
            const auto it = map.find(names[i]);
            if (it != map.end()) sum += std::strtol(it->second.c_str(), nullptr, 10);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_UnorderedMapReadInOrder2000Keys);

}  // namespace
