// The core-only build of the batch command: no Qt, so no pictures.
#include "cli/graph_picture.h"

bool GraphPicturesAvailable() {
    return false;
}

std::string WriteGraphPicture(const PiezometricProfile&, const StretchLimits*, const std::string&) {
    return "эта сборка morvika-calc собрана без Qt и не рисует графики";
}
