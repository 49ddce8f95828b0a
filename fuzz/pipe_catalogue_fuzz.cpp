// libFuzzer target: the pipe catalogue on arbitrary bytes keeps only pipes that hold together, in order.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "design/pipe_catalogue.h"
#include "fuzz_check.h"

using fuzz::Require;

// Each input is parsed as a catalogue named "pipes.csv"; any failed check aborts through Require.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const PipeCatalogue catalogue =
        ParsePipeCatalogue(std::string_view(reinterpret_cast<const char*>(data), size), "pipes.csv");
    // A catalogue counts as usable exactly when it kept at least one pipe.
    Require(catalogue.ok() == !catalogue.pipes.empty(), "a catalogue without pipes is usable, or one with is not");
    for (size_t i = 0; i < catalogue.pipes.size(); ++i) {
        const StandardPipe& p = catalogue.pipes[i];
        Require(p.dn > 0 && p.outerMm > 0 && p.wallMm > 0 && p.inner > 0 && p.roughness > 0, "a size not positive");
        Require(std::isfinite(p.outerMm) && std::isfinite(p.inner) && std::isfinite(p.roughness), "a size not finite");
        // Two walls must fit inside the outer diameter: a 10 mm wall needs an outer size above 20
        // mm.
        Require(2 * p.wallMm < p.outerMm, "a wall too thick");
        // Pipes must be sorted by inner size, with equal sizes allowed side by side.
        Require(i == 0 || catalogue.pipes[i - 1].inner <= p.inner, "pipes out of order");
        // Looking up a pipe's own inner size must find some pipe, not necessarily this one.
        Require(catalogue.pipeOfDiameter(p.inner) != nullptr, "a pipe not found by its diameter");
        Require(!PipeLabel(p).empty(), "a pipe without a label");
    }
    // Messages are checked whether or not any pipe was kept.
    for (const std::string& message : catalogue.messages) Require(message.size() <= 400, "long message");
    return 0;
}
