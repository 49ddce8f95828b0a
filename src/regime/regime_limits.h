// The limits of the pressure-regime checks and where set.cfg remembers them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

// Heads in metres of water: reserves and limits above a node's terrain; the static head above the datum.
struct RegimeLimits {
    double fillReserve = 5;            // the return head above the highest building that keeps its system full
    double maxSystemHead = 60;         // the highest head a consumer's system (its radiators) may stand
    double boilingReserve = 5;         // the supply head above the saturation head of the supply water
    double minReturnHead = 5;          // the lowest head in the return pipe
    double maxSupplyHead = 160;        // the highest head the supply pipe is rated for
    double minInletHead = 5;           // the lowest head at the network pump's inlet
    std::optional<double> staticHead;  // the head the network stands at with the pumps stopped; not set: not checked

    bool operator==(const RegimeLimits&) const = default;
};

// One of the six limits that always have a value: its set.cfg key (a float entry), its name as the user sees it
// (in metres), where it lies in RegimeLimits, and whether it must be above zero (the highest heads) or may be zero
// (the reserves and the lowest heads).
struct RegimeLimitDefinition {
    const char* key;
    const char* name;
    double RegimeLimits::*member;
    bool positive;
};

// The six, in the order a settings window lists them.
std::span<const RegimeLimitDefinition> RegimeLimitDefinitions();

// The static head's key: a float entry when it is set, an empty text entry when it is not.
inline constexpr const char* kStaticHeadKey = "regime_static_head";
inline constexpr const char* kStaticHeadName = "Статический напор";

// Whether the piezometric graph shows the limits ("Пределы режима"): an integer entry, 1 when it does.
inline constexpr const char* kGraphLimitsKey = "regime_graph_limits";

// Why `limits` cannot be used (a limit that is not a finite number, a reserve or lowest head below zero, a highest
// head not above zero), naming the limit; empty when they can.
std::string CheckRegimeLimits(const RegimeLimits& limits);

// The limits as set.cfg holds them. A missing entry is its default (so is a float entry whose text is no number:
// the settings file reads it as missing, and the start-up check empties such a file). An entry that holds no
// usable value (text or a date where a number belongs, a value CheckRegimeLimits refuses) is its default too, with
// a message naming it that the caller shows.
struct RegimeLimitsRead {
    RegimeLimits limits;
    std::vector<std::string> messages;
};
RegimeLimitsRead ReadRegimeLimits(const std::string& settingsFile);

// Remembers the limits in `settingsFile` with one rewrite, keeping every other entry; false, with nothing written,
// when CheckRegimeLimits refuses them, and false when the write fails.
bool WriteRegimeLimits(const std::string& settingsFile, const RegimeLimits& limits);
