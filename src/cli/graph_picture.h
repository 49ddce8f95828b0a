// The piezometric graph as a picture file, drawn without a window.
#pragma once

#include <string>

#include "profile/piezometric_profile.h"
#include "regime/stretch_limits.h"

// Whether this build of the batch command can draw pictures (the core-only build cannot).
bool GraphPicturesAvailable();

// Writes the graph of `profile` into `path` (.png, .bmp or .pdf): the window's chart at 40 px per node, at least
// 1200 x 700 px, with `limits` over it when given. Returns an error text, empty on success; nothing is left at
// `path` on failure.
std::string WriteGraphPicture(const PiezometricProfile& profile, const StretchLimits* limits, const std::string& path);
