// Speed of the whole calculation on generated district networks, with and without the calculation text.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "calc/calculate_network.h"
#include "calc/consumers.h"
#include "calc/input_checks.h"
#include "calc/node_heads.h"
#include "calc/segment_hydraulics.h"
#include "calc/segment_pairs.h"
#include "calc/topology.h"
#include "network_generator.h"

namespace fs = std::filesystem;

namespace {

// One generated network per size, kept for all benchmarks of that size.
struct Network {
    Scheme scheme;
    CalcSettings settings;
};

Network& NetworkOf(int segments) {
    static std::vector<std::pair<int, std::unique_ptr<Network>>> cache;
    for (auto& [n, net] : cache)
        if (n == segments) return *net;
    auto net = std::make_unique<Network>();
    NetworkOptions options;
    options.segments = segments;
    GenerateNetwork(net->scheme, net->settings, options);
    cache.emplace_back(segments, std::move(net));
    return *cache.back().second;
}

// A TEMP folder of its own for the benchmarks, removed at the end.
class BenchFolder {
public:
    BenchFolder() : path_(fs::temp_directory_path() / ("morvika-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(path_);
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string path() const { return path_.string(); }

private:
    fs::path path_;
};

BenchFolder& Folder() {
    static BenchFolder folder;
    return folder;
}

// Size in bytes of the text the whole calculation writes for this network.
uintmax_t TextSize(Network& net) {
    CalcState state;
    CalcHost host;
    CalculateNetwork(net.scheme, net.settings, state, host, Folder().path(), false);
    const uintmax_t size = fs::file_size(state.CalcTextFile);
    fs::remove(state.CalcTextFile);
    return size;
}

// (a) The calculation steps in the driver's order with the text file closed: nothing reaches a file.
void BM_CalculationWithoutText(benchmark::State& bench) {
    Network& net = NetworkOf(static_cast<int>(bench.range(0)));
    for (auto _ : bench) {
        CalcState state;
        CalcHost host;
        CalcText closedText;
        CalcContext ctx{net.scheme, net.settings, state, host, closedText, Folder().path()};
        const SegmentPairs pairs(net.scheme.segments);
        const MainLineTree tree = BuildMainLines(ctx, pairs);
        DistributeFlows(ctx, pairs, tree);
        if (!CheckInput(ctx, pairs)) {
            bench.SkipWithError("the generated network was refused by the input checks");
            break;
        }
        CalculateSegments(ctx);
        CalculateHeads(ctx, pairs, tree);
        WriteHeadsSummary(ctx);
        if (net.settings.withConsumers()) CalculateConsumers(ctx);
        net.scheme.nodes.Close();
    }
    bench.counters["segments"] = static_cast<double>(bench.range(0));
}

// (b) CalculateNetwork as the "Расчет" button runs it, writing its text file.
void BM_CalculationWithText(benchmark::State& bench) {
    Network& net = NetworkOf(static_cast<int>(bench.range(0)));
    uintmax_t bytes = 0;
    for (auto _ : bench) {
        CalcState state;
        CalcHost host;
        if (!CalculateNetwork(net.scheme, net.settings, state, host, Folder().path(), false)) {
            bench.SkipWithError("the calculation of the generated network failed");
            break;
        }
        bench.PauseTiming();
        bytes = fs::file_size(state.CalcTextFile);
        fs::remove(state.CalcTextFile);
        bench.ResumeTiming();
    }
    bench.counters["text_bytes"] = static_cast<double>(bytes);
}

// Baseline: the same number of bytes written as lines of a typical length with plain buffered writes.
void BM_PlainWriteBaseline(benchmark::State& bench) {
    Network& net = NetworkOf(static_cast<int>(bench.range(0)));
    static std::vector<std::pair<int, uintmax_t>> sizes;
    uintmax_t bytes = 0;
    for (auto& [n, size] : sizes)
        if (n == bench.range(0)) bytes = size;
    if (bytes == 0) {
        bytes = TextSize(net);
        sizes.emplace_back(static_cast<int>(bench.range(0)), bytes);
    }
    const std::string line = std::string(62, 'x') + "\r\n";
    const std::string path = Folder().path() + "/baseline.txt";
    for (auto _ : bench) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        uintmax_t left = bytes;
        while (left >= line.size()) {
            std::fwrite(line.data(), 1, line.size(), f);
            left -= line.size();
        }
        std::fwrite(line.data(), 1, left, f);
        std::fclose(f);
        bench.PauseTiming();
        fs::remove(path);
        bench.ResumeTiming();
    }
    bench.counters["text_bytes"] = static_cast<double>(bytes);
}

}  // namespace

BENCHMARK(BM_CalculationWithoutText)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalculationWithText)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteBaseline)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
