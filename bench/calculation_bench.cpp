// Speed of the whole calculation on generated district networks, with and without the calculation text.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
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

// One generated network per shape and size, kept for all benchmarks of that shape and size.
struct Network {
    Scheme scheme;
    CalcSettings settings;
};

// Benchmark arguments: the shape (0 spread, 1 deep) and the number of segments.
Network& NetworkOf(const benchmark::State& bench) {
    static std::map<std::pair<int64_t, int64_t>, std::unique_ptr<Network>> cache;
    std::unique_ptr<Network>& net = cache[{bench.range(0), bench.range(1)}];
    if (net) return *net;
    net = std::make_unique<Network>();
    NetworkOptions options;
    options.shape = bench.range(0) == 1 ? NetworkShape::Deep : NetworkShape::Spread;
    options.segments = static_cast<int>(bench.range(1));
    GenerateNetwork(net->scheme, net->settings, options);
    return *net;
}

void ArgsOfBothShapes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"deep", "segments"});
    for (int64_t segments : {1000, 10000, 100000}) b->Args({0, segments});
    for (int64_t segments : {10000, 100000}) b->Args({1, segments});
}

// The main lines' count, the longest one's nodes and the nodes of all of them: what makes a network deep.
void CountMainLines(Network& net, benchmark::State& bench) {
    CalcState state;
    CalcHost host;
    CalcText closedText;
    CalcContext ctx{net.scheme, net.settings, state, host, closedText, {}};
    BuildMainLines(ctx, SegmentPairs(net.scheme.segments));
    size_t longest = 0, nodes = 0;
    for (const MainLine& line : state.mainLines) {
        longest = std::max(longest, line.size());
        nodes += line.size();
    }
    net.scheme.nodes.Close();
    bench.counters["lines"] = static_cast<double>(state.mainLines.size());
    bench.counters["longest"] = static_cast<double>(longest);
    bench.counters["line_nodes"] = static_cast<double>(nodes);
}

// Time of one step, milliseconds per iteration.
class StepClock {
public:
    explicit StepClock(benchmark::State& bench) : bench_(bench) {}
    template <typename Step>
    void time(const char* name, Step step) {
        const auto start = std::chrono::steady_clock::now();
        step();
        bench_.counters[name] +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    void average() {
        double all = 0;
        for (auto& [name, counter] : bench_.counters)
            if (name.starts_with("ms_")) all += counter.value;
        bench_.counters["ms_all"] = all;
        for (auto& [name, counter] : bench_.counters)
            if (name.starts_with("ms_"))
                counter = benchmark::Counter(counter.value, benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& bench_;
};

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

// (a) The calculation steps in the driver's order with the text file closed: nothing reaches a file. Each step's
// processor time is a counter of its own (ms_…, milliseconds), so that growth with the network is seen step by step;
// ms_all is the sum.
void BM_CalculationWithoutText(benchmark::State& bench) {
    Network& net = NetworkOf(bench);
    StepClock clock(bench);
    for (auto _ : bench) {
        CalcState state;
        CalcHost host;
        CalcText closedText;
        CalcContext ctx{net.scheme, net.settings, state, host, closedText, Folder().path()};
        std::unique_ptr<SegmentPairs> pairs;
        const MainLineTree* tree = nullptr;
        bool accepted = false;
        clock.time("ms_1_pairs", [&] { pairs = std::make_unique<SegmentPairs>(net.scheme.segments); });
        clock.time("ms_2_main_lines", [&] { tree = &BuildMainLineTree(ctx, *pairs); });
        clock.time("ms_3_flows", [&] { DistributeFlows(ctx, *pairs, *tree); });
        clock.time("ms_4_checks", [&] { accepted = CheckInput(ctx, *pairs); });
        if (!accepted) {
            bench.SkipWithError("the generated network was refused by the input checks");
            break;
        }
        clock.time("ms_5_segments", [&] { CalculateSegments(ctx); });
        clock.time("ms_6_heads", [&] { CalculateHeads(ctx, *pairs, *tree); });
        clock.time("ms_7_heads_text", [&] { WriteHeadsSummary(ctx, *tree); });
        clock.time("ms_8_consumers", [&] {
            if (net.settings.withConsumers()) CalculateConsumers(ctx);
        });
        net.scheme.nodes.Close();
    }
    clock.average();
    CountMainLines(net, bench);
}

// (b) CalculateNetwork as the "Расчет" button runs it, writing its text file.
void BM_CalculationWithText(benchmark::State& bench) {
    Network& net = NetworkOf(bench);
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
    Network& net = NetworkOf(bench);
    static std::map<std::pair<int64_t, int64_t>, uintmax_t> sizes;
    uintmax_t& bytes = sizes[{bench.range(0), bench.range(1)}];
    if (bytes == 0) bytes = TextSize(net);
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

BENCHMARK(BM_CalculationWithoutText)->Apply(ArgsOfBothShapes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalculationWithText)->Apply(ArgsOfBothShapes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteBaseline)->Apply(ArgsOfBothShapes)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
