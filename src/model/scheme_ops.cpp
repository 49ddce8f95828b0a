// Save, load and new scheme: the settings value <-> Param, the scheme file and the remembered path.
#include "model/scheme_ops.h"

#include "model/scheme_file.h"
#include "model/settings_file.h"
#include "model/table_guards.h"

namespace {

constexpr const char* kSchemePathKey = "name_shema";

// Defaults shown when a loaded scheme leaves a setting at zero.
constexpr double kDefaultPumpNode = 1;
constexpr double kDefaultInletHead = 15;
constexpr double kDefaultSupplyTemperature = 70;
constexpr double kDefaultReturnTemperature = 30;

void EnsureParamRecord(MemTable& param) {
    if (param.RecordCount() > 0) return;
    param.Append();
    param.Post();
}

void RememberSchemePath(const std::string& settingsFile, const std::string& path) {
    if (!settingsFile.empty()) WriteSetting(settingsFile, kSchemePathKey, "c", Value{path});
}

double OrDefault(double value, double fallback) {
    return value == 0 ? fallback : value;
}

void ReadSettingsFromParam(MemTable& param, CalcSettings& settings) {
    settings.napor = param.FieldByName("napor").asFloat();
    settings.uznasos = OrDefault(param.FieldByName("uznasos").asInteger(), kDefaultPumpNode);
    settings.naporvh = OrDefault(param.FieldByName("naporvh").asFloat(), kDefaultInletHead);
    settings.t_voda = OrDefault(param.FieldByName("t_voda").asFloat(), kDefaultSupplyTemperature);
    settings.t_voda2 = OrDefault(param.FieldByName("t_voda2").asFloat(), kDefaultReturnTemperature);
    settings.vid = param.FieldByName("vid").asInteger();
    settings.ispotreb = param.FieldByName("ispotreb").asInteger();
    settings.tiprasch = param.FieldByName("tiprasch").asInteger();
    settings.flagteplo = param.FieldByName("flagteplo").asInteger() == 1;
}

}  // namespace

SchemeFileResult SaveScheme(Scheme& scheme, const CalcSettings& settings) {
    MemTable& param = scheme.Param;
    EnsureParamRecord(param);
    param.Edit();
    param.FieldByName("napor").setFloat(settings.napor);
    param.FieldByName("uznasos").setFloat(settings.uznasos);
    param.FieldByName("naporvh").setFloat(settings.naporvh);
    param.FieldByName("t_voda").setFloat(settings.t_voda);
    param.FieldByName("t_voda2").setFloat(settings.t_voda2);
    param.FieldByName("vid").setInteger(settings.vid);
    param.FieldByName("ispotreb").setInteger(settings.ispotreb);
    param.FieldByName("tiprasch").setInteger(settings.tiprasch);
    param.FieldByName("flagteplo").setInteger(settings.flagteplo ? 1 : 0);
    param.Post();

    SchemeFileResult saved;
    {
        const ControlsFrozen shem(scheme.Shem), abonent(scheme.Abonent), nasos(scheme.Nasos);
        saved =
            SaveTables(scheme.path, {&scheme.Param, &scheme.Shem, &scheme.Abonent, &scheme.Nasos}, kSchemeFileVersion);
    }
    if (saved.ok()) scheme.modified = false;
    return saved;
}

SchemeFileResult LoadScheme(Scheme& scheme, const std::string& path, CalcSettings& settings,
                            const std::string& settingsFile) {
    scheme.path.clear();
    scheme.emptyTables();
    const SchemeFileResult loaded = LoadTables(path, {&scheme.Param, &scheme.Shem, &scheme.Abonent, &scheme.Nasos});
    if (!loaded.ok()) {
        scheme.emptyTables();  // no half scheme is left looking open
        return loaded;
    }
    scheme.path = path;
    scheme.modified = false;
    RememberSchemePath(settingsFile, path);
    EnsureParamRecord(scheme.Param);
    ReadSettingsFromParam(scheme.Param, settings);
    scheme.Shem.SortBy("uz1;uz2");
    scheme.Abonent.SortBy("uz");
    scheme.Nasos.SortBy("uz");
    for (MemTable* t : {&scheme.Shem, &scheme.Abonent, &scheme.Nasos}) t->First();
    return loaded;
}

SchemeFileResult NewScheme(Scheme& scheme, const std::string& path, CalcSettings& settings,
                           const std::string& settingsFile) {
    scheme.modified = false;
    scheme.emptyTables();
    settings.napor = 0;
    settings.uznasos = 1;
    settings.vid = 0;
    settings.ispotreb = 0;
    scheme.path = path;
    RememberSchemePath(settingsFile, path);
    return SaveScheme(scheme, settings);
}
