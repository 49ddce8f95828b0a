// Save, load and new scheme: the settings value <-> Param, the scheme file and the remembered path.
#include "model/scheme_ops.h"

#include "model/scheme_codes.h"
#include "model/scheme_file.h"
#include "model/segment_label.h"
#include "model/settings_file.h"
#include "model/table_guards.h"

namespace {

// Settings key under which the path of the last loaded or newly created scheme is stored.
constexpr const char* kSchemePathKey = "name_shema";

// Defaults shown when a loaded scheme leaves a setting at zero.
constexpr double kDefaultPumpNode = 1;
constexpr double kDefaultInletHead = 15;
constexpr double kDefaultSupplyTemperature = 70;
constexpr double kDefaultReturnTemperature = 30;

// Saving and reading the settings both work on a Param record, so an empty Param gets one blank
// record, appended and posted; a Param that already has records is left alone.
void EnsureParamRecord(MemTable& param) {
    if (param.RecordCount() > 0) return;
    param.Append();
    param.Post();
}

// An empty settings file name means the path is not remembered at all.
void RememberSchemePath(const std::string& settingsFile, const std::string& path) {
    if (!settingsFile.empty()) WriteSetting(settingsFile, kSchemePathKey, "c", Value{path});
}

// The four stored tables in the order the scheme file holds them.
std::vector<MemTable*> StoredTables(Scheme& scheme) {
    return {&scheme.settings, &scheme.segments, &scheme.consumers, &scheme.devices};
}

// Zero is read as "not set". Example: an inletHead of 0 becomes 15, while any nonzero value, even
// a negative one, is kept.
double OrDefault(double value, double fallback) {
    return value == 0 ? fallback : value;
}

void ReadSettingsFromParam(SettingsTable& param, CalcSettings& settings) {
    auto number = [&](SettingsField f) { return param.field(f).asFloat(); };
    auto code = [&](SettingsField f) { return param.field(f).asInteger(); };
    // The outlet head has no default, so a 0 stored in the file stays 0.
    settings.outletHead = number(SettingsField::OutletHead);
    settings.pumpNode = OrDefault(code(SettingsField::PumpNode), kDefaultPumpNode);
    settings.inletHead = OrDefault(number(SettingsField::InletHead), kDefaultInletHead);
    settings.supplyTemperature = OrDefault(number(SettingsField::SupplyTemperature), kDefaultSupplyTemperature);
    settings.returnTemperature = OrDefault(number(SettingsField::ReturnTemperature), kDefaultReturnTemperature);
    // The four mode codes are turned into their enum values by the scheme_codes conversions.
    settings.schemeKind = SchemeKindOf(code(SettingsField::SchemeKind));
    settings.consumersMode = ConsumersModeOf(code(SettingsField::ConsumersMode));
    settings.returnMethod = ReturnMethodOf(code(SettingsField::ReturnMethod));
    settings.heatWanted = HeatWantedOf(code(SettingsField::HeatWanted));
}

}  // namespace

SchemeFileResult SaveScheme(Scheme& scheme, const CalcSettings& settings) {
    SettingsTable& param = scheme.settings;
    EnsureParamRecord(param);
    // The edit goes to Param's current record, which is the only record when EnsureParamRecord has
    // just appended it.
    param.Edit();
    param.field(SettingsField::OutletHead).setFloat(settings.outletHead);
    param.field(SettingsField::PumpNode).setFloat(settings.pumpNode);
    param.field(SettingsField::InletHead).setFloat(settings.inletHead);
    param.field(SettingsField::SupplyTemperature).setFloat(settings.supplyTemperature);
    param.field(SettingsField::ReturnTemperature).setFloat(settings.returnTemperature);
    param.field(SettingsField::SchemeKind).setInteger(CodeOf(settings.schemeKind));
    param.field(SettingsField::ConsumersMode).setInteger(CodeOf(settings.consumersMode));
    param.field(SettingsField::ReturnMethod).setInteger(CodeOf(settings.returnMethod));
    param.field(SettingsField::HeatWanted).setInteger(HeatWantedCode(settings.heatWanted));
    param.Post();

    SchemeFileResult saved;
    {
        // The guards live only for the write and are released before the result is looked at;
        // Param is not among them.
        const ControlsFrozen shem(scheme.segments), abonent(scheme.consumers), nasos(scheme.devices);
        saved =
            SaveTables(scheme.path, StoredTables(scheme), kSchemeFileVersion);
    }
    // Only a written file clears the mark, so after a failed save the scheme still counts as
    // unsaved.
    if (saved.ok()) scheme.modified = false;
    return saved;
}

SchemeFileResult LoadScheme(Scheme& scheme, const std::string& path, CalcSettings& settings,
                            const std::string& settingsFile) {
    // The path is cleared first, so a failed read cannot leave the old path attached to empty
    // tables.
    scheme.path.clear();
    scheme.emptyTables();
    const SchemeFileResult loaded = LoadTables(path, StoredTables(scheme));
    if (!loaded.ok()) {
        scheme.emptyTables();  // no half scheme is left looking open
        return loaded;
    }
    scheme.path = path;
    scheme.modified = false;
    // The path is remembered only after the file has been read successfully.
    RememberSchemePath(settingsFile, path);
    // A file may hold no Param record, and the settings read below need one.
    EnsureParamRecord(scheme.settings);
    ReadSettingsFromParam(scheme.settings, settings);
    // Sorting comes before First, so each table starts on its first record in sorted order.
    SortSegments(scheme.segments);
    scheme.consumers.sortBy(ConsumerField::Node);
    scheme.devices.sortBy(DeviceField::Node);
    scheme.segments.First();
    scheme.consumers.First();
    scheme.devices.First();
    return loaded;
}

SchemeFileResult NewScheme(Scheme& scheme, const std::string& path, CalcSettings& settings,
                           const std::string& settingsFile) {
    scheme.modified = false;
    scheme.emptyTables();
    // Only these four settings are reset; the inlet head and both temperatures keep their current
    // values.
    settings.outletHead = 0;
    settings.pumpNode = 1;
    settings.schemeKind = SchemeKind::OnePipe;
    settings.consumersMode = ConsumersMode::Without;
    scheme.path = path;
    // The path is remembered before the write, so it stays stored even when SaveScheme then fails.
    RememberSchemePath(settingsFile, path);
    // SaveScheme appends the Param record and writes the empty tables under the current version.
    return SaveScheme(scheme, settings);
}
