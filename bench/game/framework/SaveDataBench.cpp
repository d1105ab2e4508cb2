// The costs of a save: the main thread's snapshot (a plain copy of the record, its own
// anchor), and the save thread's text building and parsing of the whole record, each beside
// its anchor in the same run: the same lines appended into one string, and a plain line split
// of the same text.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/tbFileReader.h"
#include "data/tbFileSettings.h"
#include "framework/SaveRecord.h"
#include "tbBenchLines.h"

namespace {

std::string RecordText() {
    tbFileSettings settings;
    WriteSaveRecord(settings, g_saveRecord, nullptr);
    uint32 length = 0;
    char* text = settings.BuildText(&length);
    std::string result(text, length);
    tbFileReader::FreeBuffer(text);
    return result;
}

void BM_SaveSnapshot(benchmark::State& state) {
    SaveRecord* snapshot = new SaveRecord;
    for (auto _ : state) {
        std::memcpy(static_cast<void*>(snapshot), &g_saveRecord, sizeof(SaveRecord));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sizeof(SaveRecord)));
    delete snapshot;
}
BENCHMARK(BM_SaveSnapshot);

void BM_SaveWriteText(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        tbFileSettings settings;
        WriteSaveRecord(settings, g_saveRecord, nullptr);
        uint32 length = 0;
        char* text = settings.BuildText(&length);
        bytes = length;
        tbFileReader::FreeBuffer(text);
    }
    state.counters["fileBytes"] = double(bytes);
}
BENCHMARK(BM_SaveWriteText);

// The least a writer of the text does: its finished lines appended into one string.
void BM_SaveAppendLines(benchmark::State& state) {
    const std::string text = RecordText();
    std::vector<tbBenchLines::Line> lines;
    tbBenchLines::Split(text, &lines);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out;
        out.reserve(text.size());
        for (const tbBenchLines::Line& line : lines) {
            out.append(line.first);
            out += '=';
            out.append(line.second);
            out += '\n';
        }
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["fileBytes"] = double(bytes);
}
BENCHMARK(BM_SaveAppendLines);

void BM_SaveReadText(benchmark::State& state) {
    const std::string text = RecordText();
    SaveRecord* record = new SaveRecord;
    std::memcpy(static_cast<void*>(record), &g_saveRecord, sizeof(SaveRecord));
    for (auto _ : state) {
        tbFileSettings settings;
        settings.Parse(text.data(), uint32(text.size()));
        ReadSaveRecord(settings, *record, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    delete record;
}
BENCHMARK(BM_SaveReadText);

void BM_SaveLineSplit(benchmark::State& state) {
    const std::string text = RecordText();
    std::vector<tbBenchLines::Line> lines;
    for (auto _ : state) {
        tbBenchLines::Split(text, &lines);
        benchmark::DoNotOptimize(lines.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_SaveLineSplit);

}  // namespace
