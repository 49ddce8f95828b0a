// Checking the diameter selection's limits and keeping them in the settings file.
#include "design/selection_limits.h"

#include <cmath>

#include "model/settings_file.h"

namespace {

// A limit counts only when it is finite and above zero, so NaN, the infinities, zero, negative
// zero and negative values are all refused.
bool Usable(double limit) {
    return std::isfinite(limit) && limit > 0;
}

// Numeric entries only: an int32 entry such as 5 reads as 5.0, and an entry of any other type
// gives `fallback`. A stored value that is not Usable also falls back, so a saved -2 for the trunk
// reads as 8.
double ReadLimit(const std::string& file, const char* key, double fallback) {
    const Value v = ReadSetting(file, key, Value{fallback});
    const double limit =
        std::holds_alternative<double>(v) || std::holds_alternative<int32_t>(v) ? ValueToFloat(v) : fallback;
    return Usable(limit) ? limit : fallback;
}

}  // namespace

// The limits are checked in a fixed order: trunk, then branches, then velocity. Only the first
// failure is reported, so a caller sees one message even when all three are bad.
std::string CheckSelectionLimits(const SelectionLimits& limits) {
    if (!Usable(limits.maxLossMain)) return "Удельные потери на магистрали должны быть больше нуля !";
    if (!Usable(limits.maxLossBranch)) return "Удельные потери на ответвлениях должны быть больше нуля !";
    if (!Usable(limits.maxVelocity)) return "Скорость воды должна быть больше нуля !";
    return {};
}

SelectionLimits ReadSelectionLimits(const std::string& settingsFile) {
    // The struct's own initializers supply the defaults: 8 and 30 mm/m and 3 m/s.
    const SelectionLimits defaults;
    return {ReadLimit(settingsFile, kMaxLossMainKey, defaults.maxLossMain),
            ReadLimit(settingsFile, kMaxLossBranchKey, defaults.maxLossBranch),
            ReadLimit(settingsFile, kMaxVelocityKey, defaults.maxVelocity)};
}

// Writes the values as given, without CheckSelectionLimits. A non-positive value stored here reads
// back as its default, and each entry is typed "F".
bool WriteSelectionLimits(const std::string& settingsFile, const SelectionLimits& limits) {
    return WriteSettings(settingsFile, {kMaxLossMainKey, kMaxLossBranchKey, kMaxVelocityKey},
                         {Value{limits.maxLossMain}, Value{limits.maxLossBranch}, Value{limits.maxVelocity}},
                         {"F", "F", "F"});
}
