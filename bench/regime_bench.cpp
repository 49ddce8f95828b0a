// Speed of the pressure-regime checks, of the regime table as CSV and of the graph's limits along the longest main
// line, on generated networks of 100 000 segments of both shapes, beside the design calculation they follow (each
// must stay well within half a second of it).
#include <benchmark/benchmark.h>

#include "calculated_network.h"
#include "regime/regime_check.h"
#include "regime/regime_csv.h"
#include "regime/stretch_limits.h"
#include "profile/graph_main_lines.h"
#include "profile/piezometric_profile.h"

namespace {

// range(0): segments; range(1): 0 the spread shape, 1 the deep one (a city network's long trunk).
CalculatedNetwork& Network(benchmark::State& bench) {
    NetworkOptions generated;
    generated.segments = static_cast<int>(bench.range(0));
    generated.shape = bench.range(1) == 0 ? NetworkShape::Spread : NetworkShape::Deep;
    return CalculatedNetworkOf(generated);
}

void BM_RegimeChecks(benchmark::State& bench) {
    const CalculatedNetwork& net = Network(bench);
    RegimeResult result;
    for (auto _ : bench) {
        result = CheckRegime(net.scheme, net.settings, net.state, RegimeLimits{});
        benchmark::DoNotOptimize(result);
    }
    bench.counters["nodes"] = static_cast<double>(result.nodes.size());
    bench.counters["violated_nodes"] = result.violatedNodes;
    bench.counters["design_calc_s"] = net.calculationSeconds;
}

void BM_RegimeCsv(benchmark::State& bench) {
    const CalculatedNetwork& net = Network(bench);
    const RegimeResult result = CheckRegime(net.scheme, net.settings, net.state, RegimeLimits{});
    size_t bytes = 0;
    for (auto _ : bench) {
        const std::string csv = RegimeCsv(result);
        bytes = csv.size();
        benchmark::DoNotOptimize(csv.data());
    }
    bench.counters["csv_bytes"] = static_cast<double>(bytes);
}

// What ticking "Пределы режима" adds to the graph of the longest main line: the checks, then the limit lines and the
// red stretches of the profile the window draws.
void BM_GraphLimits(benchmark::State& bench) {
    CalculatedNetwork& net = Network(bench);
    RebuildMainLines(net.scheme, net.settings, net.state);
    const MainLine* longest = &net.state.mainLines.front();
    for (const MainLine& line : net.state.mainLines)
        if (line.size() > longest->size()) longest = &line;
    const PiezometricProfile profile = MakePiezometricProfile(net.scheme, net.settings, *longest, false);
    StretchLimits limits;
    for (auto _ : bench) {
        limits = MakeStretchLimits(profile, CheckRegime(net.scheme, net.settings, net.state, RegimeLimits{}));
        benchmark::DoNotOptimize(limits);
    }
    bench.counters["stretch_nodes"] = static_cast<double>(longest->size());
    bench.counters["red_stretches"] =
        static_cast<double>(limits.supplyViolations.size() + limits.returnViolations.size());
}

}  // namespace

BENCHMARK(BM_RegimeChecks)->Args({100'000, 0})->Args({100'000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegimeCsv)->Args({100'000, 0})->Args({100'000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphLimits)->Args({100'000, 0})->Args({100'000, 1})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
