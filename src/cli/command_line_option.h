// Reading one option of the batch command's command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/number_format.h"

// The value of option `name` given as "name VALUE" or "name=VALUE": nullopt when `argv[i]` is not that option,
// an empty text when the value is missing. Moves `i` past a separate value.
inline std::optional<std::string> OptionValue(std::string_view name, int& i, int argc, char** argv) {
    const std::string_view arg = argv[i];
    if (arg == name) return i + 1 < argc ? std::string(argv[++i]) : std::string();
    if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=')
        return std::string(arg.substr(name.size() + 1));
    return std::nullopt;
}

// Takes option `name` with a file name into `file`: true when `argv[i]` is that option; `error` set when the name is
// missing.
inline bool TakeFileOption(const char* name, int& i, int argc, char** argv, std::optional<std::string>& file,
                           std::string& error) {
    std::optional<std::string> value = OptionValue(name, i, argc, argv);
    if (!value) return false;
    if (value->empty()) error = std::string("после ") + name + " нужно указать имя файла (см. --help)";
    file = std::move(*value);
    return true;
}

// Takes option `name` with a number into `number`: true when `argv[i]` is that option; `error` set when its value is
// no number.
inline bool TakeFloatOption(const char* name, int& i, int argc, char** argv, double& number, std::string& error) {
    const std::optional<std::string> value = OptionValue(name, i, argc, argv);
    if (!value) return false;
    if (!ParseFloat(*value, number)) error = std::string("после ") + name + " нужно указать число (см. --help)";
    return true;
}
