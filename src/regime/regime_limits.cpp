// The regime limits: their checks and their entries in the settings file.
#include "regime/regime_limits.h"

#include <cmath>
#include <variant>

#include "model/number_format.h"
#include "model/settings_file.h"

namespace {

// The table's order is the order in which limits are checked, read and written back. The last
// field marks the limits that must be above zero (the two maximum heads); the rest may be zero but
// not negative.
constexpr RegimeLimitDefinition kLimits[] = {
    {"regime_fill_reserve", "Запас напора на заполнение систем", &RegimeLimits::fillReserve, false},
    {"regime_max_system_head", "Наибольший напор в системах потребителей", &RegimeLimits::maxSystemHead, true},
    {"regime_boiling_reserve", "Запас напора до вскипания", &RegimeLimits::boilingReserve, false},
    {"regime_min_return_head", "Наименьший напор в обратном трубопроводе", &RegimeLimits::minReturnHead, false},
    {"regime_max_supply_head", "Наибольший напор в подающем трубопроводе", &RegimeLimits::maxSupplyHead, true},
    {"regime_min_inlet_head", "Наименьший напор на входе сетевого насоса", &RegimeLimits::minInletHead, false},
};

// Why `value` cannot be the limit `definition` describes; empty when it can.
std::string RefusalOf(const RegimeLimitDefinition& definition, double value) {
    // NaN and infinities are refused first, so the sign tests below see only finite values.
    if (!std::isfinite(value)) return std::string(definition.name) + " должен быть числом !";
    // Zero is refused here: a zero maximum head would put the limit at the terrain itself.
    if (definition.positive && !(value > 0)) return std::string(definition.name) + " должен быть больше нуля !";
    if (!definition.positive && value < 0) return std::string(definition.name) + " не может быть меньше нуля !";
    return {};
}

bool IsNumber(const Value& v) {
    // A whole number counts too, so a limit stored as an integer reads back as a number.
    return std::holds_alternative<double>(v) || std::holds_alternative<int32_t>(v);
}

std::string DamagedMessage(const char* name, const std::string& fallback) {
    return "В set.cfg поврежден предел режима \"" + std::string(name) + "\": взято значение по умолчанию " + fallback;
}

std::string Metres(double value) {
    return FormatGeneral(value, 15) + " м";
}

// The static head: a number when set; missing or an empty text when not.
std::optional<double> ReadStaticHead(const std::string& file, std::vector<std::string>& messages) {
    // The empty default marks a missing key, which leaves the static head unset without a message.
    const Value v = ReadSetting(file, kStaticHeadKey, Value{});
    if (IsNull(v)) return std::nullopt;
    if (const std::string* text = std::get_if<std::string>(&v); text && text->empty()) return std::nullopt;
    // Text other than empty, or a number that is not finite, is reported and leaves the static
    // head unset.
    if (IsNumber(v) && std::isfinite(ValueToFloat(v))) return ValueToFloat(v);
    messages.push_back(DamagedMessage(kStaticHeadName, "(не задан)"));
    return std::nullopt;
}

}  // namespace

std::span<const RegimeLimitDefinition> RegimeLimitDefinitions() {
    return kLimits;
}

std::string CheckRegimeLimits(const RegimeLimits& limits) {
    for (const RegimeLimitDefinition& definition : kLimits)
        if (std::string refusal = RefusalOf(definition, limits.*definition.member); !refusal.empty()) return refusal;
    if (limits.staticHead && !std::isfinite(*limits.staticHead))
        return std::string(kStaticHeadName) + " должен быть числом !";
    return {};
}

RegimeLimitsRead ReadRegimeLimits(const std::string& settingsFile) {
    RegimeLimitsRead read;
    for (const RegimeLimitDefinition& definition : kLimits) {
        // Each limit starts from the RegimeLimits default. That value is kept when the key is
        // missing, and it is the one named in the message when the entry is damaged.
        double& limit = read.limits.*definition.member;
        const Value v = ReadSetting(settingsFile, definition.key, Value{});
        if (IsNull(v)) continue;
        // A value of the wrong type, or one RefusalOf turns down (a negative reserve, a zero
        // maximum head), keeps the default.
        if (IsNumber(v) && RefusalOf(definition, ValueToFloat(v)).empty())
            limit = ValueToFloat(v);
        else
            read.messages.push_back(DamagedMessage(definition.name, Metres(limit)));
    }
    read.limits.staticHead = ReadStaticHead(settingsFile, read.messages);
    return read;
}

bool WriteRegimeLimits(const std::string& settingsFile, const RegimeLimits& limits) {
    // A value the file cannot read back would make the start-up check empty the whole file.
    if (!CheckRegimeLimits(limits).empty()) return false;
    std::vector<std::string> keys, letters;
    std::vector<Value> values;
    for (const RegimeLimitDefinition& definition : kLimits) {
        keys.push_back(definition.key);
        // Every limit is stored as a double with letter "F", so reading it back passes IsNumber.
        values.emplace_back(std::in_place_type<double>, limits.*definition.member);
        letters.push_back("F");
    }
    keys.push_back(kStaticHeadKey);
    if (limits.staticHead) {
        values.emplace_back(std::in_place_type<double>, *limits.staticHead);
        letters.push_back("F");
    } else {
        // An unset static head is written as an empty text with letter "C", which ReadStaticHead
        // reads back as not set.
        values.emplace_back(std::in_place_type<std::string>);
        letters.push_back("C");
    }
    return WriteSettings(settingsFile, keys, values, letters);
}
