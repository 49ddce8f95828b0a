// The limits of the diameter selection and where set.cfg remembers them.
#pragma once

#include <string>

struct SelectionLimits {
    double maxLossMain = 8;     // specific head loss on the trunk, mm/m
    double maxLossBranch = 30;  // specific head loss elsewhere, mm/m
    double maxVelocity = 3;     // mean velocity, m/s

    bool operator==(const SelectionLimits&) const = default;
};

// The keys of set.cfg (float entries) that hold the limits.
inline constexpr const char* kMaxLossMainKey = "select_max_loss_main";
inline constexpr const char* kMaxLossBranchKey = "select_max_loss_branch";
inline constexpr const char* kMaxVelocityKey = "select_max_velocity";

// Why `limits` cannot be used (a limit that is not a positive number), naming the limit; empty when they can.
std::string CheckSelectionLimits(const SelectionLimits& limits);

// The limits remembered in `settingsFile`; each one missing, unreadable or not positive is its default.
SelectionLimits ReadSelectionLimits(const std::string& settingsFile);

// Remembers the limits in `settingsFile` with one rewrite, keeping every other entry; false when it fails.
bool WriteSelectionLimits(const std::string& settingsFile, const SelectionLimits& limits);
