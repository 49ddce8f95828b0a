// CSV of the plotted values of a stretch.
#include "profile/profile_csv.h"

#include <charconv>
#include <cmath>

// to_chars in fixed form with 6 decimals rounds first, then the trimming follows: 12.5 gives
// "12.500000" and then "12.5", and -0.0000001 gives "-0.000000", then "-0", then "0". NaN and
// infinities give an empty field. 400 characters hold even the largest double written out in full.
std::string PlainDecimal(double value) {
    if (!std::isfinite(value)) return {};
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    std::string text(buffer, result.ptr);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    if (text == "-0") text = "0";
    return text;
}

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string ProfileCsv(const PiezometricProfile& profile) {
    std::string csv = std::string(kProfileCsvHeader) + "\n";
    for (const ProfilePoint& p : profile.points) {
        csv += std::to_string(p.node) + "," + PlainDecimal(p.x) + "," + PlainDecimal(p.terrain) + "," +
               PlainDecimal(p.supplyIn) + "," + PlainDecimal(p.supplyOut) + ",";
        // Either branch adds two fields, so every row keeps the header's nine columns. x is the
        // plotted position, which is the node's index under equal spacing.
        if (profile.returnShown)
            csv += PlainDecimal(p.returnIn) + "," + PlainDecimal(p.returnOut);
        else
            csv += ",";
        csv += ",";
        if (p.hasConsumer)
            csv += CsvField(p.consumer) + "," + PlainDecimal(p.buildingHeight);
        else
            csv += ",";
        csv += "\n";
    }
    return csv;
}
