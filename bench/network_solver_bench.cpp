// Speed of the network solver ("Расчет кольцевой сети" and "Поверочный расчет") on generated networks with local
// rings, after their design calculation. Prints the iterations and the largest imbalances with the times.
#include <benchmark/benchmark.h>

#include "calculated_network.h"
#include "network/network_rings.h"
#include "network/solve_network.h"

namespace {

// One jumper per 50 segments: looped quarters spread over the whole network.
constexpr int kSegmentsPerRing = 50;

void SolveBench(benchmark::State& bench, NetworkMode mode) {
    NetworkOptions generated;
    generated.segments = static_cast<int>(bench.range(0));
    generated.localRings = generated.segments / kSegmentsPerRing;
    const CalculatedNetwork& net = CalculatedNetworkOf(generated);
    if (!net.headsFound()) {
        bench.SkipWithError("the design calculation of the generated network found no heads");
        return;
    }
    NetworkSolveOptions options;
    options.mode = mode;
    options.heads = DesignPumpHeads(net.settings, net.state);
    NetworkSolution solution;
    for (auto _ : bench) {
        solution = SolveNetwork(net.scheme, net.settings, options);
        benchmark::DoNotOptimize(solution);
    }
    if (!solution.solved()) {
        bench.SkipWithError(("not solved: " + solution.reason).c_str());
        return;
    }
    bench.counters["segments"] = generated.segments;
    bench.counters["rings"] = generated.localRings;
    bench.counters["iterations"] = solution.iterations;
    bench.counters["flow_imbalance"] = static_cast<double>(solution.largestFlowImbalance);
    bench.counters["head_imbalance"] = static_cast<double>(solution.largestHeadImbalance);
    bench.counters["design_calc_s"] = net.calculationSeconds;
}

void BM_RingCalculation(benchmark::State& bench) {
    SolveBench(bench, NetworkMode::Ring);
}

void BM_CheckingCalculation(benchmark::State& bench) {
    SolveBench(bench, NetworkMode::Check);
}

// What the segment tab's ring hint costs after every change of the segments: the main lines traced and one closing
// segment found per ring.
void BM_RingClosingSegments(benchmark::State& bench) {
    NetworkOptions generated;
    generated.segments = static_cast<int>(bench.range(0));
    generated.localRings = generated.segments / kSegmentsPerRing;
    const CalculatedNetwork& net = CalculatedNetworkOf(generated);
    std::vector<int> closing;
    for (auto _ : bench) {
        closing = RingClosingSegments(net.scheme, net.settings);
        benchmark::DoNotOptimize(closing);
    }
    bench.counters["segments"] = generated.segments;
    bench.counters["rings"] = static_cast<double>(closing.size());
}

}  // namespace

BENCHMARK(BM_RingClosingSegments)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RingCalculation)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckingCalculation)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
