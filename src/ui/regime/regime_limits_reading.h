// The regime limits as the windows read them from set.cfg: a damaged limit falls back to its default, and the user
// is told which.
#pragma once

#include <QString>

#include "regime/regime_limits.h"

// The limits in `settingsFile`; when some entry held no usable value, a message box names each limit that took its
// default.
RegimeLimits ReadRegimeLimitsTelling(const QString& settingsFile);
