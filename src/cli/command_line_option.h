// Reading one option of the batch command's command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The value of option `name` given as "name VALUE" or "name=VALUE": nullopt when `argv[i]` is not that option,
// an empty text when the value is missing. Moves `i` past a separate value.
inline std::optional<std::string> OptionValue(std::string_view name, int& i, int argc, char** argv) {
    const std::string_view arg = argv[i];
    if (arg == name) return i + 1 < argc ? std::string(argv[++i]) : std::string();
    if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=')
        return std::string(arg.substr(name.size() + 1));
    return std::nullopt;
}
