// Speed of writing and reading scheme files of generated district networks.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "model/scheme_file.h"
#include "network_generator.h"

namespace fs = std::filesystem;

namespace {

// A folder for the files written, removed at exit.
struct BenchFolder {
    fs::path path;
    BenchFolder() {
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable buffer;
        // if it fails, path stays empty and the file names below are joined onto an empty path.
        std::string pattern = (fs::temp_directory_path() / "morvika-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        // The error_code overload keeps this destructor from throwing when it runs at program
        // exit.
        fs::remove_all(path, ec);
    }
};

// A function-local static is made on first use, so all benchmarks share one folder, which is
// removed at exit.
BenchFolder& Folder() {
    static BenchFolder folder;
    return folder;
}

// Saving and loading both use this list, so the tables are read back in the order they were
// written.
std::vector<MemTable*> StoredTables(Scheme& s) {
    return {&s.settings, &s.segments, &s.consumers, &s.devices};
}

// Benchmark arguments: the shape (0 spread, 1 deep) and the number of segments.
void GenerateScheme(Scheme& scheme, const benchmark::State& state) {
    CalcSettings settings;
    NetworkOptions options;
    options.shape = state.range(0) == 1 ? NetworkShape::Deep : NetworkShape::Spread;
    options.segments = static_cast<int>(state.range(1));
    GenerateNetwork(scheme, settings, options);
}

// Registers five runs: spread at 1000 segments, then both shapes at 10000 and 100000.
void ArgsOfBothShapes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"deep", "segments"});
    b->Args({0, 1000});
    for (int64_t deep : {0, 1})
        for (int64_t segments : {10000, 100000}) b->Args({deep, segments});
}

void BM_SaveTables(benchmark::State& state) {
    Scheme scheme;
    GenerateScheme(scheme, state);
    const std::string path = (Folder().path / "save.tvr").string();
    for (auto _ : state) {
        if (!SaveTables(path, StoredTables(scheme), "3.3")) state.SkipWithError("save failed");
    }
    // The size of the file written by the last iteration.
    state.counters["bytes"] = static_cast<double>(fs::file_size(path));
}

void BM_LoadTables(benchmark::State& state) {
    Scheme scheme;
    GenerateScheme(scheme, state);
    const std::string path = (Folder().path / "load.tvr").string();
    // The file is written once, before the timed loop, so that only reading is timed.
    if (!SaveTables(path, StoredTables(scheme), "3.3")) {
        state.SkipWithError("save failed");
        return;
    }
    for (auto _ : state) {
        // Each iteration loads into a newly made Scheme.
        Scheme loaded;
        if (!LoadTables(path, StoredTables(loaded))) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(loaded.segments.RecordCount());
    }
}

}  // namespace

BENCHMARK(BM_SaveTables)->Apply(ArgsOfBothShapes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTables)->Apply(ArgsOfBothShapes)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
