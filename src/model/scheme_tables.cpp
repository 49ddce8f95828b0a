// Field lists of the scheme tables: names, kinds and sizes in declared order.
#include "scheme_tables.h"

namespace {
void addFloats(MemTable& t, std::initializer_list<const char*> names) {
    for (const char* n : names) t.addField(n, FieldKind::Float);
}
}  // namespace

void DefineParam(MemTable& t) {
    t.addField("napor", FieldKind::Float);
    t.addField("poternap", FieldKind::Float);
    t.addField("vid", FieldKind::Integer);
    t.addField("ispotreb", FieldKind::Integer);
    t.addField("uznasos", FieldKind::Integer);
    t.addField("naporvh", FieldKind::Float);
    t.addField("tiprasch", FieldKind::Integer);
    t.addField("flagteplo", FieldKind::Integer);
    t.addField("t_voda", FieldKind::Float);
    t.addField("t_voda2", FieldKind::Float);
}

void DefineShem(MemTable& t) {
    t.addField("n_uch", FieldKind::Text, 12);
    t.addField("uz1", FieldKind::Integer);
    t.addField("uz2", FieldKind::Integer);
    addFloats(t, {"gp1", "go1", "gp", "go", "dp",   "do",   "lp",  "lo",  "zp", "zo",     "kp",      "ko",
                  "vp",  "vo",  "rp", "ro", "lamp", "lamo", "dhp", "dho", "dh", "poteri", "poterip", "poterio"});
    // One stored mark with two uses. The calculation clears it on every segment with the flows and sets it on each
    // segment whose nodes got heads; a segment left without it is reported as not calculated. The group change of
    // segments marks with it the segments the user selects, and clears it on each one it writes.
    t.addField("flag", FieldKind::Boolean);
    addFloats(t, {"huz1", "huz2", "naporp11", "naporp12", "naporp21", "naporp22", "naporo11", "naporo12", "naporo21",
                  "naporo22"});
    t.addField("konec", FieldKind::Boolean);
    t.addField("Abonent", FieldKind::Float);
}

std::string ConnectionKindText(int priznak) {
    return priznak == 1 ? "элеваторное" : "дроссельное";
}

std::string ConsumerOutcomeText(const std::string& prim) {
    if (prim == "1") return "недостаточный располагаемый напор (<6 м) перед потребителем";
    if (prim == "2") return "избыток напора дросселирован шайбой";
    if (prim == "3") return "Не нуждается в дросселир.устройствах";
    return {};
}

std::string PumpPlaceText(int mesto) {
    return mesto == 1 ? "обратный трубопровод" : "прямой трубопровод";
}
std::string PumpKindText(int tip) {
    return tip == 1 ? "доп.сопротивление" : "подкачивающий насос";
}

void DefineAbonent(MemTable& t) {
    t.addField("uz", FieldKind::Integer);
    t.addField("potreb", FieldKind::Text, 80);
    t.addField("priznak", FieldKind::Integer);
    addFloats(t, {"gi", "ha", "ui", "dot", "hp", "dg", "ds", "napor_r", "napor_d", "napor_i"});
    t.addField("prim", FieldKind::Text, 1);
    addFloats(t, {"visota", "Qi"});
    const int priznak = t.fieldIndex("priznak");
    const int prim = t.fieldIndex("prim");
    t.addCalculatedField("priznak1", 11, [priznak](const MemTable& m, int row) {
        return ConnectionKindText(ValueToInteger(m.valueAt(row, priznak)));
    });
    t.addCalculatedField("prim1", 100, [prim](const MemTable& m, int row) {
        return ConsumerOutcomeText(ValueToText(m.valueAt(row, prim)));
    });
}

void DefineNasos(MemTable& t) {
    t.addField("uz", FieldKind::Integer);
    t.addField("napor", FieldKind::Float);
    t.addField("mesto", FieldKind::Integer);
    t.addField("tip", FieldKind::Integer);
    t.addField("huz", FieldKind::Float);
    t.addField("flag", FieldKind::Boolean);
    t.addField("flago", FieldKind::Boolean);
    const int mesto = t.fieldIndex("mesto");
    const int tip = t.fieldIndex("tip");
    t.addCalculatedField("mesto1", 20, [mesto](const MemTable& m, int row) {
        return PumpPlaceText(ValueToInteger(m.valueAt(row, mesto)));
    });
    t.addCalculatedField(
        "tip1", 20, [tip](const MemTable& m, int row) { return PumpKindText(ValueToInteger(m.valueAt(row, tip))); });
}

void DefineNodeTable(MemTable& t) {
    t.addField("uz", FieldKind::Integer);
    addFloats(t, {"nap1", "nap2", "nap1o", "nap2o", "huz", "poterp", "potero", "rasp"});
    t.addField("gotov", FieldKind::Boolean);
}

void DefineTerrainHeightTable(MemTable& t) {
    t.addField("uz", FieldKind::Integer);
    t.addField("h", FieldKind::Float);
    t.addField("edit", FieldKind::Boolean);
}
