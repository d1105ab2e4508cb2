// Archive load from disk and whole-file reads served from a loaded archive, each beside a
// plain memcpy of the same bytes in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/tbFileReader.h"
#include "data/tbPakFile.h"
#include "tbPakWriter.h"
#include "tbToolFiles.h"

namespace {

constexpr uint32 kFileCount = 64;
constexpr uint32 kFileSize = 64 * 1024;

// One archive of 64 files of 64 KiB in a temporary folder for the whole run.
struct Fixture {
    Fixture() {
        char pattern[] = "/tmp/tbbench-XXXXXX";
        folder = mkdtemp(pattern);
        tbPakWriter writer;
        std::vector<uint8> data(kFileSize);
        for (uint32 i = 0; i < kFileCount; ++i) {
            for (uint32 b = 0; b < kFileSize; ++b) data[b] = uint8(b * 31 + i);
            writer.AddFile("file" + std::to_string(i) + ".bin", data, i % 2 == 1, nullptr);
        }
        path = folder + "/bench.pak";
        tbToolFiles::Write(path, writer.Build(), nullptr);
        archiveSize = uint32(writer.Build().size());
    }
    ~Fixture() {
        std::remove(path.c_str());
        rmdir(folder.c_str());
    }
    std::string folder, path;
    uint32 archiveSize = 0;
};

Fixture& GetFixture() {
    static Fixture s_fixture;
    return s_fixture;
}

void BM_ArchiveLoad(benchmark::State& state) {
    Fixture& f = GetFixture();
    for (auto _ : state) {
        tbPakFile* pak = tbPakFile::Acquire(f.path.c_str());
        benchmark::DoNotOptimize(pak);
        tbPakFile::Release(pak);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * f.archiveSize);
}
BENCHMARK(BM_ArchiveLoad);

void BM_MemcpyArchiveSize(benchmark::State& state) {
    Fixture& f = GetFixture();
    std::vector<uint8> from(f.archiveSize, 1), to(f.archiveSize);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * f.archiveSize);
}
BENCHMARK(BM_MemcpyArchiveSize);

// Odd files carry the copy flag: each read is an allocation and a copy. Even ones are served
// in place.
void BM_ReadAllFromArchive(benchmark::State& state) {
    Fixture& f = GetFixture();
    tbPakFile* pak = tbPakFile::Acquire(f.path.c_str());
    const std::string name = state.range(0) ? "file1.bin" : "file0.bin";
    for (auto _ : state) {
        tbFileReader reader;
        benchmark::DoNotOptimize(reader.ReadAll(name.c_str(), __FILE__, __LINE__, true));
        reader.ReleaseReadAll();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kFileSize);
    tbPakFile::Release(pak);
}
BENCHMARK(BM_ReadAllFromArchive)->ArgName("copy")->Arg(0)->Arg(1);

void BM_MemcpyFileSize(benchmark::State& state) {
    std::vector<uint8> from(kFileSize, 1), to(kFileSize);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kFileSize);
}
BENCHMARK(BM_MemcpyFileSize);

}  // namespace
