// Speed of the piezometric graph's data on a calculated 100 000-segment network: the plotted values of the longest
// main line, the most loaded line, and the main lines built again as the "Пьезометр" command does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "calc/calculate_network.h"
#include "network_generator.h"
#include "profile/graph_main_lines.h"
#include "profile/most_loaded_line.h"
#include "profile/piezometric_profile.h"
#include "profile/stretch.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSegments = 100000;

// The generated network, calculated once, with its main lines built again for the graph.
struct CalculatedNetwork {
    CalculatedNetwork() {
        NetworkOptions options;
        options.segments = kSegments;
        GenerateNetwork(scheme, settings, options);
        const fs::path temp = fs::temp_directory_path() / ("morvika-profile-bench-" + std::to_string(::getpid()));
        fs::create_directories(temp);
        CalcHost host;
        calculated = CalculateNetwork(scheme, settings, state, host, temp.string(), false);
        fs::remove_all(temp);
        RebuildMainLines(scheme, settings, state);
        longest = *std::max_element(state.mainLines.begin(), state.mainLines.end(),
                                    [](const MainLine& a, const MainLine& b) { return a.size() < b.size(); });
    }
    Scheme scheme;
    CalcSettings settings;
    CalcState state;
    bool calculated = false;
    MainLine longest;
};

CalculatedNetwork& Network() {
    static CalculatedNetwork network;
    return network;
}

bool Ready(benchmark::State& bench) {
    if (Network().calculated) return true;
    bench.SkipWithError("the generated network did not calculate");
    return false;
}

// The plotted values of the whole longest main line, as "Построить" hands it to the graph.
void BM_ProfileOfLongestMainLine(benchmark::State& bench) {
    CalculatedNetwork& net = Network();
    if (!Ready(bench)) return;
    for (auto _ : bench) {
        const MainLine stretch = StretchOfMainLine(net.longest, 0, static_cast<int>(net.longest.size()) - 1);
        benchmark::DoNotOptimize(MakePiezometricProfile(net.scheme, net.settings, stretch, false));
    }
    bench.counters["nodes"] = static_cast<double>(net.longest.size());
    bench.counters["segments"] = net.scheme.segments.RecordCount();
}

// The mark of the most loaded line, computed each time the main-line choice opens.
void BM_MostLoadedMainLine(benchmark::State& bench) {
    CalculatedNetwork& net = Network();
    if (!Ready(bench)) return;
    for (auto _ : bench)
        benchmark::DoNotOptimize(MostLoadedMainLine(net.scheme, net.state.mainLines, net.settings.withConsumers()));
    bench.counters["main_lines"] = static_cast<double>(net.state.mainLines.size());
}

// The main lines built again, as the "Пьезометр" command does before the choice opens.
void BM_RebuildMainLines(benchmark::State& bench) {
    CalculatedNetwork& net = Network();
    if (!Ready(bench)) return;
    for (auto _ : bench) RebuildMainLines(net.scheme, net.settings, net.state);
}

}  // namespace

BENCHMARK(BM_ProfileOfLongestMainLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MostLoadedMainLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildMainLines)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
