// Writes a generated network to a scheme file, for running the batch command or the window on it:
// write_network spread|deep SEGMENTS FILE.tvr [OUTLET_HEAD]
// (an outlet head below the one generated leaves segments short of head, for the summary's long lines)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/scheme_ops.h"
#include "network_generator.h"

int main(int argc, char** argv) {
    const std::string shape = argc == 4 || argc == 5 ? argv[1] : "";
    if (shape != "spread" && shape != "deep") {
        std::fprintf(stderr, "usage: write_network spread|deep SEGMENTS FILE.tvr [OUTLET_HEAD]\n");
        return 2;
    }
    Scheme scheme;
    CalcSettings settings;
    NetworkOptions options;
    options.shape = shape == "deep" ? NetworkShape::Deep : NetworkShape::Spread;
    options.segments = std::atoi(argv[2]);
    GenerateNetwork(scheme, settings, options);
    if (argc == 5) settings.outletHead = std::atof(argv[4]);  // SaveScheme stores the settings
    scheme.path = argv[3];
    if (SaveScheme(scheme, settings)) return 0;
    std::fprintf(stderr, "cannot write %s\n", argv[3]);
    return 1;
}
