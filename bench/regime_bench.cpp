// Speed of the pressure-regime checks and of the regime table as CSV on a generated network of 100 000 segments,
// beside the design calculation they follow (each must stay well within half a second of it).
#include <benchmark/benchmark.h>

#include "calculated_network.h"
#include "regime/regime_check.h"
#include "regime/regime_csv.h"

namespace {

const CalculatedNetwork& Network(benchmark::State& bench) {
    NetworkOptions generated;
    generated.segments = static_cast<int>(bench.range(0));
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

}  // namespace

BENCHMARK(BM_RegimeChecks)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegimeCsv)->Arg(100'000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
