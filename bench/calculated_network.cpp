// Generated networks after the design calculation, made once per size, shape and rings.
#include "calculated_network.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "calc/calculate_network.h"

namespace fs = std::filesystem;

CalculatedNetwork& CalculatedNetworkOf(const NetworkOptions& options) {
    // The key holds only segments, local rings and shape, so calls differing in any other option
    // get the network first built for that key.
    static std::map<std::tuple<int, int, NetworkShape>, std::unique_ptr<CalculatedNetwork>> cache;
    // operator[] inserts an empty pointer on first lookup, so a null entry means the network has
    // not been built yet.
    std::unique_ptr<CalculatedNetwork>& net = cache[{options.segments, options.localRings, options.shape}];
    if (net) return *net;
    net = std::make_unique<CalculatedNetwork>();
    GenerateNetwork(net->scheme, net->settings, options);
    const fs::path folder = fs::temp_directory_path() / ("morvika-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    CalcHost host;
    // Only CalculateNetwork is timed; generation and folder creation fall outside
    // calculationSeconds.
    const auto start = std::chrono::steady_clock::now();
    CalculateNetwork(net->scheme, net->settings, net->state, host, folder.string(), true);
    net->calculationSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing.
    fs::remove_all(folder, ignored);
    return *net;
}
